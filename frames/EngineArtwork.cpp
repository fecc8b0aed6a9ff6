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
const QColor kCylinderHatch{24, 56, 150};
const QColor kBoreLight{204, 220, 248};
const QColor kBoreShade{150, 176, 230};
const QColor kJointRed{222, 24, 24};
const QColor kCaseCyan{0, 192, 204};
const QColor kCaseEdge{0, 112, 124};
const QColor kCaseHatch{0, 138, 150};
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
const QColor kCrankPin{91, 91, 91};
const QColor kCrankEdge{44, 44, 44};
const QColor kWeightLight{214, 214, 214};
const QColor kWeightShade{171, 171, 171};
const QColor kWeightEdge{132, 132, 132};
const QColor kShaftLight{214, 214, 214};
const QColor kShaftEdge{60, 60, 60};

// The fixed parts in picture pixels: a 140 px bore between 18 px walls,
// closed by the head at the top, standing on the crankcase at the joint.
constexpr double kCentreX = 200.0;
constexpr double kBoreHalf = 70.0;
constexpr double kWallHalf = 88.0;
constexpr double kBoreTop = 78.0;
constexpr double kJointY = 322.0;
constexpr double kFlangeHalf = 104.0;
constexpr double kFinTipHalf = 140.0;
// The port: 118 x 48 px, rows 165 to 212, just above the crown at its lowest.
constexpr QRectF kPort{141.0, 165.0, 118.0, 48.0};
constexpr double kPortCorner = 10.0;
constexpr QPointF kShaft = CrankSlider::shaftCentre;
constexpr double kChamberRadius = 100.0;
constexpr double kCaseRadius = 124.0;

// The piston about its pin: a crown as wide as the bore, a narrower trunk and
// a wider block that carries the pin.
constexpr double kCrownHeight = 30.0;
constexpr double kTrunkHalf = 62.0;
constexpr double kBlockHalf = 68.0;
constexpr double kBlockTop = -28.0;
constexpr double kBlockHeight = 50.0;
constexpr double kOutlinePx = 1.5;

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
    return polygon({from + across * (rootWidth / 2), to + across * (tipWidth / 2),
                    to - across * (tipWidth / 2), from - across * (rootWidth / 2)})
        .united(ellipse(to, tipWidth / 2, tipWidth / 2));
}

// Shading across a round part lit from the left: its brightest line a little
// left of the middle.
QLinearGradient litFromLeft(double halfWidth, const QColor& light, const QColor& shade)
{
    QLinearGradient gradient(QPointF(-halfWidth, 0.0), QPointF(halfWidth, 0.0));
    gradient.setColorAt(0.0, shade);
    gradient.setColorAt(0.35, light);
    gradient.setColorAt(1.0, shade);
    return gradient;
}

// Cut faces carry 45-degree hatching, as in a sectioned drawing.
void hatch(QPainter& painter, const QPainterPath& area, const QColor& colour)
{
    painter.save();
    painter.setClipPath(area);
    painter.setPen(QPen(colour, 1.0));
    const QRectF bounds = area.boundingRect();
    const double reach = bounds.height();
    for (double x = bounds.left() - reach; x < bounds.right(); x += 7.0)
        painter.drawLine(QPointF(x, bounds.bottom()), QPointF(x + reach, bounds.top()));
    painter.restore();
}

void drawCrankcase(QPainter& painter)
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

    // The hollow: the lower end of the bore opening into the crank chamber,
    // rimmed in dark cyan. Its top edge hides under the cylinder's flange.
    const QPainterPath hollow = ellipse(kShaft, kChamberRadius, kChamberRadius)
        .united(roundedRect(QRectF(kCentreX - kBoreHalf, kJointY - 10.0, 2 * kBoreHalf, 190.0), 0.0));
    QRadialGradient depth(kShaft, kChamberRadius);
    depth.setColorAt(0.0, kChamberLight);
    depth.setColorAt(1.0, kChamberShade);
    painter.setBrush(depth);
    painter.setPen(edgePen(kCaseEdge, 5.0));
    painter.drawPath(hollow);
}

