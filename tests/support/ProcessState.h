#pragma once

// What the kernel says of a child process: stopped, waiting for a lock; and which process
// holds a program folder.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

namespace test_support {

inline bool is_stopped(const QProcess& p) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(p.processId()));
    return stat.open(QIODevice::ReadOnly) &&
           stat.readAll().split(')').value(1).trimmed().startsWith('T');
}

// True while the process waits for a file lock another process holds.
inline bool waits_for_a_lock(const QProcess& p) {
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 5 && fields[1] == "->" && fields[5].toLongLong() == p.processId())
            return true;
    }
    return false;
}

// The process id on the first line of the program folder's lock file; 0 when none.
inline qint64 lock_holder(const QString& folder) {
    QFile lock(folder + QStringLiteral("/.brevik.lock"));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    return lock.readLine().trimmed().toLongLong();
}

} // namespace test_support
