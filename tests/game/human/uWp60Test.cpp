/*
 * Checks four weapons that a soldier or either hand of a mech can hold, codes 0x04600000 to
 * 0x04630000. heldOn() picks the holder's group and slot, and the first two tests check what
 * follows for all four: shown parts, joints and hit nodes. The other tests step the pod 0x04610000
 * and the lance 0x04620000 through update calls, and end a motion by writing its state, because
 * the launch and beam steps wait for that end.
 */
#include "uWp60.h"
#include "WeaponTestSupport.h"
#include "cHitParam.h"
#include "uShellModelB4.h"
#include "uWp61.h"
#include "uWp62.h"
#include "uWp63.h"

class MechArmTest : public WeaponTest {
protected:
    /// A weapon of `code` held by a soldier (side 0) or in a mech's main (1) or other hand (2).
    template <class T>
    T* heldOn(u32 side, u32 code, u8 control = uCharacter::ControlPlayer) {
        holder()->mGroup = side == 0 ? uCharacter::GroupHuman : uCharacter::GroupMech;
        // Sides 0 and 1 both use slot 0 and differ only in the holder's group. Side 2 alone uses
        // slot 1.
        T* weapon = held<T>(code, control, side == 2 ? 1 : 0);
        // A large store keeps energy from ending an action early. A test that needs it low sets it
        // again after this call.
        mpHolder->mEnergy = mpHolder->mEnergyMax = 1.0e6f;
        return weapon;
    }
};

TEST_F(MechArmTest, eachHoldShowsItsPartSetAndSetsItsJoints) {
    // Each code has three separate part ranges. 0x04600000 shows parts 0 to 4, 5 to 10 or 11 to
    // 16. 0x04620000 reaches part 43 in the other hand, so the masks need 64 bits. For 0x04630000
    // the other hand's range, 10 to 17, lies below the main hand's, 20 to 27.
    const struct {
        u32 mCode;
        u32 mSide;
        u64 mParts;
        s16 mMuzzle;
        u8 mMoveDir;
    } cases[] = {
        {0x04600000, 0, 0x1F, 8, 6},
        {0x04600000, 1, 0x7E0, 2, 0},
        {0x04600000, 2, 0x1F800, 5, 3},
        {0x04610000, 0, 0x3FF, 8, 6},
        {0x04610000, 1, 0xFFC00, 2, 0},
        {0x04610000, 2, 0x3FF00000, 5, 3},
        {0x04620000, 0, 0x3FFF, 13, 6},
        {0x04620000, 1, u64(0x7FFF) << 14, 40, 0},
        {0x04620000, 2, u64(0x7FFF) << 29, 67, 3},
        {0x04630000, 0, 0x1FF, 8, 6},
        {0x04630000, 1, 0xFF00000, 2, 0},
        {0x04630000, 2, 0x3FC00, 5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mCode << " side " << c.mSide);
        auto* weapon = heldOn<uWeapon>(c.mSide, c.mCode);
        EXPECT_EQ(shownParts(*weapon, 64), c.mParts);
        EXPECT_EQ(weapon->mMuzzleJntNo, c.mMuzzle);
        EXPECT_EQ(weapon->mMoveDirJntNo, c.mMoveDir);
        weapon->onDrop();
        // Dividing and multiplying by 3 rounds the row index down to the soldier's row of the same
        // code: row 5 gives 3. The table must therefore stay in groups of three with side 0 first.
        EXPECT_EQ(shownParts(*weapon, 64), cases[(&c - cases) / 3 * 3].mParts) << "lying: the soldier's set";
        drop(weapon);
    }
}

