#pragma once

// For tests that need the keyboard path of a real X server: a private Xvfb, the helper
// programs that drive it, and a window that takes combinations as the capture window does.

#include "keys/CombinationInput.h"
#include "platform/KeyFilter.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QWidget>

namespace test_support {

inline void run_tool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    QTRY_VERIFY_WITH_TIMEOUT(p.state() == QProcess::NotRunning, 10000);
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
}

inline void focus(QWidget& window) {
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    run_tool("xdotool", {"windowfocus", "--sync", QString::number(window.winId())});
    QTRY_VERIFY(window.isActiveWindow());
}

// Takes combinations as the capture window does: no target, every text at its key-up.
struct CaptureWindow {
    QWidget window;
    QStringList texts;
    keys::KeyRecorder recorder;
    keys::CombinationInput input{recorder};
    platform::KeyFilter filter{&window, [this](const platform::KeyStroke& s) { feed(s); }};

    void feed(const platform::KeyStroke& s) {
        const keys::StrokeResult r = input.key(s);
        if (r.kind == keys::StrokeResult::Completed)
            texts << r.text;
    }
};

// Starts Xvfb on a display nobody uses, runs the test object on the xcb platform there and
// stops the server again.
template <class Test> int run_on_own_xvfb(int argc, char** argv) {
    int display = 90 + int(QCoreApplication::applicationPid() % 500);
    while (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
        ++display;
    const QString name = QStringLiteral(":%1").arg(display);
    QProcess xvfb;
    xvfb.start("Xvfb", {name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (!xvfb.waitForStarted(5000)) {
        qCritical("Xvfb could not be started");
        return 1;
    }
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
    for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i)
        QThread::msleep(50);
    qputenv("DISPLAY", name.toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int rc = 0;
    {
        QApplication app(argc, argv);
        Test test;
        rc = QTest::qExec(&test, argc, argv);
    }
    xvfb.terminate();
    xvfb.waitForFinished(3000);
    return rc;
}

} // namespace test_support
