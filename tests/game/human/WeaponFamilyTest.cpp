/*
 * Checks the weapon classes by id: the class, parameters, held effect and resource set an id
 * gives, the attack records it registers for online play, the units its shots and reloads make,
 * and when an egg may be taken. Most tests walk a table of cases: they set the online flag and the
 * holder, make a weapon, act on it and look at the units on a line. Holder, online flag and line
 * outlive a case. Cases therefore empty the holder's slot before killing a weapon, and count from
 * a baseline where units of earlier cases may remain.
 */
#include "HumanJointSupport.h"
#include "WeaponTestSupport.h"
#include "ZeFullHeap.h"
#include "ZeMemoryStream.h"
#include "aVelderGame.h"
#include "cChapterBase.h"
#include "cMissionBase.h"
#include "cResMan.h"
#include "cResource.h"
#include "cStageBase.h"
#include "rObjSet.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uHuman.h"
#include "uOm8201.h"
#include "uShellEffect00.h"
#include "uShellEffect02.h"
#include "uShellEffect04.h"
#include "uShellEffect12.h"
#include "uShellEffectA3.h"
#include "uShellModel01G.h"
#include "uShellModel0B.h"
#include "uShellModel19.h"
#include "uShellModelB2.h"
#include "uShellModelBA.h"
#include "uWp01.h"
#include "uWp02.h"
#include "uWp03.h"
#include "uWp04.h"
#include "uWp05.h"
#include "uWp06.h"
#include "uWp08.h"
#include "uWp0C.h"
#include "uWp0D.h"
#include "uWp0E.h"
#include "uWp0F.h"
#include "uWp40.h"
#include "uWp41.h"
#include "uWp42.h"
#include "uWp43.h"
#include "uWp44.h"
#include "uWp45.h"
#include "uWp46.h"
#include "uWp47.h"
#include "uWp49.h"
#include "uWp4A.h"
#include "uWp4D.h"
#include "uWp4E.h"
#include "uWp4f.h"
#include "uWp50.h"
#include "uWp5f.h"
#include "uWp60.h"
#include "uWp61.h"
#include "uWp62.h"
#include "uWp63.h"
#include "uWp64.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Adds up the units of type T on all 32 lines, for units whose line the caller does not know, such
// as the pieces a reload drops.
template <class T>
u32 countEverywhere() {
    u32 count = 0;
    for (u32 line = 0; line < 32; ++line)
        count += u32(unitsOf<T>(line).size());
    return count;
}

/// A mission whose network-object table keeps what is registered, in order.
class TableMission : public cMissionBase {
public:
    // Stores the bare address and answers true, so a test can compare by pointer which record was
    // registered, how often and in which order.
    bool registerNetObject(void* object) override {
        mObjects.push_back(object);
        return true;
    }
    // Does not own the records, which live in the static shot tables. Clear it before each
    // creation that is to be counted.
    std::vector<void*> mObjects;
};

}  // namespace

class WeaponFamilyTest : public WeaponTest {
protected:
    /// A unit of class `code` past its first frame's binding (which fails without files), off its line.
    uCharacter* started(u32 code) {
        uCharacter* unit = uCharacter::createByClassId(code);
        EXPECT_NE(unit, nullptr);
        sUnit::spInstance->addUnit(13, unit);
        frame();
        // Taken off the line so that the caller owns the unit and may delete it at once, with no
        // line still pointing to it. The frame before it is what sets this unit apart from one
        // fresh out of createByClassId().
        sUnit::spInstance->removeUnit(unit);
        return unit;
    }
};

TEST_F(WeaponFamilyTest, theBasesCreateNothingAndUnknownIdsNeither) {
    for (const char* name : {"uWeapon", "uHuman"}) {
        const ZeClassInfo* record = ZeClassInfo::findByName(name);
        ASSERT_NE(record, nullptr) << name;
        EXPECT_EQ(record->create(), nullptr) << name;
    }
    // These ids share the high byte 0x04 with the weapons but have no class, so creation has to
    // answer null and not fall back to a base class.
    for (u32 code : {0x04070000u, 0x04FF0000u, 0x04480000u})
        EXPECT_EQ(uCharacter::createByClassId(code), nullptr) << std::hex << code;
    EXPECT_EQ(ZeClassInfo::findByName("uWp0c"), nullptr) << "names are exact";
}

TEST_F(WeaponFamilyTest, anOnlineWeaponMakesItsOnlineShotsAttackRecordsKnownAsItIsCreated) {
    // Registration goes through the area's chapter to its mission, so the whole chain has to stand
    // before the first weapon is created.
    auto* game = new aVelderGame(0x00230100);
    sAreaManager::getInstance()->mpArea = game;
    game->mpChapter = new cChapterBase;
    auto* mission = new TableMission;
    game->mpChapter->mpMission = mission;
    // Each helper gives the address of one attack record. The tables differ in shape: the effect
    // rows hold the record as mParam, while getHitRow() gives the record itself.
    auto bullet = [](u8 type) -> const void* { return &uShellEffect00::getRow(type).mParam; };
    auto bolt = [](u8 type) -> const void* { return &uShellEffect04::getRow(type).mParam; };
    auto beam = [](u8 type) -> const void* { return &uShellEffect02::getRow(type).mParam; };
    auto tracer = [](u8 type) -> const void* { return &uShellEffect12::getRow(type).mParam; };
    auto missile = [](u8 type) -> const void* { return &uShellModel40::getHitRow(type); };
    auto ball = [](u8 type) -> const void* { return &uShellModelB2::kParamTable[type].mShot.mParam; };
    const struct {
        u32 mCode;
        std::vector<const void*> mRecords;
    } cases[] = {
        {0x04010000, {bullet(1)}},
        {0x04020000, {bullet(4)}},
        {0x04050000, {bullet(8)}},
        {0x040C0000, {bullet(25)}},
        {0x040D0000, {bullet(26)}},
        {0x040F0000, {bullet(27)}},
        {0x04410000, {bullet(11)}},
        {0x04440000, {bullet(14)}},
        {0x04040000, {missile(1)}},
        {0x04430000, {missile(4)}},
        {0x040E0000, {ball(6)}},
        {0x04030000, {bolt(1), bolt(4)}},
        {0x04060000, {bolt(7)}},
        {0x04420000, {beam(1), beam(4), beam(7)}},
        {0x04460000, {beam(10), beam(13), beam(16)}},
        {0x044D0000, {tracer(1)}},
        {0x044E0000, {missile(8)}},
        {0x04600000, {bullet(28)}},
        {0x04610000, {missile(11)}},
        {0x04620000, {bullet(29)}},
        {0x04630000, {bullet(30)}},
        {0x04640000, {bullet(4)}},
        {0x04080000, {}},
        {0x04400000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::hex);
        mission->mObjects.clear();
        setOnline(false);
        // Created and deleted without a frame, so whatever is registered comes from creation
        // alone. The offline pass runs first and has to leave the list empty; the same id is then
        // created online.
        delete uCharacter::createByClassId(c.mCode);
        EXPECT_TRUE(mission->mObjects.empty()) << c.mCode << ": offline";
        setOnline(true);
        delete uCharacter::createByClassId(c.mCode);
        // The sizes have to match before the loop indexes both lists. Weapons with charge levels
        // register a record for each online level, in order: 0x0403 gives bolts 1 and 4, 0x0442
        // gives beams 1, 4 and 7. The grenade and the anchor give none.
        ASSERT_EQ(mission->mObjects.size(), c.mRecords.size()) << c.mCode;
        for (size_t i = 0; i < c.mRecords.size(); ++i)
            EXPECT_EQ(mission->mObjects[i], c.mRecords[i]) << c.mCode << " entry " << i;
    }
    EXPECT_EQ(uShellEffect04::getRow(4).mParam.Attribute, 0x200001u) << "the charged bolt's online row";
    EXPECT_EQ(uShellEffect04::getRow(9).mParam.Point, uShellEffect04::getRow(0).mParam.Point)
        << "past the table";
}

