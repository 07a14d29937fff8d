/*
 * Exercises the wall-walking creature uGh0B, its variants and the nests it belongs to, mostly by
 * driving one step of logic at a time and reading the fields it leaves behind. Light tests make a
 * unit with walker(), owned by the test, and move it by hand: step() runs the surface routine,
 * while request() followed by a mode handler runs one action. Heavier tests write resource files
 * first, then place() the unit and run whole frames. Stage polygons are built with SbcBuilder and
 * have to be added before the step that should find them. The unit lines and the stage are shared
 * state, so the fixture empties them after each test.
 */
#include "uGh0B.h"
#include "ColQuery.h"
#include "GameShared.h"
#include "GharlRig.h"
#include "SbcBuilder.h"
#include "ZeProperty.h"
#include "uGh0BVariants.h"
#include "uGh0D.h"
#include "uGh13.h"
#include "uOm4006.h"
#include "uShellModelB6.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr u32 kClimb = 0x4400;  // climbable, and seen by the probes' mask
// This bit is also part of kClimb, so the two kinds of floor differ only in 0x4000. With 0x400
// alone a walker in state 1 goes to state 13, whereas with no polygon in reach it goes to state 0.
constexpr u32 kSlippery = 0x400;

// The rows of the rotation matrix are the body's axes in world space: row 1 is up and row 2 is the
// facing. With the identity rotation a walker therefore stands upright and faces +z, which the
// stage layouts below count on.
ZeVector3 upOf(const uGh0B& unit) { return quatToMatrix(unit.getQuat()).row(1); }
ZeVector3 gh0BForwardOf(const uGh0B& unit) { return quatToMatrix(unit.getQuat()).row(2); }
f32 gh0BDegreesBetween(const ZeVector3& a, const ZeVector3& b) {
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN, hence the clamp. The factor is 180 / pi.
    return std::acos(std::clamp(dot(normalize(a), normalize(b)), -1.0f, 1.0f)) * 57.29578f;
}

/// The wall walkers over a static stage of the test's, unbound unless a test writes their files.
class Gh0BTest : public GharlResourceTest {
protected:
    // Shells go first, then the spawned units, then the stage mesh. The base class tears down last
    // because the steps above still work on the unit lines and the collision.
    void TearDown() override {
        takeEffects(kShellLine);
        for (u32 line : {kSpawnControlLine, kSpawnLine}) {
            // The top of the line is read again on every pass, so the link of a unit that has just
            // been removed is never followed. The loop ends because remove() takes the unit off
            // its line.
            while (cUnit* unit = sUnit::spInstance->getLine(line).getTop())
                remove(unit);
        }
        dropStageMesh();
        GharlResourceTest::TearDown();
    }
    void addStage(const SbcBuilder& b) {
        // Clearing the lists first lets one test swap its floor halfway or build a new one for
        // each case, without the earlier polygons still catching the probes.
        mpMain->getCollision()->clearLists();
        // A fatal failure here returns from addStage() only; the calling test carries on, though
        // it is already marked as failed.
        ASSERT_NO_FATAL_FAILURE(addStageMesh(b));
    }
    /// A horizontal square at height `y`, facing up or down.
    static void floorAt(SbcBuilder& b, f32 y, f32 x0, f32 x1, f32 z0, f32 z1, u32 attr, bool isUp = true) {
        // The vertex order decides the facing. The first two edges run along +z and then +x, whose
        // cross product is +y; the other branch runs +x and then +z, which gives -y.
        if (isUp)
            b.addQuad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, attr);
        else
            b.addQuad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, attr);
    }
    /// A wall across z = `z`, facing -z (toward the creatures) or +z.
    static void wallAt(SbcBuilder& b, f32 z, f32 y0, f32 y1, u32 attr, bool facesBack) {
        // Same rule as for the floors: +y followed by +x gives a normal of -z, and +x followed by
        // +y gives +z. Swapping the two orders would turn the wall's face away from the walker.
        if (facesBack)
            b.addQuad({-2000.0f, y0, z}, {-2000.0f, y1, z}, {2000.0f, y1, z}, {2000.0f, y0, z}, attr);
        else
            b.addQuad({-2000.0f, y0, z}, {2000.0f, y0, z}, {2000.0f, y1, z}, {-2000.0f, y1, z}, attr);
    }
    /// A creature set up at `pos` without its first frame, its surface routine on.
    template <class T = uGh0B>
    std::unique_ptr<T> walker(const ZeVector3& pos = {}, u8 kind = 0) {
        auto unit = std::make_unique<T>();
        // The kind has to be set before initRoutine(), which picks the starting surface state and
        // visibility from it. Both positions start equal, so the unit begins with no movement
        // behind it.
        unit->mKind = kind;
        unit->setPos(pos);
        unit->mOldPos = pos;
        unit->initRoutine();
        return unit;
    }
    static void step(uGh0B& unit, u32 frames = 1) {
        for (u32 i = 0; i < frames; ++i) {
            // The old position is taken at the start of each frame, so a setPos() made by a test
            // just before step() does not show up as a difference between the two positions.
            unit.mOldPos = unit.getPos();
            unit.beforeJointUpdate();
        }
    }
    // Only the model path and the effects differ between callers; the motion, collision and sound
    // paths are the same for each walker. A test that needs smaller files writes them again after
    // this call, since the later write to the same path is the one that counts.
    void writeWalkerFiles(const char* model, std::initializer_list<u32> effects) {
        writeModel(model, 20);
        writeMotion("motion\\gh\\gh0B\\gh0B");
        writeCollision("collision\\gh\\gh0B\\gh0B", 7);
        writeSound("GH\\GH_0B00\\GH_0B00", 100);
        for (u32 id : effects)
            writeFile(sVelderEffect::getFilePath(id), "esl", lineTrailEffectList());
    }
};

// Needs no stage or files, since it reads class records, constructor defaults and static tables.
// The float values are compared exactly because they are stored constants, not results of
// arithmetic.
TEST(Gh0B, theFamilysRecordsAndParents) {
    struct Case {
        u32 mId;
        const ZeClassInfo* mRecord;
        const ZeClassInfo* mParent;
    };
    // uGh97 hangs below uGh17 and not directly below uGh0B, so the chain for 0x03970000 is uGh97,
    // uGh17, uGh0B, uGharl. The other variants are direct children of uGh0B.
    for (const Case& c : {Case{0x030B0000, &uGh0B::sClassRecord, &uGharl::sClassRecord},
                          Case{0x038B0000, &uGh8B::sClassRecord, &uGh0B::sClassRecord},
                          Case{0x03170000, &uGh17::sClassRecord, &uGh0B::sClassRecord},
                          Case{0x03970000, &uGh97::sClassRecord, &uGh17::sClassRecord},
                          Case{0x031C0000, &uGh1C::sClassRecord, &uGh0B::sClassRecord}}) {
        const ZeClassInfo* record = ZeClassInfo::findById(c.mId);
        // Compares addresses: the lookup by id must return the very record the class owns. It is
        // an ASSERT because the next line goes through the pointer.
        ASSERT_EQ(record, c.mRecord) << std::hex << c.mId;
        EXPECT_EQ(record->getParent(), c.mParent) << std::hex << c.mId;
    }
    const auto plain = std::make_unique<uGh0B>();
    const auto spitter = std::make_unique<uGh97>();
    const auto blaster = std::make_unique<uGh1C>();
    EXPECT_EQ(plain->mLifeMax, 180.0f);
    EXPECT_EQ(plain->mEnergyMax, 15.0f);
    EXPECT_EQ(spitter->mLifeMax, 300.0f);
    EXPECT_EQ(spitter->mEnergyMax, 20.0f);
    EXPECT_EQ(uGh17::sParam.mDetectionRange, 1200);
    EXPECT_EQ(uGh17::sParam.mDieEnergyValue, 10);
    EXPECT_EQ(blaster->mLifeMax, 50.0f);
    EXPECT_EQ(uGh1C::sParam.mCoreHitEnergyValue, 10);
    EXPECT_EQ(uGh1C::sParam.mDieEnergyValue, 5);
    EXPECT_EQ(uGh0B::sParam.mViewAngle, 1365);
    EXPECT_EQ(uGh0B::sParam.mCoreRatio[0], 1000);
    EXPECT_EQ(plain->getBlendNum(), 2u);
    EXPECT_EQ(plain->mScrAdj.mRadius, 70.0f);
    EXPECT_EQ(plain->mScrAdj.mHeight, 100.0f);
    EXPECT_EQ(plain->mpResMan, &uGh0B::sResMan);
    EXPECT_EQ(spitter->mpResMan, &uGh97::sResMan);
    ASSERT_EQ(plain->mpAtkParamList, uGh0B::sAttack);
    EXPECT_EQ(uGh0B::sAttack[0].Point, 120);
    EXPECT_EQ(uGh1C::sAttack[0].ShrinkPoint, 500);
    EXPECT_EQ(spitter->mpDamageScale[0].mShrink, 3.0f);
    EXPECT_EQ(plain->mpDamageScale[0].mDamage, 2.0f);
    EXPECT_TRUE(plain->isLightMapEntrySet(2));
    EXPECT_EQ(plain->mTints[2].mFactor, 6.0f);
    // 0.34906587 radians is 20 degrees, the righting step per frame that the free fall test
    // measures.
    EXPECT_EQ(plain->mFallRotSpd, 0.34906587f);

    // The two questions are independent. The spitter answers yes to the first alone and the
    // blaster yes to the second, so neither can be derived from the other.
    EXPECT_FALSE(plain->usesAltBurstRecord() || plain->isBlastType());
    EXPECT_TRUE(spitter->usesAltBurstRecord());
    EXPECT_FALSE(spitter->isBlastType());
    EXPECT_TRUE(blaster->isBlastType());
    EXPECT_EQ(plain->getBodyEffectId(), 0x5000119u);
    EXPECT_EQ(spitter->getBodyEffectId(), 0x500011Bu);
    EXPECT_EQ(blaster->getBodyEffectId(), 0x500011Au);
    // Record 0 is the plain blast and record 1 the one used after a completed swelling; the burst
    // test checks which of them is chosen.
    EXPECT_EQ(uGh0B::sBlast[0].mMoveTimer, 6.0f);
    EXPECT_EQ(uGh0B::sBlast[1].mMoveTimer, 7.0f);
    EXPECT_EQ(uGh0B::sBlast[1].mParam.CriticalRatio, 0);
    EXPECT_EQ(uGh0B::sBlast[0].mParam.Attribute, 0x0010000000000023ull);
}

