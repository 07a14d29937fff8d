/*
 * Exercises how vdNet finds sessions, asks hosts for their user data and joins by id, on simulated
 * machines. A search or query is one call repeated: the first starts it, later ones poll it, with
 * 0 for still running, 1 for done and -1 for refused or failed. Handmade replies go straight into
 * the receive path and have to echo the nonce the module drew, so a tick must come between
 * starting and replying. The other tests cover the property and filter lists and the searches the
 * platform answers from its test configuration.
 */
#include "FwLive.h"
#include "NetMachines.h"

#include <cstring>

using namespace nettest;

namespace {

// Both starts and polls. The records are blanked to full size on each call, so what a caller sees
// afterwards was written by the last poll and not left from an earlier one.
s32 search(NetMachine& machine, std::vector<vdNet::SearchRecord>& records, u32& count) {
    records.assign(vdNet::kSearchResultMax, vdNet::SearchRecord{});
    return machine.with([&] { return vdNet::search(records.data(), u32(records.size()), count); });
}

/// Starts a search and runs its first tick: the request went out, the nonce is drawn.
void startSearch(NetMachines& net, u32 i, f32 timeout) {
    // The time limit is set before the first search call, so it is in place when the search
    // starts.
    net[i].with([timeout] { vdNet::setSearchTimeout(timeout); });
    std::vector<vdNet::SearchRecord> records;
    u32 count = 0;
    ASSERT_EQ(search(net[i], records, count), 0);
    net.tick();
}

/// Ticks until machine `i`'s search ended; its records.
std::vector<vdNet::SearchRecord> finishSearch(NetMachines& net, u32 i, f32 seconds) {
    std::vector<vdNet::SearchRecord> records;
    u32 count = 0;
    // The result of runUntil is not checked here. If the seconds run out first, count holds what
    // the last poll left, and the callers' assertions on the number of records have to catch it.
    net.runUntil([&] { return search(net[i], records, count) == 1; }, seconds);
    // Cuts the full-size buffer down to the records found, so that size() is the count.
    records.resize(count);
    return records;
}

/// A reply's payload as host `id` of `members` / `maximum` would send it, echoing `nonce`.
std::vector<u8> replyPayload(u8 id, const u8* nonce, u8 maximum, u8 members) {
    // The first id byte tells the hosts apart in the results. Maximum and members are written
    // unchecked, which lets a test build replies the module must turn down.
    vdNet::SearchReply reply;
    reply.mSessionId[0] = id;
    reply.mSessionId[7] = 0x5A;
    std::memcpy(reply.mNonce, nonce, 8);
    reply.mMaxMembers = maximum;
    reply.mMemberCount = members;
    std::vector<u8> payload(vdNet::kSearchReplySize);
    reply.write(payload.data());
    return payload;
}

// Hands the datagram directly to the module as if it had come from address `from` on the game
// port, so no second machine is needed to play the host.
void take(NetMachine& machine, const std::vector<u8>& bytes, u32 from) {
    machine.with([&] {
        vdNet::takeDatagram(machine.module(), bytes.data(), u32(bytes.size()), from, vdNet::kGamePort);
    });
}

// The buffer's size is passed along as the room for the data, so the caller sizes it before the
// first call.
s32 query(NetMachine& machine, const u8* id, std::vector<u8>& buffer) {
    return machine.with([&] { return vdNet::querySessionData(id, buffer.data(), u32(buffer.size())); });
}

}  // namespace

