/*
 * Drives cThinkPlRg objects with pad and stick input on a mech built for the case at hand, then
 * compares the request number, move vector, speeds, shot bits and camera state they leave on the
 * mech and the controller. Most tests build a mech and its think with makeMech, adjust the spec
 * bits and the mech's routine numbers, and run frame one or more times; others call a single
 * decision method directly. A new think comes with each makeMech, so setSpec and mech fields have
 * to be set after it. Shared singletons such as the main object, the config and the net rules are
 * changed in place and put back to fixed values.
 */
#include "cThinkPlRg.h"
#include "MechThinkSupport.h"
#include "PlayerThinkSupport.h"
#include "ThinkHitSupport.h"
#include "cWeaponParam.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sUnit.h"
#include "uRg00.h"
#include "uRg01.h"
#include "uRg03.h"
#include "uRg06.h"
#include "uRg07.h"
#include "uRg40.h"
#include "uRg41.h"
#include "uRgE0.h"
#include "uWp00.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Set for the whole of a test, so a choice that draws a random number cannot make a case pass on
// one run and fail on another.
constexpr u32 kFixedRandom = 0x20;  // the main object's random numbers all answer 10
constexpr ZeVector3 kStickUp(0.0f, 0.0f, -1.0f);

// Owns one mech and one think at a time. The raw pointers that tests keep from makeMech are
// borrowed from here.
class PlayerMechTest : public PlayerSlotTest {
protected:
    void SetUp() override {
        PlayerSlotTest::SetUp();
        // mpMain is used after the base SetUp has run; the bit is added to the flags instead of
        // replacing them, so other system flags stay as they were.
        mpMain->mSystemFlag |= kFixedRandom;
    }
    void TearDown() override {
        mpMain->mSystemFlag &= ~kFixedRandom;
        // The think goes before the mech it worked on, and both go before the base teardown.
        // Without these resets they would live on until the fixture's destructor, after
        // PlayerSlotTest::TearDown has finished.
        mpThink.reset();
        mpMech.reset();
        PlayerSlotTest::TearDown();
    }
    // Builds a live, piloted mech of class T standing on the ground and a think for it, replacing
    // the previous pair. The mech's class, `id` and the think id are independent, so a test can
    // give the plain PartMech<uRigant> the id of a particular model and see what depends on the id
    // alone.
    template <class T = PartMech<uRigant>>
    T* makeMech(u8 id, u32 think) {
        auto* mech = new T;
        // Deletes the mech of the previous call, so a pointer returned earlier must not be used
        // after this; tests that build a second mech assign the result to their variable again.
        mpMech.reset(mech);
        mech->setState(cUnit::StateAlive);
        mech->mGroup = uCharacter::GroupMech;
        mech->mControlStatus = uCharacter::ControlPlayer;
        mech->mStatus |= uRigant::kStatusPiloted;
        mech->mId = id;
        mech->mLife = mech->mLifeMax = 100.0f;
        mech->mRno0 = uCharacter::RoutineUpdate;
        // The cases below treat 1 as standing on the ground, and 2 and 3 as being in the air.
        mech->mJump.mRno = 1;
        // The slot's pad outlives the mech, so buttons held in the previous case are dropped here.
        // A test that calls pad() itself has to do so after makeMech.
        mpSlot->mPad.mOn = 0;
        mpThink.reset(zeCast<cThinkPlRg>(cThink::createById(think)));
        // EXPECT and not ASSERT, because a gtest ASSERT needs a function returning void. A failed
        // creation is therefore recorded here and the test runs on.
        EXPECT_NE(mpThink, nullptr);
        return mech;
    }
    /// One frame with `on` held and the stick up at `magnitude`; the mech's request of the frame.
    u16 frame(u32 on, s32 magnitude = 0, const ZeVector3& dir = kStickUp) {
        stick(dir, magnitude);
        pad(on);
        // Cleared before the think runs, so a request from the frame before cannot be taken for
        // this one's. A result of kNoAction means the think asked for nothing, which differs from
        // request(0, 0), the stand.
        mpMech->mActReqNo = uCharacter::kNoAction;
        mpThink->think(mpMech.get());
        return mpMech->mActReqNo;
    }
    // Fills in the mech's active hit record with the attribute flags and the node that was struck.
    // Node 3 counts as a leg node on the chain-saw mech, so the knock-down table passes its nodes
    // explicitly.
    cHit::DmgInfo* hit(u32 flags, u8 node = 3) {
        cHit::DmgInfo* record = activeHit(mpMech.get());
        record->NodeNo = node;
        record->Attribute = flags;
        return record;
    }

    std::unique_ptr<uRigant> mpMech;
    std::unique_ptr<cThinkPlRg> mpThink;
};

// Each limit is tested on both sides: 11999 stands and 12000 walks, 21999 walks and 22000 runs.
// Spec 0xC000 is 0x4000 | 0x8000; with 0x4000 alone a stick at 22000 still walks, so running needs
// 0x8000, and with neither bit even 32767 leaves the mech standing.
TEST_F(PlayerMechTest, theStickWalksFromTwelveThousandAndRunsFromTwentyTwoThousandOnlyWithTheRunBit) {
    const struct {
        s32 mMagnitude;
        u32 mSpec;
        u16 mRequest;
    } kRows[] = {
        {11999, 0xC000, request(0, 0)}, {12000, 0xC000, request(0, 1)}, {21999, 0xC000, request(0, 1)},
        {22000, 0xC000, request(0, 2)}, {22000, 0x4000, request(0, 1)}, {32767, 0x0000, request(0, 0)},
    };
    for (const auto& row : kRows) {
        makeMech(0x00, 0x18020000);
        mpThink->setSpec(row.mSpec);
        const bool moves = row.mRequest != request(0, 0);
        EXPECT_EQ(frame(0, row.mMagnitude), row.mRequest) << row.mMagnitude << " spec " << row.mSpec;
        // A standing mech has no steering to compare, so the direction is checked just for the
        // walking and running rows.
        if (moves) {
            EXPECT_FLOAT_EQ(mpMech->mMoveVec.z, -1.0f) << "steered by the stick";
        }
    }
}

