#include "reports/ReportFile.h"

#include "support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace kestrova {
namespace {

using ::testing::HasSubstr;

ReportFile read(const std::string& text, const char* name, const ReportReadOptions& options = {}) {
    return readReports(text, name, options);
}

std::vector<ReportProblem> problems(const ReportFile& file) { return file.problems; }

TEST(ReportCsv, ColumnsInAnyCaseAndOrderAndEveryReading) {
    const ReportFile file = read("\xEF\xBB\xBFName,LON,lat,S_Meter,dBm,heard,rx_height_m,time,notes\r\n"
                                 "Hill,4.5,52.1,S7,,,,2026-05-01 10:00,\"windy, wet\"\r\n"
                                 "Farm,4.6,52.2,,-91.5,yes,3,,\r\n"
                                 "Bridge,4.7,52.3,S9+10,-80,,,,\r\n"
                                 "\r\n"
                                 "Dip,4.8,52.4,,,no,,,\r\n",
                                 "drive.csv");
    ASSERT_EQ(file.reports.size(), 4u) << reportFileSummary(file);
    EXPECT_EQ(file.problemCount, 0u);
    EXPECT_EQ(file.reports[0].name, "Hill");
    EXPECT_EQ(file.reports[0].position, (GeoCoordinate{52.1, 4.5}));
    EXPECT_EQ(file.reports[0].observedDbm, -85.0);
    EXPECT_EQ(file.reports[0].heard, std::nullopt);
    EXPECT_EQ(file.reports[0].time, "2026-05-01 10:00");
    EXPECT_EQ(file.reports[0].notes, "windy, wet");
    EXPECT_EQ(file.reports[0].source, "line 2");
    EXPECT_EQ(file.reports[1].observedDbm, -91.5);
    EXPECT_EQ(file.reports[1].heard, true);
    EXPECT_EQ(file.reports[1].receiverHeightMeters, 3.0);
    EXPECT_EQ(file.reports[2].observedDbm, -80.0);  // the dBm column wins over the S-meter
    EXPECT_EQ(file.reports[3].heard, false);
    EXPECT_EQ(file.reports[3].observedDbm, std::nullopt);
    EXPECT_EQ(file.reports[3].source, "line 6");
}

TEST(ReportCsv, OneCoordinatesColumnInTheFormsText) {
    const ReportFile file = read("coordinates,s_meter\n\"52.1, 4.5\",S5\n\"52.2 4.6\",S6\n", "a.CSV");
    ASSERT_EQ(file.reports.size(), 2u) << reportFileSummary(file);
    EXPECT_EQ(file.reports[0].position, (GeoCoordinate{52.1, 4.5}));
    EXPECT_EQ(file.reports[1].position, (GeoCoordinate{52.2, 4.6}));
}

TEST(ReportCsv, BadRowsAreCountedAndNamedAndTheRestRead) {
    const ReportFile file = read("lat,lon,s_meter,heard,rx_height_m\n"
                                 "52.1,4.5,S7,,\n"
                                 "91,4.5,S7,,\n"
                                 "52.1,east,S7,,\n"
                                 "52.1,4.5,S12,,\n"
                                 "52.1,4.5,,maybe,\n"
                                 "52.1,4.5,,,\n"
                                 "52.1,4.5,S7,,-2\n"
                                 "\"52.1,4.5,S7,,\n"
                                 "52.1\n"
                                 "52.3,4.6,S3,,\n",
                                 "log.csv");
    ASSERT_EQ(file.reports.size(), 2u);
    EXPECT_EQ(file.reports[1].source, "line 11");
    EXPECT_EQ(file.problemCount, 8u);
    EXPECT_EQ(problems(file), (std::vector<ReportProblem>{
                                  {"line 3", "lat \"91\" is not a latitude from -90 to 90"},
                                  {"line 4", "lon \"east\" is not a longitude from -180 to 180"},
                                  {"line 5", "s_meter \"S12\" is not an S-meter reading"},
                                  {"line 6", "heard \"maybe\" is not yes or no"},
                                  {"line 7", "no reading (dbm, s_meter or heard)"},
                                  {"line 8", "rx_height_m \"-2\" is not a height in metres"},
                                  {"line 9", "a quote is left open"},
                                  {"line 10", "lon \"\" is not a longitude from -180 to 180"},
                              }));
    EXPECT_THAT(reportFileSummary(file), HasSubstr("2 reports read; 8 entries skipped: line 3: lat \"91\""));
}

TEST(ReportCsv, AHeaderWithoutPositionOrReadingIsRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"name,s_meter\nA,S7\n", "lat and lon columns"},
        {"lat,s_meter\n1,S7\n", "lat and lon columns"},
        {"lat,lon,name\n1,2,A\n", "a dbm, s_meter or heard column"},
        {"", "is empty"},
        {"\n\n", "is empty"},
    };
    for (const auto& [text, why] : cases) {
        try {
            read(text, "x.csv");
            ADD_FAILURE() << text;
        } catch (const ReportFileError& error) {
            EXPECT_THAT(error.what(), HasSubstr(why)) << text;
        }
    }
}

