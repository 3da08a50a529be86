/*
 * Drives a built main window through desk mode: the status-bar label lblDesk, the Options > Desk
 * dialog and its saved setting, the head's desk view, and password prompts. Dialogs are answered
 * ahead of time through platform::Dialogs. init gives all tests one temporary config folder,
 * removes the desk setting file and unsets BREVIK_DESK, so no test sees another's setting. Tests
 * that need a server start their own PgCluster and call make_desk, then remove its owner
 * connection. Each ends desk mode with start_desk({}) before that cluster goes out of scope.
 */
#include "desk/DeskLink.h"
#include "desk/DeskSchema.h"
#include "desk/DeskViewWindow.h"
#include "results/HistoryStore.h"
#include "results/ProgressWindow.h"
#include "shell/MainWindow.h"
#include "support/DeskFixture.h"
#include "support/PgCluster.h"
#include "support/ShellFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using platform::Dialogs;
using test_support::PgCluster;
using test_support::ShellFixture;

namespace {

QLabel* desk_label(ShellFixture& f) {
    return f.main().findChild<QLabel*>("lblDesk");
}

// Triggers the Options > Desk action; whatever dialog it shows is met by the answer queued in
// Dialogs before the call.
void trigger_desk(ShellFixture& f) {
    f.main().findChild<QAction*>("optDesk")->trigger();
}

// Fills Options > Desk... and presses OK.
void answer_desk(const QString& conninfo, const QString& name) {
    // Must be queued before trigger_desk; the lambda fills both fields of the modal dialog and
    // presses OK as a user would.
    Dialogs::answer_modal([conninfo, name](QDialog* d) {
        d->findChild<QLineEdit*>("txtConninfo")->setText(conninfo);
        d->findChild<QLineEdit*>("txtDisplayName")->setText(name);
        d->findChild<QPushButton*>("btnOK")->click();
    });
}

// The visible top-level window of this class and name, or null.
template <typename T> T* shown_window(const QString& name) {
    // Class, object name and visibility must all match, so a hidden window or one with another
    // name of the same class is passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(w); found && w->objectName() == name && w->isVisible())
            return found;
    return nullptr;
}

// Whether any file under `folder` holds `text`.
bool any_file_holds(const QString& folder, const QByteArray& text) {
    // Hidden files and files in subfolders are read too; a file that cannot be opened counts as
    // not holding the text.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
    }
    return false;
}

} // namespace

class TestDeskMode : public QObject {
    Q_OBJECT
private slots:
    void init();
    void without_a_desk_nothing_shows();
    void unreachable_desk_is_told_in_the_status_bar();
    void desk_setting_is_saved_without_passwords();
    void connected_desk_is_shown();
    void head_opens_a_traders_progress_from_the_desk_view();
    void password_is_asked_once_per_session();
};

void TestDeskMode::init() {
    // Static, so the folder is made once and shared; each test starts with the setting file
    // removed from it.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QFile::remove(desk::desk_setting_file());
    // BREVIK_DESK holds over the saved setting, so it is cleared before each test.
    qunsetenv("BREVIK_DESK");
}

void TestDeskMode::without_a_desk_nothing_shows() {
    ShellFixture f;
    QVERIFY(f.build());
    // An empty setting leaves desk mode off: the label is hidden and there is no desk link.
    f.windows->start_desk({});
    QVERIFY(!desk_label(f)->isVisibleTo(&f.main()));
    QVERIFY(!f.windows->desk());
}

void TestDeskMode::unreachable_desk_is_told_in_the_status_bar() {
    ShellFixture f;
    QVERIFY(f.build());
    f.main().show();
    // A socket folder that does not exist: the label says the desk cannot be reached and its
    // tooltip names the host.
    f.windows->start_desk({"host=/nonexistent-brevik-desk dbname=brevik user=alice", "Alice"});
    QVERIFY(desk_label(f)->isVisible());
    QTRY_COMPARE(desk_label(f)->text(), QString("Desk: cannot reach"));
    QVERIFY2(desk_label(f)->toolTip().contains("nonexistent-brevik-desk"),
             qPrintable(desk_label(f)->toolTip()));
    QVERIFY(Dialogs::shown_of("message").isEmpty()); // no box for the desk
}

