#include "StationOptions.h"

#include "engine/TextFormat.h"
#include "geodesy/CoordinateParsing.h"

namespace kestrova {

namespace {

template <typename T>
void take(T& field, const std::optional<T>& value) {
    if (value) field = *value;
}

}  // namespace

std::optional<std::string> applyStationOptions(CBStation& station, const StationOptions& options) {
    if (options.category) station.selectCategory(*options.category);
    take(station.selectedAntennaID, options.antennaID);
    take(station.customLengthMeters, options.customLengthMeters);
    take(station.customGainDbi, options.customGainDbi);
    take(station.gainBasis, options.gainBasis);
    take(station.mountHeightMeters, options.mountHeightMeters);
    if (options.powerMode) station.selectPowerMode(*options.powerMode);
    take(station.powerWatts, options.powerWatts);
    take(station.channelNumber, options.channelNumber);
    take(station.maxRangeKm, options.maxRangeKm);
    take(station.receiverHeightMeters, options.receiverHeightMeters);
    take(station.receiverGainDbi, options.receiverGainDbi);
    take(station.receiverPolarization, options.receiverPolarization);
    take(station.dipoleAxisBearingDegrees, options.dipoleAxisBearingDegrees);
    take(station.unitSystem, options.unitSystem);
    take(station.callsign, options.callsign);
    take(station.contactNotes, options.notes);
    take(station.latitudeText, options.latitudeText);
    take(station.longitudeText, options.longitudeText);
    if (options.coordinatesText) {
        const auto coordinate = CoordinateParsing::parse(*options.coordinatesText);
        if (!coordinate) {
            station.latitudeText.clear();
            station.longitudeText.clear();
            return "Enter a valid latitude (-90 to 90) and longitude (-180 to 180) first.";
        }
        station.latitudeText = TextFormat::fixed(coordinate->latitude, 6);
        station.longitudeText = TextFormat::fixed(coordinate->longitude, 6);
        station.pasteCoordinateText = CoordinateParsing::format(*coordinate);
    }
    return std::nullopt;
}

}  // namespace kestrova