TEST(AdifReports, PositionFromLatLonThenGridsquareAndSignalFromRst) {
    const ReportFile file = read("Exported by a logger\n<ADIF_VER:5>3.1.4 <PROGRAMID:4>Test\n<EOH>\n"
                                 "<CALL:6>KST100<QSO_DATE:8>20260501<TIME_ON:4>1000<LAT:11>N052 31.200"
                                 "<LON:11>E013 22.500<GRIDSQUARE:6>JO62QM<RST_RCVD:2>57<COMMENT:5>hello<EOR>\n"
                                 "<call:5>KST21<gridsquare:8>JO62QM58<rst_rcvd:3>599<eor>\n"
                                 "<CALL:5>KST22<GRIDSQUARE:4>JO62<EOR>\n"
                                 "<CALL:5>KST23<RST_RCVD:2>55<EOR>\n"
                                 "<CALL:5>KST24<LAT:11>N052 31.200<LON:7>E013 22<EOR>\n"
                                 "<CALL:5>KST25<GRIDSQUARE:4>ZZ99<EOR>\n"
                                 "<CALL:5>KST26<GRIDSQUARE:4>JO62<RST_RCVD:2>5x<EOR>\n",
                                 "log.adi");
    ASSERT_EQ(file.reports.size(), 3u) << reportFileSummary(file);
    const SignalReport& first = file.reports[0];
    EXPECT_EQ(first.name, "KST100");
    EXPECT_NEAR(first.position.latitude, 52.52, 1e-12);
    EXPECT_NEAR(first.position.longitude, 13.375, 1e-12);
    EXPECT_EQ(first.positionUncertaintyMeters, 0.0);
    EXPECT_EQ(first.observedDbm, -85.0);
    EXPECT_EQ(first.heard, true);
    EXPECT_EQ(first.time, "20260501 1000");
    EXPECT_EQ(first.notes, "hello");
    EXPECT_EQ(first.source, "record 1");
    EXPECT_EQ(file.reports[1].observedDbm, -73.0);
    EXPECT_NEAR(file.reports[1].positionUncertaintyMeters, 365.0, 10.0);
    EXPECT_EQ(file.reports[2].observedDbm, std::nullopt);  // a contact without a report: heard only
    EXPECT_NEAR(file.reports[2].positionUncertaintyMeters, 88000.0, 2000.0);
    EXPECT_EQ(problems(file), (std::vector<ReportProblem>{
                                  {"record 4", "no position (LAT and LON, or GRIDSQUARE)"},
                                  {"record 5", "LAT \"N052 31.200\" and LON \"E013 22\" are not a position"},
                                  {"record 6", "GRIDSQUARE \"ZZ99\" is not a Maidenhead locator"},
                                  {"record 7", "RST_RCVD \"5x\" is not a signal report"},
                              }));
}

