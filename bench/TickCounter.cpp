#include "TickCounter.h"

#include "ProbeClock.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

constexpr std::int64_t spanNs = 1'000'000'000;

} // namespace

TickCounter::TickCounter(Drovik_Radial_tilting& window)
    : m_window(window)
    , m_paints(new PaintCounter(window.Picture1))
{
    std::function<void()> tick = std::move(window.Timer1.onTimer);
    window.Timer1.onTimer = [this, tick] {
        forms::PictureRef before = m_window.Picture1.picture();
        tick();
        afterTick(before);
    };
}

void TickCounter::startSpan(std::int64_t nowNs)
{
    m_spanIntervalMs = m_window.Timer1.intervalMs();
    m_spanStartNs = nowNs;
    m_ticks = 0;
    m_changes = 0;
    m_late = 0;
    m_maxGapNs = 0;
    m_paints->take();
}

void TickCounter::afterTick(const forms::PictureRef& before)
{
    std::int64_t now = monotonicNs();
    std::int64_t gap = now - std::exchange(m_lastTickNs, now);
    if (m_window.Timer1.intervalMs() != m_spanIntervalMs) {
        // The gap before this tick belongs to the old interval.
        startSpan(now);
        gap = 0;
    } else if (now - m_spanStartNs >= spanNs) {
        std::printf("span interval_ms=%d seconds=%.6f ticks=%d changes=%d paints=%d late=%d max_gap_ms=%.3f\n", m_spanIntervalMs,
            static_cast<double>(now - m_spanStartNs) / 1e9, m_ticks, m_changes, m_paints->count(), m_late,
            static_cast<double>(m_maxGapNs) / 1e6);
        std::fflush(stdout);
        startSpan(now);
    }
    m_maxGapNs = std::max(m_maxGapNs, gap);
    if (gap * 2 > std::int64_t { m_spanIntervalMs } * 3'000'000)
        ++m_late;
    ++m_ticks;
    if (m_window.Picture1.picture() != before)
        ++m_changes;
}
