/*
 * Builds small object set images in memory, spawns units from their records and checks what
 * appears on the unit lines. An image becomes a placed set, the control reads that set, and a
 * spawn turns set members into records and records into units. Some tests go through the control's
 * numbered sets, while others fetch one record and hand it to a spawn function directly. The main
 * object, the mission stage number, the difficulty and the unit lines are shared state, so table
 * rows that reuse them put them back before spawning.
 */
#include "cObjSetControl.h"
#include "StageTestSupport.h"
#include "aVelderGame.h"
#include "sInfoManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace stagetest;

namespace {

constexpr u32 kHuman = cObjSetRecord::FamilyHuman;
constexpr u32 kMech = cObjSetRecord::FamilyMech;
constexpr u32 kCreature = cObjSetRecord::FamilyCreature;
constexpr u32 kObject = cObjSetRecord::FamilyObject;
constexpr u32 kWeapon = cObjSetRecord::FamilyWeapon;
// Packs the family into the high half and the record index into the low 16 bits, so member(9, 0)
// is 0x00090000. An index above 0xFFFF would spill into the family.
constexpr u32 member(u32 family, u32 index) { return family << 16 | index; }

class ObjSetControlTest : public testing::Test {
protected:
    void SetUp() override {
        mpMain.reset(makeStageMain());
        // The stage number is static and outlives the fixture, which is why TearDown clears it
        // again.
        aVelderGame::mMissionStageNo = 0x00030000;
    }
    void TearDown() override {
        // The control holds a raw pointer to the set, so it goes first, then the set, then the
        // main object.
        mpControl.reset();
        mpObjSet.reset();
        mpMain.reset();
        aVelderGame::mMissionStageNo = 0;
    }
    /// The control over `image`, placed without the load's checks.
    cObjSetControl& control(const ObjSetImage& image) {
        // Drops the old control before the next line destroys the set it points to. A reference
        // returned by an earlier call is invalid from here on.
        mpControl.reset();
        mpObjSet = std::make_unique<UncheckedObjSet>(image.build());
        // Stays an EXPECT because the ASSERT macros of gtest return without a value, which a
        // function returning a reference cannot do.
        EXPECT_TRUE(mpObjSet->mIsPlaced);
        mpControl = std::make_unique<cObjSetControl>(mpObjSet.get());
        return *mpControl;
    }
    // Reads one record through a view. The set lives for this call alone, and callers go on using
    // the record after it is gone.
    static cObjSetRecord recordOf(const ObjSetImage& image, u32 family, u32 index) {
        UncheckedObjSet objSet(image.build());
        cObjSetRecord record;
        EXPECT_TRUE(cObjSetView(&objSet).getRecord(family, index, record));
        return record;
    }
    void setDifficulty(u8 difficulty) {
        mpMain->getInfoManager()->mGame.mSingleWork.mDifficulty = difficulty;
    }

