#include "vdNet.h"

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

void createNotifyListener(u32) {
    state().mIsListening = 1;
    state().mStartUp = 1;
}

void closeNotifyListener() { state().mIsListening = 0; }

void pollNotifications() {}

u32 getNotifyFlags() { return state().mNotifyFlags; }

bool getUserName(u32, char* buffer, u32 size) {
    if (buffer && size)
        buffer[0] = '\0';
    return false;
}

}  // namespace vdNet
