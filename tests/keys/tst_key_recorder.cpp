/*
 * Checks keys::KeyRecorder by playing scripted key sequences through a Player that drives the
 * recorder the way a window does, then comparing what that window would show. Each data row sets a
 * target combination, plays tokens for press, auto-repeat and release, and lists the texts
 * expected at key-ups, or "=" for a match at key-down. The Player keeps its own set of held Shift,
 * Ctrl and Alt and passes it to recorder_key_down, so the recorder sees the modifiers the script
 * has left held. A separate test checks the recorder's state after a match.
 */
#include "keys/KeyRecorder.h"

#include <QMap>
#include <QTest>

namespace {

// Plays a script of key events through the recorder as the windows do, and writes down
// what the window would see: "=" for a match at a key-down, the text at a key-up.
// Tokens: Name+ press, Name* auto-repeat press, Name- release.
class Player {
public:
    // The last character of each token is its action, and the rest is a key name turned into a
    // code. A press or repeat first goes to recorder_preview. Only when preview declines does the
    // key go on to recorder_key_down. When preview accepts and the recorder is no longer active,
    // the window sees a match. A release goes to recorder_key_up only while recording, or for code
    // 44 (Print in the table), which the print-screen rows send only as a release. The recorder is
    // reset after each key-up text.
    QStringList play(keys::KeyRecorder& r, const QString& script) {
        QStringList seen;
        for (const QString& token : script.split(' ', Qt::SkipEmptyParts)) {
            const QChar action = token.back();
            const int code = code_of(token.chopped(1));
            if (action == '+' || action == '*') {
                // Only a real press changes the held modifiers; an auto-repeat leaves them as they
                // are.
                if (action == '+')
                    held(code, true);
                if (!r.recorder_preview(code))
                    r.recorder_key_down(code, m_held);
                else if (!r.recorder_is_active())
                    seen << "=";
            } else {
                held(code, false);
                if (r.recorder_is_active() || code == 44) {
                    seen << r.recorder_key_up(code);
                    r.recorder_reset();
                }
            }
        }
        return seen;
    }

private:
    static int code_of(const QString& name) {
        static const QMap<QString, int> named = {
            {"Shift", 16}, {"Ctrl", 17}, {"Alt", 18},  {"F5", 116},    {"F12", 123},
            {"Print", 44}, {"LWin", 91}, {"Num2", 98}, {"Unnamed", 7}, {"Two", 50}};
        // Names in the table map to fixed codes. Any other name takes the code of its first
        // character, so "A" gives 65 and "B" gives 66.
        return named.contains(name) ? named.value(name) : name.at(0).unicode();
    }
    // Only the codes 16, 17 and 18 (Shift, Ctrl and Alt in the table) touch m_held; every other
    // key leaves it unchanged.
    void held(int code, bool down) {
        if (code == 16)
            m_held.shift = down;
        if (code == 17)
            m_held.ctrl = down;
        if (code == 18)
            m_held.alt = down;
    }
    // Modifiers the script currently holds down, handed to recorder_key_down with each key that
    // preview declines.
    keys::modifier_set m_held;
};

} // namespace

class TestKeyRecorder : public QObject {
    Q_OBJECT
private slots:
    void combinations_data();
    void combinations();
    void match_empties_the_recorder();
};

// Rows: a target (empty for none), a script, and the texts expected in order, one per key-up the
// window reports or "=" per match.
void TestKeyRecorder::combinations_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("seen");
    QTest::newRow("order A O") << ""
                               << "Ctrl+ A+ O+ O- A- Ctrl-" << QStringList{"Ctrl+A+O"};
    QTest::newRow("order O A") << ""
                               << "Ctrl+ O+ A+ A- O- Ctrl-" << QStringList{"Ctrl+O+A"};
    QTest::newRow("ctrl alone") << ""
                                << "Ctrl+ Ctrl-" << QStringList{"Ctrl"};
    QTest::newRow("ctrl shift") << ""
                                << "Ctrl+ Shift+ Shift- Ctrl-" << QStringList{"Ctrl+Shift"};
    QTest::newRow("modifier released first") << ""
                                             << "Ctrl+ A+ Ctrl- A-" << QStringList{"Ctrl+A"};
    QTest::newRow("auto-repeat") << ""
                                 << "A+ A* A* A* A-" << QStringList{"A"};
    QTest::newRow("print screen alone") << ""
                                        << "Print-" << QStringList{"PrintScreen"};
    QTest::newRow("ctrl print screen") << ""
                                       << "Ctrl+ Print- Ctrl-" << QStringList{"Ctrl+PrintScreen"};
    QTest::newRow("ctrl windows") << "Ctrl+Windows menu"
                                  << "Ctrl+ LWin+ LWin- Ctrl-" << QStringList{"Ctrl+Windows menu"};
    QTest::newRow("target matched at key-down") << "Ctrl+B"
                                                << "Ctrl+ B+ B- Ctrl-" << QStringList{"="};
    QTest::newRow("three keys with alt")
        << ""
        << "Ctrl+ Alt+ F12+ F12- Alt- Ctrl-" << QStringList{"Ctrl+Alt+F12"};
    // Num2 and Two have different codes (98 and 50), so only the digit-row key matches target "2",
    // and the keypad key is reported as "#2".
    QTest::newRow("keypad and digit differ") << "2"
                                             << "Num2+ Num2-" << QStringList{"#2"};
    QTest::newRow("digit matches") << "2"
                                   << "Two+ Two-" << QStringList{"="};
    // A key with no name still produces a text at its release, an empty one.
    QTest::newRow("unnamed key") << ""
                                 << "Unnamed+ Unnamed-" << QStringList{""};
    QTest::newRow("second try after release")
        << ""
        << "Ctrl+ A+ A- Ctrl- Ctrl+ Shift+ F5+ F5- Shift- Ctrl-"
        << QStringList{"Ctrl+A", "Ctrl+Shift+F5"};
    // The prefix is taken only at a modifier key-down: a user must let go of all keys.
    QTest::newRow("reset while ctrl held")
        << ""
        << "Ctrl+ A+ A- B+ B- Ctrl-" << QStringList{"Ctrl+A", "B"};
    // After the match at B+, the auto-repeat B* is recorded afresh, and its key-up reports "B"
    // alone.
    QTest::newRow("repeat after match") << "Ctrl+B"
                                        << "Ctrl+ B+ B* B- Ctrl-" << QStringList{"=", "B"};
    // Even with a target set, a lone modifier released is reported by its name.
    QTest::newRow("shift released alone") << "Ctrl+B"
                                          << "Shift+ Shift-" << QStringList{"Shift"};
}

// Each row gets a fresh recorder, with its target set before the Player runs the script.
void TestKeyRecorder::combinations() {
    QFETCH(QString, target);
    QFETCH(QString, script);
    QFETCH(QStringList, seen);
    keys::KeyRecorder r;
    r.recorder_set_target(target);
    QCOMPARE(Player().play(r, script), seen);
}

// A match at key-down must leave the recorder inactive and keep the target it was given.
void TestKeyRecorder::match_empties_the_recorder() {
    keys::KeyRecorder r;
    r.recorder_set_target("Ctrl+B");
    Player().play(r, "Ctrl+ B+");
    QVERIFY(!r.recorder_is_active());
    // The releases find the recorder inactive; a later key-up of a fresh key stands alone.
    QCOMPARE(r.recorder_key_up('Q'), QString("Q"));
    QCOMPARE(r.target(), QString("Ctrl+B"));
}

QTEST_APPLESS_MAIN(TestKeyRecorder)
#include "tst_key_recorder.moc"
