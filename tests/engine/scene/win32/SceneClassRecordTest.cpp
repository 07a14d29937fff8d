// The class records of the filters, the water, the mirror, the screen map and the environment map: what
// their factories make and where the registry files them.
#include "FilterTestContext.h"
#include "uWater.h"

#include <cstring>

namespace {

// Searches the direct children only, following the sibling links, and returns null when no name
// matches. A record filed deeper in the tree is not found.
const ZeClassInfo* childNamed(const ZeClassInfo* parent, const char* name) {
    for (const ZeClassInfo* child = parent->getFirstChild(); child; child = child->getNextSibling()) {
        if (std::strcmp(child->getName(), name) == 0)
            return child;
    }
    return nullptr;
}

}  // namespace

using SceneClassRecordTest = FilterTest;

// Looks each class up by name, then checks its links to the parent, its id and the unit its
// factory makes.
TEST_F(SceneClassRecordTest, everyConcreteRecordMakesAUnitOffAnyLine) {
    const ZeClassInfo* filter = ZeClassInfo::findByName("uFilter");
    const ZeClassInfo* water = ZeClassInfo::findByName("uWater");
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(water, nullptr);
    // The factory of an abstract class returns null, so code that creates by name has to check the
    // result.
    EXPECT_EQ(filter->create(), nullptr) << "abstract";
    EXPECT_EQ(water->create(), nullptr) << "abstract";
    struct Case {
        const char* mName;
        const ZeClassInfo* mParent;
    } const cases[] = {
        {"uEnvMap", &cUnit::sClassRecord},
        {"uMirror", &cUnit::sClassRecord},
        {"uScreenMap", &cUnit::sClassRecord},
        {"uFlatWater", water},
        {"uOceanWater", water},
        {"uInteractiveWater", water},
        {"uHSVFilter", filter},
        {"uToneCurveFilter", filter},
        {"uColorSpaceFilter", filter},
        {"uLevelCorrectFilter", filter},
        {"uDOFFilter", filter},
        {"uTVNoiseFilter", filter},
        {"uImagePlaneFilter", filter},
        {"uCrossFadeFilter", filter},
        {"uVolumeNoiseFilter", filter},
        {"uNoiseFogFilter", filter},
        {"uRadialBlurFilter", filter},
        {"uMotionBlurFilter", filter},
        {"uFeedbackBlurFilter", filter},
        {"uToneMapFilter", filter},
        {"uHazeFilter", filter},
        {"uDirectionalGlowFilter", filter},
        {"uFishEyeFilter", filter},
        {"uColorFogFilter", filter},
        {"uBlurFilter", filter},
        {"uContrastFilter", filter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const ZeClassInfo* record = ZeClassInfo::findByName(c.mName);
        // A missing record ends the whole test here, so the classes after it in the table go
        // unchecked.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getParent(), c.mParent);
        // The id is the hash of the name, so renaming a class changes its id.
        EXPECT_EQ(record->getId(), ZeClassInfo::hashName(c.mName));
        // The parent check above covers the upward link; this one covers the downward link, and
        // both lookups must reach the same record.
        EXPECT_EQ(childNamed(c.mParent, c.mName), record) << "filed under its parent";
        // The cast holds because each class in the table descends from cUnit.
        FilterPtr<cUnit> unit(static_cast<cUnit*>(record->create()));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->getClassInfo(), record);
        // A new unit belongs to no move line until something places it on one.
        EXPECT_EQ(unit->getMoveLine(), cUnit::kNoLine);
    }
    FilterPtr<cUnit> toneMap(static_cast<cUnit*>(ZeClassInfo::findByName("uToneMapFilter")->create()));
    // The kind test climbs the parents: uFilter is the direct parent and cUnit lies further up,
    // while uWater is on another branch and must fail.
    EXPECT_TRUE(ZeClassInfo::isKindOf(toneMap.get(), filter));
    EXPECT_TRUE(ZeClassInfo::isKindOf(toneMap.get(), &cUnit::sClassRecord));
    EXPECT_FALSE(ZeClassInfo::isKindOf(toneMap.get(), water));
}
