/*
 * Builds the shell's user-facing text from plain arguments: update and release-notes addresses,
 * the main caption, the message for an empty test list, the message for an unopenable "General"
 * group, and the splash's progress increments. Each function is free and keeps no state, so none
 * of them needs a window to exist.
 */
#include "shell/ShellText.h"

namespace shell {

QString update_address(const QString& web_base, const QString& version_digits) {
    return web_base + QStringLiteral("upgrades/?F=BRV&T=F&V=") + version_digits +
           QStringLiteral("&U=F&P=F");
}

QString release_notes_address(const QString& web_base, const QString& version_digits) {
    return web_base + QStringLiteral("upgrades/release_") + version_digits +
           QStringLiteral("_updates.htm");
}

QString main_caption(const QString& group, const QString& kind_text) {
    return QStringLiteral("Brevik 2.0 - ") + group + ' ' + kind_text;
}

NoTests no_tests_message(const QString& group, const QString& kind_text, int question_count,
                         bool key_tests) {
    QString text = QStringLiteral("There are no ") + group + ' ' + kind_text +
                   QStringLiteral(" defined.") + '\n';
    // The threshold is 3: with 3 or more questions the text ends by asking the user to create a
    // test, and New is enabled; with 2 the text explains the shortage, points to the menu item for
    // the shown kind, and New stays disabled.
    if (question_count >= 3)
        return {text + QStringLiteral("Please create a ") + kind_text, true};
    text += QStringLiteral("There are also not enough questions defined to create a test.") +
            QStringLiteral("\n\n") + QStringLiteral("You must create at least 3 questions first!") +
            QStringLiteral("\n\n") +
            QStringLiteral("Click \"Test Questions\" menu item and choose \"") +
            (key_tests ? QStringLiteral("Custom Key Questions\"")
                       : QStringLiteral("Scenario Questions\""));
    return {text, false};
}

// Fourteen increments: 7, 9, then twelve 7s. Together they sum to 100 (7 + 9 + 84).
QList<int> splash_steps() {
    QList<int> steps{7, 9};
    for (int i = 0; i < 11; ++i)
        steps << 7;
    steps << 7;
    return steps;
}

QString general_unopenable_message(store::DatabaseProblem problem, const QString& file) {
    // Any problem value not matched below keeps this default wording.
    QString what = QStringLiteral("is damaged");
    if (problem == store::DatabaseProblem::Missing)
        what = QStringLiteral("is missing");
    else if (problem == store::DatabaseProblem::NotDatabase)
        what = QStringLiteral("is not a database");
    else if (problem == store::DatabaseProblem::NotGroup)
        what = QStringLiteral("is not a Brevik test group");
    return QStringLiteral("Critical Error!!!\nThe database of the \"General\" test group ") + what +
           QStringLiteral(":\n") + file;
}

} // namespace shell
