// Starts a program and prints how many milliseconds pass until a top-level window with
// the given title is mapped on the X display, and how much CPU time the program had used
// by then; then ends the program.
// Usage: startup_probe TITLE PROGRAM [ARGS...]

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// CPU time of every live thread of a process so far, in milliseconds: on a loaded machine
// this compares programs better than the wall clock does. A thread that has already ended
// (Brevik's font configuration reader) is not counted.
double cpu_ms(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long on_cpu_ns = 0;
        if (stat >> on_cpu_ns)
            total += on_cpu_ns / 1e6;
    }
    closedir(dir);
    return total;
}

bool has_title(Display* d, Window w, const char* title) {
    char* name = nullptr;
    bool match = false;
    if (XFetchName(d, w, &name) && name) {
        match = std::strcmp(name, title) == 0;
        XFree(name);
    }
    return match;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_probe TITLE PROGRAM [ARGS...]\n");
        return 2;
    }
    // A display that has just served the previous run may refuse a connection for a moment.
    Display* display = XOpenDisplay(nullptr);
    for (int tries = 0; !display && tries < 40; ++tries) {
        usleep(50000);
        display = XOpenDisplay(nullptr);
    }
    if (!display) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double shown = -1;
    double cpu = -1;
    while (shown < 0 && now_ms() - start < 60000) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == CreateNotify)
            XSelectInput(display, e.xcreatewindow.window, PropertyChangeMask | StructureNotifyMask);
        else if (e.type == MapNotify && has_title(display, e.xmap.window, argv[1]))
            shown = now_ms() - start;
        else if (e.type == PropertyNotify && e.xproperty.atom == XA_WM_NAME) {
            XWindowAttributes a;
            if (XGetWindowAttributes(display, e.xproperty.window, &a) &&
                a.map_state == IsViewable && has_title(display, e.xproperty.window, argv[1]))
                shown = now_ms() - start;
        }
        if (shown >= 0)
            cpu = cpu_ms(child);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    if (shown < 0)
        return 1;
    std::printf("%.1f %.1f\n", shown, cpu);
    return 0;
}
