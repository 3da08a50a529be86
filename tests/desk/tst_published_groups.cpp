// Groups published to a real desk server: versions per name, two heads at once, the
// archive's SHA-256, and which versions a machine is offered.

#include "desk/DeskSchema.h"
#include "desk/PublishedGroups.h"
#include "support/DeskFixture.h"
#include "support/PgCluster.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <thread>

using test_support::PgCluster;

namespace {

const QString desk_db = QStringLiteral("brevik_desk");

// Publishes on a connection of its own, as each head's program does.
platform::Result publish_as(const PgCluster& pg, const QString& login, const QString& name,
                            const QByteArray& archive, int* version) {
    // A connection name per login, so the two publishing threads in the race test never share one.
    const QString connection = QStringLiteral("publish-") + login;
    platform::Result result = platform::Result::success();
    {
        result = desk::open_desk(connection, pg.conninfo(login, desk_db));
        if (result)
            result = desk::publish_group(connection, name, archive, version);
        // Fetched without opening it and closed inside the block, so no QSqlDatabase handle is
        // left when removeDatabase runs.
        QSqlDatabase::database(connection, false).close();
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}

} // namespace

class TestPublishedGroups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void versions_count_per_group_name();
    void two_heads_at_once_get_two_versions();
    void changed_archive_is_refused();
    void offers_are_the_versions_not_installed_data();
    void offers_are_the_versions_not_installed();

private:
    // Runs SQL on the owner connection, logs the statement with the server's error on failure and
    // returns false.
    bool exec(const QString& sql);
    std::unique_ptr<PgCluster> m_pg;
};

