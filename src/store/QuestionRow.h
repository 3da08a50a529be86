#pragma once

#include <QString>

namespace store {

// The two kinds of question a list shows: rows of tblKeys or of tblScenarios.
enum class ListMode { CustomKeys = 0, Scenarios = 1 };

// One row of a question list: ID, name, combination text (or kind), category and
// subcategory, as shown.
struct QuestionRow {
    QString id;
    QString name;
    QString keys;
    QString category;
    QString type;
};

} // namespace store
