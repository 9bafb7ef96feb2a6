#pragma once

#include "base/AtomicFile.h"
#include "session/CBProfile.h"

#include <filesystem>
#include <string_view>

namespace kestrova {

// A station profile as a file the user saves or opens: JSON content only.
// Plain value; reading and writing touch only the named file (and a temporary
// sibling while writing), so different files may be used from different threads.
struct CBProfileDocument {
    static constexpr std::string_view contentType = "application/json";
    static constexpr std::string_view fileExtension = ".json";
    static constexpr std::string_view defaultFileName = "CBProfile";

    CBProfile profile;

    friend bool operator==(const CBProfileDocument&, const CBProfileDocument&) = default;

    // Reads a whole regular, non-empty file and decodes it. Throws CBProfileError.
    static CBProfileDocument read(const std::filesystem::path& file);

    // Writes the encoded profile under a temporary name in the target folder and
    // renames it over `file`, so a failure never leaves a half-written file.
    // Throws CBProfileError (nothing is written when encoding fails).
    void write(const std::filesystem::path& file, FileDurability durability = FileDurability::synced) const;
};

}  // namespace kestrova
