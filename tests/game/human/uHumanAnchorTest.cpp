/*
 * Drives a soldier that carries an anchor in weapon slot 6 through its rope moves and checks the
 * state each step leaves behind. A test usually builds the soldier, puts the anchor's position and
 * status bits in place by hand, requests an action by mode and number, and then calls runMode one
 * frame at a time. Contacts, jump phases and the anchor's flight are written straight into the
 * members between frames, so the order of those writes and the runMode calls decides which step
 * sees them. What the soldier asks of the anchor is read back from the anchor's action request,
 * target position and status. Table-driven tests build a new soldier for most loops, and the
 * shared anchor pointer follows the latest one.
 */
#include "HumanJointSupport.h"
#include "SbcBuilder.h"
#include "WeaponTestSupport.h"
#include "uHuman.h"
#include "uWp00.h"

/// A soldier of the rope tests.
class RopeHuman : public uHuman {
    ZE_CLASS(RopeHuman, uHuman)
};
ZE_CLASS_DEFINE_EX(RopeHuman, uHuman, Unit, 0x01F70000, 0)

class HumanAnchorTest : public WeaponTest {
protected:
    /// A soldier with an anchor in slot 6, unless told otherwise.
    template <class T = RopeHuman>
    T* soldier(bool withAnchor = true) {
        auto* unit = new T;
        // These writes put the unit alive, player-controlled and in its update routine from the
        // outset, so a test can step it at once without any start-up frames.
        unit->mGroup = uCharacter::GroupHuman;
        unit->setControlStatus(uCharacter::ControlPlayer);
        unit->setState(cUnit::StateAlive);
        unit->mRno0 = uCharacter::RoutineUpdate;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kLine, unit));
        // Without an anchor, slot 6 and mpAnchor keep what they held before. A test that passes
        // false must therefore not touch mpAnchor until a later call has set it.
        if (withAnchor) {
            mpAnchor = new uWp00;
            mpAnchor->setState(cUnit::StateAlive);
            EXPECT_TRUE(sUnit::spInstance->addUnit(13, mpAnchor));
            unit->mpWp[6] = mpAnchor;
        }
        return unit;
    }

    // Points to the anchor of the latest soldier that got one. Each such call replaces the
    // pointer, so a loop must finish with one case's anchor before it builds the next soldier.
    uWp00* mpAnchor = nullptr;
};

// Covers both outcomes of releaseAnchor. With slot 6 empty it returns false but still clears the
// soldier's own rope bits, so the status is tidied whether or not there is an anchor. With an
// anchor it returns true, clears the anchor's flying and stuck bits and requests the reel-in.
TEST_F(HumanAnchorTest, releasingTheAnchorClearsTheRopeBitsAndReelsItIn) {
    RopeHuman* bare = soldier(false);
    // The bits are set first because a new soldier might not have them, and the checks for zero
    // below would then prove nothing.
    bare->mStatus |= uHuman::kStatusExternalPose | uHuman::kStatusAnchorOut | uHuman::kStatusAnchorHooked;
    bare->mUCharFlag0 |= uHuman::kFlag0RopeHang;
    EXPECT_FALSE(bare->releaseAnchor()) << "no anchor weapon";
    EXPECT_EQ(bare->mStatus &
                  (uHuman::kStatusExternalPose | uHuman::kStatusAnchorOut | uHuman::kStatusAnchorHooked),
              0u);
    EXPECT_EQ(bare->mUCharFlag0 & uHuman::kFlag0RopeHang, 0u);

    RopeHuman* holder = soldier();
    ASSERT_EQ(holder->getAnchorWeapon(), mpAnchor);
    mpAnchor->mStatus |= uWp00::kStatusFlying | uWp00::kStatusStuck;
    EXPECT_TRUE(holder->releaseAnchor());
    EXPECT_EQ(mpAnchor->mStatus & (uWp00::kStatusFlying | uWp00::kStatusStuck), 0u);
    // An action request holds the action number in its high byte, with zero in the low byte here.
    // The shift yields an int, so the cast brings it back to the width of the member.
    EXPECT_EQ(mpAnchor->mActReqNo, u16(uWp00::ActionReelIn << 8));
}

// Steps updateAnchorShot through a whole shot: the request sends the anchor out, the out bit holds
// while it flies, and the bit falls once it is neither flying nor stuck. The anchor's aimed bit
// alone decides between the plain throw and the aimed shot.
TEST_F(HumanAnchorTest, anAnchorShotRequestSendsTheAnchorAtTheShotTarget) {
    const struct {
        u32 mAnchorStatus;
        u8 mAction;
    } cases[] = {{0, uWp00::ActionThrow}, {uWp00::kStatusAimed, uWp00::ActionAimedShot}};
    for (const auto& c : cases) {
        RopeHuman* unit = soldier();
        mpAnchor->mStatus = c.mAnchorStatus;
        unit->mShootTargetPos = ZeVector3(0.0f, 300.0f, 900.0f);
        // Requests are one bit per slot, so slot 6 is 0x40. The firing bit set next must be gone
        // after the update, with the anchor-out bit in its place.
        unit->mShotReq = 1u << 6;
        unit->mStatus |= uHuman::kStatusFiring;
        unit->updateAnchorShot();
        EXPECT_EQ(mpAnchor->mActReqNo, u16(c.mAction << 8));
        EXPECT_EQ(mpAnchor->mTargetPos, ZeVector3(0.0f, 300.0f, 900.0f));
        EXPECT_EQ(unit->mStatus & (uHuman::kStatusFiring | uHuman::kStatusAnchorOut),
                  uHuman::kStatusAnchorOut);
        // The request is dropped before the next updates, as otherwise they could send the anchor
        // again instead of following its state.
        unit->mShotReq = 0;
        mpAnchor->mStatus |= uWp00::kStatusFlying;
        unit->updateAnchorShot();
        EXPECT_NE(unit->mStatus & uHuman::kStatusAnchorOut, 0u) << "while the anchor flies";
        mpAnchor->mStatus &= ~uWp00::kStatusFlying;
        unit->updateAnchorShot();
        EXPECT_EQ(unit->mStatus & uHuman::kStatusAnchorOut, 0u) << "the anchor is neither out nor stuck";
        unit->kill();
    }
}

