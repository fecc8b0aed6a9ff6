#pragma once

struct xcb_connection_t;

namespace forms {

// The program's connection to the X server; nullptr off X11 (the offscreen
// platform answers the X11 interface too, with no connection).
xcb_connection_t* x11Connection();

} // namespace forms