    // Members are destroyed in reverse order of declaration, which matches the order TearDown
    // uses.
    std::unique_ptr<StageMain> mpMain;
    std::unique_ptr<UncheckedObjSet> mpObjSet;
    std::unique_ptr<cObjSetControl> mpControl;
};

/// Live units on the controller, character, free and carried lines.
struct Lines {
    // The field order is the order of the braces in the tables: {1, 0, 1, 2} means one controller,
    // no unit on the character line, one free and two carried.
    u32 mControl, mChar, mFree, mCarried;
    bool operator==(const Lines&) const = default;
};
Lines liveLines() { return {liveOn(11), liveOn(12), liveOn(13), liveOn(14)}; }
// Lets gtest print a mismatch as counts such as 1/0/1/2.
std::ostream& operator<<(std::ostream& out, const Lines& l) {
    return out << l.mControl << "/" << l.mChar << "/" << l.mFree << "/" << l.mCarried;
}

TEST_F(ObjSetControlTest, theFamilySpawnersFollowTheirRulesForEveryEdgeCase) {
    struct Case {
        const char* mpName;
        std::function<void(ObjSetImage&)> mBuild;  // set 0 lists its members
        // Changes the game state before the spawn; may be null.
        std::function<void(StageMain&)> mWorld;
        Lines mExpected;
    };
    const auto human = [](ObjSetImage& image, u8 secondWeaponType) {
        image.add(kHuman, 1, kHumanId).mCtrlEnable = 0;
        image.weapon(kHuman, 0, 4, 0x33, kWeaponType, 0);
        image.weapon(kHuman, 1, 4, 0x33, secondWeaponType, 0);
        // The last index is the record just added, so the helper also works when the image already
        // has humans.
        image.mSets[0].mMembers.push_back(member(kHuman, image.count(kHuman) - 1));
    };
    // A rider of -1 means no pilot; other values are an index into the human records.
    const auto mech = [](ObjSetImage& image, u8 hasController, s32 rider) {
        image.add(kMech, 2, kMechNoWeapon).mCtrlEnable = hasController;
        image.rider(rider);
        image.mSets[0].mMembers.push_back(member(kMech, image.count(kMech) - 1));
    };
    // Adds up as follows: the human gives 1/0/1/2, the mech without a controller 0/0/1/0, the
    // creature 1/1/0/0, and the object and the loose weapon 0/0/1/0 apiece. The sum is 2/1/4/2,
    // and the benchmark rows take units off the free line alone.
    const auto everyFamily = [&](ObjSetImage& image) {
        human(image, kWeaponType);
        mech(image, 0, -1);
        image.add(kCreature, 3, kCreatureOther).mCtrlEnable = 1;
        image.add(kObject, 6, kObjectId);
        image.add(kWeapon, 4, 0x33, kWeaponType);
        for (u32 family : {kCreature, kObject, kWeapon})
            image.mSets[0].mMembers.push_back(member(family, 0));
    };
    const auto benchmark = [](StageMain& main) { main.mSystemFlag |= 0x20; };
    const Case cases[] = {
        {"a human with its weapons",
         [&](ObjSetImage& image) { human(image, kWeaponType); },
         nullptr,
         {1, 0, 1, 2}},
        {"a human whose second weapon fails",
         [&](ObjSetImage& image) { human(image, 0xF2); },
         nullptr,
         {0, 0, 0, 0}},
        {"a mech with a controller and no pilot",
         [&](ObjSetImage& image) { mech(image, 1, -1); },
         nullptr,
         {0, 0, 0, 0}},
        {"a mech with a controller and a pilot",
         [&](ObjSetImage& image) {
             // The pilot's record is not among the set's members; the mech reaches it through
             // rider index 0. The mech helper then lists the mech itself.
             image.add(kHuman, 1, kHumanId);
             mech(image, 1, 0);
         },
         nullptr,
         {1, 1, 1, 0}},
        {"a mech without a controller",
         [&](ObjSetImage& image) { mech(image, 0, -1); },
         nullptr,
         {0, 0, 1, 0}},
        {"members of family 5 and above are skipped",
         [](ObjSetImage& image) {
             image.add(kObject, 6, kObjectId);
             // The valid object stands between two unknown families, so a loop that stopped at the
             // first bad member would spawn nothing.
             image.mSets[0].mMembers = {member(5, 0), member(kObject, 0), member(9, 0)};
         },
         nullptr,
         {0, 0, 1, 0}},
        {"a second creature 3/0x1A is refused",
         [](ObjSetImage& image) {
             image.add(kCreature, 3, kCreatureId).mCtrlEnable = 1;
             // The same record is listed twice. The first creature is still alive when the second
             // is tried, so one creature and one controller remain.
             image.mSets[0].mMembers = {member(kCreature, 0), member(kCreature, 0)};
         },
         nullptr,
         {1, 1, 0, 0}},
        {"records never spawned, disabled and of another difficulty",
         [](ObjSetImage& image) {
             image.add(kObject, 6, kObjectId).mId = -1;
             image.add(kObject, 6, kObjectId).mId = -2;
             image.add(kObject, 6, kObjectId).mCharEnable = 0;
             // Mask 0x4 has bit 2 set and admits difficulty 2, while 0x2 on the next record admits
             // difficulty 1. The loop below runs at difficulty 1, so of these five records the
             // last one alone spawns.
             image.add(kObject, 6, kObjectId).mUserData[15] = 0x4;
             image.add(kObject, 6, kObjectId).mUserData[15] = 0x2;
             image.mSets[0].mMembers = {member(kObject, 0), member(kObject, 1), member(kObject, 2),
                                        member(kObject, 3), member(kObject, 4)};
         },
         nullptr,
         {0, 0, 1, 0}},
        {"every family", everyFamily, nullptr, {2, 1, 4, 2}},
        {"benchmark mode spawns no stage objects and weapons", everyFamily, benchmark, {2, 1, 2, 2}},
        {"benchmark objects mode spawns the stage object but still no loose weapon",
         everyFamily,
         [](StageMain& main) { main.mSystemFlag |= 0x20 | 0x1000000; },
         {2, 1, 3, 2}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.mpName);
        // Units of the previous row would otherwise be counted again, and a living creature would
        // block the next one.
        sUnit::spInstance->cleanup();
        // A benchmark row leaves its bits set, so the flags are cleared before the row's own
        // change is applied.
        mpMain->mSystemFlag = 0;
        setDifficulty(1);
        if (row.mWorld)
            row.mWorld(*mpMain);
        ObjSetImage image;
        row.mBuild(image);
        // True even in rows that end with no live unit: the result tells that the set was
        // processed, not that its members could be made.
        EXPECT_TRUE(control(image).spawnAdditionalSet(0, 0, 0, false));
        EXPECT_EQ(liveLines(), row.mExpected);
    }
}

// The first weapon is made and the second, of type 0xF2, is not. By then the human and the first
// weapon are already on their lines, so the failure has to undo them with a kill request and leave
// the caller's pointer null.
TEST_F(ObjSetControlTest, aFailedWeaponKillsTheHumanAndTheWeaponsItHeld) {
    ObjSetImage image;
    image.add(kHuman, 1, kHumanId);
    image.weapon(kHuman, 0, 4, 0x33, kWeaponType, 0);
    image.weapon(kHuman, 1, 4, 0x33, 0xF2, 0);
    uCharacter* unit = nullptr;
    EXPECT_FALSE(spawnHumanFromSetRecord(recordOf(image, kHuman, 0), &unit));
    EXPECT_EQ(unit, nullptr);
    // Units with a kill request are still listed here until the lines are cleaned, whereas the
    // failed human row above counts them as not live.
    const std::vector<cUnit*> human = unitsOn(13), weapons = unitsOn(14);
    ASSERT_EQ(human.size(), 1u);
    ASSERT_EQ(weapons.size(), 1u);
    EXPECT_EQ(human[0]->getState(), cUnit::StateKillRequested);
    EXPECT_EQ(weapons[0]->getState(), cUnit::StateKillRequested);
    EXPECT_TRUE(unitsOn(11).empty()) << "the controller never reached its line";
}

// A creature of this kind is refused while another one is live outside demo mode. The test goes
// through the ways to lift that: the first one enters demo mode, then the second one is killed.
TEST_F(ObjSetControlTest, aCreatureInDemoModeDoesNotBlockTheNextOne) {
    ObjSetImage image;
    image.add(kCreature, 3, kCreatureId).mCtrlEnable = 1;
    const cObjSetRecord record = recordOf(image, kCreature, 0);
    uCharacter* first = nullptr;
    uControl* controller = nullptr;
    ASSERT_TRUE(spawnControlledFromSetRecord(record, &first, &controller));
    EXPECT_EQ(controller->mpChar, first);
    // Exactly one bind, so the spawn does not attach the character twice.
    EXPECT_EQ(static_cast<StageControl*>(controller)->mBinds, 1u);
    EXPECT_FALSE(spawnControlledFromSetRecord(record));
    first->mDemoMode = true;
    uCharacter* second = nullptr;
    EXPECT_TRUE(spawnControlledFromSetRecord(record, &second));
    EXPECT_FALSE(spawnControlledFromSetRecord(record)) << "the second one lives outside demo mode";
    second->kill();
    // The first creature still exists but is in demo mode, so it does not count against this spawn
    // either.
    EXPECT_TRUE(spawnControlledFromSetRecord(record)) << "a killed creature is no longer live";
}

TEST_F(ObjSetControlTest, theControlStatusPicksTheMoveLine) {
    const struct {
        s32 mStatus;
        u8 mHasController;
        u8 mGroup, mId, mType;
        u32 mLine;
    } cases[] = {
        {1, 0, 6, kObjectId, kType, 7},
        {2, 1, 6, kObjectId, kType, 12},
        {3, 0, 6, kObjectId, kType, 13},
        {0, 0, 6, kObjectId, kType, 13},
        {4, 0, 6, 0x83, 0x20, 10},
        {5, 0, 6, 0x83, 0x20, 10},
        {6, 0, 6, kObjectId, kType, cUnit::kNoLine},
    };
    for (const auto& row : cases) {
        ObjSetImage image;
        rObjSet::Record& record = image.add(kObject, row.mGroup, row.mId, row.mType);
        record.mControlStatus = u32(row.mStatus);
        record.mCtrlEnable = row.mHasController;
        record.mGroupNo = 7;
        record.mPosition[0] = 100.0f;
        // The record holds degrees and the unit radians: 90 becomes 1.5707963 below.
        record.mAngle[1] = 90.0f;
        record.mUserData[3] = 33;
        uCharacter* unit = createUnitFromSetRecord(recordOf(image, kObject, 0));
        ASSERT_NE(unit, nullptr) << row.mStatus;
        EXPECT_EQ(unit->getMoveLine(), row.mLine) << row.mStatus;
        EXPECT_EQ(unit->mControlStatus, u8(row.mStatus));
        EXPECT_EQ(unit->mAreaGroup, 7);
        EXPECT_EQ(unit->getPos().x, 100.0f);
        EXPECT_EQ(unit->getUserWork(3), 33u);
        // The qualified name calls the uCoord version even if a derived class overrides getAngle.
        const ZeVector3 angle = unit->uCoord::getAngle();
        EXPECT_NEAR(angle.y, 1.5707963f, 1e-4f);
        // A unit without a line is not owned by the unit manager, so the test has to delete it.
        if (row.mLine == cUnit::kNoLine)
            delete unit;
    }
}

// In slot 0 the ids 0x08, 0x4D and 0x5F become 0x01, and 0x41 does so for kHumanId40 but not for
// kHumanId. In slot 1 the id 0x33 becomes 0x08 and the kinds 2 and 10 become 0, while 9 stays. The
// slot 2 row passes through unchanged.
TEST_F(ObjSetControlTest, weaponIdsAndKindsAreRewrittenBySlot) {
    const struct {
        u8 mHumanId;
        u32 mSlot;
        u8 mId, mKind;
        u8 mMadeId, mMadeKind;
    } cases[] = {
        {kHumanId, 0, 0x08, 5, 0x01, 5}, {kHumanId, 0, 0x4D, 5, 0x01, 5},   {kHumanId, 0, 0x5F, 0, 0x01, 0},
        {kHumanId, 0, 0x41, 0, 0x41, 0}, {kHumanId40, 0, 0x41, 0, 0x01, 0}, {kHumanId, 0, 0x33, 4, 0x33, 4},
        {kHumanId, 1, 0x33, 2, 0x08, 0}, {kHumanId, 1, 0x33, 10, 0x08, 0},  {kHumanId, 1, 0x33, 9, 0x08, 9},
        {kHumanId, 2, 0x08, 3, 0x08, 3},
    };
    // Record slots 0 and 1 keep their index on the unit, but slot 2 lands in mpWp[7].
    constexpr u32 kSlot[3] = {0, 1, 7};
    for (const auto& row : cases) {
        ObjSetImage image;
        image.add(kHuman, 1, row.mHumanId);
        image.weapon(kHuman, row.mSlot, 4, row.mId, kWeaponType, row.mKind);
        uCharacter* unit = createHumanFromSetRecord(recordOf(image, kHuman, 0), nullptr);
        ASSERT_NE(unit, nullptr) << int(row.mId);
        const uCharacter* weapon = unit->mpWp[kSlot[row.mSlot]];
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->mId, row.mMadeId) << int(row.mHumanId) << " " << int(row.mId);
        EXPECT_EQ(weapon->mKind, row.mMadeKind) << int(row.mId);
        EXPECT_EQ(weapon->mAreaGroup, unit->mAreaGroup);
    }
}

