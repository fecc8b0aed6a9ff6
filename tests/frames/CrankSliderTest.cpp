/*
 * Checks the crank-and-rod geometry CrankSlider computes: both pins at four quarter-turn slots, a
 * rod of length 202 and a crank arm of 63.5 round a whole turn, a piston pin kept at x 200, the
 * rod's turn angle, and which slot each image element holds. The expected crank pins all lie 63.5
 * from (200, 559), and each expected piston pin is its crank pin raised by the rod's vertical
 * rise, 202 at the dead centres.
 */
#include "CrankSlider.h"

#include <QPointF>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

namespace {

struct SlotCase {
    int slot;
    QPointF crankPin;
    double pistonPinY;
};

// sqrt(202^2 - 63.5^2): the rod's rise when the crank stands level with the shaft.
const double kLevelRise = std::sqrt(202.0 * 202.0 - 63.5 * 63.5);

// Names a failing case by its slot alone instead of gtest's byte dump of the struct.
void PrintTo(const SlotCase& c, std::ostream* out)
{
    *out << "slot " << c.slot;
}

class CrankSliderSlots : public ::testing::TestWithParam<SlotCase> {};

TEST_P(CrankSliderSlots, PlacesBothPins)
{
    const SlotCase& c = GetParam();
    const CrankSlider crank = CrankSlider::atSlot(c.slot);
    EXPECT_NEAR(crank.crankPin().x(), c.crankPin.x(), 1e-9);
    EXPECT_NEAR(crank.crankPin().y(), c.crankPin.y(), 1e-9);
    EXPECT_NEAR(crank.pistonPin().x(), 200.0, 1e-9);
    EXPECT_NEAR(crank.pistonPin().y(), c.pistonPinY, 1e-9);
}

// Clockwise as drawn from bottom dead centre: pin below, then left, above, right.
INSTANTIATE_TEST_SUITE_P(QuarterTurns, CrankSliderSlots,
                         ::testing::Values(SlotCase{20, {200.0, 622.5}, 420.5},
                                           SlotCase{5, {136.5, 559.0}, 559.0 - kLevelRise},
                                           SlotCase{10, {200.0, 495.5}, 293.5},
                                           SlotCase{15, {263.5, 559.0}, 559.0 - kLevelRise}),
                         [](const ::testing::TestParamInfo<SlotCase>& info) { return "Slot" + std::to_string(info.param.slot); });

TEST(CrankSlider, RodKeepsItsLengthAndThePistonItsLine)
{
    // Forty-eight angles from 0 to 352.5; 7.5 and its multiples are exact in double, so the loop
    // stops short of 360.
    for (double degrees = 0.0; degrees < 360.0; degrees += 7.5) {
        SCOPED_TRACE(degrees);
        const CrankSlider crank(degrees);
        const QPointF rod = crank.crankPin() - crank.pistonPin();
        EXPECT_NEAR(std::hypot(rod.x(), rod.y()), 202.0, 1e-9);
        EXPECT_NEAR(crank.pistonPin().x(), 200.0, 1e-9);
        const QPointF arm = crank.crankPin() - CrankSlider::shaftCentre;
        EXPECT_NEAR(std::hypot(arm.x(), arm.y()), 63.5, 1e-9);
    }
}

TEST(CrankSlider, RodTurnCarriesAHangingRodOntoTheCrankPin)
{
    // The artwork draws the rod hanging straight down and turns it by this angle
    // (clockwise on screen); the turned end must land on the crank pin.
    for (int slot = 1; slot <= 20; ++slot) {
        SCOPED_TRACE(slot);
        const CrankSlider crank = CrankSlider::atSlot(slot);
        const double radians = crank.rodTurnDegrees() * std::numbers::pi / 180.0;
        // Worked for slot 5: the rod vector (-63.5, 191.76) needs sin = 63.5 / 202, about 18.3
        // degrees, which carries the end 63.5 left and 191.76 down onto (136.5, 559).
        const QPointF end = crank.pistonPin() + QPointF(-202.0 * std::sin(radians), 202.0 * std::cos(radians));
        EXPECT_NEAR(end.x(), crank.crankPin().x(), 1e-9);
        EXPECT_NEAR(end.y(), crank.crankPin().y(), 1e-9);
    }
    // At the dead centres the crank pin is straight below the piston pin, so there is no turn.
    EXPECT_NEAR(CrankSlider::atSlot(10).rodTurnDegrees(), 0.0, 1e-9);
    EXPECT_NEAR(CrankSlider::atSlot(20).rodTurnDegrees(), 0.0, 1e-9);
}

TEST(CrankSlider, ImageElementHoldsTheSlotCountedFromTheEnd)
{
    // All three pairs agree with slot = 21 minus the element index.
    EXPECT_EQ(CrankSlider::slotOfImage(1), 20);
    EXPECT_EQ(CrankSlider::slotOfImage(11), 10);
    EXPECT_EQ(CrankSlider::slotOfImage(20), 1);
}

} // namespace
