/*
 * Publishes the one network system and guards its error record with the system lock.
 */
#include "sNetwork.h"

#include "vdNet.h"

ZE_CLASS_DEFINE(sNetwork, cSystem, System)

sNetwork* sNetwork::spInstance = nullptr;

sNetwork::sNetwork() {
    // The network thread records errors while the frame reads them.
    mIsMultiThread = 1;
    spInstance = this;
}

sNetwork::~sNetwork() {
    if (spInstance == this)
        spInstance = nullptr;
}

void sNetwork::recordError(s32 code) {
    cSystemLock guard(*this);
    mIsError = 1;
    mErrorCode = code;
}

void sNetwork::clearError() {
    cSystemLock guard(*this);
    mIsError = 0;
    mErrorCode = 0;
}

// Clears a bit of mSessionFlags only; isSession reads mState and is unaffected.
void sNetwork::leaveSession() { mSessionFlags &= ~u32(SessionIn); }

// Alone, a machine hosts whatever mIsHost says.
bool sNetwork::isHost() const { return vdNet::getMemberCount() < 2 || mIsHost != 0; }
