/*
 * Checks the run-time singleton's handler dispatch, its yield into the event loop and its two ways
 * of ending the process. post() queues calls on the application object, so they run only when the
 * loop next processes events, such as inside Runtime::yield() or
 * QCoreApplication::processEvents(). The death tests run each body in a child process and judge it
 * by exit status and by the marker lines say() writes to stderr. The yield tests record the order
 * in which handlers and the observer ran.
 */
#include "Cell.h"
#include "Runtime.h"
#include "RuntimeError.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace forms {
namespace {

    using testing::AllOf;
    using testing::HasSubstr;
    using testing::Not;

    // Queues a call for the event loop, as a toolkit event would come.
    template<typename Call>
    void post(Call&& call)
    {
        // Qt::QueuedConnection keeps the call from running now; it waits until the loop processes
        // events.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::forward<Call>(call), Qt::QueuedConnection);
    }

    void say(const char* line)
    {
        // EXPECT_EXIT matches its pattern against the child's stderr, so the markers must go
        // there.
        std::fputs(line, stderr);
        std::fputc('\n', stderr);
    }

    // end() and report() end the process, so each runs in a child. The
    // children start afresh ("threadsafe"): the run time is a singleton and
    // the parent has a QApplication with its threads.
    class RuntimeDeathTest : public testing::Test {
    protected:
        RuntimeDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    };

    TEST_F(RuntimeDeathTest, EndExitsAtOnceWithStatusZero)
    {
        // The atexit marker must stay absent, so end() is expected to leave without running the
        // handlers a normal exit would run.
        EXPECT_EXIT(
            {
                std::atexit([] { say("[atexit handler]"); });
                say("[before end]");
                Runtime::instance().end();
                say("[after end]");
            },
            testing::ExitedWithCode(0), AllOf(HasSubstr("[before end]"), Not(HasSubstr("[after end]")), Not(HasSubstr("[atexit handler]"))));
    }

    TEST_F(RuntimeDeathTest, EndFromAHandlerNestedInAYieldEndsEveryLevel)
    {
        // The outer handler yields, the yield runs the posted call, and that call dispatches a
        // handler which ends the process. No "[after" marker may appear, so none of the three
        // levels may resume.
        EXPECT_EXIT(
            {
                Runtime& runtime = Runtime::instance();
                runtime.dispatch([&] {
                    post([&] {
                        runtime.dispatch([&] {
                            say("[nested handler ends]");
                            runtime.end();
                        });
                        say("[after the nested dispatch]");
                    });
                    runtime.yield();
                    say("[after the yield]");
                });
                say("[after the outer dispatch]");
            },
            testing::ExitedWithCode(0), AllOf(HasSubstr("[nested handler ends]"), Not(HasSubstr("[after"))));
    }

    TEST_F(RuntimeDeathTest, AnErrorEscapingAHandlerIsReportedAndEndsWithStatusOne)
    {
        struct Case {
            std::function<void()> handler;
            std::string report;
        };
        // Each row pairs an escaping error with its whole report: Cell and RuntimeError keep their
        // own numbers, std::bad_alloc becomes 7, and a std::runtime_error becomes 51 with its
        // message appended.
        const std::vector<Case> cases = {
            { [] { (void)(Cell(7) % Cell()); }, "run-time error 11: Division by zero\n" },
            { [] { (void)(Cell(32767) + Cell(1)); }, "run-time error 6: Overflow\n" },
            { [] { throw RuntimeError::noSuchElement(3); }, "run-time error 340: Control array element '3' doesn't exist\n" },
            { [] { throw std::bad_alloc(); }, "run-time error 7: Out of memory\n" },
            { [] { throw std::runtime_error("lost its way"); }, "run-time error 51: Internal error: lost its way\n" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.report);
            // Each case needs its own child, since the report ends the process.
            EXPECT_EXIT(
                {
                    Runtime::instance().dispatch(c.handler);
                    say("[after the report]");
                },
                testing::ExitedWithCode(1), AllOf(HasSubstr(c.report), Not(HasSubstr("[after the report]"))));
        }
    }

    TEST_F(RuntimeDeathTest, AfterAReportNoOtherHandlerRuns)
    {
        EXPECT_EXIT(
            {
                Runtime& runtime = Runtime::instance();
                runtime.dispatch([&] {
                    // Both calls are queued before the yield, so the second is already waiting
                    // when the first throws; after the report neither it nor the outer handler may
                    // go on.
                    post([&] { runtime.dispatch([] { throw RuntimeError::overflow(); }); });
                    // Already waiting when the error comes.
                    post([&] { runtime.dispatch([] { say("[the next handler ran]"); }); });
                    runtime.yield();
                    say("[the outer handler went on]");
                });
                // Whatever the loop still holds.
                QCoreApplication::processEvents();
                say("[after the outer dispatch]");
            },
            testing::ExitedWithCode(1),
            AllOf(HasSubstr("run-time error 6: Overflow"), Not(HasSubstr("[the next handler ran]")), Not(HasSubstr("[the outer handler went on]")),
                Not(HasSubstr("[after the outer dispatch]"))));
    }

    class RuntimeYieldTest : public testing::Test {
    protected:
        // Clears the observer so the singleton keeps no lambda that captures a finished test's
        // locals.
        ~RuntimeYieldTest() override { Runtime::instance().setYieldObserver({}); }
    };

    TEST_F(RuntimeYieldTest, YieldCallsTheObserverFirstThenRunsWhatIsPosted)
    {
        std::vector<std::string> order;
        post([&] { order.push_back("posted before the yield"); });
        Runtime::instance().setYieldObserver([&] {
            order.push_back("observer");
            post([&] { order.push_back("posted by the observer"); });
        });

        // The observer runs first; the loop then runs the queued calls in order, including one the
        // observer queued during this same yield.
        Runtime::instance().yield();

        EXPECT_EQ(order, (std::vector<std::string> { "observer", "posted before the yield", "posted by the observer" }));
    }

    TEST_F(RuntimeYieldTest, AHandlerRunsInsideTheHandlerThatYields)
    {
        std::vector<std::string> order;
        Runtime::instance().dispatch([&] {
            order.push_back("outer starts");
            // The inner dispatch runs while the outer handler is inside yield(), so its entry
            // falls between the outer handler's two.
            post([&] { Runtime::instance().dispatch([&] { order.push_back("inner"); }); });
            Runtime::instance().yield();
            order.push_back("outer ends");
        });
        EXPECT_EQ(order, (std::vector<std::string> { "outer starts", "inner", "outer ends" }));
    }

} // namespace
} // namespace forms
