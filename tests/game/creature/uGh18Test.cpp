/*
 * Checks the parts that make up uGh18: its constructed values, route table, route loading and
 * stepping, flight, blends, flap, ground probe and resource chain. A loaded route copies its
 * vertices to world positions, routeStep steers toward the current one and moves to the next, and
 * integrateFlight turns that steering into a capped speed. Most tests call these stages one by one
 * on a creature without files, so that a failure points to one stage. The fixture tests write
 * files or a floor and run whole frames on a placed unit.
 */
#include "uGh18.h"
#include "GameMath.h"
#include "GharlRig.h"
#include "SbcBuilder.h"
#include "ZeProperty.h"
#include "uShellModelB7.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vertex = cMoveRout::RouteVertex;

/// The class's 49 effect ids in the order the chain asks for them.
const std::vector<u32> kGh18Ids = {
    0x06000000, 0x040000AC, 0xB4,       0xB3,       0x040000AA, 0x040000A9, 0x0700001E,
    0x07000021, 0x07000020, 0x0700001F, 0x07000022, 0x07000023, 0x08000036, 0x0800003B,
    0x0800003A, 0x08000037, 0x0800003C, 0x0800003D, 0x08000038, 0x08000039, 0x040000AB,
    0x09000010, 0x09000013, 0x09000012, 0x09000011, 0x09000014, 0x09000015, 0x0A00001E,
    0x0A000023, 0x0A000022, 0x0A00001F, 0x0A000024, 0x0A000025, 0x0A000020, 0x0A000021,
    0x13B,      0x13C,      0x0500018C, 0x0400015A, 0x04000159, 0x060000D3, 0x04000160,
    0x04000161, 0x04000139, 0xB5,       0xB8,       0x13D,      0x06000001, 0x040000AD};

/// One frame of route flight: the route step, the speed and the move by it.
void flyFrame(uGh18& creature) {
    // Unlike a full frame, no mode runs here, so nothing can replace the loaded route. The step
    // must come first, since integrateFlight reads the steering it sets.
    creature.mOldPos = creature.getPos();
    creature.routeStep();
    creature.integrateFlight();
    creature.setPos(creature.getPos() + creature.mSpd);
}

/// The creature's files in the data folder with a model of `jointNum` joints, all effects but the last
/// `missing`.
class Gh18ResourceTest : public GharlResourceTest {
protected:
    void TearDown() override {
        dropStageMesh();
        GharlResourceTest::TearDown();
    }
    // A jointNum too small for the wings and a nonzero missing let a test load an incomplete
    // creature. With missing 1 the loop writes 48 of the 49 ids and leaves out the last.
    void writeGh18(u32 jointNum, u32 missing = 0) {
        writeCommon();
        writeModel("model\\gh\\gh18\\gh18", jointNum);
        writeMotion("motion\\gh\\gh18\\gh18");
        writeCollision("collision\\gh\\gh18\\gh18", 6);
        writeSound("GH\\GH_1800\\GH_1800", 100);
        writeModel("model\\sh\\shaf\\shaf00");
        writeSound("SH\\SH_B718\\SH_B718", 4);
        // These two effects are not among the 49 ids of the class and are written each time, so
        // missing never affects them.
        for (u32 id : {0x02000001u, 0x03000003u})
            writeFile(sVelderEffect::getFilePath(id), "esl", lineTrailEffectList());
        for (size_t i = 0; i + missing < kGh18Ids.size(); ++i) {
            const char* path = sVelderEffect::getFilePath(kGh18Ids[i]);
            // An id without a known path would give no file name, so the helper stops here and
            // names the id.
            ASSERT_NE(path, nullptr) << std::hex << kGh18Ids[i];
            writeFile(path, "esl", lineTrailEffectList());
        }
    }
    /// A floor at height `y` under the creatures.
    void addFloor(f32 y) {
        SbcBuilder b;
        b.addPart();
        b.addQuad({-5000.0f, y, -5000.0f}, {-5000.0f, y, 5000.0f}, {5000.0f, y, 5000.0f},
                  {5000.0f, y, -5000.0f}, 0x400);
        // Removes earlier stage meshes first, leaving the new floor as the only thing a probe can
        // hit.
        mpMain->getCollision()->clearLists();
        ASSERT_NO_FATAL_FAILURE(addStageMesh(b));
    }
};

