/*
 * Wraps one Xlib display connection, which is closed when the object is destroyed. open installs a
 * process-wide handler that only counts X errors, so a request on a vanished window returns its
 * failure instead of ending the process.
 */
#include "XConnection.h"

#include <atomic>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <utility>

namespace tv::xtest {

namespace {

// One count shared by every connection in the process, which is why errorCount is static.
std::atomic<unsigned long> g_errorCount = 0;

int countError(Display*, XErrorEvent*)
{
    ++g_errorCount;
    return 0;
}

} // namespace

XOpened XConnection::open(const std::string& displayName)
{
    // Set before XOpenDisplay so that errors from the very first requests are counted too; every
    // open sets the same handler again.
    XSetErrorHandler(countError);
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return {nullptr, "cannot open X display '" + displayName + "'"};
    return {std::unique_ptr<XConnection>(new XConnection(display, displayName)), {}};
}

XConnection::XConnection(Display* display, std::string name)
    : m_display(display)
    , m_name(std::move(name))
{
}

XConnection::~XConnection()
{
    XCloseDisplay(m_display);
}

Window XConnection::root() const
{
    return DefaultRootWindow(m_display);
}

Size XConnection::screenSize() const
{
    const int screen = DefaultScreen(m_display);
    return {DisplayWidth(m_display, screen), DisplayHeight(m_display, screen)};
}

double XConnection::refreshRateHz() const
{
    XRRScreenConfiguration* configuration = XRRGetScreenInfo(m_display, root());
    if (configuration == nullptr)
        return 0.0;
    // RandR gives the current rate as a whole number in a short, so the returned double never has
    // a fraction.
    const short rate = XRRConfigCurrentRate(configuration);
    XRRFreeScreenConfigInfo(configuration);
    return rate;
}

Atom XConnection::atom(const char* name) const
{
    return XInternAtom(m_display, name, False);
}

std::optional<Point> XConnection::pointerPosition() const
{
    Window rootReturn = None;
    Window child = None;
    Point root;
    Point inChild;
    unsigned int buttons = 0;
    if (XQueryPointer(m_display, this->root(), &rootReturn, &child, &root.x, &root.y, &inChild.x, &inChild.y,
                      &buttons)
        == False)
        return std::nullopt;
    return root;
}

void XConnection::sync() const
{
    XSync(m_display, False);
}

unsigned long XConnection::errorCount()
{
    return g_errorCount;
}

} // namespace tv::xtest
