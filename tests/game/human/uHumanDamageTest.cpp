/*
 * Puts a soldier into damage and death actions and checks, frame by frame, which motions it plays,
 * how it moves, how long it is protected and which action it asks for next. Most tests take a
 * soldier whose hit record is already filled in, start an action through request, which also runs
 * its first frame, and step on with runMode. Tests write the jump phase, the protection timer or
 * the previous action directly where an action depends on them. The two tests that drive ragdoll
 * bodies use a soldier with joints and a physics floor instead.
 */
#include "HumanJointSupport.h"
#include "LayoutFill.h"
#include "WeaponTestSupport.h"
#include "rHavokConstraintLayout.h"
#include "sHavok.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "uHuman.h"
#include "uShellModelAC.h"

#include <cmath>
#include <vector>

/// A soldier that records the motions it starts on layer 0 and its ends.
class HurtHuman : public uHuman {
    ZE_CLASS(HurtHuman, uHuman)
public:
    // Records the number before the base class acts on it, so a motion the base turns down is
    // listed too. The call is still forwarded because the tests also read the state the base sets,
    // through getMotion.
    bool startMotion(s32 motion, f32 interFrame, f32 startFrame, f32 speed, u32 attr) override {
        mMotions.push_back(motion);
        return uHuman::startMotion(motion, interFrame, startFrame, speed, attr);
    }
    // Does not forward to uHuman, so a finished soldier stays in place: the test can read the
    // count and then kill the unit itself.
    void end() override { ++mEnds; }
    void onDeath() override { ++mDeaths; }
    std::vector<s32> mMotions;
    u32 mEnds = 0;
    u32 mDeaths = 0;
};
ZE_CLASS_DEFINE_EX(HurtHuman, uHuman, Unit, 0x01F90000, 0)

class HumanDamageTest : public WeaponTest {
protected:
    /// A soldier facing +z, hit from ahead (the attack coming toward it) unless told otherwise.
    HurtHuman* soldier(u8 control = uCharacter::ControlEnemy, ZeVector3 hit = ZeVector3(0.0f, 0.0f, 1.0f),
                       s32 power = 100) {
        // The unit goes into the unit manager's line below, so the tests finish with kill() and do
        // not delete it.
        auto* unit = new HurtHuman;
        unit->mGroup = uCharacter::GroupHuman;
        unit->setControlStatus(control);
        unit->setState(cUnit::StateAlive);
        unit->mRno0 = uCharacter::RoutineUpdate;
        // EXPECT and not ASSERT, since GoogleTest's ASSERT macros return without a value and this
        // method has to return the soldier.
        EXPECT_TRUE(sUnit::spInstance->addUnit(kLine, unit));
        // Must come before the next line, which dereferences mpDmgInfo.
        EXPECT_TRUE(unit->mHit.init(unit, 1, true));
        // The hit is written straight into the record, so no attack has to land first. The
        // direction need not have length 1: the tests also pass vectors such as (-1, 0, -1).
        cHit::DmgInfo& info = *unit->mHit.mpDmgInfo;
        info.Flag = true;
        info.DmgVec = hit;
        info.DmgPoint = power;
        return unit;
    }
};

