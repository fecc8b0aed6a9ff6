#include "CrankSlider.h"

#include <cmath>
#include <numbers>

CrankSlider CrankSlider::atSlot(int slot)
{
    return CrankSlider(slot * degreesPerSlot);
}

int CrankSlider::slotOfImage(int imageIndex)
{
    return slotCount + 1 - imageIndex;
}

CrankSlider::CrankSlider(double crankDegrees)
    : m_crankDegrees(crankDegrees)
{
}

double CrankSlider::crankDegrees() const
{
    return m_crankDegrees;
}

QPointF CrankSlider::crankPin() const
{
    const double radians = m_crankDegrees * std::numbers::pi / 180.0;
    // Clockwise on a y-down screen: from straight down the pin swings left first.
    return {shaftCentre.x() - crankRadius * std::sin(radians),
            shaftCentre.y() + crankRadius * std::cos(radians)};
}

QPointF CrankSlider::pistonPin() const
{
    const QPointF crank = crankPin();
    const double across = crank.x() - shaftCentre.x();
    const double rise = std::sqrt(rodLength * rodLength - across * across);
    return {shaftCentre.x(), crank.y() - rise};
}

double CrankSlider::rodTurnDegrees() const
{
    const QPointF along = crankPin() - pistonPin();
    // A clockwise turn by a takes the downward unit vector (0, 1) to (-sin a, cos a).
    return std::atan2(-along.x(), along.y()) * 180.0 / std::numbers::pi;
}
