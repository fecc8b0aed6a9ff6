#include "Drovik_Radial_tilting.h"
#include "ProbeClock.h"
#include "Runtime.h"

#include "Application.h"

#include <optional>
#include <utility>

// The program's main() with stamps on stdout: when main() starts, when the
// window is built (description read and checked, frames decoded), when it has
// been shown, and when Activate has filled the frame table and set the start
// values, which is when the program is ready to run.
int main(int argc, char** argv)
{
    printStamp("main");
    forms::PreparedForm description = Drovik_Radial_tilting::prepare();
    printStamp("prepared");
    forms::Application app(argc, argv);
    printStamp("application");
    std::optional<Drovik_Radial_tilting> window;
    forms::Runtime::instance().dispatch([&] {
        window.emplace(forms::buildForm(std::move(description)));
        printStamp("built");
        std::function<void()> activate = std::move(window->form().onActivate);
        window->form().onActivate = [activate] {
            activate();
            printStamp("activated");
        };
        window->show();
        printStamp("shown");
    });
    return forms::Application::exec();
}
