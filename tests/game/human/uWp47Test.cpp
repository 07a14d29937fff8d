/*
 * Checks how the homing laser, class code 0x04470000, gathers targets while the shot is held and
 * hands them to the missiles of its volley. Holding mShotReadyReq opens up to four tubes, each
 * storing the holder's lock target of that moment; mShotReq or a direct call to fire then launches
 * one missile for each open tube. Some tests skip the hold by writing mChargeLevel and the
 * holder's mpMultiLockTarget slots themselves. The others cover heat, target scores, tube joints
 * and the cockpit's lock marks.
 */
#include "uWp47.h"
#include "WeaponTestSupport.h"
#include "cPlayer.h"
#include "sCamera.h"
#include "uFreeCamera.h"
#include "uIdCockpit00.h"
#include "uShellEffect09.h"

#include <algorithm>

class HomingLaserTest : public WeaponTest {
protected:
    uWp47* laser(u8 control = uCharacter::ControlPlayer) {
        auto* weapon = held<uWp47>(0x04470000, control);
        mpHolder->mEnergy = mpHolder->mEnergyMax = 1.0e6f;
        return weapon;
    }
    /// The missiles shot since the last call.
    std::vector<uShellEffect09*> missiles() {
        auto shots = unitsOf<uShellEffect09>(uWeapon::kShotLine);
        // Drops the shots already handed out, which takes for granted that new missiles join the
        // end of the line and that none has left it since the last call.
        shots.erase(shots.begin(), shots.begin() + long(mSeen));
        mSeen += shots.size();
        return shots;
    }

    // Number of missiles on the shot line that earlier calls to missiles() have already returned.
    size_t mSeen = 0;
};

TEST_F(HomingLaserTest, aTapFiresOneQuickShotAtTheCurrentLockTarget) {
    TestFighter* target = running({0.0f, 0.0f, 3000.0f});
    uWp47* weapon = laser();
    mpHolder->mpLockTarget = target;
    mpHolder->mLockTargetJntNo = 2;
    weapon->fire();
    const auto shots = missiles();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->mpTarget, target);
    EXPECT_EQ(shots[0]->mTargetJoint, 2);
    EXPECT_EQ(weapon->mChargeLevel, 1);
    EXPECT_EQ(weapon->mReaction, 2);
    EXPECT_EQ(shots[0]->mControlStatus, uCharacter::ControlPlayer);
}

TEST_F(HomingLaserTest, holdingOpensATubeEveryFifteenFramesEachKeepingTheTargetLockedAtItsOpening) {
    TestFighter* first = running({0.0f, 0.0f, 3000.0f});
    TestFighter* second = running({0.0f, 0.0f, 4000.0f});
    // The second entry is null to show that a tube opened without a lock still counts as open and
    // still fires. Its missile then has no target and borrows none from its neighbours.
    cUnit* const locks[] = {first, nullptr, second, second};  // what the holder locks as each tube opens
    uWp47* weapon = laser();
    weapon->mShotReadyReq = true;
    weapon->update();  // the lock start
    std::vector<u32> openedAt;
    for (u32 frameNo = 1; frameNo <= 70; ++frameNo) {
        // The lock is set before the update because a tube takes its target in the very update
        // that opens it. After the fourth opening there is no entry left to read.
        if (openedAt.size() < 4)
            mpHolder->mpLockTarget = locks[openedAt.size()];
        const u8 before = weapon->mChargeLevel;
        weapon->update();
        if (weapon->mChargeLevel != before)
            openedAt.push_back(frameNo);
    }
    // The first tube opens on the first held frame, the others on multiples of fifteen. The loop
    // runs on to frame 70, so a fifth opening at 60 would show up as an extra entry.
    EXPECT_EQ(openedAt, (std::vector<u32>{1, 15, 30, 45}));
    EXPECT_EQ(weapon->mLockState, 8) << "all four open";
    // The lock moves back to the first target just before the shot. Tubes 2 to 4 must ignore it,
    // which proves that the volley uses the stored targets and not the current lock.
    mpHolder->mpLockTarget = first;
    weapon->mShotReadyReq = false;
    weapon->mShotReq = 1;
    weapon->update();
    const auto shots = missiles();
    ASSERT_EQ(shots.size(), 4u);
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(shots[i]->mpTarget, locks[i]) << "tube " << i + 1;
    EXPECT_EQ(weapon->mOverHeatGage, 150.0f);
}

