#include "Form.h"

#include "Runtime.h"
#include "X11Hints.h"

#include <QEvent>
#include <QList>
#include <QScreen>
#include <QTimer>

namespace forms {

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
}

void Form::centreFrame()
{
    QScreen* screen = this->screen();
    if (!screen)
        return;
    QRect area = screen->geometry();
    QRect frame = frameGeometry();
    QPoint centred(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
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
