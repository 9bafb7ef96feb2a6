#include "SessionFixture.h"

#include "cb/CBAntennaCatalog.h"
#include "cb/CBChannels.h"

#include <QMetaProperty>
#include <QSignalSpy>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kestrova::testing {
namespace {

using Fields = SessionFixture;

TEST_F(Fields, NewSessionHoldsTheDefaults) {
    EXPECT_EQ(session->station(), CBStation{});
    EXPECT_EQ(session->siteLocation(), (GeoCoordinate{36.578581, -118.291995}));
    EXPECT_EQ(session->antenna(), CBAntennaCatalog::whip107());
    EXPECT_EQ(session->setup().powerWatts(), 4.0);
    EXPECT_EQ(session->setup().channel, CBChannels::defaultChannel);
    EXPECT_EQ(session->latitudeText(), "36.578581");
    EXPECT_EQ(session->pasteCoordinateText(), "36.578581, -118.291995");
    EXPECT_EQ(session->selectedAntennaID(), "whip107");
    EXPECT_FALSE(session->showPowerLimitNotice());
    EXPECT_FALSE(session->isCalculating());
    EXPECT_EQ(session->progress(), 0.0);
    EXPECT_TRUE(session->errorMessage().isEmpty());
    EXPECT_TRUE(session->statusMessage().isEmpty());
    EXPECT_FALSE(session->coverageResult().has_value());
    EXPECT_FALSE(session->isPresentingSaveDialog());
    EXPECT_FALSE(session->isPresentingLoadDialog());
    EXPECT_FALSE(session->profileDocumentToExport().has_value());
    EXPECT_EQ(session->locationService()->state(), DeviceLocationService::State::idle);
    EXPECT_EQ(session->elevationProvider(), provider);
}

TEST_F(Fields, SiteLocationNeedsTwoWholeNumbersInRange) {
    struct Case {
        const char* latitude;
        const char* longitude;
        std::optional<GeoCoordinate> location;
    };
    const Case cases[] = {
        {" 36.5", "-118", std::nullopt}, {"36.5 ", "-118", std::nullopt}, {"", "-118", std::nullopt},
        {"91", "-118", std::nullopt},    {"90", "-180", GeoCoordinate{90.0, -180.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.latitude) + " | " + c.longitude);
        session->setLatitudeText(c.latitude);
        session->setLongitudeText(c.longitude);
        EXPECT_EQ(session->siteLocation(), c.location);
    }
}

TEST_F(Fields, DisplayValuesFollowTheUnitsAndStoreMetres) {
    EXPECT_NEAR(session->mountHeightDisplay(), 5.0, 1e-12);
    EXPECT_NEAR(session->maxRangeDisplay(), 10.0, 1e-12);
    EXPECT_NEAR(session->customLengthDisplay(), 5.0, 1e-12);
    EXPECT_NEAR(session->receiverHeightDisplay(), 2.0 / 0.3048, 1e-12);
    session->setMountHeightDisplay(25.0);
    EXPECT_NEAR(session->mountHeightMeters(), 7.62, 1e-12);
    session->setMaxRangeDisplay(20.0);
    EXPECT_NEAR(session->maxRangeKm(), 32.18688, 1e-12);

    const CBStation imperial = session->station();
    session->setUnitSystem(UnitSystem::metric);
    CBStation expected = imperial;
    expected.unitSystem = UnitSystem::metric;
    EXPECT_EQ(session->station(), expected) << "switching units converts nothing";
    EXPECT_EQ(session->mountHeightDisplay(), session->mountHeightMeters());
    EXPECT_EQ(session->maxRangeDisplay(), session->maxRangeKm());
    EXPECT_EQ(session->customLengthDisplay(), session->customLengthMeters());
    EXPECT_EQ(session->receiverHeightDisplay(), session->receiverHeightMeters());
    session->setReceiverHeightDisplay(3.5);
    EXPECT_EQ(session->receiverHeightMeters(), 3.5);
}

TEST_F(Fields, EveryPropertyNotifiesOrIsConstant) {
    const QMetaObject& meta = CBViewModel::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        SCOPED_TRACE(property.name());
        EXPECT_TRUE(property.hasNotifySignal() || property.isConstant());
        if (property.hasNotifySignal()) {
            EXPECT_EQ(property.notifySignal().name(), QByteArray(property.name()) + "Changed");
        }
    }
}

// Spies on every change signal of a session and reports which ones fired.
class ChangeSpies {
public:
    explicit ChangeSpies(CBViewModel& session) {
        const QMetaObject& meta = CBViewModel::staticMetaObject;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod method = meta.method(i);
            if (method.methodType() != QMetaMethod::Signal) continue;
            spies_.emplace(method.name().toStdString(), std::make_unique<QSignalSpy>(&session, method));
        }
    }
    std::set<std::string> fired() const {
        std::set<std::string> names;
        for (const auto& [name, spy] : spies_) {
            EXPECT_LE(spy->count(), 1) << name << " fired more than once for one write";
            if (spy->count() > 0) names.insert(name.substr(0, name.size() - std::string("Changed").size()));
        }
        return names;
    }

private:
    std::map<std::string, std::unique_ptr<QSignalSpy>> spies_;
};

