#include "Application.h"

namespace forms {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The X11 platform switches merging on while the application is built,
    // so it is switched off only now.
    setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
}

} // namespace forms