// The shot request and the interval are two separate results: firing sets bit 0x80 and loads 120
// into mBeamInterval. The second frame still finds 120, so the think does not count the interval
// down itself.
TEST_F(PlayerMechTest, theSpecialButtonFiresTheCannonBeamOnceItsIntervalHasRunOut) {
    auto* cannon = makeMech<uRg01>(0x01, 0x18020100);
    frame(0x1000);
    EXPECT_NE(cannon->mShotReq & 0x80, 0) << "the beam asked for";
    EXPECT_FLOAT_EQ(cannon->mBeamInterval, 120.0f);
    // frame() resets the action request but not the shot bits. Left in place, the 0x80 of the
    // first shot could be mistaken for a second one.
    cannon->mShotReq = 0;
    frame(0x1000);
    EXPECT_EQ(cannon->mShotReq & 0x80, 0) << "still cooling down";
    EXPECT_FLOAT_EQ(cannon->mBeamInterval, 120.0f);
    // With the interval at zero the cooldown can no longer explain a missing shot, which leaves
    // the button as the reason.
    cannon->mBeamInterval = 0.0f;
    frame(0);
    EXPECT_EQ(cannon->mShotReq & 0x80, 0) << "the button not held";
}

// The hover itself, request(0, 9), is asked for at both magnitudes; the limit decides just the
// steering. At 11999 the move vector stays at z -1, while at 12000 it takes the stick's direction,
// x 1 and z 0.
TEST_F(PlayerMechTest, theHoverButtonSteersInTheAirOnlyAboveElevenThousandNineHundredNinetyNine) {
    const ZeVector3 side(1.0f, 0.0f, 0.0f);
    for (const s32 magnitude : {11999, 12000}) {
        makeMech(0x00, 0x18020000);
        mpThink->setSpec(0x100);
        mpMech->mJump.mRno = 2;
        mpMech->mRno1 = 0;
        mpMech->mRno2 = 3;
        EXPECT_EQ(frame(0x2, magnitude, side), request(0, 9)) << magnitude;
        EXPECT_FLOAT_EQ(mpMech->mMoveVec.x, magnitude > 11999 ? 1.0f : 0.0f) << magnitude;
        EXPECT_FLOAT_EQ(mpMech->mMoveVec.z, magnitude > 11999 ? 0.0f : -1.0f) << magnitude;
    }
}

TEST_F(PlayerMechTest, theHoverButtonCutsARisingHoverShortWithTheMechsHoverEnd) {
    // Counts calls to the hook, since the request number alone would not show that the mech was
    // told its hover had ended.
    struct HoverMech : PartMech<uRigant> {
        void onHoverEnd() override { ++mHoverEnds; }
        u32 mHoverEnds = 0;
    };
    // Ending the hover takes both the button and a step below 2. Step 1 without the button and
    // step 2 with it both give the stand and leave the counter at 0.
    const struct {
        u8 mStep;
        u32 mTrigger;
        u16 mRequest;
        u32 mHoverEnds;
    } kRows[] = {
        {0, 0x2, request(0, 10), 1},
        {1, 0x2, request(0, 10), 1},
        {1, 0, request(0, 0), 0},
        {2, 0x2, request(0, 0), 0},
    };
    for (const auto& row : kRows) {
        auto* mech = makeMech<HoverMech>(0x00, 0x18020000);
        mpThink->setSpec(0x100);
        mech->mJump.mRno = 2;
        mech->mRno1 = 0;
        // Action 9 is the hover that the previous test sees requested, so the mech is placed in
        // the middle of it.
        mech->mRno2 = 9;
        mech->mRno3 = row.mStep;
        EXPECT_EQ(frame(row.mTrigger), row.mRequest)
            << "step " << int(row.mStep) << " trigger " << row.mTrigger;
        EXPECT_EQ(mech->mHoverEnds, row.mHoverEnds)
            << "step " << int(row.mStep) << " trigger " << row.mTrigger;
    }
}

// Both rows carry spec bit 0x100, the one the hover tests use, plus the bit for the action under
// test. The first frame shows that a stick at 12000 alone neither hovers nor steers; the second
// adds the button on the same mech and gets the action.
TEST_F(PlayerMechTest, withoutTheHoverButtonARisingMechKeepsItsOtherAirActions) {
    const struct {
        const char* mName;
        u32 mSpec;
        u32 mTrigger;
        u16 mRequest;
    } kRows[] = {
        {"the side air action", 0x100 | 0x400, 0x10, request(0, 12)},
        {"the air attack", 0x100 | 0x10000000, 0x4, request(1, 3)},
    };
    const ZeVector3 side(1.0f, 0.0f, 0.0f);
    for (const auto& row : kRows) {
        makeMech(0x04, 0x18020400);
        mpThink->setSpec(row.mSpec);
        mpMech->mJump.mRno = 2;
        mpMech->mRno1 = 0;
        mpMech->mRno2 = 3;
        EXPECT_EQ(frame(0, 12000, side), request(0, 0)) << row.mName << ": no button, no hover";
        EXPECT_FLOAT_EQ(mpMech->mMoveVec.x, 0.0f) << row.mName << ": no steering without the hover button";
        EXPECT_EQ(frame(row.mTrigger, 12000, side), row.mRequest) << row.mName;
    }
}

// The division drops its remainder: 12000 / 3000 is 4, and 32767 / 3000 is 10.92, which becomes
// 10. The stick points to z -1 but the expected move vector is +1, so the dash faces opposite to a
// walk with the same stick.
TEST_F(PlayerMechTest, theDashSpeedIsTheStickOverThreeThousandInWholeNumbers) {
    for (const auto& [magnitude, speed] : {std::pair{12000, 4.0f}, std::pair{32767, 10.0f}}) {
        makeMech(0x00, 0x18020000);
        mpThink->setSpec(0x800);
        EXPECT_EQ(frame(0x2, magnitude), request(0, 3));
        EXPECT_FLOAT_EQ(mpMech->mSpd.z, speed) << magnitude;
        EXPECT_FLOAT_EQ(mpMech->mMoveVec.z, 1.0f);
    }
}