// Machine 0 hosts, machine 1 searches and queries. The query runs twice against the same host,
// first open and then locked, to see both an answer and a timeout.
TEST(vdNetSearch, aSystemLinkSearchFindsTheHostsAndQueriesTheirUserData) {
    NetMachines net(3);
    const std::vector<u8> data = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11, 12};
    ASSERT_EQ(net[0].with([&] {
        u8 id[8];
        return vdNet::createSession(id, 6, data.data(), u32(data.size()));
    }),
              0);
    net.tick();
    // This one second is the limit that the locked host's query is measured against further down.
    net[1].with([] { vdNet::setQueryTimeout(1.0f); });
    startSearch(net, 1, 0.5f);
    const auto records = finishSearch(net, 1, 2.0f);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(std::memcmp(records[0].mSessionId, net[0].module().mSessionId, 8), 0);
    // The host itself is the one filled slot of the six it created the session with.
    EXPECT_EQ(records[0].mFilled, 1);
    EXPECT_EQ(records[0].mTotal, 6);
    EXPECT_EQ(net[1].module().mState, vdNet::StateListening);

    // Exactly as large as the host's data, so the comparison below covers every byte.
    std::vector<u8> buffer(data.size());
    ASSERT_EQ(query(net[1], records[0].mSessionId, buffer), 0);
    s32 answer = 0;
    // Repeating the call with the same id polls the running query; the first answer other than 0
    // ends the loop.
    net.runUntil([&] { return (answer = query(net[1], records[0].mSessionId, buffer)) != 0; }, 2.0f);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(buffer, data);
    EXPECT_EQ(net[1].module().mState, vdNet::StateListening);

    // Closed to joins, the host does not answer: the query gives up after its time limit.
    net[0].with([] { vdNet::lockSession(); });
    ASSERT_EQ(query(net[1], records[0].mSessionId, buffer), 0);
    // Read right after the query started. The upper bound of 1.2 s leaves room for the ticks
    // between the limit passing and the poll that notices it.
    const f32 start = net[1].clock();
    net.runUntil([&] { return (answer = query(net[1], records[0].mSessionId, buffer)) != 0; }, 3.0f);
    EXPECT_EQ(answer, -1);
    EXPECT_GE(net[1].clock() - start, 1.0f);
    EXPECT_LT(net[1].clock() - start, 1.2f);

    // The other five bytes are zero. An id that is not among the known sessions is refused by the
    // first call, with no request and no wait.
    const u8 unknown[8] = {1, 2, 3};
    EXPECT_EQ(query(net[1], unknown, buffer), -1) << "a session no search found";
}

// Feeds five invalid replies and then twenty good ones to a single searching machine. The invalid
// ones come first, so any that was wrongly taken would use up a place and shift the order checked
// at the end.
TEST(vdNetSearch, ofTwentyRepliesTheFirstSixteenAreKeptAndOnlyThisSearchsAreTaken) {
    NetMachines net(1);
    // Thirty seconds is far beyond the three that finishSearch waits, so the time limit cannot be
    // what ends this search.
    startSearch(net, 0, 30.0f);
    vdNet::Module& m = net[0].module();
    ASSERT_EQ(m.mState, vdNet::StateSearching);
    u8 old[8];
    std::memcpy(old, m.mNonce, 8);
    // Flipping the bits of one byte is enough to make a nonce that surely differs from the current
    // one.
    old[0] ^= 0xFF;
    // Replies that are no answer to this search come first.
    struct Bad {
        const char* name;
        std::vector<u8> payload;
    };
    // A valid reply apart from its length: its first 40 bytes become the cut-short case.
    const std::vector<u8> whole = replyPayload(0xE4, m.mNonce, 4, 1);
    // Each row breaks one rule and has its own id from 0xE0 to 0xE4. The good hosts use 0 to 19,
    // so a bad reply among the records would be recognised by its id.
    const Bad bad[] = {
        {"an older search's nonce", replyPayload(0xE0, old, 4, 1)},
        {"no members allowed", replyPayload(0xE1, m.mNonce, 0, 0)},
        {"more than sixteen allowed", replyPayload(0xE2, m.mNonce, 17, 1)},
        {"more members than allowed", replyPayload(0xE3, m.mNonce, 4, 5)},
        {"cut short", std::vector<u8>(whole.begin(), whole.begin() + 40)},
    };
    for (const Bad& b : bad)
        take(net[0], datagram({message(vdNet::KindSearchReply, 0, b.payload)}), 0x0A000001u);
    // Every host has its own id and address, so none is a duplicate of another. Hosts 16 to 19
    // find the list full.
    for (u8 host = 0; host < 20; ++host)
        take(net[0], datagram({message(vdNet::KindSearchReply, 0, replyPayload(host, m.mNonce, 8, 3))}),
             0x0A000100u + host);
    const auto records = finishSearch(net, 0, 3.0f);
    ASSERT_EQ(records.size(), 16u);
    for (u8 i = 0; i < 16; ++i) {
        EXPECT_EQ(records[i].mSessionId[0], i) << "in arrival order";
        EXPECT_EQ(records[i].mFilled, 3);
        EXPECT_EQ(records[i].mTotal, 8);
    }
}

