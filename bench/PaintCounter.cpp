/*
 * Counts paint events through an event filter owned by the widget, then defers to QObject's filter
 * so the widget still receives each event.
 */
#include "PaintCounter.h"

#include <QEvent>
#include <QWidget>

#include <utility>

PaintCounter::PaintCounter(QWidget& widget)
    : QObject(&widget)
{
    widget.installEventFilter(this);
}

int PaintCounter::take() { return std::exchange(m_count, 0); }

bool PaintCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++m_count;
    return QObject::eventFilter(watched, event);
}
