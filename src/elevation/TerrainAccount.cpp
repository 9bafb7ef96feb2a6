#include "elevation/TerrainAccount.h"

#include <ostream>

namespace kestrova {

namespace {

constexpr std::size_t namedCellLimit = 6;

std::string cellList(const std::vector<std::string>& cells) {
    std::string list;
    for (std::size_t i = 0; i < cells.size() && i < namedCellLimit; ++i) {
        if (i > 0) list += ", ";
        list += cells[i];
    }
    if (cells.size() > namedCellLimit) list += ", and " + std::to_string(cells.size() - namedCellLimit) + " more";
    return list;
}

std::string missingCellsPart(const TerrainAccount& account) {
    const std::size_t missing = account.cellsWithoutData.size();
    const bool one = missing == 1;
    return std::to_string(missing) + " of " + std::to_string(account.cellCount) +
           (account.cellCount == 1 ? " cell" : " cells") + " had" +
           " no elevation data and " + (one ? "was" : "were") + " treated as sea level (" +
           cellList(account.cellsWithoutData) + ")";
}

std::string voidsPart(std::int64_t voids) {
    return voids == 1 ? "1 sample fell on a void in the elevation data and was read as 0 m"
                      : std::to_string(voids) + " samples fell on voids in the elevation data and were read as 0 m";
}

}  // namespace

std::string terrainNotice(const TerrainAccount& account) {
    std::string notice;
    if (!account.cellsWithoutData.empty()) notice = missingCellsPart(account);
    if (account.voidSampleCount > 0) notice += (notice.empty() ? "" : "; ") + voidsPart(account.voidSampleCount);
    return notice.empty() ? notice : "Terrain: " + notice;
}

std::ostream& operator<<(std::ostream& out, const TerrainAccount& account) {
    out << "TerrainAccount{" << account.cellCount << " cells, without data [";
    for (std::size_t i = 0; i < account.cellsWithoutData.size(); ++i) {
        out << (i > 0 ? ", " : "") << account.cellsWithoutData[i];
    }
    return out << "], " << account.voidSampleCount << " on voids}";
}

}  // namespace kestrova
