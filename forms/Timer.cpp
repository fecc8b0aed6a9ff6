/*
 * Wraps a non-blocking monotonic timerfd that the event loop watches through a socket notifier.
 * Reading it gives the count of elapsed periods, which becomes a single onTimer call through
 * Runtime's dispatch. The interval and the minimum period both feed period(), and arm reprograms
 * the fd with that period as both first wait and repeat, so a zero period stops it.
 */
#include "Timer.h"

#include "Runtime.h"
#include "RuntimeError.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <sys/timerfd.h>
#include <unistd.h>

namespace forms {

Timer::Timer(QObject* parent)
    : QObject(parent)
{
    m_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0)
        throw RuntimeError(51, std::string("Internal error: timerfd_create: ") + std::strerror(errno));
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { onReadable(); });
}

Timer::~Timer()
{
    // The notifier goes first, so it never watches a closed descriptor.
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void Timer::setIntervalMs(std::int32_t intervalMs)
{
    if (intervalMs < 0)
        throw RuntimeError::invalidPropertyValue();
    // An unchanged value returns before arm, keeping the running wait.
    if (intervalMs == m_intervalMs)
        return;
    m_intervalMs = intervalMs;
    arm();
}

void Timer::setMinimumPeriod(std::chrono::nanoseconds minimum)
{
    std::chrono::nanoseconds before = period();
    // A negative minimum is clamped to zero.
    m_minimumPeriod = std::max(minimum, std::chrono::nanoseconds { 0 });
    if (period() != before)
        arm();
}

std::chrono::nanoseconds Timer::period() const
{
    if (m_intervalMs == 0)
        return std::chrono::nanoseconds { 0 };
    // For example, a 5 ms interval under a 16.67 ms minimum gives 16.67 ms; a 40 ms interval stays
    // 40 ms.
    return std::max<std::chrono::nanoseconds>(std::chrono::milliseconds { m_intervalMs }, m_minimumPeriod);
}

void Timer::arm()
{
    const std::chrono::nanoseconds wait = period();
    // Split into whole seconds and the nanosecond rest: 1500 ms gives 1 s and 500,000,000 ns.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
    itimerspec setting {};
    setting.it_interval.tv_sec = static_cast<time_t>(seconds.count());
    setting.it_interval.tv_nsec = static_cast<long>((wait - seconds).count());
    // Setting the timer also clears the periods counted under the old
    // interval; all zero disarms it.
    setting.it_value = setting.it_interval;
    if (timerfd_settime(m_fd, 0, &setting, nullptr) != 0)
        throw RuntimeError(51, std::string("Internal error: timerfd_settime: ") + std::strerror(errno));
}

void Timer::onReadable()
{
    std::uint64_t expirations = 0;
    if (::read(m_fd, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations) || expirations == 0)
        return;
    // Through dispatch, a tick after the program has ended runs nothing.
    if (onTimer)
        Runtime::instance().dispatch(onTimer);
}

} // namespace forms
