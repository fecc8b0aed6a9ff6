/*
 * Returns the toolkit's xcb connection only on the xcb platform with a GUI application, else
 * nullptr.
 */
#include "X11Connection.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

namespace forms {

xcb_connection_t* x11Connection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace forms
