// A station's heat map predicts with the model its coverage run uses, with the
// same ground and climate.
#include "heatmap/HeatMapInputs.h"

#include "cb/CBAntennaCatalog.h"
#include "session/CBStation.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(HeatMapInputs, FollowTheStationsPredictionModelGroundAndClimate) {
    CBStation station;
    station.powerWatts = 12.0;
    const SiteParameters site = *station.siteParameters();

    const HeatMapInputs lineOfSight = heatMapInputs(station.setup(), site, 3.0);
    EXPECT_EQ(lineOfSight.model, HeatMapModel::cbLineOfSight);
    EXPECT_EQ(lineOfSight.postSpacingArcSeconds, 3.0);

    station.predictionModel = CBPredictionModel::longleyRice;
    station.ground = CBGround::seaWater;
    station.climate = CBRadioClimate::maritimeTemperateOverSea;
    station.selectedAntennaID = "horizontalDipole";
    const SiteParameters dipoleSite = *station.siteParameters();
    const HeatMapInputs itm = heatMapInputs(station.setup(), dipoleSite, 1.0);
    EXPECT_EQ(itm.model, HeatMapModel::itm);
    EXPECT_EQ(itm.postSpacingArcSeconds, 1.0);
    EXPECT_EQ(itm.itm.groundRelativePermittivity, 81.0);
    EXPECT_EQ(itm.itm.groundConductivitySiemensPerMeter, 5.0);
    EXPECT_EQ(itm.itm.climate, itm::RadioClimate::maritimeTemperateOverSea);
    EXPECT_EQ(itm.itm.polarization, itm::Polarization::horizontal);
    EXPECT_EQ(itm.itm.transmitterHeightMeters, dipoleSite.antennaHeightAboveGroundMeters);
    EXPECT_EQ(itm.itm.receiverHeightMeters, dipoleSite.receiverHeightAboveGroundMeters);

    station.predictionModel = CBPredictionModel::groundWave;
    station.ground = CBGround::poor;
    const HeatMapInputs wave = heatMapInputs(station.setup(), dipoleSite, 1.0);
    EXPECT_EQ(wave.model, HeatMapModel::groundWave);
    EXPECT_EQ(wave.groundWave.groundRelativePermittivity, 4.0);
    EXPECT_EQ(wave.groundWave.groundConductivitySiemensPerMeter, 0.001);
    EXPECT_EQ(wave.groundWave.seaLevelRefractivityNUnits, 301.0);
    EXPECT_EQ(wave.groundWave.polarization, groundwave::Polarization::horizontal);
    EXPECT_EQ(wave.groundWave.transmitterHeightMeters, dipoleSite.antennaHeightAboveGroundMeters);
}

}  // namespace
}  // namespace kestrova
