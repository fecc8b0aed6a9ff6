#include "ChildProcess.h"
#include "GTestOutcome.h"
#include "Poll.h"
#include "RandomInput.h"
#include "TestDisplays.h"
#include "WindowProbe.h"
#include "XConnection.h"
#include "XdoInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>

// The real program under random input for SOAK_SECONDS (60 unless set) on the
// display with a window manager, running at the 1 ms interval whenever the
// pointer is over it: it must stay alive, report no run-time error, keep its
// memory flat once the first seconds are over, and still end at once on Esc.
// SOAK_SEED replays the input of an earlier run (as far as timing allows).

using namespace std::chrono_literals;
using namespace tv::xtest;

namespace {

constexpr auto windowTimeout = 10s;
constexpr auto settleTime = 5s;
constexpr long allowedGrowthKb = 1024;

// AddressSanitizer keeps freed memory in quarantine, so resident memory says
// nothing about leaks when the program is a sanitizer build.
#ifdef TV_PROGRAM_SANITIZED
constexpr bool memoryTellsLeaks = false;
#else
constexpr bool memoryTellsLeaks = true;
#endif

std::chrono::seconds soakDuration()
{
    const char* seconds = std::getenv("SOAK_SECONDS");
    return std::chrono::seconds(seconds ? std::strtol(seconds, nullptr, 10) : 60);
}

std::uint64_t soakSeed()
{
    const char* seed = std::getenv("SOAK_SEED");
    return seed ? std::strtoull(seed, nullptr, 10) : std::random_device {}();
}

// Resident memory in kB; std::nullopt once the process is gone.
std::optional<long> residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return std::nullopt;
}

TEST(Soak, RandomInputLeavesTheProgramRunningWithFlatMemoryAndEscStillEndsIt)
{
    const auto display = testDisplay(DisplayKind::WindowManager);
    if (!display)
        GTEST_SKIP() << displayVariable(DisplayKind::WindowManager) << " is not set (test.sh sets it)";
    auto opened = XConnection::open(*display);
    ASSERT_TRUE(opened.connection) << opened.error;
    const XConnection& connection = *opened.connection;
    const WindowProbe probe(connection);
    const XdoInput input(connection);
    const Size screen = connection.screenSize();
    ASSERT_TRUE(succeeded(input.moveTo({ screen.width - 1, screen.height - 1 })));

    auto launched = ChildProcess::launch(qtProgramOn(*display, { TV_PROGRAM_TILTING_VALVE }));
    ASSERT_TRUE(launched.process) << launched.error;
    ChildProcess& program = *launched.process;
    const auto window = probe.findByPid(program.pid(), windowTimeout);
    ASSERT_TRUE(window) << "no window; stderr: " << program.errors();
    ASSERT_TRUE(waitUntil([&] { return probe.hasFocusWithin(*window); }, windowTimeout)) << "the window never got the focus";
    const auto area = probe.clientRect(*window);
    ASSERT_TRUE(area);

    const std::uint64_t seed = soakSeed();
    RecordProperty("seed", std::to_string(seed));
    std::cout << "SOAK_SEED=" << seed << ", " << soakDuration().count() << " s" << std::endl;
    RandomInput random(input, *area, screen, seed);
    // Into the window: the interval becomes 1 ms and the drawing runs.
    ASSERT_TRUE(succeeded(input.moveTo(area->center())));

    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + soakDuration();
    std::optional<long> settledKb;
    std::string last = "the first movement";
    int actions = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!settledKb && std::chrono::steady_clock::now() - start >= settleTime)
            settledKb = residentKb(program.pid());
        std::string done;
        const Outcome outcome = random.next(done);
        ASSERT_TRUE(program.isRunning()) << "the program ended after: " << done << "\nstderr: " << program.errors();
        ASSERT_TRUE(succeeded(outcome)) << done;
        last = done;
        ++actions;
    }
    // Back over the window with no button held, so that Esc reaches it as
    // it would from a person.
    ASSERT_TRUE(succeeded(input.moveTo(area->center())));
    const std::optional<long> finalKb = residentKb(program.pid());
    ASSERT_TRUE(program.isRunning()) << "the program ended after: " << last << "\nstderr: " << program.errors();

    ASSERT_TRUE(probe.hasFocusWithin(*window)) << "the window lost the focus; the last action: " << last;
    ASSERT_TRUE(succeeded(input.key("Escape")));
    const auto status = program.waitForExit(5s);
    ASSERT_TRUE(status) << "the program did not end on Esc after " << actions << " random actions";
    EXPECT_TRUE(status->exitedWith(0)) << status->describe() << "\nstderr: " << program.errors();
    EXPECT_EQ(program.errors().find("run-time error"), std::string::npos) << program.errors();

    if (!memoryTellsLeaks)
        return;
    ASSERT_TRUE(settledKb && finalKb) << "the soak was too short to measure memory";
    std::cout << actions << " random actions; resident memory " << *settledKb << " kB after " << settleTime.count() << " s, " << *finalKb
              << " kB at the end" << std::endl;
    RecordProperty("settled_rss_kb", std::to_string(*settledKb));
    RecordProperty("final_rss_kb", std::to_string(*finalKb));
    EXPECT_LE(*finalKb - *settledKb, allowedGrowthKb) << "resident memory grew from " << *settledKb << " kB to " << *finalKb << " kB over "
                                                      << actions << " random actions";
}

} // namespace
