/*
 * Runs weapons through single shots, sustained shots and idle updates, and checks the sounds,
 * effects, volumes and positions they produce. The base fixture writes the asset files, puts a
 * soldier and a weapon on the object line and steps frames until the weapon is alive and equipped.
 * Tests then set fields directly, call a weapon method and compare what takeSounds and takeEffects
 * gathered since their last call, so leftovers must be drained before the step under test. The
 * local player's slot, the sound and unit singletons and the online and water settings outlive a
 * table case, which is why the loops clean up at their end. The two laser rifle tests build the
 * weapon on the stack instead and drive it by hand.
 */
#include "FighterTestSupport.h"
#include "GameAreaSupport.h"
#include "ModelJointSupport.h"
#include "MotionBuilder.h"
#include "OmTestRig.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uWp00.h"
#include "uWp02.h"
#include "uWp03.h"
#include "uWp04.h"
#include "uWp0F.h"
#include "uWp41.h"
#include "uWp42.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// An index, not a count: the soldier model is written with kEyeJoint + 1 = 11 joints so that joint
// 10 exists. At kJointStep per joint it stands 100 above joint 0.
constexpr u32 kEyeJoint = 10;
constexpr f32 kJointStep = 10.0f;        // the rig's chain models: each joint this far above the one before
const u8 kWeaponRigJointTable[16] = {};  // every weapon slot on joint 0
constexpr u32 kMuzzleLine = 18;          // the line muzzle effects spawn on

}  // namespace

/// A rifle bound from the files the rig writes at its class's paths, held by the local player's soldier,
/// whose model has the eye joint, with the player's camera.
class WeaponRigTest : public OmTestRig {
protected:
    // The files have to be on disk before a test creates a weapon, because the weapon binds them
    // by path during its first frames. Subclasses call this first and then add their own weapon's
    // files.
    void SetUp() override {
        OmTestRig::SetUp();
        // One time unit per frame, so the tests can reason in whole frames.
        mpMain->setDelta(1.0f);
        writeModel("model\\wp\\wp02\\wp02", 3);
        writeMotion("motion\\wp\\wp02\\wp02");
        writeCollision("collision\\wp\\wp02\\wp02");
        // The returned bank is kept because the tests identify a sound by its bank pointer plus
        // its number.
        mpBank = writeSound("WP\\WP_0200\\WP_0200", 40);
        writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 8);
        for (const char* model : {"model\\om\\om8201\\om8201", "model\\om\\om8206\\om8206",
                                  "model\\om\\om8202\\om8202", "model\\sh\\sh17\\sh17"})
            writeModel(model, 1);
        // The rifle's effects, then its bullet's.
        writeEffects({0x0200003F, 0x02000064, 0x05000199, 0x050000FF, 0x00000012, 0x0B000004, 0x03000019,
                      0x040000CD, 0x040000CE, 0x040000CF, 0x040000D0, 0x040000F2, 0x0000011A, 0x03000044,
                      0x0400014E, 0x0400014F});
        writeModel("chara\\soldier", kEyeJoint + 1);
    }
    void TearDown() override {
        // The slot holds plain pointers to the control and the camera. They are cleared before the
        // two owners below are reset; otherwise the slot would point at destroyed objects.
        if (cPlayer* slot = cPlayer::getLocal()) {
            slot->mpCtrlPl = nullptr;
            slot->mpCtrlCam = nullptr;
        }
        // Both go before the base class takes the rig down.
        mpControl.reset();
        mpCamera.reset();
        OmTestRig::TearDown();
    }

    /// The soldier of `control` status at `position` (the local player's for status 1), holding a bound
    /// rifle in slot 0 past its equip step.
    uWp02* heldRifle(u8 control, const ZeVector3& position) {
        // The upper half of the id carries the weapon's number: 0x0402 makes a uWp02, and the
        // other tests pass 0x0403 for uWp03 and 0x0441 for uWp41.
        return zeCast<uWp02>(heldWeapon(0x04020000, control, position));
    }
    /// The same with the weapon of class `id`.
    uWeapon* heldWeapon(u32 id, u8 control, const ZeVector3& position) {
        // After addUnit the soldier lives on the unit line. Tests remove it with kill() and a few
        // frames, never with delete.
        auto* soldier = new TestFighter;
        soldier->mGroup = uCharacter::GroupHuman;
        soldier->mControlStatus = control;
        soldier->mUCharFlag0 |= uCharacter::Flag0NoCull;
        soldier->setState(cUnit::StateAlive);
        soldier->setPos(position);
        soldier->mpWepJointTable = kWeaponRigJointTable;
        EXPECT_TRUE(soldier->loadModel("chara\\soldier"));
        EXPECT_TRUE(sUnit::spInstance->addUnit(kObjectLine, soldier));
        // An enemy gets neither the local slot nor a camera, and that difference is what the tests
        // on sounds by control status rely on.
        if (control == uCharacter::ControlPlayer) {
            makeLocal(soldier);
            // In a loop over cases this destroys the camera of the previous case, so the slot is
            // pointed at the new one straight away.
            mpCamera = std::make_unique<uCtrlCamera>();
            mpCamera->setState(cUnit::StateAlive);
            if (cPlayer* slot = cPlayer::getLocal())
                slot->mpCtrlCam = mpCamera.get();
        }
        soldier->mEnergy = 100.0f;
        auto* rifle = zeCast<uWeapon>(uCharacter::createByClassId(id));
        EXPECT_NE(rifle, nullptr);
        rifle->mUCharFlag0 |= uCharacter::Flag0NoCull;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kObjectLine, rifle));
        // Binding happens while frames run, so the weapon is not alive right after addUnit. It is
        // equipped once the state check below has seen it alive.
        frame(2);
        EXPECT_EQ(rifle->getState(), cUnit::StateAlive) << "the weapon bound its files";
        soldier->equipWeapon(rifle, 0);
        frame();
        // A target far along +z gives shots a defined direction, whatever the soldier's position.
        rifle->mTargetPos = position + ZeVector3(0.0f, 0.0f, 10000.0f);
        // Throws away what binding and equipping played, so the caller's first takeSounds returns
        // just the sounds of its own step.
        takeSounds();
        return rifle;
    }

    // Bank that the sound checks compare with. The energy gun and vulcan fixtures overwrite the
    // rifle's bank with their own after the base SetUp, so calling that SetUp later would undo
    // their choice.
    rSoundRequest* mpBank = nullptr;
    // Owned here, while the local player's slot has a plain pointer to it. Resetting or replacing
    // it means updating the slot as well.
    std::unique_ptr<uCtrlCamera> mpCamera;
};