// The car mech has a higher limit than the plain dash. At 15000 the vehicle form must not dash,
// while the walking form still gets request(0, 3) but with no speed and a move vector of -1. At
// 22000 the usual rule applies: 22000 / 3000 is 7.33, giving a speed of 7.
TEST_F(PlayerMechTest, aHeavyDashBelowItsThresholdDoesNothingInTheVehicleFormAndStepsBackWhenWalking) {
    auto* car = makeMech<PartMech<uRg06>>(0x06, 0x18020600);
    mpThink->setSpec(0x800);
    car->mMode = 0;
    EXPECT_NE(frame(0x2, 15000), request(0, 3)) << "the vehicle form";
    car = makeMech<PartMech<uRg06>>(0x06, 0x18020600);
    mpThink->setSpec(0x800);
    car->mMode = 1;
    // Starts from a non-zero speed, so the zeros expected below prove that the think cleared it
    // and not that it was never set.
    car->mSpd = ZeVector3(5.0f, 0.0f, 5.0f);
    EXPECT_EQ(frame(0x2, 15000), request(0, 3)) << "the walking form";
    EXPECT_FLOAT_EQ(car->mSpd.x, 0.0f);
    EXPECT_FLOAT_EQ(car->mSpd.z, 0.0f);
    EXPECT_FLOAT_EQ(car->mMoveVec.z, -1.0f);
    car = makeMech<PartMech<uRg06>>(0x06, 0x18020600);
    mpThink->setSpec(0x800);
    car->mMode = 1;
    EXPECT_EQ(frame(0x2, 22000), request(0, 3)) << "at the heavy threshold";
    EXPECT_FLOAT_EQ(car->mSpd.z, 7.0f);
}

// setSpec is not called here, so the permissions are those the created think brings along. Button
// 0x10 with the stick pushed has two meanings: form 0 transforms with request 97, form 1
// side-steps with request 11.
TEST_F(PlayerMechTest, theDrillInItsFirstFormCannotSideStepButAttacksAndTransforms) {
    auto* drill = makeMech<PartMech<uRg03>>(0x03, 0x18020300);
    drill->mMode = 0;
    EXPECT_EQ(frame(0x4, 20000), request(1, 0));
    EXPECT_FLOAT_EQ(drill->mMoveVec.z, -1.0f);
    // Lets go of the attack button before the next one is pressed on the same mech.
    frame(0);
    EXPECT_EQ(frame(0x10, 20000), request(0, 97)) << "no side step: the transformation";
    drill = makeMech<PartMech<uRg03>>(0x03, 0x18020300);
    drill->mMode = 1;
    frame(0);
    EXPECT_EQ(frame(0x10, 20000), request(0, 11)) << "the second form side-steps";
}

TEST_F(PlayerMechTest, whileTheDrillRunsTheAttackButtonEndsItAndABusyDrillTakesTheFrame) {
    auto* drill = makeMech<PartMech<uRg03>>(0x03, 0x18020300);
    drill->mMode = 1;
    drill->mRno1 = 1;
    // One mech and one think serve all three actions, so the end request and the busy bit are
    // cleared at the start of each pass; otherwise the pass before would decide the result.
    for (const u8 action : {0, 1, 4}) {
        drill->mRno2 = action;
        drill->mIsDrillEndReq = false;
        drill->mStatus &= ~uRg03::kStatusBusy;
        frame(0);
        frame(0x4, 20000);
        EXPECT_TRUE(drill->isDrillEndReq()) << int(action);
        drill->mStatus |= uRg03::kStatusBusy;
        // A magnitude of 20000 is in the walking range of the stick, so the missing request comes
        // from the busy drill and not from a weak stick.
        EXPECT_EQ(frame(0, 20000), uCharacter::kNoAction) << int(action) << ": no walk while it drills";
    }
    drill->mRno2 = 3;
    drill->mIsDrillEndReq = false;
    frame(0);
    frame(0x4, 20000);
    EXPECT_FALSE(drill->isDrillEndReq()) << "the jump is no drill";
}

// The action the mech is in decides what the held buttons mean. Letting go during 14 or 15 gives
// request(1, 0) or request(1, 3); holding 0x201 during 13 leads on to pose 14, but during 8 it
// gives the plain stand.
TEST_F(PlayerMechTest, theBladeMechChainsItsArmPosesAndStartsNoPoseDuringASwing) {
    const struct {
        u8 mAction;
        u32 mOn;
        u16 mRequest;
    } kRows[] = {
        {14, 0, request(1, 0)},     // the pose let go: swing 24
        {15, 0, request(1, 3)},     // swing 28
        {8, 0x201, request(0, 0)},  // a swing runs: no pose, only the stand
        {13, 0x201, request(1, 14)},
    };
    for (const auto& row : kRows) {
        makeMech<PartMech<uRg07>>(0x07, 0x18020700);
        mpThink->setSpec(0x2000000);
        // Motion 37 is one of the motions in which allowActions answers true for this mech, as the
        // arm motion test further down shows.
        mpMech->getMotion(0).mMotionNo = 37;
        mpMech->mRno1 = 1;
        mpMech->mRno2 = row.mAction;
        EXPECT_EQ(frame(row.mOn), row.mRequest) << int(row.mAction);
    }
}

