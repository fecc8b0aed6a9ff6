#pragma once

#include "XConnection.h"
#include "XGeometry.h"
#include "XTypes.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace tv::xtest {

struct SizeHints {
    std::optional<Size> minimum = std::nullopt; // PMinSize
    std::optional<Size> maximum = std::nullopt; // PMaxSize
};

// The first three fields of _MOTIF_WM_HINTS, with the bits window managers
// read from them.
struct MotifHints {
    static constexpr unsigned long FlagFunctions = 1;
    static constexpr unsigned long FlagDecorations = 2;

    static constexpr unsigned long FunctionAll = 1;
    static constexpr unsigned long FunctionResize = 2;
    static constexpr unsigned long FunctionMove = 4;
    static constexpr unsigned long FunctionMinimize = 8;
    static constexpr unsigned long FunctionMaximize = 16;
    static constexpr unsigned long FunctionClose = 32;

    static constexpr unsigned long DecorationAll = 1;
    static constexpr unsigned long DecorationBorder = 2;
    static constexpr unsigned long DecorationResizeHandle = 4;
    static constexpr unsigned long DecorationTitle = 8;
    static constexpr unsigned long DecorationMenu = 16;
    static constexpr unsigned long DecorationMinimize = 32;
    static constexpr unsigned long DecorationMaximize = 64;

    unsigned long flags = 0;
    unsigned long functions = 0;
    unsigned long decorations = 0;
};

// _NET_FRAME_EXTENTS: the width of the window manager's frame on each side.
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool operator==(const FrameExtents&) const = default;
};

enum class MapState { Gone, Unmapped, Unviewable, Viewable };

// Finds the top-level client windows of other programs and reads what they
// and the window manager say about them. Under a window manager the client
// window is a child of the manager's frame; every answer here is about the
// client window itself unless the name says frame.
class WindowProbe {
public:
    explicit WindowProbe(const XConnection& connection) : m_connection(connection) {}

    // The first viewable window whose _NET_WM_PID is pid, polled until the
    // timeout has passed.
    std::optional<WindowId> findByPid(pid_t pid, std::chrono::milliseconds timeout) const;
    // The first viewable window with this exact title.
    std::optional<WindowId> findByTitle(std::string_view title, std::chrono::milliseconds timeout) const;
    // Every window below the root, parents before their children.
    std::vector<WindowId> allWindows() const;

    // _NET_WM_NAME as UTF-8, else WM_NAME (Latin-1 converted to UTF-8).
    std::optional<std::string> title(WindowId window) const;
    std::optional<pid_t> pid(WindowId window) const;
    // The client area (inside any border) in root coordinates.
    std::optional<Rect> clientRect(WindowId window) const;
    std::optional<SizeHints> sizeHints(WindowId window) const;
    std::optional<MotifHints> motifHints(WindowId window) const;
    std::optional<FrameExtents> frameExtents(WindowId window) const;
    // The window manager's frame around the window: its client area grown by
    // the frame extents.
    std::optional<Rect> frameRect(WindowId window) const;
    MapState mapState(WindowId window) const;

    // The child of the root that holds the window: the frame under a window
    // manager, the window itself without one.
    std::optional<WindowId> topLevelOf(WindowId window) const;
    std::optional<WindowId> parentOf(WindowId window) const;

    // Whether a window manager runs on the display: it says so by setting
    // _NET_SUPPORTING_WM_CHECK on the root window.
    bool hasWindowManager() const;

    // The window that has the input focus; 0 (None) and 1 (PointerRoot) are possible.
    WindowId inputFocus() const;
    // Whether the focus is on the window or on one of its descendants.
    bool hasFocusWithin(WindowId window) const;

private:
    std::optional<WindowId> findFirst(std::chrono::milliseconds timeout,
                                    const std::function<bool(WindowId)>& matches) const;

    const XConnection& m_connection;
};

} // namespace tv::xtest
