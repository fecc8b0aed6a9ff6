#include "Drovik_Radial_tilting.h"
#include "PaintStamp.h"
#include "ProbeClock.h"
#include "Runtime.h"

#include "Application.h"

#include <optional>
#include <utility>

// The program's main() with stamps on stdout: when main() starts, when the
// description has been handed to its reading thread, when the application
// object is made, when the window is built (description read and checked;
// the frames still decoding), when it has been shown, when Activate has
// filled the frame table and set the start values, which is when the program
// is ready to run, and when the first tick has run and its frame begins to
// paint.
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
        auto* firstPaint = new PaintStamp(window->Picture1, "first_tick_painted");
        std::function<void()> tick = std::move(window->Timer1.onTimer);
        // The tick paints its frame before it returns.
        window->Timer1.onTimer = [tick, firstPaint, first = true]() mutable {
            const bool isFirst = std::exchange(first, false);
            if (isFirst)
                firstPaint->arm();
            tick();
            if (isFirst)
                printStamp("first_tick");
        };
        window->show();
        printStamp("shown");
    });
    return forms::Application::exec();
}
