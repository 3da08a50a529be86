#pragma once

// A real PostgreSQL server of the test's own: a cluster made by initdb in a fresh folder
// under /tmp and started by pg_ctl on a Unix socket in that folder, with no TCP port.
// initdb refuses to run as root, so under root (containers, CI) the cluster belongs to the
// "postgres" user the server package makes. Logins are trusted on the socket unless the
// test gives the server its own pg_hba.conf. `error()` says what failed.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test_support {

class PgCluster {
public:
    // Started at once unless `start_now` is false (to place files the server reads first).
    explicit PgCluster(bool start_now = true) {
        m_bin = server_bin();
        if (m_bin.isEmpty()) {
            m_error = QStringLiteral("no PostgreSQL server: /usr/lib/postgresql/*/bin/initdb");
            return;
        }
        char pattern[] = "/tmp/brevik-pg-XXXXXX";
        if (!::mkdtemp(pattern)) {
            m_error = QStringLiteral("cannot make a folder for the cluster");
            return;
        }
        m_folder = QString::fromLocal8Bit(pattern);
        if (::geteuid() == 0) {
            const passwd* pg = ::getpwnam("postgres");
            if (!pg || ::chown(pattern, pg->pw_uid, pg->pw_gid) != 0) {
                m_error = QStringLiteral("running as root without a postgres user");
                return;
            }
            m_superuser = QStringLiteral("postgres");
        } else {
            m_superuser = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        }
        m_made = run(QStringLiteral("initdb"), {"-D", data(), "-A", "trust", "-U", m_superuser,
                                                "-E", "UTF8", "--no-instructions"});
        if (m_made && start_now)
            start();
    }
    ~PgCluster() {
        stop();
        if (!m_folder.isEmpty())
            QDir(m_folder).removeRecursively();
    }
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // `settings` are server settings ("ssl=on"); with `tcp` the server also listens on a
    // free port of the loopback address (SSL is never used on a Unix socket). A non-empty `hba`
    // replaces the server's pg_hba.conf (who logs in how) before it starts.
    bool start(const QStringList& settings = {}, bool tcp = false, const QByteArray& hba = {}) {
        if (!hba.isEmpty()) {
            QFile file(data() + QStringLiteral("/pg_hba.conf"));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(hba) < 0) {
                m_error = QStringLiteral("cannot write pg_hba.conf");
                return false;
            }
        }
        QString options = "-k " + m_folder;
        if (tcp) {
            m_port = free_port();
            options += QStringLiteral(" -c listen_addresses=127.0.0.1 -p %1").arg(m_port);
        } else {
            options += QStringLiteral(" -c listen_addresses=''");
        }
        for (const QString& setting : settings)
            options += " -c " + setting;
        m_running =
            m_made && run(QStringLiteral("pg_ctl"), {"-D", data(), "-l", m_folder + "/server.log",
                                                     "-w", "-o", options, "start"});
        return m_running;
    }
    int port() const { return m_port; }
    // Makes a file of the cluster's folder the server's own, as the server requires of
    // its key.
    bool give_to_server(const QString& file) const {
        const QByteArray name = QFile::encodeName(file);
        if (::geteuid() == 0) {
            const passwd* pg = ::getpwnam("postgres");
            if (!pg || ::chown(name.constData(), pg->pw_uid, pg->pw_gid) != 0)
                return false;
        }
        return ::chmod(name.constData(), 0600) == 0;
    }
    // Fast stop: sessions are cut, as when a server is restarted under the program.
    bool stop() {
        if (!m_running)
            return true;
        m_running = !run(QStringLiteral("pg_ctl"), {"-D", data(), "-m", "fast", "-w", "stop"});
        return !m_running;
    }

    bool ok() const { return m_error.isEmpty() && m_running; }
    QString error() const { return m_error; }
    QString socket_folder() const { return m_folder; }
    QString superuser() const { return m_superuser; }
    // A libpq connection string for `user` on `database`.
    QString conninfo(const QString& user,
                     const QString& database = QStringLiteral("postgres")) const {
        // The socket is named after the port, which a server on TCP chose.
        return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
            .arg(m_folder)
            .arg(m_port)
            .arg(database, user);
    }

private:
    QString data() const { return m_folder + QStringLiteral("/data"); }

    static int free_port() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    static QString server_bin() {
        QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql"))
                                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versions.begin(), versions.end(),
                  [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
        for (const QString& v : versions) {
            const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
            if (QFile::exists(bin + QStringLiteral("/initdb")))
                return bin;
        }
        return {};
    }

    bool run(const QString& tool, const QStringList& arguments) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QString program = m_bin + '/' + tool;
        QStringList args = arguments;
        if (::geteuid() == 0) {
            args.prepend(program);
            args = QStringList{"-u", "postgres", "--"} + args;
            program = QStringLiteral("runuser");
        }
        p.start(program, args);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            m_error = tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll()) +
                      p.errorString();
            return false;
        }
        return true;
    }

    QString m_bin;
    QString m_folder;
    QString m_superuser;
    QString m_error;
    bool m_running = false;
    bool m_made = false;
    int m_port = 5432;
};

} // namespace test_support
