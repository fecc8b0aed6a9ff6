#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace forms {

// The pointer movements that the window system reported, by their server
// timestamps, for telling apart the moves the toolkit hands on: a move with a
// report of its own is a movement of the pointer; one without is a move the
// toolkit made up (before a press at a position it had not seen, for
// instance). Each report answers once.
//
// The toolkit hands moves on in the order of their reports, so a report older
// than the move asked about will never be asked for and is dropped.
class MotionReports {
public:
    void record(std::uint32_t timestamp);
    // Whether a move with this timestamp was reported; takes its report.
    bool take(std::uint32_t timestamp);

private:
    // Reports for moves that reached no one who asks are dropped, oldest
    // first, beyond this many.
    static constexpr std::size_t maxPending = 1024;

    std::deque<std::uint32_t> m_pending;
};

} // namespace forms