// Zoom is varied for both control statuses: the local player's sound changes from 34 to 30 with
// it, while the enemy's stays 0, so zoom alone does not choose the sound.
TEST_F(WeaponRigTest, theRifleShotSoundFollowsTheZoomForTheLocalPlayerOnly) {
    const struct {
        const char* mName;
        u8 mControl;
        u8 mZoomLevel;
        s32 mSound;
    } cases[] = {{"the local player zoomed", uCharacter::ControlPlayer, 1, 30},
                 {"the local player", uCharacter::ControlPlayer, 0, 34},
                 {"an enemy zoomed", uCharacter::ControlEnemy, 1, 0},
                 {"an enemy", uCharacter::ControlEnemy, 0, 0}};
    for (const auto& c : cases) {
        uWp02* rifle = heldRifle(c.mControl, ZeVector3());
        rifle->mZoomLevel = c.mZoomLevel;
        rifle->fire();
        // The whole list is compared, so a second sound or one from another bank fails the case as
        // well.
        const std::vector<std::pair<const cResource*, s32>> expected = {{mpBank, c.mSound}};
        EXPECT_EQ(takeSounds(), expected) << c.mName;
        auto* soldier = zeCast<uCharacter>(rifle->getParent());
        ASSERT_NE(soldier, nullptr);
        // The soldier must be gone before the next case builds another one. Two frames let the
        // kill take effect, and the effects left over are then discarded.
        soldier->kill();
        frame(2);
        takeEffects();
        // The next case may be an enemy's, and it must not run with the previous player's control
        // still in the slot.
        if (cPlayer* slot = cPlayer::getLocal())
            slot->mpCtrlPl = nullptr;
    }
}

// Checks the eye origin first, then takes away its conditions one at a time, a normal view and the
// player's camera, and expects the muzzle position after each.
TEST_F(WeaponRigTest, firePointTwoStartsTheShotAtTheLocalPlayersEyeJoint) {
    const ZeVector3 position(100.0f, 0.0f, 50.0f);
    uWp02* rifle = heldRifle(uCharacter::ControlPlayer, position);
    // The fire point comes from the weapon's parameters. With another value the eye checks below
    // would say nothing about this rule.
    ASSERT_EQ(rifle->mpParam->FirePoint, 2);
    auto* soldier = zeCast<uCharacter>(rifle->getParent());
    ASSERT_NE(soldier, nullptr);
    const uModel::Joint* eye = soldier->getJoint(kEyeJoint);
    ASSERT_NE(eye, nullptr);
    const ZeVector3 eyePos = eye->mWorldMat.translation();
    // Confirms the rig itself before the rifle is judged: joint 10 at 10 per joint puts the eye at
    // (100, 100, 50) for a soldier at (100, 0, 50).
    EXPECT_TRUE(nearVec(eyePos, position + ZeVector3(0.0f, kJointStep * kEyeJoint, 0.0f), 1e-3f));
    ZeVector3 origin;
    rifle->getAimPos(origin);
    EXPECT_TRUE(nearVec(origin, eyePos, 1e-4f));
    // getAimPos also leaves its result in mAimPos, and that copy is checked against the eye with
    // zero tolerance.
    EXPECT_TRUE(nearVec(rifle->mAimPos, eyePos, 0.0f));
    ZeVector3 muzzle;
    rifle->getMuzzlePos(muzzle);
    mpCamera->mIsWideView = true;
    rifle->getAimPos(origin);
    EXPECT_TRUE(nearVec(origin, muzzle, 1e-4f)) << "the wide view shoots from the muzzle";
    // The wide view is switched off again so that the missing camera is the one remaining reason
    // for the muzzle origin below.
    mpCamera->mIsWideView = false;
    cPlayer::getLocal()->mpCtrlCam = nullptr;
    rifle->getAimPos(origin);
    EXPECT_TRUE(nearVec(origin, muzzle, 1e-4f)) << "without the player's camera";
}