TEST(Gh0B, theSurfaceStatesAndTheDamageFilter) {
    const auto unit = std::make_unique<uGh0B>();
    for (u32 state = 0; state < 16; ++state) {
        unit->mScrAdjRno = state;
        // True for state 0 and for 2 to 13, false for 1, 14 and 15. State 1 is the held state with
        // all three feet on a surface, so a new state number has to be placed on the right side of
        // this range.
        EXPECT_EQ(unit->isOffSurface(), state != 1 && state <= 13) << state;
    }
    // Set explicitly so that the lethal amounts below are known: a full life is 180 here.
    unit->mLifeMax = 180.0f;
    cHitParam record;
    EXPECT_EQ(unit->filterDamageByNode(30, 0, record), 30);
    record.mParam.DestructionLevel = 0x2000;
    EXPECT_EQ(unit->filterDamageByNode(30, 0, record), 50);
    // The record still carries 0x2000 at this point, so the next check also shows that swelling
    // takes precedence over it: a hit of 1 comes back as 180, the whole of mLifeMax.
    unit->mMomentFlag |= uGh0B::kMomentSwelling;
    EXPECT_EQ(unit->filterDamageByNode(1, 0, record), 180) << "every hit is lethal while swelling";
    EXPECT_EQ(unit->getLavaDamage(), -180.0f);
    EXPECT_TRUE(unit->isCoreHit(1));
    EXPECT_FALSE(unit->isCoreHit(0));
    EXPECT_EQ(unit->setTurnUp(ZeVector3(1.0f, 0.0f, 0.0f)), ZeVector3(1.0f, 0.0f, 0.0f));
}

