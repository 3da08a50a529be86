/*
 * Tests desk mode in the main window: no desk, an unreachable desk reported only in the status-bar
 * label, saving the desk setting through Options > Desk while refusing passwords, and a live link
 * to a PostgreSQL cluster. Each test builds its own ShellFixture. init points XDG_CONFIG_HOME at
 * one shared temporary folder and removes both the saved setting file and BREVIK_DESK, so no test
 * sees a setting left by another. Dialog answers are registered with Dialogs::answer_modal before
 * the action that opens the dialog, and shown messages are read back through Dialogs::shown_of.
 */
#include "shell/MainWindow.h"
#include "store/DeskSchema.h"
#include "support/PgCluster.h"
#include "support/ShellFixture.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using platform::Dialogs;
using test_support::PgCluster;
using test_support::ShellFixture;

namespace {

// Looked up by object name. The result is used without a null check, so a renamed label crashes
// the test.
QLabel* desk_label(ShellFixture& f) {
    return f.main().findChild<QLabel*>("lblDesk");
}

void trigger_desk(ShellFixture& f) {
    f.main().findChild<QAction*>("optDesk")->trigger();
}

// Fills Options > Desk... and presses OK.
void answer_desk(const QString& conninfo, const QString& name) {
    // Captures by value because the callback runs later, when the dialog opens, after this
    // function has returned.
    Dialogs::answer_modal([conninfo, name](QDialog* d) {
        d->findChild<QLineEdit*>("txtConninfo")->setText(conninfo);
        d->findChild<QLineEdit*>("txtDisplayName")->setText(name);
        d->findChild<QPushButton*>("btnOK")->click();
    });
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
};

void TestDeskMode::init() {
    // Static so that it outlives init; a local folder would be deleted on return while
    // XDG_CONFIG_HOME still named it.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QFile::remove(store::desk_setting_file());
    qunsetenv("BREVIK_DESK");
}

void TestDeskMode::without_a_desk_nothing_shows() {
    ShellFixture f;
    QVERIFY(f.build());
    f.windows->start_desk({});
    QVERIFY(!desk_label(f)->isVisibleTo(&f.main()));
    QVERIFY(!f.windows->desk());
}

void TestDeskMode::unreachable_desk_is_told_in_the_status_bar() {
    ShellFixture f;
    QVERIFY(f.build());
    f.main().show();
    // A host that starts with "/" names a socket folder, so the link fails on this machine without
    // any network.
    f.windows->start_desk({"host=/nonexistent-brevik-desk dbname=brevik user=alice", "Alice"});
    QVERIFY(desk_label(f)->isVisible());
    // QTRY because the outcome of the connection attempt reaches the label later.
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
        // Checked inside the callback, while the dialog is still open after OK was refused.
        QVERIFY(d->isVisible());
        d->findChild<QPushButton*>("btnCancel")->click();
    });
    trigger_desk(f);
    // The refusal is a single message pointing the user to ~/.pgpass; nothing is saved and desk
    // mode stays off.
    QCOMPARE(Dialogs::shown_of("message").size(), 1);
    QVERIFY(Dialogs::shown_of("message").constFirst().text.contains("~/.pgpass"));
    QVERIFY(!QFile::exists(store::desk_setting_file()));
    QVERIFY(!f.windows->desk());

    answer_desk("host=/nonexistent-brevik-desk user=alice", "Alice A.");
    trigger_desk(f);
    QCOMPARE(store::read_desk_setting(store::desk_setting_file()),
             (store::DeskSetting{"host=/nonexistent-brevik-desk user=alice", "Alice A."}));
    QVERIFY(f.windows->desk());
    QTRY_COMPARE(desk_label(f)->text(), QString("Desk: cannot reach"));

    // A desk given outside the program, which holds over the saved one, is said.
    qputenv("BREVIK_DESK", "host=/nonexistent-env-desk");
    QString note;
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
    {
        QVERIFY(store::open_desk("setup", pg.conninfo(pg.superuser())));
        QSqlQuery q(QSqlDatabase::database("setup", false));
        // Run through a superuser link named "setup"; the inner scope ends the query before
        // removeDatabase drops that link.
        QVERIFY(q.exec("CREATE DATABASE brevik_desk"));
        QVERIFY(q.exec("CREATE ROLE alice LOGIN"));
    }
    QSqlDatabase::removeDatabase("setup");
    {
        QVERIFY(store::open_desk("owner", pg.conninfo(pg.superuser(), "brevik_desk")));
        QVERIFY(store::update_desk_schema("owner", store::desk_migrations_folder()));
        // The brevik_trader role is granted only after update_desk_schema has run.
        QVERIFY(
            QSqlQuery(QSqlDatabase::database("owner", false)).exec("GRANT brevik_trader TO alice"));
    }
    QSqlDatabase::removeDatabase("owner");
    ShellFixture f;
    QVERIFY(f.build());
    f.main().show();
    f.windows->start_desk({pg.conninfo("alice", "brevik_desk"), "Alice"});
    QTRY_COMPARE(desk_label(f)->text(), QString("Desk: connected"));
    // Stops desk mode so the link is closed before pg is destroyed.
    f.windows->start_desk({}); // the link ends before the server does
}

QTEST_MAIN(TestDeskMode)
#include "tst_desk_mode.moc"
