#pragma once

#include "CrankSlider.h"

#include <QImage>

class QPainter;
class QPainterPath;

// Draws one frame of the cut-away engine: the finned cylinder with its port,
// the crankcase and crank chamber, and the moving piston, rod and crank placed
// by the crank-and-slider. The same crank angle always gives the same pixels:
// the drawing reads nothing but its crank and uses no fonts or display.
class EngineArtwork {
public:
    static constexpr int width = 400;
    static constexpr int height = 720;
    // How far the crown's top stands above the piston pin. With the crank's
    // stroke this uncovers the port exactly while the crank is within 72 degrees
    // of bottom dead centre, and uncovers all of it at bottom dead centre.
    static constexpr double crownAbovePin = 207.0;

    explicit EngineArtwork(const CrankSlider& crank);

    QImage render() const;

private:
    void drawCrankcase(QPainter& painter) const;
    void drawCylinder(QPainter& painter) const;
    void drawFins(QPainter& painter) const;
    void drawBore(QPainter& painter) const;
    void drawJoint(QPainter& painter) const;
    void drawPiston(QPainter& painter) const;
    void drawRod(QPainter& painter) const;
    void drawCrank(QPainter& painter) const;
    void drawShaft(QPainter& painter) const;

    static void hatch(QPainter& painter, const QPainterPath& area, const QColor& colour);

    CrankSlider m_crank{0.0};
};