// Kinds 1 and 2 start undrawn in state 9 with mMutekiTimer at 4 or more, kinds 0 and 3 start drawn
// in state 0, and kind 3 alone creates an effect.
TEST_F(Gh0BTest, hiddenKindsWaitOffTheSurfaceAndKindThreeGlows) {
    writeEffects({0x5000083});
    struct Case {
        u8 mKind;
        bool mIsDrawn;
        u32 mState;
        u32 mGlows;
    };
    for (const Case& c :
         {Case{0, true, 0, 0}, Case{1, false, 9, 0}, Case{2, false, 9, 0}, Case{3, true, 0, 1}}) {
        // Discards what the previous case left, so the count taken further down belongs to this
        // kind alone.
        takeEffects();
        auto unit = walker(ZeVector3(), c.mKind);
        EXPECT_EQ((unit->getAttr() & cUnit::AttrTrans) != 0, c.mIsDrawn) << int(c.mKind);
        // Hiding works through AttrTrans while isDrawEnable() stays true, so code that asks
        // whether a walker is hidden must look at the attribute.
        EXPECT_TRUE(unit->isDrawEnable());
        EXPECT_EQ(unit->mScrAdjRno, c.mState) << int(c.mKind);
        EXPECT_EQ(unit->mMutekiTimer >= 4.0f, !c.mIsDrawn) << int(c.mKind);
        EXPECT_EQ(takeEffects().size(), c.mGlows) << int(c.mKind);
        EXPECT_FALSE(unit->mUCharFlag1 & uCharacter::Flag1Alive);
    }
    // The hidden walker keeps still until an emerge action shows it; action 4 ends at frame 60.
    auto hidden = walker(ZeVector3(0.0f, 50.0f, 0.0f), 1);
    // There is no stage below it, yet it stays at height 50: state 9 neither falls nor probes its
    // way to another position.
    step(*hidden);
    EXPECT_EQ(hidden->getPos(), ZeVector3(0.0f, 50.0f, 0.0f));
    request(*hidden, 2, 4);
    hidden->modeHandler2();
    EXPECT_TRUE(hidden->getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(hidden->isDrawEnable());
    EXPECT_TRUE(hidden->mStatus & uGharl::kStatusBusy);
    // The frame is set by hand to test both sides of the limit. At 59 the walker is still in state
    // 9; at 60 it passes to state 1 and stops being busy.
    hidden->getMotion(0).mFrame = 59.0f;
    hidden->modeHandler2();
    EXPECT_EQ(hidden->mScrAdjRno, 9u);
    hidden->getMotion(0).mFrame = 60.0f;
    hidden->modeHandler2();
    EXPECT_EQ(hidden->mScrAdjRno, 1u);
    EXPECT_FALSE(hidden->mStatus & uGharl::kStatusBusy);
}

// A walker that starts 5 above the floor is pulled onto it in a single step: state 0 becomes 1 and
// the jump is switched off.
TEST_F(Gh0BTest, threeFeetOnAFloorSettleAheadOfTheSideFeet) {
    SbcBuilder b;
    b.addPart();
    floorAt(b, 0.0f, -2000.0f, 2000.0f, -2000.0f, 2000.0f, kClimb);
    addStage(b);
    auto unit = walker(ZeVector3(0.0f, 5.0f, 0.0f));
    step(*unit);
    EXPECT_EQ(unit->mScrAdjRno, 1u);
    EXPECT_EQ(unit->mJump.mRno, u32(cJump::PhaseOff));
    const ZeVector3 mid = (unit->mPosLB + unit->mPosRB) * 0.5f;
    // The body's position is derived from the feet: it lies 100 along the facing from the midpoint
    // of mPosLB and mPosRB. Changing where the side feet land therefore moves the whole creature.
    EXPECT_NEAR(length(unit->getPos() - (mid + gh0BForwardOf(*unit) * 100.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(unit->getPos().y, 0.0f, 1e-2f);
    EXPECT_NEAR(dot(upOf(*unit), kUp), 1.0f, 1e-4f);

    // The classification holds while the fall timer runs.
    unit->mFallTimer = 5.0f;
    // At 900 the floor is far beyond a probe ray, which is 160 long, so the running timer alone
    // can keep the state at 1.
    unit->setPos(ZeVector3(0.0f, 900.0f, 0.0f));
    step(*unit);
    EXPECT_EQ(unit->mScrAdjRno, 1u);
}

TEST_F(Gh0BTest, aProbeHitFarFromTheFootMovesItFifteen) {
    struct Case {
        f32 mFloor;
        // 1 when the ray met a polygon, 0 when it met none.
        u32 mResult;
        f32 mFootY;
    };
    // The ray runs from the probe centre 130 above the foot to 30 past it.
    for (const Case& c :
         {Case{40.0f, 1, 15.0f}, Case{10.0f, 1, 10.0f}, Case{-20.0f, 1, -15.0f}, Case{-40.0f, 0, 0.0f}}) {
        SbcBuilder b;
        b.addPart();
        floorAt(b, c.mFloor, -2000.0f, 2000.0f, -2000.0f, 2000.0f, kClimb);
        addStage(b);
        auto unit = walker();
        ZeVector3 foot;
        // The foot follows the hit by at most 15 per call. A floor at 40 moves it to 15, one at 10
        // is reached in full, and one at -20 moves it to -15. At -40 the floor lies past the ray's
        // end at -30, so the result is 0 and the foot stays at 0.
        EXPECT_EQ(unit->probeFoot(ZeVector3(0.0f, 130.0f, 0.0f), foot), c.mResult) << c.mFloor;
        EXPECT_NEAR(foot.y, c.mFootY, 1e-3f) << c.mFloor;
    }
}

// There is no stage, so no foot finds anything. The walker is put in state 1 by hand to show the
// change from held to falling, and gravity is given a known downward value for the height check at
// the end.
TEST_F(Gh0BTest, noFootOnASurfaceFallsWithGravityAndTurnsUpright) {
    auto unit = walker(ZeVector3(0.0f, 500.0f, 0.0f));
    unit->mJump.mGravity = -2.0f;
    // A quaternion holds the half angle, so sin and cos of 0.5 make a turn of one radian about x,
    // roughly 57.3 degrees.
    unit->setQuat(ZeQuaternion(std::sin(0.5f), 0.0f, 0.0f, std::cos(0.5f)));  // tipped one radian
    unit->mScrAdjRno = 1;
    step(*unit);
    EXPECT_EQ(unit->mScrAdjRno, 0u);
    EXPECT_EQ(unit->mJump.mRno, u32(cJump::PhaseFall));
    // Measured after the first step, so the frame that changes the state is left out and the next
    // one is a plain falling frame.
    const f32 before = gh0BDegreesBetween(upOf(*unit), kUp);
    const f32 height = unit->getPos().y;
    step(*unit);
    EXPECT_NEAR(before - gh0BDegreesBetween(upOf(*unit), kUp), 20.0f, 0.5f) << "20 degrees a frame";
    EXPECT_LT(unit->getPos().y, height);
}

// Covers two ways from state 1 into state 13, in which the walker drops away from the surface and
// rights itself more slowly than in state 0: a polygon it cannot hold, and an edge turn that goes
// on too long.
TEST_F(Gh0BTest, aSlipperyPolygonOrSixtyFramesOfEdgeTurningMakeItFallAway) {
    SbcBuilder b;
    b.addPart();
    floorAt(b, 0.0f, -2000.0f, 2000.0f, -2000.0f, 2000.0f, kSlippery);
    addStage(b);
    auto unit = walker(ZeVector3(0.0f, 5.0f, 0.0f));
    unit->mScrAdjRno = 1;
    step(*unit);
    EXPECT_EQ(unit->mScrAdjRno, 13u);
    // 0.13962634 radians is 8 degrees. Entering state 13 replaces the usual 20 degrees a frame
    // with this, so the speed tells the two falls apart.
    EXPECT_FLOAT_EQ(unit->mFallRotSpd, 0.13962634f);
    EXPECT_EQ(unit->mJump.mRno, u32(cJump::PhaseFall));

    // Tipped and falling: it rights itself 8 degrees a frame and probes only once upright on the ground.
    auto tipped = walker(ZeVector3(0.0f, 300.0f, 0.0f));
    tipped->setQuat(ZeQuaternion(std::sin(0.5f), 0.0f, 0.0f, std::cos(0.5f)));
    tipped->mScrAdjRno = 13;
    tipped->mFallRotSpd = 0.13962634f;
    const f32 before = gh0BDegreesBetween(upOf(*tipped), kUp);
    step(*tipped);
    EXPECT_NEAR(before - gh0BDegreesBetween(upOf(*tipped), kUp), 8.0f, 0.5f);
    // After one step it is still tipped by about 49 degrees and high above the floor, so neither
    // condition for leaving the state is met.
    EXPECT_EQ(tipped->mScrAdjRno, 13u) << "still airborne";

    // The slippery floor is exchanged for a climbable one, so that the turning timer is the only
    // thing left that can make the next walker fall away.
    SbcBuilder climbable;
    climbable.addPart();
    floorAt(climbable, 0.0f, -2000.0f, 2000.0f, -2000.0f, 2000.0f, kClimb);
    addStage(climbable);
    auto edge = walker(ZeVector3(0.0f, 5.0f, 0.0f));
    edge->mScrAdjRno = 1;
    edge->mRotTimer = 60.0f;
    step(*edge);
    EXPECT_EQ(edge->mScrAdjRno, 13u);
    // The timer goes back to zero on the way out; left at 60 it would throw the walker off again
    // as soon as it was held.
    EXPECT_EQ(edge->mRotTimer, 0.0f);
}

// The floor ends at z = 100, and from there a face drops from height 0 to -1000, looking toward
// +z. The walker is never pushed: the edge state itself carries it round.
TEST_F(Gh0BTest, walkingOffALedgeTipsOverTheEdgeOntoTheLowerFace) {
    SbcBuilder b;
    b.addPart();
    floorAt(b, 0.0f, -2000.0f, 2000.0f, -2000.0f, 100.0f, kClimb);
    wallAt(b, 100.0f, -1000.0f, 0.0f, kClimb, false);
    addStage(b);
    auto unit = walker(ZeVector3(0.0f, 0.0f, 0.0f));
    unit->mScrAdjRno = 1;
    step(*unit);
    ASSERT_EQ(unit->mScrAdjRno, 2u) << "the front foot hangs over the edge";
    ZeVector3 forward = gh0BForwardOf(*unit);
    ZeVector3 mid = (unit->mPosLB + unit->mPosRB) * 0.5f;
    // One frame is compared with the one before it, in rotation and in the travel of the side
    // feet's midpoint. Both change together, which keeps the feet near the edge while the body
    // tips.
    step(*unit);
    EXPECT_NEAR(gh0BDegreesBetween(forward, gh0BForwardOf(*unit)), 5.0f, 1.0f) << "5 degrees a frame";
    EXPECT_LT(gh0BForwardOf(*unit).y, forward.y) << "tipping down";
    EXPECT_NEAR(length((unit->mPosLB + unit->mPosRB) * 0.5f - mid), 4.5f, 1.0f) << "4.5 a frame";
    // A quarter turn at 5 degrees a frame needs about 18 frames. The cap of 200 makes a walker
    // that never settles fail the check below instead of hanging the test.
    for (u32 f = 0; f < 200 && unit->mScrAdjRno != 1; ++f)
        step(*unit);
    EXPECT_EQ(unit->mScrAdjRno, 1u);
    EXPECT_GT(dot(upOf(*unit), ZeVector3(0.0f, 0.0f, 1.0f)), 0.9f) << "standing on the lower face";
}

// The stage is a corner: a floor up to z = 600, a wall 1000 high facing back at the walker, and a
// ceiling above the same area. Both inner corners have to be crossed without a fall.
TEST_F(Gh0BTest, itWalksUpAWallAndOntoTheCeiling) {
    SbcBuilder b;
    b.addPart();
    floorAt(b, 0.0f, -2000.0f, 2000.0f, -2000.0f, 600.0f, kClimb);
    wallAt(b, 600.0f, 0.0f, 1000.0f, kClimb, true);
    floorAt(b, 1000.0f, -2000.0f, 2000.0f, -2000.0f, 600.0f, kClimb, false);
    addStage(b);
    auto unit = walker(ZeVector3(0.0f, 0.0f, 0.0f));
    unit->mScrAdjRno = 1;
    bool wasOnWall = false;
    for (u32 f = 0; f < 600; ++f) {
        // 600 frames at 6 make 3600 units. About 600 go on the floor and 1000 on the wall, which
        // leaves some 2000 for the ceiling; that is 2600 deep, so the walk ends before its far
        // edge.
        unit->setPos(unit->getPos() + gh0BForwardOf(*unit) * 6.0f);
        step(*unit);
        ASSERT_NE(unit->mScrAdjRno, 0u) << "fell at frame " << f;
        ASSERT_NE(unit->mScrAdjRno, 13u) << "fell away at frame " << f;
        // Remembers the wall phase, which is over by the time the loop ends. On this wall the
        // body's up axis points to -z.
        wasOnWall = wasOnWall || dot(upOf(*unit), ZeVector3(0.0f, 0.0f, -1.0f)) > 0.95f;
    }
    EXPECT_TRUE(wasOnWall);
    EXPECT_LT(dot(upOf(*unit), kUp), -0.95f) << "hanging from the ceiling";
    EXPECT_NEAR(unit->getPos().y, 1000.0f, 20.0f);
}

TEST_F(Gh0BTest, turningOnTheSurfaceNeedsAllThreeFeet) {
    auto unit = walker();
    unit->mTargetPos = ZeVector3(1000.0f, 0.0f, 0.0f);
    const ZeQuaternion start = unit->getQuat();
    // In these states the call must refuse and leave the rotation untouched; state 1 is the one in
    // which turning is allowed.
    for (u32 state : {0u, 2u, 8u, 13u}) {
        unit->mScrAdjRno = state;
        EXPECT_FALSE(unit->turnOnSurface(72, false)) << state;
        EXPECT_EQ(unit->getQuat().w, start.w);
    }
    unit->mScrAdjRno = 1;
    u32 frames = 0;
    // A full circle is 4096 units, so the quarter turn to +x is 1024. Fourteen calls cover 14 * 72
    // = 1008 and return false; the fifteenth covers the last 16 and returns true, which leaves the
    // counter at 14.
    while (!unit->turnOnSurface(72, false) && frames < 100)
        ++frames;
    EXPECT_NEAR(dot(gh0BForwardOf(*unit), ZeVector3(1.0f, 0.0f, 0.0f)), 1.0f, 1e-3f);
    EXPECT_EQ(frames, 14u) << "1024 units at 72 a frame";
    // On a wall facing up it turns through world up toward the target.
    auto wall = walker();
    // A turn of -90 degrees about x: the facing goes from +z to +y and the up axis from +y to -z,
    // as for a walker clinging to a wall that faces -z.
    wall->setQuat(ZeQuaternion(-std::sin(kZePi / 4.0f), 0.0f, 0.0f, std::cos(kZePi / 4.0f)));
    wall->mScrAdjRno = 1;
    wall->mTargetPos = ZeVector3(500.0f, 0.0f, 2000.0f);
    for (u32 i = 0; i < 60 && !wall->turnOnSurface(72, false); ++i) {
    }
    // Asks once more after the loop: a finished turn must keep reporting that it is finished and
    // not swing past the target.
    EXPECT_TRUE(wall->turnOnSurface(72, false));
}

// The loop runs until the swelling asks for its follow-up action. The cap of 200 stops the test if
// that request never comes.
TEST_F(Gh0BTest, theSwellingPulsesNinetyFiveFramesThenBlasts) {
    auto unit = walker();
    request(*unit, 1, 4);
    u32 frames = 0;
    f32 peakLight = 0.0f;
    while (unit->mActReqNo == uCharacter::kNoAction && frames < 200) {
        // Cleared before each call, so the check below proves that the handler raises the swelling
        // bit anew on every frame. The damage filter reads that bit, so a frame without it would
        // let a hit do ordinary damage.
        unit->mMomentFlag = 0;
        unit->modeHandler1();
        ++frames;
        EXPECT_TRUE(unit->mMomentFlag & uGh0B::kMomentSwelling);
        peakLight = std::max(peakLight, unit->getLightMapScale().x);
    }
    // Three pulses of 30 and a last stretch of 5 make the 95 frames of the name. One step frame
    // before each of the four parts brings the total to 99.
    EXPECT_EQ(frames, 1u + 30u + 1u + 30u + 1u + 30u + 1u + 5u) << "the pulses and the step frames";
    // A request packs the mode into the low byte and the action into the high one. Here it is mode
    // 4 with action 130, the blast death.
    EXPECT_EQ(unit->mActReqNo, u16(4 | (130 << 8)));
    // This flag is what later makes the blast use record 1 of sBlast instead of record 0.
    EXPECT_TRUE(unit->mIsSelfDestruct);
    EXPECT_EQ(unit->mDmgRadiusOrg, 48.0f) << "no node 0";
    EXPECT_EQ(unit->mDmgOfsOrg, 54.0f);
}

// The three rotations stand for floor, wall and ceiling: none, a quarter turn and a half turn
// about x. Position and target stay the same, so a difference in the arc comes from the rotation
// alone.
TEST_F(Gh0BTest, theSpitIsLobbedFromACeiling) {
    struct Case {
        ZeQuaternion mQuat;
        f32 mLift;
    };
    const Case cases[] = {{ZeQuaternion::identity(), 0.0f},
                          {ZeQuaternion(std::sin(kZePi / 4.0f), 0.0f, 0.0f, std::cos(kZePi / 4.0f)), 0.0f},
                          {ZeQuaternion(1.0f, 0.0f, 0.0f, 0.0f), -0.5f}};
    f32 apex[3] = {};
    for (u32 i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        auto unit = walker();
        unit->setQuat(c.mQuat);
        unit->mControlStatus = uCharacter::ControlEnemy;
        unit->mTargetPos = ZeVector3(0.0f, 0.0f, 900.0f);
        unit->spitShell();
        auto* shot = zeCast<uShellModelB6>(sUnit::spInstance->getLine(kShellLine).getTop());
        ASSERT_NE(shot, nullptr);
        // The arc is sampled halfway between the shell's start and a point 100 above the target.
        apex[i] = shot->getArcHeight((shot->mStartPos + ZeVector3(0.0f, 100.0f, 900.0f)) * 0.5f);
        EXPECT_EQ(shot->mControlStatus, uCharacter::ControlEnemy);
        EXPECT_TRUE(shot->mStatus & 0x80000000u);
        // Empties the shell line, so that the top of the line in the next pass is the new shot and
        // not this one.
        takeEffects(kShellLine);
    }
    EXPECT_FLOAT_EQ(apex[0], apex[1]) << "a wall walker lobs as on the floor";
    EXPECT_LT(apex[2], apex[0]) << "from a ceiling the lob is flatter";
}

TEST_F(Gh0BTest, aTurnAroundWithTheTargetAlongTheBodyTurnsLeft) {
    auto unit = walker();
    // walker() runs no frame, so the world matrix has to be brought up to date by hand before the
    // handler relates the push to the body's axes.
    unit->updateWorldMatrix();
    unit->mObjAdj.mAdjVec = ZeVector3(0.0f, 0.0f, -1.0f);  // pushed from the front: the target is behind
    request(*unit, 2, 0);
    unit->modeHandler2();
    EXPECT_EQ(unit->mTimer0, 341);
    EXPECT_EQ(unit->getMotion(0).mMotionNo, 5u);
    // The direction to turn to is the push itself, which means the walker turns away from whatever
    // pushed it.
    EXPECT_EQ(unit->mTurnTgt, ZeVector3(0.0f, 0.0f, -1.0f));
    // A push from the right turns right; one from behind needs no turn.
    auto right = walker();
    right->updateWorldMatrix();
    right->mObjAdj.mAdjVec = ZeVector3(-1.0f, 0.0f, 0.2f);
    request(*right, 2, 0);
    right->modeHandler2();
    // 3755 is 4096 - 341, the same angle as in the first case but to the other side. A push
    // straight to the rear is the tie between the two, and it goes to 341.
    EXPECT_EQ(right->mTimer0, 3755);
    auto behind = walker();
    behind->updateWorldMatrix();
    behind->mObjAdj.mAdjVec = ZeVector3(0.0f, 0.0f, 1.0f);
    request(*behind, 2, 0);
    behind->modeHandler2();
    // mRno3 is the step inside an action. A push that already points along the facing skips the
    // turning step and goes straight to the walk.
    EXPECT_EQ(behind->mRno3, 2);
}

TEST_F(Gh0BTest, theTurnAroundsWalkPlaysAtTheBaseMotionSpeed) {
    struct Case {
        ZeVector3 mPush;
        bool mIsForcedPast;  // the target put behind the forward axis after the first step
    };
    for (const Case& c : {Case{{0.0f, 0.0f, -1.0f}, true}, Case{{0.0f, 0.0f, 1.0f}, false}}) {
        auto unit = walker();
        // A base speed other than 1 is needed to see the scaling: the turn plays at 2 * 1.5 = 3,
        // and the walk must return to plain 2. A walk that kept the turn's factor would still show
        // 3.
        unit->mBaseMotSpd = 2.0f;
        unit->updateWorldMatrix();
        unit->mObjAdj.mAdjVec = c.mPush;
        request(*unit, 2, 0);
        unit->modeHandler2();
        if (c.mIsForcedPast) {
            EXPECT_EQ(unit->getMotion(0).mSpeed, 3.0f) << "the turn steps at 1.5";
            // Moves the target by hand so that the next call ends the turn and starts the walk.
            // The second case reaches the same walk without turning, and both must arrive at the
            // same speed.
            unit->mTurnTgt = ZeVector3(-1.0f, 0.0f, 0.0f);
            unit->modeHandler2();
        }
        EXPECT_EQ(unit->mRno3, 2) << c.mPush.z;
        EXPECT_EQ(unit->getMotion(0).mMotionNo, 1u) << c.mPush.z;
        EXPECT_EQ(unit->getMotion(0).mSpeed, 2.0f) << c.mPush.z;
    }
}

TEST_F(Gh0BTest, aFlinchFromBehindLeansNotAtAll) {
    auto unit = walker();
    // The test owns this record and only lends it to the unit, so it is detached again before it
    // is deleted; the unit is destroyed later, at the end of the scope.
    auto* record = new cHit::DmgInfo;
    unit->mHit.mpDmgInfo = record;
    struct Case {
        ZeVector3 mDir;  // the hit's vector
        u16 mMotion;
        u16 mLayer1;
        f32 mLean;
    };
    for (const Case& c : {Case{{0.0f, 0.0f, 1.0f}, 99, 98, 0.0f}, Case{{0.0f, 0.0f, -1.0f}, 96, 97, 0.0f},
                          Case{{1.0f, 0.0f, 0.0f}, 96, 98, 1.0f}}) {
        record->Flag = true;
        record->DmgVec = c.mDir;
        // Masked to the range 0 to 4095, where 2048 is half a circle.
        const s32 b = unit->getAngleFromDir(c.mDir) & 0xFFF;
        request(*unit, 3, 1);
        unit->modeHandler3();
        EXPECT_EQ(unit->getMotion(0).mMotionNo, c.mMotion) << b;
        // The side of the hit picks the motion on layer 1: angles below 2048 give 97, and angles
        // from 2048 up give 98.
        EXPECT_EQ(unit->getMotion(1).mMotionNo, b < 2048 ? 97u : 98u) << b;
        // At exactly half a circle the hit lies on neither side, so a lean there would be
        // arbitrary; the table expects a blend of 0.
        if (b == 2048) {
            EXPECT_EQ(unit->getMotion(1).mMotionNo, c.mLayer1);
            EXPECT_EQ(unit->getMotion(1).mBlend, c.mLean);
        }
        EXPECT_TRUE(unit->mMomentFlag & (1u << 28));
    }
    unit->mHit.mpDmgInfo = nullptr;
    delete record;
}

// With the lava flag up, actions 0, 131 and 132 all run as action 7. Action 14 is the
// counter-example and must stay as it was requested.
TEST_F(Gh0BTest, lavaTurnsTheKnockBackDeathsIntoTheLavaDeath) {
    for (u8 action : {u8(0), u8(131), u8(132), u8(14)}) {
        auto unit = walker();
        unit->mUCharFlag0 |= uCharacter::Flag0Lava;
        request(*unit, 4, action);
        unit->modeHandler4();
        EXPECT_EQ(unit->mRno2, action == 14 ? 14 : 7) << int(action);
    }
}

TEST_F(Gh0BTest, theLavaRollTakesItsMotionAndLengthFromOneDraw) {
    bool isSeenOdd = false, isSeenEven = false;
    for (u32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        mpMain->reseed(seed);
        // Looks ahead in the random sequence and then rewinds it with the same seed, so the
        // expected motion and length can be worked out from the value the action will draw.
        const u32 r = mpMain->rand();
        const u32 next = mpMain->rand();
        mpMain->reseed(seed);
        // Created after the rewind, so building the walker must not draw a number either; one
        // extra draw anywhere would shift the sequence and fail the last check of the loop.
        auto unit = walker();
        request(*unit, 3, 7);
        unit->modeHandler3();
        EXPECT_EQ(unit->getMotion(0).mMotionNo, (r & 1) ? 101u : 100u) << seed;
        // One value serves twice: its lowest bit chooses the motion and its last decimal digit the
        // length, which runs from 10 to 19. For example, 37 is odd and gives motion 101 with a
        // length of 7 + 10 = 17.
        EXPECT_EQ(unit->mFTimer0, f32(r % 10 + 10)) << seed;
        EXPECT_EQ(mpMain->rand(), next) << "one value drawn, seed " << seed;
        (r & 1 ? isSeenOdd : isSeenEven) = true;
    }
    // Guards the test itself: if all eight seeds drew the same parity, one of the two motions
    // would go unchecked.
    EXPECT_TRUE(isSeenOdd && isSeenEven);
}

TEST_F(Gh0BTest, theKnockBackDeathLandsByTheFlightMotionsFrame) {
    for (f32 frame : {39.0f, 40.0f}) {
        auto unit = walker();
        request(*unit, 4, 0);
        // Jumps straight to the flight step and reports a landing by hand. The frame of the flight
        // motion at that moment picks the landing: 39 gives motion 104 and 40 gives 123, and
        // either way step 3 follows.
        unit->mRno3 = 2;
        unit->getMotion(0).mFrame = frame;
        unit->mScrAdj.mHitFlag = 1;
        unit->modeHandler4();
        EXPECT_EQ(unit->getMotion(0).mMotionNo, frame < 40.0f ? 104u : 123u) << frame;
        EXPECT_EQ(unit->mRno3, 3);
    }
}

TEST_F(Gh0BTest, theBurstThrowsTheVariantsShellAndTheBlasterBlasts) {
    struct Case {
        std::unique_ptr<uGh0B> mUnit;
        u32 mObject;  // the stage object's class id; 0 for none
    };
    Case cases[] = {{walker<uGh0B>(), uOm4006::kClassId},
                    {walker<uGh17>(), uOm401C::kClassId},
                    {walker<uGh97>(), uOm401C::kClassId},
                    {walker<uGh1C>(), 0}};
    for (Case& c : cases) {
        c.mUnit->setPos(ZeVector3(10.0f, 20.0f, 30.0f));
        c.mUnit->burstSpawn(ZeVector3(0.0f, 0.0f, 2.0f));
        std::vector<uCharacter*> made;
        for (u32 line : {kSpawnLine, kObjectLine}) {
            for (cUnit* u = sUnit::spInstance->getLine(line).getTop(); u; u = u->getNext()) {
                // Units from the earlier cases are still on these lines, so the new one is
                // recognised by its generator, the walker that burst.
                if (auto* ch = zeCast<uCharacter>(u); ch && ch->mpGenerator == c.mUnit.get())
                    made.push_back(ch);
            }
        }
        if (c.mObject == 0) {
            EXPECT_TRUE(made.empty());
            continue;
        }
        ASSERT_EQ(made.size(), 1u) << std::hex << c.mObject;
        EXPECT_EQ(made[0]->getClassInfo()->getId(), c.mObject);
        // The vector passed in has length 2 and the piece leaves at 18 along the same axis, so the
        // argument is not used unchanged as the speed.
        EXPECT_EQ(made[0]->mSpd, ZeVector3(0.0f, 0.0f, 18.0f));
        EXPECT_EQ(made[0]->getPos(), ZeVector3(10.0f, 20.0f, 30.0f));
    }
    // The blast: record 1 only after a completed swelling.
    for (bool isSelfDestruct : {false, true}) {
        auto unit = walker<uGh1C>();
        unit->mIsSelfDestruct = isSelfDestruct;
        request(*unit, 4, 130);
        unit->modeHandler4();
        auto* shot = zeCast<uShellEffectA3>(sUnit::spInstance->getLine(kShellLine).getTop());
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->getRow(), &uGh0B::sBlast[isSelfDestruct ? 1 : 0]);
        takeEffects(kShellLine);
        // The first call fired the shell; after six more the action is in step 3, the walker is
        // hidden, and the bit that lowers a nest's count is up.
        for (u32 f = 0; f < 6; ++f)
            unit->modeHandler4();
        EXPECT_FALSE(unit->getAttr() & cUnit::AttrTrans) << "the draw flag";
        EXPECT_TRUE(unit->isDrawEnable());
        EXPECT_EQ(unit->mRno3, 3);
        EXPECT_TRUE(unit->mMomentFlag & uGh0B::kMomentGone);
    }
}

TEST_F(Gh0BTest, everyUnitEndingDeathLowersItsNestsCountOnce) {
    // The nests are declared before the walkers that point to them, so they are destroyed after
    // them and the generator pointers stay valid throughout.
    auto nest = std::make_unique<uGh0E>();
    auto walkerNest = std::make_unique<uGh13>();
    nest->mGenerationNum = 3;
    walkerNest->mGenerationNum = 3;
    auto a = walker();
    auto b = walker<uGh17>();
    a->mpGenerator = nest.get();
    b->mpGenerator = walkerNest.get();
    for (uGh0B* unit : {static_cast<uGh0B*>(a.get()), static_cast<uGh0B*>(b.get())}) {
        // Three calls in a row: without the bit, with it, and with it cleared again. Only the
        // middle one may lower the count, so it goes from 3 to 2 and stays there.
        unit->updateCollision();
        unit->mMomentFlag |= uGh0B::kMomentGone;
        unit->updateCollision();
        unit->mMomentFlag = 0;
        unit->updateCollision();
    }
    EXPECT_EQ(nest->mGenerationNum, 2);
    EXPECT_EQ(walkerNest->mGenerationNum, 2);

    // The hang death flips, drops and becomes the fall death.
    auto hanging = walker();
    // Half a turn about x puts the up axis at -y, as for a walker on a ceiling.
    hanging->setQuat(ZeQuaternion(1.0f, 0.0f, 0.0f, 0.0f));
    hanging->setPos(ZeVector3(0.0f, 1000.0f, 0.0f));
    request(*hanging, 4, 129);
    hanging->modeHandler4();
    EXPECT_EQ(hanging->mScrAdjRno, 11u);
    // Sets the held state by hand in place of a surface. The next two calls turn the body upright,
    // put it in state 8 and ask for mode 4 with action 10.
    hanging->mScrAdjRno = 1;
    hanging->modeHandler4();
    hanging->modeHandler4();
    EXPECT_NEAR(dot(upOf(*hanging), kUp), 1.0f, 1e-4f) << "flipped upright";
    EXPECT_TRUE(hanging->mIsDieHang);
    EXPECT_EQ(hanging->mScrAdjRno, 8u);
    EXPECT_EQ(hanging->mActReqNo, u16(4 | (10 << 8)));
    // Landed dead, the fall death vanishes.
    request(*hanging, 4, 10);
    hanging->mStatus |= uCharacter::StatusDead;
    hanging->mScrAdj.mHitFlag = 1;
    hanging->modeHandler4();
    // Action 10 asks for action 15 once the walker is both dead and on the ground.
    EXPECT_EQ(hanging->mActReqNo, u16(4 | (15 << 8)));
}

TEST_F(Gh0BTest, theSharedRecordsAreEditedThroughThePages) {
    auto blaster = std::make_unique<uGh1C>();
    ZePropertyList list;
    blaster->registerProperties(list);
    std::string names;
    bool isOwn = false;
    ZeProperty* radius = nullptr;
    ZeProperty* life = nullptr;
    for (u32 i = 0; i < list.count(); ++i) {
        ZeProperty* p = list.at(i);
        const std::string name = p->getName();
        // Entries before the one called Gh0B come from the parents' pages and are left out, so a
        // change there does not disturb the expected list. The order of the remaining names is
        // part of the check.
        isOwn = isOwn || name == "Gh0B";
        if (isOwn && name != "PartsLife")
            names += name + ",";
        if (name == "Radius")
            radius = p;
        if (name == "LifeMax" && isOwn)
            life = p;
    }
    EXPECT_EQ(names,
              "Gh0B,GH0B PRIVATE,mTurnTgt,mTurnUp,mPosFT,mPosFB,mPosLT,mPosLB,mPosRT,mPosRB,mWallQuatOld,"
              "mWallQuatNew,mWallHokanTimer,mWallHokanTimerMax,mScrAdjRno,mFallTimer,mRotTimer,mAliveTimer,"
              "mDmgRadiusOrg,mDmgOfsOrg,mFallRotSpd,mIsDieHang,mIsDieJump,,Gh0B Param,LifeMax,EnergyMax,"
              "ShrinkPointMax,ShrinkPointRecover,BlownPointMax,BlownPointRecover,CoreDamageRatio,"
              "CoreShrinkRatio,CoreBlownRatio,,,GH1C Shell Param,Frame,Radius,Speed,Accel,,");
    ASSERT_NE(radius, nullptr);
    ASSERT_NE(life, nullptr);
    // The page hands out the address of shared static data, not of a copy in the unit. An edit
    // made through one walker's page thus reaches every walker that reads the same block.
    EXPECT_EQ(radius->getAddress(), &uGh0B::sBlast[0].mHitRadius) << "every walker's plain blast";
    EXPECT_EQ(life->getAddress(), &uGh0B::sParam.mLifeMax) << "the block the plain walkers share";
}

TEST_F(Gh0BTest, theVariantsHideTheirUnusedPartSet) {
    writeModel("model\\gh\\ghfe\\parts", 1);
    struct Case {
        std::unique_ptr<uGh0B> mUnit;
        // Fifteen parts in a row are hidden from here: 30 to 44, or 0 to 14. The loop below
        // samples both ends of each range, and part 20 lies outside both.
        u32 mHidden;  // the first hidden part
    };
    Case cases[] = {{std::make_unique<uGh0B>(), 30},
                    {std::make_unique<uGh8B>(), 0},
                    {std::make_unique<uGh17>(), 30},
                    {std::make_unique<uGh97>(), 0},
                    {std::make_unique<uGh1C>(), 30}};
    for (Case& c : cases) {
        // Everything is switched on first, so whatever is hidden afterwards was hidden by
        // initRoutine().
        c.mUnit->setPartsAll(true);
        c.mUnit->initRoutine();
        for (u32 part : {0u, 14u, 30u, 44u})
            EXPECT_EQ(c.mUnit->isPartsDisp(part), part < c.mHidden || part > c.mHidden + 14)
                << c.mUnit->getClassInfo()->getName() << " " << part;
        EXPECT_TRUE(c.mUnit->isPartsDisp(20));
    }
}

TEST_F(Gh0BTest, twoWalkersGoneInOneFrameGiveBackEverySet) {
    writeCommon();
    writeWalkerFiles("model\\gh\\gh0B\\gh0B", {0x78, 0x79, 0x7A, 0x5000058, 0x700000F, 0x9000002, 0x8000019,
                                               0x800001A, 0xA000003, 0xA000004, 0x5000119, 0x400013C});
    writeWalkerFiles("model\\gh\\gh17\\gh17",
                     {0xB1, 0xB2, 0x500011B, 0x02000003, 0x03000001});  // the last two: the spit
    writeModel("model\\gh\\gh0b\\om4006", 10);
    writeModel("model\\gh\\gh17\\om401c", 10);
    writeModel("model\\sh\\shaf\\shaf00", 1);
    writeSound("SH\\SH_B617\\SH_B617", 4);
    auto* a = place(new uGh0B);
    auto* b = place(new uGh17);
    frame();
    ASSERT_EQ(a->getState(), cUnit::StateAlive);
    ASSERT_EQ(b->getState(), cUnit::StateAlive);
    // The walkers load the sets of their burst pieces along with their own, although no piece has
    // been thrown yet.
    EXPECT_NE(uOm4006::sResMan.getItem(), nullptr);
    EXPECT_NE(uOm401C::sResMan.getItem(), nullptr);
    // Both walkers share one sound set, which is therefore counted twice. It must survive the
    // first removal and go with the second.
    EXPECT_EQ(uGharl::mResMan.getItem()->mLoadSoundNum[3], 2u);
    // No frame runs between the two removals, so each must give its sets back by itself without
    // relying on a later update.
    remove(a);
    remove(b);
    for (const cResMan* set :
         {&uGh0B::sResMan, &uGh17::sResMan, &uGharl::mResMan, &uOm4006::sResMan, &uOm401C::sResMan})
        EXPECT_EQ(set->getItem(), nullptr);
}

TEST_F(Gh0BTest, everyActionSurvivesAThinModelAndASlipperyStage) {
    // One joint, one hit and push-apart node, one motion, and no climbable polygon anywhere.
    writeCommon();
    writeWalkerFiles("model\\gh\\gh0B\\gh0B", {0x78, 0x79, 0x7A, 0x5000058, 0x700000F, 0x9000002, 0x8000019,
                                               0x800001A, 0xA000003, 0xA000004, 0x5000119, 0x400013C});
    // Written after the call above, so these small files replace the model and collision it has
    // just made. An action that reaches for a higher joint or node then has to cope with its
    // absence.
    writeModel("model\\gh\\gh0B\\gh0B", 1);
    writeCollision("collision\\gh\\gh0B\\gh0B", 1);
    writeModel("model\\gh\\gh0b\\om4006", 1);
    SbcBuilder b;
    b.addPart();
    floorAt(b, 0.0f, -2000.0f, 2000.0f, -2000.0f, 2000.0f, kSlippery);
    addStage(b);
    // An action may end with the walker leaving the line by itself. The pointer is therefore
    // looked up on the line before it is used again, both in the frame loop and ahead of remove().
    const auto isPlaced = [](const cUnit* unit) { return movesOnLine(kObjectLine, unit); };
    struct Pair {
        u8 mMode;
        u8 mAction;
    };
    const Pair pairs[] = {{0, 0},   {0, 1},   {0, 2},   {0, 17},  {0, 18},  {1, 0},   {1, 1},   {1, 2},
                          {1, 3},   {1, 4},   {2, 0},   {2, 1},   {2, 2},   {2, 3},   {2, 4},   {2, 5},
                          {2, 6},   {2, 7},   {2, 8},   {2, 9},   {3, 1},   {3, 2},   {3, 3},   {3, 7},
                          {3, 8},   {3, 128}, {4, 0},   {4, 7},   {4, 10},  {4, 14},  {4, 15},  {4, 128},
                          {4, 129}, {4, 130}, {4, 131}, {4, 132}, {1, 200}, {2, 200}, {3, 200}, {4, 200}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(testing::Message() << int(p.mMode) << "," << int(p.mAction));
        auto* unit = static_cast<uGh0B*>(place(new uGh0B));
        unit->setPos(ZeVector3(0.0f, 50.0f, 0.0f));
        frame();
        ASSERT_EQ(unit->getState(), cUnit::StateAlive);
        // Forced after the first frame, once the unit is alive and its files are loaded. The test
        // has no expectation about the outcome: running up to 120 frames without a crash is the
        // result.
        unit->requestActionForce(p.mMode, p.mAction);
        for (u32 f = 0; f < 120 && isPlaced(unit); ++f)
            frame();
        if (isPlaced(unit))
            remove(unit);
        takeEffects(kShellLine);
    }
}

TEST_F(Gh0BTest, aCoreHitFlashesAndSoundsOtherwiseTheCreatureHitDoes) {
    writeCommon();
    writeWalkerFiles("model\\gh\\gh0B\\gh0B", {0x78, 0x79, 0x7A, 0x5000058, 0x700000F, 0x9000002, 0x8000019,
                                               0x800001A, 0xA000003, 0xA000004, 0x5000119, 0x400013C});
    writeModel("model\\gh\\gh0b\\om4006", 1);
    writeEffects({30, 31, 32, 33, 40});
    auto* unit = static_cast<uGh0B*>(place(new uGh0B));
    frame();
    ASSERT_EQ(unit->getState(), cUnit::StateAlive);
    // Drops what the spawning frame produced, so the lists read below hold only what onHit() adds.
    takeEffects();
    takeSounds();
    // Builds a new tree of two nodes. The index matters: node 1 counts as the core and node 0 as
    // ordinary body.
    ASSERT_TRUE(unit->mHit.init(unit, 2, true));
    cHitTree::Node* nodes[2] = {};
    for (cHitTree::Node*& node : nodes) {
        node = unit->mHit.addNode(cHitTree::Node::TypeDamage, 0);
        ASSERT_NE(node, nullptr);
        node->mJnt0 = 0;
        node->mRadius = 20.0f;
        node->updateShape();
        // Fills in by hand what a real hit would have left: a point 100 in front of the body, a
        // direction and an attacking node, for which the node itself serves.
        node->getDmgParam()->mPos = unit->getPos() + ZeVector3(0.0f, 0.0f, 100.0f);
        node->getDmgParam()->mVec = ZeVector3(0.0f, 0.0f, 1.0f);
        node->getDmgParam()->mpAtckNode = node;
    }
    const rSoundRequest* common = unit->getCommonSeBank();
    ASSERT_NE(common, nullptr);
    unit->onHit(nodes[1]);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(40)});
    // Kinds 0 and 2 of the common table: kind 0 plays nothing, kind 2 is request 0.
    EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{{common, 0}}));
    unit->onHit(nodes[0]);
    const std::vector<std::string> body = takeEffects();
    ASSERT_EQ(body.size(), 1u);
    EXPECT_NE(body[0], effectFile(40));
    // Kinds 3 and 5: requests 4 and 7.
    EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{{common, 4}, {common, 7}}));
    // A null node must be accepted and give no effect.
    unit->onHit(nullptr);
    EXPECT_TRUE(takeEffects().empty());
}

