#pragma once

#include <thread>

namespace shell {

// Loads, on another core, the plugins the main window is about to need (the SQLite
// driver, the list of image formats) while this thread builds the window's controls and
// reads the font database. Qt's plugin loader serialises the two threads, so a plugin is
// never loaded twice; whichever thread comes first loads it.
class PluginPreload {
public:
    PluginPreload();
    ~PluginPreload();
    PluginPreload(const PluginPreload&) = delete;
    PluginPreload& operator=(const PluginPreload&) = delete;

private:
    std::thread m_thread;
};

} // namespace shell
