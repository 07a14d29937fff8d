/*
 * Drives the blade mech one call at a time: a test sets the routine numbers mRno1 to mRno3, the
 * control side or the motion frame by hand, calls one action or update method, and compares the
 * value that frame leaves. Cases that need joints, a camera or spawned units run on a rig that
 * writes a model and wires player slot, controller and camera; the others use a bare mech. The
 * unit lines, the stage number, the frame delta and the player slot outlive a single mech, so what
 * one pass leaves there must be drained or set again before the next.
 */
#include "uRg07.h"
#include "GameShared.h"
#include "MechTestSupport.h"
#include "OmTestRig.h"
#include "ZeProperty.h"
#include "sVelderMain.h"
#include "uCtrlCamera.h"
#include "uFreeCamera.h"
#include "uShellEffect00.h"
#include "uShellEffect15.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using U = uCharacter;

// Blur units land on this line, and so do the explosion effects that the death test counts.
constexpr u32 kBlurLine = 18;
constexpr const char* kModel = "model\\rg\\rg07\\rg07";

// Sets the two inputs the movement code looks at: the piloted bit and the controlling side. The
// bit is or-ed in, so other status bits survive; the hover test clears it again to show that speed
// then drops to zero.
void rg07Pilot(uRg07& mech, u8 control) {
    mech.mStatus |= uRigant::kStatusPiloted;
    mech.mControlStatus = control;
}

/// The units of `line`, taken off it and deleted; their class names.
std::vector<std::string> takeUnits(u32 line) {
    std::vector<std::string> names;
    // The top is fetched afresh on each turn, so no pointer to a deleted unit is followed. The
    // unit leaves the line before its delete, which is also what ends the loop, and its name is
    // copied while it still exists.
    while (cUnit* unit = sUnit::spInstance->getLine(line).getTop()) {
        names.push_back(unit->getClassInfo()->getName());
        sUnit::spInstance->removeUnit(unit);
        delete unit;
    }
    return names;
}

/// The blade mech's tests: its model of 89 loose joints (joint j at x = 10 j) and the local player with
/// a live camera controller.
class BladeMechTest : public OmTestRig {
protected:
    void SetUp() override {
        // The rig goes first, because the main object and the model writer used below are
        // inherited from it.
        OmTestRig::SetUp();
        // With a delta of 1 a per-frame step equals its plain constant. Tests of other game speeds
        // set their own delta, and this line puts it back for the next test.
        mpMain->setDelta(1.0f);
        // Joints run from 0 to 88, so the last two, at x = 870 and x = 880, exist for the vulcan's
        // muzzles.
        writeModel(kModel, 89, false);
        cPlayer* slot = cPlayer::activate(0);
        ASSERT_NE(slot, nullptr);
        mpCamera = std::make_unique<uFreeCamera>();
        mpCamera->setState(cUnit::StateAlive);
        mpControl = std::make_unique<uCtrlCamera>();
        mpControl->setState(cUnit::StateAlive);
        // The links are raw pointers, from slot to controller to camera, while the fixture's two
        // unique_ptr members own the objects.
        mpControl->mpCam = mpCamera.get();
        mpControl->mMode = uCtrlCamera::ModeFollow;
        slot->mpCtrlCam = mpControl.get();
    }
    void TearDown() override {
        // Units go first, while the camera objects still exist. Enemies from enemyAt are owned by
        // their line, so this is also where they are deleted.
        for (u32 line : {kShellLine, kBlurLine, kCharLine})
            takeUnits(line);
        // The slot is cleared before the controller is freed, otherwise it would keep a dangling
        // pointer. The controller then goes before the camera it points to.
        if (cPlayer* slot = cPlayer::getSlot(0))
            slot->mpCtrlCam = nullptr;
        mpControl.reset();
        mpCamera.reset();
        // The stage number is static and would carry over into the next test.
        aVelderGame::mMissionStageNo = 0;
        OmTestRig::TearDown();
    }
    /// A blade mech with its model loaded.
    std::unique_ptr<Unbound<uRg07>> mech(u8 control = U::ControlPlayer) {
        // The caller owns this mech. It is not put on a unit line, so takeUnits can't delete it a
        // second time.
        auto unit = std::make_unique<Unbound<uRg07>>();
        // An ASSERT can't be used here, since it returns without a value and this method has to
        // return the mech.
        EXPECT_TRUE(unit->loadModel(kModel));
        rg07Pilot(*unit, control);
        return unit;
    }
    /// An enemy mech alive on line 12 at `position`.
    TestRigMech* enemyAt(const ZeVector3& position, u8 control = U::ControlEnemy) {
        // The line takes the unit over; the returned pointer is only for looking at it and ends
        // with TearDown or an earlier takeUnits.
        auto* unit = new TestRigMech;
        unit->mUsesFiles = false;
        unit->mControlStatus = control;
        unit->setPos(position);
        unit->setState(cUnit::StateAlive);
        EXPECT_TRUE(sUnit::spInstance->addUnit(kCharLine, unit));
        return unit;
    }

