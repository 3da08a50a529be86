#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/KeyFilter.h"
#include "support/KeySender.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

using namespace test_support;

class TestKeyInput : public QObject {
    Q_OBJECT
private slots:
    void virtual_keys_data();
    void virtual_keys();
    void filter_takes_keys_before_controls_and_shortcuts();
    void filter_tracks_each_shift_and_drops_repeat_releases();
    void answer_instant_comes_from_event_stamp_on_our_clock();
    void dialogs_answer_from_script_and_record();
};

void TestKeyInput::virtual_keys_data() {
    QTest::addColumn<int>("qt_key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<quint32>("scan");
    QTest::addColumn<int>("vk");
    // As xcb delivers them (scan = X keycode).
    QTest::newRow("keypad 2 numlock") << int(Qt::Key_2) << true << 88u << 98;
    QTest::newRow("digit row 2") << int(Qt::Key_2) << false << 11u << 50;
    QTest::newRow("shifted digit row 2") << int(Qt::Key_At) << false << 11u << 50;
    QTest::newRow("left windows") << int(Qt::Key_Meta) << false << 133u << 91;
    QTest::newRow("right windows") << int(Qt::Key_Meta) << false << 134u << 92;
    QTest::newRow("keypad 5 no numlock") << int(Qt::Key_Clear) << true << 84u << 12;
    QTest::newRow("keypad 8 no numlock") << int(Qt::Key_Up) << true << 80u << 38;
    QTest::newRow("print") << int(Qt::Key_Print) << false << 107u << 44;
    QTest::newRow("alt print") << int(Qt::Key_SysReq) << false << 107u << 44;
    QTest::newRow("F12") << int(Qt::Key_F12) << false << 96u << 123;
    QTest::newRow("F13") << int(Qt::Key_F13) << false << 191u << 124;
    QTest::newRow("right ctrl") << int(Qt::Key_Control) << false << 105u << 17;
    QTest::newRow("alt gr") << int(Qt::Key_AltGr) << false << 108u << 18;
    QTest::newRow("menu") << int(Qt::Key_Menu) << false << 135u << 93;
    QTest::newRow("semicolon") << int(Qt::Key_Colon) << false << 47u << 186;
    QTest::newRow("keypad plus") << int(Qt::Key_Plus) << true << 86u << 107;
    QTest::newRow("letter follows layout") << int(Qt::Key_Z) << false << 29u << 90;
    QTest::newRow("pause") << int(Qt::Key_Pause) << false << 127u << 19;
    QTest::newRow("home") << int(Qt::Key_Home) << false << 110u << 36;
    // The same keys without scan codes (offscreen).
    QTest::newRow("keypad 2 no scan") << int(Qt::Key_2) << true << 0u << 98;
    QTest::newRow("digit 2 no scan") << int(Qt::Key_2) << false << 0u << 50;
    QTest::newRow("meta no scan") << int(Qt::Key_Meta) << false << 0u << 91;
    QTest::newRow("clear no scan") << int(Qt::Key_Clear) << true << 0u << 12;
    QTest::newRow("print no scan") << int(Qt::Key_Print) << false << 0u << 44;
    QTest::newRow("F12 no scan") << int(Qt::Key_F12) << false << 0u << 123;
    QTest::newRow("ctrl no scan") << int(Qt::Key_Control) << false << 0u << 17;
    QTest::newRow("question no scan") << int(Qt::Key_Question) << false << 0u << 191;
    QTest::newRow("unknown") << int(Qt::Key_Launch0) << false << 0u << 0;
}

void TestKeyInput::virtual_keys() {
    QFETCH(int, qt_key);
    QFETCH(bool, keypad);
    QFETCH(quint32, scan);
    QFETCH(int, vk);
    const QKeyEvent event(QEvent::KeyPress, qt_key, keypad ? Qt::KeypadModifier : Qt::NoModifier,
                          scan, 0, 0);
    QCOMPARE(platform::virtual_key(platform::facts_of(event)), vk);
}

namespace {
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
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};
} // namespace