TEST_F(Gh0BTest, theLeapTheSettleAndTheDropEndHeldOnTheSurface) {
    struct Case {
        u8 mMode, mAction;
        u32 mAirState;  // the surface state while the action runs
    };
    for (const Case& c : {Case{1, 1, 8}, Case{0, 18, 0}, Case{2, 6, 12}}) {
        SCOPED_TRACE(testing::Message() << int(c.mMode) << "," << int(c.mAction));
        auto unit = walker(ZeVector3(0.0f, 100.0f, 0.0f), 1);
        // Kind 1 starts hidden in state 9, so the state is reset here to show that the action
        // itself sets the one it needs.
        unit->mScrAdjRno = 0;
        request(*unit, c.mMode, c.mAction);
        const auto run = [&] {
            // Action 18 is called directly, while the other two go through the handler of their
            // mode.
            if (c.mMode == 0)
                unit->act18();
            else if (c.mMode == 1)
                unit->modeHandler1();
            else
                unit->modeHandler2();
        };
        run();
        EXPECT_EQ(unit->mScrAdjRno, c.mAirState);
        EXPECT_TRUE(unit->mStatus & uGharl::kStatusBusy);
        if (c.mAction == 6) {
            EXPECT_TRUE(unit->getAttr() & cUnit::AttrTrans) << "the drop shows a hidden walker";
            EXPECT_TRUE(unit->isDrawEnable());
            unit->mScrAdj.mHitFlag = 1;  // landed
            run();
            EXPECT_EQ(unit->getMotion(0).mMotionNo, 11u);
        }
        const ZeVector3 before = unit->getPos();
        run();
        if (c.mAction == 1) {
            EXPECT_NEAR(length(unit->getPos() - before), 80.0f, 1e-3f) << "80 a frame along the facing";
        }
        // Nothing plays the motion here, so its end is announced by hand. The next call must then
        // leave the walker held in state 1 and no longer busy.
        unit->getMotion(0).mState |= uModel::Motion::StateEndNear;
        run();
        EXPECT_EQ(unit->mScrAdjRno, 1u);
        EXPECT_FALSE(unit->mStatus & uGharl::kStatusBusy);
        if (c.mAction != 6) {
            EXPECT_EQ(unit->mJump.mRno, u32(cJump::PhaseOff));
        } else {
            EXPECT_TRUE(unit->mUCharFlag1 & uCharacter::Flag1Bit4);
        }
    }
}