TEST_F(ObjSetControlTest, mechIdsLimitTheirWeapons) {
    const struct {
        u8 mId;
        u32 mWeapons;
    } cases[] = {{kMechId, 4}, {kMechNoWeapon, 0}, {kMechOneWeapon, 1}};
    for (const auto& row : cases) {
        ObjSetImage image;
        image.add(kMech, 2, row.mId);
        // All four slots are filled for every mech, so a lower count comes from the mech's id and
        // not from the record.
        for (u32 slot = 0; slot < 4; ++slot)
            image.weapon(kMech, slot, 4, 0x33, kWeaponType, 0);
        uCharacter* mech = createMechFromSetRecord(recordOf(image, kMech, 0));
        ASSERT_NE(mech, nullptr);
        u32 held = 0;
        for (const uCharacter* weapon : mech->mpWp)
            held += weapon != nullptr;
        EXPECT_EQ(held, row.mWeapons) << int(row.mId);
    }
}

// Bit n of the mask admits difficulty n and an empty mask admits all; 0x6 admits 1 and 2. The
// chapter sits from bit 20 of the stage number upwards, so 0x00230000 is chapter 2 and 0x00E30000
// is chapter 14, where the mask is ignored.
TEST_F(ObjSetControlTest, theDifficultyMaskAdmitsTheCurrentDifficultyAndChapter14AdmitsAll) {
    ObjSetImage image;
    image.add(kObject, 6, kObjectId);
    cObjSetRecord record = recordOf(image, kObject, 0);
    for (u32 mask : {0u, 0x1u, 0x2u, 0x4u, 0x8u, 0x6u}) {
        record.mParam[15] = mask;
        for (u8 difficulty = 0; difficulty < 4; ++difficulty) {
            setDifficulty(difficulty);
            aVelderGame::mMissionStageNo = 0x00230000;
            // The shift binds tighter than the bitwise and: 0x6 >> 1 is 3, and 3 & 1 admits
            // difficulty 1.
            EXPECT_EQ(cObjSetControl::isSetForDifficulty(record), mask == 0 || (mask >> difficulty & 1) != 0)
                << mask << " " << int(difficulty);
            aVelderGame::mMissionStageNo = 0x00E30000;
            EXPECT_TRUE(cObjSetControl::isSetForDifficulty(record)) << mask;
        }
    }
}

