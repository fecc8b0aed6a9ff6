#include "Drovik_Radial_tilting.h"
#include "Runtime.h"

#include <QApplication>

#include <optional>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::optional<Drovik_Radial_tilting> window;
    forms::Runtime::instance().dispatch([&] { window.emplace().show(); });
    return QApplication::exec();
}
