/*
 * Reads and writes a text file as UTF-8 lines, each line ended by a line feed.
 */
#include "platform/TextFile.h"

#include "platform/FileOps.h"

namespace platform {

QStringList read_lines(const QString& path) {
    QByteArray bytes;
    if (!read_file(path, bytes))
        return {};
    QStringList lines = QString::fromUtf8(bytes).split('\n');
    // A closing line feed leaves an empty last piece, dropped here: "a\r\nb\n" reads as "a", "b",
    // and an empty file as no lines.
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

bool write_lines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + '\n';
    return bool(write_file(path, bytes));
}

} // namespace platform
