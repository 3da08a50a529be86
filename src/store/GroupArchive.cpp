/*
 * Exports a group folder as a ZIP archive and installs such an archive back into the program
 * folder, loading libarchive only on first use. Writing takes a snapshot of the group database
 * through SQLite's backup API, lists the folder's other files, streams each under "group/" while
 * hashing it with SHA-256, and ends with a JSON manifest entry at the top level. Reading takes two
 * passes: inspect walks the entry headers, reads the manifest and checks it against the entries
 * and the given limits; install then reads the archive again into a new folder, checking every
 * file's size and hash against that manifest. Write, inspect and install first check that the
 * library loaded, and every failure comes back as a platform::Result carrying a message.
 */
#include "store/GroupArchive.h"

#include "platform/CopyIntoPlace.h"
#include "platform/FileFaults.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "platform/Sha256.h"
#include "platform/SystemLibrary.h"
#include "store/Connection.h"
#include "store/GroupFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// libarchive, with what it needs in turn (ZIP, compression, ACLs, XML), is loaded when the
// first archive is read or written rather than at every start of the program.
#define BREVIK_LIBARCHIVE_FUNCTIONS(F)                                                             \
    F(archive_entry_filetype)                                                                      \
    F(archive_entry_free)                                                                          \
    F(archive_entry_hardlink)                                                                      \
    F(archive_entry_new)                                                                           \
    F(archive_entry_pathname)                                                                      \
    F(archive_entry_pathname_utf8)                                                                 \
    F(archive_entry_set_filetype)                                                                  \
    F(archive_entry_set_mtime)                                                                     \
    F(archive_entry_set_pathname_utf8)                                                             \
    F(archive_entry_set_perm)                                                                      \
    F(archive_entry_set_size)                                                                      \
    F(archive_entry_size)                                                                          \
    F(archive_entry_size_is_set)                                                                   \
    F(archive_entry_symlink)                                                                       \
    F(archive_error_string)                                                                        \
    F(archive_format)                                                                              \
    F(archive_read_data)                                                                           \
    F(archive_read_data_skip)                                                                      \
    F(archive_read_free)                                                                           \
    F(archive_read_new)                                                                            \
    F(archive_read_next_header)                                                                    \
    F(archive_read_open_filename)                                                                  \
    F(archive_read_support_format_zip)                                                             \
    F(archive_write_close)                                                                         \
    F(archive_write_data)                                                                          \
    F(archive_write_finish_entry)                                                                  \
    F(archive_write_free)                                                                          \
    F(archive_write_header)                                                                        \
    F(archive_write_new)                                                                           \
    F(archive_write_open)                                                                          \
    F(archive_write_set_bytes_in_last_block)                                                       \
    F(archive_write_set_bytes_per_block)                                                           \
    F(archive_write_set_format_option)                                                             \
    F(archive_write_set_format_zip)                                                                \
    F(archive_write_set_options)

// One pointer for each function in the list above, typed with decltype of the library's own
// declaration, so every call through it is checked against archive.h. Each pointer starts null.
struct LibArchive {
#define BREVIK_DECLARE(name) decltype(&::name) name = nullptr;
    BREVIK_LIBARCHIVE_FUNCTIONS(BREVIK_DECLARE)
#undef BREVIK_DECLARE
    QString error; // empty when every function was found
};

// Resolves the whole table once, on the first call. A function-local static's initializer runs
// only once, even with several threads, and later calls return the same table. A function that
// cannot be found leaves its pointer null, and error keeps the library's message from the first
// such miss only.
const LibArchive& lib() {
    static const LibArchive functions = [] {
        platform::SystemLibrary library(QStringLiteral("archive"), 13);
        LibArchive a;
#define BREVIK_RESOLVE(name)                                                                       \
    a.name = library.resolve<decltype(&::name)>(#name);                                            \
    if (!a.name && a.error.isEmpty())                                                              \
        a.error = library.error();
        BREVIK_LIBARCHIVE_FUNCTIONS(BREVIK_RESOLVE)
#undef BREVIK_RESOLVE
        return a;
    }();
    return functions;
}

// Why archives cannot be handled here; empty when they can.
QString archive_library_problem() {
    // Write, inspect and install call this before any lib() call. Without it, a function that
    // failed to resolve would be called through a null pointer.
    return lib().error.isEmpty()
               ? QString()
               : QStringLiteral("the archive library (libarchive) cannot be loaded: ") +
                     lib().error;
}

} // namespace