    std::unique_ptr<uFreeCamera> mpCamera;
    std::unique_ptr<uCtrlCamera> mpControl;
};

TEST_F(MechTest, BladeMechRecordPagesAndTables) {
    std::unique_ptr<uCharacter> unit;
    uRg07* mech = nullptr;
    // makeMech can stop on a fatal failure of its own, which alone would only leave that helper.
    // The wrapper ends this test too, before the null mech is read.
    ASSERT_NO_FATAL_FAILURE(makeMech(uRg07::kClassId, 0x07, unit, mech));
    EXPECT_FLOAT_EQ(mech->mBladeLength, 500.0f);
    EXPECT_EQ(mech->mJump.mRno, u32(cJump::PhaseOff));
    EXPECT_FLOAT_EQ(mech->mScrAdj.mRadius, 200.0f);
    EXPECT_FLOAT_EQ(mech->mScrAdj.mHeight, 200.0f);
    const u8 joints[4] = {40, 41, 13, 17};
    // The joint is the first of two entries per slot, so slot 3 reads index 6 and expects 17.
    for (u32 slot = 0; slot < 4; ++slot)
        EXPECT_EQ(mech->mpWepJointTable[slot * 2], joints[slot]) << slot;
    u32 views = 0;
    const CameraViewParam* table = mech->getCameraViewTable(views);
    // Fatal on a mismatch, because entries 2 and 3 of the table are read next.
    ASSERT_EQ(views, 4u);
    EXPECT_FLOAT_EQ(table[3].CenterOfsY, 390.0f);
    EXPECT_FLOAT_EQ(table[2].PosDist, 0.0f);
    for (u32 bit : {0u, 9u, 14u, 27u, 31u, 37u, 44u, 51u})
        EXPECT_FALSE(mech->isPartsDisp(bit)) << bit;
    const RigantModelFiles files = uRg07::files();
    EXPECT_EQ(files.mEffectSize, 38u * 4u);
    EXPECT_EQ(files.mOtherNum, 3u);
    EXPECT_STREQ(files.mpSound[0], "RG\\RG07\\RG_0700");

    ZePropertyList list;
    mech->registerProperties(list);
    // Gives null for an unknown name instead of failing, so one lookup serves both the entries
    // that must exist and the one that must not.
    const auto find = [&](const char* name) -> const ZeProperty* {
        for (u32 i = 0; i < list.count(); ++i) {
            if (std::strcmp(list.at(i)->getName(), name) == 0)
                return list.at(i);
        }
        return nullptr;
    };
    ASSERT_NE(find("Rg07"), nullptr);
    ASSERT_NE(find("Rg07 Param"), nullptr);
    for (const char* name :
         {"mIsBladeAppearReq", "mIsBladeOffReq", "mIsBladeBlurAppearReq", "mIsBladeBlurOffReq"}) {
        // These requests hold one flag per blade, index 0 for the left and 1 for the right, so a
        // plain scalar entry would be wrong.
        const ZeProperty* entry = find(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_NE(entry->getFlags() & ZeProperty::FlagArray, 0u) << name;
    }
    for (const char* name : {"mBladeLength", "mSearchLockOnInterval", "mLocalSpeed", "mAccele", "mIsLockOn"})
        EXPECT_NE(find(name), nullptr) << name;
    EXPECT_EQ(find("mValcanSide"), nullptr) << "not published";
}

TEST_F(MechTest, BladeMechAnswers) {
    uRg07 mech;
    EXPECT_TRUE(mech.suppressesCtrlFlag19());
    // 18 sits just below the skipped pair and pins its lower edge.
    EXPECT_TRUE(mech.skipsSeqHit(19) && mech.skipsSeqHit(20) && !mech.skipsSeqHit(18));
    EXPECT_FLOAT_EQ(mech.getTargetRange(), 50000.0f);
    const f32 scales[4] = {1.0f, 10.0f, 60.0f, 0.0f};
    for (u32 kind = 0; kind < 4; ++kind)
        EXPECT_FLOAT_EQ(mech.getBladeTimeScale(kind), scales[kind]) << kind;
    // Request and completion are two separate flags. The clearing call drops both and itself
    // answers false, for the rise here and the drop below.
    mech.requestRiseEnd();
    mech.setRiseEnd();
    EXPECT_TRUE(mech.isRiseEndReq() && mech.isRiseEnd());
    EXPECT_FALSE(mech.clearRiseEnd2());
    EXPECT_FALSE(mech.isRiseEndReq() || mech.isRiseEnd());
    mech.requestDropEnd();
    mech.setDropEnd();
    EXPECT_FALSE(mech.clearDropEnd());
    EXPECT_FALSE(mech.isDropEndReq() || mech.isDropEnd());
    // The action number counts only while mRno1 is 1: action 14 is an attack with lock in the
    // first mode, but the last row gives the same 14 in mode 0 and expects false throughout.
    const struct {
        u8 mode, action;
        bool withLock, is14, is15;
    } cases[] = {{1, 6, false, false, false},  {1, 7, true, false, false},  {1, 12, true, false, false},
                 {1, 13, false, false, false}, {1, 14, true, true, false},  {1, 15, true, false, true},
                 {1, 16, false, false, false}, {0, 14, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << ":" << int(c.action));
        mech.mRno1 = c.mode;
        mech.mRno2 = c.action;
        EXPECT_EQ(mech.isAttackWithLock(), c.withLock);
        EXPECT_EQ(mech.isAttack14(), c.is14);
        EXPECT_EQ(mech.isAttack15(), c.is15);
    }
    // The vulcan request and its interval.
    EXPECT_TRUE(mech.canFireValcan());
    mech.requestValcan();
    EXPECT_TRUE(mech.hasSubAction2());
    mech.clearSubAction2();
    EXPECT_FALSE(mech.hasSubAction2());
    // Each timer update takes one off, so 2 needs both calls to reach 0 before firing is allowed
    // again.
    mech.mValcanInterval = 2.0f;
    EXPECT_FALSE(mech.canFireValcan());
    mech.updateModelTimer2();
    mech.updateModelTimer2();
    EXPECT_TRUE(mech.canFireValcan());
    // A lethal hit away from the model-42 stage keeps it alive only with user word 11.
    EXPECT_FALSE(mech.keepsAliveOnLethalHit());
    mech.setUserWork(11, 1);
    EXPECT_TRUE(mech.keepsAliveOnLethalHit());
    // The user word goes back to 0 first, so the true answer below can only come from the stage
    // rule.
    mech.setUserWork(11, 0);
    setStage(0x622);
    EXPECT_TRUE(mech.keepsAliveOnLethalHit()) << "no live model 42 on its stage";
}

TEST_F(BladeMechTest, DemoMechRunsNoStartWhileAPlayedOneStartsItsUnits) {
    writeEffects({0x06000011});
    sVelderMain* main = sVelderMain::getInstance();
    for (const bool demo : {true, false}) {
        SCOPED_TRACE(demo ? "demo" : "played");
        // The event words live on the shared main object; a bit left from earlier would fail the
        // demo pass or hide a missing one in the played pass.
        main->mGlobalEventFlag[0] = main->mGlobalEventFlag[1] = 0;
        auto unit = mech();
        unit->mDemoMode = demo;
        // Taken before init, so the demo pass can show that init left the routine where it was.
        const u8 routine = unit->mRno0;
        unit->init();
        // Both lines are emptied within the pass, before the checks branch, so the played pass
        // counts its own units only.
        const std::vector<std::string> trails = takeUnits(kShellLine);
        const std::vector<std::string> blurs = takeUnits(kBlurLine);
        if (demo) {
            EXPECT_EQ(unit->mRno0, routine);
            EXPECT_TRUE(trails.empty());
            EXPECT_TRUE(blurs.empty());
            EXPECT_EQ(unit->getMotion(0).mMotionNo, U::kNoMotion);
            EXPECT_FALSE(unit->mIsBladeOffReq[0] || unit->mIsArmEfc);
            EXPECT_EQ(main->mGlobalEventFlag[1], 0u);
        } else {
            EXPECT_EQ(trails, (std::vector<std::string>{"uShellEffect15", "uShellEffect15"}));
            EXPECT_GE(blurs.size(), 5u) << "four blurs and the body effect";
            EXPECT_EQ(unit->getMotion(0).mMotionNo, 0);
            EXPECT_TRUE(unit->mIsBladeOffReq[0] && unit->mIsBladeBlurOffReq[1] && !unit->mIsBladeOn[0]);
            EXPECT_TRUE(unit->mIsArmEfc && unit->mIsArmPtclEfc);
            EXPECT_NE(unit->mSynchroFlag & 0x10000000u, 0u);
            EXPECT_NE(main->mGlobalEventFlag[1] & 0x1000000u, 0u) << "a controlled start sets the event bit";
            EXPECT_EQ(main->mGlobalEventFlag[0], 0u) << "and in no other word";
            EXPECT_NE(unit->getJoint(56)->mAttr & 1u, 0);
        }
    }
}

TEST_F(MechTest, HoverVelocityStaysWithinFiftyOnItsStageAndARiseClimbsAtOneFifty) {
    // A limit of 1e9 stands for no limit. On stage 0x621 the whole velocity is held to 50, so a
    // climb of 150 can't be reached and the vertical check is skipped through the 0.
    const struct {
        const char* name;
        u32 stage;
        u8 action;
        f32 limit;
        f32 vertical;  // the settled climb; 0 where the limit decides it
    } cases[] = {{"a rise elsewhere", 0, 3, 1e9f, 150.0f},
                 {"a drop elsewhere", 0, 10, 1e9f, -150.0f},
                 {"a rise on 0x621", 0x621, 3, 50.0f, 0.0f},
                 {"a drop on 0x621", 0x621, 10, 50.0f, 0.0f},
                 {"a drift on 0x621", 0x621, 1, 50.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setStage(c.stage);
        uRg07 mech;
        rg07Pilot(mech, U::ControlPlayer);
        mech.mRno1 = 0;
        mech.mRno2 = c.action;
        mech.mRno3 = 2;  // the held step; the controller never ends it
        // This vector has length 1 (0.36 + 0.64), so the horizontal speed depends on the hover
        // acceleration alone and not on the direction.
        mech.mMoveVec = ZeVector3(0.6f, 0.0f, -0.8f);
        mech.mHoverAcc = 200.0f;
        // Forty frames leave ample time to settle: the climb is at its cap by the third frame, and
        // the limit is checked on the way as well as at the end.
        for (u32 frame = 0; frame < 40; ++frame) {
            if (c.action == 3)
                mech.actJump();
            else if (c.action == 10)
                mech.actFall();
            else
                mech.mCalcSpeed = ZeVector3(0.0f, 0.0f, 400.0f);
            mech.updateHoverMove();
            EXPECT_LE(length(mech.mSpd), c.limit + 1e-3f) << frame;
            EXPECT_LE(std::fabs(mech.mSpd.y), 150.0f) << frame;
        }
        EXPECT_EQ(mech.mRno3, 2) << "still rising or dropping";
        if (c.vertical != 0.0f) {
            EXPECT_FLOAT_EQ(mech.mSpd.y, c.vertical);
        }
    }
    // The rise climbs 60, 120, then 150 a frame; its end takes the handshake and the last motion.
    setStage(0);
    uRg07 mech;
    rg07Pilot(mech, U::ControlPlayer);
    mech.mRno2 = 3;
    mech.mRno3 = 2;
    // The steps are 60, 60 + 60 = 120, then 180 cut to 150, where the climb stays.
    for (const f32 climb : {60.0f, 120.0f, 150.0f, 150.0f}) {
        mech.actJump();
        mech.updateHoverMove();
        EXPECT_FLOAT_EQ(mech.mLocalSpeed.y, climb);
    }
    mech.requestRiseEnd();
    mech.setRiseEnd();
    mech.actJump();
    // The step moves from 2 to 3 and both rise flags are used up, so the next rise doesn't begin
    // already ended.
    EXPECT_EQ(mech.mRno3, 3);
    EXPECT_EQ(mech.getMotion(0).mMotionNo, 32);
    EXPECT_FALSE(mech.isRiseEnd() || mech.isRiseEndReq());
    mech.updateHoverMove();
    // Past the held step the climb isn't cut off but decays: one frame takes 150 to 139.5.
    EXPECT_FLOAT_EQ(mech.mLocalSpeed.y, 150.0f * 0.93f);
    // Unridden, nothing moves.
    mech.mStatus &= ~uRigant::kStatusPiloted;
    mech.updateHoverMove();
    EXPECT_TRUE(nearVec(mech.mSpd, ZeVector3(), 0.0f));
}

// The step scales with game speed but the cap does not. At speed 2 the climb goes 120, then 240
// cut to 150; at speed 0.5 it goes 30, 60, 90 and is still below the cap after three frames.
TEST_F(MechTest, RiseAndDropClimbSixtyAFrameStepUpToOneFifty) {
    const struct {
        const char* name;
        f32 speed;
        u8 action;
        f32 climbs[3];  // the vertical speed after each frame
    } cases[] = {{"a rise at game speed 1", 1.0f, 3, {60.0f, 120.0f, 150.0f}},
                 {"a rise at game speed 2", 2.0f, 3, {120.0f, 150.0f, 150.0f}},
                 {"a rise at game speed 0.5", 0.5f, 3, {30.0f, 60.0f, 90.0f}},
                 {"a drop at game speed 2", 2.0f, 10, {-120.0f, -150.0f, -150.0f}}};
    mpMain->mIsUseTurbo = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mpMain->setDelta(c.speed);
        uRg07 mech;
        rg07Pilot(mech, U::ControlPlayer);
        mech.mRno2 = c.action;
        mech.mRno3 = 2;
        for (const f32 climb : c.climbs) {
            // No actJump or actFall call is needed here: with mRno3 at 2, updateHoverMove adds the
            // climb by itself, taking its sign from the action number.
            mech.updateHoverMove();
            EXPECT_FLOAT_EQ(mech.mLocalSpeed.y, climb);
        }
    }
}

TEST_F(MechTest, HoverDriftAcceleratesAgainstTheMoveVectorAndSortsItsDirection) {
    uRg07 mech;
    rg07Pilot(mech, U::ControlPlayer);
    mech.mRno2 = 1;
    mech.mRno3 = 2;
    mech.mMoveVec = ZeVector3(0.0f, 0.0f, 1.0f);
    // Each drift frame adds 5, so the first call gives 155. Twenty more would give 255, but the
    // value stops at 200.
    mech.mHoverAcc = 150.0f;
    mech.actWalk();
    EXPECT_FLOAT_EQ(mech.mHoverAcc, 155.0f);
    EXPECT_NEAR(mech.mCalcSpeed.z, -155.0f, 1e-3f) << "turned by a half turn";
    for (u32 i = 0; i < 20; ++i)
        mech.actWalk();
    EXPECT_FLOAT_EQ(mech.mHoverAcc, 200.0f);
    // Without the held step the target velocity decays by 0.9 a frame.
    mech.mRno3 = 1;
    mech.mCalcSpeed = ZeVector3(100.0f, 0.0f, 0.0f);
    mech.updateHoverMove();
    EXPECT_NEAR(mech.mCalcSpeed.x, 90.0f, 1e-4f);
    // The direction class of the move vector, taken as a point, for a mech at the origin facing +z.
    const struct {
        ZeVector3 move;
        bool ahead, behind;
    } cases[] = {{ZeVector3(0.0f, 0.0f, 10.0f), true, false},
                 {ZeVector3(0.0f, 0.0f, -10.0f), false, true},
                 {ZeVector3(10.0f, 0.0f, 0.0f), false, false},
                 {ZeVector3(-10.0f, 0.0f, 0.0f), false, false}};
    u32 sides = 0;
    for (const auto& c : cases) {
        mech.mMoveVec = c.move;
        // Class 0 is ahead and 1 is behind; what remains has to be one of the two sides.
        const u32 a = mech.getMoveDirClass();
        EXPECT_EQ(a == 0, c.ahead) << c.move.x << "," << c.move.z;
        EXPECT_EQ(a == 1, c.behind) << c.move.x << "," << c.move.z;
        if (a >= 2)
            sides |= 1u << a;
    }
    EXPECT_EQ(sides, 0xCu) << "the two sides apart";
}

TEST_F(BladeMechTest, RingsStopAtOnceWithoutAControllerAndSpinUpInSixteenFrames) {
    auto unit = mech();
    // The increment grows by one a call and stops at 16, which the extra call after the loop
    // confirms.
    for (u32 frame = 1; frame <= 16; ++frame) {
        unit->rotateRing();
        EXPECT_FLOAT_EQ(unit->mRingInc[0], f32(frame));
    }
    unit->rotateRing();
    EXPECT_FLOAT_EQ(unit->mRingInc[0], 16.0f);
    EXPECT_FLOAT_EQ(unit->mRingInc[1], 16.0f);
    // After 17 calls the count reads 16, not the 152 that a plain sum of the increments would
    // give.
    EXPECT_FLOAT_EQ(unit->mRingCnt[0], 16.0f);
    EXPECT_FLOAT_EQ(unit->mRingCnt[1], -16.0f) << "the second ring spins the other way";
    // This is a copy, so the next call can't change it and the comparison shows that the joint
    // itself was turned.
    const ZeQuaternion before = unit->getJoint(56)->mQuat;
    unit->rotateRing();
    EXPECT_NE(unit->getJoint(56)->mQuat.x, before.x);
    // Losing the controller zeroes increment and count in a single call; there is no slowing down
    // to match the spin-up.
    unit->mControlStatus = U::ControlNone;
    unit->rotateRing();
    for (u32 ring = 0; ring < uRg07::kRingNum; ++ring) {
        EXPECT_FLOAT_EQ(unit->mRingInc[ring], 0.0f);
        EXPECT_FLOAT_EQ(unit->mRingCnt[ring], 0.0f);
    }
    // Without the ring joints nothing spins.
    uRg07 bare;
    // It has a controller but no model, so the missing joints are the only reason left for the
    // ring to stand still.
    bare.mControlStatus = U::ControlPlayer;
    bare.rotateRing();
    EXPECT_FLOAT_EQ(bare.mRingInc[0], 0.0f);
}

TEST_F(BladeMechTest, SecondDeathExplosionThirtyFramesAfterTheFirstAndTheEndFiveLater) {
    writeEffects({0x00000008});
    auto unit = mech();
    std::vector<u32> explosions;
    u32 end = 0;
    unit->dieStandard();
    EXPECT_EQ(unit->getMotion(0).mMotionNo, 112);
    // Nothing plays the motion in this test, so its near-end state is set by hand; that lets the
    // next calls go on to the second motion.
    unit->getMotion(0).mState |= U::Motion::StateEndNear;
    // The bound stops a death that never finishes; end then stays 0 and the last comparison fails
    // instead of hanging.
    for (u32 frame = 1; frame <= 100 && !end; ++frame) {
        if (unit->dieStandard())
            end = frame;
        // Effects are removed every frame, so a frame is recorded only when a new explosion
        // appeared in it. The expected frames are 21 and 51, with the end at 56.
        if (!takeEffects(kBlurLine).empty())
            explosions.push_back(frame);
    }
    // Fatal, because both entries are indexed below.
    ASSERT_EQ(explosions.size(), 2u);
    EXPECT_EQ(explosions[0], 21u) << "20 frames of the second motion";
    EXPECT_EQ(explosions[1], explosions[0] + 30);
    EXPECT_EQ(end, explosions[1] + 5);
    EXPECT_EQ(unit->mJump.mRno, u32(cJump::PhaseOff));
}

TEST_F(BladeMechTest, BladeGrowsToFourThousandThenShrinksAndRetractsOnlyAtFiveHundred) {
    // The blade shells that take these requests are tested with the shells.
    auto unit = mech();
    unit->mSynchroFlag |= uRg07::kTrailLink;
    unit->setState(cUnit::StateAlive);
    unit->getMotion(0).mSequence[1] = 0x10;  // EFC_FREE0: the left blade
    // Growth starts from the resting 500 and adds 1000 a frame; 3500 + 1000 would pass the maximum
    // and is cut to 4000.
    for (const f32 expected : {1500.0f, 2500.0f, 3500.0f, 4000.0f, 4000.0f}) {
        unit->updateBlades();
        EXPECT_FLOAT_EQ(unit->mBladeLength, expected);
    }
    // The length is one value for the whole mech, while the on flags and requests are kept per
    // blade, so only the left entries may change here.
    EXPECT_TRUE(unit->mIsBladeOn[0]);
    EXPECT_FALSE(unit->mIsBladeOn[1]);
    EXPECT_TRUE(unit->mIsBladeAppearReq[0] && unit->mIsBladeBlurAppearReq[0]);
    EXPECT_FALSE(unit->mIsBladeAppearReq[1]);
    unit->getMotion(0).mSequence[1] = 0;
    // Eight frames bring the length to 800 and the blade still counts as out. The ninth would give
    // 400, below the resting length, so it is set to 500 and the blade retracts.
    for (u32 frame = 1; frame <= 8; ++frame) {
        unit->updateBlades();
        EXPECT_FLOAT_EQ(unit->mBladeLength, 4000.0f - 400.0f * f32(frame));
        EXPECT_TRUE(unit->mIsBladeOn[0]) << frame;
    }
    unit->updateBlades();
    EXPECT_FLOAT_EQ(unit->mBladeLength, 500.0f);
    EXPECT_FALSE(unit->mIsBladeOn[0]);
    EXPECT_TRUE(unit->mIsBladeOffReq[0] && unit->mIsBladeBlurOffReq[0]);
    EXPECT_FALSE(unit->mIsBladeOffReq[1]) << "the right blade was never out";
}

// Only the shrinking follows game speed: from 1500 a frame takes 400, 800 or 200, leaving 1100,
// 700 or 1300. All three stay above 500, so the blade remains out.
TEST_F(BladeMechTest, BladeGrowsAThousandAFrameButShrinksFourHundredAFrameStep) {
    const struct {
        f32 speed;
        f32 shrunk;  // the length one frame after the event stops
    } cases[] = {{1.0f, 1100.0f}, {2.0f, 700.0f}, {0.5f, 1300.0f}};
    mpMain->mIsUseTurbo = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        mpMain->setDelta(c.speed);
        // A new mech for each speed, since the length must start from 500 again.
        auto unit = mech();
        unit->getMotion(0).mSequence[1] = 0x20;  // EFC_FREE1: the right blade
        unit->updateBlades();
        EXPECT_FLOAT_EQ(unit->mBladeLength, 1500.0f);
        unit->getMotion(0).mSequence[1] = 0;
        unit->updateBlades();
        EXPECT_FLOAT_EQ(unit->mBladeLength, c.shrunk);
        EXPECT_TRUE(unit->mIsBladeOn[1]);
    }
}