// One reply leaves the list far from full, so the search has to run on to its limit and then hand
// over that single record.
TEST(vdNetSearch, aSearchEndsAtItsTimeoutWithWhatItFound) {
    NetMachines net(1);
    startSearch(net, 0, 1.0f);
    // The clock is read after startSearch's tick, when the request has gone out, and before the
    // reply is fed in.
    const f32 start = net[0].clock();
    take(net[0],
         datagram({message(vdNet::KindSearchReply, 0, replyPayload(7, net[0].module().mNonce, 2, 1))}),
         0x0A000001u);
    const auto records = finishSearch(net, 0, 3.0f);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].mTotal, 2);
    EXPECT_GE(net[0].clock() - start, 1.0f);
    EXPECT_LT(net[0].clock() - start, 1.2f);
}

// The refusals are tried on the host and on the joiner, since both are in a session. The second
// half shows the states of a search on a machine that is in none.
TEST(vdNetSearch, searchingOrQueryingInASessionIsRefusedAndCancellingListens) {
    NetMachines net(2);
    ASSERT_TRUE(net.formSession(2, 1));
    for (u32 i = 0; i < 2; ++i) {
        // Host and joiner need not be in the same state, so each is compared with its own earlier
        // one.
        const s32 state = net[i].module().mState;
        std::vector<vdNet::SearchRecord> records;
        // A marker value: a refused search must leave the caller's count alone.
        u32 count = 99;
        EXPECT_EQ(search(net[i], records, count), -1);
        EXPECT_EQ(count, 99u);
        std::vector<u8> buffer(4);
        EXPECT_EQ(query(net[i], net[0].module().mSessionId, buffer), -1);
        EXPECT_EQ(net[i].module().mState, state) << "nothing started";
    }
    // No tick follows, so the state changes below come from the calls alone.
    NetMachine alone(0x3000);
    alone.start();
    alone.with([] { vdNet::enterIdle(); });
    std::vector<vdNet::SearchRecord> records;
    u32 count = 0;
    ASSERT_EQ(search(alone, records, count), 0);
    EXPECT_EQ(alone.module().mState, vdNet::StateSearching);
    // A second call while the search runs is a poll and does not count as a refusal.
    EXPECT_EQ(search(alone, records, count), 0) << "running";
    alone.with([] { vdNet::cancelSearch(); });
    EXPECT_EQ(alone.module().mState, vdNet::StateListening);
}

