#include "session/AtomicFile.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace kestrova {

void writeFileAtomically(const std::filesystem::path& file, std::string_view contents) {
    auto temporary = file;
    temporary += ".tmp-" + std::to_string(std::random_device{}());
    const auto discardTemporary = [&temporary] {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
    };
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("the folder can't be written to");
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        out.close();
        if (!out) {
            discardTemporary();
            throw std::runtime_error("writing failed");
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        discardTemporary();
        throw std::runtime_error(error.message());
    }
}

}  // namespace kestrova
