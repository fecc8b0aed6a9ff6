/*
 * Starts a private Xvfb of the given size with openbox on it. start launches Xvfb with -displayfd
 * 1 so it prints its display number on stdout, waits for that number, and starts openbox with
 * DISPLAY set to it. It returns once a connection shows a window manager. On a failure it returns
 * an error, and the partly built OwnDisplay is destroyed, stopping what had started.
 */
#include "OwnDisplay.h"

#include "Poll.h"
#include "WindowProbe.h"
#include "XConnection.h"

#include <cctype>

namespace tv::xtest {

namespace {

constexpr auto startTimeout = 10s;

// Xvfb writes the display number it took, and a newline, once it accepts
// connections.
std::optional<std::string> displayNumberIn(const std::string& output)
{
    // "99\n" gives "99". A missing newline, an empty line or any non-digit gives nullopt, so
    // polling continues.
    const auto end = output.find('\n');
    if (end == std::string::npos || end == 0)
        return std::nullopt;
    for (std::size_t i = 0; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(output[i])))
            return std::nullopt;
    }
    return output.substr(0, end);
}

} // namespace

DisplayStarted OwnDisplay::start(Size screen)
{
    std::unique_ptr<OwnDisplay> own(new OwnDisplay);
    // For example 800x600 gives "800x600x24", a 24-bit depth.
    const std::string geometry = std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24";
    auto server = ChildProcess::launch({{"Xvfb", "-displayfd", "1", "-screen", "0", geometry, "-nolisten", "tcp", "-noreset"}});
    if (!server.process)
        return {nullptr, "Xvfb: " + server.error};
    own->m_server = std::move(server.process);
    const auto number = waitForValue([&] { return displayNumberIn(own->m_server->output()); }, startTimeout);
    if (!number)
        return {nullptr, "Xvfb did not start: " + own->m_server->errors()};
    own->m_name = ":" + *number;

    auto windowManager = ChildProcess::launch({{"openbox", "--sm-disable"}, {{"DISPLAY", own->m_name}}});
    if (!windowManager.process)
        return {nullptr, "openbox: " + windowManager.error};
    own->m_windowManager = std::move(windowManager.process);
    auto opened = XConnection::open(own->m_name);
    if (!opened.connection)
        return {nullptr, opened.error};
    // The connection serves only this check and closes when start returns.
    const WindowProbe probe(*opened.connection);
    if (!waitUntil([&] { return probe.hasWindowManager(); }, startTimeout))
        return {nullptr, "openbox did not take the screen: " + own->m_windowManager->errors()};
    return {std::move(own), {}};
}

} // namespace tv::xtest
