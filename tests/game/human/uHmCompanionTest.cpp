/*
 * Drives the mode handlers of the companion models uHm04 and uHm41 and of the soldier model uHm05
 * one call at a time. The helper start() puts a unit at the first step of an action, a modeHandler
 * call then runs one frame, and the tests read back the motion, position, status or next action
 * request. Recording sits between the test and a model class and notes the motion starts. Frames,
 * speeds and timers are written by hand, so a test can jump to the moment it needs.
 */
#include "HumanJointSupport.h"
#include "WeaponTestSupport.h"
#include "cHit.h"
#include "sVelderMain.h"
#include "uHm04.h"
#include "uHm05.h"
#include "uWp00.h"

#include <cmath>
#include <vector>

namespace {

/// A motion start: number, start frame and speed.
struct Start {
    s32 mMotion;
    f32 mFrom;
    f32 mSpeed;
    // Compares all three members, the floats exactly, so a recorded start matches only if its
    // number, frame and speed are the same.
    bool operator==(const Start&) const = default;
};

/// A model class that records the motions it starts on layer 0.
template <class T>
class Recording : public T {
public:
    // Being virtual, this also catches the starts that T makes from its own handlers. The start is
    // noted before it is passed on, so it is recorded even if T returns false; interFrame and attr
    // are passed on but not recorded.
    bool startMotion(s32 motion, f32 interFrame, f32 startFrame, f32 speed, u32 attr) override {
        mStarts.push_back({motion, startFrame, speed});
        return T::startMotion(motion, interFrame, startFrame, speed, attr);
    }
    std::vector<Start> mStarts;
};

}  // namespace

class HmCompanionTest : public WeaponTest {
protected:
    template <class T>
    T* make(u8 control = uCharacter::ControlNpc) {
        return placeHuman(new T, control);
    }
    // Step 0 in mRno3 makes the next handler call run the action's opening step. mActNo gets the
    // same mode and action, so that the packed number and the separate fields agree.
    static void start(uHuman* unit, u8 mode, u8 action) {
        unit->mRno1 = mode;
        unit->mRno2 = action;
        unit->mRno3 = 0;
        unit->mActNo = packed(mode, action);
    }
};

TEST_F(HmCompanionTest, theCompanionsCarryOneAnchorInSlotSix) {
    for (const bool withAnchor : {false, true}) {
        auto* companion = make<uHm04>();
        uCharacter* carried = nullptr;
        if (withAnchor) {
            carried = uCharacter::create(uCharacter::GroupWeapon, 0, 0, 0);
            ASSERT_NE(carried, nullptr);
            carried->setState(cUnit::StateAlive);
            sUnit::spInstance->addUnit(13, carried);
            companion->equipWeapon(carried, 6);
            // The slot is written directly as well, so that initRoutine finds the anchor there
            // whatever equipWeapon has done by then.
            companion->mpWp[6] = carried;
        }
        companion->initRoutine();
        ASSERT_NE(zeCast<uWp00>(companion->mpWp[6]), nullptr) << withAnchor;
        if (withAnchor) {
            EXPECT_EQ(companion->mpWp[6], carried) << "the anchor it came with, not a second one";
        }
        EXPECT_EQ(companion->mpWp[6]->mControlStatus, uCharacter::ControlNpc);
    }
    auto* other = make<uHm41>();
    other->initRoutine();
    EXPECT_NE(zeCast<uWp00>(other->mpWp[6]), nullptr);
    EXPECT_EQ(other->mEnergy, 1000.0f);
    EXPECT_EQ(other->mEnergyMax, 9999.0f);
    // uHm41 gets the same anchor without deriving from uHm04, so a cast to uHm04 is no test for
    // being a companion.
    EXPECT_FALSE(ZeClassInfo::isKindOf(other, &uHm04::sClassRecord));
}

