#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace tv::xtest {

struct LaunchRequest {
    // argv[0] is looked up in PATH when it has no slash.
    std::vector<std::string> argv = {};
    // Set on top of this process's environment; a std::nullopt value removes
    // the variable.
    std::map<std::string, std::optional<std::string>> environment = {};
};

enum class ExitKind { Exited, Signalled };

struct ExitStatus {
    ExitKind kind = ExitKind::Exited;
    int value = 0; // the exit code, or the signal number

    bool exitedWith(int code) const { return kind == ExitKind::Exited && value == code; }
    std::string describe() const;
    bool operator==(const ExitStatus&) const = default;
};

class ChildProcess;

struct Launched {
    std::unique_ptr<ChildProcess> process = {};
    std::string error = {}; // why there is no process
};

// A program started with posix_spawn in its own process group, stdin from
// /dev/null, stdout and stderr each captured in a temporary file that stays
// readable after the program has ended. Destroying it kills the group if the
// program is still running, so a failed test leaves nothing behind.
class ChildProcess {
public:
    static Launched launch(const LaunchRequest& request);

    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }

    // The exit status, or std::nullopt if the program is still running when
    // the timeout has passed.
    std::optional<ExitStatus> waitForExit(std::chrono::milliseconds timeout);
    bool isRunning();

    // Sends SIGTERM (terminate) or SIGKILL (kill) to the program's group.
    void terminate();
    void kill();

    std::string output() const;
    std::string errors() const;
    const std::filesystem::path& outputPath() const { return m_outputPath; }
    const std::filesystem::path& errorsPath() const { return m_errorsPath; }

private:
    ChildProcess(pid_t pid, std::filesystem::path outputPath, std::filesystem::path errorsPath);
    void reapIfEnded();
    void signalGroup(int signal);

    pid_t m_pid = -1;
    std::filesystem::path m_outputPath = {};
    std::filesystem::path m_errorsPath = {};
    std::optional<ExitStatus> m_status = std::nullopt;
};

} // namespace tv::xtest
