#pragma once

#include "MotionReports.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

struct xcb_connection_t;

namespace forms {

// Reads the X server's events before the toolkit handles them, for two things
// that the toolkit does not pass on:
// - which pointer moves the server reported: the toolkit also hands on moves
//   that it made up, and only the reported ones are movements of the pointer;
// - a top-level window destroyed by another X client: the widget that owned it
//   is closed, as if the window manager had closed it.
// It changes nothing that the toolkit sees.
class X11EventFilter : public QObject, public QAbstractNativeEventFilter {
public:
    // The application's filter, installed at the first call and removed with
    // the application; nullptr off X11.
    static X11EventFilter* forApplication();

    ~X11EventFilter() override;

    // Whether the server reported a motion with this timestamp (a mouse
    // event's, which is the server's time); each report answers once.
    bool isReportedMotion(quint64 timestamp) { return m_motion.take(static_cast<std::uint32_t>(timestamp)); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    explicit X11EventFilter(xcb_connection_t* connection);

    bool isInputExtension(std::uint8_t majorOpcode) const;

    xcb_connection_t* m_connection = nullptr;
    MotionReports m_motion;
};

} // namespace forms
