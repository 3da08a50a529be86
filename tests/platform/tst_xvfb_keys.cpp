// End to end under a real X server: xdotool types, the X server delivers, Qt's xcb
// platform turns it into key events, the key filter maps them and the recorder builds
// the combination text. This is the path a user's keyboard takes. The GUI thread keeps
// handling events while xdotool types, as it does for a user: a blocked thread would
// find a whole auto-repeat burst queued at once and hide how repeats arrive one by one.

#include "keys/CombinationInput.h"
#include "keys/HeldKeyboard.h"
#include "platform/KeyFilter.h"
#include "run/KeyTestRun.h"
#include "run/KeyTestWindow.h"
#include "run/ScenarioTestRun.h"
#include "store/ProgramValues.h"
#include "support/XvfbKeyboard.h"

using namespace test_support;

namespace {

void read_tool(const QString& tool, const QStringList& args, QString& output) {
    QProcess p;
    p.start(tool, args);
    QTRY_VERIFY_WITH_TIMEOUT(p.state() == QProcess::NotRunning, 10000);
    QCOMPARE(p.exitCode(), 0);
    output = QString::fromUtf8(p.readAllStandardOutput());
}

void xdotool(const QStringList& args) {
    run_tool("xdotool", args);
}

// A run's rows as "question|errors|error details".
QStringList rows_of(const results::ResultSheet& sheet) {
    QStringList rows;
    for (const results::DetailRow& row : sheet.rows())
        rows << row.question + '|' + QString::number(row.errors) + '|' + row.error_details;
    return rows;
}

// A key test run in a plain window; rows read "question|errors|error details".
struct RunWindow : run::KeyTestView {
    QWidget window;
    run::KeyTestRun run{*this};
    platform::KeyFilter filter{&window, [this](const platform::KeyStroke& s) { run.key(s); }};
    QString help;
    bool ended = false;

    void show_question(int, int, const QString&) override { help.clear(); }
    void show_help(const QString& text) override { help = text; }
    void wrong_answer() override {}
    void run_ended(const results::ResultSheet&) override { ended = true; }
    QStringList rows() const { return rows_of(run.sheet()); }

    void begin(const QStringList& entries, bool practice) {
        focus(window);
        filter.attach();
        QList<run::KeyEntry> keyed;
        for (const QString& e : entries) {
            const qsizetype eq = e.indexOf('=');
            keyed << run::KeyEntry{e.left(eq), e.mid(eq + 1)};
        }
        run.prepare(keyed, run::RunOptions{"t", true, int(entries.size()), 0, practice});
        run.start(0);
    }
};

// A scenario practice in a plain window, every question answered by a custom key; rows
// read "question|errors|error details".
struct ScenarioRunWindow : run::ScenarioTestView {
    QWidget window;
    run::ScenarioTestRun run{*this};
    platform::KeyFilter filter{&window, [this](const platform::KeyStroke& s) { run.key(s); }};
    QString error;
    bool ended = false;

    qint64 show_question(const run::ShownQuestion&) override {
        error.clear();
        return 0;
    }
    void prepare_picture(const run::ScenarioQuestion&) override {}
    void show_error(const QString& text) override { error = text; }
    void show_reason() override {}
    void wrong_answer() override {}
    void run_ended(const results::ResultSheet&) override { ended = true; }
    QStringList rows() const { return rows_of(run.sheet()); }

    void begin(const QStringList& entries) {
        focus(window);
        filter.attach();
        QList<run::ScenarioQuestion> questions;
        for (const QString& e : entries) {
            run::ScenarioQuestion q;
            q.displayname = e.section('=', 0, 0);
            q.optiontype = "K";
            q.choices = QStringList{"1", "", "", "", ""};
            q.answer_keys = e.section('=', 1);
            q.answer_name = q.displayname;
            questions << q;
        }
        run.prepare(questions, run::RunOptions{"t", true, int(entries.size()), 0, true});
        run.start(0);
    }
};

} // namespace

class TestXvfbKeys : public QObject {
    Q_OBJECT
private slots:
    void combinations_typed_on_a_real_keyboard_path();
    void print_screen_answers_one_question();
    void held_wrong_key_is_one_error();
    void key_test_window_offers_only_a_close_box();
    void scenario_keys_end_with_their_question();
    void alt_f4_closes_a_window_holding_the_keyboard();
    void letters_by_layout_data();
    void letters_by_layout();
    void right_answers_on_other_scripts_data();
    void right_answers_on_other_scripts();
};

