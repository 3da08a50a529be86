#include "platform/FontConfigWarmup.h"

#include <fontconfig/fontconfig.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

namespace {
void read_font_configuration() {
    // At the lowest priority: meanwhile the display server answers the application
    // object's many requests, and on two cores it would otherwise wait for this thread.
    (void)setpriority(PRIO_PROCESS, id_t(gettid()), 19);
    FcInit();
}
} // namespace

FontConfigWarmup::FontConfigWarmup() : m_thread(read_font_configuration) {}

FontConfigWarmup::~FontConfigWarmup() {
    wait();
}

void FontConfigWarmup::wait() {
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace platform
