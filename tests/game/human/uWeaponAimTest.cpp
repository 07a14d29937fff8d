/*
 * Checks where a weapon's shots start and end. spreadShot() turns an origin and a target into an
 * end point at the weapon's range, getAimPos() finds the origin, and turnMountedWeapon() pitches a
 * mech's weapon frame by frame. Spread differs from shot to shot, so those tests fire many times
 * and check limits instead of exact points.
 */
#include "CollisionTestSupport.h"
#include "HumanJointSupport.h"
#include "SbcBuilder.h"
#include "WeaponTestSupport.h"
#include "ZeMatrix.h"
#include "uCtrlCamera.h"
#include "uRgE0.h"

#include <cmath>

namespace {

// Rounding can lift the dot product of two unit vectors just above 1, where acos returns NaN; fmin
// caps it, so equal directions give 0.
f32 angleBetween(const ZeVector3& a, const ZeVector3& b) {
    return std::acos(std::fmin(1.0f, dot(normalize(a), normalize(b))));
}

}  // namespace

class WeaponAimTest : public WeaponTest {
protected:
    /// A gun with its spread values held by a fighter of control status `control`.
    TestGun* aimed(u16 dir, u16 angle, u16 area, u8 control) {
        TestFighter* holder = spawn();
        holder->mControlStatus = control;
        auto* weapon = new TestGun;
        sUnit::spInstance->addUnit(13, weapon);
        // The spread values go into record 0 only, and before setParamTable(), so the weapon is
        // set up with them.
        weapon->mTable[0].AccuracyDir = dir;
        weapon->mTable[0].AccuracyAngle = angle;
        weapon->mTable[0].AccuracyArea = area;
        weapon->setParamTable(weapon->mTable);
        // Both pointers name the same fighter. Code that detaches the weapon has to clear both, as
        // the test without a holder does.
        weapon->mpHolderLink = weapon->mpHolder = holder;
        return weapon;
    }
};

// The target gives the direction, not the distance: it is 100 away, yet the shot ends at z = 30 +
// 1000 = 1030. With direction 0 the angle is ignored, even at 40.
TEST_F(WeaponAimTest, withoutAngularSpreadTheShotEndsRangeAhead) {
    for (u16 angle : {u16(0), u16(1), u16(40)}) {
        TestGun* weapon = aimed(0, angle, 0, uCharacter::ControlPlayer);
        ZeVector3 end;
        weapon->spreadShot(end, ZeVector3(10.0f, 20.0f, 30.0f), ZeVector3(10.0f, 20.0f, 130.0f), 0);
        EXPECT_TRUE(nearVec(end, ZeVector3(10.0f, 20.0f, 1030.0f), 1e-3f)) << angle;
    }
    for (u16 dir : {u16(1), u16(3)}) {
        for (u16 angle :
             {u16(0), u16(1)}) {  // a record the tables never have: no step instead of a division by 0
            TestGun* weapon = aimed(dir, angle, 0, uCharacter::ControlPlayer);
            ZeVector3 end;
            // A target only 5 away still gives an end point 1000 away, straight ahead.
            weapon->spreadShot(end, ZeVector3(), ZeVector3(0.0f, 0.0f, 5.0f), 0);
            EXPECT_TRUE(nearVec(end, ZeVector3(0.0f, 0.0f, 1000.0f), 1e-3f)) << dir << "/" << angle;
        }
    }
}

// Directions 1 and 2 turn the shot sideways and leave y at 0; directions 3 and 4 turn it up or
// down and leave x at 0. It is a rotation, so the length stays 1000.
TEST_F(WeaponAimTest, angularSpreadTurnsAboutOneAxisByAtMostHalfTheAngle) {
    const struct {
        u16 mDir;
        bool mIsFlat;  // turns in the horizontal plane
    } cases[] = {{1, true}, {2, true}, {3, false}, {4, false}};
    for (const auto& c : cases) {
        TestGun* weapon = aimed(c.mDir, 10, 0, uCharacter::ControlPlayer);
        f32 largest = 0.0f;
        // A single shot may come out without any turn. Over 200 shots the largest angle must be
        // above 0 and still within the limit.
        for (int shot = 0; shot < 200; ++shot) {
            ZeVector3 end;
            weapon->spreadShot(end, ZeVector3(), ZeVector3(0.0f, 0.0f, 100.0f), 0);
            EXPECT_NEAR(length(end), 1000.0f, 1e-2f);
            EXPECT_NEAR(c.mIsFlat ? end.y : end.x, 0.0f, 1e-2f) << c.mDir;
            largest = std::fmax(largest, angleBetween(end, ZeVector3(0.0f, 0.0f, 1.0f)));
        }
        // A step is 3.1415927 x 0.017453292 radians: both factors apply.
        EXPECT_LE(largest, 4.0f * 3.1415927f * 0.017453292f + 1e-4f) << c.mDir << ": at most 4 steps";
        EXPECT_GT(largest, 0.0f) << c.mDir;
    }
}

