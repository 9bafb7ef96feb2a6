// The form's contact check section driven through its controls.
#include "PanelFixture.h"

#include "geodesy/CoordinateParsing.h"
#include "geodesy/GeoMath.h"

#include <QLineEdit>

namespace kestrova::testing {
namespace {

using PanelContactCheck = PanelFixture;

TEST_F(PanelContactCheck, OpeningTheSectionActivatesTheCheckBothWays) {
    EXPECT_FALSE(contactCheck->isActive());
    EXPECT_FALSE(shown("contactTarget")) << "closed at first";
    click("contactCheckToggle");
    EXPECT_TRUE(contactCheck->isActive());
    EXPECT_TRUE(shown("contactTarget"));
    EXPECT_TRUE(shown("contactMapHint"));
    EXPECT_EQ(textOf("contactMapHint"), "or click the map");
    contactCheck->setIsActive(false);
    EXPECT_FALSE(shown("contactTarget"));
}

TEST_F(PanelContactCheck, ATypedTargetIsCheckedAndABadOneSaysWhy) {
    click("contactCheckToggle");
    EXPECT_FALSE(find<QAbstractButton>("applyContactTarget")->isEnabled()) << "nothing typed yet";
    typeInto("contactTarget", "north");
    EXPECT_TRUE(shown("contactStatus"));
    EXPECT_EQ(textOf("contactStatus"),
              "Couldn't read \"north\" as coordinates. Expected something like 36.578581, -118.291995.");
    EXPECT_FALSE(contactCheck->target().has_value());

    const GeoCoordinate target = GeoMath::destination(*session->siteLocation(), 120.0, 5000.0);
    typeInto("contactTarget", QString::fromStdString(CoordinateParsing::format(target)));
    ASSERT_TRUE(contactCheck->target().has_value());
    EXPECT_EQ(find<QLineEdit>("contactTarget")->text().toStdString(), CoordinateParsing::format(target));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !contactCheck->isChecking(); }, 60000));
    EXPECT_TRUE(contactCheck->report().has_value());
    EXPECT_FALSE(shown("contactStatus")) << "the reading shows under the profile, not here";

    // A target picked elsewhere (the map) shows in the field.
    contactCheck->pickTarget(GeoCoordinate{36.6, -118.2});
    EXPECT_EQ(find<QLineEdit>("contactTarget")->text(), "36.600000, -118.200000");
    click("applyContactTarget");
    EXPECT_EQ(*contactCheck->target(), (GeoCoordinate{36.6, -118.2}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !contactCheck->isChecking(); }, 60000));
}

}  // namespace
}  // namespace kestrova::testing
