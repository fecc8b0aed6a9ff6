#include "Form.h"

#include "Runtime.h"
#include "Timer.h"
#include "X11EventFilter.h"
#include "X11Hints.h"

#include <QEvent>
#include <QList>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace forms {

namespace {

    // One refresh of the screen; 60 Hz where it reports no rate.
    std::chrono::nanoseconds refreshPeriod(const QScreen* screen)
    {
        double hz = screen ? screen->refreshRate() : 0.0;
        if (!(hz > 0.0))
            hz = 60.0;
        return std::chrono::nanoseconds { std::llround(1e9 / hz) };
    }

} // namespace

Form::Form(const FormSettings& settings)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_settings(settings)
{
    setWindowTitle(settings.caption);
    if (settings.fixedBorder)
        setFixedSize(settings.clientSizePx);
    else
        resize(settings.clientSizePx);
    setWindowFlag(Qt::WindowSystemMenuHint, settings.controlBox);
    setWindowFlag(Qt::WindowCloseButtonHint, settings.controlBox);
    setWindowFlag(Qt::WindowMinimizeButtonHint, settings.minButton);
    setWindowFlag(Qt::WindowMaximizeButtonHint, settings.maxButton);
    requestMotifHintsAtom();
    // Under X11 the form closes when another client destroys its window.
    X11EventFilter::forApplication();
}

void Form::centreFrame()
{
    QScreen* screen = this->screen();
    if (!screen)
        return;
    QRect area = screen->geometry();
    QRect frame = frameGeometry();
    QPoint centred(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
    // A frame larger than the screen's free area would have its title bar
    // pushed off the top, where nobody could reach it to move the window; its
    // top-left corner stays inside that area, and the rest runs off the
    // bottom or right edge.
    QRect available = screen->availableGeometry();
    if (frame.width() > available.width())
        centred.setX(std::max(centred.x(), available.x()));
    if (frame.height() > available.height())
        centred.setY(std::max(centred.y(), available.y()));
    if (frame.topLeft() != centred)
        move(centred);
}

void Form::showFirst()
{
    if (m_settings.centreOnScreen)
        centreFrame();
    // The first widget shown starts the toolkit's accessibility bridge,
    // which waits for a connection to the session bus. Shown together with
    // the window, the controls are shown before it and that wait holds back
    // the window's map; so the window goes first, and the controls follow
    // before anything is painted.
    QList<QWidget*> controls;
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isWindow() && !control->isHidden()) {
            control->hide();
            controls.append(control);
        }
    }
    show();
    for (QWidget* control : controls)
        control->show();
    // The toolkit writes its own Motif hints as it maps the window; ours go
    // after it, and window managers follow a change of the property.
    writeMotifHints(windowHandle(),
        { .closeAndResize = !m_settings.fixedBorder || m_settings.controlBox,
            .minimise = m_settings.minButton,
            .maximise = m_settings.maxButton,
            .systemMenu = m_settings.controlBox });
    activateWindow();
    followScreen();
}

void Form::followScreen()
{
    // A window on its way out may be left with no screen: nothing to follow.
    QObject::connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) {
        if (screen)
            applyRefreshPeriod();
    });
    applyRefreshPeriod();
}

// The window's timers tick no faster than its screen shows pictures.
void Form::applyRefreshPeriod()
{
    const std::chrono::nanoseconds period = refreshPeriod(screen());
    // Timer has no meta-object of its own, so the toolkit's typed search
    // cannot tell it from other objects.
    for (QObject* child : findChildren<QObject*>()) {
        if (auto* timer = dynamic_cast<Timer*>(child))
            timer->setMinimumPeriod(period);
    }
}

bool Form::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        // By now a window manager has framed the window, and the frame is
        // what belongs in the middle of the screen.
        if (m_settings.centreOnScreen)
            centreFrame();
        // Activate runs from the event loop itself, not nested in the
        // toolkit's activation handling.
        QTimer::singleShot(0, this, [this] {
            if (onActivate)
                Runtime::instance().dispatch(onActivate);
        });
    }
    return QWidget::event(event);
}

} // namespace forms
