/*
 * Checks how uGh08 takes damage: which nodes lose wing pieces or pass a hit on, how the wings grow
 * back, how it falls, lies down and reacts to a hit, and which dust and wind requests its flight
 * makes. Each test builds its own creature, writes the step and flag fields and calls a hook or
 * handler directly. mMomentFlag holds the bits of the current frame, so tests clear it where old
 * bits would blur the next one, while mWingLife and mWingBreak last across frames.
 */
#include "GharlRig.h"
#include "uGh08.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A live creature with its parameter block, its wings whole.
std::unique_ptr<uGh08> makeGh08DamageCreature() {
    auto creature = std::make_unique<uGh08>();
    creature->setState(cUnit::StateAlive);
    creature->mGroup = uCharacter::GroupCreature;
    return creature;
}

/// A new frame for the one-break-per-frame rule.
void nextFrame(uGh08& creature) { creature.mMomentFlag = 0; }

}  // namespace

TEST(Gh08Damage, twoWingSegmentsHitInOneFrameLoseOnePieceAndTheSecondKeepsOneLife) {
    auto creature = makeGh08DamageCreature();
    // Node 26 is segment 1, which starts with 2 pieces, and node 27 is segment 2 with 4. The first
    // segment hit claims the frame: two hits take it from 2 to 1 to 0, while segment 2 stays at 4
    // and its part is left with a life of 1.
    EXPECT_TRUE(creature->damagePartHook(26, 500, 0, 0));
    EXPECT_EQ(creature->getBodyDamage(26, 500), 0) << "wing hits never reach the body";
    EXPECT_EQ(creature->mWingLife[1], 1);
    EXPECT_TRUE(creature->damagePartHook(27, 500, 0, 0));
    EXPECT_EQ(creature->mWingLife[2], 4) << "a second segment in the same frame keeps its piece";
    EXPECT_EQ(creature->getPartsLife(2), 1);
    EXPECT_TRUE(creature->damagePartHook(26, 500, 0, 0));
    EXPECT_EQ(creature->mWingLife[1], 0) << "the same segment may break again";
    EXPECT_TRUE(creature->mWingBreak[1]);
    EXPECT_FALSE(creature->mWingBreak[2]);
    // The claim is kept in mMomentFlag, so clearing that lets segment 2 lose a piece, 4 to 3. It
    // isn't marked broken while pieces remain.
    nextFrame(*creature);
    EXPECT_TRUE(creature->damagePartHook(27, 500, 0, 0));
    EXPECT_EQ(creature->mWingLife[2], 3);
    EXPECT_FALSE(creature->mWingBreak[2]);
}

TEST(Gh08Damage, aBareSegmentTheTackleAndTheRegrowthBreakNoPiece) {
    auto creature = makeGh08DamageCreature();
    creature->mWingLife[0] = 0;
    // A segment without pieces still answers true, but its life stays at 0 and no broken bit is
    // raised.
    EXPECT_TRUE(creature->damagePartHook(25, 500, 0, 0));
    EXPECT_EQ(creature->mWingLife[0], 0);
    EXPECT_FALSE(creature->mMomentFlag & uCharacter::MomentPartBroken) << "absorbed silently";
    // The tackle keeps the part whole and the hit goes on; the regrowth refuses it.
    for (u32 moment : {uGh08::kMomentKeepParts, 1u << 31}) {
        // Node 33 is segment 8 with a single piece, so any break would show at once. Both moments
        // save the piece, but the hook answers true for the tackle and false for bit 31, which the
        // regrowth raises.
        nextFrame(*creature);
        creature->mMomentFlag = moment;
        EXPECT_EQ(creature->damagePartHook(33, 500, 0, 0), moment == uGh08::kMomentKeepParts);
        EXPECT_EQ(creature->mWingLife[8], 1) << std::hex << moment;
    }
}

TEST(Gh08Damage, onlyTheCoreCostsLifeAndTheScriptedIndividualSparesItsWings) {
    struct Case {
        u32 mNode;
        bool mIsScripted;
        bool mIsKept;
        s32 mDamage;
    };
    // Filter and hook decide separately: node 3 keeps its 1000 in the filter, yet the hook turns
    // it down. With mUserWork[11] set, nodes 0 and 10 are let through with 1000 cut to 50, a
    // twentieth.
    const Case cases[] = {
        {0, false, true, 1000},   {2, false, true, 1000},   {3, false, false, 1000}, {19, false, false, 1000},
        {36, false, false, 1000}, {99, false, false, 1000}, {0, true, true, 50},     {10, true, true, 50},
        {20, true, false, 1000},  {35, true, false, 1000},
    };
    for (const Case& c : cases) {
        auto creature = makeGh08DamageCreature();
        creature->mUserWork[11] = c.mIsScripted ? 1 : 0;
        const cHitParam record;
        EXPECT_EQ(creature->filterDamageByNode(1000, c.mNode, record), c.mDamage) << c.mNode;
        EXPECT_EQ(creature->damagePartHook(c.mNode, 1000, 0, 0), c.mIsKept) << c.mNode;
        for (u32 i = 0; i < uGh08::kWingLifeNum; ++i)
            EXPECT_FALSE(creature->mWingBreak[i]);
        EXPECT_EQ(creature->mWingLife[0], 1);
    }
}

