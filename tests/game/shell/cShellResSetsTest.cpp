/*
 * Checks how shell resource sets count requests, give them back on release and undo a request that
 * fails part-way. Constant tables describe sets, types and chained classes, and the chain
 * functions append each call to one log string. A test requests, binds or releases through these
 * tables, then reads the load counts from a set's item or compares the log. The sets and the log
 * are globals shared by the tests, and three of the table objects work on the same own sets, so a
 * count left by one test would show in the next unless the tear-down drains it.
 */
#include "cShellResSets.h"

#include "EffectUnitSupport.h"
#include "sDvdQueue.h"

#include <cstdio>
#include <string>

namespace {

/// Kind-1 effect ids name "effect\e<index>".
const char* effectPath(u32 id) {
    // One buffer serves all calls, so a returned path holds only until the next call. The longest,
    // with index 16777215, takes 17 bytes with its terminator.
    static char path[32];
    if (id >> 24 != 1)
        return nullptr;
    std::snprintf(path, sizeof(path), "effect\\e%u", id & 0xFFFFFF);
    return path;
}

const u32 kEffects[] = {0x01000000, 0x01000001};
const ShellResOther kOthers[] = {{&rEffectSetDataList::sClassRecord, "effect\\o0"}};
// Index 9 has no file, since the set-up writes only e0, e1 and o0, so loading it fails.
const u32 kMissingEffect[] = {0x01000009};

/// The chained class: one set for its types, recording the order of the calls.
cResMan sChainSets[1];
// No model and no effects, so the load count of the one other resource shows how many chained
// requests the set holds.
const ShellResDesc kChainDescs[1] = {{nullptr, {}, nullptr, 0, kOthers, 1}};
const ShellResType kChainTypes[] = {{0}, {0}};
const cShellResSets sChained(sChainSets, kChainDescs, kChainTypes, true);
std::string sLog;
cResMan sOwnSets[3];
bool chainRequest(u8 type) {
    sLog += "request" + std::to_string(type) + " ";
    return sChained.request(type);
}
// The mark tells whether own set 0 still had an item at the moment of the chained release, which
// is how the logs show the order between own set and chains.
void chainRelease(u8 type) {
    sLog += std::string("release") + std::to_string(type) + (sOwnSets[0].getItem() ? "(own held) " : " ");
    sChained.release(type);
}

// Type 1 comes before type 0, so the log can tell table order from numeric order.
const ShellResChain kChains[] = {{chainRequest, chainRelease, 1, false},
                                 {chainRequest, chainRelease, 0, false}};
const ShellResDesc kOwnDescs[3] = {
    {nullptr, {}, kEffects, 2, kOthers, 1},
    {nullptr, {}, kMissingEffect, 1, kOthers, 1},  // fails at its effect list, before the other slot
    {"model\\missing", {}, nullptr, 0, nullptr, 0},
};
// Types 0 and 1 share set 0; type 2 chains the other class; 3 fails; 4 has no set.
const ShellResType kOwnTypes[] = {{0}, {0}, {0, kChains, 2}, {1}, {-1}, {2}};
const cShellResSets sOwn(sOwnSets, kOwnDescs, kOwnTypes, true);
// Same sets and types as above; only the last argument differs, and with it the answer for a type
// without a set.
const cShellResSets sOwnModel(sOwnSets, kOwnDescs, kOwnTypes, false);

bool failingRequest(u8 type) {
    sLog += "failing" + std::to_string(type) + " ";
    return false;
}
// No expected log holds this text: a chained request that failed must not be released, even where
// its failure is ignored.
void failingRelease(u8 type) { sLog += "releaseFailing" + std::to_string(type) + " "; }
const ShellResChain kFailingChains[] = {{chainRequest, chainRelease, 1, false},
                                        {failingRequest, failingRelease, 7, false},
                                        {chainRequest, chainRelease, 0, false}};
// Type 0: the own fill fails before the chains; 1: the second chain fails; 2: a missing model, then
// chains; 3: the failing chain's answer is ignored.
const ShellResChain kIgnoredChains[] = {{failingRequest, failingRelease, 7, true},
                                        {chainRequest, chainRelease, 0, false}};
/// A chained class whose own fill fails before its own chained request.
cResMan sNestSets[1];
const ShellResDesc kNestDescs[1] = {{nullptr, {}, kMissingEffect, 1, nullptr, 0}};
const ShellResChain kNestOwnChains[] = {{chainRequest, chainRelease, 0, false}};
const ShellResType kNestTypes[] = {{0, kNestOwnChains, 1}};
const cShellResSets sNested(sNestSets, kNestDescs, kNestTypes, false);
bool nestRequest(u8 type) {
    sLog += "nest ";
    return sNested.request(type);
}
void nestRelease(u8 type) {
    sLog += "releaseNest ";
    sNested.release(type);
}
const ShellResChain kNestingChains[] = {{nestRequest, nestRelease, 0, false}};
// Type 4: the chained request fails inside its own fill.
const ShellResType kFailingTypes[] = {
    {1, kChains, 2}, {0, kFailingChains, 3}, {2, kChains, 2}, {0, kIgnoredChains, 2}, {0, kNestingChains, 1}};
const cShellResSets sFailing(sOwnSets, kOwnDescs, kFailingTypes, false);

}  // namespace

