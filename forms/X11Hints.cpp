#include "X11Hints.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdint>

#include <xcb/xcb.h>

namespace forms {

namespace {

    constexpr std::uint32_t hintsFunctions = 1;
    constexpr std::uint32_t hintsDecorations = 2;

    constexpr std::uint32_t functionResize = 2;
    constexpr std::uint32_t functionMove = 4;
    constexpr std::uint32_t functionMinimize = 8;
    constexpr std::uint32_t functionMaximize = 16;
    constexpr std::uint32_t functionClose = 32;

    constexpr std::uint32_t decorationBorder = 2;
    constexpr std::uint32_t decorationResizeHandle = 4;
    constexpr std::uint32_t decorationTitle = 8;
    constexpr std::uint32_t decorationMenu = 16;
    constexpr std::uint32_t decorationMinimize = 32;
    constexpr std::uint32_t decorationMaximize = 64;

} // namespace

void writeMotifHints(QWindow* window, const MotifHints& hints)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window)
        return;

    std::uint32_t functions = functionMove;
    std::uint32_t decorations = decorationBorder | decorationTitle;
    if (hints.closeAndResize) {
        functions |= functionResize | functionClose;
        decorations |= decorationResizeHandle;
    }
    if (hints.minimise) {
        functions |= functionMinimize;
        decorations |= decorationMinimize;
    }
    if (hints.maximise) {
        functions |= functionMaximize;
        decorations |= decorationMaximize;
    }
    if (hints.systemMenu)
        decorations |= decorationMenu;

    static constexpr char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!reply)
        return;
    xcb_atom_t atom = reply->atom;
    free(reply);

    const std::uint32_t data[5] = { hintsFunctions | hintsDecorations, functions, decorations, 0, 0 };
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom, atom, 32, 5, data);
    xcb_flush(connection);
}

} // namespace forms