TEST_F(ObjSetControlTest, startOnlySetsByIdsAndRequestsOnTheNextMove) {
    ObjSetImage image;
    image.add(kObject, 6, kObjectId).mSlotNo = 5;
    image.add(kObject, 6, kObjectId).mSlotNo = 0;
    // The braces are start flag, time value and members. Set 2 has no start flag and set 3 has
    // one, which is what the last argument of spawnAdditionalSet filters on.
    image.mSets[2] = {0, 40, {member(kObject, 0), member(kObject, 1)}};
    image.mSets[3] = {1, 0, {member(kObject, 0)}};
    cObjSetControl& sets = control(image);

    EXPECT_FALSE(sets.spawnAdditionalSet(2, 0, 0, true)) << "no start flag";
    EXPECT_FALSE(sets.spawnAdditionalSet(4, 0, 0, false)) << "no members";
    EXPECT_EQ(liveOn(13), 0u);
    EXPECT_TRUE(sets.spawnAdditionalSet(3, 0, 0, true));
    EXPECT_EQ(liveOn(13), 1u);

    uCharacter* unit = nullptr;
    EXPECT_FALSE(sets.spawnById(kObject, 9, &unit));
    ASSERT_TRUE(sets.spawnById(kObject, 0, &unit));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit, unitsOn(13).back());
    EXPECT_EQ(liveOn(13), 2u);
    EXPECT_EQ(unit->getUserWork(0), 0u);

    EXPECT_EQ(sets.getSet(2).mTimeValue, 40.0f);
    EXPECT_EQ(sets.getSet(2).mMemberNum, 2u);
    sets.requestAdditionalSet(2, 1);
    // Outside the 128 sets, so the request is ignored and nothing is spawned for it.
    sets.requestAdditionalSet(200, 1);
    EXPECT_EQ(sets.getSet(2).mRequest, 1);
    // The live count of a set goes by area group. Both existing objects join group 2 so that set 2
    // finds them.
    for (cUnit* object : unitsOn(13))
        static_cast<uCharacter*>(object)->mAreaGroup = 2;
    // Counts the live units of the set first and spawns its two members after that, which gives 4
    // objects on the line but a live count of 2. It also starts the timer at 40 and clears the
    // request.
    sets.move();
    EXPECT_EQ(liveOn(13), 4u);
    EXPECT_EQ(sets.getSet(2).mRequest, 0);
    EXPECT_EQ(sets.getSet(2).mRestNum, 2u);
    EXPECT_EQ(sets.getSet(2).mTime, 40.0f);
    EXPECT_EQ(sets.getSet(2).mLiveNum, 2u) << "the two of group 2 before the spawn";
    sets.move();
    EXPECT_EQ(liveOn(13), 4u) << "a request spawns once";
}

