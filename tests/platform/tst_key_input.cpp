/*
 * Tests the keyboard path: mapping Qt key events to virtual key codes, the KeyFilter that takes a
 * window's key events before its controls and shortcuts, the Clock that dates each stroke, the
 * LimitTimer that waits on that clock, and scripted Dialogs. Harness builds a shown window with a
 * focused line edit, a Ctrl+B menu action, and a filter that appends every KeyStroke to a list.
 * Tests attach the filter, send keys through test_support helpers and then read the strokes.
 * Clock::set_source replaces the time source, and each test that sets it calls reset_source before
 * it ends.
 */
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/KeyFilter.h"
#include "platform/LimitTimer.h"
#include "support/KeySender.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

using namespace test_support;

class TestKeyInput : public QObject {
    Q_OBJECT
private slots:
    void virtual_keys_data();
    void virtual_keys();
    void filter_takes_keys_before_controls_and_shortcuts();
    void filter_tracks_each_shift_and_drops_repeat_releases();
    void held_key_presses_are_repeats_whatever_qt_says();
    void answer_instant_comes_from_event_stamp_on_our_clock();
    void limit_timer_waits_for_the_clock();
    void dialogs_answer_from_script_and_record();
};

void TestKeyInput::virtual_keys_data() {
    QTest::addColumn<int>("qt_key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<quint32>("scan");
    QTest::addColumn<bool>("ctrl");
    // Columns: the Qt key, whether the keypad modifier is set, the native scan code, whether Ctrl
    // counts as held, and the expected virtual key.
    QTest::addColumn<int>("vk");
    // As xcb delivers them (scan = X keycode).
    QTest::newRow("keypad 2 numlock") << int(Qt::Key_2) << true << 88u << false << 98;
    QTest::newRow("digit row 2") << int(Qt::Key_2) << false << 11u << false << 50;
    // Shift changes the Qt key to Key_At, but the same scan code 11 still gives the digit row's
    // 50.
    QTest::newRow("shifted digit row 2") << int(Qt::Key_At) << false << 11u << false << 50;
    QTest::newRow("left windows") << int(Qt::Key_Meta) << false << 133u << false << 91;
    QTest::newRow("right windows") << int(Qt::Key_Meta) << false << 134u << false << 92;
    // Without NumLock the keypad sends navigation keys, and the expected code follows the key sent
    // rather than the digit.
    QTest::newRow("keypad 5 no numlock") << int(Qt::Key_Clear) << true << 84u << false << 12;
    QTest::newRow("keypad 8 no numlock") << int(Qt::Key_Up) << true << 80u << false << 38;
    QTest::newRow("print") << int(Qt::Key_Print) << false << 107u << false << 44;
    // Alt+Print arrives as SysReq but maps to the same code as Print.
    QTest::newRow("alt print") << int(Qt::Key_SysReq) << false << 107u << false << 44;
    QTest::newRow("F12") << int(Qt::Key_F12) << false << 96u << false << 123;
    QTest::newRow("F13") << int(Qt::Key_F13) << false << 191u << false << 124;
    QTest::newRow("right ctrl") << int(Qt::Key_Control) << false << 105u << false << 17;
    QTest::newRow("alt gr") << int(Qt::Key_AltGr) << false << 108u << false << 18;
    QTest::newRow("menu") << int(Qt::Key_Menu) << false << 135u << false << 93;
    QTest::newRow("semicolon") << int(Qt::Key_Colon) << false << 47u << false << 186;
    QTest::newRow("keypad plus") << int(Qt::Key_Plus) << true << 86u << false << 107;
    QTest::newRow("letter follows layout") << int(Qt::Key_Z) << false << 29u << false << 90;
    QTest::newRow("pause") << int(Qt::Key_Pause) << false << 127u << false << 19;
    QTest::newRow("home") << int(Qt::Key_Home) << false << 110u << false << 36;
    // The same keys without scan codes (offscreen).
    QTest::newRow("keypad 2 no scan") << int(Qt::Key_2) << true << 0u << false << 98;
    QTest::newRow("digit 2 no scan") << int(Qt::Key_2) << false << 0u << false << 50;
    QTest::newRow("meta no scan") << int(Qt::Key_Meta) << false << 0u << false << 91;
    QTest::newRow("clear no scan") << int(Qt::Key_Clear) << true << 0u << false << 12;
    QTest::newRow("print no scan") << int(Qt::Key_Print) << false << 0u << false << 44;
    QTest::newRow("F12 no scan") << int(Qt::Key_F12) << false << 0u << false << 123;
    QTest::newRow("ctrl no scan") << int(Qt::Key_Control) << false << 0u << false << 17;
    QTest::newRow("question no scan") << int(Qt::Key_Question) << false << 0u << false << 191;
    // Ctrl+Pause is Break; Qt has no key for it.
    QTest::newRow("ctrl pause") << 0 << false << 127u << true << 3;
    QTest::newRow("ctrl pause no scan") << int(Qt::Key_Pause) << false << 0u << true << 3;
    // A letter of another script is named by the Latin letter at its place; a Latin
    // layout keeps its own letters and punctuation.
    QTest::newRow("cyrillic ef at A") << 0x0424 << false << 38u << false << int('A');
    QTest::newRow("cyrillic ya at Z") << 0x042F << false << 52u << false << int('Z');
    QTest::newRow("cyrillic ef with ctrl") << 0x0424 << false << 38u << true << int('A');
    QTest::newRow("greek alpha at A") << 0x0391 << false << 38u << false << int('A');
    QTest::newRow("hebrew shin at A") << 0x05E9 << false << 38u << false << int('A');
    QTest::newRow("cyrillic ha at [") << 0x0425 << false << 34u << false << 219;
    QTest::newRow("azerty A at Q") << int(Qt::Key_A) << false << 24u << false << int('A');
    QTest::newRow("azerty comma at M") << int(Qt::Key_Comma) << false << 58u << false << 188;
    QTest::newRow("german u umlaut") << int(Qt::Key_Udiaeresis) << false << 34u << false << 219;
    // With no scan code, a non-Latin letter has no key position to go by and maps to 0, as an
    // unknown key does.
    QTest::newRow("cyrillic no scan") << 0x0424 << false << 0u << false << 0;
    QTest::newRow("unknown") << int(Qt::Key_Launch0) << false << 0u << false << 0;
}

void TestKeyInput::virtual_keys() {
    QFETCH(int, qt_key);
    QFETCH(bool, keypad);
    QFETCH(quint32, scan);
    QFETCH(bool, ctrl);
    QFETCH(int, vk);
    // The event carries the row's scan code as its native scan code, with zero native virtual key
    // and modifiers. facts_of takes it together with the row's ctrl flag.
    const QKeyEvent event(QEvent::KeyPress, qt_key, keypad ? Qt::KeypadModifier : Qt::NoModifier,
                          scan, 0, 0);
    QCOMPARE(platform::virtual_key(platform::facts_of(event, ctrl)), vk);
}

namespace {
// Members are built in declaration order, so the window exists before the edit, the action and the
// filter that take it as parent or target. The filter's callback captures this and fills strokes.
struct Harness {
    QMainWindow window;
    QLineEdit* edit = new QLineEdit(&window);
    QAction* shortcut = new QAction("Buy", &window);
    int shortcut_hits = 0;
    QList<platform::KeyStroke> strokes;
    platform::KeyFilter filter{&window, [this](const platform::KeyStroke& s) { strokes << s; }};

    Harness() {
        window.setCentralWidget(edit);
        window.menuBar()->addMenu("&File")->addAction(shortcut);
        shortcut->setShortcut(QKeySequence("Ctrl+B"));
        QObject::connect(shortcut, &QAction::triggered, [this] { ++shortcut_hits; });
        window.show();
        window.activateWindow();
        edit->setFocus();
        // Waits until the window is exposed, so keys sent afterwards reach it.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};
} // namespace

void TestKeyInput::filter_takes_keys_before_controls_and_shortcuts() {
    Harness h;
    h.filter.attach();
    // While attached, the filter takes Ctrl+B and X: the edit stays empty and the action never
    // fires, yet each press and release is recorded. The chord gives four strokes and X gives two,
    // six in all.
    chord(&h.window, {ctrl, letter('B')});
    send_key(&h.window, letter('X'), true);
    send_key(&h.window, letter('X'), false);
    QCOMPARE(h.edit->text(), QString());
    QCOMPARE(h.shortcut_hits, 0);
    QCOMPARE(h.strokes.size(), 6);
    QCOMPARE(h.strokes[1].vk, int('B'));
    QVERIFY(h.strokes[1].modifiers.ctrl);
    QVERIFY(!h.strokes[4].modifiers.ctrl);

    // After detach, the same chord reaches the action and adds no stroke.
    h.filter.detach();
    chord(&h.window, {ctrl, letter('B')});
    QCOMPARE(h.shortcut_hits, 1);
    QCOMPARE(h.strokes.size(), 6);
}

void TestKeyInput::filter_tracks_each_shift_and_drops_repeat_releases() {
    Harness h;
    h.filter.attach();
    // The two Shift keys are told apart only by their scan codes.
    const Key left_shift{Qt::Key_Shift, 50};
    const Key right_shift{Qt::Key_Shift, 62};
    press(&h.window, left_shift);
    press(&h.window, right_shift, Qt::ShiftModifier);
    release(&h.window, right_shift, Qt::ShiftModifier);
    // Qt would now say no Shift is held; the left one still is.
    QVERIFY(h.strokes.last().modifiers.shift);
    const Key a{Qt::Key_A, 38, "A"};
    send_key(&h.window, a, true, Qt::ShiftModifier);
    // The final flag marks auto-repeat: a repeat release, then a repeat press, then a real
    // release.
    send_key(&h.window, a, false, Qt::ShiftModifier, true);
    send_key(&h.window, a, true, Qt::ShiftModifier, true);
    send_key(&h.window, a, false, Qt::ShiftModifier);
    // That is three Shift strokes plus three of the four A events, because the repeat release is
    // dropped. Stroke 4 is therefore the repeat press and stroke 5 the real release.
    QCOMPARE(h.strokes.size(), 6); // the repeat release is gone
    QVERIFY(h.strokes[4].auto_repeat && h.strokes[4].press);
    QVERIFY(!h.strokes[5].press && !h.strokes[5].auto_repeat);
}

void TestKeyInput::held_key_presses_are_repeats_whatever_qt_says() {
    Harness h;
    h.filter.attach();
    const Key s{Qt::Key_S, 39, "s"};
    press(&h.window, s);
    press(&h.window, s); // as X sends a held key under detectable auto-repeat: unflagged
    release(&h.window, s);
    press(&h.window, s);
    QCOMPARE(h.strokes.size(), 4);
    QVERIFY(!h.strokes[0].auto_repeat);
    QVERIFY(h.strokes[1].auto_repeat);
    QVERIFY(!h.strokes[3].auto_repeat);
    // key_id carries the scan code 39 given in Key s.
    QCOMPARE(h.strokes[1].key_id, 39u);
    release(&h.window, s);

    // Ctrl as the filter saw it held, not Qt's flag, makes Pause Break.
    const Key pause{0, 127};
    press(&h.window, Key{Qt::Key_Control, 37}, Qt::ControlModifier);
    press(&h.window, pause, Qt::ControlModifier);
    // The result is 3 because the filter saw Ctrl pressed. Once Ctrl is released, a Pause that
    // still carries Qt's Ctrl flag gives 19.
    QCOMPARE(h.strokes.last().vk, 3);
    release(&h.window, Key{Qt::Key_Control, 37});
    press(&h.window, Key{Qt::Key_Pause, 127}, Qt::ControlModifier); // stale flag from Qt
    QCOMPARE(h.strokes.last().vk, 19);
}

void TestKeyInput::answer_instant_comes_from_event_stamp_on_our_clock() {
    // A zero stamp falls back to the current time; a stamp 10 ms before now is used as it is.
    QCOMPARE(platform::Clock::event_instant_ms(0, 5000), qint64(5000));
    QCOMPARE(platform::Clock::event_instant_ms(4990, 5000), qint64(4990));
    // Stamps wrap at 32 bits.
    const qint64 now = (qint64(1) << 32) + 20;
    QCOMPARE(platform::Clock::event_instant_ms(0xFFFFFFF0u, now), now - 36);
    // A stamp from another clock is not used.
    QCOMPARE(platform::Clock::event_instant_ms(123, 900000), qint64(900000));

    Harness h;
    h.filter.attach();
    // The clock reads 700000 while the key is stamped 699950, and the stroke takes the stamped
    // instant, 50 ms earlier.
    platform::Clock::set_source([] { return qint64(700000); });
    send_key(&h.window, letter('Q'), true, {}, false, 699950);
    platform::Clock::reset_source();
    QCOMPARE(h.strokes.last().instant_ms, qint64(699950));
}

// The limit is over only when the clock says so, however early the timer fires.
void TestKeyInput::limit_timer_waits_for_the_clock() {
    qint64 now = 1000;
    platform::Clock::set_source([&now] { return now; });
    platform::LimitTimer timer;
    QSignalSpy expired(&timer, &platform::LimitTimer::expired);
    int fired = 0;
    connect(&timer, &QTimer::timeout, [&fired] { ++fired; });
    // start_limit(now, 30) sets a 30 ms precise timer whose limit falls at 1030 on the clock.
    timer.start_limit(now, 30);
    QCOMPARE(timer.timerType(), Qt::PreciseTimer);
    QCOMPARE(timer.interval(), 30);
    now = 1010;
    QTRY_VERIFY(fired >= 1); // fired, but the clock is 20 ms short
    QVERIFY(expired.isEmpty());
    QVERIFY(timer.isActive());
    // Firing early at 1010, the timer restarts for the 20 ms still left instead of emitting
    // expired.
    QCOMPARE(timer.interval(), 20);
    now = 1030;
    QTRY_COMPARE(expired.size(), 1);
    QVERIFY(!timer.isActive());
    platform::Clock::reset_source();
}

void TestKeyInput::dialogs_answer_from_script_and_record() {
    using namespace platform;
    Dialogs::set_scripted(true);
    Dialogs::clear();
    // The scripted No answers the first message. The second, whose only button is Ok, returns Ok.
    Dialogs::answer_message(No);
    QCOMPARE(Dialogs::message(nullptr, "Cap", "Text", MsgIcon::Warning, Yes | No), int(No));
    QCOMPARE(Dialogs::message(nullptr, "Cap2", "Text2", MsgIcon::Error, Ok), int(Ok));
    // The scripted text answers the first input; the second input finds no answer and returns no
    // value.
    Dialogs::answer_input(QString("typed"));
    QCOMPARE(Dialogs::input(nullptr, "In", "Prompt", "").value_or(""), QString("typed"));
    QVERIFY(!Dialogs::input(nullptr, "In", "Prompt", "").has_value());
    // Each message and input shown is recorded, four in all, with its answer stored as text.
    QCOMPARE(Dialogs::shown().size(), 4);
    QCOMPARE(Dialogs::shown()[0].answer, QString("No"));
    QCOMPARE(Dialogs::shown()[1].icon, MsgIcon::Error);
    QCOMPARE(Dialogs::shown_of("input").size(), 2);
}

QTEST_MAIN(TestKeyInput)
#include "tst_key_input.moc"
