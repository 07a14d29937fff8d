#include "uRg05.h"
#include "MechTestSupport.h"
#include "OmTestRig.h"
#include "ZeFullHeap.h"
#include "ZeProperty.h"
#include "aVelderGame.h"
#include "uRg20.h"
#include "uShellEffectA3.h"
#include "uShellModelB8.h"

#include <cmath>
#include <cstring>
#include <span>

namespace {

using U = uCharacter;

TEST_F(MechTest, LightAndCreatureMechsByIdWithTheirFilesRecordsAndPages) {
    // The fourth column is the number of effects. The file list gives its size in bytes at 4 for
    // each, so 12 effects have to read as 48.
    const MechRecordRow cases[] = {{uRg05::kClassId, 0x05, uRg05::files(), 12, "Rg05 Param"},
                                   {uRg55::kClassId, 0x55, uRg55::files(), 17, "Online"},
                                   {uRg20::kClassId, 0x20, uRg20::files(), 13, "Rg20 Param"}};
    for (const MechRecordRow& c : cases) {
        SCOPED_TRACE(int(c.model));
        std::unique_ptr<U> unit(U::createByClassId(c.id));
        ASSERT_NE(unit, nullptr);
        // A plain static_cast, because zeCast goes by the class records and answers null for the
        // creature body, as checked further down.
        auto* mech = static_cast<uRg05*>(unit.get());
        EXPECT_EQ(mech->mId, c.model);
        EXPECT_EQ(c.files.mEffectSize, c.effects * 4u);
        EXPECT_TRUE(hasEntry(*mech, c.page));
        EXPECT_TRUE(hasEntry(*mech, "mAccele"));
        EXPECT_FLOAT_EQ(mech->mLifeMax, 5000.0f);
        EXPECT_FLOAT_EQ(mech->mEnergyMax, 9999.0f);
        EXPECT_EQ(mech->getPartsLifeMax(0), 400);
        EXPECT_FLOAT_EQ(mech->mCharParam.mEnergyNmlDecTimerMax, 7.0f);
        EXPECT_EQ(mech->getWeaponJoint(0), 37);
        // Slot 4 has no joint on these mechs, and -1 says so.
        EXPECT_EQ(mech->getWeaponJoint(4), -1);
    }
    EXPECT_STREQ(uRg05::files().mpConstraint, "tool\\Havok\\Constraint\\rg05");
    EXPECT_EQ(uRg05::files().mpArchive, nullptr);
    EXPECT_STREQ(uRg20::files().mpModel, "model\\gh\\gh00\\gh00");
    EXPECT_STREQ(uRg20::files().mpCommonSound, "GH_COMMON\\GH_COMMON_00\\GH_COMMON_00");
    EXPECT_EQ(uRg20::files().mpConstraint, nullptr);
    // The creature body's record names the mech base as parent, so it is no light mech to a kind test.
    EXPECT_EQ(uRg20::sClassRecord.getParent(), &uRigant::sClassRecord);
    uRg20 creature;
    EXPECT_EQ(zeCast<uRg05>(static_cast<U*>(&creature)), nullptr);
    EXPECT_NE(zeCast<uRigant>(static_cast<U*>(&creature)), nullptr);
    // The light mech's display reset.
    uRg05 light;
    for (u32 bit : {21u, 22u, 23u, 36u, 37u, 38u})
        EXPECT_TRUE(light.isPartsDisp(bit)) << bit;
    for (u32 bit : {63u, 64u, 65u, 70u, 71u, 72u})
        EXPECT_FALSE(light.isPartsDisp(bit)) << bit;
    // The addictive game doubles the light mech's intervals but not the creature body's.
    sAreaManager::getInstance()->mGameMode = 4;
    // Fresh objects, because the interval is settled while a mech is built; one made before the
    // mode change would not show it.
    EXPECT_FLOAT_EQ(uRg05().mCharParam.mEnergyNmlDecTimerMax, 14.0f);
    EXPECT_FLOAT_EQ(uRg20().mCharParam.mEnergyNmlDecTimerMax, 7.0f);
}

TEST_F(MechTest, LightMechCoreHitsReachTheBodyOnlyWithTheAttackFlags) {
    struct Case {
        u32 node;
        u32 flags;
        bool broken;
        bool answer;
        s32 core;
    };
    // Node 13 is the core, part 0 with 400 life. An unbroken core loses the 100 whatever the
    // flags, and flag 1 or 2 also lets the hit through to the body. A broken core loses nothing
    // more and passes the hit on, as do nodes 12 and 3, which leave the core alone.
    const Case cases[] = {{13, 0, false, false, 300}, {13, 1, false, true, 300}, {13, 2, false, true, 300},
                          {13, 0, true, true, 400},   {12, 0, false, true, 400}, {3, 3, false, true, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "node " << c.node << " flags " << c.flags << " broken " << c.broken);
        uRg05 mech;
        if (c.broken)
            mech.setPartsBreak(0, true);
        EXPECT_EQ(mech.damagePartHook(c.node, 100, c.flags, 0), c.answer);
        EXPECT_EQ(mech.getPartsLife(0), c.core);
    }
    // A break request is dropped without a piece, an effect or a look.
    uRg05 mech;
    mech.mIsPartsBreakReq[0] = true;
    // A copy of all 128 display bits, since a break that changes no look can only be shown by
    // comparing each of them.
    bool shown[128];
    for (u32 bit = 0; bit < 128; ++bit)
        shown[bit] = mech.isPartsDisp(bit);
    mech.mSynchroFlag = 0;
    mech.breakParts();
    EXPECT_FALSE(mech.mIsPartsBreakReq[0]);
    EXPECT_EQ(mech.mSynchroFlag, 0u);
    for (u32 bit = 0; bit < 128; ++bit)
        EXPECT_EQ(mech.isPartsDisp(bit), shown[bit]) << bit;
    // Boarding repairs it.
    mech.setPartsBreak(0, true);
    mech.mIsPartsBreakEnd[0] = true;
    // Takes more than the 400 the core has, so the 400 found after onStartUp is a full reset and
    // not an amount added back.
    mech.damagePart(0, -1000);
    mech.onStartUp();
    EXPECT_FALSE(mech.isCoreBroken());
    EXPECT_EQ(mech.getPartsLife(0), 400);
}

TEST_F(MechTest, LightMechStartTurnSpeedsAndTheStageDetection) {
    struct Case {
        u8 control;
        u32 stage;
        s16 turn;
        s32 detection;
    };
    // The turn speed follows the control, 128 for the player and 16 for an enemy. The detection
    // range follows the stage: 0x125 widens it from 2700 to 6000.
    const Case cases[] = {{U::ControlPlayer, 0x124, 128, 2700},
                          {U::ControlEnemy, 0x124, 16, 2700},
                          {U::ControlEnemy, 0x125, 16, 6000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.control) << " stage " << c.stage);
        // The stage number sits above the low byte, so 0x125 is stored as 0x12500. Stage and
        // control are both written before init, which derives the two values from them.
        aVelderGame::mMissionStageNo = c.stage << 8;
        Unbound<uRg05> mech;
        mech.mControlStatus = c.control;
        mech.init();
        EXPECT_EQ(mech.mTurnSpeed, c.turn);
        EXPECT_EQ(mech.mCharParam.mDetectionRange, c.detection);
    }
}

