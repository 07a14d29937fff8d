/*
 * Drives human soldiers through weapon requests and checks the motions, status bits and weapon
 * fields that result. Tests build a soldier with its gun, set request fields or a mode and action,
 * run an update and read the motion layers or the recorded starts. In the upper-layer tests a
 * second update, made after the request is dropped, must end what the first one began. The fixture
 * keeps only the gun of the soldier built last, so a case has to finish with its gun before it
 * builds another soldier.
 */
#include "WeaponTestSupport.h"
#include "uHuman.h"

#include <vector>

/// A soldier that records the motions it starts on layer 0 with their start frames.
class ArmedHuman : public uHuman {
    ZE_CLASS(ArmedHuman, uHuman)
public:
    // Records before forwarding, so a start is listed whatever the base class returns. The
    // arguments and the result pass through unchanged, which keeps the soldier's behaviour that of
    // uHuman.
    bool startMotion(s32 motion, f32 interFrame, f32 startFrame, f32 speed, u32 attr) override {
        mStarts.push_back({motion, startFrame});
        return uHuman::startMotion(motion, interFrame, startFrame, speed, attr);
    }
    // Kept in call order and never cleared here: back() is the latest start and size() counts the
    // starts since construction.
    std::vector<std::pair<s32, f32>> mStarts;
};
ZE_CLASS_DEFINE_EX(ArmedHuman, uHuman, Unit, 0x01FA0000, 0)

namespace {

// Bit of the body motion's sequence word that lets the upper layers work. soldier() sets it,
// because without it updateUpperWeapon() refuses to fire, as the blocked soldier further down
// shows.
constexpr u32 kUpperAllowed = 1u << 28;

}  // namespace

class HumanWeaponTest : public WeaponTest {
protected:
    /// A soldier facing +z with its target ahead, holding a gun of class `id` in slot 0.
    ArmedHuman* soldier(u8 id = 0x20, s16 reaction = 0, bool heavy = false) {
        // Each call makes a new soldier and a new gun; nothing is reused from the previous case.
        auto* unit = new ArmedHuman;
        unit->mGroup = uCharacter::GroupHuman;
        unit->setControlStatus(uCharacter::ControlEnemy);
        unit->setState(cUnit::StateAlive);
        unit->mRno0 = uCharacter::RoutineUpdate;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kLine, unit));
        // Both target points are the same and lie straight ahead, so a stance that must face its
        // aim has no turn to wait for.
        unit->mTargetPos = unit->mShootTargetPos = ZeVector3(0.0f, 0.0f, 100.0f);
        // Replaces the gun of any earlier soldier. A test that needs two guns at once has to keep
        // the first pointer itself.
        mpGun = gun(id);
        mpGun->mReaction = reaction;
        if (heavy) {
            // The status goes into all records, so the weapon counts as heavy whichever record is
            // in use. The table is handed over after the edit, so the gun is set up from the
            // changed records.
            for (cWeaponParam& record : mpGun->mTable)
                record.Status = cWeaponParam::StatusLarge;
            mpGun->setParamTable(mpGun->mTable);
        }
        unit->mpWp[0] = mpGun;
        unit->mMotSeq[0] = kUpperAllowed;
        return unit;
    }
    /// A grenade of kind `kind` in slot 1.
    TestGun* grenade(ArmedHuman* unit, u8 kind = 0) {
        // The class matters: getGrenadeCount() accepts class 8 in slot 1 and answers 0xFFFF for a
        // gun of class 0x20 there.
        TestGun* weapon = gun(8);
        weapon->mKind = kind;
        weapon->mBulletNum = 3;
        unit->mpWp[1] = weapon;
        return weapon;
    }

    // Gun in slot 0 of the soldier built last, null until soldier() has been called.
    TestGun* mpGun = nullptr;
};