TEST(Gh18, theConstructionTakesTheRecordTheTablesAndStaysAirborne) {
    // Built without being placed or run, so each value below comes from the constructor alone.
    const auto creature = std::make_unique<uGh18>();
    EXPECT_EQ(uGh18::sClassRecord.getId(), 0x03180000u);
    EXPECT_EQ(uGh18::sClassRecord.getParent(), &uGharl::sClassRecord);
    EXPECT_EQ(creature->mLifeMax, 4000.0f);
    EXPECT_EQ(creature->mEnergyMax, 300.0f);
    ASSERT_EQ(creature->mpAtkParamList, uGh18::sAttack);
    EXPECT_EQ(creature->mpAtkParamList[0].Point, 400);
    EXPECT_EQ(creature->mpAtkParamList[1].Point, 200);
    ASSERT_EQ(creature->mpDamageScale, uGh18::sDamageScale);
    EXPECT_EQ(creature->mDamageScaleNum, 1u);
    EXPECT_EQ(creature->mpDamageScale[0].mDamage, 3.0f);
    EXPECT_EQ(creature->mpDamageScale[0].mShrink, 5.0f);
    EXPECT_EQ(creature->mpDamageScale[0].mBlown, 3.0f);
    EXPECT_EQ(creature->getBlendNum(), 2u);
    EXPECT_EQ(creature->mJump.mRno, u32(cJump::PhaseOff));
    EXPECT_EQ(creature->mpGhLightMapScale, creature->mGhTint);
    EXPECT_EQ(creature->mGhLightMapScaleNum, 2u);
    EXPECT_NE(creature->mUCharFlag0 & (1u << 30), 0u);
    EXPECT_EQ(creature->mpResMan, &uGh18::sResMan);
    EXPECT_EQ(creature->mMoveRout.mVertexData.MoveData.mTopSpeed, 100.0f);
    // No route is loaded yet, though the top speed already has its default of 100.
    EXPECT_EQ(creature->mMoveRout.mpVertex, nullptr);
    EXPECT_EQ(creature->mFlap.mFlapSpeed, 100.0f);
    EXPECT_TRUE(creature->hasBreakableParts());
    EXPECT_EQ(creature->getPartsNum(), 32u);
    EXPECT_EQ(creature->getDieFadeValueCarbon(), 1.4f);
    EXPECT_EQ(creature->getDieFadeValueIce(), 2.4f);
}

TEST(Gh18, theRouteTableHoldsItsCountsTheGivenRoutesAndValuesInRange) {
    // Number of vertices in each route, by index. A changed route needs its count changed here as
    // well.
    const u32 counts[uGh18::kRouteNum] = {4, 6, 6, 6, 6, 6, 5, 5, 5, 5, 5, 5, 5, 7, 5, 5,
                                          7, 7, 7, 7, 8, 7, 4, 5, 7, 7, 6, 6, 4, 4, 5, 5};
    for (u32 r = 0; r < uGh18::kRouteNum; ++r) {
        const uGh18::RouteEntry& e = uGh18::sRoutes[r];
        // The number stored in an entry must equal its place in the table, because routes are
        // looked up by index.
        EXPECT_EQ(e.mNo, r);
        ASSERT_NE(e.mpVertex, nullptr) << r;
        EXPECT_EQ(e.mNum, counts[r]) << r;
        for (u32 i = 0; i < e.mNum; ++i) {
            const Vertex& v = e.mpVertex[i];
            SCOPED_TRACE(testing::Message() << "route " << r << " vertex " << i);
            // These limits hold for every vertex of every route and catch a slipped digit. A time
            // of zero is ruled out, so each vertex lasts for a while.
            EXPECT_GE(v.mAccel, 5.0f);
            EXPECT_LE(v.mAccel, 150.0f);
            EXPECT_GE(v.mDamp, 0.83f);
            EXPECT_LE(v.mDamp, 0.98f);
            EXPECT_GE(v.mTopSpeed, 10.0f);
            EXPECT_LE(v.mTopSpeed, 150.0f);
            EXPECT_GT(v.mTime, 0.0f);
            EXPECT_LE(v.mTurnMode, 2);
            EXPECT_TRUE(v.mTurnStep == 8 || v.mTurnStep == 16 || v.mTurnStep == 32 || v.mTurnStep == 64);
        }
    }
    // The hover bob.
    for (u32 i = 0; i < 4; ++i) {
        const Vertex& v = uGh18::sRoutes[0].mpVertex[i];
        // Even vertices lie 200 up and odd ones at 0, so the creature rises and sinks in turn.
        EXPECT_EQ(v.mPos, ZeVector3(0.0f, i % 2 ? 0.0f : 200.0f, 0.0f)) << i;
        EXPECT_EQ(v.mAccel, 5.0f);
        EXPECT_EQ(v.mTime, 15.0f);
        EXPECT_FLOAT_EQ(v.mDamp, 0.9f);
        EXPECT_EQ(v.mTopSpeed, 20.0f);
        EXPECT_EQ(v.mTurnStep, 8);
        EXPECT_EQ(v.mTurnMode, 0);
    }
    // The six-vertex loop around the target.
    const ZeVector3 loop[] = {{500.0f, 0.0f, -800.0f},   {500.0f, 0.0f, -800.0f}, {-1200.0f, -400.0f, 0.0f},
                              {-500.0f, 700.0f, 800.0f}, {1200.0f, 0.0f, 0.0f},   {0.0f, 0.0f, 0.0f}};
    // Vertices 0 and 1 share one position and differ in top speed, 50 and then 100: the creature
    // starts slowly toward the point and speeds up on the way to it.
    for (u32 i = 0; i < 6; ++i) {
        const Vertex& v = uGh18::sRoutes[1].mpVertex[i];
        EXPECT_EQ(v.mPos, loop[i]) << i;
        EXPECT_EQ(v.mAccel, i == 3 ? 10.0f : 20.0f) << i;
        EXPECT_GE(v.mTime, 15.0f);
        EXPECT_LE(v.mTime, 20.0f);
        EXPECT_EQ(v.mTopSpeed, i == 0 ? 50.0f : 100.0f) << i;
        EXPECT_TRUE(v.mIsAdvanceByDist && v.mIsAdvanceOnWall) << i;
        EXPECT_EQ(v.mTurnMode, 2);
    }
    // The dash ending in a climb, and the level ram.
    const Vertex* dash = uGh18::sRoutes[7].mpVertex;
    EXPECT_EQ(dash[0].mPos.z, 1000.0f);
    EXPECT_EQ(dash[3].mPos.z, 5500.0f);
    EXPECT_EQ(dash[4].mPos, ZeVector3(0.0f, 800.0f, 5300.0f));
    // Routes 7 and 8 both have five vertices, so one index serves the dash and the ram.
    for (u32 i = 0; i < 5; ++i) {
        EXPECT_EQ(dash[i].mAccel, 150.0f);
        EXPECT_EQ(dash[i].mTurnMode, 1);
        const Vertex& ram = uGh18::sRoutes[8].mpVertex[i];
        EXPECT_FLOAT_EQ(ram.mDamp, 0.98f);
        EXPECT_EQ(ram.mPos.x, 10.0f);
        EXPECT_EQ(ram.mPos.y, 300.0f);
    }
    EXPECT_EQ(uGh18::sRoutes[8].mpVertex[0].mPos.z, 2000.0f);
    EXPECT_EQ(uGh18::sRoutes[8].mpVertex[4].mPos.z, 7000.0f);
}

