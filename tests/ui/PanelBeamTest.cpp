// The form's beam controls driven through their controls: the shipped beams in
// the antenna picker, the pattern file chooser and its clear button, the beam
// heading; a picture of the antenna section with a beam chosen.
#include "PanelFixture.h"

#include "support/ScratchFolder.h"
#include "support/TextFiles.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>

#include <string>

namespace kestrova::testing {
namespace {

class PanelBeam : public PanelFixture {
protected:
    QString write(const std::string& name, const std::string& text) {
        writeText(scratch.path() / name, text);
        return QString::fromStdString((scratch.path() / name).string());
    }
    QStringList antennas() {
        auto* box = find<QComboBox>("antenna");
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        return items;
    }
    void saveForm(const char* name, const QString& visible) {
        panel->resize(380, 900);  // the window's width of the form
        // The layout settles as it would before a paint: rows shown or hidden since
        // the last pass post their requests level by level.
        for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
        find<QScrollArea>("formScroll")->ensureWidgetVisible(find<QWidget>(visible), 0, 300);
        QCoreApplication::processEvents();
        const QString path = QDir(QStringLiteral(KESTROVA_UI_SCREENSHOT_DIR)).filePath(name);
        EXPECT_TRUE(panel->grab().save(path)) << path.toStdString();
    }
    ScratchFolder scratch;
};

TEST_F(PanelBeam, BaseStationsAreOfferedBothBeamsWhichShowTheirPatternAndHeading) {
    EXPECT_THAT(antennas(), ::testing::Not(::testing::Contains("3-element Yagi (pattern file)")));
    EXPECT_FALSE(shown("patternFileRow"));
    EXPECT_FALSE(shown("beamHeading"));

    click("category_base");
    const QStringList items = antennas();
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items.mid(items.size() - 3),
              (QStringList{"3-element Yagi (pattern file)", "2-element quad (pattern file)", "Custom antenna\u2026"}));

    pick("antenna", "3-element Yagi (pattern file)");
    EXPECT_EQ(session->selectedAntennaID(), "yagi3");
    EXPECT_TRUE(shown("patternFileRow"));
    EXPECT_EQ(textOf("patternFileName"), "yagi3.msi (built in)");
    EXPECT_FALSE(shown("clearPatternFile")) << "a built-in pattern is not cleared";
    EXPECT_TRUE(shown("patternFigures"));
    EXPECT_THAT(textOf("patternFigures").toStdString(),
                ::testing::MatchesRegex("Pattern: [0-9]+\\.[0-9] dB front-to-back; horizontal plane only\\."));
    EXPECT_FALSE(shown("gainBasis")) << "a beam's gain is its pattern's";
    EXPECT_FALSE(shown("antennaFigures"));
    ASSERT_TRUE(shown("beamHeading"));

    typeInto("beamHeading", "450");
    EXPECT_EQ(session->beamHeadingDegrees(), 90.0);
    EXPECT_EQ(find<QLineEdit>("beamHeading")->text(), "90") << "the heading as kept";
    typeInto("beamHeading", "north-east");
    EXPECT_EQ(session->beamHeadingDegrees(), 90.0) << "not a number: nothing changes";
    typeInto("beamHeading", "45");
    EXPECT_EQ(session->setup().beamHeadingDegrees, 45.0);
    saveForm("kestrova-form-beam.png", "beamHeading");

    pick("antenna", "2-element quad (pattern file)");
    EXPECT_EQ(textOf("patternFileName"), "quad2.msi (built in)");
    EXPECT_EQ(find<QLineEdit>("beamHeading")->text(), "45") << "the heading stays with the station";

    pick("antenna", "Antron 99 (A-99, ~17.5 ft)");
    EXPECT_FALSE(shown("patternFileRow"));
    EXPECT_FALSE(shown("beamHeading"));
}

TEST_F(PanelBeam, TheCustomAntennaTakesAChosenFileAndLetsItGoAgain) {
    pick("antenna", "Custom antenna\u2026");
    EXPECT_TRUE(shown("patternFileRow"));
    EXPECT_EQ(textOf("patternFileName"), "None");
    EXPECT_TRUE(shown("patternFileHint"));
    EXPECT_FALSE(shown("clearPatternFile"));
    EXPECT_FALSE(shown("patternFigures"));
    EXPECT_FALSE(shown("beamHeading")) << "no pattern, nothing to turn";

    // A dismissed dialog changes nothing.
    fileChooser.answer.reset();
    click("choosePatternFile");
    ASSERT_TRUE(fileChooser.lastOpen);
    EXPECT_EQ(fileChooser.lastOpen->title, "Choose Pattern File");
    EXPECT_THAT(fileChooser.lastOpen->nameFilter.toStdString(), ::testing::StartsWith("Antenna pattern files (*.az *.ant *.msi *.pln"));
    EXPECT_EQ(session->patternFile(), "");

    const QString beam = write("club-beam.az", "30\n0 1\n180 0.1\n");
    fileChooser.answer = beam;
    click("choosePatternFile");
    EXPECT_EQ(session->patternFile(), beam);
    EXPECT_EQ(textOf("patternFileName"), "club-beam.az");
    EXPECT_EQ(find<QLabel>("patternFileName")->toolTip(), beam) << "the whole path on hover";
    EXPECT_TRUE(shown("clearPatternFile"));
    EXPECT_FALSE(shown("patternFileHint"));
    EXPECT_EQ(textOf("patternFigures"), "Pattern: 20.0 dB front-to-back; horizontal plane only.");
    ASSERT_TRUE(shown("beamHeading"));
    EXPECT_EQ(find<QLineEdit>("beamHeading")->text(), "30") << "the file's rotation";
    saveForm("kestrova-form-beam-file.png", "beamHeading");

    // A file that is not a pattern: its line, and the chosen one stays.
    fileChooser.answer = write("broken.az", "0\n0 nan\n");
    click("choosePatternFile");
    EXPECT_TRUE(shown("errorLine"));
    EXPECT_EQ(textOf("errorLine"), "Pattern file broken.az: line 2: the field \"nan\" is not a number");
    EXPECT_EQ(textOf("patternFileName"), "club-beam.az");
    EXPECT_EQ(session->patternFile(), beam);
    EXPECT_TRUE(session->isDirectional());

    click("clearPatternFile");
    EXPECT_EQ(session->patternFile(), "");
    EXPECT_EQ(textOf("patternFileName"), "None");
    EXPECT_FALSE(shown("beamHeading"));
    EXPECT_FALSE(shown("patternFigures"));
    EXPECT_EQ(session->selectedAntennaID(), "custom");
}

TEST_F(PanelBeam, AFileChosenForAShippedBeamMakesTheAntennaCustom) {
    click("category_base");
    pick("antenna", "2-element quad (pattern file)");
    fileChooser.answer = write("own.az", "0\n0 1\n90 0.5\n180 0.2\n270 0.5\n");
    click("choosePatternFile");
    EXPECT_EQ(session->selectedAntennaID(), "custom");
    EXPECT_EQ(find<QComboBox>("antenna")->currentText(), "Custom antenna\u2026");
    EXPECT_EQ(textOf("patternFileName"), "own.az");
    EXPECT_TRUE(shown("customGain"));
    EXPECT_TRUE(shown("beamHeading"));
}

}  // namespace
}  // namespace kestrova::testing
