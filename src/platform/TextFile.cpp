#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace platform {

QStringList read_lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&f);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

bool write_lines(const QString& path, const QStringList& lines) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    for (const QString& line : lines)
        out << line << '\n';
    out.flush();
    return f.commit();
}

} // namespace platform
