/*
 * Checks which combinations keys::desktop_keeps reports as taken by the desktop, and what
 * KeyCaptureDialog shows and emits after a scripted run of strokes. In each capture row the dialog
 * goes through Dialogs in scripted mode: the callback given to answer_modal runs while it is open,
 * plays the strokes into it and reads the desktop note. The checks after show_modal then compare
 * the final label, that note and the combinationChosen emissions. The recorder is shared through
 * keys::recorder(), so init clears its target and each capture row sets its own.
 */
#include "support/KeyScript.h"

#include "keys/DesktopKeys.h"
#include "keys/HeldKeyboard.h"
#include "keys/KeyCaptureDialog.h"
#include "keys/KeyRecorder.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using platform::Dialogs;
using test_support::play;

class TestKeyCapture : public QObject {
    Q_OBJECT
private slots:
    void init();
    void desktop_keeps_data();
    void desktop_keeps();
    void capture_data();
    void capture();
};

void TestKeyCapture::init() {
    Dialogs::set_scripted(true);
    Dialogs::clear();
    keys::recorder().recorder_set_target(QString());
}

// Kept means Ctrl+Alt followed by F1 to F12, Delete or Backspace, with later keys allowed. Adding
// Shift, using F13 or putting another key before the F key makes it not kept.
void TestKeyCapture::desktop_keeps_data() {
    QTest::addColumn<QString>("combination");
    QTest::addColumn<bool>("kept");
    QTest::newRow("console F1") << "Ctrl+Alt+F1" << true;
    QTest::newRow("console F12") << "Ctrl+Alt+F12" << true;
    QTest::newRow("F13 is no console") << "Ctrl+Alt+F13" << false;
    QTest::newRow("log out") << "Ctrl+Alt+Delete" << true;
    QTest::newRow("end X") << "Ctrl+Alt+Backspace" << true;
    QTest::newRow("followed by a key") << "Ctrl+Alt+F2+A" << true;
    QTest::newRow("with Shift") << "Ctrl+Alt+Shift+F1" << false;
    QTest::newRow("Ctrl only") << "Ctrl+F1" << false;
    QTest::newRow("F1 later in sequence") << "Ctrl+Alt+A+F1" << false;
    QTest::newRow("trader key") << "Ctrl+Alt+F" << false;
}

void TestKeyCapture::desktop_keeps() {
    QFETCH(QString, combination);
    QFETCH(bool, kept);
    QCOMPARE(keys::desktop_keeps(combination), kept);
}