TEST(Gh18, theRouteMemberPublishesItsFieldsWithoutAClassRecordAndThePageHoldsIt) {
    cMoveRout route;
    // With no record of its own, the route answers with the one of its base class.
    EXPECT_EQ(route.getClassInfo(), &ZeObject::sClassRecord);
    ZePropertyList list;
    route.registerProperties(list);
    std::string names;
    for (u32 i = 0; i < list.count(); ++i)
        names += std::string(list.at(i)->getName()) + ",";
    EXPECT_EQ(names, "mVertexData.MoveData.Frame,mVertexData.VertexPos,mVertexData.VertexId,"
                     "mVertexData.VertexNum,mVertexData.SplineMoveEnd,mWPosArray,");

    const auto creature = std::make_unique<uGh18>();
    ZePropertyList pages;
    creature->registerProperties(pages);
    std::string own;
    for (u32 i = 0; i < pages.count(); ++i) {
        const std::string name = pages.at(i)->getName();
        // The page lists the base classes' entries first. Collecting starts at the entry named
        // uGh18 and keeps everything after it, so an entry added later to this class changes the
        // string.
        if (!own.empty() || name == "uGh18")
            own += name + ",";
    }
    EXPECT_EQ(own, "uGh18,mMoveRout,,");
}

TEST(Gh18, thePresetsSetTheStageCylinders) {
    struct Case {
        uGh18::Preset mPreset;
        f32 mRadius, mHeight;
        ZeVector3 mOffset;
    };
    const Case cases[] = {
        {uGh18::PresetA, 270.0f, 200.0f, {0.0f, -550.0f, -15.0f}},
        {uGh18::PresetB, 381.0f, 46.0f, {0.0f, -291.0f, -15.0f}},
        {uGh18::PresetC, 375.0f, 10.0f, {0.0f, -309.0f, 35.0f}},
        {uGh18::PresetD, 169.0f, 244.0f, {0.0f, -331.0f, 131.0f}},
        {uGh18::PresetE, 195.0f, 181.0f, {0.0f, -309.0f, 35.0f}},
        {uGh18::PresetF, 309.0f, 46.0f, {0.0f, -32.0f, 141.0f}},
        {uGh18::PresetG, 83.0f, 46.0f, {0.0f, 63.0f, -39.0f}},
        {uGh18::PresetH, 270.0f, 352.0f, {0.0f, -693.0f, -15.0f}},
    };
    // One creature goes through all presets in turn, so a preset that left a field unset would
    // show the value of the one before it.
    auto creature = liveCreature<uGh18>();
    for (const Case& c : cases) {
        creature->setPreset(c.mPreset);
        EXPECT_EQ(creature->mScrAdj.mRadius, c.mRadius) << c.mPreset;
        EXPECT_EQ(creature->mScrAdj.mHeight, c.mHeight) << c.mPreset;
        EXPECT_EQ(ZeVector3(creature->mScrAdj.OfsX, creature->mScrAdj.OfsY, creature->mScrAdj.OfsZ),
                  c.mOffset);
        EXPECT_EQ(creature->mScrAdj.mCollisionType, 1u);
        EXPECT_FALSE(creature->mScrAdj.mSleep);
    }
}

