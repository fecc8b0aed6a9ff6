#include "ProbeClock.h"

#include <QApplication>
#include <QWidget>

// A Qt window of the engine window's size that does nothing: the baseline for
// how long a window takes to appear and how much memory it holds. It prints
// the same stamps as the start-up probe at the same steps: main() entered,
// the application object made, the window shown.
int main(int argc, char** argv)
{
    printStamp("main");
    QApplication app(argc, argv);
    printStamp("application");
    QWidget window;
    window.setWindowTitle("empty window");
    window.setFixedSize(400, 720);
    window.show();
    printStamp("shown");
    return QApplication::exec();
}