TEST(AdifReports, AnApplicationFieldTheUserNamesHoldsTheLevel) {
    const std::string log = "<CALL:3>AB1<GRIDSQUARE:6>JO62QM<RST_RCVD:2>59<APP_KST_DBM:3>-84<EOR>"
                            "<CALL:3>AB2<GRIDSQUARE:6>JO62QM<APP_KST_DBM:5>S9+10<EOR>";
    const ReportFile file = read(log, "log.ADIF", {"app_kst_dbm"});
    ASSERT_EQ(file.reports.size(), 2u) << reportFileSummary(file);
    EXPECT_EQ(file.reports[0].observedDbm, -84.0);
    EXPECT_EQ(file.reports[1].observedDbm, -63.0);
}

TEST(AdifReports, OddLengthsAreNamedAndNeverReadPastTheEnd) {
    const std::pair<std::string, std::string> cases[] = {
        {"<CALL:3>AB1<GRIDSQUARE:99999999999999999999>JO62<EOR>", "field \"GRIDSQUARE\" has the length \"99999999999999999999\""},
        {"<CALL:3>AB1<GRIDSQUARE:-4>JO62<EOR>", "field \"GRIDSQUARE\" has the length \"-4\""},
        {"<CALL:3>AB1<GRIDSQUARE:>JO62<EOR>", "field \"GRIDSQUARE\" has the length \"\""},
        {"<CALL:3>AB1<GRIDSQUARE:4x>JO62<EOR>", "field \"GRIDSQUARE\" has the length \"4x\""},
        {"<CALL:3>AB1<GRIDSQUARE:4000>JO62<EOR>", "field \"GRIDSQUARE\" claims 4000 characters, past the end"},
        {"<CALL:3>AB1<GRIDSQUARE:18446744073709551615>JO62<EOR>", "field \"GRIDSQUARE\" claims 18446744073709551615 characters, past the end"},
        {"<CALL:3>AB1<GRIDSQUARE" + std::string(500, 'x') + ":4>JO62<EOR>", "a field's tag has no closing \">\""},
    };
    for (const auto& [log, why] : cases) {
        const ReportFile file = read(log, "odd.adi");
        EXPECT_TRUE(file.reports.empty()) << log;
        ASSERT_EQ(file.problems.size(), 1u) << log;
        EXPECT_EQ(file.problems[0], (ReportProblem{"record 1", why})) << log;
    }
    // A field's text in a message stays on one short line.
    const ReportFile bad = read("<GRIDSQUARE:50>J\nO\r62" + std::string(44, 'x') + "<EOR>", "t.adi");
    ASSERT_EQ(bad.problems.size(), 1u);
    EXPECT_EQ(bad.problems[0].why,
              "GRIDSQUARE \"J O 62" + std::string(34, 'x') + "...\" is not a Maidenhead locator");
    // A length given, then a type, as ADIF allows; a byte-order mark before the first field.
    EXPECT_EQ(read("<GRIDSQUARE:4:S>JO62<RST_RCVD:2:S>57<EOR>", "t.adi").reports.size(), 1u);
    EXPECT_EQ(read("\xEF\xBB\xBF<GRIDSQUARE:4>JO62<EOR>", "t.adi").reports.size(), 1u);
    EXPECT_THROW(read("a header without its end", "h.adi"), ReportFileError);
}

