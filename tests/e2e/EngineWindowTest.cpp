#include "EngineWindowTest.h"

#include "FixedWindowHints.h"
#include "GTestOutcome.h"
#include "Poll.h"
#include "RgbImage.h"
#include "ScreenCapture.h"

#include <cstdlib>
#include <filesystem>

using namespace std::chrono_literals;
using namespace tv::xtest;

namespace tv::e2e {

namespace {

constexpr auto windowTimeout = 10s;

const std::string engineTitle
    = "               Tilting Valve                                  Use: Mouse , . / ESC to Quit";
constexpr Size engineClientSize{400, 720};

} // namespace

void EngineWindowTest::SetUpTestSuite()
{
    if (s_frames || !s_framesError.empty())
        return;
    FramesLoaded loaded = FrameTable::load(TV_FRAMES_DIR);
    s_frames = std::move(loaded.table);
    s_framesError = loaded.error;
}

void EngineWindowTest::SetUp()
{
    // The pointer parked in the corner keeps the ticks at 500 ms: a pointer
    // resting where the window opens would not count as a movement either,
    // but the corner keeps it clear of the window all the same.
    DisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(s_frames) << s_framesError;
}

void EngineWindowTest::launch(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), TV_PROGRAM_TILTING_VALVE);
    auto launched = ChildProcess::launch(qtProgramOn(m_connection->name(), std::move(arguments)));
    ASSERT_TRUE(launched.process) << launched.error;
    m_program = std::move(launched.process);
    const auto window = m_probe->findByPid(m_program->pid(), windowTimeout);
    ASSERT_TRUE(window) << "no window; stderr:\n" << m_program->errors();
    m_window = *window;
}

void EngineWindowTest::readyForKeys()
{
    ASSERT_TRUE(waitUntil([&] { return m_probe->hasFocusWithin(m_window); }, windowTimeout))
        << "the window never had the focus";
}

std::optional<Rect> EngineWindowTest::outerRect() const
{
    if (GetParam() == DisplayKind::Bare)
        return clientRect();
    return m_probe->frameRect(m_window);
}

bool EngineWindowTest::isCentred() const
{
    const auto outer = outerRect();
    const Size screen = m_connection->screenSize();
    return outer && std::abs(outer->x - (screen.width - outer->width) / 2) <= 1
        && std::abs(outer->y - (screen.height - outer->height) / 2) <= 1;
}

std::optional<int> EngineWindowTest::look() const
{
    // Read afresh each time: under a window manager the window may still
    // move into the middle once its frame is known.
    const auto rect = clientRect();
    if (!rect)
        return std::nullopt;
    const auto shot = captureScreen(*m_connection, *rect);
    if (!shot)
        return std::nullopt;
    return frames().identify(*shot);
}

std::optional<int> EngineWindowTest::waitForSlotOtherThan(int slot, std::chrono::milliseconds timeout) const
{
    return waitForValue([&]() -> std::optional<int> {
        const auto shown = look();
        return shown && *shown != slot ? shown : std::nullopt;
    }, timeout, 5ms);
}

std::vector<int> EngineWindowTest::watchChanges(int changes, std::chrono::milliseconds timeout,
                                               std::optional<int> start) const
{
    std::vector<int> seen;
    if (start)
        seen.push_back(*start);
    waitUntil([&] {
        const auto shown = look();
        if (shown && (seen.empty() || seen.back() != *shown))
            seen.push_back(*shown);
        return std::ssize(seen) > changes;
    }, timeout, 5ms);
    return seen;
}

std::vector<int> EngineWindowTest::watchStepsThenStill(int start, std::chrono::milliseconds still,
                                                       std::chrono::milliseconds timeout) const
{
    return watch(start, still, timeout);
}

std::vector<int> EngineWindowTest::watchUntilStill(std::chrono::milliseconds still,
                                                   std::chrono::milliseconds timeout) const
{
    return watch(std::nullopt, still, timeout);
}

std::vector<int> EngineWindowTest::watch(std::optional<int> start, std::chrono::milliseconds still,
                                         std::chrono::milliseconds timeout) const
{
    std::vector<int> seen;
    if (start)
        seen.push_back(*start);
    // A known start only counts once something has changed: a busy machine
    // may hold the step back for longer than `still`.
    const std::size_t enough = start ? 2 : 1;
    auto since = std::chrono::steady_clock::now();
    waitUntil([&] {
        const auto shown = look();
        const auto now = std::chrono::steady_clock::now();
        if (shown && (seen.empty() || seen.back() != *shown)) {
            seen.push_back(*shown);
            since = now;
        }
        return seen.size() >= enough && now - since >= still;
    }, timeout, 5ms);
    return seen;
}

std::vector<FrameLook> EngineWindowTest::lookFor(std::chrono::milliseconds span) const
{
    std::vector<FrameLook> looks;
    const auto start = std::chrono::steady_clock::now();
    for (auto now = start; now - start < span; now = std::chrono::steady_clock::now()) {
        if (const auto shown = look(); shown && *shown != FrameTable::background)
            looks.push_back({now - start, *shown});
    }
    return looks;
}