TEST(Gh18, routesLoadAbsoluteOrTurnedAboutTheOriginAndAnUnknownRouteLoadsNothing) {
    auto creature = liveCreature<uGh18>();
    cMoveRout& route = creature->mMoveRout;
    // An absolute load takes the table positions as world positions. It also makes vertex 0
    // current, so VertexPos and the top speed of 50 come from that vertex.
    creature->loadRouteAbsolute(1);
    EXPECT_EQ(route.mVertexData.VertexNum, 6u);
    EXPECT_EQ(route.mWPosArray[2], ZeVector3(-1200.0f, -400.0f, 0.0f));
    EXPECT_EQ(route.mVertexData.VertexPos, ZeVector3(500.0f, 0.0f, -800.0f));
    EXPECT_EQ(route.mVertexData.MoveData.mTopSpeed, 50.0f);
    EXPECT_EQ(route.mpVertex, uGh18::sRoutes[1].mpVertex);

    // A quarter turn: local +z goes along world +x.
    creature->loadRouteRelative(7, 1024, ZeVector3(100.0f, 0.0f, 200.0f), 50.0f);
    // Angles count 4096 to a full turn, so 1024 is a quarter. The first vertex lies 1000 ahead on
    // z, which turns into x: 1000 + 100 = 1100, and z keeps the origin's 200.
    EXPECT_NEAR(route.mWPosArray[0].x, 1100.0f, 1e-2f);
    EXPECT_NEAR(route.mWPosArray[0].z, 200.0f, 1e-2f);
    // The turn leaves heights alone: 800 from the table plus the given 50 makes 850.
    EXPECT_NEAR(route.mWPosArray[4].y, 850.0f, 1e-3f);
    EXPECT_EQ(route.mVertexData.VertexPos, route.mWPosArray[0]);

    creature->loadRouteRelativeAboveGround(1, 0, ZeVector3(), 100.0f, 0.0f);
    // Vertex 2 would lie at -400 + 100 = -300, below the ground at 0, and is raised to it. Vertex
    // 3 at 700 + 100 = 800 is already above and stays.
    EXPECT_EQ(route.mWPosArray[2].y, 0.0f) << "lifted onto the ground";
    EXPECT_EQ(route.mWPosArray[3].y, 800.0f);

    // 32 is the first index past the table, and the largest u32 value covers a wrapped -1. Both
    // must leave an empty route, even though a valid one was loaded before.
    for (u32 bad : {32u, 33u, 0xFFFFFFFFu}) {
        creature->loadRouteRelative(bad, 0, ZeVector3(), 0.0f);
        EXPECT_EQ(route.mVertexData.VertexNum, 0u) << bad;
        EXPECT_EQ(route.mpVertex, nullptr);
        // With no vertices, advancing has to end the route at once and keep VertexId at 0; it must
        // not step to a vertex that does not exist.
        creature->advanceVertex();
        EXPECT_TRUE(route.mVertexData.SplineMoveEnd);
        EXPECT_EQ(route.mVertexData.VertexId, 0u);
    }
}

