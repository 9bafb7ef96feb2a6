// Every prefix of a family of synthetic rays through the point-to-point model,
// folded into one digest of the results' bits, so that two builds can be told
// apart or proved alike exactly. A fixed workload, so that callgrind's
// instruction counts of two builds compare. With a file name, every result is
// also written there as text, one prefix a line, for a numeric comparison.
//
//   itm_digest [results.txt]
#include "itm/PointToPoint.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace kestrova::itm {
namespace {

constexpr int samplesPerRay = 560;

struct Terrain {
    const char* name;
    std::function<double(double)> metersAt;  // of the distance in metres
};

std::vector<Terrain> terrains() {
    return {
        {"rolling",
         [](double x) {
             return 250.0 + 120.0 * std::sin(x / 4100.0) + 35.0 * std::sin(x / 730.0 + 1.0) + 8.0 * std::sin(x / 170.0);
         }},
        {"rugged",
         [](double x) {
             return 900.0 + 400.0 * std::sin(x / 2300.0) + 150.0 * std::sin(x / 410.0 + 2.0) +
                    60.0 * std::sin(x / 97.0) + 25.0 * std::sin(x / 41.0 + 0.5);
         }},
        {"ridge", [](double x) { return 120.0 + 300.0 * std::exp(-std::pow((x - 6000.0) / 800.0, 2.0)); }},
        {"rising", [](double x) { return 50.0 + 0.02 * x + 10.0 * std::sin(x / 300.0); }},
        {"valley", [](double x) { return 600.0 - 400.0 * std::sin(std::min(x / 12000.0, 3.14159)); }},
        {"flat", [](double) { return 180.0; }},
        {"sea", [](double) { return 0.0; }},
    };
}

std::vector<ItmParameters> parameterSets() {
    std::vector<ItmParameters> sets(4);
    sets[1].transmitterHeightMeters = 30.0;
    sets[1].polarization = Polarization::horizontal;
    sets[1].climate = RadioClimate::maritimeTemperateOverLand;
    sets[2].frequencyMHz = 146.0;
    sets[2].variabilityMode = 1;
    sets[2].timeFraction = 0.9;
    sets[2].locationFraction = 0.1;
    sets[2].situationFraction = 0.95;
    sets[3].receiverHeightMeters = 8.0;
    sets[3].groundRelativePermittivity = 4.0;
    sets[3].groundConductivitySiemensPerMeter = 0.001;
    sets[3].climate = RadioClimate::desert;
    sets[3].variabilityMode = 23;
    return sets;
}

// FNV-1a over raw bytes.
struct Digest {
    std::uint64_t value = 14695981039346656037ull;
    template <typename T>
    void add(const T& field) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &field, sizeof(T));
        for (unsigned char byte : bytes) value = (value ^ byte) * 1099511628211ull;
    }
};

void addResult(Digest& digest, const ItmResult& result) {
    const auto& values = result.intermediate;
    digest.add(result.basicTransmissionLossDb);
    digest.add(static_cast<int>(result.mode));
    digest.add(static_cast<int>(result.horizonKind));
    digest.add(result.warnings.bits);
    digest.add(static_cast<int>(result.error));
    for (double value : {values.distanceMeters, values.freeSpaceLossDb, values.referenceAttenuationDb,
                         values.horizonAnglesRadians[0], values.horizonAnglesRadians[1],
                         values.horizonDistancesMeters[0], values.horizonDistancesMeters[1],
                         values.effectiveHeightsMeters[0], values.effectiveHeightsMeters[1],
                         values.terrainIrregularityMeters, values.surfaceRefractivityNUnits,
                         values.effectiveEarthCurvaturePerMeter}) {
        digest.add(value);
    }
}

}  // namespace
}  // namespace kestrova::itm

int main(int argc, char** argv) {
    using namespace kestrova::itm;
    std::FILE* out = argc > 1 ? std::fopen(argv[1], "w") : nullptr;
    Digest digest;
    long predictions = 0;
    long refused = 0;
    for (const Terrain& terrain : terrains()) {
        for (double interval : {30.87, 92.6, 90.0, 10.0}) {
            std::vector<double> heights;
            for (int i = 0; i < samplesPerRay; ++i) heights.push_back(terrain.metersAt(interval * i));
            const ItmProfile ray{heights, interval};
            for (const ItmParameters& parameters : parameterSets()) {
                for (std::size_t intervals = 1; intervals < heights.size(); ++intervals) {
                    const ItmResult result = predictPointToPoint(ray.prefix(intervals), parameters);
                    addResult(digest, result);
                    ++predictions;
                    if (!result.ok()) ++refused;
                    if (out) {
                        const auto& v = result.intermediate;
                        std::fprintf(out, "%s %g %zu %.17g %d %d %.17g %.17g %.17g %.17g %.17g\n", terrain.name,
                                     interval, intervals, result.basicTransmissionLossDb,
                                     static_cast<int>(result.mode), static_cast<int>(result.horizonKind),
                                     v.terrainIrregularityMeters, v.horizonDistancesMeters[0],
                                     v.horizonDistancesMeters[1], v.effectiveHeightsMeters[0],
                                     v.effectiveHeightsMeters[1]);
                    }
                }
            }
        }
    }
    if (out) std::fclose(out);
    std::printf("%ld predictions (%ld refused), digest %016llx\n", predictions, refused,
                static_cast<unsigned long long>(digest.value));
    return 0;
}
