// A later start asks the running copy to show itself: the window the user works in comes
// back restored and active.

#include "shell/FrontWindow.h"
#include "shell/SingleInstance.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>

// Each row minimises a different window. A second SingleInstance on the same folder then asks the
// first to bring its window forward, and the test waits until that window is shown, no longer
// minimised and active.
class TestFrontWindow : public QObject {
    Q_OBJECT
private slots:
    void later_start_brings_window_to_front_data();
    void later_start_brings_window_to_front();
};

// Which window the user is working in when the later start asks: the main window, a separate
// working window shown while the main one is hidden, or a modal box over the main window.
enum class Situation { MainMinimized, MainHiddenForWorkingWindow, ModalBoxOpen };
Q_DECLARE_METATYPE(Situation)

void TestFrontWindow::later_start_brings_window_to_front_data() {
    QTest::addColumn<Situation>("situation");
    QTest::newRow("main window minimized") << Situation::MainMinimized;
    QTest::newRow("working window in place of the main window")
        << Situation::MainHiddenForWorkingWindow;
    QTest::newRow("modal box open") << Situation::ModalBoxOpen;
}

void TestFrontWindow::later_start_brings_window_to_front() {
    QFETCH(Situation, situation);
    QTemporaryDir dir;
    QWidget main_window;
    main_window.setObjectName("Form1");
    QWidget working;
    QDialog box(&main_window);
    shell::SingleInstance running(dir.path());
    QVERIFY(running.claim());
    // window_to_front is called when the request arrives, so it chooses among the windows as they
    // are at that moment, not when the connection is made.
    connect(&running, &shell::SingleInstance::frontRequested, &main_window,
            [&main_window] { shell::bring_to_front(shell::window_to_front(&main_window)); });

    main_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main_window));
    QWidget* expected = &main_window;
    // The window expected to come back is the one that was minimised last.
    switch (situation) {
    case Situation::MainMinimized:
        main_window.showMinimized();
        break;
    case Situation::MainHiddenForWorkingWindow:
        main_window.hide();
        working.show();
        QVERIFY(QTest::qWaitForWindowExposed(&working));
        working.showMinimized();
        expected = &working;
        break;
    case Situation::ModalBoxOpen:
        box.open();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.showMinimized();
        expected = &box;
        break;
    }
    // Minimising is carried out by the window system later, so the test waits for it before
    // asking.
    QTRY_VERIFY(expected->isMinimized());

    shell::SingleInstance later(dir.path());
    // The running instance holds the claim, so this one fails to claim and instead sends the
    // request to the holder.
    QVERIFY(!later.claim());
    QVERIFY(later.ask_holder_to_front());

    QTRY_VERIFY(expected->isVisible() && !expected->isMinimized());
    // Checked separately from visibility because activation can arrive after the window has been
    // restored.
    QTRY_VERIFY(expected->isActiveWindow());
}

QTEST_MAIN(TestFrontWindow)
#include "tst_front_window.moc"
