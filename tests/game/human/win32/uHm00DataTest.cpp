// The player's soldier, its weapons, its sight and the enemy soldier over the data the build makes for the
// program, read the program's way: effect lists as archives.
#include "HumanFiles.h"
#include "OmTestRig.h"
#include "cResMan.h"
#include "cThinkEmHm.h"
#include "rArchive.h"
#include "uHm00.h"
#include "uHm40.h"
#include "uSprLayout.h"
#include "uWp00.h"
#include "uWp01.h"

#include <algorithm>
#include <string>
#include <vector>

// Tests that place a unit depend on built data being present, and they follow one pattern: place
// the unit, equip it if needed, step at least two frames so that its files bind, then assert that
// it is alive before touching its joints, motions or materials.
class Hm00DataTest : public OmTestRig {
protected:
    static constexpr u32 kMuzzleEffectLine = 18;     // where weapons' muzzle effects spawn
    static constexpr u32 kMuzzleFlash = 0x0200003E;  // the machine gun's

    void SetUp() override {
        OmTestRig::SetUp();
        // One unit of time per frame. The tests count frames as time, such as 16 frames of walking
        // or 90 of fading, so another delta would shift their expected numbers.
        mpMain->setDelta(1.0f);
        // The folder is joined directly after the drive letter, so HV_DATA_FOLDER has to read as a
        // path on drive Z:.
        mpMain->getResource()->setRootDirectory((std::string("Z:") + HV_DATA_FOLDER).c_str());
        // Set before any unit asks for its files, because holdsEffectArchives expects each effect
        // list to arrive wrapped in an archive.
        sDvdQueue::spInstance->mArchiveAllMode = true;
    }
    // The soldier comes back unbound. Callers equip it if they need to and step frames before they
    // read its state.
    uHm00* soldier() {
        auto* unit = place<uHm00>(ZeVector3());
        unit->setControlStatus(uCharacter::ControlEnemy);
        return unit;
    }
    /// Whether every effect slot of `set` holds an archive whose one resource is the effect list.
    static bool holdsEffectArchives(const cResMan& set, u32 count) {
        // A set that is not loaded has no item. Comparing the count before the loop also keeps the
        // index within the item's effect slots.
        const cResItem* item = set.getItem();
        if (!item || item->mEffectNum != count)
            return false;
        for (u32 i = 0; i < count; ++i) {
            // zeCast gives null for a resource of another class, so an effect list that was loaded
            // bare, without its archive, makes the check fail.
            const auto* archive = zeCast<rArchive>(item->mppEffect[i]);
            if (!archive || archive->getResourceNum() != 1 ||
                !zeCast<rEffectSetDataList>(archive->getResource(0)))
                return false;
        }
        return true;
    }
};

TEST_F(Hm00DataTest, theSoldierBindsEveryFileOfItsChainOnItsFirstFrame) {
    uHm00* unit = soldier();
    frame(2);
    // Fatal on purpose: a soldier that missed one file of its chain is not alive, and the checks
    // below would only repeat that failure in less clear ways.
    ASSERT_EQ(unit->getState(), cUnit::StateAlive) << "every file of its chain found";
    EXPECT_EQ(unit->getJointNum(), 32u);
    EXPECT_NE(unit->mpRagdollLayout, nullptr);
    for (u32 bank : {0u, 1u, 2u, 8u})
        EXPECT_NE(unit->getMotionList(bank), nullptr) << "bank " << bank;
    EXPECT_NE(unit->mpCloth, nullptr);
    EXPECT_TRUE(holdsEffectArchives(uHm00::sResMan, 5));
    EXPECT_TRUE(holdsEffectArchives(uHuman::getSharedResources(), 31));
    // The effects the soldier requests by id are found by their list's own path.
    for (u32 id : cHumanFiles::kHm00Effects)
        EXPECT_NE(sVelderEffect::findList(sVelderEffect::getFilePath(id)), nullptr) << std::hex << id;
}

TEST_F(Hm00DataTest, theWalkClipCarriesTheSoldierForwardByItsRootTrackAlone) {
    uHm00* unit = soldier();
    frame(2);
    ASSERT_EQ(unit->getState(), cUnit::StateAlive);
    // Taken after binding, so the distance covers only the frames in which the clip plays.
    const ZeVector3 start = unit->getPos();
    // No action is requested and no position is set, so whatever distance the soldier covers comes
    // from the clip itself.
    unit->startMotion(4, 0.0f, 0.0f, 1.0f, 0);
    frame(16);
    const ZeVector3 moved = unit->getPos() - start;
    // More than 20 units in 16 frames means over 1.25 units a frame, which a soldier swaying in
    // place would not reach. The sideways drift may be 1 unit at most.
    EXPECT_GT(moved.z, 20.0f) << moved.x << " " << moved.y << " " << moved.z;
    EXPECT_NEAR(moved.x, 0.0f, 1.0f);
}

