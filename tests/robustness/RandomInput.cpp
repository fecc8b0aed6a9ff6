/*
 * Drives random keyboard and pointer actions at a window through XdoInput, one action per call to
 * next, and returns a short description of each action in done. A single 64-bit seed drives every
 * choice through pick, so the same seed replays the same sequence of actions; only the sleeps
 * depend on the clock. Presses of the button share m_lastPress through waitForPressGap, which
 * spaces them at least pressGap apart. Points inside are drawn from the window rectangle, and
 * points outside are drawn from the screen's edges and corners.
 */
#include "RandomInput.h"

#include <array>
#include <string_view>
#include <thread>

using tv::xtest::Outcome;
using tv::xtest::Point;

namespace {

// Keys by keysym name that type a character the printable set below lacks,
// or none at all. Control with a letter types the control characters 1 to
// 26; Control with '[', '{' or '3' would type Esc and is left out.
constexpr std::array<std::string_view, 24> namedKeys { "Return", "Tab", "BackSpace", "Delete", "space", "KP_Add", "KP_Subtract",
    "KP_Multiply", "KP_Divide", "KP_Decimal", "KP_Enter", "KP_5", "F1", "Left", "Home", "Insert", "ctrl+a", "ctrl+h", "ctrl+i",
    "ctrl+m", "ctrl+z", "shift+Tab", "alt+period", "ctrl+period" };

// The commands most of all, so that held keys change what the ticks do.
constexpr std::array<std::string_view, 8> heldKeys { "period", "comma", "plus", "minus", "slash", "asterisk", "a", "space" };

// Printable ASCII and some Latin-1: every one goes through xdotool type.
std::string printable()
{
    std::string characters;
    // Runs from 32 to 126, so typeable holds the 95 printable ASCII characters; the loop ends when
    // c reaches 127.
    for (char c = ' '; c <= '~'; ++c)
        characters += c;
    return characters;
}

// Built once, before any RandomInput exists, and then only read.
const std::string typeable = printable();
// Each entry is appended whole, so one pick can add more than one byte to the typed text.
constexpr std::array<std::string_view, 6> latin1 { "é", "ü", "£", "§", "ß", "¿" };

} // namespace

// Only a reference to input is kept, so the XdoInput must outlive this object.
RandomInput::RandomInput(const tv::xtest::XdoInput& input, tv::xtest::Rect window, tv::xtest::Size screen, std::uint64_t seed)
    : m_input(input)
    , m_window(window)
    , m_screen(screen)
    , m_random(seed)
{
}

Outcome RandomInput::next(std::string& done)
{
    // The cases weight the actions out of ten: typing 2, named keys 1, a held key 1, movement
    // bursts 3, drags 2, and a click 1 (the default, pick returning 9).
    switch (pick(10)) {
    case 0:
    case 1:
        return typeCharacters(done);
    case 2:
        return pressKeys(done);
    case 3:
        return holdKey(done);
    case 4:
    case 5:
    case 6:
        return moveAround(done);
    case 7:
    case 8:
        return dragOutside(done);
    default:
        return clickInside(done);
    }
}

Point RandomInput::pointInside()
{
    // pick(width) gives 0 to width-1, so x stays within window.x to window.x+width-1; y works the
    // same way.
    return { m_window.x + static_cast<int>(pick(static_cast<std::size_t>(m_window.width))),
        m_window.y + static_cast<int>(pick(static_cast<std::size_t>(m_window.height))) };
}

// A point beyond one of the window's sides or corners, often at the very edge
// of the screen, where the picture box's scale gives the largest values.
Point RandomInput::pointFarOutside()
{
    const int right = m_screen.width - 1;
    const int bottom = m_screen.height - 1;
    // x and y are drawn on every call, even for corners, so each call uses three picks.
    const int x = static_cast<int>(pick(static_cast<std::size_t>(m_screen.width)));
    const int y = static_cast<int>(pick(static_cast<std::size_t>(m_screen.height)));
    // Each of the eight choices has a chance of 1 in 8; four are screen edges at a random position
    // and four are corners.
    switch (pick(8)) {
    case 0:
        return { 0, y };
    case 1:
        return { right, y };
    case 2:
        return { x, 0 };
    case 3:
        return { x, bottom };
    case 4:
        return { 0, 0 };
    case 5:
        return { right, bottom };
    case 6:
        return { right, 0 };
    default:
        return { 0, bottom };
    }
}