TEST_F(MechTest, EmptyLightMechStopsOnlyItsZoomLoop) {
    uRg05 mech;
    // Both loops are marked as running, so the one that survives the update shows that only loop 1
    // was stopped.
    mech.mIsLoopSe[0] = mech.mIsLoopSe[1] = 1;
    mech.mEngine.mLevel = 600;
    mech.update();
    EXPECT_EQ(mech.mIsLoopSe[0], 1);
    EXPECT_EQ(mech.mIsLoopSe[1], 0);
    EXPECT_EQ(mech.mEngine.mLevel, 0);
    // Ridden, its piloted light bit is kept every frame outside the death mode.
    mech.mStatus |= uRigant::kStatusPiloted;
    mech.mSynchroFlag = 0;
    mech.keepPilotedEffects();
    // Exactly bit 1 and nothing else, unlike the eight-part mech, which keeps several lights.
    EXPECT_EQ(mech.mSynchroFlag, 2u);
}

TEST_F(MechTest, LightMechPilotFollowsTheWalkBlendOnly) {
    uRg05 mech;
    uRg05 pilot;
    mech.mRno0 = U::RoutineUpdate;
    mech.mRno1 = 0;
    mech.mRno2 = 1;
    mech.getMotion(0).mMotionNo = 17;
    mech.getMotion(0).mBlend = 0.25f;
    // Differs from the frame 3 given to the pilot below, so a copied frame would show.
    mech.getMotion(0).mFrame = 12.0f;
    mech.syncPilotMotion(&pilot);
    EXPECT_EQ(pilot.getMotion(0).mMotionNo, 2054);
    EXPECT_FLOAT_EQ(pilot.getMotion(0).mBlend, 0.25f);
    pilot.getMotion(0).mFrame = 3.0f;
    mech.syncPilotMotion(&pilot);
    EXPECT_FLOAT_EQ(pilot.getMotion(0).mFrame, 3.0f) << "the frame is the pilot's own";
    EXPECT_TRUE(nearVec(pilot.getPos(), ZeVector3(), 1e-6f));
    // Without a pilot the call has to return without touching anything.
    mech.syncPilotMotion(nullptr);
}

