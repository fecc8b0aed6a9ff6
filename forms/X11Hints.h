#pragma once

class QWindow;

namespace forms {

struct MotifHints {
    bool closeAndResize = false; // functions beyond moving the window
    bool minimise = false;
    bool maximise = false;
    bool systemMenu = false;
};

// Asks the X server for the atom of _MOTIF_WM_HINTS without waiting for the
// answer, so that writing the hints later costs no round trip. Does nothing
// off X11; the first call sends the request, later calls nothing.
void requestMotifHintsAtom();

// Writes _MOTIF_WM_HINTS so that the window manager gives the window a border
// and a title bar with exactly the wanted buttons. Does nothing off X11 (the
// offscreen platform answers the X11 interface too, with no connection).
void writeMotifHints(QWindow* window, const MotifHints& hints);

} // namespace forms
