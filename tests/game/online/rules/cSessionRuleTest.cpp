/*
 * Checks which session records a client accepts, how a record is turned into network order and
 * back, and how a search list drops the sessions it refuses. The last test joins these steps on
 * two machines: the host publishes a converted record, and the client calls fetchSessionRule()
 * once a frame until its index Cnt reaches FoundCnt. A list keeps entries and records in two
 * parallel arrays, so a removal has to shift both alike.
 */
#include "NetMachines.h"
#include "cSessionSearchList.h"
#include "sNetRuleMediator.h"

#include <cstring>

using namespace nettest;

namespace {

// A record in host order that passes every check of isJoinable(); tests spoil one field at a time.
cSessionRule joinableRule() {
    cSessionRule rule;
    rule.writeVersion();
    rule.playStage = 5;
    return rule;
}

// The raw memory of the record, so an index into the result is a byte offset within cSessionRule.
std::vector<u8> bytesOf(const cSessionRule& rule) {
    const auto* bytes = reinterpret_cast<const u8*>(&rule);
    return std::vector<u8>(bytes, bytes + sizeof(rule));
}

}  // namespace

TEST(cSessionRule, aFetchedRecordIsTakenOnlyWithThisVersionAKnownStageAndNoSecondBattle) {
    struct Case {
        const char* name;
        const char version[8];
        s32 stage;
        u8 secondBattle;
        bool isJoinable;
    };
    const Case cases[] = {
        {"this version", {' ', '1', '.', '0', '0', '1', 0, 0}, 5, 0, true},
        {"bytes after the zero do not count", {' ', '1', '.', '0', '0', '1', 0, 'x'}, 5, 0, true},
        {"a non-zero byte before position 8", {' ', '1', '.', '0', '0', '1', 'x', 0}, 5, 0, false},
        {"eight bytes without a zero", {' ', '1', '.', '0', '0', '1', '1', '1'}, 5, 0, false},
        {"another version", {' ', '1', '.', '0', '0', '2', 0, 0}, 5, 0, false},
        {"a shorter text", {' ', '1', '.', '0', 0, 0, 0, 0}, 5, 0, false},
        {"stage 22", {' ', '1', '.', '0', '0', '1', 0, 0}, 22, 0, true},
        {"stage 23", {' ', '1', '.', '0', '0', '1', 0, 0}, 23, 0, false},
        {"a negative stage", {' ', '1', '.', '0', '0', '1', 0, 0}, -1, 0, false},
        {"in its second battle", {' ', '1', '.', '0', '0', '1', 0, 0}, 5, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cSessionRule rule;
        // Copies all eight bytes, since one case has no terminating zero and another has a byte
        // after it.
        std::memcpy(rule.versionText, c.version, 8);
        rule.playStage = c.stage;
        rule.isSecondBattle = c.secondBattle;
        EXPECT_EQ(rule.isJoinable(), c.isJoinable);
    }
}

TEST(cSessionRule, theConversionIsItsOwnInverseAndTurnsOnlyTheNumbers) {
    cSessionRule rule = joinableRule();
    rule.hostXuid = 0x0102030405060708ull;
    rule.gameRule = 0x11223344;
    rule.hostUpstream = 0x55667788;
    std::memcpy(rule.hostName, "Host name", 10);
    for (u32 i = 0; i < cSessionRule::kTeamNum; ++i)
        rule.teamMemberNum[i] = u8(i + 1);
    rule.isRandomWeapon = 1;
    rule.isSuddenDeath = 1;
    rule.hostModeFlag = 1;
    const std::vector<u8> before = bytesOf(rule);
    cSessionRule wire = rule;
    wire.convert();
    const std::vector<u8> after = bytesOf(wire);
    // One reversal over offsets 8 to 15. Turning two 32-bit halves instead would give 05 06 07 08
    // 01 02 03 04 rather than 01 to 08.
    for (u32 i = 0; i < 8; ++i)
        EXPECT_EQ(after[8 + i], before[15 - i]) << "hostXuid reversed as one unit, byte " << i;
    // gameRule starts at offset 20 and must now lead with its high byte 0x11; hostUpstream ends at
    // offset 71 with its low byte 0x88.
    EXPECT_EQ(after[20], 0x11);
    EXPECT_EQ(after[71], 0x88);
    // The texts and every byte field stay where they are.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 8, after.begin()));
    EXPECT_TRUE(std::equal(before.begin() + 72, before.end(), after.begin() + 72));
    wire.convert();
    EXPECT_EQ(bytesOf(wire), before);
}

TEST(cSessionRule, theHostPublishesItsRuleWithTheVersionInNetworkOrder) {
    sNetRuleMediator rules;
    rules.mSessionRule.gameRule = 3;
    const cSessionRule published = rules.publishedSessionRule(false);
    EXPECT_STREQ(published.versionText, " 1.001");
    EXPECT_EQ(published.hostCountry, 63) << "no country known";
    // The value 3 with its four bytes reversed, as read on a little-endian machine.
    EXPECT_EQ(published.gameRule, 0x03000000);
    EXPECT_EQ(rules.publishedSessionRule(true).gameRule, 3) << "the server lobby sends it as it is";
}

TEST(cSessionSearchList, removingAnEntryMovesTheLaterOnesDown) {
    cSessionSearchList list;
    list.FoundCnt = 4;
    // Entry and record carry the same number, so a shift of one array without the other would
    // show.
    for (u8 i = 0; i < 4; ++i) {
        list.mEntry[i].mSessionId[0] = i;
        list.mRecord[i].hostRandom = i;
    }
    list.remove(1);
    ASSERT_EQ(list.FoundCnt, 3);
    EXPECT_EQ(list.mEntry[1].mSessionId[0], 2);
    EXPECT_EQ(list.mRecord[1].hostRandom, 2u);
    EXPECT_EQ(list.mEntry[2].mSessionId[0], 3);
    EXPECT_EQ(list.mEntry[3].mSessionId[0], 0) << "the freed entry is cleared";
    // With three entries left the valid indices are 0 to 2, so index 3 is already outside.
    list.remove(3);
    EXPECT_EQ(list.FoundCnt, 3) << "past the found entries nothing moves";
}

TEST(cSessionSearchList, fetchingChecksEachFoundSessionsRuleAndDropsTheRefusedOnes) {
    NetMachines net(2);
    const cSessionRule first = joinableRule();
    cSessionRule wire = first;
    wire.convert();
    ASSERT_EQ(net[0].with([&] {
        u8 id[8];
        return vdNet::createSession(id, 4, &wire, sizeof(wire));
    }),
              0);
    net.tick();
    net[1].with([] {
        vdNet::setSearchTimeout(0.3f);
        vdNet::setQueryTimeout(1.0f);
    });
    vdNet::SearchRecord found[16];
    u32 count = 0;
    net[1].with([&] { vdNet::search(found, 16, count); });
    // The search is polled by repeating the same call until it returns 1; count is valid from then
    // on.
    ASSERT_TRUE(net.runUntil(
        [&] { return net[1].with([&] { return vdNet::search(found, 16, count); }) == 1; }, 2.0f));
    ASSERT_EQ(count, 1u);
    // Sixteen entries, all naming that host; it answers each with the record of the entry asked for.
    struct Entry {
        const char* name;
        u8 filled;
        s32 stage;
        u8 secondBattle;
        bool isOtherVersion;
        bool isKept;
    };
    std::vector<Entry> entries(16, Entry{"joinable", 2, 5, 0, false, true});
    entries[2] = {"another version", 2, 5, 0, true, false};
    entries[6] = {"second battle", 2, 5, 1, false, false};
    entries[9] = {"stage 23", 2, 23, 0, false, false};
    entries[10] = {"stage 22", 2, 22, 0, false, true};
    // Its record would be joinable; mFilled 0 alone gets this entry refused.
    entries[13] = {"no players", 0, 5, 0, false, false};
    cSessionSearchList list, temp;
    list.FoundCnt = 16;
    for (u8 i = 0; i < 16; ++i) {
        list.mEntry[i] = found[0];
        list.mEntry[i].mFilled = entries[i].filled;
        list.mEntry[i].mTotal = i;  // which entry it was
    }
    // Cnt is the entry being fetched. The frame limit turns a stalled fetch into a failed check
    // below instead of an endless loop.
    for (u32 frame = 0; frame < 2000 && list.Cnt < list.FoundCnt; ++frame) {
        const Entry& e = entries[list.mEntry[list.Cnt].mTotal];
        cSessionRule rule = joinableRule();
        // Carries the entry's number inside the record, so a record stored beside the wrong entry
        // is noticed.
        rule.hostRandom = list.mEntry[list.Cnt].mTotal;
        rule.playStage = e.stage;
        rule.isSecondBattle = e.secondBattle;
        // Index 5 is the last digit, so " 1.001" becomes " 1.002".
        if (e.isOtherVersion)
            rule.versionText[5] = '2';
        rule.convert();
        // Must come before the fetch, as the single host has to answer for whichever entry is
        // current.
        net[0].with([&] { vdNet::setSessionData(0, 0, &rule, sizeof(rule)); });
        const s32 before = list.Cnt;
        const s32 foundBefore = list.FoundCnt;
        net[1].with([&] { list.fetchSessionRule(temp); });
        // After a removal the next entry slides into the same index. When entry 2 goes, entry 3
        // sits at index 2, and advancing Cnt would skip it.
        if (list.FoundCnt != foundBefore) {
            EXPECT_EQ(list.Cnt, before) << "a removal keeps the index";
        }
        net.tick();
    }
    ASSERT_EQ(list.Cnt, list.FoundCnt);
    std::vector<u32> kept;
    for (s32 i = 0; i < list.FoundCnt; ++i) {
        EXPECT_EQ(list.mRecord[i].hostRandom, list.mEntry[i].mTotal) << "each record with its entry";
        EXPECT_EQ(list.mRecord[i].playStage, entries[list.mEntry[i].mTotal].stage) << "in machine order";
        kept.push_back(list.mEntry[i].mTotal);
    }
    // Sixteen entries less 2, 6, 9 and 13, in their old order.
    const std::vector<u32> expected = {0, 1, 3, 4, 5, 7, 8, 10, 11, 12, 14, 15};
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(list.mEntry[2].mTotal, 3) << "the former fourth is third";

    // A host that stops answering is removed too.
    cSessionSearchList silent, scratch;
    silent.FoundCnt = 1;
    silent.mEntry[0] = found[0];
    net[0].mIsStopped = true;
    for (u32 frame = 0; frame < 200 && silent.FoundCnt > 0; ++frame) {
        net[1].with([&] { silent.fetchSessionRule(scratch); });
        net.tick();
    }
    EXPECT_EQ(silent.FoundCnt, 0);
    EXPECT_EQ(silent.Cnt, 0);
}