TEST_F(MechTest, SearchRequestIsIgnoredDuringASearchAndItsCoolDown) {
    uRg07 mech;
    mech.requestSearchLockOn();
    // The repeated request must neither queue nor extend the search: the timer still reads 60.
    mech.requestSearchLockOn();
    EXPECT_TRUE(mech.mIsSearchLockOnReq);
    EXPECT_FLOAT_EQ(mech.mSearchLockOnTimer, 60.0f);
    // The timer runs out on the 60th update, which ends the request and starts an interval of
    // another 60. Two accepted requests are therefore at least 120 updates apart.
    for (u32 i = 0; i < 60; ++i)
        mech.updateSearchLockOn();
    EXPECT_FALSE(mech.mIsSearchLockOnReq);
    EXPECT_FLOAT_EQ(mech.mSearchLockOnInterval, 60.0f);
    mech.requestSearchLockOn();
    EXPECT_FALSE(mech.mIsSearchLockOnReq) << "cooling down";
    for (u32 i = 0; i < 60; ++i)
        mech.updateSearchLockOn();
    mech.requestSearchLockOn();
    EXPECT_TRUE(mech.mIsSearchLockOnReq);
}

TEST_F(BladeMechTest, SearchLocksTheCameraOntoTheNearestEnemyMechAndReleasesIt) {
    auto unit = mech();
    TestRigMech* nearest = enemyAt(ZeVector3(0.0f, 0.0f, 8000.0f));
    enemyAt(ZeVector3(0.0f, 0.0f, 9000.0f));
    // This one and the demo mech below stand much closer than the real target, so picking by
    // distance alone would choose them and fail the position check.
    enemyAt(ZeVector3(0.0f, 0.0f, 500.0f), U::ControlNpc);  // not an enemy
    enemyAt(ZeVector3(0.0f, 0.0f, 600.0f))->mDemoMode = true;
    // An attack alone does not lock on away from the model-42 stage.
    unit->mRno1 = 1;
    unit->mRno2 = 0;
    unit->updateLockOn();
    EXPECT_FALSE(unit->mIsLockOn);
    EXPECT_EQ(mpControl->mMode, u32(uCtrlCamera::ModeFollow));
    unit->requestSearchLockOn();
    unit->updateLockOn();
    EXPECT_TRUE(unit->mIsLockOn);
    EXPECT_EQ(mpControl->mMode, u32(uCtrlCamera::ModeFixedTarget));
    EXPECT_TRUE(nearVec(mpControl->mFixedTgt, nearest->getPos(), 0.0f));
    // The search ends in this loop, but the camera is let go only by the updateLockOn call that
    // follows.
    for (u32 i = 0; i < 60; ++i)
        unit->updateSearchLockOn();
    unit->updateLockOn();
    EXPECT_FALSE(unit->mIsLockOn);
    EXPECT_EQ(mpControl->mMode, u32(uCtrlCamera::ModeFollow));
    // Beyond 10000 a search finds nothing.
    for (cUnit* other = sUnit::spInstance->getLine(kCharLine).getTop(); other; other = other->getNext())
        static_cast<TestRigMech*>(other)->setPos(ZeVector3(0.0f, 0.0f, 12000.0f));
    // The finished search left an interval of 60. Without clearing it the new request would be
    // ignored and the range check would pass without any search.
    unit->mSearchLockOnInterval = 0.0f;
    unit->requestSearchLockOn();
    unit->updateLockOn();
    EXPECT_FALSE(unit->mIsLockOn);
}

