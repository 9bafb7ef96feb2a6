// The form's station sections driven through their controls: location, setup
// and antenna, power, channel, units.
#include "PanelFixture.h"

#include "cb/CBAntennaCatalog.h"
#include "cb/CBPolarization.h"
#include "ui/form/FormWidgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QWheelEvent>

#include <optional>
#include <string>

namespace kestrova::testing {
namespace {

using Panel = PanelFixture;

TEST_F(Panel, WithoutASiteTheActionsAreDisabledUntilAPasteGivesOne) {
    session->setLatitudeText("north");
    EXPECT_EQ(textOf("siteLine"), "Enter coordinates above as decimal degrees, e.g. 36.578581, -118.291995.");
    EXPECT_FALSE(find<QAbstractButton>("calculate")->isEnabled());
    EXPECT_FALSE(find<QAbstractButton>("saveProfile")->isEnabled());
    EXPECT_FALSE(find<QAbstractButton>("emailResults")->isEnabled());
    EXPECT_TRUE(find<QAbstractButton>("loadProfile")->isEnabled());
    EXPECT_TRUE(shown("comparisonNoSite"));
    EXPECT_EQ(textOf("comparisonNoSite"), "Enter a valid station location above to calculate.");

    typeInto("pasteCoordinate", "36.5,-118.25");
    EXPECT_EQ(session->latitudeText(), "36.500000");
    EXPECT_EQ(find<QLineEdit>("pasteCoordinate")->text(), "36.500000, -118.250000");
    EXPECT_EQ(textOf("siteLine"), "Site: 36.500000, -118.250000");
    EXPECT_TRUE(find<QAbstractButton>("calculate")->isEnabled());
    EXPECT_TRUE(find<QAbstractButton>("saveProfile")->isEnabled());
    EXPECT_FALSE(shown("comparisonNoSite"));
}

TEST_F(Panel, ApplyFollowsThePasteFieldEvenForABlank) {
    auto* field = find<QLineEdit>("pasteCoordinate");
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(session->pasteCoordinateText(), "");
    EXPECT_FALSE(find<QAbstractButton>("applyCoordinate")->isEnabled());
    QTest::keyClicks(field, " ");
    EXPECT_TRUE(find<QAbstractButton>("applyCoordinate")->isEnabled());
    click("applyCoordinate");
    EXPECT_EQ(session->errorMessage(),
              "Couldn't read \" \" as coordinates. Expected something like 36.578581, -118.291995.");
    EXPECT_EQ(textOf("errorLine"), session->errorMessage());
}

TEST_F(Panel, LocationRequestShowsItsStatesAndAppliesTheFix) {
    click("useCurrentLocation");
    EXPECT_TRUE(find<QAbstractButton>("useCurrentLocation")->findChild<QLabel*>()->isVisibleTo(panel.get()));
    EXPECT_EQ(find<QAbstractButton>("useCurrentLocation")->findChild<QLabel*>()->text(), "Locating\u2026");
    EXPECT_FALSE(find<QAbstractButton>("useCurrentLocation")->isEnabled());
    EXPECT_TRUE(shown("locatingSpinner"));
    emit location->locationsUpdated({GeoCoordinate{45.5, -122.25}});
    EXPECT_EQ(session->latitudeText(), "45.500000");
    EXPECT_EQ(find<QAbstractButton>("useCurrentLocation")->text(), "Use Current Location");
    EXPECT_FALSE(shown("locatingSpinner"));
    EXPECT_FALSE(shown("locationStatus"));

    click("useCurrentLocation");
    emit location->failed("no fix");
    EXPECT_TRUE(shown("locationStatus"));
    EXPECT_EQ(textOf("locationStatus"), "Couldn't get current location: no fix");

    location->answerAuthorization(LocationSource::Authorization::denied);
    click("useCurrentLocation");
    EXPECT_TRUE(textOf("locationStatus").startsWith("Location access denied."));
}

TEST_F(Panel, BaseCategoryListsBaseAntennasAndRelabelsTheMountRow) {
    click("category_base");
    EXPECT_EQ(session->category(), CBSetupCategory::base);
    EXPECT_EQ(session->selectedAntennaID(), "antron99") << "the category reaction picks the first base antenna";
    EXPECT_NEAR(session->mountHeightMeters(), 7.62, 1e-9);
    auto* antenna = find<QComboBox>("antenna");
    QStringList options;
    for (int i = 0; i < antenna->count(); ++i) options << antenna->itemText(i);
    ASSERT_EQ(options.size(), 6) << "the catalogue's three, the two shipped beams, the custom antenna";
    EXPECT_EQ(options.last(), "Custom antenna\u2026");
    auto* mount = find<QLineEdit>("mountHeight");
    const auto label = [&] { return mount->parentWidget()->findChild<QLabel*>()->text(); };
    EXPECT_EQ(label(), "Mount height (base of antenna) (ft)");
    EXPECT_EQ(mount->text(), "25");
    click("unit_metric");
    EXPECT_EQ(label(), "Mount height (base of antenna) (m)");
    EXPECT_EQ(mount->text(), QLocale().toString(7.62, 'g', 10));
    EXPECT_TRUE(textOf("comparisonIntro").contains("for each base station antenna"));
}

TEST_F(Panel, HorizontalDipoleShowsWireRowsAndThePolarizationLine) {
    EXPECT_FALSE(shown("polarizationLine")) << "vertical antenna, vertical receiver";
    click("category_base");
    pick("antenna", QString::fromStdString(CBAntennaCatalog::antenna("horizontalDipole")->name));
    EXPECT_EQ(session->selectedAntennaID(), "horizontalDipole");
    EXPECT_TRUE(shown("wireDirection"));
    EXPECT_EQ(find<QLineEdit>("mountHeight")->parentWidget()->findChild<QLabel*>()->text(), "Wire height (ft)");
    EXPECT_EQ(textOf("polarizationLine"),
              "20 dB polarization loss assumed: this antenna is horizontal and the receiver is vertical.");

    pick("antenna", QString::fromStdString(CBAntennaCatalog::antenna("antron99")->name));
    EXPECT_FALSE(shown("wireDirection"));
    find<CollapsibleGroup>("receiverAssumptions")->toggle()->click();
    pick("receiverPolarization", "Horizontal");
    EXPECT_EQ(session->receiverPolarization(), CBPolarization::horizontal);
    EXPECT_EQ(textOf("polarizationLine"),
              "20 dB polarization loss assumed: this antenna is vertical and the receiver is horizontal.");
}

TEST_F(Panel, AntennaDetailsAndTheCustomAntenna) {
    EXPECT_TRUE(textOf("antennaFigures").endsWith("No manufacturer gain published"));
    EXPECT_TRUE(textOf("gainUsed").startsWith("Gain used: "));
    EXPECT_TRUE(shown("gainBasis"));
    EXPECT_FALSE(shown("customLength"));

    pick("antenna", "Custom antenna\u2026");
    EXPECT_EQ(session->selectedAntennaID(), "custom");
    EXPECT_TRUE(shown("customLength"));
    EXPECT_FALSE(shown("gainBasis"));
    EXPECT_FALSE(shown("antennaFigures"));
    typeInto("customGain", "4.15");
    EXPECT_DOUBLE_EQ(session->customGainDbi(), 4.15);
    EXPECT_EQ(textOf("gainUsed"), "Gain used: 4.2 dBi (2.0 dBd)");
}

TEST_F(Panel, TheWheelTurnsAPickerOnlyOnceItHasFocus) {
    // Scrolling the form with the pointer over a picker must not change a setting.
    auto* channel = find<QComboBox>("channel");
    const qint64 before = session->channelNumber();
    const auto turnWheel = [&] {
        QWheelEvent wheel(QPointF(5, 5), QPointF(channel->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(channel, &wheel);
    };
    turnWheel();
    EXPECT_EQ(session->channelNumber(), before);

    QApplication::setActiveWindow(panel.get());
    channel->setFocus();
    ASSERT_TRUE(channel->hasFocus());
    turnWheel();
    EXPECT_NE(session->channelNumber(), before) << "a focused picker still follows the wheel";
}

// Runs the test's body under `locale` as the default, and restores the previous.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

TEST_F(Panel, NumericFieldsReadTheLocalesMarkOrAPlainDotAndNeverAGroupSeparator) {
    session->setUnitSystem(UnitSystem::metric);
    const std::optional<double> refused;
    struct Case {
        const char* locale;
        const char* field;
        QString typed;
        std::optional<double> stored;  // metres (kilometres for the radius), or refused
    };
    const Case cases[] = {
        {"de_DE", "mountHeight", "1.524", 1.524},      {"de_DE", "mountHeight", "1,524", 1.524},
        {"de_DE", "mountHeight", "7,62", 7.62},        {"de_DE", "radius", "10.000", 10.0},
        {"de_DE", "radius", "1.234,5", refused},     {"de_DE", "mountHeight", "abc", refused},
        {"de_DE", "mountHeight", "", refused},         {"fr_FR", "mountHeight", "1,524", 1.524},
        {"fr_FR", "mountHeight", "1.524", 1.524},      {"fr_FR", "radius", "1 524", refused},
        {"fr_FR", "radius", "1\u202F524", refused}, {"en_US", "mountHeight", "1.524", 1.524},
        {"en_US", "radius", "1,524", refused},       {"en_US", "radius", " 12.5 ", 12.5},
        {"en_US", "mountHeight", "inf", refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.field + " \"" + c.typed.toStdString() + "\"");
        const DefaultLocale locale{QLocale(QString::fromLatin1(c.locale))};
        session->setMountHeightMeters(3.0);
        session->setMaxRangeKm(20.0);
        find<NumberField>(c.field)->showValue(std::string(c.field) == "radius" ? 20.0 : 3.0);
        const CBStation before = session->station();
        typeInto(c.field, c.typed);
        const double stored =
            std::string(c.field) == "radius" ? session->maxRangeKm() : session->mountHeightMeters();
        QLabel* hint = find<QLabel>(QString::fromLatin1(c.field) + "Hint");
        if (c.stored) {
            EXPECT_DOUBLE_EQ(stored, *c.stored);
            EXPECT_FALSE(hint->isVisibleTo(panel.get()));
        } else {
            EXPECT_EQ(session->station(), before) << "a refused text changes nothing";
            EXPECT_TRUE(hint->isVisibleTo(panel.get()));
            EXPECT_EQ(hint->text(), "Not a number: \u201C" + c.typed + "\u201D");
            EXPECT_EQ(find<QLineEdit>(c.field)->text(), std::string(c.field) == "radius" ? "20" : "3")
                << "the field shows the value again";
        }
    }
}

TEST_F(Panel, TheHintGoesAtTheNextGoodEntry) {
    typeInto("powerWatts", "lots");
    EXPECT_TRUE(shown("powerWattsHint"));
    EXPECT_EQ(session->powerWatts(), 4.0);
    typeInto("powerWatts", "5");
    EXPECT_FALSE(shown("powerWattsHint"));
    EXPECT_EQ(session->powerWatts(), 5.0);
}

TEST_F(Panel, FieldsShowTidyValuesAndTabbingThroughThemChangesNothing) {
    // Values no field shows exactly: feet of metres, and more digits than shown.
    session->setReceiverHeightMeters(2.0);
    session->setMountHeightMeters(1.2345678901);
    session->setMaxRangeKm(16.09344);
    session->setReceiverGainDbi(2.15);
    find<CollapsibleGroup>("receiverAssumptions")->toggle()->click();
    EXPECT_EQ(find<QLineEdit>("receiverHeight")->text(), "6.562");
    EXPECT_EQ(find<QLineEdit>("radius")->text(), "10");
    for (const char* antenna : {"custom", "horizontalDipole"}) {
        SCOPED_TRACE(antenna);
        session->setSelectedAntennaID(QString::fromLatin1(antenna));
        QApplication::setActiveWindow(panel.get());
        QCoreApplication::processEvents();
        const CBStation before = session->station();
        for (NumberField* field : panel->findChildren<NumberField*>()) {
            if (!field->isVisibleTo(panel.get())) continue;
            field->setFocus();
            ASSERT_TRUE(field->hasFocus()) << field->objectName().toStdString();
            QTest::keyClick(field, Qt::Key_Tab);
            EXPECT_FALSE(field->hasFocus()) << field->objectName().toStdString();
        }
        EXPECT_EQ(session->station(), before) << "bit for bit";
    }
}

TEST_F(Panel, RepickingTheChosenOptionRunsNoReaction) {
    typeInto("powerWatts", "7");
    auto* mode = find<QComboBox>("powerMode");
    emit mode->activated(mode->currentIndex());  // the user picks the option already shown
    EXPECT_EQ(session->powerWatts(), 7.0);

    typeInto("mountHeight", "10");
    const double typed = session->mountHeightMeters();
    click("category_mobile");
    EXPECT_EQ(session->category(), CBSetupCategory::mobile);
    EXPECT_EQ(session->mountHeightMeters(), typed);
}

TEST_F(Panel, PowerReactionsFollowTheUsersEdits) {
    EXPECT_EQ(textOf("eirp").left(26), "EIRP 36.0 dBm (4.0 W). FCC");
    pick("powerMode", "SSB peak envelope power (PEP)");
    EXPECT_EQ(session->powerWatts(), 12.0);
    EXPECT_EQ(find<QLineEdit>("powerWatts")->parentWidget()->findChild<QLabel*>()->text(), "Power (W PEP)");

    typeInto("powerWatts", "1500");
    EXPECT_EQ(session->powerWatts(), 1000.0) << "the typed power is cut back";
    EXPECT_TRUE(shown("powerLimitNotice"));
    EXPECT_EQ(textOf("powerLimitNotice"), "1,000 W is the app's power limit.");
    EXPECT_EQ(find<QLineEdit>("powerWatts")->text(), "1000") << "no group separator";
    EXPECT_TRUE(shown("powerWarning"));

    pick("powerMode", "Custom");
    EXPECT_EQ(session->powerWatts(), 1000.0);
    EXPECT_FALSE(shown("powerLimitNotice"));
    EXPECT_FALSE(shown("powerWarning"));

    pick("channel", "Channel 9 \u2014 27.065 MHz");
    EXPECT_EQ(session->channelNumber(), 9);
}

TEST_F(Panel, TheReceiverAssumptionsTakeTheOtherStationsPowerTypeAndPower) {
    EXPECT_EQ(find<QComboBox>("receiverPowerMode")->currentText(), "AM / FM carrier power");
    EXPECT_EQ(find<QLineEdit>("receiverPower")->text(), "4");
    pick("receiverPowerMode", "SSB peak envelope power (PEP)");
    EXPECT_EQ(session->receiverPowerMode(), CBPowerMode::ssbPEP);
    EXPECT_EQ(session->receiverPowerWatts(), 12.0) << "the type's default watts";
    EXPECT_EQ(find<QLineEdit>("receiverPower")->parentWidget()->findChild<QLabel*>()->text(),
              "Receiver transmit power (W PEP)");
    typeInto("receiverPower", "25");
    EXPECT_EQ(session->receiverPowerWatts(), 25.0);
    EXPECT_EQ(session->powerWatts(), 4.0) << "the station's own power stays";
    EXPECT_EQ(session->setup().receiverPowerWatts, 25.0);
}

}  // namespace
}  // namespace kestrova::testing
