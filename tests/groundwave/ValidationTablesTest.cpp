// The published test data of the smooth-earth ground wave, read from the
// shared reference folder beside the clone.
#include "ReferenceFiles.h"

#include "groundwave/GroundWave.h"
#include "groundwave/LossConventions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace kestrova::groundwave {
namespace {

using testing::ReferenceCase;

constexpr const char* absent = "../shared/p368-reference/ is absent: the published ground-wave tables are not here";

std::string describe(const ReferenceCase& c) {
    const GroundWaveInputs& p = c.inputs;
    std::ostringstream out;
    out << "line " << c.line << ": " << p.transmitterHeightMeters << " m / " << p.receiverHeightMeters << " m, "
        << p.frequencyMHz << " MHz, " << p.distanceKm << " km, eps " << p.groundRelativePermittivity << " sigma "
        << p.groundConductivitySiemensPerMeter << ", pol " << static_cast<int>(p.polarization) << ", "
        << p.transmitterPowerWatts << " W";
    return out.str();
}

std::vector<ReferenceCase> casesOf(const std::string& name) { return testing::readCases(*testing::referenceFolder() / name); }

// The largest difference seen, where, and how many rows lay within a bound.
struct Agreement {
    explicit Agreement(double bound) : bound(bound) {}

    double bound;
    double largest = 0.0;
    std::string where;
    int within = 0;

    void add(double difference, const ReferenceCase& c) {
        if (difference <= bound) ++within;
        if (!(difference <= largest)) {
            largest = difference;
            where = describe(c);
        }
    }
};

// Every row of a validation file: the same method; the published loss
// (referred to monopoles) within 0.01 dB through our isotropic loss, and the
// published field strength for the row's power within 0.01 dB.
class ValidationFile : public ::testing::TestWithParam<const char*> {};

TEST_P(ValidationFile, AgreesWithEveryRow) {
    if (!testing::referenceFolder()) GTEST_SKIP() << absent;
    const auto cases = casesOf(GetParam());
    ASSERT_GT(cases.size(), 3000u);
    Agreement loss(0.01);
    Agreement field(0.01);
    for (const auto& c : cases) {
        const GroundWaveResult r = basicTransmissionLoss(c.inputs);
        ASSERT_TRUE(r.ok()) << describe(c) << ": " << r.error;
        EXPECT_EQ(static_cast<int>(r.method), c.method) << describe(c);
        EXPECT_TRUE(r.seriesConverged) << describe(c);
        loss.add(std::abs(referencedToMonopoleLossDb(r.lossDb) - c.lossDb), c);
        field.add(std::abs(r.fieldStrengthDbMicrovoltsPerMeter - c.fieldStrengthDbMicrovoltsPerMeter), c);
    }
    std::cout << GetParam() << ": loss within 0.01 dB in " << loss.within << " of " << cases.size()
              << " rows, largest difference " << loss.largest << " dB (" << loss.where << "); field strength within "
              << "0.01 dB in " << field.within << ", largest " << field.largest << " dB\n";
    EXPECT_LE(loss.largest, 0.01) << loss.where;
    EXPECT_LE(field.largest, 0.01) << field.where;
}

INSTANTIATE_TEST_SUITE_P(PublishedTables, ValidationFile,
                         ::testing::Values("ValidationExampleLFMFSmoothEarth.csv", "ValidationPolarizationVertical.csv",
                                           "ValidationPolarizationHorizontal.csv",
                                           "ValidationPolarizationVerticalMax.csv",
                                           "ValidationPolarizationHorizontalMax.csv"));

// The examples' return codes, 32 to 40, in the order the inputs are checked.
GroundWaveError errorForReturnCode(int code) {
    static const std::map<int, GroundWaveError> errors{
        {0, GroundWaveError::none},
        {32, GroundWaveError::transmitterHeightOutOfRange},
        {33, GroundWaveError::receiverHeightOutOfRange},
        {34, GroundWaveError::frequencyOutOfRange},
        {35, GroundWaveError::transmitterPowerOutOfRange},
        {36, GroundWaveError::surfaceRefractivityOutOfRange},
        {37, GroundWaveError::distanceOutOfRange},
        {38, GroundWaveError::permittivityOutOfRange},
        {39, GroundWaveError::conductivityOutOfRange},
        {40, GroundWaveError::unknownPolarization},
    };
    return errors.at(code);
}

// The examples: five paths with raised antennas and other powers, published
// to 0.1 dB, and ten refused inputs for each reason.
TEST(ValidationExamples, AgreeAndRefuseForTheSameReasons) {
    if (!testing::referenceFolder()) GTEST_SKIP() << absent;
    const auto cases = casesOf("LFMF_Examples.csv");
    ASSERT_EQ(cases.size(), 95u);
    std::map<GroundWaveError, int> refusals;
    for (const auto& c : cases) {
        const GroundWaveResult r = basicTransmissionLoss(c.inputs);
        EXPECT_EQ(r.error, errorForReturnCode(c.returnCode)) << describe(c);
        if (!r.ok()) {
            ++refusals[r.error];
            EXPECT_TRUE(std::isnan(r.lossDb)) << describe(c);
            continue;
        }
        EXPECT_EQ(static_cast<int>(r.method), c.method) << describe(c);
        EXPECT_NEAR(referencedToMonopoleLossDb(r.lossDb), c.lossDb, 0.05) << describe(c);
        EXPECT_NEAR(r.fieldStrengthDbMicrovoltsPerMeter, c.fieldStrengthDbMicrovoltsPerMeter, 0.05) << describe(c);
    }
    EXPECT_EQ(refusals.size(), 9u);
    for (const auto& [error, count] : refusals) EXPECT_EQ(count, 10) << error;
}

}  // namespace
}  // namespace kestrova::groundwave
