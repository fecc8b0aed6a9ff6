#include "ChildProcess.h"
#include "DisplayTest.h"
#include "FixedWindowHints.h"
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
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace tv::xtest;

namespace {

constexpr auto windowTimeout = 10s;
constexpr auto eventTimeout = 5s;

// What the fixture's description sets up.
const std::string fixtureTitle = "  Forms fixture  \"keys, mouse, timer\"  ";
constexpr Size clientSize{301, 203};
// The box's scale: X = 2 * px - 100, Y = 10 * py.
constexpr double scaleLeft = -100.0;
constexpr double scaleWidth = 602.0;
constexpr double scaleHeight = 2030.0;

double scaleX(int px) { return px * scaleWidth / clientSize.width + scaleLeft; }
double scaleY(int py) { return py * scaleHeight / clientSize.height; }
// The picture, drawn at the box's top-left corner: two colours side by side.
constexpr Rgb pictureLeft{230, 120, 30};
constexpr Rgb pictureRight{30, 140, 160};

struct MouseMove {
    int button = 0;
    int shift = 0;
    double x = 0.0;
    double y = 0.0;
};

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::optional<MouseMove> mouseMoveIn(const std::string& line)
{
    MouseMove move;
    if (std::sscanf(line.c_str(), "mousemove %d %d %lf %lf", &move.button, &move.shift, &move.x, &move.y) != 4)
        return std::nullopt;
    return move;
}

bool isTimer(const std::string& line) { return line == "timer"; }

bool near(Rgb colour, Rgb wanted, int tolerance = 16)
{
    return std::abs(colour.red - wanted.red) <= tolerance && std::abs(colour.green - wanted.green) <= tolerance
        && std::abs(colour.blue - wanted.blue) <= tolerance;
}

// The forms layer's own test window (tv_forms_fixture) on one of test.sh's
// displays. It prints a line per handler call; the tests drive it with real
// input and read those lines.
class FormsWindowTest : public DisplayTest {
protected:
    // Starts the fixture and waits until it has been activated and stands
    // where it belongs: under a window manager it may still move once the
    // frame is known.
    void launch(const std::map<std::string, std::optional<std::string>>& environment = {})
    {
        LaunchRequest request = qtProgramOn(m_connection->name(), {TV_PROGRAM_TV_FORMS_FIXTURE});
        request.environment.insert(environment.begin(), environment.end());
        auto launched = ChildProcess::launch(request);
        ASSERT_TRUE(launched.process) << launched.error;
        m_fixture = std::move(launched.process);
        const auto window = m_probe->findByPid(m_fixture->pid(), windowTimeout);
        ASSERT_TRUE(window) << "no window; fixture stderr:\n" << m_fixture->errors();
        m_window = *window;
        ASSERT_GE(waitForLine("activate"), 0);
        waitUntil([&] { return isCentred(); }, windowTimeout);
        m_rect = m_probe->clientRect(m_window).value_or(Rect{});
    }

    // The window manager's frame around the client area; the client area
    // alone without one.
    std::optional<Rect> outerRect() const
    {
        if (GetParam() == DisplayKind::Bare)
            return m_probe->clientRect(m_window);
        return m_probe->frameRect(m_window);
    }

    // Centred on the screen, allowing a pixel of rounding.
    bool isCentred() const
    {
        const auto outer = outerRect();
        const Size screen = m_connection->screenSize();
        return outer && std::abs(outer->x - (screen.width - outer->width) / 2) <= 1
            && std::abs(outer->y - (screen.height - outer->height) / 2) <= 1;
    }

    std::vector<std::string> lines() const { return linesOf(m_fixture->output()); }

    // Waits until the fixture has printed the line at or after index from;
    // returns its index, or -1 (and fails the test) when it never comes.
    int waitForLine(const std::string& wanted, int from = 0)
    {
        int index = -1;
        waitUntil([&] {
            const auto all = lines();
            const auto begin = all.begin() + std::min<std::ptrdiff_t>(from, std::ssize(all));
            const auto found = std::find(begin, all.end(), wanted);
            index = found == all.end() ? -1 : static_cast<int>(found - all.begin());
            return index >= 0;
        }, eventTimeout);
        EXPECT_GE(index, 0) << "no line '" << wanted << "' in:\n" << testing::PrintToString(eventLines());
        return index;
    }

    // The lines from index from on, without the timer's.
    std::vector<std::string> eventLines(int from = 0) const
    {
        const auto all = lines();
        std::vector<std::string> events;
        for (auto line = all.begin() + std::min<std::ptrdiff_t>(from, std::ssize(all)); line != all.end(); ++line) {
            if (!isTimer(*line))
                events.push_back(*line);
        }
        return events;
    }

    int lineCount() const { return static_cast<int>(lines().size()); }

