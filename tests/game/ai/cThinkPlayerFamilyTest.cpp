/*
 * Checks that cThink::createById turns a numeric id into the right player think class. An id
 * carries the family in its upper half, 0x1801, 0x1802 or 0x1803, and the model in the byte above
 * the lowest. expectLeaf compares the created object's class name exactly and its ancestry by
 * kind, and the tests feed it models from loops or a table. Other cases cover an id that makes
 * nothing, the choice of down action, the restriction words and the classes that cannot be
 * created.
 */
#include "VelderTestMain.h"
#include "cThinkPlGh.h"
#include "cThinkPlHm.h"
#include "cThinkPlRg.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

/// The main object with its heaps, which the thinks are allocated from.
class PlayerFamilyTest : public testing::Test {
protected:
    // Being a fixture member, it exists before a test body runs and outlives the body's locals, so
    // the thinks are freed while their heaps still stand.
    std::unique_ptr<VelderTestMain> mpMain = std::make_unique<VelderTestMain>();
};

/// Created by its id, of its class and a kind of `parent` and of the player think.
void expectLeaf(const char* name, u32 id, const char* parent) {
    std::unique_ptr<cThink> think(cThink::createById(id));
    // An ASSERT in a helper returns from the helper alone, so the calling loop still goes on to
    // the next leaf.
    ASSERT_NE(think, nullptr) << name;
    EXPECT_STREQ(think->getClassInfo()->getName(), name);
    EXPECT_TRUE(ZeClassInfo::isKindOf(think.get(), ZeClassInfo::findByName(parent))) << name;
    EXPECT_TRUE(zeCast<cThinkPlayer>(think.get())) << name;
}

// Model 0x6A, for instance, gives the name cThinkPlHm6A and the id 0x18016A00, the shift binding
// tighter than the or. Model 07 is a gap in the list, and its id has to yield null rather than
// some fallback class.
TEST_F(PlayerFamilyTest, everyHumanLeafIsMadeByItsModelsId) {
    const u32 models[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x08, 0x09, 0x40, 0x41, 0x42, 0x60, 0x61,
                          0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x70, 0x71, 0x72, 0x73};
    for (const u32 model : models) {
        char name[16];
        std::snprintf(name, sizeof name, "cThinkPlHm%02X", model);
        expectLeaf(name, 0x18010000 | model << 8, "cThinkPlHm");
    }
    EXPECT_EQ(cThink::createById(0x18010700), nullptr) << "no model 07";
}

// The same record gives 0 from model 42 and 17 from model 6A. Without a record the late model must
// still answer kNoAction, so the replacement may not touch that value.
TEST_F(PlayerFamilyTest, theLateHumanModelsTurnEveryDownChoiceButNoneAnd6Into17) {
    cHit::DmgInfo record;
    record.Flag = 1;
    std::unique_ptr<cThink> early(cThink::createById(0x18014200));
    std::unique_ptr<cThink> late(cThink::createById(0x18016A00));
    ASSERT_TRUE(early && late);
    EXPECT_EQ(early->selectDownAction(nullptr, &record), 0);
    EXPECT_EQ(late->selectDownAction(nullptr, &record), 17);
    EXPECT_EQ(late->selectDownAction(nullptr, nullptr), cThink::kNoAction);
}

// The format string already holds the A, so the model's low digit alone is printed: 0xA3 becomes
// cThinkPlGhA3 with the id 0x1803A300.
TEST_F(PlayerFamilyTest, everyCreatureLeafIsMadeByItsModelsId) {
    for (u32 model = 0xA0; model <= 0xA4; ++model) {
        char name[16];
        std::snprintf(name, sizeof name, "cThinkPlGhA%X", model - 0xA0);
        expectLeaf(name, 0x18030000 | model << 8, "cThinkPlGh");
    }
}

