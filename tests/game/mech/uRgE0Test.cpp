/*
 * Drives a uRgE0 turret through its routines frame by frame and reads back its status bits,
 * routine counters, turning-sound flag and part records. Most cases get their unit from cannon(),
 * which settles control status and rest direction first, since turning limits, turn speed and the
 * busy bit depend on who controls the turret. A case then sets up targets and counters by hand and
 * calls a routine directly or through dispatchAction(). mRno3 is set to zero before such a run so
 * that the routine begins at its first step; later calls continue from the state the previous one
 * left.
 */
#include "uRgE0.h"
#include "MechTestSupport.h"
#include "OmTestRig.h"
#include "cThink.h"

#include <cmath>

namespace {

using U = uCharacter;
using Motion = uModel::Motion;

/// A cannon placed facing +z, turned by `yaw` (12-bit units) about the vertical axis.
std::unique_ptr<uRgE0> cannon(u8 control, s32 yaw) {
    std::unique_ptr<uRgE0> unit(new uRgE0);
    unit->mControlStatus = control;
    // The rest direction stays at identity while setAngle() turns just the current orientation, so
    // `yaw` is also the angle away from the centre of the arc.
    unit->mInitQuat = ZeQuaternion::identity();
    // 4096 units make a full turn, so a yaw of 1024 becomes 1024 * 6.2831855 / 4096 = 1.5708
    // radians, a quarter turn.
    unit->setAngle(ZeVector3(0.0f, f32(yaw) * 6.2831855f / 4096.0f, 0.0f));
    return unit;
}

// A point one unit ahead along the world +z axis, not along the unit's own facing. It stays put
// when the unit turns, so the angle to it tells how far the turret has left its rest direction.
ZeVector3 placementPoint(const uRgE0& unit) { return unit.getPos() + ZeVector3(0.0f, 0.0f, 1.0f); }

// The held cases check the size of the angle and its sign, because a clamp that swung the turret
// over to the opposite stop would still give the right size.
TEST_F(MechTest, CannonArcHoldsOnlyTheComputerControlledTurret) {
    const s32 limit = cannon(U::ControlEnemy, 0)->mCharParam.getViewAngle(true);
    // A limit of zero would leave no arc, and the case at limit - 100 would then start outside it.
    ASSERT_GT(limit, 0);
    struct Case {
        const char* name;
        u8 control;
        s32 yaw;
        bool held;
    };
    const Case cases[] = {
        {"enemy past the stop", U::ControlEnemy, limit + 300, true},
        {"enemy past the other stop", U::ControlEnemy, -(limit + 300), true},
        {"enemy inside the arc", U::ControlEnemy, limit - 100, false},
        {"player past the stop", U::ControlPlayer, limit + 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = cannon(c.control, c.yaw);
        // Both angles are taken before afterAction0(), which may rotate the unit and so change
        // what they return.
        const s32 side = m->getSignedAngleTo(placementPoint(*m));
        const u32 before = m->getAngleTo(placementPoint(*m));
        EXPECT_EQ(m->afterAction0(), c.held);
        const u32 after = m->getAngleTo(placementPoint(*m));
        if (c.held) {
            EXPECT_NEAR(f32(after), f32(limit), 2.0f);
            EXPECT_EQ(m->getSignedAngleTo(placementPoint(*m)) > 0, side > 0);
        } else {
            // Exact equality, with no tolerance: a turret that is not held must not be rotated at
            // all.
            EXPECT_EQ(after, before);
        }
    }
}

// Follows mIsTurnSe through one life of the turret: raised while turning, dropped at the stop,
// raised again on aim, and dropped by both ways of leaving it.
TEST_F(MechTest, CannonTurningSoundStopsAtTheStopAndWhenLeft) {
    auto m = cannon(U::ControlEnemy, 0);
    m->mTurnSpeed = 16;
    m->mShootTargetPos = {1000.0f, 0.0f, 1000.0f};
    m->mRno1 = 0;
    m->mRno2 = 0;
    m->mRno3 = 0;
    m->dispatchAction();
    EXPECT_EQ(m->mIsTurnSe, 1);
    EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked);  // an enemy cannon never holds it
    // This target lies 135 degrees from the rest direction, beyond the stop. The turret can't come
    // to face it, so the flag has to fall because of the stop and not because the aim is reached.
    m->mShootTargetPos = {1000.0f, 0.0f, -1000.0f};
    u32 frames = 0;
    // The bound of 500 turns a flag that stays up into a failed expectation instead of an endless
    // loop.
    while (m->mIsTurnSe && frames < 500) {
        m->dispatchAction();
        ++frames;
    }
    EXPECT_LT(frames, 500u);
    EXPECT_NEAR(f32(m->getAngleTo(placementPoint(*m))), f32(m->mCharParam.getViewAngle(true)), 2.0f);
    // Target and stop are unchanged here, so the flag comes back because of mAimBusy alone.
    m->mAimBusy = 1;
    m->dispatchAction();
    EXPECT_EQ(m->mIsTurnSe, 1);

    m->mStatus = uRigant::kStatusPiloted | uRigant::kStatusLocked;
    m->mRno3 = 0;
    m->actAlight();
    EXPECT_EQ(m->mIsTurnSe, 0);
    EXPECT_TRUE(m->isBoardable());
    EXPECT_FALSE(m->mStatus & (uRigant::kStatusPiloted | uRigant::kStatusLocked));
    // Raised by hand because actAlight() has just cleared it; otherwise the check after actKneel()
    // would pass without proving anything.
    m->mIsTurnSe = 1;
    m->mStatus |= uRigant::kStatusPiloted;
    m->actKneel();
    EXPECT_EQ(m->mIsTurnSe, 0);
    EXPECT_FALSE(m->mStatus & uRigant::kStatusPiloted);
}

/// The cannon over the shared sound system, with the sounds of its bank.
class CannonSoundTest : public OmTestRig {};

TEST_F(CannonSoundTest, TurningLoopStartsOnceAndTheStopSoundPlaysOnceAtTheStop) {
    const rSoundRequest* bank = writeSound(uRgE0::kBank, 2);
    takeSounds();
    auto m = cannon(U::ControlEnemy, 0);
    m->mTurnSpeed = 16;
    m->mShootTargetPos = {1000.0f, 0.0f, -1000.0f};  // past the stop
    m->mRno3 = 0;
    std::vector<s32> played;
    // The frames go on long after the stop is reached while the target stays out of reach, so a
    // loop restarted each frame or a stop sound played again would add entries to the list.
    for (u32 frame = 0; frame < 200; ++frame) {
        m->actWait();
        for (s32 no : playsOf(bank))
            played.push_back(no);
    }
    EXPECT_EQ(played, (std::vector<s32>{0, 1}));
    EXPECT_EQ(m->mIsTurnSe, 0);
}

// The first call raises the bit, the tenth call after it clears it, and the next one raises it
// again, which shows a repeating cycle and not a single delay.
TEST_F(MechTest, CannonBusyBitRunsATenFrameCycleForThePlayer) {
    auto m = cannon(U::ControlPlayer, 0);
    m->mRno3 = 0;
    m->actWait();
    u32 frames = 0;
    while ((m->mStatus & uRigant::kStatusLocked) && frames < 50) {
        m->actWait();
        ++frames;
    }
    EXPECT_EQ(frames, 10u);
    m->actWait();
    EXPECT_TRUE(m->mStatus & uRigant::kStatusLocked);
}

// damagePartHook() returns whether the body takes the damage too. An intact part hit on node 5
// absorbs it alone with flags 0 and shares it with flag 1 or 2; a broken part, or another node,
// passes it all to the body.
TEST_F(MechTest, CannonCoreNodeDamagesItsPartOnly) {
    struct Case {
        const char* name;
        u32 node;
        u32 flags;
        bool broken;
        bool body;
        s32 partLoss;
    };
    const Case cases[] = {
        {"node 5, flags 0", 5, 0, false, false, 100}, {"node 5, flag 1", 5, 1, false, true, 100},
        {"node 5, flag 2", 5, 2, false, true, 100},   {"node 5, part broken", 5, 0, true, true, 0},
        {"another node", 4, 0, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = cannon(U::ControlEnemy, 0);
        const s32 life = m->mCharParam.mPartsLife[0];
        // The part needs more than 100 life, or the loss could be cut short at zero and the
        // expected difference of 100 would not hold.
        ASSERT_GT(life, 100);
        if (c.broken)
            m->setPartsBreak(0, true);
        EXPECT_EQ(m->damagePartHook(c.node, 100, c.flags, 0), c.body);
        EXPECT_EQ(life - m->mCharParam.mPartsLife[0], c.partLoss);
    }
    auto m = cannon(U::ControlEnemy, 0);
    EXPECT_TRUE(m->isCoreHit(5));
    EXPECT_FALSE(m->isCoreHit(4));
    m->mIsPartsBreakReq[0] = true;
    m->breakParts();
    EXPECT_FALSE(m->mIsPartsBreakReq[0]);
    m->setPartsBreak(0, true);
    m->mIsPartsBreakEnd[0] = true;
    m->damagePart(0, -200);
    // Starting up has to undo the broken mark, the finished break and the changed life together,
    // since the core counts as broken for as long as the finished-break flag stays set.
    m->onStartUp();
    EXPECT_FALSE(m->isPartsBreak(0) || m->mIsPartsBreakEnd[0]);
    EXPECT_EQ(m->mCharParam.mPartsLife[0], m->getPartsLifeMax(0));
}

TEST_F(MechTest, CannonStartsEmptyInItsRideWaitAndRisesPiloted) {
    auto m = cannon(U::ControlNone, 0);
    EXPECT_EQ(m->getBlendNum(), 1u);
    EXPECT_FLOAT_EQ(m->mScrAdj.mRadius, 180.0f);
    const f32* table = m->getRideCheckTable();
    ASSERT_NE(table, nullptr);
    EXPECT_FLOAT_EQ(table[0], 300.0f);
    EXPECT_FLOAT_EQ(table[5], 60.0f);
    u16 motion = 0;
    ZeVector3 offset;
    m->getBoardingMotion(motion, offset, 0);
    EXPECT_EQ(motion, 2138);
    EXPECT_NEAR(offset.z, -214.35913f, 1e-4f);
    for (const auto& [control, speed] : {std::pair<u8, s16>{U::ControlPlayer, 128}, {U::ControlEnemy, 32}}) {
        auto piloted = cannon(control, 0);
        // The locked bit is put in first so that its removal by actStartUp() can be seen.
        piloted->mStatus = uRigant::kStatusLocked;
        piloted->actStartUp();
        EXPECT_EQ(piloted->mTurnSpeed, speed);
        EXPECT_TRUE(piloted->mStatus & uRigant::kStatusPiloted);
        EXPECT_FALSE(piloted->mStatus & uRigant::kStatusLocked);
        EXPECT_TRUE(piloted->mMomentFlag & (1u << 16));
    }
    m->mStatus = uRigant::kStatusPiloted;
    m->mSynchroFlag = 0;
    m->keepPilotedEffects();
    // Compared as a whole value, so an extra bit set beside bit 2 fails as well.
    EXPECT_EQ(m->mSynchroFlag, 1u << 2);
}

TEST_F(MechTest, CannonPilotReloadsThenSitsAndTurnsByTheOffset) {
    auto m = cannon(U::ControlEnemy, 0);
    auto pilot = mech();
    // Starts away from the origin so that the move to zero done by syncPilotMotion() is visible.
    pilot->setPos({4.0f, 5.0f, 6.0f});
    m->mRno0 = U::RoutineUpdate;
    m->mIsReloaded = true;
    m->syncPilotMotion(pilot.get());
    EXPECT_EQ(pilot->getMotion(0).mMotionNo, 2144);
    EXPECT_FLOAT_EQ(lengthSq(pilot->getPos()), 0.0f);
    m->mIsReloaded = false;
    // The seated motion 2139 follows once the reload flag is down and the running motion is marked
    // as near its end.
    pilot->getMotion(0).mState |= Motion::StateEndNear;
    m->syncPilotMotion(pilot.get());
    EXPECT_EQ(pilot->getMotion(0).mMotionNo, 2139);

    struct Case {
        ZeVector3 offset;
        u16 motion;
    };
    for (const Case& c : {Case{{0.0f, 0.0f, 100.0f}, 2143}, Case{{0.0f, 0.0f, -100.0f}, 2142}}) {
        m->mRno1 = 3;
        m->mActOldNo = 0;
        // The high byte holds action 1 and the low byte mode 3, in step with mRno1. It differs
        // from mActOldNo, so the unit appears to have just changed action.
        m->mActNo = 0x0103;
        m->mPilotOffsetX = c.offset.x;
        m->mPilotOffsetZ = c.offset.z;
        m->mPilotTurnReq = 1;
        m->mIsPilotReaction = true;
        m->syncPilotMotion(pilot.get());
        EXPECT_EQ(pilot->getMotion(0).mMotionNo, c.motion);
        // The call uses up the reaction flag, which is why each case raises it again.
        EXPECT_FALSE(m->mIsPilotReaction);
    }
    m->syncPilotMotion(nullptr);
}

TEST_F(MechTest, CannonElectricShockLastsSixtyFrames) {
    auto m = cannon(U::ControlEnemy, 0);
    EXPECT_FALSE(m->dmgElectric());
    EXPECT_TRUE(m->mStatus & uRigant::kStatusDamageKeep);
    u32 frames = 0;
    while (!m->dmgElectric() && frames < 100)
        ++frames;
    // The loop doesn't count the call that returns true, so 59 false returns plus that one make
    // 60. The first call above stands outside this count.
    EXPECT_EQ(frames + 1, 60u);
    EXPECT_FALSE(m->mStatus & (uRigant::kStatusDamageKeep | uRigant::kStatusLocked));
}

TEST_F(MechTest, CannonPartIsBreakableAndItsBreakIsTheCore) {
    uRgE0 cannon;
    EXPECT_TRUE(cannon.hasBreakableParts());
    EXPECT_FALSE(cannon.isCoreBroken());
    cannon.mIsPartsBreakEnd[0] = true;
    EXPECT_TRUE(cannon.isCoreBroken());
    cannon.onStartUp();
    EXPECT_FALSE(cannon.isCoreBroken()) << "boarding repairs it";
}

// The same damage record goes to a turret and to an ordinary mech. The mech's 6 and 9 prove that
// onDamage() does pass the timers on, so the zeros belong to the turret; the mMutekiTimer value
// reaches both.
TEST_F(MechTest, CannonTakesNoHitStopOrHitBackFromADamageReaction) {
    uRgE0 cannon;
    TestRigMech other;
    struct Case {
        const char* name;
        uRigant* mech;
        f32 hitStop;
        f32 hitBack;
    };
    const Case cases[] = {{"cannon", &cannon, 0.0f, 0.0f}, {"other mech", &other, 6.0f, 9.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.mech->mHit.init(c.mech, 1, true));
        cHit::DmgInfo* record = c.mech->mHit.mpDmgInfo;
        record->Flag = true;
        record->MutekiTimer = 20;
        record->HitStopTimer = 6;
        record->HitBackTimer = 9;
        record->HitBackSpeed = 4.0f;
        record->DmgVec = ZeVector3(1.0f, 0.0f, 0.0f);
        cThink think;
        think.onDamage(c.mech);
        EXPECT_FLOAT_EQ(c.mech->mMutekiTimer, 20.0f);
        EXPECT_FLOAT_EQ(c.mech->mHitStopTimer, c.hitStop);
        EXPECT_FLOAT_EQ(c.mech->mHitBackTimer, c.hitBack);
    }
}

}  // namespace
