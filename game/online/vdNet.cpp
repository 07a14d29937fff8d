/*
 * Answers the network calls from one process-wide state table and turns queued LIVE notifications
 * into a word of bits. createNotifyListener opens the queue, pollNotifications drains it, and
 * getNotifyFlags returns that word until the next poll replaces it.
 */
#include "vdNet.h"

#include "FwLive.h"
#include "sStorage.h"

namespace vdNet {

State& state() {
    static State sState;
    return sState;
}

void init() {}

void shutdown() {}

s32 pump() {
    ++state().mPumpCalls;
    return state().mPumpResult;
}

s32 getErrorCode() { return state().mErrorCode; }

u32 getMemberCount() { return state().mMemberCount; }

void stepUserDataTask() {}

void refreshUser(u32) {}

void reset() {}

void createNotifyListener(u32 areas) {
    state().mIsListening = 1;
    state().mStartUp = 1;
    state().mListener = fwLiveCreateListener(areas);
}

void closeNotifyListener() {
    state().mIsListening = 0;
    fwLiveCloseListener(state().mListener);
    state().mListener = 0;
}

void pollNotifications() {
    State& s = state();
    u32 flags = 0;
    u32 id = 0;
    uintptr_t param = 0;
    while (s.mIsListening && fwLivePollListener(s.mListener, id, param)) {
        switch (id) {
        case kFwLiveNotifyGuide:
            flags |= param ? NotifyGuideOpened : NotifyGuideClosed;
            break;
        case kFwLiveNotifySignIn:
            // The countdown below already runs in this same poll, so 0 becomes 30 and then 29 at
            // once. Another change in the next poll makes that 59, then 58.
            s.mSignInCountdown += kSignInDelay;
            break;
        case kFwLiveNotifyInputDevices:
            flags |= NotifyInputDevices;
            break;
        default:
            break;
        }
    }
    if (s.mSignInCountdown > 0 && --s.mSignInCountdown == 0) {
        if (sStorage::spInstance)
            sStorage::spInstance->updateSignInState();
        const u32 slot0 = fwLiveGetSignInState(0);
        flags |= NotifySignIn;
        // Compares against the state stored when the last change was raised, so a quick sign-out
        // and sign-in within one countdown does not set this bit.
        if (s.mSlot0State == kFwLiveSignedOut && slot0 != kFwLiveSignedOut)
            flags |= NotifySignedIn;
        s.mSlot0State = slot0;
    }
    s.mNotifyFlags = flags;
}

u32 getNotifyFlags() { return state().mNotifyFlags; }

bool getUserName(u32 user, char* buffer, u32 size) { return fwLiveGetUserName(user, buffer, size); }

}  // namespace vdNet
