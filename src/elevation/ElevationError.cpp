#include "elevation/ElevationError.h"

#include <ostream>

namespace kestrova {

namespace {

std::string describe(ElevationError::Case errorCase, std::int64_t number, const std::string& underlying) {
    switch (errorCase) {
    case ElevationError::Case::network:
        return "Network error fetching elevation tile: " + underlying;
    case ElevationError::Case::badServerResponse:
        return "Elevation server returned HTTP " + std::to_string(number);
    case ElevationError::Case::unexpectedTileSize:
        return "Elevation tile had an unexpected size (" + std::to_string(number) + " bytes)";
    case ElevationError::Case::decompressionFailed:
        return "Could not decompress elevation tile";
    }
    return {};
}

}  // namespace

ElevationError::ElevationError(Case errorCase, std::int64_t number, std::string underlying)
    : case_(errorCase),
      number_(number),
      underlying_(std::move(underlying)),
      description_(describe(case_, number_, underlying_)) {}

ElevationError ElevationError::network(std::string underlyingError) {
    return ElevationError(Case::network, 0, std::move(underlyingError));
}

ElevationError ElevationError::badServerResponse(std::int64_t statusCode) {
    return ElevationError(Case::badServerResponse, statusCode, {});
}

ElevationError ElevationError::unexpectedTileSize(std::int64_t byteCount) {
    return ElevationError(Case::unexpectedTileSize, byteCount, {});
}

ElevationError ElevationError::decompressionFailed() {
    return ElevationError(Case::decompressionFailed, 0, {});
}

std::ostream& operator<<(std::ostream& out, const ElevationError& error) {
    return out << "ElevationError{" << error.description() << "}";
}

}  // namespace kestrova
