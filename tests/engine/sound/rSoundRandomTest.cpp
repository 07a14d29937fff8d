/*
 * Tests drawing request numbers from weighted random sets, in plain and in simple mode, and the
 * native and XML forms of the tables that hold them. SetUp fills one XML table with seven sets and
 * converts it to records; the picks then go through pickRequest() by set number. They depend on
 * the global gZeRandom and on the last pick a set remembers, so tests seed the generator where a
 * result hangs on the draw. Loading is checked with altered header words and with shortened files.
 */
#include "rSoundRandom.h"
#include "SoundTestSupport.h"
#include "ZeMemoryStream.h"
#include "ZeProperty.h"
#include "ZeRandom.h"

#include <map>
#include <memory>

namespace {

struct SetSpec {
    u32 mNumber;
    std::vector<std::pair<u32, u32>> mPairs;  // request, percent
    bool mIsSimple = false;
};

// The element passes to the table's list, which deletes it because SetUp turns auto-delete on
// first. The pairs go into slots 00 to 15, so a spec may hold at most 16; slots beyond the spec
// keep the element's defaults.
void addSet(rSoundRandomXml& table, const SetSpec& spec) {
    auto* element = new rSoundRandomXml::ElementData;
    element->mReqNo = spec.mNumber;
    for (size_t i = 0; i < spec.mPairs.size(); ++i) {
        element->mRandomReqNo[i] = spec.mPairs[i].first;
        element->mPercent[i] = spec.mPairs[i].second;
    }
    element->mIsSimpleRandomMode = spec.mIsSimple;
    table.mElementList.add(element);
}

// Keys are the signed answers, so a -1 would show as a key of its own. A request that is never
// drawn gets no key: count() gives 0 for it, while at() throws.
std::map<s32, u32> shares(rSoundRandom& table, u32 number, u32 picks) {
    std::map<s32, u32> counts;
    for (u32 i = 0; i < picks; ++i)
        ++counts[table.pickRequest(number)];
    return counts;
}

class SoundRandom : public SoundHeapTest {
protected:
    void SetUp() override {
        SoundHeapTest::SetUp();
        mpTable = std::make_unique<rSoundRandomXml>();
        rSoundRandomXml& table = *mpTable;
        table.mElementList.setAutoDelete(true);
        addSet(table, {1, {{3, 50}, {7, 50}}});
        addSet(table, {2, {{3, 50}, {7, 50}}, true});
        addSet(table, {3, {{10, 20}, {11, 0}, {12, 40}}, true});
        addSet(table, {4, {{20, 60}, {21, 40}, {22, 30}, {23, 10}}, true});
        addSet(table, {5, {}});
        addSet(table, {6, {{9, 30}, {9, 70}}});
        // Number 1 a second time, as the seventh record, to show which of two sets with the same
        // number answers.
        addSet(table, {1, {{99, 100}}});
        table.convert();
    }
    void TearDown() override {
        // Left to itself the member would go only with the fixture object, after the base TearDown
        // has run.
        mpTable.reset();
        SoundHeapTest::TearDown();
    }

