#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

namespace desk {

// One version of a test group a head of desk published: its archive (".brevikgroup") stays
// on the desk's server, with the SHA-256 it was stored with.
struct PublishedGroup {
    QString name;
    int version = 0;
    QString sha256; // hexadecimal, of the whole archive
    bool operator==(const PublishedGroup&) const = default;
};

// Stores `archive` as the next version of the group `name` on the desk connection, the
// number and the archive in one transaction. Versions count per name in any letter case,
// as group names match; two heads publishing at once get one version each, not an error.
platform::Result publish_group(const QString& connection, const QString& name,
                               const QByteArray& archive, int* version);

// The newest version of every published group, by name; no archive is read.
platform::Result latest_groups(const QString& connection, QList<PublishedGroup>& groups);

// The archive of one published version, refused when its bytes do not have the SHA-256
// stored with them.
platform::Result fetch_group(const QString& connection, const PublishedGroup& group,
                             QByteArray& archive);

// The version of the desk group `name` this machine last installed (0: none), kept with
// the program's per-user settings (`settings_file`, section [DeskGroups]).
int installed_version(const QString& settings_file, const QString& name);
platform::Result remember_installed(const QString& settings_file, const QString& name, int version);

// Of `latest`, the groups this machine has not installed in that version or a newer one.
QList<PublishedGroup> newer_groups(const QList<PublishedGroup>& latest,
                                   const QString& settings_file);

} // namespace desk

Q_DECLARE_METATYPE(desk::PublishedGroup)