// The held effect follows the light request only online, on a puppet and for slot 0. The synchro
// bit is wider: it is set in every online puppet case, also when the effect goes off. With the
// light at 1 but the gun in slot 7, an effect that was on ends up off and the bit is still set.
TEST_F(HumanWeaponTest, anotherPlayersLitSoldierShowsItsWeaponsHeldEffectOnline) {
    const struct {
        const char* mName;
        bool mIsOnline;
        bool mIsPuppet;
        u8 mLight;
        u32 mSlot;
        bool mWasOn;
        bool mIsOn;
        bool mIsSynchro;
    } cases[] = {
        {"lit", true, true, 1, 0, false, true, true},
        {"stays on", true, true, 1, 0, true, true, true},
        {"light off", true, true, 0, 0, true, false, true},
        {"the spare weapon", true, true, 1, 7, true, false, true},
        {"this machine's own soldier", true, false, 1, 0, false, false, false},
        {"offline", false, true, 1, 0, false, false, false},
    };
    for (const auto& c : cases) {
        ArmedHuman* unit = soldier();
        // soldier() has already put the gun in slot 0. Emptying it leaves the slot to
        // equipWeapon(); otherwise the slot 7 case would have the same gun in two slots.
        unit->mpWp[0] = nullptr;
        unit->setControlStatus(uCharacter::ControlPlayer);
        if (c.mIsPuppet)
            unit->mUCharFlag0 |= uCharacter::Flag0Puppet;
        unit->mIsLightEfcReq = c.mLight;
        // The soldier is given a pointer to this array, so it has static storage and outlives the
        // loop body.
        static const u8 kJoints[16] = {0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0};
        unit->mpWepJointTable = kJoints;
        unit->equipWeapon(mpGun, c.mSlot);
        // These fields are written after equipWeapon(), so the case starts from known values
        // whatever equipping left in them.
        mpGun->mRno3 = uWeapon::StepIdle;
        mpGun->mIsHeldEffectOn = c.mWasOn;
        mpGun->mSynchroFlag = 0;
        // Online play is on for this one call only, so the checks, the kill and the next soldier's
        // setup run offline.
        setOnline(c.mIsOnline);
        mpGun->updateHeld();
        setOnline(false);
        EXPECT_EQ(mpGun->mIsHeldEffectOn, c.mIsOn) << c.mName;
        EXPECT_EQ((mpGun->mSynchroFlag & (1u << 2)) != 0, c.mIsSynchro) << c.mName;
        unit->kill();
    }
}

