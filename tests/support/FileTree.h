#pragma once

// Small files and whole trees of them, for tests of copies, seeding and restores.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace test_support {

// Writes `content` at `path`, making the folders on the way; a fixture that cannot be
// written stops the test run.
inline void touch(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write the fixture file %s", qPrintable(path));
}

inline QByteArray file_content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every entry below `folder`, hidden ones too, with the content of files.
inline QStringList tree(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        entries << (it.fileInfo().isDir() ? name + '/' : name + '=' + file_content(path));
    }
    entries.sort();
    return entries;
}

} // namespace test_support
