/*
 * Starts a program with posix_spawnp in its own process group, with its stdin from /dev/null and
 * its stdout and stderr sent to close-on-exec temporary files, and then tracks it. launch builds
 * the merged environment and the argument pointer arrays, spawns the program, closes the parent's
 * file descriptors and hands the pid and paths to a ChildProcess. Later queries go through
 * reapIfEnded, which caches the exit status in m_status; once m_status is set, no signal is sent,
 * because the pid may have been reused. The destructor kills and reaps the group if the program
 * has not ended, and it removes both files.
 */
#include "ChildProcess.h"

#include "Poll.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

// The current process's environment, read by mergedEnvironment.
extern char** environ;

namespace tv::xtest {

namespace {

std::string readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // If the file cannot be opened, the result is an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opens a fresh temporary file; close-on-exec, so that only the descriptor
// duplicated onto stdout or stderr reaches the program.
struct TempFile {
    int fd = -1;
    std::filesystem::path path = {};
};

std::optional<TempFile> makeTempFile(const char* suffix)
{
    std::error_code ignored;
    // The error_code overload returns an empty path on failure, so the pattern then names a file
    // relative to the working directory.
    std::string pattern = (std::filesystem::temp_directory_path(ignored) / "tv-child-XXXXXX").string() + suffix;
    // mkostemps replaces the six X's and keeps the last strlen(suffix) characters, for example 4
    // for ".out".
    const int fd = mkostemps(pattern.data(), static_cast<int>(std::strlen(suffix)), O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // pattern now holds the real name that mkostemps chose.
    return TempFile{fd, pattern};
}

std::vector<std::string> mergedEnvironment(const LaunchRequest& request)
{
    // Using a map means a later assignment overrides an earlier one, so request values win; the
    // result is sorted by name.
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        // Entries without '=' are dropped.
        if (equals == std::string::npos)
            continue;
        merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : request.environment) {
        if (value)
            merged[name] = *value;
        else
            merged.erase(name);
    }
    std::vector<std::string> result;
    for (const auto& [name, value] : merged)
        result.push_back(name + "=" + value);
    return result;
}

// The pointers point into the strings' own buffers, so strings must stay alive and unchanged until
// the spawn; the final nullptr ends the array as exec expects.
std::vector<char*> pointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (auto& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

ExitStatus statusFromWait(int raw)
{
    // Without WUNTRACED, waitpid reports only children that exited or were signalled, so every
    // other status is read as an exit.
    if (WIFSIGNALED(raw))
        return {ExitKind::Signalled, WTERMSIG(raw)};
    return {ExitKind::Exited, WEXITSTATUS(raw)};
}

} // namespace

std::string ExitStatus::describe() const
{
    if (kind == ExitKind::Signalled)
        return "killed by signal " + std::to_string(value) + " (" + strsignal(value) + ")";
    return "exited with code " + std::to_string(value);
}

Launched ChildProcess::launch(const LaunchRequest& request)
{
    if (request.argv.empty())
        return {nullptr, "nothing to launch: empty argv"};

    auto output = makeTempFile(".out");
    auto errors = makeTempFile(".err");
    // why is built before close and remove run, so those calls cannot overwrite the errno it
    // reports.
    if (!output || !errors) {
        const std::string why = std::string{"cannot make a temporary file: "} + std::strerror(errno);
        for (const auto& file : {output, errors}) {
            if (file) {
                close(file->fd);
                std::filesystem::remove(file->path);
            }
        }
        return {nullptr, why};
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output->fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors->fd, STDERR_FILENO);

    // Its own process group, so that killing it also ends anything it started;
    // no signals blocked, whatever this thread had blocked.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    // A group of 0 gives the child a group id equal to its own pid; the flags on the next line
    // make both attributes take effect.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);

    // A copy is needed because pointersTo needs mutable strings.
    std::vector<std::string> argvStrings = request.argv;
    std::vector<std::string> envStrings = mergedEnvironment(request);
    auto argv = pointersTo(argvStrings);
    auto envp = pointersTo(envStrings);

    pid_t pid = -1;
    // posix_spawnp returns the error number itself rather than setting errno.
    const int failure = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The child already has its own duplicates, so the parent's descriptors can be closed while
    // the files stay on disk for output and errors.
    close(output->fd);
    close(errors->fd);

    if (failure != 0) {
        std::filesystem::remove(output->path);
        std::filesystem::remove(errors->path);
        return {nullptr, "cannot start " + request.argv.front() + ": " + std::strerror(failure)};
    }
    // The constructor is private, which rules out make_unique here.
    return {std::unique_ptr<ChildProcess>(new ChildProcess(pid, output->path, errors->path)), {}};
}

ChildProcess::ChildProcess(pid_t pid, std::filesystem::path outputPath, std::filesystem::path errorsPath)
    : m_pid(pid)
    , m_outputPath(std::move(outputPath))
    , m_errorsPath(std::move(errorsPath))
{
}

ChildProcess::~ChildProcess()
{
    // The ChildProcess reaps first so that a program that has already ended is never signalled.
    reapIfEnded();
    if (!m_status) {
        signalGroup(SIGKILL);
        int raw = 0;
        // Blocks until the killed program is reaped, retrying when a signal interrupts the wait.
        while (waitpid(m_pid, &raw, 0) < 0 && errno == EINTR) {
        }
    }
    std::error_code ignored;
    // The error_code overloads keep the destructor from throwing.
    std::filesystem::remove(m_outputPath, ignored);
    std::filesystem::remove(m_errorsPath, ignored);
}

void ChildProcess::reapIfEnded()
{
    if (m_status)
        return;
    int raw = 0;
    // WNOHANG returns 0 while the program is running, and an error returns -1; only a match with
    // the pid records a status.
    if (waitpid(m_pid, &raw, WNOHANG) == m_pid)
        m_status = statusFromWait(raw);
}

std::optional<ExitStatus> ChildProcess::waitForExit(std::chrono::milliseconds timeout)
{
    // Polls every 5 ms until the process is reaped or the timeout has passed; m_status stays empty
    // if the program is still running.
    waitUntil([this] {
        reapIfEnded();
        return m_status.has_value();
    }, timeout, 5ms);
    return m_status;
}

bool ChildProcess::isRunning()
{
    reapIfEnded();
    return !m_status;
}

void ChildProcess::signalGroup(int signal)
{
    // Once reaped, the number may already belong to someone else.
    if (m_status)
        return;
    ::kill(-m_pid, signal);
}

void ChildProcess::terminate()
{
    // Reaping first lets signalGroup skip a program that has already ended.
    reapIfEnded();
    signalGroup(SIGTERM);
}

void ChildProcess::kill()
{
    reapIfEnded();
    signalGroup(SIGKILL);
}

std::string ChildProcess::output() const
{
    // The file is read again on each call, so the result includes whatever the program has written
    // so far.
    return readWholeFile(m_outputPath);
}

std::string ChildProcess::errors() const
{
    return readWholeFile(m_errorsPath);
}

} // namespace tv::xtest