// Every route is set up twice at the same height, once for each target, and compared vertex by
// vertex. A mech target adds 300 to each height.
TEST(Gh18, aMechTargetLiftsEveryTargetRelativeRouteAndTheGroundBoundsThem) {
    TestGharl other, mech;
    mech.mGroup = uCharacter::GroupMech;
    auto creature = liveCreature<uGh18>(ZeVector3(300.0f, 1000.0f, -200.0f));
    for (u32 r = 0; r < uGh18::kRouteNum; ++r) {
        // Without a found ground nothing bounds the heights, so the full difference of 300 shows
        // even on low vertices.
        creature->mIsGroundFound = 0;
        creature->mpTarget = &other;
        creature->setupRoute(r, 600.0f, true);
        // A copy and not a reference, since the next setupRoute overwrites the creature's route.
        const cMoveRout plain = creature->mMoveRout;
        creature->mpTarget = &mech;
        creature->setupRoute(r, 600.0f, true);
        for (u32 i = 0; i < plain.mVertexData.VertexNum; ++i)
            EXPECT_FLOAT_EQ(creature->mMoveRout.mWPosArray[i].y, plain.mWPosArray[i].y + 300.0f)
                << r << " " << i;
        // The mech is still the target, but a route set up at the creature's own place uses its
        // height of 1000 with no lift.
        creature->setupRouteHere(r, true);
        EXPECT_FLOAT_EQ(creature->mMoveRout.mWPosArray[0].y, uGh18::sRoutes[r].mpVertex[0].mPos.y + 1000.0f)
            << "no lift at its own height";

        creature->mIsGroundFound = 1;
        // The ground lies above the height asked for. Vertex 2 of route 1 would come to 1000 + 300
        // - 400 = 900 and must be raised to 1200.
        creature->mGroundPos = ZeVector3(0.0f, 1200.0f, 0.0f);
        creature->setupRoute(r, 1000.0f, true);
        for (u32 i = 0; i < creature->mMoveRout.mVertexData.VertexNum; ++i)
            EXPECT_GE(creature->mMoveRout.mWPosArray[i].y, 1200.0f) << r << " " << i;
    }
}

// routeStep alone never moves the creature, and route 0 lacks the distance flag, so only the time
// can carry it from vertex to vertex: 4 * 15 = 60 steps.
TEST(Gh18, theLastVertexTimingOutEndsTheRouteOnItsLastVertex) {
    auto creature = liveCreature<uGh18>();
    creature->loadRouteAbsolute(0);
    cMoveRout::VertexData& data = creature->mMoveRout.mVertexData;
    u32 frames = 0;
    while (!data.SplineMoveEnd) {
        creature->routeStep();
        ASSERT_LE(++frames, 100u);
    }
    EXPECT_EQ(frames, 60u) << "four vertices of 15 frames";
    EXPECT_EQ(data.VertexId, 3u);
    EXPECT_EQ(data.MoveData.mTime, 0.0f);
    // A further step after the end changes nothing; the route neither restarts nor runs past
    // vertex 3.
    creature->routeStep();
    EXPECT_EQ(data.VertexId, 3u);
    EXPECT_TRUE(data.SplineMoveEnd);
}

TEST(Gh18, theDistanceFlagLeavesAVertexWithinAHundredWithTimeLeft) {
    struct Case {
        u32 mRoute;
        f32 mDistance;
        bool mIsLeft;
    };
    // Route 1 has the flag, route 0 not.
    const Case cases[] = {{1, 99.0f, true}, {1, 101.0f, false}, {0, 0.0f, false}, {0, 50.0f, false}};
    // 99 and 101 lie on either side of the limit of 100. Route 0 stays on its vertex even at
    // distance 0, because it lacks the flag.
    for (const Case& c : cases) {
        auto creature = liveCreature<uGh18>();
        creature->loadRouteAbsolute(c.mRoute);
        const ZeVector3 vertex = creature->mMoveRout.mWPosArray[0];
        creature->setPos(vertex + ZeVector3(c.mDistance, 0.0f, 0.0f));
        creature->routeStep();
        EXPECT_EQ(creature->mMoveRout.mVertexData.VertexId, c.mIsLeft ? 1u : 0u)
            << c.mRoute << " " << c.mDistance;
        // More than one frame of time was left, so a single step cannot have changed the vertex by
        // running out of time.
        EXPECT_GT(uGh18::sRoutes[c.mRoute].mpVertex[0].mTime, 1.0f);
    }
}

TEST(Gh18, wallContactForFiveFramesLeavesAVertexWithTheWallFlag) {
    // Starts thousands of units from the first vertex, which rules out leaving it by distance. Its
    // time of at least 15 frames rules out a timeout within five steps.
    auto creature = liveCreature<uGh18>(ZeVector3(0.0f, 0.0f, 5000.0f));
    creature->loadRouteAbsolute(1);
    creature->mScrAdj.mHitFlag = 4;
    // Four steps with wall contact must not be enough; the fifth changes the vertex and sets the
    // timer back to 0 for the next one.
    for (u32 i = 0; i < 4; ++i)
        creature->routeStep();
    EXPECT_EQ(creature->mMoveRout.mVertexData.VertexId, 0u);
    creature->routeStep();
    EXPECT_EQ(creature->mMoveRout.mVertexData.VertexId, 1u);
    EXPECT_EQ(creature->mWallTimer, 0.0f);
    // Bit 4 is the one that feeds the wall timer; a contact of 1 leaves it at 0.
    creature->mScrAdj.mHitFlag = 1;
    creature->routeStep();
    EXPECT_EQ(creature->mWallTimer, 0.0f);
}

