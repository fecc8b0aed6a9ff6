#pragma once

#include <cstdint>

// CLOCK_MONOTONIC in nanoseconds. It is one clock for every process on the
// machine, so a time taken by the launcher before exec and one printed by the
// launched program can be subtracted.
std::int64_t monotonicNs();

// Prints "<name>_ns <time>" on stdout and flushes it at once, since the
// reader waits for the line while the program goes on running.
void printStamp(const char* name);
