// Import Test Group and Export Current Test Group driven through the menus, every box
// answered through the script.

#include "platform/Dialogs.h"
#include "platform/FileFaults.h"
#include "shell/GroupExchange.h"
#include "store/GroupFolders.h"
#include "support/FileTree.h"
#include "support/ShellFixture.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace test_support;
using platform::Dialogs;

namespace {

// Finds the menu action by its object name in the main window, checks that it exists and is
// enabled, then fires it. Scripted dialog answers must be queued before this call, because the
// action's boxes open while trigger() runs. A failed check returns from this helper only, and the
// calling test goes on to its own checks.
void trigger(ShellFixture& f, const char* action) {
    QAction* item = f.main().findChild<QAction*>(action);
    QVERIFY(item);
    QVERIFY(item->isEnabled());
    item->trigger();
}

// Sorting case-insensitively means comparisons against a literal list such as {"Desk", "Desk 2",
// "General"} do not depend on the order in which the store lists the folders.
QStringList groups_of(const QString& program_folder) {
    QStringList groups = store::list_group_folders(program_folder);
    groups.sort(Qt::CaseInsensitive);
    return groups;
}

// "Desk" made from General, with a picture, exported through the menu to `file`.
void export_desk(ShellFixture& f, const QString& file) {
    f.add_group("Desk", "General");
    // These 5000 bytes of 'p' are compared byte for byte after an import, which proves that
    // pictures travel inside the exported file.
    touch(f.program_folder + "Desk/images/chart.png", QByteArray(5000, 'p'));
    f.switch_to("Desk");
    // Clearing first makes the single "save" box counted below this export's own. The queued file
    // answer is what that box returns.
    Dialogs::clear();
    Dialogs::answer_file(file);
    trigger(f, "ExportCategory1");
    const auto saves = Dialogs::shown_of("save");
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves.constFirst().caption, "Export Current Test Group");
    // The suggested name in the save box is built from the open group, so it must end in the group
    // name plus the group suffix.
    QVERIFY2(saves.constFirst().text.endsWith("/Desk.brevikgroup"),
             qPrintable(saves.constFirst().text));
    QVERIFY(QFileInfo(file).isFile());
}

} // namespace

class TestGroupExchange : public QObject {
    Q_OBJECT
private slots:
    void export_then_import_under_another_name();
    void import_replaces_a_group_that_is_not_open();
    void open_group_is_never_replaced();
    void refused_file_changes_nothing();
    void failed_export_names_the_reason();
    void export_cancelled_from_its_progress();
};

void TestGroupExchange::export_then_import_under_another_name() {
    ShellFixture f;
    QVERIFY(f.build());
    const QString file = f.program_folder + "../Desk.brevikgroup";
    export_desk(f, file);
    // After a successful export, the last message carries the information icon. An error icon here
    // would mean the export reported a failure.
    QCOMPARE(Dialogs::shown_of("message").constLast().icon, platform::MsgIcon::Information);

    f.switch_to("General");
    Dialogs::clear();
    Dialogs::answer_file(file);
    // The archive brings its own name "Desk", which already exists, so the program prompts for
    // another name. The queued "Desk 2" answers that one prompt.
    Dialogs::answer_input("Desk 2");
    trigger(f, "ImportTestCategory1");
    QCOMPARE(captions_of("open"), QStringList{"Import Test Group"});
    const auto inputs = Dialogs::shown_of("input");
    QCOMPARE(inputs.size(), 1);
    QVERIFY2(inputs.constFirst().text.contains("\"Desk\" already exists"),
             qPrintable(inputs.constFirst().text));
    // Import adds a new folder beside "Desk" and leaves the existing one in place.
    QCOMPARE(groups_of(f.program_folder), QStringList({"Desk", "Desk 2", "General"}));
    // Selected and opened.
    QCOMPARE(f.main().group_name(), "Desk 2");
    // current_group ends in a slash, while group_name() does not.
    QCOMPARE(f.values().current_group, "Desk 2/");
    QCOMPARE(file_content(f.program_folder + "Desk 2/images/chart.png"), QByteArray(5000, 'p'));
    QCOMPARE(file_content(f.program_folder + "Desk 2/category.cfg"),
             file_content(f.program_folder + "Desk/category.cfg"));
}

void TestGroupExchange::import_replaces_a_group_that_is_not_open() {
    ShellFixture f;
    QVERIFY(f.build());
    const QString file = f.program_folder + "../Desk.brevikgroup";
    export_desk(f, file);
    // A file added after the export marks the old folder. Finding it in the Trash below proves
    // that the replaced folder was moved there, not overwritten.
    touch(f.program_folder + "Desk/notes.txt", "changed after the export");
    f.switch_to("General");
    Dialogs::clear();
    Dialogs::answer_file(file);
    Dialogs::answer_input("DESK"); // the existing name, in other letter case
    // Yes answers the replace question. The test also checks that No is its default, so an
    // unthinking Enter keeps the old group.
    Dialogs::answer_message(platform::Yes);
    trigger(f, "ImportTestCategory1");
    const auto questions = Dialogs::shown_of("message");
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions.constFirst().text.contains("Trash"));
    QCOMPARE(questions.constFirst().default_button, int(platform::No));
    // The folder takes the letter case typed at the prompt ("DESK"), and only one folder of that
    // name remains.
    QCOMPARE(groups_of(f.program_folder), QStringList({"DESK", "General"}));
    QVERIFY(!QFileInfo::exists(f.program_folder + "DESK/notes.txt"));
    QCOMPARE(f.main().group_name(), "DESK");
    // Inside the Trash under XDG_DATA_HOME, the replaced folder keeps its old name "Desk".
    QCOMPARE(file_content(qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/Desk/notes.txt"),
             "changed after the export");
}

