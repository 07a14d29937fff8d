/*
 * Checks how cThinkPlayer picks a lock target, offline and online. The fixture wires a shooter, a
 * player controller, a camera controller and a cockpit into player slot 0 by hand, with a weapon
 * kept beside them, and aims along +Z. The tests place targets by distance and angle, then either
 * call a search directly or let updateLockOn or multiLockOn run it and look at the shooter, camera
 * and cockpit afterwards. Weapon parameters and score tables are the test's own, so a winner can
 * be worked out by hand.
 */
#include "CollisionTestSupport.h"
#include "FighterTestSupport.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "SbcBuilder.h"
#include "cThinkPlayer.h"
#include "cWeaponParam.h"
#include "sInfoManager.h"
#include "sVelderNetwork.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uFreeCamera.h"
#include "uIdCockpit00.h"
#include "uShellModel.h"
#include "uShellModel0B.h"
#include "uWp00.h"

#include <cmath>
#include <memory>

namespace {

// The using-declaration makes the inherited findLockOnTarget callable from the tests. It is called
// through the class name without an object, whereas the scored searches need a think instance.
class LockThink : public cThinkPlayer {
    ZE_CLASS(LockThink, cThinkPlayer)
public:
    using cThinkPlayer::findLockOnTarget;
};
ZE_CLASS_DEFINE(LockThink, cThinkPlayer, Unit)

constexpr u32 kEnemyLine = 12;

/// A network in session for the test's scope.
class LockOnNetwork : private SavedNetwork, public sVelderNetwork {
public:
    // SavedNetwork is the first base, so it is built before sVelderNetwork and destroyed after it.
    // The online flag lasts as long as the local object that sets it.
    LockOnNetwork() { mNetFlags = NetFlagOnline; }
};
constexpr f32 kRange = 3000.0f;
constexpr f32 kLockAngle = 10.0f;
constexpr u8 kLockable = 1u << 3;

// Pairs of an upper limit and the score below it. A distance of 2500 is past 1000 and 2000 but
// under 4000, so it scores 1; 1500 scores 2. The huge last limit gives far targets a row with
// score 0.
const uWeapon::ScorePair kDistanceScores[4] = {
    {1000.0f, 3.0f}, {2000.0f, 2.0f}, {4000.0f, 1.0f}, {1e9f, 0.0f}};
// The same layout in degrees off the aim: 1 degree scores 2, 8 degrees scores 1. No angle between
// two directions exceeds 180, so the last row closes the table.
const uWeapon::ScorePair kAngleScores[4] = {{5.0f, 2.0f}, {20.0f, 1.0f}, {90.0f, 0.5f}, {180.0f, 0.0f}};

/// The point at `distance` from the origin, `degrees` off +Z toward +X.
ZeVector3 at(f32 distance, f32 degrees) {
    const f32 a = degrees * 0.017453292f;
    // Height stays 0, so the distance is purely horizontal: at(1500, 3) is about (78.5, 0,
    // 1497.9).
    return ZeVector3(distance * std::sin(a), 0.0f, distance * std::cos(a));
}

/// The local player's shooter at the origin aiming along +Z through its camera controller, with enemies
/// whose models have joint 0 on the characters' line.
class ThinkLockOnTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpMain->setDelta(1.0f);
        writeModel("chara\\enemy", 1);
        mpSlot = cPlayer::activate(0);
        ASSERT_NE(mpSlot, nullptr);
        mpShooter = new TestFighter;
        mpShooter->mGroup = uCharacter::GroupHuman;
        mpShooter->mControlStatus = uCharacter::ControlPlayer;
        mpShooter->setState(cUnit::StateAlive);
        // From here the unit system holds the shooter, which is why the fixture keeps a plain
        // pointer and TearDown does not delete it.
        ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, mpShooter));
        mpControl = std::make_unique<uCtrlPlayer>();
        mpControl->mpChar = mpShooter;
        // The slot gets plain pointers to objects the fixture owns; TearDown has to clear them
        // before those objects are freed.
        mpSlot->mpCtrlPl = mpControl.get();
        mpCameraUnit = std::make_unique<uFreeCamera>();
        mpCameraUnit->setState(cUnit::StateAlive);
        mpCamera = std::make_unique<uCtrlCamera>();
        mpCamera->setState(cUnit::StateAlive);
        mpCamera->mpCam = mpCameraUnit.get();
        mpSlot->mpCtrlCam = mpCamera.get();
        mpSlot->mpCockpit = &mCockpit;
        mpThink = std::make_unique<LockThink>();

        mParam = {};
        mParam.Status = kLockable;
        mParam.Range = kRange;
        mParam.LockRange = kLockAngle;
        mpWeaponUnit = std::make_unique<uWp00>();  // off the lines: its parameters stay the test's
        mpWeapon = mpWeaponUnit.get();
        mpWeapon->setState(cUnit::StateAlive);
        // Points at the fixture's member, so a test that changes mParam after SetUp changes what
        // the weapon reports.
        mpWeapon->mpParam = &mParam;
        mpWeapon->mRange = kRange;  // the test weapon answers its own range
        mpWeapon->mpDistanceScoreTable = kDistanceScores;
        mpWeapon->mpAngleScoreTable = kAngleScores;
        mpShooter->mShootTargetPos = ZeVector3(0, 0, 1000);
        sInfoManager::spInstance->mConfig.mTmpData.mIsAutoLock = 1;
    }
    // The slot's pointers go before their owners, and the camera controller before the camera unit
    // it points to. The weapon is freed while the shooter still exists, so a test that puts it in
    // the shooter's mpWp must empty that slot itself.
    void TearDown() override {
        mpThink.reset();
        mpWeaponUnit.reset();
        mpSlot->mpCtrlPl = nullptr;
        mpSlot->mpCtrlCam = nullptr;
        mpSlot->mpCockpit = nullptr;
        mpControl.reset();
        mpCamera.reset();
        mpCameraUnit.reset();
        OmTestRig::TearDown();
    }
    /// A live enemy (or with `line` 7 another player) of the test model at `position`, updated once so that
    /// its joint is placed.
    TestFighter* enemy(const ZeVector3& position, u32 line = kEnemyLine) {
        auto* made = new TestFighter;
        made->mGroup = uCharacter::GroupHuman;
        // The line decides the side: any line but kEnemyLine makes a player-controlled fighter,
        // which the online test uses for its rival.
        made->mControlStatus = line == kEnemyLine ? uCharacter::ControlEnemy : uCharacter::ControlPlayer;
        made->mUCharFlag0 |= uCharacter::Flag0NoCull;
        made->mLife = made->mLifeMax = 100.0f;
        made->setPos(position);
        // EXPECT rather than ASSERT, because a GoogleTest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(made->loadModel("chara\\enemy"));
        EXPECT_TRUE(sUnit::spInstance->addUnit(line, made));
        frame(2);
        made->mRno0 = uCharacter::RoutineUpdate;
        made->setTrans(true);
        made->setDrawEnable(true);
        return made;
    }
    // Runs the scored search with the fixture's shooter and weapon and drops the distance and
    // joint. No angle is passed: the limit comes from the weapon's parameters.
    uCharacter* scored(f32 range, ZeVector3& point) {
        f32 distance = 0.0f;
        s32 joint = -1;
        return mpThink->findScoredTarget(mpShooter, mpWeapon, range, point, distance, joint);
    }

    cPlayer* mpSlot = nullptr;
    TestFighter* mpShooter = nullptr;
    // Alias of the object mpWeaponUnit owns; it dangles once that is reset.
    uWp00* mpWeapon = nullptr;
    cWeaponParam mParam = {};
    uIdCockpit00 mCockpit;
    std::unique_ptr<uWp00> mpWeaponUnit;
    std::unique_ptr<uFreeCamera> mpCameraUnit;
    std::unique_ptr<uCtrlCamera> mpCamera;
    std::unique_ptr<LockThink> mpThink;
};