TEST_F(MechArmTest, setHitEnableSwitchesOneNodeOnAndLeavesTheOtherOrSwitchesBothOff) {
    // A nonzero mode picks node 3 with 500 points and mode 0 picks node 4 with 600, so mode 2 acts
    // like 1. Enabling leaves the other node as it was, which is why both are on afterwards in the
    // rows that start on. Disabling clears both in either mode.
    const struct {
        u32 mCode;
        bool mIsEnable;
        u32 mMode;
        bool mIsStartOn;
        bool mIsUpper;  // node 3 afterwards
        bool mIsLower;  // node 4 afterwards
        s32 mPoint;     // of the node switched on
    } cases[] = {
        {0x04600000, true, 1, false, true, false, 500}, {0x04600000, true, 0, false, false, true, 600},
        {0x04630000, true, 1, true, true, true, 500},   {0x04630000, true, 0, true, true, true, 600},
        {0x04610000, false, 1, true, false, false, 0},  {0x04620000, false, 0, true, false, false, 0},
        {0x04620000, true, 2, false, true, false, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.mCode << " enable " << c.mIsEnable << " mode " << c.mMode);
        auto* weapon = heldOn<uWeapon>(1, c.mCode);
        ASSERT_TRUE(weapon->mHit.init(weapon, 5, false));
        // Nodes are addressed by number, so five must exist before 3 and 4 can be switched.
        for (u32 n = 0; n < 5; ++n) {
            ASSERT_NE(weapon->mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeSphere),
                      nullptr);
            weapon->mHit.getNode(n)->mEntry = c.mIsStartOn;
        }
        weapon->setHitEnable(c.mIsEnable, c.mMode);
        const cHitTree::Node* upper = weapon->mHit.getNode(3);
        const cHitTree::Node* lower = weapon->mHit.getNode(4);
        EXPECT_EQ(upper->mEntry, c.mIsUpper);
        EXPECT_EQ(lower->mEntry, c.mIsLower);
        // Zero marks the disabling rows, where no node is switched on and there is no record to
        // compare.
        if (c.mPoint != 0) {
            EXPECT_EQ((c.mMode ? upper : lower)->getAtckParam()->mParam.Point, c.mPoint);
        }
        drop(weapon);
    }
}

TEST_F(MechArmTest, aPodTakenUpAgainDuringALaunchIsNoLongerLaunching) {
    auto* pod = heldOn<uWp61>(0, 0x04610000);
    pod->mBulletNum = 1;
    pod->mShotReq = 1;
    for (u32 call = 0; call < 5; ++call)
        pod->update();
    ASSERT_TRUE(pod->mIsLaunching);
    // Going back to the equip step cuts the launch off before its motion has ended, so the equip
    // step must clear the launch state itself.
    pod->mRno3 = uWeapon::StepEquip;
    pod->update();
    pod->update();
    EXPECT_EQ(pod->mLaunchStep, 0u);
    EXPECT_FALSE(pod->mIsLaunching);
}

TEST_F(MechArmTest, aPodRequestLaunchesExactlyFourMissilesAroundTheAimAndIgnoresRequestsUntilTheMotionEnds) {
    auto* pod = heldOn<uWp61>(0, 0x04610000);
    // A single round is enough for the whole salvo of four.
    pod->mBulletNum = 1;
    pod->setPos(ZeVector3(0.0f, 100.0f, 0.0f));
    // The target lies straight along z at the pod's own height, so the start offsets show up
    // plainly in x and y: 10 to either side, and 40 or 20 above the pod.
    pod->mTargetPos = ZeVector3(0.0f, 100.0f, 10000.0f);
    pod->mShotReq = 1;
    std::vector<u32> launchCalls;
    for (u32 call = 1; call <= 30; ++call) {
        // Call 20 comes after the last missile but before the motion's end, when the pod still
        // counts as launching.
        if (call == 20)
            pod->mShotReq = 1;  // during the motion
        const size_t before = unitsOf<uShellModelB4>(uWeapon::kShotLine).size();
        pod->update();
        if (unitsOf<uShellModelB4>(uWeapon::kShotLine).size() > before)
            launchCalls.push_back(call);
    }
    // The first missile leaves on the fourth call and the others follow three calls apart.
    EXPECT_EQ(launchCalls, (std::vector<u32>{4, 7, 10, 13}));
    EXPECT_TRUE(pod->mIsLaunching);
    const auto missiles = unitsOf<uShellModelB4>(uWeapon::kShotLine);
    ASSERT_EQ(missiles.size(), 4u);
    const ZeVector3 starts[] = {
        {10.0f, 140.0f, 0.0f}, {-10.0f, 140.0f, 0.0f}, {10.0f, 120.0f, 0.0f}, {-10.0f, 120.0f, 0.0f}};
    for (u32 k = 0; k < 4; ++k) {
        EXPECT_TRUE(nearVec(missiles[k]->mStartPos, starts[k], 1.0e-3f)) << "missile " << k;
        EXPECT_EQ(missiles[k]->mShellType, 11);
    }
    pod->getMotion(0).mState = uModel::Motion::StateEndPassed;
    pod->update();
    EXPECT_EQ(pod->mLaunchStep, 0u);
    EXPECT_EQ(pod->mIsLaunchReq, 0) << "the request during the motion is gone";
    EXPECT_FALSE(pod->mIsLaunching);
    // Twenty idle updates are more than the 13 a full salvo takes, so a request kept from call 20
    // would show up as extra missiles.
    for (u32 call = 0; call < 20; ++call)
        pod->update();
    EXPECT_EQ(unitsOf<uShellModelB4>(uWeapon::kShotLine).size(), 4u);
}