// Two results are kept apart: the view table the mech hands out and the camera blend. The table
// follows the form being entered, even for an unknown camera type, where no blend starts. Going to
// the second form, type 0 picks view 1 and types 1 and 2 pick view 0; the drill going back with
// type 0 and the car going back with type 2 both pick view 1.
TEST_F(PlayerMechTest, aTransformationGivesTheMechItsFormsViewsAndBlendsTheCameraByTheCameraType) {
    using T = cThinkPlRg;
    // Negative, so it cannot equal a view index. It is tested before mView is converted to u32 for
    // the comparison.
    constexpr s32 kNone = -1;
    const struct {
        const char* mCase;
        u8 mId;
        u8 mMode;
        u32 mCamType;
        u16 mRequest;
        const CameraViewParam* mTable;
        s32 mView;  // the view blended to, or none
    } kCases[] = {
        {"drill to its second form, far type", 0x03, 0, 0, request(0, 97), T::sViewTableA, 1},
        {"drill to its second form, near type", 0x13, 0, 1, request(0, 97), T::sViewTableA, 0},
        {"drill to its second form, type 2", 0x53, 0, 2, request(0, 97), T::sViewTableA, 0},
        {"drill to its second form, unknown type", 0x03, 0, 3, request(0, 97), T::sViewTableA, kNone},
        {"drill back, far type", 0x03, 1, 0, request(0, 98), T::sViewTableB, 1},
        {"car to its walking form, near type", 0x06, 0, 1, request(0, 97), T::sViewTableC, 0},
        {"car to its walking form, unknown type", 0x56, 0, 7, request(0, 97), T::sViewTableC, kNone},
        {"car back, whatever the type", 0x06, 1, 2, request(0, 96), T::sViewTableD, 1},
    };
    // A reference into the shared config: writing to it changes what the think reads, and the
    // value would stay for later tests if it were not set to 0 at the end.
    u32& camType = sInfoManager::spInstance->mConfig.mTmpData.mCamType;
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.mCase);
        camType = row.mCamType;
        uRigant* mech = nullptr;
        if (row.mId == 0x06 || row.mId == 0x56) {
            auto* car = makeMech<PartMech<uRg06>>(row.mId, 0x18020600);
            car->mMode = row.mMode;
            mech = car;
        } else {
            auto* drill = makeMech<PartMech<uRg03>>(row.mId, 0x18020300);
            drill->mMode = row.mMode;
            mech = drill;
        }
        mpControl->mViewCtrl.mRno = 0;
        // View 5 is not the result of any row, so finding 5 and routine 0 afterwards shows that
        // the view control was left alone.
        mpControl->mViewCtrl.mView = 5;
        frame(0);
        EXPECT_EQ(frame(0x10), row.mRequest);
        u32 count = 0;
        EXPECT_EQ(mech->getCameraViewTable(count), row.mTable);
        EXPECT_EQ(count, T::kViewNum);
        const uCtrlCamera::ViewControl& view = mpControl->mViewCtrl;
        if (row.mView == kNone) {
            EXPECT_EQ(view.mRno, 0u);
            EXPECT_EQ(view.mView, 5u);
            continue;
        }
        EXPECT_EQ(view.mRno, 1u);
        EXPECT_EQ(view.mView, u32(row.mView));
        EXPECT_EQ(view.mTimerMax, 20.0f);
        // The blend must aim at the entry of the new form's table. For the first row that is
        // sViewTableA[1].
        EXPECT_EQ(view.mParamNext.PosDist, row.mTable[row.mView].PosDist);
        EXPECT_EQ(view.mParamNext.CenterOfsY, row.mTable[row.mView].CenterOfsY);
    }
    camType = 0;
}

// Asks the mech directly, without a frame. Form 1 is not exempt even when idle, and in form 0
// routine 5 ends the exemption without any status bit. Action 97 shows that the bit matters and
// not the action: exempt without it, not exempt with it.
TEST_F(PlayerMechTest, theDrillIsFreeOfTheLockInItsFirstFormOutsideItsLockedActions) {
    const struct {
        const char* mCase;
        u8 mForm, mMode, mAction;
        bool mBusy, mExempt;
    } kRows[] = {
        {"first form", 0, 0, 0, false, true},   {"transforming", 0, 0, 97, true, false},
        {"drilling", 0, 1, 0, true, false},     {"down", 0, 5, 0, false, false},
        {"second form", 1, 0, 0, false, false}, {"transforming, not busy", 0, 0, 97, false, true},
    };
    for (const auto& row : kRows) {
        auto* drill = makeMech<PartMech<uRg03>>(0x03, 0x18020300);
        drill->mMode = row.mForm;
        drill->mRno1 = row.mMode;
        drill->mRno2 = row.mAction;
        // mBusy stands for uRigant::kStatusLocked here; the drill test above sets
        // uRg03::kStatusBusy.
        if (row.mBusy)
            drill->mStatus |= uRigant::kStatusLocked;
        EXPECT_EQ(drill->isLockExempt(), row.mExempt) << row.mCase;
    }
}

// The two refusals differ. A downed mech gets no request at all, while a mech without a pilot is
// asked to stand, although button and full stick are the same.
TEST_F(PlayerMechTest, aDownedMechAndAnUnpilotedOneTakeNoInput) {
    makeMech(0x00, 0x18020000);
    mpMech->mRno1 = 4;
    EXPECT_EQ(frame(0x2, 32767), uCharacter::kNoAction) << "downed";
    makeMech(0x00, 0x18020000);
    mpMech->mStatus &= ~uRigant::kStatusPiloted;
    EXPECT_EQ(frame(0x2, 32767), request(0, 0)) << "no pilot";
}

// classifyMechHit gives a level and selectDamageAction the resulting action, with 0xFFFF meaning
// no answer. Bits 3, 4 and 5 of mUCharFlag0 set the context; without one even flag 0x100000 gives
// nothing. Level and action can differ: a plain hit has level 1 but no action, and level 3 becomes
// action 12 for id 0x06. The mech class is the same in all rows, so the differences for 0x03 and
// 0x06 come from the id.
TEST_F(PlayerMechTest, theHitLevelAndTheDamageChoiceByStateAndFlags) {
    const struct {
        const char* mCase;
        u8 mId;
        u32 mJump, mFlag0, mFlags;
        u16 mLevel, mAction;
    } kRows[] = {
        {"no context", 0x00, 1, 0, 0x100000, 0xFFFF, 0xFFFF},
        {"a stagger", 0x00, 1, 1u << 3, 0x2000000, 2, 1},
        {"a blow", 0x00, 1, 1u << 3, 0x100000, 8, 8},
        {"a heavy blow", 0x00, 1, 1u << 3, 0x4000000, 14, 14},
        {"a heavy blow to the drill", 0x03, 1, 1u << 3, 0x4000000, 14, 1},
        {"a grab", 0x00, 1, 1u << 3, 0x1000000, 13, 13},
        {"an ignored kind", 0x00, 1, 1u << 3, 0x20010000, 0xFFFF, 0xFFFF},
        {"a plain hit", 0x00, 1, 1u << 3, 0, 1, 0xFFFF},
        {"bit 5 on the ground", 0x00, 1, 1u << 5, 0, 3, 3},
        {"bit 5 in the vehicle form", 0x06, 1, 1u << 5, 0, 3, 12},
        {"bit 4 on the ground", 0x00, 1, 1u << 4, 0, 2, 1},
        {"bit 4 in the air", 0x00, 2, 1u << 4, 0, 3, 3},
        {"a grab in the air", 0x00, 2, 1u << 4, 0x1000000, 0xFFFF, 0xFFFF},
        {"nothing in the air", 0x00, 3, 1u << 3, 0x100000, 0xFFFF, 0xFFFF},
    };
    for (const auto& row : kRows) {
        makeMech(row.mId, 0x18020200);
        mpMech->mJump.mRno = row.mJump;
        mpMech->mUCharFlag0 = row.mFlag0;
        const cHit::DmgInfo* record = hit(row.mFlags);
        EXPECT_EQ(mpThink->classifyMechHit(mpMech.get(), record), row.mLevel) << row.mCase;
        EXPECT_EQ(mpThink->selectDamageAction(mpMech.get(), record), row.mAction) << row.mCase;
    }
    makeMech(0x00, 0x18020200);
    EXPECT_EQ(mpThink->selectDamageAction(mpMech.get(), nullptr), 0xFFFF);
    // A plain hit in context bit 3 is level 1 in the table above; a running down timer raises it
    // to 5.
    mpMech->mDownTimer = 3.0f;
    mpMech->mUCharFlag0 = 1u << 3;
    EXPECT_EQ(mpThink->classifyMechHit(mpMech.get(), hit(0)), 5) << "the down timer";
}