bool TestPublishedGroups::exec(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database("owner", false));
    if (!q.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

void TestPublishedGroups::initTestCase() {
    m_pg = std::make_unique<PgCluster>();
    QVERIFY2(m_pg->ok(), qPrintable(m_pg->error()));
    // alice is the only trader, and carol and dave are the logins that publish.
    const QString why = test_support::make_desk(*m_pg, desk_db, {"alice"}, {"carol", "dave"});
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

void TestPublishedGroups::cleanupTestCase() {
    QSqlDatabase::removeDatabase("owner");
    m_pg.reset();
}

void TestPublishedGroups::versions_count_per_group_name() {
    int version = 0;
    QVERIFY(publish_as(*m_pg, "carol", "Desk", "first", &version));
    QCOMPARE(version, 1);
    // Group names match in any letter case, as they do in the program folder.
    QVERIFY(publish_as(*m_pg, "dave", "desk", "second", &version));
    QCOMPARE(version, 2);
    QVERIFY(publish_as(*m_pg, "carol", "Equities", "other", &version));
    QCOMPARE(version, 1);
    // alice, as a trader, may not publish, and the failure reports that nothing was stored.
    const platform::Result refused = publish_as(*m_pg, "alice", "Desk", "mine", &version);
    QVERIFY(!refused);
    QVERIFY2(refused.error.contains("did not store"), qPrintable(refused.error));

    QVERIFY(desk::open_desk("alice", m_pg->conninfo("alice", desk_db)));
    QList<desk::PublishedGroup> latest;
    QVERIFY(desk::latest_groups("alice", latest));
    // One entry per group name, holding its highest version. The name is spelled as its newest
    // publish spelled it, which is why it reads "desk".
    QCOMPARE(latest.size(), 2);
    QCOMPARE(latest[0].name, QString("desk"));
    QCOMPARE(latest[0].version, 2);
    QCOMPARE(latest[1].name, QString("Equities"));
    QCOMPARE(latest[1].version, 1);
    QByteArray archive;
    QVERIFY(desk::fetch_group("alice", latest[0], archive));
    QCOMPARE(archive, QByteArray("second"));
    // Removed so the next test can open a connection named "alice" again.
    QSqlDatabase::removeDatabase("alice");
}

// Both heads are let go at the same moment: each must count the other's version.
void TestPublishedGroups::two_heads_at_once_get_two_versions() {
    QSqlDatabase owner = QSqlDatabase::database("owner", false);
    QVERIFY(owner.transaction());
    // The owner's open transaction holds the table until commit, so both publishes stall until
    // then.
    QVERIFY(exec("LOCK TABLE published_groups IN EXCLUSIVE MODE"));
    platform::Result results[2] = {platform::Result::success(), platform::Result::success()};
    int versions[2] = {0, 0};
    {
        // Let go and waited for however the test ends.
        struct Heads {
            QSqlDatabase& owner;
            std::thread carol, dave;
            // The destructor runs when the block ends, even when a check returns early. It commits
            // to free the lock and then joins both threads, so neither thread is still joinable
            // when destroyed.
            ~Heads() {
                owner.commit();
                carol.join();
                dave.join();
            }
        } heads{owner, std::thread([&] {
                    results[0] = publish_as(*m_pg, "carol", "Race", "c", &versions[0]);
                }),
                std::thread(
                    [&] { results[1] = publish_as(*m_pg, "dave", "Race", "d", &versions[1]); })};
        // Another session: one in a transaction sees the activity as it was at its start.
        QVERIFY(desk::open_desk("watch", m_pg->conninfo(m_pg->superuser(), desk_db)));
        const auto waiting = [] {
            QSqlQuery q(QSqlDatabase::database("watch", false));
            // Counts sessions waiting on a lock and returns -1 if the query fails, so the polling
            // simply continues.
            return q.exec("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'") &&
                           q.next()
                       ? q.value(0).toInt()
                       : -1;
        };
        // Both publishing sessions are waiting on the lock, so they are released together when the
        // block ends.
        QTRY_COMPARE_WITH_TIMEOUT(waiting(), 2, 20000);
    }
    QSqlDatabase::removeDatabase("watch");
    QVERIFY2(results[0], qPrintable(results[0].error));
    QVERIFY2(results[1], qPrintable(results[1].error));
    // Versions 1 and 2, one each in either order, show that neither publish counted without the
    // other.
    QCOMPARE(std::min(versions[0], versions[1]), 1);
    QCOMPARE(std::max(versions[0], versions[1]), 2);
}

void TestPublishedGroups::changed_archive_is_refused() {
    int version = 0;
    QVERIFY(publish_as(*m_pg, "carol", "Changed", "as published", &version));
    // Changes the stored archive behind the desk's back, so it no longer matches what was recorded
    // when it was published.
    QVERIFY(exec("UPDATE published_groups SET archive = 'changed' WHERE group_name = 'Changed'"));
    QVERIFY(desk::open_desk("alice", m_pg->conninfo("alice", desk_db)));
    QByteArray archive;
    const platform::Result fetched = desk::fetch_group("alice", {"Changed", version, {}}, archive);
    QVERIFY(!fetched);
    QVERIFY2(fetched.error.contains("SHA-256"), qPrintable(fetched.error));
    // A refused fetch leaves the output archive empty.
    QVERIFY(archive.isEmpty());
    QSqlDatabase::removeDatabase("alice");
}

void TestPublishedGroups::offers_are_the_versions_not_installed_data() {
    QTest::addColumn<QString>("installed"); // group name installed, empty for none
    QTest::addColumn<int>("installed_version");
    QTest::addColumn<QString>("published");
    QTest::addColumn<int>("published_version");
    QTest::addColumn<bool>("offered");
    // Rows cover a name never installed, equal and newer versions, letter case in ASCII and
    // beyond, and characters with meaning in a settings file.
    QTest::newRow("never installed") << "" << 0 << "Desk" << 1 << true;
    QTest::newRow("same version") << "Desk" << 1 << "Desk" << 1 << false;
    QTest::newRow("newer version") << "Desk" << 1 << "Desk" << 2 << true;
    QTest::newRow("other letter case") << "DESK" << 2 << "desk" << 2 << false;
    QTest::newRow("non-ASCII letter case") << "ÉQUITÉS" << 3 << "équités" << 3 << false;
    QTest::newRow("name with = and [") << "[a]=b; c" << 1 << "[a]=b; c" << 1 << false;
    QTest::newRow("another group") << "Other" << 5 << "Desk" << 1 << true;
}

void TestPublishedGroups::offers_are_the_versions_not_installed() {
    QFETCH(QString, installed);
    QFETCH(int, installed_version);
    QFETCH(QString, published);
    QFETCH(int, published_version);
    QFETCH(bool, offered);
    QTemporaryDir dir;
    // Each row gets a fresh temporary folder, so the settings file holds only what this row
    // writes.
    const QString file = dir.filePath("brevik/brevik.conf");
    if (!installed.isEmpty())
        QVERIFY(desk::remember_installed(file, installed, installed_version));
    // Always written, and later read back as "unrelated", which checks lookup across letter case
    // and shows the other groups leave it alone.
    QVERIFY(desk::remember_installed(file, "Unrelated", 9));
    const desk::PublishedGroup group{published, published_version, QString(64, 'a')};
    QCOMPARE(desk::newer_groups({group}, file),
             offered ? QList<desk::PublishedGroup>{group} : QList<desk::PublishedGroup>{});
    // When nothing is offered, the installed version is found under the published spelling, even
    // when the letter case differs.
    if (!offered)
        QCOMPARE(desk::installed_version(file, published), installed_version);
    QCOMPARE(desk::installed_version(file, "unrelated"), 9);
}

QTEST_GUILESS_MAIN(TestPublishedGroups)
#include "tst_published_groups.moc"
