#pragma once

#include "Outcome.h"
#include "XConnection.h"
#include "XGeometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace tv::xtest {

enum class MouseButton { Left = 1, Middle = 2, Right = 3 };

// The X keysym a name stands for ("period" is 0x2e), 0 for an unknown name.
unsigned long keysymFromName(std::string_view name);

// Real input through the XTEST extension, by running xdotool against the
// connection's display: the events reach the program exactly as a person's
// would, to whichever window the pointer or the focus picks. Without a window
// manager the focus stays on PointerRoot or the root window: keys go to the
// window under the pointer.
// Each call returns when xdotool has sent its events; whether the program has
// handled them is for the test to poll.
class XdoInput {
public:
    explicit XdoInput(const XConnection& connection) : m_connection(connection) {}

    // Returns once the server has the pointer there.
    Outcome moveTo(Point root) const;
    Outcome click(MouseButton button = MouseButton::Left) const;
    // Two clicks with a short pause, well inside any double-click interval.
    Outcome doubleClick(MouseButton button = MouseButton::Left) const;
    Outcome buttonDown(MouseButton button = MouseButton::Left) const;
    Outcome buttonUp(MouseButton button = MouseButton::Left) const;
    // Presses at from, moves in steps to to, releases there; every step is a
    // motion of its own.
    Outcome drag(Point from, Point to, int steps = 8, MouseButton button = MouseButton::Left) const;

    // Keys by X keysym name: "period", "slash", "Escape", "KP_Add", ...
    Outcome key(std::string_view keysym) const;
    Outcome keyDown(std::string_view keysym) const;
    Outcome keyUp(std::string_view keysym) const;

    // Runs xdotool with these arguments; for commands the methods above lack.
    Outcome run(std::vector<std::string> arguments) const;

private:
    const XConnection& m_connection;
};

} // namespace tv::xtest
