#pragma once

// ZIP archives made entry by entry through libarchive, as a hostile or damaged group
// archive would be made: any name, any type, any manifest.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace test_support {

struct ArchiveEntry {
    QString name;
    QByteArray content;
    unsigned type = AE_IFREG; // AE_IFLNK: content is the target; AE_IFCHR: a device
};

// The manifest our own writer would add for `files`: {path inside the group, content}.
inline QByteArray manifest_for(const QString& name, const QList<ArchiveEntry>& files) {
    QJsonArray list;
    for (const ArchiveEntry& f : files)
        list.append(QJsonObject{
            {"path", f.name.mid(6)}, // without "group/"
            {"size", f.content.size()},
            {"sha256",
             QString::fromLatin1(
                 QCryptographicHash::hash(f.content, QCryptographicHash::Sha256).toHex())}});
    return QJsonDocument(QJsonObject{{"format", 1},
                                     {"name", name},
                                     {"program_version", "2.0.0.14"},
                                     {"created", "2024-01-02T03:04:05Z"},
                                     {"files", list}})
        .toJson();
}

inline void write_archive(const QString& path, const QList<ArchiveEntry>& entries) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_set_options(a, "zip:hdrcharset=UTF-8");
    if (archive_write_open_filename(a, QFile::encodeName(path).constData()) != ARCHIVE_OK)
        qFatal("cannot write the fixture archive %s", qPrintable(path));
    for (const ArchiveEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, e.name.toUtf8().constData());
        archive_entry_set_filetype(entry, e.type);
        archive_entry_set_perm(entry, 0644);
        if (e.type == AE_IFLNK)
            archive_entry_set_symlink(entry, e.content.constData());
        if (e.type == AE_IFCHR)
            archive_entry_set_rdev(entry, makedev(1, 3));
        const bool has_data = e.type == AE_IFREG;
        archive_entry_set_size(entry, has_data ? e.content.size() : 0);
        archive_write_header(a, entry);
        if (has_data)
            archive_write_data(a, e.content.constData(), size_t(e.content.size()));
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
}

} // namespace test_support