TEST_F(MechTest, LightMechKneelsOnTwoLayersAndStaysLockedUntilItsMotionEnds) {
    uRg05 mech;
    mech.mRideWaitType = 2;
    mech.mRno3 = 0;
    mech.actKneel();
    EXPECT_NE(mech.mStatus & uRigant::kStatusLocked, 0u);
    // The first call starts two motions, 115 on layer 2 and 114 on layer 0, and sets the lock.
    EXPECT_EQ(mech.getMotion(2).mMotionNo, 115);
    EXPECT_EQ(mech.getMotion(0).mMotionNo, 114);
    mech.actKneel();
    EXPECT_NE(mech.mStatus & uRigant::kStatusLocked, 0u) << "still kneeling";
    EXPECT_EQ(mech.mRideWaitType, 2);
    // Only the end bit of layer 0 is raised here, and that is enough to release the lock and clear
    // the ride-wait type.
    mech.getMotion(0).mState |= 1u;
    mech.actKneel();
    EXPECT_EQ(mech.mStatus & uRigant::kStatusLocked, 0u);
    EXPECT_EQ(mech.mRideWaitType, 0);
}

TEST_F(MechTest, CreatureBodyGlowsByItsLife) {
    struct Case {
        f32 ratio;
        f32 redBlue;
        f32 weight;
    };
    // The weight is 6 - 3 x the value passed in. Full life passes 0.4 and gives 4.8; half passes
    // 0.2 and gives 5.4; none gives 6. Red and blue are 63.75 at full life and already 0 at half,
    // so the glow turns pure green and stronger as life falls.
    const Case cases[] = {{1.0f, 63.75f, 4.8f}, {0.5f, 0.0f, 5.4f}, {0.25f, 0.0f, 5.7f}, {0.0f, 0.0f, 6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        uRg20 mech;
        mech.updateGlow(2, 0.4f * c.ratio);
        const uRg20::PartColor& colour = mech.mPartColor[2];
        EXPECT_NEAR(colour.r, c.redBlue, 1e-3f);
        EXPECT_FLOAT_EQ(colour.g, 255.0f);
        EXPECT_NEAR(colour.b, c.redBlue, 1e-3f);
        EXPECT_NEAR(colour.w, c.weight, 1e-5f);
        // Each record in use has its own bit, so record 2 alone gives 4.
        EXPECT_EQ(mech.mPartColorSet, 1u << 2);
    }
    // The frame glows records 1 to 4 by the life; a record in use scales its material.
    uRg20 mech;
    EXPECT_EQ(mech.mPartColor[0].w, 1.0f);
    mech.updateGlow(7, 0.4f);
    EXPECT_EQ(mech.mPartColorSet, 0u) << "no record past the table";
    // Full life, so that update gives the records the values of the first row above.
    mech.mLife = mech.mLifeMax;
    mech.update();
    // 0x1E is bits 1 to 4; record 0 stays unused.
    EXPECT_EQ(mech.mPartColorSet, 0x1Eu);
    const ZeVector3 scale = mech.getMaterialLightMapScale(2);
    // The scale is colour x weight / 255: 63.75 x 4.8 / 255 = 1.2 for red, and 4.8 for green at
    // 255. Record 0 is not in use, so its material keeps the plain light map scale.
    EXPECT_NEAR(scale.x, 63.75f * 4.8f / 255.0f, 1e-4f);
    EXPECT_NEAR(scale.y, 4.8f, 1e-4f);
    EXPECT_TRUE(nearVec(mech.getMaterialLightMapScale(0), mech.getLightMapScale(), 1e-6f));
}

/// Whether a waiting mech turned toward a target on its side.
template <class Mech>
bool waitTurnsToTheSide(u8 control, bool armShoot) {
    Mech mech;
    // Kind 0 on purpose: the light mech and the creature body hold their heading here too, while
    // the eight-part mech does so only for kind 3.
    mech.mKind = 0;
    mech.mControlStatus = control;
    mech.mTurnSpeed = 64;
    if (armShoot)
        mech.mStatus |= uRigant::kStatusArmShoot;
    // A quarter turn from the +z facing, far enough that any turn changes the measured angle.
    mech.mTargetPos = {1000.0f, 0.0f, 0.0f};
    const s32 before = mech.getSignedAngleTo(mech.mTargetPos);
    mech.mRno3 = 0;
    mech.actWait();
    return mech.getSignedAngleTo(mech.mTargetPos) != before;
}

TEST_F(MechTest, LightAndCreatureWaitingEnemiesKeepTheirHeadingInTheArmShootPose) {
    struct Case {
        u8 control;
        bool armShoot;
        bool turns;
    };
    // Only an enemy in the arm-shoot pose holds its heading; the player turns in the same pose. A
    // mech under no control does not turn even without the pose.
    const Case cases[] = {{U::ControlEnemy, true, false},
                          {U::ControlEnemy, false, true},
                          {U::ControlPlayer, true, true},
                          {U::ControlNone, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << int(c.control) << " arm shoot " << c.armShoot);
        EXPECT_EQ(waitTurnsToTheSide<uRg05>(c.control, c.armShoot), c.turns) << "light";
        EXPECT_EQ(waitTurnsToTheSide<uRg20>(c.control, c.armShoot), c.turns) << "creature";
    }
}

TEST_F(MechTest, CreatureBodyBacksAwayFromAWalkBehindIt) {
    struct Case {
        ZeVector3 move;
        bool backward;
    };
    for (const Case& c :
         {Case{ZeVector3(0.0f, 0.0f, 1.0f), false}, Case{ZeVector3(0.0f, 0.0f, -1.0f), true}}) {
        SCOPED_TRACE(c.backward);
        uRg20 mech;
        mech.mBaseMotSpd = 1.0f;
        mech.mTurnSpeed = 16;
        // The target stays behind the mech in both cases, so the walk direction alone decides
        // between forward and backward.
        mech.mTargetPos = ZeVector3(0.0f, 0.0f, -1000.0f);
        mech.mMoveVec = c.move;
        mech.mRno3 = 0;
        mech.actWalk();
        EXPECT_EQ(mech.getMotion(0).mMotionNo, 1);
        // Backing away plays the same walk motion 1 at negative speed; there is no motion of its
        // own for it.
        EXPECT_FLOAT_EQ(mech.getMotion(0).mSpeed, c.backward ? -1.0f : 1.0f);
        EXPECT_EQ(mech.mActionCategory, 2);
        EXPECT_EQ(mech.getDirAngle(), 0) << "the aim lies straight ahead either way";
    }
    // Just short of 1537 of 4096 from the facing the mech turns toward the walk; from there on it backs
    // away, turning toward the other side.
    const f32 units[] = {1530.0f, 1545.0f};
    s32 turns[2] = {};
    for (u32 i = 0; i < 2; ++i) {
        SCOPED_TRACE(units[i]);
        uRg20 mech;
        mech.mBaseMotSpd = 1.0f;
        mech.mTurnSpeed = 16;
        mech.mTargetPos = ZeVector3(0.0f, 0.0f, -1000.0f);
        const f32 a = units[i] * 6.2831855f / 4096.0f;
        mech.mMoveVec = ZeVector3(std::sin(a), 0.0f, std::cos(a));
        mech.mRno3 = 0;
        mech.actWalk();
        EXPECT_FLOAT_EQ(mech.getMotion(0).mSpeed, i == 0 ? 1.0f : -1.0f);
        // Folds the 0 to 4095 angle into -2048 to 2047 so that its sign tells the side: 4080
        // becomes -16, while 16 stays 16.
        turns[i] = ((s32(mech.getDirAngle()) + 2048) & 4095) - 2048;
        EXPECT_NE(turns[i], 0);
    }
    EXPECT_LT(turns[0] * turns[1], 0) << "they turn to opposite sides";
}

TEST_F(MechTest, CreatureBodyFiresItsShellFromJointElevenOnly) {
    uRg20 mech;
    // No model is loaded, so the mech has no joint 11. The request is used up all the same and
    // does not wait for a later frame.
    mech.mShotReq |= 1u;
    mech.update();
    EXPECT_EQ(mech.mShotReq & 1u, 0u);
    EXPECT_EQ(mech.mShotReq2 & 1u, 0u) << "no joint 11, no shell";
    EXPECT_EQ(sUnit::spInstance->getLine(17).getTop(), nullptr);
}

TEST_F(MechTest, CreatureBodyStompNodesTakeTheFirstAttackRecordAsTheirSequenceBitRises) {
    // The two sets share no node, so a bit that switched on the wrong foot would show in the off
    // list.
    constexpr u32 kBack[] = {21, 22, 23, 28, 27};
    constexpr u32 kFront[] = {18, 19, 20, 26, 25};
    struct Case {
        u32 bit;
        std::span<const u32> on;
        std::span<const u32> off;
    };
    const Case cases[] = {{8, kBack, kFront}, {9, kFront, kBack}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        uRg20 mech;
        // Room for 29 nodes, as the highest number used is 28.
        ASSERT_TRUE(mech.mHit.init(&mech, 29, true));
        for (u32 i = 0; i < 29; ++i)
            ASSERT_NE(mech.mHit.addNode(cHitTree::Node::TypeContact, cVelderTree::Node::ShapeSphere),
                      nullptr);
        mech.getMotion(0).mSequence[0] = 1u << c.bit;
        // With the previous word at 0 the bit counts as just risen, which is what gives the nodes
        // their attack record.
        mech.getMotion(0).mPrevSequence[0] = 0;
        mech.updateSeqHit();
        for (u32 n : c.on) {
            const cHitTree::Node* node = mech.mHit.getNode(n);
            EXPECT_TRUE(node->mEntry) << n;
            EXPECT_EQ(node->getAtckParam()->mParam.Point, 1000) << n;
            EXPECT_EQ(node->getAtckParam()->mParam.ShrinkPoint, 500) << n;
            EXPECT_EQ(node->getAtckParam()->mParam.HitStopTimer, 4) << n;
        }
        for (u32 n : c.off) {
            EXPECT_FALSE(mech.mHit.getNode(n)->mEntry) << n;
            // A node of the other set keeps 0 points, so the attack record went to the stomping
            // set only.
            EXPECT_EQ(mech.mHit.getNode(n)->getAtckParam()->mParam.Point, 0) << n;
        }
    }
}

TEST_F(MechTest, CreatureBodysTimedGettingOff) {
    uRg20 rider;
    rider.mStatus |= uRigant::kStatusPiloted;
    rider.mRideWaitType = 2;
    rider.mRno3 = 0;
    // This first call starts the timer at 10 and makes the mech boardable at once, while it is
    // still locked. It is not counted among the ten frames below.
    rider.actAlight();
    EXPECT_TRUE(rider.isBoardable());
    EXPECT_FLOAT_EQ(rider.mActTimer, 10.0f);
    u32 frames = 0;
    // The limit of 50 ends the test with a wrong count instead of a hang if the lock is never
    // released.
    while ((rider.mStatus & uRigant::kStatusLocked) && frames < 50) {
        rider.actAlight();
        ++frames;
    }
    EXPECT_EQ(frames, 10u);
    EXPECT_EQ(rider.mRideWaitType, 0);
}

TEST_F(MechTest, CreatureBodyJumpsAfterItsCrouchAndFallsOntoItsLandingMotion) {
    uRg20 mech;
    mech.mControlStatus = U::ControlPlayer;
    // A run speed the crouch has to set aside and give back at take-off.
    mech.mSpd = ZeVector3(0.0f, 0.0f, 12.0f);
    mech.mRno3 = 0;
    mech.actJump();
    EXPECT_EQ(mech.getMotion(0).mMotionNo, 54);
    EXPECT_NE(mech.mStatus & uRigant::kStatusLocked, 0u);
    EXPECT_FLOAT_EQ(mech.mSpd.z, 0.0f) << "crouching";
    // Take-off comes at frame 16 of the crouch motion. At 15 the action stays in step 1; at 16 it
    // changes to motion 12 and rises at 55.
    mech.getMotion(0).mFrame = 15.0f;
    mech.actJump();
    EXPECT_EQ(mech.mRno3, 1) << "before the take-off frame";
    mech.getMotion(0).mFrame = 16.0f;
    mech.actJump();
    EXPECT_EQ(mech.getMotion(0).mMotionNo, 12);
    EXPECT_EQ(mech.mJump.mRno, cJump::PhaseRise);
    EXPECT_FLOAT_EQ(mech.mJump.mSpd, 55.0f);
    EXPECT_FLOAT_EQ(mech.mSpd.z, 12.0f) << "the run speed comes back";
    // The landing is written by hand, as the jump itself is not run here. The next call stops the
    // run again and starts landing motion 14, whose end releases the lock.
    mech.mJump.mRno = cJump::PhaseGround;
    mech.actJump();
    EXPECT_EQ(mech.getMotion(0).mMotionNo, 14);
    EXPECT_FLOAT_EQ(mech.mSpd.z, 0.0f);
    mech.getMotion(0).mState |= 1u;
    mech.actJump();
    EXPECT_EQ(mech.mStatus & uRigant::kStatusLocked, 0u);

    uRg20 falling;
    falling.mRno3 = 0;
    falling.actFall();
    EXPECT_EQ(falling.getMotion(0).mMotionNo, 12);
    // A fall goes through the same phase as a jump but with speed 0, so nothing pushes the body up
    // first.
    EXPECT_EQ(falling.mJump.mRno, cJump::PhaseRise);
    EXPECT_FLOAT_EQ(falling.mJump.mSpd, 0.0f);
    falling.actFall();
    EXPECT_EQ(falling.mRno3, 1) << "still in the air";
    falling.mJump.mRno = cJump::PhaseGround;
    falling.actFall();
    EXPECT_EQ(falling.getMotion(0).mMotionNo, 14);
    falling.getMotion(0).mState |= 1u;
    falling.actFall();
    EXPECT_EQ(falling.mStatus & uRigant::kStatusLocked, 0u);
}

/// The creature body on the shared device: a model of 60 joints along x (joint j at 10 j).
class Rg20Test : public OmTestRig {
protected:
    static constexpr const char* kModel = "model\\rg\\rg20\\test";

    void SetUp() override {
        OmTestRig::SetUp();
        // One frame of game time per update.
        mpMain->setDelta(1.0f);
        writeModel(kModel, 60, false);
    }
    static std::vector<uShellEffectA3*> takeShocks() {
        std::vector<uShellEffectA3*> shocks;
        while (cUnit* unit = sUnit::spInstance->getLine(17).getTop()) {
            // Taken off the line before it is kept or deleted, so the line never holds a dead
            // unit, and the loop ends because the top changes with each pass.
            sUnit::spInstance->removeUnit(unit);
            if (auto* shock = zeCast<uShellEffectA3>(unit))
                shocks.push_back(shock);
            else
                delete unit;
        }
        return shocks;
    }
};

TEST_F(Rg20Test, StompShockOnlyOverGround) {
    for (const bool ground : {false, true}) {
        SCOPED_TRACE(ground);
        SbcBuilder builder;
        builder.addPart();
        // In the case without ground the floor lies 5000 up, far above the claw, so nothing is
        // under it.
        addFloor(builder, ground ? 0.0f : 5000.0f, 0.0f, 1000.0f, 0.0f, false,
                 0x400);  // a wall-and-floor kind
        StaticWorld world(builder);
        uRg20 mech;
        ASSERT_TRUE(mech.loadModel(kModel));
        mech.updateLocalMatrix();
        mech.updateWorldMatrix();
        mech.mControlStatus = U::ControlEnemy;
        // 0x3F sets bits 0 to 5, everything below the first stomp bit.
        mech.mMotPrevSeqTri[1] = 0x3F;
        mech.updateStompShock();
        EXPECT_TRUE(takeShocks().empty()) << "a trigger below 64 does nothing";
        mech.mMotPrevSeqTri[1] = 0x40;  // bit 6: the claw at joint 41
        mech.updateStompShock();
        std::vector<uShellEffectA3*> shocks = takeShocks();
        ASSERT_EQ(shocks.size(), ground ? 1u : 0u);
        for (uShellEffectA3* shock : shocks) {
            // Joint 41 lies at x 410, and the shock starts 50 above the floor at height 0.
            EXPECT_TRUE(nearVec(shock->getPos(), ZeVector3(410.0f, 50.0f, 0.0f), 1e-2f));
            EXPECT_EQ(shock->mControlStatus, U::ControlEnemy);
            delete shock;
        }
    }
}

TEST_F(Rg20Test, ShellAndStompShockWithoutRoomAreSkipped) {
    SbcBuilder builder;
    builder.addPart();
    addFloor(builder, 0.0f, 0.0f, 1000.0f, 0.0f, false, 0x400);
    StaticWorld world(builder);
    uRg20 mech;
    ASSERT_TRUE(mech.loadModel(kModel));
    mech.updateLocalMatrix();
    mech.updateWorldMatrix();
    mech.mControlStatus = U::ControlEnemy;
    mech.mShootTargetPos = ZeVector3(0.0f, 0.0f, 5000.0f);
    mech.mMotPrevSeqTri[1] = 0x40;
    {
        // Both heaps count as full only until the end of this block.
        ZeFullHeap units(ZeHeapSlot::Unit);
        ZeFullHeap effects(ZeHeapSlot::Effect);
        mech.fireShell();
        mech.updateStompShock();
    }
    EXPECT_EQ(sUnit::spInstance->getLine(17).getTop(), nullptr);
    // The trigger is still set, so the same call now makes its shock: the failed try used nothing
    // up.
    mech.updateStompShock();
    const std::vector<uShellEffectA3*> shocks = takeShocks();
    EXPECT_EQ(shocks.size(), 1u) << "with room";
    for (uShellEffectA3* shock : shocks)
        delete shock;
}

TEST_F(Rg20Test, ShellLeavesAlongJointElevenOnTheShotLine) {
    uRg20 mech;
    ASSERT_TRUE(mech.loadModel(kModel));
    mech.updateLocalMatrix();
    mech.updateWorldMatrix();
    mech.mControlStatus = U::ControlPlayer;
    mech.mShootTargetPos = ZeVector3(0.0f, 0.0f, 5000.0f);
    mech.fireShell();
    cUnit* unit = sUnit::spInstance->getLine(17).getTop();
    ASSERT_NE(unit, nullptr);
    auto* shell = zeCast<uShellModelB8>(unit);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->mShellType, 4) << "type 1 flies kind 4";
    EXPECT_EQ(shell->mGroup, U::GroupShell);
    EXPECT_EQ(shell->mId, uShellModelB8::kModelId);
    EXPECT_NE(shell->mStatus & (1u << 31), 0u);
    // Only the distance is checked: the shell starts 150 from joint 11, not at the joint itself.
    EXPECT_NEAR(length(shell->getPos() - ZeVector3(110.0f, 0.0f, 0.0f)), 150.0f, 1e-2f)
        << "joint 11 at x 110";
    // Raised because a shell really left; without joint 11 this bit stays 0.
    EXPECT_EQ(mech.mShotReq2 & 1u, 1u);
    // The direction keeps its full length of 5000 and has no x part. Measured from joint 11 it
    // would have x -110.
    EXPECT_TRUE(nearVec(mech.mShootTargetDir, ZeVector3(0.0f, 0.0f, 5000.0f), 1e-3f));
    // The line has to let go of the shell before it is deleted.
    sUnit::spInstance->removeUnit(unit);
    delete unit;
}

}  // namespace
