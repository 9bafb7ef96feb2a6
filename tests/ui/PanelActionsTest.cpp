// The form's analysis, calculate, comparison, profile and contact sections
// driven through their controls.
#include "PanelFixture.h"

#include "cb/CBAntennaCatalog.h"
#include "session/CBProfileDocument.h"
#include "session/ContactAddress.h"
#include "ui/ProfileDialogs.h"
#include "ui/form/ComparisonRowButton.h"
#include "ui/form/FormText.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <thread>

namespace kestrova::testing {
namespace {

using Panel = PanelFixture;

// Terrain that takes its time, so that a run is still going when the test acts.
std::shared_ptr<ElevationProviding> slowTerrain() {
    return std::make_shared<FunctionElevation>([](const GeoCoordinate&) {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        return 0.0;
    });
}

class SlowPanel : public PanelFixture {
protected:
    SlowPanel() : PanelFixture(slowTerrain()) {}
};

TEST_F(Panel, MetricRelabelsTheRadiusReceiverAndComparisonDistances) {
    auto* radius = find<QLineEdit>("radius");
    const auto label = [](QWidget* field) { return field->parentWidget()->findChild<QLabel*>()->text(); };
    EXPECT_EQ(label(radius), "Analysis radius (mi)");
    EXPECT_EQ(radius->text(), "10");
    auto* group = find<CollapsibleGroup>("receiverAssumptions");
    EXPECT_FALSE(group->isOpen()) << "the receiver group starts closed";
    EXPECT_FALSE(shown("receiverHeight"));
    group->toggle()->click();
    EXPECT_TRUE(shown("receiverHeight"));
    EXPECT_EQ(label(find<QLineEdit>("receiverHeight")), "Receiver antenna height (ft)");
    auto* row = find<ComparisonRowButton>("compare_whip107");
    EXPECT_TRUE(row->findChildren<QLabel*>().at(1)->text().endsWith(" mi"));

    click("unit_metric");
    EXPECT_EQ(session->unitSystem(), UnitSystem::metric);
    EXPECT_EQ(label(radius), "Analysis radius (km)");
    EXPECT_EQ(radius->text(), "16.093") << "at most three fraction digits";
    EXPECT_EQ(label(find<QLineEdit>("receiverHeight")), "Receiver antenna height (m)");
    const QString figures = row->findChildren<QLabel*>().at(1)->text();
    EXPECT_TRUE(figures.contains(" km \u00b7 Marginal (S3+): ")) << figures.toStdString();
    EXPECT_TRUE(figures.endsWith(" km"));
}

TEST_F(Panel, PickingLongleyRiceShowsItsCaptionAndTheGroundAndClimateGroup) {
    auto* model = find<QComboBox>("predictionModel");
    ASSERT_EQ(model->count(), 3);
    EXPECT_EQ(model->itemText(0), "CB line of sight (plane earth)");
    EXPECT_EQ(model->itemText(1), "Longley\u2013Rice (ITM)");
    EXPECT_EQ(model->itemText(2), "Ground wave (ITU-R P.368)");
    EXPECT_EQ(model->currentText(), "CB line of sight (plane earth)");
    EXPECT_TRUE(textOf("analysisCaption").startsWith("Line-of-sight only: "));
    EXPECT_TRUE(textOf("predictionModelExplanation").contains("most pessimistic for vertical antennas"));
    EXPECT_FALSE(shown("groundAndClimate"));

    pick("predictionModel", "Longley\u2013Rice (ITM)");
    EXPECT_EQ(session->predictionModel(), CBPredictionModel::longleyRice);
    const QString caption = textOf("analysisCaption");
    EXPECT_TRUE(caption.startsWith("Longley\u2013Rice (ITM)")) << caption.toStdString();
    EXPECT_TRUE(caption.contains("diffraction")) << caption.toStdString();
    EXPECT_TRUE(caption.contains("At 27 MHz it runs below its validated range, which starts at 40 MHz"))
        << caption.toStdString();
    EXPECT_TRUE(textOf("predictionModelExplanation").contains("validated from 40 MHz"));
    EXPECT_TRUE(shown("groundAndClimate"));
    auto* group = find<CollapsibleGroup>("groundAndClimate");
    EXPECT_FALSE(group->isOpen()) << "the group starts closed";
    EXPECT_FALSE(shown("ground"));
    group->toggle()->click();
    EXPECT_TRUE(shown("ground"));
    EXPECT_EQ(find<QComboBox>("ground")->currentText(), "Average (\u03b5 15, \u03c3 0.005 S/m)");
    EXPECT_EQ(find<QComboBox>("climate")->count(), 7);
    EXPECT_EQ(find<QComboBox>("climate")->currentText(), "Continental temperate");
    pick("ground", "Sea water (\u03b5 81, \u03c3 5 S/m)");
    pick("climate", "Maritime temperate over sea");
    EXPECT_EQ(session->ground(), CBGround::seaWater);
    EXPECT_EQ(session->climate(), CBRadioClimate::maritimeTemperateOverSea);

    // The ground wave takes the same ground; its lines say what it is.
    pick("predictionModel", "Ground wave (ITU-R P.368)");
    EXPECT_EQ(session->predictionModel(), CBPredictionModel::groundWave);
    EXPECT_TRUE(textOf("analysisCaption").startsWith("Ground wave (ITU-R P.368)"));
    EXPECT_TRUE(textOf("predictionModelExplanation").contains("The ITU method for this band"));
    EXPECT_TRUE(shown("groundAndClimate"));

    // The session's own writes (a profile load) show as well.
    session->setPredictionModel(CBPredictionModel::cbLineOfSight);
    EXPECT_EQ(model->currentText(), "CB line of sight (plane earth)");
    EXPECT_TRUE(textOf("analysisCaption").startsWith("Line-of-sight only: "));
    EXPECT_FALSE(shown("groundAndClimate"));
    EXPECT_EQ(session->ground(), CBGround::seaWater) << "the choices wait for the model";
}

TEST_F(SlowPanel, CalculateShowsProgressAndRowsAreDisabledDuringARun) {
    QStringList mismatches;
    QObject::connect(session.get(), &CBViewModel::progressChanged, panel.get(), [&] {
        const QString shown = find<QLabel>("calculatePercent")->text();
        if (shown != QString::fromStdString(FormText::progressPercent(session->progress()))) mismatches << shown;
    });
    click("compare_firestik4");
    EXPECT_EQ(session->selectedAntennaID(), "firestik4");
    ASSERT_TRUE(session->isCalculating());
    EXPECT_FALSE(find<QAbstractButton>("calculate")->isEnabled());
    EXPECT_TRUE(shown("calculateProgress"));
    auto* selected = find<ComparisonRowButton>("compare_firestik4");
    EXPECT_TRUE(selected->findChild<BusySpinner*>()->isVisibleTo(selected)) << "the running row spins";
    auto* other = find<ComparisonRowButton>("compare_wilson2000");
    EXPECT_FALSE(other->isEnabled());
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(session->selectedAntennaID(), "firestik4") << "a click during a run does nothing";

    ASSERT_TRUE(QTest::qWaitFor([&] { return session->progress() > 0.1; }, 30000));
    waitForRun();
    EXPECT_TRUE(mismatches.isEmpty()) << mismatches.join(", ").toStdString();
    EXPECT_EQ(find<QAbstractButton>("calculate")->text(), "Calculate Coverage");
    EXPECT_FALSE(shown("calculateProgress"));
    EXPECT_TRUE(session->coverageResult().has_value());
    EXPECT_TRUE(find<ComparisonRowButton>("compare_wilson2000")->isEnabled());

    click("compare_firestik4");
    EXPECT_TRUE(session->isCalculating()) << "the selected row runs again";
    runs.stopAll(std::chrono::seconds(30));
    waitForRun();
}

class FailingPanel : public PanelFixture {
protected:
    FailingPanel()
        : PanelFixture(std::make_shared<FailingElevation>(std::make_shared<FlatElevation>(0.0),
                                                         [](const GeoCoordinate&) { return true; },
                                                         "no network")) {}
};

TEST_F(FailingPanel, AFailedRunShowsItsErrorUnderTheButton) {
    EXPECT_FALSE(shown("errorLine"));
    click("calculate");
    waitForRun();
    EXPECT_TRUE(shown("errorLine"));
    EXPECT_TRUE(textOf("errorLine").startsWith("Coverage calculation failed: ")) << textOf("errorLine").toStdString();
    EXPECT_EQ(find<QAbstractButton>("calculate")->text(), "Calculate Coverage");
    EXPECT_TRUE(find<QAbstractButton>("calculate")->isEnabled());
}

TEST_F(Panel, SaveAndLoadGoThroughTheChooserAndALoadRunsNoReaction) {
    QTemporaryDir folder;
    const QString path = folder.filePath("CBProfile.json");
    click("category_base");
    pick("antenna", QString::fromStdString(CBAntennaCatalog::antenna("verticalDipole")->name));
    typeInto("mountHeight", "40");
    pick("powerMode", "Custom");
    typeInto("powerWatts", "100");
    const CBStation saved = session->station();

    fileChooser.answer = path;
    click("saveProfile");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->isPresentingSaveDialog(); }, 5000));
    ASSERT_TRUE(fileChooser.lastSave.has_value());
    EXPECT_EQ(fileChooser.lastSave->proposedName, "CBProfile.json");
    EXPECT_EQ(fileChooser.lastSave->nameFilter, "JSON files (*.json)");
    EXPECT_EQ(textOf("statusLine"), "Saved profile to CBProfile.json.");

    click("category_mobile");
    pick("powerMode", "AM / FM carrier power");
    ASSERT_NE(session->station(), saved);
    click("loadProfile");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->isPresentingLoadDialog(); }, 5000));
    ASSERT_TRUE(fileChooser.lastOpen.has_value());
    EXPECT_EQ(fileChooser.lastOpen->nameFilter, "JSON files (*.json)");
    EXPECT_EQ(session->selectedAntennaID(), "verticalDipole");
    EXPECT_DOUBLE_EQ(session->mountHeightMeters(), saved.mountHeightMeters);
    EXPECT_EQ(session->powerWatts(), 100.0);
    EXPECT_EQ(find<QLineEdit>("mountHeight")->text(), "40");
    EXPECT_TRUE(find<QAbstractButton>("category_base")->isChecked());
    EXPECT_EQ(find<QComboBox>("powerMode")->currentText(), "Custom");

    fileChooser.answer.reset();
    click("loadProfile");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->isPresentingLoadDialog(); }, 5000));
    EXPECT_EQ(session->selectedAntennaID(), "verticalDipole") << "a dismissed dialog changes nothing";
}

