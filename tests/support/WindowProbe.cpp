/*
 * Answers questions about other programs' windows on one X display by sending Xlib requests
 * through the borrowed connection. Property queries go through readProperty, which copies the
 * reply into a Property and frees Xlib's buffer. Each caller then checks the format and, where it
 * needs one, the item count before using the values. The searches hand a tree walk to waitForValue
 * with the timeout and a 20 ms step, and each attempt walks the whole tree from the root again.
 * Frame geometry combines clientRect with _NET_FRAME_EXTENTS, and topLevelOf and hasFocusWithin
 * climb through parentOf toward the root.
 */
#include "WindowProbe.h"

#include "Poll.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace tv::xtest {

namespace {

// One property reply copied out of Xlib's buffer. Only formats 32 and 8 fill a member, so a format
// 16 reply leaves both empty.
struct Property {
    Atom type = None;
    int format = 0;
    std::vector<unsigned long> items = {}; // format 32, as Xlib hands them: one long each
    std::string bytes = {};                // format 8
};

std::optional<Property> readProperty(Display* display, Window window, Atom name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // Reads at most 65536 32-bit units from offset 0, of any type, without deleting the property;
    // anything beyond that stays unread.
    const int status = XGetWindowProperty(display, window, name, 0, 1 << 16, False, AnyPropertyType, &type,
                                          &format, &count, &remaining, &data);
    // A type of None means the window has no such property; a buffer Xlib handed back anyway is
    // still freed.
    if (status != Success || type == None) {
        if (data != nullptr)
            XFree(data);
        return std::nullopt;
    }
    Property property{type, format};
    if (format == 32) {
        // Xlib returns format 32 items as C longs, one per item even on 64-bit hosts, so the
        // buffer is read as unsigned long.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        property.items.assign(values, values + count);
    } else if (format == 8) {
        property.bytes.assign(reinterpret_cast<const char*>(data), count);
    }
    XFree(data);
    return property;
}

// Latin-1 bytes are the code points U+0000 to U+00FF, so each byte from 0x80 up becomes two UTF-8
// bytes: 0xE9 gives 0xC3 0xA9.
std::string latin1ToUtf8(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            result.push_back(c);
            continue;
        }
        result.push_back(static_cast<char>(0xC0 | (byte >> 6)));
        result.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
    return result;
}

} // namespace

// Depth-first walk with an explicit stack. Children are recorded when their parent is queried, so
// parents come before their children and the root itself is left out. The subtrees of siblings are
// visited last child first.
std::vector<Window> WindowProbe::allWindows() const
{
    std::vector<Window> result;
    std::vector<Window> pending{m_connection.root()};
    while (!pending.empty()) {
        const Window parent = pending.back();
        pending.pop_back();
        Window root = None;
        Window grandParent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        // A window that vanished meanwhile just has no children to visit.
        if (XQueryTree(m_connection.display(), parent, &root, &grandParent, &children, &count) == 0)
            continue;
        for (unsigned int i = 0; i < count; ++i) {
            result.push_back(children[i]);
            pending.push_back(children[i]);
        }
        if (children != nullptr)
            XFree(children);
    }
    return result;
}

std::optional<Window> WindowProbe::findFirst(std::chrono::milliseconds timeout,
                                             const std::function<bool(Window)>& matches) const
{
    // The caller's test runs first, and mapState is asked only for a match. A matching window that
    // is not yet viewable is skipped until a later attempt.
    return waitForValue([&]() -> std::optional<Window> {
        for (const Window window : allWindows()) {
            if (matches(window) && mapState(window) == MapState::Viewable)
                return window;
        }
        return std::nullopt;
    }, timeout, 20ms);
}

std::optional<Window> WindowProbe::findByPid(pid_t wanted, std::chrono::milliseconds timeout) const
{
    return findFirst(timeout, [&](Window window) { return pid(window) == wanted; });
}

std::optional<Window> WindowProbe::findByTitle(std::string_view wanted, std::chrono::milliseconds timeout) const
{
    // A window without a readable title yields nullopt, which compares unequal to any wanted
    // title, even an empty one.
    return findFirst(timeout, [&](Window window) { return title(window) == wanted; });
}

// _NET_WM_NAME counts only with type UTF8_STRING and format 8. Otherwise WM_NAME is used: it is
// converted from Latin-1 when typed STRING and returned as raw bytes for any other type.
std::optional<std::string> WindowProbe::title(Window window) const
{
    Display* display = m_connection.display();
    const Atom utf8 = m_connection.atom("UTF8_STRING");
    if (const auto name = readProperty(display, window, m_connection.atom("_NET_WM_NAME"));
        name && name->type == utf8 && name->format == 8)
        return name->bytes;
    const auto name = readProperty(display, window, XA_WM_NAME);
    if (!name || name->format != 8)
        return std::nullopt;
    if (name->type == XA_STRING)
        return latin1ToUtf8(name->bytes);
    return name->bytes;
}

