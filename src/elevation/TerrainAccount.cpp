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

std::string ofCells(std::size_t some, std::size_t all) {
    return std::to_string(some) + " of " + std::to_string(all) + (all == 1 ? " cell" : " cells");
}

std::string beyondSRTMPart(const TerrainAccount& account) {
    const bool one = account.cellsBeyondSRTM.size() == 1;
    return ofCells(account.cellsBeyondSRTM.size(), account.cellCount) + (one ? " lies" : " lie") +
           " beyond SRTM's reach (north of 60° N or south of 56° S), where SRTM has no data, and " +
           (one ? "was" : "were") + " treated as sea level (" + cellList(account.cellsBeyondSRTM) +
           "); a terrain folder with an elevation model of the area can supply " + (one ? "it" : "them");
}

std::string missingCellsPart(const TerrainAccount& account) {
    const bool one = account.cellsWithoutData.size() == 1;
    return ofCells(account.cellsWithoutData.size(), account.cellCount) + " had" + " no elevation data and " +
           (one ? "was" : "were") + " treated as sea level (" + cellList(account.cellsWithoutData) + ")";
}

std::string voidsPart(std::int64_t voids) {
    return voids == 1 ? "1 sample fell on a void in the elevation data and was read as 0 m"
                      : std::to_string(voids) + " samples fell on voids in the elevation data and were read as 0 m";
}

void append(std::string& text, const std::string& separator, const std::string& part) {
    text += (text.empty() ? "" : separator) + part;
}

}  // namespace

std::string terrainNotice(const TerrainAccount& account) {
    std::string madeUp;
    if (!account.cellsBeyondSRTM.empty()) append(madeUp, "; ", beyondSRTMPart(account));
    if (!account.cellsWithoutData.empty()) append(madeUp, "; ", missingCellsPart(account));
    if (account.voidSampleCount > 0) append(madeUp, "; ", voidsPart(account.voidSampleCount));
    std::string notice = madeUp.empty() ? madeUp : "Terrain: " + madeUp;
    for (const std::string& warning : account.sourceWarnings) append(notice, "\n", warning);
    return notice;
}

std::ostream& operator<<(std::ostream& out, const TerrainAccount& account) {
    const auto list = [&out](const std::vector<std::string>& items) {
        for (std::size_t i = 0; i < items.size(); ++i) out << (i > 0 ? ", " : "") << items[i];
    };
    out << "TerrainAccount{" << account.cellCount << " cells, without data [";
    list(account.cellsWithoutData);
    out << "], " << account.voidSampleCount << " on voids, beyond SRTM [";
    list(account.cellsBeyondSRTM);
    out << "], warnings [";
    list(account.sourceWarnings);
    return out << "]}";
}

}  // namespace kestrova