TEST_F(Panel, ALoadedAntennaOrChannelOutsideThePickersListsShowsWhatIsUsedAndSaysSo) {
    QTemporaryDir folder;
    const QString path = folder.filePath("odd.json");
    const auto write = [&](const std::string& antennaID, std::int64_t channel) {
        CBStation odd;  // a mobile station
        odd.selectedAntennaID = antennaID;
        odd.channelNumber = channel;
        CBProfileDocument{*odd.profile("Odd one", std::chrono::sys_seconds{}, std::nullopt)}.write(path.toStdString());
    };
    const std::string antron = CBAntennaCatalog::antenna("antron99")->name;
    const std::string whip = CBAntennaCatalog::whip107().name;
    struct Case {
        std::string antennaID;
        std::int64_t channel;
        std::string antennaShown;
        QString channelShown;
        std::string notes;
    };
    const Case cases[] = {
        {"antron99", 45, antron, "Channel 19 \u2014 27.185 MHz",
         " The " + antron + " is not a mobile antenna: it is used as saved. Channel 45 is not a CB channel: using "
         "channel 19."},
        {"no-such-antenna", 9, whip, "Channel 9 \u2014 27.065 MHz",
         " Antenna \"no-such-antenna\" is not in the catalogue: using the " + whip + "."},
    };
    fileChooser.answer = path;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.antennaID);
        write(c.antennaID, c.channel);
        click("loadProfile");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !session->isPresentingLoadDialog(); }, 5000));
        EXPECT_EQ(find<QComboBox>("antenna")->currentText().toStdString(), c.antennaShown) << "never blank";
        EXPECT_EQ(find<QComboBox>("channel")->currentText(), c.channelShown) << "never blank";
        EXPECT_EQ(textOf("statusLine").toStdString(), "Loaded profile \"Odd one\"." + c.notes);
    }
}

TEST_F(Panel, EmailHandsTheDraftOverAndSaysSoWhenNoMailAppOpens) {
    typeInto("callsign", "KST 19");
    EXPECT_EQ(session->callsign(), "KST 19");
    click("emailResults");
    ASSERT_EQ(urlOpener.opened.size(), 1);
    EXPECT_EQ(urlOpener.opened.front().scheme(), "mailto");
    EXPECT_FALSE(shown("errorLine"));

    urlOpener.opens = false;
    click("emailResults");
    const QString address = QString::fromUtf8(configuredContactAddress().data(),
                                              static_cast<int>(configuredContactAddress().size()));
    EXPECT_TRUE(shown("errorLine"));
    EXPECT_TRUE(textOf("errorLine").contains(address)) << textOf("errorLine").toStdString();
    EXPECT_TRUE(textOf("errorLine").startsWith("Couldn't open your mail app."));
}

}  // namespace
}  // namespace kestrova::testing
