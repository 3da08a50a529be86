// End to end under a real X server: xdotool types, the X server delivers, Qt's xcb
// platform turns it into key events, the key filter maps them and the recorder builds
// the combination text. This is the path a user's keyboard takes.

#include "keys/KeyRecorder.h"
#include "platform/KeyFilter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QWidget>

namespace {

QString g_display;

void xdotool(const QStringList& args) {
    QProcess p;
    p.start("xdotool", args);
    QVERIFY2(p.waitForFinished(10000), "xdotool did not finish");
    QCOMPARE(p.exitCode(), 0);
}

struct CaptureWindow {
    QWidget window;
    QStringList texts;
    keys::KeyRecorder recorder;
    platform::KeyFilter filter{&window, [this](const platform::KeyStroke& s) { feed(s); }};

    void feed(const platform::KeyStroke& s) {
        if (s.press) {
            if (!recorder.recorder_preview(s.vk))
                recorder.recorder_key_down(s.vk, s.modifiers);
        } else if (recorder.recorder_is_active() || s.vk == 44) {
            texts << recorder.recorder_key_up(s.vk);
            recorder.recorder_reset();
        }
    }
};

} // namespace

class TestXvfbKeys : public QObject {
    Q_OBJECT
private slots:
    void combinations_typed_on_a_real_keyboard_path();
};

void TestXvfbKeys::combinations_typed_on_a_real_keyboard_path() {
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    CaptureWindow w;
    w.window.resize(300, 200);
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.filter.attach();
    const QString wid = QString::number(w.window.winId());
    xdotool({"windowfocus", "--sync", wid});
    QTRY_VERIFY(w.window.isActiveWindow());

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

    const QStringList expected{
        "Ctrl+B", "Ctrl+Alt+Home", "Ctrl+Shift+F12", "Num Lock", "#2", "Num Lock",
        "2",      "PrintScreen",   "Ctrl+A+O"};
    QTRY_COMPARE_WITH_TIMEOUT(w.texts, expected, 10000);
}

int main(int argc, char** argv) {
    int display = 90 + int(QCoreApplication::applicationPid() % 500);
    while (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
        ++display;
    g_display = QStringLiteral(":%1").arg(display);
    QProcess xvfb;
    xvfb.start("Xvfb", {g_display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (!xvfb.waitForStarted(5000)) {
        qCritical("Xvfb could not be started");
        return 1;
    }
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
    for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i)
        QThread::msleep(50);
    qputenv("DISPLAY", g_display.toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int rc = 0;
    {
        QApplication app(argc, argv);
        TestXvfbKeys test;
        rc = QTest::qExec(&test, argc, argv);
    }
    xvfb.terminate();
    xvfb.waitForFinished(3000);
    return rc;
}

#include "tst_xvfb_keys.moc"
