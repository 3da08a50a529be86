/*
 * Tests the window rules that WindowRules::install puts in place, and the frame fitting done by
 * fit_frame. fit_frame is checked on its own against a fixed 1280x1024 area. The other tests show
 * real dialogs and menus, relying on the install made once in initTestCase. They check that an
 * oversized window opens inside the primary screen's available area and that a minimised modal
 * dialog is restored while a non-modal one may stay minimised. They also check that a menu opened
 * by keyboard shortcut has its first enabled action active.
 */
#include "platform/WindowGeometry.h"
#include "platform/WindowRules.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

using namespace platform;

class TestWindowRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void frame_fits_the_area_data();
    void frame_fits_the_area();
    void window_opens_on_the_screen_data();
    void window_opens_on_the_screen();
    void modal_window_never_stays_minimised();
    void menu_from_keyboard_starts_at_first_item_data();
    void menu_from_keyboard_starts_at_first_item();
};

void TestWindowRules::initTestCase() {
    WindowRules::install();
    WindowRules::install(); // once is enough: a second filter would do everything twice
}

void TestWindowRules::frame_fits_the_area_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QSize>("smallest");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<QRect>("fitted");
    const QSize none(0, 0);
    QTest::newRow("fits") << QRect(10, 10, 300, 200) << none << true << QRect(10, 10, 300, 200);
    // Only the excess is cut: 1560x960 becomes 1280x960. In the next row the minimum wins over the
    // area: the width stays at 1300, while the height is cut to 1024.
    QTest::newRow("too large") << QRect(0, 0, 1560, 960) << none << true << QRect(0, 0, 1280, 960);
    QTest::newRow("too large, minimum larger still")
        << QRect(0, 0, 1560, 1100) << QSize(1300, 700) << true << QRect(0, 0, 1300, 1024);
    // The overhang is moved back: 1100+400 exceeds 1280, so x becomes 1280-400 = 880; 900+300
    // exceeds 1024, so y becomes 1024-300 = 724.
    QTest::newRow("hangs over the right and bottom")
        << QRect(1100, 900, 400, 300) << none << true << QRect(880, 724, 400, 300);
    QTest::newRow("above and left of the area")
        << QRect(-30, -20, 400, 300) << none << true << QRect(0, 0, 400, 300);
    // A frame that cannot shrink to fit is put at the area's top-left, so its title bar stays
    // reachable.
    QTest::newRow("larger than the area keeps its title bar on it")
        << QRect(-50, -40, 1400, 1100) << QSize(1400, 1100) << true << QRect(0, 0, 1400, 1100);
    // When the window manager places the window, the position is left alone and only the size is
    // cut: 1520x1040 becomes 1280x1024.
    QTest::newRow("left to the window manager: only its size")
        << QRect(0, 0, 1520, 1040) << none << false << QRect(0, 0, 1280, 1024);
}

void TestWindowRules::frame_fits_the_area() {
    QFETCH(QRect, frame);
    QFETCH(QSize, smallest);
    QFETCH(bool, placed);
    QFETCH(QRect, fitted);
    QCOMPARE(fit_frame(frame, smallest, QRect(0, 0, 1280, 1024), placed), fitted);
}

// A window larger than the screen, placed by its own code or left to the window manager,
// opens on the screen, as small as its minimum allows.
void TestWindowRules::window_opens_on_the_screen_data() {
    QTest::addColumn<bool>("placed");
    QTest::addColumn<QSize>("minimum");
    QTest::newRow("placed") << true << QSize(200, 150);
    QTest::newRow("not placed") << false << QSize(200, 150);
    // A negative minimum is read as an offset from the available area's size, worked out below
    // once the screen is known.
    QTest::newRow("placed, minimum near the screen") << true << QSize(-40, -40);
}