// The climb takes 10 off the rope per frame and the descent adds 20, each clamped at its end. The
// timer counts frames held at the minimum, not frames of climbing, and a new request for the
// descent sets it back to 0.
TEST_F(HumanAnchorTest, climbingStopsAtFiftyCountingTheTimerAndClimbingDownStopsAtTheRange) {
    RopeHuman* unit = soldier();
    unit->mAnchorLength = 75.0f;
    // The request already runs the action's first frame, so 75 has become 65 before any runMode
    // call.
    request(unit, uHuman::ModeMove, 67);
    EXPECT_EQ(unit->mAnchorLength, 65.0f);
    EXPECT_EQ(unit->mRappelClimbStartTimer, 0.0f);
    // Two more frames take 65 to 55 and then to 45, which is held at 50. That clamped frame is the
    // first one the timer counts, hence 1.
    unit->runMode();
    unit->runMode();
    EXPECT_EQ(unit->mAnchorLength, 50.0f) << "held at the minimum";
    EXPECT_EQ(unit->mRappelClimbStartTimer, 1.0f);
    unit->runMode();
    EXPECT_EQ(unit->mAnchorLength, 50.0f);
    EXPECT_EQ(unit->mRappelClimbStartTimer, 2.0f);

    unit->mAnchorLength = 1170.0f;
    request(unit, uHuman::ModeMove, 68);
    EXPECT_EQ(unit->mRappelClimbStartTimer, 0.0f);
    // 1170 plus 20 gives 1190. The next step would reach 1210 and is held at 1200.
    EXPECT_EQ(unit->mAnchorLength, 1190.0f);
    unit->runMode();
    EXPECT_EQ(unit->mAnchorLength, 1200.0f) << "the anchor's range";
    unit->runMode();
    EXPECT_EQ(unit->mAnchorLength, 1200.0f);
}

