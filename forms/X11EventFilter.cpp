#include "X11EventFilter.h"

#include "X11Connection.h"

#include <QApplication>
#include <QByteArray>
#include <QMetaObject>
#include <QWidget>

#include <cstddef>
#include <cstring>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace forms {

namespace {

    X11EventFilter* installed = nullptr;

    // XInput 2, through which the toolkit takes the pointer's events; its
    // events come as generic events. The server's answer to the query is kept
    // by the connection, so it is asked for once.
    xcb_extension_t inputExtension = { "XInputExtension", 0 };
    constexpr std::uint16_t inputMotion = 6;

    // The head of an XInput 2 device event as the protocol lays it out: the
    // generic event's header, the device and the server time.
    struct InputDeviceEventHead {
        std::uint8_t responseType = 0;
        std::uint8_t extension = 0;
        std::uint16_t sequence = 0;
        std::uint32_t length = 0;
        std::uint16_t eventType = 0;
        std::uint16_t deviceId = 0;
        std::uint32_t time = 0;
    };
    static_assert(offsetof(InputDeviceEventHead, time) == 12);

    // Closes the top-level widget whose window was destroyed, from the event
    // loop rather than in the middle of the toolkit's event handling.
    void closeOwnerOf(xcb_window_t window)
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->internalWinId() == window)
                QMetaObject::invokeMethod(widget, [widget] { widget->close(); }, Qt::QueuedConnection);
        }
    }

} // namespace

X11EventFilter* X11EventFilter::forApplication()
{
    if (installed)
        return installed;
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return nullptr;
    installed = new X11EventFilter(connection);
    QCoreApplication::instance()->installNativeEventFilter(installed);
    return installed;
}

X11EventFilter::X11EventFilter(xcb_connection_t* connection)
    : QObject(QCoreApplication::instance())
    , m_connection(connection)
{
    xcb_prefetch_extension_data(connection, &inputExtension);
}

X11EventFilter::~X11EventFilter()
{
    if (installed == this)
        installed = nullptr;
}

bool X11EventFilter::isInputExtension(std::uint8_t majorOpcode) const
{
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(m_connection, &inputExtension);
    return input && input->present && input->major_opcode == majorOpcode;
}

bool X11EventFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_MOTION_NOTIFY:
        m_motion.record(static_cast<const xcb_motion_notify_event_t*>(message)->time);
        break;
    case XCB_GE_GENERIC: {
        InputDeviceEventHead head;
        std::memcpy(&head, message, sizeof head);
        if (head.eventType == inputMotion && isInputExtension(head.extension))
            m_motion.record(head.time);
        break;
    }
    case XCB_DESTROY_NOTIFY:
        closeOwnerOf(static_cast<const xcb_destroy_notify_event_t*>(message)->window);
        break;
    default:
        break;
    }
    return false;
}

} // namespace forms
