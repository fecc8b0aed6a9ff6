#pragma once

#include "RuntimeError.h"

#include <exception>
#include <functional>
#include <new>
#include <string>

namespace forms {

// The handler boundary of the run time, with its yield and its end.
//
// Every event reaches its handler through dispatch(): once the program has
// ended, or a run-time error has been reported, no handler runs again. A
// run-time error that escapes a handler is reported on stderr and in a modal
// message box (not on the offscreen platform, where nobody could answer it),
// and the program then ends with status 1. end() ends it at once with status 0.
class Runtime {
public:
    static Runtime& instance();

    void setProgramName(std::string name) { m_programName = std::move(name); }
    const std::string& programName() const { return m_programName; }

    bool hasEnded() const { return m_ended; }

    template<typename Handler>
    void dispatch(Handler&& handler)
    {
        if (m_ended)
            return;
        try {
            handler();
        } catch (const RuntimeError& error) {
            report(error);
        } catch (const std::bad_alloc&) {
            report(RuntimeError::outOfMemory());
        } catch (const std::exception& error) {
            report(RuntimeError(51, std::string("Internal error: ") + error.what()));
        }
    }

    // Runs every pending event, then returns. The only place where a handler
    // can run while another one is running.
    void yield();

    // Ends the program at once; never returns, from any depth of nesting.
    [[noreturn]] void end();

    // Shows the run-time error report and ends the program with status 1.
    [[noreturn]] void report(const RuntimeError& error);

    // Called at the start of every yield, before the pending events run. Tests
    // use it to place events at a chosen yield.
    void setYieldObserver(std::function<void()> observer) { m_yieldObserver = std::move(observer); }

private:
    Runtime() = default;

    std::string m_programName = "tilting-valve";
    bool m_ended = false;
    std::function<void()> m_yieldObserver;
};

} // namespace forms
