#pragma once

#include "Picture.h"
#include "X11EventFilter.h"

#include <QPointF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace forms {

struct PictureBoxSettings {
    QRect geometryPx; // place and size inside the parent's client area
    int borderPx = 0; // the drawing area is the box less this border
    float scaleLeft = 0.0f;
    float scaleTop = 0.0f;
    float scaleWidth = 1.0f;
    float scaleHeight = 1.0f;
};

// A picture box: shows one picture at its own size at the top-left corner of
// its drawing area, and turns the toolkit's input into the events a handler
// expects. Mouse positions arrive in the box's own scale as 32-bit floats.
//
// Click is the primary button pressed and released over the box; a second
// press within the double-click time gives DblClick after the first Click,
// and its release no further Click. KeyPress carries the typed character's
// Windows-1252 code; keys that type nothing raise none. MouseMove comes for
// every movement of the pointer over the box, the one that carries it in
// included, and also outside the window while a button pressed over the box
// is held; a window opening under a resting pointer, or a click, is none.
class PictureBox : public QWidget {
public:
    PictureBox(QWidget* parent, const PictureBoxSettings& settings);

    // Shows the picture, painted at once; the one on show again costs
    // nothing. A picture whose pixels are still decoding is waited for, and
    // one that does not decode raises its run-time error here. Every picture set is painted, none merged into a later one:
    // the window's timers come no faster than its screen refreshes, so no
    // paint is wasted.
    void setPicture(PictureRef picture);
    const PictureRef& picture() const { return m_picture; }

    // Position in the box's scale of a point in widget pixels.
    QPointF toScale(QPointF pixel) const;

    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void(std::int16_t& keyAscii)> onKeyPress;
    std::function<void(std::int16_t button, std::int16_t shift, float x, float y)> onMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool isOverVisiblePart(QPointF pixel) const;
    void sendKey(std::int16_t code);
    bool isMovement(const QMouseEvent& event);

    PictureBoxSettings m_settings;
    PictureRef m_picture;
    X11EventFilter* m_x11 = X11EventFilter::forApplication();
    std::optional<QPointF> m_lastGlobalPos;
    bool m_primaryPressed = false;
};

} // namespace forms
