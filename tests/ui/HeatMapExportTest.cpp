// File › Export Heat Map… through the file chooser the profile dialogs use: the
// GeoTIFF read back with GDAL, the KMZ with its legend, a dismissed dialog, a
// file that can't be written, and no heat map at all.
#include "PanelFixture.h"
#include "SessionFixture.h"
#include "support/ScratchFolder.h"
#include "ui/HeatMapExportDialog.h"

#include <QSignalSpy>
#include <QTest>

#include <gdal.h>
#include <gtest/gtest.h>

#include <memory>

namespace kestrova::testing {
namespace {

struct CloseDataset {
    void operator()(void* dataset) const { GDALClose(dataset); }
};
using Dataset = std::unique_ptr<void, CloseDataset>;

Dataset open(const std::string& path) {
    GDALAllRegister();
    return Dataset(GDALOpen(path.c_str(), GA_ReadOnly));
}

class HeatMapExport : public SessionFixture {
protected:
    HeatMapExport() : SessionFixture(std::make_shared<FlatElevation>(100.0)) {}

    void makeHeatMap() {
        session->setMaxRangeKm(5.0);
        session->setHeatMapWanted(true);
        session->runCoverageCalculation();
        waitForRun();
        ASSERT_TRUE(session->heatMap());
    }

    // Chooses `name` in the dialog and waits for the session's word on it.
    void exportAs(const char* name) {
        chooser.answer = QString::fromStdString((folder.path() / name).string());
        QSignalSpy status(session.get(), &CBViewModel::statusMessageChanged);
        QSignalSpy error(session.get(), &CBViewModel::errorMessageChanged);
        HeatMapExportDialog::present(*session, chooser, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return status.count() + error.count() > 0; }, 30000));
    }

    AnsweringFileChooser chooser;
    ScratchFolder folder;
};

TEST_F(HeatMapExport, TheChosenGeoTiffReadsBackWithItsSizeAndLevels) {
    makeHeatMap();
    exportAs("heat.tif");
    ASSERT_TRUE(chooser.lastSave.has_value());
    EXPECT_EQ(chooser.lastSave->title, "Export Heat Map");
    EXPECT_EQ(chooser.lastSave->proposedName, "HeatMap.tif");
    EXPECT_EQ(chooser.lastSave->nameFilter, "GeoTIFF (*.tif *.tiff);;KMZ for Google Earth (*.kmz)");
    EXPECT_EQ(chooser.lastSave->defaultSuffix, "tif");
    EXPECT_EQ(session->statusMessage(), "Exported the heat map to heat.tif.");
    EXPECT_TRUE(session->errorMessage().isEmpty());

    const Dataset dataset = open((folder.path() / "heat.tif").string());
    ASSERT_TRUE(dataset);
    const HeatMapRaster& raster = *session->heatMap();
    EXPECT_EQ(GDALGetRasterXSize(dataset.get()), raster.grid.columns);
    EXPECT_EQ(GDALGetRasterYSize(dataset.get()), raster.grid.rows);
    // The pixel 2 km north of the station.
    const auto [row, column] = *raster.pixelAt({raster.station.latitude + 2000.0 / 111195.0, raster.station.longitude});
    float level = 0.0f;
    ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(dataset.get(), 1), GF_Read, column, row, 1, 1, &level, 1, 1, GDT_Float32,
                           0, 0),
              CE_None);
    EXPECT_EQ(level, raster.level(row, column));
    EXPECT_LT(level, -60.0f);
    EXPECT_GT(level, -100.0f);
}

TEST_F(HeatMapExport, TheKmzCarriesTheLegendPicture) {
    makeHeatMap();
    exportAs("heat.kmz");
    EXPECT_EQ(session->statusMessage(), "Exported the heat map to heat.kmz.");
    const std::string zip = "/vsizip/" + (folder.path() / "heat.kmz").string();
    for (const char* member : {"/heatmap.png", "/legend.png"}) {
        const Dataset picture = open(zip + member);
        ASSERT_TRUE(picture) << member;
        EXPECT_GT(GDALGetRasterXSize(picture.get()), 20) << member;
    }
}

TEST_F(HeatMapExport, ADismissedDialogChangesNothingAndAFailureSaysWhyInOneLine) {
    makeHeatMap();
    QSignalSpy status(session.get(), &CBViewModel::statusMessageChanged);
    QSignalSpy error(session.get(), &CBViewModel::errorMessageChanged);
    chooser.answer.reset();
    HeatMapExportDialog::present(*session, chooser, nullptr);
    QTest::qWait(50);
    EXPECT_EQ(status.count() + error.count(), 0);

    exportAs("no such folder/heat.tif");
    EXPECT_EQ(session->errorMessage(), "Couldn't export the heat map: the folder can't be written to");
    EXPECT_TRUE(session->statusMessage().isEmpty());
}

TEST_F(HeatMapExport, WithoutAHeatMapNoDialogOpensAndTheErrorSaysWhy) {
    HeatMapExportDialog::present(*session, chooser, nullptr);
    EXPECT_FALSE(chooser.lastSave.has_value());
    EXPECT_TRUE(session->errorMessage().startsWith("Couldn't export the heat map: there is no heat map to export."))
        << session->errorMessage().toStdString();
}

}  // namespace
}  // namespace kestrova::testing
