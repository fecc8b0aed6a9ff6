/*
 * Wraps the window timer's handler so that each tick is stamped, run, then tallied by afterTick,
 * which collects ticks, picture changes, late ticks and gaps for the current span. A span is
 * printed once a second has passed, and is restarted unprinted when the interval changes; paints
 * come from a PaintCounter on Picture1, zeroed at each start.
 */
#include "TickCounter.h"

#include "ProbeClock.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

constexpr std::int64_t spanNs = 1'000'000'000;

// The gap below which the given fraction of the sorted gaps lie, in ms.
double percentileMs(const std::vector<std::int64_t>& sorted, double fraction)
{
    if (sorted.empty())
        return 0.0;
    // Nearest rank with rounding: for 200 gaps and fraction 0.99 the index is 0.99*199+0.5 =
    // 197.51, so sorted[197]; fraction 1.0 gives the maximum.
    auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
    return static_cast<double>(sorted[index]) / 1e6;
}

} // namespace

TickCounter::TickCounter(Drovik_Radial_tilting& window)
    : m_window(window)
    , m_paints(new PaintCounter(window.Picture1))
{
    std::function<void()> tick = std::move(window.Timer1.onTimer);
    window.Timer1.onTimer = [this, tick] {
        // Stamped as the tick comes, before the paint it causes.
        std::int64_t now = monotonicNs();
        forms::PictureRef before = m_window.Picture1.picture();
        tick();
        afterTick(now, before);
    };
}

void TickCounter::startSpan(std::int64_t nowNs)
{
    m_spanIntervalMs = m_window.Timer1.intervalMs();
    m_spanStartNs = nowNs;
    m_ticks = 0;
    m_changes = 0;
    m_late = 0;
    m_gapsNs.clear();
    m_paints->take();
}

void TickCounter::printSpan(std::int64_t nowNs)
{
    std::sort(m_gapsNs.begin(), m_gapsNs.end());
    std::printf("span interval_ms=%d period_ms=%.3f start_ns=%lld end_ns=%lld seconds=%.6f ticks=%d changes=%d paints=%d late=%d "
                "gap_p1_ms=%.3f gap_p50_ms=%.3f gap_p99_ms=%.3f max_gap_ms=%.3f\n",
        m_spanIntervalMs, static_cast<double>(m_window.Timer1.period().count()) / 1e6, static_cast<long long>(m_spanStartNs),
        static_cast<long long>(nowNs), static_cast<double>(nowNs - m_spanStartNs) / 1e9, m_ticks, m_changes, m_paints->count(), m_late,
        percentileMs(m_gapsNs, 0.01), percentileMs(m_gapsNs, 0.5), percentileMs(m_gapsNs, 0.99), percentileMs(m_gapsNs, 1.0));
    std::fflush(stdout);
}

void TickCounter::afterTick(std::int64_t tickNs, const forms::PictureRef& before)
{
    std::int64_t gap = tickNs - std::exchange(m_lastTickNs, tickNs);
    if (m_window.Timer1.intervalMs() != m_spanIntervalMs) {
        // The gap before this tick belongs to the old interval.
        startSpan(tickNs);
        gap = 0;
    } else if (tickNs - m_spanStartNs >= spanNs) {
        printSpan(tickNs);
        startSpan(tickNs);
    }
    if (gap > 0)
        m_gapsNs.push_back(gap);
    // More than one and a half periods, tested in integers: with a 16.667 ms period, 26 ms gives
    // 52,000,000 > 50,001,000 and is late; 24 ms is not.
    if (gap * 2 > m_window.Timer1.period().count() * 3)
        ++m_late;
    ++m_ticks;
    // References are compared, so a tick that hands over the same picture is no change.
    if (m_window.Picture1.picture() != before)
        ++m_changes;
}
