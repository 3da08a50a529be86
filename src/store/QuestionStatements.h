#pragma once

#include "store/QuestionRow.h"
#include "store/ScenarioEntries.h"

#include <QString>

// The statements that read and write the questions of a group: custom keys (tblKeys) and
// scenario questions (tblScenarios).
namespace store {

QString question_table(ListMode mode);

// One sort order serves both kinds of question. Custom keys have a combination where
// scenarios have a kind, so an order on either column means the other in the other mode.
QString order_for_mode(const QString& order, ListMode mode);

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

QString insert_scenario_statement(const ScenarioEntries& entries);
QString update_scenario_statement(const ScenarioEntries& entries, qint64 key);

QString scenario_row_statement(qint64 key);
QString custom_key_name_statement(qint64 key);
QString custom_key_by_name_statement(const QString& name);
QString custom_key_count_statement();
// The custom keys a question can be answered with: those with a combination.
QString custom_key_list_statement();

} // namespace store
