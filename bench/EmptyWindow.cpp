#include <QApplication>
#include <QWidget>

// A Qt window of the engine window's size that does nothing: the baseline for
// how long a window takes to appear and how much memory it holds.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("empty window");
    window.setFixedSize(400, 720);
    window.show();
    return QApplication::exec();
}