TEST_F(WeaponFamilyTest, theArmWeaponsAndTheEggRegisterTheAttackPartsOfTheirShots) {
    // The rows are the ones the registration test lists for 0x044D, 0x044E, 0x0460 to 0x0463 and
    // 0x0464. mRecord refers to the live table row and mExpected is a copy with the wanted values.
    // The fields are compared one by one, so a failure tells which value changed.
    const struct {
        const char* mName;
        const cHitParamRecord& mRecord;
        cHitParamRecord mExpected;
    } cases[] = {
        {"laser rifle",
         uShellEffect12::getRow(1).mParam,
         {60, 65, 80, 0, 0, 20.0f, 0, 0, 0, 0x2400008000, 0x20, 0}},
        {"launcher",
         uShellModel40::getHitRow(8),
         {1000, 5000, 4500, 5, 5, 20.0f, 20, 0, 0, 0xC00000000, 0x40, 0}},
        {"pile bunker",
         uShellEffect00::getRow(28).mParam,
         {5000, 5000, 5000, 10, 10, 40.0f, 20, 0, 0, 0x48000400000000, 0x10, 0}},
        {"missile pod",
         uShellModel40::getHitRow(11),
         {800, 3000, 3500, 5, 5, 10.0f, 20, 0, 0, 0x8004800000002, 0x40, 0}},
        {"lance",
         uShellEffect00::getRow(29).mParam,
         {1200, 4500, 4500, 0, 10, 40.0f, 20, 0, 0, 0x8000400005000, 0x40, 0}},
        {"rifle",
         uShellEffect00::getRow(30).mParam,
         {1500, 4000, 4000, 5, 5, 20.0f, 0, 0, 0, 0x9002400001000, 0x10, 0}},
        {"egg",
         uShellEffect00::getRow(4).mParam,
         {750, 500, 200, 3, 3, 20.0f, 0, 0, 0, 0x8002400000000, 0x1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(c.mRecord.Point, c.mExpected.Point);
        EXPECT_EQ(c.mRecord.ShrinkPoint, c.mExpected.ShrinkPoint);
        EXPECT_EQ(c.mRecord.BlownPoint, c.mExpected.BlownPoint);
        EXPECT_EQ(c.mRecord.HitStopTimer, c.mExpected.HitStopTimer);
        EXPECT_EQ(c.mRecord.HitBackTimer, c.mExpected.HitBackTimer);
        EXPECT_EQ(c.mRecord.HitBackSpeed, c.mExpected.HitBackSpeed);
        EXPECT_EQ(c.mRecord.MutekiTimer, c.mExpected.MutekiTimer);
        EXPECT_EQ(c.mRecord.CriticalRatio, c.mExpected.CriticalRatio);
        // Attribute is wider than 32 bits: the pile bunker's 0x48000400000000 would lose its upper
        // part in a u32. It is also printed in hex, because the bits matter and not the number.
        EXPECT_EQ(c.mRecord.Attribute, c.mExpected.Attribute) << std::hex << c.mRecord.Attribute;
        EXPECT_EQ(c.mRecord.DestructionLevel, c.mExpected.DestructionLevel);
        EXPECT_EQ(c.mRecord.DecPowerRatio, c.mExpected.DecPowerRatio);
    }
    // Row 11 is the last one used here. Asking for row 12 gives row 0 itself, the same address,
    // and not a read beyond the table.
    EXPECT_EQ(&uShellModel40::getHitRow(12), &uShellModel40::getHitRow(0)) << "past the table";
}

TEST_F(WeaponFamilyTest, eachFirearmIdMakesItsClassWithItsRecords) {
    const struct {
        u32 mCode;
        const ZeClassInfo* mpRecord;
        const char* mpName;
        u32 mHeldEffect;
    } cases[] = {
        {0x04010000, &uWp01::sClassRecord, "Machine-Gun", 0x05000198},
        {0x04020000, &uWp02::sClassRecord, "Rifle", 0x05000199},
        {0x04050000, &uWp05::sClassRecord, "ShotGun", 0x0500019C},
        {0x04080000, &uWp08::sClassRecord, "H-Grenade", uWeapon::kNoHeldEffect},
        {0x040C0000, &uWp0C::sClassRecord, "Hand Gun", 0x05000199},
        {0x040D0000, &uWp0D::sClassRecord, "Revolver", 0x05000199},
    };
    for (const auto& c : cases) {
        // The unit is not put on a line, so the test owns it and the unique_ptr deletes it.
        std::unique_ptr<uCharacter> unit(uCharacter::createByClassId(c.mCode));
        ASSERT_NE(unit, nullptr) << c.mpName;
        // Compared by address: the unit has to be of exactly this class, not just of one derived
        // from uWeapon. The held effect would not tell them apart, since rifle, hand gun and
        // revolver share 0x05000199.
        EXPECT_EQ(unit->getClassInfo(), c.mpRecord) << c.mpName;
        auto* weapon = zeCast<uWeapon>(unit.get());
        ASSERT_NE(weapon, nullptr);
        ASSERT_NE(weapon->mpParam, nullptr);
        EXPECT_STREQ(weapon->mpParam->DefName, c.mpName);
        EXPECT_EQ(weapon->getHeldEffectId(), c.mHeldEffect) << c.mpName;
        EXPECT_NE(weapon->mpResMan, &uWeapon::getCommonResources()) << c.mpName << ": its own set";
    }
}

TEST_F(WeaponFamilyTest, everyMemberIdMakesItsClassUnderItsParentWithItsRecordsAndSet) {
    // DefName does not identify a class: "Laser-Rifle" stands for 42, 46 and 4D, "Missile" for 43
    // and 4E. Each case therefore also names the class record, its parent and the resource set.
    // Two rows stand out: 40 uses the common set instead of one of its own, and 5f has uWp4f as
    // its parent instead of uWeapon.
    const struct {
        u32 mCode;
        const ZeClassInfo* mpRecord;
        const ZeClassInfo* mpParent;
        const char* mpClassName;
        const char* mpName;
        u32 mHeldEffect;
        const cResMan* mpSet;
    } cases[] = {
        {0x04030000, &uWp03::sClassRecord, &uWeapon::sClassRecord, "uWp03", "Energy-Gun", 0x0500019A,
         &uWp03::sResMan},
        {0x04040000, &uWp04::sClassRecord, &uWeapon::sClassRecord, "uWp04", "Anti-RG-Gun", 0x0500019B,
         &uWp04::sResMan},
        {0x04060000, &uWp06::sClassRecord, &uWeapon::sClassRecord, "uWp06", "Plasma-Gun", 0x0500019D,
         &uWp06::sResMan},
        {0x040E0000, &uWp0E::sClassRecord, &uWeapon::sClassRecord, "uWp0E", "Hand Cannon", 0x05000199,
         &uWp0E::sResMan},
        {0x040F0000, &uWp0F::sClassRecord, &uWeapon::sClassRecord, "uWp0F", "Burner", 0x05000199,
         &uWp0F::sResMan},
        {0x04400000, &uWp40::sClassRecord, &uWeapon::sClassRecord, "uWp40", "RG-Anchor",
         uWeapon::kNoHeldEffect, &uWeapon::getCommonResources()},
        {0x04410000, &uWp41::sClassRecord, &uWeapon::sClassRecord, "uWp41", "Vulcan", 0x05000159,
         &uWp41::sResMan},
        {0x04420000, &uWp42::sClassRecord, &uWeapon::sClassRecord, "uWp42", "Laser-Rifle", 0x0500015A,
         &uWp42::sResMan},
        {0x04430000, &uWp43::sClassRecord, &uWeapon::sClassRecord, "uWp43", "Missile", 0x0500015B,
         &uWp43::sResMan},
        {0x04440000, &uWp44::sClassRecord, &uWeapon::sClassRecord, "uWp44", "Shotgun", 0x0500015C,
         &uWp44::sResMan},
        {0x04450000, &uWp45::sClassRecord, &uWeapon::sClassRecord, "uWp45", "Grenade", 0x0500015D,
         &uWp45::sResMan},
        {0x04460000, &uWp46::sClassRecord, &uWeapon::sClassRecord, "uWp46", "Laser-Rifle", 0x0500015E,
         &uWp46::sResMan},
        {0x04470000, &uWp47::sClassRecord, &uWeapon::sClassRecord, "uWp47", "Horming-Laser", 0x0500015F,
         &uWp47::sResMan},
        {0x04490000, &uWp49::sClassRecord, &uWeapon::sClassRecord, "uWp49", "Spread-beam",
         uWeapon::kNoHeldEffect, &uWp49::sResMan},
        {0x044A0000, &uWp4A::sClassRecord, &uWeapon::sClassRecord, "uWp4A", "Fixed-beam",
         uWeapon::kNoHeldEffect, &uWp4A::sResMan},
        {0x044D0000, &uWp4D::sClassRecord, &uWeapon::sClassRecord, "uWp4D", "Laser-Rifle",
         uWeapon::kNoHeldEffect, &uWp4D::sResMan},
        {0x044E0000, &uWp4E::sClassRecord, &uWeapon::sClassRecord, "uWp4E", "Missile", uWeapon::kNoHeldEffect,
         &uWp4E::sResMan},
        {0x044F0000, &uWp4f::sClassRecord, &uWeapon::sClassRecord, "uWp4f", "Craw00", uWeapon::kNoHeldEffect,
         &uWp4f::sResMan},
        {0x045F0000, &uWp5f::sClassRecord, &uWp4f::sClassRecord, "uWp5f", "Craw00", uWeapon::kNoHeldEffect,
         &uWp5f::sResMan},
        {0x04500000, &uWp50::sClassRecord, &uWeapon::sClassRecord, "uWp50", "Cannon", uWeapon::kNoHeldEffect,
         &uWp50::sResMan},
        {0x04600000, &uWp60::sClassRecord, &uWeapon::sClassRecord, "uWp60", "Pile Bunker", 0x05000199,
         &uWp60::sResMan},
        {0x04610000, &uWp61::sClassRecord, &uWeapon::sClassRecord, "uWp61", "Missile Pod", 0x05000199,
         &uWp61::sResMan},
        {0x04620000, &uWp62::sClassRecord, &uWeapon::sClassRecord, "uWp62", "Laser-Lance", 0x05000199,
         &uWp62::sResMan},
        {0x04630000, &uWp63::sClassRecord, &uWeapon::sClassRecord, "uWp63", "RG-Rifle", 0x05000199,
         &uWp63::sResMan},
        {0x04640000, &uWp64::sClassRecord, &uWeapon::sClassRecord, "uWp64", "GHE", uWeapon::kNoHeldEffect,
         &uWp64::sResMan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpClassName);
        // Name, id and record have to agree both ways: the name finds the record, the record
        // carries the id, and the id creates a unit of that record.
        EXPECT_EQ(ZeClassInfo::findByName(c.mpClassName), c.mpRecord);
        EXPECT_EQ(c.mpRecord->getParent(), c.mpParent);
        EXPECT_EQ(c.mpRecord->getId(), c.mCode);
        std::unique_ptr<uCharacter> unit(uCharacter::createByClassId(c.mCode));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->getClassInfo(), c.mpRecord);
        auto* weapon = zeCast<uWeapon>(unit.get());
        ASSERT_NE(weapon, nullptr);
        ASSERT_NE(weapon->mpParam, nullptr);
        EXPECT_STREQ(weapon->mpParam->DefName, c.mpName);
        EXPECT_EQ(weapon->getHeldEffectId(), c.mHeldEffect);
        EXPECT_EQ(weapon->mpResMan, c.mpSet);
    }
}

TEST_F(WeaponFamilyTest, thePublicClawIsAKindOfTheClawAndOfTheWeapon) {
    std::unique_ptr<uCharacter> unit(uCharacter::createByClassId(0x045F0000));
    ASSERT_NE(unit, nullptr);
    EXPECT_NE(zeCast<uWp5f>(unit.get()), nullptr);
    EXPECT_NE(zeCast<uWp4f>(unit.get()), nullptr);
    EXPECT_NE(zeCast<uWeapon>(unit.get()), nullptr);
    auto* claw = zeCast<uWeapon>(unit.get());
    // The derived class has a resource set of its own but no parameter table of its own; it reads
    // the parent's.
    EXPECT_EQ(claw->mpParamTable, uWp4f::kParam) << "the claw's table";
    std::unique_ptr<uCharacter> plain(uCharacter::createByClassId(0x044F0000));
    // The relation goes one way only: a uWp4f is not a uWp5f, so this cast has to give null.
    EXPECT_EQ(zeCast<uWp5f>(plain.get()), nullptr);
}

TEST_F(WeaponFamilyTest, destroyingUnitsReleasesTheirClassSetOnceEach) {
    // The second case is a derived class. Its units may release only their own set and the common
    // one, so the parent's set is filled as well and has to keep both of its loads.
    const struct {
        u32 mCode;
        cResMan* mpSet;
        cResMan* mpUntouched;  // a parent's set the unit never took
    } cases[] = {{0x04440000, &uWp44::sResMan, nullptr}, {0x045F0000, &uWp5f::sResMan, &uWp4f::sResMan}};
    auto* load = new cResource;  // the test's own reference, and one more for each load
    for (const auto& c : cases) {
        SCOPED_TRACE(std::hex);
        for (cResMan* set : {c.mpSet, c.mpUntouched, &uWeapon::getCommonResources()}) {
            // The first case has no untouched set and leaves a null in the list.
            if (!set)
                continue;
            ASSERT_TRUE(set->create(1));
            // Two loads stand for two units that have bound their resources. Each setOther() is
            // given a reference of its own, taken just before it, so the test's reference is the
            // only one left once the loads are gone.
            for (int unit = 0; unit < 2; ++unit) {
                load->addRef();
                ASSERT_TRUE(set->getItem()->setOther(0, load));
            }
        }
        // Follows the loads down: the first started unit gives back one of two, the unit that
        // never ran a frame gives back none, and the second started unit gives back the last,
        // which empties the set. A release made twice or left out would show at one of these three
        // points.
        delete started(c.mCode);
        ASSERT_NE(c.mpSet->getItem(), nullptr) << c.mCode << ": one load left";
        EXPECT_NE(uWeapon::getCommonResources().getItem(), nullptr) << c.mCode;
        delete uCharacter::createByClassId(c.mCode);
        EXPECT_NE(c.mpSet->getItem(), nullptr) << c.mCode << ": a unit that never started holds no load";
        delete started(c.mCode);
        EXPECT_EQ(c.mpSet->getItem(), nullptr) << c.mCode;
        EXPECT_EQ(uWeapon::getCommonResources().getItem(), nullptr) << c.mCode;
        if (c.mpUntouched) {
            EXPECT_NE(c.mpUntouched->getItem(), nullptr) << c.mCode;
            // No unit took these two loads, so the test gives them back itself; otherwise the
            // reference count at the end would not return to 1.
            c.mpUntouched->release();
            c.mpUntouched->release();
        }
    }
    // Back to the test's own reference: each reference added for a load was given up exactly once.
    EXPECT_EQ(load->getRefCount(), 1);
    load->release();
}

TEST_F(WeaponFamilyTest, theLanceVibratesThePadOnlyWhileItsBeamIsOutOnItsBeamMotion) {
    // mIsBeam counts as set for any value but 0, as the 2 shows. The motion number is compared
    // whole: 0x103 has the low byte 3 and still must not vibrate.
    const struct {
        u8 mIsBeam;
        u16 mMotion;
        bool mVibrates;
    } cases[] = {{1, 3, true}, {0, 3, false}, {1, 2, false}, {2, 3, true}, {1, 0x103, false}};
    auto* lance = held<uWp62>(0x04620000);
    for (const auto& c : cases) {
        lance->mIsBeam = c.mIsBeam;
        lance->getMotion(0).mMotionNo = c.mMotion;
        // Cleared for each case, because a request left active by the case before would pass for a
        // new one.
        mpHolder->mPadRequest = {};
        lance->playShotFeedback();
        EXPECT_EQ(mpHolder->mPadRequest.mActive != 0, c.mVibrates) << u32(c.mIsBeam) << " " << c.mMotion;
    }
    mpHolder->mpWp[0] = nullptr;
    lance->kill();
    // Motion 0 would keep the lance still, so a request here shows that the motion test belongs to
    // the lance and not to weapons in general.
    auto* rifle = held<uWp63>(0x04630000);
    rifle->getMotion(0).mMotionNo = 0;
    mpHolder->mPadRequest = {};
    rifle->playShotFeedback();
    EXPECT_NE(mpHolder->mPadRequest.mActive, 0) << "other weapons on any motion";
}

TEST_F(WeaponFamilyTest, anEggWithoutASpawnPointStaysTakeableHoweverLongItLies) {
    setOnline(true);
    // No object set is loaded here, so there is no marker to measure from. The times reach from 0
    // to far beyond the span between 3086 and 3087 in which the next test's egg stops being
    // takeable.
    for (f32 keepTime : {0.0f, 3086.8997f, 3087.0f, 1.0e9f}) {
        auto* egg = zeCast<uWp64>(uCharacter::createByClassId(0x04640000));
        ASSERT_NE(egg, nullptr);
        sUnit::spInstance->addUnit(13, egg);
        egg->mUserWork[0] = 1;
        egg->mKeepTime = keepTime;
        // Step 1 is the state in which updateTakeablePosition() decides; it then moves on to 2.
        // The flag and the step are both checked, so an egg that was not decided at all would
        // fail.
        egg->mTakeableStep = 1;
        egg->updateTakeablePosition();
        EXPECT_TRUE(egg->mIsInTakeablePosition) << keepTime;
        EXPECT_EQ(egg->mTakeableStep, 2) << keepTime;
        egg->kill();
    }
}

TEST_F(WeaponFamilyTest, anEggLyingLongFarFromItsTeamsSpawnPointIsNotTakeable) {
    // An online stage whose object set holds one marker of each team's kind (team 1: 52, team 2: 51).
    aVelderGame::mMissionStageNo = 0x00E81000;
    // updateTakeablePosition() needs a stage with an object set, so the chain of area, chapter,
    // mission and stage is built by hand.
    auto* game = new aVelderGame(0x00E81000);
    sAreaManager::getInstance()->mpArea = game;
    game->mpChapter = new cChapterBase;
    game->mpChapter->mpMission = new cMissionBase;
    auto* stage = new cStageBase;
    game->mpChapter->mpMission->mpStage = stage;
    // Record 0 is team 1's marker, 150 units along x, and record 1 is team 2's, 5000 units along
    // x. The eggs are given no position, so the marker's distance is what sets the two teams
    // apart.
    const f32 markerX[2] = {150.0f, 5000.0f};
    std::string image(sizeof(rObjSet::Header), '\0');
    rObjSet::Header header{};
    header.mMagic = rObjSet::kMagic;
    header.mVersion = rObjSet::kVersion;
    header.mCount[0] = 2;
    for (u32 i = 0; i < 2; ++i) {
        std::string raw(rObjSet::kRecordSize[0], '\0');
        rObjSet::Record record{};
        record.mGroupNo = i == 0 ? 52 : 51;
        record.mSlotNo = i;
        record.mPosition[0] = markerX[i];
        // The raw record is zero-filled to its full size on file and the struct is copied over its
        // front, so whatever lies behind the struct stays zero.
        std::memcpy(raw.data(), &record, sizeof(record));
        image += raw;
    }
    std::vector<u32> groups(rObjSet::kGroupNum);
    for (u32 g = 0; g < rObjSet::kGroupNum; ++g) {
        // An empty block for each group: 128 start words and 128 heads of 3 words make 512. Block
        // 0 starts at 128 and block 1 at 131. The table has to be complete even though it names no
        // members.
        groups[g] = u32(groups.size());
        groups.insert(groups.end(), {0u, 0u, 0u});
    }
    header.mGroupWordNum = u16(groups.size());
    // The header goes in last, over the space reserved at the front, because the number of group
    // words is known only now.
    std::memcpy(image.data(), &header, sizeof(header));
    image.append(reinterpret_cast<const char*>(groups.data()), groups.size() * 4);
    ZeMemoryStream in(image.data(), u32(image.size()), ZeMemoryStream::AccessRead);
    // Loaded from memory under a path, and before stage->loadObjSet(), so that the stage has an
    // object set to find.
    cResource* objSet =
        sResource::spInstance->loadFromEntry(&rObjSet::sClassRecord, in, "tool\\missione0\\s810-00", 2);
    ASSERT_NE(objSet, nullptr);
    stage->loadObjSet();
    ASSERT_NE(stage->getObjSet(), nullptr);

    // Only one case refuses: team 2, whose marker is far away, online, at 3087. Changing any one
    // thing makes the egg takeable again: the near marker of team 1, a keep time of 3086, or
    // offline play.
    const struct {
        u32 mTeam;
        bool mIsOnline;
        f32 mKeepTime;
        bool mIsTakeable;
    } cases[] = {
        {1, true, 3086.0f, true},  {1, true, 3087.0f, true},  {2, true, 3086.0f, true},
        {2, true, 3087.0f, false}, {2, false, 3087.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "team " << c.mTeam << " keep " << c.mKeepTime << (c.mIsOnline ? " online" : ""));
        setOnline(c.mIsOnline);
        auto* egg = zeCast<uWp64>(uCharacter::createByClassId(0x04640000));
        ASSERT_NE(egg, nullptr);
        sUnit::spInstance->addUnit(13, egg);
        egg->mUserWork[0] = c.mTeam;
        egg->mKeepTime = c.mKeepTime;
        egg->mTakeableStep = 1;
        egg->updateTakeablePosition();
        EXPECT_EQ(egg->mIsInTakeablePosition, c.mIsTakeable);
        egg->kill();
    }
    // The online flag and the static stage number would carry over into later tests, so both are
    // put back.
    setOnline(false);
    objSet->release();
    aVelderGame::mMissionStageNo = 0;
}

// The anchor uses the set common to all weapons. If it released a load on destruction without
// having taken one, another weapon would lose its resources, so the set is filled for that other
// weapon and has to survive the anchor.
TEST_F(WeaponFamilyTest, theMechAnchorBindsNothingAndReleasesNothing) {
    cResMan& shared = uWeapon::getCommonResources();
    auto* load = new cResource;
    load->addRef();
    ASSERT_TRUE(shared.create(1));
    ASSERT_TRUE(shared.getItem()->setOther(0, load));  // another weapon's load
    auto* anchor = zeCast<uWeapon>(uCharacter::createByClassId(0x04400000));
    ASSERT_NE(anchor, nullptr);
    // Binding succeeds although it takes nothing; a false would look like a missing model, which
    // gets a weapon killed on its first frame.
    EXPECT_TRUE(anchor->bindResources());
    delete anchor;
    EXPECT_NE(shared.getItem(), nullptr) << "the other weapon's load stays";
    // Gives back the single load, after which the count of 1 shows that the anchor neither added
    // nor dropped a reference.
    shared.release();
    EXPECT_EQ(load->getRefCount(), 1);
    load->release();
}

TEST_F(WeaponFamilyTest, aWeaponWhoseModelIsMissingIsKilledOnItsFirstFrame) {
    // A choice of plain weapons, a mech weapon, the derived class 0x045F and the egg: each has to
    // act on its failed binding itself instead of living on without a model.
    for (u32 code : {0x04020000u, 0x04030000u, 0x044D0000u, 0x045F0000u, 0x04500000u, 0x04640000u}) {
        auto* weapon = zeCast<uWeapon>(uCharacter::createByClassId(code));
        ASSERT_NE(weapon, nullptr) << std::hex << code;
        sUnit::spInstance->addUnit(13, weapon);
        frame();
        EXPECT_NE(weapon->getState(), cUnit::StateAlive) << std::hex << code;
    }
}

TEST_F(WeaponFamilyTest, theFirearmTablesFollowTheirRecords) {
    // Picks single records out of the tables, with the record number as the index. The machine
    // gun's records 0 and 1 differ among the compared fields only in the reload, 50 against 40, so
    // a table shifted by one record would show.
    const struct {
        const cWeaponParam* mpTable;
        u32 mRecord;
        s16 mBulletNum, mBulletReload, mBulletMax, mInterval;
        f32 mRange;
    } cases[] = {
        {uWp01::kParam, 0, 300, 50, 999, 3, 3800.0f}, {uWp01::kParam, 1, 300, 40, 999, 3, 3800.0f},
        {uWp02::kParam, 1, 25, 6, 100, 30, 40000.0f}, {uWp02::kParam, 4, 100, 6, 100, 15, 20000.0f},
        {uWp05::kParam, 4, 100, 8, 100, 20, 1600.0f}, {uWp0C::kParam, 1, 100, 20, 200, 8, 3500.0f},
        {uWp0D::kParam, 1, 30, 6, 100, 25, 3500.0f},  {uWp0D::kParam, 2, 12, 6, 100, 28, 4000.0f},
    };
    for (const auto& c : cases) {
        const cWeaponParam& r = c.mpTable[c.mRecord];
        SCOPED_TRACE(std::string(r.DefName) + " record " + std::to_string(c.mRecord));
        EXPECT_EQ(r.BulletNum, c.mBulletNum);
        EXPECT_EQ(r.BulletReload, c.mBulletReload);
        EXPECT_EQ(r.BulletMax, c.mBulletMax);
        EXPECT_EQ(r.ShootInterval, c.mInterval);
        EXPECT_EQ(r.Range, c.mRange);
        // FirePoint and Durability are the same in all the listed records and so are not part of
        // the cases.
        EXPECT_EQ(r.FirePoint, 2);
        EXPECT_EQ(r.Durability, 100000);
    }
    EXPECT_EQ(uWp01::kParam[0].Status, 13);
    EXPECT_EQ(uWp01::kParam[2].Status, 5);
    EXPECT_EQ(uWp02::kParam[2].ReloadTime, 90);
}

TEST_F(WeaponFamilyTest, aMachineGunShotTakesTheShotTypeOfThePlay) {
    // Three types for one weapon: 0 for the player offline, 1 online and 2 for an enemy offline.
    // Type 1 is also the bullet row that the weapon registers when it is created online.
    const struct {
        const char* mName;
        bool mIsOnline;
        u8 mControl;
        u8 mType;
    } cases[] = {
        {"the player offline", false, 1, 0}, {"online", true, 1, 1}, {"an enemy offline", false, 3, 2}};
    for (const auto& c : cases) {
        setOnline(c.mIsOnline);
        auto* weapon = held<uWp01>(0x04010000, c.mControl);
        // Bullets of earlier cases may still be on the line, so the count is compared with the one
        // before the shot and the newest bullet is the one examined.
        const size_t before = unitsOf<uShellEffect00>(uWeapon::kShotLine).size();
        weapon->fire();
        const auto bullets = unitsOf<uShellEffect00>(uWeapon::kShotLine);
        ASSERT_EQ(bullets.size(), before + 1) << c.mName;
        EXPECT_EQ(bullets.back()->mShellType, c.mType) << c.mName;
        EXPECT_EQ(bullets.back()->mControlStatus, c.mControl) << c.mName;
        mpHolder->mpWp[0] = nullptr;
        weapon->kill();
    }
}

TEST_F(WeaponFamilyTest, theThirdSpecialCharactersBoltFliesFromTheMuzzleTowardTheAimPoint) {
    sVelderMain::getInstance()->mSpCharMode = 3;
    auto* weapon = held<uWp01>(0x04010000);
    mpHolder->mEnergy = mpHolder->mEnergyMax = 100.0f;
    // A puppet's shot origin is its last fire point, off the line from the muzzle to the aim point.
    mpHolder->mUCharFlag0 |= uCharacter::Flag0Puppet;
    // Places the puppet's shot origin 3000 units to the side. A bolt aimed from there instead of
    // from the muzzle would end somewhere else by far more than the tolerance of 0.01.
    mpHolder->mShootFirePos[0] = ZeVector3(3000.0f, 0.0f, 0.0f);
    weapon->fire();
    // Put back before the first ASSERT, which leaves the test when it fails and would otherwise
    // leave the special mode set for the tests after it.
    sVelderMain::getInstance()->mSpCharMode = 0;
    const auto bolts = unitsOf<uShellEffect04>(uWeapon::kShotLine);
    ASSERT_EQ(bolts.size(), 1u);
    ZeVector3 muzzle, end;
    weapon->getMuzzlePos(muzzle);
    // Works out the expected end with the weapon's own function, from the muzzle and toward the
    // aim point, in place of fixed numbers.
    weapon->spreadShot(end, muzzle, weapon->mTargetPos, 0);
    EXPECT_TRUE(nearVec(bolts[0]->mTargetPos, end, 1e-2f));
    mpHolder->mUCharFlag0 &= ~uCharacter::Flag0Puppet;
}

TEST_F(WeaponFamilyTest, aShotgunShotMakesFifteenPelletsAndACloseBlast) {
    auto* weapon = held<uWp05>(0x04050000);
    weapon->fire();
    const auto pellets = unitsOf<uShellEffect00>(uWeapon::kShotLine);
    ASSERT_EQ(pellets.size(), 15u);
    // The expected end is computed from the pellets' own start, so the check does not depend on
    // where the muzzle is. Its distance is the shotgun's range of 1600.
    const ZeVector3 from = pellets[0]->mStartPos;
    ZeVector3 end;
    weapon->spreadShot(end, from, weapon->mTargetPos, 0);
    EXPECT_TRUE(nearVec(pellets[0]->mTargetPos, end, 1e-3f)) << "the first exactly at the shot end";
    EXPECT_NEAR(length(end - from), 1600.0f, 1e-2f);
    for (u32 i = 1; i < pellets.size(); ++i) {
        // Pellets 1 to 14 scatter around the first one's end by up to 400 on each axis on its own,
        // so a box and not a sphere.
        EXPECT_LE(std::fabs(pellets[i]->mTargetPos.x - end.x), 400.0f) << i;
        EXPECT_LE(std::fabs(pellets[i]->mTargetPos.y - end.y), 400.0f) << i;
        EXPECT_LE(std::fabs(pellets[i]->mTargetPos.z - end.z), 400.0f) << i;
        // One shot uses 16 ids in a row: the pellets take the first id and the 14 after it, and
        // the blast takes the first id + 15. The order of creation therefore matters.
        EXPECT_EQ(pellets[i]->mNetUniqueId, pellets[0]->mNetUniqueId + i) << i;
        EXPECT_EQ(pellets[i]->mShellType, 7);
    }
    const auto blasts = unitsOf<uShellEffectA3>(uWeapon::kShotLine);
    ASSERT_EQ(blasts.size(), 1u);
    const uShellEffectA3& blast = *blasts[0];
    EXPECT_NEAR(length(blast.mStartPos - pellets[0]->mFirePos), 80.0f, 1e-2f);
    EXPECT_EQ(blast.mShellType, 14);
    EXPECT_EQ(blast.getRadius(), 60.0f);
    EXPECT_EQ(blast.getRow()->mParam.Point, 300);
    // The cast comes first because shifting a 32-bit value by 32 is undefined. The shift binds
    // tighter than the |, so the value is 0x40000000021.
    EXPECT_EQ(blast.getRow()->mParam.Attribute, u64(0x400) << 32 | 33);
    EXPECT_EQ(blast.mNetUniqueId, pellets[0]->mNetUniqueId + 15);
}

TEST_F(WeaponFamilyTest, reloadsDropCasingsOrTheMagazineOnTheirFrames) {
    const struct {
        u32 mCode;
        u32 mFirstFrame;  // the frame of the first drop after the reload starts
        u32 mPieces;
    } cases[] = {{0x040D0000, 11, 6}, {0x040C0000, 12, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::hex);
        auto* weapon = held<uWeapon>(c.mCode);
        // The pieces fall from joints of the weapon's model, and no model file is loaded here, so
        // the weapon is given joints by hand.
        giveModelJoints(*weapon, kTestWeaponJointNum);
        weapon->mReloadReq = 1;
        std::vector<u32> drops;
        // The baseline leaves out pieces that earlier cases dropped and that may still be around.
        u32 pieces = countEverywhere<uOm8201>();
        for (u32 frameNo = 1; frameNo <= 20; ++frameNo) {
            weapon->update();
            const u32 now = countEverywhere<uOm8201>();
            // Notes the frame number once for each new piece, so two pieces in one frame would
            // enter it twice.
            for (u32 i = pieces; i < now; ++i)
                drops.push_back(frameNo);
            pieces = now;
        }
        ASSERT_EQ(drops.size(), c.mPieces) << c.mCode;
        EXPECT_EQ(drops.front(), c.mFirstFrame) << c.mCode;
        // The revolver drops 6 casings, on frames 11 to 11 + 6 - 1 = 16; the hand gun drops its
        // one magazine on frame 12, which is both the first and the last.
        EXPECT_EQ(drops.back(), c.mFirstFrame + c.mPieces - 1) << c.mCode << ": one a frame";
        mpHolder->mpWp[0] = nullptr;
        weapon->kill();
    }
}

TEST_F(WeaponFamilyTest, grenadeKindsPickTheirRecordsAndShotTypes) {
    // mKind is what is asked for and mEffective what is left of it. Kinds 8 and 9 are kept online,
    // 8 falls back to 0 offline, and so do 3 and the out-of-range 200. Kind 5 is kept offline,
    // with a shot type of its own.
    const struct {
        const char* mName;
        bool mIsOnline;
        u8 mKind;
        u8 mEffective;
        const char* mpDefName;
        s16 mBulletNum;
        u8 mShotType;
        bool mAddsNetMode;
    } cases[] = {
        {"kind 8 offline", false, 8, 0, "H-Grenade", 10, 0, true},
        {"kind 9 online", true, 9, 9, "E-Grenade", 3, 23, false},
        {"kind 8 online", true, 8, 8, "F-Grenade", 5, 22, false},
        {"kind 3", false, 3, 0, "H-Grenade", 10, 0, true},
        {"kind 200", false, 200, 0, "H-Grenade", 10, 0, true},
        {"kind 5", false, 5, 5, "H-Grenade", 10, 15, false},
    };
    for (const auto& c : cases) {
        setOnline(c.mIsOnline);
        std::unique_ptr<uCharacter> unit(uCharacter::createByClassId(0x04080000));
        auto* grenade = zeCast<uWp08>(unit.get());
        ASSERT_NE(grenade, nullptr);
        // The kind has to be set before selectParamByKind(), which picks the parameter table by it
        // and refills the rounds from there.
        grenade->mKind = uWp08::getEffectiveKind(c.mKind);
        EXPECT_EQ(grenade->mKind, c.mEffective) << c.mName;
        grenade->selectParamByKind();
        EXPECT_STREQ(grenade->mpParam->DefName, c.mpDefName) << c.mName;
        EXPECT_EQ(grenade->mBulletNum, c.mBulletNum) << c.mName;
        // An out value that tells whether the online offset is added to the shot type. Kind 0 has
        // type 0 and adds it, which makes 1 online; kinds 5, 8 and 9 have fixed types and do not.
        bool addsNetMode = false;
        EXPECT_EQ(uWp08::getKindShotType(grenade->mKind, addsNetMode), c.mShotType) << c.mName;
        EXPECT_EQ(addsNetMode, c.mAddsNetMode) << c.mName;
    }
    // Goes through all the records of kind 9, so the 3 rounds do not depend on which record a
    // holder selects.
    for (u32 record = 0; record < cWeaponParam::RecordNum; ++record)
        EXPECT_EQ(uWp08::getKindTable(9)[record].BulletNum, 3);
}

TEST_F(WeaponFamilyTest, theGrenadeFactoryMakesTheClassOfTheShotType) {
    // Only 15 and 23 have classes of their own. The neighbours 16 to 18 and 24 and the far value
    // 255 all give the common class and not a null pointer.
    const struct {
        u8 mType;
        const ZeClassInfo* mpRecord;
    } cases[] = {{0, &uShellModel01G::sClassRecord},  {16, &uShellModel01G::sClassRecord},
                 {17, &uShellModel01G::sClassRecord}, {18, &uShellModel01G::sClassRecord},
                 {24, &uShellModel01G::sClassRecord}, {255, &uShellModel01G::sClassRecord},
                 {23, &uShellModel19::sClassRecord},  {15, &uShellModel0B::sClassRecord}};
    for (const auto& c : cases) {
        uShellModel* shell =
            uWp08::createShell({}, ZeVector3(0, 0, 100), nullptr, nullptr, c.mType, 3, false);
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->getClassInfo(), c.mpRecord) << u32(c.mType);
        EXPECT_EQ(shell->mControlStatus, 3);
    }
    EXPECT_EQ(uShellModel01::getFuse(15), 300.0f);
    EXPECT_EQ(uShellModel01::getFuse(23), 45.0f);
    // Type 24 still makes a shell, as shown above, but its fuse is 0.
    EXPECT_EQ(uShellModel01::getFuse(24), 0.0f);
}

