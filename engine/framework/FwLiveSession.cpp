/*
 * Runs the sessions, the locator service and the enumerators inside the process, with search
 * results, servers and failures taken from mConfig. Sessions sit in a fixed table whose slot index
 * makes the handle, and sessionOf is the gate the session calls use to reach a slot. Enumerators
 * are snapshots or stats requests made by the create calls, read by enumerate and dropped by
 * closeHandle. Calls with an overlapped record do their work at once and leave the result in it,
 * for getOverlappedResult to hand out later.
 */
#include "FwLiveNet.h"

#include "FwLiveNetLocal.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// A handle is this base plus the slot index, so slot 2 is 0x12. Enumerator handles must stay
// outside the range the slots cover, because closeHandle looks for a session first.
constexpr intptr_t kSessionHandleBase = 0x10;

bool isZeroId(const FwLiveKeyId& id) {
    return std::all_of(id.mBytes, id.mBytes + sizeof(id.mBytes), [](u8 b) { return b == 0; });
}

/// The session id's first byte: 000 for a system-link session, 100 for an online one.
void markKind(FwLiveKeyId& id, u32 flags) {
    constexpr u32 kSystemLinkFlags =
        kFwLiveSessionHost | kFwLiveSessionArbitration | kFwLiveSessionPeerNetwork;
    // Keeps the low five bits and rewrites the top three: 0xB7 becomes 0x97 for an online session
    // and 0x17 for a system-link one. One flag outside the three above is enough to make it
    // online.
    id.mBytes[0] = u8((id.mBytes[0] & 0x1F) | ((flags & ~kSystemLinkFlags) ? 0x80 : 0x00));
}

/// For each of the `count` ids, removes the first member of `session` that `match` pairs with it;
/// kFwLiveFailed without a session or ids, or when an id matches no member.
template <class Session, class Id, class Match>
s32 leaveMembers(Session* session, u32 count, const Id* ids, Match match) {
    if (!session || !ids)
        return kFwLiveFailed;
    // A miss is remembered but does not stop the loop, so the other ids are still removed even
    // when the call reports failure. An id listed twice fails on its second turn, as the member is
    // already gone.
    s32 result = 0;
    for (u32 i = 0; i < count; ++i) {
        const auto found = std::find_if(session->mMembers.begin(), session->mMembers.end(),
                                        [&](const auto& m) { return match(m, ids[i]); });
        if (found == session->mMembers.end())
            result = kFwLiveFailed;
        else
            session->mMembers.erase(found);
    }
    return result;
}

}  // namespace

// Gives null for a handle outside the table and for a free slot, so a deleted session's handle
// stops working until the slot is taken again. The pointer refers to the slot itself, which
// sessionDelete resets in place.
FwLiveNet::Session* FwLiveNet::sessionOf(intptr_t handle) {
    const intptr_t index = handle - kSessionHandleBase;
    if (index < 0 || index >= intptr_t(kSessionMax) || !mSessions[index].mIsUsed)
        return nullptr;
    return &mSessions[index];
}

const FwLiveNet::Session* FwLiveNet::getSession(intptr_t handle) const {
    // Casting const away is sound here because sessionOf only looks the slot up and changes
    // nothing.
    return const_cast<FwLiveNet*>(this)->sessionOf(handle);
}

u32 FwLiveNet::getSessionCount() const {
    return u32(std::count_if(mSessions, mSessions + kSessionMax, [](const Session& s) { return s.mIsUsed; }));
}