// Flies the six-vertex loop with real movement and notes each change of vertex. A skipped or
// repeated vertex would show up in order.
TEST(Gh18, routeOneIsFlownVertexByVertexInOrder) {
    auto creature = liveCreature<uGh18>();
    creature->mTargetPos = ZeVector3(0.0f, 0.0f, 3000.0f);
    creature->loadRouteRelative(1, 0, ZeVector3(), 0.0f);
    const cMoveRout::VertexData& data = creature->mMoveRout.mVertexData;
    std::vector<u32> order = {0};
    // 1e9 marks a vertex not yet aimed at. The first frame of each leg stores its starting
    // distance, and later frames keep the smallest one.
    f32 nearest[6] = {1e9f, 1e9f, 1e9f, 1e9f, 1e9f, 1e9f};
    f32 first[6] = {};
    // Six vertices of at most 20 frames end within 120, so 200 leaves room and still stops a route
    // that never ends.
    for (u32 frame = 0; frame < 200 && !data.SplineMoveEnd; ++frame) {
        const u32 id = data.VertexId;
        if (nearest[id] == 1e9f)
            first[id] = length(creature->getPos() - creature->mMoveRout.mWPosArray[id]);
        nearest[id] = std::fmin(nearest[id], length(creature->getPos() - creature->mMoveRout.mWPosArray[id]));
        flyFrame(*creature);
        ASSERT_LE(length(creature->mSpd), 100.0f + 1e-3f) << frame;
        // Written down only on a change, so order has one entry for each stretch on a vertex,
        // however long it lasts.
        if (data.VertexId != order.back())
            order.push_back(data.VertexId);
    }
    EXPECT_TRUE(data.SplineMoveEnd);
    EXPECT_EQ(order, (std::vector<u32>{0, 1, 2, 3, 4, 5}));
    // Each leg heads for its vertex: the far ones come at least twice as near.
    for (u32 i : {2u, 3u, 4u})
        EXPECT_LT(nearest[i], 0.5f * first[i]) << i;
}

TEST(Gh18, theFlightDampsAndCapsTheSpeedAndAHoldStopsIt) {
    auto creature = liveCreature<uGh18>();
    creature->loadRouteAbsolute(7);
    creature->mSteerDir = ZeVector3(0.0f, 0.0f, 1.0f);
    creature->mSteerAccel = 40.0f;
    creature->mSpeedDamp = 0.5f;
    creature->mMaxSpeed = 100.0f;
    creature->integrateFlight();
    // The acceleration is added to the speed before the damping: (0 + 40) * 0.5 = 20.
    EXPECT_FLOAT_EQ(creature->mSpd.z, 20.0f);
    creature->mSpd = ZeVector3(0.0f, 0.0f, 300.0f);
    // Here (300 + 40) * 0.5 = 170 is over the limit, so the speed is shortened to 100 and keeps
    // its direction.
    creature->integrateFlight();
    EXPECT_FLOAT_EQ(length(creature->mSpd), 100.0f) << "over the vertex's top speed: rescaled to mMaxSpeed";
    // The hold wins over the steering, which is still set from above: the speed drops to zero at
    // once and does not fade out.
    creature->mMomentFlag = uGh18::kMomentHold;
    creature->integrateFlight();
    EXPECT_EQ(creature->mSpd, ZeVector3());
    creature->mMomentFlag = 0;
    creature->mSpd = ZeVector3(1.0f, 2.0f, 3.0f);
    // A creature on the ground gets no flight speed, and a speed it already had is removed as
    // well.
    creature->mJump.mRno = cJump::PhaseGround;
    creature->integrateFlight();
    EXPECT_EQ(creature->mSpd, ZeVector3()) << "no flight off the air";
}