void TestDeskMode::desk_setting_is_saved_without_passwords() {
    ShellFixture f;
    QVERIFY(f.build());
    f.main().show();
    // A password is refused where it was typed; the window stays for a correction.
    Dialogs::answer_modal([](QDialog* d) {
        d->findChild<QLineEdit*>("txtConninfo")->setText("host=/nonexistent-brevik password=s3");
        d->findChild<QPushButton*>("btnOK")->click();
        QVERIFY(d->isVisible());
        d->findChild<QPushButton*>("btnCancel")->click();
    });
    trigger_desk(f);
    // The one message shown names ~/.pgpass; no setting file is written and no link starts.
    QCOMPARE(Dialogs::shown_of("message").size(), 1);
    QVERIFY(Dialogs::shown_of("message").constFirst().text.contains("~/.pgpass"));
    QVERIFY(!QFile::exists(desk::desk_setting_file()));
    QVERIFY(!f.windows->desk());

    // A connection string without a password is saved together with its display name, and the link
    // starts at once.
    answer_desk("host=/nonexistent-brevik-desk user=alice", "Alice A.");
    trigger_desk(f);
    QCOMPARE(desk::read_desk_setting(desk::desk_setting_file()),
             (desk::DeskSetting{"host=/nonexistent-brevik-desk user=alice", "Alice A."}));
    QVERIFY(f.windows->desk());
    QTRY_COMPARE(desk_label(f)->text(), QString("Desk: cannot reach"));

    // A desk given outside the program, which holds over the saved one, is said.
    qputenv("BREVIK_DESK", "host=/nonexistent-env-desk");
    QString note;
    // note is captured by reference, so the dialog's override text can be checked after
    // trigger_desk returns.
    Dialogs::answer_modal([&note](QDialog* d) {
        note = d->findChild<QLabel*>("lblOverride")->text();
        d->findChild<QPushButton*>("btnCancel")->click();
    });
    trigger_desk(f);
    QVERIFY2(note.contains("BREVIK_DESK") && note.contains("nonexistent-env-desk"),
             qPrintable(note));
    qunsetenv("BREVIK_DESK");

    // Emptied, desk mode is off.
    answer_desk("", "");
    trigger_desk(f);
    QVERIFY(!f.windows->desk());
    QVERIFY(!desk_label(f)->isVisible());
}

void TestDeskMode::connected_desk_is_shown() {
    PgCluster pg;
    QVERIFY2(pg.ok(), qPrintable(pg.error()));
    const QString why = test_support::make_desk(pg, "brevik_desk", {"alice"}, {});
    // The owner connection make_desk opened is removed here, so it does not outlive pg.
    QSqlDatabase::removeDatabase("owner");
    QVERIFY2(why.isEmpty(), qPrintable(why));
    ShellFixture f;
    QVERIFY(f.build());
    f.main().show();
    f.windows->start_desk({pg.conninfo("alice", "brevik_desk"), "Alice"});
    QTRY_COMPARE(desk_label(f)->text(), QString("Desk: connected"));
    f.windows->start_desk({}); // the link ends before the server does
}