TEST_F(HumanDamageTest, theFlinchesPlayTheirBodyAndSideMotionsByTheHit) {
    const ZeVector3 ahead(0.0f, 0.0f, 1.0f);
    const ZeVector3 behindLeft(-1.0f, 0.0f, -1.0f);
    // mBody is expected on layer 0 and mSide on layer 1. Standing motions come in pairs whose
    // higher number answers a hit from ahead: a light hit from ahead gives 105 and 107, one from
    // behind 104 and 106. Crouching, the light and medium flinches use one motion for both layers
    // whatever the direction, while lava keeps its standing pair.
    const struct {
        const char* mName;
        u8 mAction;
        bool mIsCrouching;
        ZeVector3 mHit;
        u16 mBody;
        u16 mSide;
    } cases[] = {
        {"light from ahead", 1, false, ahead, 105, 107},
        {"light from behind left", 0, false, behindLeft, 104, 106},
        {"light crouching", 15, true, ahead, 360, 360},
        {"medium from ahead", 2, false, ahead, 101, 103},
        {"medium crouching", 2, true, behindLeft, 356, 356},
        {"lava from behind left", 7, false, behindLeft, 100, 102},
        {"lava crouching: the standing motions", 7, true, ahead, 101, 103},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        HurtHuman* unit = soldier(uCharacter::ControlEnemy, c.mHit);
        // The light flinch plays nothing without a weapon, as the unarmed soldier at the end of
        // this test shows.
        unit->mpWp[0] = gun();
        if (c.mIsCrouching)
            unit->mStatus |= uHuman::kStatusCrouch;
        request(unit, uHuman::ModeDamage, c.mAction);
        EXPECT_EQ(unit->getMotion(0).mMotionNo, c.mBody);
        EXPECT_EQ(unit->getMotion(1).mMotionNo, c.mSide);
        EXPECT_NE(unit->mStatus & uHuman::kStatusBusy, 0u);
        EXPECT_EQ(unit->mActionCategory, 7);
        // Its motions are not in the lists, so the flinch has played by the next frame: the next action may
        // come.
        unit->runMode();
        // The flinch has to give up the busy bit by itself; if it stayed set, the soldier could
        // not take its next action.
        EXPECT_EQ(unit->mStatus & uHuman::kStatusBusy, 0u);
        unit->kill();
    }
    HurtHuman* unarmed = soldier();
    request(unarmed, uHuman::ModeDeath, 1);
    EXPECT_TRUE(unarmed->mMotions.empty()) << "a light reaction needs a weapon";
    // A request packs the mode into the low byte and the action into the high byte, so action 9
    // adds 9 << 8 = 0x0900. The same packing is used for mActNo and in the other tests.
    EXPECT_EQ(unarmed->mActReqNo, u16(uHuman::ModeDeath | 9 << 8)) << "on to the collapse at once";
}

TEST_F(HumanDamageTest, aBlowOffFliesLandsLiesAndGetsUpProtectedUntilTheDownTimerRunsOut) {
    HurtHuman* unit = soldier(uCharacter::ControlNpc, ZeVector3(0.0f, 0.0f, -1.0f), 3000);
    unit->mStatus |= uHuman::kStatusCrouch;
    request(unit, uHuman::ModeDamage, 3);
    EXPECT_EQ(unit->mStatus & uHuman::kStatusCrouch, 0u);
    EXPECT_EQ(unit->mJump.mRno, u32(cJump::PhaseRise));
    EXPECT_EQ(unit->mJump.mSpd, 20.0f);
    // 2500 * 0.02 gives a speed of 50 along z. The absolute value is taken because the sign
    // depends on which way the human is thrown.
    EXPECT_NEAR(std::fabs(unit->mSpd.z), 2500.0f * 0.02f, 1e-3f) << "power 3000 blows as far as 2000";
    ASSERT_FALSE(unit->mMotions.empty());
    const s32 launch = unit->mMotions.back();
    EXPECT_TRUE(launch == 112 || launch == 113);
    const u8 down = unit->mDownDir;
    // mDownDir picks the launch here and the landing motion later, in opposite order: direction 1
    // launches with 112 and lands with 115, direction 0 launches with 113 and lands with 114.
    EXPECT_EQ(launch, down ? 112 : 113);
    unit->runMode();
    EXPECT_EQ(unit->mMotions.back(), launch) << "still in the air";
    // The landing is forced by writing the jump phase, so the test does not depend on how long the
    // flight lasts.
    unit->mJump.mRno = cJump::PhaseGround;
    unit->runMode();
    EXPECT_EQ(unit->mMotions.back(), 114 + down);
    EXPECT_EQ(unit->mSpd, ZeVector3());
    EXPECT_EQ(unit->mPadRequest.mStart, 60000);
    EXPECT_EQ(unit->mPadRequest.mTime, 16);
    // Cleared first, so that a value of 1 or more after the next frame must have been written in
    // that frame.
    unit->mMutekiTimer = 0.0f;
    unit->runMode();  // the fall motion ends: the down timer starts
    EXPECT_GE(unit->mMutekiTimer, 1.0f) << "a lying human cannot be damaged";
    EXPECT_NE(unit->mMomentFlag & uHuman::kMomentDown, 0u);
    EXPECT_EQ(unit->mActReqNo, u16(uHuman::ModeDamage | 3 << 8)) << "the timer runs";
    unit->runMode();
    EXPECT_EQ(unit->mActReqNo, u16(uHuman::ModeMove | 18 << 8)) << "up again";
}