TEST_F(Gh0BTest, theWalkerAndTheNestsStepOnTheGroundWithinTwoHundred) {
    constexpr u32 kEventDown = 1u << 3;
    writeEffects({0x4000039, 0x40000FD});
    SbcBuilder b;
    b.addPart();
    floorAt(b, 0.0f, -4000.0f, 4000.0f, -4000.0f, 4000.0f, 0x2000);
    // Done by hand because addStage() has no way to pass on the extra argument used in the next
    // line.
    mpMain->getCollision()->clearLists();
    ASSERT_NO_FATAL_FAILURE(addStageMesh(b, 3));
    const struct {
        const char* mpName;
        std::unique_ptr<uGharl> (*mMake)();
        u32 mEffect;
    } kCases[] = {
        {"the wall walker", [] { return std::unique_ptr<uGharl>(std::make_unique<uGh0B>()); }, 0x40000FD},
        {"the nest of model 0D", [] { return std::unique_ptr<uGharl>(std::make_unique<uGh0D>()); },
         0x4000039},
        {"the nest of model 0E", [] { return std::unique_ptr<uGharl>(std::make_unique<uGh0E>()); },
         0x4000039},
    };
    for (const auto& c : kCases) {
        for (const f32 height : {190.0f, 210.0f}) {
            SCOPED_TRACE(std::string(c.mpName) + " at " + std::to_string(height));
            const std::string model = "model\\gh\\step0b_" + std::to_string(int(height));
            // The model's single joint sits at the given height above a floor at 0, so that height
            // is the distance being tested. Of the two, 190 is below the limit of 200 and gives an
            // effect; 210 gives none. The height is in the file name, so each value gets its own
            // model.
            writeJointModel(model, {0xFF}, {ZeVector3(0.0f, height, 0.0f)});
            std::unique_ptr<uGharl> unit = c.mMake();
            ASSERT_TRUE(unit->loadModel(model.c_str()));
            unit->updateWorldMatrix();
            unit->mMotPrevSeqTri[1] = kEventDown;
            unit->downEffect();
            EXPECT_EQ(takeEffects(), height < 200.0f ? std::vector<std::string>{effectFile(c.mEffect)}
                                                     : std::vector<std::string>{});
        }
    }
}

