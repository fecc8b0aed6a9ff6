/*
 * Runs the fixture program on the bare display and on the openbox one. It checks that the harness
 * finds and reads its window (pid, title, size hints, frame, Motif hints), captures its colour,
 * and delivers keys, clicks and drags that the fixture prints as lines on stdout. launchFixture
 * must come first in a window test, since it sets m_fixture, m_window and m_rect for readyForKeys,
 * waitForLine and inWindow. Each wait re-reads the fixture's whole output, and a from index makes
 * later events be searched after earlier ones, so their order is checked.
 */
#include "ChildProcess.h"
#include "DisplayTest.h"
#include "GTestOutcome.h"
#include "Poll.h"
#include "RgbImage.h"
#include "ScreenCapture.h"
#include "TestDisplays.h"
#include "WindowProbe.h"
#include "XConnection.h"
#include "XdoInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace tv::xtest;

namespace {

// windowTimeout bounds waits for a window, its focus or frame; eventTimeout bounds waits for the
// fixture's event lines.
constexpr auto windowTimeout = 10s;
constexpr auto eventTimeout = 5s;

// A trailing newline adds no empty last line, while a partly written last line still appears.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Index of the first line equal to wanted at or after from, or -1.
int findLine(const std::vector<std::string>& lines, const std::string& wanted, int from = 0)
{
    // A from at or past the end returns -1 without a look.
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
        if (lines[static_cast<std::size_t>(i)] == wanted)
            return i;
    }
    return -1;
}

std::string keysymLine(const char* what, const std::string& name)
{
    char text[64] = {};
    // For example keysymLine("press", "slash") gives "key press 0x" and slash's keysym in hex, the
    // form the fixture prints.
    std::snprintf(text, sizeof text, "key %s 0x%lx", what, keysymFromName(name));
    return text;
}

// How many lines are the event, with or without the fixture's repeat mark.
long countEvents(const std::vector<std::string>& lines, const std::string& event)
{
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line == event || line == event + " repeat";
    });
}

long countStarting(const std::vector<std::string>& lines, const std::string& prefix)
{
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(prefix); });
}

std::string at(const char* what, Point p)
{
    // For example at("motion", {30, 40}) gives "motion 30 40", with window coordinates as the
    // fixture prints them.
    return std::string{what} + " " + std::to_string(p.x) + " " + std::to_string(p.y);
}

// Drives the fixture program on one of test.sh's displays: the bare one and
// the one with openbox, where the client window sits inside a frame.
class HarnessWindowTest : public DisplayTest {
protected:
    // Starts the fixture and waits for its window; the test fails if either
    // does not happen.
    void launchFixture(std::vector<std::string> arguments, std::string title = {})
    {
        // The default title holds the test's name, so each test's window has its own title.
        const std::string testName = testing::UnitTest::GetInstance()->current_test_info()->name();
        m_title = title.empty() ? "xtest " + testName : title;
        // The program and "--title" go in front, so the caller's arguments follow the title's
        // value.
        arguments.insert(arguments.begin(), {TV_PROGRAM_TV_XFIXTURE, "--title", m_title});
        auto launched = ChildProcess::launch(qtProgramOn(m_connection->name(), arguments));
        ASSERT_TRUE(launched.process) << launched.error;
        m_fixture = std::move(launched.process);
        // findByPid waits up to windowTimeout for the window to appear.
        const auto window = m_probe->findByPid(m_fixture->pid(), windowTimeout);
        ASSERT_TRUE(window) << "no window; fixture stderr:\n" << m_fixture->errors();
        m_window = *window;
        // If the client rectangle cannot be read, m_rect stays empty at 0,0 instead of failing
        // here.
        m_rect = m_probe->clientRect(m_window).value_or(Rect{});
    }

    // Under a window manager keys go to the focused window; without one the
    // focus stays on PointerRoot or the root window, and then the pointer
    // picks the window.
    void readyForKeys()
    {
        // On the bare display this move alone is what sends keys to the window.
        ASSERT_TRUE(succeeded(m_input->moveTo(m_rect.center())));
        if (GetParam() == DisplayKind::Bare)
            return;
        // Under openbox focus may arrive some time after the window maps, so it is polled.
        ASSERT_TRUE(waitUntil([&] { return m_probe->hasFocusWithin(m_window); }, windowTimeout));
    }

    // Waits until the fixture has printed the line and returns its index.
    int waitForLine(const std::string& wanted, int from = 0)
    {
        // Stays -1 if the line never comes. The EXPECT records that and the caller gets -1.
        int index = -1;
        waitUntil([&] {
            index = findLine(linesOf(m_fixture->output()), wanted, from);
            return index >= 0;
        }, eventTimeout);
        EXPECT_GE(index, 0) << "no line '" << wanted << "' in:\n" << m_fixture->output();
        return index;
    }

    // Window to root coordinates: with m_rect at (101, 67), inWindow(30, 40) is (131, 107).
    Point inWindow(int x, int y) const { return {m_rect.x + x, m_rect.y + y}; }