TEST_F(WeaponFamilyTest, aGrenadeOfShellTypeFourThrowsNothingButStillVibrates) {
    // 3 is the last shell type that throws, 4 the first that does not, and 255 the largest a u8
    // can hold.
    for (u8 shellType : {u8(3), u8(4), u8(255)}) {
        auto* grenade = held<uWp08>(0x04080000);
        grenade->setShellType(shellType);
        mpHolder->mPadRequest = {};
        const size_t before = unitsOf<uShellModel>(uWeapon::kShotLine).size();
        grenade->fire();
        EXPECT_EQ(unitsOf<uShellModel>(uWeapon::kShotLine).size(), before + (shellType <= 3 ? 1 : 0))
            << u32(shellType);
        // Expected for all three types: the vibration does not depend on a shell having been made.
        EXPECT_NE(mpHolder->mPadRequest.mActive, 0) << u32(shellType);
        mpHolder->mpWp[0] = nullptr;
        grenade->kill();
    }
}

TEST_F(WeaponFamilyTest, aGrenadeLeavesFromTheHoldersJointFourteenNotFromAWeaponSlotsJoint) {
    auto* grenade = held<uWp08>(0x04080000);
    const ZeVector3 hand(10.0f, 150.0f, 20.0f);
    // A decoy: if the muzzle were looked up through the weapon slot's joint entry, the result
    // would be this point and not the hand.
    const ZeVector3 slotJoint(-30.0f, 120.0f, 0.0f);  // joint 10, the low byte of slot 7's entry
    const ZeVector3 feet(500.0f, 0.0f, 700.0f);
    mpHolder->setPos(feet);
    grenade->setPos(ZeVector3(1.0f, 2.0f, 3.0f));
    const struct {
        const char* mpName;
        u32 mJointNum;  // 0 to 14: the model has no joint 14
        bool mIsHeld;
        ZeVector3 mExpected;
    } cases[] = {
        {"the throwing hand", kTestWeaponJointNum, true, hand},
        {"no joint 14", 14, true, feet},
        {"no holder", kTestWeaponJointNum, false, ZeVector3(1.0f, 2.0f, 3.0f)},
    };
    for (const auto& c : cases) {
        giveModelJoints(*mpHolder, c.mJointNum);
        // With 14 joints the last number is 13, so getJoint(14) gives null in the second case and
        // there is nothing to place. Joint 10 exists in all cases.
        if (uModel::Joint* joint = mpHolder->getJoint(14))
            joint->mWorldMat = placedAt(hand);
        mpHolder->getJoint(10)->mWorldMat = placedAt(slotJoint);
        // The three answers form a chain: the holder's joint 14, without that joint the holder's
        // position, and without a holder the grenade's own position.
        grenade->mpHolder = c.mIsHeld ? mpHolder : nullptr;
        ZeVector3 out;
        grenade->getMuzzlePos(out);
        EXPECT_TRUE(nearVec(out, c.mExpected, 1e-3f)) << c.mpName;
    }
    // The last case took the holder away; the link is restored so that weapon and holder point at
    // each other again when the test ends.
    grenade->mpHolder = mpHolder;
}