// Takes a free session slot for the signed-in user. A host with no session id draws a new id and key and
// gives its own address; the key is registered (a key already held is fine). Returns 0 and the handle and
// the session's nonce, or a failure code.
s32 FwLiveNet::sessionCreate(u32 flags, u32 user, u32 publicSlots, u32 privateSlots, u64& nonce,
                             FwLiveSessionInfo& info, intptr_t& handle) {
    // Set first, so each failure below leaves the caller with no handle.
    handle = kFwLiveNoHandle;
    if (!mIsStarted || getSignInState(user) == kFwLiveSignedOut ||
        (mConfig.mFailCalls & kFwLiveCallSessionCreate))
        return kFwLiveFailed;
    Session* session =
        std::find_if(mSessions, mSessions + kSessionMax, [](const Session& s) { return !s.mIsUsed; });
    if (session == mSessions + kSessionMax)
        return kFwLiveFailed;
    // A host that already has an id, or a user who joins, keeps the id, key and address passed in
    // `info`.
    if ((flags & kFwLiveSessionHost) && isZeroId(info.mSessionId)) {
        if (randomBytes(info.mSessionId.mBytes, sizeof(info.mSessionId.mBytes)) != 0 ||
            randomBytes(info.mKey.mBytes, sizeof(info.mKey.mBytes)) != 0)
            return kFwLiveFailed;
        markKind(info.mSessionId, flags);
        getTitleAddress(info.mHostAddress);
    }
    // Drawn before the key is registered, so a failure here leaves no key behind. The slot itself
    // is not touched until nothing more can fail.
    u64 sessionNonce = 0;
    if (randomBytes(&sessionNonce, sizeof(sessionNonce)) != 0)
        return kFwLiveFailed;
    const s32 registered = registerKey(info.mSessionId, info.mKey);
    if (registered != 0 && registered != kFwLiveAlreadyRegistered)
        return registered;
    *session = Session{};
    session->mIsUsed = true;
    session->mFlags = flags;
    session->mUser = user;
    session->mPublicSlots = publicSlots;
    session->mPrivateSlots = privateSlots;
    session->mNonce = sessionNonce;
    session->mInfo = info;
    nonce = session->mNonce;
    // Slots are reused, so a new session can get the same handle value as one deleted earlier.
    handle = kSessionHandleBase + (session - mSessions);
    return 0;
}

// Private slots run out softly: with 2 of them taken, a third member who wants one gets false and
// joins as a public member instead of being refused.
bool FwLiveNet::grantsPrivate(const Session& session, bool wantsPrivate) const {
    u32 privateUsed = 0;
    for (const Session::Member& member : session.mMembers)
        privateUsed += member.mIsPrivate;
    return wantsPrivate && privateUsed < session.mPrivateSlots;
}

s32 FwLiveNet::sessionJoinLocal(intptr_t handle, u32 count, const u32* users, const u32* privateSlots) {
    Session* session = sessionOf(handle);
    if (!session || !users || (mConfig.mFailCalls & kFwLiveCallSessionJoin))
        return kFwLiveFailed;
    // Members are added one at a time, so a failure part way keeps those already added. It also
    // lets the checks for duplicates and free private slots see the users added earlier in the
    // same call.
    for (u32 i = 0; i < count; ++i) {
        Session::Member member;
        if (getUserId(users[i], member.mXuid) != 0)
            return kFwLiveFailed;
        const bool present = std::any_of(session->mMembers.begin(), session->mMembers.end(),
                                         [&](const Session::Member& m) { return m.mXuid == member.mXuid; });
        if (present)
            return kFwLiveFailed;
        member.mIsPrivate = grantsPrivate(*session, privateSlots && privateSlots[i]);
        member.mUser = users[i];
        // Marks the member for sessionLeaveLocal; sessionLeaveRemote passes over it even when
        // given the same user id.
        member.mIsLocal = true;
        session->mMembers.push_back(member);
    }
    return 0;
}

s32 FwLiveNet::sessionLeaveLocal(intptr_t handle, u32 count, const u32* users) {
    return leaveMembers(sessionOf(handle), count, users,
                        [](const Session::Member& m, u32 user) { return m.mIsLocal && m.mUser == user; });
}

s32 FwLiveNet::sessionJoinRemote(intptr_t handle, u32 count, const u64* xuids, const u32* privateSlots) {
    Session* session = sessionOf(handle);
    if (!session || !xuids)
        return kFwLiveFailed;
    for (u32 i = 0; i < count; ++i) {
        Session::Member member;
        member.mXuid = xuids[i];
        const bool present = std::any_of(session->mMembers.begin(), session->mMembers.end(),
                                         [&](const Session::Member& m) { return m.mXuid == member.mXuid; });
        if (member.mXuid == 0)
            return kFwLiveFailed;
        // Unlike a local join, a member already present is skipped rather than refused, so the
        // same list can be sent again. A local member named here stays local and keeps its slot
        // kind.
        if (present)
            continue;
        member.mIsPrivate = grantsPrivate(*session, privateSlots && privateSlots[i]);
        session->mMembers.push_back(member);
    }
    return 0;
}

s32 FwLiveNet::sessionLeaveRemote(intptr_t handle, u32 count, const u64* xuids) {
    return leaveMembers(sessionOf(handle), count, xuids,
                        [](const Session::Member& m, u64 xuid) { return !m.mIsLocal && m.mXuid == xuid; });
}