TEST_F(BladeMechTest, LockOnWithoutACameraOrOnTheModel42StageWithoutItTouchesNothing) {
    auto unit = mech();
    // Within reach of an ordinary search, yet ignored: on stage 0x622 only a model 42 is accepted.
    enemyAt(ZeVector3(0.0f, 0.0f, 1000.0f));
    unit->requestSearchLockOn();
    setStage(0x622);
    unit->updateLockOn();
    EXPECT_FALSE(unit->mIsLockOn) << "no live model 42";
    EXPECT_EQ(mpControl->mMode, u32(uCtrlCamera::ModeFollow));
    // At 30000 it lies beyond the ordinary 10000, so the lock also proves the longer reach used on
    // this stage.
    TestRigMech* partner = enemyAt(ZeVector3(0.0f, 0.0f, 30000.0f));
    partner->mId = 0x42;
    unit->updateLockOn();
    EXPECT_TRUE(unit->mIsLockOn) << "the model 42 within 40000";
    EXPECT_TRUE(nearVec(mpControl->mFixedTgt, partner->getPos(), 0.0f));
    // Only the slot's link is cut. The fixture still owns the controller, so its mode can be read
    // afterwards: the mech drops its own lock flag but can't reach the controller to reset it.
    cPlayer::getSlot(0)->mpCtrlCam = nullptr;
    unit->updateLockOn();
    EXPECT_FALSE(unit->mIsLockOn) << "released without a controller";
    EXPECT_EQ(mpControl->mMode, u32(uCtrlCamera::ModeFixedTarget)) << "left untouched";
}

