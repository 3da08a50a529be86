// The custom key windows inside the program: opened from the main window's menu, the
// main window's New button, and a new key asked in a key test and printed in its report.

#include "support/Controls.h"
#include "support/GridCells.h"
#include "support/KeyScript.h"
#include "support/ShellFixture.h"

#include "results/ResultsWindow.h"
#include "run/KeyTestWindow.h"
#include "run/PictureBox.h"
#include "run/ScenarioTestWindow.h"
#include "store/GroupSession.h"
#include "store/QuestionStatements.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace test_support;
using platform::Dialogs;

namespace {

// A program on the empty group "Desk".
class DeskFixture : public ShellFixture {
public:
    // If the program cannot be built, every test that uses the fixture would be meaningless, so
    // `qFatal` stops the whole run. The fixture then opens the empty group and clears `Dialogs` so
    // that no answer or record from setup reaches the test.
    DeskFixture() {
        add_group("Desk");
        if (!build())
            qFatal("program not built");
        values().first_activation = false;
        main().show();
        switch_to("Desk");
        Dialogs::clear();
    }

    // Writes the key straight into `tblKeys` and bypasses the editors. The empty first field is
    // not used by the insert statement, which lists only the four texts.
    void add_key(const QString& name, const QString& keys) {
        QVERIFY(session().ADOCommand1.execute(
            store::insert_key_statement({{}, name, keys, "Orders", "Buy"})));
    }

    // Triggers the menu action found by its object name, then retries until `frmKeys` shows, since
    // the window may not appear at once.
    void open_list(const char* menu_item) {
        main().findChild<QAction*>(menu_item)->trigger();
        QTRY_VERIFY(window("frmKeys")->isVisible());
    }

    // New in the list, then name, combination, category and subcategory in the editor.
    void create_key(const QString& name, const QString& keys_script) {
        // Each dialog answer is queued before the click that shows the dialog. The outer answer
        // runs when `btnNew` below opens the editor, the inner one answers the capture dialog
        // opened by `btnKeys`, and each `answer_input` precedes its category button. After Save
        // the editor must have closed.
        Dialogs::answer_modal([&](QDialog* editor) {
            editor->findChild<QLineEdit*>("txtDisplay")->setText(name);
            Dialogs::answer_modal([&](QDialog* capture) { play(capture, keys_script); });
            editor->findChild<QPushButton*>("btnKeys")->click();
            Dialogs::answer_input("Orders");
            editor->findChild<QPushButton*>("btnCategory")->click();
            Dialogs::answer_input("Buy");
            editor->findChild<QPushButton*>("btnSubcategory")->click();
            editor->findChild<QPushButton*>("btnSave")->click();
            QVERIFY(!editor->isVisible());
        });
        control<QPushButton>("frmKeys", "btnNew")->click();
    }
};

} // namespace

class TestAuthoringProgram : public QObject {
    Q_OBJECT
private slots:
    void menu_opens_the_list_in_its_mode_data();
    void menu_opens_the_list_in_its_mode();
    void third_question_enables_new_tests();
    void new_key_is_asked_and_reported_exactly();
    void scenario_question_made_previewed_and_run_with_its_picture();
};

// Both menu items open the same `frmKeys` window; only the caption shows which mode it is in.
void TestAuthoringProgram::menu_opens_the_list_in_its_mode_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::newRow("custom keys") << "Key2"
                                 << "Custom Key Configuration";
    QTest::newRow("scenarios") << "Scenario2"
                               << "Scenario Question Configuration";
}

// While the list is open the main window is hidden, and Cancel brings it back.
void TestAuthoringProgram::menu_opens_the_list_in_its_mode() {
    QFETCH(QString, item);
    QFETCH(QString, caption);
    DeskFixture f;
    f.open_list(qPrintable(item));
    QCOMPARE(f.window("frmKeys")->windowTitle(), caption);
    QVERIFY(!f.main().isVisible());
    f.control<QPushButton>("frmKeys", "btnCancel")->click();
    QVERIFY(f.main().isVisible());
}

// Two keys are one too few for a new test, and opening the list does not change that. The third
// key, made through the editor, enables New test while the list is still open. `cmbTestChange`
// makes the main window reread after the direct inserts.
void TestAuthoringProgram::third_question_enables_new_tests() {
    DeskFixture f;
    auto* new_test = f.control<QPushButton>("Form1", "btnNew");
    f.add_key("Buy", "Ctrl+B");
    f.add_key("Sell", "Ctrl+S");
    f.main().cmbTestChange();
    QVERIFY(!new_test->isEnabled());
    f.open_list("Key2");
    QVERIFY(!new_test->isEnabled());
    f.create_key("Cancel", "+Ctrl +C -C -Ctrl");
    QVERIFY(new_test->isEnabled()); // before the list closes
}

