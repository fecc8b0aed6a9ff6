#pragma once

#include <QApplication>

namespace forms {

// The program's application object: the toolkit's, set up so that every
// pointer movement reaches its handler (the toolkit merges queued movements
// unless told not to, and a merged movement here would be a lost step).
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
};

} // namespace forms
