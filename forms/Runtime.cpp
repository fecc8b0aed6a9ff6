/*
 * Surrounds every handler: one instance built on first use, a yield that runs the test observer
 * before the pending events, and two exits that mark the program ended, flush output and leave
 * through _Exit, so no destructor runs. report writes to stderr before any dialog, so the error is
 * seen even where no dialog is shown.
 */
#include "Runtime.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace forms {

Runtime& Runtime::instance()
{
    static Runtime runtime;
    return runtime;
}

void Runtime::yield()
{
    if (m_yieldObserver)
        m_yieldObserver();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Runtime::end()
{
    m_ended = true;
    std::fflush(stdout);
    std::fflush(stderr);
    // No destructor, no atexit handler and no queued event runs after this.
    std::_Exit(0);
}

void Runtime::report(const RuntimeError& error)
{
    // Set before the message box, whose own modal loop can deliver events; dispatch then skips
    // their handlers.
    m_ended = true;
    std::fprintf(stderr, "%s: run-time error %d: %s\n", m_programName.c_str(), error.number(), error.what());
    std::fflush(stderr);

    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The offscreen and minimal platforms get only the stderr line, since nobody could answer a
    // dialog there.
    if (app && QGuiApplication::platformName() != QLatin1String("offscreen")
        && QGuiApplication::platformName() != QLatin1String("minimal")) {
        QString text = QStringLiteral("Run-time error '%1':\n\n%2").arg(error.number()).arg(QString::fromUtf8(error.what()));
        QMessageBox::critical(nullptr, QString::fromStdString(m_programName), text);
    }
    std::fflush(stdout);
    std::_Exit(1);
}

} // namespace forms
