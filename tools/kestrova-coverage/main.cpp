#include "CoverageCommand.h"

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status = kestrova::runCoverageCommand(arguments, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "kestrova-coverage: couldn't write to standard output\n";
        return kestrova::CoverageExit::failed;
    }
    return status;
}
