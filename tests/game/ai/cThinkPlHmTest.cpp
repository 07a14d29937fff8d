/*
 * Exercises the think of a player-controlled human: walking, the rope, the wall rescue, throwing
 * and firing, the search for things to act on, and the answers to hits. `PlayerHumanTest` owns the
 * think; `PlayerHumanInputTest` adds a weapon and a motion that lets inputs through, so that pad
 * and stick decide the outcome. Input cases run `frame` and read the returned request or
 * `mActKind`, because some inputs start an action inside the think. Rows of a table share one
 * think, so a case resets the fields concerned before each row. Object searches, the ceiling probe
 * and the damage choices are called directly.
 */
#include "cThinkPlHm.h"
#include "ModelJointSupport.h"
#include "PlayerThinkSupport.h"
#include "SbcBuilder.h"
#include "sUnit.h"
#include "uRigant.h"
#include "uWp00.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

namespace {

// The context bits are tested in `mUCharFlag0`, whereas the hold and crouch bits on the next line
// belong to `mStatus`.
constexpr u32 kCtx2 = 1u << 2, kCtx3 = 1u << 3, kCtx4 = 1u << 4, kCtx5 = 1u << 5;
constexpr u32 kHold = 1u << 14, kCrouch = 1u << 9;

/// The player human of slot 0 with the think of human model 00.
class PlayerHumanTest : public PlayerSlotTest {
protected:
    void SetUp() override {
        PlayerSlotTest::SetUp();
        mpThink.reset(static_cast<cThinkPlHm*>(cThink::createById(0x18010000)));
        ASSERT_NE(mpThink, nullptr);
    }
    void TearDown() override {
        mpThink.reset();
        PlayerSlotTest::TearDown();
    }

    std::unique_ptr<cThinkPlHm> mpThink;  // made and deleted while the main object's heaps exist
};

// The top four bits of a motion's sequence word. A later case takes out 0x20000000 and sees the
// action buttons blocked.
constexpr u32 kCancelAll = 0xF0000000u;

/// The human with an ordinary weapon in slot 0, standing in a motion every input may cancel.
class PlayerHumanInputTest : public PlayerHumanTest {
protected:
    void SetUp() override {
        PlayerHumanTest::SetUp();
        for (auto* weapon : {&mGun, &mAnchor})
            weapon->setState(cUnit::StateAlive);
        mGun.mpParam = &mGunRecord;
        // Both weapons are of class `uWp00`; the parameter id alone makes this one the anchor. It
        // is not put into a slot here, so cases that need it place it in slot 1 themselves.
        mAnchorRecord.Wep_Id = uWeapon::kAnchorParam;
        mAnchor.mpParam = &mAnchorRecord;
        mpChar->mpWp[0] = &mGun;
        mpChar->getMotion(0).mSequence[0] = mpChar->mMotSeq[0] = kCancelAll;
        stick({0, 0, 1}, 0);
    }
    // The slots point at members of this fixture, which the character does not own, so they are
    // emptied before the base teardown.
    void TearDown() override {
        for (auto& slot : mpChar->mpWp)
            slot = nullptr;
        PlayerHumanTest::TearDown();
    }
    /// One think frame from a cleared request.
    u16 frame() {
        mpChar->mActReqNo = 0xFFFF;
        mpThink->think(mpChar);
        return mpChar->mActReqNo;
    }

