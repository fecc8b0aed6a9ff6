/*
 * Checks that a window's size hints pin it at one size and that its Motif hints ask for only a
 * border, a title and moving; size hints are read once, Motif hints are polled.
 */
#include "FixedWindowHints.h"

#include "Poll.h"

#include <optional>

using namespace tv::xtest;

testing::AssertionResult hasFixedWindowHints(const WindowProbe& probe, WindowId window, Size size, std::chrono::milliseconds timeout)
{
    const auto hints = probe.sizeHints(window);
    if (!hints)
        return testing::AssertionFailure() << "no size hints";
    if (hints->minimum != size || hints->maximum != size)
        return testing::AssertionFailure() << "the minimum and maximum size are not both the client size";

    constexpr unsigned long bothFields = MotifHints::FlagFunctions | MotifHints::FlagDecorations;
    std::optional<MotifHints> motif;
    // Stops at the first read whose flags are exactly functions and decorations; on timeout
    // `motif` keeps the last read, empty or with other flags, hence the checks below.
    waitUntil([&] {
        motif = probe.motifHints(window);
        return motif && motif->flags == bothFields;
    }, timeout);
    if (!motif)
        return testing::AssertionFailure() << "no Motif hints";
    if (motif->flags != bothFields || motif->functions != MotifHints::FunctionMove
        || motif->decorations != (MotifHints::DecorationBorder | MotifHints::DecorationTitle))
        return testing::AssertionFailure() << "Motif hints " << motif->flags << ", " << motif->functions << ", " << motif->decorations;
    return testing::AssertionSuccess();
}