TEST_F(ObjSetControlTest, aRecordKeepsTheThinkItNames) {
    ObjSetImage image;
    image.add(kObject, 6, kObjectId).mThinkId = 0x1B064024;
    image.add(kObject, 6, kObjectId);
    EXPECT_EQ(recordOf(image, kObject, 0).mThinkId, 0x1B064024u);
    EXPECT_EQ(recordOf(image, kObject, 1).mThinkId, 0u);
}

TEST_F(ObjSetControlTest, recordsAndSetsOutsideTheImageAreSkipped) {
    ObjSetImage base;
    base.add(kHuman, 1, kHumanId);
    base.add(kMech, 2, kMechNoWeapon).mCtrlEnable = 1;
    // The image has a single human, so rider index 5 points at no record and the mech that needs a
    // pilot cannot spawn.
    base.rider(5);
    base.add(kObject, 6, kObjectId);
    base.mSets[0].mMembers = {member(kObject, 7), member(kHuman, 1), member(kMech, 0), member(kObject, 0)};
    std::string bytes = base.build();
    // The table closes the image: 128 offsets, 128 set headers of three words and the four members
    // of set 0, which makes 516 words.
    const u32 groupTable = u32(bytes.size()) - 4 * (128 * 4 + 4);
    // Patches the image in place. The references stay good as long as the string is not resized.
    const auto word = [&](u32 index) -> u32& {
        return *reinterpret_cast<u32*>(bytes.data() + groupTable + 4 * index);
    };
    // Entry 0 is the offset of set 0, which begins right after the 128 offsets. A wrong table
    // start would show here before anything is overwritten.
    ASSERT_EQ(word(0), 128u);
    word(1) = 0x7FFFFFFF;             // set 1 starts past the table
    word(word(2) + 2) = 3000000000u;  // set 2 claims three billion members
    word(3) = u32(bytes.size());      // set 3's offset points at the end
    UncheckedObjSet objSet(bytes);
    // Placement does not look at the damaged set table, so the spawn and the set reader have to
    // check their bounds themselves.
    ASSERT_TRUE(objSet.mIsPlaced);
    cObjSetControl sets(&objSet);
    EXPECT_TRUE(sets.spawnAdditionalSet(0, 0, 0, false));
    EXPECT_EQ(liveLines(), (Lines{0, 0, 1, 0})) << "only the object inside its table";
    EXPECT_FALSE(sets.spawnAdditionalSet(1, 0, 0, false));
    EXPECT_FALSE(sets.spawnAdditionalSet(3, 0, 0, false));
    EXPECT_TRUE(sets.spawnAdditionalSet(2, 0, 0, false)) << "the members inside the table";
    EXPECT_FALSE(sets.spawnAdditionalSet(200, 0, 0, false));
    EXPECT_EQ(sets.getSet(1).mMemberNum, 0u);

    // A record table shorter than its count: the header claims more records than the image holds.
    std::string shortTable = base.build();
    // Cuts the image to 308 bytes, which leaves the human table whole and the mech table
    // incomplete.
    shortTable.resize(48 + 160 + 100);
    UncheckedObjSet cut(shortTable);
    EXPECT_FALSE(cut.mIsPlaced);
    cObjSetView view(&cut);
    cObjSetRecord record;
    EXPECT_FALSE(view.getRecord(kMech, 0, record));
    // A table that does not fit reports no records, whatever count the header gives.
    EXPECT_EQ(view.getCount(kMech), 0u);
    EXPECT_TRUE(view.getRecord(kHuman, 0, record)) << "the table that fits stays readable";
}

}  // namespace