    uWp00 mGun, mAnchor;
    cWeaponParam mGunRecord{}, mAnchorRecord{};
};

TEST_F(PlayerHumanInputTest, theStickWalksAndRunsByItsMagnitudeWithHigherLimitsCrouched) {
    // The limits are inclusive: 12000 walks and 22000 runs when upright, 15000 and 25000 when
    // crouched. The negative extreme -32768 counts as no deflection.
    const struct {
        s32 mMagnitude;
        bool mCrouched;
        u16 mRequest;
    } kCases[] = {
        {22000, false, request(0, 2)}, {21999, false, request(0, 1)}, {12000, false, request(0, 1)},
        {11999, false, request(0, 0)}, {25000, true, request(0, 2)},  {24999, true, request(0, 1)},
        {15000, true, request(0, 1)},  {14999, true, request(0, 0)},  {-32768, false, request(0, 0)},
    };
    for (const auto& row : kCases) {
        mpChar->mRno1 = 0;
        // Action 5 is requested by none of the rows, so no request can be held back as a repeat.
        mpChar->mRno2 = 5;
        mpChar->mStatus = row.mCrouched ? kCrouch : 0;
        // The pad is fed twice so that 0x20 is already held, and not newly pressed, when the frame
        // runs.
        pad(row.mCrouched ? 0x20 : 0);
        pad(row.mCrouched ? 0x20 : 0);
        stick({0, 0, 1}, row.mMagnitude);
        EXPECT_EQ(frame(), row.mRequest) << row.mMagnitude << (row.mCrouched ? " crouched" : "");
        EXPECT_EQ((mpChar->mStatus & kCrouch) != 0, row.mCrouched) << row.mMagnitude;
    }

    // Busy in the requested action, the request is not repeated.
    mpChar->mStatus = 1u << 8;
    mpChar->mRno2 = 2;
    stick({0, 0, 1}, 30000);
    EXPECT_EQ(frame(), 0xFFFF);
}

TEST_F(PlayerHumanInputTest, withTheAnchorHookedTheSwingRunsInsteadOfTheInputAndTheLockIsStillCleared) {
    mpChar->mpWp[1] = &mAnchor;
    // Bit 23 of the anchor's status marks it as hooked, and the think copies it to bit 23 of the
    // character's status, set or cleared.
    mAnchor.mStatus |= 1u << 23;
    stick({0, 0, 1}, 30000);
    TestFighter other;
    // A target is planted so that its clearing can be seen; the swing replaces the input but must
    // not skip that step.
    mpChar->mpLockTarget = &other;
    EXPECT_EQ(frame(), request(0, 37)) << "the swing, not the run";
    EXPECT_EQ(mpThink->mActKind, 18);
    EXPECT_TRUE(mpChar->mStatus & (1u << 23));
    EXPECT_EQ(mpChar->mpLockTarget, nullptr);

    // Unhooked, the bit follows and the input runs again.
    mAnchor.mStatus &= ~(1u << 23);
    // Ends the swing's action 18, so that the next frame is decided by the stick again.
    mpThink->resetAction();
    EXPECT_EQ(frame(), request(0, 2));
    EXPECT_FALSE(mpChar->mStatus & (1u << 23));
}

TEST_F(PlayerHumanInputTest, theSlowMotionTriggerOfTheSpecialCharacterRaisesTheMainObjectsRequest) {
    mpChar->mControlStatus = 1;
    // Just mode 1 together with button 0x100 raises the request, to 2. Modes 0 and 2 leave it at 0
    // with the same button.
    const struct {
        u8 mSpCharMode;
        u32 mHeld;
        u8 mRequest;
    } kCases[] = {{1, 0x100, 2}, {1, 0, 0}, {0, 0x100, 0}, {2, 0x100, 0}};
    for (const auto& row : kCases) {
        mpMain->mSpCharMode = row.mSpCharMode;
        mpMain->mSlowRequest = 0;
        mpThink->resetAction();
        pad(row.mHeld);
        frame();
        EXPECT_EQ(mpMain->mSlowRequest, row.mRequest) << int(row.mSpCharMode) << " " << row.mHeld;
    }
    mpMain->mSpCharMode = 0;
}

TEST_F(PlayerHumanInputTest, theRescueGrabsAWallBehindBeforeOneAhead) {
    SbcBuilder builder;
    builder.addPart();
    // One wall stands at z = -300 behind the human and one at z = 400 ahead, so the z of the
    // grabbed point tells which was chosen.
    for (const f32 z : {-300.0f, 400.0f})
        builder.addQuad({-500, -500, z}, {500, -500, z}, {500, 500, z}, {-500, 500, z}, 0x800);
    addStage(builder);
    mpChar->mJump.mRno = 3;
    // A positive `mFTimer0` is the window in which a grab is allowed. The grab sets it to 0, and
    // with 0 the second frame ignores the same walls.
    mpThink->mFTimer0 = 10.0f;
    frame();
    EXPECT_EQ(mpThink->mActKind, 17);
    EXPECT_EQ(mpThink->mFTimer0, 0.0f);
    ZeVector3 grabbed;
    mpChar->getSubTargetPos(grabbed);
    EXPECT_NEAR(grabbed.z, -300.0f, 1.0f);

    // Without the window nothing is grabbed.
    mpThink->resetAction();
    mpThink->mFTimer0 = 0.0f;
    frame();
    EXPECT_NE(mpThink->mActKind, 17);
}

TEST_F(PlayerHumanInputTest, onTheRopeTheStickClimbsAndDescendsAndTrigger4LetsGo) {
    mpChar->mpWp[1] = &mAnchor;
    mAnchor.mStatus |= 1u << 23;
    // From 12000 in either direction the stick climbs (67) or descends (68), and below that the
    // human hangs (66). A hit flag overrides the stick: 12000 gives 65 instead of 67. The extremes
    // are listed because -32768 has no positive counterpart in 16 bits.
    const struct {
        const char* mName;
        u32 mTrigger;
        s32 mStickY;
        u32 mHitFlag;
        u16 mRequest;
        bool mStillOn;
    } kCases[] = {
        {"let go", 0x4, 0, 0, request(0, 10), false},
        {"down", 0, -12000, 0, request(0, 68), true},
        {"up", 0, 12000, 0, request(0, 67), true},
        {"small deflection", 0, 11999, 0, request(0, 66), true},
        {"small deflection down", 0, -11999, 0, request(0, 66), true},
        {"the extreme down", 0, -32768, 0, request(0, 68), true},
        {"the extreme up", 0, 32767, 0, request(0, 67), true},
        {"touching", 0, 12000, 1, request(0, 65), true},
    };
    for (const auto& row : kCases) {
        // Bit 29 is set again for each row because letting go clears it.
        mpChar->mUCharFlag0 = 1u << 29;
        mpChar->mScrAdj.mHitFlag = row.mHitFlag;
        mpSlot->mPad.mStick[0][1] = row.mStickY;
        // The empty pad comes first so that the trigger counts as newly pressed even if the row
        // before held it.
        pad(0);
        pad(row.mTrigger);
        EXPECT_EQ(frame(), row.mRequest) << row.mName;
        EXPECT_EQ((mpChar->mUCharFlag0 & (1u << 29)) != 0, row.mStillOn) << row.mName;
    }
    mpChar->mScrAdj.mHitFlag = 0;
}

TEST_F(PlayerHumanInputTest, theActionButtonsThrowChangeOrReportNothingToDo) {
    uWp00 grenade, spare;
    for (auto* weapon : {&grenade, &spare})
        weapon->setState(cUnit::StateAlive);
    grenade.mId = 0x08;
    grenade.mBulletNum = 2;
    mpChar->mpWp[1] = &grenade;
    mpChar->mpWp[7] = &spare;
    // Slot 1 holds the grenade and slot 7 the spare. Button 0x1 finds nothing to act on, so the
    // human rolls (13) and the slot's action request reports 1. Without motion bit 0x20000000 the
    // press that would throw starts nothing.
    const struct {
        const char* mName;
        u32 mTrigger;
        u32 mMotion;
        u8 mKind;
        u8 mNothing;
    } kCases[] = {
        {"throw", 0x200, kCancelAll, 9, 0},
        {"change", 0x2000, kCancelAll, 8, 0},
        {"nothing to use: the roll", 0x1, kCancelAll, 13, 1},
        {"the motion holds the buttons", 0x200, kCancelAll & ~0x20000000u, 0, 0},
    };
    for (const auto& row : kCases) {
        mpThink->resetAction();
        mpThink->mActKind = 0;
        mpChar->getMotion(0).mSequence[0] = mpChar->mMotSeq[0] = row.mMotion;
        pad(0);
        pad(row.mTrigger);
        frame();
        EXPECT_EQ(mpThink->mActKind, row.mKind) << row.mName;
        EXPECT_EQ(mpSlot->mActionRequest, row.mNothing) << row.mName;
    }
    grenade.mBulletNum = 0;
    mpThink->resetAction();
    mpThink->mActKind = 0;
    mpChar->getMotion(0).mSequence[0] = kCancelAll;
    pad(0);
    pad(0x200);
    frame();
    EXPECT_EQ(mpThink->mActKind, 0) << "no grenades left";
    // Both weapons are locals and are destroyed before TearDown empties the slots, so they have to
    // be detached here.
    mpChar->mpWp[1] = mpChar->mpWp[7] = nullptr;
}

TEST_F(PlayerHumanInputTest, aShotOfAReactingOrLargeWeaponBecomesAThinkAction) {
    // A shot that turns into an action loses its request bit and leaves `mSubWork` at 2; a plain
    // shot keeps the bit and leaves 1. A reacting weapon does this on the ground (11) but fires
    // plainly in jump state 3, where the large weapon gives 12.
    const struct {
        const char* mName;
        bool mLarge;
        s16 mReaction;
        u32 mJump;
        u8 mKind;
        u32 mSubWork;
        bool mShotLeft;
    } kCases[] = {
        {"plain shot", false, 0, 0, 0, 1, true},
        {"reacting weapon on the ground", false, 2, 0, 11, 2, false},
        {"reacting weapon in the air", false, 3, 3, 0, 1, true},
        {"large weapon in the air", true, 0, 3, 12, 2, false},
    };
    for (const auto& row : kCases) {
        mpThink->resetAction();
        mpThink->mActKind = 0;
        mpThink->mSubWork = 0;
        mGunRecord.Status = row.mLarge ? cWeaponParam::StatusLarge : 0;
        mGunRecord.BulletReload = 10;
        mGun.mBulletNum = 5;
        mGun.mReaction = row.mReaction;
        mpChar->mShotReq = 0;
        mpChar->mJump.mRno = row.mJump;
        mpChar->mJump.mAirShot = 0;
        pad(0);
        pad(0x100);
        frame();
        EXPECT_EQ(mpThink->mActKind, row.mKind) << row.mName;
        EXPECT_EQ(mpThink->mSubWork, row.mSubWork) << row.mName;
        EXPECT_EQ((mpChar->mShotReq & 1u) != 0, row.mShotLeft) << row.mName;
    }

    // Under a low ceiling the large weapon does not fire in the air.
    SbcBuilder builder;
    builder.addPart();
    // The large weapon and jump state 3 are left over from the last row; the new element is a
    // ceiling 150 above the human.
    builder.addQuad({-500, 150, -500}, {500, 150, -500}, {500, 150, 500}, {-500, 150, 500}, 0x400);
    addStage(builder);
    mpThink->resetAction();
    mpThink->mActKind = 0;
    mpThink->mSubWork = 0;
    mpChar->mShotReq = 0;
    pad(0);
    pad(0x100);
    frame();
    EXPECT_EQ(mpThink->mLowCeilingFlag, 1);
    EXPECT_EQ(mpThink->mActKind, 0);
    EXPECT_EQ(mpChar->mShotReq, 0);
}

/// A unit of `T` on the item line at `position`, alive and drawn, owned by the unit system.
template <typename T>
T* placeItem(const ZeVector3& position, u8 id) {
    auto* unit = new T;
    unit->setPos(position);
    // The old position is set as well, so the unit does not look as if it had just travelled from
    // the origin.
    unit->mOldPos = position;
    unit->mId = id;
    unit->setState(cUnit::StateAlive);
    unit->setTrans(true);
    unit->setDrawEnable(true);
    EXPECT_TRUE(sUnit::spInstance->addUnit(13, unit));
    return unit;
}

// A mech reduced to what the boarding search needs: its group, the boardable status and a cockpit
// joint number that a test can change. Resource binding reports success without loading anything.
class BoardMech : public uRigant {
public:
    BoardMech() {
        mGroup = GroupMech;
        mStatus |= kStatusBoardable;
    }
    bool bindResources() override { return true; }
    u8 getCockpitJoint() const override { return mCockpit; }

