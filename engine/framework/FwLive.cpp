#include "FwLive.h"

bool fwLiveFilterMessage(const void*) { return false; }

bool fwLiveWindowMessage(FwLiveWindowMessage&) { return false; }

s32 fwLiveInitialize(const FwLiveInitRecord&) { return 0; }

s32 fwLiveOnResetDevice(const void*) { return 0; }

void fwLiveShutdown() {}

s32 fwLiveStartup() { return 0; }
