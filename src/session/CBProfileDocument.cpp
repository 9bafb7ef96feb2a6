#include "session/CBProfileDocument.h"

#include "session/CBProfileError.h"

#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace kestrova {

namespace {

std::string quoted(const std::filesystem::path& file) {
    return "\"" + file.filename().string() + "\"";
}

}  // namespace

CBProfileDocument CBProfileDocument::read(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw CBProfileError("The file " + quoted(file) + " couldn't be opened because it isn't a readable file.");
    }
    std::ifstream in(file, std::ios::binary);
    const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) throw CBProfileError("The file " + quoted(file) + " couldn't be read.");
    if (contents.empty()) throw CBProfileError("The file " + quoted(file) + " is empty.");
    return CBProfileDocument{CBProfile::decoded(contents)};
}

void CBProfileDocument::write(const std::filesystem::path& file) const {
    const std::string contents = profile.encoded();

    std::random_device entropy;
    auto temporary = file;
    temporary += ".tmp-" + std::to_string(entropy());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw CBProfileError("The file " + quoted(file) + " couldn't be written.");
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw CBProfileError("The file " + quoted(file) + " couldn't be saved: " + error.message() + ".");
    }
}

}  // namespace kestrova
