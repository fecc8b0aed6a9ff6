#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace forms {

// A timer that fires every intervalMs milliseconds on an absolute monotonic
// clock (a timerfd watched by the event loop). However late the loop comes
// round, it raises one event for all the periods that elapsed: there is never
// a backlog.
//
// It never fires faster than its minimum period, which the window sets to one
// refresh of its screen: a tick that no screen shows is a tick nobody sees.
// An interval shorter than that gives one event per minimum period; a longer
// one keeps its exact timing.
//
// Setting the interval it already has keeps the running wait; a new value
// starts the wait afresh, also where both give the same period; 0 stops the
// events; a negative value is refused with an invalid-property-value run-time
// error.
class Timer : public QObject {
public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    std::int32_t intervalMs() const { return m_intervalMs; }
    void setIntervalMs(std::int32_t intervalMs);

    // A change that alters the period starts the wait afresh.
    void setMinimumPeriod(std::chrono::nanoseconds minimum);
    std::chrono::nanoseconds minimumPeriod() const { return m_minimumPeriod; }

    // The time between two events; zero while stopped.
    std::chrono::nanoseconds period() const;

    std::function<void()> onTimer;

private:
    void arm();
    void onReadable();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::int32_t m_intervalMs = 0;
    std::chrono::nanoseconds m_minimumPeriod { 0 };
};

} // namespace forms