// afterMode() carries the soldier's requests over to the gun: bit 0 of its reload and shot
// requests, the charging status bit, the ready flag and the target point.
TEST_F(HumanWeaponTest, theRequestsReachThePrimaryWeaponReloadFirstAndTheShotCountStopsAtZero) {
    ArmedHuman* unit = soldier();
    unit->mReloadReq = 1;
    unit->mShotReq = 1;
    unit->mChargeReq = 1;
    // One counted shot against two afterMode() calls: the first takes the count from 1 to 0, the
    // second must leave it at 0.
    unit->mShotCnt[0] = 1;
    unit->mShootTargetPos = ZeVector3(5.0f, 6.0f, 7.0f);
    unit->afterMode();
    EXPECT_NE(mpGun->mReloadReq & 1, 0);
    EXPECT_NE(mpGun->mShotReq & 1, 0);
    EXPECT_NE(mpGun->mStatus & (1u << 11), 0u) << "charging";
    EXPECT_TRUE(mpGun->mShotReadyReq);
    EXPECT_EQ(mpGun->mTargetPos, ZeVector3(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(unit->mShotCnt[0], 0);
    unit->afterMode();
    EXPECT_EQ(unit->mShotCnt[0], 0) << "never below 0";

    // Mode move with action 0 is the standing case of the fire layer table below, which is why
    // layer 4 is expected to hold motion 54.
    unit->mRno1 = uHuman::ModeMove;
    unit->mRno2 = 0;
    unit->updateUpperWeapon();
    EXPECT_NE(unit->mStatus & uHuman::kStatusFiring, 0u) << "firing wins";
    EXPECT_EQ(unit->mStatus & uHuman::kStatusReloading, 0u);
    EXPECT_EQ(unit->getMotion(4).mMotionNo, 54);
}

// Layers 4 and 6 are chosen by the gun's reaction, the stance, the action (0 standing, 1 walking,
// 2 running) and the weapon class. 0xFFFF marks a layer without a motion. Reaction 0 while running
// leaves both layers empty, yet the firing status is still set, so the status cannot be derived
// from the layers.
TEST_F(HumanWeaponTest, theFireLayersFollowTheRecoilTheStanceAndTheAction) {
    const struct {
        const char* mName;
        s16 mReaction;
        bool mIsCrouching;
        u8 mAction;
        u8 mId;
        u16 mLayer4;
        u16 mLayer6;
    } cases[] = {
        {"reaction 0 standing", 0, false, 0, 0x20, 54, 570},
        {"reaction 0 crouching", 0, true, 0, 0x20, 48, 560},
        {"reaction 0 running", 0, false, 2, 0x20, 0xFFFF, 0xFFFF},
        {"reaction 1 standing", 1, false, 0, 0x20, 81, 590},
        {"reaction 2 running", 2, false, 2, 0x20, 76, 580},
        {"reaction 3 crouching, running", 3, true, 2, 0x20, 76, 580},
        {"reaction 4 walking with a hand gun", 4, false, 1, 12, 1818, 1922},
        {"reaction 4 running with a hand gun", 4, false, 2, 14, 1812, 1932},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        ArmedHuman* unit = soldier(c.mId, c.mReaction);
        if (c.mIsCrouching)
            unit->mStatus |= uHuman::kStatusCrouch;
        unit->mRno1 = uHuman::ModeMove;
        unit->mRno2 = c.mAction;
        unit->mShotReq = 1;
        unit->updateUpperWeapon();
        EXPECT_EQ(unit->getMotion(4).mMotionNo, c.mLayer4);
        EXPECT_EQ(unit->getMotion(6).mMotionNo, c.mLayer6);
        EXPECT_NE(unit->mStatus & uHuman::kStatusFiring, 0u);
        // The request is dropped and the shoot interval zeroed before the second update, so
        // neither is left to prolong the firing state.
        unit->mShotReq = 0;
        mpGun->mShootInterval = 0.0f;
        unit->updateUpperWeapon();
        EXPECT_EQ(unit->mStatus & uHuman::kStatusFiring, 0u) << "ended with the motion";
        EXPECT_EQ(unit->getMotion(4).mMotionNo, 0xFFFF);
        unit->kill();
    }
    // Differs from the first case only in the large status, and that alone keeps both the layer
    // and the firing bit from being set.
    ArmedHuman* heavy = soldier(0x20, 0, true);
    heavy->mShotReq = 1;
    heavy->updateUpperWeapon();
    EXPECT_EQ(heavy->getMotion(4).mMotionNo, 0xFFFF) << "a heavy weapon has no upper layers";
    EXPECT_EQ(heavy->mStatus & uHuman::kStatusFiring, 0u);
    ArmedHuman* blocked = soldier();
    // Takes away the bit that soldier() put there; the gun and the request are the same as in a
    // case that fires.
    blocked->mMotSeq[0] = 0;
    blocked->mShotReq = 1;
    blocked->updateUpperWeapon();
    EXPECT_EQ(blocked->mStatus & uHuman::kStatusFiring, 0u) << "the body motion allows no upper work";
}

// The motion depends on class, stance and action, and moving outranks crouching: class 5 gives 60
// standing and 61 crouched, but 62 when walking crouched. Rolling, action 13, shares the crouched
// motion 61 although the crouch bit is clear. Class 0x20 gets 59 standing and 53 running.
TEST_F(HumanWeaponTest, aReloadPlaysTheClassMotionAndClearsTheBitAtItsEnd) {
    const struct {
        const char* mName;
        u8 mId;
        bool mIsCrouching;
        u8 mAction;
        u16 mMotion;
    } cases[] = {
        {"class 5 standing", 5, false, 0, 60},         {"class 5 crouching", 5, true, 0, 61},
        {"class 5 walking crouched", 5, true, 1, 62},  {"class 5 running", 5, false, 2, 62},
        {"class 5 rolling", 5, false, 13, 61},         {"class 2 standing", 2, false, 0, 95},
        {"class 13 walking", 13, false, 1, 1868},      {"another class standing", 0x20, false, 0, 59},
        {"another class running", 0x20, false, 2, 53},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        ArmedHuman* unit = soldier(c.mId);
        if (c.mIsCrouching)
            unit->mStatus |= uHuman::kStatusCrouch;
        unit->mRno1 = uHuman::ModeMove;
        unit->mRno2 = c.mAction;
        unit->mReloadReq = 1;
        unit->updateUpperWeapon();
        EXPECT_NE(unit->mStatus & uHuman::kStatusReloading, 0u);
        EXPECT_EQ(unit->getMotion(4).mMotionNo, c.mMotion);
        // With the request gone, the next update has to clear the status bit and empty layer 4
        // together.
        unit->mReloadReq = 0;
        unit->updateUpperWeapon();
        EXPECT_EQ(unit->mStatus & uHuman::kStatusReloading, 0u) << "bit 12 clears at the end";
        EXPECT_EQ(unit->getMotion(4).mMotionNo, 0xFFFF);
        unit->kill();
    }
}

// The stance reload uses layers 4 and 5 as a pair: 130 and 132 standing, 138 and 140 crouching. A
// heavy weapon takes 130 on layer 4 and leaves layer 5 empty.
TEST_F(HumanWeaponTest, theStanceReloadPlaysItsRowOrMotion130AloneForAHeavyWeapon) {
    const struct {
        const char* mName;
        bool mIsHeavy;
        bool mIsCrouching;
        u16 mLayer4;
        u16 mLayer5;
    } cases[] = {
        {"standing", false, false, 130, 132},
        {"crouching", false, true, 138, 140},
        {"heavy", true, false, 130, 0xFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        ArmedHuman* unit = soldier(0x20, 0, c.mIsHeavy);
        if (c.mIsCrouching)
            unit->mStatus |= uHuman::kStatusCrouch;
        // Firing and damage are set beforehand so that the checks below show the start of the
        // reload clearing them.
        unit->mStatus |= uHuman::kStatusFiring;
        unit->mUCharFlag0 |= uHuman::kFlag0StanceReloadReq | uHuman::Flag0Damaged;
        unit->updateStanceReload();
        EXPECT_NE(unit->mStatus & uHuman::kStatusStanceReload, 0u);
        EXPECT_EQ(unit->mStatus & uHuman::kStatusFiring, 0u);
        EXPECT_EQ(unit->mUCharFlag0 & uHuman::Flag0Damaged, 0u) << "the damage mark goes at the start";
        EXPECT_NE(unit->mUCharFlag0 & uHuman::kFlag0StanceReloadReq, 0u)
            << "the controller clears the request";
        // The update leaves the request bit standing, so the test clears it in the controller's
        // place before it runs the second update.
        unit->mUCharFlag0 &= ~uHuman::kFlag0StanceReloadReq;
        EXPECT_EQ(unit->getMotion(4).mMotionNo, c.mLayer4);
        EXPECT_EQ(unit->getMotion(5).mMotionNo, c.mLayer5);
        unit->updateStanceReload();
        EXPECT_EQ(unit->mStatus & uHuman::kStatusStanceReload, 0u) << "done at the motion's end";
        EXPECT_EQ(unit->getMotion(4).mMotionNo, 0xFFFF);
        unit->kill();
    }
}

// Kind, stance and ground or air select the motion, its start frame and the shell style. Crouching
// adds 256 to the motion number, 64 to 320 and 91 to 347, but the start frame is listed
// separately: kind 7 starts at 15 standing and at 8 crouched. The style is 0 standing, 1 crouched
// and 3 in the air.
TEST_F(HumanWeaponTest, theQuickThrowsReleaseTheGrenadeWithTheirStyle) {
    const struct {
        const char* mName;
        u8 mMode;
        u8 mAction;
        u8 mKind;
        bool mIsCrouching;
        s32 mMotion;
        f32 mFrame;
        u8 mStyle;
    } cases[] = {
        {"standing", 1, 2, 0, false, 64, 10.0f, 0},        {"crouching", 1, 2, 0, true, 320, 10.0f, 1},
        {"kind 7 standing", 1, 2, 7, false, 91, 15.0f, 0}, {"kind 7 crouching", 1, 2, 7, true, 347, 8.0f, 1},
        {"in the air", 0, 75, 0, false, 173, 15.0f, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        ArmedHuman* unit = soldier();
        TestGun* thrown = grenade(unit, c.mKind);
        if (c.mIsCrouching)
            unit->mStatus |= uHuman::kStatusCrouch;
        unit->mShootTargetPos = ZeVector3(1.0f, 2.0f, 3.0f);
        unit->mShotCnt[1] = 1;
        request(unit, c.mMode, c.mAction);
        // An assertion rather than an expectation, because back() on an empty vector is undefined
        // behaviour.
        ASSERT_FALSE(unit->mStarts.empty());
        EXPECT_EQ(unit->mStarts.back().first, c.mMotion);
        EXPECT_EQ(unit->mStarts.back().second, c.mFrame);
        // The grenade uses bit 1 of the shot request, while the primary gun uses bit 0.
        EXPECT_NE(thrown->mShotReq & 2, 0) << "shot request bit 1";
        EXPECT_EQ(thrown->mShellType, c.mStyle);
        EXPECT_EQ(thrown->mTargetPos, ZeVector3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(unit->mShotCnt[1], 0);
        EXPECT_NE(unit->mMomentFlag & uHuman::kMomentThrow, 0u);
        unit->kill();
    }
    ArmedHuman* puppet = soldier();
    TestGun* kept = grenade(puppet);
    // The soldier and the request match the standing case; the puppet flag alone keeps the
    // grenade's shot request at 0.
    puppet->mUCharFlag0 |= uCharacter::Flag0Puppet;
    request(puppet, 1, 2);
    EXPECT_EQ(kept->mShotReq, 0) << "a puppet's grenade leaves on its own machine";

    // Slot 1 was never filled. Counting and reloading then answer 0xFFFF, which callers must not
    // take for a number of grenades, and adding returns false.
    ArmedHuman* empty = soldier();
    request(empty, 1, 2);
    EXPECT_EQ(empty->mStarts.back().first, 64) << "the motion plays without a grenade";
    EXPECT_EQ(empty->getGrenadeCount(), 0xFFFF);
    EXPECT_EQ(empty->reloadGrenades(), 0xFFFF);
    EXPECT_FALSE(empty->addGrenades(2));
    empty->mpWp[1] = gun(0x20);
    EXPECT_EQ(empty->getGrenadeCount(), 0xFFFF) << "only class 8 is a grenade weapon";
    ArmedHuman* holder = soldier();
    grenade(holder);
    EXPECT_EQ(holder->getGrenadeCount(), 3);
}

// The table fixes one body motion and start frame per action. Crouching is not always the standing
// number plus 256: reaction 2 stands with 87 but crouches with 345, which is 89 + 256. A quick
// stance may share the plain stance's motion and enter it later, 89 from frame 12 instead of 0.
TEST_F(HumanWeaponTest, theStancesPlayTheirBodyMotionsByRecoilAndStance) {
    const struct {
        const char* mName;
        u8 mAction;
        s16 mReaction;
        u8 mId;
        bool mIsCrouching;
        s32 mMotion;
        f32 mFrame;
    } cases[] = {
        {"stance", 3, 0, 0x20, false, 89, 0.0f},
        {"stance, reaction 2", 3, 2, 0x20, false, 87, 0.0f},
        {"stance crouching", 3, 2, 0x20, true, 345, 0.0f},
        {"stance with class 14", 3, 0, 14, false, 1865, 0.0f},
        {"quick stance", 4, 0, 0x20, false, 89, 12.0f},
        {"quick stance, reaction 2", 4, 2, 0x20, false, 87, 0.0f},
        {"quick stance crouching, reaction 2", 4, 2, 0x20, true, 345, 10.0f},
        {"shoot end", 5, 0, 0x20, false, 232, 0.0f},
        {"alternative, reaction 0", 6, 0, 0x20, false, 230, 19.0f},
        {"alternative, reaction 3", 6, 3, 0x20, false, 235, 0.0f},
        {"alternative, reaction 4", 6, 4, 0x20, false, 74, 0.0f},
        {"hold, reaction 2", 8, 2, 0x20, false, 234, 0.0f},
        {"hold, reaction 1", 8, 1, 0x20, false, 74, 0.0f},
        {"fire ready", 10, 0, 0x20, false, 230, 19.0f},
        {"aim enter", 16, 0, 0x20, false, 136, 0.0f},
        {"aim enter crouching", 16, 0, 0x20, true, 392, 0.0f},
        {"aim hold", 17, 0, 0x20, false, 136, 1.0f},
        {"aim enter, second", 18, 0, 0x20, false, 123, 1.0f},
        {"aim enter, second, crouching", 18, 0, 0x20, true, 379, 0.0f},
        {"aim hold, second", 19, 0, 0x20, false, 123, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        ArmedHuman* unit = soldier(c.mId, c.mReaction);
        if (c.mIsCrouching)
            unit->mStatus |= uHuman::kStatusCrouch;
        request(unit, uHuman::ModeWeapon, c.mAction);
        // Exactly one start is required: a second one would mean the motion was restarted, and
        // none would make the index below invalid.
        ASSERT_EQ(unit->mStarts.size(), 1u);
        EXPECT_EQ(unit->mStarts[0].first, c.mMotion);
        EXPECT_EQ(unit->mStarts[0].second, c.mFrame);
        unit->kill();
    }
    // No motion start does not mean that nothing happened: the firing status is set all the same.
    ArmedHuman* quick = soldier(14);
    request(quick, uHuman::ModeWeapon, 4);
    EXPECT_TRUE(quick->mStarts.empty()) << "a standing class-14 quick stance plays nothing";
    EXPECT_NE(quick->mStatus & uHuman::kStatusFiring, 0u);
}

TEST_F(HumanWeaponTest, aRecoilThreeStanceFreezesFromFrameElevenAndWaitsForIt) {
    ArmedHuman* unit = soldier(0x20, 3);
    unit->mElevationAngle = 0.3f;
    request(unit, uHuman::ModeWeapon, 3);
    // The layer 2 weight is the elevation times 4 / pi, so 45 degrees would give 1 and 0.3 radians
    // gives about 0.382.
    EXPECT_NEAR(unit->getMotion(2).mBlend, 0.3f * 4.0f / 3.1415927f, 1e-5f) << "the elevation weight at once";
    EXPECT_NE(unit->mStatus & uHuman::kStatusBusy, 0u) << "before frame 11";
    EXPECT_EQ(unit->getMotion(0).mAttr & uModel::Motion::AttrHold, 0);
    // The frame is moved to 11 by hand while the interval stays above 0. Only the weapon is then
    // left to wait for, and the soldier must remain busy.
    unit->getMotion(0).mFrame = 11.0f;
    mpGun->mShootInterval = 1.0f;
    unit->runMode();
    EXPECT_NE(unit->mStatus & uHuman::kStatusBusy, 0u) << "the weapon is not ready";
    mpGun->mShootInterval = 0.0f;
    unit->runMode();
    // Once the interval is 0, the body layer and the elevation layer are both held and the busy
    // bit drops in the same update.
    EXPECT_NE(unit->getMotion(0).mAttr & uModel::Motion::AttrHold, 0);
    EXPECT_NE(unit->getMotion(2).mAttr & uModel::Motion::AttrHold, 0);
    EXPECT_EQ(unit->mStatus & uHuman::kStatusBusy, 0u);
}

// The target lies straight ahead, so facing is already satisfied and the shoot interval alone
// decides when these three actions end.
TEST_F(HumanWeaponTest, theStancesThatFaceTheirAimEndOnlyOnceTheWeaponMayFireAgain) {
    const struct {
        const char* mName;
        u8 mAction;
    } cases[] = {{"stance", 3}, {"alternative", 6}, {"fire ready", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        ArmedHuman* unit = soldier();
        // Set before the request, so the action never sees a ready weapon until the test zeroes
        // the interval.
        mpGun->mShootInterval = 1.0f;
        request(unit, uHuman::ModeWeapon, c.mAction);
        unit->runMode();
        EXPECT_NE(unit->mStatus & uHuman::kStatusBusy, 0u) << "facing, but the weapon is not ready";
        mpGun->mShootInterval = 0.0f;
        unit->runMode();
        EXPECT_EQ(unit->mStatus & uHuman::kStatusBusy, 0u);
        unit->kill();
    }
}
