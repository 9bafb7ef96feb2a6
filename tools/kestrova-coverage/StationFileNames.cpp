#include "StationFileNames.h"

#include "base/AsciiText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace kestrova::StationFileNames {

namespace {

bool keptAscii(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

// The code point of the UTF-8 sequence at `at` and its length, or length 0.
std::pair<std::uint32_t, std::size_t> codePoint(std::string_view text, std::size_t at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > text.size()) return {0, 0};
    std::uint32_t code = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<std::uint8_t>(text[at + k]);
        if ((next & 0xC0u) != 0x80u) return {0, 0};
        code = (code << 6) | (next & 0x3Fu);
    }
    return {code, length};
}

// Letters and signs beyond ASCII read well in a file name; C1 controls, blanks,
// the invisible formatting marks (bidirectional overrides among them) and
// non-characters do not.
bool keptBeyondAscii(std::uint32_t code) {
    return code >= 0xA1 && !(code >= 0x2000 && code <= 0x206F) && code != 0x3000 && code != 0xFEFF &&
           !(code >= 0xFFF0 && code <= 0xFFFF) && !(code >= 0xE0000 && code <= 0xE007F);
}

bool isWindowsDeviceName(std::string_view stem) {
    const std::string base = lowerAscii(std::string(stem.substr(0, stem.find('.'))));
    static constexpr std::array<std::string_view, 4> plain{"con", "prn", "aux", "nul"};
    if (std::find(plain.begin(), plain.end(), base) != plain.end()) return true;
    return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) && base[3] >= '1' &&
           base[3] <= '9';
}

void trimEnds(std::string& stem) {
    const auto trimmed = [](char c) { return c == '_' || c == '-' || c == '.'; };
    while (!stem.empty() && trimmed(stem.back())) stem.pop_back();
    const auto first = std::find_if_not(stem.begin(), stem.end(), trimmed);
    stem.erase(stem.begin(), first);
}

}  // namespace

std::string safeStem(std::string_view name) {
    std::string stem;
    const auto replace = [&stem] {
        if (stem.empty() || stem.back() != '_') stem.push_back('_');
    };
    for (std::size_t at = 0; at < name.size() && stem.size() <= 4 * maxStemBytes;) {
        if (static_cast<unsigned char>(name[at]) < 0x80) {
            if (keptAscii(name[at])) {
                if (name[at] != '_' || stem.empty() || stem.back() != '_') stem.push_back(name[at]);
            } else {
                replace();
            }
            ++at;
            continue;
        }
        const auto [code, length] = codePoint(name, at);
        if (length != 0 && keptBeyondAscii(code)) {
            stem.append(name.substr(at, length));
        } else {
            replace();
        }
        at += std::max<std::size_t>(length, 1);
    }
    trimEnds(stem);
    if (stem.size() > maxStemBytes) {
        std::size_t cut = maxStemBytes;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0u) == 0x80u) --cut;
        stem.resize(cut);
        trimEnds(stem);
    }
    if (stem.empty()) return "station";
    if (isWindowsDeviceName(stem)) stem.insert(stem.find('.') == std::string::npos ? stem.size() : stem.find('.'), "_");
    return stem;
}

std::string expand(std::string_view pattern, std::string_view stem) {
    std::string out;
    for (std::size_t at = 0; at < pattern.size();) {
        if (pattern.substr(at).starts_with(placeholder)) {
            out.append(stem);
            at += placeholder.size();
        } else {
            out.push_back(pattern[at++]);
        }
    }
    return out;
}

std::vector<std::string> uniqueStems(const std::vector<std::string>& names, const std::vector<std::string>& patterns,
                                     const std::vector<std::string>& reserved) {
    std::unordered_set<std::string> taken;
    for (const auto& file : reserved) taken.insert(lowerAscii(file));
    // The next number to try for a stem, so that a name repeated n times costs n look-ups, not n².
    std::unordered_map<std::string, int> nextNumber;
    const auto files = [&patterns](const std::string& stem) {
        std::vector<std::string> out;
        for (const auto& pattern : patterns) out.push_back(lowerAscii(expand(pattern, stem)));
        return out;
    };
    const auto free = [&taken](const std::vector<std::string>& candidates) {
        return std::none_of(candidates.begin(), candidates.end(),
                            [&taken](const std::string& file) { return taken.count(file) != 0; });
    };

    std::vector<std::string> stems;
    stems.reserve(names.size());
    for (const auto& name : names) {
        const std::string base = safeStem(name);
        std::string stem = base;
        std::vector<std::string> candidates = files(stem);
        if (!free(candidates)) {
            int& number = nextNumber.try_emplace(lowerAscii(base), 2).first->second;
            do {
                stem = base + "-" + std::to_string(number++);
                candidates = files(stem);
            } while (!free(candidates));
        }
        taken.insert(candidates.begin(), candidates.end());
        stems.push_back(std::move(stem));
    }
    return stems;
}

}  // namespace kestrova::StationFileNames
