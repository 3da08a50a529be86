#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The lines of a text file; empty when it cannot be read.
QStringList read_lines(const QString& path);
// Writes the lines, each ended by a line feed, through a temporary file and a rename,
// so a reader never sees half a file.
bool write_lines(const QString& path, const QStringList& lines);

} // namespace platform
