/*
 * Checks the giant drill mech by setting its state by hand, calling one of its steps and comparing
 * what that step leaves behind. The tests get a mech from make(), either on the 80-joint model
 * that SetUp() writes or with no model, in which case code that asks for a joint finds none. The
 * form in mMode, the controller mode in mRno1, the action in mRno2 and its step in mRno3 choose
 * the path, so they are set before the call. A floor or a local player exists just where a test
 * creates it, and TearDown() drops both before the base rig goes down.
 */
#include "uRg33.h"
#include "GameShared.h"
#include "MechTestSupport.h"
#include "OmTestRig.h"
#include "SbcBuilder.h"
#include "ZeFullHeap.h"
#include "ZeProperty.h"
#include "cPlayer.h"
#include "uCtrlPlayer.h"
#include "uShellEffect12.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using U = uCharacter;

/// The giant drill mech binding nothing, placed by hand.
struct Rig33 : Placed<uRg33> {
    // Lets a test copy the present world matrix into mPrevWorldMatrix, so that a later place()
    // counts as one frame of movement.
    const ZeMatrix& world() const { return getOwnWorldMatrix(); }
};

/// The giant drill mech on a model of 80 loose joints, a floor at y 0 and a local player's character.
class GiantDrillTest : public OmTestRig {
protected:
    static constexpr const char* kModel = "model\\rg\\rg33\\test";

    void SetUp() override {
        // The base set-up has to come first, since the next line already uses mpMain. A delta of 1
        // makes one update() count as one frame, which keeps the timers in the tests whole
        // numbers.
        OmTestRig::SetUp();
        mpMain->setDelta(1.0f);
        writeModel(kModel, 80, false);
    }
    void TearDown() override {
        dropLocal();
        // Resetting the world here destroys it while the base rig still stands. Left to the
        // fixture's destructor, it would outlive OmTestRig::TearDown().
        mpWorld.reset();
        OmTestRig::TearDown();
    }
    // The caller owns the mech. It is returned without init(), so a test that needs the start-up
    // values calls init() itself.
    std::unique_ptr<Rig33> make(bool jointed) {
        auto mech = std::make_unique<Rig33>();
        if (jointed) {
            // EXPECT rather than ASSERT, because the fatal macros can't be used in a function that
            // returns a value. After a failed load the mech is still returned, and the test goes
            // on without joints.
            EXPECT_TRUE(mech->loadModel(kModel));
        }
        return mech;
    }
    // Replaces mpWorld with one horizontal quad of 10000 by 10000 at y 0. The corners are ordered
    // so that the right-handed normal points up: the first edge runs along +z and the second along
    // +x, and their cross product is +y.
    void makeFloor() {
        SbcBuilder builder;
        builder.addPart();
        const f32 l = 5000.0f;
        builder.addQuad({-l, 0.0f, -l}, {-l, 0.0f, l}, {l, 0.0f, l}, {l, 0.0f, -l}, 0x400);
        mpWorld = std::make_unique<StaticWorld>(builder);
    }

    std::unique_ptr<StaticWorld> mpWorld;
};

