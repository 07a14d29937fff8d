/*
 * Checks the two beam guns, class codes 0x04490000 (five barrels) and 0x044A0000 (a single fixed
 * beam), and the two units that carry such guns, uGh30 and uOmEvRing. Equipping decides whether a
 * gun is mounted, and that choice runs through most of the tests: it sets where the gun stands,
 * how it aims and whether the fixed beam sweeps. Guns that need exact geometry are built by
 * jointedGun with hand-placed joints, and numberJoints then gives the joints the numbers by which
 * the gun looks them up. Other guns come from createByClassId and must be given a state and added
 * to the unit system by the test.
 */
#include "uWp49.h"
#include "HumanJointSupport.h"
#include "WeaponTestSupport.h"
#include "uGh30.h"
#include "uOmEvRing.h"
#include "uShellEffect0C.h"
#include "uShellEffect13.h"
#include "uWp4A.h"

namespace {

/// A beam gun of class `T` and `id` with joints 0 to `count` - 1 placed by `place` (others at the origin).
template <class T>
JointedHuman<T>* jointedGun(u8 id, u32 count, const std::vector<std::pair<u32, ZeVector3>>& place) {
    auto* gun = new JointedHuman<T>;
    gun->mId = id;
    // Each joint index in `place` must be below `count`, as it indexes this vector directly.
    std::vector<ZeMatrix> worlds(count, ZeMatrix::identity());
    for (const auto& [joint, position] : place)
        worlds[joint] = placedAt(position);
    gun->giveJoints(worlds);
    // The local translation repeats the world position, so code that reads either one finds the
    // joint in the same place. This comes after giveJoints, which supplies the joints.
    for (const auto& [joint, position] : place)
        gun->joint(joint).mTrans = position;
    gun->setState(cUnit::StateAlive);
    sUnit::spInstance->addUnit(13, gun);
    return gun;
}

}  // namespace

class BeamGunTest : public WeaponTest {
protected:
    /// The player's fighter as a soldier or as a mech of `model`.
    TestFighter* holderAs(bool mech, u8 model = 0x42) {
        holder()->mGroup = mech ? uCharacter::GroupMech : uCharacter::GroupHuman;
        mpHolder->mId = model;
        return mpHolder;
    }
    void equip(uWeapon* gun) {
        mpHolder->equipWeapon(gun, 0);
        // One update follows at once, so callers can read mIsMount as soon as equip returns.
        gun->update();
    }
    // For equipped guns only: it empties the holder's slot 0 before the kill. Tests that never
    // equip their gun call kill directly.
    void drop(uWeapon* weapon) {
        mpHolder->mpWp[0] = nullptr;
        weapon->kill();
    }
};

TEST_F(BeamGunTest, onlyTheMech0x42MountsTheGunsAndAnyOtherHolderKeepsThemAtItsJoint) {
    const struct {
        u32 mCode;
        bool mIsMech;
        u8 mModel;
        bool mIsMount;
    } cases[] = {
        {0x04490000, false, 0x42, false}, {0x04490000, true, 0x41, false}, {0x04490000, true, 0x42, true},
        {0x044A0000, false, 0x42, false}, {0x044A0000, true, 0x04, false}, {0x044A0000, true, 0x42, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.mCode << (c.mIsMech ? " mech " : " soldier ") << u32(c.mModel));
        holderAs(c.mIsMech, c.mModel)->setPos(ZeVector3(100.0f, 0.0f, 50.0f));
        auto* gun = zeCast<uWeapon>(uCharacter::createByClassId(c.mCode));
        ASSERT_NE(gun, nullptr);
        gun->setState(cUnit::StateAlive);
        sUnit::spInstance->addUnit(13, gun);
        equip(gun);
        const bool mounted =
            c.mCode == 0x04490000 ? zeCast<uWp49>(gun)->mIsMount : zeCast<uWp4A>(gun)->mIsMount;
        EXPECT_EQ(mounted, c.mIsMount);
        gun->afterTransform();
        if (!c.mIsMount) {
            // The gun's user work 0 holds the number of the holder's joint it hangs on, and after
            // afterTransform the gun must stand exactly there.
            const ZeMatrix* joint = mpHolder->getWorldMatrix(s32(gun->getUserWork(0)));
            ASSERT_NE(joint, nullptr);
            EXPECT_TRUE(nearVec(gun->getPos(), joint->translation(), 1.0e-3f)) << "at the holder's joint";
        }
        if (auto* fixed = zeCast<uWp4A>(gun)) {
            // Puts the gun straight into the sustained shot with its motion finished, the state in
            // which updateSustainedShot releases the laser, without playing the frames before it.
            fixed->mRno3 = uWeapon::StepSustain;
            fixed->getMotion(0).mState = uModel::Motion::StateEndPassed;
            fixed->updateSustainedShot();
            EXPECT_EQ(fixed->mIsCutLaser, c.mIsMount) << "only a mounted gun sweeps";
            const auto lasers = unitsOf<uShellEffect0C>(uWeapon::kShotLine);
            ASSERT_FALSE(lasers.empty()) << "the muzzle laser all the same";
            EXPECT_EQ(lasers.back()->mShellType, 1) << "the gun's laser";
        }
        drop(gun);
    }
}