void TestXvfbKeys::combinations_typed_on_a_real_keyboard_path() {
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    CaptureWindow w;
    focus(w.window);
    w.filter.attach();

    xdotool({"key", "--delay", "30", "ctrl+b"});
    // Ctrl+Alt+F1..F12 are console switches in the stock X keymap: the server takes
    // their presses and no client ever sees them. Other keys with Ctrl+Alt, and F12 with
    // Ctrl+Shift, show the path.
    xdotool({"key", "--delay", "30", "ctrl+alt+Home"});
    xdotool({"key", "--delay", "30", "ctrl+shift+F12"});
    xdotool({"key", "Num_Lock"});
    // Keypad keys by keycode: xdotool's keysym path for KP_2 also toggles Num Lock.
    xdotool({"key", "88"});
    xdotool({"key", "Num_Lock"});
    xdotool({"key", "2"});
    xdotool({"key", "Print"});
    xdotool({"keydown", "ctrl"});
    xdotool({"keydown", "a"});
    xdotool({"keydown", "o"});
    xdotool({"keyup", "o"});
    xdotool({"keyup", "a"});
    xdotool({"keyup", "ctrl"});
    // Ctrl+Pause is Break: Windows calls it Cancel.
    xdotool({"key", "--delay", "30", "ctrl+Pause"});
    xdotool({"key", "Pause"});

    const QStringList expected{
        "Ctrl+B", "Ctrl+Alt+Home", "Ctrl+Shift+F12", "Num Lock",    "#2",   "Num Lock",
        "2",      "PrintScreen",   "Ctrl+A+O",       "Ctrl+Cancel", "Pause"};
    QTRY_COMPARE_WITH_TIMEOUT(w.texts, expected, 10000);
}

// X delivers Print's press: it answers at once, and its release must not answer the next
// question.
void TestXvfbKeys::print_screen_answers_one_question() {
    RunWindow w;
    w.begin(
        {"Snapshot=PrintScreen", "Window=Alt+PrintScreen", "Copy=Ctrl+PrintScreen", "Buy=Ctrl+B"},
        false);
    xdotool({"key", "Print"});
    xdotool({"key", "--delay", "30", "alt+Print"});
    xdotool({"key", "--delay", "30", "ctrl+Print"});
    xdotool({"key", "--delay", "30", "ctrl+b"});
    QTRY_VERIFY_WITH_TIMEOUT(w.ended, 10000);
    QCOMPARE(w.rows(), (QStringList{"Snapshot|0|", "Window|0|", "Copy|0|", "Buy|0|"}));
}

// A key held past the auto-repeat delay is one press and one release.
void TestXvfbKeys::held_wrong_key_is_one_error() {
    RunWindow w;
    w.begin({"Buy=Ctrl+B"}, true);
    xdotool({"keydown", "s", "sleep", "1.5", "keyup", "s"});
    QTRY_COMPARE(w.help, QString("Oops, you pressed S. Try again"));
    xdotool({"key", "--delay", "30", "ctrl+b"});
    QTRY_VERIFY_WITH_TIMEOUT(w.ended, 10000);
    QCOMPARE(w.rows(), QStringList{"Buy|1|S"});
}

// What any window manager reads: the Motif functions without minimise (8) or maximise
// (16), and a size that cannot change.
void TestXvfbKeys::key_test_window_offers_only_a_close_box() {
    store::ProgramValues values;
    KeyTestWindow window(values);
    const QString id = QString::number(window.winId());
    QString motif, hints;
    read_tool("xprop", {"-id", id, "_MOTIF_WM_HINTS"}, motif);
    read_tool("xprop", {"-id", id, "WM_NORMAL_HINTS"}, hints);
    const QStringList fields = motif.section('=', 1).split(',');
    QCOMPARE(fields.size(), 5);
    const uint functions = fields[1].trimmed().toUInt(nullptr, 16);
    QVERIFY2((functions & 0x20) && !(functions & 0x18), qPrintable(motif));
    const QString min = hints.section("minimum size:", 1).section('\n', 0, 0).trimmed();
    const QString max = hints.section("maximum size:", 1).section('\n', 0, 0).trimmed();
    QVERIFY2(!min.isEmpty() && min == max, qPrintable(hints));
}

// The key that goes on after a give-up is used up with everything pressed with it, and a
// matched combination held into auto-repeat answers nothing on the next question.
void TestXvfbKeys::scenario_keys_end_with_their_question() {
    ScenarioRunWindow w;
    w.begin({"Buy=Ctrl+B", "Sell=Ctrl+S", "Flat=Ctrl+F"});
    xdotool({"key", "x"});
    xdotool({"key", "--delay", "30", "ctrl+y"});
    QTRY_COMPARE(w.error, run::ScenarioTestRun::give_up_message());
    xdotool({"key", "--delay", "30", "ctrl+f"});
    QTRY_COMPARE(w.rows().size(), 1);
    xdotool({"keydown", "ctrl", "keydown", "s", "sleep", "1.5", "keyup", "s", "keyup", "ctrl"});
    QTRY_COMPARE(w.rows().size(), 2);
    xdotool({"key", "--delay", "30", "ctrl+f"});
    QTRY_VERIFY_WITH_TIMEOUT(w.ended, 10000);
    QCOMPARE(w.rows(), (QStringList{"Buy|2|X, Ctrl+Y", "Sell|0|", "Flat|0|"}));
}

