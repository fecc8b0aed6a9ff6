#include "EngineWindowTest.h"

#include "GTestOutcome.h"
#include "Poll.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using namespace tv::xtest;

namespace tv::e2e {

namespace {

// With 500 ms ticks a run that stands has missed three ticks after the
// first of these, two after the second.
constexpr auto standsFor = 1600ms;
constexpr auto standsAgainFor = 1100ms;
// At full speed, one tick per refresh of the screen, a run that stands has
// missed some eighteen ticks after this.
constexpr auto standsForAtFullSpeed = 300ms;
// Time for a key to reach the program and its tick to pass.
constexpr auto settles = 200ms;
constexpr auto watchedFor = 2s;

int step(int slot, int frames) { return FrameTable::stepped(slot, frames); }

// The screen's refresh rate as the program takes it: 60 Hz where the screen
// reports none, as Xvfb does.
double refreshHz(const XConnection& connection)
{
    const double hz = connection.refreshRateHz();
    return hz > 0.0 ? hz : 60.0;
}

// Whether the looks show the drawing turning one way, one frame per refresh:
// each change of frame a step of one in `direction` (+1 forwards, -1
// backwards), or of two or three where looks missed a frame, and at least
// 0.8 frames a refresh all told. Where the harness itself was held up between
// two looks, a longer step is allowed as far as the refreshes that passed
// explain it; a gap so long that the step's direction can no longer be told
// is left out. Frames that no look saw still count in the steps, so a slow
// look misses nothing of the pace.
testing::AssertionResult turnsOneFramePerRefresh(const std::vector<FrameLook>& looks, int direction, double hz)
{
    if (looks.size() < 2)
        return testing::AssertionFailure() << looks.size() << " frames recognised";
    std::map<int, int> steps; // signed step in frames: how often seen
    int frames = 0;
    int leftOut = 0;
    double seconds = 0.0;
    bool wrongStep = false;
    for (std::size_t i = 1; i < looks.size(); ++i) {
        const double gap = std::chrono::duration<double>(looks[i].at - looks[i - 1].at).count();
        const double refreshes = gap * hz;
        if (refreshes >= FrameTable::slotCount / 2 - 1) {
            ++leftOut;
            continue;
        }
        seconds += gap;
        const int forwards = (looks[i].slot - looks[i - 1].slot + FrameTable::slotCount) % FrameTable::slotCount;
        if (forwards == 0)
            continue;
        const int signedStep = forwards <= FrameTable::slotCount / 2 ? forwards : forwards - FrameTable::slotCount;
        ++steps[signedStep];
        const int onward = signedStep * direction;
        const int longest = std::max(3, static_cast<int>(std::ceil(refreshes)) + 1);
        if (onward < 1 || onward > longest)
            wrongStep = true;
        else
            frames += onward;
    }
    const double perSecond = seconds > 0.0 ? frames / seconds : 0.0;
    testing::Message detail;
    detail << looks.size() << " looks in " << seconds << " s (" << leftOut << " long gaps left out); steps (frames: times):";
    for (const auto& [size, count] : steps)
        detail << " " << size << ": " << count;
    detail << "; " << perSecond << " frames a second, screen at " << hz << " Hz";
    if (wrongStep || perSecond < 0.8 * hz)
        return testing::AssertionFailure() << detail;
    return testing::AssertionSuccess() << detail;
}

// The keys and the mouse drive the run; the tests watch the frames it shows.
class EngineInputTest : public EngineWindowTest {
protected:
    // Launches the program and waits for its first frame: the run is going
    // forwards at 500 ms a tick.
    void launchRunning()
    {
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_NO_FATAL_FAILURE(readyForKeys());
        ASSERT_TRUE(waitForSlotOtherThan(FrameTable::background, 10s)) << "no frame ever shown";
    }

