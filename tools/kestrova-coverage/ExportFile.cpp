#include "ExportFile.h"

#include <exception>
#include <ostream>

namespace kestrova {

bool exportFile(const std::optional<std::filesystem::path>& file, const std::function<std::string()>& contents,
                std::ostream& err, FileDurability durability) {
    if (!file) return true;
    try {
        writeFileAtomically(*file, contents(), durability);
        return true;
    } catch (const std::exception& error) {
        err << "Couldn't write " << file->string() << ": " << error.what() << "\n";
        return false;
    }
}

}  // namespace kestrova