// The origin has three possible sources: the feet with the eye's height, the eye joint itself, or
// the muzzle. The soldier is made to lean so that the first two are different points.
TEST_F(WeaponRigTest, aGrenadeStartsOverTheCharacterAtItsEyeHeightUnlessItsStatusOrKindSaysOtherwise) {
    const ZeVector3 position(100.0f, 0.0f, 50.0f);
    uWp02* rifle = heldRifle(uCharacter::ControlPlayer, position);
    auto* soldier = zeCast<uCharacter>(rifle->getParent());
    ASSERT_NE(soldier, nullptr);
    ZeMatrix lean;
    // A lean of 45 degrees about z. The eye, 100 up the chain, ends about 70.7 sideways and 70.7
    // high; upright, "over the feet at eye height" and "the eye" would be the same point and the
    // first two cases could not be told apart.
    lean.setRotationXYZ(ZeVector3(0.0f, 0.0f, 0.7853982f));
    soldier->setQuat(matrixToQuat(lean));
    // The joint matrices are read only after a frame has applied the new rotation.
    frame();
    const ZeVector3 eye = soldier->getJoint(kEyeJoint)->mWorldMat.translation();
    ASSERT_GT(std::fabs(eye.x - position.x), 10.0f) << "the leaning soldier's eye is not above its feet";
    ZeVector3 muzzle;
    // Taken before mId changes, as the reference for the last case.
    rifle->getMuzzlePos(muzzle);
    rifle->mId = 0x08;  // the rule is the hand grenade's weapon number's
    const struct {
        const char* mName;
        u8 mKind;
        u32 mStatus;
        ZeVector3 mOrigin;
    } cases[] = {{"over the feet at the eye's height", 0, 0, ZeVector3(position.x, eye.y, position.z)},
                 {"status bit 9: the eye", 0, 1u << 9, eye},
                 {"kind 7: the muzzle", 7, 0, muzzle}};
    for (const auto& c : cases) {
        rifle->mKind = c.mKind;
        // Bit 9 is cleared before the case's own bits go in. Without that, the second case's bit
        // would still be set when kind 7 is tested.
        soldier->mStatus = (soldier->mStatus & ~(1u << 9)) | c.mStatus;
        ZeVector3 origin;
        rifle->getAimPos(origin);
        EXPECT_TRUE(nearVec(origin, c.mOrigin, 1e-3f)) << c.mName;
    }
    // The rifle gets its own number back before teardown deals with it.
    rifle->mId = 0x02;
}

/// The energy gun's files besides the rifle's.
class EnergyGunRigTest : public WeaponRigTest {
protected:
    void SetUp() override {
        WeaponRigTest::SetUp();
        writeModel("model\\wp\\wp03\\wp03", 2);
        writeCollision("collision\\wp\\wp03\\wp03");
        // Replaces the rifle's bank that the base SetUp stored, so takeGunSounds filters on this
        // gun's bank.
        mpBank = writeSound("WP\\WP_0300\\WP_0300", 16);
        writeSound("WP\\WP_0600\\WP_0600", 16);
        writeSound("SH\\SH_0403\\SH_0403", 8);
        writeEffects({0x02000040, 0x02000008, 0x02000041, 0x02000042, 0x02000043, 0x0500019A, 0x0300001B,
                      0x040000E1, 0x0B00001A, 0x0400010F, 0x0300001C, 0x040000E2, 0x0B00001B, 0x04000110});
    }
    /// The sound numbers of the gun's bank that started since the last call.
    std::vector<s32> takeGunSounds() {
        // takeSounds empties the complete record, so sounds of other banks are dropped here and
        // cannot be asked for afterwards.
        std::vector<s32> numbers;
        for (const auto& [bank, number] : takeSounds())
            if (bank == mpBank)
                numbers.push_back(number);
        return numbers;
    }
    // Effects are recorded by file name, so the id is turned into its name before counting.
    static long countEffect(const std::vector<std::string>& files, u32 id) {
        return long(std::count(files.begin(), files.end(), effectFile(id)));
    }
};

// Level 1 expects effect 0x2000042 with sound 0, level 2 expects 0x2000043 with sound 1. The other
// level's effect is counted too, to show that the level selects one effect and does not add a
// second.
TEST_F(EnergyGunRigTest, theChargeLevelPicksTheBoltsMuzzleEffectAndSound) {
    const struct {
        u8 mLevel;
        u32 mEffect, mOther;
        s32 mSound;
    } cases[] = {{1, 0x2000042, 0x2000043, 0}, {2, 0x2000043, 0x2000042, 1}};
    for (const auto& c : cases) {
        auto* gun = zeCast<uWp03>(heldWeapon(0x04030000, uCharacter::ControlPlayer, ZeVector3()));
        ASSERT_NE(gun, nullptr);
        // Equipping may already have left effects on the muzzle line, and they would distort the
        // counts below.
        takeEffects(kMuzzleLine);
        gun->mChargeLevel = c.mLevel;
        gun->fire();
        EXPECT_EQ(takeGunSounds(), std::vector<s32>{c.mSound}) << "level " << int(c.mLevel);
        // The shot's sound is read right after fire(), its effects one frame later.
        frame();
        const std::vector<std::string> effects = takeEffects(kMuzzleLine);
        EXPECT_EQ(countEffect(effects, c.mEffect), 1) << "level " << int(c.mLevel);
        EXPECT_EQ(countEffect(effects, c.mOther), 0) << "level " << int(c.mLevel);
        zeCast<uCharacter>(gun->getParent())->kill();
        frame(2);
        takeEffects(kMuzzleLine);
        if (cPlayer* slot = cPlayer::getLocal())
            slot->mpCtrlPl = nullptr;
    }
}

// Starts a charge, holds it for 120 updates and adds up everything that starts on the way, so an
// effect or sound that repeats while the charge is held shows up as a wrong total.
TEST_F(EnergyGunRigTest, aHeldChargeShowsTheFullChargeEffectOnce) {
    auto* gun = zeCast<uWp03>(heldWeapon(0x04030000, uCharacter::ControlPlayer, ZeVector3()));
    ASSERT_NE(gun, nullptr);
    takeEffects(kMuzzleLine);
    gun->beginSustainedShot();
    EXPECT_EQ(takeGunSounds(), std::vector<s32>{10});
    gun->mShotReadyReq = true;
    long full = 0;
    std::vector<s32> sounds;
    // Both records are drained inside the loop, which keeps the sounds in the order they started.
    // No frame() runs here, so the charge advances through updateSustainedShot alone.
    for (u32 i = 0; i < 120; ++i) {
        gun->updateSustainedShot();
        full += countEffect(takeEffects(kMuzzleLine), uWp03::kFullChargeEffect);
        for (s32 n : takeGunSounds())
            sounds.push_back(n);
    }
    EXPECT_EQ(full, 1);
    // Order and number both matter: 11, then 12, and neither again during the rest of the hold.
    EXPECT_EQ(sounds, (std::vector<s32>{11, 12}));
    EXPECT_EQ(gun->mChargeLevel, 2);
}

