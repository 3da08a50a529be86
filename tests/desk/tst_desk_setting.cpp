/*
 * Tests how the desk connection setting is chosen, parsed and stored. The choice rows check the
 * order of precedence: command line, then environment, then the saved setting. The login rows
 * check how the user and any password are read from both key=value and URI connection strings. The
 * URI rows check conversion into quoted key=value pairs. The last test checks that a saved setting
 * reads back unchanged and that a setting holding a password is never written.
 */
#include "desk/DeskSetting.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestDeskSetting : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void login_data();
    void login();
    void uri_data();
    void uri();
    void saved_setting_round_trip_without_passwords();
};

void TestDeskSetting::choice_data() {
    QTest::addColumn<bool>("given");
    QTest::addColumn<QString>("command_line");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("saved_name");
    QTest::addColumn<QString>("conninfo");
    QTest::addColumn<QString>("display_name");
    // Saved connection string; when no saved name is given, its user=alice becomes the display
    // name.
    const QString desk = "host=desk dbname=brevik user=alice";
    QTest::newRow("nothing anywhere") << false << ""
                                      << ""
                                      << ""
                                      << ""
                                      << ""
                                      << "";
    QTest::newRow("saved, name from its login") << false << ""
                                                << "" << desk << "" << desk << "alice";
    QTest::newRow("saved with a name") << false << ""
                                       << "" << desk << "Alice A." << desk << "Alice A.";
    QTest::newRow("environment over saved") << false << ""
                                            << "host=other user=bob" << desk << ""
                                            << "host=other user=bob"
                                            << "bob";
    QTest::newRow("command line over both") << true << "host=cli user=carol"
                                            << "host=other user=bob" << desk << ""
                                            << "host=cli user=carol"
                                            << "carol";
    // A command line of "none" turns the desk off. Both conninfo and display name come back empty
    // even though an environment value and a named saved setting exist.
    QTest::newRow("command line none") << true << "none"
                                       << "host=other" << desk << "Alice"
                                       << ""
                                       << "";
    // Surrounding spaces and upper case still turn the desk off, so the environment value is
    // matched after trimming and without regard to case.
    QTest::newRow("environment NONE") << false << ""
                                      << " NONE " << desk << ""
                                      << ""
                                      << "";
    // A whitespace-only environment value falls through to the saved setting rather than turning
    // the desk off.
    QTest::newRow("blank environment counts as unset") << false << ""
                                                       << "  " << desk << "" << desk << "alice";
}

void TestDeskSetting::choice() {
    QFETCH(bool, given);
    QFETCH(QString, command_line);
    QFETCH(QString, environment);
    QFETCH(QString, saved);
    QFETCH(QString, saved_name);
    QFETCH(QString, conninfo);
    QFETCH(QString, display_name);
    // When given is false, std::nullopt is passed, so "no command line" is distinct from an empty
    // command-line string.
    const desk::DeskSetting chosen =
        desk::choose_desk(given ? std::optional<QString>(command_line) : std::nullopt, environment,
                          {saved, saved_name});
    QCOMPARE(chosen.conninfo, conninfo);
    QCOMPARE(chosen.display_name, display_name);
}

void TestDeskSetting::login_data() {
    QTest::addColumn<QString>("conninfo");
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("password");
    QTest::newRow("plain") << "host=h user=alice dbname=d"
                           << "alice" << false;
    QTest::newRow("spaces around =") << "host=h user = bob"
                                     << "bob" << false;
    // A backslash-escaped quote inside a single-quoted value decodes to o'hara desk, and the
    // quoted password with a space still counts as present.
    QTest::newRow("quoted with a quote") << "user='o\\'hara desk' password='x y'"
                                         << "o'hara desk" << true;
    QTest::newRow("URI with a password")
        << "postgresql://alice:s%40cret@/brevik_desk?host=/tmp/sock&port=5544"
        << "alice" << true;
    QTest::newRow("URI without one")
        << "postgres://bob@desk.example:5433/brevik?sslmode=verify-full"
        << "bob" << false;
    QTest::newRow("URI with a password parameter") << "postgresql:///brevik?user=carol&password=x"
                                                   << "carol" << true;
    // The only "user" here is dbname's value, so the login falls back to the USER environment
    // variable. The empty password= counts as no password.
    QTest::newRow("dbname is not user")
        << "dbname=user password=" << qEnvironmentVariable("USER") << false;
}

void TestDeskSetting::login() {
    QFETCH(QString, conninfo);
    QFETCH(QString, login);
    QFETCH(bool, password);
    // PGUSER is cleared so the expected login of the last row depends only on USER, whatever the
    // shell running the tests has set.
    qunsetenv("PGUSER");
    QCOMPARE(desk::login_of(conninfo), login);
    QCOMPARE(desk::has_password(conninfo), password);
}

void TestDeskSetting::uri_data() {
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("pairs");
    QTest::newRow("key=value stays") << "host=h dbname=d"
                                     << "host=h dbname=d";
    QTest::newRow("socket folder and port")
        << "postgresql://alice@/brevik_desk?host=/tmp/sock&port=5544"
        << "user='alice' dbname='brevik_desk' host='/tmp/sock' port='5544'";
    // The user and dbname are percent-decoded and the bracketed IPv6 host is unwrapped. The hosts
    // are joined with commas, and the ports are listed by position, leaving the second host's port
    // empty.
    QTest::newRow("hosts, IPv6, encoded")
        << "postgres://o%27hara@[::1]:5433,desk.example/the%20desk?sslmode=verify-full"
        << "user='o\\'hara' host='::1,desk.example' port='5433,' dbname='the desk' "
           "sslmode='verify-full'";
}

void TestDeskSetting::uri() {
    QFETCH(QString, uri);
    QFETCH(QString, pairs);
    QCOMPARE(desk::key_value_conninfo(uri), pairs);
}

// Reading a file that does not exist yet gives a default DeskSetting. A later save with a password
// is refused, its error points the user to ~/.pgpass, and the earlier setting stays as it was.
void TestDeskSetting::saved_setting_round_trip_without_passwords() {
    QTemporaryDir dir;
    const QString file = dir.filePath("config/brevik/brevik.conf");
    QCOMPARE(desk::read_desk_setting(file), desk::DeskSetting{});
    const desk::DeskSetting setting{"host=desk.example sslmode=verify-full user=alice", "Alice"};
    QVERIFY(desk::save_desk_setting(file, setting));
    QCOMPARE(desk::read_desk_setting(file), setting);
    const platform::Result refused =
        desk::save_desk_setting(file, {"host=desk password=secret", "Alice"});
    QVERIFY(!refused);
    QVERIFY(refused.error.contains("~/.pgpass"));
    QCOMPARE(desk::read_desk_setting(file), setting);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The raw file bytes are checked so the refused password is shown never to have reached disk.
    QVERIFY(!f.readAll().contains("secret"));
}

QTEST_GUILESS_MAIN(TestDeskSetting)
#include "tst_desk_setting.moc"
