#include "Application.h"
#include "Drovik_Radial_tilting.h"
#include "Runtime.h"

#include <optional>

int main(int argc, char** argv)
{
    forms::Application app(argc, argv);
    std::optional<Drovik_Radial_tilting> window;
    forms::Runtime::instance().dispatch([&] { window.emplace().show(); });
    return forms::Application::exec();
}
