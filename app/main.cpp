/*
 * Prepares the window's description before the application exists, builds and shows the window in
 * a task the runtime dispatches, then runs the event loop.
 */
#include "Application.h"
#include "Drovik_Radial_tilting.h"
#include "Runtime.h"

#include <optional>

int main(int argc, char** argv)
{
    // The frames decode while the toolkit starts.
    forms::PreparedForm description = Drovik_Radial_tilting::prepare();
    forms::Application app(argc, argv);
    std::optional<Drovik_Radial_tilting> window;
    forms::Runtime::instance().dispatch([&] { window.emplace(forms::buildForm(std::move(description))).show(); });
    return forms::Application::exec();
}