    u8 mCockpit = 0;
};

TEST_F(PlayerHumanInputTest, aWeaponOfAHeldKindWithRoomIsOfferedForItsSlot) {
    cWeaponParam roomy{};
    roomy.BulletMax = 100;
    uWp00 spare;
    spare.setState(cUnit::StateAlive);
    spare.mGroup = uCharacter::GroupWeapon;
    // The same id as the item placed below, which makes the two one kind.
    spare.mId = 5;
    spare.mpParam = &roomy;
    mpChar->mpWp[7] = &spare;
    uWp00* item = placeItem<uWp00>({0, 0, 100}, 5);
    item->mGroup = uCharacter::GroupWeapon;
    item->mIsInTakeablePosition = true;
    // The held weapon's own `mBulletMax` is the amount carried and the parameter's `BulletMax` is
    // the limit: 10 of 100 leaves room and the item is offered, 100 of 100 leaves none.
    const struct {
        s16 mHeld;
        u16 mFlags;
        bool mOffered;
    } kCases[] = {{10, 0x401, true}, {100, 0, false}};
    for (const auto& row : kCases) {
        spare.mBulletMax = row.mHeld;
        mpThink->findActionObject(mpChar);
        EXPECT_EQ(mpThink->mActObjFlag, row.mFlags) << row.mHeld;
        EXPECT_EQ(mpThink->mpActionObject, row.mOffered ? item : nullptr) << row.mHeld;
    }
    // The kind is full again, as in the last row, so the dig count alone turns flags 0 into 0x4000
    // and an empty offer into the item.
    item->mItemDigCnt = 2;
    spare.mBulletMax = 100;
    mpThink->findActionObject(mpChar);
    EXPECT_EQ(mpThink->mActObjFlag, 0x4000) << "a dug item of a full kind stops the search";
    EXPECT_EQ(mpThink->mpActionObject, item);
    mpChar->mpWp[7] = nullptr;
}

TEST_F(PlayerHumanInputTest, aMechWhoseCockpitPointFitsIsBoardedUnlessTheHumanIsTooWeak) {
    BoardMech* mech = placeItem<BoardMech>({0, 0, 300}, 0x20);
    // The four pairs get the same values, so the result does not depend on which pair the search
    // picks.
    for (u32 i = 0; i < 4; ++i) {
        mech->mRideCheckRange[2 * i] = 400.0f;
        mech->mRideCheckRange[2 * i + 1] = 60.0f;
    }
    // The mech is 300 ahead, inside the range of 400. Energy 100 is just enough; at 99 the search
    // reports 0x800 but offers no object. Turned half round, the human gets no flag at all.
    const struct {
        f32 mEnergy;
        f32 mYaw;
        u16 mFlags;
        bool mOffered;
    } kCases[] = {
        {100.0f, 0.0f, 0x1000, true},
        {99.0f, 0.0f, 0x800, false},
        {100.0f, 3.14159265f, 0, false},
    };
    for (const auto& row : kCases) {
        mpChar->mEnergy = row.mEnergy;
        mpChar->setAngle({0, row.mYaw, 0});
        mpThink->findActionObject(mpChar);
        EXPECT_EQ(mpThink->mActObjFlag, row.mFlags) << row.mEnergy << " " << row.mYaw;
        EXPECT_EQ(mpThink->mpActionObject, row.mOffered ? mech : nullptr) << row.mEnergy;
    }
}

TEST_F(PlayerHumanInputTest, theCockpitPointIsTheJointOfItsNumberOrTheMechsPositionWithoutIt) {
    // Cockpit joint number 6; the point fits within 200 of the human.
    const struct {
        const char* mName;
        u32 mJointNum;
        u8 mEntry;
        ZeVector3 mHuman, mMech, mJoint;
    } kCases[] = {
        {"numbered past the joint count", 2, 1, {0, 0, 0}, {0, 0, 500}, {0, 0, 100}},
        {"not in the table", 8, uModel::kNoJoint, {0, 0, -500}, {0, 0, -400}, {}},
    };
    BoardMech* mech = placeItem<BoardMech>({}, 0x20);
    for (u32 i = 0; i < 4; ++i) {
        mech->mRideCheckRange[2 * i] = 200.0f;
        mech->mRideCheckRange[2 * i + 1] = 60.0f;
    }
    mech->mCockpit = 6;
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.mName);
        mech->setPos(row.mMech);
        giveModelJoints(*mech, row.mJointNum);
        // Static, so a model that keeps the pointer does not read a dead array after the loop body
        // ends; for that reason it is refilled for each row.
        static u8 map[256];
        std::fill(std::begin(map), std::end(map), uModel::kNoJoint);
        map[6] = row.mEntry;
        setModelJointMap(*mech, map);
        // Skips the row without a map entry, which has no joint to place.
        if (row.mEntry < row.mJointNum)
            mech->getJoints()[row.mEntry].mWorldMat.setRow(3, row.mJoint, 1.0f);
        mpChar->setPos(row.mHuman);
        mpChar->mEnergy = 100.0f;
        mpThink->findActionObject(mpChar);
        EXPECT_EQ(mpThink->mActObjFlag, 0x1000);
        EXPECT_EQ(mpThink->mpActionObject, mech);
    }
}