// Valid indices run from 0 to 18, and an entry's id is 0x10008207 plus its index: index 2 gives
// 0x10008209 and index 5 gives 0x1000820C.
TEST(vdNetSearch, sessionPropertiesTakeNineteenEntriesOfTypesOneToSeven) {
    NetMachine machine(0x2000);
    machine.start();
    const vdNet::Module& m = machine.module();
    const s32 value = 42;
    char name[6] = "hosts";
    machine.with([&] {
        vdNet::clearSessionProperties();
        // Each of these three calls has one bad argument, with the others valid, so each limit is
        // tested by itself.
        vdNet::addSessionProperty(3, 0, 4, &value);
        vdNet::addSessionProperty(3, 8, 4, &value);
        vdNet::addSessionProperty(19, 1, 4, &value);
    });
    EXPECT_EQ(m.mPropertyCount, 0u) << "types 0 and 8 and index 19 are refused";
    machine.with([&] {
        vdNet::addSessionProperty(2, FwLiveData::Int32, 4, &value);
        // The size is six bytes, the terminator included.
        vdNet::addSessionProperty(5, FwLiveData::Binary, sizeof(name), name);
    });
    ASSERT_EQ(m.mPropertyCount, 2u);
    EXPECT_EQ(m.mProperties[0].mId, 0x10008209u);
    EXPECT_EQ(m.mProperties[0].mValue.mInt32, 42);
    EXPECT_EQ(m.mProperties[1].mId, 0x1000820Cu);
    ASSERT_EQ(m.mProperties[1].mValue.mBlock.mSize, sizeof(name));
    EXPECT_NE(m.mProperties[1].mValue.mBlock.mpData, static_cast<const void*>(name)) << "copied";
    // Changing the source afterwards shows that the stored block has its own bytes and not just
    // another pointer to these.
    name[0] = 'X';
    EXPECT_EQ(static_cast<const char*>(m.mProperties[1].mValue.mBlock.mpData)[0], 'h');
    // Adds 17 entries to the two already there, which makes 19. Indices 2 and 5 occur again and
    // are appended as further entries, not replaced.
    machine.with([&] {
        for (u32 i = 2; i < 19; ++i)
            vdNet::addSessionProperty(i, FwLiveData::Int32, 4, &value);
    });
    ASSERT_EQ(m.mPropertyCount, 19u);
    // A copy taken before the refused add, so an overwritten last entry would show by its id.
    const FwLiveProperty last = m.mProperties[18];
    machine.with([&] { vdNet::addSessionProperty(0, FwLiveData::Int64, 8, &value); });
    EXPECT_EQ(m.mPropertyCount, 19u) << "a 20th changes nothing";
    EXPECT_EQ(m.mProperties[18].mId, last.mId);
}

// Runs with privilege 1 and 2. The first filter is there in both cases; the caller's property and
// context are added only with 2.
TEST(vdNetSearch, theServerFilterListAsksForTheGivenValuesOnlyWithTheMultiplayerPrivilege) {
    for (const u32 privilege : {1u, 2u}) {
        SCOPED_TRACE(privilege);
        NetMachine machine(0x2000);
        machine.start();
        vdNet::Module& m = machine.module();
        // Written into the module after start, so that nothing start does can replace it.
        m.mMultiplayerPrivilege = privilege;
        FwLiveProperty property;
        property.mValue.mType = FwLiveData::Int32;
        property.mValue.mInt32 = 3;
        const FwLiveContext context{0, 6};
        // Added to the same base as the session properties: 0x10008207 + 4 is 0x1000820B, and
        // 0x10008207 + 9 is 0x10008210.
        const u32 propertyIndex = 4, contextIndex = 9;
        machine.with([&] {
            vdNet::setServerMode(1);
            // One property and one context, each with its value and its index. With the fixed
            // first filter that makes three.
            vdNet::setSearchParameters(0, 1, 1, &property, &context, &propertyIndex, &contextIndex);
        });
        ASSERT_EQ(m.mFilterCount, privilege == 2 ? 3u : 1u);
        EXPECT_EQ(m.mFilters[0].mProperty.mId, 0x10008205u);
        EXPECT_EQ(m.mFilters[0].mComparison, 8u);
        if (privilege != 2)
            continue;
        EXPECT_EQ(m.mFilters[1].mProperty.mId, 0x1000820Bu);
        EXPECT_EQ(m.mFilters[1].mProperty.mValue.mInt32, 3);
        EXPECT_EQ(m.mFilters[1].mComparison, 1u);
        EXPECT_EQ(m.mFilters[2].mProperty.mId, 0x10008210u);
        // The context's value 6 is stored as an integer, just like a property's.
        EXPECT_EQ(m.mFilters[2].mProperty.mValue.mInt32, 6);
    }
}

