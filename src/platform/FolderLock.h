#pragma once

#include <QString>
#include <chrono>

namespace platform {

// An exclusive advisory lock on one file (or folder), held for as long as this object lives. The
// kernel lets go of it when the process ends in any way, so a crash or a kill never
// leaves a lock behind; and taking it writes nothing that must reach the disk, so it
// costs no disk flush at start-up. The file keeps the holder's process id on its first
// line for anybody looking.
class FolderLock {
public:
    enum class Result { Taken, HeldElsewhere, Unavailable };

    explicit FolderLock(QString file);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Unavailable: the file cannot be opened or locked at all (a read-only folder, a
    // file system without locks).
    Result try_lock();
    // Waits while another process holds the lock, at most `limit`; HeldElsewhere when it
    // was still held then.
    Result wait_lock(std::chrono::milliseconds limit);
    QString error() const { return m_error; }

private:
    void release();

    QString m_file;
    QString m_error;
    int m_fd = -1;
};

} // namespace platform
