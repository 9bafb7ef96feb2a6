#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestrova {

// Fill colour, each component 0...1; `a` is opacity.
struct ColorRGBA {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 0.0;

    friend bool operator==(const ColorRGBA&, const ColorRGBA&) = default;
};

std::ostream& operator<<(std::ostream& out, const ColorRGBA& color);

// One signal-strength class. Bands are cumulative: a stronger band's minimum
// score is never below a weaker one's. Immutable value: safe to share between threads.
struct CoverageBand {
    std::string id;
    std::string label;
    int strength = 0;
    double minimumScore = 0.0;
    ColorRGBA colorRGBA;

    friend bool operator==(const CoverageBand&, const CoverageBand&) = default;
};

std::ostream& operator<<(std::ostream& out, const CoverageBand& band);

// A score meets a band from the band's minimum up, the minimum itself included.
// The coverage run and the contact check both decide by this one rule, so a
// point's band and the band's reach on the map always agree. Pure: thread-safe.
inline bool meetsBand(double score, const CoverageBand& band) { return score >= band.minimumScore; }

// The strongest of `bands` that `score` meets; none when it meets none. Pure: thread-safe.
std::optional<CoverageBand> strongestBandMet(double score, std::span<const CoverageBand> bands);

// `bands` in the order tables and legends show them: strongest first, bands of
// equal strength in their given order. Pure: thread-safe.
std::vector<CoverageBand> bandsStrongestFirst(std::vector<CoverageBand> bands);

}  // namespace kestrova
