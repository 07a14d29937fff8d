/*
 * Checks the class registry entries of the large creatures against one table of name, parent and
 * id. Each record is looked up by name and by id, and creates an object that must report that same
 * record. The registration order is captured in a global test environment before the first test
 * runs, because a later sort would lose it. A second table pairs the creature classes with their
 * resource sets, and the tests check that no two share one and that new instances point at their
 * own.
 */
#include "OmTestRig.h"
#include "ZeClassRecordCheck.h"
#include "cResMan.h"
#include "uGh0A.h"
#include "uGh0B.h"
#include "uGh0BVariants.h"
#include "uGh0D.h"
#include "uGh0f.h"
#include "uGh10.h"
#include "uGh11.h"
#include "uGh12.h"
#include "uGh13.h"
#include "uGh14.h"
#include "uGh15.h"
#include "uGh18.h"
#include "uGh1A.h"
#include "uGh20.h"
#include "uGh21.h"
#include "uGh30.h"
#include "uGh31.h"
#include "uGh40.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A row with no parent stands for a record directly under the registry's root, and an id of 0 is
// replaced by the name's hash when the row is checked. A new class must be added at its
// registration position, since the row order is itself compared.
struct Row {
    const char* mpName;
    const char* mpParent;  // null: the nameless root
    u32 mId;               // 0: the hash of the name
};

// The large creatures' records, in the list's order.
const Row kRows[] = {
    {"uGh0A", "uGharl", 0x030A0000},          {"uGh0B", "uGharl", 0x030B0000},
    {"uGh8B", "uGh0B", 0x038B0000},           {"uGh17", "uGh0B", 0x03170000},
    {"uGh97", "uGh17", 0x03970000},           {"uGh1C", "uGh0B", 0x031C0000},
    {"uGh0D", "uGharl", 0x030D0000},          {"uGh0E", "uGharl", 0x030E0000},
    {"uGh0f", "uGharl", 0x030F0000},          {"uGh8f", "uGh0f", 0x038F0000},
    {"uGh1d", "uGh0f", 0x031D0000},           {"uGh9d", "uGh0f", 0x039D0000},
    {"uGh10", "uGharl", 0x03100000},          {"uGh10::DmgPartsBreakControl", nullptr, 0},
    {"uGh10::FootEffectControl", nullptr, 0}, {"uGh11", "uGharl", 0x03110000},
    {"uGhA4", "uGh11", 0x03A40000},           {"uGh12", "uGharl", 0x03120000},
    {"uGh13", "uGharl", 0x03130000},          {"uGh14", "uGh05", 0x03140000},
    {"uGh24", "uGh14", 0x03240000},           {"uGh15", "uGh09", 0x03150000},
    {"uGh40", "uGh15", 0x03400000},           {"uGh95", "uGh15", 0x03950000},
    {"uGhA3", "uGh15", 0x03A30000},           {"uGh18", "uGharl", 0x03180000},
    {"uGh1A", "uGharl", 0x031A0000},          {"uGh1B", "uGharl", 0x031B0000},
    {"uGh20", "uGharl", 0x03200000},          {"uGh21", "uGharl", 0x03210000},
    {"uGh30", "uGharl", 0x03300000},          {"uGh31", "uGharl", 0x03310000},
};

// A name the registry-wide search does not find is looked for among the root's direct children.
const ZeClassInfo* findRecord(const char* name) {
    const ZeClassInfo* record = ZeClassInfo::findByName(name);
    return record ? record : ZeClassInfo::top().findChild(name);
}

/// The registry's listed children of every listed parent as registered, taken before any test starts a
/// main object, which sorts every child list by name.
class CreatureRegistrationOrder : public testing::Environment {
public:
    // Rows that share a parent write the same map entry again with the same list, which does no
    // harm. Rows without a parent are skipped, so the order directly under the root is not
    // captured.
    void SetUp() override {
        const std::set<std::string> listed = listedNames(kRows);
        for (const Row& row : kRows) {
            if (row.mpParent)
                sChildren[row.mpParent] = listedChildren(findRecord(row.mpParent), listed);
        }
    }
    // Static, so that the test can read the lists without a pointer to the environment object.
    static inline std::map<std::string, std::vector<std::string>> sChildren;
};

// The variable exists to make the call during static initialization, before the tests are run.
// GoogleTest takes ownership of the environment, so it must not be deleted here.
testing::Environment* const gCreatureRegistrationOrder =
    testing::AddGlobalTestEnvironment(new CreatureRegistrationOrder);

struct SetRow {
    const ZeClassInfo* mpRecord;
    const cResMan* mpSet;
};

// The set's member name is a parameter because it differs between classes, such as sResMan8f for
// uGh8f. Naming a member inherited from a base would give the base's address twice, which the
// uniqueness check below reports.
#define GH_SET_ROW(Class, Set)                                                                               \
    { &Class::sClassRecord, &Class::Set }

