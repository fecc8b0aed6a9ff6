#include "EngineArtwork.h"

#include <QBrush>
#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRectF>

#include <array>
#include <cmath>
#include <numbers>

namespace {

// The palette. Each part keeps its own hue so the parts stay distinct, and the
// orange of the piston-pin ring is used nowhere else.
const QColor kCylinderBlue{46, 96, 204};
const QColor kCylinderEdge{18, 42, 128};
const QColor kCylinderHatch{28, 66, 160};
const QColor kBoreLight{204, 220, 248};
const QColor kBoreShade{150, 176, 230};
const QColor kJointRed{222, 24, 24};
const QColor kCaseCyan{0, 192, 204};
const QColor kCaseEdge{0, 112, 124};
const QColor kCaseHatch{0, 150, 162};
const QColor kChamberLight{226, 247, 248};
const QColor kChamberShade{180, 226, 230};
const QColor kPistonLight{206, 206, 206};
const QColor kPistonMid{168, 168, 168};
const QColor kPistonDark{112, 112, 112};
const QColor kPistonEdge{88, 88, 88};
const QColor kRodBlue{38, 72, 214};
const QColor kRodEdge{14, 30, 112};
const QColor kPinOrange{255, 140, 0};
const QColor kPinGrey{64, 64, 64};
const QColor kCrankDark{70, 70, 70};
const QColor kCrankEdge{44, 44, 44};
const QColor kWeightLight{192, 192, 192};
const QColor kWeightEdge{132, 132, 132};
const QColor kShaftLight{214, 214, 214};
const QColor kShaftEdge{60, 60, 60};

// The cylinder in picture pixels: a 140 px bore between 18 px walls, closed by
// the head at the top and standing on the crankcase at the joint.
constexpr double kCentreX = 200.0;
constexpr double kBoreHalf = 70.0;
constexpr double kWallHalf = 88.0;
constexpr double kBoreTop = 78.0;
constexpr double kJointY = 322.0;
constexpr double kFlangeHalf = 104.0;
// The port: 118 x 48 px, rows 165 to 212, just above the crown at its lowest.
constexpr QRectF kPort{141.0, 165.0, 118.0, 48.0};
constexpr double kPortCorner = 10.0;

constexpr QPointF kShaft = CrankSlider::shaftCentre;
constexpr double kChamberRadius = 100.0;
constexpr double kCaseRadius = 124.0;

QPen edgePen(const QColor& colour, double widthPx)
{
    return QPen(colour, widthPx, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPointF polar(QPointF centre, double degreesFromUp, double radius)
{
    const double radians = degreesFromUp * std::numbers::pi / 180.0;
    return centre + QPointF(radius * std::sin(radians), -radius * std::cos(radians));
}

QPainterPath ellipse(QPointF centre, double rx, double ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

QPainterPath roundedRect(const QRectF& rect, double corner)
{
    QPainterPath path;
    path.addRoundedRect(rect, corner, corner);
    return path;
}

QPainterPath polygon(const QPolygonF& corners)
{
    QPainterPath path;
    path.addPolygon(corners);
    path.closeSubpath();
    return path;
}

// A tapered strip from one point to another, rounded at the far end: the
// shape of a cooling fin and of the rod's arms.
QPainterPath taperedStrip(QPointF from, QPointF to, double rootWidth, double tipWidth)
{
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    const QPointF across(-along.y() / length, along.x() / length);
    QPainterPath path;
    path.moveTo(from + across * (rootWidth / 2));
    path.lineTo(to + across * (tipWidth / 2));
    path.lineTo(to - across * (tipWidth / 2));
    path.lineTo(from - across * (rootWidth / 2));
    path.closeSubpath();
    return path.united(ellipse(to, tipWidth / 2, tipWidth / 2));
}

} // namespace

EngineArtwork::EngineArtwork(const CrankSlider& crank)
    : m_crank(crank)
{
}

QImage EngineArtwork::render() const
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawCrankcase(painter);
    drawCylinder(painter);
    drawJoint(painter);
    drawPiston(painter);
    drawRod(painter);
    drawCrank(painter);
    drawShaft(painter);
    painter.end();
    return image;
}

void EngineArtwork::hatch(QPainter& painter, const QPainterPath& area, const QColor& colour)
{
    // Cut faces carry 45-degree hatching, as in a sectioned drawing.
    painter.save();
    painter.setClipPath(area);
    painter.setPen(QPen(colour, 1.0));
    const QRectF bounds = area.boundingRect();
    const double reach = bounds.height();
    for (double x = bounds.left() - reach; x < bounds.right(); x += 7.0)
        painter.drawLine(QPointF(x, bounds.bottom()), QPointF(x + reach, bounds.top()));
    painter.restore();
}

void EngineArtwork::drawCrankcase(QPainter& painter) const
{
    const QPainterPath body = ellipse(kShaft, kCaseRadius, kCaseRadius)
        .united(roundedRect(QRectF(kCentreX - kWallHalf, kJointY, 2 * kWallHalf, 170.0), 0.0))
        .united(roundedRect(QRectF(kCentreX - kFlangeHalf, kJointY, 2 * kFlangeHalf, 18.0), 3.0))
        .united(polygon({QPointF(124, 640), QPointF(276, 640), QPointF(312, 676), QPointF(88, 676)}))
        .united(roundedRect(QRectF(78.0, 672.0, 244.0, 20.0), 4.0));

    painter.setPen(edgePen(kCaseEdge, 2.0));
    painter.setBrush(kCaseCyan);
    painter.drawPath(body);
    hatch(painter, body, kCaseHatch);

    // The hollow: the lower end of the bore opening into the crank chamber.
    const QPainterPath hollow = ellipse(kShaft, kChamberRadius, kChamberRadius)
        .united(roundedRect(QRectF(kCentreX - kBoreHalf, kJointY, 2 * kBoreHalf, 150.0), 0.0));
    QRadialGradient depth(kShaft, kChamberRadius);
    depth.setColorAt(0.0, kChamberLight);
    depth.setColorAt(1.0, kChamberShade);
    painter.setBrush(depth);
    painter.setPen(Qt::NoPen);
    painter.drawPath(hollow);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(edgePen(kCaseEdge, 6.0));
    painter.drawEllipse(kShaft, kChamberRadius, kChamberRadius);
    painter.setPen(edgePen(kCaseEdge, 2.0));
    painter.drawLine(QPointF(kCentreX - kBoreHalf, kJointY), QPointF(kCentreX - kBoreHalf, 480.0));
    painter.drawLine(QPointF(kCentreX + kBoreHalf, kJointY), QPointF(kCentreX + kBoreHalf, 480.0));
}

void EngineArtwork::drawCylinder(QPainter& painter) const
{
    drawFins(painter);

    const QPainterPath barrel = roundedRect(QRectF(kCentreX - kWallHalf, 100.0, 2 * kWallHalf, kJointY - 100.0), 0.0)
        .united(ellipse(QPointF(kCentreX, 100.0), kWallHalf, 46.0))
        .united(roundedRect(QRectF(kCentreX - kFlangeHalf, kJointY - 16.0, 2 * kFlangeHalf, 16.0), 3.0));
    painter.setPen(edgePen(kCylinderEdge, 2.0));
    painter.setBrush(kCylinderBlue);
    painter.drawPath(barrel);
    hatch(painter, barrel, kCylinderHatch);

    // The boss on top of the head, seen end-on.
    const QPointF boss(kCentreX, 50.0);
    painter.setPen(edgePen(kCylinderEdge, 2.0));
    painter.setBrush(kCylinderBlue);
    painter.drawEllipse(boss, 17.0, 17.0);
    painter.setBrush(kBoreShade);
    painter.drawEllipse(boss, 8.0, 8.0);

    drawBore(painter);
}

void EngineArtwork::drawFins(QPainter& painter) const
{
    painter.setPen(edgePen(kCylinderEdge, 1.5));
    painter.setBrush(kCylinderBlue);

    // The head's fins fan out from the middle of the head around the boss.
    static constexpr std::array<double, 12> kFanDegrees{-78, -66, -54, -42, -30, -18, 18, 30, 42, 54, 66, 78};
    const QPointF hub(kCentreX, 100.0);
    for (const double degrees : kFanDegrees) {
        const double radians = degrees * std::numbers::pi / 180.0;
        const double sx = std::sin(radians) / 146.0;
        const double sy = std::cos(radians) / 96.0;
        const double reach = 1.0 / std::sqrt(sx * sx + sy * sy);
        painter.drawPath(taperedStrip(polar(hub, degrees, 30.0), polar(hub, degrees, reach), 7.0, 4.5));
    }

    // Straight fins down both sides of the barrel.
    for (double y = 102.0; y <= 294.0; y += 12.0) {
        for (const double side : {-1.0, 1.0}) {
            const QPointF root(kCentreX + side * (kWallHalf - 4.0), y);
            const QPointF tip(kCentreX + side * 140.0, y);
            painter.drawPath(taperedStrip(root, tip, 6.0, 4.0));
        }
    }
}

void EngineArtwork::drawBore(QPainter& painter) const
{
    // The inside of the far wall, shaded for its curve.
    const QRectF bore(kCentreX - kBoreHalf, kBoreTop, 2 * kBoreHalf, kJointY - kBoreTop);
    QLinearGradient curve(bore.topLeft(), bore.topRight());
    curve.setColorAt(0.0, kBoreShade);
    curve.setColorAt(0.4, kBoreLight);
    curve.setColorAt(1.0, kBoreShade);
    painter.setPen(Qt::NoPen);
    painter.setBrush(curve);
    QPainterPath inside;
    inside.addRoundedRect(bore.adjusted(0, 0, 0, 12.0), 8.0, 8.0);
    painter.drawPath(inside);

    // The port through the far wall: its cut edge, then the white seen through it.
    painter.setBrush(kCylinderBlue);
    painter.setPen(edgePen(kCylinderEdge, 1.5));
    painter.drawRoundedRect(kPort.adjusted(-3.0, -3.0, 3.0, 3.0), kPortCorner + 3.0, kPortCorner + 3.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(kPort, kPortCorner, kPortCorner);
}

void EngineArtwork::drawJoint(QPainter& painter) const
{
    painter.setPen(QPen(kJointRed, 3.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(kCentreX - kFlangeHalf, kJointY), QPointF(kCentreX + kFlangeHalf, kJointY));
}

void EngineArtwork::drawPiston(QPainter& painter) const
{
    // Drawn about the piston pin; the piston slides without turning.
    painter.save();
    painter.translate(m_crank.pistonPin());

    const double crownTop = -crownAbovePin;
    const double crownBottom = crownTop + 30.0;
    const double blockTop = -28.0;

    // The body: a hollow trunk, its bore shaded inside its light walls.
    const QRectF body(-62.0, crownBottom - 1.0, 124.0, blockTop - crownBottom + 2.0);
    painter.setPen(edgePen(kPistonEdge, 1.5));
    painter.setBrush(kPistonLight);
    painter.drawRect(body);
    QLinearGradient hollow(QPointF(-52.0, 0.0), QPointF(52.0, 0.0));
    hollow.setColorAt(0.0, kPistonDark);
    hollow.setColorAt(0.45, kPistonMid);
    hollow.setColorAt(1.0, kPistonDark);
    painter.setBrush(hollow);
    painter.setPen(edgePen(kPistonEdge, 1.0));
    painter.drawRect(body.adjusted(10.0, 6.0, -10.0, -2.0));

    // The crown, as wide as the bore, with a ring groove in each side.
    QLinearGradient round(QPointF(-kBoreHalf, 0.0), QPointF(kBoreHalf, 0.0));
    round.setColorAt(0.0, kPistonMid);
    round.setColorAt(0.35, kPistonLight);
    round.setColorAt(1.0, kPistonMid);
    painter.setPen(edgePen(kPistonEdge, 1.5));
    painter.setBrush(round);
    QPolygonF crown({QPointF(-kBoreHalf + 0.5, crownTop + 3.0), QPointF(-kBoreHalf + 3.5, crownTop),
                     QPointF(kBoreHalf - 3.5, crownTop), QPointF(kBoreHalf - 0.5, crownTop + 3.0),
                     QPointF(kBoreHalf - 0.5, crownBottom), QPointF(-kBoreHalf + 0.5, crownBottom)});
    painter.drawPolygon(crown);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPistonDark);
    for (const double side : {-1.0, 1.0})
        painter.drawRect(QRectF(side > 0 ? kBoreHalf - 7.0 : -kBoreHalf, crownTop + 9.0, 7.0, 5.0));

    // The block at the lower end carries the pin in two curved shoes.
    QLinearGradient blockShade(QPointF(-68.0, 0.0), QPointF(68.0, 0.0));
    blockShade.setColorAt(0.0, kPistonMid);
    blockShade.setColorAt(0.35, kPistonLight);
    blockShade.setColorAt(1.0, kPistonMid);
    painter.setPen(edgePen(kPistonEdge, 1.5));
    painter.setBrush(blockShade);
    painter.drawRoundedRect(QRectF(-68.0, blockTop, 136.0, 50.0), 4.0, 4.0);

    for (const double side : {-1.0, 1.0}) {
        QPainterPath shoe;
        const double middle = side > 0 ? 0.0 : 180.0;
        shoe.arcMoveTo(QRectF(-40.0, -40.0, 80.0, 80.0), middle - 38.0);
        shoe.arcTo(QRectF(-40.0, -40.0, 80.0, 80.0), middle - 38.0, 76.0);
        shoe.arcTo(QRectF(-27.0, -27.0, 54.0, 54.0), middle + 38.0, -76.0);
        shoe.closeSubpath();
        QRadialGradient shade(QPointF(0.0, 0.0), 40.0);
        shade.setColorAt(0.6, kPistonLight);
        shade.setColorAt(1.0, kPistonDark);
        painter.setBrush(shade);
        painter.setPen(edgePen(kPistonEdge, 1.2));
        painter.drawPath(shoe);
    }
    painter.restore();
}

void EngineArtwork::drawRod(QPainter& painter) const
{
    // Drawn hanging from the piston pin, then turned onto the crank pin.
    painter.save();
    painter.translate(m_crank.pistonPin());
    painter.rotate(m_crank.rodTurnDegrees());
    const double length = CrankSlider::rodLength;

    painter.setPen(edgePen(kRodEdge, 1.5));
    painter.setBrush(kRodBlue);
    QPolygonF shank({QPointF(-8.0, 10.0), QPointF(8.0, 10.0), QPointF(11.0, length - 12.0), QPointF(-11.0, length - 12.0)});
    painter.drawPolygon(shank);
    painter.drawEllipse(QPointF(0.0, length), 24.0, 24.0);

    // The arms on the eye: the left one square to the rod, the right one 65
    // degrees from the rod's line on the other side.
    painter.drawPath(taperedStrip(QPointF(0.0, 0.0), QPointF(-50.0, 0.0), 6.0, 4.0));
    const double right = 65.0 * std::numbers::pi / 180.0;
    painter.drawPath(taperedStrip(QPointF(0.0, 0.0), QPointF(50.0 * std::sin(right), 50.0 * std::cos(right)), 6.0, 4.0));

    painter.drawEllipse(QPointF(0.0, 0.0), 18.0, 18.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPinOrange);
    painter.drawEllipse(QPointF(0.0, 0.0), 12.0, 12.0);
    painter.setBrush(kPinGrey);
    painter.drawEllipse(QPointF(0.0, 0.0), 6.5, 6.5);
    painter.restore();
}

void EngineArtwork::drawCrank(QPainter& painter) const
{
    // Drawn with the crank pin straight below the shaft, then turned clockwise
    // by the crank angle.
    painter.save();
    painter.translate(kShaft);
    painter.rotate(m_crank.crankDegrees());
    const double radius = CrankSlider::crankRadius;

    QPainterPath weight;
    weight.moveTo(polar(QPointF(), -58.0, 30.0));
    weight.arcTo(QRectF(-84.0, -84.0, 168.0, 168.0), 90.0 + 58.0, -116.0);
    weight.lineTo(polar(QPointF(), 58.0, 30.0));
    weight.arcTo(QRectF(-30.0, -30.0, 60.0, 60.0), 90.0 - 58.0, -(360.0 - 116.0));
    weight.closeSubpath();
    QRadialGradient mass(QPointF(0.0, -20.0), 80.0);
    mass.setColorAt(0.0, kShaftLight);
    mass.setColorAt(1.0, kWeightLight.darker(112));
    painter.setBrush(mass);
    painter.setPen(edgePen(kWeightEdge, 1.5));
    painter.drawPath(weight);

    const QPainterPath arm = polygon({QPointF(-22.0, 0.0), QPointF(-16.0, radius), QPointF(16.0, radius), QPointF(22.0, 0.0)})
        .united(ellipse(QPointF(0.0, 0.0), 22.0, 22.0))
        .united(ellipse(QPointF(0.0, radius), 16.0, 16.0));
    painter.setBrush(kCrankDark);
    painter.setPen(edgePen(kCrankEdge, 1.5));
    painter.drawPath(arm);
    painter.setBrush(kCrankDark.lighter(130));
    painter.drawEllipse(QPointF(0.0, radius), 9.0, 9.0);
    painter.restore();
}

void EngineArtwork::drawShaft(QPainter& painter) const
{
    painter.save();
    painter.translate(kShaft);
    painter.rotate(m_crank.crankDegrees());
    painter.setPen(edgePen(kShaftEdge, 2.5));
    painter.setBrush(kShaftLight);
    painter.drawEllipse(QPointF(0.0, 0.0), 20.0, 20.0);
    // The key notch faces the crank pin.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kShaftEdge);
    painter.drawRect(QRectF(-3.5, 13.0, 7.0, 8.0));
    painter.restore();
}
