/*
 * Checks the mech family's class records against one table, and the values its helpers build. The
 * table kRows feeds two kinds of test: one makes an object from each record and compares parent,
 * id and model number, the other compares child order with a snapshot taken by a global
 * environment. That snapshot has to exist before the first fixture runs, since making a main
 * object reorders the child lists. Two further tests hold literal expectations: weapon joints by
 * slot, and the ground record that rigant_model::groundRecord fills from a short row.
 */
#include "MechTestSupport.h"
#include "RigantModel.h"
#include "ZeClassRecordCheck.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// One expected class record. The parent name doubles as the key by which a parent's expected
// children are gathered from the table, so the order of the rows is itself under test.
struct Row {
    const char* mpName;
    const char* mpParent;
    u32 mId;  // 0: the abstract base, whose id is the hash of its name
};

// The family's records, in the table's order.
const Row kRows[] = {
    {"uRigant", "uFighter", 0},       {"uRg00", "uRigant", 0x02000000}, {"uRg50", "uRg00", 0x02500000},
    {"uRg01", "uRigant", 0x02010000}, {"uRg51", "uRg01", 0x02510000},   {"uRg02", "uRigant", 0x02020000},
    {"uRg03", "uRigant", 0x02030000}, {"uRg13", "uRg03", 0x02130000},   {"uRg53", "uRg03", 0x02530000},
    {"uRg04", "uRigant", 0x02040000}, {"uRg54", "uRg04", 0x02540000},   {"uRg05", "uRigant", 0x02050000},
    {"uRg55", "uRg05", 0x02550000},   {"uRg20", "uRigant", 0x02200000}, {"uRg06", "uRigant", 0x02060000},
    {"uRg16", "uRg06", 0x02160000},   {"uRg56", "uRg06", 0x02560000},   {"uRg66", "uRg06", 0x02660000},
    {"uRg07", "uRigant", 0x02070000}, {"uRg08", "uRg00", 0x02080000},   {"uRg30", "uRg01", 0x02300000},
    {"uRg80", "uRg30", 0x02800000},   {"uRg31", "uRg04", 0x02310000},   {"uRg81", "uRg31", 0x02810000},
    {"uRg32", "uRg04", 0x02320000},   {"uRg82", "uRg32", 0x02820000},   {"uRg33", "uRg03", 0x02330000},
    {"uRg34", "uRg01", 0x02340000},   {"uRg84", "uRg34", 0x02840000},   {"uRg40", "uRigant", 0x02400000},
    {"uRg41", "uRigant", 0x02410000}, {"uRg42", "uRigant", 0x02420000}, {"uRgE0", "uRigant", 0x02E00000},
    {"uRgE1", "uRigant", 0x02E10000}, {"uRgE2", "uRigant", 0x02E20000}, {"uRgE3", "uRigant", 0x02E30000},
    {"uRgE4", "uRgE3", 0x02E40000},   {"uRgE7", "uRgE3", 0x02E70000},   {"uRgE8", "uRgE3", 0x02E80000},
    {"uRgFB", "uRigant", 0x02FB0000},
};

/// The listed children of every listed parent as registered, taken before any test makes a main object,
/// which sorts every child list by name.
class MechRegistrationOrder : public testing::Environment {
public:
    void SetUp() override {
        // Restricting the snapshot to names in the table keeps out other classes registered under
        // the same parents, such as TestRigMech, which also sits under uRigant.
        const std::set<std::string> listed = listedNames(kRows);
        for (const Row& row : kRows)
            sChildren[row.mpName] = listedChildren(ZeClassInfo::findByName(row.mpName), listed);
    }
    // Static, so that tests can read it without the environment object, which googletest owns.
    static inline std::map<std::string, std::vector<std::string>> sChildren;
};

// Registered during static initialisation, before the tests are run, so googletest calls SetUp
// ahead of the first test and its fixture.
testing::Environment* const gMechRegistrationOrder =
    testing::AddGlobalTestEnvironment(new MechRegistrationOrder);

TEST_F(MechTest, EveryFamilyRecordStandsUnderItsParentWithItsIdAndCreatesItsOwnClass) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.mpName);
        const ZeClassInfo* record = nullptr;
        ASSERT_NO_FATAL_FAILURE(expectClassRecord(row.mpName, row.mpParent, row.mId, record));
        std::unique_ptr<ZeObject> made(record->create());
        // An abstract record has no object to inspect, so the row ends here once create has
        // returned null.
        if (!row.mId) {
            EXPECT_EQ(made, nullptr) << "abstract";
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getClassInfo(), record);
        // The model number is bits 16 to 23 of the id: 0x02500000 >> 16 is 0x0250, and the cast to
        // u8 leaves 0x50.
        EXPECT_EQ(static_cast<uRigant*>(made.get())->mId, u8(row.mId >> 16));
    }
}

TEST_F(MechTest, TheChildrenOfEachFamilyRecordWereRegisteredInTheTablesOrder) {
    // An empty map would mean the environment had not run; the lookup below with [] would then
    // silently insert empty lists.
    ASSERT_FALSE(MechRegistrationOrder::sChildren.empty());
    for (const Row& parent : kRows) {
        SCOPED_TRACE(parent.mpName);
        // For uRg03 the table gives uRg13, uRg53, uRg33. Sorting by name would put uRg33 before
        // uRg53, which is how a late snapshot would show up.
        EXPECT_EQ(MechRegistrationOrder::sChildren[parent.mpName], expectedChildren(kRows, parent.mpName));
    }
}