// Uses the stagger flag 0x2000000, which normally gives action 1. A part that is hit and broken
// changes this to 12 and leaves marks on the mech; a part hit but not broken keeps the 1. Rule 4
// switches the exception off, but just while online.
TEST_F(PlayerMechTest, aBrokenPartGivesTwelveAndTheMarkInThePartHitVariant) {
    auto* mech = makeMech(0x00, 0x18020000);
    mech->mUCharFlag0 = 1u << 3;
    mech->mIsPartHitAnswer = true;
    mech->mIsBreakDoneAnswer = true;
    EXPECT_EQ(mpThink->selectDamageAction(mech, hit(0x2000000)), 12);
    EXPECT_EQ(mech->mIsPartHit, 1);
    EXPECT_NE(mech->mMomentFlag & (1u << 19), 0u);
    mech->mIsBreakDoneAnswer = false;
    EXPECT_EQ(mpThink->selectDamageAction(mech, hit(0x2000000)), 1) << "hit but not broken";
    mech->mIsBreakDoneAnswer = true;
    sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    // Stops the test before the pointer is used and before the online state is changed, so there
    // is nothing to restore on this path.
    ASSERT_NE(rules, nullptr);
    setOnline(true);
    rules->mSessionRule.gameRule = 4;
    // The broken-part call at the top has already set bit 19, so it is cleared to show that this
    // call does not set it.
    mech->mMomentFlag = 0;
    EXPECT_EQ(mpThink->selectDamageAction(mech, hit(0x2000000)), 1) << "rule 4 online";
    EXPECT_EQ(mech->mMomentFlag & (1u << 19), 0u);
    setOnline(false);
    EXPECT_EQ(mpThink->selectDamageAction(mech, hit(0x2000000)), 12) << "rule 4 offline";
    rules->mSessionRule.gameRule = 0;
}

TEST_F(PlayerMechTest, theEjectButtonPicksUpBeforeItDismountsAndARefusalDoesNothing) {
    TestFighter* weapon = running();
    weapon->mId = 1;
    makeMech(0x00, 0x18020000);
    mpThink->setSpec(0x14);
    // checkEjectButton is called without a think before it, so the offered weapon and its flag,
    // otherwise the business of findActionObject, are planted by hand.
    mpThink->mpActionObject = weapon;
    mpThink->mActObjFlag = 1;
    pad(0x1);
    EXPECT_TRUE(mpThink->checkEjectButton(mpMech.get()));
    EXPECT_EQ(mpThink->mActKind, cThink::ActPickUp);
    makeMech(0x00, 0x18020000);
    mpThink->setSpec(0);
    pad(0x1);
    EXPECT_FALSE(mpThink->checkEjectButton(mpMech.get())) << "no permission";
    EXPECT_EQ(mpThink->mActKind, cThink::ActNone);
}

// Context bit 4 in the air gives action 3 with the think used in the hit table and 20 with this
// one. Just the jump routine changes between the two calls, and on the ground the answer is 1
// again.
TEST_F(PlayerMechTest, theAirVariantTurnsStaggersIntoTheAirReaction) {
    makeMech(0x01, 0x18020100);
    mpMech->mJump.mRno = 2;
    mpMech->mUCharFlag0 = 1u << 4;
    EXPECT_EQ(mpThink->selectDamageAction(mpMech.get(), hit(0)), 20);
    mpMech->mJump.mRno = 1;
    EXPECT_EQ(mpThink->selectDamageAction(mpMech.get(), hit(0)), 1);
}

TEST_F(PlayerMechTest, theKnockDownByModelGroup) {
    // Each think with a mech of its own model: the leg nodes are the model's (chain-saw mech 0, 2, 3, 5;
    // the option-part mech 7 to 10).
    enum Model : u8 { Saw, Drill, Option };
    // A struck leg node gives 2 whether the walker stands or is in the air. Any other tested node
    // falls back to 17 on the ground and 0 in the air; for the drill the form decides instead, 17
    // in the second and 0 in the first.
    const struct {
        const char* mCase;
        u32 mThink;
        Model mModel;
        u32 mJump;
        u8 mNode;
        u8 mForm;
        u16 mDown, mSelect;
    } kRows[] = {
        {"walker, leg node 2", 0x18020000, Saw, 1, 2, 0, 2, 2},
        {"walker in the air, leg node 5", 0x18020000, Saw, 2, 5, 0, 2, 2},
        {"walker on the ground", 0x18020000, Saw, 1, 1, 0, 17, 17},
        {"walker in the air", 0x18020000, Saw, 2, 1, 0, 0, 0},
        {"drill second form", 0x18020300, Drill, 1, 0, 1, 17, 17},
        {"drill first form", 0x18020300, Drill, 1, 0, 0, 0, 0},
        {"model 40, leg node 7", 0x18024000, Option, 1, 7, 0, 2, 2},
        {"model 40, leg node 10", 0x18024000, Option, 1, 10, 0, 2, 2},
        {"model 40, node 6", 0x18024000, Option, 1, 6, 0, 0, 0},
    };
    for (const auto& row : kRows) {
        uRigant* mech = nullptr;
        // The real model class is needed here, since the leg nodes come from the model and not
        // from the id.
        switch (row.mModel) {
        case Saw:
            mech = makeMech<PartMech<uRg00>>(0x00, row.mThink);
            break;
        case Drill:
            mech = makeMech<PartMech<uRg03>>(0x03, row.mThink);
            static_cast<uRg03*>(mech)->mMode = row.mForm;
            break;
        case Option:
            mech = makeMech<PartMech<uRg40>>(0x40, row.mThink);
            break;
        }
        mech->mJump.mRno = row.mJump;
        EXPECT_EQ(mpThink->classifyDown(mech, hit(0, row.mNode)), row.mDown) << row.mCase;
        EXPECT_EQ(mpThink->selectDownAction(mech, hit(0, row.mNode)), row.mSelect) << row.mCase;
        // These thinks answer 0xFFFF for a missing hit record, so a null pointer is an accepted
        // input.
        EXPECT_EQ(mpThink->selectDownAction(mech, nullptr), 0xFFFF) << row.mCase;
    }
    makeMech(0x02, 0x18020200);
    // Here the two methods disagree: the classification has no answer, yet the selection still
    // gives 0.
    EXPECT_EQ(mpThink->selectDownAction(mpMech.get(), hit(0)), 0) << "the base";
    EXPECT_EQ(mpThink->classifyDown(mpMech.get(), hit(0)), 0xFFFF);
}