TEST_F(ThinkLockOnTest, theRangeIsInclusiveAndOnlyTheScoredSearchesTakeTheExactLockAngle) {
    const ZeVector3 position = at(2000.0f, 10.0f);
    TestFighter* edge = enemy(position);
    // The lock angle set to the candidate's own angle from the aim.
    const f32 exact =
        std::acos(std::clamp(dot(normalize(position), ZeVector3(0, 0, 1)), -1.0f, 1.0f)) * 57.295776f;
    // The scored search reads its limit here, while the lock search takes the same value as an
    // argument, so both are tried on one edge. The clamp above keeps rounding from pushing the dot
    // product past 1, where acos gives NaN.
    mParam.LockRange = exact;
    ZeVector3 point;
    // Starts at the largest f32 so that any distance is nearer; a hit lowers it to the distance
    // found.
    f32 best = 3.4028235e38f;
    s32 joint = -1;
    EXPECT_EQ(LockThink::findLockOnTarget(mpShooter, exact, kRange, point, best, joint), nullptr)
        << "exactly at the lock angle";
    EXPECT_EQ(LockThink::findLockOnTarget(mpShooter, exact + 0.01f, 2000.0f, point, best, joint), edge)
        << "exactly at the range";
    EXPECT_NEAR(best, 2000.0f, 0.01f);
    EXPECT_EQ(joint, 0);
    EXPECT_EQ(scored(2000.0f, point), edge) << "the scored search takes both edges";
    EXPECT_EQ(scored(1999.0f, point), nullptr);
}