TEST_F(HmCompanionTest, theSlideReachesTheTargetAtFrameSix) {
    auto* companion = make<uHm04>();
    companion->setPos(ZeVector3(0.0f, 0.0f, 0.0f));
    companion->mTargetPos = ZeVector3(0.0f, 0.0f, 500.0f);
    start(companion, uHuman::ModeUse, 1);
    const struct {
        f32 mFrame;
        f32 mZ;
    } frames[] = {{0.0f, 0.0f}, {2.5f, 250.0f}, {5.0f, 500.0f}, {6.0f, 500.0f}};
    // The position follows the motion frame linearly: frame 2.5 of 5 gives 250 of 500. The target
    // is already reached at frame 5, and frame 6 must not carry the body past it.
    for (const auto& f : frames) {
        companion->getMotion(0).mFrame = f.mFrame;
        companion->modeHandler2();
        EXPECT_FLOAT_EQ(companion->getPos().z, f.mZ) << "frame " << f.mFrame;
    }
    EXPECT_EQ(companion->getPos(), companion->mTargetPos);
}

TEST_F(HmCompanionTest, theRockingStaysBetweenFramesEighteenAndTwentyEight) {
    auto* companion = make<Recording<uHm41>>();
    start(companion, uHuman::ModeUse, 21);
    companion->modeHandler2();
    ASSERT_EQ(companion->mStarts.size(), 1u);
    EXPECT_EQ(companion->mStarts[0].mMotion, 796);
    // The motion turns round when it runs forward at frame 28 or later, or backward at frame 18.
    // Each turn restarts 796 exactly on the limit with a speed of 0.2 the other way, so an
    // overshoot to 29 is pulled back to 28. Frame 20 at speed 1 and frame 27.9 at 0.2 lie inside
    // the range and start nothing.
    const struct {
        f32 mFrame;
        f32 mSpeed;
        bool mIsTurn;
        f32 mFrom, mNewSpeed;
    } cases[] = {
        {20.0f, 1.0f, false, 0, 0},  {28.0f, 1.0f, true, 28.0f, -0.2f},
        {24.0f, -0.2f, false, 0, 0}, {18.0f, -0.2f, true, 18.0f, 0.2f},
        {27.9f, 0.2f, false, 0, 0},  {29.0f, 0.2f, true, 28.0f, -0.2f},
    };
    for (const auto& c : cases) {
        companion->mStarts.clear();
        companion->getMotion(0).mFrame = c.mFrame;
        companion->getMotion(0).mSpeed = c.mSpeed;
        companion->modeHandler2();
        EXPECT_EQ(companion->mStatus & uHuman::kStatusBusy, 0u);
        if (!c.mIsTurn) {
            EXPECT_TRUE(companion->mStarts.empty()) << "frame " << c.mFrame;
            continue;
        }
        ASSERT_EQ(companion->mStarts.size(), 1u) << "frame " << c.mFrame;
        EXPECT_EQ(companion->mStarts[0], (Start{796, c.mFrom, c.mNewSpeed})) << "frame " << c.mFrame;
    }
}

TEST_F(HmCompanionTest, aCompanionKeepsItsPartsUntilTheMissionRaisesTheFlag) {
    sVelderMain* main = sVelderMain::getInstance();
    ASSERT_NE(main, nullptr);
    // With the flag clear a hit of 100 does 0 to the body under NPC control and the full 100 to
    // the same model under player control. Raising the flag gives the companion the full 100 too.
    main->mMissionEventFlag[uHm41::kProtectionFlagBank] = 0;
    auto* companion = make<uHm41>(uCharacter::ControlNpc);
    auto* player = make<uHm41>(uCharacter::ControlPlayer);
    // The hook keeps every hit; the protected companion's body takes none of it.
    EXPECT_TRUE(companion->damagePartHook(0, 100, 0, 0));
    EXPECT_EQ(companion->getBodyDamage(0, 100), 0);
    EXPECT_TRUE(player->damagePartHook(0, 100, 0, 0));
    EXPECT_EQ(player->getBodyDamage(0, 100), 100);
    main->mMissionEventFlag[uHm41::kProtectionFlagBank] = uHm41::kProtectionFlag;
    EXPECT_TRUE(companion->damagePartHook(0, 100, 0, 0));
    EXPECT_EQ(companion->getBodyDamage(0, 100), 100);
    main->mMissionEventFlag[uHm41::kProtectionFlagBank] = 0;
}