TEST(Gh18, theBlendsFollowTheTravelDirection) {
    auto creature = liveCreature<uGh18>();
    // Flying toward +z plays motion 17 with 19 blended in, and toward -z motion 16 with 18. In
    // both cases the travel is straight along the axis, so the second motion has weight 0.
    creature->mMoveDir = ZeVector3(0.0f, 0.0f, 1.0f);
    creature->setFlyBlendStart();
    EXPECT_EQ(creature->getMotion(0).getMotionNo(), 17u);
    EXPECT_EQ(creature->getMotion(1).getMotionNo(), 19u);
    EXPECT_FLOAT_EQ(creature->getMotion(1).mBlend, 0.0f);
    creature->mMoveDir = ZeVector3(0.0f, 0.0f, -1.0f);
    creature->setFlyBlendStart();
    EXPECT_EQ(creature->getMotion(0).getMotionNo(), 16u);
    EXPECT_EQ(creature->getMotion(1).getMotionNo(), 18u);
    EXPECT_FLOAT_EQ(creature->getMotion(1).mBlend, 0.0f);
    creature->setFlyBlend(512.0f, 10.0f, 0.0f);
    EXPECT_EQ(creature->getMotion(0).getMotionNo(), 17u);
    // 512 is an eighth of a turn, halfway from straight ahead to a quarter turn, so the second
    // motion gets half the weight.
    EXPECT_FLOAT_EQ(creature->getMotion(1).mBlend, 0.5f);
    creature->setTurnBlend(1024.0f, 10.0f, 0.0f);
    EXPECT_EQ(creature->getMotion(0).getMotionNo(), 25u);
    EXPECT_EQ(creature->getMotion(1).getMotionNo(), 0u);
    EXPECT_FLOAT_EQ(creature->getMotion(1).mBlend, 0.0f);
    // The turn blend changes its first motion between a quarter and a half turn, from 25 to 24,
    // and the weight goes from 0 to 1.
    creature->setTurnBlend(2048.0f, 10.0f, 0.0f);
    EXPECT_EQ(creature->getMotion(0).getMotionNo(), 24u);
    EXPECT_FLOAT_EQ(creature->getMotion(1).mBlend, 1.0f);
}

TEST(Gh18, theFlapPhaseAdvancesWrapsAndFreezesWhileAByteIsSet) {
    auto creature = liveCreature<uGh18>();
    creature->advanceFlap();
    EXPECT_FLOAT_EQ(creature->mFlap.mFlapPhase, 100.0f);
    for (u32 i = 0; i < 3; ++i)
        creature->advanceFlap();
    // Four steps of 100 make 400, which wraps at 360 and leaves 40.
    EXPECT_FLOAT_EQ(creature->mFlap.mFlapPhase, 40.0f);
    // Each flag must freeze the phase without the other, so each is set alone and cleared again
    // before the next.
    for (u8* flag : {&creature->mFlap.mIsFlapStop, &creature->mFlap.mIsFlapHold}) {
        *flag = 1;
        creature->advanceFlap();
        EXPECT_FLOAT_EQ(creature->mFlap.mFlapPhase, 40.0f);
        *flag = 0;
    }
}

TEST_F(Gh18ResourceTest, theChainTakesTheFilesTheFortyNineEffectsAndTheShotsSet) {
    writeGh18(49);
    // Requested before a unit exists, so the checks on the resource item see the chain's own
    // result.
    ASSERT_TRUE(uGh18::requestResources());
    const cResItem* own = uGh18::sResMan.getItem();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->mEffectNum, 49u);
    EXPECT_STREQ(own->mpSoundName[0], "GH\\GH_1800\\GH_1800");
    EXPECT_STREQ(own->mpSoundName[3], "GH_COMMON\\GH_COMMON_00\\GH_COMMON_00");
    // The shot's files are loaded along with the creature, so firing does not have to wait for
    // them.
    EXPECT_NE(uShellModelB7::getMemberSet(uShellModelB7::MemberB7).getItem(), nullptr);
    uGh18* unit = static_cast<uGh18*>(place(new uGh18));
    frame();
    EXPECT_EQ(unit->getState(), cUnit::StateAlive);
    EXPECT_EQ(unit->mEffectVariant, 1);
    EXPECT_EQ(unit->mRno0, uCharacter::RoutineUpdate);
    EXPECT_EQ(unit->mScrAdj.mRadius, 270.0f) << "preset A";
    remove(unit);
    // The unit is removed first. This one release must then empty the class's own item, the base
    // class's and the shot's.
    uGh18::releaseResources();
    EXPECT_EQ(uGh18::sResMan.getItem(), nullptr);
    EXPECT_EQ(uGharl::mResMan.getItem(), nullptr);
    EXPECT_EQ(uShellModelB7::getMemberSet(uShellModelB7::MemberB7).getItem(), nullptr);
}

// One absent file out of the whole set is enough to keep the unit from coming alive, so a creature
// never runs half loaded.
TEST_F(Gh18ResourceTest, aMissingEffectKillsTheCreatureOnItsFirstFrame) {
    writeGh18(49, 1);
    uGh18* unit = static_cast<uGh18*>(place(new uGh18));
    frame();
    EXPECT_NE(unit->getState(), cUnit::StateAlive);
    remove(unit);
}

