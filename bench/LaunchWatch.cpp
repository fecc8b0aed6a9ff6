// Starts a program and watches the root window of $DISPLAY for the map of its
// window, then prints, one per line on stdout:
//
//   spawn_ns <t>   just before the program was started
//   map_ns <t>     when its window, or the window manager's frame around it,
//                  was mapped (a MapNotify on the root, SubstructureNotifyMask)
//   hwm_kb <n>     its peak resident memory (VmHWM) once --hold-ms have passed
//                  after the map
//
// and ends it with SIGTERM. Times are CLOCK_MONOTONIC, the clock the probes
// print. The program inherits stdout, so its own lines come in between.
//
// Usage: tv_launch_watch [--hold-ms N] program [arguments...]

#include "ProbeClock.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int mapTimeoutMs = 20'000;
constexpr int searchDepth = 3;

// Windows come and go while we look at them; a failed request only means
// that the window is gone.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

std::optional<pid_t> windowPid(Display* display, Window window)
{
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) != Success)
        return std::nullopt;
    std::optional<pid_t> pid;
    if (data && type == XA_CARDINAL && format == 32 && count == 1)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

// Whether the window or one of its descendants (a window manager's frame
// holds the client a level or two down) belongs to the process.
bool belongsTo(Display* display, Window window, pid_t pid, int depth)
{
    if (windowPid(display, window) == pid)
        return true;
    if (depth == 0)
        return false;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = belongsTo(display, children[i], pid, depth - 1);
    if (children)
        XFree(children);
    return found;
}

std::optional<long> peakResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return std::nullopt;
}

bool hasEnded(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

// Waits for the map of the program's window; false when the program ends
// first or the time runs out.
bool waitForMap(Display* display, pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(mapTimeoutMs);
    pollfd connection { ConnectionNumber(display), POLLIN, 0 };
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && belongsTo(display, event.xmap.window, pid, searchDepth))
                return true;
        }
        if (hasEnded(pid))
            return false;
        poll(&connection, 1, 20);
    }
    return false;
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (hasEnded(pid))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char** argv)
{
    int first = 1;
    long holdMs = 1500;
    if (argc > 2 && std::strcmp(argv[1], "--hold-ms") == 0) {
        holdMs = std::strtol(argv[2], nullptr, 10);
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--hold-ms N] program [arguments...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "tv_launch_watch: cannot open the display %s\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(DISPLAY unset)");
        return 2;
    }
    XSetErrorHandler(ignoreXError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    std::fflush(stdout);
    std::int64_t spawnNs = monotonicNs();
    pid_t pid = -1;
    if (int failure = posix_spawnp(&pid, argv[first], nullptr, nullptr, argv + first, environ); failure != 0) {
        std::fprintf(stderr, "tv_launch_watch: cannot start %s: %s\n", argv[first], std::strerror(failure));
        return 2;
    }
    if (!waitForMap(display, pid)) {
        std::fprintf(stderr, "tv_launch_watch: %s mapped no window\n", argv[first]);
        stop(pid);
        return 1;
    }
    std::int64_t mapNs = monotonicNs();
    std::printf("spawn_ns %lld\nmap_ns %lld\n", static_cast<long long>(spawnNs), static_cast<long long>(mapNs));
    std::fflush(stdout);

    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    std::optional<long> hwm = peakResidentKb(pid);
    if (!hwm) {
        std::fprintf(stderr, "tv_launch_watch: %s ended before its memory was read\n", argv[first]);
        return 1;
    }
    std::printf("hwm_kb %ld\n", *hwm);
    std::fflush(stdout);
    stop(pid);
    XCloseDisplay(display);
    return 0;
}