TEST_F(HmCompanionTest, theSlowDeathWaitsAfterTheDissolve) {
    auto* companion = make<uHm41>();
    start(companion, uHuman::ModeDeath, 14);
    companion->mRno3 = 2;
    companion->mFTimer0 = uHm41::kDeathWait;
    // Clearing the request first means that a request seen later must come from the wait. Calls 1
    // to 1799 must not make it, and the call after the loop, number 1800, must.
    companion->mActReqNo = uCharacter::kNoAction;
    for (u32 i = 1; i < 1800; ++i) {
        EXPECT_FALSE(companion->actDieDissolve());
        ASSERT_NE(companion->mActReqNo, packed(4, 18)) << "frame " << i;
    }
    EXPECT_FALSE(companion->actDieDissolve()) << "it never reports its end";
    EXPECT_EQ(companion->mActReqNo, packed(4, 18));
    EXPECT_EQ(companion->mMutekiTimer, 2.0f);
}

TEST_F(HmCompanionTest, theSoldiersStandStartsItsMotionOnceAndLeavesItFree) {
    auto* soldier = make<Recording<uHm05>>(uCharacter::ControlEnemy);
    start(soldier, uHuman::ModeUse, 128);
    for (u32 frame = 0; frame < 4; ++frame) {
        // The busy bit is set again before every call, so each frame has to clear it anew and not
        // just the first.
        soldier->mStatus |= uHuman::kStatusBusy;
        soldier->modeHandler2();
        EXPECT_EQ(soldier->mStatus & uHuman::kStatusBusy, 0u) << "frame " << frame;
    }
    ASSERT_EQ(soldier->mStarts.size(), 1u);
    EXPECT_EQ(soldier->mStarts[0], (Start{0, 0.0f, 1.0f}));
}

TEST_F(HmCompanionTest, theQuarterTurnsLeaveTheBodyTurned) {
    // Angles count 4096 units to the circle: 2048 is a half turn, 1024 a quarter, and 3072 a
    // quarter the other way.
    const struct {
        u8 mAction;
        s32 mMotion;
        u32 mTurn;
    } cases[] = {{134, 15, 2048}, {135, 14, 2048}, {136, 13, 1024}, {137, 12, 3072}};
    for (const auto& c : cases) {
        auto* soldier = make<JointedHuman<Recording<uHm05>>>(uCharacter::ControlEnemy);
        soldier->giveJoints({placedAt(ZeVector3())});
        const u32 before = soldier->getDirAngle();
        const ZeQuaternion seen = soldier->getQuat();
        start(soldier, uHuman::ModeUse, c.mAction);
        soldier->modeHandler2();
        // The first call starts the motion; the second finds it over and turns the body itself.
        soldier->modeHandler2();
        ASSERT_FALSE(soldier->mStarts.empty());
        EXPECT_EQ(soldier->mStarts[0].mMotion, c.mMotion);
        // The facing reads back in whole angle units, truncated.
        EXPECT_NEAR(f32((u32(soldier->getDirAngle()) - before) & 0xFFF), f32(c.mTurn), 1.0f)
            << "action " << u32(c.mAction);
        EXPECT_EQ(soldier->mStatus & uHuman::kStatusBusy, 0u);
        // The body has turned, so joint 0 must have been turned back by the same amount for the
        // product to equal the old orientation. A quaternion and its negative describe the same
        // rotation, which is why the absolute value of the dot product is compared with 1.
        const ZeQuaternion pose = soldier->getQuat() * soldier->joint(0).mQuat;
        const f32 same = pose.x * seen.x + pose.y * seen.y + pose.z * seen.z + pose.w * seen.w;
        EXPECT_NEAR(std::fabs(same), 1.0f, 1e-4f)
            << "action " << u32(c.mAction) << ": the pose on screen stays";
    }
}