class ShellResSetsTest : public EffectUnitTest {
protected:
    void SetUp() override {
        EffectUnitTest::SetUp();
        mpSavedPath = cResMan::spEffectPath;
        cResMan::spEffectPath = effectPath;
        sDvdQueue::spInstance->mArchiveAllMode = false;  // effect files load as themselves
        sDvdQueue::spInstance->mMakeArchive = false;
        for (const char* path : {"effect\\e0", "effect\\e1", "effect\\o0"})
            write(path, {element()});
        sLog.clear();
    }
    void TearDown() override {
        // The sets outlive the test but their resources belong to the main object, so each set is
        // released until its item is gone, before the base tear-down destroys that object.
        for (cResMan* set : {&sOwnSets[0], &sOwnSets[1], &sOwnSets[2], &sChainSets[0], &sNestSets[0]})
            while (set->getItem())
                set->release();
        cResMan::spEffectPath = mpSavedPath;
        std::string().swap(sLog);  // its block came from the main object's heaps
        EffectUnitTest::TearDown();
    }
    /// The load counts of set 0: effect 0, effect 1, other 0.
    static std::vector<u32> counts(const cResMan& set) {
        const cResItem* item = set.getItem();
        // An empty set gives an empty vector, which fails a comparison with three counts instead
        // of reading through null.
        if (!item)
            return {};
        // Fits only sets with two effects and one other resource, as own set 0 has.
        return {item->mpLoadEffectNum[0], item->mpLoadEffectNum[1], item->mpLoadOtherNum[0]};
    }

    cResMan::EffectPath mpSavedPath = nullptr;
};

TEST_F(ShellResSetsTest, requestsCountOnTheSetAndReleasesTakeTheCountsBackUntilItEmpties) {
    ASSERT_TRUE(sOwn.request(0));
    ASSERT_TRUE(sOwn.request(0));
    EXPECT_EQ(counts(sOwnSets[0]), (std::vector<u32>{2, 2, 2}));
    sOwn.release(0);
    EXPECT_EQ(counts(sOwnSets[0]), (std::vector<u32>{1, 1, 1})) << "everything still loaded";
    sOwn.release(0);
    EXPECT_EQ(sOwnSets[0].getItem(), nullptr);

    // Two types of one set: one type's release leaves what the other holds.
    ASSERT_TRUE(sOwn.request(0));
    ASSERT_TRUE(sOwn.request(1));
    EXPECT_EQ(sOwn.getSet(0), sOwn.getSet(1));
    sOwn.release(1);
    EXPECT_EQ(counts(sOwnSets[0]), (std::vector<u32>{1, 1, 1}));
    sOwn.release(0);
    EXPECT_EQ(sOwnSets[0].getItem(), nullptr);
}

TEST_F(ShellResSetsTest, typesWithoutASetAnswerTheClassesDefaultAndReleaseNothing) {
    // Holds one count, so a stray release by a type without a set would show in the last check.
    ASSERT_TRUE(sOwn.request(0));
    // Type 4 has index -1 in the table; 6 and 255 lie past its six entries.
    for (u8 type : {u8(4), u8(6), u8(255)}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(sOwn.request(type)) << "an effect shell: nothing to load";
        EXPECT_FALSE(sOwnModel.request(type)) << "a model shell: a type past its table";
        EXPECT_EQ(sOwn.getSet(type), nullptr);
        sOwn.release(type);
        EXPECT_TRUE(sOwn.applySounds(type, nullptr));
    }
    EXPECT_EQ(counts(sOwnSets[0]), (std::vector<u32>{1, 1, 1}));
}

