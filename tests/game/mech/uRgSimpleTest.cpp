/*
 * Constructs the simple bodies, the loader mech and the fixed-object variants and checks the
 * values, tables, files and resource sets they come with. The first case depends on shared state,
 * the game mode and the network flags, which must be in place before a body is constructed. The
 * later cases go further than construction: one calls move() on an object attached to a carrier,
 * and one runs init() on mechs whose hit nodes were added by hand beforehand.
 */
#include "MechTestSupport.h"
#include "sNetwork.h"
#include "uRg05.h"
#include "uRgE1.h"
#include "uRgE3.h"
#include "uRgFB.h"

namespace {

using U = uCharacter;

// The value is the time between two drains, so 20 instead of 10 halves the rate. It takes mode 4
// and a cleared online flag together; either condition alone leaves 10.
TEST_F(MechTest, SimpleBodyDrainsTwiceAsSlowlyOnlyInTheAddictiveGameOffline) {
    struct Case {
        const char* name;
        s32 mode;
        bool online;
        f32 interval;
    };
    const Case cases[] = {{"addictive offline", 4, false, 20.0f},
                          {"addictive online", 4, true, 10.0f},
                          {"another mode", 0, false, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sAreaManager::getInstance()->mGameMode = c.mode;
        sNetwork::spInstance->mNetFlags = c.online ? u32(sNetwork::NetFlagOnline) : 0u;
        // Constructed after both globals are set and read with no call in between, so the
        // intervals have to be settled during construction.
        uRgE2 body;
        EXPECT_FLOAT_EQ(body.mCharParam.mEnergyNmlDecTimerMax, c.interval);
        EXPECT_FLOAT_EQ(body.mCharParam.mEnergyColdDecTimerMax, c.interval);
        EXPECT_FLOAT_EQ(body.mLifeMax, 3000.0f);
    }
    // The flags live in a shared instance, so they are cleared here to keep later cases from
    // running as online.
    sNetwork::spInstance->mNetFlags = 0;
}

TEST_F(MechTest, SimpleBodiesTheirRecordsRidesAndViews) {
    uRgE1 first;
    uRgE2 second;
    uRgFB loader;
    EXPECT_FLOAT_EQ(first.mLifeMax, 1500.0f);
    EXPECT_FLOAT_EQ(loader.mLifeMax, 10000.0f);
    EXPECT_EQ(first.getBlendNum(), 1u);
    EXPECT_FLOAT_EQ(first.mScrAdj.mRadius, 130.0f);
    EXPECT_FLOAT_EQ(second.mRideCheckRange[4], 200.0f);
    second.mRideWaitType = 2;
    EXPECT_FLOAT_EQ(second.getRideCheckTable()[6], 180.0f);
    // A type with a table gives a pointer and type 5 gives null, so callers have to check the
    // result before indexing it.
    second.mRideWaitType = 5;
    EXPECT_EQ(second.getRideCheckTable(), nullptr);
    EXPECT_EQ(second.getAlightMotion(), 118);
    EXPECT_EQ(second.getKneelMotion(), 115);
    ASSERT_NE(first.mpWepJointTable, nullptr);
    EXPECT_EQ(first.mpWepJointTable[0], 37);
    EXPECT_EQ(first.mpWepJointTable[2], 38);
    EXPECT_EQ(first.mpWepJointTable[4], 255);
    u32 count = 0;
    const CameraViewParam* views = loader.getCameraViewTable(count);
    // An assertion and not an expectation, because views[3] below would read past a shorter table.
    ASSERT_EQ(count, 4u);
    EXPECT_FLOAT_EQ(views[1].CheckDist, 740.0f);
    EXPECT_FLOAT_EQ(views[3].PosDist, 0.0f);
    EXPECT_FLOAT_EQ(second.getCameraViewTable(count)[0].CenterOfsY, 470.0f);
}

TEST_F(MechTest, LoaderMechHasNoSetOfItsOwn) {
    uRgFB loader;
    // Compares addresses: the loader points at the set shared through uRigant instead of holding
    // one of its own.
    EXPECT_EQ(loader.mpResMan, &uRigant::mResMan);
    EXPECT_FALSE(hasEntry(loader, "RgFB"));
    EXPECT_FALSE(loader.bindResources());  // no data files here: the load fails cleanly
}

// The using-declarations in a struct republish the two inherited members as public, so the test
// can call them without a change to the classes themselves.
struct VariantProbe {
    template <class T>
    struct Probe : T {
        using T::classFiles;
        using T::classSet;
    };
};

// Model and collision are chosen separately. RgE7 has its own model in the rge3 folder but takes
// the collision of RgE3, and RgE8 does the same with RgE4. The resource sets are still distinct
// for each class.
TEST_F(MechTest, FixedObjectVariantsTheirFilesAndPages) {
    struct Case {
        uRgE3* unit;
        const char* model;
        const char* collision;
        const char* page;
        const char* paramPage;
        u8 id;
    };
    VariantProbe::Probe<uRgE3> e3;
    VariantProbe::Probe<uRgE4> e4;
    VariantProbe::Probe<uRgE7> e7;
    VariantProbe::Probe<uRgE8> e8;
    const Case cases[] = {
        {&e3, "model\\rg\\rge3\\rge3", "collision\\rg\\rge3\\rge3", "RgE3", "RgE3 Param", 0xE3},
        {&e4, "model\\rg\\rge4\\rge4", "collision\\rg\\rge4\\rge4", "RgE4", "RgE4 Param", 0xE4},
        {&e7, "model\\rg\\rge3\\rge7", "collision\\rg\\rge3\\rge3", "RgE7", "RgE7 Param", 0xE7},
        {&e8, "model\\rg\\rge4\\rge8", "collision\\rg\\rge4\\rge4", "RgE8", "RgE8 Param", 0xE8},
    };
    // Both arrays must keep the order of `cases`, since the index i alone ties a row to its files
    // and its set.
    const RigantModelFiles files[] = {e3.classFiles(), e4.classFiles(), e7.classFiles(), e8.classFiles()};
    const cResMan* sets[] = {&e3.classSet(), &e4.classSet(), &e7.classSet(), &e8.classSet()};
    for (u32 i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.page);
        EXPECT_STREQ(files[i].mpModel, c.model);
        EXPECT_STREQ(files[i].mpObjAdj, c.collision);
        EXPECT_STREQ(files[i].mpHit, c.collision);
        EXPECT_EQ(files[i].mpMotion, nullptr);
        EXPECT_EQ(c.unit->mpResMan, sets[i]);
        EXPECT_EQ(c.unit->mId, c.id);
        EXPECT_TRUE(hasEntry(*c.unit, c.page));
        EXPECT_TRUE(hasEntry(*c.unit, c.paramPage));
        EXPECT_TRUE(c.unit->mScrAdj.mSleep);
        EXPECT_FLOAT_EQ(c.unit->mRideCheckRange[4], 200.0f);
        // Compares the set with those of all four variants. If RgE7 used the set of RgE3, the pair
        // i = 2, j = 0 would fail.
        for (u32 j = 0; j < 4; ++j)
            EXPECT_EQ(sets[i] == sets[j], i == j);
    }
}

TEST_F(MechTest, StoppedFixedObjectSkipsItsFrame) {
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "stopped" : "running");
        auto carrier = mech();
        if (stopped)
            carrier->mUCharFlag0 |= U::Flag0Culling;
        uRgE3 object;
        // Rules out the object's own culling, so that a skipped frame can come from the carrier
        // alone.
        object.mUCharFlag0 |= U::Flag0NoCull;
        object.setParent(carrier.get(), 0);
        object.mRno0 = U::RoutineUpdate;
        object.setPos({50.0f, 0.0f, 0.0f});
        object.mHitStopTimer = 5.0f;
        object.move();
        // A running frame takes one off the timer, 5 to 4, and copies the position into mOldPos. A
        // skipped frame leaves both as they were.
        EXPECT_FLOAT_EQ(object.mHitStopTimer, stopped ? 5.0f : 4.0f);
        EXPECT_FLOAT_EQ(object.mOldPos.x, stopped ? 0.0f : 50.0f);
        // Detached while both units still exist, so neither is destroyed with the link in place.
        object.setParent(nullptr, 0);
    }
}