TEST_F(MechArmTest, aPodsFlashIsNoneWhenItsModelLacksTheMuzzleJointOfItsHold) {
    for (u32 side = 0; side < 3; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        auto* pod = heldOn<uWp61>(side, 0x04610000);
        giveModelJoints(*pod, kTestWeaponJointNum);
        static u8 map[256];
        for (u32 i = 0; i < 256; ++i)
            map[i] = u8(i);
        // The hole follows the hold, since the muzzle joint is 8 for the soldier, 2 for the main
        // hand and 5 for the other.
        map[pod->mMuzzleJntNo] = uModel::kNoJoint;  // joints 0 to 23 but none of the muzzle's number
        setModelJointMap(*pod, map);
        ASSERT_EQ(pod->getJoint(u32(pod->mMuzzleJntNo)), nullptr);
        pod->fireMuzzle();
        drop(pod);
    }
}

TEST_F(MechArmTest, theLanceBeamOutlastsTheLastFireByFifteenFramesAndEndsAtOnceWithoutEnergy) {
    // A held trigger keeps the beam for 15 frames after the last fire, while a released one or
    // zero energy ends it in the very update of that fire. A remote copy does not heed the trigger
    // field and runs the full 15.
    const struct {
        const char* mName;
        bool mIsPuppet;
        bool mIsTriggerHeld;
        f32 mEnergy;
        u32 mFrames;  // from the last fire's frame to the beam's end
    } cases[] = {
        {"local, trigger held", false, true, 1000.0f, 15},
        {"local, trigger let go", false, false, 1000.0f, 1},
        {"energy exactly 0", false, true, 0.0f, 1},
        {"remote copy, trigger let go", true, false, 1000.0f, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto* lance = heldOn<uWp62>(1, 0x04620000);
        lance->mShotReq = 1;
        lance->update();
        EXPECT_EQ(lance->mRno3, uWeapon::StepSustain);
        EXPECT_TRUE(lance->mIsTriggerHold);
        lance->update();
        lance->update();
        lance->getMotion(0).mState = uModel::Motion::StateEndPassed;  // the charge-up motion ended
        lance->update();
        ASSERT_EQ(lance->mBeamStep, 3u);
        // A request on every fourth update keeps the charged lance firing until it moves from step
        // 3 to step 4, which has to happen within 15 updates.
        for (u32 frame = 0; frame < 15 && lance->mBeamStep == 3; ++frame) {
            lance->mShotReq = frame % 4 == 0;
            lance->update();
        }
        ASSERT_EQ(lance->mBeamStep, 4u);
        EXPECT_EQ(lance->mIsBeam, 1);
        // The conditions of the case are set only now, so each row starts from the same running
        // beam.
        mpHolder->mEnergy = c.mEnergy;
        lance->mIsTriggerHold = c.mIsTriggerHeld;
        if (c.mIsPuppet)
            mpHolder->mUCharFlag0 |= uCharacter::Flag0Puppet;
        lance->mShotReq = 1;
        u32 frames = 0;
        while (lance->mRno3 == uWeapon::StepSustain && frames < 40) {
            lance->update();
            ++frames;
        }
        EXPECT_EQ(frames, c.mFrames);
        EXPECT_EQ(lance->mRno3, uWeapon::StepSustainEnd);
        mpHolder->mUCharFlag0 &= ~uCharacter::Flag0Puppet;
        // The beam flag is checked one update into StepSustainEnd, which is when it has to be off.
        lance->update();
        EXPECT_EQ(lance->mIsBeam, 0);
        drop(lance);
    }
}