TEST_F(PlayerMechTest, theWeaponHintsAndTheLeaveMark) {
    makeMech(0x00, 0x18020000);
    mpMech->mStatus |= uRigant::kStatusBodyOff;
    mpThink->setSpec(0);
    mpThink->findActionObject(mpMech.get());
    EXPECT_EQ(mpThink->mActObjFlag, 0) << "no leave permission";
    mpMech->mJump.mRno = 3;
    mpMech->mStatus &= ~uRigant::kStatusBodyOff;
    // Grants all spec bits, so a missing permission cannot be the reason for the empty result.
    mpThink->setSpec(0xFFFFFFFF);
    mpThink->findActionObject(mpMech.get());
    EXPECT_EQ(mpThink->mActObjFlag, 0) << "in the air";
    EXPECT_EQ(mpThink->mpActionObject, nullptr);
}

// An offered weapon gives flags 0x101 together with the object; a refused one gives 0x10 and no
// object. The no-repick bit refuses the offer on either weapon, the one lying ahead or the one
// already in mount 1, while the timed-reload bit refuses it on neither.
TEST_F(PlayerMechTest, aLargeWeaponAheadIsOfferedForTheRightMountUnlessItOrTheMountedOneMayNotBeRepicked) {
    constexpr u8 kLarge = cWeaponParam::StatusLarge;
    constexpr u8 kTimed = cWeaponParam::StatusTimedReload;
    constexpr u8 kNoRepick = cWeaponParam::StatusNoRepick;
    const struct {
        const char* mpName;
        u8 mLying;
        bool mIsMounted;
        u8 mMounted;
        u16 mFlags;
        bool mIsOffered;
    } kRows[] = {
        {"a timed-reload weapon", kLarge | kTimed, false, 0, 0x101, true},
        {"a weapon not to be repicked", kLarge | kNoRepick, false, 0, 0x10, false},
        {"beside a mounted timed-reload weapon", kLarge, true, kLarge | kTimed, 0x101, true},
        {"beside a mounted weapon not to be repicked", kLarge, true, kLarge | kNoRepick, 0x10, false},
    };
    // Both weapons point at these records, so changing Status in the loop changes what the think
    // sees without building new weapons.
    cWeaponParam lyingRecord{};
    cWeaponParam mountedRecord{};
    auto* lying = new uWp00;
    lying->setPos({0, 0, 200});
    lying->mOldPos = lying->getPos();
    lying->mId = 0x45;
    lying->mGroup = uCharacter::GroupWeapon;
    lying->mpParam = &lyingRecord;
    lying->setState(cUnit::StateAlive);
    lying->setTrans(true);
    lying->setDrawEnable(true);
    ASSERT_TRUE(sUnit::spInstance->addUnit(13, lying));
    uWp00 mounted;
    mounted.setState(cUnit::StateAlive);
    mounted.mGroup = uCharacter::GroupWeapon;
    mounted.mId = 0x43;
    mounted.mpParam = &mountedRecord;
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.mpName);
        makeMech(0x00, 0x18020000);
        lyingRecord.Status = row.mLying;
        mountedRecord.Status = row.mMounted;
        mpMech->mpWp[1] = row.mIsMounted ? &mounted : nullptr;
        mpThink->findActionObject(mpMech.get());
        EXPECT_EQ(mpThink->mActObjFlag, row.mFlags);
        EXPECT_EQ(mpThink->mpActionObject, row.mIsOffered ? lying : nullptr);
        // `mounted` lives on the stack and dies before TearDown deletes the mech, so the mech must
        // not keep a pointer to it.
        mpMech->mpWp[1] = nullptr;
    }
}

TEST_F(PlayerMechTest, theVehicleFormDrivesByThrottleAndSteering) {
    const struct {
        const char* mCase;
        s32 mStickX;
        u32 mOn;
        f32 mAccel;
        u16 mRequest;
        bool mSteers;
    } kRows[] = {
        {"full throttle runs", 0, 0x2, 0.5f, request(0, 2), false},
        {"the middle band asks nothing", 0, 0, 0.3f, uCharacter::kNoAction, false},
        {"a slow car stands", 0, 0, 0.1f, request(0, 0), false},
        {"a hard left steers", -20000, 0x2, 0.5f, request(0, 2), true},
        {"a small left does not", -16383, 0x2, 0.5f, request(0, 2), false},
    };
    for (const auto& row : kRows) {
        auto* car = makeMech<PartMech<uRg06>>(0x06, 0x18020600);
        car->mMode = 0;
        car->mHoverAcc = row.mAccel;
        // Written before frame(), which calls stick() with magnitude 0; the steering row relies on
        // that call leaving this raw axis alone.
        mpSlot->mPad.mStick[0][0] = row.mStickX;
        EXPECT_EQ(frame(row.mOn), row.mRequest) << row.mCase;
        EXPECT_EQ(car->mSteer < 0.0f, row.mSteers) << row.mCase;
        if (row.mRequest == request(0, 2)) {
            EXPECT_FLOAT_EQ(car->mMoveVec.z, -1.0f) << row.mCase;
            EXPECT_GT(car->mCalcSpeed.z, 0.0f) << row.mCase;
        }
    }
    // makeMech clears the held buttons but not this axis, and the last row has left it at -16383.
    mpSlot->mPad.mStick[0][0] = 0;
    auto* car = makeMech<PartMech<uRg06>>(0x06, 0x18020600);
    car->mMode = 0;
    EXPECT_EQ(frame(0x10), request(0, 97)) << "the transformation";
    EXPECT_EQ(mpControl->mMode, 1u);
}

