#pragma once

#include "ChildProcess.h"
#include "DisplayTest.h"
#include "FrameTable.h"
#include "TestDisplays.h"
#include "WindowProbe.h"
#include "XConnection.h"
#include "XdoInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tv::e2e {

// One look that recognised a frame: the slot on show, and when, counted from
// the first look of a series.
struct FrameLook {
    std::chrono::steady_clock::duration at;
    int slot;
};

// The engine program, tilting-valve, on one of test.sh's displays, with the
// pointer parked in a corner away from its window so that its ticks stay at
// 500 ms until a test moves the pointer over it. The tests see the program
// only as a person does: the window's properties, its pixels (matched
// against the frame table) and real input.
class EngineWindowTest : public xtest::DisplayTest {
protected:
    static void SetUpTestSuite();

    void SetUp() override;

    // Starts the program, with these arguments, and waits for its window.
    void launch(std::vector<std::string> arguments = {});
    // Waits until the window has the keyboard focus, which it takes at its
    // first show under a window manager and without one.
    void readyForKeys();

    // The window manager's frame around the client area; the client area
    // alone without one.
    std::optional<xtest::Rect> outerRect() const;
    // Centred on the screen, allowing a pixel of rounding.
    bool isCentred() const;
    std::optional<xtest::Rect> clientRect() const { return m_probe->clientRect(m_window); }

    // One look at the client area: the slot on show (FrameTable::background
    // for none), std::nullopt when the capture is not recognised.
    std::optional<int> look() const;
    // Looks until the slot on show is not `slot`; returns the new one.
    std::optional<int> waitForSlotOtherThan(int slot, std::chrono::milliseconds timeout) const;
    // The slots on show from now on, in order, a repeat of the one before
    // left out, until `changes` changes have been seen or the timeout has
    // passed. Given `start`, the slot known to be on show already, the list
    // begins with it, however late the first look comes.
    std::vector<int> watchChanges(int changes, std::chrono::milliseconds timeout,
                                  std::optional<int> start = std::nullopt) const;
    // The slots on show from `start` on: waits for a first change, then until
    // the slot on show has stood for `still`, or the timeout has passed.
    std::vector<int> watchStepsThenStill(int start, std::chrono::milliseconds still,
                                         std::chrono::milliseconds timeout) const;
    // The slots on show until the one on show has stood for `still`, or the
    // timeout has passed.
    std::vector<int> watchUntilStill(std::chrono::milliseconds still, std::chrono::milliseconds timeout) const;

    // Looks as fast as the harness can for `span`; the looks that
    // recognised a frame.
    std::vector<FrameLook> lookFor(std::chrono::milliseconds span) const;

    // Moves the pointer by a few pixels from where it is.
    testing::AssertionResult moveBy(int dx, int dy) const;

    static const FrameTable& frames() { return *s_frames; }

    std::unique_ptr<xtest::ChildProcess> m_program = {};
    xtest::WindowId m_window = 0;

private:
    std::vector<int> watch(std::optional<int> start, std::chrono::milliseconds still,
                           std::chrono::milliseconds timeout) const;

    static inline std::optional<FrameTable> s_frames = std::nullopt;
    static inline std::string s_framesError = {};
};

} // namespace tv::e2e