// Only a head is offered the desk view; Enter on a trader there opens that trader's
// progress, over the runs the desk holds.
void TestDeskMode::head_opens_a_traders_progress_from_the_desk_view() {
    PgCluster pg;
    QVERIFY2(pg.ok(), qPrintable(pg.error()));
    // Runs the statements in order as `login` on one connection named sql. Once done is false, &&
    // skips every later exec, so the result shows whether the open and all statements succeeded.
    const auto run_sql = [&pg](const QString& login, const QString& db, const QStringList& sql) {
        bool done = desk::open_desk("sql", pg.conninfo(login, db)).error.isEmpty();
        {
            QSqlQuery q(QSqlDatabase::database("sql", false));
            for (const QString& statement : sql)
                done = done && q.exec(statement);
        }
        QSqlDatabase::removeDatabase("sql");
        return done;
    };
    const QString why = test_support::make_desk(pg, "brevik_desk", {"alice"}, {"carol"});
    QSqlDatabase::removeDatabase("owner");
    QVERIFY2(why.isEmpty(), qPrintable(why));
    ShellFixture f;
    QVERIFY(f.build());
    f.main().show();
    // The desk's runs are written for the group the window has open.
    const QString group = f.values().current_group_name();
    // Three runs, 1 to 3 hours old, each with one answer. %1 fills both the run id's last digit
    // and the hours, so n=2 gives run id ...002 started two hours ago; n must stay a single digit.
    QStringList runs{"INSERT INTO traders (display_name) VALUES ('Alice A.')"};
    for (int n = 1; n <= 3; ++n)
        runs << QString("INSERT INTO runs (run_id, group_name, test_key, test_name, kind, mode, "
                        "run_order, started, question_total, answered, correct, errors, "
                        "elapsed_ms, test_time_ms, rating) VALUES "
                        "('a0000000-0000-4000-8000-00000000000%1', '%2', 1, 'Orders', "
                        "'Keyboard', 'Test', 'Random', now() - interval '%1 hours', 1, 1, 1, 0, "
                        "900, 900, 1000)")
                    .arg(n)
                    .arg(group)
             << QString("INSERT INTO answers (run_id, number, question_key, question_name, "
                        "expected, time_ms, errors, error_details) VALUES "
                        "('a0000000-0000-4000-8000-00000000000%1', 1, 1, 'Buy', 'Ctrl+B', 900, "
                        "0, '')")
                    .arg(n);
    QVERIFY(run_sql("alice", "brevik_desk", runs));

    auto* desk_view = f.main().findChild<QAction*>("optDeskView");
    QVERIFY(desk_view);
    f.windows->start_desk({pg.conninfo("alice", "brevik_desk"), "Alice A."});
    QTRY_COMPARE(desk_label(f)->text(), QString("Desk: connected"));
    // Connected as a trader, the desk view stays disabled; restarting the link with carol's login
    // enables it.
    QVERIFY(!desk_view->isEnabled());
    f.windows->start_desk({pg.conninfo("carol", "brevik_desk"), "Carol"});
    QTRY_COMPARE(desk_label(f)->text(), QString("Desk: connected"));
    QTRY_VERIFY(desk_view->isEnabled());

    desk_view->trigger();
    auto* view = shown_window<DeskViewWindow>("frmDeskView");
    QVERIFY(view);
    QTRY_VERIFY(!view->busy());
    auto* grid = view->findChild<QTableView*>("grdDesk");
    // One row, because the desk holds one trader, shown by her display name.
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QString("Alice A."));
    // Return on the grid opens that trader's progress window.
    QTest::keyClick(grid, Qt::Key_Return);
    ProgressWindow* progress = nullptr;
    QTRY_VERIFY((progress = shown_window<ProgressWindow>("frmProgress")));
    QCOMPARE(progress->windowTitle(), QString("Progress of Alice A."));
    auto* questions = progress->findChild<QTableWidget*>("grdQuestions");
    QTRY_COMPARE(questions->rowCount(), 1);
    QCOMPARE(questions->item(0, 1)->text(), QString("3")); // one answer in each of her runs
    // A progress window opened from the desk has Practice both disabled and hidden.
    QVERIFY(!progress->findChild<QPushButton*>("btnPractice")->isEnabled());
    QVERIFY(progress->findChild<QPushButton*>("btnPractice")->isHidden());
    progress->close();
    view->close();
    f.windows->start_desk({}); // the link ends before the server does
}