TEST_F(PlayerHumanTest, theDamageAndDownChoicesFollowTheAttackBitsJumpStateAndContext) {
    // The context bit picks the rules, the attack bits pick the action, and the character's state
    // can then change or withhold it. Attack bit 20 in context 3 gives 8, becomes 9 while `kHold`
    // is set, and gives nothing in mode 3, action 2. While rising, some attack bits work without a
    // context: 0x40000 gives 3.
    const struct {
        const char* mName;
        bool mFlag;
        u32 mF;
        u32 mFlag0;
        u32 mStatus;
        u32 mJump;
        u8 mMode, mAction;
        f32 mDownTimer;
        u16 mDamage;
    } kCases[] = {
        {"no active record", false, 0x100000, kCtx3, 0, 1, 0, 0, 0.0f, 0xFFFF},
        {"context 2 and bit 30", true, 0x40000000, kCtx2, 0, 2, 0, 0, 0.0f, 12},
        {"down timer", true, 0, kCtx3, 0, 1, 0, 0, 1.0f, 5},
        {"context 5", true, 0, kCtx5, 0, 1, 0, 0, 0.0f, 3},
        {"context 4", true, 0, kCtx4, 0, 1, 0, 0, 0.0f, 2},
        {"context 4 in (3, 3)", true, 0, kCtx4, 0, 1, 3, 3, 0.0f, 0xFFFF},
        {"context 3, bit 25", true, 0x2000000, kCtx3, 0, 1, 0, 0, 0.0f, 3},
        {"context 3, bit 16", true, 0x10000, kCtx3, 0, 1, 0, 0, 0.0f, 11},
        {"context 3, bit 20", true, 0x100000, kCtx3, 0, 1, 0, 0, 0.0f, 8},
        {"context 3, bit 26", true, 0x4000000, kCtx3, 0, 1, 0, 0, 0.0f, 14},
        {"context 3, bit 24", true, 0x1000000, kCtx3, 0, 1, 0, 0, 0.0f, 13},
        {"context 3, nothing", true, 0, kCtx3, 0, 1, 0, 0, 0.0f, 1},
        {"context 3 in (0, 13): 1 is none", true, 0, kCtx3, 0, 1, 0, 13, 0.0f, 0xFFFF},
        {"context 3 in (3, 2)", true, 0x100000, kCtx3, 0, 1, 3, 2, 0.0f, 0xFFFF},
        {"holding: 3 becomes 10", true, 0x2000000, kCtx3, kHold, 1, 0, 0, 0.0f, 10},
        {"holding: 8 becomes 9", true, 0x100000, kCtx3, kHold, 1, 0, 0, 0.0f, 9},
        {"no context", true, 0x100000, 0, 0, 1, 0, 0, 0.0f, 0xFFFF},
        {"rising: bits 24 and 29 are none", true, 0x20000000, kCtx3, 0, 2, 0, 0, 0.0f, 0xFFFF},
        {"rising without a cancelable motion", true, 0x40000, 0, 0, 2, 0, 0, 0.0f, 3},
        {"jump state 4", true, 0, 0, 0, 4, 0, 0, 0.0f, 3},
    };
    cHit::DmgInfo record;
    for (const auto& row : kCases) {
        // Each field that a row lists is written before the call, which keeps the rows independent
        // of their order.
        record.Flag = row.mFlag;
        record.Attribute = row.mF;
        mpChar->mUCharFlag0 = row.mFlag0;
        mpChar->mStatus = row.mStatus;
        mpChar->mJump.mRno = row.mJump;
        mpChar->mRno1 = row.mMode;
        mpChar->mRno2 = row.mAction;
        mpChar->mDownTimer = row.mDownTimer;
        EXPECT_EQ(mpThink->selectDamageAction(mpChar, &record), row.mDamage) << row.mName;
    }

    // Crouched under a low ceiling, context 5 gives 4.
    mpChar->mUCharFlag0 = kCtx5;
    mpChar->mStatus = kCrouch;
    mpChar->mJump.mRno = 1;
    mpChar->mRno1 = mpChar->mRno2 = 0;
    mpChar->mDownTimer = 0.0f;
    // Set by hand because the damage choice reads the flag left by an earlier probe. It turns the
    // 3 of context 5 into 4, and is cleared again before the down cases.
    mpThink->mLowCeilingFlag = 1;
    EXPECT_EQ(mpThink->selectDamageAction(mpChar, &record), 4);
    mpThink->mLowCeilingFlag = 0;

    // The down choice: no life and energy collapses, bit 31 falls; higher in the air.
    const struct {
        const char* mName;
        f32 mLife;
        u32 mF;
        u32 mJump;
        u16 mDown;
    } kDowns[] = {
        {"out of life and energy", 0.0f, 0x100000, 1, 9},
        {"out of life and energy in the air", 0.0f, 0x100000, 3, 10},
        {"bit 31", 50.0f, 0x80000000u, 1, 14},
        {"bit 31 in the air", 50.0f, 0x80000000u, 5, 16},
        {"alive", 50.0f, 0x100000, 1, 8},
    };
    mpChar->mUCharFlag0 = kCtx3;
    mpChar->mStatus = 0;
    mpChar->mEnergy = 0.0f;
    record.Flag = true;
    for (const auto& row : kDowns) {
        mpChar->mLife = row.mLife;
        mpChar->mJump.mRno = row.mJump;
        record.Attribute = row.mF;
        EXPECT_EQ(mpThink->selectDownAction(mpChar, &record), row.mDown) << row.mName;
    }
    EXPECT_EQ(mpThink->selectDamageAction(nullptr, &record), cThink::kNoAction);
}

