// Starts a program and watches the root window of $DISPLAY for the map of its
// window, then prints, one per line on stdout:
//
//   spawn_ns <t>   just before the program was started
//   map_ns <t>     when its window, or the window manager's frame around it,
//                  was mapped (the arrival of a MapNotify on the root,
//                  SubstructureNotifyMask)
//   hwm_kb <n>     its peak resident memory (VmHWM) once --hold-ms have passed
//                  after the map
//
// and ends it with SIGTERM. Times are CLOCK_MONOTONIC, the clock the probes
// print. The program inherits stdout, so its own lines come in between.
// With --cpus, the program may run only on the cores listed ("0", "0,1"), as
// under taskset, without taskset's own exec in the figure.
//
// Usage: tv_launch_watch [--hold-ms N] [--cpus LIST] program [arguments...]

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
#include <sched.h>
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

// Waits for the map of the program's window and gives the moment its event
// arrived: the checks of whose window it is take round trips to the server,
// which may be busy with the new window, and must not count. Nothing when
// the program ends first or the time runs out.
std::optional<std::int64_t> waitForMap(Display* display, pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(mapTimeoutMs);
    pollfd connection { ConnectionNumber(display), POLLIN, 0 };
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            std::int64_t arrivedNs = monotonicNs();
            if (event.type == MapNotify && belongsTo(display, event.xmap.window, pid, searchDepth))
                return arrivedNs;
        }
        if (hasEnded(pid))
            return std::nullopt;
        poll(&connection, 1, 20);
    }
    return std::nullopt;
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

// The cores of a list such as "0,1"; nullopt for a list that names none.
std::optional<cpu_set_t> coresOf(const char* list)
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    for (const char* at = list; *at;) {
        char* end = nullptr;
        long core = std::strtol(at, &end, 10);
        if (end == at || core < 0 || core >= CPU_SETSIZE)
            return std::nullopt;
        CPU_SET(static_cast<int>(core), &cores);
        at = *end == ',' ? end + 1 : end;
        if (*end != ',' && *end != '\0')
            return std::nullopt;
    }
    if (CPU_COUNT(&cores) == 0)
        return std::nullopt;
    return cores;
}

} // namespace

int main(int argc, char** argv)
{
    int first = 1;
    long holdMs = 1500;
    std::optional<cpu_set_t> cores;
    while (first + 1 < argc && argv[first][0] == '-') {
        if (std::strcmp(argv[first], "--hold-ms") == 0) {
            holdMs = std::strtol(argv[first + 1], nullptr, 10);
        } else if (std::strcmp(argv[first], "--cpus") == 0) {
            cores = coresOf(argv[first + 1]);
            if (!cores) {
                std::fprintf(stderr, "tv_launch_watch: no cores in \"%s\"\n", argv[first + 1]);
                return 2;
            }
        } else {
            break;
        }
        first += 2;
    }
    if (first >= argc || argv[first][0] == '-') {
        std::fprintf(stderr, "usage: %s [--hold-ms N] [--cpus LIST] program [arguments...]\n", argv[0]);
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

    // The program inherits the cores of the watcher at its start; the
    // watcher itself goes back to all of its own straight after.
    cpu_set_t ownCores;
    CPU_ZERO(&ownCores);
    if (cores && (sched_getaffinity(0, sizeof ownCores, &ownCores) != 0 || sched_setaffinity(0, sizeof *cores, &*cores) != 0)) {
        std::fprintf(stderr, "tv_launch_watch: cannot run on the cores given: %s\n", std::strerror(errno));
        return 2;
    }
    std::fflush(stdout);
    std::int64_t spawnNs = monotonicNs();
    pid_t pid = -1;
    int failure = posix_spawnp(&pid, argv[first], nullptr, nullptr, argv + first, environ);
    if (cores && sched_setaffinity(0, sizeof ownCores, &ownCores) != 0)
        std::fprintf(stderr, "tv_launch_watch: stays on the program's cores: %s\n", std::strerror(errno));
    if (failure != 0) {
        std::fprintf(stderr, "tv_launch_watch: cannot start %s: %s\n", argv[first], std::strerror(failure));
        return 2;
    }
    std::optional<std::int64_t> mapNs = waitForMap(display, pid);
    if (!mapNs) {
        std::fprintf(stderr, "tv_launch_watch: %s mapped no window\n", argv[first]);
        stop(pid);
        return 1;
    }
    std::printf("spawn_ns %lld\nmap_ns %lld\n", static_cast<long long>(spawnNs), static_cast<long long>(*mapNs));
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
