#include "session/NetworkStations.h"

#include "session/BatchStations.h"
#include "session/CommandLine.h"
#include "session/CsvText.h"

#include <exception>

namespace kestrova {

std::vector<NetworkStationRow> networkStationRows(const std::string& text) {
    const std::vector<BatchStation> rows = batchStations(CsvText::parse(text), false);
    std::vector<NetworkStationRow> out;
    out.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BatchStation& row = rows[i];
        NetworkStationRow& station = out.emplace_back(NetworkStationRow{static_cast<int>(i) + 1, row.line, row.name, {}, row.error});
        if (!station.error.empty()) continue;
        try {
            station.station = parseCommandLine(row.arguments).station;
        } catch (const CommandLineError& failure) {
            station.error = failure.reason;
        } catch (const std::exception& failure) {
            station.error = failure.what();
        }
    }
    return out;
}

}  // namespace kestrova