TEST_F(ShellResSetsTest, aFailingFillStopsTheRequestAndKeepsWhatWasFilled) {
    EXPECT_FALSE(sOwn.request(3));
    ASSERT_NE(sOwnSets[1].getItem(), nullptr) << "the item made before the failing fill stays";
    EXPECT_EQ(sOwnSets[1].getItem()->mpLoadOtherNum[0], 0u) << "the other slot after it is not filled";
    EXPECT_FALSE(sOwn.request(5)) << "a missing model";
}

TEST_F(ShellResSetsTest, chainedRequestsFollowTheOwnSetAndAreReleasedInTheSameOrder) {
    ASSERT_TRUE(sOwn.request(2));
    EXPECT_EQ(counts(sOwnSets[0]), (std::vector<u32>{1, 1, 1}));
    ASSERT_NE(sChainSets[0].getItem(), nullptr);
    EXPECT_EQ(sChainSets[0].getItem()->mpLoadOtherNum[0], 2u) << "both chained types share its one set";
    sOwn.release(2);
    EXPECT_EQ(sLog, "request1 request0 release1 release0 ") << "the own set released first";
    EXPECT_EQ(sChainSets[0].getItem(), nullptr);
    EXPECT_EQ(sOwnSets[0].getItem(), nullptr);
}

TEST_F(ShellResSetsTest, aShellsHoldReleasesWhatItsBindingRequestedOnce) {
    ASSERT_TRUE(sOwn.request(0));  // a creator's load-time request
    {
        cShellResHold hold;
        EXPECT_TRUE(hold.bind(sOwn, 0, nullptr));
        EXPECT_EQ(counts(sOwnSets[0]), (std::vector<u32>{2, 2, 2}));
        hold.release();
        // The second release must do nothing, or the creator's own count would go and the set
        // would empty.
        hold.release();
        EXPECT_EQ(counts(sOwnSets[0]), (std::vector<u32>{1, 1, 1}));
        EXPECT_TRUE(hold.bind(sOwn, 1, nullptr));
    }
    EXPECT_EQ(counts(sOwnSets[0]), (std::vector<u32>{1, 1, 1}))
        << "the destructor released the second binding";
    { cShellResHold unbound; }
    EXPECT_EQ(counts(sOwnSets[0]), (std::vector<u32>{1, 1, 1})) << "a hold that never bound releases nothing";
    {
        cShellResHold failed;
        EXPECT_FALSE(failed.bind(sOwn, 3, nullptr));
    }
    EXPECT_EQ(sOwnSets[1].getItem(), nullptr) << "a failed binding's partial request is released too";
}

TEST_F(ShellResSetsTest, aFailedBindingGivesBackOnlyWhatItsRequestTook) {
    struct Case {
        u8 type;
        bool answer;
        const char* log;  // requests, then the hold's releases
    };
    // Trace of type 1: own set 0 goes to two counts, request1 succeeds, failing7 stops the request
    // before request0. The other shell's release leaves one count, so its two chained releases log
    // the mark; the hold then empties set 0 and logs a bare release1.
    const Case cases[] = {
        {0, false, "release1 release0 "},  // only the other shell's releases: no chain was requested
        {1, false, "request1 failing7 release1(own held) release0(own held) release1 "},
        {2, false, "release1 release0 "},
        {3, true, "failing7 request0 release1(own held) release0(own held) release0 "},
        {4, false, "nest release1(own held) release0(own held) "},  // nothing of the nested chain
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(sOwn.request(2));  // another shell holds the chained sets
        sLog.clear();
        {
            cShellResHold hold;
            EXPECT_EQ(hold.bind(sFailing, c.type, nullptr), c.answer);
            // The hold is released by its destructor at the closing brace, after this call; that
            // is why its entries come last in the log.
            sOwn.release(2);  // the other shell goes first
        }
        EXPECT_EQ(sLog, c.log);
        EXPECT_EQ(sChainSets[0].getItem(), nullptr) << "no chained load left behind nor taken twice";
        EXPECT_EQ(sNestSets[0].getItem(), nullptr) << "a failed chained request holds no set";
        for (cResMan* set : {&sOwnSets[0], &sOwnSets[1], &sOwnSets[2]})
            while (set->getItem())
                set->release();
    }
}