void TestWindowRules::window_opens_on_the_screen() {
    QFETCH(bool, placed);
    QFETCH(QSize, minimum);
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    if (minimum.width() < 0)
        minimum = area.size() + minimum;
    QDialog window;
    window.setMinimumSize(minimum);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QPushButton("OK", &window));
    // The window is made 300 by 200 larger than the area, so it can never open as asked.
    window.resize(area.size() + QSize(300, 200));
    if (placed)
        window.move(area.topLeft() + QPoint(area.width() / 2, area.height() / 2));
    window.show();
    QTRY_VERIFY(window.isVisible());
    // On failure the frame geometry actually given is printed as x,y WxH.
    QVERIFY2(area.contains(window.frameGeometry()),
             qPrintable(QString("%1,%2 %3x%4")
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())));
    // Fitting must not take the window below its minimum size.
    QVERIFY(window.width() >= minimum.width() && window.height() >= minimum.height());
}

// Minimised, a modal window comes straight back; a window that blocks nothing may stay so.
void TestWindowRules::modal_window_never_stays_minimised() {
    QDialog owner;
    owner.setObjectName("owner");
    owner.show();
    QDialog modal;
    modal.setModal(true);
    modal.show();
    QTRY_VERIFY(modal.isVisible());
    modal.setWindowState(modal.windowState() | Qt::WindowMinimized);
    // The restore arrives through the event loop, so the state is polled.
    QTRY_VERIFY(!modal.isMinimized());
    QVERIFY(modal.isVisible());
    // The modal dialog is hidden first, so the owner is minimised with nothing modal showing; it
    // must then stay minimised after events are processed.
    modal.hide();
    owner.setWindowState(owner.windowState() | Qt::WindowMinimized);
    QCoreApplication::processEvents();
    QVERIFY(owner.isMinimized());
}

// As the desktop's menus do: opened from the keyboard, the first item that can be chosen
// is active, so Enter takes it; opened by the mouse, none is.
void TestWindowRules::menu_from_keyboard_starts_at_first_item_data() {
    QTest::addColumn<bool>("keyboard");
    QTest::addColumn<bool>("first_disabled");
    QTest::addColumn<QString>("active");
    QTest::newRow("keyboard") << true << false << "First";
    QTest::newRow("keyboard, first item disabled") << true << true << "Second";
    QTest::newRow("mouse") << false << false << "";
}

void TestWindowRules::menu_from_keyboard_starts_at_first_item() {
    QFETCH(bool, keyboard);
    QFETCH(bool, first_disabled);
    QFETCH(QString, active);
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton("&New", &window);
    layout->addWidget(button);
    QMenu menu(&window);
    // The section header and the separator are not choosable. With "First" disabled, the active
    // item must skip both and land on "Second".
    menu.addSection("Kinds");
    menu.addAction("First")->setEnabled(!first_disabled);
    menu.addSeparator();
    QAction* second = menu.addAction("Second");
    int chosen = 0;
    // Counting triggers of "Second" lets the test show that Enter takes the active item.
    connect(second, &QAction::triggered, [&chosen] { ++chosen; });
    connect(button, &QPushButton::clicked, &menu,
            [&] { menu.popup(window.mapToGlobal(QPoint(0, 0))); });
    window.show();
    window.activateWindow();
    QTRY_VERIFY(window.isActiveWindow());
    if (keyboard)
        QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);
    else
        QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(menu.isVisible());
    QCoreApplication::processEvents(); // whatever opening the menu left to do
    // With no active action the text compares as empty, which is what the mouse row expects.
    QTRY_COMPARE(menu.activeAction() ? menu.activeAction()->text() : QString(), active);
    // Enter is tried only where "Second" is active; exactly one trigger shows that Enter chose it.
    if (active == "Second") {
        QTest::keyClick(&menu, Qt::Key_Return);
        QCOMPARE(chosen, 1);
    }
    menu.close();
}

QTEST_MAIN(TestWindowRules)
#include "tst_window_rules.moc"