TEST(Gh08Damage, theRegrowthRestoresEverySegmentFortyFramesAfterItStarts) {
    auto creature = makeGh08DamageCreature();
    for (u32 i = 0; i < uGh08::kWingLifeNum; ++i) {
        creature->mWingLife[i] = 0;
        creature->mWingBreak[i] = true;
    }
    creature->mWingRecoverReq = true;
    creature->mRno1 = 2;
    creature->mRno2 = 1;
    creature->modeHandler2();
    EXPECT_FALSE(creature->mWingRecoverReq);
    EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
    // The starting call isn't counted. The next 39 must leave segment 7, the sample, bare and
    // raise bit 31 each time; the 40th refills all sixteen segments together.
    for (u32 frame = 1; frame < 40; ++frame) {
        creature->mMomentFlag = 0;
        creature->modeHandler2();
        ASSERT_EQ(creature->mWingLife[7], 0) << frame;
        EXPECT_NE(creature->mMomentFlag & (1u << 31), 0u);
    }
    creature->modeHandler2();
    const s32 pieces[uGh08::kWingLifeNum] = {1, 2, 4, 1, 2, 4, 3, 4, 1, 2, 4, 1, 2, 4, 3, 4};
    for (u32 i = 0; i < uGh08::kWingLifeNum; ++i) {
        EXPECT_EQ(creature->mWingLife[i], pieces[i]) << i;
        EXPECT_FALSE(creature->mWingBreak[i]) << i;
    }
}

TEST(Gh08Damage, aFallDeathDropsStraightDownWithoutATargetAndDriftsTowardOne) {
    TestGharl target;
    target.setPos(ZeVector3(900.0f, -3000.0f, 1800.0f));
    for (bool hasTarget : {false, true}) {
        SCOPED_TRACE(hasTarget ? "target" : "no target");
        auto creature = makeGh08DamageCreature();
        creature->mpTarget = hasTarget ? &target : nullptr;
        creature->mTargetPos = ZeVector3(-4500.0f, 0.0f, 9000.0f);  // stale: the drift reads the target
        creature->mRno1 = uCharacter::ModeDie;
        creature->mRno2 = 0;
        u32 frames = 0;
        while (creature->mRno3 < 3) {
            // The test sets the motion's frame itself: 0 up to step 2, then 80 so that the fall
            // can begin.
            creature->getMotion(0).mFrame = creature->mRno3 == 2 ? 80.0f : 0.0f;
            creature->modeHandler4();
            ASSERT_LE(++frames, 60u);
        }
        EXPECT_TRUE(creature->mIsFallDie);
        EXPECT_EQ(creature->mJump.mRno, u32(cJump::PhaseFall));
        // The drift is the level offset to the target divided by 90: 900 / 90 = 10 and 1800 / 90 =
        // 20, with the height left out. The stale mTargetPos would have given (-50, 0, 100).
        EXPECT_EQ(creature->mSpd, hasTarget ? ZeVector3(10.0f, 0.0f, 20.0f) : ZeVector3());
    }
}

TEST(Gh08Damage, theDownActionTicksTheTimerThenRisesToTheFlyingHeight) {
    auto creature = makeGh08DamageCreature();
    creature->mDownTimer = 3.0f;
    creature->setPos(ZeVector3(0.0f, 100.0f, 0.0f));
    creature->actDown();
    EXPECT_EQ(creature->mRno3, 1);
    EXPECT_NE(creature->mMomentFlag & (1u << 27), 0u);
    u32 frames = 1;
    while (creature->mRno3 < 3) {
        creature->actDown();
        ASSERT_LE(++frames, 10u);
    }
    EXPECT_EQ(creature->mDownTimer, 0.0f);
    EXPECT_EQ(creature->mJump.mRno, u32(cJump::PhaseOff));
    // The end of the motion is set by hand, and two more calls finish the rise. The recovery
    // request this leaves is the one modeHandler2 clears when it starts the regrowth.
    creature->getMotion(0).mState = uModel::Motion::StateEndNear;
    creature->actDown();
    creature->actDown();
    EXPECT_EQ(creature->mRno3, 5);
    EXPECT_FLOAT_EQ(creature->getPos().y, 1965.5f);
    EXPECT_TRUE(creature->mWingRecoverReq);
    EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
}

TEST(Gh08Damage, theShrinkPointsCountTenfoldWhileDown) {
    auto creature = makeGh08DamageCreature();
    const cHitParam record;
    EXPECT_EQ(creature->filterShrink(500, 0, record), 500);
    creature->mDownTimer = 1.0f;
    EXPECT_EQ(creature->filterShrink(500, 0, record), 5000);
    // 30000 * 10 = 300000 is held at 32767, the largest signed 16-bit value, instead of wrapping.
    EXPECT_EQ(creature->filterShrink(30000, 0, record), 32767);
}

