/*
 * Reads CLOCK_MONOTONIC as one count: seconds times 10^9 plus nanoseconds, so 2 s and 5 ns give
 * 2000000005.
 */
#include "ProbeClock.h"

#include <cstdio>
#include <ctime>

std::int64_t monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void printStamp(const char* name)
{
    std::printf("%s_ns %lld\n", name, static_cast<long long>(monotonicNs()));
    std::fflush(stdout);
}
