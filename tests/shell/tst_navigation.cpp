/*
 * Qt Test suite that drives the shell's windows the way a user reaches them and checks how they
 * hand control back. The data function expands a table into one row per window and way out (close
 * box, Escape or a named button). The main test builds a fixture, opens the window through
 * main-window actions, leaves it, and checks that it hid, emitted closed() once and that the main
 * window shows again. Modal windows are left from inside a callback that runs while they show. A
 * second test renames a test with markup and checks that labels show the markup literally.
 */
#include "support/Controls.h"
#include "support/ShellFixture.h"
#include "support/TestList.h"

#include "run/KeyTestWindow.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>

using namespace test_support;
using platform::Dialogs;

namespace {

void select_test(MainWindow& main, const QString& name) {
    select_test_named(main, name);
}

// Looks the action up by object name among the main window's descendants.
void trigger(ShellFixture& f, const char* action) {
    f.main().findChild<QAction*>(action)->trigger();
}

// Finds the button by object name among the window's descendants; click() emits clicked
// synchronously.
void click(QWidget* window, const char* button) {
    window->findChild<QPushButton*>(button)->click();
}

// Run Test, then Run in the options: a test run with a time limit.
void start_key_test(ShellFixture& f, const QString& test = "Cancels in order") {
    // Test type index 1 with a limit of 10 gives the timed run; the notice answer is queued before
    // the options Run click, and QTRY_VERIFY then polls until the key run reports running.
    select_test(f.main(), test);
    click(&f.main(), "btnRun");
    pick(f.control<QComboBox>("frmTestoptions", "cmbTesttype"), 1);
    f.control<QSpinBox>("frmTestoptions", "txtLimit")->setValue(10);
    answer_notice_ok();
    click(f.window("frmTestoptions"), "btnRun");
    QTRY_VERIFY(f.window<KeyTestWindow>("frmTest")->key_run().running());
}

// Opens a working window the way the user reaches it.
void open_working(ShellFixture& f, const QString& window) {
    if (window == "frmTestoptions") {
        select_test(f.main(), "Cancels in order");
        click(&f.main(), "btnRun");
    } else if (window == "frmTest") {
        start_key_test(f);
    } else if (window == "frmReport") {
        start_key_test(f);
        f.window<KeyTestWindow>("frmTest")->Timer1Timer(); // the time limit ends the run
    } else if (window == "frmTestscen") {
        // With the scenario radio chosen, Run leads to the options window and its Run leads on to
        // the scenario window.
        f.main().findChild<QRadioButton*>("chkScenario")->click();
        click(&f.main(), "btnRun");
        click(f.window("frmTestoptions"), "btnRun");
    } else if (window == "frmProgress") {
        trigger(f, "optProgress");
    } else if (window == "frmKeys") {
        trigger(f, "Key2");
    } else if (window == "frmTestedit") {
        trigger(f, "optNewtest");
    } else if (window == "frmTestfilter") {
        trigger(f, "optNewfilter");
    }
}

// Opens a modal window the way the user reaches it; `inside` runs while it shows.
void open_modal(ShellFixture& f, const QString& window, std::function<void(QDialog*)> inside) {
    // The answer is registered before the trigger, because the modal window blocks once shown and
    // only a pre-registered callback can act inside it.
    Dialogs::answer_modal(std::move(inside));
    if (window == "frmDatasource")
        trigger(f, "NewCategory1");
    else if (window == "AboutBox")
        trigger(f, "About1");
    else if (window == "frmMsgbox") // the group's description
        pick(f.control<QComboBox>("Form1", "cmbUse"),
             f.control<QComboBox>("Form1", "cmbUse")->findText("Desk"));
    else // opened by windows still to come
        Dialogs::show_modal(f.window<QDialog>(window));
}

// Key events go to the focused widget, so Escape is sent there when one exists, falling back to
// the window itself.
void leave(QWidget* window, const QString& way, const QString& button) {
    if (way == "Escape") {
        QWidget* focus = window->focusWidget();
        QTest::keyClick(focus ? focus : window, Qt::Key_Escape);
    } else if (way == "close box") {
        window->close();
    } else {
        click(window, qPrintable(button));
    }
}

} // namespace

class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    void every_way_out_brings_back_the_main_window_data();
    void every_way_out_brings_back_the_main_window();
    void names_show_as_typed();
};