TEST_F(HumanAnchorTest, theAimedFireSetsTheAnchorsStatusToTheAimedBitAlone) {
    RopeHuman* unit = soldier();
    // Starts with low bits set to show that the status is assigned and not merged: a merge would
    // leave 0x100FF.
    mpAnchor->mStatus = 0xFFu;
    unit->mShootTargetPos = ZeVector3(1.0f, 2.0f, 3.0f);
    request(unit, uHuman::ModeMove, 70);
    EXPECT_EQ(mpAnchor->mStatus, 0x10000u);
    EXPECT_EQ(mpAnchor->mActReqNo, u16(uWp00::ActionAimedShot << 8));
    EXPECT_EQ(mpAnchor->mTargetPos, ZeVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(unit->mStatus & uHuman::kStatusBusy, 0u);
}

// Follows action 37 from take-off to the end of the flight. Near the hook a contact ends it with a
// placement, far from it a stage contact counts only if the surface faces the flight, and without
// a contact that counts the timer ends it. A hook 200 from the start is near here and one at 600
// is far.
TEST_F(HumanAnchorTest, theFlightEndsByItsContactsOrWhenItsTimeRunsOut) {
    const struct {
        const char* mName;
        f32 mHookZ;
        bool mIsScrContact;
        bool mIsPushContact;
        int mFlyFrames;  // frames of step 3 before the end
        u8 mKind;
        bool mIsBusyAfterEnd;  // a kind-0 placement settles the next frame
        f32 mNormalZ;          // of the stage contact; 0 a side wall
    } cases[] = {
        {"out of time", 600.0f, false, false, 14, uHuman::kFlyNone, false, 0.0f},
        {"both contacts near the hook", 200.0f, true, true, 1, uHuman::kFlyWall, true, 0.0f},
        {"a push-apart contact near the hook", 200.0f, false, true, 1, uHuman::kFlyTarget, false, 0.0f},
        {"a side wall far from the hook", 600.0f, true, false, 14, uHuman::kFlyNone, false, 0.0f},
        {"a wall ahead far from the hook", 600.0f, true, false, 1, uHuman::kFlyNone, false, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        RopeHuman* unit = soldier();
        mpAnchor->setPos(ZeVector3(0.0f, 0.0f, c.mHookZ));
        mpAnchor->mStatus |= uWp00::kStatusStuck;
        mpAnchor->mStickType = uWp00::StickWall;
        unit->mScrAdj.mRadius = 30.0f;
        // The flight runs along +z. A normal of (1, 0, 0) is at right angles to it, so the human
        // slides past and flies on, while (0, 0, -1) opposes it and ends the flight at once.
        unit->mScrAdj.mHitPlane = ZeVector4(c.mNormalZ == 0.0f ? 1.0f : 0.0f, 0.0f, c.mNormalZ, 0.0f);
        request(unit, uHuman::ModeMove, 37);
        unit->runMode();  // the take-off motion has ended: off toward the hook
        EXPECT_NEAR(unit->mSpd.z, 60.0f, 1e-4f);
        // The timer is the distance over the speed of 60, plus 3 spare frames. A hook at 600 gives
        // 13, and the flight then ends on the 14th frame of step 3.
        EXPECT_NEAR(unit->mFTimer0, c.mHookZ / 60.0f + 3.0f, 1e-4f);
        unit->runMode();  // the pull
        // The contacts are set after the pull, so step 3 is the first to act on them. They stay
        // set for the whole flight, which is how the side wall is shown to be ignored frame after
        // frame.
        unit->mScrAdj.mHitFlag = c.mIsScrContact ? 1u : 0u;
        unit->mObjAdj.mAdjNum = c.mIsPushContact ? 1u : 0u;
        unit->mObjAdj.mAdjVec = ZeVector3(0.0f, 0.0f, -1.0f);
        // Runs every frame but the last. With mFlyFrames at 1 the body is skipped and the very
        // next runMode has to end the flight.
        for (int frame = 1; frame < c.mFlyFrames; ++frame) {
            unit->runMode();
            ASSERT_NE(unit->mStatus & uHuman::kStatusBusy, 0u) << "still flying, frame " << frame;
        }
        unit->runMode();
        EXPECT_EQ(unit->mAnchorFlyKind, c.mKind);
        EXPECT_EQ((unit->mStatus & uHuman::kStatusBusy) != 0, c.mIsBusyAfterEnd);
        if (c.mKind == uHuman::kFlyWall) {
            // With the hook at 200 and a radius of 30 this is z 170.
            EXPECT_NEAR(unit->getPos().z, c.mHookZ - 30.0f, 1e-3f) << "one radius before the hook";
            unit->runMode();
            EXPECT_EQ(unit->mStatus & uHuman::kStatusBusy, 0u) << "settled the next frame";
        }
        if (c.mKind == uHuman::kFlyTarget) {
            // A push-apart contact stops a little further out, at 1.05 radii: 200 minus 31.5 is
            // 168.5.
            EXPECT_NEAR(unit->getPos().z, c.mHookZ - 1.05f * 30.0f, 1e-3f);
        }
        unit->kill();
    }
}

// Checks what happens when a stage wall lies between the human and its arrival point. Without a
// wall that point would be 168.5 for a push-apart contact and 170 for a stage contact. Walls 20
// and 50 before the hook still give a placement at the wall, while walls 100 before it leave the
// human where it is.
TEST_F(HumanAnchorTest, anArrivalBlockedNearTheHookStopsByTheWallAndOneBlockedFarEndsWhereItIs) {
    // A wall across each lane, seen from both sides, within the flight's segment mask.
    SbcBuilder stage;
    stage.addPart();
    // Each wall reaches 50 to either side of its lane's centre. The lanes are 1000 apart, so one
    // stage serves all cases without a wall showing up in another lane.
    const auto wall = [&stage](f32 x, f32 z) {
        const ZeVector3 a(x - 50.0f, -100.0f, z), b(x - 50.0f, 100.0f, z), c(x + 50.0f, 100.0f, z),
            d(x + 50.0f, -100.0f, z);
        stage.addQuad(a, b, c, d, 0x1000);
        stage.addQuad(a, d, c, b, 0x1000);
    };
    wall(0.0f, 180.0f);
    wall(1000.0f, 100.0f);
    wall(2000.0f, 150.0f);
    wall(3000.0f, 100.0f);
    addStage(stage);
    const struct {
        const char* mName;
        f32 mX;
        bool mIsScrContact;  // else a push-apart contact
        f32 mEndZ;           // where the human stands as the contact ends the flight
        u8 mKind;
        f32 mPlacedZ;
        bool mIsBusyAfterEnd;
    } cases[] = {
        {"push-apart, a wall 20 before the hook: on it, step 4 next", 0.0f, false, 190.0f, uHuman::kFlyTarget,
         180.0f, true},
        {"push-apart, a wall 100 before the hook: kind 4 where it is", 1000.0f, false, 0.0f, uHuman::kFlyNone,
         0.0f, false},
        {"screen-adjust, a wall 50 before the hook: one radius before it, step 4 next", 2000.0f, true, 0.0f,
         uHuman::kFlyWall, 120.0f, true},
        {"screen-adjust, a wall 100 before the hook: kind 4 where it is", 3000.0f, true, 0.0f,
         uHuman::kFlyNone, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        RopeHuman* unit = soldier();
        unit->setPos(ZeVector3(c.mX, 0.0f, 0.0f));
        mpAnchor->setPos(ZeVector3(c.mX, 0.0f, 200.0f));
        mpAnchor->mStatus |= uWp00::kStatusStuck;
        mpAnchor->mStickType = uWp00::StickWall;
        unit->mScrAdj.mRadius = 30.0f;
        request(unit, uHuman::ModeMove, 37);
        unit->runMode();  // off toward the hook
        unit->runMode();  // the pull
        unit->mScrAdj.mHitFlag = c.mIsScrContact ? 1u : 0u;
        unit->mObjAdj.mAdjNum = c.mIsScrContact ? 0u : 1u;
        unit->mObjAdj.mAdjVec = ZeVector3(0.0f, 0.0f, -1.0f);
        // Moves the human by hand to where the contact is to end the flight. It comes after the
        // pull, so the take-off and the timer still work from z 0.
        unit->setPos(ZeVector3(c.mX, 0.0f, c.mEndZ));
        unit->runMode();
        EXPECT_EQ(unit->mAnchorFlyKind, c.mKind);
        EXPECT_NEAR(unit->getPos().z, c.mPlacedZ, 1e-3f);
        EXPECT_EQ((unit->mStatus & uHuman::kStatusBusy) != 0, c.mIsBusyAfterEnd);
        // One extra frame covers both endings: a placement that still had step 4 to run finishes
        // here, and a flight that was already over stays finished.
        unit->runMode();
        EXPECT_EQ(unit->mStatus & uHuman::kStatusBusy, 0u) << "finished by the next frame";
        unit->kill();
    }
}

// The ceiling case is settled in two frames. The contact first ends the flight as a wall arrival
// at z 170, and the next frame may turn it into a hang 200 below the hook. That takes a ceiling
// hook, a contact facing down, a surface above and free space below.
TEST_F(HumanAnchorTest, aStopUnderACeilingHookHangsTheHumanBelowItWhenThereIsRoom) {
    SbcBuilder stage;
    stage.addPart();
    const auto slab = [&stage](f32 x, f32 y) {  // level, across the lane around the hook
        const ZeVector3 a(x - 50.0f, y, 100.0f), b(x + 50.0f, y, 100.0f), c(x + 50.0f, y, 250.0f),
            d(x - 50.0f, y, 250.0f);
        stage.addQuad(a, b, c, d, 0x1000);
        stage.addQuad(a, d, c, b, 0x1000);
    };
    // The hook is at height 0 in each lane, so a slab at 100 is the ceiling above it. The slab at
    // -100 lies between the hook and the hanging spot at -200 and so takes the room away. Lane
    // 2000 has no slab, which gives the case with nothing above.
    slab(0.0f, 100.0f);
    slab(1000.0f, 100.0f);
    slab(1000.0f, -100.0f);
    slab(3000.0f, 100.0f);
    slab(4000.0f, 100.0f);
    addStage(stage);
    const struct {
        const char* mName;
        f32 mX;
        u32 mStick;
        f32 mPlaneY;  // of the stage contact
        u8 mKind;
        ZeVector3 mPos;  // relative to the lane
    } cases[] = {
        {"room below the hook", 0.0f, uWp00::StickCeiling, -1.0f, uHuman::kFlyCeiling,
         ZeVector3(0.0f, -200.0f, 200.0f)},
        {"the floor under the hook", 1000.0f, uWp00::StickCeiling, -1.0f, uHuman::kFlyNone,
         ZeVector3(0.0f, 0.0f, 170.0f)},
        {"nothing above", 2000.0f, uWp00::StickCeiling, -1.0f, uHuman::kFlyWall,
         ZeVector3(0.0f, 0.0f, 170.0f)},
        {"a contact facing up", 3000.0f, uWp00::StickCeiling, 1.0f, uHuman::kFlyWall,
         ZeVector3(0.0f, 0.0f, 170.0f)},
        {"a wall hook", 4000.0f, uWp00::StickWall, -1.0f, uHuman::kFlyWall, ZeVector3(0.0f, 0.0f, 170.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        RopeHuman* unit = soldier();
        unit->setPos(ZeVector3(c.mX, 0.0f, 0.0f));
        mpAnchor->setPos(ZeVector3(c.mX, 0.0f, 200.0f));
        mpAnchor->mStatus |= uWp00::kStatusStuck;
        mpAnchor->mStickType = c.mStick;
        unit->mScrAdj.mRadius = 30.0f;
        request(unit, uHuman::ModeMove, 37);
        unit->runMode();  // off toward the hook
        unit->runMode();  // the pull
        unit->mScrAdj.mHitFlag = 1;
        unit->mScrAdj.mHitPlane = ZeVector4(0.0f, c.mPlaneY, 0.0f, 0.0f);
        unit->runMode();
        // Every row passes through the wall kind first, even those that end as a ceiling hang.
        // Checking the final kind a frame early would fail for the first two rows.
        ASSERT_EQ(unit->mAnchorFlyKind, uHuman::kFlyWall);
        ASSERT_NE(unit->mStatus & uHuman::kStatusBusy, 0u) << "settles the next frame";
        unit->runMode();
        EXPECT_EQ(unit->mAnchorFlyKind, c.mKind);
        // In the first row the human moves from z 170 to right under the hook at 200. The other
        // rows keep the wall placement, even when the floor changes the kind to kFlyNone.
        EXPECT_EQ(unit->getPos(), c.mPos + ZeVector3(c.mX, 0.0f, 0.0f));
        EXPECT_EQ(unit->mStatus & uHuman::kStatusBusy, 0u);
        unit->kill();
    }
}

// An anchor fixed to a target hangs the human below the hook only for a living unit of the object
// group, and then only if the push points down or the anchor faces down with open space beneath. A
// dead object, a human or a plain sideways push gives the ordinary target arrival.
TEST_F(HumanAnchorTest, aPushFromAStageObjectNearTheHookHangsTheHumanBelowIt) {
    const f32 kSin45 = 0.70710677f;
    const ZeQuaternion level = ZeQuaternion::identity();
    const ZeQuaternion down(kSin45, 0.0f, 0.0f, kSin45);  // its forward axis straight down
    // Guards the component order and the sense of the turn: a quarter turn about x takes +z to -y.
    // If it went the other way, the row with the anchor facing down would test one facing up.
    ASSERT_LT(quatToMatrix(down).row(2).y, -0.9f);
    const struct {
        const char* mName;
        u8 mGroup;
        bool mIsAlive;
        ZeVector3 mPush;
        ZeQuaternion mAnchorTurn;
        u8 mKind;
    } cases[] = {
        {"pushed from below", uCharacter::GroupObject, true, ZeVector3(0.0f, -1.0f, 0.0f), level,
         uHuman::kFlyObject},
        {"pushed from the side", uCharacter::GroupObject, true, ZeVector3(0.0f, 0.0f, -1.0f), level,
         uHuman::kFlyTarget},
        {"pushed from the side, hooked facing down over open space", uCharacter::GroupObject, true,
         ZeVector3(0.0f, 0.0f, -1.0f), down, uHuman::kFlyObject},
        {"a dead object", uCharacter::GroupObject, false, ZeVector3(0.0f, -1.0f, 0.0f), level,
         uHuman::kFlyTarget},
        {"a human", uCharacter::GroupHuman, true, ZeVector3(0.0f, -1.0f, 0.0f), level, uHuman::kFlyTarget},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        TestFighter* target = running(ZeVector3(0.0f, 0.0f, 250.0f));
        target->mGroup = c.mGroup;
        if (!c.mIsAlive)
            target->kill();
        RopeHuman* unit = soldier();
        mpAnchor->setPos(ZeVector3(0.0f, 0.0f, 200.0f));
        mpAnchor->setQuat(c.mAnchorTurn);
        mpAnchor->mStatus |= uWp00::kStatusStuck;
        // The link to a unit is what separates these cases from the stage hooks of the other
        // flight tests. The target stands at 250, behind the hook at 200.
        mpAnchor->mpTarget = target;
        unit->mScrAdj.mRadius = 30.0f;
        request(unit, uHuman::ModeMove, 37);
        unit->runMode();  // off toward the hook
        unit->runMode();  // the pull
        unit->mObjAdj.mAdjNum = 1;
        unit->mObjAdj.mAdjVec = c.mPush;
        unit->runMode();
        EXPECT_EQ(unit->mAnchorFlyKind, c.mKind);
        if (c.mKind == uHuman::kFlyObject) {
            EXPECT_EQ(unit->getPos(), ZeVector3(0.0f, -200.0f, 200.0f)) << "200 below the hook";
        }
        EXPECT_EQ(unit->mStatus & uHuman::kStatusBusy, 0u) << "finished at once";
        // Drops the link to this case's target before moving on, as the next case brings a target
        // and an anchor of its own.
        mpAnchor->mpTarget = nullptr;
        unit->kill();
    }
}

// Layer 0 takes its motion from the sign of the sideways move and layer 1 from the sign of the
// forward move. The weights are the sizes of the two components, so 0.6 and 0.8 are used as they
// are and need not add up to 1.
TEST_F(HumanAnchorTest, theStrafesWeighTheirLayersByTheMove) {
    const struct {
        u8 mAction;
        f32 mX, mZ;
        u16 mLayer0, mLayer1;
    } cases[] = {
        {33, -0.6f, 0.8f, 150, 148},
        {33, 0.6f, -0.8f, 149, 147},
        {34, -0.6f, 0.8f, 154, 152},
        {34, 0.6f, -0.8f, 153, 151},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mAction);
        RopeHuman* unit = soldier();
        mpAnchor->setPos(ZeVector3(0.0f, 300.0f, 500.0f));
        unit->mSpd = ZeVector3(3.0f, 0.0f, 3.0f);
        unit->mMoveVec = ZeVector3(c.mX, 0.0f, c.mZ);
        request(unit, uHuman::ModeMove, c.mAction);
        EXPECT_EQ(unit->getMotion(0).mMotionNo, c.mLayer0);
        EXPECT_EQ(unit->getMotion(1).mMotionNo, c.mLayer1);
        EXPECT_FLOAT_EQ(unit->getMotion(0).mBlend, 0.6f);
        EXPECT_FLOAT_EQ(unit->getMotion(1).mBlend, 0.8f);
        EXPECT_EQ(unit->getMotion(0).mInterFrame, 5.0f) << "the first frame blends in";
        EXPECT_EQ(unit->mSpd, ZeVector3());
        // Reverses the sideways move and drops the forward one to zero. Layer 0 must switch sides
        // without a blend, while layer 1, which has no sign to choose by, keeps its motion at
        // weight 0.
        unit->mMoveVec = ZeVector3(-c.mX, 0.0f, 0.0f);
        unit->runMode();
        EXPECT_NE(unit->getMotion(0).mMotionNo, c.mLayer0) << "the other side";
        EXPECT_EQ(unit->getMotion(0).mInterFrame, 0.0f) << "later changes cut over";
        EXPECT_EQ(unit->getMotion(1).mMotionNo, c.mLayer1) << "no sideways move keeps the layer";
        EXPECT_EQ(unit->getMotion(1).mBlend, 0.0f);
        unit->kill();
    }
}

// Two targets are kept apart on purpose: the human turns toward mTargetPos, but the anchor goes to
// mShootTargetPos. The motions run 160 for the turn, 146 as the anchor is sent and 165 while
// waiting for it to stop flying.
TEST_F(HumanAnchorTest, theRopeShotFacesTheTargetThenSendsTheAnchor) {
    RopeHuman* unit = soldier();
    unit->mTargetPos = ZeVector3(0.0f, 0.0f, -500.0f);  // behind
    unit->mShootTargetPos = ZeVector3(5.0f, 6.0f, 7.0f);
    request(unit, uHuman::ModeMove, 35);
    EXPECT_EQ(unit->getMotion(0).mMotionNo, 160);
    unit->runMode();
    EXPECT_NE(mpAnchor->mActReqNo, u16(uWp00::ActionThrow << 8)) << "not facing yet";
    // The limit of 64 frames makes a turn that never finishes fail at the next check instead of
    // hanging the test.
    for (int frame = 0; frame < 64 && unit->getMotion(0).mMotionNo == 160; ++frame)
        unit->runMode();
    EXPECT_EQ(unit->getMotion(0).mMotionNo, 146);
    EXPECT_EQ(mpAnchor->mActReqNo, u16(uWp00::ActionThrow << 8));
    EXPECT_EQ(mpAnchor->mTargetPos, ZeVector3(5.0f, 6.0f, 7.0f));
    // The flying bit is set by hand to hold the action in its wait. Clearing it below is what lets
    // the action end.
    mpAnchor->mStatus |= uWp00::kStatusFlying;
    unit->runMode();
    EXPECT_EQ(unit->getMotion(0).mMotionNo, 165);
    EXPECT_NE(unit->mStatus & uHuman::kStatusBusy, 0u) << "while the anchor flies";
    mpAnchor->mStatus &= ~uWp00::kStatusFlying;
    unit->runMode();
    EXPECT_EQ(unit->mStatus & uHuman::kStatusBusy, 0u);
}

// The weight of layer 0 falls as the move turns away from the human's axis: 1 straight ahead, a
// half at 45 degrees and 0 at a quarter turn. Layer 1 takes the rest. The side picks 180 or 181,
// and moving backward swaps 166 for 179 or 188.
TEST_F(HumanAnchorTest, theLandingFromTheRopeSplitsItsWeightByTheMoveDirection) {
    const struct {
        const char* mName;
        ZeVector3 mMove;  // the human faces +z
        u16 mLayer0, mLayer1;
        f32 mWeight0;
    } cases[] = {
        {"ahead", ZeVector3(0.0f, 0.0f, 1.0f), 166, 181, 1.0f},
        {"ahead on the positive side", ZeVector3(1.0f, 0.0f, 1.0f), 166, 181, 0.5f},
        {"behind on the negative side", ZeVector3(-1.0f, 0.0f, -1.0f), 179, 180, 0.5f},
        {"behind on the positive side", ZeVector3(1.0f, 0.0f, -1.0f), 188, 181, 0.5f},
        {"no move: a quarter turn", ZeVector3(), 188, 181, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        RopeHuman* unit = soldier();
        mpAnchor->mStatus |= uWp00::kStatusStuck;
        unit->mStatus |= uHuman::kStatusExternalPose;
        unit->mMoveVec = c.mMove;
        request(unit, uHuman::ModeMove, 39);
        EXPECT_EQ(unit->getMotion(0).mMotionNo, c.mLayer0);
        EXPECT_EQ(unit->getMotion(1).mMotionNo, c.mLayer1);
        EXPECT_NEAR(unit->getMotion(0).mBlend, c.mWeight0, 1e-4f);
        EXPECT_NEAR(unit->getMotion(1).mBlend, 1.0f - c.mWeight0, 1e-4f);
        EXPECT_EQ(unit->mStatus & uHuman::kStatusExternalPose, 0u);
        EXPECT_EQ(mpAnchor->mActReqNo, u16(uWp00::ActionReelIn << 8)) << "let go";
        unit->kill();
    }
}

// Runs the ways off the rope through one shared course: let go, rise, land, finish. The rows
// differ in the upward speed, the horizontal speed kept, the air motion and the landing motion.
TEST_F(HumanAnchorTest, leavingTheRopeJumpsAndLandsLikeAJump) {
    const struct {
        const char* mName;
        u8 mMode, mAction;
        bool mIsHeavy, mIsPuppet;
        s32 mAirMotion;
        f32 mUpSpeed;
        f32 mLandingSpeed;
        s32 mLanding;
    } cases[] = {
        {"leap", 0, 40, false, false, 23, 35.0f, -39.0f, 24},
        {"leap, heavy", 0, 40, true, false, 228, 35.0f, -41.0f, 168},
        {"leap of a puppet", 0, 40, false, true, 23, 35.0f, -39.0f, 24},
        {"drop", 0, 41, false, false, 160, 0.0f, -41.0f, 168},
        {"rope leap", 0, 42, false, false, 23, 35.0f, -39.0f, 24},
        {"hook jump", 1, 13, false, false, 23, 0.0f, -39.0f, 24},
        {"hook throw", 1, 15, true, false, 228, 0.0f, -41.0f, 168},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        RopeHuman* unit = soldier();
        if (c.mIsPuppet)
            unit->mUCharFlag0 |= uCharacter::Flag0Puppet;
        TestGun* weapon = gun();
        if (c.mIsHeavy)
            weapon->mTable[0].Status |= cWeaponParam::StatusLarge;
        unit->equipWeapon(weapon, 0);
        weapon->update();
        mpAnchor->mStatus |= uWp00::kStatusStuck;
        unit->mStatus |= uHuman::kStatusExternalPose;
        unit->mSpd = ZeVector3(6.0f, -2.0f, 0.0f);
        request(unit, c.mMode, c.mAction);
        // The mode 1 actions play a motion before they leave the hook, so their jump starts one
        // frame later than that of the others.
        if (c.mMode == 1)
            unit->runMode();  // motion 158 has ended
        EXPECT_EQ(unit->mJump.mRno, u32(cJump::PhaseRise));
        EXPECT_EQ(unit->mJump.mSpd, c.mUpSpeed);
        EXPECT_NE(unit->mUCharFlag0 & uHuman::kFlag0Airborne, 0u);
        EXPECT_EQ(unit->getMotion(0).mMotionNo, c.mIsHeavy ? 228 : c.mAirMotion);
        EXPECT_EQ(mpAnchor->mActReqNo, u16(uWp00::ActionReelIn << 8));
        EXPECT_EQ(unit->mStatus & uHuman::kStatusExternalPose, 0u);
        if (c.mAction == 40 && c.mIsPuppet) {
            EXPECT_EQ(unit->mFTimer0, 36.0f);
        }
        if (c.mAction == 42) {
            // From (6, -2, 0) the height is dropped and the remaining direction (1, 0, 0) is
            // scaled to 8, whatever the speed was before.
            EXPECT_EQ(unit->mSpd, ZeVector3(8.0f, 0.0f, 0.0f)) << "the horizontal direction at 8";
        }
        if (c.mAction == 41) {
            // The drop keeps half of the sideways speed, 3 out of 6.
            EXPECT_EQ(unit->mSpd.x, 3.0f);
        }
        unit->runMode();
        if (c.mAction == 40 && c.mIsPuppet) {
            EXPECT_EQ(unit->mFTimer0, 35.0f);
        }
        EXPECT_NE(unit->mStatus & uHuman::kStatusBusy, 0u) << "in the air";
        // The jump is put on the ground by hand, with the speed of the fall in mSpdOld. Both must
        // be set before the next frame, which picks the landing motion from them.
        unit->mJump.mRno = cJump::PhaseGround;
        unit->mJump.mSpdOld = c.mLandingSpeed;
        unit->runMode();
        EXPECT_EQ(unit->getMotion(0).mMotionNo, c.mLanding);
        EXPECT_EQ(unit->mUCharFlag0 & uHuman::kFlag0Airborne, 0u);
        unit->runMode();
        EXPECT_EQ(unit->mStatus & uHuman::kStatusBusy, 0u) << "the landing motion ended";
        if (c.mIsPuppet) {
            EXPECT_EQ(unit->mActReqNo, 0) << "a puppet goes back to standing";
        }
        unit->kill();
        weapon->kill();
    }
}

// The climb goes through a turn, a push-off, a jump and a landing. The hang flag must survive the
// turn, since the rope still carries the human, and is cleared as motion 166 begins. The anchor is
// let go by the time the jump has started.
TEST_F(HumanAnchorTest, climbingOntoALedgeTurnsAwayFromTheWallThenJumpsUpAndLands) {
    RopeHuman* unit = soldier();
    mpAnchor->setPos(ZeVector3(0.0f, 300.0f, -100.0f));  // behind the human
    mpAnchor->mStatus |= uWp00::kStatusStuck;
    unit->mUCharFlag0 |= uHuman::kFlag0RopeHang;
    unit->mRappelClimbStartTimer = 9.0f;
    unit->mSpd = ZeVector3(1.0f, 1.0f, 1.0f);
    request(unit, uHuman::ModeMove, 73);
    EXPECT_EQ(unit->getMotion(0).mMotionNo, 197);
    EXPECT_EQ(unit->mRappelClimbStartTimer, 0.0f);
    // The height is left out of the check because the swing may still change it while the human
    // hangs.
    EXPECT_EQ(ZeVector3(unit->mSpd.x, 0.0f, unit->mSpd.z), ZeVector3()) << "only the rope's swing moves it";
    unit->runMode();
    EXPECT_EQ(unit->getMotion(0).mMotionNo, 197) << "still turning";
    EXPECT_NE(unit->mUCharFlag0 & uHuman::kFlag0RopeHang, 0u);
    for (int frame = 0; frame < 32 && unit->getMotion(0).mMotionNo == 197; ++frame)
        unit->runMode();
    EXPECT_EQ(unit->getMotion(0).mMotionNo, 166);
    EXPECT_EQ(unit->mUCharFlag0 & uHuman::kFlag0RopeHang, 0u);
    unit->runMode();  // 166 has ended: the jump
    EXPECT_EQ(unit->getMotion(0).mMotionNo, 23);
    EXPECT_EQ(unit->mJump.mRno, u32(cJump::PhaseRise));
    EXPECT_EQ(unit->mJump.mSpd, 45.0f);
    // The turn may stop slightly short of its goal. A speed of 8 with a tolerance of 0.05 allows a
    // facing about six degrees off.
    EXPECT_NEAR(unit->mSpd.z, -8.0f, 0.05f) << "along the new facing";
    EXPECT_EQ(mpAnchor->mActReqNo, u16(uWp00::ActionReelIn << 8));
    unit->runMode();
    EXPECT_NE(unit->mStatus & uHuman::kStatusBusy, 0u);
    unit->mJump.mRno = cJump::PhaseGround;
    unit->runMode();
    EXPECT_EQ(unit->getMotion(0).mMotionNo, 24);
    EXPECT_EQ(unit->mSpd, ZeVector3());
    unit->runMode();
    EXPECT_EQ(unit->mStatus & uHuman::kStatusBusy, 0u);
}

// The motion is 184, plus 2 for a heavy weapon and plus 1 when the weapon has a recoil, so heavy
// with recoil gives 187. Any reaction above zero counts, as the rows with 1 and 2 show, and it
// also adds 4 to the flags.
TEST_F(HumanAnchorTest, theFireStanceOnTheHookPlaysByWeightAndRecoil) {
    const struct {
        bool mIsHeavy;
        s16 mReaction;
        u16 mMotion;
        u16 mFlags;
    } cases[] = {
        {false, 0, 184, 8},
        {false, 2, 185, 12},
        {true, 0, 186, 8},
        {true, 1, 187, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mMotion);
        RopeHuman* unit = soldier();
        TestGun* weapon = gun();
        if (c.mIsHeavy)
            weapon->mTable[0].Status |= cWeaponParam::StatusLarge;
        unit->equipWeapon(weapon, 0);
        weapon->update();
        weapon->mReaction = c.mReaction;
        weapon->mShootInterval = 2.0f;
        unit->mShotReq = 1;
        request(unit, uHuman::ModeWeapon, 12);
        // The same motion has to play on both layers. The mask keeps just the low byte of the
        // attributes, so bits above it do not affect the check.
        for (u32 layer : {0u, 4u}) {
            EXPECT_EQ(unit->getMotion(layer).mMotionNo, c.mMotion) << layer;
            EXPECT_EQ(unit->getMotion(layer).mAttr & 0xFF, c.mFlags) << layer;
        }
        const u32 bits = uHuman::kStatusBusy | uHuman::kStatusFiring | uHuman::kStatusExternalPose;
        EXPECT_EQ(unit->mStatus & bits, bits);
        EXPECT_EQ(unit->mFTimer0, 50.0f);
        unit->runMode();
        EXPECT_NE(unit->mStatus & uHuman::kStatusBusy, 0u) << "the shot is still requested";
        // The request and the shot interval are both cleared, so nothing is left to keep the
        // stance going and the next frame ends it.
        unit->mShotReq = 0;
        weapon->mShootInterval = 0.0f;
        unit->runMode();
        EXPECT_EQ(unit->mStatus & (uHuman::kStatusBusy | uHuman::kStatusFiring), 0u);
        unit->kill();
        weapon->kill();
    }
    RopeHuman* bare = soldier();
    request(bare, uHuman::ModeWeapon, 12);
    EXPECT_EQ(bare->mStatus & uHuman::kStatusFiring, 0u) << "no weapon in slot 0";
}

// The throw aims at the hook itself, copies that position to the soldier and the weapon, and takes
// one shot from slot 1. A puppet plays the same motion but must neither fire nor use up a shot, or
// the throw would be counted twice.
TEST_F(HumanAnchorTest, theHookThrowSendsTheSlotOneWeaponAtTheHook) {
    for (bool puppet : {false, true}) {
        SCOPED_TRACE(puppet);
        RopeHuman* unit = soldier();
        if (puppet)
            unit->mUCharFlag0 |= uCharacter::Flag0Puppet;
        TestGun* thrown = gun(0x08);
        // The weapon goes straight into slot 1, with its shot count set beside it, so the count
        // can be followed from 3 to 2.
        unit->mpWp[1] = thrown;
        unit->mShotCnt[1] = 3;
        mpAnchor->setPos(ZeVector3(10.0f, 400.0f, 200.0f));
        mpAnchor->mStatus |= uWp00::kStatusStuck;
        request(unit, uHuman::ModeWeapon, 15);
        EXPECT_EQ(unit->getMotion(0).mMotionNo, 158);
        if (puppet) {
            EXPECT_EQ(thrown->mShotReq, 0) << "a puppet's throw comes from its own machine";
            EXPECT_EQ(unit->mShotCnt[1], 3);
        } else {
            EXPECT_EQ(thrown->mShotReq & 2, 2);
            EXPECT_EQ(thrown->mTargetPos, ZeVector3(10.0f, 400.0f, 200.0f));
            EXPECT_EQ(unit->mShootTargetPos, ZeVector3(10.0f, 400.0f, 200.0f));
            EXPECT_EQ(thrown->getShellType(), 2);
            EXPECT_EQ(unit->mShotCnt[1], 2);
        }
        unit->kill();
        thrown->kill();
    }
}

// The cases share one unit and depend on their order. The second row produces the lean, and the
// last two must still show it although the hook is near or gives no direction at all.
TEST_F(HumanAnchorTest, thePullLeansTheFirstMappedJointTowardTheHookUntilItIsNear) {
    auto* unit = soldier<JointedHuman<RopeHuman>>();
    mpAnchor->mStatus |= uWp00::kStatusStuck;
    unit->giveJoints({placedAt(ZeVector3(0.0f, 100.0f, 0.0f)), placedAt(ZeVector3(0.0f, 150.0f, 0.0f))});
    const f32 kSin22 = 0.38268343f;  // half of the 45 degrees from up
    const struct {
        const char* mName;
        u16 mMotion;
        f32 mLength;
        ZeVector3 mHook;
        f32 mX;  // of joint 0's rotation afterwards
    } cases[] = {
        {"another motion", 156, 800.0f, ZeVector3(0.0f, 600.0f, 500.0f), 0.0f},
        {"pulled from afar", 157, 800.0f, ZeVector3(0.0f, 600.0f, 500.0f), kSin22},
        {"near: the lean is kept", 157, 150.0f, ZeVector3(0.0f, 100.0f, 100.0f), kSin22},
        {"at the hook itself", 157, 800.0f, ZeVector3(0.0f, 100.0f, 0.0f), kSin22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // Both joints are reset for each case, so a lean found afterwards was applied again from
        // what the unit remembers and is not left over in the joint.
        unit->joint(0).mQuat = unit->joint(1).mQuat = ZeQuaternion::identity();
        unit->getMotion(0).mMotionNo = c.mMotion;
        unit->mAnchorLength = c.mLength;
        mpAnchor->setPos(c.mHook);
        unit->beforeJointUpdate();
        EXPECT_NEAR(unit->joint(0).mQuat.x, c.mX, 1e-4f);
        EXPECT_EQ(unit->joint(1).mQuat.x, 0.0f) << "only the mapped joint";
    }
}

// Calls modeAction with an action that does nothing itself, which leaves the swing as the sole
// cause of a change in speed. The swing needs a hanging human that is no puppet and a hooked
// anchor. Otherwise the speed stays as it was, without even gravity added.
TEST_F(HumanAnchorTest, anyMoveActionSwingsTheHangingHumanOnTheSphereOfItsRope) {
    // Slot 6 carries its weapon at joint 1, the other slots nowhere.
    static const u8 kTable[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                  0xFF, 0xFF, 0xFF, 0xFF, 1,    0,    0xFF, 0xFF};
    const ZeVector3 kThrown(200.0f, 0.98f, 0.0f);  // level once gravity is added
    const f32 kSide = 141.42136f;                  // 200 / sqrt 2
    const struct {
        const char* mName;
        bool mIsPuppet;
        bool mIsHanging;
        bool mIsHooked;
        u32 mHitFlag;
        ZeVector3 mSpd;
    } cases[] = {
        {"swung out: back onto the rope's length", false, true, true, 0,
         ZeVector3(kSide, 200.0f - kSide, 0.0f)},
        {"a stage contact stops the swing", false, true, true, cScrAdj::HitWall, ZeVector3()},
        {"a contact of another kind does not", false, true, true, 1u << 4,
         ZeVector3(kSide, 200.0f - kSide, 0.0f)},
        {"a puppet", true, true, true, 0, kThrown},
        {"not hanging", false, false, true, 0, kThrown},
        {"the anchor not hooked", false, true, false, 0, kThrown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto* unit = soldier<JointedHuman<RopeHuman>>();
        unit->giveJoints({placedAt(ZeVector3()), placedAt(ZeVector3(0.0f, 100.0f, 0.0f))});
        // The table is static so that it outlives the units that point to it.
        unit->mpWepJointTable = kTable;
        mpAnchor->setPos(ZeVector3(0.0f, 300.0f, 0.0f));
        if (c.mIsHooked)
            mpAnchor->mStatus |= uWp00::kStatusStuck;
        if (c.mIsHanging)
            unit->mUCharFlag0 |= uHuman::kFlag0RopeHang;
        if (c.mIsPuppet)
            unit->mUCharFlag0 |= uCharacter::Flag0Puppet;
        unit->mAnchorLength = 200.0f;
        unit->mScrAdj.mHitFlag = c.mHitFlag;
        unit->mSpd = kThrown;
        unit->mRno1 = uHuman::ModeMove;
        unit->mRno2 = 5;  // no handler of its own
        unit->modeAction();
        EXPECT_NEAR(unit->mSpd.x, c.mSpd.x, 1e-3f);
        EXPECT_NEAR(unit->mSpd.y, c.mSpd.y, 1e-3f);
        EXPECT_NEAR(unit->mSpd.z, c.mSpd.z, 1e-3f);
        unit->kill();
        mpAnchor->kill();
    }
}