TEST_F(Hm00DataTest, theSoldiersMachineGunAndAnchorBindTheirChainsOnTheirFirstFrame) {
    uHm00* unit = soldier();
    auto* gun = new uWp01;
    auto* anchor = new uWp00;
    unit->equipWeapon(gun, 0);
    unit->equipWeapon(anchor, 6);  // the anchor's slot, on the hip holder
    // One frame more than the tests of a bare soldier use, since the weapons have chains of their
    // own to bind.
    frame(3);
    ASSERT_EQ(unit->getState(), cUnit::StateAlive);
    EXPECT_EQ(gun->getState(), cUnit::StateAlive) << "the machine gun";
    EXPECT_EQ(gun->getJointNum(), 3u) << "grip, muzzle and ejection port";
    EXPECT_EQ(anchor->getState(), cUnit::StateAlive) << "the anchor";
    EXPECT_EQ(anchor->getJointNum(), uWp00::kRopePointNum + 4) << "the rope's points and the claws";
    EXPECT_EQ(unit->getAnchorWeapon(), anchor);
}

TEST_F(Hm00DataTest, theEnemySoldierBindsItsOwnFilesWithTheSharedSetOnItsFirstFrame) {
    auto* enemy = place<uHm40>(ZeVector3());
    enemy->setControlStatus(uCharacter::ControlEnemy);
    frame(2);
    ASSERT_EQ(enemy->getState(), cUnit::StateAlive) << "every file of its chain found";
    EXPECT_EQ(enemy->getJointNum(), 32u);
    // Bank 3 is asked for here and not for the player's soldier, and the enemy's own set holds 3
    // effect lists where the player's holds 5.
    for (u32 bank : {0u, 1u, 2u, 3u, 8u})
        EXPECT_NE(enemy->getMotionList(bank), nullptr) << "bank " << bank;
    EXPECT_TRUE(holdsEffectArchives(uHm40::sResMan, 3));
}

TEST_F(Hm00DataTest, theSoldiersMachineGunFiresWithItsShotSoundAndItsMuzzleEffects) {
    uHm00* unit = soldier();
    auto* gun = new uWp01;
    unit->equipWeapon(gun, 0);
    frame(3);
    ASSERT_EQ(gun->getState(), cUnit::StateAlive);
    // Empties the recorded sounds and the muzzle effect line, so that nothing left from binding
    // can pass for the result of the shot.
    takeSounds();
    takeEffects(kMuzzleEffectLine);
    gun->fire();
    bool shotSound = false;
    // Any one matching request is enough. Other sounds may be recorded with the shot, so the loop
    // gathers a flag instead of comparing the whole list.
    for (const auto& [request, number] : takeSounds())
        shotSound = shotSound || request == uWp01::sResMan.getSound(0);
    EXPECT_TRUE(shotSound) << "the bullet made and a request of the gun's own bank played";
    gun->fireMuzzle();
    const std::vector<std::string> muzzle = takeEffects(kMuzzleEffectLine);
    // The line may hold other effects beside the flash, so its file is searched for and no order
    // or count is assumed.
    EXPECT_NE(std::find(muzzle.begin(), muzzle.end(), effectFile(kMuzzleFlash)), muzzle.end())
        << "the flash's list, found in its archive";
}

TEST_F(Hm00DataTest, anEnemySoldierShotDeadFallsLiesAndFadesOutBeforeItEnds) {
    auto* enemy = place<uHm40>(ZeVector3());
    enemy->setControlStatus(uCharacter::ControlEnemy);
    auto* gun = new uWp01;
    enemy->equipWeapon(gun, 0);
    cThinkEmHm40 think;
    // The controller thinks after the frame, so it sees the state that frame left behind. The test
    // calls it by hand, and without it neither the reaction nor the end of the fade would be
    // driven.
    const auto step = [&] {
        frame();
        think.think(enemy);
    };
    step();
    step();
    ASSERT_EQ(enemy->getState(), cUnit::StateAlive) << "every file of its chain found";
    cHit::DmgInfo* record = enemy->mHit.mpDmgInfo;
    ASSERT_NE(record, nullptr);
    // The hit is written straight into the soldier's damage record, so no bullet has to fly and
    // meet a collision shape.
    record->Flag = true;  // a bullet from the front, through the chest
    record->NodeNo = 3;
    record->DmgVec = ZeVector3(0.0f, 0.0f, -1.0f);
    record->DmgPoint = 300;
    // Life is set to zero by hand, so the death does not rest on how much life 300 damage points
    // would take.
    enemy->mLife = 0.0f;
    step();
    step();
    ASSERT_EQ(enemy->mRno1, uHuman::ModeDeath) << "the hit takes it down";
    const s16 fall = enemy->getMotion(0).mMotionNo;
    EXPECT_EQ(fall, 118) << "the collapse";
    u32 frames = 0;
    // Stops at the fade routine, at the unit's end or after 200 frames. A fall that never finishes
    // then fails the assertion below instead of hanging the run.
    while (enemy->mRno2 != 18 && enemy->getState() == cUnit::StateAlive && frames < 200) {
        EXPECT_EQ(enemy->mTransparency, 1.0f) << "whole while it falls, frame " << frames;
        step();
        ++frames;
    }
    EXPECT_GT(frames, 10u) << "the fall is played, not skipped";
    ASSERT_EQ(enemy->mRno2, 18) << "an enemy fades out after its fall";
    ASSERT_EQ(enemy->getState(), cUnit::StateAlive);
    step();
    // Read after one step of the fade. Spread evenly over 90 frames, the transparency would stand
    // near 1 - 1/90 = 0.989 here, inside the bounds of 0.9 and 1.0.
    const f32 start = enemy->mTransparency;
    EXPECT_LT(start, 1.0f);
    EXPECT_GT(start, 0.9f);
    EXPECT_EQ(gun->mTransparency, enemy->mTransparency) << "its gun fades with it";
    // Blended, a material shows at its base map's alpha factor times the transparency.
    for (u32 i = 0; i < enemy->getMaterialNum(); ++i)
        EXPECT_EQ(enemy->getMaterial(i)->getBaseMapFactor().w, 1.0f) << "seen as it fades, material " << i;
    frames = 0;
    while (!(enemy->mStatus & uCharacter::StatusDeathHandled) && frames < 200) {
        // Equality is allowed because the first pass compares before any further step has been
        // taken.
        EXPECT_LE(enemy->mTransparency, start);
        EXPECT_EQ(enemy->getMotion(0).mMotionNo, fall) << "it lies as it fades";
        step();
        ++frames;
    }
    // The count begins after the fade's first step and ends when the controller marks the death as
    // handled, hence the tolerance of 2 frames around 90.
    EXPECT_NEAR(f32(frames), 90.0f, 2.0f) << "the fade lasts 90 frames, then its controller ends it";
    EXPECT_EQ(enemy->mTransparency, 0.0f);
}

