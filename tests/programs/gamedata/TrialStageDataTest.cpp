/*
 * Checks the generated data files of stage 0x111 in the Dx10 flavour, first that they load and
 * then that their contents agree with each other. The first test hands each path to a reader. The
 * other two fetch files by full path, load the resource, compare its records with the kTrial
 * constants and release it. Those constants tie the files together: start position, ground height
 * and x limits recur in the checks of the script list, route, object set and area layouts, so
 * moving one of them means moving the matching data too.
 */
#include "TrialStageData.h"
#include "GeneratedFiles.h"
#include "ZeMemoryStream.h"
#include "rAreaHitLayout.h"
#include "rAreaSetLayout.h"
#include "rObjSet.h"
#include "rRouteNode.h"
#include "rSceneBoxLayout.h"
#include "rScheduler.h"
#include "rScrList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

/// Whether (x, z) lies in the four-corner area going round from `p[0]`, as the area tests take it.
bool isInsideCorners(const ZeVector3 (&p)[4], f32 x, f32 z) {
    // Only the bounding box of the corners is tested, edges included, so the order of the corners
    // does not matter. The result is exact for a rectangle along the axes; a turned one would also
    // take in points outside its sides.
    f32 minX = p[0].x, maxX = p[0].x, minZ = p[0].z, maxZ = p[0].z;
    for (const ZeVector3& corner : p) {
        minX = std::min(minX, corner.x), maxX = std::max(maxX, corner.x);
        minZ = std::min(minZ, corner.z), maxZ = std::max(maxZ, corner.z);
    }
    return x >= minX && x <= maxX && z >= minZ && z <= maxZ;
}

}  // namespace

TEST(TrialStageData, everyFileOfTheTrialStageLoadsWithItsOwnReaderAtThePathTheStageAsksFor) {
    EveryFileRead files(madeOnce(trialStageFiles, DataFlavour::Dx10));
    files.readStage(0x111);
    files.readCollision("scr/stage1/s111/ataris111_e3");
    // Paths here are the ones the stage asks for, without the "nativePC/" that the lookups in the
    // other tests carry.
    files.read("tool/mission10/s111.rsl", loadsAs<rScrList>);
    files.read("tool/mission10/s111t.ahl", loadsAs<rAreaHitLayout>);
    files.read("tool/mission10/s110t.asl", loadsAs<rAreaSetLayout>);
    files.read("tool/mission10/s110t.osf", loadsAs<rObjSet>);
    files.read("tool/mission10/s111.sbl", loadsAs<rSceneBoxLayout>);
    files.read("tool/mission10/s111scr.sdl", loadsAs<rScheduler>);
    files.read("tool/route/route_0111.route", [](auto& bytes) {
        auto* route = loadGeneratedFile<rRouteNode>(bytes);
        // Loading is not enough for the route: one without nodes fails as well. The count is taken
        // before the release, and a null route is neither asked nor released.
        const bool ok = route && route->getNodeNum() > 0;
        if (route)
            route->release();
        return ok;
    });
    files.readElsewhere("scr/stage1/s111/s111.mod");  // read with the other figures' models
}

TEST(TrialStageData, thePlayerStartsOnTheShelfInsideItsBoundsOverARouteNodeWithTheBattleAhead) {
    auto files = filesByPath(madeOnce(trialStageFiles, DataFlavour::Dx10));
    auto* list = loadGeneratedFile<rScrList>(files["nativePC/tool/mission10/s111.rsl"]);
    ASSERT_NE(list, nullptr);
    // These copies outlive the list, which is released before they are compared. Entries may come
    // in any order, and if a type occurs twice the last one counts.
    ZeVector3 start, low, high;
    for (u32 i = 0; i < list->getEntryNum(); ++i) {
        rScrList::ScrListTable entry;
        ASSERT_TRUE(list->getEntry(i, entry));
        const ZeVector3 at(f32(entry.mPara1), f32(entry.mPara2), f32(entry.mPara3));
        if (entry.mType == 5)
            start = at;
        else if (entry.mType == 7)
            low = at;
        else if (entry.mType == 8)
            high = at;
    }
    list->release();
    EXPECT_EQ(start, ZeVector3(kTrialStartX, kTrialStartY, kTrialStartZ));
    EXPECT_LT(low.y, -2179.0f) << "the bounds' bottom lies under the stage's lowest floor";
    EXPECT_TRUE(low.x < start.x && start.x < high.x && low.z < start.z && start.z < high.z &&
                start.y < high.y);

    // A route node stands over the ground at the start.
    auto* route = loadGeneratedFile<rRouteNode>(files["nativePC/tool/route/route_0111.route"]);
    ASSERT_NE(route, nullptr);
    // One node is enough. Its box, borders included, must hold the start's x and z and the ground
    // height, not the height of the start itself.
    bool onRoute = false;
    for (u32 n = 0; n < route->getNodeNum(); ++n) {
        const nodeData* node = route->getNode(n);
        onRoute = onRoute || (node->mMinPos.x <= start.x && start.x <= node->mMaxPos.x &&
                              node->mMinPos.z <= start.z && start.z <= node->mMaxPos.z &&
                              node->mMinPos.y <= kTrialGroundY && kTrialGroundY <= node->mMaxPos.y);
    }
    route->release();
    EXPECT_TRUE(onRoute);

    // The start faces -z, and every enemy of the battle stands ahead of it on the shelf.
    auto* set = loadGeneratedFile<rObjSet>(files["nativePC/tool/mission10/s110t.osf"]);
    ASSERT_NE(set, nullptr);
    for (u32 kind : {0u, 2u}) {
        // The two tables differ in record size, so the byte offset of entry i depends on the kind.
        // Only the leading Record is read from each entry, which for kind 0 relies on the common
        // part lying at the front of HmRecord.
        const u32 size = kind == 0 ? u32(sizeof(rObjSet::HmRecord)) : u32(sizeof(rObjSet::Record));
        for (u32 i = 0; i < (kind == 0 ? set->getHmSetNum() : set->getGhSetNum()); ++i) {
            rObjSet::Record record = {};
            ASSERT_TRUE(set->getTable(kind).read(i * size, record));
            EXPECT_LT(record.mPosition[2], start.z - 1000.0f) << kind << " " << i;
            EXPECT_TRUE(record.mPosition[0] > kTrialMinX && record.mPosition[0] < kTrialMaxX);
            EXPECT_FLOAT_EQ(record.mPosition[1], kTrialGroundY);
        }
    }
    set->release();
}