TEST_F(PlayerHumanTest, theLateModelsTurnEveryDownChoiceButNoneAnd6Into17) {
    std::unique_ptr<cThink> late(cThink::createById(0x18016A00));
    ASSERT_NE(late, nullptr);
    cHit::DmgInfo record;
    record.Flag = true;
    record.Attribute = 0x100000;
    mpChar->mLife = 50.0f;
    mpChar->mJump.mRno = 1;
    mpChar->mUCharFlag0 = kCtx3;
    // The same record and character go to both thinks, so the difference between 8 and 17 comes
    // from the model alone.
    EXPECT_EQ(mpThink->selectDownAction(mpChar, &record), 8);
    EXPECT_EQ(late->selectDownAction(mpChar, &record), 17);
    mpChar->mUCharFlag0 = 0;
    EXPECT_EQ(late->selectDownAction(mpChar, &record), cThink::kNoAction);
    mpChar->mUCharFlag0 = kCtx2;
    mpChar->mMomentFlag = 1u << 5;
    // Widened before the shift, since a 32-bit value cannot be shifted by 32. Together with
    // context 2 and moment bit 5 this attack gives 6, which the late models keep.
    record.Attribute = u64(0x20) << 32;
    EXPECT_EQ(late->selectDownAction(mpChar, &record), 6);
}

