#include "Drovik_Radial_tilting.h"
#include "ProbeClock.h"
#include "Runtime.h"
#include "TickCounter.h"

#include "Application.h"

#include <functional>
#include <optional>
#include <utility>

// The program's main() with a TickCounter on its window: prints when start-up
// is done, then a line per second of ticks, picture changes and paints.
int main(int argc, char** argv)
{
    forms::Application app(argc, argv);
    std::optional<Drovik_Radial_tilting> window;
    std::optional<TickCounter> counter;
    forms::Runtime::instance().dispatch([&] {
        window.emplace();
        counter.emplace(*window);
        std::function<void()> activate = std::move(window->form().onActivate);
        window->form().onActivate = [activate] {
            activate();
            printStamp("activated");
        };
        window->show();
    });
    return forms::Application::exec();
}
