// A head publishes a group through the menu and a trader's program installs it from the
// status bar's offer, both programs on one real desk server; every box answered through
// the script.

#include "desk/DeskLink.h"
#include "desk/DeskSchema.h"
#include "desk/DeskSetting.h"
#include "desk/PublishedGroups.h"
#include "platform/Dialogs.h"
#include "results/HistoryStore.h"
#include "support/DeskFixture.h"
#include "support/FileTree.h"
#include "support/PgCluster.h"
#include "support/ShellFixture.h"

#include <QAction>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using platform::Dialogs;
using test_support::PgCluster;
using test_support::ShellFixture;

namespace {

const QString desk_db = QStringLiteral("brevik_desk");

QAction* publish_item(ShellFixture& f) {
    return f.main().findChild<QAction*>("optPublishGroup");
}

QPushButton* offer(ShellFixture& f) {
    return f.main().findChild<QPushButton*>("btnDeskOffer");
}

QString desk_text(ShellFixture& f) {
    return f.main().findChild<QLabel*>("lblDesk")->text();
}

// Each program keeps its settings, and so its installed versions, in a folder of its own.
void use_config(const QTemporaryDir& dir) {
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
}

// The files of a group folder with their contents, the database left out: a copy made
// through SQLite's backup has the same rows, not the same bytes.
QStringList files_of(const QString& folder) {
    QStringList files = test_support::tree(folder);
    files.removeIf([](const QString& f) { return f.startsWith("hotdrill.kbt="); });
    return files;
}

QStringList tests_of(const QString& database) {
    QStringList names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "compare");
        db.setDatabaseName(database);
        if (!db.open())
            return {"<not opened>"};
        QSqlQuery q(db);
        q.exec("SELECT key, testname FROM tblTests ORDER BY key");
        while (q.next())
            names << q.value(0).toString() + ' ' + q.value(1).toString();
    }
    QSqlDatabase::removeDatabase("compare");
    return names;
}

// The message boxes shown since the last clear, as "caption: text".
QStringList messages() {
    QStringList shown;
    for (const auto& d : Dialogs::shown_of("message"))
        shown << d.caption + ": " + d.text;
    return shown;
}

void publish(ShellFixture& f) {
    Dialogs::clear();
    QTRY_VERIFY(publish_item(f)->isEnabled());
    Dialogs::answer_message(platform::Yes);
    publish_item(f)->trigger();
    // Asked first, then told.
    QTRY_COMPARE(Dialogs::shown_of("message").size(), 2);
    QCOMPARE(Dialogs::shown_of("message").constFirst().buttons, platform::Yes | platform::No);
}

// The trader's one run of the group's test 1, kept in the trader's history.
void keep_a_run(ShellFixture& f) {
    results::HistoryStore history(results::HistoryStore::file_in(f.program_folder));
    history.open();
    results::HistoryRecord record;
    record.run = {
        "Desk", 1, "Orders", "Keyboard", "Practice", "Random", QDateTime::currentDateTime(),
        1,      1, 1,        0,          1200,       1200,     1200.0};
    record.answers = {{1, 1, "Buy", "Ctrl+B", 1200, 0, ""}};
    QVERIFY(history.write_run(record));
}

int runs_kept(ShellFixture& f) {
    results::HistoryStore history(results::HistoryStore::file_in(f.program_folder));
    history.open();
    return int(history.runs({"Desk", 1, {}, 0, QDateTime::currentDateTime()}).size());
}

int trashed_groups() {
    return int(QDir(qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files")
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

} // namespace

class TestDeskGroups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void published_group_is_offered_and_installed();
    void archive_not_as_published_is_refused();
    void refused_publishing_names_the_reason();

private:
    bool exec(const QString& sql);
    std::unique_ptr<PgCluster> m_pg;
    QTemporaryDir m_head_config;
    QTemporaryDir m_trader_config;
};

bool TestDeskGroups::exec(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database("owner", false));
    return q.exec(sql);
}