TEST(TrialStageData, theSoldiersAndTheirLeaderTheBattlesBossComeWithTheStageAndTheCreatureWithTheFarArea) {
    auto files = filesByPath(madeOnce(trialStageFiles, DataFlavour::Dx10));
    auto* set = loadGeneratedFile<rObjSet>(files["nativePC/tool/mission10/s110t.osf"]);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->countEntries(0, 0), 2u) << "soldiers the stage places at its start";
    EXPECT_EQ(set->countEntries(2, 0), 0u);
    ASSERT_EQ(set->countEntries(2, 1), 1u) << "the creature in set 1";
    rObjSet::Record creature = {};
    // Set 0 holds nothing of kind 2, so the first record of this table is taken as the creature.
    // Its position is needed again for the area check below.
    ASSERT_TRUE(set->getTable(2).read(0, creature));
    EXPECT_EQ(creature.mIsBoss, 0u);
    u32 bosses = 0;
    for (u32 i = 0; i < set->getHmSetNum(); ++i) {
        rObjSet::HmRecord soldier = {};
        ASSERT_TRUE(set->getTable(0).read(i * u32(sizeof(soldier)), soldier));
        // Soldiers who are not the boss need no check here; the test above covers where they
        // stand.
        if (!soldier.mCommon.mIsBoss)
            continue;
        ++bosses;
        // Its fall clears the battle: it stands where the player sees it, ahead of the start.
        const f32 dx = soldier.mCommon.mPosition[0] - kTrialStartX,
                  dz = soldier.mCommon.mPosition[2] - kTrialStartZ;
        const f32 yaw = -2.565634f;
        EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 1900.0f, 10.0f);
        // The distance alone would accept a boss at any side. This projects the offset on the
        // facing direction (sin yaw, cos yaw), which equals the distance only straight ahead: 1900
        // units away but 10 degrees off gives about 1871 and fails.
        EXPECT_NEAR(dx * std::sin(yaw) + dz * std::cos(yaw), 1900.0f, 10.0f) << "straight ahead";
    }
    EXPECT_EQ(bosses, 1u);
    set->release();

    auto* areas = loadGeneratedFile<rAreaSetLayout>(files["nativePC/tool/mission10/s110t.asl"]);
    ASSERT_NE(areas, nullptr);
    ASSERT_EQ(areas->getInfoNum(), 1u);
    // The reference goes through the pointer the layout hands out, so the release waits until the
    // last check.
    const auto& area = *areas->getInfo(0);
    EXPECT_EQ(area.mSuccess, 0x80u);
    // The same set number under which the creature was counted above; the two files must change
    // together.
    EXPECT_EQ(area.mObjSetNo, 1u);
    EXPECT_EQ(area.mObjSetCtrl, 0u) << "placed, not removed";
    EXPECT_TRUE(isInsideCorners(area.mSetPos, creature.mPosition[0], creature.mPosition[2]));
    // The creature stands inside the area and the start outside, so the player does not begin in
    // it.
    EXPECT_FALSE(isInsideCorners(area.mSetPos, kTrialStartX, kTrialStartZ));
    EXPECT_TRUE(area.mPosY <= kTrialGroundY && kTrialGroundY <= area.mPosY + area.mHeight);
    areas->release();

    // The trial's trigger area keeps the start as the continue point.
    auto* hits = loadGeneratedFile<rAreaHitLayout>(files["nativePC/tool/mission10/s111t.ahl"]);
    ASSERT_NE(hits, nullptr);
    ASSERT_EQ(hits->getInfoNum(), 1u);
    const auto& start = *hits->getInfo(0);
    EXPECT_EQ(start.mSuccess, 0x200u);
    EXPECT_TRUE(isInsideCorners(start.mSetPos, kTrialStartX, kTrialStartZ));
    EXPECT_EQ(start.mContinuePos, ZeVector3(kTrialStartX, kTrialStartY, kTrialStartZ));
    hits->release();
}
