#include "PictureBox.h"

#include "CodePage.h"
#include "Runtime.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

namespace forms {

namespace {

    std::int16_t buttonMask(Qt::MouseButtons buttons)
    {
        std::int16_t mask = 0;
        if (buttons & Qt::LeftButton)
            mask |= 1;
        if (buttons & Qt::RightButton)
            mask |= 2;
        if (buttons & Qt::MiddleButton)
            mask |= 4;
        return mask;
    }

    std::int16_t shiftMask(Qt::KeyboardModifiers modifiers)
    {
        std::int16_t mask = 0;
        if (modifiers & Qt::ShiftModifier)
            mask |= 1;
        if (modifiers & Qt::ControlModifier)
            mask |= 2;
        if (modifiers & Qt::AltModifier)
            mask |= 4;
        return mask;
    }

    // Keys whose character the toolkit may leave out of the event's text.
    std::int16_t controlCharacter(int key)
    {
        switch (key) {
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        default:
            return -1;
        }
    }

} // namespace

PictureBox::PictureBox(QWidget* parent, const PictureBoxSettings& settings)
    : QWidget(parent)
    , m_settings(settings)
{
    setGeometry(settings.geometryPx);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers every pixel it is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setPicture(PictureRef picture)
{
    if (picture == m_picture)
        return;
    // A picture still decoding is waited for here, where a fault in its data
    // reaches the handler that set it.
    if (picture)
        picture->waitForPixels();
    m_picture = std::move(picture);
    // Painted before the handler that set it returns, so that no later event
    // can replace it unseen.
    repaint();
}

QPointF PictureBox::toScale(QPointF pixel) const
{
    double areaWidth = width() - 2.0 * m_settings.borderPx;
    double areaHeight = height() - 2.0 * m_settings.borderPx;
    double x = (pixel.x() - m_settings.borderPx) * static_cast<double>(m_settings.scaleWidth) / areaWidth + m_settings.scaleLeft;
    double y = (pixel.y() - m_settings.borderPx) * static_cast<double>(m_settings.scaleHeight) / areaHeight + m_settings.scaleTop;
    return { static_cast<float>(x), static_cast<float>(y) };
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QRegion background = event->region();
    if (m_settings.borderPx > 0) {
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        background -= QRect(0, 0, width(), height());
        background += event->region() & rect().adjusted(m_settings.borderPx, m_settings.borderPx, -m_settings.borderPx, -m_settings.borderPx);
    }
    if (m_picture) {
        QPoint origin(m_settings.borderPx, m_settings.borderPx);
        painter.drawImage(origin, m_picture->image());
        background -= QRect(origin, m_picture->image().size());
    }
    for (const QRect& r : background)
        painter.fillRect(r, palette().color(QPalette::Window));
}

void PictureBox::sendKey(std::int16_t code)
{
    if (!onKeyPress)
        return;
    Runtime::instance().dispatch([&] { onKeyPress(code); });
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty()) {
        std::int16_t code = controlCharacter(event->key());
        if (code >= 0)
            sendKey(code);
        return;
    }
    for (char32_t character : text.toUcs4())
        sendKey(toCodePage1252(character));
}

bool PictureBox::focusNextPrevChild(bool)
{
    // Tab is a character like any other here: the box is the only control
    // that takes the focus.
    return false;
}

bool PictureBox::isOverVisiblePart(QPointF pixel) const
{
    QPointF inParent = mapToParent(pixel);
    return rect().contains(pixel.toPoint()) && (!parentWidget() || parentWidget()->rect().contains(inParent.toPoint()));
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    m_lastGlobalPos = event->globalPosition();
    if (event->button() == Qt::LeftButton)
        m_primaryPressed = true;
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_lastGlobalPos = event->globalPosition();
    if (event->button() != Qt::LeftButton)
        return;
    // The release that follows gives no Click.
    m_primaryPressed = false;
    if (onDblClick)
        Runtime::instance().dispatch(onDblClick);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    m_lastGlobalPos = event->globalPosition();
    if (event->button() != Qt::LeftButton)
        return;
    bool wasClick = m_primaryPressed && isOverVisiblePart(event->position());
    m_primaryPressed = false;
    if (wasClick && onClick)
        Runtime::instance().dispatch(onClick);
}

bool PictureBox::isMovement(const QMouseEvent& event)
{
    // The toolkit makes up moves of its own, such as one to the press
    // position before a press where it had not seen the pointer. Under X11
    // the server says which moves are movements: those it reported.
    if (m_x11)
        return m_x11->isReportedMotion(event.timestamp());
    // Elsewhere (the offscreen platform has no pointer of its own) a move
    // counts when it leaves the position the box last knew from the mouse.
    bool moved = !m_lastGlobalPos || *m_lastGlobalPos != event.globalPosition();
    m_lastGlobalPos = event.globalPosition();
    return moved;
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!isMovement(*event))
        return;
    if (!onMouseMove)
        return;
    QPointF scaled = toScale(event->position());
    std::int16_t button = buttonMask(event->buttons());
    std::int16_t shift = shiftMask(event->modifiers());
    Runtime::instance().dispatch([&] { onMouseMove(button, shift, static_cast<float>(scaled.x()), static_cast<float>(scaled.y())); });
}

} // namespace forms