// The asker gets a handmade reply whose echoed id and nonce are right but whose data is too short
// for its buffer.
TEST(vdNetSearch, aShortSessionDataReplyIsNoData) {
    NetMachines net(2);
    ASSERT_EQ(net[0].with([] {
        u8 id[8];
        const u8 data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        return vdNet::createSession(id, 4, data, sizeof(data));
    }),
              0);
    net.tick();
    net[0].mIsStopped = true;  // the reply is made here
    vdNet::Module& m = net[1].module();
    const FwLiveSessionInfo info = net[0].sessionInfo();
    net[1].with([&] {
        vdNet::enterIdle();
        // Makes the session known without a search; a query for an unknown id would be refused at
        // once.
        vdNet::setJoinSessionInfo(&info);
        vdNet::setQueryTimeout(5.0f);
    });
    // The fill differs from the reply's 0x77, so even a partly copied reply would show.
    std::vector<u8> buffer(8, 0xEE);
    ASSERT_EQ(query(net[1], info.mSessionId.mBytes, buffer), 0);
    // The tick sends the query. The nonce and the address used below are read after it.
    net.tick();
    ASSERT_EQ(m.mStep, 1) << "the query went out";
    // Sixteen bytes of echo, session id then nonce, followed by five data bytes where the host has
    // eight.
    std::vector<u8> reply(16 + 5, 0x77);  // three bytes short
    std::memcpy(reply.data(), info.mSessionId.mBytes, 8);
    std::memcpy(reply.data() + 8, m.mNonce, 8);
    // Sent from the address the query went to, as the real host's reply would be.
    take(net[1], datagram({message(vdNet::KindSessionDataReply, 0xFF, reply)}), m.mQueryAddress);
    s32 answer = 0;
    // Waits one second against a query limit of five, so a -1 within it can only come from the
    // reply itself.
    net.runUntil([&] { return (answer = query(net[1], info.mSessionId.mBytes, buffer)) != 0; }, 1.0f);
    EXPECT_EQ(answer, -1) << "at once, not after the time limit";
    EXPECT_EQ(buffer, std::vector<u8>(8, 0xEE)) << "nothing copied";
}

// Both lists are filled in both modes, and the first id byte tells which one was used: 0x40 and up
// for servers, 0x80 and up for LIVE results.
TEST(vdNetSearch, theLiveAndServerSearchesTakeThePlatformsAnswers) {
    // The configuration is global, so it is reset here and again at the end to keep this user out
    // of other tests.
    fwLiveConfig() = FwLiveConfig{};
    fwLiveConfig().mIsSet = true;
    fwLiveConfig().mUser[0].mSignInState = kFwLiveOnline;
    fwLiveConfig().mUser[0].mOfflineId = 0x77;
    for (const bool server : {false, true}) {
        SCOPED_TRACE(server ? "server mode" : "LIVE matchmaking");
        NetMachine machine(0x2000);
        FwLiveNetConfig& config = machine.live().config();
        for (u8 i = 0; i < 3; ++i) {
            FwLiveSearchResult found;
            found.mInfo.mSessionId.mBytes[0] = 0x80 | i;
            // The expected record adds up the slots: 1 + 1 filled, and 3 open on top for a total
            // of 5.
            found.mOpenPublic = 3;
            found.mFilledPublic = 1;
            found.mFilledPrivate = 1;
            config.mSearchResults.push_back(found);
            FwLiveServer host;
            host.mKeyId.mBytes[0] = 0x40 | i;
            // Here the totals are given directly: 6 + 2 is 8 slots, and 2 + 1 is 3 filled.
            host.mMaxPublic = 6;
            host.mMaxPrivate = 2;
            host.mFilledPublic = 2;
            host.mFilledPrivate = 1;
            config.mServers.push_back(host);
        }
        // Entries 0 and 2 are read back below through the 8101 and 8103 getters.
        config.mServiceProperties[0] = 11;
        config.mServiceProperties[2] = 33;
        machine.start();
        machine.with([server] {
            vdNet::setLiveMode(1);
            vdNet::setServerMode(server ? 1 : 0);
            vdNet::enterIdle();
        });
        std::vector<vdNet::SearchRecord> records(16);
        u32 count = 0;
        ASSERT_EQ(machine.with([&] { return vdNet::search(records.data(), 16, count); }), 0);
        s32 answer = 0;
        // A lone machine has no NetMachines to tick it, so time is advanced, the machine pumped
        // and the search polled by hand, for at most 20 ticks.
        for (u32 tick = 0; tick < 20 && answer == 0; ++tick) {
            machine.mNow += kTickMs;
            machine.pump();
            answer = machine.with([&] { return vdNet::search(records.data(), 16, count); });
        }
        ASSERT_EQ(answer, 1);
        ASSERT_EQ(count, 3u);
        for (u8 i = 0; i < 3; ++i) {
            EXPECT_EQ(records[i].mSessionId[0], server ? 0x40 | i : 0x80 | i);
            EXPECT_EQ(records[i].mFilled, server ? 3 : 2);
            EXPECT_EQ(records[i].mTotal, server ? 8 : 5);
        }
        const void* results = nullptr;
        if (server) {
            EXPECT_EQ(machine.with([] { return vdNet::getServiceProperty8101(); }), 11);
            EXPECT_EQ(machine.with([] { return vdNet::getServiceProperty8103(); }), 33);
            EXPECT_EQ(machine.with([&] { return vdNet::getServerResults(results); }), 0);
            EXPECT_NE(results, nullptr);
            // Writes the count anew: it was 3 after the search and must be 0 now.
            machine.with([&] { vdNet::readServerResults(records.data(), 16, count); });
            EXPECT_EQ(count, 0u) << "no second page";
            machine.with([] { vdNet::shutdown(); });
            machine.start();
            EXPECT_EQ(machine.with([] { return vdNet::getServiceProperty8101(); }), 0)
                << "a new start forgets";
            EXPECT_EQ(machine.with([] { return vdNet::getServiceProperty8103(); }), 0);
        } else {
            EXPECT_NE(machine.module().mpSearchQos, nullptr) << "the found hosts are probed";
            // Raw server results exist only for the server search; here the pointer must stay
            // null.
            EXPECT_EQ(machine.with([&] { return vdNet::getServerResults(results); }), -1);
            EXPECT_EQ(results, nullptr);
        }
    }
    fwLiveConfig() = FwLiveConfig{};
}