void TestGroupExchange::open_group_is_never_replaced() {
    ShellFixture f;
    QVERIFY(f.build());
    const QString file = f.program_folder + "../Desk.brevikgroup";
    export_desk(f, file); // Desk stays open
    // A snapshot of the whole program folder, which the refused import must leave identical.
    const QStringList before = tree(f.program_folder);
    Dialogs::clear();
    Dialogs::answer_file(file);
    Dialogs::answer_input("desk"); // asked again: it is open
    // The second prompt gets no value, which cancels the import. Two prompts in total show that
    // typing the open group's name leads to being asked again, not to a replacement.
    Dialogs::answer_input(std::nullopt);
    trigger(f, "ImportTestCategory1");
    const auto inputs = Dialogs::shown_of("input");
    QCOMPARE(inputs.size(), 2);
    for (const auto& input : inputs)
        QVERIFY2(input.text.contains("It is open, so it cannot be replaced"),
                 qPrintable(input.text));
    QVERIFY(Dialogs::shown_of("message").isEmpty());
    QCOMPARE(tree(f.program_folder), before);
    QCOMPARE(f.main().group_name(), "Desk");
}

void TestGroupExchange::refused_file_changes_nothing() {
    ShellFixture f;
    QVERIFY(f.build());
    const QString file = f.program_folder + "../notes.brevikgroup";
    // A text file carrying the group suffix is not a ZIP archive. The import must reject it before
    // it creates any folder.
    touch(file, "Name,Combination\n");
    const QStringList before = tree(f.program_folder);
    Dialogs::clear();
    Dialogs::answer_file(file);
    trigger(f, "ImportTestCategory1");
    const auto messages = Dialogs::shown_of("message");
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.constFirst().icon, platform::MsgIcon::Error);
    QVERIFY2(messages.constFirst().text.contains("not a ZIP archive"),
             qPrintable(messages.constFirst().text));
    QVERIFY(messages.constFirst().text.contains("Nothing was changed"));
    QCOMPARE(tree(f.program_folder), before);
}

void TestGroupExchange::failed_export_names_the_reason() {
    ShellFixture f;
    QVERIFY(f.build());
    const QString folder = f.program_folder + "../out";
    QVERIFY(QDir().mkpath(folder));
    Dialogs::clear();
    // The answer omits the suffix. The error text checked below names the file with the suffix
    // added.
    Dialogs::answer_file(folder + "/General"); // the suffix is added
    // Arms a failing write. disarm() follows straight after the trigger, so the test's later file
    // checks run without the fault.
    platform::FileFaults::arm(1, platform::FileFaults::Effect::Fail, platform::FileOp::Write);
    trigger(f, "ExportCategory1");
    platform::FileFaults::disarm();
    const auto messages = Dialogs::shown_of("message");
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.constFirst().icon, platform::MsgIcon::Error);
    QVERIFY2(messages.constFirst().text.contains("General.brevikgroup: No space left on device"),
             qPrintable(messages.constFirst().text));
    // The failed export leaves no partial file behind in the output folder.
    QVERIFY(QDir(folder).isEmpty());
}

void TestGroupExchange::export_cancelled_from_its_progress() {
    ShellFixture f;
    QVERIFY(f.build());
    f.add_group("Desk", "General");
    // Large enough for the progress to show at once.
    QFile picture(f.program_folder + "Desk/images/large.jpg");
    QVERIFY(QDir().mkpath(f.program_folder + "Desk/images") && picture.open(QIODevice::WriteOnly));
    const QByteArray piece(1 << 20, 'j');
    // Writes 1 MiB pieces while done is at most large_group. If large_group were 3 MiB, pieces
    // would be written at done = 0, 1, 2 and 3 MiB, giving 4 MiB. The picture therefore always
    // ends up larger than large_group.
    for (qint64 done = 0; done <= shell::GroupExchange::large_group; done += piece.size())
        QCOMPARE(picture.write(piece), piece.size());
    picture.close();
    f.switch_to("Desk");
    const QString folder = f.program_folder + "../out";
    QVERIFY(QDir().mkpath(folder));
    Dialogs::clear();
    Dialogs::answer_file(folder + "/Desk.brevikgroup");
    bool cancelled = false;
    // A zero-interval timer fires whenever the event loop is idle, including inside the loop the
    // export runs while its progress window is up. It plays the user, who presses the button once
    // that window is visible.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* progress = f.main().findChild<QProgressDialog*>("frmExchangeProgress");
        if (!cancelled && progress && progress->isVisible()) {
            cancelled = true;
            // Clicks the first push button found in the progress window. The cancelled flag stops
            // any second click.
            progress->findChild<QPushButton*>()->click();
        }
    });
    user.start(0);
    trigger(f, "ExportCategory1");
    user.stop();
    QVERIFY(cancelled);
    // Cancelling is silent: no message box appears, and no file is left in the output folder.
    QVERIFY(Dialogs::shown_of("message").isEmpty());
    QVERIFY(QDir(folder).isEmpty());
}

QTEST_MAIN(TestGroupExchange)
#include "tst_group_exchange.moc"
