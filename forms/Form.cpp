#include "Form.h"

#include "Runtime.h"
#include "X11Hints.h"

#include <QEvent>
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
    if (settings.controlBox)
        setWindowFlag(Qt::WindowSystemMenuHint);
    if (settings.controlBox)
        setWindowFlag(Qt::WindowCloseButtonHint);
    if (settings.minButton)
        setWindowFlag(Qt::WindowMinimizeButtonHint);
    if (settings.maxButton)
        setWindowFlag(Qt::WindowMaximizeButtonHint);
}

void Form::showFirst()
{
    if (m_settings.centreOnScreen) {
        if (QScreen* screen = this->screen()) {
            QRect area = screen->geometry();
            QSize size = m_settings.clientSizePx;
            move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
        }
    }
    show();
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
