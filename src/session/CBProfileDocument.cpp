#include "session/CBProfileDocument.h"

#include "base/AtomicFile.h"
#include "session/CBProfileError.h"

#include <fstream>
#include <iterator>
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

void CBProfileDocument::write(const std::filesystem::path& file, FileDurability durability) const {
    const std::string contents = profile.encoded();
    try {
        writeFileAtomically(file, contents, durability);
    } catch (const std::runtime_error& error) {
        throw CBProfileError("The file " + quoted(file) + " couldn't be saved: " + error.what() + ".");
    }
}

}  // namespace kestrova