TEST_F(WeaponFamilyTest, anOnlineElectricGrenadeThrowsItsOwnShellWithoutTheNetworkOffset) {
    setOnline(true);
    auto* grenade = held<uWp08>(0x04080000);
    // Set by hand and not through getEffectiveKind(), which is allowed since kind 9 is kept
    // online. selectParamByKind() has to follow, or the rounds would still be those of the old
    // kind.
    grenade->mKind = 9;
    grenade->selectParamByKind();
    EXPECT_EQ(grenade->mBulletNum, 3);
    grenade->fire();
    const auto shells = unitsOf<uShellModel19>(uWeapon::kShotLine);
    ASSERT_EQ(shells.size(), 1u);
    // Stays 23 although the play is online. An added offset would make it 24, which has another
    // class and a fuse of 0 instead of 45.
    EXPECT_EQ(shells[0]->mShellType, 23);
    EXPECT_EQ(uShellModel01::getFuse(shells[0]->mShellType), 45.0f);
    EXPECT_EQ(shells[0]->mpHitParent, mpHolder);
    grenade->mKind = 0;
    grenade->fire();
    // The electric shell fired before is not counted as a uShellModel01G, so one shell is expected
    // here.
    const auto plain = unitsOf<uShellModel01G>(uWeapon::kShotLine);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0]->mShellType, 1) << "kind 0 adds the online offset";
}

