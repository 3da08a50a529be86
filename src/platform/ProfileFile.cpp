#include "platform/ProfileFile.h"

#include "platform/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
FileResult failed_with(const QString& path, int code) {
    return {QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                QString::fromLocal8Bit(std::strerror(code)),
            code};
}

// A name for the temporary file beside `path`: the name followed by six letters or digits.
QByteArray temporary_name(const QByteArray& path) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = path + '.';
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return name;
}

// Created as a new file would be (the umask decides), unless it replaces one whose mode
// it keeps.
int create_temporary(const QByteArray& path, QByteArray& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporary_name(path);
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// 0, or the system error that stopped the writing. A full disk first takes part of a
// write, then fails the rest.
int write_fully(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EINTR)
            return errno;
        done += n > 0 ? n : 0;
    }
    return 0;
}

// The rename is on the disk only once the folder that holds it is.
void sync_folder_of(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Replaces the file with `bytes`, or leaves it as it was: every step is checked, and the
// file is renamed over the old one only once it is complete and on the disk. Qt's
// QSaveFile cannot be used: it renames a file whose last buffered write failed (a full
// disk) over the old one and reports success, leaving an empty file.
FileResult replace_file(const QString& path, const QByteArray& bytes) {
    if (!FileFaults::pass(FileOp::Write))
        return failed_with(path, FileFaults::failure_code());
    // Through a link the file it leads to is replaced, beside itself; the link stays.
    const QFileInfo info(path);
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
    const QByteArray name = QFile::encodeName(target);
    QByteArray temporary;
    int fd = create_temporary(name, temporary);
    if (fd < 0)
        return failed_with(path, errno ? errno : EEXIST);
    const auto undo = [&](int code) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        return failed_with(path, code);
    };
    struct stat old {};
    if (::stat(name.constData(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
        return undo(errno);
    if (const int error = write_fully(fd, bytes))
        return undo(error);
    if (::fsync(fd) != 0)
        return undo(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return undo(errno);
    if (!FileFaults::pass(FileOp::Rename))
        return undo(FileFaults::failure_code());
    if (::rename(temporary.constData(), name.constData()) != 0)
        return undo(errno);
    sync_folder_of(target);
    return {};
}

QString text_of(const QByteArray& line) {
    return QString::fromUtf8(line).trimmed();
}

bool is_section_header(const QByteArray& line) {
    const QString t = text_of(line);
    return t.startsWith('[') && t.endsWith(']');
}

QString section_name(const QByteArray& line) {
    const QString t = text_of(line);
    return t.mid(1, t.size() - 2).trimmed();
}

QString entry_name(const QByteArray& line) {
    const int eq = line.indexOf('=');
    return eq < 0 ? QString() : text_of(line.left(eq));
}
} // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {
    load();
}

// A temporary file of a save that never reached its rename: its content is unknown.
void ProfileFile::remove_leftovers() const {
    const QFileInfo info(m_path);
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const QDir folder = info.dir();
    const QStringList names = folder.entryList({info.fileName() + QStringLiteral(".??????")},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        if (suffix.match(name.mid(info.fileName().size())).hasMatch())
            QFile::remove(folder.filePath(name));
}

void ProfileFile::load() {
    remove_leftovers();
    QByteArray bytes;
    if (const FileResult read = read_file(m_path, bytes, max_size + 1); !read) {
        // A missing file reads as all defaults; one that exists but cannot be read must
        // not be replaced by the little this object knows.
        if (QFileInfo::exists(m_path))
            m_error = read;
        return;
    }
    if (bytes.size() > max_size) {
        m_error = {QDir::toNativeSeparators(m_path) +
                       QStringLiteral(": the file is larger than 1 MB, too large to be a "
                                      "settings file"),
                   EFBIG};
        return;
    }
    m_lines = bytes.split('\n');
    if (m_lines.last().isEmpty())
        m_lines.removeLast();
}

int ProfileFile::find_section(const QString& section) const {
    for (int i = 0; i < m_lines.size(); ++i)
        if (is_section_header(m_lines[i]) &&
            section_name(m_lines[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ProfileFile::find_entry(int section_line, const QString& name) const {
    for (int i = section_line + 1; i < m_lines.size() && !is_section_header(m_lines[i]); ++i)
        if (entry_name(m_lines[i]).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString ProfileFile::read_string(const QString& section, const QString& name,
                                 const QString& fallback) const {
    const int s = find_section(section);
    const int e = s < 0 ? -1 : find_entry(s, name);
    if (e < 0)
        return fallback;
    const QByteArray& line = m_lines[e];
    return text_of(line.mid(line.indexOf('=') + 1));
}

FileResult ProfileFile::write_string(const QString& section, const QString& name,
                                     const QString& value) {
    if (!m_error.error.isEmpty())
        return m_error;
    const QByteArray entry = (name + '=' + value).toUtf8();
    int s = find_section(section);
    if (s < 0) {
        m_lines << ('[' + section + ']').toUtf8() << entry;
        return save();
    }
    const int e = find_entry(s, name);
    if (e >= 0) {
        QByteArray& line = m_lines[e];
        const bool crlf = line.endsWith('\r');
        line = line.left(line.indexOf('=') + 1) + value.toUtf8();
        if (crlf)
            line += '\r';
        return save();
    }
    int insert_at = s + 1;
    while (insert_at < m_lines.size() && !is_section_header(m_lines[insert_at]))
        ++insert_at;
    // Keep entries together: insert before trailing blank lines of the section.
    while (insert_at > s + 1 && text_of(m_lines[insert_at - 1]).isEmpty())
        --insert_at;
    m_lines.insert(insert_at, entry);
    return save();
}

FileResult ProfileFile::save() const {
    QByteArray bytes;
    for (const QByteArray& line : m_lines)
        bytes += line + '\n';
    return replace_file(m_path, bytes);
}

} // namespace platform