    // Keys go to the focused window, under a window manager and without one:
    // the form takes the focus at its first show.
    void readyForKeys()
    {
        ASSERT_TRUE(waitUntil([&] { return m_probe->hasFocusWithin(m_window); }, windowTimeout))
            << "the fixture never had the focus";
    }

    // Waits for a mousemove line, at or after index from, with these buttons
    // and the scale coordinates of the point (in client pixels).
    bool waitForMove(int from, int button, Point client) const
    {
        return waitUntil([&] {
            const auto events = eventLines(from);
            return std::any_of(events.begin(), events.end(), [&](const std::string& line) {
                const auto move = mouseMoveIn(line);
                return move && move->button == button && std::abs(move->x - scaleX(client.x)) < 0.01
                    && std::abs(move->y - scaleY(client.y)) < 0.01;
            });
        }, eventTimeout);
    }

    // Sends a key that prints a known line and waits for it. The X server
    // hands a client its events in order, so everything sent before it has
    // been handled once it shows: a test can then check that something did
    // not happen.
    int sentinel(int from)
    {
        if (!succeeded(m_input->key("z")))
            return -1;
        return waitForLine("keypress 122", from);
    }

    Point inWindow(int x, int y) const { return {m_rect.x + x, m_rect.y + y}; }

    std::unique_ptr<ChildProcess> m_fixture = {};
    WindowId m_window = 0;
    Rect m_rect = {};
};

TEST_P(FormsWindowTest, OpensCentredWithItsTitleHintsAndPicture)
{
    ASSERT_NO_FATAL_FAILURE(launch());

    EXPECT_EQ(m_probe->title(m_window), fixtureTitle);
    EXPECT_EQ(m_rect.size(), clientSize);
    EXPECT_TRUE(isCentred()) << "client area at " << m_rect.x << "," << m_rect.y;
    EXPECT_TRUE(hasFixedWindowHints(*m_probe, m_window, clientSize, windowTimeout));
    EXPECT_TRUE(waitUntil([&] { return m_probe->hasFocusWithin(m_window); }, windowTimeout));

    // Activate put the picture at the box's top-left corner; the rest of the
    // box shows the background.
    std::optional<RgbImage> shot;
    const bool drawn = waitUntil([&] {
        shot = captureScreen(*m_connection, m_rect);
        return shot && near(shot->pixel(10, 20), pictureLeft) && near(shot->pixel(50, 20), pictureRight);
    }, windowTimeout);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(near(shot->pixel(80, 20), pictureRight));
    EXPECT_FALSE(near(shot->pixel(10, 60), pictureLeft));
    EXPECT_EQ(shot->pixel(200, 150), shot->pixel(80, 20));
}

TEST_P(FormsWindowTest, IsActivatedOnceAndItsTimerTicks)
{
    ASSERT_NO_FATAL_FAILURE(launch());

    // At 50 ms a tick; five of them take a quarter of a second, and the bound
    // here is loose on purpose.
    EXPECT_TRUE(waitUntil([&] {
        const auto all = lines();
        return std::count_if(all.begin(), all.end(), isTimer) >= 5;
    }, eventTimeout));
    const auto events = eventLines();
    EXPECT_EQ(std::count(events.begin(), events.end(), "activate"), 1);
}

TEST_P(FormsWindowTest, KeysArriveAsTheCharactersTheyType)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(readyForKeys());
    struct KeyCase {
        const char* keysym;
        std::optional<int> code; // nullopt: a key that types nothing raises no event
    };
    const KeyCase cases[] = {
        {"period", 46}, {"KP_Add", 43}, {"a", 97}, {"Escape", 27}, {"Left", std::nullopt},
        {"slash", 47},  {"minus", 45},  {"plus", 43}, {"comma", 44}, {"asterisk", 42},
    };

    for (const KeyCase& keyCase : cases) {
        SCOPED_TRACE(keyCase.keysym);
        const int from = lineCount();
        ASSERT_TRUE(succeeded(m_input->key(keyCase.keysym)));
        const int marker = sentinel(from);
        ASSERT_GE(marker, 0);
        std::vector<std::string> expected;
        if (keyCase.code)
            expected.push_back("keypress " + std::to_string(*keyCase.code));
        expected.push_back("keypress 122");
        EXPECT_EQ(eventLines(from), expected);
    }
    // Esc is only a character to the layer: the fixture is still there.
    EXPECT_TRUE(m_fixture->isRunning());
}