namespace store {

const QString GroupArchive::suffix = QStringLiteral(".brevikgroup");
// The manifest is the one entry kept outside "group/", and the writer adds it after every file.
const QString GroupArchive::manifest_name = QStringLiteral("brevik-manifest.json");
// The group database inside a group folder. It is matched case-insensitively when files are listed
// and when journal names are reserved.
const QString GroupArchive::database_name = QStringLiteral("hotdrill.kbt");

namespace {

using platform::Result;

// Every group file is stored under this prefix in the archive. Names without it are refused,
// except for the manifest, which is matched by its exact name.
const QString group_prefix = QStringLiteral("group/");
// 256 KiB. It is both the size of every read and write buffer and libarchive's block size on both
// sides.
constexpr qint64 block_size = 256 * 1024;
// 16 MiB: the most manifest text gathered in memory before it is parsed.
constexpr qint64 largest_manifest = 16 * 1024 * 1024;

// Code 0 stands for "no system error code applies".
Result refused(const QString& why, int code = 0) {
    return Result::failure(why, code);
}

// The GroupArchive::cancelled code lets callers tell a user's stop from a failure.
Result cancelled_result() {
    return refused(QStringLiteral("cancelled"), GroupArchive::cancelled);
}

QString system_error(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString quoted(const QString& name) {
    return '"' + name + '"';
}

// Files beside the database that SQLite would play back into it, or that a copy in progress
// owns: never part of an archive, and refused in one.
bool reserved_file_name(const QString& name, bool top_level) {
    // Staging names are reserved at every depth, but SQLite's journal names only at the top level,
    // compared by whole name without case. For example, "HOTDRILL.KBT-WAL" in the folder itself is
    // reserved, while "notes/hotdrill.kbt-wal" is an ordinary file.
    if (platform::is_staging_name(name))
        return true;
    if (!top_level)
        return false;
    for (const char* tail : {"-journal", "-wal", "-shm"})
        if (name.compare(GroupArchive::database_name + QLatin1String(tail), Qt::CaseInsensitive) ==
            0)
            return true;
    return false;
}

// Why a path inside the group folder ("/" separated) may not be unpacked; empty when it may.
QString path_problem(const QString& path) {
    if (path.startsWith('/'))
        return QStringLiteral("has an absolute path");
    if (path.contains('\\'))
        return QStringLiteral("has a \"\\\" in its path, which may lead out of the group folder");
    // The ".." scan runs over all parts before the loop below, so that message wins even when
    // another part would also be refused.
    const QStringList parts = path.split('/');
    for (const QString& part : parts)
        if (part == QLatin1String(".."))
            return QStringLiteral("leads out of the group folder (\"..\")");
    // Examples: "pics/a.jpg" passes, and "pics/" passes as a folder. "pics//a.jpg" and "./a" are
    // refused for the empty or "." part. "hotdrill.kbt-shm" is refused at i == 0. The empty path
    // splits into one empty last part and passes.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() && i + 1 == parts.size())
            continue; // a folder's trailing "/"
        if (part.isEmpty() || part == QLatin1String("."))
            return QStringLiteral("has an empty or \".\" part in its path");
        if (reserved_file_name(part, i == 0))
            return QStringLiteral("has a name the program folder reserves");
    }
    return {};
}

// Why an archive entry may not be unpacked; empty when it may.
QString entry_problem(const QString& name, archive_entry* entry) {
    // Names are checked before types. A name outside "group/" gets its message by whether it holds
    // "..": "../evil" leads out of the folder, while "other/x" lies outside it.
    if (name.startsWith('/'))
        return QStringLiteral("has an absolute path");
    if (!name.startsWith(group_prefix))
        return name.contains(QLatin1String(".."))
                   ? QStringLiteral("leads out of the group folder (\"..\")")
                   : QStringLiteral("lies outside the archive's group folder");
    // The bare "group/" folder entry leaves an empty rest, which path_problem accepts as a
    // trailing slash.
    if (const QString problem = path_problem(name.mid(group_prefix.size())); !problem.isEmpty())
        return problem;
    const auto type = lib().archive_entry_filetype(entry);
    // An entry typed as a regular file that still carries a symlink or hardlink target is refused
    // as a link too.
    if (type == AE_IFLNK || lib().archive_entry_symlink(entry) ||
        lib().archive_entry_hardlink(entry))
        return QStringLiteral("is a link");
    if (type != AE_IFREG && type != AE_IFDIR)
        return QStringLiteral("is a device, a pipe or a socket");
    return {};
}

// The UTF-8 name comes first, since the writer stores names with hdrcharset=UTF-8. A name
// libarchive has in neither form comes back empty, and entry_problem then refuses it as lying
// outside "group/".
QString entry_name(archive_entry* entry) {
    if (const char* utf8 = lib().archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    const char* name = lib().archive_entry_pathname(entry);
    return name ? QString::fromLocal8Bit(name) : QString();
}

// One archive being read, block by block.
class Reader {
public:
    // Only the ZIP reader is enabled, so any other format fails at open or at the first header.
    Reader() : m_archive(lib().archive_read_new()) {
        lib().archive_read_support_format_zip(m_archive);
    }
    // Freeing in the destructor closes the archive on every early return of the readers below.
    ~Reader() { lib().archive_read_free(m_archive); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    Result open(const QString& path) {
        // Its system error first: a missing or unreadable file is no damaged archive.
        QFile probe;
        // The probe opens the file only to surface its system error. libarchive then opens the
        // path again by itself.
        if (const Result readable = platform::open_regular_file(path, probe); !readable)
            return readable;
        if (lib().archive_read_open_filename(m_archive, QFile::encodeName(path).constData(),
                                             size_t(block_size)) != ARCHIVE_OK)
            return damaged();
        return {};
    }
    // True at an entry; false at the end or on an error (then error() is set).
    bool next(archive_entry*& entry) {
        // ARCHIVE_WARN still yields a usable entry. Anything other than EOF marks the reader
        // failed, which is why callers check failed() once their loop ends, to tell a clean end
        // from a broken one.
        const int rc = lib().archive_read_next_header(m_archive, &entry);
        if (rc == ARCHIVE_OK || rc == ARCHIVE_WARN)
            return true;
        if (rc != ARCHIVE_EOF)
            m_failed = true;
        return false;
    }
    bool failed() const { return m_failed; }
    // archive_format gives 0 while no format has been recognized, so the message then says the
    // file is not a ZIP at all rather than damaged.
    Result damaged() const {
        const char* why = lib().archive_error_string(m_archive);
        const QString text = why ? QString::fromLocal8Bit(why) : QStringLiteral("unreadable");
        if (lib().archive_format(m_archive) == 0)
            return refused(QStringLiteral("it is not a ZIP archive (%1)").arg(text));
        return refused(QStringLiteral("the archive is damaged or cut short (%1)").arg(text));
    }
    // Returns the count of bytes of the current entry, 0 at its end, or a negative value on an
    // error.
    la_ssize_t read(char* buffer, qint64 size) {
        return lib().archive_read_data(m_archive, buffer, size_t(size));
    }
    // Moves past the current entry's data. False on an error.
    bool skip() { return lib().archive_read_data_skip(m_archive) == ARCHIVE_OK; }

private:
    archive* m_archive;
    bool m_failed = false;
};

// ---- writing ----------------------------------------------------------------------

// The header fields a copy through the backup counts afresh (the change counter, the
// schema cookie, the version they are valid for): the source's own values make the copy
// the same file, byte for byte, as the database was at that moment.
constexpr std::pair<int, int> counted_fields[] = {{24, 4}, {40, 4}, {92, 4}};
// The size of SQLite's file header, which holds all three counted fields.
constexpr int header_size = 100;

// Writes the source's values of the three fields over the copy's. A header shorter than 100 bytes,
// a copy that cannot be opened, or a copy shorter than the header leaves the copy as the backup
// wrote it and still reports success.
Result copy_header_counters(const QByteArray& header, const QString& copy) {
    QFile file(copy);
    if (header.size() < header_size || !file.open(QIODevice::ReadWrite) ||
        file.size() < header_size)
        return {};
    // Each field is patched in place, four bytes at offset 24, then at 40, then at 92.
    for (const auto& [offset, size] : counted_fields)
        if (!file.seek(offset) || file.write(header.constData() + offset, size) != size)
            return refused(QDir::toNativeSeparators(copy) + QStringLiteral(": ") +
                           file.errorString());
    return {};
}

Result snapshot_database(const QString& source, const QString& copy) {
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    // Closes both handles on every exit; sqlite3_close_v2 accepts a null handle. SQLITE_OK and
    // SQLITE_DONE count as success. The message comes from the blamed handle when one is given,
    // otherwise from the bare code.
    const auto finish = [&](int rc, sqlite3* blamed) {
        const QString why = blamed ? QString::fromUtf8(sqlite3_errmsg(blamed))
                                   : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(from);
        sqlite3_close_v2(to);
        if (rc == SQLITE_OK || rc == SQLITE_DONE)
            return Result::success();
        return refused(QDir::toNativeSeparators(source) + QStringLiteral(": ") + why, rc);
    };
    // The source is opened read-only, so the export never writes to the live database.
    int rc = sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY,
                             nullptr);
    if (rc != SQLITE_OK)
        return finish(rc, from);
    // A save in progress in the program holds the file a moment: wait for it.
    sqlite3_busy_timeout(from, 10000);
    // A read transaction holds the file still while its header and its pages are read.
    rc =
        sqlite3_exec(from, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return finish(rc, from);
    QByteArray header;
    // The header is read after BEGIN and the SELECT have taken a read lock, so its counters belong
    // to the same state as the pages the backup copies.
    if (const Result read = platform::read_file(source, header, header_size); !read) {
        // Called only to close both handles. Its own result is dropped in favour of the read's
        // error.
        finish(SQLITE_OK, nullptr);
        return read;
    }
    // The copy is created in the scratch folder given by the caller.
    rc = sqlite3_open_v2(QFile::encodeName(copy).constData(), &to,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
        return finish(rc, to);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        return finish(sqlite3_errcode(to), to);
    // All pages in one step: the copy is of one moment, not of pages from several.
    for (int attempt = 0; attempt < 200; ++attempt) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        sqlite3_sleep(50);
    }
    // The backup is finished before COMMIT ends the read transaction. rc still holds the last
    // step's code, which is SQLITE_DONE when every page was copied.
    sqlite3_backup_finish(backup);
    sqlite3_exec(from, "COMMIT;", nullptr, nullptr, nullptr);
    if (const Result copied = finish(rc, nullptr); !copied)
        return copied;
    // The header patch happens only after a successful copy.
    return copy_header_counters(header, copy);
}

struct Source {
    QString path;     // where the bytes are read from
    QString relative; // in the group folder
    // The size at listing time. The export must read exactly this many bytes from the file.
    qint64 size = 0;
};

// Walks every file, hidden and system ones included, through all subfolders. Files that vanish
// during the walk, or whose relative path path_problem refuses (journals, staging files, odd
// names), are left out without a word. The database is taken from the snapshot and put first.
QList<Source> group_files(const QString& folder, const QString& snapshot) {
    QList<Source> files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        if (!it.fileInfo().exists() || !path_problem(relative).isEmpty())
            continue;
        // Matched without case, so "HotDrill.KBT" is also read from the snapshot, while the stored
        // name keeps the folder's own spelling.
        if (relative.compare(GroupArchive::database_name, Qt::CaseInsensitive) == 0)
            files.prepend({snapshot, relative, QFileInfo(snapshot).size()});
        else
            files << Source{path, relative, it.fileInfo().size()};
    }
    return files;
}

// Pictures are compressed already: deflating them again costs time and saves nothing. A
// group that is mostly pictures is stored as it is.
bool worth_deflating(const QList<Source>& files) {
    static const QStringList packed{"jpg", "jpeg", "png", "gif", "webp", "zip", "gz", "mp4"};
    qint64 total = 0, compressed = 0;
    for (const Source& file : files) {
        total += file.size;
        if (packed.contains(QFileInfo(file.relative).suffix().toLower()))
            compressed += file.size;
    }
    // Deflates only when pictures make up less than half the bytes. With 10 MB in all and 6 MB of
    // pictures, 12 is not below 10, so the files are stored as they are. With 4 MB of pictures, 8
    // < 10, so they are deflated. An empty list gives 0 < 0 and is stored.
    return compressed * 2 < total;
}

// Shared by write_block and Writer. It holds the destination and the first write failure the
// callback met.
struct Output {
    platform::FileReplacement file;
    Result error;
};

// libarchive's write callback, with client being the Output handed to archive_write_open.
// Returning -1 makes the libarchive call in progress fail, while out->error keeps the file's own
// reason for Writer::failure to report.
la_ssize_t write_block(archive*, void* client, const void* buffer, size_t length) {
    auto* out = static_cast<Output*>(client);
    const Result written = out->file.write(
        QByteArray::fromRawData(static_cast<const char*>(buffer), qsizetype(length)));
    if (!written) {
        out->error = written;
        return -1;
    }
    return la_ssize_t(length);
}

class Writer {
public:
    // libarchive sets the method for the whole archive, before it is opened.
    Writer(Output& out, bool compress) : m_archive(lib().archive_write_new()), m_out(out) {
        // Names are written as UTF-8, which the reader's pathname_utf8 then returns.
        lib().archive_write_set_format_zip(m_archive);
        lib().archive_write_set_options(m_archive, "zip:hdrcharset=UTF-8");
        lib().archive_write_set_format_option(m_archive, "zip", "compression",
                                              compress ? "deflate" : "store");
        lib().archive_write_set_bytes_per_block(m_archive, int(block_size));
        // A last-block setting of 1 keeps libarchive from padding the end of the archive out to a
        // full 256 KiB block.
        lib().archive_write_set_bytes_in_last_block(m_archive, 1);
    }
    ~Writer() { lib().archive_write_free(m_archive); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    Result open() {
        // Only a write callback is given. The Output is passed by address, so it must outlive the
        // Writer.
        if (lib().archive_write_open(m_archive, &m_out, nullptr, write_block, nullptr) !=
            ARCHIVE_OK)
            return failure();
        return {};
    }
    // Every entry is written as a regular file with mode 0644 and its size declared before its
    // data. The entry is freed right after its header is written.
    Result begin(const QString& name, qint64 size, qint64 mtime) {
        archive_entry* entry = lib().archive_entry_new();
        lib().archive_entry_set_pathname_utf8(entry, name.toUtf8().constData());
        lib().archive_entry_set_filetype(entry, AE_IFREG);
        lib().archive_entry_set_perm(entry, 0644);
        lib().archive_entry_set_size(entry, size);
        lib().archive_entry_set_mtime(entry, time_t(mtime), 0);
        const int rc = lib().archive_write_header(m_archive, entry);
        lib().archive_entry_free(entry);
        return rc == ARCHIVE_OK ? Result() : failure();
    }
    // A short write counts as a failure.
    Result write(const char* data, qint64 size) {
        if (lib().archive_write_data(m_archive, data, size_t(size)) != la_ssize_t(size))
            return failure();
        return {};
    }
    Result end_entry() {
        return lib().archive_write_finish_entry(m_archive) == ARCHIVE_OK ? Result() : failure();
    }
    Result close() {
        return lib().archive_write_close(m_archive) == ARCHIVE_OK ? Result() : failure();
    }

private:
    // The file's own failure (a full disk) is the one to tell.
    Result failure() const {
        // A Result that tests false is the file's own failure and is returned as it is. Otherwise
        // libarchive's text is used.
        if (!m_out.error)
            return m_out.error;
        const char* why = lib().archive_error_string(m_archive);
        return refused(why ? QString::fromLocal8Bit(why)
                           : QStringLiteral("cannot write the archive"));
    }

    archive* m_archive;
    Output& m_out;
};

Result write_entry(Writer& writer, const Source& source, ArchivedFile& listed, qint64& done,
                   qint64 total, const GroupArchive::Progress& progress) {
    // When platform::FileFaults does not let a read pass, the entry fails with the code it gives,
    // worded as that system error.
    if (!platform::FileFaults::pass(platform::FileOp::Read))
        return refused(QDir::toNativeSeparators(source.path) + QStringLiteral(": ") +
                           system_error(platform::FileFaults::failure_code()),
                       platform::FileFaults::failure_code());
    QFile in;
    if (const Result opened = platform::open_regular_file(source.path, in); !opened)
        return opened;
    const QFileInfo info(source.path);
    // The entry goes under "group/" with the file's own modification time, in seconds.
    if (const Result begun = writer.begin(group_prefix + source.relative, source.size,
                                          info.lastModified().toSecsSinceEpoch());
        !begun)
        return begun;
    platform::Sha256 hash;
    QByteArray buffer(block_size, Qt::Uninitialized);
    qint64 size = 0;
    for (;;) {
        const qint64 n = in.read(buffer.data(), block_size);
        if (n < 0)
            return refused(QDir::toNativeSeparators(source.path) + QStringLiteral(": ") +
                           in.errorString());
        if (n == 0)
            break;
        size += n;
        // Reading stops at the first byte beyond the listed size. For example, a file listed at
        // 1000 bytes that now holds 1200 gives 1200 on the first read, and the check after the
        // loop refuses it. A file that shrank is refused the same way.
        if (size > source.size)
            break;
        // Only bytes actually written to the archive are hashed, so the manifest's hash matches
        // the entry.
        hash.add(QByteArrayView(buffer.constData(), n));
        if (const Result written = writer.write(buffer.constData(), n); !written)
            return written;
        // done runs across all entries, so progress covers the whole export. A callback that
        // returns false cancels it.
        done += n;
        if (progress && !progress(done, total))
            return cancelled_result();
    }
    if (size != source.size)
        return refused(QDir::toNativeSeparators(source.path) +
                       QStringLiteral(": the file changed while it was being exported"));
    // listed is filled only on success, so a failed entry never reaches the manifest.
    listed = {source.relative, size, hash.result()};
    return writer.end_entry();
}

// ---- reading ----------------------------------------------------------------------

Result read_manifest(Reader& reader, QByteArray& json) {
    // Gathers the current entry's data into json and refuses it once it passes 16 MiB: 16 MiB plus
    // one byte is already too large.
    QByteArray buffer(block_size, Qt::Uninitialized);
    for (;;) {
        const la_ssize_t n = reader.read(buffer.data(), block_size);
        if (n < 0)
            return reader.damaged();
        if (n == 0)
            return {};
        json.append(buffer.constData(), n);
        if (json.size() > largest_manifest)
            return refused(QStringLiteral("its manifest is larger than any group's would be"));
    }
}

QString file_label(const QString& path) {
    return QStringLiteral("the file ") + quoted(path);
}

// Checks in order: the group name, then each listed path for validity, uniqueness without case,
// presence among the entries and, when the header gave a size, that size. Then it checks that no
// entry is unlisted, that the database is listed, and that the total stays within both limits.
// entries is keyed by the lower-case path relative to "group/".
Result check_manifest(const GroupManifest& manifest, const QHash<QString, qint64>& entries,
                      qint64 archive_size, const ArchiveLimits& limits) {
    if (const QString problem = GroupArchive::name_problem(manifest.name); !problem.isEmpty())
        return refused(QStringLiteral("its group name %1 %2").arg(quoted(manifest.name), problem));
    QSet<QString> listed;
    for (const ArchivedFile& file : manifest.files) {
        if (const QString problem = path_problem(file.path); !problem.isEmpty())
            return refused(
                QStringLiteral("its manifest's entry %1 %2").arg(quoted(file.path), problem));
        const QString key = file.path.toLower();
        if (listed.contains(key))
            return refused(QStringLiteral("its manifest lists %1 twice").arg(quoted(file.path)));
        listed.insert(key);
        const auto found = entries.constFind(key);
        if (found == entries.constEnd())
            return refused(file_label(file.path) +
                           QStringLiteral(" of its manifest is missing from it"));
        // A header size of -1 means unknown, and only the unpacking pass can check that file's
        // size.
        if (*found >= 0 && *found != file.size)
            return refused(file_label(file.path) +
                           QStringLiteral(" is not the size its manifest says"));
    }
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        if (!listed.contains(it.key()))
            return refused(QStringLiteral("the entry %1 is not in its manifest")
                               .arg(quoted(group_prefix + it.key())));
    if (!manifest.find(GroupArchive::database_name))
        return refused(
            QStringLiteral("it holds no group database (%1)").arg(GroupArchive::database_name));
    const qint64 total = manifest.total_size();
    if (total > limits.total_bytes)
        return refused(
            QStringLiteral("it would unpack to %1 bytes, more than the %2 a group may have")
                .arg(total)
                .arg(limits.total_bytes));
    // The archive's size is floored at 1 byte so an empty file still has a limit. For example,
    // with ratio 100 and a 1 MB archive, anything over 100 MB in total is refused.
    if (total > limits.ratio * qMax<qint64>(archive_size, 1))
        return refused(QStringLiteral("it would unpack to %1 bytes, over %2 times its own size of "
                                      "%3 bytes: refused as a ZIP bomb")
                           .arg(total)
                           .arg(limits.ratio)
                           .arg(archive_size));
    return {};
}

// Retries after EINTR and after short writes until all bytes are written. Returns the first other
// errno, or 0 when done.
int write_fully(int fd, const char* data, qint64 size) {
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno != EINTR)
            return errno;
        done += n > 0 ? n : 0;
    }
    return 0;
}

// One file of the archive unpacked at `target`, checked against its manifest entry as it
// goes: a file bigger than it says stops at the first byte too many.
Result unpack_file(Reader& reader, const ArchivedFile& listed, const QString& target, qint64& done,
                   qint64 total, const GroupArchive::Progress& progress) {
    // When platform::FileFaults does not let a write pass, the file fails with its code, as a real
    // write error would.
    if (!platform::FileFaults::pass(platform::FileOp::Write))
        return refused(QDir::toNativeSeparators(target) + QStringLiteral(": ") +
                           system_error(platform::FileFaults::failure_code()),
                       platform::FileFaults::failure_code());
    // Its result is not checked here; a parent that could not be made shows up as open's error.
    QDir().mkpath(QFileInfo(target).absolutePath());
    // O_EXCL refuses a path that already exists, and O_NOFOLLOW refuses a symlink as the last
    // part. So an entry can neither overwrite a file unpacked before it nor write through a link.
    const int fd = ::open(QFile::encodeName(target).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return refused(
            QDir::toNativeSeparators(target) + QStringLiteral(": ") + system_error(errno), errno);
    platform::Sha256 hash;
    QByteArray buffer(block_size, Qt::Uninitialized);
    qint64 size = 0;
    Result result;
    for (;;) {
        const la_ssize_t n = reader.read(buffer.data(), block_size);
        if (n < 0) {
            result = reader.damaged();
            break;
        }
        if (n == 0)
            break;
        size += n;
        // The size check comes before the write, so the block that passes the listed size never
        // reaches the disk. For example, with 10 bytes listed and a first block of 12, nothing of
        // it is written.
        if (size > listed.size) {
            result = refused(file_label(listed.path) +
                             QStringLiteral(" unpacks to more than its manifest says"));
            break;
        }
        hash.add(QByteArrayView(buffer.constData(), n));
        if (const int error = write_fully(fd, buffer.constData(), n)) {
            result = refused(QDir::toNativeSeparators(target) + QStringLiteral(": ") +
                                 system_error(error),
                             error);
            break;
        }
        done += n;
        if (progress && !progress(done, total)) {
            result = cancelled_result();
            break;
        }
    }
    // A close error replaces only a success, so an earlier error keeps priority.
    if (::close(fd) != 0 && result)
        result = refused(
            QDir::toNativeSeparators(target) + QStringLiteral(": ") + system_error(errno), errno);
    // A file that came out shorter than listed, or whose bytes differ, is caught here, once
    // everything else went right.
    if (result && (size != listed.size || hash.result() != listed.sha256))
        result = refused(file_label(listed.path) +
                         QStringLiteral(" does not match its manifest (size or SHA-256): the "
                                        "archive is damaged or was changed"));
    return result;
}

Result unpack(const QString& archive_path, const GroupManifest& manifest, const QString& folder,
              const GroupArchive::Progress& progress) {
    // The folder is the working item that make_into_place hands over.
    if (!QDir().mkpath(folder))
        return refused(QDir::toNativeSeparators(folder) +
                       QStringLiteral(": cannot create the folder"));
    Reader reader;
    if (const Result opened = reader.open(archive_path); !opened)
        return opened;
    QSet<QString> unpacked;
    const qint64 total = manifest.total_size();
    qint64 done = 0;
    archive_entry* entry = nullptr;
    while (reader.next(entry)) {
        const QString name = entry_name(entry);
        // Skipped by name alone: inspect has already read and checked the manifest.
        if (name == GroupArchive::manifest_name)
            continue;
        if (const QString problem = entry_problem(name, entry); !problem.isEmpty())
            return refused(QStringLiteral("the entry %1 %2").arg(quoted(name), problem));
        const QString relative = name.mid(group_prefix.size());
        // Folder entries only create folders. The files inside them create their own parents in
        // any case.
        if (lib().archive_entry_filetype(entry) == AE_IFDIR) {
            QDir().mkpath(folder + '/' + relative);
            continue;
        }
        const ArchivedFile* listed = manifest.find(relative);
        if (!listed)
            return refused(QStringLiteral("the entry %1 is not in its manifest").arg(quoted(name)));
        // The lower-case set catches entries that differ only in case, such as "group/A.txt" and
        // "group/a.txt", which would land on one file on a case-blind disk.
        if (unpacked.contains(relative.toLower()))
            return refused(QStringLiteral("it holds %1 twice").arg(quoted(name)));
        unpacked.insert(relative.toLower());
        if (const Result r =
                unpack_file(reader, *listed, folder + '/' + relative, done, total, progress);
            !r)
            return r;
    }
    if (reader.failed())
        return reader.damaged();
    // Since each file is counted once, a smaller count means a listed file never appeared in the
    // archive.
    if (unpacked.size() != manifest.files.size())
        return refused(QStringLiteral("files of its manifest are missing from it"));
    return {};
}

} // namespace

Result GroupArchive::write(const QString& group_folder, const QString& name,
                           const QString& program_version, const QString& destination,
                           const Progress& progress) {
    if (const QString problem = archive_library_problem(); !problem.isEmpty())
        return refused(problem);
    // The database must exist before anything is written, or the export fails with ENOENT.
    const QString database = platform::resolve_path(group_folder, database_name);
    if (!QFileInfo::exists(database))
        return refused(QDir::toNativeSeparators(database) + QStringLiteral(": ") +
                           system_error(ENOENT),
                       ENOENT);
    // The scratch folder, snapshot and all, is removed when write returns, on every path.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return refused(QStringLiteral("the temporary folder: ") + scratch.errorString());
    const QString snapshot = scratch.filePath(database_name);
    if (const Result taken = snapshot_database(database, snapshot); !taken)
        return taken;
    // The total is taken from the listed sizes, so progress runs from 0 to the sum of the bytes
    // the entries will hold.
    const QList<Source> files = group_files(group_folder, snapshot);
    qint64 total = 0;
    for (const Source& file : files)
        total += file.size;

    Output out{platform::FileReplacement(destination), {}};
    if (const Result opened = out.file.open(); !opened)
        return opened;
    // The compression method is chosen once for the whole archive, from the mix of files.
    Writer writer(out, worth_deflating(files));
    if (const Result opened = writer.open(); !opened)
        return opened;
    GroupManifest manifest;
    manifest.name = name;
    manifest.program_version = program_version;
    manifest.created = QDateTime::currentDateTimeUtc();
    qint64 done = 0;
    for (const Source& source : files) {
        ArchivedFile listed;
        if (const Result r = write_entry(writer, source, listed, done, total, progress); !r)
            return r;
        manifest.files << listed;
    }
    // The manifest is written last, because its sizes and hashes come from the entries written
    // before it.
    const QByteArray json = manifest.to_json();
    // Each step runs only if the one before it succeeded. The destination is committed last, only
    // after the archive closed without error.
    Result r = writer.begin(manifest_name, json.size(), manifest.created.toSecsSinceEpoch());
    if (r)
        r = writer.write(json.constData(), json.size());
    if (r)
        r = writer.end_entry();
    if (r)
        r = writer.close();
    if (r)
        r = out.file.commit();
    return r;
}

Result GroupArchive::inspect(const QString& archive_path, GroupManifest& manifest,
                             const ArchiveLimits& limits) {
    if (const QString problem = archive_library_problem(); !problem.isEmpty())
        return refused(problem);
    Reader reader;
    if (const Result opened = reader.open(archive_path); !opened)
        return opened;
    QHash<QString, qint64> entries; // relative path in lower case -> size in its header
    QByteArray json;
    bool have_manifest = false;
    archive_entry* entry = nullptr;
    while (reader.next(entry)) {
        const QString name = entry_name(entry);
        // Only the first regular entry with the manifest's name is read as the manifest. A second
        // one falls through to entry_problem and is refused as lying outside "group/".
        if (name == manifest_name && lib().archive_entry_filetype(entry) == AE_IFREG &&
            !have_manifest) {
            have_manifest = true;
            if (const Result read = read_manifest(reader, json); !read)
                return read;
            continue;
        }
        if (const QString problem = entry_problem(name, entry); !problem.isEmpty())
            return refused(QStringLiteral("the entry %1 %2").arg(quoted(name), problem));
        // Folder entries have their data skipped and are not counted as files.
        if (lib().archive_entry_filetype(entry) == AE_IFDIR) {
            reader.skip();
            continue;
        }
        const QString key = name.mid(group_prefix.size()).toLower();
        if (entries.contains(key))
            return refused(QStringLiteral("it holds %1 twice").arg(quoted(name)));
        // The limit is checked before insertion, so at most limits.files file entries are
        // accepted.
        if (entries.size() >= limits.files)
            return refused(QStringLiteral("it holds more than %1 files").arg(limits.files));
        // -1 when the header holds no size, which check_manifest then skips in its size
        // comparison.
        entries.insert(key, lib().archive_entry_size_is_set(entry) ? lib().archive_entry_size(entry)
                                                                   : -1);
        if (!reader.skip())
            return reader.damaged();
    }
    if (reader.failed())
        return reader.damaged();
    if (!have_manifest)
        return refused(QStringLiteral("it has no manifest: it is not a Brevik group archive"));
    QString why;
    // from_json fills why with its reason when the text cannot be read as a manifest.
    const std::optional<GroupManifest> read = GroupManifest::from_json(json, &why);
    if (!read)
        return refused(why);
    // The archive's size on disk is the base for the unpack ratio.
    if (const Result checked =
            check_manifest(*read, entries, QFileInfo(archive_path).size(), limits);
        !checked)
        return checked;
    // The caller's manifest is assigned only after every check passed.
    manifest = *read;
    return {};
}

Result GroupArchive::install(const QString& archive_path, const GroupManifest& manifest,
                             const QString& program_folder, const QString& name,
                             const Progress& progress) {
    if (const QString problem = archive_library_problem(); !problem.isEmpty())
        return refused(problem);
    if (const QString problem = name_problem(name); !problem.isEmpty())
        return refused(QStringLiteral("the group name %1 %2").arg(quoted(name), problem));
    // Compared without case against everything in the program folder, and refused with EEXIST.
    if (const QString taken = taken_name(program_folder, name); !taken.isEmpty())
        return refused(QStringLiteral("the name %1 is already taken").arg(quoted(taken)), EEXIST);
    // The new group is built at the working item make_into_place hands to the lambda, aiming at
    // the final path. The lambda's failure is returned as the install's result.
    return platform::make_into_place(
        platform::with_slash(program_folder) + name, [&](const QString& item) {
            if (const Result unpacked = unpack(archive_path, manifest, item, progress); !unpacked)
                return unpacked;
            // Opening the unpacked database is the last check, and it is closed again at once. A
            // failure uses the check's detail, or "damaged" when there is none.
            Connection connection;
            const bool opened = connection.open(platform::resolve_path(item, database_name));
            const QString detail = connection.last_check().detail;
            connection.close();
            if (!opened)
                return refused(QStringLiteral("its group database cannot be opened (%1)")
                                   .arg(detail.isEmpty() ? QStringLiteral("damaged") : detail));
            return Result::success();
        });
}

// Returns the name as the folder spells it, so messages show the real entry: "birds" finds and
// returns "Birds".
QString GroupArchive::taken_name(const QString& program_folder, const QString& name) {
    const QStringList names =
        QDir(program_folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& existing : names)
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            return existing;
    return {};
}

QString GroupArchive::free_name(const QString& program_folder, const QString& name) {
    if (taken_name(program_folder, name).isEmpty())
        return name;
    // Tries "name 2", "name 3" and so on. With "Birds" and "Birds 2" taken, it returns "Birds 3".
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 %2").arg(name).arg(n);
        if (taken_name(program_folder, candidate).isEmpty())
            return candidate;
    }
}

// Checks run in order, and the first problem found is the one reported. " Birds" begins or ends
// with a space, ".hidden" and "a/b" are no folder name, and a name over 200 bytes in the local
// file encoding is too long.
QString GroupArchive::name_problem(const QString& name) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("is empty");
    if (name != name.trimmed())
        return QStringLiteral("begins or ends with a space");
    if (name.contains('/') || name.contains('\\') || name == QLatin1String("..") ||
        name.startsWith('.'))
        return QStringLiteral("is no folder name a group can have");
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("holds control characters");
    if (QFile::encodeName(name).size() > 200)
        return QStringLiteral("is too long");
    // A name the program folder uses for its own purposes, as is_reserved_folder decides, can
    // never become a group.
    if (is_reserved_folder(name))
        return QStringLiteral("is a name the program folder reserves");
    return {};
}

} // namespace store