/// The vulcan's files besides the rifle's.
class VulcanRigTest : public WeaponRigTest {
protected:
    void SetUp() override {
        WeaponRigTest::SetUp();
        // The joint map test depends on this count: it fills entries 0 to 13 and uses 20 as a
        // number beyond them.
        writeModel("model\\wp\\wp41\\wp41", 14);
        writeCollision("collision\\wp\\wp41\\wp41");
        mpBank = writeSound("WP\\WP_4100\\WP_4100", 24);
        writeEffects({0x02000005, 0x02000006, 0x0200006F, 0x05000159, 0x0300001A, 0x040000C4, 0x040000C5,
                      0x040000C6, 0x040000C7, 0x040000F3, 0x03000045, 0x04000152, 0x04000153});
    }
    /// A soldier's vulcan whose barrels turn at full speed with the interval run out.
    uWp41* spinningVulcan() {
        auto* gun = zeCast<uWp41>(heldWeapon(0x04410000, uCharacter::ControlPlayer, ZeVector3()));
        EXPECT_NE(gun, nullptr);
        if (!gun)
            return nullptr;
        // fire() is what sets the barrels turning. Speed and interval are then written directly,
        // which skips the run-up and puts each test at the same starting point.
        gun->fire();
        EXPECT_EQ(gun->mIsSpin, 1);
        gun->mSpinSpeed = uWp41::kCyclingSpeed;
        gun->mShootInterval = 0.0f;
        // Removes the sounds of the shot and the spin start, so tests count only what follows.
        takeSounds();
        return gun;
    }
    /// How often sound `number` of the gun's bank started since the last call.
    long takeGunSound(s32 number) {
        // Sounds with another number or from another bank are discarded along with the counted
        // ones, so two numbers cannot be counted with two calls in a row.
        long count = 0;
        for (const auto& [bank, no] : takeSounds())
            count += bank == mpBank && no == number;
        return count;
    }
    void dropSoldier(uWeapon* gun) {
        // The gun may have no soldier as its parent, in which case there is nobody to kill and the
        // rest of the clean-up still runs.
        if (auto* soldier = zeCast<uCharacter>(gun->getParent()))
            soldier->kill();
        frame(2);
        // Effects are spread over more than one unit line, so the default line and the muzzle line
        // are drained separately.
        takeEffects();
        takeEffects(kMuzzleLine);
        if (cPlayer* slot = cPlayer::getLocal())
            slot->mpCtrlPl = nullptr;
    }
};

// Lets the idle gun run down frame by frame and counts sound 2 over the whole way, then for 30
// more frames after the barrels have stopped.
TEST_F(VulcanRigTest, theSpinDownSoundPlaysOnceBelowTwoThousand) {
    uWp41* gun = spinningVulcan();
    ASSERT_NE(gun, nullptr);
    long spinDown = 0;
    u32 frames = 0;
    // Starting at 2048 and losing 10 a frame, the speed is 2008 after four frames and 1998 after
    // five, the first value below two thousand. The cap of 60 ends the loop if the spin never
    // stops.
    for (; frames < 60 && gun->mIsSpin; ++frames) {
        frame();
        spinDown += takeGunSound(2);
    }
    EXPECT_EQ(gun->mIsSpin, 0);
    EXPECT_EQ(spinDown, 1);
    EXPECT_LT(gun->mSpinSpeed, uWp41::kSpinDownSpeed);
    EXPECT_GE(frames, 4u) << "2048 runs down by 10 a frame";
    for (u32 i = 0; i < 30; ++i) {
        frame();
        spinDown += takeGunSound(2);
    }
    EXPECT_EQ(spinDown, 1) << "once only";
    dropSoldier(gun);
}

// Runs four ways of stopping the barrels through the same check. Each is called twice: the first
// call clears mIsSpin and plays sound 2, the second finds the gun still and must stay silent.
TEST_F(VulcanRigTest, reloadDropEquipAndLossOfControlPlayTheSpinDownSound) {
    const struct {
        const char* mpName;
        void (*mpStop)(uWp41&);
    } cases[] = {{"reload", [](uWp41& g) { g.playReloadSound(); }},
                 {"drop", [](uWp41& g) { g.onDrop(); }},
                 {"equip", [](uWp41& g) { g.onEquip(); }},
                 {"loss of control", [](uWp41& g) {
                      // Losing control is not an event of its own. The status changes, and the
                      // next idle update reacts to it.
                      g.mControlStatus = uCharacter::ControlNone;
                      g.updateHeldIdle();
                  }}};
    for (const auto& c : cases) {
        uWp41* gun = spinningVulcan();
        ASSERT_NE(gun, nullptr);
        c.mpStop(*gun);
        EXPECT_EQ(gun->mIsSpin, 0) << c.mpName;
        EXPECT_EQ(takeGunSound(2), 1) << c.mpName;
        c.mpStop(*gun);
        EXPECT_EQ(takeGunSound(2), 0) << c.mpName << ": a still gun is quiet";
        // Undoes the status that the loss of control case cleared, so the gun is cleaned up in the
        // same state in all four cases.
        gun->mControlStatus = uCharacter::ControlPlayer;
        dropSoldier(gun);
    }
}

