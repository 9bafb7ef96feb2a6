// Runs commands in turn, one run of each per round, and prints each one's
// median wall time from fork to exit (standard output and error to /dev/null),
// then the last command's median against the sum of the others':
//   startup_runs ROUNDS -- CMD1 ARGS... -- CMD2 ARGS... [-- ...]
// A command that exits with a status other than 0 stops the measurement.
#include "common/Timing.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using kestrova::bench::median;

using Command = std::vector<char*>;

std::vector<Command> commandsFrom(int argc, char** argv) {
    std::vector<Command> commands;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--") {
            commands.emplace_back();
        } else if (!commands.empty()) {
            commands.back().push_back(argv[i]);
        }
    }
    std::erase_if(commands, [](const Command& command) { return command.empty(); });
    for (Command& command : commands) command.push_back(nullptr);
    return commands;
}

// Milliseconds from fork to the child's exit; negative when it failed.
double timedRun(const Command& command) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet < 0 || dup2(quiet, 1) < 0 || dup2(quiet, 2) < 0) _exit(127);
        execvp(command[0], command.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1.0;
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

std::string shown(const Command& command) {
    std::string text;
    for (const char* word : command) {
        if (word == nullptr) break;
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 0;
    const std::vector<Command> commands = commandsFrom(argc, argv);
    if (rounds < 1 || commands.size() < 2) {
        std::fprintf(stderr, "usage: startup_runs ROUNDS -- CMD ARGS... -- CMD ARGS... [-- ...]\n");
        return 2;
    }
    std::vector<std::vector<double>> times(commands.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t c = 0; c < commands.size(); ++c) {
            const double ms = timedRun(commands[c]);
            if (ms < 0) {
                std::fprintf(stderr, "failed: %s\n", shown(commands[c]).c_str());
                return 1;
            }
            times[c].push_back(ms);
        }
    }
    double floor = 0.0;
    for (std::size_t c = 0; c < commands.size(); ++c) {
        const double m = median(times[c]);
        const auto [low, high] = std::minmax_element(times[c].begin(), times[c].end());
        std::printf("%8.2f ms median (%.2f to %.2f) of %d  %s\n", m, *low, *high, rounds, shown(commands[c]).c_str());
        if (c + 1 < commands.size()) floor += m;
    }
    std::printf("ratio %.2f: the last command's median over the others' together (%.2f ms)\n",
                median(times.back()) / floor, floor);
    return 0;
}