TEST_F(HomingLaserTest, aHolderThatIsNoPlayerFiresEveryMissileAtItsTarget) {
    TestFighter* target = running({0.0f, 0.0f, 3000.0f});
    uWp47* weapon = laser(uCharacter::ControlEnemy);
    mpHolder->mpTarget = target;
    // With no lock target set, the missiles can only have got their target from mpTarget.
    mpHolder->mpLockTarget = nullptr;
    weapon->mChargeLevel = 3;
    weapon->fire();
    const auto shots = missiles();
    ASSERT_EQ(shots.size(), 3u);
    for (const uShellEffect09* shot : shots) {
        EXPECT_EQ(shot->mpTarget, target);
        EXPECT_EQ(shot->mTargetJoint, 0);
        EXPECT_EQ(shot->mShellType, 2) << "an enemy's";
    }
}

TEST_F(HomingLaserTest, everyVolleyAddsOneHundredFiftyHeatWhateverItsTubes) {
    uWp47* weapon = laser();
    weapon->mChargeLevel = 1;
    weapon->fire();
    EXPECT_EQ(weapon->mOverHeatGage, 150.0f);
    EXPECT_FALSE(weapon->isOverHeat());
    weapon->mChargeLevel = 4;
    weapon->fire();
    // Four tubes add the same 150 as one did. The gauge is not yet overheated at 150 but is at
    // 300.
    EXPECT_EQ(weapon->mOverHeatGage, 300.0f);
    EXPECT_TRUE(weapon->isOverHeat());
    EXPECT_EQ(missiles().size(), 5u);
}

TEST_F(HomingLaserTest, theLockCountScoreFallsAsTheHoldersSlotsHoldTheTarget) {
    TestFighter* target = running({0.0f, 0.0f, 3000.0f});
    uWp47* weapon = laser();
    weapon->initRoutine();
    // Indexed by the number of slots that hold the target: 8 when none does, then 2 and 1, and 0
    // from three slots on.
    const f32 expected[] = {8.0f, 2.0f, 1.0f, 0.0f, 0.0f};
    for (u32 held = 0; held < 5; ++held) {
        // Group 2 is emptied on each pass, so exactly `held` slots name the target.
        mpHolder->clearMultiLock(2);
        for (u32 i = 0; i < held; ++i)
            mpHolder->mpMultiLockTarget[2][i] = target;
        EXPECT_EQ(weapon->getLockCountScore(mpHolder, target), expected[held]) << held;
    }
    EXPECT_EQ(weapon->getDistanceScore(1000.0f), 5.0f);
    EXPECT_EQ(weapon->getAngleScore(4.0f), 9.0f);
}

TEST_F(HomingLaserTest, theTubesJointsFollowTheHoldAndOtherTubesHaveNone) {
    uWp47* weapon = laser();
    const struct {
        u32 mOwner;
        u32 mHand;
        // Tubes count from 1 to 4; 0 and 5 stand just outside that range and must give -1 rather
        // than a neighbour's joint.
        s32 mMuzzle[6];  // tubes 0 to 5
        s32 mRear[6];
    } cases[] = {
        {uWeapon::OwnerHuman, 1, {-1, 56, 61, 67, 73, -1}, {-1, 54, 63, 69, 75, -1}},
        {uWeapon::OwnerMech, 1, {-1, 6, 12, 18, 24, -1}, {-1, 2, 8, 14, 20, -1}},
        {uWeapon::OwnerMech, 0, {-1, 30, 35, 41, 47, -1}, {-1, 28, 37, 43, 49, -1}},
    };
    for (const auto& c : cases) {
        weapon->mOwnerKind = c.mOwner;
        weapon->mHandType = c.mHand;
        for (u32 tube = 0; tube < 6; ++tube) {
            EXPECT_EQ(weapon->getTubeMuzzleJoint(tube), c.mMuzzle[tube]) << c.mOwner << c.mHand << tube;
            EXPECT_EQ(weapon->getTubeRearJoint(tube), c.mRear[tube]) << c.mOwner << c.mHand << tube;
        }
    }
}