// Angle and area are 0, so the shift comes from the side argument alone: 200 units in x, mirrored
// between 1 and 2, with z still at 1000. Which side gets the positive sign is left open.
TEST_F(WeaponAimTest, theSideArgumentOffsetsAlongTheSideAxis) {
    TestGun* weapon = aimed(0, 0, 0, uCharacter::ControlPlayer);
    ZeVector3 left, right;
    weapon->spreadShot(left, ZeVector3(), ZeVector3(0.0f, 0.0f, 100.0f), 1);
    weapon->spreadShot(right, ZeVector3(), ZeVector3(0.0f, 0.0f, 100.0f), 2);
    EXPECT_NEAR(std::fabs(left.x), 200.0f, 1e-3f);
    EXPECT_NEAR(left.x, -right.x, 1e-3f);
    EXPECT_NEAR(left.z, 1000.0f, 1e-3f);
}

TEST_F(WeaponAimTest, theAreaOffsetAppliesToNonPlayerFightersOnly) {
    TestGun* player = aimed(0, 0, 50, uCharacter::ControlPlayer);
    ZeVector3 end;
    player->spreadShot(end, ZeVector3(), ZeVector3(0.0f, 0.0f, 100.0f), 0);
    EXPECT_TRUE(nearVec(end, ZeVector3(0.0f, 0.0f, 1000.0f), 1e-3f));
    // The same area of 50 that leaves the player's shot untouched moves an enemy's end point by up
    // to 50 on each axis around (0, 0, 1000).
    TestGun* enemy = aimed(0, 0, 50, uCharacter::ControlEnemy);
    bool moved = false;
    for (int shot = 0; shot < 50; ++shot) {
        enemy->spreadShot(end, ZeVector3(), ZeVector3(0.0f, 0.0f, 100.0f), 0);
        EXPECT_LE(std::fabs(end.x), 50.0f);
        EXPECT_LE(std::fabs(end.y), 50.0f);
        EXPECT_LE(std::fabs(end.z - 1000.0f), 50.0f);
        // Gathered over all shots, because one shot with no offset in x is allowed.
        moved |= end.x != 0.0f;
    }
    EXPECT_TRUE(moved);
}

TEST_F(WeaponAimTest, theShotOriginIsTheMuzzleOrAPuppetsReceivedFirePosition) {
    TestGun* weapon = aimed(0, 0, 0, uCharacter::ControlEnemy);
    weapon->setPos(ZeVector3(1.0f, 2.0f, 3.0f));
    auto* holder = static_cast<TestFighter*>(weapon->mpHolder);
    holder->setState(cUnit::StateAlive);
    ZeVector3 origin;
    weapon->getAimPos(origin);
    EXPECT_TRUE(nearVec(origin, ZeVector3(1.0f, 2.0f, 3.0f), 1e-4f)) << "fire point 0: the muzzle";
    // The received positions are stored per weapon slot. Slot 2 is used so that a lookup that
    // always read slot 0 would fail.
    holder->mpWp[2] = weapon;
    holder->mShootFirePos[2] = ZeVector3(7.0f, 8.0f, 9.0f);
    holder->mUCharFlag0 |= uCharacter::Flag0Puppet;
    weapon->getAimPos(origin);
    EXPECT_TRUE(nearVec(origin, ZeVector3(7.0f, 8.0f, 9.0f), 1e-4f)) << "the received position";
    // getAimPos() also leaves its result in the weapon's mAimPos; the tolerance of 0 demands the
    // very same point.
    EXPECT_TRUE(nearVec(weapon->mAimPos, origin, 0.0f));
    // The holder's slot and both holder pointers are cleared, so neither side refers to the other
    // any more. The origin then falls back to the zero vector.
    holder->mpWp[2] = nullptr;
    weapon->mpHolder = weapon->mpHolderLink = nullptr;
    weapon->getAimPos(origin);
    EXPECT_TRUE(nearVec(origin, ZeVector3(), 0.0f)) << "no holder";
}