TEST(GpxReports, WaypointsWithAReadingInNameDescriptionOrComment) {
    const ReportFile file = read(
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"phone\">\n"
        "<wpt lat=\"52.1\" lon=\"4.5\"><name>Hill S7</name><time>2026-05-01T10:00:00Z</time></wpt>\n"
        "<wpt lon='4.6' lat='52.2'><name>Farm</name><desc>-91 dBm &amp; fading</desc></wpt>\n"
        "<wpt lat=\"52.3\" lon=\"4.7\"><name>Dip</name><cmt><![CDATA[not heard]]></cmt></wpt>\n"
        "<wpt lat=\"52.4\" lon=\"4.8\"><name>Shop</name></wpt>\n"
        "<wpt lat=\"95\" lon=\"4.8\"><name>S5</name></wpt>\n"
        "<wpt lat=\"52.4\" lon=\"4.8\"/>\n"
        "<wptExtension/><rte><rtept lat=\"1\" lon=\"2\"><name>S9</name></rtept></rte>\n"
        "</gpx>\n",
        "drive.gpx");
    ASSERT_EQ(file.reports.size(), 3u) << reportFileSummary(file);
    EXPECT_EQ(file.reports[0].name, "Hill S7");
    EXPECT_EQ(file.reports[0].observedDbm, -85.0);
    EXPECT_EQ(file.reports[0].time, "2026-05-01T10:00:00Z");
    EXPECT_EQ(file.reports[1].position, (GeoCoordinate{52.2, 4.6}));
    EXPECT_EQ(file.reports[1].observedDbm, -91.0);
    EXPECT_EQ(file.reports[1].notes, "-91 dBm & fading");
    EXPECT_EQ(file.reports[2].heard, false);
    EXPECT_EQ(file.reports[2].source, "waypoint 3");
    EXPECT_EQ(problems(file), (std::vector<ReportProblem>{
                                  {"waypoint 4", "no reading in its name, description or comment"},
                                  {"waypoint 5", "no valid lat and lon"},
                                  {"waypoint 6", "no reading in its name, description or comment"},
                              }));
    EXPECT_THROW(read("<kml></kml>", "x.gpx"), ReportFileError);
}

TEST(ReportFiles, HostileFilesAreRefusedOrReadWithinTheirBounds) {
    testing::ScratchFolder folder;
    // Larger than any report file: refused by its size before it is read.
    const auto huge = folder.path() / "huge.csv";
    { std::ofstream(huge) << "lat,lon,dbm\n"; }
    std::filesystem::resize_file(huge, ReportFileLimits::maximumFileBytes + 1);
    const auto refusal = [](const auto& reading) -> std::string {
        try {
            reading();
        } catch (const ReportFileError& error) {
            return error.what();
        }
        return "none";
    };
    EXPECT_THAT(refusal([&] { readReportFile(huge); }), HasSubstr("is larger than 32 MB"));

    const auto binary = folder.path() / "photo.gpx";
    { std::ofstream(binary, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR<gpx", 20); }
    EXPECT_THAT(refusal([&] { readReportFile(binary); }), HasSubstr("is not text"));
    EXPECT_THAT(refusal([&] { readReportFile(folder.path() / "missing.csv"); }), HasSubstr("Couldn't read"));
    EXPECT_THAT(refusal([] { read("lat,lon,dbm\n", "notes.txt"); }), HasSubstr(".csv, .adi, .adif or .gpx"));

    // A million rows: the first reports are kept, the rest counted, every bad row counted.
    std::string rows = "lat,lon,dbm\n";
    rows.reserve(20'000'000);
    for (int i = 0; i < 1'000'000; ++i) rows += i % 2 == 0 ? "52.1,4.5,-80\n" : "52.1,4.5,loud\n";
    const ReportFile many = read(rows, "many.csv");
    EXPECT_EQ(many.reports.size(), ReportFileLimits::maximumReports);
    EXPECT_EQ(many.leftOutCount, 500'000u - ReportFileLimits::maximumReports);
    EXPECT_EQ(many.problemCount, 500'000u);
    EXPECT_EQ(many.problems.size(), ReportFileLimits::maximumNamedProblems);
    EXPECT_THAT(reportFileSummary(many), HasSubstr("; and 499800 more"));

    // One endless line, and a file of nothing but tag openings.
    EXPECT_EQ(read("lat,lon,dbm\n" + std::string(1'000'000, '7') + "\n52,4,-80\n", "long.csv").reports.size(), 1u);
    const ReportFile tags = read(std::string(1'000'000, '<'), "tags.adi");
    EXPECT_TRUE(tags.reports.empty());
    EXPECT_EQ(tags.problemCount, 1u);
    std::string opened = "<gpx>";
    for (int i = 0; i < 100'000; ++i) opened += "<wpt lat=\"1\" lon=\"2\"><name>S";
    const ReportFile waypoints = read(opened, "open.gpx");
    EXPECT_TRUE(waypoints.reports.empty());
    EXPECT_EQ(waypoints.problemCount, 100'000u);
}

}  // namespace
}  // namespace kestrova
