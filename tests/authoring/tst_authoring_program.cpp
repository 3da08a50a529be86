// The custom key windows inside the program: opened from the main window's menu, the
// main window's New button, and a new key asked in a key test and printed in its report.

#include "support/Controls.h"
#include "support/KeyScript.h"
#include "support/ShellFixture.h"

#include "authoring/QuestionStatements.h"
#include "results/ResultsWindow.h"
#include "run/KeyTestWindow.h"
#include "store/GroupSession.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace test_support;
using platform::Dialogs;

namespace {

// A program on the empty group "Desk".
class DeskFixture : public ShellFixture {
public:
    DeskFixture() {
        add_group("Desk");
        if (!build())
            qFatal("program not built");
        app::first_activation = false;
        main().show();
        switch_to("Desk");
        Dialogs::clear();
    }

    void add_key(const QString& name, const QString& keys) {
        QVERIFY(session().ADOCommand1.execute(
            authoring::insert_key_statement({{}, name, keys, "Orders", "Buy"})));
    }

    void open_list(const char* menu_item) {
        main().findChild<QAction*>(menu_item)->trigger();
        QTRY_VERIFY(window("frmKeys")->isVisible());
    }

    // New in the list, then name, combination, category and subcategory in the editor.
    void create_key(const QString& name, const QString& keys_script) {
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
};

void TestAuthoringProgram::menu_opens_the_list_in_its_mode_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::newRow("custom keys") << "Key2"
                                 << "Custom Key Configuration";
    QTest::newRow("scenarios") << "Scenario2"
                               << "Scenario Question Configuration";
}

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

void TestAuthoringProgram::new_key_is_asked_and_reported_exactly() {
    DeskFixture f;
    const QString name = "Bob's <b>\\best</b> Ωμέγα";
    f.open_list("Key2");
    f.create_key(name, "+Ctrl +Shift +F5 -F5 -Shift -Ctrl");
    QCOMPARE(f.control<QTableWidget>("frmKeys", "grdCustom")->item(0, 1)->text(), name);
    f.control<QPushButton>("frmKeys", "btnCancel")->click();

    QVERIFY(
        f.session().ADOCommand1.execute("INSERT INTO tblTests (testname,testtype,numtests,"
                                        "tests,tests2) VALUES ('Mine','Keyboard',3,'1,1,1','')"));
    f.main().cmbTestChange();
    f.control<QPushButton>("Form1", "btnRun")->click();
    pick(f.control<QComboBox>("frmTestoptions", "cmbTesttype"), 1); // test: one chance each
    f.control<QPushButton>("frmTestoptions", "btnRun")->click();
    auto* runner = f.window<KeyTestWindow>("frmTest");
    QTRY_VERIFY(runner->key_run().running());
    while (runner->key_run().running())
        play(runner, "+Ctrl +Shift +F5 -F5 -Shift -Ctrl");

    auto* results = f.window<ResultsWindow>("frmReport");
    QTRY_VERIFY(results->isVisible());
    QVERIFY(!results->sheet().rows().isEmpty());
    for (const auto& row : results->sheet().rows()) {
        QCOMPARE(row.question, name);
        QCOMPARE(row.errors, QString("0"));
    }
    QTemporaryDir out;
    Dialogs::answer_message(platform::No); // every question
    Dialogs::answer_file(out.filePath("report.pdf"));
    f.control<QPushButton>("frmReport", "btnReport")->click();
    QFile page(ResultsWindow::report_file());
    QVERIFY(page.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(page.readAll()).contains("Bob's &lt;b&gt;\\best&lt;/b&gt; Ωμέγα"));
    results->close();
}

QTEST_MAIN(TestAuthoringProgram)
#include "tst_authoring_program.moc"