TEST_F(HmCompanionTest, theSoldiersFlinchByTheHitsSide) {
    const struct {
        ZeVector3 mDirection;
        s32 mMotion;
    } cases[] = {{ZeVector3(0.0f, 0.0f, -1.0f), 354}, {ZeVector3(0.0f, 0.0f, 1.0f), 355}};
    for (const auto& c : cases) {
        auto* soldier = make<Recording<uHm05>>(uCharacter::ControlEnemy);
        ASSERT_TRUE(soldier->mHit.init(soldier, 1, true));
        soldier->mHit.mpDmgInfo->Flag = true;
        soldier->mHit.mpDmgInfo->DmgVec = c.mDirection;
        start(soldier, uHuman::ModeDamage, 148);
        soldier->modeHandler3();
        ASSERT_EQ(soldier->mStarts.size(), 1u);
        EXPECT_EQ(soldier->mStarts[0].mMotion, c.mMotion) << "hit angle " << soldier->getHitAngle();
    }
    for (const ZeVector3 side : {ZeVector3(1.0f, 0.0f, 0.0f), ZeVector3(-1.0f, 0.0f, 0.0f)}) {
        auto* soldier = make<Recording<uHm05>>(uCharacter::ControlEnemy);
        ASSERT_TRUE(soldier->mHit.init(soldier, 1, true));
        soldier->mHit.mpDmgInfo->Flag = true;
        soldier->mHit.mpDmgInfo->DmgVec = side;
        start(soldier, uHuman::ModeDamage, 148);
        soldier->modeHandler3();
        // This maps the angle to the range -2048 to 2047: 3072 + 2048 wraps to 1024, and
        // subtracting 2048 gives -1024. Hits exactly from the side are the border cases, where
        // +1024 plays 355 and -1024 plays 354.
        const s32 angle = s32(u32(soldier->getHitAngle() + 2048) & 0xFFF) - 2048;
        ASSERT_EQ(std::abs(angle), 1024);
        EXPECT_EQ(soldier->mStarts.at(0).mMotion, angle == 1024 ? 355 : 354) << angle;
    }
}

TEST_F(HmCompanionTest, theDyingReplayOfModelFiveEndsIntoTheNextDeath) {
    auto* soldier = make<uHm05>(uCharacter::ControlEnemy);
    start(soldier, uHuman::ModeDeath, 150);
    soldier->modeHandler4();
    // After the opening call, each further call counts as one finished replay. Two of them must
    // not request the next death yet; the third does.
    for (u32 i = 0; i < 2; ++i) {
        soldier->modeHandler4();
        EXPECT_NE(soldier->mActReqNo, packed(4, 151));
    }
    soldier->modeHandler4();
    EXPECT_EQ(soldier->mActReqNo, packed(4, 151));
}

TEST_F(HmCompanionTest, aNetworkCopyInAVehicleIsNotDrawn) {
    for (const u8 control : {uCharacter::ControlEnemy, uCharacter::ControlPlayer}) {
        auto* soldier = make<uHm05>(control);
        soldier->setTrans(true);
        EXPECT_TRUE(soldier->hideInVehicle());
        EXPECT_TRUE(soldier->isInMech());
        // The vehicle state is reported for both controls, but only the unit under enemy control
        // loses its drawing.
        EXPECT_EQ(soldier->isTrans(), control != uCharacter::ControlEnemy) << u32(control);
    }
}

TEST_F(HmCompanionTest, anyUserWorkWordPicksAnIdleAndAWeight) {
    // The word is taken modulo 3 as an unsigned number: 5 gives 2, 0x7FFFFFFF gives 1 and
    // 0xFFFFFFFF gives 0. Read as signed, the last would be -1 and leave a negative remainder,
    // which is no valid idle index.
    for (const u32 word : {0u, 1u, 2u, 5u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        auto* companion = make<Recording<uHm41>>();
        companion->setUserWork(6, word);
        companion->initRoutine();
        // Starts made by initRoutine are dropped here, so the count below covers the idle alone.
        companion->mStarts.clear();
        start(companion, uHuman::ModeUse, 16);
        companion->modeHandler2();
        ASSERT_EQ(companion->mStarts.size(), 1u) << word;
        const s32 motion = companion->mStarts[0].mMotion;
        const u32 idle = word % 3;
        const bool expected = idle == 1   ? (motion == 786 || motion == 787)
                              : idle == 2 ? motion == 788
                                          : (motion == 784 || motion == 785);
        EXPECT_TRUE(expected) << word << " played " << motion;
        EXPECT_EQ(companion->mStatus & uHuman::kStatusBusy, 0u);
    }
}