TEST_F(BeamGunTest, aVolleyWithinNinetyDegreesOfTheLocalAimPlaysItsSoundsButSpawnsNoBeam) {
    const struct {
        const char* mName;
        ZeVector3 mAim;  // of the local player's character at the origin
        bool mIsSpawning;
    } cases[] = {
        {"aiming along the barrel", {0.0f, 0.0f, 5000.0f}, false},
        {"aiming at 80 degrees", {5000.0f, 0.0f, 900.0f}, false},
        {"aiming away", {0.0f, 0.0f, -5000.0f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        holderAs(true, 0x41)->setPos(ZeVector3());
        mpHolder->mShootTargetPos = c.mAim;
        // The rear joints stay at the origin, so the barrels point along +z, the direction the
        // aims are measured against. A count of 25 is needed for joint 24 to exist.
        auto* gun = jointedGun<uWp49>(0x49, 25, {{24, {0.0f, 0.0f, 100.0f}}, {13, {0.0f, 10.0f, 100.0f}}});
        // An arbitrary mark: if it is still 7 after the volley, the path that spawns no beams left
        // the timer alone.
        gun->mFTimer0 = 7.0f;
        const size_t before = unitsOf<uShellEffect13>(uWeapon::kShotLine).size();
        gun->fire();
        const size_t beams = unitsOf<uShellEffect13>(uWeapon::kShotLine).size() - before;
        EXPECT_EQ(beams, c.mIsSpawning ? 5u : 0u);
        if (!c.mIsSpawning) {
            EXPECT_EQ(gun->mFTimer0, 7.0f);
        }
        gun->kill();
    }
}

TEST_F(BeamGunTest, eachBarrelFiresFromTheJointsItsNumbersNameInTheJointTable) {
    struct Barrel {
        u8 mMuzzle, mRear;
        f32 mX, mPush;
    };
    // Listed in the order in which the volley spawns its beams, because beam k is compared with
    // entry k below. Each barrel has its own x, so a mixed-up pair of joints would show in the
    // position.
    const Barrel barrels[5] = {{24, 22, -200.0f, 150.0f},
                               {23, 21, -100.0f, 150.0f},
                               {13, 15, 0.0f, 500.0f},
                               {18, 16, 100.0f, 150.0f},
                               {19, 17, 200.0f, 150.0f}};
    const struct {
        const char* mName;
        std::vector<u8> mNumbers;  // of joints 0, 1, ...
        u8 mMissing;               // a muzzle the table has no entry for; 0 for none
    } cases[] = {
        {"eleven joints numbered up to 24", {0, 13, 15, 16, 17, 18, 19, 21, 22, 23, 24}, 0},
        {"25 joints without one numbered 13",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 200, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
         13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        holderAs(true, 0x41)->setPos(ZeVector3());
        // Aimed away from the barrels, since a volley close to the local aim would spawn no beams.
        mpHolder->mShootTargetPos = ZeVector3(0.0f, 0.0f, -5000.0f);
        std::vector<std::pair<u32, ZeVector3>> place;
        for (u32 j = 0; j < c.mNumbers.size(); ++j) {
            for (const Barrel& b : barrels) {
                if (c.mNumbers[j] == b.mMuzzle)
                    place.push_back({j, {b.mX, 0.0f, 100.0f}});
                if (c.mNumbers[j] == b.mRear)
                    place.push_back({j, {b.mX, 0.0f, 0.0f}});
            }
        }
        auto* gun = jointedGun<uWp49>(0x49, u32(c.mNumbers.size()), place);
        gun->numberJoints(c.mNumbers);
        const size_t before = unitsOf<uShellEffect13>(uWeapon::kShotLine).size();
        gun->fire();
        const auto beams = unitsOf<uShellEffect13>(uWeapon::kShotLine);
        ASSERT_EQ(beams.size() - before, 5u);
        for (u32 k = 0; k < 5; ++k) {
            // The barrel without a muzzle joint still counts among the five beams, but its
            // position isn't checked. With mMissing at 0 nothing is skipped, as no barrel has
            // muzzle 0.
            if (barrels[k].mMuzzle == c.mMissing)
                continue;
            SCOPED_TRACE(k);
            EXPECT_TRUE(nearVec(beams[before + k]->getPos(),
                                ZeVector3(barrels[k].mX, 0.0f, 100.0f + barrels[k].mPush), 1.0e-3f));
        }
        gun->kill();
    }
}

TEST_F(BeamGunTest, aMountedSpreadBeamHoldsItsPlaceWhileABeamLivesOnTheShotLine) {
    holderAs(true, 0x42)->setPos(ZeVector3());
    auto* gun = zeCast<uWp49>(uCharacter::createByClassId(0x04490000));
    gun->setState(cUnit::StateAlive);
    sUnit::spInstance->addUnit(13, gun);
    equip(gun);
    ASSERT_TRUE(gun->mIsMount);
    // Back to the origin after equipping, so that both positions checked below are measured from
    // zero.
    gun->setPos(ZeVector3());
    // This beam was not fired by the gun. Any living uShellEffect13 on the shot line is enough to
    // hold the gun still.
    auto* beam = new uShellEffect13;
    beam->setState(cUnit::StateAlive);
    sUnit::spInstance->addUnit(uWeapon::kShotLine, beam);
    gun->afterTransform();
    EXPECT_TRUE(nearVec(gun->getPos(), ZeVector3(), 0.0f)) << "someone's beam lives";
    beam->kill();
    gun->afterTransform();
    // With the beam gone, a single call covers 5 per cent of the distance, so the gun is heading
    // for (-2000, 500, 0): 0.05 * -2000 = -100 and 0.05 * 500 = 25.
    EXPECT_TRUE(nearVec(gun->getPos(), ZeVector3(-100.0f, 25.0f, 0.0f), 1.0e-3f)) << "5 per cent of the way";
    drop(gun);
}

TEST_F(BeamGunTest, theFixedBeamSweepsDownUpDownUpThenBackAndTheAimGoesOnFromThere) {
    holderAs(true, 0x42);
    auto* gun = jointedGun<uWp4A>(0x4A, 14, {{13, {0.0f, 0.0f, 100.0f}}});
    equip(gun);
    ASSERT_TRUE(gun->mIsMount);
    // Starts the sweep by hand. Step 0 never shows up in the list below because the first
    // beforeJointUpdate already moves on to step 1.
    gun->mIsCutLaser = true;
    gun->mTimer0 = 2;
    gun->mCutRno = 0;
    std::vector<u32> steps;
    // Both start beyond the expected range of -0.5 to 0.5, so the first frame replaces them.
    f32 lowest = 1.0f, highest = -1.0f;
    // The frame limit only stops a sweep that never ends; the check of mIsCutLaser after the loop
    // then fails.
    for (u32 frame = 0; frame < 1000 && gun->mIsCutLaser; ++frame) {
        gun->beforeJointUpdate();
        // Records a step only when it changes, which turns hundreds of frames into the bare order
        // of steps.
        if (steps.empty() || steps.back() != gun->mCutRno)
            steps.push_back(gun->mCutRno);
        ZeMatrix local;
        gun->joint(2).getMatrix(local);
        // Row 2 is the joint's forward axis. Its y is the sine of the elevation, so the limits of
        // -0.5 and 0.5 mean 30 degrees down and up.
        lowest = std::fmin(lowest, local.row(2).y);
        highest = std::fmax(highest, local.row(2).y);
    }
    EXPECT_FALSE(gun->mIsCutLaser);
    EXPECT_EQ(steps, (std::vector<u32>{1, 2, 1, 2, 3}));
    EXPECT_NEAR(lowest, -0.5f, 1.0e-3f);
    EXPECT_NEAR(highest, 0.5f, 1.0e-3f);
    ZeMatrix local;
    gun->joint(2).getMatrix(local);
    EXPECT_TRUE(nearVec(local.row(2), ZeVector3(0.0f, 0.0f, 1.0f), 1.0e-3f)) << "back at the centre";
    // The end step with its motion finished is what lets finishSustainedShot return the gun to
    // idle. At that moment the aim takes over the sweep's rotation, so the barrel doesn't jump.
    gun->mRno3 = uWeapon::StepSustainEnd;
    gun->getMotion(0).mState = uModel::Motion::StateEndPassed;
    gun->finishSustainedShot();
    EXPECT_EQ(gun->mRno3, uWeapon::StepIdle);
    EXPECT_EQ(gun->mAimQuatLocal.x, gun->mCutQuatLocal.x) << "the aim starts where the sweep ended";
    EXPECT_EQ(gun->mAimQuatLocal.w, gun->mCutQuatLocal.w);
    drop(gun);
}

TEST_F(BeamGunTest, anUnmountedFixedBeamPitchesWithinMinus15ToPlus10Degrees) {
    const struct {
        const char* mName;
        ZeVector3 mTarget;
        f32 mPitchX;  // the quaternion's x at the limit
    } cases[] = {{"far above", {0.0f, 100000.0f, 100.0f}, -0.2617994f},
                 {"far below", {0.0f, -100000.0f, 100.0f}, 0.17453294f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        holderAs(false);
        mpHolder->mTargetPos = c.mTarget;
        auto* gun = jointedGun<uWp4A>(0x4A, 14, {{13, {0.0f, 0.0f, 100.0f}}});
        equip(gun);
        ASSERT_FALSE(gun->mIsMount);
        // The range is checked on every frame, not just at the end, so an overshoot on the way to
        // the limit would be caught too. The 200 frames give the gun time to settle there.
        for (u32 frame = 0; frame < 200; ++frame) {
            gun->beforeJointUpdate();
            EXPECT_GE(gun->joint(2).mQuat.x, -0.2617994f - 0.02f);
            EXPECT_LE(gun->joint(2).mQuat.x, 0.17453294f + 0.02f);
        }
        EXPECT_NEAR(gun->joint(2).mQuat.x, c.mPitchX, 0.02f);
        drop(gun);
    }
}

TEST_F(BeamGunTest, theFixedBeamAimsWithItsJointsNumbered2And13AndWithoutJoint13HoldsStill) {
    const struct {
        const char* mName;
        bool mIsMount;
        std::vector<u8> mNumbers;  // of joints 0, 1, ...; joint 2 is the one numbered 2
        bool mIsTurning;
    } cases[] = {
        {"held, three joints numbered 0, 2 and 13", false, {0, 2, 13}, true},
        {"held, 14 joints without one numbered 13",
         false,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 200},
         false},
        {"mounted, three joints numbered 0, 2 and 13", true, {0, 2, 13}, true},
        {"mounted, 14 joints without one numbered 13",
         true,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 200},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // The id is 0x42 in all cases, so only the group, mech or soldier, decides whether the gun
        // is mounted.
        holderAs(c.mIsMount, 0x42)->setPos(ZeVector3());
        // The two targets serve different cases: a held gun pitches toward mTargetPos, far below,
        // while a mounted one turns sideways toward mShootTargetPos. Each lies well off the rest
        // direction, so a gun that aims at all moves visibly.
        mpHolder->mTargetPos = ZeVector3(0.0f, -100000.0f, 100.0f);
        mpHolder->mShootTargetPos = ZeVector3(1000.0f, 0.0f, 100.0f);
        // An index, not a number: with three joints, index 2 carries number 13, and with fourteen,
        // index 13 carries number 200, which the gun can't find as its muzzle.
        const u32 muzzle = c.mNumbers.size() == 3 ? 2 : 13;
        auto* gun = jointedGun<uWp4A>(0x4A, u32(c.mNumbers.size()), {{muzzle, {0.0f, 0.0f, 100.0f}}});
        gun->numberJoints(c.mNumbers);
        // Looked up by number, so it must follow numberJoints. With three joints the base is at
        // index 1.
        uModel::Joint* base = gun->getJoint(uWp4A::kBaseJoint);
        ASSERT_NE(base, nullptr);
        equip(gun);
        ASSERT_EQ(gun->mIsMount, c.mIsMount);
        for (u32 frame = 0; frame < 20; ++frame)
            gun->beforeJointUpdate();
        if (c.mIsMount) {
            EXPECT_EQ(std::fabs(gun->mAimQuatLocal.y) > 0.1f, c.mIsTurning)
                << "turned toward the shot target";
        } else {
            // Bit 0x1 of the attributes is set once the gun drives the joint itself. Without joint
            // 13 the gun leaves both the bit and the rotation untouched.
            EXPECT_EQ((base->mAttr & 0x1) != 0, c.mIsTurning) << "joint 2 set by the gun";
            EXPECT_NEAR(base->mQuat.x, c.mIsTurning ? 0.17453294f : 0.0f, 0.02f);
        }
        drop(gun);
    }
}

TEST_F(BeamGunTest, theRingControllerCarriesFourWeaponsAndLinksItselfOnlyToTheBeamGuns) {
    auto* controller = new uGh30;
    controller->setState(cUnit::StateAlive);
    controller->setControlStatus(uCharacter::ControlEnemy);
    controller->mAreaGroup = 5;
    sUnit::spInstance->addUnit(13, controller);
    const struct {
        u32 mSlot;
        u32 mCode;
        bool mIsLinked;
    } cases[] = {{0, 0x04490000, true}, {1, 0x044A0000, true}, {2, 0x04410000, false}, {3, 0x04490000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.mSlot);
        auto* weapon = zeCast<uWeapon>(uCharacter::createByClassId(c.mCode));
        weapon->setState(cUnit::StateAlive);
        sUnit::spInstance->addUnit(13, weapon);
        controller->attachWeapon(controller, c.mSlot, weapon);
        EXPECT_EQ(controller->mpWp[c.mSlot], weapon);
        EXPECT_EQ(weapon->mOwnerKind, u32(uWeapon::OwnerMech));
        EXPECT_EQ(weapon->mHandType, 1u);
        // The weapon stores its slot counted from one, so slot 0 gives 1.
        EXPECT_EQ(weapon->mUserWork[0], c.mSlot + 1);
        EXPECT_EQ(weapon->mControlStatus, uCharacter::ControlEnemy);
        EXPECT_EQ(weapon->mAreaGroup, 5);
        EXPECT_EQ(weapon->mpHolderLink, c.mIsLinked ? controller : nullptr);
        EXPECT_EQ(weapon->getMoveLine(), 14u);
    }
    auto* spare = zeCast<uWeapon>(uCharacter::createByClassId(0x04490000));
    controller->attachWeapon(controller, 4, spare);
    // A null weapon must leave the slot as it is and not empty it.
    controller->attachWeapon(controller, 0, nullptr);
    EXPECT_EQ(spare->mpHolderLink, nullptr) << "slot 4 carries nothing";
    EXPECT_NE(controller->mpWp[0], nullptr);
    // Deleted and not killed: the spare was never added to the unit system and slot 4 refused it,
    // so the test still owns it.
    delete spare;
}

TEST_F(BeamGunTest, aWeaponRingHandsItsBeamGunToACharacterInSlotFourOrFive) {
    holderAs(false);
    auto* ring = new uOmEvRing;
    ring->setState(cUnit::StateAlive);
    sUnit::spInstance->addUnit(13, ring);
    auto* spread = zeCast<uWeapon>(uCharacter::createByClassId(0x04490000));
    auto* fixed = zeCast<uWeapon>(uCharacter::createByClassId(0x044A0000));
    for (uWeapon* gun : {spread, fixed}) {
        gun->setState(cUnit::StateAlive);
        sUnit::spInstance->addUnit(13, gun);
    }
    ring->mpWp[1] = spread;
    ring->mpWp[2] = fixed;
    // The refused calls come first, so the successful call after them also shows that they left
    // the guns in the ring.
    ring->mKind = 0;
    EXPECT_FALSE(ring->giveWeapon(true, mpHolder)) << "a core ring";
    ring->mKind = uOmEvRing::kWeaponRing;
    EXPECT_FALSE(ring->giveWeapon(true, nullptr));
    // The flag picks the gun: true moves the ring's slot 2 to the character's slot 5, false moves
    // slot 1 to slot 4. The ring's slot is emptied on the way, so asking for the same gun again
    // returns false.
    EXPECT_TRUE(ring->giveWeapon(true, mpHolder));
    EXPECT_EQ(mpHolder->mpWp[5], fixed);
    EXPECT_EQ(fixed->mpHolderLink, mpHolder);
    EXPECT_EQ(ring->mpWp[2], nullptr);
    EXPECT_FALSE(ring->giveWeapon(true, mpHolder)) << "no fixed beam left";
    EXPECT_TRUE(ring->giveWeapon(false, mpHolder));
    EXPECT_EQ(mpHolder->mpWp[4], spread);
    EXPECT_EQ(spread->getParent(), mpHolder);
    mpHolder->mpWp[4] = mpHolder->mpWp[5] = nullptr;
}
