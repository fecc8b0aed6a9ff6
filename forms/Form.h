#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

namespace forms {

struct FormSettings {
    QString caption;
    QSize clientSizePx;
    bool fixedBorder = true; // the user cannot resize the window
    bool controlBox = false; // system menu and close button
    bool minButton = false;
    bool maxButton = false;
    bool centreOnScreen = true;
};

// A top-level window with a fixed client area. At first show it centres
// itself on the screen and asks to be activated, as a program's first window
// is; Activate is raised once, when it first becomes the active window.
class Form : public QWidget {
public:
    explicit Form(const FormSettings& settings);

    // Shows the window for the first time: centred, hints written, activation
    // requested.
    void showFirst();

    std::function<void()> onActivate;

protected:
    bool event(QEvent* event) override;

private:
    void centreFrame();
    void followScreen();
    void applyRefreshPeriod();

    FormSettings m_settings;
    bool m_activated = false;
};

} // namespace forms
