/*
 * Holds and checks the manifest of a group archive: the listed files with their sizes and SHA-256
 * hashes, and the archive's format, name, program version and creation time. to_json writes it as
 * indented JSON. from_json reads it back and refuses a manifest with the wrong layout or a newer
 * format than current_format. total_size and find answer questions about the file list.
 */
#include "store/GroupManifest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace store {

// Adds up the listed sizes in the order the files are listed; an empty list gives 0.
qint64 GroupManifest::total_size() const {
    qint64 total = 0;
    for (const ArchivedFile& file : files)
        total += file.size;
    return total;
}

// Goes through the list in order, so when two entries differ only in case, the first one wins. The
// pointer points into `files` and stays valid only while that list is unchanged.
const ArchivedFile* GroupManifest::find(const QString& path) const {
    for (const ArchivedFile& file : files)
        if (file.path.compare(path, Qt::CaseInsensitive) == 0)
            return &file;
    return nullptr;
}

QByteArray GroupManifest::to_json() const {
    QJsonArray list;
    for (const ArchivedFile& file : files)
        list.append(QJsonObject{{"path", file.path},
                                {"size", file.size},
                                {"sha256", QString::fromLatin1(file.sha256.toHex())}});
    const QJsonObject root{{"format", format},
                           {"name", name},
                           {"program_version", program_version},
                           {"created", created.toUTC().toString(Qt::ISODate)},
                           {"files", list}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<GroupManifest> GroupManifest::from_json(const QByteArray& json, QString* why) {
    const auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return refuse(QStringLiteral("its manifest cannot be read (%1)").arg(error.errorString()));
    const QJsonObject root = doc.object();
    GroupManifest m;
    // A missing or non-numeric format reads as 0 and is refused as having no version.
    m.format = root.value("format").toInt(0);
    if (m.format < 1)
        return refuse(QStringLiteral("its manifest has no format version"));
    // With current_format 1, an archive of format 2 is refused and the reason names the number.
    if (m.format > current_format)
        return refuse(
            QStringLiteral("it was made by a newer Brevik (archive format %1)").arg(m.format));
    m.name = root.value("name").toString();
    m.program_version = root.value("program_version").toString();
    // The creation time is not checked, so text that does not parse leaves `created` invalid.
    m.created = QDateTime::fromString(root.value("created").toString(), Qt::ISODate);
    if (!root.value("files").isArray())
        return refuse(QStringLiteral("its manifest lists no files"));
    for (const QJsonValue& value : root.value("files").toArray()) {
        const QJsonObject o = value.toObject();
        // A missing size reads as -1. A value that is not an object becomes an empty object, so
        // its path is empty. Both are then refused on the next line.
        ArchivedFile file{o.value("path").toString(), qint64(o.value("size").toDouble(-1)),
                          QByteArray::fromHex(o.value("sha256").toString().toLatin1())};
        // One bad entry refuses the whole manifest, and nothing from it is returned.
        if (file.path.isEmpty() || file.size < 0 || file.sha256.size() != 32)
            return refuse(QStringLiteral("its manifest has a damaged file entry"));
        m.files << file;
    }
    return m;
}

} // namespace store
