#pragma once

#include "ChildProcess.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tv::xtest {

// test.sh starts one X server of each kind for the window tests.
enum class DisplayKind { Bare, WindowManager };

// "TV_BARE_DISPLAY" or "TV_WM_DISPLAY".
const char* displayVariable(DisplayKind kind);
// "Bare" or "WindowManager", for test names.
std::string displayKindName(DisplayKind kind);
std::ostream& operator<<(std::ostream& out, DisplayKind kind);
// The display's name from the environment; std::nullopt when not set, and
// the test should then skip.
std::optional<std::string> testDisplay(DisplayKind kind);

// A Qt program on that display, through its xcb platform.
LaunchRequest qtProgramOn(const std::string& displayName, std::vector<std::string> argv);

} // namespace tv::xtest