TEST_F(WeaponFamilyTest, aShotWithoutRoomForItsProjectileMakesNothingAndTheNextShotFlies) {
    const struct {
        u32 mCode;
        const char* mpName;
    } cases[] = {
        {0x04010000, "machine gun"}, {0x04020000, "rifle"},        {0x04040000, "rocket launcher"},
        {0x04050000, "shotgun"},     {0x04080000, "grenade"},      {0x040C0000, "hand gun"},
        {0x040D0000, "revolver"},    {0x04410000, "mech vulcan"},  {0x04420000, "mech laser"},
        {0x04430000, "missiles"},    {0x04440000, "mech shotgun"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        // Made while there is still room: only the shot itself is to fail, not the weapon.
        auto* weapon = held<uWeapon>(c.mCode);
        ASSERT_NE(weapon, nullptr);
        mpHolder->mEnergy = mpHolder->mEnergyMax = 100.0f;
        {
            // Both heaps are filled, as projectiles may come from either. The block's end gives
            // the room back, and the second shot then has to work, which shows that the failed one
            // left the weapon fit to fire.
            ZeFullHeap units(ZeHeapSlot::Unit);
            ZeFullHeap effects(ZeHeapSlot::Effect);
            weapon->fire();
        }
        EXPECT_TRUE(unitsOf<cUnit>(uWeapon::kShotLine).empty());
        weapon->fire();
        EXPECT_FALSE(unitsOf<cUnit>(uWeapon::kShotLine).empty()) << "with room";
        // The line is cleared for the next case, whose first check expects it to be empty.
        clearLine(uWeapon::kShotLine);
        drop(weapon);
    }
}
