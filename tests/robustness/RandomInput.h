#pragma once

#include "Outcome.h"
#include "XGeometry.h"
#include "XdoInput.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Random real input for a window, as an impatient person would give it: typed
// characters (every one but Esc, which ends the program), keys held down until
// they repeat, bursts of pointer movements over the window, drags with the
// button held far outside it in every direction, and single clicks.
//
// Two presses of the button never come within the double-click time, so that
// no double-click ends the program: every press waits until pressGap has
// passed since the one before.
class RandomInput {
public:
    static constexpr std::chrono::milliseconds pressGap { 650 };

    RandomInput(const tv::xtest::XdoInput& input, tv::xtest::Rect window, tv::xtest::Size screen, std::uint64_t seed);

    // One action chosen at random; says what it did, or why it failed.
    tv::xtest::Outcome next(std::string& done);

private:
    tv::xtest::Outcome typeCharacters(std::string& done);
    tv::xtest::Outcome pressKeys(std::string& done);
    tv::xtest::Outcome holdKey(std::string& done);
    tv::xtest::Outcome moveAround(std::string& done);
    tv::xtest::Outcome dragOutside(std::string& done);
    tv::xtest::Outcome clickInside(std::string& done);

    tv::xtest::Point pointInside();
    tv::xtest::Point pointFarOutside();
    void waitForPressGap();
    std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random); }

    const tv::xtest::XdoInput& m_input;
    tv::xtest::Rect m_window;
    tv::xtest::Size m_screen;
    std::mt19937_64 m_random;
    std::chrono::steady_clock::time_point m_lastPress = std::chrono::steady_clock::time_point::min();
};
