/*
 * Keeps the voice chat state of one local user, index 0, and of a bounded list of remote talkers
 * found by their xuid. After creation, the local talker must be registered before its processing
 * can start, and a remote talker must be registered before it can be started, prioritised or sent
 * data. Local audio enters through feed, waits in mCaptured and leaves oldest first through
 * getLocalChatData. Incoming remote audio is only counted, not stored.
 */
#include "FwLiveNet.h"

#include <algorithm>
#include <cstring>

s32 FwLiveVoice::create(void*) {
    if (mIsCreated)
        return kFwLiveFailed;
    mIsCreated = true;
    return 0;
}

// Clears the registrations and queued audio too, so a later create starts with no talkers; mConfig
// is kept.
void FwLiveVoice::release() {
    mIsCreated = false;
    mIsLocalRegistered = false;
    mIsLocalProcessing = false;
    mTalkers.clear();
    mCaptured.clear();
}

s32 FwLiveVoice::startLocalProcessing(u32 user) {
    if (!mIsCreated || !mIsLocalRegistered || user != 0)
        return kFwLiveFailed;
    mIsLocalProcessing = true;
    return 0;
}

s32 FwLiveVoice::stopLocalProcessing(u32 user) {
    if (!mIsCreated || user != 0)
        return kFwLiveFailed;
    // Bytes already in mCaptured stay queued and can be read after a restart; unregistering the
    // local talker discards them.
    mIsLocalProcessing = false;
    return 0;
}

FwLiveVoice::Talker* FwLiveVoice::findTalker(u64 xuid) {
    const auto found =
        std::find_if(mTalkers.begin(), mTalkers.end(), [xuid](const Talker& t) { return t.mXuid == xuid; });
    // The pointer refers to an element of mTalkers, so it must not be kept across registering or
    // unregistering.
    return found == mTalkers.end() ? nullptr : &*found;
}

const FwLiveVoice::Talker* FwLiveVoice::findTalker(u64 xuid) const {
    return const_cast<FwLiveVoice*>(this)->findTalker(xuid);
}

s32 FwLiveVoice::startRemoteProcessing(u64 xuid, u32) {
    Talker* talker = findTalker(xuid);
    if (!mIsCreated || !talker)
        return kFwLiveFailed;
    talker->mIsProcessing = true;
    return 0;
}

s32 FwLiveVoice::stopRemoteProcessing(u64 xuid) {
    Talker* talker = findTalker(xuid);
    if (!mIsCreated || !talker)
        return kFwLiveFailed;
    talker->mIsProcessing = false;
    return 0;
}

s32 FwLiveVoice::registerLocalTalker(u32 user) {
    if (!mIsCreated || user != 0 || mIsLocalRegistered)
        return kFwLiveFailed;
    mIsLocalRegistered = true;
    return 0;
}

s32 FwLiveVoice::unregisterLocalTalker(u32 user) {
    if (!mIsCreated || user != 0 || !mIsLocalRegistered)
        return kFwLiveFailed;
    mIsLocalRegistered = false;
    mIsLocalProcessing = false;
    mCaptured.clear();
    return 0;
}

s32 FwLiveVoice::registerRemoteTalker(u64 xuid) {
    // Refusing duplicates keeps each xuid at most once in the list, which lets lookup and removal
    // stop at the first match.
    if (!mIsCreated || xuid == 0 || findTalker(xuid) || mTalkers.size() >= kTalkerMax)
        return kFwLiveFailed;
    Talker talker;
    talker.mXuid = xuid;
    mTalkers.push_back(talker);
    return 0;
}

s32 FwLiveVoice::unregisterRemoteTalker(u64 xuid) {
    const auto found =
        std::find_if(mTalkers.begin(), mTalkers.end(), [xuid](const Talker& t) { return t.mXuid == xuid; });
    if (!mIsCreated || found == mTalkers.end())
        return kFwLiveFailed;
    mTalkers.erase(found);
    return 0;
}

// Returns the full count even when fewer ids fit: with 3 talkers and max 2, two are written and 3
// is returned. A null xuids just queries the count.
u32 FwLiveVoice::getTalkers(u64* xuids, u32 max) const {
    const u32 count = u32(mTalkers.size());
    for (u32 i = 0; xuids && i < count && i < max; ++i)
        xuids[i] = mTalkers[i].mXuid;
    return count;
}

bool FwLiveVoice::isHeadsetPresent(u32 user) const { return mIsCreated && user == 0 && mConfig.mHasHeadset; }

bool FwLiveVoice::isLocalTalking(u32 user) const {
    return isHeadsetPresent(user) && mIsLocalProcessing && !mCaptured.empty();
}

// On entry size is the buffer's capacity, on return the bytes copied, or 0 on failure. With 500
// bytes queued and a size of 200, 200 are copied and 300 remain for the next call.
s32 FwLiveVoice::getLocalChatData(u32 user, void* buffer, u32& size) {
    if (!isHeadsetPresent(user) || !mIsLocalProcessing || (size && !buffer)) {
        size = 0;
        return kFwLiveFailed;
    }
    size = std::min(size, u32(mCaptured.size()));
    if (size)
        std::memcpy(buffer, mCaptured.data(), size);
    mCaptured.erase(mCaptured.begin(), mCaptured.begin() + size);
    return 0;
}

s32 FwLiveVoice::setPlaybackPriority(u64 xuid, u32 user, s32 priority) {
    Talker* talker = findTalker(xuid);
    if (!mIsCreated || !talker || user != 0)
        return kFwLiveFailed;
    talker->mPriority = priority;
    return 0;
}

s32 FwLiveVoice::getPlaybackPriority(u64 xuid, u32) const {
    const Talker* talker = findTalker(xuid);
    return talker ? talker->mPriority : 0;
}

s32 FwLiveVoice::submitIncomingChatData(u64 xuid, const void* data, u32 size) {
    Talker* talker = findTalker(xuid);
    if (!mIsCreated || !talker || !talker->mIsProcessing || (size && !data))
        return kFwLiveFailed;
    talker->mPlayed += size;
    return 0;
}

u32 FwLiveVoice::getPlayed(u64 xuid) const {
    const Talker* talker = findTalker(xuid);
    return talker ? talker->mPlayed : 0;
}

// Does not look at mIsLocalProcessing: audio fed while processing is off is queued and becomes
// readable once it starts.
void FwLiveVoice::feed(const void* data, u32 size) {
    if (isHeadsetPresent(0) && data)
        mCaptured.insert(mCaptured.end(), static_cast<const u8*>(data), static_cast<const u8*>(data) + size);
}
