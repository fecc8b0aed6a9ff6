#pragma once

#include "WindowProbe.h"

#include <gtest/gtest.h>

#include <chrono>

// Whether the window asks for a fixed size (minimum = maximum = size) and,
// through its Motif hints, for a border and a title bar with no buttons,
// moving as its only function. The toolkit maps the window with Motif hints
// of its own and the form replaces them just after, so the hints are waited
// for.
testing::AssertionResult hasFixedWindowHints(const tv::xtest::WindowProbe& probe, tv::xtest::WindowId window, tv::xtest::Size size,
    std::chrono::milliseconds timeout);
