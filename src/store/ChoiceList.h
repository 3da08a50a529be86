#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The question list of a test by choices: the keys of its questions in their defined
// order, joined by "," ("12,7,30"), and the statements that read and store it.
namespace store {

struct ChoiceEntry {
    QString id;
    QString name;
};

QString key_list_text(const QList<ChoiceEntry>& entries);

// The stored list's entries as they still exist: one entry per stored key that names a
// found question, in the stored order, repeats kept; vanished keys are skipped.
QList<ChoiceEntry> entries_in_stored_order(const QString& stored, const QList<ChoiceEntry>& found);

// The questions a stored list names; the list must have passed valid_key_list.
QString choice_questions_statement(bool key_test, const QString& list);
QString insert_choice_statement(const QString& name, bool key_test,
                                const QList<ChoiceEntry>& entries);
QString update_choice_statement(const QString& name, const QList<ChoiceEntry>& entries,
                                int test_key);
QString test_key_statement(const QString& name);

} // namespace store