void drawFins(QPainter& painter)
{
    painter.setPen(edgePen(kCylinderEdge, kOutlinePx));
    painter.setBrush(kCylinderBlue);

    // The head's fins fan out around the boss, their tips on an ellipse.
    static constexpr std::array<double, 12> kFanDegrees{-78, -66, -54, -42, -30, -18, 18, 30, 42, 54, 66, 78};
    const QPointF hub(kCentreX, 100.0);
    for (const double degrees : kFanDegrees) {
        const double radians = degrees * std::numbers::pi / 180.0;
        const double sx = std::sin(radians) / (kFinTipHalf + 6.0);
        const double sy = std::cos(radians) / 96.0;
        const double reach = 1.0 / std::sqrt(sx * sx + sy * sy);
        painter.drawPath(taperedStrip(polar(hub, degrees, 30.0), polar(hub, degrees, reach), 8.0, 5.0));
    }

    // Straight fins down both sides of the barrel.
    for (double y = 102.0; y <= 294.0; y += 12.0) {
        for (const double side : {-1.0, 1.0}) {
            const QPointF root(kCentreX + side * (kWallHalf - 4.0), y);
            const QPointF tip(kCentreX + side * kFinTipHalf, y);
            painter.drawPath(taperedStrip(root, tip, 6.0, 4.0));
        }
    }
}

void drawBore(QPainter& painter)
{
    // The inside of the far wall, shaded for its curve, down to the joint.
    const QRectF bore(kCentreX - kBoreHalf, kBoreTop, 2 * kBoreHalf, kJointY - kBoreTop);
    painter.save();
    painter.setClipRect(QRectF(0.0, 0.0, EngineArtwork::width, kJointY));
    painter.setPen(Qt::NoPen);
    QLinearGradient curve(bore.topLeft(), bore.topRight());
    curve.setColorAt(0.0, kBoreShade);
    curve.setColorAt(0.4, kBoreLight);
    curve.setColorAt(1.0, kBoreShade);
    painter.setBrush(curve);
    painter.drawRoundedRect(bore.adjusted(0.0, 0.0, 0.0, 20.0), 8.0, 8.0);
    painter.restore();

    // The port through the far wall: its cut edge, then the white seen through it.
    painter.setBrush(kCylinderBlue);
    painter.setPen(edgePen(kCylinderEdge, kOutlinePx));
    painter.drawRoundedRect(kPort.adjusted(-3.0, -3.0, 3.0, 3.0), kPortCorner + 3.0, kPortCorner + 3.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(kPort, kPortCorner, kPortCorner);
}

void drawCylinder(QPainter& painter)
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
    painter.drawEllipse(boss, 17.0, 17.0);
    painter.setBrush(kBoreShade);
    painter.drawEllipse(boss, 8.0, 8.0);

    drawBore(painter);
}