TEST_F(ThinkLockOnTest, theNearestOfTheLockSearchWinsAndTheScoredOneWeighsItsTables) {
    TestFighter* distant = enemy(at(2500.0f, 1.0f));
    TestFighter* close = enemy(at(1500.0f, 8.0f));
    ZeVector3 point;
    f32 best = 3.4028235e38f;
    s32 joint = -1;
    // Distance alone decides here: 1500 beats 2500 although the close enemy is 8 degrees off the
    // aim and the other 1.
    EXPECT_EQ(LockThink::findLockOnTarget(mpShooter, kLockAngle, kRange, point, best, joint), close);
    // Scores: the far one 1 + 2, the near one 2 + 1; equal scores keep the earlier unit.
    EXPECT_EQ(scored(kRange, point), distant);
    // Breaks the tie: the close enemy now has 2 + 1 + 1 = 4 against 3.
    mpCamera->mpFireUnit = close;
    EXPECT_EQ(scored(kRange, point), close) << "the camera's own unit gets 1.0 more";
    // The distant enemy cannot step in, because best still holds 1500 from the first search and
    // 2500 is not nearer.
    EXPECT_EQ(LockThink::findLockOnTarget(mpShooter, kLockAngle, kRange, point, best, joint), nullptr)
        << "the lock search leaves the camera's own unit out";
}

TEST_F(ThinkLockOnTest, aScoredCandidateBehindAWallStillWinsWithOne) {
    SbcBuilder builder;
    builder.addPart();
    // The quad crosses the line from the shooter to the enemy at z = 1000, halfway to the target
    // at 2000.
    builder.addQuad({-500, -100, 1000}, {-500, 500, 1000}, {500, 500, 1000}, {500, -100, 1000}, 0x1000);
    MeshRef mesh = loadMesh(builder);
    ASSERT_NE(mpMain->getCollision()->addList(mesh.get(), 1, false), nullptr);
    TestFighter* hidden = enemy(at(2000.0f, 0.0f));
    ZeVector3 point;
    EXPECT_EQ(scored(kRange, point), hidden);
    // Emptied while the local mesh is still alive, since the list was made from it.
    mpMain->getCollision()->clearLists();
}

TEST_F(ThinkLockOnTest, theAutomaticLockTakesTheShootTargetUnlessZoomedTwice) {
    TestFighter* target = enemy(at(1500.0f, 3.0f));
    mpShooter->mpWp[0] = mpWeapon;
    const struct {
        const char* mName;
        u8 mZoom;
        u8 mOption;
        bool mLocks;
    } kCases[] = {{"zoom 1", 1, 1, true}, {"zoom 2", 2, 1, false}, {"the option off", 0, 0, false}};
    // The lock target is not reset between rows, so the null expected after the first row also
    // shows that updateLockOn drops an earlier lock.
    for (const auto& row : kCases) {
        mpWeapon->mZoomLevel = row.mZoom;
        sInfoManager::spInstance->mConfig.mTmpData.mIsAutoLock = row.mOption;
        mpShooter->mShotReq = 1;
        // A successful lock moves this point onto the target, so the aim has to be put back for
        // the next row.
        mpShooter->mShootTargetPos = ZeVector3(0, 0, 1000);
        mCockpit.mIsAimReq = 0;
        mpThink->updateLockOn(mpShooter);
        EXPECT_EQ(mpShooter->mpLockTarget, row.mLocks ? target : nullptr) << row.mName;
        EXPECT_EQ(mCockpit.mIsAimReq, row.mLocks ? 1 : 0) << row.mName;
        if (row.mLocks) {
            EXPECT_TRUE(nearVec(mpShooter->mShootTargetPos, target->getPos(), 1e-3f)) << row.mName;
        }
    }
    mpShooter->mShotReq = 0;
    // Set beforehand so that the null below can come only from updateLockOn clearing it.
    mpShooter->mpLockTarget = target;
    sInfoManager::spInstance->mConfig.mTmpData.mIsAutoLock = 1;
    mpWeapon->mZoomLevel = 0;
    mpThink->updateLockOn(mpShooter);
    EXPECT_EQ(mpShooter->mpLockTarget, nullptr) << "no shot request: nothing searched";
    // The shooter outlives the weapon in TearDown and must not keep a pointer to it.
    mpShooter->mpWp[0] = nullptr;
}

