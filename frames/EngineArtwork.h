#pragma once

#include "CrankSlider.h"

#include <QImage>

class QPainter;

// Draws one frame of the cut-away engine: the finned cylinder with its port,
// the crankcase and crank chamber, and the moving piston, rod and crank placed
// by the crank-and-slider. The same crank angle always gives the same pixels:
// the drawing reads nothing but its crank and uses no fonts or display.
class EngineArtwork {
public:
    static constexpr int width = 400;
    static constexpr int height = 720;
    // How far the top of the crown stands above the piston pin. With the
    // crank's stroke this uncovers the port exactly while the crank is within
    // 72 degrees of bottom dead centre, and uncovers all of it at bottom dead
    // centre.
    static constexpr double crownAbovePin = 207.0;

    explicit EngineArtwork(const CrankSlider& crank);

    QImage render() const;

private:
    void drawPiston(QPainter& painter) const;
    void drawRod(QPainter& painter) const;
    void drawCrank(QPainter& painter) const;
    void drawShaft(QPainter& painter) const;

    CrankSlider m_crank{0.0};
};