TEST_P(FormsWindowTest, AClickWithoutMovementGivesNoMouseMove)
{
    // The window opens under the pointer: it enters the window without
    // moving, and the press that follows is no movement either.
    ASSERT_TRUE(succeeded(m_input->moveTo({m_connection->screenSize().width / 2, m_connection->screenSize().height / 2})));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(m_rect.contains(m_connection->pointerPosition().value_or(Point{-1, -1})));
    ASSERT_NO_FATAL_FAILURE(readyForKeys());

    ASSERT_TRUE(succeeded(m_input->click()));
    ASSERT_GE(sentinel(0), 0);

    EXPECT_EQ(eventLines(), (std::vector<std::string>{"activate", "click", "keypress 122"}));
}

TEST_P(FormsWindowTest, TheMovementThatCarriesThePointerInIsOneMouseMove)
{
    // The toolkit takes the pointer through XInput 2, or through the core
    // events when told to leave XInput alone.
    const std::map<std::string, std::optional<std::string>> inputs[] = {{}, {{"QT_XCB_NO_XI2", "1"}}};
    for (const auto& environment : inputs) {
        SCOPED_TRACE(environment.empty() ? "XInput 2" : "core events");
        // The pointer waits in a corner while the window opens, then jumps
        // onto the box in one movement and stays there for a click.
        ASSERT_TRUE(succeeded(m_input->moveTo({1279, 1023})));
        ASSERT_NO_FATAL_FAILURE(launch(environment));
        ASSERT_NO_FATAL_FAILURE(readyForKeys());
        const int from = lineCount();

        ASSERT_TRUE(succeeded(m_input->moveTo(inWindow(150, 100))));
        ASSERT_TRUE(succeeded(m_input->click()));

        ASSERT_GE(sentinel(from), 0);
        EXPECT_EQ(eventLines(from), (std::vector<std::string>{"mousemove 0 0 200.0000 1000.0000", "click", "keypress 122"}));
    }
}

TEST_P(FormsWindowTest, MovementArrivesInTheBoxScale)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(succeeded(m_input->moveTo(inWindow(20, 30))));
    const int from = lineCount();

    ASSERT_TRUE(succeeded(m_input->moveTo(inWindow(150, 100))));

    // X = 2 * 150 - 100, Y = 10 * 100, no button, no shift key.
    EXPECT_TRUE(waitForMove(from, 0, {150, 100})) << testing::PrintToString(eventLines(from));
    const auto last = eventLines(from);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back(), "mousemove 0 0 200.0000 1000.0000");
}

TEST_P(FormsWindowTest, ADoubleClickGivesClickThenDblClick)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(readyForKeys());
    ASSERT_TRUE(succeeded(m_input->moveTo(inWindow(100, 100))));
    ASSERT_TRUE(succeeded(m_input->moveTo(inWindow(120, 110))));
    const int from = sentinel(0) + 1;
    ASSERT_GT(from, 0);

    ASSERT_TRUE(succeeded(m_input->doubleClick()));

    // The second press raises DblClick after the first release's Click, and
    // its own release no further Click.
    ASSERT_GE(sentinel(from), 0);
    EXPECT_EQ(eventLines(from), (std::vector<std::string>{"click", "dblclick", "keypress 122"}));
}

TEST_P(FormsWindowTest, ADragOutsideTheWindowStillReachesTheBox)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(readyForKeys());
    ASSERT_TRUE(succeeded(m_input->moveTo(inWindow(100, 100))));
    const int from = sentinel(0) + 1;
    ASSERT_GT(from, 0);

    // Pressed inside, out past the left edge, down past the bottom, released
    // there. Each movement is awaited before the next, since the toolkit may
    // merge movements that wait in its queue together. The release is tried
    // whatever happened before it, so that no later test starts with the
    // button down.
    const std::vector<Point> path{{-40, 100}, {-40, 243}};
    std::string failure;
    if (const Outcome pressed = m_input->buttonDown(); !pressed)
        failure = pressed.why();
    for (const Point& point : path) {
        if (!failure.empty())
            break;
        if (const Outcome moved = m_input->moveTo(inWindow(point.x, point.y)); !moved)
            failure = moved.why();
        else if (!waitForMove(from, 1, point))
            failure = "no mousemove at " + std::to_string(point.x) + "," + std::to_string(point.y);
    }
    const Outcome released = m_input->buttonUp();
    ASSERT_TRUE(failure.empty()) << failure << "; lines:\n" << testing::PrintToString(eventLines(from));
    ASSERT_TRUE(succeeded(released));
    ASSERT_GE(sentinel(from), 0);

    // Released away from the box: no click.
    const auto events = eventLines(from);
    EXPECT_EQ(std::count(events.begin(), events.end(), "click"), 0) << testing::PrintToString(events);
}

INSTANTIATE_TEST_SUITE_P(Displays, FormsWindowTest, testing::Values(DisplayKind::Bare, DisplayKind::WindowManager),
                         [](const testing::TestParamInfo<DisplayKind>& info) { return displayKindName(info.param); });

} // namespace