TEST_F(HomingLaserTest, aLockedTargetThatDiesBeforeTheVolleyLeavesItsTubeWithoutATarget) {
    TestFighter* target = running({0.0f, 0.0f, 3000.0f});
    uWp47* weapon = laser();
    mpHolder->mpMultiLockTarget[0][0] = target;
    mpHolder->mpMultiLockTarget[0][1] = target;
    weapon->mChargeLevel = 2;
    // No update runs between the kill and the shot, so the volley must not rely on one to drop the
    // dead target. Both missiles still launch, only without a target.
    target->kill();
    weapon->fire();
    const auto shots = missiles();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0]->mpTarget, nullptr);
    EXPECT_EQ(shots[1]->mpTarget, nullptr);
}

TEST_F(HomingLaserTest, theCockpitMarksEveryTargetTheTubesHoldThatTheCameraSeesForTheHoldersHand) {
    TestFighter* first = running({0.0f, 0.0f, 3000.0f});
    TestFighter* second = running({100.0f, 0.0f, 4000.0f});
    TestFighter* behind = running({0.0f, 0.0f, -5000.0f});  // out of the camera's view
    cUnit* const locks[] = {first, behind, second, second};
    uWp47* weapon = laser();
    cPlayer* slot = cPlayer::getLocal();
    ASSERT_NE(slot, nullptr);
    uIdCockpit00 cockpit;
    uIdCockpit00* const before = slot->mpCockpit;
    // From here on the player's slot and, a little later, the camera system point to objects on
    // this test's stack. The checks that follow are EXPECT and not ASSERT, so the test can't
    // return before the two lines at its end undo this.
    slot->mpCockpit = &cockpit;
    uFreeCamera camera;
    // The camera stands at z -1000 and looks toward +z, so the targets at z 3000 and 4000 are in
    // front of it and the one at z -5000 is behind it.
    camera.mCameraPos = ZeVector3(0.0f, 50.0f, -1000.0f);
    camera.mTargetPos = ZeVector3(0.0f, 50.0f, 0.0f);
    camera.mNearPlane = 1.0f;
    camera.mFarPlane = 10000.0f;
    camera.mFov = 90.0f;
    sCamera::spInstance->setCamera(u32(cPlayer::getLocalNo()), &camera);
    sCamera::spInstance->move();
    weapon->mShotReadyReq = true;
    weapon->update();
    for (u32 frameNo = 1, opened = 0; frameNo <= 50; ++frameNo) {
        // Held at the last entry once all four tubes are open, since `opened` is then 4 and the
        // array ends at index 3.
        mpHolder->mpLockTarget = locks[std::min(opened, 3u)];
        const u8 level = weapon->mChargeLevel;
        weapon->update();
        opened += weapon->mChargeLevel != level;
    }
    const u32 group = weapon->mHandType;
    const struct {
        bool mIsOn;
        ZeVector3 mPos;
    } marks[] = {{true, first->getWorldPos()},
                 {false, {}},
                 {true, second->getWorldPos()},
                 {true, second->getWorldPos()}};
    for (u32 i = 0; i < 4; ++i) {
        // The marks lie in one flat array, kLockMarkNum for each hand, so tube i + 1 of this hand
        // is entry i of its block.
        const uIdCockpit00::LockMark& mark = cockpit.mLockMark[group * uIdCockpit00::kLockMarkNum + i];
        EXPECT_EQ(mark.mIsOn != 0, marks[i].mIsOn) << "tube " << i + 1;
        if (marks[i].mIsOn) {
            EXPECT_TRUE(nearVec(mark.mPos, marks[i].mPos, 1e-3f)) << "tube " << i + 1;
        }
    }
    sCamera::spInstance->setCamera(u32(cPlayer::getLocalNo()), nullptr);
    slot->mpCockpit = before;
}
