#include "XdoInput.h"

#include "ChildProcess.h"
#include "Poll.h"

#include <chrono>

#include <X11/Xlib.h>

namespace tv::xtest {

namespace {

using namespace std::chrono_literals;

std::string buttonNumber(MouseButton button)
{
    return std::to_string(static_cast<int>(button));
}

// xdotool's own pause between the two clicks; Qt's double-click interval is
// 400 ms by default.
constexpr const char* doubleClickDelayMs = "80";

} // namespace

unsigned long keysymFromName(std::string_view name)
{
    const KeySym keysym = XStringToKeysym(std::string{name}.c_str());
    return keysym == NoSymbol ? 0 : keysym;
}

Outcome XdoInput::run(std::vector<std::string> arguments) const
{
    arguments.insert(arguments.begin(), "xdotool");
    const auto launched = ChildProcess::launch({arguments, {{"DISPLAY", m_connection.name()}}});
    if (!launched.process)
        return Outcome::failure(launched.error);
    const auto status = launched.process->waitForExit(10s);
    std::string command;
    for (const auto& argument : arguments)
        command += (command.empty() ? "" : " ") + argument;
    if (!status)
        return Outcome::failure(command + ": still running after 10 s");
    if (!status->exitedWith(0))
        return Outcome::failure(command + ": " + status->describe() + ": " + launched.process->errors());
    return Outcome::success();
}

Outcome XdoInput::moveTo(Point root) const
{
    // xdotool's own --sync waits for the pointer to leave where it was, so it
    // hangs when it is already at the target: poll the server instead.
    if (const Outcome moved = run({"mousemove", std::to_string(root.x), std::to_string(root.y)}); !moved)
        return moved;
    if (!waitUntil([&] { return m_connection.pointerPosition() == root; }, 10s))
        return Outcome::failure("the pointer did not reach " + std::to_string(root.x) + "," + std::to_string(root.y));
    return Outcome::success();
}

Outcome XdoInput::click(MouseButton button) const
{
    return run({"click", buttonNumber(button)});
}

Outcome XdoInput::doubleClick(MouseButton button) const
{
    return run({"click", "--repeat", "2", "--delay", doubleClickDelayMs, buttonNumber(button)});
}

Outcome XdoInput::buttonDown(MouseButton button) const
{
    return run({"mousedown", buttonNumber(button)});
}

Outcome XdoInput::buttonUp(MouseButton button) const
{
    return run({"mouseup", buttonNumber(button)});
}

Outcome XdoInput::drag(Point from, Point to, int steps, MouseButton button) const
{
    // Each step waits until the server has the pointer there: the server
    // merges a motion into the next one while both wait in its queue, and
    // the test wants to see the points in between.
    if (const Outcome moved = moveTo(from); !moved)
        return moved;
    if (const Outcome pressed = buttonDown(button); !pressed)
        return pressed;
    const int count = steps < 1 ? 1 : steps;
    for (int step = 1; step <= count; ++step) {
        const Point next{from.x + (to.x - from.x) * step / count, from.y + (to.y - from.y) * step / count};
        if (const Outcome moved = moveTo(next); !moved) {
            // The move's failure is the one to report; the release only tries
            // not to leave the button down for the next test.
            static_cast<void>(buttonUp(button));
            return moved;
        }
    }
    return buttonUp(button);
}

Outcome XdoInput::key(std::string_view keysym) const
{
    return run({"key", std::string{keysym}});
}

Outcome XdoInput::keyDown(std::string_view keysym) const
{
    return run({"keydown", std::string{keysym}});
}

Outcome XdoInput::keyUp(std::string_view keysym) const
{
    return run({"keyup", std::string{keysym}});
}

} // namespace tv::xtest
