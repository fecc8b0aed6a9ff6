#pragma once

// Xlib's handles without Xlib's header: its macros (None, Bool, Status, ...)
// break GoogleTest and Qt headers included after it, so only the harness's
// .cpp files include it.
struct _XDisplay;

namespace tv::xtest {

using XDisplayHandle = _XDisplay; // Xlib's Display
using WindowId = unsigned long;   // Xlib's Window
using AtomId = unsigned long;     // Xlib's Atom

} // namespace tv::xtest
