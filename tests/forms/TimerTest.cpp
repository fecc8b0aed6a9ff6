#include "RuntimeError.h"
#include "Timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>

namespace forms {
namespace {

    using namespace std::chrono_literals;

    // Runs the event loop until a handler quits it. The guard only keeps a
    // timer that never fires from hanging the test; no check depends on it.
    class TimerTest : public testing::Test {
    protected:
        TimerTest()
        {
            m_guard.setSingleShot(true);
            QObject::connect(&m_guard, &QTimer::timeout, &m_loop, &QEventLoop::quit);
        }

        void runLoop(std::chrono::milliseconds guard = 5s)
        {
            m_guard.start(guard);
            m_loop.exec();
            m_guard.stop();
        }

        void quit() { m_loop.quit(); }

        std::chrono::nanoseconds sinceStart() const { return std::chrono::nanoseconds(m_clock.nsecsElapsed()); }

        // Arms `intervalMs`, lets `stall` pass with the loop not running, so
        // that nothing can fire, then sets `secondMs` and waits for the first
        // event. Returns how long after the second setting it came. The
        // timer's minimum period stays as the test set it.
        std::optional<std::chrono::nanoseconds> firstEventAfterResetting(std::int32_t intervalMs, std::chrono::milliseconds stall, std::int32_t secondMs)
        {
            std::optional<std::chrono::nanoseconds> firstAt;
            m_timer.onTimer = [&] {
                if (!firstAt)
                    firstAt = sinceStart();
                quit();
            };
            m_clock.start();
            m_timer.setIntervalMs(intervalMs);
            std::this_thread::sleep_for(stall);
            // Read before the call, so that a wait started by it cannot end
            // sooner than resetAt + secondMs.
            std::chrono::nanoseconds resetAt = sinceStart();
            m_timer.setIntervalMs(secondMs);
            runLoop();
            m_timer.setIntervalMs(0);
            m_timer.onTimer = {};
            if (!firstAt)
                return std::nullopt;
            return *firstAt - resetAt;
        }

        // Runs the loop for `span` and returns when the first event came
        // and when the run ended, both since the clock was started, and how
        // many events came.
        struct Run {
            std::optional<std::chrono::nanoseconds> first;
            std::chrono::nanoseconds end { 0 };
            int count = 0;
        };
        Run runFor(std::chrono::milliseconds span)
        {
            Run run;
            m_timer.onTimer = [&] {
                if (!run.first)
                    run.first = sinceStart();
                ++run.count;
            };
            runLoop(span);
            run.end = sinceStart();
            m_timer.onTimer = {};
            return run;
        }

        Timer m_timer;
        QEventLoop m_loop;
        QTimer m_guard;
        QElapsedTimer m_clock;
    };

    TEST_F(TimerTest, FiresRepeatedlyAndZeroStopsIt)
    {
        int count = 0;
        m_timer.onTimer = [&] {
            if (++count == 3)
                quit();
        };
        m_timer.setIntervalMs(5);
        runLoop();
        ASSERT_GE(count, 3);

        m_timer.setIntervalMs(0);
        EXPECT_EQ(m_timer.intervalMs(), 0);
        const int whenStopped = count;
        runLoop(60ms); // ends by the guard: nothing may fire any more
        EXPECT_EQ(count, whenStopped);
    }

    TEST_F(TimerTest, NegativeIntervalIsRefusedAndKeepsTheTimerRunning)
    {
        int count = 0;
        m_timer.setIntervalMs(5);
        std::optional<int> error;
        try {
            m_timer.setIntervalMs(-1);
        } catch (const RuntimeError& e) {
            error = e.number();
        }
        EXPECT_EQ(error, 380);
        EXPECT_EQ(m_timer.intervalMs(), 5);

        m_timer.onTimer = [&] {
            ++count;
            quit();
        };
        runLoop();
        EXPECT_GE(count, 1);
    }

    TEST_F(TimerTest, SettingTheSameIntervalKeepsTheRunningWait)
    {
        auto after = firstEventAfterResetting(400, 200ms, 400);
        ASSERT_TRUE(after.has_value()) << "the timer never fired";
        // The kept wait ends some 200 ms after the second setting; one started
        // afresh could not end before 400 ms. Loose on purpose: only a loop
        // more than 200 ms late could blur the two.
        EXPECT_LT(*after, 400ms) << "the second setting restarted the wait";
    }

