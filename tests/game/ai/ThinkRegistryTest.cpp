/*
 * Checks the class registry of the thinks against a table of names, parents, ids and abstract
 * marks. The first test takes the table row by row, looks the record up and climbs its parent
 * links to a root; the second checks what may be made from a record or an id and how a think's id
 * is derived from the class it drives. Most rows are written out, while the net puppet leaves come
 * from a list macro that turns every entry into a row that is not abstract. A class added to or
 * moved within the hierarchy needs its row changed to match.
 */
#include "ZeClassInfo.h"
#include "ZeClassRecordCheck.h"
#include "cThinkEmHm.h"
#include "cThinkEventScript.h"
#include "cThinkNetPuppet.h"
#include "cThinkNpc.h"
#include "cThinkOm.h"
#include "cThinkOm7000.h"
#include "cThinkScript.h"
#include "uOm8612.h"

#include <gtest/gtest.h>

namespace {

/// The think classes' records as the registry holds them.
const ClassRow kRows[] = {
    {"cThink", "ZeObject", 0, true},
    {"cThinkScript", "ZeObject", 0, false},
    {"cThinkEventScript", "cUnit", 0, false},
    {"cThinkNetPuppet", "cThink", 0, true},
    {"cThinkNetPuppetHM", "cThinkNetPuppet", 0, true},
    {"cThinkNetPuppetRG", "cThinkNetPuppet", 0, true},
    {"cThinkNetPuppetGH", "cThinkNetPuppet", 0, true},
#define HV_ROW(Name, Group, Id) {#Name, #Group, Id, false},
    HV_THINK_NET_PUPPET_LEAVES(HV_ROW)
#undef HV_ROW
        {"cThinkNpc", "cThink", 0, true},
    {"cThinkNpcHm", "cThinkNpc", 0, true},
    {"cThinkNpcRg", "cThinkNpc", 0, true},
    {"cThinkNpcHm00", "cThinkNpcHm", 0x19010000, false},
    {"cThinkNpcHm01", "cThinkNpcHm", 0x19010100, false},
    {"cThinkNpcHm02", "cThinkNpcHm", 0x19010200, false},
    {"cThinkNpcHm03", "cThinkNpcHm", 0x19010300, false},
    {"cThinkNpcHm04", "cThinkNpcHm", 0x19010400, false},
    {"cThinkNpcHm41", "cThinkNpcHm04", 0x19014100, false},
    {"cThinkNpcRg00", "cThinkNpcRg", 0x19020000, false},
    {"cThinkNpcRg04", "cThinkNpcRg", 0x19020400, false},
    {"cThinkNpcRg08", "cThinkNpcRg", 0x19020800, false},
    {"cThinkEnemy", "cThink", 0, true},
    {"cThinkEmHm05", "cThinkEnemy", 0x1a010500, false},
    {"cThinkEmHm08", "cThinkEmHm05", 0x1a010800, false},
    {"cThinkEmHm09", "cThinkEmHm05", 0x1a010900, false},
    {"cThinkEmHm40", "cThinkEnemy", 0x1a014000, false},
    {"cThinkEmHm42", "cThinkEmHm40", 0x1a014200, false},
    {"cThinkEmHm43", "cThinkEmHm40", 0x1a014300, false},
    {"cThinkEmGh00", "cThinkEnemy", 0x1a030000, false},
    {"cThinkEmGh80", "cThinkEmGh00", 0x1a038000, false},
    {"cThinkEmGh16", "cThinkEmGh00", 0x1a031600, false},
    {"cThinkEmGh96", "cThinkEmGh16", 0x1a039600, false},
    {"cThinkEmGh01", "cThinkEnemy", 0x1a030100, false},
    {"cThinkEmGh02", "cThinkEnemy", 0x1a030200, false},
    {"cThinkEmGh04", "cThinkEnemy", 0x1a030400, false},
    {"cThinkEmGh05", "cThinkEnemy", 0x1a030500, false},
    {"cThinkEmGh25", "cThinkEmGh05", 0x1a032500, false},
    {"cThinkEmGh09", "cThinkEnemy", 0x1a030900, false},
    {"cThinkEmGh89", "cThinkEmGh09", 0x1a038900, false},
    {"cThinkEmGh0B", "cThinkEnemy", 0x1a030b00, false},
    {"cThinkEmGh8B", "cThinkEmGh0B", 0x1a038b00, false},
    {"cThinkEmGh17", "cThinkEmGh0B", 0x1a031700, false},
    {"cThinkEmGh1C", "cThinkEmGh0B", 0x1a031c00, false},
    {"cThinkEmGh97", "cThinkEmGh17", 0x1a039700, false},
    {"cThinkEmGh0D", "cThinkEnemy", 0x1a030d00, false},
    {"cThinkEmGh0E", "cThinkEnemy", 0x1a030e00, false},
    {"cThinkEmGh0F", "cThinkEnemy", 0x1a030f00, false},
    {"cThinkEmGh8F", "cThinkEmGh0F", 0x1a038f00, false},
    {"cThinkEmGh1D", "cThinkEmGh0F", 0x1a031d00, false},
    {"cThinkEmGh9D", "cThinkEmGh0F", 0x1a039d00, false},
    {"cThinkEmGh08", "cThinkEnemy", 0x1a030800, false},
    {"cThinkEmGh0A", "cThinkEnemy", 0x1a030a00, false},
    {"cThinkEmGh10", "cThinkEnemy", 0x1a031000, false},
    {"cThinkEmGh11", "cThinkEnemy", 0x1a031100, false},
    {"cThinkEmGh12", "cThinkEnemy", 0x1a031200, false},
    {"cThinkEmGh13", "cThinkEnemy", 0x1a031300, false},
    {"cThinkEmGh14", "cThinkEnemy", 0x1a031400, false},
    {"cThinkEmGh24", "cThinkEmGh14", 0x1a032400, false},
    {"cThinkEmGh15", "cThinkEnemy", 0x1a031500, false},
    {"cThinkEmGh95", "cThinkEmGh15", 0x1a039500, false},
    {"cThinkEmGh40", "cThinkEmGh15", 0x1a034000, false},
    {"cThinkEmGh18", "cThinkEnemy", 0x1a031800, false},
    {"cThinkEmGh1A", "cThinkEnemy", 0x1a031a00, false},
    {"cThinkEmGh1B", "cThinkEnemy", 0x1a031b00, false},
    {"cThinkEmGh20", "cThinkEnemy", 0x1a032000, false},
    {"cThinkEmGh21", "cThinkEnemy", 0x1a032100, false},
    {"cThinkEmGh30", "cThinkEnemy", 0x1a033000, false},
    {"cThinkEmGh31", "cThinkEnemy", 0x1a033100, false},
    {"cThinkEmRg00", "cThinkEnemy", 0x1a020000, false},
    {"cThinkEmRg01", "cThinkEnemy", 0x1a020100, false},
    {"cThinkEmRg03", "cThinkEnemy", 0x1a020300, false},
    {"cThinkEmRg13", "cThinkEmRg03", 0x1a021300, false},
    {"cThinkEmRg04", "cThinkEnemy", 0x1a020400, false},
    {"cThinkEmRg05", "cThinkEnemy", 0x1a020500, false},
    {"cThinkEmRg06", "cThinkEnemy", 0x1a020600, false},
    {"cThinkEmRg16", "cThinkEmRg06", 0x1a021600, false},
    {"cThinkEmRg30", "cThinkEnemy", 0x1a023000, false},
    {"cThinkEmRg31", "cThinkEnemy", 0x1a023100, false},
    {"cThinkEmRg32", "cThinkEnemy", 0x1a023200, false},
    {"cThinkEmRg33", "cThinkEnemy", 0x1a023300, false},
    {"cThinkEmRg34", "cThinkEnemy", 0x1a023400, false},
    {"cThinkEmRg40", "cThinkEnemy", 0x1a024000, false},
    {"cThinkEmRg41", "cThinkEnemy", 0x1a024100, false},
    {"cThinkEmRg42", "cThinkEnemy", 0x1a024200, false},
    {"cThinkEmRgE0", "cThinkEnemy", 0x1a02e000, false},
    {"cThinkEmRgE1", "cThinkEnemy", 0x1a02e100, false},
    {"cThinkEmRgE2", "cThinkEnemy", 0x1a02e200, false},
    {"cThinkOm", "cThink", 0, true},
    {"cThinkOm86xx", "cThinkOm", 0, true},
    {"cThinkOm7000", "cThinkOm", 0x1b067000, false},
    {"cThinkOm8300", "cThinkOm", 0x1b068300, false},
    {"cThinkOm8301", "cThinkOm", 0x1b068301, false},
    {"cThinkOm830d", "cThinkOm86xx", 0x1b06830d, false},
    {"cThinkOm830e", "cThinkOm8301", 0x1b06830e, false},
    {"cThinkOm8312", "cThinkOm8301", 0x1b068312, false},
    {"cThinkOm8303", "cThinkOm", 0x1b068303, false},
    {"cThinkOm8612", "cThinkOm", 0x1b068612, false},
};

}  // namespace

