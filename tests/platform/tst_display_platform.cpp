/*
 * Tests the choice of Qt platform plugin from session environment variables, the note about
 * desktop shortcuts for each platform, and how that choice is added to the arguments Qt receives.
 * choice() builds a QProcessEnvironment from name=value strings and compares preferred_qt_platform
 * with the expected string; an empty string means no choice is made. platform_handed_to_qt checks
 * argc and the null-terminated argv that QtArguments produces with and without a platform.
 */
#include "platform/DisplayPlatform.h"
#include "platform/QtArguments.h"

#include <QTest>

class TestDisplayPlatform : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void shortcuts_note_data();
    void shortcuts_note();
    void platform_handed_to_qt();
};

void TestDisplayPlatform::choice_data() {
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QString>("platform");
    // An empty platform means no choice is made: plain X11, no display at all, and any non-empty
    // QT_QPA_PLATFORM the user set. A Wayland session, detected by WAYLAND_DISPLAY or
    // XDG_SESSION_TYPE, yields "xcb;wayland" when DISPLAY is also set and "wayland" when it is
    // not.
    QTest::newRow("X11 session") << QStringList{"DISPLAY=:0", "XDG_SESSION_TYPE=x11"} << "";
    QTest::newRow("no session at all") << QStringList{} << "";
    QTest::newRow("Wayland with XWayland")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "XDG_SESSION_TYPE=wayland"}
        << "xcb;wayland";
    QTest::newRow("Wayland socket, session type unset")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1"} << "xcb;wayland";
    QTest::newRow("Wayland session type only, XWayland")
        << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:0"} << "xcb;wayland";
    QTest::newRow("Wayland without XWayland")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland"} << "wayland";
    QTest::newRow("user's choice on Wayland")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM=wayland"} << "";
    QTest::newRow("user's choice on X11")
        << QStringList{"DISPLAY=:0", "QT_QPA_PLATFORM=offscreen"} << "";
    // An empty QT_QPA_PLATFORM is treated as unset, so the Wayland rule still applies.
    QTest::newRow("empty user's choice counts as none")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM="}
        << "xcb;wayland";
}

void TestDisplayPlatform::choice() {
    QFETCH(QStringList, variables);
    QFETCH(QString, platform);
    QProcessEnvironment env;
    for (const QString& v : variables)
        env.insert(v.section('=', 0, 0), v.section('=', 1));
    QCOMPARE(platform::preferred_qt_platform(env), platform);
}

void TestDisplayPlatform::shortcuts_note_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("noted");
    QTest::newRow("xcb grabs the keyboard") << "xcb" << false;
    QTest::newRow("offscreen") << "offscreen" << false;
    QTest::newRow("wayland never grants a grab") << "wayland" << true;
    QTest::newRow("wayland-egl") << "wayland-egl" << true;
}

void TestDisplayPlatform::shortcuts_note() {
    QFETCH(QString, platform);
    QFETCH(bool, noted);
    // Only the Wayland plugins, including wayland-egl, produce a note, and the test also checks
    // its wording.
    const QString note = platform::desktop_shortcuts_note(platform);
    QCOMPARE(!note.isEmpty(), noted);
    if (noted)
        QVERIFY(note.contains("shortcuts stay active"));
}

void TestDisplayPlatform::platform_handed_to_qt() {
    // Three program arguments plus "-platform" and its value give argc 5, with argv[5] null. With
    // an empty platform, only the program name remains.
    platform::QtArguments with({"brevik", "--program-folder", "/tmp/g"}, "xcb;wayland");
    QCOMPARE(with.argc(), 5);
    QCOMPARE(QByteArray(with.argv()[3]), QByteArray("-platform"));
    QCOMPARE(QByteArray(with.argv()[4]), QByteArray("xcb;wayland"));
    QCOMPARE(with.argv()[5], nullptr);
    platform::QtArguments without({"brevik"}, QString());
    QCOMPARE(without.argc(), 1);
    QCOMPARE(QByteArray(without.argv()[0]), QByteArray("brevik"));
    QCOMPARE(without.argv()[1], nullptr);
}

QTEST_GUILESS_MAIN(TestDisplayPlatform)
#include "tst_display_platform.moc"