void TestDeskGroups::initTestCase() {
    m_pg = std::make_unique<PgCluster>();
    QVERIFY2(m_pg->ok(), qPrintable(m_pg->error()));
    const QString why = test_support::make_desk(*m_pg, desk_db, {"alice"}, {"carol"});
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

void TestDeskGroups::cleanupTestCase() {
    QSqlDatabase::removeDatabase("owner");
    m_pg.reset();
}

void TestDeskGroups::init() {
    qunsetenv("BREVIK_DESK");
}

void TestDeskGroups::published_group_is_offered_and_installed() {
    use_config(m_head_config);
    ShellFixture head;
    QVERIFY(head.build());
    head.main().show();
    head.add_group("Desk", "General");
    test_support::touch(head.program_folder + "Desk/images/chart.png", QByteArray(5000, 'p'));
    head.switch_to("Desk");
    QVERIFY(!publish_item(head)->isEnabled()); // no desk yet
    head.windows->start_desk({m_pg->conninfo("carol", desk_db), "Carol"});
    publish(head);
    QCOMPARE(messages().constLast(), "Publish Test Group to Desk: The test group \"Desk\" was "
                                     "published to the desk as version 1.");
    // The head is not offered its own group back.
    QTRY_COMPARE(desk_text(head), QString("Desk: connected"));
    QVERIFY(!offer(head)->isVisible());

    // The trader has a group "Desk" of its own, open, and has run its test once.
    use_config(m_trader_config);
    ShellFixture trader;
    QVERIFY(trader.build());
    trader.main().show();
    trader.add_group("Desk", "Blank");
    trader.switch_to("Desk");
    keep_a_run(trader);
    Dialogs::clear();
    trader.windows->start_desk({m_pg->conninfo("alice", desk_db), "Alice"});
    trader.windows->desk()->set_check_interval(std::chrono::milliseconds(200));
    QTRY_COMPARE(offer(trader)->text(), QString("Desk group Desk version 1 is available"));
    QVERIFY(offer(trader)->isVisible());
    QVERIFY2(Dialogs::shown_of("message").isEmpty(),
             qPrintable(messages().join('\n'))); // no box unasked
    QCOMPARE(desk_text(trader), QString("Desk: connected"));
    QVERIFY(!publish_item(trader)->isEnabled()); // a trader never publishes

    // Taken from the keyboard; replacing the trader's "Desk" is asked first.
    Dialogs::clear();
    Dialogs::answer_message(platform::Yes);
    trader.main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&trader.main()));
    offer(trader)->setFocus();
    QVERIFY(offer(trader)->hasFocus());
    QTest::keyClick(offer(trader), Qt::Key_Space);
    QCOMPARE(Dialogs::shown_of("message").size(), 1);
    QVERIFY(Dialogs::shown_of("message").constFirst().text.contains("history of it is kept"));
    QTRY_VERIFY(!offer(trader)->isVisible());
    QCOMPARE(Dialogs::shown_of("message").size(), 1); // nothing went wrong
    QCOMPARE(files_of(trader.program_folder + "Desk"), files_of(head.program_folder + "Desk"));
    QCOMPARE(tests_of(trader.program_folder + "Desk/hotdrill.kbt"),
             tests_of(head.program_folder + "Desk/hotdrill.kbt"));
    QCOMPARE(trader.values().current_group_name(), QString("Desk")); // open again
    QVERIFY(trader.session().is_open());
    QCOMPARE(trashed_groups(), 1);
    QCOMPARE(runs_kept(trader), 1);
    QCOMPARE(desk::installed_version(desk::desk_setting_file(), "Desk"), 1);

    // A second version reaches the trader while it runs.
    test_support::touch(head.program_folder + "Desk/images/second.png", "2");
    publish(head);
    QVERIFY2(messages().constLast().endsWith("as version 2."), qPrintable(messages().join('\n')));
    QTRY_COMPARE(offer(trader)->text(), QString("Desk group Desk version 2 is available"));

    // After a restart the version installed is not offered again, the newer one is.
    trader.windows.reset();
    QVERIFY(trader.build());
    trader.main().show();
    trader.windows->start_desk({m_pg->conninfo("alice", desk_db), "Alice"});
    QTRY_COMPARE(desk_text(trader), QString("Desk: connected"));
    QCOMPARE(offer(trader)->text(), QString("Desk group Desk version 2 is available"));
    Dialogs::clear();
    Dialogs::answer_message(platform::Yes);
    QTest::mouseClick(offer(trader), Qt::LeftButton);
    QTRY_VERIFY(!offer(trader)->isVisible());
    QVERIFY(QFile::exists(trader.program_folder + "Desk/images/second.png"));
    QCOMPARE(runs_kept(trader), 1);

    trader.windows.reset();
    QVERIFY(trader.build());
    trader.main().show();
    trader.windows->start_desk({m_pg->conninfo("alice", desk_db), "Alice"});
    QTRY_COMPARE(desk_text(trader), QString("Desk: connected"));
    QVERIFY(!offer(trader)->isVisible());
    trader.windows->start_desk({});
    head.windows->start_desk({});
}