TEST_F(Gh0BTest, noFrameOfTheAttachmentQueriesTheStageMoreThanItsBudget) {
    // Three probe rays with a retry each, one edge push, and the background sweep's capsule and ray.
    constexpr u32 kBudget = 3 * 2 + 1 + 2;
    const struct {
        const char* mpName;
        void (*mBuild)(SbcBuilder& b);
        f32 mPush;  // walked along the facing before each frame
    } kCases[] = {
        {"up a wall onto the ceiling",
         [](SbcBuilder& b) {
             floorAt(b, 0.0f, -2000.0f, 2000.0f, -2000.0f, 600.0f, kClimb);
             wallAt(b, 600.0f, 0.0f, 1000.0f, kClimb, true);
             floorAt(b, 1000.0f, -2000.0f, 2000.0f, -2000.0f, 600.0f, kClimb, false);
         },
         6.0f},
        {"over a ledge onto the lower face",
         [](SbcBuilder& b) {
             floorAt(b, 0.0f, -2000.0f, 2000.0f, -2000.0f, 100.0f, kClimb);
             wallAt(b, 100.0f, -1000.0f, 0.0f, kClimb, false);
         },
         0.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        SbcBuilder b;
        b.addPart();
        c.mBuild(b);
        addStage(b);
        auto unit = walker(ZeVector3(0.0f, 0.0f, 0.0f));
        unit->mScrAdjRno = 1;
        u32 most = 0;
        for (u32 f = 0; f < 300; ++f) {
            unit->setPos(unit->getPos() + gh0BForwardOf(*unit) * c.mPush);
            // Read before the step, because the step may change it. Frames that begin in state 8
            // or 13 are not attached to a surface, so the budget does not apply to them.
            const u32 state = unit->mScrAdjRno;
            const u32 before = colQueryNum();
            step(*unit);
            if (state == 8 || state == 13)
                continue;
            const u32 made = colQueryNum() - before;
            EXPECT_LE(made, kBudget) << "frame " << f << " in state " << state;
            most = std::max(most, made);
        }
        // Without a lower bound the test would also pass if the walker stopped probing altogether.
        EXPECT_GE(most, 3u) << "every held frame probes its three feet";
    }
}

// States 1, 8 and 12 let the motion's root move the body, while 0, 2 and 13 switch that off.
// Separately, two bits of the motion's sequence decide which nodes take part in hits and in
// pushing units apart.
TEST_F(Gh0BTest, eachFrameTheSurfaceStateDecidesRootMotionAndTheFreeBitsSwapTheNodeSets) {
    constexpr u32 kFree0 = 1u << 0, kFree1 = 1u << 1;
    struct Case {
        u32 mState;
        u32 mSeq;
        bool mIsRooted;  // the motion's root movement moves the body
    };
    for (const Case& c : {Case{1, 0, true}, Case{8, kFree1, true}, Case{12, kFree0, true},
                          Case{0, kFree0 | kFree1, false}, Case{2, 0, false}, Case{13, kFree1, false}}) {
        SCOPED_TRACE(testing::Message() << "state " << c.mState << " bits " << c.mSeq);
        auto unit = walker();
        // Seven hit nodes are needed because the highest index the swap touches is 6, and two push
        // nodes because it exchanges 0 and 1.
        ASSERT_TRUE(unit->mHit.init(unit.get(), 7, true));
        for (u32 n = 0; n < 7; ++n)
            ASSERT_NE(unit->mHit.addNode(cHitTree::Node::TypeDamage, 0), nullptr);
        ASSERT_TRUE(unit->mObjAdj.init(unit.get(), 2));
        for (u32 n = 0; n < 2; ++n)
            ASSERT_NE(unit->mObjAdj.addNode(0, 0), nullptr);
        unit->mScrAdjRno = c.mState;
        unit->mRno3 = 1;  // the idle motion already runs
        unit->mMotPrevSeq[0] = c.mSeq;
        const f32 alive = unit->mAliveTimer;
        unit->update();
        EXPECT_EQ((unit->getMotion(0).mAttr & uModel::Motion::AttrNoRoot) == 0, c.mIsRooted);
        // With the bit clear, nodes 0 and 6 are active; with it set, nodes 1, 3, 4 and 5 are. The
        // two groups are never active together.
        const bool isFree1 = (c.mSeq & kFree1) != 0;
        for (u32 n : {0u, 6u})
            EXPECT_EQ(unit->mHit.getNode(n)->mEntry, !isFree1) << "hit node " << n;
        for (u32 n : {1u, 3u, 4u, 5u})
            EXPECT_EQ(unit->mHit.getNode(n)->mEntry, isFree1) << "hit node " << n;
        const bool isFree0 = (c.mSeq & kFree0) != 0;
        EXPECT_EQ(unit->mObjAdj.getNode(0)->mEntry, !isFree0);
        EXPECT_EQ(unit->mObjAdj.getNode(1)->mEntry, isFree0);
        EXPECT_FLOAT_EQ(unit->mAliveTimer - alive, 1.0f) << "one tick at normal speed";
    }

    // Without every node of a set, that set is left as it is.
    auto thin = walker();
    // One node short in both trees. With the bits at zero a full set would switch nodes 1, 3, 4
    // and 5 off and push node 0 on, so the opposite starting values show that neither set was
    // touched.
    ASSERT_TRUE(thin->mHit.init(thin.get(), 6, true));
    for (u32 n = 0; n < 6; ++n)
        thin->mHit.addNode(cHitTree::Node::TypeDamage, 0)->mEntry = true;
    ASSERT_TRUE(thin->mObjAdj.init(thin.get(), 1));
    thin->mObjAdj.addNode(0, 0)->mEntry = false;
    thin->mMotPrevSeq[0] = 0;
    thin->update();
    for (u32 n = 0; n < 6; ++n)
        EXPECT_TRUE(thin->mHit.getNode(n)->mEntry) << n;
    EXPECT_FALSE(thin->mObjAdj.getNode(0)->mEntry);
}

TEST_F(Gh0BTest, theBodyEffectsBitStaysSetEveryFrameOfTheDissolveUntilItFallsAway) {
    auto unit = walker();
    // Mode 4, action 14 and step 0 are written directly, which puts the walker at the start of
    // that death without a request.
    unit->mRno1 = 4;
    unit->mRno2 = 14;
    unit->mRno3 = 0;
    unit->mStatus |= uCharacter::StatusDissolving;
    for (u32 frame = 0; frame < 3; ++frame) {
        // Cleared every frame, so the bit seen afterwards was set by this update and is not left
        // over from the one before.
        unit->mSynchroFlag = 0;
        unit->update();
        EXPECT_NE(unit->mSynchroFlag & 2u, 0u) << "frame " << frame;
    }
    // This status bit outranks the dissolve: with both set, the update no longer raises the effect
    // bit.
    unit->mStatus |= 1u << 1;
    unit->mSynchroFlag = 0;
    unit->update();
    EXPECT_EQ(unit->mSynchroFlag & 2u, 0u) << "fallen into an abyss";
}

}  // namespace
