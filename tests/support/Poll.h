#pragma once

#include <chrono>
#include <optional>
#include <thread>
#include <utility>

namespace tv::xtest {

using namespace std::chrono_literals;

// Calls ready() until it returns true or the timeout has passed. The other
// process (an X server, a program under test) moves at its own pace, so the
// tests wait for the state they need instead of sleeping a fixed time.
template <typename Ready>
bool waitUntil(Ready&& ready, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval = 10ms)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (ready())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(interval);
    }
}

// Calls probe(), which returns a std::optional, until it holds a value or the
// timeout has passed; returns the last answer.
template <typename Probe>
auto waitForValue(Probe&& probe, std::chrono::milliseconds timeout,
                  std::chrono::milliseconds interval = 10ms) -> decltype(probe())
{
    decltype(probe()) value = std::nullopt;
    waitUntil([&] {
        value = probe();
        return value.has_value();
    }, timeout, interval);
    return value;
}

} // namespace tv::xtest