s32 FwLiveNet::sessionModify(intptr_t handle, u32 flags, u32 publicSlots, u32 privateSlots) {
    Session* session = sessionOf(handle);
    if (!session)
        return kFwLiveFailed;
    // The flags are replaced as a whole, not merged. Present members keep their private mark when
    // the private slots shrink; new ones get none until the number in use falls below the new
    // limit. The session id keeps the kind it was created with.
    session->mFlags = flags;
    session->mPublicSlots = publicSlots;
    session->mPrivateSlots = privateSlots;
    return 0;
}

s32 FwLiveNet::sessionStart(intptr_t handle) {
    Session* session = sessionOf(handle);
    // Start and end must alternate, but a session can be started again after it ended; mStarts and
    // mEnds count the rounds.
    if (!session || session->mIsStarted || (mConfig.mFailCalls & kFwLiveCallSessionStart))
        return kFwLiveFailed;
    session->mIsStarted = true;
    ++session->mStarts;
    return 0;
}

s32 FwLiveNet::sessionEnd(intptr_t handle) {
    Session* session = sessionOf(handle);
    if (!session || !session->mIsStarted)
        return kFwLiveFailed;
    session->mIsStarted = false;
    ++session->mEnds;
    return 0;
}

s32 FwLiveNet::sessionDelete(intptr_t handle) {
    Session* session = sessionOf(handle);
    if (!session)
        return kFwLiveFailed;
    // Must come before the reset, which wipes the id needed to release the key. The reset also
    // clears mIsUsed and so frees the slot.
    unregisterKey(session->mInfo.mSessionId);
    *session = Session{};
    return 0;
}

s32 FwLiveNet::sessionMigrateHost(intptr_t handle, u32 user, FwLiveSessionInfo& info) {
    Session* session = sessionOf(handle);
    if (!session || getSignInState(user) == kFwLiveSignedOut)
        return kFwLiveFailed;
    // Built aside, so a failure in the draws or in the registration leaves both the session and
    // the caller's `info` as they were.
    FwLiveSessionInfo fresh;
    if (randomBytes(fresh.mSessionId.mBytes, sizeof(fresh.mSessionId.mBytes)) != 0 ||
        randomBytes(fresh.mKey.mBytes, sizeof(fresh.mKey.mBytes)) != 0)
        return kFwLiveFailed;
    // Only the low five bits are fresh; the top three come from the old id, so the session stays
    // online or system-link. Old 0x97 and fresh 0x4A give 0x8A.
    fresh.mSessionId.mBytes[0] =
        u8((fresh.mSessionId.mBytes[0] & 0x1F) | (session->mInfo.mSessionId.mBytes[0] & 0xE0));
    getTitleAddress(fresh.mHostAddress);
    const s32 registered = registerKey(fresh.mSessionId, fresh.mKey);
    if (registered != 0 && registered != kFwLiveAlreadyRegistered)
        return registered;
    // The old key goes only after the new one is registered, so the session is never left without
    // a key. Members, slots and nonce carry over unchanged.
    unregisterKey(session->mInfo.mSessionId);
    session->mInfo = fresh;
    session->mFlags |= kFwLiveSessionHost;
    session->mUser = user;
    info = fresh;
    return 0;
}

s32 FwLiveNet::sessionArbitrationRegister(intptr_t handle, u32, u64, u32& size, void* results) {
    Session* session = sessionOf(handle);
    if (!session || mConfig.mFailArbitration)
        return kFwLiveFailed;
    // One word for the count and one for each member, local or remote: three members need 32
    // bytes. The size is reported both when the buffer is too small and on success.
    const u32 needed = u32(sizeof(u64) * (1 + session->mMembers.size()));
    if (!results || size < needed) {
        size = needed;
        return kFwLiveInsufficientBuffer;
    }
    // A count, then the registered users' ids.
    auto* words = static_cast<u64*>(results);
    words[0] = session->mMembers.size();
    for (u32 i = 0; i < session->mMembers.size(); ++i)
        words[1 + i] = session->mMembers[i].mXuid;
    size = needed;
    return 0;
}

