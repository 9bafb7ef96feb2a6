// The form's band plan and channel pickers driven through their controls, with
// the power notices they change; a picture of the form on the German plan.
#include "PanelFixture.h"

#include "ui/form/FormWidgets.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>

#include <string>

namespace kestrova::testing {
namespace {

using Panel = PanelFixture;

QStringList itemsOf(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

TEST_F(Panel, TheBandPlanPickerSitsAboveTheChannelsAndListsEachPlan) {
    auto* plan = find<QComboBox>("bandPlan");
    auto* channel = find<QComboBox>("channel");
    EXPECT_LT(plan->mapTo(panel.get(), QPoint()).y(), channel->mapTo(panel.get(), QPoint()).y());
    EXPECT_EQ(itemsOf(plan), (QStringList{"US (FCC)", "Europe (CEPT)", "Germany (80 channels)",
                                          "United Kingdom (27/81 + CEPT)", "Poland", "Australia (HF CB)"}));
    EXPECT_EQ(plan->currentText(), "US (FCC)");
    EXPECT_EQ(channel->count(), 40);
    EXPECT_EQ(channel->currentText(), "Channel 19 \u2014 27.185 MHz");
    EXPECT_FALSE(shown("modeWarning"));
}

TEST_F(Panel, AGermanStationOnChannel41IsToldFMOnlyAndItsFourWattLimit) {
    pick("bandPlan", "Germany (80 channels)");
    EXPECT_EQ(session->bandPlan(), CBBandPlan::de80);
    auto* channel = find<QComboBox>("channel");
    ASSERT_EQ(channel->count(), 80);
    EXPECT_EQ(channel->itemText(40), "Channel 41 \u2014 26.565 MHz");
    EXPECT_EQ(channel->currentText(), "Channel 19 \u2014 27.185 MHz") << "channel 19 is in the plan: kept";

    pick("channel", "Channel 41 \u2014 26.565 MHz");
    EXPECT_EQ(session->channelNumber(), 41);
    EXPECT_EQ(session->setup().channel.frequencyMHz, 26.565);
    EXPECT_TRUE(shown("modeWarning"));
    EXPECT_EQ(textOf("modeWarning"), "AM is not allowed on German channel 41: FM only.");
    EXPECT_FALSE(shown("powerWarning"));

    typeInto("powerWatts", "5");
    EXPECT_TRUE(shown("powerWarning"));
    EXPECT_EQ(textOf("powerWarning"), "5 W is above the German CB limit of 4 W (FM).");
    EXPECT_THAT(textOf("eirp").toStdString(), ::testing::HasSubstr(" W). German limits: 4 W (AM/FM), 12 W PEP (SSB)."));

    pick("powerMode", "SSB peak envelope power (PEP)");
    EXPECT_EQ(textOf("modeWarning"), "SSB is not allowed on German channel 41: FM only.");
    EXPECT_FALSE(shown("powerWarning")) << "no SSB limit where SSB is not allowed";
    pick("powerMode", "AM / FM carrier power");
    typeInto("powerWatts", "5");

    const QString path = QDir(QStringLiteral(KESTROVA_UI_SCREENSHOT_DIR)).filePath("kestrova-form-de80.png");
    panel->resize(380, 900);  // the window's width of the form
    auto* scroll = find<QScrollArea>("formScroll");
    scroll->ensureWidgetVisible(find<QWidget>("modeWarning"), 0, 240);
    QCoreApplication::processEvents();  // the layout settles as it would before a paint
    EXPECT_TRUE(panel->grab().save(path)) << path.toStdString();

    pick("channel", "Channel 40 \u2014 27.405 MHz");
    EXPECT_FALSE(shown("modeWarning"));
    EXPECT_EQ(textOf("powerWarning"), "5 W is above the German CB limit of 4 W (AM/FM).");
}

TEST_F(Panel, TheUKPlanNamesItsTwoSetsAndTheSetIsTheSessions) {
    pick("bandPlan", "Germany (80 channels)");
    pick("channel", "Channel 41 \u2014 26.565 MHz");
    pick("bandPlan", "United Kingdom (27/81 + CEPT)");
    auto* channel = find<QComboBox>("channel");
    ASSERT_EQ(channel->count(), 80);
    EXPECT_EQ(channel->currentText(), "UK 19 \u2014 27.78125 MHz") << "the UK has no channel 41: its 19";
    EXPECT_EQ(channel->itemText(0), "UK 1 \u2014 27.60125 MHz");
    EXPECT_EQ(channel->itemText(40), "CEPT 1 \u2014 26.965 MHz");
    EXPECT_EQ(textOf("modeWarning"), "AM is not allowed on UK 19: FM only.");

    pick("channel", "CEPT 19 \u2014 27.185 MHz");
    EXPECT_EQ(session->channelNumber(), 19);
    EXPECT_EQ(session->channelSet(), "CEPT");
    EXPECT_FALSE(shown("modeWarning"));

    panel->resize(380, 900);
    find<QScrollArea>("formScroll")->ensureWidgetVisible(find<QWidget>("modeWarning"), 0, 240);
    QCoreApplication::processEvents();  // the layout settles as it would before a paint
    EXPECT_TRUE(panel->grab().save(QDir(QStringLiteral(KESTROVA_UI_SCREENSHOT_DIR)).filePath("kestrova-form-uk.png")));

    pick("bandPlan", "Australia (HF CB)");
    EXPECT_EQ(session->channelSet(), "");
    EXPECT_FALSE(shown("channelUse"));
    pick("channel", "Channel 16 \u2014 27.155 MHz");
    EXPECT_TRUE(shown("channelUse"));
    EXPECT_EQ(textOf("channelUse"), "Channel 16 is the SSB calling channel.");
    EXPECT_EQ(textOf("modeWarning"),
              "AM and FM are not allowed on Australian channel 16, the SSB calling channel: SSB only.");
    EXPECT_THAT(textOf("eirp").toStdString(), ::testing::HasSubstr("Australian limits: 4 W (AM), 12 W PEP (SSB)."));

    // A profile's plan reaches the pickers; the US plan shows its forty again.
    session->selectBandPlan(CBBandPlan::us);
    EXPECT_EQ(find<QComboBox>("bandPlan")->currentText(), "US (FCC)");
    EXPECT_EQ(find<QComboBox>("channel")->count(), 40);
    EXPECT_EQ(find<QComboBox>("channel")->currentText(), "Channel 16 \u2014 27.155 MHz");
    EXPECT_FALSE(shown("channelUse")) << "the US plan sets no channel aside here";
    EXPECT_FALSE(shown("modeWarning"));
}

}  // namespace
}  // namespace kestrova::testing