    // Made and dropped inside the checked heaps' lifetime.
    std::unique_ptr<rSoundRandomXml> mpTable;
};

TEST_F(SoundRandom, withoutSimpleModeTheAnswersNeverRepeat) {
    for (u32 seed : {1u, 4357u, 99991u}) {
        gZeRandom.seed(seed);
        s32 last = mpTable->pickRequest(1);
        EXPECT_TRUE(last == 3 || last == 7);
        // With two pairs and no repeats the draw has one choice left, so 7 follows 3 and 3 follows
        // 7 whatever the seed. Only the first pick is open.
        for (u32 i = 0; i < 20; ++i) {
            const s32 pick = mpTable->pickRequest(1);
            EXPECT_EQ(pick, last == 3 ? 7 : 3) << "seed " << seed << " pick " << i;
            last = pick;
        }
    }
    // Simple mode may repeat.
    gZeRandom.seed(5);
    bool isRepeated = false;
    s32 last = mpTable->pickRequest(2);
    for (u32 i = 0; i < 50; ++i) {
        const s32 pick = mpTable->pickRequest(2);
        isRepeated |= pick == last;
        last = pick;
    }
    EXPECT_TRUE(isRepeated);
}

TEST_F(SoundRandom, simplePicksFollowThePercents) {
    gZeRandom.seed(12345);
    const auto sixty = shares(*mpTable, 3, 10000);  // percents total 60: draws above 60 are drawn again
    EXPECT_EQ(sixty.count(11), 0u);
    // Set 3 weighs 20, 0 and 40 out of 60, so 10 is due 20/60 = 1/3 of the picks and 12 the other
    // 2/3. Over 10000 draws the standard deviation is about 0.005, a quarter of the tolerance.
    EXPECT_NEAR(sixty.at(10) / 10000.0, 1.0 / 3.0, 0.02);
    EXPECT_NEAR(sixty.at(12) / 10000.0, 2.0 / 3.0, 0.02);
    const auto over = shares(*mpTable, 4, 10000);  // the total reaches 100 at the second pair
    // 60 and 40 use up the whole 100, so the pairs with 30 and 10 behind them are out of reach.
    EXPECT_EQ(over.count(22) + over.count(23), 0u);
    EXPECT_NEAR(over.at(20) / 10000.0, 0.6, 0.02);
    EXPECT_NEAR(over.at(21) / 10000.0, 0.4, 0.02);
}

TEST_F(SoundRandom, setsThatCannotDrawStillAnswer) {
    EXPECT_EQ(mpTable->pickRequest(5), -1);  // percents total 0
    EXPECT_EQ(mpTable->pickRequest(8), -1);  // no such set
    EXPECT_EQ(mpTable->pickRequest(6), 9);   // both pairs name 9: the last pick again
    EXPECT_EQ(mpTable->pickRequest(6), 9);
    EXPECT_EQ(mpTable->getRecord(6).mNumber, 1u);
    EXPECT_NE(mpTable->pickRequest(1), 99);  // the first set of a number answers
}

TEST_F(SoundRandom, tablesSaveLoadAndPickAlike) {
    EXPECT_EQ(mpTable->getRecord(0).mLastPick, -1);
    std::string good = savedBy<rSoundRandom>(*mpTable);
    ASSERT_EQ(good.size(), 16u + 7 * 140);
    EXPECT_EQ(good.substr(0, 4), "DNRS");
    rSoundRandom loaded;
    ASSERT_TRUE(loadBytes(loaded, good));
    ASSERT_EQ(loaded.getRecordNum(), 7u);
    // The file was saved before any pick, so neither table remembers a last one, and equal seeds
    // must give equal answers. Numbers 1 to 4 in turn mix the plain set 1 with the simple sets 2
    // to 4.
    gZeRandom.seed(77);
    std::vector<s32> fromXml;
    for (u32 i = 0; i < 30; ++i)
        fromXml.push_back(mpTable->pickRequest(1 + i % 4));
    gZeRandom.seed(77);
    for (u32 i = 0; i < 30; ++i)
        EXPECT_EQ(loaded.pickRequest(1 + i % 4), fromXml[i]) << i;

    const struct {
        const char* mWhat;
        u32 mOffset;
        // Replaces one header word. 3000000000 records of 140 bytes exceed 32 bits, so a size
        // worked out in u32 would wrap to something smaller.
        u32 mValue;
    } cases[] = {{"magic", 0, 0x53524E45},
                 {"version 1", 4, 1},
                 {"version 3", 4, 3},
                 {"count in the billions", 8, 3000000000u}};
    for (const auto& c : cases) {
        std::string bytes = good;
        setU32(bytes, c.mOffset, c.mValue);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(loadBytes(loaded, bytes)) << c.mWhat;
        EXPECT_NE(testing::internal::GetCapturedStdout().find("at byte"), std::string::npos) << c.mWhat;
        // In the first case the table still holds seven records from the good load, so a refused
        // load has to empty it as well.
        EXPECT_EQ(loaded.getRecordNum(), 0u) << c.mWhat;
        EXPECT_EQ(loaded.pickRequest(1), -1) << c.mWhat;
    }
    testing::internal::CaptureStdout();
    for (size_t cut = 0; cut < 16; ++cut) {
        std::string bytes = good.substr(0, cut);
        EXPECT_FALSE(loadBytes(loaded, bytes)) << "cut at " << cut;
    }
    testing::internal::GetCapturedStdout();
    // Cuts inside the records keep the whole records that fit in the count only when the count says so.
    for (size_t cut = 16; cut < good.size(); cut += 7) {
        // The count still says seven. Steps of 7 from 16 also land on the record boundaries, such
        // as 16 + 140 = 156, so whole records that are too few must fail too.
        std::string bytes = good.substr(0, cut);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(loadBytes(loaded, bytes)) << "cut at " << cut;
        testing::internal::GetCapturedStdout();
    }

    rSoundRandomXml empty;
    EXPECT_EQ(savedBy<rSoundRandom>(empty), "");
    std::string nothing;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(loadBytes(loaded, nothing));
    testing::internal::GetCapturedStdout();
}

TEST_F(SoundRandom, elementsPublishTheirPairsFirst) {
    rSoundRandomXml::ElementData element;
    ZePropertyList list;
    element.registerProperties(list);
    std::vector<std::string> names;
    for (ZeProperty* entry = list.first(); entry; entry = entry->getNewer())
        names.emplace_back(entry->getName());
    ASSERT_GE(names.size(), 37u);
    // Counted from the end, so properties registered ahead of these don't matter: 16 pairs of two
    // and five single fields make 37. Pair n sits at base + 2n, which puts pair 15 at 30 and 31.
    const size_t base = names.size() - 37;
    EXPECT_EQ(names[base + 0], "mRandomReqNo00");
    EXPECT_EQ(names[base + 1], "mPercent00");
    EXPECT_EQ(names[base + 30], "mRandomReqNo15");
    EXPECT_EQ(names[base + 31], "mPercent15");
    const std::vector<std::string> tail(names.begin() + long(base) + 32, names.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"mReqNo", "mNote", "mComment", "mTotal", "mIsSimpleRandomMode"}));

    // A document round trip converts to the same records.
    ZeMemoryStream out;
    ASSERT_TRUE(mpTable->save(out));
    std::string document(reinterpret_cast<const char*>(out.getBuffer()), out.tell());
    rSoundRandomXml copy;
    ASSERT_TRUE(loadBytes(copy, document));
    // Nothing here calls convert() on the copy, so loading the document has to build the records
    // by itself.
    EXPECT_EQ(savedBy<rSoundRandom>(copy), savedBy<rSoundRandom>(*mpTable));
}

}  // namespace
