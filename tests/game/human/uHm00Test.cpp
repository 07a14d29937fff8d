/*
 * Checks the main soldier's arm device, its rescue from a lethal hit, its fading parts, its
 * property page and its resource set. The device is a state machine that updateCalibrex steps:
 * mCalibrexRno goes from 0 idle to 1 booting, 2 healing, 3 ending and back to 0, and each healing
 * tick trades mEnergy for mLife. Both calibrexStart and survivesFall enter state 2 without the
 * boot. The device tests write life, energy and state by hand and then call the steps in frame
 * order.
 */
#include "uHm00.h"
#include "WeaponTestSupport.h"
#include "ZeProperty.h"
#include "cHitParam.h"
#include "cResMan.h"
#include "sAreaManager.h"
#include "uHm01.h"

#include <string>

namespace {

constexpr u32 kSynchroStarted = 1u << 3;
constexpr u32 kSynchroFastHeal = 1u << 5;

}  // namespace

class Hm00Test : public WeaponTest {
protected:
    template <class T = uHm00>
    T* make(u8 control = uCharacter::ControlPlayer) {
        return placeHuman(new T, control);
    }
};

TEST_F(Hm00Test, onlyTheMainSoldierRunsTheArmDevice) {
    uHm00* soldier = make();
    soldier->mLife = 500.0f;
    soldier->updateTimers();
    EXPECT_EQ(soldier->mCalibrexRno, 1u);
    EXPECT_EQ(soldier->mCalibrexBootTimer, 10.0f);

    // Life 100 would call for healing, and twenty frames outlast the ten-frame boot, so a device
    // running here would have left state 0.
    auto* other = make<uHm02>();
    other->mLife = 100.0f;
    for (u32 i = 0; i < 20; ++i)
        other->updateTimers();
    EXPECT_EQ(other->mCalibrexRno, 0u) << "no other model wires the device";
}

TEST_F(Hm00Test, theDeviceStartsAfterItsBootAndHealsUntilLifeIsWhole) {
    // Healing is wanted when life is below its maximum and energy is above zero. A gap of 0.5 is
    // enough, and life 0 still counts while there is energy.
    const struct {
        f32 mLife;
        f32 mEnergy;
        bool mIsStart;
    } cases[] = {
        {1000.0f, 1000.0f, false}, {999.5f, 1000.0f, true}, {500.0f, 0.0f, false}, {0.0f, 100.0f, true}};
    for (const auto& c : cases) {
        uHm00* soldier = make();
        soldier->mLife = c.mLife;
        soldier->mEnergy = c.mEnergy;
        EXPECT_EQ(soldier->calibrexNeedsHeal(), c.mIsStart) << "life " << c.mLife << " energy " << c.mEnergy;
    }
    uHm00* soldier = make();
    soldier->mLife = 999.5f;
    soldier->updateCalibrex();
    for (u32 frame = 0; frame < 10; ++frame)
        soldier->updateCalibrex();
    EXPECT_EQ(soldier->mCalibrexRno, 2u) << "healing after ten frames";
    // One tick at this life gives 7 life for 3.5 energy. 999.5 + 7 is cut to 1000, yet the full
    // 3.5 is charged, which leaves 996.5.
    soldier->updateCalibrex();
    EXPECT_EQ(soldier->mLife, 1000.0f);
    EXPECT_EQ(soldier->mEnergy, 996.5f);
    EXPECT_EQ(soldier->mCalibrexRno, 3u) << "the first tick filled the life";
    soldier->updateCalibrex();
    EXPECT_EQ(soldier->mCalibrexRno, 0u);
}

TEST_F(Hm00Test, healingTakesLessAtLowLifeAndStopsWhenEnergyRunsOut) {
    uHm00* soldier = make();
    soldier->mLife = 200.0f;  // below 30 %
    soldier->mEnergy = 100.0f;
    soldier->calibrexStart();
    // Below 30 % a tick gives 2 life for 0.5 energy, above it 7 life for 3.5. A point of life thus
    // costs 0.25 in the low range and 0.5 in the high one.
    EXPECT_TRUE(soldier->calibrexTick());
    EXPECT_EQ(soldier->mLife, 202.0f);
    EXPECT_EQ(soldier->mEnergy, 99.5f);
    soldier->mLife = 500.0f;
    EXPECT_TRUE(soldier->calibrexTick());
    EXPECT_EQ(soldier->mLife, 507.0f);
    EXPECT_EQ(soldier->mEnergy, 96.0f);

    // This is less than the 3.5 a tick costs here, so the energy stops at 0 instead of going
    // negative.
    soldier->mEnergy = 1.0f;
    soldier->mCalibrexRno = 2;
    soldier->updateCalibrex();
    EXPECT_EQ(soldier->mEnergy, 0.0f);
    soldier->updateCalibrex();
    EXPECT_EQ(soldier->mCalibrexRno, 3u) << "out of energy";
    for (u32 i = 0; i < 5; ++i)
        soldier->updateCalibrex();
    EXPECT_EQ(soldier->mCalibrexRno, 0u) << "idle, and it cannot start again without energy";
    EXPECT_EQ(soldier->mEnergy, 0.0f);
    soldier->mEnergy = 10.0f;
    soldier->updateCalibrex();
    EXPECT_EQ(soldier->mCalibrexRno, 1u) << "energy gained: it starts again";
}