TEST_F(MechTest, EachModelCarriesItsWeaponsAtTheJointsOfItsSlots) {
    // Stands for a slot without a weapon joint, the -1 that getWeaponJoint answers.
    constexpr s32 n = -1;
    const struct {
        const char* mpName;
        s32 mJoint[uCharacter::kWeaponSlotNum];
    } kCases[] = {
        {"uRg00", {40, 41, 13, 17, n, n, 16, n}}, {"uRg01", {46, 47, n, n, n, n, n, n}},
        {"uRg30", {46, 47, 49, 58, n, n, n, n}},  {"uRg34", {46, 47, n, n, n, n, n, n}},
        {"uRg03", {n, n, n, n, n, n, n, n}},      {"uRg04", {37, 38, 35, 36, 12, 13, n, n}},
        {"uRg05", {37, 38, 35, 36, n, n, n, n}},  {"uRg20", {37, 38, 35, 36, n, n, n, n}},
        {"uRg31", {37, 38, 35, 36, n, n, n, n}},  {"uRg32", {37, 38, 35, 36, n, n, n, n}},
        {"uRg06", {31, n, n, n, n, n, n, n}},     {"uRg07", {40, 41, 13, 17, n, n, n, n}},
        {"uRg42", {40, 41, 13, 17, n, n, n, n}},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.mpName);
        const ZeClassInfo* record = ZeClassInfo::findByName(row.mpName);
        ASSERT_NE(record, nullptr);
        std::unique_ptr<ZeObject> made(record->create());
        ASSERT_NE(made, nullptr);
        const auto* mech = static_cast<const uRigant*>(made.get());
        for (u32 slot = 0; slot < uCharacter::kWeaponSlotNum; ++slot)
            EXPECT_EQ(mech->getWeaponJoint(slot), row.mJoint[slot]) << "slot " << slot;
        // The slot count itself is the first index out of range and must answer -1 rather than
        // read beyond the slots.
        EXPECT_EQ(mech->getWeaponJoint(uCharacter::kWeaponSlotNum), -1) << "past the last slot";
    }
}

}  // namespace

TEST_F(MechTest, AGroundRecordTakesItsRowsValuesAndTheFamilysOwn) {
    // The second row leaves out the part lives, ranges and scores, so the comparisons below also
    // cover a row whose omitted members keep their defaults.
    const RigantRecordRow rows[] = {
        {.mLifeMax = 8000,
         .mWeight = 3000,
         .mShrinkPointMax = 1500,
         .mBlownPointMax = 2500,
         .mPartsLife = {1500, 600, 700},
         .mSpirit = 30,
         .mEnergyNmlDecTimerMax = 10,
         .mEnergyColdDecTimerMax = 6,
         .mAttackRange = {600, 2000, 5000},
         .mViewRange = 8000,
         .mDetectionRange = 6000,
         .mDefeatScore = 500,
         .mSecondScore = 250},
        {.mLifeMax = 4000, .mWeight = 2000, .mShrinkPointMax = 1200, .mBlownPointMax = 1400, .mSpirit = 20},
    };
    for (const RigantRecordRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "life " << row.mLifeMax);
        const cCharParamData record = rigant_model::groundRecord(row);
        EXPECT_EQ(record.mLifeMax, row.mLifeMax);
        EXPECT_EQ(record.mWeight, row.mWeight);
        EXPECT_EQ(record.mShrinkPointMax, row.mShrinkPointMax);
        EXPECT_EQ(record.mBlownPointMax, row.mBlownPointMax);
        for (u32 part = 0; part < cCharParamData::kPartsNum; ++part)
            EXPECT_EQ(record.mPartsLife[part], row.mPartsLife[part]) << "part " << part;
        EXPECT_EQ(record.mSpirit, row.mSpirit);
        EXPECT_EQ(record.mEnergyNmlDecTimerMax, row.mEnergyNmlDecTimerMax);
        EXPECT_EQ(record.mEnergyColdDecTimerMax, row.mEnergyColdDecTimerMax);
        for (u32 range = 0; range < 3; ++range)
            EXPECT_EQ(record.mAttackRange[range], row.mAttackRange[range]) << "range " << range;
        EXPECT_EQ(record.mViewRange, row.mViewRange);
        EXPECT_EQ(record.mDetectionRange, row.mDetectionRange);
        EXPECT_EQ(record.mDefeatScore, row.mDefeatScore);
        EXPECT_EQ(record.mSecondScore, row.mSecondScore);

        // From here on the expectations are literals: the rows above set none of these members, so
        // both must give the same numbers.
        EXPECT_EQ(record.mEnergyMax, 9999);
        EXPECT_EQ(record.mAnchorReaction, 2);
        EXPECT_EQ(record.mDestructionLevel, 0x08013E74u);
        EXPECT_EQ(record.mShrinkPointRecover, 5);
        EXPECT_EQ(record.mBlownPointRecover, 5);
        EXPECT_EQ(record.mEnergyNmlDec, 1);
        EXPECT_EQ(record.mEnergyColdDec, 1);
        EXPECT_EQ(record.mViewAngle, 1024);
        EXPECT_EQ(record.mLostTimeLimit, 300);
        EXPECT_EQ(record.mDieEnergyValue, 500);
        EXPECT_EQ(record.mFearLimit, 400);
        EXPECT_EQ(record.mTerritory, 50000);
        EXPECT_EQ(record.mHearingRange, 5000);
        EXPECT_EQ(record.mPatrolArea, 3000);
        for (const s16 ratio : record.mCoreRatio)
            EXPECT_EQ(ratio, 50);
        // What no ground mech sets stays zero.
        EXPECT_EQ(record.mLifeNmlDec, 0);
        EXPECT_EQ(record.mCoreHitEnergyValue, 0);
        EXPECT_EQ(record.mAutoGuardRatio, 0);
        EXPECT_EQ(record.mPartsBreakScore[0], 0);
    }
}