void drawJoint(QPainter& painter)
{
    painter.setPen(QPen(kJointRed, 3.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(kCentreX - kFlangeHalf, kJointY), QPointF(kCentreX + kFlangeHalf, kJointY));
}

// The piston's parts, drawn about the piston pin.

void drawTrunk(QPainter& painter, double top)
{
    // A hollow trunk: light walls round a shaded bore.
    const QRectF trunk(-kTrunkHalf, top, 2 * kTrunkHalf, kBlockTop - top + 1.0);
    painter.setPen(edgePen(kPistonEdge, kOutlinePx));
    painter.setBrush(kPistonLight);
    painter.drawRect(trunk);
    QLinearGradient hollow(QPointF(-kTrunkHalf + 10.0, 0.0), QPointF(kTrunkHalf - 10.0, 0.0));
    hollow.setColorAt(0.0, kPistonDark);
    hollow.setColorAt(0.45, kPistonMid);
    hollow.setColorAt(1.0, kPistonDark);
    painter.setBrush(hollow);
    painter.setPen(edgePen(kPistonEdge, 1.0));
    painter.drawRect(trunk.adjusted(10.0, 6.0, -10.0, -2.0));
}

void drawCrown(QPainter& painter, double top)
{
    // The outline lies inside the crown, so its paint ends at top.
    const double edge = top + kOutlinePx / 2;
    const double bottom = top + kCrownHeight;
    painter.setPen(edgePen(kPistonEdge, kOutlinePx));
    painter.setBrush(litFromLeft(kBoreHalf, kPistonLight, kPistonMid));
    painter.drawPolygon(QPolygonF({QPointF(-kBoreHalf + 0.5, edge + 3.0), QPointF(-kBoreHalf + 3.5, edge),
                                   QPointF(kBoreHalf - 3.5, edge), QPointF(kBoreHalf - 0.5, edge + 3.0),
                                   QPointF(kBoreHalf - 0.5, bottom), QPointF(-kBoreHalf + 0.5, bottom)}));
    // A ring groove cut into each side.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPistonDark);
    painter.drawRect(QRectF(-kBoreHalf, edge + 9.0, 7.0, 5.0));
    painter.drawRect(QRectF(kBoreHalf - 7.0, edge + 9.0, 7.0, 5.0));
}

void drawBlock(QPainter& painter)
{
    painter.setPen(edgePen(kPistonEdge, kOutlinePx));
    painter.setBrush(litFromLeft(kBlockHalf, kPistonLight, kPistonMid));
    painter.drawRoundedRect(QRectF(-kBlockHalf, kBlockTop, 2 * kBlockHalf, kBlockHeight), 4.0, 4.0);

    // The two curved shoes either side of the pin, darker towards their outer faces.
    QRadialGradient shade(QPointF(0.0, 0.0), 40.0);
    shade.setColorAt(0.6, kPistonLight);
    shade.setColorAt(1.0, kPistonDark);
    painter.setBrush(shade);
    painter.setPen(edgePen(kPistonEdge, 1.2));
    const QRectF outer(-40.0, -40.0, 80.0, 80.0);
    const QRectF inner(-27.0, -27.0, 54.0, 54.0);
    for (const double middle : {0.0, 180.0}) {
        QPainterPath shoe;
        shoe.arcMoveTo(outer, middle - 38.0);
        shoe.arcTo(outer, middle - 38.0, 76.0);
        shoe.arcTo(inner, middle + 38.0, -76.0);
        shoe.closeSubpath();
        painter.drawPath(shoe);
    }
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
    // Back to front: the fixed parts, then the piston, the rod and the crank,
    // whose web and shaft lie nearest the viewer.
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

void EngineArtwork::drawPiston(QPainter& painter) const
{
    // The piston slides without turning.
    painter.save();
    painter.translate(m_crank.pistonPin());
    drawTrunk(painter, -crownAbovePin + kCrownHeight - 1.0);
    drawCrown(painter, -crownAbovePin);
    drawBlock(painter);
    painter.restore();
}

void EngineArtwork::drawRod(QPainter& painter) const
{
    // Drawn hanging from the piston pin, then turned onto the crank pin.
    painter.save();
    painter.translate(m_crank.pistonPin());
    painter.rotate(m_crank.rodTurnDegrees());
    const double length = CrankSlider::rodLength;

    painter.setPen(edgePen(kRodEdge, kOutlinePx));
    painter.setBrush(litFromLeft(11.0, kRodBlue.lighter(125), kRodBlue.darker(125)));
    painter.drawPolygon(QPolygonF({QPointF(-8.0, 10.0), QPointF(8.0, 10.0), QPointF(11.0, length - 12.0),
                                   QPointF(-11.0, length - 12.0)}));
    painter.setBrush(kRodBlue);
    painter.drawEllipse(QPointF(0.0, length), 24.0, 24.0);

    // The arms on the eye: the left one square to the rod, the right one 65
    // degrees from the rod's line on the other side.
    const double right = 65.0 * std::numbers::pi / 180.0;
    painter.drawPath(taperedStrip(QPointF(0.0, 0.0), QPointF(-50.0, 0.0), 6.0, 4.0));
    painter.drawPath(taperedStrip(QPointF(0.0, 0.0), QPointF(50.0 * std::sin(right), 50.0 * std::cos(right)), 6.0, 4.0));

    // The eye round the orange ring, round the pin.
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

    // The counterweight: a sector opposite the pin on a hub round the shaft.
    QPainterPath weight;
    weight.moveTo(polar(QPointF(), -58.0, 30.0));
    weight.arcTo(QRectF(-84.0, -84.0, 168.0, 168.0), 90.0 + 58.0, -116.0);
    weight.lineTo(polar(QPointF(), 58.0, 30.0));
    weight.arcTo(QRectF(-30.0, -30.0, 60.0, 60.0), 90.0 - 58.0, -(360.0 - 116.0));
    weight.closeSubpath();
    QRadialGradient mass(QPointF(0.0, -20.0), 80.0);
    mass.setColorAt(0.0, kWeightLight);
    mass.setColorAt(1.0, kWeightShade);
    painter.setBrush(mass);
    painter.setPen(edgePen(kWeightEdge, kOutlinePx));
    painter.drawPath(weight);

    // The arm, over the rod's big end, and the crank pin at its end.
    const QPainterPath arm = polygon({QPointF(-22.0, 0.0), QPointF(-16.0, radius), QPointF(16.0, radius), QPointF(22.0, 0.0)})
        .united(ellipse(QPointF(0.0, 0.0), 22.0, 22.0))
        .united(ellipse(QPointF(0.0, radius), 16.0, 16.0));
    painter.setBrush(kCrankDark);
    painter.setPen(edgePen(kCrankEdge, kOutlinePx));
    painter.drawPath(arm);
    painter.setBrush(kCrankPin);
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