void TestKeyInput::filter_takes_keys_before_controls_and_shortcuts() {
    Harness h;
    h.filter.attach();
    chord(&h.window, {ctrl, letter('B')});
    send_key(&h.window, letter('X'), true);
    send_key(&h.window, letter('X'), false);
    QCOMPARE(h.edit->text(), QString());
    QCOMPARE(h.shortcut_hits, 0);
    QCOMPARE(h.strokes.size(), 6);
    QCOMPARE(h.strokes[1].vk, int('B'));
    QVERIFY(h.strokes[1].modifiers.ctrl);
    QVERIFY(!h.strokes[4].modifiers.ctrl);

    h.filter.detach();
    chord(&h.window, {ctrl, letter('B')});
    QCOMPARE(h.shortcut_hits, 1);
    QCOMPARE(h.strokes.size(), 6);
}

void TestKeyInput::filter_tracks_each_shift_and_drops_repeat_releases() {
    Harness h;
    h.filter.attach();
    const Key left_shift{Qt::Key_Shift, 50};
    const Key right_shift{Qt::Key_Shift, 62};
    press(&h.window, left_shift);
    press(&h.window, right_shift, Qt::ShiftModifier);
    release(&h.window, right_shift, Qt::ShiftModifier);
    // Qt would now say no Shift is held; the left one still is.
    QVERIFY(h.strokes.last().modifiers.shift);
    const Key a{Qt::Key_A, 38, "A"};
    send_key(&h.window, a, true, Qt::ShiftModifier);
    send_key(&h.window, a, false, Qt::ShiftModifier, true);
    send_key(&h.window, a, true, Qt::ShiftModifier, true);
    send_key(&h.window, a, false, Qt::ShiftModifier);
    QCOMPARE(h.strokes.size(), 6); // the repeat release is gone
    QVERIFY(h.strokes[4].auto_repeat && h.strokes[4].press);
    QVERIFY(!h.strokes[5].press && !h.strokes[5].auto_repeat);
}

void TestKeyInput::answer_instant_comes_from_event_stamp_on_our_clock() {
    QCOMPARE(platform::Clock::event_instant_ms(0, 5000), qint64(5000));
    QCOMPARE(platform::Clock::event_instant_ms(4990, 5000), qint64(4990));
    // Stamps wrap at 32 bits.
    const qint64 now = (qint64(1) << 32) + 20;
    QCOMPARE(platform::Clock::event_instant_ms(0xFFFFFFF0u, now), now - 36);
    // A stamp from another clock is not used.
    QCOMPARE(platform::Clock::event_instant_ms(123, 900000), qint64(900000));

    Harness h;
    h.filter.attach();
    platform::Clock::set_source([] { return qint64(700000); });
    send_key(&h.window, letter('Q'), true, {}, false, 699950);
    platform::Clock::reset_source();
    QCOMPARE(h.strokes.last().instant_ms, qint64(699950));
}

void TestKeyInput::dialogs_answer_from_script_and_record() {
    using namespace platform;
    Dialogs::set_scripted(true);
    Dialogs::clear();
    Dialogs::answer_message(No);
    QCOMPARE(Dialogs::message(nullptr, "Cap", "Text", MsgIcon::Warning, Yes | No), int(No));
    QCOMPARE(Dialogs::message(nullptr, "Cap2", "Text2", MsgIcon::Error, Ok), int(Ok));
    Dialogs::answer_input(QString("typed"));
    QCOMPARE(Dialogs::input(nullptr, "In", "Prompt", "").value_or(""), QString("typed"));
    QVERIFY(!Dialogs::input(nullptr, "In", "Prompt", "").has_value());
    QCOMPARE(Dialogs::shown().size(), 4);
    QCOMPARE(Dialogs::shown()[0].answer, QString("No"));
    QCOMPARE(Dialogs::shown()[1].icon, MsgIcon::Error);
    QCOMPARE(Dialogs::shown_of("input").size(), 2);
}

QTEST_MAIN(TestKeyInput)
#include "tst_key_input.moc"
