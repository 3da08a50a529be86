#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace store {

// One file of an archived group: its path inside the group folder ("/" separated), its
// size and its SHA-256.
struct ArchivedFile {
    QString path;
    qint64 size = 0;
    QByteArray sha256; // 32 bytes
};

// What a group archive says about itself, written into it as JSON after the group's files
// (their hashes are known only once they are written).
struct GroupManifest {
    static constexpr int current_format = 1;

    int format = current_format;
    QString name;
    QString program_version;
    QDateTime created;
    QList<ArchivedFile> files;

    qint64 total_size() const;
    // The file by its path, matched without regard to case; null when not listed.
    const ArchivedFile* find(const QString& path) const;

    QByteArray to_json() const;
    // The manifest in `json`, or nothing and the reason in `why`. Only the layout is checked
    // here; what the names and paths may be is the archive's concern.
    static std::optional<GroupManifest> from_json(const QByteArray& json, QString* why);
};

} // namespace store
