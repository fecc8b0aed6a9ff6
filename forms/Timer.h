#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace forms {

// A timer that fires every intervalMs milliseconds on an absolute monotonic
// clock (a timerfd watched by the event loop), so that 1 ms really gives about
// a thousand events a second. However late the loop comes round, it raises
// one event for all the periods that elapsed: there is never a backlog.
//
// Setting the interval it already has keeps the running wait; a new value
// starts the wait afresh; 0 stops the events; a negative value is refused
// with an invalid-property-value run-time error.
class Timer : public QObject {
public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    std::int32_t intervalMs() const { return m_intervalMs; }
    void setIntervalMs(std::int32_t intervalMs);

    std::function<void()> onTimer;

private:
    void arm();
    void onReadable();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::int32_t m_intervalMs = 0;
};

} // namespace forms