// A desk whose server takes logins by scram-sha-256 only: the program stays quiet until the
// trader takes the status bar's offer, asks then, and keeps the password for the session.
void TestDeskMode::password_is_asked_once_per_session() {
    // Created without starting so it can start with its own host rules: the superuser logs in over
    // the socket with no password, and every other role needs scram-sha-256.
    PgCluster pg(false);
    const QByteArray hba = "local all " + pg.superuser().toUtf8() +
                           " trust\n"
                           "local all all scram-sha-256\n";
    QVERIFY2(pg.start({}, false, hba), qPrintable(pg.error()));
    const QString secret = QStringLiteral("Tr4der-s3cret");
    const QString why = test_support::make_desk(pg, "brevik_desk", {"alice"}, {}, "owner",
                                                "PASSWORD '" + secret + "'");
    QSqlDatabase::removeDatabase("owner");
    QVERIFY2(why.isEmpty(), qPrintable(why));
    ShellFixture f;
    QVERIFY(f.build());
    f.main().show();
    f.main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.main()));
    answer_desk(pg.conninfo("alice", "brevik_desk"), "Alice");
    trigger_desk(f);
    QVERIFY(f.windows->desk());
    // A short retry interval, so the reconnect after the server restart below is seen quickly.
    f.windows->desk()->set_retry_interval(std::chrono::milliseconds(100));
    QLabel* label = desk_label(f);

    // Refused for want of a password: said on hover, offered in the label, nothing asked.
    QTRY_VERIFY(label->text().contains("href"));
    QVERIFY2(label->text().startsWith("Desk: cannot reach"), qPrintable(label->text()));
    QVERIFY2(label->toolTip().contains("no password supplied"), qPrintable(label->toolTip()));
    QVERIFY(Dialogs::shown_of("password").isEmpty());
    QVERIFY(Dialogs::shown_of("message").isEmpty());

    // A wrong one, by mouse on the offer: the server's reason, and the offer again.
    Dialogs::answer_input(QString("not-it"));
    // Clicks 8 pixels in from the narrower of the label and its text, where the offer ends the
    // text; a label 300 wide with text 180 wide is clicked at x=172.
    QTest::mouseClick(
        label, Qt::LeftButton, {},
        QPoint(std::min(label->width(), label->sizeHint().width()) - 8, label->height() / 2));
    // One prompt, answered with the wrong password; then the tooltip carries the server's reason
    // and the link is shown again.
    QCOMPARE(Dialogs::shown_of("password").size(), 1);
    QTRY_VERIFY2(label->toolTip().contains("password authentication failed"),
                 qPrintable(label->toolTip()));
    QVERIFY(label->text().contains("href"));

    // The right one, by the keyboard: Tab to the offer, Enter.
    Dialogs::answer_input(secret);
    f.main().activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &f.main());
    // (The click left the focus on the label: Tab goes round to it.)
    int tabs = 0;
    // Presses Tab, at most 60 times, until the label has focus, starting from whatever has focus
    // or from the window itself.
    do
        QTest::keyClick(f.main().focusWidget() ? f.main().focusWidget() : &f.main(), Qt::Key_Tab);
    while (f.main().focusWidget() != label && ++tabs < 60);
    QCOMPARE(f.main().focusWidget(), label);
    QTest::keyClick(label, Qt::Key_Return);
    // The second prompt, answered with the right password.
    QCOMPARE(Dialogs::shown_of("password").size(), 2);
    QTRY_COMPARE(label->text(), QString("Desk: connected"));

    // The server restarts under the program: the kept password logs in again, unasked,
    // and the run kept meanwhile arrives.
    QVERIFY(pg.stop());
    {
        // A run written to the program's history while the server is down; runKept is then called
        // by hand, as if the program had just kept that run.
        results::HistoryStore history(f.program_folder + "History/history.db");
        QCOMPARE(history.open(), results::HistoryStore::State::Ready);
        results::HistoryRecord r;
        r.run = {"General",
                 1,
                 "All order keys",
                 "Keyboard",
                 "Test",
                 "Random",
                 QDateTime::currentDateTime(),
                 1,
                 1,
                 1,
                 0,
                 900,
                 900,
                 1200.0};
        r.answers << results::HistoryAnswer{1, 1, "Buy", "Ctrl+B", 900, 0, {}};
        QVERIFY(history.write_run(r));
    }
    f.windows->desk()->runKept();
    QTRY_VERIFY(label->text().startsWith("Desk: cannot reach"));
    QVERIFY(!label->text().contains("href")); // the server is down: no password would help
    QVERIFY(pg.start({}, false, hba));
    // Allows up to 20 seconds to reconnect; the prompt count staying at 2 shows the kept password
    // was used.
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), QString("Desk: connected"), 20000);
    QCOMPARE(Dialogs::shown_of("password").size(), 2);
    {
        // Checked as superuser: the one run alice kept while the server was down reached the desk.
        QVERIFY(desk::open_desk("owner", pg.conninfo(pg.superuser(), "brevik_desk")));
        QSqlQuery q(QSqlDatabase::database("owner", false));
        QVERIFY(q.exec("SELECT count(*) FROM runs WHERE trader = 'alice'") && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }
    QSqlDatabase::removeDatabase("owner");

    // Written nowhere: neither the setting nor the history nor any file of the program's.
    f.windows->start_desk({});
    // Both files exist, so the searches below read real files, and neither folder may hold the
    // password's text.
    QVERIFY(QFile::exists(desk::desk_setting_file()));
    QVERIFY(!any_file_holds(QFileInfo(desk::desk_setting_file()).absolutePath(), secret.toUtf8()));
    QVERIFY(QFile::exists(f.program_folder + "History/history.db"));
    QVERIFY(!any_file_holds(f.program_folder, secret.toUtf8()));
}

QTEST_MAIN(TestDeskMode)
#include "tst_desk_mode.moc"