TEST_F(HumanDamageTest, anEnemyCanBeHitWhileItFallsFromABlowOffButNotOnceItLies) {
    // The cases differ in whether protection already covers the fall motion. An enemy blown off
    // gets it once it lies; a companion blown off, or an enemy that merely falls down, has it
    // during the fall as well.
    const struct {
        const char* mName;
        u8 mControl;
        u8 mAction;
        bool mIsFallProtected;
    } cases[] = {
        {"an enemy blown off", uCharacter::ControlEnemy, 3, false},
        {"a companion blown off", uCharacter::ControlNpc, 3, true},
        {"an enemy falling down", uCharacter::ControlEnemy, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        HurtHuman* unit = soldier(c.mControl);
        request(unit, uHuman::ModeDamage, c.mAction);
        // Action 3 starts with a flight and has to be landed before its fall motion can play.
        // Action 4 starts falling in the request itself and needs no extra frames.
        if (c.mAction == 3) {
            unit->mJump.mRno = cJump::PhaseGround;
            unit->mMutekiTimer = 0.0f;
            unit->runMode();  // lands: the fall motion starts
            unit->runMode();  // the frame in which the fall motion ends
        }
        EXPECT_EQ(unit->mMutekiTimer >= 1.0f, c.mIsFallProtected) << "while the fall motion plays";
        EXPECT_NE(unit->mMomentFlag & uHuman::kMomentDown, 0u);
        // Cleared again so that the protection of lying is seen on its own and not as a remainder
        // from the fall.
        unit->mMutekiTimer = 0.0f;
        unit->runMode();
        EXPECT_GE(unit->mMutekiTimer, 1.0f) << "lying";
        unit->kill();
    }
}

TEST_F(HumanDamageTest, theOtherReactionsPlayTheirMotions) {
    // mPrev is the packed action the soldier was in before the reaction. It matters for the
    // stagger: out of action 2 of ModeMove it plays 32, otherwise 129.
    const struct {
        const char* mName;
        u8 mAction;
        bool mIsCrouching;
        ZeVector3 mHit;
        u16 mPrev;
        s32 mMotion;
    } cases[] = {
        {"fall down", 4, false, ZeVector3(0.0f, 0.0f, 1.0f), 0, 370},
        {"down on the back", 5, false, ZeVector3(0.0f, 0.0f, 1.0f), 0, 114},
        {"electric", 8, false, ZeVector3(0.0f, 0.0f, 1.0f), 0, 134},
        {"electric crouching", 8, true, ZeVector3(0.0f, 0.0f, 1.0f), 0, 390},
        {"push back A", 9, false, ZeVector3(0.0f, 0.0f, 1.0f), 0, 212},
        {"push back B", 10, false, ZeVector3(0.0f, 0.0f, 1.0f), 0, 214},
        {"knock back from straight ahead", 11, false, ZeVector3(0.0f, 0.0f, -1.0f), 0, 121},
        {"hard blow", 12, false, ZeVector3(0.0f, 0.0f, 1.0f), 0, 112},
        {"stagger", 13, false, ZeVector3(0.0f, 0.0f, 1.0f), 0, 129},
        {"stagger out of a run", 13, false, ZeVector3(0.0f, 0.0f, 1.0f), uHuman::ModeMove | 2 << 8, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        HurtHuman* unit = soldier(uCharacter::ControlEnemy, c.mHit);
        if (c.mIsCrouching)
            unit->mStatus |= uHuman::kStatusCrouch;
        // Has to be set before the request is applied, because the new action chooses its motion
        // by the one it interrupts.
        unit->mActNo = c.mPrev;
        unit->requestActionForce(uHuman::ModeDamage, c.mAction);
        unit->applyActionRequest();
        unit->runMode();
        ASSERT_FALSE(unit->mMotions.empty());
        // Compares the first motion recorded, since a reaction may already have gone on to a
        // further one by the time runMode returns.
        EXPECT_EQ(unit->mMotions[0], c.mMotion);
        unit->kill();
    }
}

TEST_F(HumanDamageTest, aHardBlowHoldsTheInvincibilityAtOneAndLaunchesTheHumanAlongItsFacing) {
    HurtHuman* unit = soldier();
    // Starts above 1 to show that the action overwrites the timer and does not just raise it to a
    // minimum: 50 becomes 1 here, and 7 becomes 1 on the next frame.
    unit->mMutekiTimer = 50.0f;
    request(unit, uHuman::ModeDamage, 12);
    EXPECT_EQ(unit->mMutekiTimer, 1.0f);
    // Direction 1 goes with launch motion 112, the same pairing as in the blow-off.
    EXPECT_EQ(unit->mDownDir, 1);
    EXPECT_EQ(unit->mIsBlownDown, 1);
    // The vertical part is left out because the launch also sets a speed along y, which is not
    // what the 30 measures.
    EXPECT_NEAR(length(ZeVector3(unit->mSpd.x, 0.0f, unit->mSpd.z)), 30.0f, 1e-3f);
    unit->mMutekiTimer = 7.0f;
    unit->runMode();
    EXPECT_EQ(unit->mMutekiTimer, 1.0f) << "every frame of the action";
    unit->kill();
}

TEST_F(HumanDamageTest, aKnockBackSlidesForTwentyFramesAndGoesOnWithItsSecondMotion) {
    // A hit vector along -z plays 121, slides, and goes on with 122. The opposite vector plays 126
    // without sliding and finishes there, so its motion list must stay at one entry.
    const struct {
        s32 mHitAngle;  // where the hit came from
        ZeVector3 mHit;
        s32 mFirst;
        s32 mSecond;  // -1: finished at once
        bool mIsSliding;
    } cases[] = {
        {0, ZeVector3(0.0f, 0.0f, -1.0f), 121, 122, true},
        {2048, ZeVector3(0.0f, 0.0f, 1.0f), 126, -1, false},
    };
    for (const auto& c : cases) {
        HurtHuman* unit = soldier(uCharacter::ControlEnemy, c.mHit);
        request(unit, uHuman::ModeDeath, 0);  // any mode-4 request keeps the machine busy
        // Drops whatever the death request recorded, so that the sizes checked below count the
        // motions of the knock back alone.
        unit->mMotions.clear();
        unit->requestActionForce(uHuman::ModeDamage, 11);
        unit->applyActionRequest();
        unit->runMode();
        ASSERT_EQ(unit->mMotions.size(), 1u);
        EXPECT_EQ(unit->mMotions[0], c.mFirst);
        EXPECT_EQ(length(unit->mSpd) > 0.0f, c.mIsSliding) << c.mFirst;
        // The first motion is over by this frame, which is when a second one, if there is any,
        // starts.
        unit->runMode();
        EXPECT_EQ(unit->mMotions.size(), c.mSecond < 0 ? 1u : 2u) << c.mFirst;
        if (c.mSecond >= 0) {
            EXPECT_EQ(unit->mMotions.back(), c.mSecond);
        }
        unit->kill();
    }
}

TEST_F(HumanDamageTest, anAcidHitBindsAMarkerToTheHuman) {
    HurtHuman* unit = soldier();
    request(unit, uHuman::ModeDamage, 14);
    uShellModelAC* marker = nullptr;
    // Walks the whole line because other units may share it. The first unit that casts to a marker
    // is kept and later ones are ignored.
    for (cUnit* other = sUnit::spInstance->getLine(uShellModelAC::kLine).getTop(); other;
         other = other->getNext())
        marker = marker ? marker : zeCast<uShellModelAC>(other);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->mpOyaChar, unit);
    EXPECT_EQ(marker->mControlStatus, 0);
    ASSERT_EQ(unit->mMotions.size(), 1u);
    const s32 flinch = unit->mMotions[0];
    // 104 to 107 are the standing light flinches, so the acid hit reacts like a light hit besides
    // leaving its marker.
    EXPECT_TRUE(flinch >= 104 && flinch <= 107) << flinch;
    // Creating a marker without a human to bind it to must report failure and not crash.
    EXPECT_FALSE(uShellModelAC::create(nullptr));
}

TEST_F(HumanDamageTest, theRagdollLaunchCapsThePowerAtOneThousand) {
    // The launch is the direction brought to length 1, times the power capped at 1000, times 0.05,
    // with y fixed at 20. For (3, 0, 4) and 5000 that is (0.6, 0, 0.8) * 50 = (30, 20, 40). A zero
    // direction leaves just the upward 20. The cap works at the top end alone: the lowest s32
    // passes through and gives x = -107374182.4.
    const struct {
        ZeVector3 mDirection;
        s32 mPower;
        ZeVector3 mVelocity;
    } cases[] = {
        {ZeVector3(0.0f, 0.0f, 2.0f), 400, ZeVector3(0.0f, 20.0f, 20.0f)},
        {ZeVector3(3.0f, 0.0f, 4.0f), 5000, ZeVector3(30.0f, 20.0f, 40.0f)},
        {ZeVector3(1.0f, 0.0f, 0.0f), 0x7FFFFFFF, ZeVector3(50.0f, 20.0f, 0.0f)},
        {ZeVector3(), 1000, ZeVector3(0.0f, 20.0f, 0.0f)},
        {ZeVector3(1.0f, 0.0f, 0.0f), -0x7FFFFFFF - 1, ZeVector3(-107374182.4f, 20.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        const ZeVector3 v = uHuman::getRagdollLaunch(c.mDirection, c.mPower);
        // The tolerance grows with x because a float near 107374182 has steps of 8, far wider than
        // the fixed 1e-4 that suits the small cases.
        EXPECT_NEAR(length(v - c.mVelocity), 0.0f, std::fabs(c.mVelocity.x) * 1e-6f + 1e-4f) << c.mPower;
    }
    HurtHuman* unit = soldier();
    request(unit, uHuman::ModeDeath, 17);
    EXPECT_FALSE(unit->mFootAdjust);
    EXPECT_NE(unit->getMotion(0).mAttr & uModel::Motion::AttrHold, 0) << "frozen";
    // The request has started the action, and 149 further frames must leave it unchanged. The
    // frame after them is the 150th and moves on to action 18.
    for (int frame = 0; frame < 149; ++frame)
        unit->runMode();
    EXPECT_EQ(unit->mActReqNo, u16(uHuman::ModeDeath | 17 << 8));
    unit->runMode();
    EXPECT_EQ(unit->mActReqNo, u16(uHuman::ModeDeath | 18 << 8)) << "an enemy fades out after 150 frames";
}

TEST_F(HumanDamageTest, eachDeathEndsWithItsFinish) {
    // mFrames counts the frame run by the request, so 3 means two more calls of runMode and 1
    // means none. Enemies that were blown or fell go on to action 18, where players call end();
    // drowning calls end() for an enemy too.
    const struct {
        const char* mName;
        u8 mAction;
        u8 mControl;
        int mFrames;  // before the finish
        u16 mNext;    // the request after it; 0xFFFF the end
    } cases[] = {
        {"blown, enemy", 10, uCharacter::ControlEnemy, 3, uHuman::ModeDeath | 18 << 8},
        {"blown, player", 10, uCharacter::ControlPlayer, 3, 0xFFFF},
        {"blown off, player", 3, uCharacter::ControlPlayer, 4, 0xFFFF},
        {"fallen down, enemy", 4, uCharacter::ControlEnemy, 2, uHuman::ModeDeath | 18 << 8},
        {"dissolved while blown off", 16, uCharacter::ControlPlayer, 4, 0xFFFF},
        {"water", 11, uCharacter::ControlEnemy, 30, 0xFFFF},
        {"medium, then the collapse", 2, uCharacter::ControlPlayer, 1, uHuman::ModeDeath | 9 << 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        HurtHuman* unit = soldier(c.mControl);
        request(unit, uHuman::ModeDeath, c.mAction);
        for (int frame = 1; frame < c.mFrames; ++frame) {
            unit->mJump.mRno = cJump::PhaseGround;  // a blown human lands at once
            unit->runMode();
        }
        // The same blow-off as a damage action leads to action 18 of ModeMove, so a death sharing
        // those steps has to branch away before it.
        EXPECT_NE(unit->mActReqNo, u16(uHuman::ModeMove | 18 << 8)) << "a dying human does not get up";
        if (c.mNext == 0xFFFF) {
            EXPECT_EQ(unit->mEnds, 1u);
        } else {
            EXPECT_EQ(unit->mActReqNo, c.mNext);
            // An enemy that still has action 18 ahead of it must not have ended already.
            EXPECT_EQ(unit->mEnds, 0u);
        }
        unit->kill();
    }
    HurtHuman* shocked = soldier();
    request(shocked, uHuman::ModeDeath, 8);
    EXPECT_NE(shocked->mUCharFlag0 & uCharacter::Flag0Electric, 0u);
    shocked->runMode();
    EXPECT_EQ(shocked->mActReqNo, u16(uHuman::ModeDeath | 8 << 8)) << "while the shock lasts";
    // The action sets this flag itself and then waits for it to clear, so the test clears it by
    // hand to end the shock.
    shocked->mUCharFlag0 &= ~uCharacter::Flag0Electric;
    shocked->runMode();
    EXPECT_EQ(shocked->mActReqNo, u16(uHuman::ModeDeath | 9 << 8)) << "then the collapse";

    HurtHuman* drowned = soldier();
    request(drowned, uHuman::ModeDeath, 11);
    EXPECT_NE(drowned->getMotion(0).mAttr & uModel::Motion::AttrHold, 0);
    EXPECT_EQ(drowned->mJump.mRno, u32(cJump::PhaseFall)) << "the body sinks";
    // 29 frames after the one run by the request make the 30 that the water case in the table
    // expects.
    for (int frame = 1; frame < 30; ++frame)
        drowned->runMode();
    EXPECT_FALSE(drowned->getAttr() & cUnit::AttrTrans) << "the draw flag";
    // Clearing the attribute is not the same as hiding the unit: the body must still count as
    // drawable.
    EXPECT_TRUE(drowned->isDrawEnable());
    EXPECT_EQ(drowned->mJump.mRno, u32(cJump::PhaseGround));
}

TEST_F(HumanDamageTest, aCriticalHitDrainsTheCriticalLifePartOnlineOrForAnEnemy) {
    // Draining takes three things together: node 1, bit 5 in the flags, and a target that is an
    // enemy or an online game. The last two rows each take away one of the first two conditions.
    const struct {
        const char* mName;
        u8 mControl;
        bool mIsOnline;
        u32 mNode;
        u32 mFlags;
        bool mIsDrained;
    } cases[] = {
        {"an enemy's critical part", uCharacter::ControlEnemy, false, 1, 1u << 5, true},
        {"a companion offline", uCharacter::ControlNpc, false, 1, 1u << 5, false},
        {"a companion online", uCharacter::ControlNpc, true, 1, 1u << 5, true},
        {"another part", uCharacter::ControlEnemy, false, 0, 1u << 5, false},
        {"without the critical flag", uCharacter::ControlEnemy, false, 1, 1u << 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        setOnline(c.mIsOnline);
        HurtHuman* unit = soldier(c.mControl);
        unit->mCharParam.mPartsLife[0] = unit->mCharParam.mPartsLifeMax[0] = 10;
        unit->mLife = 100.0f;
        // The hook returns true whether or not the part is drained. A drained part goes from 10 to
        // 10 - 4 = 6.
        EXPECT_TRUE(unit->damagePartHook(c.mNode, 4, c.mFlags, 0));
        EXPECT_EQ(unit->mCharParam.mPartsLife[0], c.mIsDrained ? 6 : 10);
        // 40 is more than the 6 left, so the part breaks, which takes all 100 of the soldier's
        // life and sets bit 16. Where the part is not drained, life and flag stay as they were.
        EXPECT_TRUE(unit->damagePartHook(c.mNode, 40, c.mFlags, 0));
        EXPECT_EQ(unit->mLife, c.mIsDrained ? 0.0f : 100.0f) << "the break leaves no life";
        EXPECT_EQ((unit->mUCharFlag1 & (1u << 16)) != 0, c.mIsDrained);
        unit->kill();
    }
    // The online setting lies outside the killed units, so it is put back after the loop.
    setOnline(false);
}

TEST_F(HumanDamageTest, anyModeActionHitPowerAndDownDirectionRunsWithoutHarm) {
    // Extremes of power, down directions beyond 0 and 1, and a zero hit vector, the case where
    // bringing a vector to length 1 would divide by zero.
    const struct {
        s32 mPower;
        u8 mDownDir;
        ZeVector3 mHit;
    } inputs[] = {
        {0x7FFFFFFF, 7, ZeVector3(0.0f, 0.0f, 1.0f)},
        {-0x7FFFFFFF - 1, 255, ZeVector3(-1.0f, 3.0f, 0.5f)},
        {0, 2, ZeVector3()},
    };
    for (const auto& in : inputs) {
        for (u32 mode = 0; mode <= 6; ++mode) {
            HurtHuman* unit = soldier(uCharacter::ControlEnemy, in.mHit, in.mPower);
            unit->mpWp[0] = gun();
            // The counter is u32 because a u8 would wrap from 255 to 0 and the loop would not end.
            // One soldier takes all 256 actions of a mode, so each starts from whatever state the
            // one before left behind.
            for (u32 action = 0; action < 256; ++action) {
                // Written again for each action because actions change it themselves; the hard
                // blow, for one, sets it to 1.
                unit->mDownDir = in.mDownDir;
                unit->mTargetPos = unit->getPos();  // a zero direction to aim at
                request(unit, u8(mode), u8(action));
                unit->runMode();
                unit->runMode();
                // Checks for NaN and infinity, which a bad division would leave in the speed.
                // ASSERT stops at the first failure, whose mode and action the message names.
                ASSERT_TRUE(std::isfinite(unit->mSpd.x) && std::isfinite(unit->mSpd.y) &&
                            std::isfinite(unit->mSpd.z))
                    << "mode " << mode << ", action " << action;
            }
            unit->kill();
        }
    }
}

TEST_F(HumanDamageTest, aRagdollDeathWithoutALayoutOrWithOneTooLongBuildsNoBodyAndStillEnds) {
    addPhysicsFloor(1, 1, 1, 1);
    rHavokConstraintLayout::LayoutInfo body;
    body.mShape = rHavokConstraintLayout::ShapeBox;
    body.mSize = ZeVector3(10.0f, 10.0f, 10.0f);
    body.mMass = 1.0f;
    // -1 marks an unused slot in both lists.
    for (u32 k = 0; k < 8; ++k)
        body.mReferenceList[k] = body.mParentList[k] = -1;
    rHavokConstraintLayout tooLong;
    // One entry more than a human has room for. Such a layout has to be refused as a whole and not
    // cut to the first entries, as the handle check below requires.
    fillLayout(tooLong, std::vector<rHavokConstraintLayout::LayoutInfo>(uHuman::kRagdollBodyNum + 1, body));
    const struct {
        const char* name;
        rHavokConstraintLayout* layout;
    } cases[] = {{"no layout", nullptr}, {"twelve bodies", &tooLong}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* unit = new JointedHuman<HurtHuman>;
        unit->mGroup = uCharacter::GroupHuman;
        unit->setControlStatus(uCharacter::ControlEnemy);
        unit->setState(cUnit::StateAlive);
        unit->mRno0 = uCharacter::RoutineUpdate;
        ASSERT_TRUE(sUnit::spInstance->addUnit(kLine, unit));
        unit->giveJoints({placedAt(ZeVector3(0.0f, 300.0f, 0.0f))});
        unit->mpRagdollLayout = c.layout;
        // The first call sets the action up and must not report the end, even though there are no
        // bodies to build.
        EXPECT_FALSE(unit->actDieRagdoll());
        for (cPhysicsBody* handle : unit->mpRagdollBody)
            EXPECT_EQ(handle, nullptr);
        bool ended = false;
        // At most 150 calls after the first one, the same length as a ragdoll death started
        // through a request.
        for (u32 frame = 1; frame <= 150 && !ended; ++frame)
            ended = unit->actDieRagdoll();
        EXPECT_TRUE(ended) << "after its 150 frames";
        // The soldier holds a plain pointer to a layout on this test's stack, so it is detached
        // before the unit is killed.
        unit->mpRagdollLayout = nullptr;
        unit->kill();
    }
}

TEST_F(HumanDamageTest, theRagdollFliesFromTheHitInThePhysicsWorldAndItsPoseReachesTheHuman) {
    addPhysicsFloor(1, 1, 1, 1);
    sHavok* havok = sHavok::spInstance;
    ASSERT_TRUE(havok->isWorldActive());
    rHavokConstraintLayout layout;
    rHavokConstraintLayout::LayoutInfo torso;
    torso.mShape = rHavokConstraintLayout::ShapeBox;
    torso.mReference = 0;
    torso.mSize = ZeVector3(10.0f, 20.0f, 10.0f);
    torso.mMass = 5.0f;
    torso.mFriction = 0.5f;
    for (u32 k = 0; k < 8; ++k)
        torso.mReferenceList[k] = torso.mParentList[k] = -1;
    torso.mReferenceList[0] = 0;  // the body drives joint 0 under the unit
    // Copies the torso for its mass, friction and empty slots, then replaces what differs. The
    // pivot 25 above the torso matches the joints below, placed at heights 300 and 325.
    rHavokConstraintLayout::LayoutInfo head = torso;
    head.mReference = 1;
    head.mSize = ZeVector3(5.0f, 5.0f, 5.0f);
    head.mConstraint = rHavokConstraintLayout::ConstraintBallSocket;
    head.mParent = 0;
    head.mPivot = ZeVector3(0.0f, 25.0f, 0.0f);
    head.mReferenceList[0] = 1;
    head.mParentList[0] = 0;
    fillLayout(layout, {torso, head});

    auto* unit = new JointedHuman<HurtHuman>;
    unit->mGroup = uCharacter::GroupHuman;
    unit->setControlStatus(uCharacter::ControlEnemy);
    unit->setState(cUnit::StateAlive);
    unit->mRno0 = uCharacter::RoutineUpdate;
    ASSERT_TRUE(sUnit::spInstance->addUnit(kLine, unit));
    unit->giveJoints({placedAt(ZeVector3(0.0f, 300.0f, 0.0f)), placedAt(ZeVector3(0.0f, 325.0f, 0.0f))});
    unit->setPos(ZeVector3(0.0f, 300.0f, 0.0f));
    ASSERT_TRUE(unit->mHit.init(unit, 1, true));
    cHit::DmgInfo& info = *unit->mHit.mpDmgInfo;
    info.Flag = true;
    // Deliberately not of length 1: without normalising, the launch along z would be 150 and not
    // 50.
    info.DmgVec = ZeVector3(0.0f, 0.0f, 3.0f);
    info.DmgPoint = 3000;
    // Must be set before the request, whose first frame already builds the bodies.
    unit->mpRagdollLayout = &layout;

    request(unit, uHuman::ModeDeath, 17);
    ASSERT_NE(unit->mpRagdollBody[0], nullptr);
    EXPECT_NE(unit->mpRagdollBody[1], nullptr) << "one body per entry";
    ZeVector3 velocity;
    // Read before the world is stepped, as gravity would change the launch speed: 1000 * 0.05 = 50
    // along z and 20 upward.
    havok->getLinearVelocity(velocity, unit->mpRagdollBody[0]);
    EXPECT_NEAR(velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(velocity.y, 20.0f, 1e-4f);
    EXPECT_NEAR(velocity.z, 50.0f, 1e-4f) << "the power capped at 1000";
    ZeVector3 spin;
    havok->getAngularVelocity(spin, unit->mpRagdollBody[0]);
    EXPECT_NEAR(spin.z, 400.0f, 1e-2f);
    EXPECT_NEAR(spin.y, 0.0f, 1e-4f);

    // Steps the physics world alone, so the soldier keeps its old position until afterJointUpdate
    // copies the pose of the first body.
    for (int step = 0; step < 5; ++step)
        havok->move();
    ZeVector3 bodyPos;
    ZeQuaternion bodyTurn;
    havok->getBodyTransform(bodyPos, bodyTurn, unit->mpRagdollBody[0]);
    EXPECT_GT(bodyPos.z, 0.0f) << "thrown along the hit";
    unit->afterJointUpdate();
    EXPECT_NEAR(length(unit->getPos() - bodyPos), 0.0f, 1e-3f) << "the first body carries the human";

    unit->mpRagdollLayout = nullptr;
    // Called with the layout already detached, so removal has to go by the body handles. They must
    // be null afterwards, so that the kill below finds no body to release a second time.
    unit->removeRagdollBodies();
    EXPECT_EQ(unit->mpRagdollBody[0], nullptr);
    EXPECT_EQ(unit->mpRagdollBody[1], nullptr);
    unit->kill();
}