void TestDeskGroups::archive_not_as_published_is_refused() {
    // A version whose bytes are not the ones its SHA-256 was taken of.
    QVERIFY(exec("INSERT INTO published_groups (group_name, version, sha256, archive) VALUES "
                 "('Altered', 1, encode(sha256('as published'), 'hex'), 'as sent')"));
    QTemporaryDir config;
    use_config(config);
    ShellFixture trader;
    QVERIFY(trader.build());
    trader.main().show();
    trader.windows->start_desk({m_pg->conninfo("alice", desk_db), "Alice"});
    QTRY_COMPARE(offer(trader)->text(), QString("Desk group Altered version 1 is available"));
    const QStringList before = test_support::tree(trader.program_folder);
    Dialogs::clear();
    offer(trader)->click();
    QTRY_COMPARE(Dialogs::shown_of("message").size(), 1);
    const auto shown = Dialogs::shown_of("message").constFirst();
    QCOMPARE(shown.icon, platform::MsgIcon::Error);
    QVERIFY2(shown.text.contains("SHA-256") && shown.text.contains("Nothing was changed"),
             qPrintable(shown.text));
    QCOMPARE(test_support::tree(trader.program_folder), before);
    QCOMPARE(desk::installed_version(desk::desk_setting_file(), "Altered"), 0);
    // Still offered, for when the desk has it right.
    QCOMPARE(offer(trader)->text(), QString("Desk group Altered version 1 is available"));
    QVERIFY(offer(trader)->isEnabled());
    trader.windows->start_desk({});
}

// A head whose rights were taken away while the program ran is told the server's reason.
void TestDeskGroups::refused_publishing_names_the_reason() {
    QTemporaryDir config;
    use_config(config);
    ShellFixture head;
    QVERIFY(head.build());
    head.main().show();
    head.windows->start_desk({m_pg->conninfo("carol", desk_db), "Carol"});
    QTRY_VERIFY(publish_item(head)->isEnabled());
    QVERIFY(exec("REVOKE brevik_head FROM carol"));
    publish(head);
    QVERIFY(exec("GRANT brevik_head TO carol"));
    const auto shown = Dialogs::shown_of("message").constLast();
    QCOMPARE(shown.icon, platform::MsgIcon::Error);
    QVERIFY2(shown.text.contains("nothing was stored") && shown.text.contains("permission denied"),
             qPrintable(shown.text));
    QSqlQuery q(QSqlDatabase::database("owner", false));
    QVERIFY(q.exec("SELECT count(*) FROM published_groups WHERE group_name = 'General'") &&
            q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    head.windows->start_desk({});
}

QTEST_MAIN(TestDeskGroups)
#include "tst_desk_groups.moc"
