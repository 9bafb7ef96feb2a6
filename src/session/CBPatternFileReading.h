#pragma once

#include "cb/CBAntennaPattern.h"
#include "session/CBStation.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// Reads an antenna pattern file from disk by its extension: `.az` (with the
// `.el` of the same name when one is beside it), `.ant`, `.msi` or `.pln`.
// Reading touches only the named files: safe from any thread.
namespace kestrova::CBPatternFileReading {

// No pattern file is near this size; a larger one is refused unread.
inline constexpr std::uintmax_t maxFileBytes = 256 * 1024;

// The pattern, or throws CBPatternFileError whose text is one line naming the
// file and the reason: "Pattern file yagi.az: line 4: the field -0.2 is negative".
CBAntennaPattern read(const std::filesystem::path& file);

// Reads the pattern file a loaded station names for its custom antenna, keeping
// the saved heading and gain. When it can't be read the station keeps
// everything else and runs without the pattern; the sentence returned says so.
std::optional<std::string> readStationPattern(CBStation& station);

// Gives the station's antenna the pattern of `file` the user chose: a shipped
// beam or a catalogue antenna becomes the custom antenna with it (its heading
// and gain as CBStation::takePattern takes them). When the file can't be read
// the station is left as it was and its one line is returned.
std::optional<std::string> choosePatternFile(CBStation& station, const std::filesystem::path& file);

}  // namespace kestrova::CBPatternFileReading