TEST_F(BladeMechTest, VulcanAlternatesItsMuzzlePairsAndAnElectrifiedOneOnlyToggles) {
    auto unit = mech();
    unit->mShootTargetPos = ZeVector3(0.0f, 0.0f, 10000.0f);
    const f32 lastMuzzle[2] = {870.0f, 880.0f};  // joints 87 and 88
    for (u32 call = 0; call < 4; ++call) {
        SCOPED_TRACE(call);
        // Read before the call, because firing flips the side; the old value tells which muzzle
        // pair was used.
        const u8 side = unit->mValcanSide;
        unit->runSubAction2();
        EXPECT_EQ(unit->mValcanSide, side ^ 1);
        EXPECT_EQ(takeUnits(kShellLine).size(), 2u);
        // Entry 7 gets the last muzzle fired: side 0 ends on joint 87 at x = 870, side 1 on joint
        // 88 at x = 880.
        EXPECT_FLOAT_EQ(unit->mShootFirePos[7].x, lastMuzzle[side]);
        EXPECT_FLOAT_EQ(unit->mShootFirePos[7].z, 50.0f);
        EXPECT_NE(unit->mShotReq2 & 0x80u, 0u);
    }
    // Each call adds 3 and no timer update runs in between, so four calls give 12. The electrified
    // fifth call still adds its 3 and flips the side, but spawns nothing and raises no shot
    // request.
    EXPECT_FLOAT_EQ(unit->mValcanInterval, 12.0f);
    unit->mUCharFlag0 |= U::Flag0Electric;
    // Cleared by hand, as the earlier shots left their bit set and would hide whether this call
    // raises it.
    unit->mShotReq2 = 0;
    unit->runSubAction2();
    EXPECT_TRUE(takeUnits(kShellLine).empty());
    EXPECT_EQ(unit->mShotReq2, 0);
    EXPECT_EQ(unit->mValcanSide, 1);
    EXPECT_FLOAT_EQ(unit->mValcanInterval, 15.0f);
}

