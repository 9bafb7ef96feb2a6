#include "session/CBAntennaComparison.h"

#include "cb/CBAntennaCatalog.h"
#include "cb/CBBands.h"
#include "cb/CBShippedBeams.h"
#include "base/TextFormat.h"

#include <cmath>
#include <cstdint>
#include <ostream>

namespace kestrova {

namespace CBAntennaComparison {

std::vector<ComparisonRow> rows(const CBStation& station) {
    std::vector<CBAntenna> antennas = CBAntennaCatalog::antennas(station.category);
    if (station.category == CBSetupCategory::base) {
        for (const auto& beam : CBShippedBeams::all()) antennas.push_back(beam.antenna);
    }
    if (station.selectedAntennaID == CBStation::customAntennaID) antennas.push_back(station.antenna());

    const CBSetup stationSetup = station.setup();
    std::vector<ComparisonRow> result;
    result.reserve(antennas.size());
    for (CBAntenna& antenna : antennas) {
        CBSetup rowSetup = stationSetup;
        rowSetup.antenna = std::move(antenna);
        // Flat ground toward the heading: a beam's figures are its peak's.
        if (const auto* beam = CBShippedBeams::beam(rowSetup.antenna.id)) {
            rowSetup.pattern = beam->pattern;
        } else if (rowSetup.antenna.id != CBStation::customAntennaID) {
            rowSetup.pattern.reset();
        }
        ComparisonRow row;
        row.isSelected = rowSetup.antenna.id == station.selectedAntennaID;
        row.gainDbi = rowSetup.gainDbi();
        row.goodKm =
            rowSetup.flatGroundRangeKm(CBBands::good(), station.receiverHeightMeters, station.receiverGainDbi);
        row.marginalKm =
            rowSetup.flatGroundRangeKm(CBBands::marginal(), station.receiverHeightMeters, station.receiverGainDbi);
        row.note = note(rowSetup);
        row.antenna = std::move(rowSetup.antenna);
        result.push_back(std::move(row));
    }
    return result;
}

std::optional<std::string> note(const CBSetup& setup) {
    std::string text;
    if (setup.antenna.azimuthPattern == CBAzimuthPattern::horizontalDipole) {
        text = "directional \u2014 figures are broadside to the wire; much less off the ends";
    }
    if (setup.pattern) {
        text = "beam \u2014 figures are toward the heading; " + TextFormat::fixed(setup.pattern->frontToBackDb(), 1)
               + " dB less behind it";
    }
    if (setup.antenna.polarization != setup.receiverPolarization) {
        if (!text.empty()) text += "; ";
        const auto wholeDb = static_cast<std::int64_t>(std::trunc(setup.polarizationLossDb()));
        text += "includes " + TextFormat::integer(wholeDb) + " dB cross-polarization loss";
    }
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace CBAntennaComparison

std::ostream& operator<<(std::ostream& out, const ComparisonRow& row) {
    out << "ComparisonRow{" << row.antenna.id << (row.isSelected ? " selected" : "") << ", " << row.gainDbi
        << " dBi, good " << row.goodKm << " km, marginal " << row.marginalKm << " km";
    if (row.note) out << ", note \"" << *row.note << "\"";
    return out << "}";
}

}  // namespace kestrova