// The id from a search record is all the joiner passes; address and slots come from the result the
// module kept.
TEST(vdNetSearch, aFoundSessionIsJoinedByItsIdWithTheResultsSlotTotals) {
    NetMachines net(2);
    ASSERT_EQ(net[0].with([] {
        u8 id[8];
        return vdNet::createSession(id, 5, nullptr, 0);
    }),
              0);
    net.tick();
    startSearch(net, 1, 0.3f);
    const auto records = finishSearch(net, 1, 2.0f);
    ASSERT_EQ(records.size(), 1u);
    const u8 unknown[8] = {9, 9, 9};
    EXPECT_EQ(net[1].with([&] { return vdNet::joinSession(unknown, 0); }), -1) << "no such result";
    ASSERT_EQ(net[1].with([&] { return vdNet::joinSession(records[0].mSessionId, 0); }), 0);
    // One filled by the host plus four open makes the five the session was created with.
    EXPECT_EQ(net[1].module().mPublicSlots, 5u) << "filled and open of the result";
    s32 joined = 0;
    net.runUntil([&] { return (joined = net.pollJoin(1)) != 0; }, 3.0f);
    EXPECT_EQ(joined, 1);
    EXPECT_EQ(net[1].module().mMyIndex, 1);
}

// The value changes only through a measurement, taken once at start and again by probeService.
TEST(vdNetSearch, theServiceMeasurementGivesTheUpstreamBandwidth) {
    NetMachine machine(0x2000);
    // Set before start, because start already measures.
    machine.live().config().mUpstream = 0;
    machine.start();
    EXPECT_EQ(machine.with([] { return vdNet::getUpstreamBandwidth(); }), 0u) << "the start's measurement";
    machine.live().config().mUpstream = 384000;
    machine.with([] { vdNet::probeService(); });
    // Read without a pump in between, so the new value has to be there when probeService returns.
    EXPECT_EQ(machine.with([] { return vdNet::getUpstreamBandwidth(); }), 384000u);
}