// What counts is whether the joint table has an entry for the muzzle number, not whether the
// number is below the joint count. Number 20 on a 14-joint model plays the sound because entry 20
// leads to joint 8; number 8 without an entry is silent although the model has a joint 8.
TEST_F(VulcanRigTest, theSpinSoundPlaysOnlyWhenTheModelHasTheMuzzleJointsNumber) {
    // The rig's vulcan has 14 joints; the table names one of them by the muzzle number, or none.
    const struct {
        const char* mName;
        s16 mMuzzle;
        u8 mEntry;
        long mStarts;
    } cases[] = {
        {"numbered past the joint count", 20, 8, 1},
        {"numbered as its entry", 8, 8, 1},
        {"not in the table", 8, uModel::kNoJoint, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // Static storage keeps the table valid for longer than the gun it is set on. It is
        // refilled from scratch for each case.
        static u8 map[256];
        for (u32 i = 0; i < 256; ++i)
            map[i] = i < 14 && i != 8 ? u8(i) : uModel::kNoJoint;
        map[c.mMuzzle] = c.mEntry;
        uWp41* gun = spinningVulcan();
        ASSERT_NE(gun, nullptr);
        setModelJointMap(*gun, map);
        gun->mMuzzleJntNo = c.mMuzzle;
        // spinningVulcan left the interval at 0; the spin sound is checked while an interval is
        // still running.
        gun->mShootInterval = 3.0f;
        gun->updateHeldIdle();
        EXPECT_EQ(takeGunSound(0), c.mStarts);
        // Stopped by hand, so the frames in dropSoldier have no spinning gun to run down.
        gun->mIsSpin = 0;
        dropSoldier(gun);
    }
}

// Puts two guns on one mech and reads the volume of the voices directly, since takeSounds reports
// bank and number but no level.
TEST_F(VulcanRigTest, twoVulcansSpinningOnOneMechPlayTheirSpinSoundAtSevenTenths) {
    auto* mech = new TestFighter;
    mech->mGroup = uCharacter::GroupMech;
    mech->mControlStatus = uCharacter::ControlEnemy;
    mech->mUCharFlag0 |= uCharacter::Flag0NoCull;
    mech->setState(cUnit::StateAlive);
    mech->mpWepJointTable = kWeaponRigJointTable;
    ASSERT_TRUE(mech->loadModel("chara\\soldier"));
    ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, mech));
    uWp41* guns[2] = {};
    for (uWp41*& gun : guns) {
        gun = zeCast<uWp41>(uCharacter::createByClassId(0x04410000));
        ASSERT_NE(gun, nullptr);
        gun->mUCharFlag0 |= uCharacter::Flag0NoCull;
        ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, gun));
    }
    frame(2);
    // Both guns are equipped before the next frame, so that frame already sees the complete pair.
    for (u32 slot = 0; slot < 2; ++slot) {
        ASSERT_EQ(guns[slot]->getState(), cUnit::StateAlive);
        mech->equipWeapon(guns[slot], slot);
    }
    frame();
    takeSounds();
    // The level of each voice of the spin sound (0) that `gun` started.
    const auto spinLevels = [this](const uWp41* gun) {
        sVelderSound& sound = *sVelderSound::spInstance;
        // Voices are inspected after move() has processed the pending requests. The stop and
        // second move() at the end leave no voice behind for the next call to pick up.
        sound.move();
        std::vector<s32> levels;
        const sSoundN& voices = *sound.getSoundN();
        for (u32 v = 0; v < voices.getSeVoiceNum(); ++v) {
            const sSoundN::Voice& voice = voices.getSeVoice(v);
            // Both guns share one bank and one sound number, so the owner is what tells their
            // voices apart.
            if (voice.isAlive() && voice.mpRequest == mpBank && voice.mRequestNo == 0 && voice.mpOwner == gun)
                levels.push_back(voice.mVolume);
        }
        sound.stopAllSe();
        sound.move();
        return levels;
    };
    const struct {
        const char* mName;
        u8 mOtherSpin;
        s32 mLevel;
    } cases[] = {{"the other gun still", 0, 127}, {"both spinning", 1, s32(127 * uWp41::kPairVolume)}};
    for (const auto& c : cases) {
        // Each gun takes its turn as the one that plays, so the lower level is shown for both
        // slots and not just for the second gun.
        for (u32 slot = 0; slot < 2; ++slot) {
            SCOPED_TRACE(testing::Message() << c.mName << ", slot " << slot);
            uWp41& gun = *guns[slot];
            uWp41& other = *guns[1 - slot];
            EXPECT_EQ(gun.mOwnerKind, uWeapon::OwnerMech);
            // Hand types run opposite to the slots: slot 0 has hand type 1 and slot 1 has hand
            // type 0.
            EXPECT_EQ(gun.mHandType, slot == 0 ? 1u : 0u);
            gun.mIsSpin = 1;
            // The other gun is marked as spinning but not updated, so it influences the level
            // without starting a voice itself.
            other.mIsSpin = c.mOtherSpin;
            gun.mShootInterval = 3.0f;
            gun.updateHeldIdle();
            EXPECT_EQ(spinLevels(&gun), std::vector<s32>{c.mLevel});
        }
    }
    // Neither gun should still be spinning during the frames that remove the mech.
    for (uWp41* gun : guns)
        gun->mIsSpin = 0;
    mech->kill();
    frame(2);
    takeEffects();
    takeEffects(kMuzzleLine);
}

