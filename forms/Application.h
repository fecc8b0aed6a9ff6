#pragma once

#include <QApplication>

namespace forms {

// The program's application object: the toolkit's, set up so that every
// pointer movement reaches its handler (the toolkit merges queued movements
// unless told not to, and a merged movement here would be a lost step).
//
// The program takes no command line: the toolkit is given the program's name
// alone, since its own options (-qwindowtitle, -platform, -display, ...)
// would change the window. The display comes from the environment.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
};

} // namespace forms