TEST_F(WeaponAimTest, aMountedWeaponPitchesTowardItsTargetAtItsTurnRate) {
    auto* mech = new uRgE0;
    mech->mGroup = uCharacter::GroupMech;
    mech->mId = 0xE0;
    mech->mControlStatus = uCharacter::ControlEnemy;
    // The target is 2000 up and 1000 ahead, but only 500 of the height counts, so the pitch to
    // reach is atan2(500, 1000), about 0.4636 radians.
    mech->mTargetPos = ZeVector3(0.0f, 2000.0f, 1000.0f);  // 500 up at the most
    mech->setState(cUnit::StateAlive);
    sUnit::spInstance->addUnit(12, mech);
    auto* weapon = new TestGun;
    sUnit::spInstance->addUnit(13, weapon);
    weapon->mTable[0].Status = cWeaponParam::StatusLarge;
    weapon->setParamTable(weapon->mTable);
    weapon->mOwnerKind = uWeapon::OwnerMech;
    weapon->mpHolder = mech;
    u32 busyFrames = 0;
    for (int frame = 0; frame < 40; ++frame) {
        weapon->turnMountedWeapon(mech);
        busyFrames += mech->mAimBusy;
    }
    const f32 pitch = std::atan2(500.0f, 1000.0f);
    // 0.4636 / 0.024543693 is about 18.9, so the weapon arrives in frame 19 and has been busy for
    // 18. The 40 frames of the loop leave time to see that it stays at rest.
    EXPECT_EQ(busyFrames, u32(std::ceil(pitch / 0.024543693f)) - 1) << "busy until the frame it arrives";
    EXPECT_EQ(mech->mAimBusy, 0);
    EXPECT_FALSE(weapon->mIsAimTurning);
    // Row 2 of the rotation matrix is taken as the facing axis; fabs compares the size of the
    // pitch and leaves its sign open.
    const ZeVector3 facing = quatToMatrix(weapon->getQuat()).row(2);
    EXPECT_NEAR(std::fabs(std::atan2(facing.y, facing.z)), pitch, 1e-3f);
}

TEST_F(WeaponAimTest, aGrenadesEyeSegmentMeetingTheStageStartsHalfwayToTheHit) {
    SbcBuilder stage;
    stage.addPart();
    addFloor(stage, 0.0f, 0.0f, 100.0f, 100.0f, true, 0x1000);    // within the segment test's mask
    addFloor(stage, 1000.0f, 0.0f, 100.0f, 100.0f, true, 0x100);  // outside it
    addStage(stage);
    cPlayer* slot = cPlayer::activate(0);
    ASSERT_NE(slot, nullptr);
    auto* player = new JointedHuman<TestFighter>;
    player->mGroup = uCharacter::GroupHuman;
    player->mControlStatus = uCharacter::ControlPlayer;
    player->setState(cUnit::StateAlive);
    // Eleven joints, because the cases below place joint 10, the last of them.
    player->giveJoints(std::vector<ZeMatrix>(11, ZeMatrix::identity()));
    sUnit::spInstance->addUnit(12, player);
    auto* controller = new uCtrlPlayer;
    controller->mpChar = player;
    sUnit::spInstance->addUnit(cPlayer::kCtrlLine, controller);
    slot->mpCtrlPl = controller;
    auto* camera = new uCtrlCamera(0);
    camera->setState(cUnit::StateAlive);
    sUnit::spInstance->addUnit(cPlayer::kCameraLine, camera);
    slot->mpCtrlCam = camera;
    auto* grenade = new TestGun;
    sUnit::spInstance->addUnit(13, grenade);
    grenade->mId = 0x08;
    // Every record gets fire point 2, so the choice does not depend on which record is in use.
    for (cWeaponParam& record : grenade->mTable)
        record.FirePoint = 2;
    grenade->setParamTable(grenade->mTable);
    grenade->mpHolderLink = grenade->mpHolder = player;
    const struct {
        const char* mName;
        f32 mX;
        ZeVector3 mOrigin;
    } cases[] = {{"a ceiling in the mask: halfway from the feet to the hit", 0.0f,
                  ZeVector3(100.0f / 6.0f, 50.0f, 0.0f)},
                 {"a ceiling outside the mask: over the feet", 1000.0f, ZeVector3(1000.0f, 150.0f, 0.0f)}};
    // Both cases share one scene; moving the player by 1000 in x only changes which ceiling is
    // overhead.
    for (const auto& c : cases) {
        player->setPos(ZeVector3(c.mX, 0.0f, 0.0f));
        // The joint is 50 to the side and 150 above the feet. The slanted segment meets the masked
        // ceiling at height 100, two thirds of the way up, at x = 33.3; half of that is (16.7, 50,
        // 0). Without a hit the origin keeps the feet's x and takes the joint's height, (1000,
        // 150, 0).
        player->joint(10).mWorldMat = placedAt(ZeVector3(c.mX + 50.0f, 150.0f, 0.0f));
        ZeVector3 origin;
        grenade->getAimPos(origin);
        EXPECT_TRUE(nearVec(origin, c.mOrigin, 1e-2f))
            << c.mName << ": " << origin.x << ", " << origin.y << ", " << origin.z;
    }
}
