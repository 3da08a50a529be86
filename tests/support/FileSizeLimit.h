#pragma once

// A disk that fills up, for real: while one of these lives, no file this process writes
// grows beyond `bytes`. The kernel answers a write past the limit as it answers one to a
// full disk (a short write, then an error), which no seam of the program's own can fake
// inside library code such as Qt's file classes.

#include <csignal>
#include <sys/resource.h>

namespace test_support {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_before);
        // The signal would end the process; ignored, the write fails with EFBIG instead.
        m_signal_before = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal_before);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before{};
    void (*m_signal_before)(int) = SIG_DFL;
};

} // namespace test_support