// Every window gets a close-box row, while Escape and button rows follow the flags; for example
// frmTestoptions yields three rows, frmTest one and AboutBox two.
void TestNavigation::every_way_out_brings_back_the_main_window_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("modal");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("button");
    struct Row {
        const char* window;
        bool modal;
        bool escape;        // the test window takes every key as an answer
        const char* button; // its Cancel, or none
    };
    const Row rows[] = {
        {"frmTestoptions", false, true, "btnCancel"},
        {"frmTest", false, false, nullptr},
        {"frmReport", false, true, "btnCancel"},
        {"frmTestscen", false, false, nullptr},
        // Escape deletes the selected question there (after asking).
        {"frmKeys", false, false, "btnCancel"},
        {"frmTestedit", false, false, "btnCancel"}, // Escape removes a question there
        {"frmTestfilter", false, true, "btnCancel"},
        {"frmProgress", false, true, "btnClose"},
        {"frmDatasource", true, true, "btnCancel"},
        {"frmMsgbox", true, true, "btnOK"},
        {"AboutBox", true, true, nullptr},
        {"frmKeyedit", true, true, nullptr},
        {"frmScenedit", true, true, nullptr},
        // Every key, Escape too, is a combination there.
        {"frmKeycombo", true, false, nullptr},
    };
    for (const Row& r : rows) {
        const QString name = QLatin1String(r.window);
        QTest::addRow("%s close box", r.window) << name << r.modal << "close box" << QString();
        if (r.escape)
            QTest::addRow("%s Escape", r.window) << name << r.modal << "Escape" << QString();
        if (r.button)
            QTest::addRow("%s %s", r.window, r.button)
                << name << r.modal << "button" << QString::fromLatin1(r.button);
    }
}

void TestNavigation::every_way_out_brings_back_the_main_window() {
    QFETCH(QString, window);
    QFETCH(bool, modal);
    QFETCH(QString, way);
    QFETCH(QString, button);
    ShellFixture f;
    f.add_group("Desk", "General"); // with a description to show
    // The description file makes choosing Desk in Form1 open frmMsgbox with text to show.
    QFile describe(f.program_folder + "Desk/describe.txt");
    QVERIFY(describe.open(QIODevice::WriteOnly));
    describe.write("Desk notes");
    describe.close();
    QVERIFY(f.build());
    f.values().first_activation = false; // no welcome notice in between
    f.main().show();
    QWidget* w = f.window(window);
    QVERIFY(w);
    const QMetaObject* meta = w->metaObject();
    // closed() is looked up by signature through the meta-object so one spy works for windows of
    // different classes; isValid fails for a window without that signal.
    QSignalSpy closed(w, meta->method(meta->indexOfSignal("closed()")));
    QVERIFY(closed.isValid());

    bool was_open = false;
    bool gone = false;
    if (modal) {
        // For modal windows the visibility checks run inside the callback, since the dialog is
        // already gone when the opening call returns.
        open_modal(f, window, [&](QDialog* d) {
            was_open = d->isVisible();
            leave(d, way, button);
            gone = !d->isVisible();
        });
    } else {
        open_working(f, window);
        QTRY_VERIFY(w->isVisible());
        was_open = true;
        // A working window replaces the main window, which must stay hidden while it shows.
        QVERIFY(!f.main().isVisible());
        leave(w, way, button);
        gone = !w->isVisible();
    }
    QVERIFY(was_open);
    QVERIFY(gone);
    // Exactly one closed() per way out.
    QCOMPARE(closed.count(), 1);
    // The full-screen runner hands back once it is off the screen.
    QTRY_VERIFY(f.main().isVisible());
}

// A test named with markup shows its name as typed wherever a label shows it.
void TestNavigation::names_show_as_typed() {
    const QString name = "<b>Cancels</b> in order";
    ShellFixture f;
    QVERIFY(f.build());
    f.values().first_activation = false;
    f.main().show();
    // The name is spliced into the SQL text; it holds no quote, so the statement stays well
    // formed.
    QVERIFY(f.session().ADOCommand1.execute("UPDATE tblTests SET testname='" + name +
                                            "' WHERE testname='Cancels in order'"));
    // Called so the main window picks up the renamed test before it is selected by the new name.
    f.main().cmbTestChange();
    // Passes when the label holds the raw markup and its size hint is at least as wide as that
    // text measured in its font, so the tags are shown as text rather than rendered.
    const auto shows_as_typed = [&](QLabel* label) {
        return label->text().contains(name) &&
               label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(label->text());
    };
    start_key_test(f, name);
    QVERIFY(shows_as_typed(f.control<QLabel>("frmTest", "lblTestName")));
    // Firing the timer slot ends the run at once, which leads on to the report window.
    f.window<KeyTestWindow>("frmTest")->Timer1Timer();
    QTRY_VERIFY(f.window("frmReport")->isVisible());
    QVERIFY(shows_as_typed(f.control<QLabel>("frmReport", "lblTestname")));
}

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