TEST_F(MechTest, BladeAttacksFreeTheControllerAtTheirCancelFrames) {
    const struct {
        u8 action;
        u32 paramType;
        u16 motion;
        f32 cancel;
        u32 link;
    } cases[] = {{0, 0, 64, 5.0f, 0x4000000},
                 {3, 1, 69, 21.0f, 0x4000000},
                 {4, 2, 67, 25.0f, 0x9000000},
                 {6, 2, 73, 34.0f, 0x9000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.action));
        uRg07 mech;
        mech.mRno1 = 1;
        mech.mRno2 = c.action;
        // The first call starts the motion and picks the parameter type; the later calls only
        // react to the frame set by hand.
        mech.modeHandler1();
        EXPECT_EQ(mech.mBladeParamType, c.paramType);
        EXPECT_FLOAT_EQ(mech.mBaseMotSpd, c.action <= 3 ? 2.0f : 1.0f);
        EXPECT_EQ(mech.getMotion(0).mMotionNo, c.motion);
        // Cleared after the start, so the link bits checked below must come from the following
        // call, not from the first one.
        mech.mSynchroFlag = 0;
        mech.getMotion(0).mFrame = c.cancel - 1.0f;
        mech.modeHandler1();
        EXPECT_NE(mech.mStatus & uRigant::kStatusLocked, 0u);
        // Compared with the full mask because 0x9000000 is two bits; a test for non-zero would
        // pass with only one of them set.
        EXPECT_EQ(mech.mSynchroFlag & c.link, c.link);
        // The cancel frame itself already frees the controller: action 0 is locked at frame 4 and
        // free at frame 5.
        mech.getMotion(0).mFrame = c.cancel;
        mech.modeHandler1();
        EXPECT_EQ(mech.mStatus & uRigant::kStatusLocked, 0u);
    }
    // A follow-up starts its motion late; an action past the three families does nothing.
    uRg07 mech;
    mech.mRno1 = 1;
    mech.mRno2 = 12;
    mech.modeHandler1();
    EXPECT_EQ(mech.getMotion(0).mMotionNo, 71);
    EXPECT_EQ(mech.mSynchroFlag & 0x9000000u, 0x9000000u);
    uRg07 idle;
    idle.mRno1 = 1;
    // With no attack family for 40 the handler must not set the lock, since no motion would be
    // there to release it.
    idle.mRno2 = 40;
    idle.modeHandler1();
    EXPECT_EQ(idle.mStatus & uRigant::kStatusLocked, 0u);
}

}  // namespace