// A name with a quote, markup, a backslash and Greek letters must survive the insert, the list
// grid, a whole key test run and the printed report unchanged.
void TestAuthoringProgram::new_key_is_asked_and_reported_exactly() {
    DeskFixture f;
    const QString name = "Bob's <b>\\best</b> Ωμέγα";
    f.open_list("Key2");
    f.create_key(name, "+Ctrl +Shift +F5 -F5 -Shift -Ctrl");
    QCOMPARE(cell_text(f.control<QTableView>("frmKeys", "grdCustom"), 0, 1), name);
    f.control<QPushButton>("frmKeys", "btnCancel")->click();

    // A keyboard test of three copies of the one key, written directly. `cmbTestChange` makes it
    // selectable for Run.
    QVERIFY(
        f.session().ADOCommand1.execute("INSERT INTO tblTests (testname,testtype,numtests,"
                                        "tests,tests2) VALUES ('Mine','Keyboard',3,'1,1,1','')"));
    f.main().cmbTestChange();
    f.control<QPushButton>("Form1", "btnRun")->click();
    pick(f.control<QComboBox>("frmTestoptions", "cmbTesttype"), 1); // test: one chance each
    // The notice is answered before the click that shows it.
    answer_notice_ok();
    f.control<QPushButton>("frmTestoptions", "btnRun")->click();
    auto* runner = f.window<KeyTestWindow>("frmTest");
    QTRY_VERIFY(runner->key_run().running());
    // Waits for the run to start, then plays the same combination once per question until the run
    // stops itself.
    while (runner->key_run().running())
        play(runner, "+Ctrl +Shift +F5 -F5 -Shift -Ctrl");

    auto* results = f.window<ResultsWindow>("frmReport");
    QTRY_VERIFY(results->isVisible());
    // Every result row must name the question exactly and count no errors.
    QVERIFY(!results->sheet().rows().isEmpty());
    for (const auto& row : results->sheet().rows()) {
        QCOMPARE(row.question, name);
        QCOMPARE(row.errors, 0);
    }
    QTemporaryDir out;
    Dialogs::answer_message(platform::No); // every question
    Dialogs::answer_file(out.filePath("report.pdf"));
    f.control<QPushButton>("frmReport", "btnReport")->click();
    QFile page(ResultsWindow::report_file());
    QVERIFY(page.open(QIODevice::ReadOnly));
    // In the report page `<` and `>` are escaped as entities, while the quote and backslash stay
    // literal.
    QVERIFY(QString::fromUtf8(page.readAll()).contains("Bob's &lt;b&gt;\\best&lt;/b&gt; Ωμέγα"));
    results->close();
}

// The scenario editor is a wizard advanced by repeated presses of `btnSave`. The picture comes
// from outside the group and must be copied into its images folder. The final press opens a
// preview in `frmTestscen`, and the question is saved only through the dialog that follows the
// preview.
void TestAuthoringProgram::scenario_question_made_previewed_and_run_with_its_picture() {
    DeskFixture f;
    QTemporaryDir outside;
    const QString picture = outside.filePath("gap chart.png");
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(picture));
    QDir().mkpath(f.values().group_images_folder);
    f.open_list("Scenario2");
    Dialogs::answer_modal([&](QDialog* w) {
        auto* step = w->findChild<QPushButton*>("btnSave");
        step->click();
        // The file dialog's answer is queued before `btnPicture` opens it.
        Dialogs::answer_file(picture);
        w->findChild<QPushButton*>("btnPicture")->click();
        step->click();
        QTest::keyClicks(w->findChild<QPlainTextEdit*>("txtScenario"), "Gap up on news");
        step->click();
        auto* multiple = w->findChild<QRadioButton*>("radMultiple");
        QTest::mouseClick(multiple, Qt::LeftButton, {}, QPoint(6, multiple->height() / 2));
        for (const char* name : {"txtChoice1", "txtChoice2", "txtChoice3"})
            QTest::keyClicks(w->findChild<QLineEdit*>(name), name);
        step->click();
        step->click();
        Dialogs::answer_input("Gaps");
        w->findChild<QPushButton*>("btnCategory")->click();
        Dialogs::answer_input("Open");
        w->findChild<QPushButton*>("btnSubcategory")->click();
        step->click();
        QTest::keyClicks(w->findChild<QLineEdit*>("txtName"), "Gap chart");
        step->click(); // Preview
    });
    f.control<QPushButton>("frmKeys", "btnNew")->click();
    auto* runner = f.window<ScenarioTestWindow>("frmTestscen");
    QVERIFY(runner->isVisible());
    QVERIFY(runner->preview_mode());
    QVERIFY(!f.control<PictureBox>("frmTestscen", "imgPicture")->image().isNull());
    bool saved = false;
    // This answer is for the dialog shown once the preview runner closes. `saved` records whether
    // Finish closed it, and `QTRY_VERIFY` waits, because that happens only after
    // `runner->close()`.
    Dialogs::answer_modal([&](QDialog* w) {
        w->findChild<QPushButton*>("btnFinish")->click();
        saved = !w->isVisible();
    });
    runner->close();
    QTRY_VERIFY(saved);
    auto* list = f.control<QTableView>("frmKeys", "grdCustom");
    QCOMPARE(cell_text(list, 0, 1), QString("Gap chart"));
    // The picture is copied under its own file name.
    QVERIFY(QFile::exists(f.values().group_images_folder + "gap chart.png"));
    // Column 0 of the list holds the new question's key, which the test written below refers to.
    const QString key = cell_text(list, 0, 0);
    f.control<QPushButton>("frmKeys", "btnCancel")->click();

    QVERIFY(f.session().ADOCommand1.execute(
        "INSERT INTO tblTests (testname,testtype,numtests,tests,tests2) VALUES "
        "('Gaps','Scenario',1,'" +
        key + "','')"));
    // Switching to scenario tests makes Run start the scenario runner with the new test.
    f.main().findChild<QRadioButton*>("chkScenario")->click();
    f.control<QPushButton>("Form1", "btnRun")->click();
    f.control<QPushButton>("frmTestoptions", "btnRun")->click();
    QTRY_VERIFY(runner->scenario_run().running());
    QCOMPARE(runner->findChild<QLabel*>("lblScenario")->text(), QString("Gap up on news"));
    // The running question shows the copied picture at its saved size, 30 by 20.
    QCOMPARE(f.control<PictureBox>("frmTestscen", "imgPicture")->image().size(), QSize(30, 20));
    runner->close();
}

QTEST_MAIN(TestAuthoringProgram)
#include "tst_authoring_program.moc"