// The climb for cThinkEmGh97 passes cThinkEmGh17, cThinkEmGh0B and cThinkEnemy and stops at
// cThink. Classes outside the cThink tree, such as cThinkScript, whose parent is ZeObject, stop at
// ZeObject instead. The rows do not depend on one another, so their order in the table is free.
TEST(ThinkRegistry, everyRecordIsFoundByNameAndIdUnderItsParentWithItsFactory) {
    for (const ClassRow& row : kRows) {
        // Names the row in every failure below, including those reported from inside the shared
        // record check.
        SCOPED_TRACE(row.mpName);
        const ZeClassInfo* record = nullptr;
        // The check fills in the record. If it fails, the pointer may still be null, so the test
        // has to stop before the record is read on the next line.
        ASSERT_NO_FATAL_FAILURE(expectClassRecord(row.mpName, row.mpParent, row.mId, record));
        EXPECT_EQ(record->isAbstract(), row.mIsAbstract);
        // The climb starts at the record itself, not at its parent. For the row of cThink it
        // therefore ends at once, and the search below must find a class that is its own starting
        // point.
        const ZeClassInfo* up = record;
        while (up && up != &cThink::sClassRecord && up != &ZeObject::sClassRecord)
            up = up->getParent();
        // The pointer is null when the parent links run out before either root is met, which means
        // a record that was never joined to the tree.
        EXPECT_NE(up, nullptr) << "linked up to the root";
        // Addresses are compared, so a second record registered under the same name would not pass
        // for this one.
        EXPECT_EQ(ZeClassInfo::findByName(row.mpName, up), record) << "found below its ancestor";
    }
}

