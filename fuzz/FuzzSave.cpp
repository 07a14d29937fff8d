/*
 * The static's initializer runs once, filling in user 0 before it opens the protected context
 * whose handle later calls return.
 */
#include "FuzzSave.h"

#include "FwLive.h"

intptr_t fuzzSaveContext() {
    static const intptr_t sContext = [] {
        FwLiveConfig& config = fwLiveConfig();
        config.mIsSet = true;
        config.mUser[0].mSignInState = kFwLiveLocalProfile;
        config.mUser[0].mOfflineId = kFuzzSaveOwner;
        intptr_t handle = kFwLiveNoHandle;
        fwLiveOpenProtectedContext(1, handle);
        return handle;
    }();
    return sContext;
}