TEST_F(ThinkLockOnTest, aMechsTwoRequestedWeaponsLockWithTheLongerRangeAndSlotZeroOnATie) {
    TestFighter* target = enemy(at(1500.0f, 3.0f));
    // The slot-1 weapon is zoomed twice: when it wins, the automatic lock does not search.
    uWp00 second;
    second.setState(cUnit::StateAlive);
    second.mpParam = &mParam;
    second.mpDistanceScoreTable = kDistanceScores;
    second.mpAngleScoreTable = kAngleScores;
    second.mZoomLevel = 2;
    mpShooter->mGroup = uCharacter::GroupMech;
    mpShooter->mpWp[0] = mpWeapon;
    mpShooter->mpWp[1] = &second;
    // Bit n of mShotReq requests slot n. A missing lock tells that the zoomed slot 1 was chosen:
    // 3001 beats 3000, and with request 0x2 it is used even at 2999, because slot 0 does not
    // compete.
    const struct {
        const char* mName;
        f32 mSecondRange;
        u8 mShotReq;
        bool mLocks;
    } kCases[] = {{"equal ranges", kRange, 0x3, true},
                  {"slot 1 reaches farther", kRange + 1.0f, 0x3, false},
                  {"only slot 1 requested", kRange - 1.0f, 0x2, false}};
    for (const auto& row : kCases) {
        second.mRange = row.mSecondRange;
        mpShooter->mShotReq = row.mShotReq;
        mpShooter->mpLockTarget = nullptr;
        mpShooter->mShootTargetPos = ZeVector3(0, 0, 1000);
        mpThink->updateLockOn(mpShooter);
        EXPECT_EQ(mpShooter->mpLockTarget, row.mLocks ? target : nullptr) << row.mName;
    }
    mpShooter->mShotReq = 0;
    // The second weapon is a local of this test, so its slot must be empty before the scope ends.
    mpShooter->mpWp[0] = mpShooter->mpWp[1] = nullptr;
    mpShooter->mGroup = uCharacter::GroupHuman;
}

TEST_F(ThinkLockOnTest, aGrenadeAimWithoutTheGrenadeLeavesTheCameraAlone) {
    // Recognisable values, so that any write by calcShootTarget would show.
    mpCamera->mSightPos = ZeVector3(1, 2, 3);
    mpCamera->mFirePos = ZeVector3(7, 7, 7);
    mpCamera->mFireRange = 123.0f;
    mpShooter->mMomentFlag |= 1u << 23;
    mpShooter->mpWp[1] = mpWeapon;  // not the grenade
    ZeVector3 target;
    mpThink->calcShootTarget(target, mpShooter);
    EXPECT_TRUE(target == mpCamera->mSightPos);
    EXPECT_TRUE(mpCamera->mFirePos == ZeVector3(7, 7, 7));
    EXPECT_EQ(mpCamera->mFireRange, 123.0f);
    // Without the bit the same call does write the fire range, replacing 123, which shows that the
    // earlier result came from the grenade branch.
    mpShooter->mMomentFlag &= ~(1u << 23);
    mpThink->calcShootTarget(target, mpShooter);
    EXPECT_EQ(mpCamera->mFireRange, cThinkPlayer::kDefaultFireRange) << "slot 0 is empty";
    mpShooter->mpWp[1] = nullptr;
}

TEST_F(ThinkLockOnTest, onlineTheOtherPlayersAndTheHomingShellsAreScoredTheShellsWithFifteenMore) {
    LockOnNetwork network;
    TestFighter* rival = enemy(at(1500.0f, 1.0f), kPlayerLine);
    enemy(at(1000.0f, 1.0f));  // an enemy on the characters' line does not count online
    mpShooter->mpWp[0] = mpWeapon;
    // The rival scores 2 + 2 = 4; the enemy left out is nearer, at 1000 against 1500.
    mpThink->multiLockOn(mpShooter, mpWeapon, kRange);
    EXPECT_EQ(mpShooter->mpLockTarget, rival);

    auto* shell = new uShellModel0B;
    ASSERT_TRUE(sUnit::spInstance->addUnit(kShellLine, shell));
    shell->setPos(at(2500.0f, 1.0f));
    shell->mRno0 = uCharacter::RoutineUpdate;
    ZeVector3 point;
    f32 distance = 0.0f;
    s32 joint = -1;
    EXPECT_EQ(mpThink->findScoredTargetOnline(mpShooter, mpWeapon, kRange, point, distance, joint), shell)
        << "1 + 2 + 15 beats 2 + 2";
    EXPECT_EQ(joint, 0) << "a shell without joint 10";
    EXPECT_TRUE(nearVec(point, shell->getPos(), 1e-3f));
    // A dying shell is no longer a candidate, so the rival wins again although the shell is still
    // in its line.
    shell->mRno0 = uCharacter::RoutineDie;
    // Reset because the shell's search wrote 0; otherwise an untouched joint could not be told
    // from a written one.
    joint = -1;
    EXPECT_EQ(mpThink->findScoredTargetOnline(mpShooter, mpWeapon, kRange, point, distance, joint), rival);
    EXPECT_EQ(joint, -1) << "the players' pass leaves the joint";
    mpShooter->mpWp[0] = nullptr;
}

}  // namespace
