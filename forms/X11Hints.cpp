/*
 * Writes _MOTIF_WM_HINTS on a window, telling the window manager which functions and decorations
 * to offer. The atom is asked for once. requestMotifHintsAtom sends the request early without
 * waiting, and the first write collects the reply and caches it, so the round trip can overlap
 * other start-up work.
 */
#include "X11Hints.h"

#include "X11Connection.h"

#include <QWindow>

#include <cstdint>
#include <cstdlib>
#include <optional>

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

    constexpr char atomName[] = "_MOTIF_WM_HINTS";

    // The program has one X connection, so one request serves every window.
    std::optional<xcb_intern_atom_cookie_t> pendingAtom;
    xcb_atom_t motifAtom = XCB_ATOM_NONE;

    xcb_atom_t takeMotifAtom(xcb_connection_t* connection)
    {
        requestMotifHintsAtom();
        // A failed reply leaves motifAtom at none and clears the pending request, so the next
        // write asks again.
        if (pendingAtom) {
            if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, *pendingAtom, nullptr)) {
                motifAtom = reply->atom;
                free(reply);
            }
            pendingAtom.reset();
        }
        return motifAtom;
    }

} // namespace

void requestMotifHintsAtom()
{
    if (motifAtom != XCB_ATOM_NONE || pendingAtom)
        return;
    if (xcb_connection_t* connection = x11Connection())
        pendingAtom = xcb_intern_atom(connection, 0, sizeof atomName - 1, atomName);
}

void writeMotifHints(QWindow* window, const MotifHints& hints)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window)
        return;
    xcb_atom_t atom = takeMotifAtom(connection);
    if (atom == XCB_ATOM_NONE)
        return;

    // Every window can be moved and has a border and a title; closeAndResize adds resizing,
    // closing and the resize handle together.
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

    // The first word marks both the functions and the decorations fields as in use; the last two
    // are left zero.
    const std::uint32_t data[5] = { hintsFunctions | hintsDecorations, functions, decorations, 0, 0 };
    // Replaces any earlier hints: type is the atom itself, 32-bit items, five of them.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom, atom, 32, 5, data);
    // Flushed so that the property goes out now rather than with some later request.
    xcb_flush(connection);
}

} // namespace forms