    std::unique_ptr<ChildProcess> m_fixture = {};
    std::string m_title = {};
    WindowId m_window = 0;
    Rect m_rect = {};
};

TEST_P(HarnessWindowTest, FindsTheWindowByPidAndByTitle)
{
    // A fatal assertion inside a helper only returns from the helper, so ASSERT_NO_FATAL_FAILURE
    // stops the test as well.
    ASSERT_NO_FATAL_FAILURE(launchFixture({}));

    EXPECT_EQ(m_probe->findByTitle(m_title, windowTimeout), m_window);
    EXPECT_EQ(m_probe->title(m_window), m_title);
    EXPECT_EQ(m_probe->pid(m_window), m_fixture->pid());
    EXPECT_EQ(m_probe->mapState(m_window), MapState::Viewable);
    // A short timeout is enough, since this title is never expected to appear.
    EXPECT_EQ(m_probe->findByTitle("xtest nobody has this title", 100ms), std::nullopt);
}

TEST_P(HarnessWindowTest, ReadsAUtf8TitleAsUtf8)
{
    // The title ends in non-ASCII UTF-8 bytes, which must come back byte for byte.
    const std::string title = "xtest Vent basculant \xC3\xA9\xE2\x9C\x93"; // "é✓"
    ASSERT_NO_FATAL_FAILURE(launchFixture({}, title));

    EXPECT_EQ(m_probe->title(m_window), title);
    EXPECT_EQ(m_probe->findByTitle(title, windowTimeout), m_window);
}

TEST_P(HarnessWindowTest, ReadsTheClientAreaSizeHintsAndFrame)
{
    ASSERT_NO_FATAL_FAILURE(launchFixture({"--size", "321x203", "--at", "101,67"}));
    const Size screen = m_connection->screenSize();

    EXPECT_EQ(m_rect.size(), (Size{321, 203}));
    EXPECT_TRUE((Rect{0, 0, screen.width, screen.height}.contains(m_rect)));
    const auto hints = m_probe->sizeHints(m_window);
    ASSERT_TRUE(hints);
    // The test expects the minimum and maximum hints both equal to the requested size.
    EXPECT_EQ(hints->minimum, (Size{321, 203}));
    EXPECT_EQ(hints->maximum, (Size{321, 203}));

    const auto topLevel = m_probe->topLevelOf(m_window);
    ASSERT_TRUE(topLevel);
    // Without a window manager nothing moves or reparents the window, so it sits where asked, is
    // its own top level and has no frame extents.
    if (GetParam() == DisplayKind::Bare) {
        EXPECT_EQ(m_rect.topLeft(), (Point{101, 67}));
        EXPECT_EQ(*topLevel, m_window);
        EXPECT_EQ(m_probe->frameExtents(m_window), std::nullopt);
        return;
    }
    // Under openbox the client sits inside a frame window, which is its top level.
    EXPECT_NE(*topLevel, m_window);
    const auto frame = m_probe->clientRect(*topLevel);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->contains(m_rect));
    // The extents are polled, since they may be set after the window is mapped.
    const auto extents = waitForValue([&] { return m_probe->frameExtents(m_window); }, windowTimeout);
    ASSERT_TRUE(extents);
    EXPECT_GT(extents->top, 0);
    // The frame's width is left border plus client width plus right border; height is top plus
    // client height plus bottom.
    EXPECT_EQ(frame->width, extents->left + m_rect.width + extents->right);
    EXPECT_EQ(frame->height, extents->top + m_rect.height + extents->bottom);
}

TEST_P(HarnessWindowTest, ReadsMotifHintsThatDropTheCloseButton)
{
    ASSERT_NO_FATAL_FAILURE(launchFixture({"--no-buttons"}));

    const auto hints = m_probe->motifHints(m_window);

    ASSERT_TRUE(hints);
    EXPECT_TRUE(hints->flags & MotifHints::FlagFunctions);
    // Neither the all-functions bit nor the close bit may be set.
    EXPECT_FALSE(hints->functions & (MotifHints::FunctionAll | MotifHints::FunctionClose));
}

TEST_P(HarnessWindowTest, CapturesTheColourOnScreen)
{
    const Rgb fill{0x30, 0x70, 0xc0};
    ASSERT_NO_FATAL_FAILURE(launchFixture({"--fill", "#3070c0", "--size", "123x77"}));
    // The black and green-blue-swapped references check that nearestImage picks the fill, not just
    // any colour, and that the channels are in order.
    const std::array references{RgbImage(123, 77, {0, 0, 0}), RgbImage(123, 77, fill),
                                RgbImage(123, 77, {0x30, 0xc0, 0x70})};

    // The first frames may still be black: poll until the fill is painted.
    std::optional<RgbImage> shot;
    const bool painted = waitUntil([&] {
        shot = captureScreen(*m_connection, m_rect);
        // The threshold is a mean difference below one unit per channel.
        return shot && meanAbsoluteDifference(*shot, references[1]) < 1.0;
    }, windowTimeout);

    ASSERT_TRUE(shot);
    // value_or(-1) prints -1 when the sizes differ.
    EXPECT_TRUE(painted) << "difference " << meanAbsoluteDifference(*shot, references[1]).value_or(-1);
    EXPECT_EQ(nearestImage(*shot, references), 1u);
    EXPECT_EQ(shot->pixel(0, 0), fill);
    // (122, 76) is the last pixel of 123x77, so both corners show the capture lines up with the
    // client area.
    EXPECT_EQ(shot->pixel(122, 76), fill);
}

