#pragma once
// A session a search found, as the network layer keeps it until the game joins or queries it.
#include "FwLiveNet.h"

struct vdNetSearchResult {
    u8 sessionId[8] = {};  // in server mode the advertised key id
    FwLiveAddress hostAddress;
    FwLiveKeyId keyId;  // to use with the host's address
    FwLiveKey key;
    u32 openPublic = 0;
    u32 openPrivate = 0;
    u32 filledPublic = 0;
    u32 filledPrivate = 0;
};