    TEST_F(TimerTest, SettingANewIntervalStartsTheWaitAfresh)
    {
        auto after = firstEventAfterResetting(400, 200ms, 300);
        ASSERT_TRUE(after.has_value()) << "the timer never fired";
        // The old wait would have ended some 200 ms after the second setting,
        // the new period counted from the first setting some 100 ms after; a
        // timer never fires early, so this bound holds under any load.
        EXPECT_GE(*after, 300ms);
    }

    TEST_F(TimerTest, TheMinimumPeriodIsAFloorThatLongerIntervalsKeepExactly)
    {
        struct Case {
            std::int32_t intervalMs;
            std::chrono::nanoseconds period;
        };
        // One refresh of a 60 Hz screen: not a whole number of milliseconds.
        const std::chrono::nanoseconds refresh = 16'666'667ns;
        const Case cases[] = {
            { 0, 0ns },
            { 1, refresh },
            { 16, refresh },
            { 17, 17ms },
            { 500, 500ms },
        };
        m_timer.setMinimumPeriod(refresh);
        for (const Case& c : cases) {
            m_timer.setIntervalMs(c.intervalMs);
            EXPECT_EQ(m_timer.period(), c.period) << "interval " << c.intervalMs << " ms";
        }
        m_timer.setMinimumPeriod(20ms);
        m_timer.setIntervalMs(20);
        EXPECT_EQ(m_timer.period(), 20ms) << "an interval equal to the floor";
        m_timer.setIntervalMs(0);
    }

    TEST_F(TimerTest, TicksComeNoFasterThanTheFloorAndLongerIntervalsKeepTheirOwn)
    {
        struct Case {
            std::int32_t intervalMs;
            std::chrono::milliseconds period;
        };
        const Case cases[] = { { 1, 100ms }, { 100, 100ms }, { 150, 150ms } };
        constexpr auto span = 420ms;
        m_timer.setMinimumPeriod(100ms);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "interval " << c.intervalMs << " ms");
            m_clock.start();
            m_timer.setIntervalMs(c.intervalMs);
            Run run = runFor(span);
            m_timer.setIntervalMs(0);
            // A timer never fires early, so these bounds hold under any load;
            // 1 ms ticks would give hundreds.
            ASSERT_TRUE(run.first.has_value()) << "the timer never fired";
            EXPECT_GE(*run.first, c.period);
            EXPECT_LE(run.count, run.end / c.period);
        }
    }

    TEST_F(TimerTest, ARunningTimerFollowsANewFloor)
    {
        m_timer.setIntervalMs(1);
        m_clock.start();
        m_timer.setMinimumPeriod(100ms);
        Run run = runFor(350ms);
        m_timer.setIntervalMs(0);
        ASSERT_TRUE(run.first.has_value()) << "the timer never fired";
        EXPECT_GE(*run.first, 100ms);
        EXPECT_LE(run.count, run.end / 100ms);
    }

    TEST_F(TimerTest, UnderTheFloorTheSameIntervalKeepsTheWaitAndANewOneRestartsIt)
    {
        // Both intervals lie under the floor, so both give the same period;
        // only the rule for a repeated value tells them apart.
        m_timer.setMinimumPeriod(400ms);
        auto kept = firstEventAfterResetting(1, 200ms, 1);
        ASSERT_TRUE(kept.has_value()) << "the timer never fired";
        // Loose on purpose, as in SettingTheSameIntervalKeepsTheRunningWait.
        EXPECT_LT(*kept, 400ms) << "the same interval restarted the wait";

        auto restarted = firstEventAfterResetting(1, 200ms, 2);
        ASSERT_TRUE(restarted.has_value()) << "the timer never fired";
        EXPECT_GE(*restarted, 400ms) << "a new interval kept the old wait";
    }

    TEST_F(TimerTest, AStalledLoopGetsOneEventNotABacklog)
    {
        int count = 0;
        m_timer.onTimer = [&] { ++count; };
        m_timer.setIntervalMs(1);
        std::this_thread::sleep_for(30ms); // some thirty periods pass unserved

        QElapsedTimer guard;
        guard.start();
        while (count == 0 && guard.elapsed() < 5000)
            QCoreApplication::processEvents();
        EXPECT_EQ(count, 1);
    }

} // namespace
} // namespace forms