TEST(Gh08Downdraft, noDustOrWindAtRestDuringFallsOrWithoutGroundBelow) {
    struct Case {
        u32 mFlyState;
        u32 mMoment;
        u32 mRequested;  // the bits asked for before the ground probes
    };
    // The mask 0x36 used below covers bits 1, 2, 4 and 5. Hovering asks for bit 1, or bit 5 while
    // flapping; moving asks for bit 2, or bit 4 while flapping. Bits 25 to 27 each cancel the
    // request, and 27 is the one actDown raises.
    const Case cases[] = {
        {uGh08::Fly::StateIdle, uGh08::kMomentFlapping, 0},
        {uGh08::Fly::StateHover, 0, 1u << 1},
        {uGh08::Fly::StateHover, uGh08::kMomentFlapping, 1u << 5},
        {uGh08::Fly::StateMove, 0, 1u << 2},
        {uGh08::Fly::StateMove, uGh08::kMomentFlapping, 1u << 4},
        {uGh08::Fly::StateMove, uGh08::kMomentFlapping | (1u << 25), 0},
        {uGh08::Fly::StateMove, uGh08::kMomentFlapping | (1u << 26), 0},
        {uGh08::Fly::StateMove, uGh08::kMomentFlapping | (1u << 27), 0},
        {uGh08::Fly::StateMove, uGh08::kMomentFlapping | uGh08::kMomentNoDowndraft, 0},
    };
    for (const Case& c : cases) {
        auto creature = makeGh08DamageCreature();
        creature->mFly.mRno = c.mFlyState;
        creature->mMomentFlag = c.mMoment;
        creature->mGroundWindTimer = 2.0f;  // not a dust frame: the requests stand
        creature->updateDowndraft();
        EXPECT_EQ(creature->mSynchroFlag & 0x36u, c.mRequested)
            << c.mFlyState << " " << std::hex << c.mMoment;
        EXPECT_NE(creature->mMomentFlag & uGh08::kMomentNoHitStop, 0u);
        // Requests of the first call are wiped so that only the second is judged. Its timer of 0.5
        // less one frame is -0.5, and adding 3 gives the 2.5 expected, so the remainder carries
        // over.
        creature->mSynchroFlag = 0;
        creature->mGroundWindTimer = 0.5f;  // a dust frame without ground below drops every request
        creature->updateDowndraft();
        EXPECT_EQ(creature->mSynchroFlag & 0x36u, 0u) << c.mFlyState << " " << std::hex << c.mMoment;
        EXPECT_FLOAT_EQ(creature->mGroundWindTimer, 2.5f);
    }
}

TEST(Gh08Damage, aHitReactionBlendsByTheHitsDirectionAndWithoutARecordPlaysTheFrontMotionOnly) {
    struct Case {
        const char* mName;
        u8 mAction;
        bool mHasRecord;
        ZeVector3 mDir;  // the hit's direction of travel
        u32 mLayer0;
        u32 mLayer1;  // 0: layer 1 left alone
        f32 mWeight;
    };
    // Layer 0 takes front or back (96, 97) and layer 1 a side (98, 99); action 2 uses the same set
    // 5 higher. The weight is the sideways share: 0 for a hit along z, 1 for a hit along x.
    const Case cases[] = {
        {"no record", 1, false, {0.0f, 0.0f, 1.0f}, 96, 0, 0.0f},
        {"no record, action 2", 2, false, {0.0f, 0.0f, 1.0f}, 101, 0, 0.0f},
        {"from the front", 1, true, {0.0f, 0.0f, -1.0f}, 96, 99, 0.0f},
        {"from behind", 1, true, {0.0f, 0.0f, 1.0f}, 97, 98, 0.0f},
        {"from behind, action 2", 2, true, {0.0f, 0.0f, 1.0f}, 102, 103, 0.0f},
        {"from the left", 1, true, {1.0f, 0.0f, 0.0f}, 96, 98, 1.0f},
        {"from the right, action 2", 2, true, {-1.0f, 0.0f, 0.0f}, 102, 104, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        auto creature = makeGh08DamageCreature();
        ASSERT_TRUE(creature->mHit.init(creature.get(), 1, true));
        ASSERT_NE(creature->mHit.mpDmgInfo, nullptr);
        creature->mHit.mpDmgInfo->Flag = c.mHasRecord;
        creature->mHit.mpDmgInfo->DmgVec = c.mDir;
        // Layer 1 is noted before the handler runs, so the cases without a record can prove that
        // it was left untouched.
        const u32 layer1 = creature->getMotion(1).getMotionNo();
        const f32 weight1 = creature->getMotion(1).mBlend;
        creature->mRno1 = 3;
        creature->mRno2 = c.mAction;
        creature->mRno3 = 0;
        creature->modeHandler3();
        EXPECT_EQ(creature->mRno3, 1u);
        EXPECT_EQ(creature->getMotion(0).getMotionNo(), c.mLayer0);
        EXPECT_EQ(creature->getMotion(1).getMotionNo(), c.mLayer1 ? c.mLayer1 : layer1);
        EXPECT_NEAR(creature->getMotion(1).mBlend, c.mLayer1 ? c.mWeight : weight1, 1.0e-4f);
    }
}