// Abstract is a property of the record here and not of the C++ type: cThinkOm86xx can be declared
// as a plain variable, yet its record has to refuse to make one.
TEST(ThinkRegistry, abstractRecordsMakeNothingAndThinkIdsFollowTheDrivenClass) {
    for (const char* name : {"cThink", "cThinkEnemy", "cThinkOm", "cThinkOm86xx", "cThinkNetPuppetHM",
                             "cThinkNpc", "cThinkNpcHm", "cThinkNpcRg"}) {
        const ZeClassInfo* record = ZeClassInfo::findByName(name);
        // A misspelt or unregistered name ends the test here, before the null record is used.
        ASSERT_NE(record, nullptr) << name;
        EXPECT_EQ(record->create(), nullptr) << name;
    }
    // The table gives cThinkEnemy the id 0, which several classes share, so a lookup by that id
    // must not make any of them.
    EXPECT_EQ(cThink::createById(cThinkEnemy::sClassRecord.getId()), nullptr);
    EXPECT_EQ(uOm8612::sClassRecord.getId(), 0x06861200u);
    // Worked through: 0x06861200 shifted right by 8 is 0x00068612, and adding 0x1b000000 gives
    // 0x1b068612, the id in the row of cThinkOm8612. Changing the id of the driven class therefore
    // means changing the think's id as well.
    EXPECT_EQ(cThinkOm8612::sClassRecord.getId(), 0x1b000000u + (uOm8612::sClassRecord.getId() >> 8));
    // cThinkEmHm43 reaches cThinkEnemy through cThinkEmHm40, so the answer has to follow the whole
    // chain and not just the direct parent.
    EXPECT_TRUE(cThinkEmHm43::sClassRecord.derivesFrom(&cThinkEnemy::sClassRecord));
}
