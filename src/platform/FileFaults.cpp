#include "platform/FileFaults.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace platform {

namespace {
int operations_left = 0; // the armed operation is the one that brings this to 0
FileFaults::Effect armed_effect = FileFaults::Effect::Fail;
std::optional<FileOp> counted_kind;
int failure_errno = ENOSPC;
} // namespace

void FileFaults::arm(int nth, Effect effect, std::optional<FileOp> only, int error) {
    operations_left = nth;
    failure_errno = error ? error : ENOSPC;
    armed_effect = effect;
    counted_kind = only;
}

void FileFaults::disarm() {
    operations_left = 0;
}

bool FileFaults::pass(FileOp op) {
    if (operations_left <= 0 || (counted_kind && *counted_kind != op) || --operations_left > 0)
        return true;
    if (armed_effect == Effect::Crash)
        ::kill(::getpid(), SIGKILL); // no clean-up of any kind, as in a real crash
    if (armed_effect == Effect::Stop) {
        ::kill(::getpid(), SIGSTOP);
        return true;
    }
    return false;
}

int FileFaults::failure_code() {
    return failure_errno;
}

} // namespace platform