TEST_F(Gh18ResourceTest, theGroundProbeRunsEveryThirdFrameAndFindsTheFloor) {
    addFloor(0.0f);
    auto creature = liveCreature<uGh18>(ZeVector3(0.0f, 800.0f, 0.0f));
    std::vector<u32> probed;
    for (u32 frame = 1; frame <= 9; ++frame) {
        // Cleared before each call, so a set flag shows that the probe ran in this frame and found
        // the floor: frames 3, 6 and 9.
        creature->mIsGroundFound = 0;
        creature->tickGroundProbe();
        if (creature->mIsGroundFound)
            probed.push_back(frame);
    }
    EXPECT_EQ(probed, (std::vector<u32>{3, 6, 9}));
    EXPECT_NEAR(creature->mGroundPos.y, 0.0f, 1e-3f);
    creature->setPos(ZeVector3(0.0f, 1600.0f, 0.0f));
    // Calls the probe directly, past the count of three. The flag is still 1 from frame 9, so the
    // 0 below shows that a probe without a hit clears it.
    creature->probeGround();
    EXPECT_EQ(creature->mIsGroundFound, 0) << "beyond 1500 below";
}

TEST_F(Gh18ResourceTest, theWingPoseTurnsTheFourWingJointsUntilAFlapByteIsSet) {
    writeGh18(49);
    uGh18* unit = static_cast<uGh18*>(place(new uGh18));
    frame();
    ASSERT_EQ(unit->getState(), cUnit::StateAlive);
    // A phase away from zero gives the flap a visible angle; the turn about z could not be told
    // from no turn otherwise.
    unit->mFlap.mFlapPhase = 40.0f;
    unit->applyWingPose();
    const ZeQuaternion left = unit->getJoint(36)->mQuat;
    const ZeQuaternion right = unit->getJoint(44)->mQuat;
    EXPECT_LT(left.y, 0.0f) << "turned by -30 degrees about y";
    EXPECT_GT(right.y, 0.0f);
    EXPECT_NE(left.z, 0.0f) << "the flap about z";
    for (u8* flag : {&unit->mFlap.mIsFlapStop, &unit->mFlap.mIsFlapHold}) {
        *flag = 1;
        // The joint goes back to no rotation and the phase moves to 200, so a pose applied despite
        // the flag would change w from 1.
        unit->getJoint(36)->mQuat = ZeQuaternion::identity();
        unit->mFlap.mFlapPhase = 200.0f;
        unit->applyWingPose();
        EXPECT_EQ(unit->getJoint(36)->mQuat.w, 1.0f);
        *flag = 0;
    }
    remove(unit);
    uGh18::releaseResources();
}

TEST_F(Gh18ResourceTest, aModelWithoutTheWingJointsIsLeftAlone) {
    // With 30 joints the wing joints, such as 36 and 44, do not exist. The pose must leave the
    // other joints untouched, and whole frames must still run.
    writeGh18(30);
    uGh18* unit = static_cast<uGh18*>(place(new uGh18));
    frame();
    ASSERT_EQ(unit->getState(), cUnit::StateAlive);
    unit->mFlap.mFlapPhase = 40.0f;
    unit->applyWingPose();
    for (u32 j = 0; j < 30; ++j)
        EXPECT_EQ(unit->getJoint(j)->mQuat.w, 1.0f) << j;
    frame(3);
    EXPECT_EQ(unit->getState(), cUnit::StateAlive);
    remove(unit);
    uGh18::releaseResources();
}

TEST_F(Gh18ResourceTest, theFlightSoundsComeEveryTwentyFramesInTheAir) {
    writeGh18(49);
    uGh18* unit = static_cast<uGh18*>(place(new uGh18));
    // Set before the first frame, so the unit starts its life high in the air and stays off the
    // ground for the whole count.
    unit->setPos(ZeVector3(0.0f, 3000.0f, 0.0f));
    frame();
    ASSERT_EQ(unit->getState(), cUnit::StateAlive);
    // Drops the sounds of the start-up frame, which would upset the count.
    takeSounds();
    const cResource* own = unit->mpResMan->getSound(0);
    u32 flights = 0;
    for (u32 i = 0; i < 40; ++i) {
        frame();
        // Over 40 frames the pair 90 and 91 comes every 20 frames, which makes 2 * 2 = 4. Other
        // sounds, and the same numbers from another bank, are left out.
        for (const auto& play : takeSounds())
            flights += play.first == own && (play.second == 90 || play.second == 91) ? 1 : 0;
        // At least one of bits 0 and 5 must be set in every frame, not just in those that play a
        // sound.
        EXPECT_NE(unit->mSynchroFlag & 0x21, 0u);
    }
    EXPECT_EQ(flights, 4u) << "90 and 91, twice";
    EXPECT_EQ(unit->mJump.mRno, u32(cJump::PhaseOff));
    takeEffects();
    remove(unit);
    uGh18::releaseResources();
}

}  // namespace
