#pragma once

#include <QObject>

class QEvent;
class QWidget;

// Counts the paint events a widget receives, so that a measurement can tell
// how many of the pictures it handed over really reached the screen.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget);

    int count() const { return m_count; }
    // The count so far, starting again from zero.
    int take();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_count = 0;
};