// A leaf may derive from another leaf, yet its word is checked on its own. cThinkPlRg50 has the
// same word as its parent cThinkPlRg00, while cThinkPlRg20 differs from its parent cThinkPlRg05,
// 0x0220C844 against 0x0000C8FC.
TEST_F(PlayerFamilyTest, everyMechLeafIsMadeByItsModelsIdWithItsRestrictionWord) {
    const struct {
        const char* mName;
        const char* mParent;
        u32 mId, mSpec;
    } kLeaves[] = {
        {"cThinkPlRg00", "cThinkPlRg", 0x18020000, 0x1118C9FC},
        {"cThinkPlRg50", "cThinkPlRg00", 0x18025000, 0x1118C9FC},
        {"cThinkPlRg01", "cThinkPlRg", 0x18020100, 0x0015F8FC},
        {"cThinkPlRg51", "cThinkPlRg01", 0x18025100, 0x0015F8FC},
        {"cThinkPlRg02", "cThinkPlRg", 0x18020200, 0x00000044},
        {"cThinkPlRg03", "cThinkPlRg", 0x18020300, 0x0032CBE4},
        {"cThinkPlRg13", "cThinkPlRg03", 0x18021300, 0x0032CBE4},
        {"cThinkPlRg53", "cThinkPlRg03", 0x18025300, 0x0032CBE4},
        {"cThinkPlRg04", "cThinkPlRg", 0x18020400, 0x0010CFFC},
        {"cThinkPlRg54", "cThinkPlRg04", 0x18025400, 0x0010CFFC},
        {"cThinkPlRg05", "cThinkPlRg", 0x18020500, 0x0000C8FC},
        {"cThinkPlRg55", "cThinkPlRg05", 0x18025500, 0x0000C8FC},
        {"cThinkPlRg20", "cThinkPlRg05", 0x18022000, 0x0220C844},
        {"cThinkPlRg06", "cThinkPlRg", 0x18020600, 0x0012C8F4},
        {"cThinkPlRg16", "cThinkPlRg06", 0x18021600, 0x0010C8F4},
        {"cThinkPlRg56", "cThinkPlRg06", 0x18025600, 0x0012C8F4},
        {"cThinkPlRg66", "cThinkPlRg06", 0x18026600, 0x0010C8F4},
        {"cThinkPlRg07", "cThinkPlRg", 0x18020700, 0x86D040F8},
        {"cThinkPlRg08", "cThinkPlRg", 0x18020800, 0x1118C9FC},
        {"cThinkPlRg30", "cThinkPlRg", 0x18023000, 0x0015F8FC},
        {"cThinkPlRg80", "cThinkPlRg30", 0x18028000, 0x0015F8FC},
        {"cThinkPlRg31", "cThinkPlRg", 0x18023100, 0x0010CFFC},
        {"cThinkPlRg81", "cThinkPlRg31", 0x18028100, 0x0010CFFC},
        {"cThinkPlRg32", "cThinkPlRg", 0x18023200, 0x0010CFFC},
        {"cThinkPlRg82", "cThinkPlRg32", 0x18028200, 0x0010CFFC},
        {"cThinkPlRg33", "cThinkPlRg", 0x18023300, 0x0010CBFD},
        {"cThinkPlRg34", "cThinkPlRg", 0x18023400, 0x0015F8FC},
        {"cThinkPlRg84", "cThinkPlRg34", 0x18028400, 0x0015F8FC},
        {"cThinkPlRg40", "cThinkPlRg", 0x18024000, 0x0010CDFC},
        {"cThinkPlRg41", "cThinkPlRg", 0x18024100, 0x083048FC},
        {"cThinkPlRg42", "cThinkPlRg", 0x18024200, 0x0018C9FD},
        {"cThinkPlRgE0", "cThinkPlRg", 0x1802E000, 0x00000044},
        {"cThinkPlRgE1", "cThinkPlRg", 0x1802E100, 0x20000044},
        {"cThinkPlRgE2", "cThinkPlRg", 0x1802E200, 0x20000044},
        {"cThinkPlRgFB", "cThinkPlRg", 0x1802FB00, 0x0000C87C},
    };
    for (const auto& leaf : kLeaves) {
        expectLeaf(leaf.mName, leaf.mId, leaf.mParent);
        // expectLeaf frees the think it made when it returns, so a second one is created to read
        // the word from.
        std::unique_ptr<cThink> think(cThink::createById(leaf.mId));
        EXPECT_EQ(static_cast<cThinkPlayer*>(think.get())->getSpec(), leaf.mSpec) << leaf.mName;
    }
}

// These names are registered, which the kind checks by name rely on, but their records must refuse
// to create an instance.
TEST_F(PlayerFamilyTest, theAbstractClassesMakeNothing) {
    for (const char* name : {"cThinkPlayer", "cThinkPlHm", "cThinkPlGh", "cThinkPlRg"}) {
        const ZeClassInfo* record = ZeClassInfo::findByName(name);
        ASSERT_NE(record, nullptr) << name;
        EXPECT_EQ(record->create(), nullptr) << name;
    }
}

}  // namespace
