#include "Application.h"

#include "Runtime.h"

#include <cstdio>
#include <cstdlib>

namespace forms {

namespace {

    QtMessageHandler toolkitHandler = nullptr;

    // The toolkit ends the program with abort() when it cannot start, for
    // instance with no display to connect to; that is no crash, so it ends
    // with its message and status 1 instead.
    void onToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s: %s\n", Runtime::instance().programName().c_str(), qPrintable(message));
            std::fflush(stderr);
            std::_Exit(1);
        }
        if (toolkitHandler)
            toolkitHandler(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }

    // The toolkit keeps the argument count and vector for as long as the
    // application lives; there is one application, so they live here.
    char fallbackName[] = "tilting-valve";
    char* toolkitArgv[] = { fallbackName, nullptr };
    int toolkitArgc = 1;

    // The windows rely on X11 window manager hints; on a Wayland desktop the
    // program runs through XWayland. A platform chosen from outside (the
    // tests' offscreen one) stands.
    int& beforeToolkit(int argc, char** argv)
    {
        if (argc > 0 && argv[0])
            toolkitArgv[0] = argv[0];
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "xcb");
        toolkitHandler = qInstallMessageHandler(onToolkitMessage);
        return toolkitArgc;
    }

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(beforeToolkit(argc, argv), toolkitArgv)
{
    // The X11 platform switches merging on while the application is built,
    // so it is switched off only now.
    setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
}

} // namespace forms