s32 FwLiveNet::sessionSearch(u32, u32 user, u32 maxResults, u32, u32, const FwLiveProperty*,
                             const FwLiveContext*, u32& size, void* results) {
    if (getSignInState(user) == kFwLiveSignedOut)
        return kFwLiveFailed;
    // The criteria are not applied: the configured results come back in their order, cut to
    // `maxResults`. With none, the call still succeeds and writes a header with a count of 0.
    const u32 count = std::min(u32(mConfig.mSearchResults.size()), maxResults);
    const u32 needed = u32(sizeof(FwLiveSearchResults) + count * sizeof(FwLiveSearchResult));
    if (!results || size < needed) {
        size = needed;
        return kFwLiveInsufficientBuffer;
    }
    auto* header = new (results) FwLiveSearchResults;
    // The entries follow the header directly in the caller's buffer and mpResults points at them,
    // so the buffer must stay in place while the results are used.
    auto* entries = reinterpret_cast<FwLiveSearchResult*>(header + 1);
    for (u32 i = 0; i < count; ++i)
        new (entries + i) FwLiveSearchResult(mConfig.mSearchResults[i]);
    header->mCount = count;
    header->mpResults = entries;
    return 0;
}

s32 FwLiveNet::closeHandle(intptr_t handle) {
    // Closing a session's handle succeeds but frees nothing: the slot, its members and its key
    // stay until sessionDelete. Only enumerators are dropped here.
    if (sessionOf(handle))
        return 0;
    const auto found = std::find_if(mEnumerators.begin(), mEnumerators.end(),
                                    [handle](const Enumerator& e) { return e.mHandle == handle; });
    if (found == mEnumerators.end())
        return kFwLiveFailed;
    mEnumerators.erase(found);
    return 0;
}

// Locator service.

s32 FwLiveNet::locatorStart(u32, u32, u32, const char* name) {
    if (!mIsStarted || !name)
        return kFwLiveFailed;
    std::strncpy(mLocatorName, name, sizeof(mLocatorName) - 1);
    // strncpy writes no terminator when the name fills the space, so a long name is cut and ended
    // here.
    mLocatorName[sizeof(mLocatorName) - 1] = '\0';
    mIsLocatorStarted = true;
    return 0;
}

void FwLiveNet::locatorStop() {
    mIsLocatorStarted = false;
    // Stopping also drops the advertisement, so a later start begins without one.
    mAdvertisement = Advertisement{};
}

s32 FwLiveNet::locatorAdvertise(u32, u32 serverType, const FwLiveKeyId& keyId, const FwLiveKey&,
                                u32 publicTotal, u32 privateTotal, u32 publicFilled, u32 privateFilled,
                                u32 propertyCount, const FwLiveProperty* properties,
                                FwLiveOverlapped& overlapped) {
    if (!mIsLocatorStarted || (propertyCount && !properties))
        return kFwLiveFailed;
    // Each call replaces the earlier advertisement entirely, including its property list. Of the
    // properties only the ids are kept, not the values.
    mAdvertisement = Advertisement{};
    mAdvertisement.mIsAdvertised = true;
    mAdvertisement.mServerType = serverType;
    mAdvertisement.mKeyId = keyId;
    const u32 slots[4] = {publicTotal, privateTotal, publicFilled, privateFilled};
    std::copy(slots, slots + 4, mAdvertisement.mSlots);
    for (u32 i = 0; i < propertyCount; ++i)
        mAdvertisement.mPropertyIds.push_back(properties[i].mId);
    FwLiveNetLocal::setPending(overlapped, 0);
    return kFwLivePending;
}

s32 FwLiveNet::locatorWithdraw(FwLiveOverlapped& overlapped) {
    if (!mIsLocatorStarted || !mAdvertisement.mIsAdvertised)
        return kFwLiveFailed;
    mAdvertisement = Advertisement{};
    FwLiveNetLocal::setPending(overlapped, 0);
    return kFwLivePending;
}

s32 FwLiveNet::locatorServiceProperties(u32, u32 count, FwLiveProperty* properties,
                                        FwLiveOverlapped& overlapped) {
    if (!mIsLocatorStarted || (count && !properties))
        return kFwLiveFailed;
    for (u32 i = 0; i < count; ++i) {
        // The subtraction is unsigned, so one comparison covers both ends: id 0x10008103 gives
        // index 2, while 0x10008100 wraps to 0xFFFFFFFF and gets 0 like other ids out of range.
        const u32 index = properties[i].mId - 0x10008101u;
        properties[i].mValue.mType = FwLiveData::Int32;
        properties[i].mValue.mInt32 = index < 4 ? mConfig.mServiceProperties[index] : 0;
    }
    FwLiveNetLocal::setPending(overlapped, 0);
    return kFwLivePending;
}