TEST_F(Hm00Test, aLethalHitKillsBelowThirtyPercentAndIsSurvivedAbove) {
    // The limit applies to the life before the hit, and exactly 300 of 1000 is enough. Rescue also
    // needs energy, player control and an attack without attribute bit 28; each of the last three
    // rows breaks one of these conditions.
    const struct {
        f32 mOldLife;
        f32 mEnergy;
        u64 mAttribute;
        u8 mControl;
        bool mIsSaved;
    } cases[] = {
        {290.0f, 1.0f, 0, uCharacter::ControlPlayer, false},
        {300.0f, 1.0f, 0, uCharacter::ControlPlayer, true},
        {300.0f, 0.0f, 0, uCharacter::ControlPlayer, false},
        {900.0f, 1.0f, 1u << 28, uCharacter::ControlPlayer, false},
        {900.0f, 1.0f, 0, uCharacter::ControlEnemy, false},
    };
    for (const auto& c : cases) {
        uHm00* soldier = make(c.mControl);
        soldier->mLife = 0.0f;
        soldier->mEnergy = c.mEnergy;
        // A timer that is already running shows that the rescue adds 60 to it and does not
        // overwrite it: 5 becomes 65.
        soldier->mMutekiTimer = 5.0f;
        cHitParam attack{};
        attack.mParam.Attribute = c.mAttribute;
        EXPECT_EQ(soldier->survivesFall(c.mOldLife, attack), c.mIsSaved) << "old life " << c.mOldLife;
        if (!c.mIsSaved)
            continue;
        EXPECT_EQ(soldier->mLife, 1.0f);
        EXPECT_EQ(soldier->mMutekiTimer, 65.0f);
        EXPECT_EQ(soldier->mCalibrexRno, 2u) << "healing at once";
    }
}

TEST_F(Hm00Test, theStartEffectsPlayOncePerCharacter) {
    uHm00* soldier = make();
    soldier->calibrexStart();
    EXPECT_NE(soldier->mSynchroFlag & kSynchroStarted, 0u);
    EXPECT_NE(soldier->mSynchroFlag & kSynchroFastHeal, 0u);
    soldier->mSynchroFlag &= ~kSynchroFastHeal;
    soldier->calibrexStart();
    EXPECT_EQ(soldier->mSynchroFlag & kSynchroFastHeal, 0u) << "nothing shown the second time";
    EXPECT_EQ(soldier->mCalibrexRno, 2u);
}

TEST_F(Hm00Test, partSevenFadesWithTheSurroundingsAndStopsAtTheEnds) {
    // One update moves the base by one, up with environment bit 2 set and down without it. It
    // holds at 255 and 0, so the u8 does not wrap. Parts 45 and 51 are shown unless the result is
    // 0.
    const struct {
        u8 mBase;
        bool mIsFading;
        u8 mAfter;
    } cases[] = {{255, true, 255}, {0, false, 0}, {10, true, 11}, {10, false, 9}, {1, false, 0}};
    for (const auto& c : cases) {
        uHm00* soldier = make(uCharacter::ControlEnemy);
        soldier->mPartsTransparencyBase = c.mBase;
        soldier->mPartsTransparencyTimer = 10.5f;
        soldier->mEnvironment = c.mIsFading ? (1u << 2) : 0;
        soldier->update();
        EXPECT_EQ(soldier->mPartsTransparencyBase, c.mAfter) << u32(c.mBase) << " fading " << c.mIsFading;
        EXPECT_EQ(soldier->mMaterialTransparency[7], c.mAfter);
        EXPECT_EQ(soldier->isPartsDisp(45), c.mAfter != 0);
        EXPECT_EQ(soldier->isPartsDisp(51), c.mAfter != 0);
    }
}

TEST_F(Hm00Test, theMainSoldierPublishesItsStatePageAndItsNodes) {
    uHm00 soldier;
    ZePropertyList list;
    soldier.registerProperties(list);
    bool found = false;
    // A match reads the three entries after it, so i + 3 must stay inside the list. Adding on the
    // left avoids a subtraction that could wrap on a short list.
    for (u32 i = 0; i + 3 < list.count(); ++i) {
        if (std::string(list.at(i)->getName()) != "uHm00 State")
            continue;
        found = true;
        EXPECT_EQ(list.at(i)->getFlags(), ZeProperty::FlagNoWrite);
        EXPECT_EQ(list.at(i + 1)->getAddress(), &soldier.mPartsTransparencyTimer);
        EXPECT_EQ(list.at(i + 2)->getAddress(), &soldier.mPartsTransparencyBase);
        EXPECT_EQ(list.at(i + 3)->getType(), ZeProperty::TypePageEnd);
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(soldier.getMeleeNodeA(), 10);
    EXPECT_EQ(soldier.getMeleeNodeB(), 11);
    EXPECT_EQ(soldier.getBodyNode(), 12);
    EXPECT_EQ(soldier.getDieFadeValueCarbon(), 3.0f);
    EXPECT_EQ(soldier.mBaseMotSpd, 1.0f);
    // The base motion speed is chosen during construction, so the mode has to be set before the
    // second soldier is built.
    sAreaManager::getInstance()->mGameMode = 4;
    uHm00 fast;
    EXPECT_EQ(fast.mBaseMotSpd, 1.5f);
}

TEST_F(Hm00Test, theStaffRollsRequestFailsCleanlyWithoutFilesAndReleasesItsSet) {
    EXPECT_FALSE(uHm00::requestResources()) << "no model file";
    uHm00::releaseResources();
    EXPECT_EQ(uHm00::sResMan.getItem(), nullptr);
    uHm00::releaseResources();  // nothing left: a second release does nothing
    EXPECT_EQ(uHm00::sResMan.getItem(), nullptr);
}