// No window manager runs here: only the window itself can close on Alt+F4, as it must while
// it holds the keyboard. Other keys with F4 are answers like any other.
void TestXvfbKeys::alt_f4_closes_a_window_holding_the_keyboard() {
    QWidget window;
    QStringList others;
    platform::KeyFilter filter{&window, [&](const platform::KeyStroke& s) {
                                   if (keys::closes_window(s))
                                       window.close();
                                   else if (s.press && !s.auto_repeat)
                                       others << QString::number(s.vk);
                               }};
    focus(window);
    filter.attach();
    xdotool({"key", "--delay", "30", "shift+alt+F4"});
    xdotool({"key", "--delay", "30", "ctrl+F4"});
    xdotool({"key", "F4"});
    QTRY_COMPARE(others, (QStringList{"16", "18", "115", "17", "115", "115"}));
    QVERIFY(window.isVisible());
    xdotool({"key", "--delay", "30", "alt+F4"});
    QTRY_VERIFY(!window.isVisible());
}

void TestXvfbKeys::letters_by_layout_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("names");
    // Keys by X keycode, that is by place: A, Q, Z and Y of a US keyboard, then Ctrl with
    // the A place and Shift with the Q place.
    QTest::newRow("us") << "us" << QStringList{"A", "Q", "Z", "Y", "Ctrl+A", "Shift+Q"};
    QTest::newRow("fr") << "fr" << QStringList{"Q", "A", "W", "Y", "Ctrl+Q", "Shift+A"};
    QTest::newRow("de") << "de" << QStringList{"A", "Q", "Y", "Z", "Ctrl+A", "Shift+Q"};
    QTest::newRow("ru,us") << "ru,us" << QStringList{"A", "Q", "Z", "Y", "Ctrl+A", "Shift+Q"};
    QTest::newRow("ru alone") << "ru" << QStringList{"A", "Q", "Z", "Y", "Ctrl+A", "Shift+Q"};
}

void TestXvfbKeys::letters_by_layout() {
    QFETCH(QString, layout);
    QFETCH(QStringList, names);
    CaptureWindow w;
    focus(w.window);
    w.filter.attach();
    run_tool("setxkbmap", {"-layout", layout});
    for (const char* keys : {"38", "24", "52", "29", "ctrl+38", "shift+24"})
        xdotool({"key", "--delay", "30", keys});
    QTRY_COMPARE_WITH_TIMEOUT(w.texts, names, 10000);
    run_tool("setxkbmap", {"-layout", "us"});
}

void TestXvfbKeys::right_answers_on_other_scripts_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("keys"); // xdotool keys, by keycode: 24 Q's place, 29 Y's, 38 A's
    QTest::addColumn<QString>("answer");
    const auto row = [](const char* layout, const char* keys, const char* answer) {
        QTest::newRow(layout) << QString(layout) << QString(keys) << QString(answer);
    };
    // Punctuation on Q's place (Greek ;, Hebrew /, Bulgarian ,), a vowel sign on Y's (Thai),
    // a letter that Shift turns into another character (Arabic).
    row("gr", "alt+24", "Alt+Q");
    row("il", "alt+24", "Alt+Q");
    row("bg", "alt+24", "Alt+Q");
    row("th", "ctrl+29", "Ctrl+Y");
    row("ara", "shift+38", "Shift+A");
}

// A practice run on such a layout ends at the first right answer, as on any other.
void TestXvfbKeys::right_answers_on_other_scripts() {
    QFETCH(QString, layout);
    QFETCH(QString, keys);
    QFETCH(QString, answer);
    run_tool("setxkbmap", {"-layout", layout});
    RunWindow w;
    w.begin({"Order=" + answer}, true);
    xdotool({"key", "--delay", "30", keys});
    QTRY_VERIFY_WITH_TIMEOUT(w.ended, 10000);
    QCOMPARE(w.rows(), QStringList{"Order|0|"});
    run_tool("setxkbmap", {"-layout", "us"});
}

int main(int argc, char** argv) {
    return run_on_own_xvfb<TestXvfbKeys>(argc, argv);
}

#include "tst_xvfb_keys.moc"