// With a stick of 15000 the speed is 15 along the facing and 15000 / 1300, about 11.54, against
// it. Unlike the dash, the fraction is kept.
TEST_F(PlayerMechTest, theDrillSteersItsFirstFormBySpeedAlongItsFacing) {
    for (const auto& [dir, speed] :
         {std::pair{kStickUp, 15.0f}, std::pair{ZeVector3(0.0f, 0.0f, 1.0f), 15000.0f / 1300.0f}}) {
        auto* drill = makeMech<PartMech<uRg03>>(0x03, 0x18020300);
        drill->mMode = 0;
        stick(dir, 15000);
        mpThink->steerByStick(drill, 0);
        EXPECT_FLOAT_EQ(drill->mCalcSpeed.z, speed);
        EXPECT_FLOAT_EQ(drill->mMoveVec.z, dir.z);
    }
}

// These two thinks depart from the hit table above. For the walker a stagger gives no action where
// the table has 1, and a missing record selects 0 instead of 0xFFFF. For the cannon a plain hit in
// context bit 3 is level 3 instead of 1.
TEST_F(PlayerMechTest, theModelsWithTheirOwnHitLevels) {
    makeMech(0x20, 0x18022000);
    mpMech->mUCharFlag0 = 1u << 3;
    EXPECT_EQ(mpThink->selectDamageAction(mpMech.get(), hit(0x2000000)), 0xFFFF)
        << "the walker: a plain level";
    EXPECT_EQ(mpThink->selectDamageAction(mpMech.get(), hit(0x100000)), 8);
    mpMech->mUCharFlag0 = 1u << 4;
    EXPECT_EQ(mpThink->selectDamageAction(mpMech.get(), hit(0)), 1) << "level 2";
    EXPECT_EQ(mpThink->selectDownAction(mpMech.get(), nullptr), 0) << "always 0";
    auto* cannon = makeMech<PartMech<uRgE0>>(0xE0, 0x1802E000);
    cannon->mUCharFlag0 = 1u << 3;
    EXPECT_EQ(mpThink->classifyMechHit(cannon, hit(0x40)), 3) << "a plain hit on the cannon";
    EXPECT_EQ(cannon->mPilotTurnReq, 1);
    EXPECT_EQ(mpThink->selectDamageAction(cannon, hit(0)), 3);
    EXPECT_EQ(cannon->mPilotTurnReq, 0);
}

// Just the unflagged hit outside routine 3 is copied. The same hit in routine 3 drops to level 1,
// and a flagged or ignored hit keeps its usual level and leaves the fields at 0.
TEST_F(PlayerMechTest, aPlainHitOutsideTheDamageModeGivesTheCannonsPilotTheHitToTurnToward) {
    const struct {
        const char* mName;
        u32 mFlags;
        u8 mMode, mAction;
        u16 mLevel;
        bool mCopied;
    } kCases[] = {
        {"a plain hit", 0, 0, 0, 3, true},
        {"a plain hit in the damage mode", 0, 3, 1, 1, false},
        {"a flagged hit", 0x100000, 0, 0, 8, false},
        {"a hit it ignores", 0x20010000, 0, 0, 0xFFFF, false},
    };
    for (const auto& row : kCases) {
        auto* cannon = makeMech<PartMech<uRgE0>>(0xE0, 0x1802E000);
        cannon->mUCharFlag0 = 1u << 3;
        cannon->mRno1 = row.mMode;
        cannon->mRno2 = row.mAction;
        cHit::DmgInfo* record = hit(row.mFlags);
        record->DmgVec = ZeVector3(30.0f, 5.0f, -40.0f);
        // Values unlike those of DmgVec, so a copy taken from the position by mistake would fail
        // the checks.
        record->DmgPos = ZeVector3(900.0f, 900.0f, 900.0f);
        EXPECT_EQ(mpThink->classifyMechHit(cannon, record), row.mLevel) << row.mName;
        EXPECT_EQ(cannon->mPilotOffsetX, row.mCopied ? 30.0f : 0.0f) << row.mName;
        // Despite its name, mReserved receives the y part of the damage vector, between x and z in
        // the two offset fields.
        EXPECT_EQ(cannon->mReserved, row.mCopied ? 5.0f : 0.0f) << row.mName;
        EXPECT_EQ(cannon->mPilotOffsetZ, row.mCopied ? -40.0f : 0.0f) << row.mName;
    }
}

// The two permissions are separate: motion 36 allows moving but no actions, 37 and 46 allow both,
// and 38 and 47 neither. Both are worked out afresh from the current motion number, so one mech
// serves all rows.
TEST_F(PlayerMechTest, theBladeMechActsAndMovesInItsArmMotions) {
    makeMech(0x07, 0x18020700);
    const struct {
        u16 mMotion;
        bool mActs, mMoves;
    } kRows[] = {
        {36, false, true}, {37, true, true}, {38, false, false}, {46, true, true}, {47, false, false}};
    for (const auto& row : kRows) {
        mpMech->getMotion(0).mMotionNo = row.mMotion;
        EXPECT_EQ(mpThink->allowActions(mpMech.get()), row.mActs) << row.mMotion;
        EXPECT_EQ(mpThink->allowMove(mpMech.get()), row.mMoves) << row.mMotion;
    }
}

// Sets no expected request; getting through the loop is the test. It combines all buttons, a zero
// direction, jump routines up to 255 and magnitudes of 32768 and -32768, the first being one above
// the largest stick value used elsewhere. A null mech must be refused with false.
TEST_F(PlayerMechTest, badInputDoesNotCrash) {
    makeMech(0x00, 0x18020000);
    mpThink->setSpec(0xFFFFFFFF);
    const ZeVector3 dirs[] = {kStickUp, ZeVector3(0.0f, 0.0f, 0.0f), ZeVector3(-1.0f, 0.0f, 0.0f)};
    for (const u32 jump : {0u, 1u, 2u, 3u, 4u, 5u, 255u})
        for (const auto& dir : dirs) {
            mpMech->mJump.mRno = jump;
            frame(0xFFFFFFFF, 32768, dir);
            frame(0, -32768, dir);
        }
    mpThink->findActionObject(nullptr);
    EXPECT_FALSE(mpThink->checkEjectButton(nullptr));
    EXPECT_FALSE(mpThink->think(nullptr));
}