// Every listed creature class but the spawner with its resource set.
const SetRow kSets[] = {
    GH_SET_ROW(uGh0A, sResMan),   GH_SET_ROW(uGh0B, sResMan),   GH_SET_ROW(uGh17, sResMan),
    GH_SET_ROW(uGh1C, sResMan),   GH_SET_ROW(uGh8B, sResMan),   GH_SET_ROW(uGh97, sResMan),
    GH_SET_ROW(uGh0D, sResMan),   GH_SET_ROW(uGh0E, sResMan),   GH_SET_ROW(uGh0f, sResMan),
    GH_SET_ROW(uGh8f, sResMan8f), GH_SET_ROW(uGh1d, sResMan1d), GH_SET_ROW(uGh9d, sResMan9d),
    GH_SET_ROW(uGh10, sResMan),   GH_SET_ROW(uGh11, sResMan),   GH_SET_ROW(uGhA4, sResManA4),
    GH_SET_ROW(uGh12, sResMan),   GH_SET_ROW(uGh13, sResMan),   GH_SET_ROW(uGh14, sResMan14),
    GH_SET_ROW(uGh24, sResMan24), GH_SET_ROW(uGh15, sResMan15), GH_SET_ROW(uGh40, sResMan40),
    GH_SET_ROW(uGh95, sResMan95), GH_SET_ROW(uGhA3, sResManA3), GH_SET_ROW(uGh18, sResMan),
    GH_SET_ROW(uGh1A, sResMan),   GH_SET_ROW(uGh1B, sResMan),   GH_SET_ROW(uGh20, sResMan),
    GH_SET_ROW(uGh21, sResMan),   GH_SET_ROW(uGh30, sResMan),
};

#undef GH_SET_ROW

// Holds when the name sResMan can be reached through T, inherited or its own. A set under another
// name, such as sResMan14, does not satisfy it.
template <class T>
concept HasOwnSet = requires {
    T::sResMan;
};
static_assert(!HasOwnSet<uGh31>, "the spawner loads nothing");

}  // namespace

class GhClassesTest : public OmTestRig {};

TEST_F(GhClassesTest, everyRecordStandsUnderItsParentWithItsIdAndCreatesItsOwnClass) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.mpName);
        const ZeClassInfo* record = findRecord(row.mpName);
        ASSERT_NE(record, nullptr);
        if (row.mpParent) {
            ASSERT_NE(record->getParent(), nullptr);
            EXPECT_STREQ(record->getParent()->getName(), row.mpParent);
        } else {
            EXPECT_EQ(record->getParent(), &ZeClassInfo::top());
        }
        // The two nested control classes take this hash path, while the creatures carry fixed ids
        // such as 0x030A0000.
        const u32 id = row.mId ? row.mId : ZeClassInfo::hashName(row.mpName);
        EXPECT_EQ(record->getId(), id);
        // If two records shared an id, the lookup could return only one of them and the other's
        // row would fail here.
        EXPECT_EQ(ZeClassInfo::findById(id), record);
        EXPECT_FALSE(record->isAbstract());
        std::unique_ptr<ZeObject> made(record->create());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getClassInfo(), record);
        if (row.mpParent) {
            // This follows the whole parent chain, so uGh24 passes through uGh14 and uGh05
            // although its direct parent is not uGharl.
            EXPECT_TRUE(ZeClassInfo::isKindOf(made.get(), &uGharl::sClassRecord));
        }
    }
}

TEST_F(GhClassesTest, theChildrenOfEachParentWereRegisteredInTheListsOrder) {
    // With an empty map the loop below would run no checks and the test would pass.
    ASSERT_FALSE(CreatureRegistrationOrder::sChildren.empty());
    for (const auto& [parent, children] : CreatureRegistrationOrder::sChildren) {
        SCOPED_TRACE(parent);
        // For uGh0f the table gives uGh8f, uGh1d, uGh9d, whereas a list sorted by name would start
        // with uGh1d. That difference is what tells the captured order from a sorted one.
        EXPECT_EQ(children, expectedChildren(kRows, parent));
    }
}

TEST_F(GhClassesTest, everyClassButTheSpawnerHasAResourceSetOfItsOwnThatItsInstancesUse) {
    std::set<const cResMan*> sets;
    for (const SetRow& row : kSets) {
        SCOPED_TRACE(row.mpRecord->getName());
        // insert reports false in second when the address is already in the set, so the later of
        // two classes sharing a set fails.
        EXPECT_TRUE(sets.insert(row.mpSet).second) << "a set of its own";
        std::unique_ptr<ZeObject> made(row.mpRecord->create());
        ASSERT_NE(made, nullptr);
        // static_cast checks nothing at run time, so each row's record has to create a uCharacter.
        EXPECT_EQ(static_cast<uCharacter*>(made.get())->mpResMan, row.mpSet);
    }
}

TEST_F(GhClassesTest, aVariantCreatedByIdBuildsItsBaseFirstThenTakesItsOwnSet) {
    // This is the id of uGh24, whose parent in the table is uGh14.
    const ZeClassInfo* record = ZeClassInfo::findById(0x03240000);
    ASSERT_NE(record, nullptr);
    std::unique_ptr<ZeObject> made(record->create());
    auto* unit = zeCast<uGh14>(made.get());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->getClassInfo(), &uGh24::sClassRecord);
    // uGh14 has a set of its own, sResMan14, so this fails if the base's choice is left standing.
    EXPECT_EQ(unit->mpResMan, &uGh24::sResMan24);
}
