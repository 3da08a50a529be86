#pragma once

#include <QString>
#include <optional>

namespace platform {

// The file operations that can be made to fail on purpose.
enum class FileOp { Read, Write, Copy, Rename, Trash };

// A seam for tests: the n-th file operation from the moment of arming fails as a full disk
// would, or the process dies there as in a crash, or stops there as a slow instance would
// and goes on when continued (SIGCONT). Disarmed, every operation passes.
class FileFaults {
public:
    enum class Effect { Fail, Crash, Stop };

    // `nth` counts from 1 among all operations, or among those of kind `only`; the failed
    // operation reports the system error `error` (by default a full disk).
    static void arm(int nth, Effect effect = Effect::Fail, std::optional<FileOp> only = {},
                    int error = 0);
    static void disarm();

    // Called by each operation before it touches the disk: false when this one must fail.
    // Does not return when the armed effect is a crash.
    static bool pass(FileOp op);

    // The system error (errno) a failed operation reports.
    static int failure_code();
};

} // namespace platform
