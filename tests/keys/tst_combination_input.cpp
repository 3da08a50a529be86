#include "keys/CombinationInput.h"

#include <QMap>
#include <QTest>

namespace {

// Plays a script of key strokes as the key filter delivers them and writes down what the
// window is told: "=" for a match at a key-down, the text of a completed combination.
// Tokens: Name+ press, Name* repeat press (the key is still held), Name- release;
// "ended" the question ends, "usedup" it ends at the first key of a combination.
QStringList play(keys::CombinationInput& input, const QString& script) {
    static const QMap<QString, int> codes = {
        {"Shift", 16}, {"Ctrl", 17}, {"Alt", 18}, {"Print", 44}, {"LWin", 91}};
    platform::HeldModifiers held;
    QStringList seen;
    for (const QString& token : script.split(' ', Qt::SkipEmptyParts)) {
        if (token == "ended") {
            input.spend_held();
            continue;
        }
        if (token == "usedup") {
            input.use_up_combination();
            continue;
        }
        const QString name = token.chopped(1);
        platform::KeyStroke s;
        s.vk = codes.value(name, name.at(0).unicode());
        s.key_id = quint32(s.vk) + 8;
        s.press = token.back() != '-';
        s.auto_repeat = token.back() == '*';
        bool* flag = s.vk == 16   ? &held.shift
                     : s.vk == 17 ? &held.ctrl
                     : s.vk == 18 ? &held.alt
                                  : nullptr;
        if (flag)
            *flag = s.press;
        s.modifiers = held;
        const keys::StrokeResult r = input.key(s);
        if (r.kind == keys::StrokeResult::Matched)
            seen << "=";
        else if (r.kind == keys::StrokeResult::Completed)
            seen << r.text;
    }
    return seen;
}

} // namespace

class TestCombinationInput : public QObject {
    Q_OBJECT
private slots:
    void strokes_data();
    void strokes();
};

void TestCombinationInput::strokes_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("seen");
    QTest::newRow("match, releases ignored") << "Ctrl+B"
                                             << "Ctrl+ B+ B- Ctrl-" << QStringList{"="};
    QTest::newRow("wrong combination at first key-up")
        << "Ctrl+B"
        << "Ctrl+ N+ N- Ctrl-" << QStringList{"Ctrl+N"};
    // X delivers Print's press: the match is the whole answer.
    QTest::newRow("print screen matched at its press") << "PrintScreen"
                                                       << "Print+ Print-" << QStringList{"="};
    // Where the system sends no press for it, the release still answers.
    QTest::newRow("print screen release alone") << "Ctrl+B"
                                                << "Print-" << QStringList{"PrintScreen"};
    QTest::newRow("ctrl print screen, print released last")
        << "Ctrl+B"
        << "Ctrl+ Print+ Ctrl- Print-" << QStringList{"Ctrl+PrintScreen"};
    QTest::newRow("ctrl print screen matched") << "Ctrl+PrintScreen"
                                               << "Ctrl+ Print+ Print- Ctrl-" << QStringList{"="};
    QTest::newRow("held right key") << "S"
                                    << "S+ S* S* S* S-" << QStringList{"="};
    QTest::newRow("held wrong key") << "B"
                                    << "S+ S* S* S* S-" << QStringList{"S"};
    QTest::newRow("key held after its combination completed")
        << "Ctrl+B"
        << "Ctrl+ A+ Ctrl- A* A* A-" << QStringList{"Ctrl+A"};
    QTest::newRow("held matched key, then the next answer")
        << "Ctrl+B"
        << "Ctrl+ B+ B* B* B- Ctrl- Ctrl+ B+ B- Ctrl-" << QStringList{"=", "="};
    // A fresh press of a spent key (its release went to another window) counts again.
    QTest::newRow("fresh press of a spent key")
        << "Ctrl+B"
        << "Ctrl+ A+ Ctrl- A+ A-" << QStringList{"Ctrl+A", "A"};
    QTest::newRow("ctrl held into the next try")
        << "Ctrl+B"
        << "Ctrl+ N+ N- B+ B- Ctrl-" << QStringList{"Ctrl+N", "B"};
    QTest::newRow("windows key at its release")
        << "Ctrl+Windows menu"
        << "Ctrl+ LWin+ LWin- Ctrl-" << QStringList{"Ctrl+Windows menu"};
    QTest::newRow("shift alone") << "Ctrl+B"
                                 << "Shift+ Shift-" << QStringList{"Shift"};
    // Pressed before the window had the keyboard: only a fresh press counts.
    QTest::newRow("repeats of a key held from before")
        << "Ctrl+B"
        << "E* E* E- E+ E-" << QStringList{"E"};
    QTest::newRow("held through the end of a question")
        << "Ctrl+B"
        << "Ctrl+ ended Ctrl* Ctrl- Ctrl+ Ctrl-" << QStringList{"Ctrl"};
    QTest::newRow("combination used up to its first key-up")
        << "F"
        << "Ctrl+ usedup F+ F- Ctrl- F+ F-" << QStringList{"="};
    QTest::newRow("used up, the modifier let go first")
        << "G"
        << "Ctrl+ usedup F+ Ctrl- F* F- G+ G-" << QStringList{"="};
    QTest::newRow("used up while a combination was begun")
        << "Ctrl+B"
        << "X+ Ctrl+ usedup X- Ctrl- B+ B-" << QStringList{"B"};
    // As after any combination, a key pressed while the rest is held starts afresh.
    QTest::newRow("after the used-up combination")
        << "Ctrl+G"
        << "Ctrl+ usedup F+ F- G+ G- Ctrl-" << QStringList{"G"};
}

void TestCombinationInput::strokes() {
    QFETCH(QString, target);
    QFETCH(QString, script);
    QFETCH(QStringList, seen);
    keys::KeyRecorder recorder;
    recorder.recorder_set_target(target);
    keys::CombinationInput input(recorder);
    QCOMPARE(play(input, script), seen);
}

QTEST_APPLESS_MAIN(TestCombinationInput)
#include "tst_combination_input.moc"
