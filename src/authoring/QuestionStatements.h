#pragma once

#include "authoring/QuestionRow.h"

#include <QString>

namespace authoring {

QString question_table(ListMode mode);

QString question_count_statement(ListMode mode);
// The list of a mode in `order`, an order on the other mode's kind column carried over.
QString question_list_statement(ListMode mode, const QString& order);
QString question_delete_statement(ListMode mode, qint64 key);

// "Key" for a scenario answered by a custom key, "Choice" for any other.
QString scenario_kind_text(const QString& optiontype);

QString name_count_statement(const QString& table, const QString& name);
QString distinct_statement(const QString& table, const QString& column);

// Writing one custom key; `key` is only used by the update.
QString insert_key_statement(const QuestionRow& row);
QString update_key_statement(const QuestionRow& row, qint64 key);

} // namespace authoring
