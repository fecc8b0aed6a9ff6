/*
 * A zero interval stops the timer and onActivate is cleared, so OnActivate runs start-up once,
 * after any shown window's events.
 */
#include "StartedWindow.h"

#include <QCoreApplication>

StartedWindow::StartedWindow(Shown shown)
{
    m_window.Timer1.setIntervalMs(0);
    m_window.form().onActivate = nullptr;
    if (shown == Shown::Yes) {
        m_window.show();
        QCoreApplication::processEvents();
    }
    m_window.OnActivate();
}