// Takes over the records and gives a handle that later enumerators do not repeat. The record size
// must not be 0 for plain records, because enumerate divides by it; statistics callers change the
// kind right after.
intptr_t FwLiveNet::addEnumerator(FwLiveList<u8> records, u32 recordSize, u32 perCall) {
    Enumerator& enumerator = mEnumerators.emplace_back();
    enumerator.mHandle = mNextHandle++;
    enumerator.mRecords = std::move(records);
    enumerator.mRecordSize = recordSize;
    enumerator.mPerCall = perCall;
    return enumerator.mHandle;
}

s32 FwLiveNet::locatorCreateServerEnumerator(u32 user, u32 maxResults, u32, const u32*, u32,
                                             const FwLiveServerFilter*, u32& size, intptr_t& handle) {
    handle = kFwLiveNoHandle;
    if (!mIsLocatorStarted || getSignInState(user) == kFwLiveSignedOut || maxResults == 0)
        return kFwLiveFailed;
    // The servers are copied now, so later changes to the configuration do not reach this
    // enumerator. `size` is given for `maxResults` even when fewer records exist.
    const u32 count = std::min(u32(mConfig.mServers.size()), maxResults);
    FwLiveList<u8> records(count * sizeof(FwLiveServer));
    if (count)
        std::memcpy(records.data(), mConfig.mServers.data(), records.size());
    size = u32(maxResults * sizeof(FwLiveServer));
    handle = addEnumerator(std::move(records), sizeof(FwLiveServer), maxResults);
    return 0;
}

// Hands out the next records that fit the buffer, at most `mPerCall` a call, or the next stats. With an
// overlapped record the result waits in it and the call returns pending.
s32 FwLiveNet::enumerate(intptr_t handle, void* buffer, u32 size, u32& count, FwLiveOverlapped* overlapped) {
    count = 0;
    const auto found = std::find_if(mEnumerators.begin(), mEnumerators.end(),
                                    [handle](const Enumerator& e) { return e.mHandle == handle; });
    // A bad handle or a null buffer is reported directly, even with an overlapped record, which
    // then stays untouched.
    if (found == mEnumerators.end() || !buffer)
        return kFwLiveFailed;
    Enumerator& enumerator = *found;
    s32 result = 0;
    if (enumerator.mKind == Enumerator::Records) {
        const u32 total = u32(enumerator.mRecords.size() / enumerator.mRecordSize);
        const u32 room = size / enumerator.mRecordSize;
        // With 25 records, 10 a call and room for 8, the calls give 8, 8, 8 and 1, and the next
        // one reports no more items. mNext never passes the total, so the subtraction cannot wrap.
        count = std::min({total - enumerator.mNext, room, enumerator.mPerCall});
        // The end is tested before the room, so a small buffer at the end still gives no more
        // items. When records remain but not one fits, count is 0 and mNext stays, so a retry with
        // a larger buffer loses nothing.
        if (enumerator.mNext >= total)
            result = kFwLiveNoMoreItems;
        else if (count == 0)
            result = kFwLiveInsufficientBuffer;
        else
            std::memcpy(buffer, enumerator.mRecords.data() + enumerator.mNext * enumerator.mRecordSize,
                        count * enumerator.mRecordSize);
        enumerator.mNext += count;
    } else {
        result = enumerateStats(enumerator, buffer, size, count);
    }
    if (!overlapped)
        return result;
    // Buffer and count are already filled when pending is returned. Failures such as no more items
    // also travel in the record and come back as signed codes from getOverlappedResult.
    FwLiveNetLocal::setPending(*overlapped, u32(result));
    return kFwLivePending;
}

s32 FwLiveNet::getOverlappedResult(FwLiveOverlapped& overlapped, u32* result) {
    // mPendingPolls delays the completion: with 2, the first two calls return pending and the
    // third gives the result. Once complete, the record keeps its result, so further calls return
    // it again.
    if (overlapped.mStatus == u32(kFwLivePending)) {
        if (overlapped.mPendingPolls > 0) {
            --overlapped.mPendingPolls;
            return kFwLivePending;
        }
        overlapped.mStatus = 0;
    }
    if (result)
        *result = overlapped.mResult;
    return s32(overlapped.mResult);
}
