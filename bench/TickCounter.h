#pragma once

#include "Drovik_Radial_tilting.h"
#include "PaintCounter.h"

#include <cstdint>
#include <vector>

// Counts, in spans of about a second, how often the engine window's timer
// ticks, how often a tick hands Picture1 another picture and how often
// Picture1 is painted, and prints a line for each span:
//
//   span interval_ms=1 period_ms=16.667 start_ns=... end_ns=... seconds=1.0004 ticks=60 changes=60 paints=60
//        late=0 gap_p1_ms=16.52 gap_p50_ms=16.67 gap_p99_ms=16.81 max_gap_ms=16.90
//
// period_ms is the time between ticks that the timer keeps, its interval or
// the screen's refresh where that is longer. The span runs from the tick at
// start_ns to the tick at end_ns, which it leaves to the next span. late
// counts the gaps between two ticks longer than one and a half periods: each
// is at least one period the timer let pass without a tick. The gap figures
// are percentiles of the times between ticks.
//
// A span ends unprinted when the timer's interval changes, so that each line
// belongs to one interval. It wraps the timer's handler, which the program's
// own build never does.
class TickCounter {
public:
    explicit TickCounter(Drovik_Radial_tilting& window);

private:
    void afterTick(std::int64_t tickNs, const forms::PictureRef& before);
    void startSpan(std::int64_t nowNs);
    void printSpan(std::int64_t nowNs);

    Drovik_Radial_tilting& m_window;
    PaintCounter* m_paints = nullptr; // owned by Picture1
    std::int32_t m_spanIntervalMs = -1;
    std::int64_t m_spanStartNs = 0;
    std::int64_t m_lastTickNs = 0;
    std::vector<std::int64_t> m_gapsNs;
    int m_ticks = 0;
    int m_changes = 0;
    int m_late = 0;
};
