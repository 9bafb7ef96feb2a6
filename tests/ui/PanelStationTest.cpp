// The form's station sections driven through their controls: location, setup
// and antenna, power, channel, units.
#include "PanelFixture.h"

#include "cb/CBAntennaCatalog.h"
#include "cb/CBPolarization.h"

#include <QApplication>
#include <QLineEdit>
#include <QWheelEvent>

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
    ASSERT_EQ(options.size(), 4);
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

TEST_F(Panel, NumericFieldsParseTheLocaleAndRevertWhatDoesNotParse) {
    typeInto("mountHeight", "abc");
    EXPECT_DOUBLE_EQ(session->mountHeightMeters(), 1.524);
    EXPECT_EQ(find<QLineEdit>("mountHeight")->text(), "5");
    typeInto("mountHeight", QLocale().toString(25.5));
    EXPECT_NEAR(session->mountHeightMeters(), 25.5 * 0.3048, 1e-12);

    typeInto("powerWatts", "");
    EXPECT_DOUBLE_EQ(session->powerWatts(), 4.0);
    EXPECT_EQ(find<QLineEdit>("powerWatts")->text(), "4");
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
    EXPECT_EQ(find<QLineEdit>("powerWatts")->text(), QLocale().toString(1000.0, 'g', 10));
    EXPECT_TRUE(shown("powerWarning"));

    pick("powerMode", "Custom");
    EXPECT_EQ(session->powerWatts(), 1000.0);
    EXPECT_FALSE(shown("powerLimitNotice"));
    EXPECT_FALSE(shown("powerWarning"));

    pick("channel", "Channel 9 \u2014 27.065 MHz");
    EXPECT_EQ(session->channelNumber(), 9);
}

}  // namespace
}  // namespace kestrova::testing