// Drains the sounds after each stage of a sustained shot, which ties a sound to the very call that
// started it. The loop sound is 0 or 1 and the end sound 2 or 3, with the lower of each pair for
// the local player.
TEST_F(WeaponRigTest, theBurnersShotIsSilentAndOnlyItsFlameLoopAndEndSoundByTheParentsKind) {
    writeModel("model\\wp\\Wp0F\\Wp0F", 2);
    writeMotion("motion\\wp\\Wp0F\\Wp0f");
    writeCollision("collision\\wp\\Wp0F\\Wp0f");
    rSoundRequest* bank = writeSound("WP\\WP_0F00\\WP_0F00", 16);
    writeEffects({0x0200003F, 0x02000064, 0x05000199, 0x060000FB, 0x0B000024, 0x0B000025});
    const struct {
        const char* mName;
        u8 mControl;
        s32 mLoop, mEnd;
    } cases[] = {{"the local player", uCharacter::ControlPlayer, 0, 2},
                 {"an enemy", uCharacter::ControlEnemy, 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto* burner = zeCast<uWp0F>(heldWeapon(0x040F0000, c.mControl, ZeVector3()));
        ASSERT_NE(burner, nullptr);
        burner->fire();
        // The list covers all banks, so a shot sound taken from a shared bank would fail here too.
        EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{})) << "no shot sound";
        burner->beginSustainedShot();
        burner->updateSustainedShot();
        EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{})) << "step 0 only moves on";
        // The loop starts on the second update; the first one leaves the initial step without
        // playing anything.
        burner->updateSustainedShot();
        EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{{bank, c.mLoop}}))
            << "the loop";
        burner->finishSustainedShot();
        EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{{bank, c.mEnd}})) << "the end";
        zeCast<uCharacter>(burner->getParent())->kill();
        frame(2);
        takeEffects();
        takeEffects(kMuzzleLine);
        if (cPlayer* slot = cPlayer::getLocal())
            slot->mpCtrlPl = nullptr;
    }
}

/// The anchor's files besides the rifle's, and a floor whose triangles carry materials.
class AnchorRigTest : public WeaponRigTest {
protected:
    void SetUp() override {
        WeaponRigTest::SetUp();
        // One joint more than the rope has points.
        writeModel("model\\wp\\wp00\\wp00", uWp00::kRopePointNum + 1);
        mpAnchorBank = writeSound("WP\\WP_0000\\WP_0000", 16);
        writeEffects({0x040000CC});
        // Stage materials are state of the physics singleton, so they are withdrawn in TearDown
        // before the base teardown runs.
        sHavok::spInstance->setStageMaterials(kMaterials, 4);
    }
    void TearDown() override {
        sHavok::spInstance->setStageMaterials(nullptr, 0);
        WeaponRigTest::TearDown();
    }
    /// A bound anchor in slot 6 of an enemy soldier: an anchor without a holder ends on its first frame.
    uWp00* heldAnchor() {
        auto* soldier = new TestFighter;
        soldier->mGroup = uCharacter::GroupHuman;
        soldier->mControlStatus = uCharacter::ControlEnemy;
        soldier->mUCharFlag0 |= uCharacter::Flag0NoCull;
        soldier->setState(cUnit::StateAlive);
        soldier->mpWepJointTable = kWeaponRigJointTable;
        EXPECT_TRUE(soldier->loadModel("chara\\soldier"));
        EXPECT_TRUE(sUnit::spInstance->addUnit(kObjectLine, soldier));
        auto* anchor = zeCast<uWp00>(uCharacter::createByClassId(uWp00::kClassId));
        EXPECT_NE(anchor, nullptr);
        if (!anchor)
            return nullptr;
        anchor->mUCharFlag0 |= uCharacter::Flag0NoCull;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kObjectLine, anchor));
        // Equipping comes before the first frame, the reverse of heldWeapon, because an anchor
        // that has no holder by then would be gone before it could bind its files.
        soldier->equipWeapon(anchor, 6);
        frame(2);
        EXPECT_EQ(anchor->getState(), cUnit::StateAlive) << "the anchor bound its files";
        takeSounds();
        return anchor;
    }
    /// (bank, number, level) of the voices of `banks` started since the last call; then silence.
    static std::vector<std::tuple<const cResource*, s32, s32>>
    takeLevels(std::initializer_list<const cResource*> banks) {
        sVelderSound& sound = *sVelderSound::spInstance;
        // Pending requests become voices in move(), so it runs before the scan. The stop
        // afterwards silences all banks, including those not asked for, and the next call starts
        // from nothing.
        sound.move();
        std::vector<std::tuple<const cResource*, s32, s32>> levels;
        const sSoundN& voices = *sound.getSoundN();
        for (u32 v = 0; v < voices.getSeVoiceNum(); ++v) {
            const sSoundN::Voice& voice = voices.getSeVoice(v);
            if (voice.isAlive() && std::find(banks.begin(), banks.end(), voice.mpRequest) != banks.end())
                levels.push_back({voice.mpRequest, voice.mRequestNo, voice.mVolume});
        }
        sound.stopAllSe();
        sound.move();
        return levels;
    }

    static constexpr u32 kMaterials[4] = {7, 8, 9, 10};  // towards +x, +z, -x and -z
    // Kept apart from mpBank, which still holds the rifle's bank in this fixture.
    rSoundRequest* mpAnchorBank = nullptr;
};

// Places the thrown anchor by hand on both sides of the limit. At exactly 1200 from the hand the
// throw goes on in silence; at 1201 it turns into reeling in with the miss sound, so the limit
// itself still belongs to the range.
TEST_F(AnchorRigTest, aThrowPastItsRangeReelsInWithTheMissSoundWhileTheRangeReportsTwelveHundred) {
    uWp00* anchor = heldAnchor();
    ASSERT_NE(anchor, nullptr);
    // The target lies well past the range, so both tested distances are short of it and reaching
    // the target cannot end the throw.
    anchor->mTargetPos = anchor->getHandPos() + ZeVector3(0.0f, 0.0f, 5000.0f);
    anchor->requestActionForce(uCharacter::ModeAction, uWp00::ActionThrow);
    // One update takes up the requested throw. Its sounds are dropped so the steps see just their
    // own.
    anchor->update();
    takeSounds();
    const struct {
        f32 mDistance;
        u16 mAction;
        std::vector<std::pair<const cResource*, s32>> mSounds;
    } steps[] = {{1200.0f, u16(uWp00::ActionThrow << 8), {}},
                 {1201.0f, u16(uWp00::ActionReelIn << 8), {{mpAnchorBank, uWp00::kSoundMiss}}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.mDistance);
        // Measured from the hand, as the range is, and not from the soldier's position or the
        // anchor's last place.
        anchor->setPos(anchor->getHandPos() + ZeVector3(0.0f, 0.0f, step.mDistance));
        anchor->update();
        EXPECT_EQ(anchor->mActReqNo, step.mAction);
        EXPECT_EQ(takeSounds(), step.mSounds);
        EXPECT_EQ(anchor->getRange(), 1200.0f);
    }
}