TEST_F(Fields, EachWriteNotifiesItsFieldAndItsDerivedValuesOnlyOnChange) {
    const std::set<std::string> antennaOn = {"antenna", "setup", "antennaComparison"};
    const std::set<std::string> setupOn = {"setup", "antennaComparison"};
    auto with = [](std::set<std::string> names, std::initializer_list<std::string> more) {
        names.insert(more);
        return names;
    };
    struct Case {
        const char* property;
        QVariant value;
        std::set<std::string> signals_;
    };
    const std::vector<Case> cases = {
        {"latitudeText", "40.1", {"latitudeText", "siteLocation"}},
        {"longitudeText", "-100", {"longitudeText", "siteLocation"}},
        {"pasteCoordinateText", "1, 2", {"pasteCoordinateText"}},
        {"unitSystem",
         QVariant::fromValue(UnitSystem::metric),
         {"unitSystem", "customLengthDisplay", "mountHeightDisplay", "receiverHeightDisplay", "maxRangeDisplay"}},
        {"category", QVariant::fromValue(CBSetupCategory::base), with(antennaOn, {"category"})},
        {"selectedAntennaID", "firestik4", with(antennaOn, {"selectedAntennaID", "isDirectional"})},
        {"gainBasis", QVariant::fromValue(CBGainBasis::manufacturerClaim), with(setupOn, {"gainBasis"})},
        {"customLengthMeters", 2.0, with(antennaOn, {"customLengthMeters", "customLengthDisplay"})},
        {"customGainDbi", 1.0, with(antennaOn, {"customGainDbi"})},
        {"mountHeightMeters", 3.0, with(setupOn, {"mountHeightMeters", "mountHeightDisplay"})},
        {"powerMode", QVariant::fromValue(CBPowerMode::custom), {"powerMode"}},
        {"powerWatts", 25.0, with(setupOn, {"powerWatts"})},
        {"bandPlan", QVariant::fromValue(CBBandPlan::de80), with(setupOn, {"bandPlan"})},
        {"channelNumber", qint64{9}, with(setupOn, {"channelNumber"})},
        {"channelSet", "CEPT", with(setupOn, {"channelSet"})},
        {"maxRangeKm", 30.0, {"maxRangeKm", "maxRangeDisplay"}},
        {"receiverHeightMeters", 5.0, {"receiverHeightMeters", "receiverHeightDisplay", "antennaComparison"}},
        {"receiverGainDbi", 3.0, {"receiverGainDbi", "antennaComparison"}},
        {"receiverPolarization",
         QVariant::fromValue(CBPolarization::horizontal),
         with(setupOn, {"receiverPolarization"})},
        {"dipoleAxisBearingDegrees", 45.0, with(setupOn, {"dipoleAxisBearingDegrees"})},
        {"predictionModel",
         QVariant::fromValue(CBPredictionModel::longleyRice),
         {"predictionModel", "setup"}},
        {"ground", QVariant::fromValue(CBGround::seaWater), {"ground", "setup"}},
        {"climate", QVariant::fromValue(CBRadioClimate::desert), {"climate", "setup"}},
        {"beamHeadingDegrees", 135.0, with(setupOn, {"beamHeadingDegrees"})},
        {"callsign", "KST 19", {"callsign"}},
        {"contactNotes", "Roof mount", {"contactNotes"}},
        {"customLengthDisplay", 7.0, with(antennaOn, {"customLengthMeters", "customLengthDisplay"})},
        {"mountHeightDisplay", 25.0, with(setupOn, {"mountHeightMeters", "mountHeightDisplay"})},
        {"receiverHeightDisplay", 10.0, {"receiverHeightMeters", "receiverHeightDisplay", "antennaComparison"}},
        {"maxRangeDisplay", 20.0, {"maxRangeKm", "maxRangeDisplay"}},
        {"showPowerLimitNotice", true, {"showPowerLimitNotice"}},
        {"isPresentingSaveDialog", true, {"isPresentingSaveDialog"}},
        {"isPresentingLoadDialog", true, {"isPresentingLoadDialog"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        CBViewModel fresh(provider, runs, std::make_unique<FakeLocationSource>());
        {
            ChangeSpies spies(fresh);
            ASSERT_TRUE(fresh.setProperty(c.property, c.value));
            EXPECT_EQ(spies.fired(), c.signals_);
            if (c.value.userType() < QMetaType::User) {
                EXPECT_EQ(fresh.property(c.property), c.value);
            }
        }
        ChangeSpies again(fresh);
        ASSERT_TRUE(fresh.setProperty(c.property, c.value));
        EXPECT_EQ(again.fired(), std::set<std::string>{}) << "writing the same value again";
    }
}

TEST_F(Fields, NaNWrittenTwiceNotifiesOnce) {
    ChangeSpies first(*session);
    session->setPowerWatts(std::nan(""));
    EXPECT_TRUE(first.fired().count("powerWatts"));
    ChangeSpies second(*session);
    session->setPowerWatts(std::nan(""));
    EXPECT_EQ(second.fired(), std::set<std::string>{});
}

}  // namespace
}  // namespace kestrova::testing
