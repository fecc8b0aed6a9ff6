#include "MotionReports.h"

namespace forms {

namespace {

    // Server time is a 32-bit count of milliseconds that wraps after about
    // 49 days; the later of two stamps is the one a short way ahead.
    bool isBefore(std::uint32_t earlier, std::uint32_t later) { return static_cast<std::int32_t>(earlier - later) < 0; }

} // namespace

void MotionReports::record(std::uint32_t timestamp)
{
    if (m_pending.size() == maxPending)
        m_pending.pop_front();
    m_pending.push_back(timestamp);
}

bool MotionReports::take(std::uint32_t timestamp)
{
    while (!m_pending.empty() && isBefore(m_pending.front(), timestamp))
        m_pending.pop_front();
    if (m_pending.empty() || m_pending.front() != timestamp)
        return false;
    m_pending.pop_front();
    return true;
}

} // namespace forms