// The contact point selects the material and the material selects the bank. (500, 0, 0) falls on
// the +x triangle, whose entry in kMaterials is 7; (5000, 0, 0) is beyond the floor and falls back
// to material 0.
TEST_F(AnchorRigTest, aStickingAnchorPlaysTheHitSoundOfTheMaterialItMeetsAtEightTenths) {
    uWp00* anchor = heldAnchor();
    ASSERT_NE(anchor, nullptr);
    rSoundRequest* stone = writeSound("SE\\MATERIAL_07", 8);
    rSoundRequest* plain = writeSound("SE\\MATERIAL_00", 8);
    sVelderSound& sound = *sVelderSound::spInstance;
    // Registration returns 0 when it fails, and the sound checks below would then have no bank to
    // play from.
    ASSERT_NE(sound.registerSeTable0(7, stone), 0u);
    ASSERT_NE(sound.registerSeTable0(0, plain), 0u);
    const struct {
        const char* mName;
        ZeVector3 mPoint;
        const cResource* mpBank;
    } cases[] = {{"on the +x triangle", ZeVector3(500.0f, 0.0f, 0.0f), stone},
                 {"off the floor: material 0", ZeVector3(5000.0f, 0.0f, 0.0f), plain}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        takeSounds();
        anchor->mHitVec = ZeVector3(0.0f, -1.0f, 0.0f);
        anchor->mSpd = ZeVector3(0.0f, -120.0f, 0.0f);
        anchor->stickToSurface(3, uWp00::StickWall, c.mPoint, ZePlane());
        // Eight tenths of 127 is 101.6, cut to 101 by the cast.
        const std::vector<std::tuple<const cResource*, s32, s32>> expected = {{c.mpBank, 6, s32(127 * 0.8f)}};
        // Both banks are passed in, so a sound from the wrong material appears in the result and
        // is not filtered away.
        EXPECT_EQ(takeLevels({stone, plain}), expected) << "number 6 of the material's bank alone";
        EXPECT_EQ(anchor->mStickType, u32(uWp00::StickWall));
    }
}

// The first two cases set a transparency below 1 and still expect the material at 1.0; with
// StickRope the 0.4 reaches the material unchanged.
TEST_F(AnchorRigTest, theAnchorsMaterialsTakeItsTransparencyOnlyOnARopeCrossedSurface) {
    uWp00* anchor = heldAnchor();
    ASSERT_NE(anchor, nullptr);
    // Material 0 is read below, so the model must have at least one.
    ASSERT_GT(anchor->getMaterialNum(), 0u);
    const struct {
        u32 mStickType;
        f32 mTransparency;
        f32 mDrawn;
    } cases[] = {
        {uWp00::StickNone, 0.4f, 1.0f}, {uWp00::StickWall, 0.25f, 1.0f}, {uWp00::StickRope, 0.4f, 0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mStickType);
        anchor->mStickType = c.mStickType;
        anchor->mTransparency = c.mTransparency;
        anchor->applyTransparency();
        EXPECT_FLOAT_EQ(anchor->getMaterial(0)->getTransparency(), c.mDrawn);
    }
}

// Compares the muzzle and reload effects over four combinations of water and online play. Offline
// under water gives the same pair as dry land, and the last case puts the surface 150 above the
// origin, out of reach of the 100 probe, and still expects the wet pair.
TEST_F(WeaponRigTest, anOfflineRocketUsesTheDryEffectsEvenUnderWaterAndAnOnlineOneTheWetOnesAtAnyDepth) {
    writeModel("model\\wp\\wp04\\wp04", 3);
    writeMotion("motion\\wp\\wp04\\wp04");
    writeCollision("collision\\wp\\wp04\\wp04");
    writeSound("WP\\WP_0400\\WP_0400", 8);
    writeSound("EF\\EF_WATER\\EF_WATER", 32);
    writeEffects({0x02000046, 0x050000E5, 0x02000063, 0x05000116, 0x0500019B});
    // The rocket's own set, which the launcher requests with its files.
    writeModel("model\\sh\\sh07\\sh07");
    writeSound("SH\\SH_B304\\SH_B304", 2);
    writeSound("SH\\SH_AE00\\SH_AE00", 2);
    writeEffects({0x02000045, 0x03000018, 0x040000E0, 0x040000DF, 0x04000125, 0x04000126, 0x0200006B,
                  0x0B000020, 0x0B000021});
    // The water query goes through the area manager, so a game area has to be entered before the
    // cases ask it.
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    const struct {
        const char* mpName;
        bool mIsWater, mIsOnline;
        f32 mSurface;  // above the shot origin
        u32 mMuzzle, mReload;
    } cases[] = {{"dry", false, false, 50.0f, 0x2000046, 0x50000E5},
                 {"under water", true, false, 50.0f, 0x2000046, 0x50000E5},
                 {"under water online", true, true, 50.0f, 0x2000063, 0x5000116},
                 {"deeper than the depth probe reaches, online", true, true, 150.0f, 0x2000063, 0x5000116}};
    for (const auto& c : cases) {
        setOnline(c.mIsOnline);
        auto* gun = zeCast<uWp04>(heldWeapon(0x04040000, uCharacter::ControlPlayer, ZeVector3()));
        ASSERT_NE(gun, nullptr);
        takeEffects(kMuzzleLine);
        ZeVector3 muzzle;
        gun->getAimPos(muzzle);
        // The surface is given relative to the shot origin, so it can be set only after the gun is
        // held and getAimPos has been asked.
        setStageWater(c.mIsWater, muzzle.y + c.mSurface);  // the depth probe reaches 100 up
        // Makes sure the case really is in the situation it names; otherwise a wrong setup could
        // pass with the dry pair.
        ASSERT_EQ(sNetwork::isOnlinePlay(), c.mIsOnline) << c.mpName;
        ASSERT_EQ(sAreaManager::getInstance()->isUnderWater(muzzle), c.mIsWater) << c.mpName;
        gun->fireMuzzle();
        gun->playMotion(0);
        const std::vector<std::string> expected = {effectFile(c.mMuzzle), effectFile(c.mReload)};
        std::vector<std::string> effects = takeEffects(kMuzzleLine);
        // Both lists are sorted, so the check is about which effects appear and not about their
        // order on the line.
        std::sort(effects.begin(), effects.end());
        std::vector<std::string> sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(effects, sorted) << c.mpName;
        if (auto* soldier = zeCast<uCharacter>(gun->getParent()))
            soldier->kill();
        frame(2);
        takeEffects(kMuzzleLine);
        if (cPlayer* slot = cPlayer::getLocal())
            slot->mpCtrlPl = nullptr;
    }
    // Both settings outlive the loop and would otherwise reach whatever runs next.
    setOnline(false);
    setStageWater(false);
}

