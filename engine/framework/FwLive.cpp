#include "FwLive.h"

bool fwLiveFilterMessage(const void*) { return false; }

bool fwLiveWindowMessage(FwLiveWindowMessage&) { return false; }
