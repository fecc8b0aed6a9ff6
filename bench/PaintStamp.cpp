/*
 * Prints one stamp per arm(): the filter disarms itself before printing, so later paints print
 * nothing until arm() is called again.
 */
#include "PaintStamp.h"

#include "ProbeClock.h"

#include <QEvent>
#include <QWidget>

#include <utility>

PaintStamp::PaintStamp(QWidget& widget, std::string name)
    : QObject(&widget)
    , m_name(std::move(name))
{
    widget.installEventFilter(this);
}

bool PaintStamp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && m_armed) {
        m_armed = false;
        printStamp(m_name.c_str());
    }
    return QObject::eventFilter(watched, event);
}
