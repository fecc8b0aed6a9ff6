/*
 * Tests that ChildProcess keeps stdout and stderr apart and reports exit codes and signals. They
 * also check that it applies environment changes, gives the child an empty stdin, and on
 * destruction ends the program and its descendants and removes the file its output went to.
 * launchShell runs a script through `sh -c`. On a failed launch it records a non-fatal failure and
 * returns null, so the caller's ASSERT_TRUE stops the test. processExists reads /proc to tell a
 * live process from one that has ended.
 */
#include "ChildProcess.h"
#include "Poll.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

using namespace std::chrono_literals;
using tv::xtest::ChildProcess;
using tv::xtest::ExitKind;
using tv::xtest::ExitStatus;

namespace {

std::unique_ptr<ChildProcess> launchShell(const std::string& script,
                                          std::map<std::string, std::optional<std::string>> environment = {})
{
    // The map is moved into the launch request. An entry with std::nullopt removes that variable,
    // as SetsReplacesAndRemovesEnvironmentVariables checks.
    auto launched = ChildProcess::launch({{"sh", "-c", script}, std::move(environment)});
    EXPECT_TRUE(launched.process) << launched.error;
    return std::move(launched.process);
}

// A zombie counts as gone: it has ended, only its parent has not reaped it.
bool processExists(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // The name in stat sits in parentheses and may hold ')' or spaces, so the state letter is
    // looked for after the last ')'. For example "123 (sh) Z ..." matches ") Z" and counts as
    // gone. A line with no ')' counts as existing.
    const auto close = line.rfind(')');
    return close == std::string::npos || line.compare(close, 3, ") Z") != 0;
}

} // namespace

TEST(ChildProcess, KeepsStdoutAndStderrApartAndReportsTheExitCode)
{
    auto child = launchShell("echo to-out; echo to-err >&2; exit 3");
    ASSERT_TRUE(child);

    EXPECT_EQ(child->waitForExit(10s), (ExitStatus{ExitKind::Exited, 3}));
    EXPECT_EQ(child->output(), "to-out\n");
    EXPECT_EQ(child->errors(), "to-err\n");
    EXPECT_FALSE(child->isRunning());
}

TEST(ChildProcess, SetsReplacesAndRemovesEnvironmentVariables)
{
    setenv("TV_CHILD_KEPT", "kept", 1);
    setenv("TV_CHILD_REPLACED", "old", 1);
    setenv("TV_CHILD_REMOVED", "present", 1);
    // "${TV_CHILD_REMOVED-unset}" gives "unset" only when the variable is absent, so a variable
    // left set but empty would print nothing and fail the check.
    auto child = launchShell("printf '%s|%s|%s|%s' \"$TV_CHILD_KEPT\" \"$TV_CHILD_REPLACED\" "
                             "\"${TV_CHILD_REMOVED-unset}\" \"$TV_CHILD_ADDED\"",
                             {{"TV_CHILD_REPLACED", "new"}, {"TV_CHILD_REMOVED", std::nullopt},
                              {"TV_CHILD_ADDED", "added"}});
    ASSERT_TRUE(child);

    ASSERT_TRUE(child->waitForExit(10s));
    EXPECT_EQ(child->output(), "kept|new|unset|added");
}

TEST(ChildProcess, StdinIsEmpty)
{
    // wc -c counts stdin's bytes, so "0" shows the child's stdin reaches end of file at once and
    // the test does not block.
    auto child = launchShell("wc -c");
    ASSERT_TRUE(child);

    ASSERT_TRUE(child->waitForExit(10s));
    EXPECT_EQ(child->output(), "0\n");
}

TEST(ChildProcess, WaitTimesOutWhileRunningThenSeesTheSignal)
{
    // exec makes sleep replace the shell, so terminate() signals sleep itself and the status is
    // that signal.
    auto child = launchShell("exec sleep 30");
    ASSERT_TRUE(child);

    EXPECT_EQ(child->waitForExit(50ms), std::nullopt);
    EXPECT_TRUE(child->isRunning());

    child->terminate();
    EXPECT_EQ(child->waitForExit(10s), (ExitStatus{ExitKind::Signalled, SIGTERM}));
}

TEST(ChildProcess, DestructionEndsTheProgramAndWhatItStarted)
{
    // The grandchild writes its pid first, so the test knows whom to look for.
    auto child = launchShell("sleep 30 & echo $!; wait");
    ASSERT_TRUE(child);
    const pid_t pid = child->pid();
    // Output arrives while the child runs, so the test polls until a newline shows the pid line is
    // complete before parsing it.
    ASSERT_TRUE(tv::xtest::waitUntil([&] { return child->output().find('\n') != std::string::npos; }, 10s));
    const pid_t grandchild = std::stoi(child->output());
    // Read before reset, since the object that knows the path is about to be destroyed.
    const auto outputPath = child->outputPath();

    child.reset();

    // Checked without waiting: the child itself must already be ended and reaped when destruction
    // returns.
    EXPECT_FALSE(processExists(pid));
    // The grandchild is not ours to reap; once killed, init does that.
    EXPECT_TRUE(tv::xtest::waitUntil([&] { return !processExists(grandchild); }, 10s));
    EXPECT_FALSE(std::filesystem::exists(outputPath));
}

TEST(ChildProcess, AMissingProgramIsAnErrorValue)
{
    // A failed launch is reported as a value with a message, and the message must name the
    // program.
    const auto launched = ChildProcess::launch({{"tv-no-such-program-anywhere"}, {}});

    EXPECT_EQ(launched.process, nullptr);
    EXPECT_NE(launched.error.find("tv-no-such-program-anywhere"), std::string::npos) << launched.error;
}

TEST(ChildProcess, AnEmptyCommandIsAnErrorValue)
{
    const auto launched = ChildProcess::launch({});

    EXPECT_EQ(launched.process, nullptr);
    EXPECT_FALSE(launched.error.empty());
}