TEST_F(PlayerHumanTest, aCeilingBetween100And200AboveIsALowCeiling) {
    SbcBuilder builder;
    builder.addPart();
    builder.addQuad({-500, 150, -500}, {500, 150, -500}, {500, 150, 500}, {-500, 150, 500}, 0x400);
    addStage(builder);
    const struct {
        // The ceiling lies at 150, so height 0 leaves 150 above the human and -40 leaves 190, both
        // low, while -60 leaves 210 and -100 leaves 250, both clear. With bit 29 set the same 150
        // is not reported.
        f32 mHeight;
        u32 mFlag0;
        u8 mLow;
    } kCases[] = {{0.0f, 0, 1}, {-100.0f, 0, 0}, {-60.0f, 0, 0}, {-40.0f, 0, 1}, {0.0f, 1u << 29, 0}};
    for (const auto& row : kCases) {
        mpChar->setPos({0, row.mHeight, 0});
        mpChar->mUCharFlag0 = row.mFlag0;
        // The 9 is neither answer, so the probe must write the flag for a clear ceiling as well as
        // for a low one.
        mpThink->mLowCeilingFlag = 9;
        mpThink->preThink(mpChar);
        EXPECT_EQ(mpThink->mLowCeilingFlag, row.mLow) << row.mHeight;
    }
}

}  // namespace