TEST_F(Hm00DataTest, theSightItsBarsAndTheMarksSitAroundThePointsTheCockpitPlacesThemAt) {
    uSprLayout cockpit;
    // The layout has to be loaded and set up before its items can be looked up, so both calls are
    // fatal on failure.
    ASSERT_TRUE(cockpit.loadLayout(2 * 3)) << "the cockpit's row";
    ASSERT_TRUE(cockpit.setup());
    constexpr s32 kAimX = 640, kAimY = 360;
    // Each item's place while aiming at (x, y), and its rectangle on the 1280 x 720 screen then.
    const struct {
        const char* mName;
        s32 mDx, mDy;  // from the aiming point
        // The rectangle follows from the placed point and the item's own alignment. "target_hm" at
        // (640, 360) is 24 x 24 and centred: 640 - 12 = 628 and 360 - 12 = 348. "target_left" is
        // placed at x = 640 - 16 = 624 and ends there: 624 - 24 = 600.
        s32 mLeft, mTop;
        u32 mWidth, mHeight;
    } cases[] = {
        {"target_hm", 0, 0, 628, 348, 24, 24},
        {"074_target_hm_1", 0, 0, 638, 358, 4, 4},
        {"138_hm_laser_1", 0, 0, 638, 356, 4, 4},
        {"075_hm_reload_0", 0, 26, 620, 380, 3, 4},
        {"084_hm_reload_9", 0, 26, 656, 380, 3, 4},
        {"085_tamagire_0", 0, -8, 616, 320, 48, 8},
        {"target_left", -16, 0, 600, 344, 24, 32},
        {"134_lasertarget_r_1", 16, 0, 666, 358, 4, 4},
        {"063_l_reload_9", -56, 0, 584, 340, 4, 3},
        {"center01", 0, -24, 628, 324, 24, 24},
        {"center02", 0, 24, 636, 380, 8, 8},
        {"124_lockon", 0, 0, 624, 344, 32, 32},
        {"125_hitmark", 472, -224, 1040, 64, 144, 144},
        {"151_l_damage_cursole", 0, -100, 628, 248, 24, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uSprMap* item = cockpit.findItem(ZeText(c.mName));
        // Fatal inside the loop, so one missing item ends the whole test and the cases after it
        // are not reached.
        ASSERT_NE(item, nullptr);
        // The aiming point plus the case's offset: for "125_hitmark" that is (640 + 472, 360 -
        // 224) = (1112, 136), and half of its 144 pixels taken from each gives (1040, 64).
        item->mPosHDTV = {kAimX + c.mDx, kAimY + c.mDy};
        // Added to the item's flags with an or, so the attributes the layout gave it stay.
        item->mAttrFlag |= uSprLayout::AttrPixelPos;
        s32 left = 0, top = 0;
        u32 width = 0, height = 0;
        ASSERT_TRUE(cockpit.getItemPos(item, left, top, false));
        ASSERT_TRUE(cockpit.getItemSize(item, width, height));
        EXPECT_EQ(left, c.mLeft);
        EXPECT_EQ(top, c.mTop);
        EXPECT_EQ(width, c.mWidth);
        EXPECT_EQ(height, c.mHeight);
    }
}
