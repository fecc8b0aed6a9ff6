#pragma once

#include "ChildProcess.h"
#include "XGeometry.h"

#include <memory>
#include <string>

namespace tv::xtest {

class OwnDisplay;

struct DisplayStarted {
    std::unique_ptr<OwnDisplay> display = {};
    std::string error = {}; // why there is no display
};

// An X server of a test's own (Xvfb on a free display number) with the
// openbox window manager, for a test that needs a screen unlike test.sh's.
// Both are stopped when the object goes.
class OwnDisplay {
public:
    // Returns once the server accepts connections and openbox manages it.
    static DisplayStarted start(Size screen);

    const std::string& name() const { return m_name; }

private:
    OwnDisplay() = default;

    // Declared in this order so that the window manager goes first.
    std::unique_ptr<ChildProcess> m_server = {};
    std::unique_ptr<ChildProcess> m_windowManager = {};
    std::string m_name = {};
};

} // namespace tv::xtest