// The rifle has no soldier and is not on a unit line, so no frame() advances it; the loop below
// moves its motion and its shot state by hand.
TEST_F(WeaponRigTest, theChargedLaserRifleRecoversOnceItsFullChargeMotionEnds) {
    writeModel("model\\wp\\wp42\\wp42", 24);
    // Clips 0 to 8; the full-charge motion 5 lasts 12 frames.
    std::vector<motion_file::EntryDesc> clips(9);
    // The other clips keep their default length. This one is made 12 frames long so that the loop
    // has a definite number to arrive at.
    clips[5].mFrameNum = 12;
    writeFile("motion\\wp\\wp42\\wp42", "lmt", motion_file::buildLmt(clips));
    uWp42 rifle;
    ASSERT_TRUE(rifle.loadModel("model\\wp\\wp42\\wp42"));
    ASSERT_TRUE(rifle.loadMotion("motion\\wp\\wp42\\wp42", 0));
    rifle.mShotReadyReq = true;
    // With the release requested and the timer already at the full charge time, a single update
    // goes straight to the released state and motion 5.
    rifle.mFTimer1 = uWp42::kChargedTime;
    rifle.updateSustainedShot();
    ASSERT_EQ(rifle.mShotState, uWp42::ShotReleased);
    ASSERT_EQ(rifle.getMotion(0).getMotionNo(), 5);
    u32 frames = 0;
    // The motion moves first and the shot state looks at it afterwards, so the end is noticed in
    // the same pass and 12 frames take 12 passes. The cap of 40 stops the loop if recovery never
    // comes.
    while (rifle.mShotState == uWp42::ShotReleased && frames < 40) {
        rifle.updateMotion();
        rifle.updateSustainedShot();
        ++frames;
    }
    EXPECT_EQ(rifle.mShotState, uWp42::ShotRecovering);
    EXPECT_EQ(frames, 12u) << "the frame the motion passed its end";
    EXPECT_EQ(rifle.getMotion(0).getMotionNo(), 7);
}

// The variant shows in the effect's group number: 0 needs both the local player's control and a
// human owner, and being online does not change it. Changing either of the two gives 50.
TEST_F(WeaponRigTest, theLaserRiflesChargeStartTakesTheRemoteVariantOnlyForAWeaponNotALocalSoldiers) {
    writeModel("model\\wp\\wp42\\wp42", 24);
    writeEffects({0x02000008});
    struct GroupOf : uEffectEdit {
        // Naming the member through the derived class satisfies the access check for a protected
        // member, while the resulting pointer still belongs to uEffectEdit and can be applied to
        // any such effect.
        static s32 of(const uEffectEdit& effect) { return (effect.*(&GroupOf::getGroupNo))(); }
    };
    const struct {
        const char* mName;
        bool mIsOnline;
        u8 mControl;
        u32 mOwnerKind;
        s32 mGroup;
    } cases[] = {{"a local soldier's", false, uCharacter::ControlPlayer, uWeapon::OwnerHuman, 0},
                 {"a local soldier's online", true, uCharacter::ControlPlayer, uWeapon::OwnerHuman, 0},
                 {"a computer soldier's", false, uCharacter::ControlEnemy, uWeapon::OwnerHuman, 50},
                 {"a local mech's", false, uCharacter::ControlPlayer, uWeapon::OwnerMech, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        setOnline(c.mIsOnline);
        uWp42 rifle;
        ASSERT_TRUE(rifle.loadModel("model\\wp\\wp42\\wp42"));
        // Equipping would normally fill in the state, the control, the owner kind and the muzzle
        // joint. Here they are set by hand, and 17 is within the model's 24 joints.
        rifle.setState(cUnit::StateAlive);
        rifle.mControlStatus = c.mControl;
        rifle.mOwnerKind = c.mOwnerKind;
        rifle.mMuzzleJntNo = 17;
        rifle.beginSustainedShot();
        std::vector<s32> groups;
        // The line is walked directly because takeEffects returns file names and not the group
        // numbers needed here.
        for (cUnit* unit = sUnit::spInstance->getLine(kMuzzleLine).getTop(); unit; unit = unit->getNext()) {
            if (auto* effect = zeCast<uEffectEdit>(unit))
                groups.push_back(GroupOf::of(*effect));
        }
        EXPECT_EQ(groups, std::vector<s32>{c.mGroup});
        // Empties the line, so the next case finds a single effect again.
        takeEffects(kMuzzleLine);
    }
    setOnline(false);
}
