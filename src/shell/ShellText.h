#pragma once

#include <QList>
#include <QString>

#include "store/Connection.h"

// The main window's texts and addresses that need no window to be worked out.
namespace shell {

QString update_address(const QString& web_base, const QString& version_digits);
QString release_notes_address(const QString& web_base, const QString& version_digits);

// "Brevik 2.0 - General Key Tests"
QString main_caption(const QString& group, const QString& kind_text);

// The message shown when the open group has no tests of the kind shown, and whether New
// is offered (at least 3 questions of the kind exist).
struct NoTests {
    QString text;
    bool new_enabled = false;
};
NoTests no_tests_message(const QString& group, const QString& kind_text, int question_count,
                         bool key_tests);

// The start-up message when "General" cannot be opened: what is wrong with its database
// file and where it is.
QString general_unopenable_message(store::DatabaseProblem problem, const QString& file);

// How far the splash's progress bar moves before each step of start-up.
QList<int> splash_steps();

} // namespace shell