// A combination is untrainable when the desktop keeps it, or when a release arrives without its
// press. The next complete combination clears that, as the last row shows.
void TestKeyCapture::capture_data() {
    QTest::addColumn<QString>("opened_with");
    QTest::addColumn<QString>("target"); // the last test's last question
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("handed"); // what the editor gets, nothing when empty
    QTest::addColumn<bool>("trainable");

    const QString none = "Select Keys";
    // Ctrl+A is finished first, yet only one emission is expected, carrying Ctrl+Shift+F5. So the
    // earlier combination never reaches the editor.
    QTest::newRow("second combination wins")
        << none << ""
        << "+Ctrl +A -A -Ctrl +Ctrl +Shift +F5 -F5 -Shift -Ctrl"
        << "Ctrl+Shift+F5" << QStringList{"Ctrl+Shift+F5"} << true;
    // With no strokes, a dialog opened on nothing emits nothing, while one opened on Ctrl+B hands
    // Ctrl+B back unchanged.
    QTest::newRow("closed without a press") << none << ""
                                            << "" << none << QStringList{} << true;
    QTest::newRow("current combination handed back") << "Ctrl+B"
                                                     << ""
                                                     << ""
                                                     << "Ctrl+B" << QStringList{"Ctrl+B"} << true;
    QTest::newRow("Ctrl alone") << none << ""
                                << "+Ctrl -Ctrl"
                                << "Ctrl" << QStringList{"Ctrl"} << true;
    QTest::newRow("Ctrl+PrintScreen")
        << none << ""
        << "+Ctrl +Print -Print -Ctrl"
        << "Ctrl+PrintScreen" << QStringList{"Ctrl+PrintScreen"} << true;
    // Where Print's press is delivered, its late release answers nothing more.
    QTest::newRow("Ctrl+PrintScreen, Ctrl let go first")
        << none << ""
        << "+Ctrl +Print -Ctrl -Print"
        << "Ctrl+PrintScreen" << QStringList{"Ctrl+PrintScreen"} << true;
    QTest::newRow("Print Screen released only")
        << none << ""
        << "-Print"
        << "PrintScreen" << QStringList{"PrintScreen"} << true;
    // A key with an empty name replaces Ctrl+B: the label goes empty and the empty string is still
    // emitted once.
    QTest::newRow("key without a name") << "Ctrl+B"
                                        << ""
                                        << "+Unnamed -Unnamed"
                                        << "" << QStringList{""} << true;
    QTest::newRow("last test's target is recorded") << none << "Ctrl+B"
                                                    << "+Ctrl +B -B -Ctrl"
                                                    << "Ctrl+B" << QStringList{"Ctrl+B"} << true;
    QTest::newRow("console switch") << none << ""
                                    << "+Ctrl +Alt +F1 -F1 -Alt -Ctrl"
                                    << "Ctrl+Alt+F1" << QStringList{"Ctrl+Alt+F1"} << false;
    QTest::newRow("release without its press")
        << none << ""
        << "+Ctrl +Alt -Delete -Alt -Ctrl"
        << "Ctrl+Alt+Delete" << QStringList{"Ctrl+Alt+Delete"} << false;
    // Ctrl+K is not in the desktop's list, but K's press never arrived, so it is untrainable.
    QTest::newRow("desktop took a letter's press") << none << ""
                                                   << "+Ctrl -K -Ctrl"
                                                   << "Ctrl+K" << QStringList{"Ctrl+K"} << false;
    // What an X server's console switching leaves of Ctrl+Alt+F1.
    QTest::newRow("Ctrl+Alt alone") << none << ""
                                    << "+Ctrl +Alt -Alt -Ctrl"
                                    << "Ctrl+Alt" << QStringList{"Ctrl+Alt"} << true;
    QTest::newRow("a later combination is trainable again")
        << none << ""
        << "+Ctrl +Alt +F1 -F1 -Alt -Ctrl +Ctrl +F1 -F1 -Ctrl"
        << "Ctrl+F1" << QStringList{"Ctrl+F1"} << true;
}

void TestKeyCapture::capture() {
    QFETCH(QString, opened_with);
    QFETCH(QString, target);
    QFETCH(QString, keys);
    QFETCH(QString, label);
    QFETCH(QStringList, handed);
    QFETCH(bool, trainable);

    keys::recorder().recorder_set_target(target);
    KeyCaptureDialog window;
    // The spy exists before set_selection, so an emission caused only by the initial selection
    // would also be counted.
    QSignalSpy chosen(&window, &KeyCaptureDialog::combinationChosen);
    window.set_selection(opened_with);
    auto* selected = window.findChild<QLabel*>("lblSelected");
    auto* desktop = window.findChild<QLabel*>("lblDesktop");
    QVERIFY(selected && desktop);
    bool captured_while_open = false;
    QString note;
    // Both keyboard_held and the desktop note are read inside the callback, while the dialog is
    // still open. Read after show_modal, they would only show the closed state, which the check on
    // keyboard_held after show_modal covers.
    Dialogs::answer_modal([&](QDialog* shown) {
        captured_while_open = keys::keyboard_held();
        play(shown, keys);
        note = desktop->text();
    });
    Dialogs::show_modal(&window);

    QVERIFY(captured_while_open);
    QVERIFY(!keys::keyboard_held());
    QCOMPARE(selected->text(), label);
    // Untrainable rows expect the fixed note. A bare Ctrl+Alt gets a note mentioning F1 to F12,
    // and every other row expects no note.
    if (!trainable)
        QCOMPARE(note, keys::not_trainable_note());
    else if (label == "Ctrl+Alt")
        QVERIFY(note.contains("F1 to F12"));
    else
        QCOMPARE(note, QString());
    // Each row hands back at most one combination, so the emission count is 0 or 1. The check
    // compares only the first emission's text and trainable flag.
    QCOMPARE(chosen.size(), int(handed.size()));
    if (!handed.isEmpty()) {
        QCOMPARE(chosen.at(0).at(0).toString(), handed.at(0));
        QCOMPARE(chosen.at(0).at(1).toBool(), trainable);
    }
}

QTEST_MAIN(TestKeyCapture)
#include "tst_key_capture.moc"
