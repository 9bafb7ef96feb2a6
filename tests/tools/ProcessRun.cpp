/*
 * Runs a child process with posix_spawn and gathers its standard output and standard error
 * separately. Standard output travels through a pipe, standard error through a second pipe or a
 * pseudo-terminal. The order is fixed: open the channels, spawn, drop the parent's write ends,
 * read until the output ends, wait for the child, and finally empty the terminal if there is one.
 * Which descriptors the parent holds at each step decides whether the reads ever see an end.
 */
#include "ProcessRun.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kestrova::testing {

namespace {

std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // The "=" stays part of the name, so an override of "PATH=" doesn't also remove a variable
        // whose name merely begins with PATH.
        const std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& override : overrides) replaced = replaced || override.starts_with(name);
        if (!replaced) entries.push_back(text);
    }
    entries.insert(entries.end(), overrides.begin(), overrides.end());
    return entries;
}

// The pointers borrow from the given strings, which must outlive the result and stay unchanged.
// The closing null marks the end of the array for posix_spawn.
std::vector<char*> pointers(const std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (const std::string& text : texts) result.push_back(const_cast<char*>(text.c_str()));
    result.push_back(nullptr);
    return result;
}

// Reads both streams until standard output ends; standard error is read as it
// comes, and its end is left to the caller when it is a terminal.
void collect(int outFd, int errFd, bool errIsTerminal, ProcessOutcome& outcome) {
    pollfd streams[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&outcome.out, &outcome.err};
    // Standard error on a terminal can't end here, because runProcess() still holds the other side
    // open; waiting for it would block forever.
    while (streams[0].fd >= 0 || (!errIsTerminal && streams[1].fd >= 0)) {
        // Both streams are watched at once, so a child that fills one pipe can't stall while the
        // parent waits on the other.
        if (::poll(streams, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A hang-up also sets revents, and the read below then returns the remaining data or
            // 0.
            if (streams[i].fd < 0 || streams[i].revents == 0) continue;
            char buffer[65536];
            const ssize_t count = ::read(streams[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                ::close(streams[i].fd);
                // poll() skips negative descriptors, so -1 both marks the stream as finished and
                // takes it out of the set.
                streams[i].fd = -1;
            }
        }
    }
}

// Everything left on a terminal's master side once no one holds the other side.
void drainTerminal(int master, std::string& sink) {
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(master, buffer, sizeof buffer);
        if (count > 0) {
            sink.append(buffer, static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // 0, or EIO once the last slave descriptor is closed
        }
    }
    ::close(master);
}

}  // namespace

ProcessOutcome runProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const ProcessSetup& setup) {
    int outPipe[2];
    // Close-on-exec is set atomically, so a child started by another thread at the same moment
    // can't inherit the write end and keep the pipe from ending.
    if (::pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    int errRead = -1;
    int errWrite = -1;
    std::string terminalName;
    if (setup.errOnTerminal) {
        errRead = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128];
        if (errRead < 0 || ::grantpt(errRead) != 0 || ::unlockpt(errRead) != 0 ||
            ::ptsname_r(errRead, name, sizeof name) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        terminalName = name;
        // Held open here until the child has exited, so the master never sees a
        // hang-up before the child has opened its side.
        errWrite = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (errWrite < 0) throw std::runtime_error("cannot open the pseudo-terminal");
    } else {
        int errPipe[2];
        if (::pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        errRead = errPipe[0];
        errWrite = errPipe[1];
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The copy made by dup2 lacks the close-on-exec flag, so it survives into the program while
    // the original is closed.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    if (setup.errOnTerminal) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, terminalName.c_str(), O_RDWR | O_NOCTTY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, errWrite, STDERR_FILENO);
    }

    std::vector<std::string> argumentTexts{program};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    // Both string vectors are named locals because argv and envp point into them until the spawn
    // is done.
    const auto argv = pointers(argumentTexts);
    const auto environment = environmentWith(setup.environment);
    const auto envp = pointers(environment);

    pid_t pid = 0;
    // Returns the error number directly. The program is taken as a path and not searched for in
    // PATH.
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    // A pipe reports its end only once all its write ends are closed, the parent's included.
    if (!setup.errOnTerminal) ::close(errWrite);
    if (spawned != 0) {
        if (setup.errOnTerminal) ::close(errWrite);
        ::close(outPipe[0]);
        ::close(errRead);
        throw std::runtime_error("could not start " + program);
    }

    ProcessOutcome outcome;
    collect(outPipe[0], errRead, setup.errOnTerminal, outcome);
    int status = 0;
    // Waiting comes after reading, since a child blocked on a full pipe would never exit.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (setup.errOnTerminal) {
        ::close(errWrite);
        drainTerminal(errRead, outcome.err);
    }
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace kestrova::testing
