/*
 * Reads which X server each window test should use from the environment and builds launch requests
 * that run a Qt program on a chosen display through the xcb platform.
 */
#include "TestDisplays.h"

#include <cstdlib>
#include <utility>

namespace tv::xtest {

const char* displayVariable(DisplayKind kind)
{
    return kind == DisplayKind::Bare ? "TV_BARE_DISPLAY" : "TV_WM_DISPLAY";
}

std::string displayKindName(DisplayKind kind)
{
    return kind == DisplayKind::Bare ? "Bare" : "WindowManager";
}

std::ostream& operator<<(std::ostream& out, DisplayKind kind)
{
    return out << displayKindName(kind);
}

std::optional<std::string> testDisplay(DisplayKind kind)
{
    const char* value = std::getenv(displayVariable(kind));
    // An empty variable is treated like an unset one, so the test skips.
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string{value};
}

LaunchRequest qtProgramOn(const std::string& displayName, std::vector<std::string> argv)
{
    return {std::move(argv), {{"DISPLAY", displayName}, {"QT_QPA_PLATFORM", "xcb"}}};
}

} // namespace tv::xtest