testing::AssertionResult EngineWindowTest::moveBy(int dx, int dy) const
{
    const auto at = m_connection->pointerPosition();
    if (!at)
        return testing::AssertionFailure() << "the pointer's position is unknown";
    return succeeded(m_input->moveTo({at->x + dx, at->y + dy}));
}

namespace {

TEST_P(EngineWindowTest, DescribesItselfAsTheEngineWindow)
{
    ASSERT_NO_FATAL_FAILURE(launch());

    EXPECT_EQ(m_probe->title(m_window), engineTitle);
    EXPECT_EQ(engineTitle.size(), 90u);
    EXPECT_EQ(clientRect().value_or(Rect{}).size(), engineClientSize);
    EXPECT_TRUE(hasFixedWindowHints(*m_probe, m_window, engineClientSize, windowTimeout));
    EXPECT_TRUE(waitUntil([&] { return isCentred(); }, windowTimeout))
        << "outer rectangle at " << outerRect().value_or(Rect{}).x << "," << outerRect().value_or(Rect{}).y;
    EXPECT_TRUE(waitUntil([&] { return m_probe->hasFocusWithin(m_window); }, windowTimeout))
        << "the window never had the focus";

    // A picture of the first frame on show, for people to look at.
    ASSERT_TRUE(waitForSlotOtherThan(FrameTable::background, windowTimeout));
    const auto shot = captureScreen(*m_connection, clientRect().value_or(Rect{}));
    ASSERT_TRUE(shot);
    const auto path = std::filesystem::path(TV_E2E_OUTPUT_DIR) / ("tilting-valve-" + displayKindName(GetParam()) + ".png");
    EXPECT_TRUE(shot->savePng(path.string())) << path;
}

TEST_P(EngineWindowTest, TakesNoCommandLine)
{
    // The toolkit's own options would retitle, resize or move the window, or
    // take it to another platform or display: every argument is ignored.
    ASSERT_NO_FATAL_FAILURE(launch({"-qwindowtitle", "Hello", "-geometry", "200x100+0+0", "-platform", "offscreen",
                                    "-display", ":999", "-reverse", "anything else"}));

    EXPECT_EQ(m_probe->title(m_window), engineTitle);
    EXPECT_EQ(clientRect().value_or(Rect{}).size(), engineClientSize);
    EXPECT_TRUE(waitUntil([&] { return isCentred(); }, windowTimeout));
}

TEST_P(EngineWindowTest, AWindowDestroyedByAnotherProgramEndsIt)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForSlotOtherThan(FrameTable::background, windowTimeout));

    ASSERT_TRUE(succeeded(m_input->run({"windowclose", std::to_string(m_window)})));

    // As when the window manager closes it: the program ends with status 0.
    const auto status = m_program->waitForExit(1s);
    ASSERT_TRUE(status) << "still running a second after its window was destroyed";
    EXPECT_TRUE(status->exitedWith(0)) << status->describe() << "\n" << m_program->errors();
}

TEST_P(EngineWindowTest, StartsBlankThenShowsTheNextFrameAtEachTick)
{
    ASSERT_NO_FATAL_FAILURE(launch());

    // Nothing until the first tick, 500 ms after start-up; then slot 2 and
    // one slot on at every tick. Captures come far faster than the ticks, so
    // no slot can pass unseen.
    const auto seen = watchChanges(4, 6s);

    EXPECT_EQ(seen, (std::vector<int>{FrameTable::background, 2, 3, 4, 5}));
}

TEST_P(EngineWindowTest, APointerRestingWhereTheWindowOpensIsNoMovement)
{
    // The window opens under the pointer, which enters it without moving:
    // the ticks stay at 500 ms, and every slot still shows in turn.
    const Size screen = m_connection->screenSize();
    ASSERT_TRUE(succeeded(m_input->moveTo({screen.width / 2, screen.height / 2})));
    ASSERT_NO_FATAL_FAILURE(launch());

    const auto seen = watchChanges(2, 6s);

    EXPECT_EQ(seen, (std::vector<int>{FrameTable::background, 2, 3}));
    EXPECT_TRUE(clientRect().value_or(Rect{}).contains(m_connection->pointerPosition().value_or(Point{-1, -1})));
}

TEST_P(EngineWindowTest, ADoubleClickEndsTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForSlotOtherThan(FrameTable::background, windowTimeout));
    const Rect client = clientRect().value_or(Rect{});
    ASSERT_TRUE(succeeded(m_input->moveTo(client.center())));

    ASSERT_TRUE(succeeded(m_input->doubleClick()));

    const auto status = m_program->waitForExit(5s);
    ASSERT_TRUE(status) << "still running after a double-click";
    EXPECT_TRUE(status->exitedWith(0)) << status->describe() << "\n" << m_program->errors();
}

INSTANTIATE_TEST_SUITE_P(Displays, EngineWindowTest, testing::Values(DisplayKind::Bare, DisplayKind::WindowManager),
                         [](const testing::TestParamInfo<DisplayKind>& info) { return displayKindName(info.param); });

} // namespace

} // namespace tv::e2e
