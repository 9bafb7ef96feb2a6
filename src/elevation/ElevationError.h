#pragma once

#include <cstdint>
#include <exception>
#include <iosfwd>
#include <string>

namespace kestrova {

// The error of the elevation subsystem: one of four cases with its payload and
// the exact description shown to the user. Immutable value: safe to share between threads.
class ElevationError final : public std::exception {
public:
    enum class Case { network, badServerResponse, unexpectedTileSize, decompressionFailed };

    // `underlyingError` is the transport failure's own description.
    static ElevationError network(std::string underlyingError);
    static ElevationError badServerResponse(std::int64_t statusCode);
    static ElevationError unexpectedTileSize(std::int64_t byteCount);
    static ElevationError decompressionFailed();

    Case errorCase() const noexcept { return case_; }
    // Status code for badServerResponse, byte count for unexpectedTileSize, else 0.
    std::int64_t number() const noexcept { return number_; }
    // The transport failure's description for network, else empty.
    const std::string& underlyingError() const noexcept { return underlying_; }

    const std::string& description() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const ElevationError& a, const ElevationError& b) {
        return a.case_ == b.case_ && a.number_ == b.number_ && a.underlying_ == b.underlying_;
    }

private:
    ElevationError(Case errorCase, std::int64_t number, std::string underlying);

    Case case_;
    std::int64_t number_;
    std::string underlying_;
    std::string description_;
};

std::ostream& operator<<(std::ostream& out, const ElevationError& error);

}  // namespace kestrova