std::optional<pid_t> WindowProbe::pid(Window window) const
{
    const auto property = readProperty(m_connection.display(), window, m_connection.atom("_NET_WM_PID"));
    if (!property || property->format != 32 || property->items.empty())
        return std::nullopt;
    return static_cast<pid_t>(property->items.front());
}

// Width and height come from the attributes, and the position from translating the window's own
// (0, 0) to the root. Neither the border nor a manager's frame is included.
std::optional<Rect> WindowProbe::clientRect(Window window) const
{
    Display* display = m_connection.display();
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return std::nullopt;
    int x = 0;
    int y = 0;
    Window child = None;
    if (XTranslateCoordinates(display, window, m_connection.root(), 0, 0, &x, &y, &child) == 0)
        return std::nullopt;
    return Rect{x, y, attributes.width, attributes.height};
}

std::optional<SizeHints> WindowProbe::sizeHints(Window window) const
{
    XSizeHints hints{};
    long supplied = 0;
    // XGetWMNormalHints fails when WM_NORMAL_HINTS is absent, giving nullopt. A present property
    // with neither flag gives a SizeHints with both members empty.
    if (XGetWMNormalHints(m_connection.display(), window, &hints, &supplied) == 0)
        return std::nullopt;
    SizeHints result;
    if (hints.flags & PMinSize)
        result.minimum = Size{hints.min_width, hints.min_height};
    if (hints.flags & PMaxSize)
        result.maximum = Size{hints.max_width, hints.max_height};
    return result;
}

std::optional<MotifHints> WindowProbe::motifHints(Window window) const
{
    const auto property = readProperty(m_connection.display(), window, m_connection.atom("_MOTIF_WM_HINTS"));
    if (!property || property->format != 32 || property->items.size() < 3)
        return std::nullopt;
    return MotifHints{property->items[0], property->items[1], property->items[2]};
}

std::optional<FrameExtents> WindowProbe::frameExtents(Window window) const
{
    const auto property
        = readProperty(m_connection.display(), window, m_connection.atom("_NET_FRAME_EXTENTS"));
    if (!property || property->format != 32 || property->items.size() < 4)
        return std::nullopt;
    const auto& items = property->items;
    return FrameExtents{static_cast<int>(items[0]), static_cast<int>(items[1]), static_cast<int>(items[2]),
                        static_cast<int>(items[3])};
}

// Example: a client at (100, 50), 200 by 150, with extents left 2, right 2, top 20 and bottom 2
// gives a frame at (98, 30), 204 by 172. Missing extents give nullopt.
std::optional<Rect> WindowProbe::frameRect(Window window) const
{
    const auto client = clientRect(window);
    const auto extents = frameExtents(window);
    if (!client || !extents)
        return std::nullopt;
    return Rect{client->x - extents->left, client->y - extents->top, extents->left + client->width + extents->right,
                extents->top + client->height + extents->bottom};
}

bool WindowProbe::hasWindowManager() const
{
    const auto property
        = readProperty(m_connection.display(), m_connection.root(), m_connection.atom("_NET_SUPPORTING_WM_CHECK"));
    return property && property->format == 32 && !property->items.empty();
}

MapState WindowProbe::mapState(Window window) const
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(m_connection.display(), window, &attributes) == 0)
        return MapState::Gone;
    switch (attributes.map_state) {
    case IsViewable:
        return MapState::Viewable;
    case IsUnviewable:
        return MapState::Unviewable;
    default:
        return MapState::Unmapped;
    }
}

std::optional<Window> WindowProbe::parentOf(Window window) const
{
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(m_connection.display(), window, &root, &parent, &children, &count) == 0)
        return std::nullopt;
    if (children != nullptr)
        XFree(children);
    return parent;
}

// Climbs until the next parent is the root and returns the window just below it, so the chain
// client, frame, root returns the frame. The root itself, a vanished window or a None parent gives
// nullopt.
std::optional<Window> WindowProbe::topLevelOf(Window window) const
{
    const Window root = m_connection.root();
    if (window == root)
        return std::nullopt;
    while (true) {
        const auto parent = parentOf(window);
        if (!parent || *parent == None)
            return std::nullopt;
        if (*parent == root)
            return window;
        window = *parent;
    }
}

Window WindowProbe::inputFocus() const
{
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(m_connection.display(), &focus, &revertTo);
    return focus;
}

bool WindowProbe::hasFocusWithin(Window window) const
{
    Window focus = inputFocus();
    const Window root = m_connection.root();
    // None and PointerRoot name no real window, and reaching the root ends the climb. Focus on any
    // of them is therefore never within the given window.
    while (focus != None && focus != PointerRoot && focus != root) {
        if (focus == window)
            return true;
        const auto parent = parentOf(focus);
        if (!parent)
            return false;
        focus = *parent;
    }
    return false;
}

} // namespace tv::xtest
