// The least a periodic tick can cost on this machine, for comparison with the
// program standing still (whose tick changes nothing on screen):
//
//   tv_tick_floor poll [period_us]   a timerfd and a bare poll() loop that reads it
//   tv_tick_floor qt [period_us]     the same timerfd watched by a QSocketNotifier
//                                    in Qt's event loop, as the program's timer
//                                    is, with no window
//
// The period is 1000 us unless given; run.sh gives one refresh of the screen,
// the program's own pace at Interval 1. Each prints, once a second, how many
// wake-ups it had and how many periods passed ("second ticks=59 periods=60"):
// the difference is the periods lost because the kernel ran the process late,
// which no program can avoid on the same machine at the same time. Each runs
// until killed.

#include "ProbeClock.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

int periodicTimer(long periodUs)
{
    int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    itimerspec setting {};
    setting.it_interval.tv_sec = periodUs / 1'000'000;
    setting.it_interval.tv_nsec = periodUs % 1'000'000 * 1000;
    setting.it_value = setting.it_interval;
    if (fd < 0 || timerfd_settime(fd, 0, &setting, nullptr) != 0) {
        std::perror("tv_tick_floor: timerfd");
        return -1;
    }
    return fd;
}

struct SecondCounts {
    std::int64_t startNs = 0;
    int ticks = 0;
    std::uint64_t periods = 0;
};

// Reads the timer and reports the last second once it is over.
void countWakeUp(SecondCounts& counts, int fd)
{
    std::uint64_t expirations = 0;
    if (::read(fd, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations))
        return;
    std::int64_t now = monotonicNs();
    if (counts.startNs == 0)
        counts.startNs = now;
    if (now - counts.startNs >= 1'000'000'000) {
        std::printf("second ticks=%d periods=%llu\n", counts.ticks, static_cast<unsigned long long>(counts.periods));
        std::fflush(stdout);
        counts = { now, 0, 0 };
    }
    ++counts.ticks;
    counts.periods += expirations;
}

int pollLoop(int fd)
{
    pollfd timer { fd, POLLIN, 0 };
    SecondCounts counts;
    while (poll(&timer, 1, -1) >= 0)
        countWakeUp(counts, fd);
    std::perror("tv_tick_floor: poll");
    return 1;
}

int qtLoop(int argc, char** argv, int fd)
{
    QCoreApplication app(argc, argv);
    QSocketNotifier notifier(fd, QSocketNotifier::Read);
    SecondCounts counts;
    QObject::connect(&notifier, &QSocketNotifier::activated, [fd, &counts] { countWakeUp(counts, fd); });
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    long periodUs = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 1000;
    if (argc < 2 || argc > 3 || (std::strcmp(argv[1], "poll") != 0 && std::strcmp(argv[1], "qt") != 0) || periodUs <= 0) {
        std::fprintf(stderr, "usage: %s poll|qt [period_us]\n", argv[0]);
        return 2;
    }
    int fd = periodicTimer(periodUs);
    if (fd < 0)
        return 1;
    return std::strcmp(argv[1], "poll") == 0 ? pollLoop(fd) : qtLoop(argc, argv, fd);
}