// Pins the fixed answers of a newly made mech: its files, property order, damage scaling and foot
// effects. No frame is run, so nothing here depends on joints or on a world.
TEST_F(GiantDrillTest, RecordFilesPagesAndAnswers) {
    std::unique_ptr<uCharacter> unit;
    uRg33* mech = nullptr;
    // A fatal failure inside makeMech() ends just that helper. This wrapper ends the test too,
    // before the mech pointer is used.
    ASSERT_NO_FATAL_FAILURE(makeMech(uRg33::kClassId, 0x33, unit, mech));
    EXPECT_EQ(mech->mMode, uRg03::kModeStanding);
    EXPECT_FLOAT_EQ(mech->mModeKeepTimer, 1000000.0f);
    EXPECT_FLOAT_EQ(mech->getMoveSpeedRate(), 1.0f);
    EXPECT_FLOAT_EQ(mech->getMoveSpeedDecay(), 1.0f);
    const RigantModelFiles files = uRg33::files();
    EXPECT_EQ(files.mOtherNum, 6u);
    EXPECT_EQ(files.mEffectSize, 48u * 4u);
    // The effect table holds 48 rows of 4 bytes, so index 47 * 4 + 3 = 191 is its last byte. A row
    // too few or too many would fail here or in the size check above.
    EXPECT_EQ(files.mpEffects[47 * 4 + 3], 0x05) << "0x500014F last";
    EXPECT_STREQ(files.mpModel, "model\\rg\\rg33\\rg33");
    EXPECT_STREQ(files.mpMotion, "motion\\rg\\rg33\\rg33");
    EXPECT_STREQ(files.mpHit, "collision\\rg\\rg03\\rg03");
    EXPECT_STREQ(files.mpSound[0], "RG\\RG33\\RG_3300");
    ZePropertyList list;
    mech->registerProperties(list);
    const std::vector<std::string> names = entryNames(list);
    // Gives the index of a name, or names.size() when the list lacks it. That is why the first
    // lookup is asserted to be below the size before the index goes to list.at().
    const auto at = [&](const char* name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    ASSERT_LT(at("Rg33 State"), s64(names.size()));
    EXPECT_LT(at("Rg33 State"), at("Rg33 Param"));
    EXPECT_LT(at("Rg33 Param"), at("mIsCaterEfc"));
    // Also proves that both entries exist: if mIsCaterEfc were absent, the left side would be size
    // + 1, which no lookup can return.
    EXPECT_EQ(at("mIsCaterEfc") + 1, at("mIsAppearRise"));
    EXPECT_EQ(list.at(u32(at("Rg33 State")))->getFlags(), 6u);
    EXPECT_EQ(list.at(u32(at("Rg33 Param")))->getFlags(), 2u);

    // The same 10 points become 7 or 12 depending on the second argument, so the flag decides
    // whether the armour softens the hit or worsens it.
    EXPECT_EQ(mech->scaleArmourDamage(10, true), 7);
    EXPECT_EQ(mech->scaleArmourDamage(10, false), 12);
    EXPECT_EQ(mech->getCockpitJoint(), 25);
    EXPECT_EQ(mech->getShockEffectId(), 22u);
    EXPECT_EQ(mech->getPartsNum(), 6u);
    EXPECT_TRUE(mech->hasBossGauge() && mech->hasBodyHitTerrainCheck());
    EXPECT_FALSE(mech->canTurnToTarget());
    mech->setupHeelHeight();
    EXPECT_FLOAT_EQ(mech->mHeelHeight, 0.0f);
    // The foot effects by form, controller mode and action.
    const struct {
        // Rows two and three differ just in rno1: with form 1 and action 3 the effect is 0x400001A
        // under controller mode 1 but 0x400001D under mode 0. The turn step follows the form, 40
        // for form 0 and 20 for form 1.
        u8 mode, rno1, rno2;
        s32 foot;
        s16 turn;
    } feet[] = {{0, 0, 3, -1, 40},
                {1, 1, 3, 0x400001A, 20},
                {1, 0, 3, 0x400001D, 20},
                {1, 0, 10, 0x400001D, 20},
                {1, 0, 4, 0x400001A, 20}};
    for (const auto& c : feet) {
        mech->mMode = c.mode;
        mech->mRno1 = c.rno1;
        mech->mRno2 = c.rno2;
        EXPECT_EQ(mech->getFootEffectId(0), c.foot) << int(c.mode) << int(c.rno1) << int(c.rno2);
        EXPECT_EQ(mech->getMoveTurnStep(), c.turn);
    }
}

// Checks what init() sets up, then that one update() far below the ground changes the collision
// radius.
TEST_F(GiantDrillTest, StartScalesTheMechAndFreesJointTwentyFiveFromPosing) {
    auto mech = make(true);
    mech->init();
    EXPECT_FLOAT_EQ(mech->getScale().x, 2.7f);
    EXPECT_NE(mech->mUCharFlag1 & (1u << 14), 0u);
    EXPECT_EQ(mech->mScrAdj.mCollisionAttr & 0x4000u, 0u);
    EXPECT_NE(mech->mScrAdj.mCollisionAttr & 0x400u, 0u);
    EXPECT_FLOAT_EQ(mech->mScrAdj.mRadius, 560.0f);
    EXPECT_EQ(mech->mPathMeshNo, 1);
    EXPECT_FLOAT_EQ(mech->getDeathWait(), 100.0f);
    EXPECT_NE(mech->getJoint(25)->mAttr & 1u, 0u);
    // Joint 24 is the control: it shows that the attribute bit is set for joint 25 in particular
    // and not for its neighbour too.
    EXPECT_EQ(mech->getJoint(24)->mAttr & 1u, 0u);
    // Deep down the collision radius shrinks.
    mech->setPos(ZeVector3(0.0f, -14000.0f, 0.0f));
    // The radius is chosen again during the frame from the mech's height, so setPos() alone would
    // still leave 560. At y -14000 it drops to 400.
    mech->update();
    EXPECT_FLOAT_EQ(mech->mScrAdj.mRadius, 400.0f);
}

// The model has more joints than mJointMatrixCopy has room for. The copy loop therefore has to
// stop at kJointCopyNum and not at the joint count, or it would write over the members behind the
// array.
TEST_F(GiantDrillTest, EightyJointModelRunsAndOnlySeventyFourJointsAreCopied) {
    auto mech = make(true);
    ASSERT_EQ(mech->getJointNum(), 80u);
    // Each joint gets its own index as x, so a copy that is shifted or taken from the wrong joint
    // shows up as a wrong number.
    for (u32 i = 0; i < 80; ++i)
        mech->getJoints()[i].mWorldMat.setRow(3, ZeVector3(f32(i), 1.0f, 2.0f), 1.0f);
    // Taken before the copy as a guard: the byte compare below finds a write that ran past the
    // array into this matrix.
    const ZeMatrix before = mech->mPrevWorldMatrix;
    mech->afterTransform();
    for (u32 i = 0; i < uRg33::kJointCopyNum; ++i)
        EXPECT_FLOAT_EQ(mech->mJointMatrixCopy[i].translation().x, f32(i)) << i;
    EXPECT_EQ(std::memcmp(&before, &mech->mPrevWorldMatrix, sizeof(before)), 0) << "nothing past the copy";
    // From here on there is nothing to compare. Five full frames and the death explosion have to
    // run through on a model of 80 joints.
    mech->init();
    for (u32 frame = 0; frame < 5; ++frame)
        mech->update();
    mech->mMode = uRg03::kModeStanding;
    mech->requestDeathExplosion();
}

TEST_F(GiantDrillTest, CaterpillarRouteWalkDrivesAlongTheFacingAtItsRate) {
    auto mech = make(false);
    mech->mMode = uRg03::kModeCaterpillar;
    mech->place(ZeVector3(), 0.0f);
    mech->setMoveSpeedRate(0.5f);
    // The vector points along +x, yet the speed comes out along +z, the facing at angle 0. Just
    // the rate scales it: 0.5 gives 20 here, while the standing form at rate 1 gives 50 below.
    mech->applyWalkSpeed(ZeVector3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(nearVec(mech->mSpd, ZeVector3(0.0f, 0.0f, 20.0f), 1e-3f));
    // Through the route step toward a point a little to the side.
    mech->mRno2 = 112;
    // The point lies 300 to the side over a distance of 5000, but the speed stays straight along
    // the facing and doesn't bend toward it.
    mech->moveToward(ZeVector3(300.0f, 0.0f, 5000.0f), true, true);
    EXPECT_TRUE(nearVec(mech->mSpd, ZeVector3(0.0f, 0.0f, 20.0f), 1e-3f));
    mech->place(ZeVector3(), 0.0f);
    mech->mMode = uRg03::kModeStanding;
    mech->setMoveSpeedRate(1.0f);
    mech->applyWalkSpeed(ZeVector3());
    EXPECT_TRUE(nearVec(mech->mSpd, ZeVector3(0.0f, 0.0f, 50.0f), 1e-3f));
}

// Follows one reverse decision through its life: made when the point is new, kept while the point
// stays the same, and made again for another point.
TEST_F(GiantDrillTest, NewLegWithThePlayerBehindIsDrivenBackwardUntilThePointChanges) {
    auto mech = make(false);
    mech->mMode = uRg03::kModeCaterpillar;
    mech->setReverseWalkReq(1);
    mech->mRno2 = 112;
    // Facing away from the point ahead, the player behind the mech as seen from the point.
    mech->place(ZeVector3(), kPi);
    const ZeVector3 point(0.0f, 0.0f, 1000.0f);
    EXPECT_FALSE(mech->decideReverseWalk(point, true)) << "no local player's character";
    U player;
    player.setPos(ZeVector3(0.0f, 0.0f, -500.0f));
    ASSERT_NO_FATAL_FAILURE(makeLocal(&player));
    // The player now stands where a reverse would be chosen, so false can come just from the
    // second argument, which says that the point hasn't changed.
    EXPECT_FALSE(mech->decideReverseWalk(point, false)) << "the same point keeps the decision";
    mech->moveToward(point, true, true);
    EXPECT_TRUE(mech->isReverseWalk());
    EXPECT_TRUE(nearVec(*mech->getRoutePointOld(), ZeVector3(), 0.0f));
    EXPECT_TRUE(nearVec(*mech->getRoutePoint(), point, 0.0f));
    EXPECT_NEAR(mech->mSpd.z, 40.0f, 1e-3f) << "backward toward the point";
    // The player moves in front: the same point is still driven backward.
    player.setPos(ZeVector3(0.0f, 0.0f, 3000.0f));
    mech->moveToward(point, true, false);
    EXPECT_TRUE(mech->isReverseWalk());
    // A new point decides again.
    const ZeVector3 next(0.0f, 0.0f, 2000.0f);
    // The last argument is false here as well, so the new decision comes from comparing this point
    // with the stored one. The player at z 3000 is now beyond the point at 2000, and the mech
    // drives forward.
    mech->moveToward(next, true, false);
    EXPECT_FALSE(mech->isReverseWalk());
    EXPECT_TRUE(nearVec(*mech->getRoutePointOld(), point, 0.0f));
    // Standing, or without the think's request, never backward.
    for (const bool standing : {true, false}) {
        auto other = make(false);
        other->mMode = standing ? uRg03::kModeStanding : uRg03::kModeCaterpillar;
        other->setReverseWalkReq(standing ? 1 : 0);
        player.setPos(ZeVector3(0.0f, 0.0f, -500.0f));
        EXPECT_FALSE(other->decideReverseWalk(point, true)) << standing;
    }
}

// Covers a foot below the floor, one above it and one too deep to lift fully. The return value
// tells whether the foot was placed.
TEST_F(GiantDrillTest, AdjustFootOnlyLiftsTheBodyJointAndStaysWithinReachOfItsCopy) {
    makeFloor();
    auto mech = make(true);
    mech->mFootAdjust = true;
    mech->mHeelHeight = 0.0f;
    mech->place(ZeVector3(0.0f, 0.0f, 0.0f), 0.0f);
    const struct {
        f32 y;
        bool placed;
        f32 after;
    } cases[] = {{-50.0f, true, 0.0f}, {50.0f, false, 50.0f}, {-250.0f, true, -150.0f}};
    U::Joint& joint = mech->getJoints()[3];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        joint.mWorldMat = ZeMatrix::identity();
        joint.mWorldMat.setRow(3, ZeVector3(30.0f, c.y, 0.0f), 1.0f);
        // The reach is measured from this copy, so it has to match the joint before each call. A
        // copy left from the previous row would move the limit.
        mech->mJointMatrixCopy[3] = joint.mWorldMat;
        EXPECT_EQ(mech->adjustFoot(joint, ZeVector3()), c.placed);
        EXPECT_NEAR(joint.mWorldMat.translation().y, c.after, 1e-2f);
        EXPECT_NEAR(joint.mWorldMat.translation().x, 30.0f, 1e-3f);
    }
    mech->mFootAdjust = false;
    // Set beforehand so that the check below proves the call clears the bit even when foot
    // adjustment is off.
    joint.mAttr = U::Joint::AttrGrounded;
    EXPECT_FALSE(mech->adjustFoot(joint, ZeVector3()));
    EXPECT_EQ(joint.mAttr & U::Joint::AttrGrounded, 0u);
}

// The tread directions come from the difference between mPrevWorldMatrix and the present
// placement, not from the requested speed. In these rows 0 and 1 are the two directions, and equal
// values mean driving straight.
TEST_F(GiantDrillTest, TreadsFollowTheRealMovement) {
    const struct {
        const char* name;
        ZeVector3 moved;
        f32 turn;  // degrees
        bool pivotR;
        u8 dir0, dir1;
        f32 speed;
    } cases[] = {
        {"turn on the spot left", ZeVector3(1.0f, 0.0f, 0.0f), 1.0f, false, 0, 1, 0.9765625f},
        {"turn on the spot right", ZeVector3(), -1.0f, false, 1, 0, 0.9765625f},
        {"moved backward", ZeVector3(0.0f, 0.0f, -10.0f), 0.0f, false, 1, 1, 0.9765625f},
        {"moved forward", ZeVector3(2.0f, 0.0f, 10.0f), 5.0f, false, 0, 0, 0.9765625f},
        {"still", ZeVector3(1.0f, 0.0f, 1.0f), 0.1f, false, 7, 7, 0.0f},
        {"pivot", ZeVector3(0.0f, 0.0f, 20.0f), 0.0f, true, 1, 0, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mech = make(false);
        mech->mMode = uRg03::kModeCaterpillar;
        // 7 is neither direction, so finding it afterwards means that the call left the direction
        // alone.
        mech->mCaterRotDir[0] = mech->mCaterRotDir[1] = 7;
        mech->mCaterpillar.mLevel = 256;
        mech->place(ZeVector3(), 0.0f);
        // The order matters: the first placement is stored as the previous frame and the second
        // becomes the present one. Storing after the second would leave no movement to measure.
        mech->mPrevWorldMatrix = mech->world();
        mech->place(c.moved, c.turn * kPi / 180.0f);
        mech->mIsWaitR = c.pivotR;
        mech->updateCaterpillarRotation();
        EXPECT_EQ(mech->mCaterRotDir[0], c.dir0);
        EXPECT_EQ(mech->mCaterRotDir[1], c.dir1);
        EXPECT_FLOAT_EQ(mech->mCaterRotSpd[0], c.speed);
        EXPECT_FLOAT_EQ(mech->mCaterRotSpd[1], c.speed);
    }
    auto standing = make(false);
    standing->mCaterRotSpd[0] = 3.0f;
    standing->updateCaterpillarRotation();
    EXPECT_FLOAT_EQ(standing->mCaterRotSpd[0], 0.0f);
}

// One mech is carried through the whole sequence, since the subject is what mIsCaterEfc keeps from
// one call to the next.
TEST_F(GiantDrillTest, CaterpillarDustKeepsItsFlagThroughTheStandingForm) {
    auto mech = make(false);
    mech->mMode = uRg03::kModeCaterpillar;
    mech->mJump.mRno = cJump::PhaseGround;
    mech->mRno1 = 0;
    mech->mRno2 = 112;
    mech->updateCaterpillarDust();
    EXPECT_TRUE(mech->mIsCaterEfc);
    EXPECT_NE(mech->mSynchroFlag & 0x4000000u, 0u);
    mech->mMode = uRg03::kModeStanding;
    mech->mRno2 = 0;
    mech->updateCaterpillarDust();
    EXPECT_TRUE(mech->mIsCaterEfc) << "the standing form leaves it";
    mech->mMode = uRg03::kModeCaterpillar;
    mech->mRno2 = 113;
    // Cleared by hand to show that the synchro bit is raised again on a later frame, although
    // mIsCaterEfc is already true.
    mech->mSynchroFlag = 0;
    mech->updateCaterpillarDust();
    EXPECT_TRUE(mech->mIsCaterEfc);
    EXPECT_NE(mech->mSynchroFlag & 0x4000000u, 0u) << "only the bit again";
    mech->mRno2 = 3;
    mech->updateCaterpillarDust();
    EXPECT_FALSE(mech->mIsCaterEfc) << "no dust action";
    mech->mRno2 = 112;
    // Raises the flag again on the ground first. Without this call it would already be false from
    // the step before, and the fall would prove nothing.
    mech->updateCaterpillarDust();
    mech->mJump.mRno = cJump::PhaseFall;
    mech->updateCaterpillarDust();
    EXPECT_FALSE(mech->mIsCaterEfc) << "off the ground";
}

// mIsMoveAtckSe remembers whether the ram was on in the previous frame, and a sound belongs to its
// change. Ending the ram in the standing form still clears the flag but plays nothing.
TEST_F(GiantDrillTest, RamSoundsStartAndStopOnlyInTheCaterpillarForm) {
    rSoundRequest* bank = writeSound("RG\\RG33\\RG_3300", 70);
    const struct {
        const char* name;
        u8 mode;
        bool ramming, before;
        bool after;
        s32 sound;  // -1: none
    } cases[] = {{"ram starts", uRg03::kModeCaterpillar, true, false, true, 65},
                 {"ram ends", uRg03::kModeCaterpillar, false, true, false, 66},
                 {"ram ends standing", uRg03::kModeStanding, false, true, false, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mech = make(false);
        mech->mMode = c.mode;
        mech->mIsMoveAtckSe = c.before;
        // Empties the sound queue, so that what is read after update() belongs to this frame
        // alone.
        takeSounds();
        if (c.ramming) {
            // The route move arms the ram within the frame's actions.
            mech->mRno0 = U::RoutineUpdate;
            mech->mRno1 = 0;
            mech->mRno2 = 112;
            mech->mRno3 = 3;
        }
        mech->update();
        EXPECT_EQ(mech->mIsMoveAtckSe, c.after);
        std::vector<s32> played;
        for (const auto& [request, number] : takeSounds()) {
            if (request == bank)
                played.push_back(number);
        }
        EXPECT_EQ(played, c.sound < 0 ? std::vector<s32>{} : std::vector<s32>{c.sound});
    }
}

// With no route point to follow, action 112 skips to step 3 and action 113 to step 2. The ram flag
// is set in both cases, and for 112 the old speed is cleared as well.
TEST_F(GiantDrillTest, RouteStepWithoutARouteEndsInsteadOfMoving) {
    for (const u8 action : {u8(112), u8(113)}) {
        SCOPED_TRACE(int(action));
        auto mech = make(false);
        mech->mMode = uRg03::kModeCaterpillar;
        mech->place(ZeVector3(), 0.0f);
        mech->mGoalPos = ZeVector3(0.0f, 0.0f, 5000.0f);
        mech->mRno2 = action;
        mech->mRno3 = 1;  // the trace holds no point: it answers "no route"
        mech->mSpd = ZeVector3(1.0f, 2.0f, 3.0f);
        mech->actRouteMove();
        EXPECT_TRUE(mech->mIsMoveAtck);
        EXPECT_EQ(mech->mRno3, action == 112 ? 3 : 2);
        if (action == 112) {
            EXPECT_TRUE(nearVec(mech->mSpd, ZeVector3(), 0.0f));
        }
        EXPECT_EQ(mech->mMoveGait, uFighter::GaitNone) << "no step toward any point";
    }
    // Without a mesh and with a clear way: straight to the goal, then the end signal on arrival.
    auto mech = make(false);
    mech->mMode = uRg03::kModeCaterpillar;
    mech->place(ZeVector3(), 0.0f);
    mech->mGoalPos = ZeVector3(0.0f, 0.0f, 50.0f);
    mech->mRno2 = 118;
    // The three calls walk through the steps in order: the first locks the controller and goes to
    // step 2, the second finds the goal reached and goes to step 3, the third unlocks and raises
    // the end bit.
    mech->actRouteMove();
    EXPECT_EQ(mech->mRno3, 2);
    EXPECT_NE(mech->mStatus & uRigant::kStatusLocked, 0u);
    mech->actRouteMove();
    EXPECT_EQ(mech->mRno3, 3);
    mech->actRouteMove();
    EXPECT_EQ(mech->mStatus & uRigant::kStatusLocked, 0u);
    EXPECT_NE(mech->mUCharFlag0 & (1u << 21), 0u);
}

// The rows take away the joint and then the heap room. The interval, the request bit and the fire
// position are still written when no shell comes out.
TEST_F(GiantDrillTest, TwinVulcanFiresFromJointFortyOneAndSkipsAMissingJoint) {
    const struct {
        bool jointed;
        bool room;
        u32 shells;
    } cases[] = {{true, true, 2}, {false, true, 0}, {true, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "jointed " << c.jointed << ", room " << c.room);
        auto mech = make(c.jointed);
        if (c.jointed) {
            mech->getJoints()[41].mWorldMat = ZeMatrix::identity();
            mech->getJoints()[41].mWorldMat.setRow(3, ZeVector3(100.0f, 200.0f, 300.0f), 1.0f);
        }
        mech->mShootTargetPos = ZeVector3(0.0f, 0.0f, 9000.0f);
        {
            // Keeps the effect heap full just inside this block. The destructor frees it again at
            // the closing brace, before the shells are counted.
            std::optional<ZeFullHeap> full;
            if (!c.room)
                full.emplace(ZeHeapSlot::Effect);
            mech->runSubAction2();
        }
        u32 shells = 0;
        while (cUnit* unit = sUnit::spInstance->getLine(17).getTop()) {
            // Unlinked before deletion, since the loop asks the line for its top again and would
            // otherwise meet a deleted unit.
            sUnit::spInstance->removeUnit(unit);
            shells += zeCast<uShellEffect12>(unit) != nullptr;
            delete unit;
        }
        EXPECT_EQ(shells, c.shells);
        EXPECT_FLOAT_EQ(mech->mShootInterval[5], 5.0f);
        EXPECT_NE(mech->mShotReq2 & 4u, 0u);
        if (c.jointed) {
            // The muzzle lies at an offset of (-30, 12.5, -8) from joint 41, which gives 100 - 30
            // = 70 for x.
            EXPECT_TRUE(nearVec(mech->mShootFirePos[2], ZeVector3(70.0f, 212.5f, 292.0f), 1e-3f));
        }
    }
}

TEST_F(GiantDrillTest, AppearanceRisesBetweenItsEventsAndProbesTheGroundUnderJointTwentyOne) {
    for (const bool jointed : {false, true}) {
        SCOPED_TRACE(jointed);
        auto mech = make(jointed);
        mech->mRno2 = 147;
        mech->dispatchAction();
        EXPECT_EQ(mech->getMotion(0).mMotionNo, 128);
        EXPECT_NE(mech->mStatus & uRigant::kStatusLocked, 0u);
        EXPECT_EQ(mech->mActionCategory, 14);
        const struct {
            u32 raised;
            bool rise;
        } frames[] = {{0x1000, true}, {0, true}, {0x10F0, true}, {0x2000, false}, {0xC000, false}};
        // The frames build on each other: 0x1000 starts the rise, 0 keeps it, and 0x2000 or 0xC000
        // leaves it off. The synchro bit is cleared before each call because it has to be raised
        // anew on each rising frame.
        for (const auto& frame : frames) {
            mech->mMotPrevSeqTri[1] = frame.raised;
            mech->mSynchroFlag = 0;
            mech->dispatchAction();
            EXPECT_EQ(mech->mIsAppearRise, frame.rise) << frame.raised;
            EXPECT_EQ((mech->mSynchroFlag & 0x2000000u) != 0, frame.rise) << frame.raised;
        }
        // The start event and the end of the motion arrive in the same frame, and the end has to
        // win.
        mech->mMotPrevSeqTri[1] = 0x1000;
        mech->getMotion(0).mState |= U::Motion::StateEndNear;
        mech->dispatchAction();
        EXPECT_EQ(mech->mStatus & uRigant::kStatusLocked, 0u);
        EXPECT_FALSE(mech->mIsAppearRise) << "the end clears it";
    }
    // The probe: the floor under joint 21, or the joint itself over nothing.
    auto mech = make(true);
    mech->getJoints()[21].mWorldMat.setRow(3, ZeVector3(40.0f, 500.0f, 60.0f), 1.0f);
    EXPECT_TRUE(nearVec(mech->probeUnderJoint21(), ZeVector3(40.0f, 500.0f, 60.0f), 0.0f));
    makeFloor();
    EXPECT_TRUE(nearVec(mech->probeUnderJoint21(), ZeVector3(40.0f, 0.0f, 60.0f), 1e-2f));
}

// The load carries over from row to row, so their order counts: from 1, the enemy makes it 2 and
// the object 3, and the player then resets it to 0.
TEST_F(GiantDrillTest, DrillLoadCountsTheFirstLiveEnemyContact) {
    auto mech = make(false);
    ASSERT_TRUE(mech->mObjAdj.init(mech.get(), 2));
    for (u32 i = 0; i < 2; ++i)
        ASSERT_NE(mech->mObjAdj.addNode(0, 0), nullptr);
    U enemy;
    enemy.setState(cUnit::StateAlive);
    enemy.mControlStatus = 0;
    cObjAdjTree::Node* node = mech->mObjAdj.getNode(1);
    const struct {
        const char* name;
        u8 control;
        bool contact;
        f32 load;
    } cases[] = {{"enemy", 0, true, 2.0f},
                 {"object", 5, true, 3.0f},
                 {"player", 1, true, 0.0f},
                 {"no contact", 0, false, 0.0f}};
    mech->mDrillLoad = 1.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enemy.mControlStatus = c.control;
        // Drops the previous row's contact. After the last row the node therefore holds no pointer
        // to the local enemy, which is destroyed before the mech.
        node->clearContacts();
        if (c.contact)
            node->allocUnit()->mpOther = &enemy;
        mech->updateDrillLoad();
        EXPECT_FLOAT_EQ(mech->mDrillLoad, c.load);
    }
}

}  // namespace