TEST_F(MechTest, StartEntersTheDamageNodesForShotsAndLeavesTheAttackNodesOut) {
    Unbound<uRg05> enemy, empty;
    enemy.mControlStatus = U::ControlEnemy;
    Unbound<uRgE3> fixed;
    for (uRigant* mech : std::initializer_list<uRigant*>{&enemy, &empty, &fixed}) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << int(mech->mId) << " control " << int(mech->mControlStatus));
        ASSERT_TRUE(mech->mHit.init(mech, 3, false));
        // The order fixes the node indices used below: damage is 0, contact is 1 and ray is 2.
        for (const s32 type :
             {cHitTree::Node::TypeDamage, cHitTree::Node::TypeContact, cHitTree::Node::TypeRay})
            ASSERT_NE(mech->mHit.addNode(type, cVelderTree::Node::ShapeSphere), nullptr);
        mech->setState(cUnit::StateAlive);
        mech->init();
        EXPECT_EQ(mech->mRno0, U::RoutineUpdate);
        EXPECT_TRUE(mech->mHit.getNode(0)->mEntry) << "the damage node";
        EXPECT_FALSE(mech->mHit.getNode(1)->mEntry) << "the attack node";
        EXPECT_TRUE(mech->mHit.getNode(2)->mEntry) << "the ray node";
    }
}

}  // namespace
