#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "results/ResultsWindow.h"
#include "store/ProgramValues.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using platform::Dialogs;

class TestResultsWindow : public QObject {
    Q_OBJECT
private slots:
    void report_pdf_goes_to_documents_then_the_last_folder();
};

// Without a printer the report is saved as PDF. The save dialog opens in the user's
// documents folder, then in the folder last chosen, and always in a folder that exists (a
// file dialog given a missing one opens where the last file dialog was: a group's images).
void TestResultsWindow::report_pdf_goes_to_documents_then_the_last_folder() {
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    QVERIFY(QDir().mkpath(home + "/Documents"));
    QVERIFY(QDir().mkpath(home + "/desk reports"));
    store::ProgramValues values;
    values.program_folder = dir.filePath("program/");
    QVERIFY(platform::copy_folder(qEnvironmentVariable("BREVIK_SHIPPED") + "/Reports",
                                  values.program_folder + "Reports"));
    Dialogs::set_scripted(true);
    Dialogs::clear();

    ResultsWindow window(values);
    results::ResultSheet sheet;
    sheet.sheet_begin_run(results::ResultSheet::key_test_title("Orders"));
    sheet.sheet_add_answer(1, {"Buy", 1200, 0, "", "", 1});
    window.show_sheet(sheet);
    const auto print = [&](const QString& answer) {
        Dialogs::answer_message(platform::No); // every question
        Dialogs::answer_file(answer);
        window.findChild<QPushButton*>("btnReport")->click();
        const auto saves = Dialogs::shown_of("save");
        return saves.isEmpty() ? QString() : QFileInfo(saves.last().text).absolutePath();
    };
    QCOMPARE(print(home + "/desk reports/orders.pdf"), home + "/Documents");
    QVERIFY(QFileInfo(home + "/desk reports/orders.pdf").size() > 0);
    QCOMPARE(print(QString()), home + "/desk reports");
    QCOMPARE(Dialogs::shown_of("save").last().caption, QString("Save Report as PDF"));
    QVERIFY(QDir(home + "/desk reports").removeRecursively());
    QCOMPARE(print(QString()), home + "/Documents");
    QVERIFY(QDir(home + "/Documents").removeRecursively());
    QCOMPARE(print(QString()), home);
    window.close();
}

QTEST_MAIN(TestResultsWindow)
#include "tst_results_window.moc"
