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
        // event. Returns how long after the second setting it came.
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
