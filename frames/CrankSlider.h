#pragma once

#include <QPointF>

// The engine's crank-and-slider, in picture pixels (x right, y down).
//
// The crank turns clockwise as drawn; its angle is measured from bottom dead
// centre, where the crank pin hangs straight below the shaft. The piston pin
// slides on the vertical through the shaft. Nothing here knows how the parts
// look; the artwork and the tests both read their positions from this class.
class CrankSlider {
public:
    static constexpr QPointF shaftCentre{200.0, 559.0};
    static constexpr double crankRadius = 63.5;
    static constexpr double rodLength = 202.0;
    static constexpr int slotCount = 20;
    static constexpr double degreesPerSlot = 360.0 / slotCount;

    // Frame-table slot k shows the crank k steps past bottom dead centre.
    static CrankSlider atSlot(int slot);
    // Element i of the image array holds the picture for slot 21 - i.
    static int slotOfImage(int imageIndex);

    explicit CrankSlider(double crankDegrees);

    double crankDegrees() const;
    QPointF crankPin() const;
    QPointF pistonPin() const;
    // The clockwise turn, in degrees, that brings a rod drawn hanging straight
    // down from the piston pin onto the line through both pins.
    double rodTurnDegrees() const;

private:
    double m_crankDegrees = 0.0;
};
