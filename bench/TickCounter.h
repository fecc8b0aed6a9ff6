#pragma once

#include "Drovik_Radial_tilting.h"
#include "PaintCounter.h"

#include <cstdint>

// Counts, in spans of about a second, how often the engine window's timer
// ticks, how often a tick hands Picture1 another picture and how often
// Picture1 is painted, and prints a line for each span:
//
//   span interval_ms=1 seconds=1.0004 ticks=1000 changes=1000 paints=997 late=0 max_gap_ms=1.21
//
// late counts the gaps between two ticks longer than one and a half
// intervals: each is at least one period the timer let pass without a tick.
//
// A span ends unprinted when the timer's interval changes, so that each line
// belongs to one interval. It wraps the timer's handler, which the program's
// own build never does.
class TickCounter {
public:
    explicit TickCounter(Drovik_Radial_tilting& window);

private:
    void afterTick(const forms::PictureRef& before);
    void startSpan(std::int64_t nowNs);

    Drovik_Radial_tilting& m_window;
    PaintCounter* m_paints = nullptr; // owned by Picture1
    std::int32_t m_spanIntervalMs = -1;
    std::int64_t m_spanStartNs = 0;
    std::int64_t m_lastTickNs = 0;
    std::int64_t m_maxGapNs = 0;
    int m_ticks = 0;
    int m_changes = 0;
    int m_late = 0;
};
