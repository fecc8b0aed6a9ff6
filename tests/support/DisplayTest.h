#pragma once

#include "TestDisplays.h"
#include "WindowProbe.h"
#include "XConnection.h"
#include "XdoInput.h"

#include <gtest/gtest.h>

#include <memory>

namespace tv::xtest {

// A window test on one of test.sh's displays, run on each kind. It opens the
// display, makes the window probe and the real input, and parks the pointer
// in the screen's bottom-right corner, away from where windows open, so that
// the first move of a test is a real movement over a window. It skips when
// test.sh did not set the display.
class DisplayTest : public testing::TestWithParam<DisplayKind> {
protected:
    void SetUp() override;

    std::unique_ptr<XConnection> m_connection = {};
    std::unique_ptr<WindowProbe> m_probe = {};
    std::unique_ptr<XdoInput> m_input = {};
};

} // namespace tv::xtest
