#pragma once

#include <thread>

namespace platform {

// Reads the desktop's font configuration on a second core while the application object
// connects to the display: the first window with text needs it, and it is the longest
// single step of a start. fontconfig hands the one configuration to whichever asks first,
// so Qt's own request then finds it ready.
class FontConfigWarmup {
public:
    FontConfigWarmup();
    ~FontConfigWarmup();
    FontConfigWarmup(const FontConfigWarmup&) = delete;
    FontConfigWarmup& operator=(const FontConfigWarmup&) = delete;

    // Waits until the configuration is read, so it is never read twice.
    void wait();

private:
    std::thread m_thread;
};

} // namespace platform
