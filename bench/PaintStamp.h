#pragma once

#include <QObject>

#include <string>

class QEvent;
class QWidget;

// Prints a stamp (see ProbeClock.h) when a widget next begins to paint after
// arm(): the moment a picture handed to it goes to the screen.
class PaintStamp : public QObject {
public:
    PaintStamp(QWidget& widget, std::string name);

    void arm() { m_armed = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string m_name;
    bool m_armed = false;
};
