// The Direct3D 9 program's class records of the scene units: the water family without the units that need
// Direct3D 10.
#include "ZeClassInfo.h"

#include <gtest/gtest.h>

TEST(SceneClassRecord9Test, theDirect3D10OnlyUnitsHaveNoRecord) {
    const ZeClassInfo* water = ZeClassInfo::findByName("uWater");
    ASSERT_NE(water, nullptr);
    struct Case {
        const char* mName;
        bool mIsPresent;
    } const cases[] = {
        {"uFlatWater", true}, {"uOceanWater", true},    {"uInteractiveWater", true}, {"uMirror", true},
        {"uScreenMap", true}, {"uFlowingWater", false}, {"uAdhesion", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(ZeClassInfo::findByName(c.mName) != nullptr, c.mIsPresent);
    }
}