    // Whether the slots change at full speed: a tick per refresh of the
    // screen shows some ninety slots in the time allowed. With 500 ms ticks
    // no more than four could show, so the bound is loose on purpose.
    testing::AssertionResult runsFast() const
    {
        const auto seen = watchChanges(6, 1500ms);
        if (seen.size() > 6)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "only " << testing::PrintToString(seen) << " in 1.5 s";
    }
};

TEST_P(EngineInputTest, KeysStopStepAndTurnTheRun)
{
    ASSERT_NO_FATAL_FAILURE(launchRunning());
    // Typed just after a tick, a key has nearly the whole period to arrive
    // before the next one.
    const auto shown = look();
    ASSERT_TRUE(shown);
    const auto justTicked = waitForSlotOtherThan(*shown, 2s);
    ASSERT_TRUE(justTicked);

    // "." while running: the next tick steps one frame and the run stands.
    // Should the key land after a tick that was due, the run takes that step
    // of its own first.
    ASSERT_TRUE(succeeded(m_input->key("period")));
    const int p = *justTicked;
    auto seen = watchStepsThenStill(p, standsFor, 6s);
    EXPECT_TRUE(seen == (std::vector<int>{p, step(p, 1)}) || seen == (std::vector<int>{p, step(p, 1), step(p, 2)}))
        << testing::PrintToString(seen);
    ASSERT_FALSE(seen.empty());
    const int standing = seen.back();

    // Standing, each "." steps one frame forwards and each "/" one back.
    ASSERT_TRUE(succeeded(m_input->key("period")));
    EXPECT_EQ(watchStepsThenStill(standing, standsAgainFor, 4s), (std::vector<int>{standing, step(standing, 1)}));
    ASSERT_TRUE(succeeded(m_input->key("slash")));
    EXPECT_EQ(watchStepsThenStill(step(standing, 1), standsAgainFor, 4s), (std::vector<int>{step(standing, 1), standing}));

    // "-" runs backwards: two frames back on its tick, then one a tick.
    ASSERT_TRUE(succeeded(m_input->key("minus")));
    seen = watchChanges(3, 4s, standing);
    EXPECT_EQ(seen, (std::vector<int>{standing, step(standing, -2), step(standing, -3), step(standing, -4)}));
    ASSERT_FALSE(seen.empty());

    // "+" turns it forwards: two frames on on its tick, then one a tick. The
    // key goes just after a tick again, and may yet meet one more step back.
    const int q = seen.back();
    ASSERT_TRUE(succeeded(m_input->key("plus")));
    seen = watchChanges(3, 4s, q);
    EXPECT_TRUE(seen == (std::vector<int>{q, step(q, 2), step(q, 3), step(q, 4)})
                || seen == (std::vector<int>{q, step(q, -1), step(q, 1), step(q, 2)}))
        << testing::PrintToString(seen);

    // Esc ends the program.
    ASSERT_TRUE(succeeded(m_input->key("Escape")));
    const auto status = m_program->waitForExit(5s);
    ASSERT_TRUE(status) << "still running after Esc";
    EXPECT_TRUE(status->exitedWith(0)) << status->describe() << "\n" << m_program->errors();
}

TEST_P(EngineInputTest, OneMovementOntoTheDrawingSpeedsTheRunUp)
{
    ASSERT_NO_FATAL_FAILURE(launchRunning());
    const Rect client = clientRect().value_or(Rect{});

    // From the corner onto the drawing in one movement, then still: that
    // movement alone sets the ticks to 1 ms.
    ASSERT_TRUE(succeeded(m_input->moveTo(client.center())));

    EXPECT_TRUE(runsFast());
}

TEST_P(EngineInputTest, TheMouseSpeedsTheRunUpAndStepsItInManualMode)
{
    ASSERT_NO_FATAL_FAILURE(launchRunning());
    const Rect client = clientRect().value_or(Rect{});

    // Any movement over the window sets the ticks to 1 ms.
    ASSERT_TRUE(succeeded(m_input->moveTo(client.center())));
    ASSERT_TRUE(moveBy(1, 1));
    EXPECT_TRUE(runsFast());

    // A click turns manual mode on and the run goes on as it was.
    ASSERT_TRUE(succeeded(m_input->click()));
    EXPECT_TRUE(runsFast());

    // A movement right asks for one step forwards: the run stops after at
    // most one more step, and each further movement right steps it one
    // frame forwards, each movement left one back.
    ASSERT_TRUE(moveBy(5, 0));
    const auto stopped = watchUntilStill(standsForAtFullSpeed, 3s);
    ASSERT_FALSE(stopped.empty());
    int standing = stopped.back();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "movement right " << i + 1);
        ASSERT_TRUE(moveBy(5, 0));
        EXPECT_EQ(watchStepsThenStill(standing, standsForAtFullSpeed, 3s), (std::vector<int>{standing, step(standing, 1)}));
        standing = step(standing, 1);
    }
    ASSERT_TRUE(moveBy(-5, 0));
    EXPECT_EQ(watchStepsThenStill(standing, standsForAtFullSpeed, 3s), (std::vector<int>{standing, step(standing, -1)}));

    // A second click puts back the run that the first one found.
    ASSERT_TRUE(succeeded(m_input->click()));
    EXPECT_TRUE(runsFast());
}

TEST_P(EngineInputTest, AtFullSpeedTheDrawingTurnsOneFramePerRefresh)
{
    ASSERT_NO_FATAL_FAILURE(launchRunning());
    const double hz = refreshHz(*m_connection);

    // Any movement over the window sets the ticks to 1 ms: as fast as the
    // screen shows them.
    const Rect client = clientRect().value_or(Rect{});
    ASSERT_TRUE(succeeded(m_input->moveTo(client.center())));
    ASSERT_TRUE(moveBy(1, 1));
    std::this_thread::sleep_for(settles);
    EXPECT_TRUE(turnsOneFramePerRefresh(lookFor(watchedFor), +1, hz)) << "forwards after the pointer came in";

    ASSERT_TRUE(succeeded(m_input->key("minus")));
    std::this_thread::sleep_for(settles);
    EXPECT_TRUE(turnsOneFramePerRefresh(lookFor(watchedFor), -1, hz)) << "backwards after \"-\"";

    ASSERT_TRUE(succeeded(m_input->key("comma")));
    std::this_thread::sleep_for(settles);
    EXPECT_TRUE(turnsOneFramePerRefresh(lookFor(watchedFor), +1, hz)) << "forwards again after \",\"";
}

INSTANTIATE_TEST_SUITE_P(Displays, EngineInputTest, testing::Values(DisplayKind::Bare, DisplayKind::WindowManager),
                         [](const testing::TestParamInfo<DisplayKind>& info) { return displayKindName(info.param); });

} // namespace

} // namespace tv::e2e