// Buttons 0x100 and 0x200 ask for slots 0 and 1, seen as bits 0x1 and 0x2 of mShotReq. On the
// ground spec bit 0x40 is needed, and a locked mech also has to be inside the fire window; without
// the lock the window does not matter. In the air spec bit 0x80 is needed instead, and neither
// lock nor window counts.
TEST_F(PlayerMechTest, theMechFiresItsFirstTwoSlotsOnTheGroundForcedUnlessLockedAndForcedInTheAir) {
    cWeaponParam record{};
    record.BulletReload = record.BulletMax = 30;
    uWp00 guns[2];
    const struct {
        const char* mpName;
        u32 mSpec;
        u32 mJump;
        u32 mButtons;
        bool mIsFireWindow;
        bool mIsLocked;
        u32 mShots;
        bool mIsVehicle;
    } kRows[] = {
        {"on the ground, both buttons", 0x40, 1, 0x300, true, true, 0x3, false},
        {"on the ground, slot 1's button", 0x40, 1, 0x200, true, true, 0x2, false},
        {"on the ground without the fire bit", 0x0, 1, 0x300, true, true, 0x0, false},
        {"locked, outside the fire window", 0x40, 1, 0x300, false, true, 0x0, false},
        {"unlocked the shots are forced", 0x40, 1, 0x300, false, false, 0x3, false},
        {"in the air the shots are forced", 0x80, 2, 0x300, false, true, 0x3, false},
        {"in the air without the air fire bit", 0x40, 2, 0x300, true, true, 0x0, false},
        {"the vehicle form on the ground", 0x40, 1, 0x300, false, false, 0x3, true},
        {"the vehicle form locked outside the fire window", 0x40, 1, 0x300, false, true, 0x0, true},
        {"the vehicle form in the air", 0x80, 2, 0x300, false, true, 0x3, true},
        {"the vehicle form without the fire bit", 0x0, 1, 0x300, true, false, 0x0, true},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.mpName);
        if (row.mIsVehicle)
            makeMech<PartMech<uRg06>>(0x06, 0x18020600)->mMode = 0;
        else
            makeMech(0x00, 0x18020000);
        mpThink->setSpec(row.mSpec);
        mpMech->mJump.mRno = row.mJump;
        mpMech->mMotSeq[0] = row.mIsFireWindow ? 0x10000000u : 0u;
        if (row.mIsLocked)
            mpMech->mUCharFlag0 |= 1u << 26;
        // The guns are shared by all rows, so their ammunition and idle step are set again for
        // each one and a shot in an earlier row cannot affect the next.
        for (u32 slot = 0; slot < 2; ++slot) {
            guns[slot].setState(cUnit::StateAlive);
            guns[slot].mpParam = &record;
            guns[slot].mBulletNum = guns[slot].mBulletMax = 30;
            guns[slot].mRno3 = uWeapon::StepIdle;
            mpMech->mpWp[slot] = &guns[slot];
        }
        // Cleared before the idle frame, so a shot asked for with no button held would show up in
        // the result too.
        mpMech->mShotReq = 0;
        frame(0);
        frame(row.mButtons);
        EXPECT_EQ(mpMech->mShotReq, row.mShots);
        // The guns are on the stack and go before the mech does, so no slot may still point at
        // them when the test ends.
        for (auto& slot : mpMech->mpWp)
            slot = nullptr;
    }
}

// The laser is bit 0x1 and needs form 1; the shell is bit 0x2, works in both forms and needs a
// shell left. With both buttons and 3 shells form 1 fires 0x3, but running intervals of 5 or
// status bit 12 reduce that to 0.
TEST_F(PlayerMechTest, theDrillFiresItsBuiltInWeaponsByItsFormTheButtonsItsShellsAndItsTimers) {
    const struct {
        const char* mpName;
        u8 mMode;
        u32 mButtons;
        s16 mShells;
        f32 mInterval;
        u32 mStatus;
        u8 mShots;
    } kRows[] = {
        {"the laser while standing", 1, 0x100, 0, 0.0f, 0, 0x1},
        {"no laser in the caterpillar form", 0, 0x100, 0, 0.0f, 0, 0x0},
        {"a shell while shells are left", 0, 0x200, 3, 0.0f, 0, 0x2},
        {"no shell without one", 0, 0x200, 0, 0.0f, 0, 0x0},
        {"both, standing", 1, 0x300, 3, 0.0f, 0, 0x3},
        {"timers still running", 1, 0x300, 3, 5.0f, 0, 0x0},
        {"status bit 12 holds fire", 1, 0x300, 3, 0.0f, 1u << 12, 0x0},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.mpName);
        auto* drill = makeMech<PartMech<uRg03>>(0x03, 0x18020300);
        drill->mMode = row.mMode;
        drill->mBulletNum = row.mShells;
        for (f32& interval : drill->mShootInterval)
            interval = row.mInterval;
        drill->mStatus |= row.mStatus;
        // Starts at 1 so the check below can see it fall to 0 when something fires and stay at 1
        // when nothing does.
        drill->mShotHold = 1;
        frame(0);
        drill->mShotReq = 0;
        frame(row.mButtons);
        EXPECT_EQ(drill->mShotReq, row.mShots);
        EXPECT_EQ(drill->mShotHold, row.mShots ? 0 : 1);
    }
}

// The shot bit is one shifted by the slot number: slot 2 gives 0x04, slot 4 gives 0x10 and both
// give 0x14. With both buttons down and slot 2 still waiting the result is 0x10, so one weapon's
// interval does not hold back the other.
TEST_F(PlayerMechTest, theLargeMechFiresSlotsTwoAndFourOnlyWhileTheirWeaponsAreReady) {
    const struct {
        const char* mpName;
        u32 mButtons;
        bool mIsReady2, mIsReady4;
        u8 mShots;
    } kRows[] = {
        {"slot 2 held", 0x100, true, true, 0x04},
        {"slot 4 pressed", 0x200, true, true, 0x10},
        {"both", 0x300, true, true, 0x14},
        {"slot 2 not ready", 0x300, false, true, 0x10},
        {"neither ready", 0x300, false, false, 0x00},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.mpName);
        auto* mech = makeMech<PartMech<uRg41>>(0x41, 0x18024100);
        // Zero means ready; 90 and 60 stand for an interval still running.
        mech->mGranadeInterval = row.mIsReady2 ? 0.0f : 90.0f;
        mech->mMineInterval = row.mIsReady4 ? 0.0f : 60.0f;
        frame(0);
        mech->mShotReq = 0;
        frame(row.mButtons);
        EXPECT_EQ(mech->mShotReq, row.mShots);
    }
}

}  // namespace
