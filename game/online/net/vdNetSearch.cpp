/*
 * Finds sessions and fetches the data of a chosen one, a step per tick, by system link, LIVE
 * matchmaking or a server locator. The public calls are polled: the first sets the state, pump()
 * then advances mStep through searchingStep, and a later call collects the outcome once mStep is
 * -1. Every kind of search fills the same result list, which copyRecords turns into caller records
 * and a query uses to find a host's address and key. A query takes its data from the search's QoS
 * answers when they hold it and otherwise asks the host directly. Session properties, filters and
 * bandwidth probing for these services are set up here too.
 */
#include "vdNetModule.h"

#include <algorithm>
#include <cstring>

namespace vdNet {

namespace {

// Added to an index to form a property id: index 3 gives 0x1000820A.
constexpr u32 kPropertyBase = 0x10008207;
constexpr u32 kOnlineProperty = 0x10008205;
constexpr u32 kCompareEqual = 1;
constexpr u32 kCompareAlways = 8;
constexpr u32 kQosProbes = 8;
// Bytes ahead of the session data. In a direct reply they are 8 of session id and 8 of nonce; the
// same length is skipped in a QoS answer.
constexpr u32 kQueryPrefix = 16;
constexpr u32 kServicePropertyBase = 0x10008101;

void releaseSearchQos(Module& m) {
    // Clearing the pointer afterwards makes a repeated call do nothing, so every search and the
    // final release can call this freely.
    if (m.mpSearchQos)
        m.mLive.qosRelease(m.mpSearchQos);
    m.mpSearchQos = nullptr;
}

// Marks the search as finished and leaves the state alone. The state stays at searching until
// search() collects the results or the search is cancelled.
void endSearch(Module& m) { m.mStep = -1; }

/// Copies found sessions as the 10-byte records callers get.
u32 copyRecords(const Module& m, SearchRecord* records, u32 maximum) {
    // A null record pointer gives a count of 0. Results beyond the caller's maximum are left out
    // of the copy but stay in the module's list.
    const u32 count = records ? std::min(m.mResultCount, maximum) : 0;
    for (u32 i = 0; i < count; ++i) {
        const vdNetSearchResult& result = m.mResults[i];
        SearchRecord& record = records[i];
        std::memcpy(record.mSessionId, result.sessionId, 8);
        // Summed in 64 bits so that large counts cannot wrap, then capped to fit a byte: 200
        // public and 100 private members make 300, stored as 255.
        const u64 filled = u64(result.filledPublic) + result.filledPrivate;
        const u64 total = filled + result.openPublic + result.openPrivate;
        record.mFilled = u8(std::min<u64>(filled, 255));
        record.mTotal = u8(std::min<u64>(total, 255));
    }
    return count;
}

/// A reply is taken only when it answers this search and its counts are a session's.
bool isReplyToSearch(const Module& m, const SearchReply& reply) {
    // The count limits matter to the caller, which subtracts members from the maximum to get the
    // open slots; a member count above the maximum would make that negative.
    return std::memcmp(reply.mNonce, m.mNonce, 8) == 0 && reply.mMaxMembers >= 1 &&
           reply.mMaxMembers <= kPeerMax && reply.mMemberCount <= reply.mMaxMembers;
}

void systemLinkStep(Module& m) {
    // Step 0 sends the request, step 1 gathers replies until the list is full or time runs out,
    // and after that control messages are still handled.
    if (m.mStep == 0) {
        releaseSearchQos(m);
        // Without a nonce no reply could be told from a stranger's: the search finds nothing.
        if (m.mLive.randomBytes(m.mNonce, sizeof(m.mNonce)) != 0) {
            m.mResultCount = 0;
            endSearch(m);
            return;
        }
        // With room for a host's reply, which a host sends only to a request at least its size.
        u8 request[kSearchReplySize] = {};
        // The nonce fills bytes 0 to 7 and the filter bytes 8 to 11; the rest stays zero.
        std::memcpy(request, m.mNonce, 8);
        writeAt<u32>(request + 8, m.mSearchFilter);
        queueControl(m, KindSearchRequest, request, sizeof(request), true);
        m.mResultCount = 0;
        m.mSearchStart = m.mClock;
        m.mStep = 1;
        return;
    }
    if (m.mStep != 1) {
        handleControls(m);
        return;
    }
    u8 message[kDatagramMax];
    while (nextControl(m, message)) {
        const s32 handled = controlHandler(m, message);
        if (handled < 0)
            return;
        // Messages the handler consumed and those of other kinds are passed over, and the loop
        // goes on to the next one.
        if (handled > 0 || (message[2] & kTypeKind) != KindSearchReply)
            continue;
        const SearchReply reply = SearchReply::read(message + kHeaderSize);
        if (!isReplyToSearch(m, reply))
            continue;
        // The index stays below kSearchResultMax because at most one result is added per tick and
        // the check after the loop ends the search as soon as the list is full.
        vdNetSearchResult& result = m.mResults[m.mResultCount++];
        // The reply has no private counts, so clearing the entry leaves them at zero.
        result = vdNetSearchResult{};
        std::memcpy(result.sessionId, reply.mSessionId, 8);
        result.hostAddress = reply.mHostAddress;
        result.keyId = reply.mKeyId;
        result.key = reply.mKey;
        // A session for 8 with 3 members is listed as 5 open and 3 filled.
        result.openPublic = u32(reply.mMaxMembers - reply.mMemberCount);
        result.filledPublic = reply.mMemberCount;
        // One reply a tick; the rest wait in the queue.
        break;
    }
    if (m.mResultCount >= kSearchResultMax || m.mClock - m.mSearchStart > m.mSearchTimeout)
        endSearch(m);
}

// The matchmaking results become the search results, and a QoS lookup of their hosts starts, whose answers
// may already carry a session's record (`takeQosData`).
void takeLiveResults(Module& m) {
    const auto* results = reinterpret_cast<const FwLiveSearchResults*>(m.mSearchBuffer.data());
    // Emptied before the checks, so a missing or too small buffer leaves no results from earlier.
    // The size is tested before the pointer is followed.
    m.mResultCount = 0;
    if (m.mSearchBuffer.size() < sizeof(FwLiveSearchResults) || !results->mpResults)
        return;
    // The three arrays and the result list share one index, so QoS answer i belongs to result i.
    // takeQosData depends on that order when it uses the index of the queried result.
    FwLiveAddress addresses[kSearchResultMax];
    FwLiveKeyId keyIds[kSearchResultMax];
    FwLiveKey keys[kSearchResultMax];
    const u32 count = std::min(results->mCount, kSearchResultMax);
    for (u32 i = 0; i < count; ++i) {
        const FwLiveSearchResult& found = results->mpResults[i];
        vdNetSearchResult& result = m.mResults[m.mResultCount++];
        std::memcpy(result.sessionId, found.mInfo.mSessionId.mBytes, 8);
        result.hostAddress = found.mInfo.mHostAddress;
        result.keyId = found.mInfo.mSessionId;
        result.key = found.mInfo.mKey;
        result.openPublic = found.mOpenPublic;
        result.openPrivate = found.mOpenPrivate;
        result.filledPublic = found.mFilledPublic;
        result.filledPrivate = found.mFilledPrivate;
        addresses[i] = result.hostAddress;
        keyIds[i] = result.keyId;
        keys[i] = result.key;
    }
    // With no sessions found there are no hosts to probe, and the QoS pointer stays as step 0 left
    // it.
    if (count)
        m.mLive.qosLookup(count, addresses, keyIds, keys, kQosProbes, 0, m.mpSearchQos);
}

// One tick of a LIVE matchmaking search: the first call asks for the result size, the next makes the buffer,
// the third starts the search and the fourth takes the results and starts their QoS lookup.
void liveSearchStep(Module& m) {
    const SearchParameters& p = m.mSearchParameters;
    const FwLiveProperty* properties = p.mPropertyCount ? p.mProperties : nullptr;
    const FwLiveContext* contexts = p.mContextCount ? p.mContexts : nullptr;
    switch (m.mStep) {
    case 0: {
        m.mStep = 1;
        m.mResultCount = 0;
        m.mSearchStart = m.mClock;
        m.mSearchBuffer.clear();
        releaseSearchQos(m);
        u32 size = 0;
        // This call passes no buffer, so "insufficient buffer" is the answer wanted and brings the
        // needed size. Any other result, or a size of zero, ends the search with an empty list.
        if (m.mLive.sessionSearch(p.mQuery, m.mUser, kSearchResultMax, p.mPropertyCount, p.mContextCount,
                                  properties, contexts, size, nullptr) != kFwLiveInsufficientBuffer ||
            size == 0) {
            endSearch(m);
            return;
        }
        m.mSearchSize = size;
        break;
    }
    case 1:
        // Filled with zeros, so the results pointer reads as null until the search has written it,
        // and takeLiveResults then reports nothing.
        m.mSearchBuffer.assign(m.mSearchSize, 0);
        m.mStep = 2;
        break;
    case 2: {
        m.mStep = 3;
        u32 size = u32(m.mSearchBuffer.size());
        const s32 result =
            m.mLive.sessionSearch(p.mQuery, m.mUser, kSearchResultMax, p.mPropertyCount, p.mContextCount,
                                  properties, contexts, size, m.mSearchBuffer.data());
        // Success and pending both go on to step 3. Any other result replaces that step with -1.
        if (result != 0 && result != kFwLivePending)
            endSearch(m);
        break;
    }
    case 3:
        takeLiveResults(m);
        endSearch(m);
        break;
    default:
        break;
    }
    handleControls(m);
}

void closeEnumeration(Module& m) {
    // The handle is reset after closing, so a repeated call does not close it twice. With the
    // buffer emptied as well, the two result readers have nothing to give.
    if (m.mServerEnumerator != kFwLiveNoHandle)
        m.mLive.closeHandle(m.mServerEnumerator);
    m.mServerEnumerator = kFwLiveNoHandle;
    m.mServerBuffer.clear();
    m.mServerCount = 0;
}

/// The servers the last enumeration call wrote, as search results.
void takeServers(Module& m) {
    const auto* servers = reinterpret_cast<const FwLiveServer*>(m.mServerBuffer.data());
    // Three limits apply: the count reported, the room in the result list and the whole records
    // that fit in the buffer. A reported 12 with space for 10 records yields at most 10.
    const u32 count =
        std::min({m.mServerCount, kSearchResultMax, u32(m.mServerBuffer.size() / sizeof(FwLiveServer))});
    m.mResultCount = 0;
    for (u32 i = 0; i < count; ++i) {
        const FwLiveServer& server = servers[i];
        vdNetSearchResult& result = m.mResults[m.mResultCount++];
        // A server's session id is the first 8 bytes of its key id.
        std::memcpy(result.sessionId, server.mKeyId.mBytes, 8);
        result.hostAddress = server.mAddress;
        result.keyId = server.mKeyId;
        result.key = server.mKey;
        // The counts are compared first because an unsigned subtraction would wrap: a maximum of 8
        // with 10 filled gives 0 open slots.
        result.openPublic =
            server.mMaxPublic > server.mFilledPublic ? server.mMaxPublic - server.mFilledPublic : 0;
        result.openPrivate =
            server.mMaxPrivate > server.mFilledPrivate ? server.mMaxPrivate - server.mFilledPrivate : 0;
        result.filledPublic = server.mFilledPublic;
        result.filledPrivate = server.mFilledPrivate;
    }
}

// One tick of a server search: the locator's service properties, then an enumerator of the servers that pass
// the filters, asked for the session properties and five more; the servers found become the results.
void serverSearchStep(Module& m) {
    switch (m.mStep) {
    case 0:
        m.mStep = 1;
        m.mResultCount = 0;
        m.mSearchStart = m.mClock;
        // The enumerator of the previous search lives until here, which is why its servers can
        // still be read after that search has ended.
        closeEnumeration(m);
        releaseSearchQos(m);
        for (u32 i = 0; i < kServicePropertyNum; ++i) {
            m.mServiceProperties[i] = FwLiveProperty{};
            // Ids run on from the base, so entry 2 is 0x10008103, the one getServiceProperty8103
            // reads.
            m.mServiceProperties[i].mId = kServicePropertyBase + i;
        }
        // One overlapped serves both requests of this search, so it is cleared before each.
        m.mSearchOverlapped = FwLiveOverlapped{};
        if (m.mLive.locatorServiceProperties(m.mUser, kServicePropertyNum, m.mServiceProperties,
                                             m.mSearchOverlapped) != kFwLivePending)
            endSearch(m);
        break;
    case 1: {
        // While the request is pending the step stays the same and the next tick asks again. A
        // failed request goes straight to -1 with an empty list.
        u32 result = 0;
        if (m.mLive.getOverlappedResult(m.mSearchOverlapped, &result) == kFwLivePending)
            break;
        m.mStep = result == 0 ? 2 : -1;
        break;
    }
    case 2: {
        // The ids take kSessionPropertyMax places for the session properties and five for the
        // extra ones. The count passed to the enumerator must match this size.
        u32 ids[kSessionPropertyMax + 5];
        for (u32 i = 0; i < kSessionPropertyMax; ++i)
            ids[i] = kPropertyBase + i;
        const u32 extra[5] = {0x40008230, 0x2000822F, 0x2000821B, 0x2000821C, 0x2000821D};
        std::copy(extra, extra + 5, ids + kSessionPropertyMax);
        u32 size = 0;
        if (m.mLive.locatorCreateServerEnumerator(m.mUser, kSearchResultMax, kSessionPropertyMax + 5, ids,
                                                  m.mFilterCount, m.mFilters, size,
                                                  m.mServerEnumerator) != 0 ||
            size == 0) {
            // A zero size counts as failure even if an enumerator was made, so the handle is
            // closed here as well.
            closeEnumeration(m);
            endSearch(m);
            break;
        }
        m.mServerBuffer.assign(size, 0);
        m.mSearchOverlapped = FwLiveOverlapped{};
        // The buffer, the count and the overlapped are kept in the module because the request goes
        // on after this function returns. The buffer must not be resized while it is pending.
        const s32 result = m.mLive.enumerate(m.mServerEnumerator, m.mServerBuffer.data(), size,
                                             m.mServerCount, &m.mSearchOverlapped);
        m.mStep = result == kFwLivePending ? 3 : -1;
        break;
    }
    case 3: {
        u32 result = 0;
        if (m.mLive.getOverlappedResult(m.mSearchOverlapped, &result) == kFwLivePending)
            break;
        if (result == 0)
            takeServers(m);
        // The enumerator and its buffer stay open on purpose of later reads: readServerResults
        // enumerates again with them, and getServerResults hands out the buffer.
        endSearch(m);
        break;
    }
    default:
        break;
    }
    handleControls(m);
}

void searchStep(Module& m) {
    // Server mode is tested first, so it wins when LIVE mode is set too.
    if (m.mServerMode)
        serverSearchStep(m);
    else if (m.mLiveMode)
        liveSearchStep(m);
    else
        systemLinkStep(m);
}

/// Finishes a query with `size` bytes of data (0: none).
void finishQuery(Module& m, u32 size) {
    // This field holds the size asked for until now and the size received from here on.
    // querySessionData turns zero into a failure.
    m.mQuerySize = size;
    m.mStep = -1;
}

/// The QoS lookup of the queried session may already hold its data.
bool takeQosData(Module& m) {
    // The index is -1 when the host came from join information, and then there is no QoS answer to
    // look at.
    if (!m.mpSearchQos || m.mQueryResult < 0 || u32(m.mQueryResult) >= m.mpSearchQos->mCount)
        return false;
    const FwLiveQosInfo& info = m.mpSearchQos->mpInfo[m.mQueryResult];
    // The length must match exactly: 64 bytes asked for need an answer of 80. Otherwise the query
    // goes on over the network.
    if (!(info.mFlags & kFwLiveQosDataReceived) || !info.mpData ||
        info.mDataSize != m.mQuerySize + kQueryPrefix)
        return false;
    std::memcpy(m.mpQueryBuffer, info.mpData + kQueryPrefix, m.mQuerySize);
    finishQuery(m, m.mQuerySize);
    return true;
}

void queryStep(Module& m) {
    if (m.mStep == 0) {
        // Tried before anything is sent, so data the search already brought costs no message.
        if (takeQosData(m))
            return;
        m.mQueryStart = m.mClock;
        if (m.mLive.randomBytes(m.mNonce, sizeof(m.mNonce)) != 0) {
            finishQuery(m, 0);
            return;
        }
        // With room for the data asked for: the host answers with no more than the query's size.
        u8 query[kSessionDataQuerySize + kUserDataMax] = {};
        std::memcpy(query, m.mQuerySessionId, 8);
        std::memcpy(query + 8, m.mNonce, 8);
        // sendDirect is given no address, so the target is set just before the call.
        m.mReplyAddress = m.mQueryAddress;
        // The length stays within the array because querySessionData refuses sizes above
        // kUserDataMax.
        sendDirect(m, KindSessionDataQuery, query, kSessionDataQuerySize + m.mQuerySize);
        m.mStep = 1;
        return;
    }
    if (m.mStep != 1) {
        handleControls(m);
        return;
    }
    // Tried again each tick, since the QoS answer may arrive while the direct query is still
    // waiting.
    if (takeQosData(m))
        return;
    u8 message[kDatagramMax];
    // finishQuery changes the step, which stops the loop after the first full reply.
    while (m.mStep == 1 && nextControl(m, message)) {
        const s32 handled = controlHandler(m, message);
        if (handled < 0)
            return;
        if (handled > 0 || (message[2] & kTypeKind) != KindSessionDataReply)
            continue;
        const vdNetHeader header = vdNetHeader::read(message);
        const u8* payload = message + kHeaderSize;
        // Both the session id and this query's nonce must match, so a late reply to an earlier
        // query is passed over.
        if (std::memcmp(payload, m.mQuerySessionId, 8) != 0 || std::memcmp(payload + 8, m.mNonce, 8) != 0)
            continue;
        // Data shorter than asked for is no data.
        if (header.mLength < kQueryPrefix + m.mQuerySize) {
            finishQuery(m, 0);
            return;
        }
        // A longer reply is accepted, but no more than the size asked for is copied, which is what
        // the caller's buffer holds.
        std::memcpy(m.mpQueryBuffer, payload + kQueryPrefix, m.mQuerySize);
        finishQuery(m, m.mQuerySize);
    }
    // The step is tested again because a reply may just have finished the query; finishing it
    // twice would set the received size to zero.
    if (m.mStep == 1 && m.mClock - m.mQueryStart > m.mQueryTimeout)
        finishQuery(m, 0);
}

void unregisterQueryKey(Module& m) {
    if (!m.mIsQueryKeyRegistered)
        return;
    // There is no address to undo when resolving it failed, and then the key alone is
    // unregistered. The flag makes repeated calls do nothing.
    if (m.mQueryAddress != kNoAddress)
        m.mLive.unregisterInAddr(m.mQueryAddress);
    m.mLive.unregisterKey(m.mQueryKeyId);
    m.mQueryAddress = kNoAddress;
    m.mIsQueryKeyRegistered = false;
}

}  // namespace

void searchingStep(Module& m) {
    // pump() uses this one step for both the searching and the querying state.
    if (m.mState == StateSearching)
        searchStep(m);
    else
        queryStep(m);
}

void releaseQueryResources(Module& m) {
    releaseSearchQos(m);
    unregisterQueryKey(m);
}

void releaseSearch(Module& m) {
    releaseQueryResources(m);
    closeEnumeration(m);
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<u8>().swap(m.mServerBuffer);
    std::vector<u8>().swap(m.mSearchBuffer);
    m.mSearchSize = 0;
    m.mResultCount = 0;
    // The buffer belongs to the caller of querySessionData, so it is forgotten here and not freed.
    m.mpQueryBuffer = nullptr;
}

s32 search(SearchRecord* records, u32 maximum, u32& count) {
    Lock lock;
    Module& m = current();
    // Meant to be called repeatedly: -1 when there is a session id, 0 when a search starts or is
    // still running, and 1 once with the results. Count is written on that last call alone, and a
    // further call starts a new search.
    if (hasSessionId(m))
        return -1;
    if (m.mState != StateSearching) {
        setState(m, StateSearching);
        return 0;
    }
    if (m.mStep != -1)
        return 0;
    count = copyRecords(m, records, maximum);
    setState(m, StateListening);
    return 1;
}

void cancelSearch() {
    Lock lock;
    Module& m = current();
    // In any other state this does nothing, so a running query is not disturbed.
    if (m.mState == StateSearching)
        setState(m, StateListening);
}

// The host's key is registered for the query: the join information's when set, else that of the search result
// with `sessionId`.
s32 querySessionData(const u8* sessionId, void* buffer, u32 size) {
    Lock lock;
    Module& m = current();
    if (hasSessionId(m))
        return -1;
    // A call during a query polls it and ignores the arguments: 0 while it runs, then 1 with data
    // in the buffer or -1 without. The buffer from the first call must stay valid until then,
    // because pump() writes into it.
    if (m.mState == StateQuerying) {
        if (m.mStep != -1)
            return 0;
        unregisterQueryKey(m);
        setState(m, StateListening);
        return m.mQuerySize != 0 ? 1 : -1;
    }
    // Drops a key left over from an earlier query before a new one is registered, as there is room
    // to remember just one.
    unregisterQueryKey(m);
    if (!sessionId || !buffer || size == 0 || size > kUserDataMax)
        return -1;
    // Stays -1 when join information is used, which keeps takeQosData from reading another
    // session's answer.
    m.mQueryResult = -1;
    FwLiveKeyId keyId;
    FwLiveKey key;
    FwLiveAddress address;
    if (m.mHasJoinInfo) {
        keyId = m.mJoinInfo.mSessionId;
        key = m.mJoinInfo.mKey;
        address = m.mJoinInfo.mHostAddress;
    } else {
        // The second condition ends the loop at the first result with this id.
        for (u32 i = 0; i < m.mResultCount && m.mQueryResult < 0; ++i) {
            if (std::memcmp(m.mResults[i].sessionId, sessionId, 8) == 0)
                m.mQueryResult = s32(i);
        }
        if (m.mQueryResult < 0)
            return -1;
        const vdNetSearchResult& result = m.mResults[m.mQueryResult];
        keyId = result.keyId;
        key = result.key;
        address = result.hostAddress;
    }
    const s32 registered = m.mLive.registerKey(keyId, key);
    // A key that is already registered is as good as a new one here.
    if (registered != 0 && registered != kFwLiveAlreadyRegistered)
        return -1;
    m.mQueryKeyId = keyId;
    m.mIsQueryKeyRegistered = true;
    if (m.mLive.addressToInAddr(address, keyId, m.mQueryAddress) != 0) {
        // Marking the address as absent makes the cleanup below undo the key alone.
        m.mQueryAddress = kNoAddress;
        unregisterQueryKey(m);
        return -1;
    }
    // The id sent is the caller's, even when the address and key came from the join information.
    std::memcpy(m.mQuerySessionId, sessionId, 8);
    m.mpQueryBuffer = static_cast<u8*>(buffer);
    m.mQuerySize = size;
    setState(m, StateQuerying);
    return 0;
}

void clearSessionProperties() {
    Lock lock;
    // Dropping the count is enough: each entry and its data block are overwritten when the slot is
    // filled again.
    current().mPropertyCount = 0;
}

void addSessionProperty(u32 index, u8 type, u32 size, const void* data) {
    Lock lock;
    Module& m = current();
    // A full list, an index out of range, a type outside Int32 to Time or null data makes the call
    // return without adding anything.
    if (m.mPropertyCount >= kSessionPropertyMax || index >= kSessionPropertyMax || type < FwLiveData::Int32 ||
        type > FwLiveData::Time || !data)
        return;
    // The slot is the place in the list and the index makes the id; the two are independent. Index
    // 3 added first sits in slot 0.
    const u32 slot = m.mPropertyCount;
    FwLiveProperty& entry = m.mProperties[slot];
    entry = FwLiveProperty{};
    entry.mId = kPropertyBase + index;
    entry.mValue.mType = type;
    if (type == FwLiveData::Unicode || type == FwLiveData::Binary) {
        const auto* bytes = static_cast<const u8*>(data);
        // The bytes are copied, so the caller's data may go away after the call. Each slot has its
        // own block, and filling another slot leaves this pointer valid.
        m.mPropertyBlocks[slot].assign(bytes, bytes + size);
        entry.mValue.mBlock.mSize = size;
        entry.mValue.mBlock.mpData = m.mPropertyBlocks[slot].data();
    } else {
        // At most 8 bytes are taken. The entry was cleared above, so a shorter value leaves the
        // remaining bytes zero.
        std::memcpy(&entry.mValue.mInt64, data, std::min<u32>(size, sizeof(entry.mValue.mInt64)));
    }
    ++m.mPropertyCount;
}

// In server mode every server passes the online filter; the properties and contexts filter by equality only
// for a user whose multiplayer privilege is 2.
void setSearchParameters(u32 query, u32 propertyCount, u32 contextCount, const FwLiveProperty* properties,
                         const FwLiveContext* contexts, const u32* propertyIndices,
                         const u32* contextIndices) {
    Lock lock;
    Module& m = current();
    // A null array counts as empty whatever count came with it, and larger counts are cut to the
    // room there is.
    propertyCount = properties ? std::min(propertyCount, kSessionPropertyMax) : 0;
    contextCount = contexts ? std::min(contextCount, kSessionPropertyMax) : 0;
    // Outside server mode the values are copied for liveSearchStep, so the caller's arrays are not
    // needed once this returns.
    if (!m.mServerMode) {
        SearchParameters& p = m.mSearchParameters;
        p.mQuery = query;
        p.mPropertyCount = propertyCount;
        p.mContextCount = contextCount;
        std::copy(properties, properties + propertyCount, p.mProperties);
        std::copy(contexts, contexts + contextCount, p.mContexts);
        return;
    }
    // The filters are rebuilt on each call. With both counts capped, at most 1 + 2 *
    // kSessionPropertyMax are written.
    m.mFilterCount = 0;
    FwLiveServerFilter& online = m.mFilters[m.mFilterCount++];
    online = FwLiveServerFilter{};
    online.mProperty.mId = kOnlineProperty;
    online.mProperty.mValue.mType = FwLiveData::Int32;
    online.mProperty.mValue.mInt32 = 1;
    online.mComparison = kCompareAlways;
    if (m.mMultiplayerPrivilege != 2)
        return;
    const auto idOf = [](const u32* indices, u32 i) {
        // A given index is capped at the last property; without a list the position itself is
        // used. Index 4 gives 0x1000820B.
        return kPropertyBase + (indices ? std::min(indices[i], kSessionPropertyMax - 1) : i);
    };
    for (u32 i = 0; i < propertyCount; ++i) {
        FwLiveServerFilter& filter = m.mFilters[m.mFilterCount++];
        filter.mProperty = properties[i];
        // The property keeps its value, but its own id is replaced by the one formed from the
        // index.
        filter.mProperty.mId = idOf(propertyIndices, i);
        filter.mComparison = kCompareEqual;
    }
    for (u32 i = 0; i < contextCount; ++i) {
        FwLiveServerFilter& filter = m.mFilters[m.mFilterCount++];
        filter = FwLiveServerFilter{};
        filter.mProperty.mId = idOf(contextIndices, i);
        filter.mProperty.mValue.mType = FwLiveData::Int32;
        // A context is sent as an integer property with the same value; its own id is not used.
        filter.mProperty.mValue.mInt32 = s32(contexts[i].mValue);
        filter.mComparison = kCompareEqual;
    }
}

void readServerResults(SearchRecord* records, u32 maximum, u32& count) {
    Lock lock;
    Module& m = current();
    // Set first, so the early return reports no servers.
    count = 0;
    if (m.mServerEnumerator == kFwLiveNoHandle || m.mServerBuffer.empty())
        return;
    // No overlapped is passed, so the result is used right away. On failure the count becomes
    // zero, and takeServers then empties the result list as well.
    if (m.mLive.enumerate(m.mServerEnumerator, m.mServerBuffer.data(), u32(m.mServerBuffer.size()),
                          m.mServerCount, nullptr) != 0)
        m.mServerCount = 0;
    takeServers(m);
    count = copyRecords(m, records, maximum);
}

s32 getServerResults(const void*& results) {
    Lock lock;
    const Module& m = current();
    // This is the module's own buffer, not a copy. It holds until the next server search or
    // releaseSearch clears it, so callers must not keep the pointer beyond that.
    results =
        m.mServerEnumerator != kFwLiveNoHandle && !m.mServerBuffer.empty() ? m.mServerBuffer.data() : nullptr;
    return results ? 0 : -1;
}

// Entry 0 has the id 0x10008101; its value is requested in the first step of a server search.
s32 getServiceProperty8101() { return current().mServiceProperties[0].mValue.mInt32; }

s32 getServiceProperty8103() { return current().mServiceProperties[2].mValue.mInt32; }

void probeService() {
    Lock lock;
    Module& m = current();
    // The previous answer is released before the pointer is reused for the new lookup.
    if (m.mpServiceQos)
        m.mLive.qosRelease(m.mpServiceQos);
    m.mpServiceQos = nullptr;
    m.mLive.qosServiceLookup(0, m.mpServiceQos);
}

u32 getUpstreamBandwidth() {
    Lock lock;
    const Module& m = current();
    // Zero stands for every case without a figure: no probe made, one still pending, or an answer
    // with no entries.
    if (!m.mpServiceQos || m.mpServiceQos->mPending != 0 || m.mpServiceQos->mCount == 0 ||
        !m.mpServiceQos->mpInfo)
        return 0;
    return m.mpServiceQos->mpInfo[0].mUpstream;
}

}  // namespace vdNet
