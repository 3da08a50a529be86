#include "platform/Dialogs.h"
#include "platform/WindowRules.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

using namespace platform;

namespace {

// A key as the user presses it: to the control that has the focus.
void press(QDialog* box, Qt::Key key) {
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QTest::keyClick(target, key);
}

QLabel* message_label(QDialog* box) {
    return box->findChild<QLabel*>("qt_msgbox_label");
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void escape_and_close_box_data();
    void escape_and_close_box();
    void enter_presses_the_default_button_data();
    void enter_presses_the_default_button();
    void box_opens_over_the_window_in_use();
    void long_names_wrap_within_the_screen_data();
    void long_names_wrap_within_the_screen();
};

void TestDialogs::init() {
    Dialogs::set_scripted(true);
    Dialogs::clear();
    WindowRules::install();
}

// Only Yes and No decide a Yes/No box; where Cancel is offered, Escape and the close box
// answer it, and a box with one button is closed by either.
void TestDialogs::escape_and_close_box_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("escape_closes");
    QTest::addColumn<bool>("close_box_closes");
    QTest::addColumn<int>("answer"); // after Escape, the close box, and Enter if still open
    QTest::newRow("Yes/No") << int(Yes | No) << false << false << int(Yes);
    QTest::newRow("Ok/Cancel") << int(Ok | Cancel) << true << true << int(Cancel);
    QTest::newRow("Ok") << int(Ok) << true << true << int(Ok);
}

void TestDialogs::escape_and_close_box() {
    QFETCH(int, buttons);
    QFETCH(bool, escape_closes);
    QFETCH(bool, close_box_closes);
    QFETCH(int, answer);
    bool open_after_escape = false;
    bool open_after_close = false;
    Dialogs::answer_message_by([&](QDialog* box) {
        press(box, Qt::Key_Escape);
        open_after_escape = box->isVisible();
        if (box->isVisible())
            box->close(); // what the window manager's close box asks for
        open_after_close = box->isVisible();
        if (box->isVisible())
            press(box, Qt::Key_Return);
    });
    QCOMPARE(Dialogs::message(nullptr, "Rename Question?", "Yes renames, No saves a new one",
                              MsgIcon::Question, buttons),
             answer);
    QCOMPARE(open_after_escape, !escape_closes);
    if (!escape_closes)
        QCOMPARE(open_after_close, !close_box_closes);
    QCOMPARE(Dialogs::shown_of("message").size(), 1);
}

void TestDialogs::enter_presses_the_default_button_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("asked_default");
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes/No as given") << int(Yes | No) << 0 << int(Yes);
    QTest::newRow("Yes/No, No first") << int(Yes | No) << int(No) << int(No);
    QTest::newRow("Ok/Cancel, Cancel first") << int(Ok | Cancel) << int(Cancel) << int(Cancel);
    QTest::newRow("a button not offered") << int(Ok) << int(No) << int(Ok);
}

void TestDialogs::enter_presses_the_default_button() {
    QFETCH(int, buttons);
    QFETCH(int, asked_default);
    QFETCH(int, answer);
    Dialogs::answer_message_by([](QDialog* box) { press(box, Qt::Key_Return); });
    QCOMPARE(Dialogs::message(nullptr, "Confirm Delete", "Sure?", MsgIcon::Warning, buttons,
                              asked_default),
             answer);
    QCOMPARE(Dialogs::shown_of("message")[0].default_button, answer);
}

// The window that asks may be hidden (the main window while a working window stands in
// for it); the box goes over the window in use, and stays on top when that one does.
void TestDialogs::box_opens_over_the_window_in_use() {
    QMainWindow hidden;
    hidden.setObjectName("Form1");
    QDialog editor(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    editor.setObjectName("frmKeyedit");
    editor.show();
    editor.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &editor);
    QWidget* owner = nullptr;
    bool on_top = false;
    const auto note_owner = [&](QDialog* box) {
        owner = box->parentWidget();
        on_top = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        press(box, Qt::Key_Return);
    };
    Dialogs::answer_message_by(note_owner);
    Dialogs::message(&hidden, "Critical Error", "Unable to update the system", MsgIcon::Error, Ok);
    QCOMPARE(owner, &editor);
    QVERIFY(on_top);
    QCOMPARE(Dialogs::shown_of("message")[0].parent, QString("frmKeyedit"));

    // With nothing active, over the window asked for while it is on the screen.
    editor.hide();
    QMainWindow main;
    main.setObjectName("Form1");
    main.show();
    QTRY_VERIFY(main.isVisible());
    QApplication::setActiveWindow(nullptr);
    Dialogs::answer_message_by(note_owner);
    Dialogs::message(&main, "Brevik", "Shown", MsgIcon::Information, Ok);
    QCOMPARE(owner, &main);
    QVERIFY(!on_top);
}

// A name of 255 characters without a space (a group folder may have one) wraps inside
// the box instead of making it wider than the screen; the text read back is the one given.
void TestDialogs::long_names_wrap_within_the_screen_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("Latin") << QString(255, 'W');
    QTest::newRow("CJK") << QString(85, QChar(0x8CB7)) + QString(85, 'M') + QString(85, 'x');
}

void TestDialogs::long_names_wrap_within_the_screen() {
    QFETCH(QString, name);
    const QString text = "Are you sure you want to delete the \"" + name + "\" Test Group?";
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    QRect box_frame;
    int label_width = 0;
    int label_needs = 0;
    Dialogs::answer_message_by([&](QDialog* box) {
        box_frame = box->frameGeometry();
        label_width = message_label(box)->width();
        label_needs = message_label(box)->minimumSizeHint().width();
        press(box, Qt::Key_Escape);
    });
    Dialogs::message(nullptr, "Confirm Delete", text, MsgIcon::Question, Ok | Cancel, Cancel);
    QVERIFY2(screen.contains(box_frame), qPrintable(QString("%1,%2 %3x%4")
                                                        .arg(box_frame.x())
                                                        .arg(box_frame.y())
                                                        .arg(box_frame.width())
                                                        .arg(box_frame.height())));
    QVERIFY2(label_needs <= label_width,
             qPrintable(QString("%1 > %2").arg(label_needs).arg(label_width)));
    QCOMPARE(Dialogs::shown_of("message")[0].text, text);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
