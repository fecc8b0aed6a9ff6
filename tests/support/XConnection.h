#pragma once

#include "XGeometry.h"
#include "XTypes.h"

#include <memory>
#include <optional>
#include <string>

namespace tv::xtest {

class XConnection;

struct XOpened {
    std::unique_ptr<XConnection> connection = {};
    std::string error = {}; // why there is no connection
};

// An Xlib connection to one display. Windows of other programs may vanish
// between two requests, so X errors do not end the test process: Xlib's
// calls return their failure instead and the error is counted here.
class XConnection {
public:
    static XOpened open(const std::string& displayName);

    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    XDisplayHandle* display() const { return m_display; }
    const std::string& name() const { return m_name; }
    WindowId root() const;
    Size screenSize() const;
    // The refresh rate of the screen's current mode as RandR reports it; 0
    // when it reports none, as Xvfb does.
    double refreshRateHz() const;
    AtomId atom(const char* name) const;
    // Where the pointer is, in root coordinates.
    std::optional<Point> pointerPosition() const;

    // Waits until the server has handled every request sent so far.
    void sync() const;

    // How many X errors arrived on any connection of this process.
    static unsigned long errorCount();

private:
    XConnection(XDisplayHandle* display, std::string name);

    XDisplayHandle* m_display = nullptr;
    std::string m_name = {};
};

} // namespace tv::xtest
