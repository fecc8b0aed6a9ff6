// Watches what a window really puts on the screen: every drawing request that
// changes its pixels reaches the X server's damage extension, however the
// program got there. Prints one line per damaged rectangle, on stdout:
//
//   damage_ns <t> area <pixels>
//
// with the CLOCK_MONOTONIC time it arrived here, the clock the probes print,
// so that a script can count the paints in the same seconds as the ticks. A
// full repaint of the window is one rectangle of its whole client area; the
// script divides the areas by that, so that a paint sent in pieces still
// counts once. Ends when the window is destroyed.
//
// Usage: tv_damage_watch <window id, decimal or 0x hex>

#include "ProbeClock.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tv_damage_watch <window id>\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "tv_damage_watch: cannot open the display\n");
        return 2;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "tv_damage_watch: the X server has no DAMAGE extension\n");
        return 2;
    }
    XSelectInput(display, window, StructureNotifyMask);
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
    std::printf("watching_ns %lld\n", static_cast<long long>(monotonicNs()));
    std::fflush(stdout);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == window)
            return 0;
        if (event.type != damageEvent + XDamageNotify)
            continue;
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        std::printf("damage_ns %lld area %ld\n", static_cast<long long>(monotonicNs()),
            static_cast<long>(damage.area.width) * damage.area.height);
        std::fflush(stdout);
    }
}
