#include "ChildProcess.h"
#include "GTestOutcome.h"
#include "OwnDisplay.h"
#include "Poll.h"
#include "TestDisplays.h"
#include "WindowProbe.h"
#include "XConnection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

using namespace std::chrono_literals;
using namespace tv::xtest;

namespace {

constexpr auto windowTimeout = 10s;

// The engine window on a screen shorter than its frame, under a window
// manager: centred it would lose its title bar above the screen's top edge.
// Its top-left corner stays on the screen instead, and it is still centred
// across, where it fits.
struct ShortScreen {
    const char* what;
    bool ownDisplay = false;      // a 640 x 480 server of the test's own, else test.sh's
    const char* scaleFactor = ""; // the toolkit's scale factor, if any
};

void PrintTo(const ShortScreen& screenCase, std::ostream* out) { *out << screenCase.what; }

class SmallScreenTest : public testing::TestWithParam<ShortScreen> {};

TEST_P(SmallScreenTest, KeepsTheTitleBarOnTheScreen)
{
    const ShortScreen& screenCase = GetParam();
    std::unique_ptr<OwnDisplay> own;
    std::string displayName;
    if (screenCase.ownDisplay) {
        auto started = OwnDisplay::start({640, 480});
        ASSERT_TRUE(started.display) << started.error;
        own = std::move(started.display);
        displayName = own->name();
    } else {
        const auto display = testDisplay(DisplayKind::WindowManager);
        if (!display)
            GTEST_SKIP() << displayVariable(DisplayKind::WindowManager) << " is not set (test.sh sets it)";
        displayName = *display;
    }
    auto opened = XConnection::open(displayName);
    ASSERT_TRUE(opened.connection) << opened.error;
    const XConnection& connection = *opened.connection;
    const WindowProbe probe(connection);

    LaunchRequest request = qtProgramOn(displayName, {TV_PROGRAM_TILTING_VALVE});
    if (*screenCase.scaleFactor != '\0')
        request.environment["QT_SCALE_FACTOR"] = screenCase.scaleFactor;
    auto launched = ChildProcess::launch(request);
    ASSERT_TRUE(launched.process) << launched.error;
    const auto window = probe.findByPid(launched.process->pid(), windowTimeout);
    ASSERT_TRUE(window) << "no window; stderr:\n" << launched.process->errors();
    ASSERT_TRUE(waitUntil([&] { return probe.hasFocusWithin(*window); }, windowTimeout)) << "never activated";

    // Under a window manager the window moves once more when its frame is
    // known; the frame then stands where it belongs.
    const Size screen = connection.screenSize();
    const auto placed = [&] {
        const auto frame = probe.frameRect(*window);
        return frame && frame->x >= 0 && frame->y >= 0 && std::abs(frame->x - (screen.width - frame->width) / 2) <= 1;
    };
    const bool onScreen = waitUntil(placed, windowTimeout);
    const Rect frame = probe.frameRect(*window).value_or(Rect{});
    EXPECT_TRUE(onScreen) << "frame at " << frame.x << "," << frame.y << ", " << frame.width << " x " << frame.height
                          << " on a " << screen.width << " x " << screen.height << " screen";
    EXPECT_GT(frame.height, screen.height) << "the frame fits: nothing was tested";
    EXPECT_EQ(frame.y, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenTest,
                         testing::Values(ShortScreen{"Screen640x480", true}, ShortScreen{"ScaleFactor2", false, "2"}),
                         [](const testing::TestParamInfo<ShortScreen>& info) { return std::string(info.param.what); });

} // namespace
