/*
 * Once a tick, move() copies the session's index, host flag and member counts from vdNet into
 * plain fields, sends what the outgoing queue holds and calls receiveAll(), which at this level
 * takes nothing in. Game code fills the queue through queueSend(); queueSend(), flush() and
 * recordNetError() share the system lock, as they may run on different threads. The cGameNetwork
 * functions pass straight through to vdNet, apart from getMyIndex(), which also falls back on the
 * last index move() saw.
 */
#include "sNetwork.h"

#include "ZeProperty.h"
#include "vdNet.h"

#include <cstring>

ZE_CLASS_DEFINE(sNetwork, cSystem, System)

sNetwork* sNetwork::spInstance = nullptr;

cGameNetwork* cGameNetwork::getInstance() { return sNetwork::spInstance; }

u32 cGameNetwork::getMemberCount() { return vdNet::getMemberCount(); }

bool cGameNetwork::getUserName(u32 user, char* buffer, u32 size) {
    return vdNet::getUserName(user, buffer, size);
}

s32 cGameNetwork::readProfile() { return vdNet::readProfile(); }

bool cGameNetwork::hasProfile() { return vdNet::hasProfile(); }

s32 cGameNetwork::getProfileValueB() { return vdNet::getProfileValueB(); }

s32 cGameNetwork::getProfileValueC() { return vdNet::getProfileValueC(); }

void cGameNetwork::refreshUser(u32 index) { vdNet::refreshUser(index); }

u32 cGameNetwork::getNotifyFlags() { return vdNet::getNotifyFlags(); }

bool cGameNetwork::isStartUp() { return vdNet::state().mStartUp == 1; }

void cGameNetwork::dropInvite() { vdNet::dropInvite(); }

void cGameNetwork::resetLayer() { vdNet::reset(); }

void cGameNetwork::startLayer() {
    vdNet::init();
    vdNet::createNotifyListener();
}

void cGameNetwork::shutdownLayer() { vdNet::shutdown(); }

void cGameNetwork::closeNotifyListener() { vdNet::closeNotifyListener(); }

void cGameNetwork::pollNotifications() { vdNet::pollNotifications(); }

sNetwork::sNetwork() {
    // The network thread flushes and records errors while the frame queues and reads them.
    mIsMultiThread = 1;
    spInstance = this;
    // During construction this virtual call reaches sNetwork::reset(), not an override, so a
    // derived class has to set up its own fields itself.
    reset();
}

sNetwork::~sNetwork() {
    // A newer instance may have taken the pointer over; only its present holder may clear it.
    if (spInstance == this)
        spInstance = nullptr;
}

void sNetwork::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mId", P::TypeS32, P::FlagReadOnly, this, &mId));
    list.add(P("mSessionMaxJoin", P::TypeS32, P::FlagReadOnly, this, &mSessionMaxJoin));
    list.add(P("mTermsMax", P::TypeS32, P::FlagReadOnly, this, &mTermsMax));
    list.add(P("mTermsCnt", P::TypeS32, P::FlagReadOnly, this, &mTermsCnt));
    list.add(P("mIsHost", P::TypeBool, P::FlagReadOnly, this, &mIsHost));
    list.add(P("mError", P::TypeS32, P::FlagReadOnly, this, &mError));
    list.add(P("mErrorOccured", P::TypeBool, 0, this, &mErrorOccured));
    list.add(P("mIsSynchronized", P::TypeBool, P::FlagReadOnly, this, &mIsSynchronized));
    list.add(P("mIsInNetPlay", P::TypeBool, P::FlagReadOnly, this, &mIsInNetPlay));
}

void sNetwork::reset() {
    for (SendEntry& entry : mSendQueue)
        entry = SendEntry{};
    mSendNum = 0;
    mNetFlags = 0;
    mIsSynchronized = false;
    mIsInNetPlay = false;
    mId = 0;
    mIsHost = false;
    mError = 0;
    mErrorOccured = false;
    mSessionMaxJoin = 0;
    mTermsMax = 0;
    mTermsCnt = 0;
    mLastId = -1;
}

void sNetwork::move() {
    mId = vdNet::getMyIndex();
    // Without an index from the layer (-1) the former one is kept, so getMyIndex() still answers 3
    // after player 3 has lost the session.
    if (mId != -1)
        mLastId = mId;
    mIsHost = vdNet::isHost();
    mSessionMaxJoin = s32(vdNet::getMaxMembers());
    mTermsMax = vdNet::getUsedSlots();
    mTermsCnt = s32(vdNet::getMemberCount());
    // Sending comes before receiving, so a reply queued while messages are taken in waits for the
    // next flush.
    flush();
    receiveAll();
}

void sNetwork::clearError() {
    cSystemLock guard(*this);
    // Only the flag falls; mError keeps the code of the last failure.
    mErrorOccured = false;
}

bool sNetwork::flush() {
    bool isAllSent = true;
    u32 i = 0;
    // Each entry is copied under the lock and sent without it; the count is read again every round, so what
    // the frame queues meanwhile leaves in this pass.
    for (;; ++i) {
        SendEntry entry;
        {
            cSystemLock guard(*this);
            if (i >= mSendNum)
                break;
            entry = mSendQueue[i];
        }
        const u8* bytes = entry.mMessage + cNetGameMessage::OffHeader;
        const s32 sent = entry.mIsReliable ? vdNet::sendReliable(bytes, entry.mLength)
                                           : vdNet::sendUnreliable(bytes, entry.mLength);
        // The lock is not held here, as recordNetError() takes it itself. The loop goes on with
        // the next entry, so one failure does not hold back the rest.
        if (sent == -1) {
            recordNetError(vdNet::getErrorCode());
            isAllSent = false;
        }
    }
    cSystemLock guard(*this);
    // More entries can arrive between the loop's last check and this lock. With 5 sent and 7
    // queued, entries 5 and 6 move to places 0 and 1 and the count becomes 2.
    const u32 left = mSendNum - i;
    for (u32 k = 0; k < left; ++k)
        mSendQueue[k] = mSendQueue[i + k];
    mSendNum = left;
    return isAllSent;
}

u32 cGameNetwork::getMyIndex() const {
    if (!isOnlineMode())
        return 0;
    const s32 index = vdNet::getMyIndex();
    if (index != -1)
        return u32(index);
    return mLastId == -1 ? 0 : u32(mLastId);
}

// Can differ from mIsHost, which is the layer's plain answer: a machine alone counts as host here.
bool sNetwork::isHost() const { return vdNet::getMemberCount() < 2 || vdNet::isHost(); }

void sNetwork::setSynchronized(bool on) {
    cSystemLock guard(*this);
    mIsSynchronized = on;
}

void sNetwork::setInNetPlay(bool on) {
    cSystemLock guard(*this);
    mIsInNetPlay = on;
}

bool sNetwork::queueSend(const u8* message, u32 length, bool reliable) {
    if (vdNet::getMemberCount() <= 1)
        return true;
    if (!message)
        return false;
    cSystemLock guard(*this);
    if (mSendNum >= kSendQueueSize)
        return false;
    SendEntry& entry = mSendQueue[mSendNum];
    // The whole block is copied whatever `length` says, so the caller must pass kSize readable
    // bytes and may reuse its buffer at once.
    std::memcpy(entry.mMessage, message, cNetGameMessage::kSize);
    entry.mLength = length;
    entry.mIsReliable = reliable ? 1 : 0;
    ++mSendNum;
    return true;
}

void sNetwork::recordNetError(s32 code) {
    cSystemLock guard(*this);
    mErrorOccured = true;
    mError = code;
}