TEST_P(HarnessWindowTest, CaptureRefusesAreasOffTheScreen)
{
    const Size screen = m_connection->screenSize();

    // The first area reaches 10 pixels past the right edge; the second has zero width.
    EXPECT_EQ(captureScreen(*m_connection, {screen.width - 10, 0, 20, 20}), std::nullopt);
    EXPECT_EQ(captureScreen(*m_connection, {0, 0, 0, 10}), std::nullopt);
}

TEST_P(HarnessWindowTest, KeysArriveAsTheirKeysyms)
{
    ASSERT_NO_FATAL_FAILURE(launchFixture({}));
    ASSERT_NO_FATAL_FAILURE(readyForKeys());

    // Several of these need Shift on a US keymap, which xdotool adds itself
    // and lets go first: the release of "plus" then reads as "equal".
    int from = 0;
    // Each press is searched for after the previous one, so the presses must arrive in this order.
    for (const std::string name : {"period", "slash", "minus", "plus", "comma", "asterisk", "Escape", "KP_Add"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(succeeded(m_input->key(name)));
        from = waitForLine(keysymLine("press", name), from);
        ASSERT_GE(from, 0);
    }
    // Every key that went down came up again.
    EXPECT_TRUE(waitUntil([&] {
        const auto lines = linesOf(m_fixture->output());
        // Only the totals are compared, since a release's keysym may not match its press.
        return countStarting(lines, "key press") == countStarting(lines, "key release");
    }, eventTimeout)) << m_fixture->output();
}

TEST_P(HarnessWindowTest, AKeyHeldDownIsReleasedOnlyByKeyUp)
{
    ASSERT_NO_FATAL_FAILURE(launchFixture({}));
    ASSERT_NO_FATAL_FAILURE(readyForKeys());
    const std::string press = keysymLine("press", "slash");
    const std::string release = keysymLine("release", "slash");

    ASSERT_TRUE(succeeded(m_input->keyDown("slash")));
    // The server repeats a held key. Qt marks a repeat only when it sees the
    // repeated press together with the release before it, which a busy
    // machine may split, so the marks are not checked; the presses are.
    EXPECT_TRUE(waitUntil([&] { return countEvents(linesOf(m_fixture->output()), press) >= 2; }, eventTimeout))
        << m_fixture->output();

    ASSERT_TRUE(succeeded(m_input->keyUp("slash")));
    EXPECT_TRUE(waitUntil([&] {
        const auto lines = linesOf(m_fixture->output());
        // The last line must be the release, so no repeated press came after keyUp.
        return !lines.empty() && lines.back() == release;
    }, eventTimeout)) << m_fixture->output();
}

TEST_P(HarnessWindowTest, PointerMotionAndClicksArriveAtWindowCoordinates)
{
    ASSERT_NO_FATAL_FAILURE(launchFixture({"--size", "201x151"}));

    ASSERT_TRUE(succeeded(m_input->moveTo(inWindow(30, 40))));
    const int moved = waitForLine(at("motion", {30, 40}));
    ASSERT_TRUE(succeeded(m_input->click()));
    // The press is searched for from the motion line onward, and the release from the press
    // onward.
    const int pressed = waitForLine(at("button press 1", {30, 40}), moved);
    EXPECT_GT(waitForLine(at("button release 1", {30, 40}), pressed), pressed);

    ASSERT_TRUE(succeeded(m_input->moveTo(inWindow(150, 100))));
    ASSERT_TRUE(succeeded(m_input->doubleClick()));
    EXPECT_GE(waitForLine(at("button double 1", {150, 100})), 0);
}

TEST_P(HarnessWindowTest, ADragPressesMovesAndReleases)
{
    ASSERT_NO_FATAL_FAILURE(launchFixture({"--size", "201x151"}));

    ASSERT_TRUE(succeeded(m_input->drag(inWindow(10, 20), inWindow(170, 120), 4)));

    const int pressed = waitForLine(at("button press 1", {10, 20}));
    // (90, 70) is the midpoint of (10, 20) and (170, 120); the test expects a motion line there.
    const int halfway = waitForLine(at("motion", {90, 70}), pressed);
    const int released = waitForLine(at("button release 1", {170, 120}), halfway);
    EXPECT_LT(pressed, halfway);
    EXPECT_LT(halfway, released);
}

// Each test runs once per display kind, and displayKindName goes into the test's name.
INSTANTIATE_TEST_SUITE_P(Displays, HarnessWindowTest,
                         testing::Values(DisplayKind::Bare, DisplayKind::WindowManager),
                         [](const testing::TestParamInfo<DisplayKind>& info) {
                             return displayKindName(info.param);
                         });

} // namespace