void RandomInput::waitForPressGap()
{
    const auto ready = m_lastPress + pressGap;
    // The min check skips the wait before the first press. For example, with a press at t and a
    // call at t+200 ms, the call sleeps until t+650 ms.
    if (m_lastPress != std::chrono::steady_clock::time_point::min() && std::chrono::steady_clock::now() < ready)
        std::this_thread::sleep_until(ready);
    // The time is taken after any sleep, so the next gap counts from this press.
    m_lastPress = std::chrono::steady_clock::now();
}

Outcome RandomInput::typeCharacters(std::string& done)
{
    std::string text;
    // The text is 1 to 8 picks long, and each pick has a 1 in 10 chance of coming from latin1.
    const std::size_t length = 1 + pick(8);
    for (std::size_t i = 0; i < length; ++i) {
        if (pick(10) == 0)
            text += latin1[pick(latin1.size())];
        else
            text += typeable[pick(typeable.size())];
    }
    done = "typed \"" + text + "\"";
    // The "--" keeps text that starts with '-' from being read as an option.
    return m_input.run({ "type", "--delay", "2", "--", text });
}

Outcome RandomInput::pressKeys(std::string& done)
{
    std::vector<std::string> arguments { "key", "--delay", "2" };
    // One to four named keys, each sent with a 2 ms delay.
    const std::size_t count = 1 + pick(4);
    for (std::size_t i = 0; i < count; ++i)
        arguments.emplace_back(namedKeys[pick(namedKeys.size())]);
    done = "keys";
    // Starts at 3 to skip "key", "--delay" and "2", so done lists only the key names.
    for (std::size_t i = 3; i < arguments.size(); ++i)
        done += " " + arguments[i];
    return m_input.run(arguments);
}

Outcome RandomInput::holdKey(std::string& done)
{
    const std::string_view key = heldKeys[pick(heldKeys.size())];
    // The hold lasts from 200 to 1099 ms.
    const auto held = std::chrono::milliseconds(200 + pick(900));
    done = "held " + std::string(key) + " for " + std::to_string(held.count()) + " ms";
    // If the key never went down, no keyUp is sent.
    if (Outcome down = m_input.keyDown(key); !down)
        return down;
    std::this_thread::sleep_for(held);
    return m_input.keyUp(key);
}

Outcome RandomInput::moveAround(std::string& done)
{
    std::vector<std::string> arguments;
    // Sends 2 to 41 moves, all in one run call with three arguments per move.
    const std::size_t count = 2 + pick(40);
    for (std::size_t i = 0; i < count; ++i) {
        Point p = pointInside();
        arguments.insert(arguments.end(), { "mousemove", std::to_string(p.x), std::to_string(p.y) });
    }
    done = std::to_string(count) + " movements over the window";
    return m_input.run(arguments);
}

Outcome RandomInput::dragOutside(std::string& done)
{
    // The gap is checked before the mousedown is built, since that is the press it spaces.
    waitForPressGap();
    const Point from = pointInside();
    std::vector<std::string> arguments { "mousemove", std::to_string(from.x), std::to_string(from.y), "mousedown", "1" };
    // One to four legs, each far outside, all sent with the press and release in one run call.
    const std::size_t legs = 1 + pick(4);
    for (std::size_t i = 0; i < legs; ++i) {
        Point p = pointFarOutside();
        arguments.insert(arguments.end(), { "mousemove", std::to_string(p.x), std::to_string(p.y) });
    }
    // Released outside, or back over the window, where the release is a click.
    const Point end = pick(2) == 0 ? pointFarOutside() : pointInside();
    arguments.insert(arguments.end(), { "mousemove", std::to_string(end.x), std::to_string(end.y), "mouseup", "1" });
    done = "drag from " + std::to_string(from.x) + "," + std::to_string(from.y) + " through " + std::to_string(legs) + " points outside to "
        + std::to_string(end.x) + "," + std::to_string(end.y);
    return m_input.run(arguments);
}

Outcome RandomInput::clickInside(std::string& done)
{
    // Waits first, so that this click cannot pair with the last press as a double-click.
    waitForPressGap();
    const Point at = pointInside();
    done = "click at " + std::to_string(at.x) + "," + std::to_string(at.y);
    return m_input.run({ "mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1" });
}
