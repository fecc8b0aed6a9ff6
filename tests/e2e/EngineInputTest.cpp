#include "EngineWindowTest.h"

#include "GTestOutcome.h"
#include "Poll.h"

using namespace std::chrono_literals;
using namespace tv::xtest;

namespace tv::e2e {

namespace {

// With 500 ms ticks a run that stands has missed three ticks after the
// first of these, two after the second.
constexpr auto standsFor = 1600ms;
constexpr auto standsAgainFor = 1100ms;
// With 1 ms ticks a run that stands has missed hundreds of ticks after this.
constexpr auto standsForAtFullSpeed = 300ms;

int step(int slot, int frames) { return FrameTable::stepped(slot, frames); }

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

    // Whether the slots change at full speed: 1 ms ticks show a new slot at
    // nearly every look. With 500 ms ticks no more than four could show in
    // the time allowed, so the bound is loose on purpose.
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

INSTANTIATE_TEST_SUITE_P(Displays, EngineInputTest, testing::Values(DisplayKind::Bare, DisplayKind::WindowManager),
                         [](const testing::TestParamInfo<DisplayKind>& info) { return displayKindName(info.param); });

} // namespace

} // namespace tv::e2e
