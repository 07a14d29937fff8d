#pragma once
// The LIVE platform's message calls. No LIVE runtime is present, so every message passes on.
#include "ZeTypes.h"

/// A window message as LIVE's window-message hook takes it.
struct FwLiveWindowMessage {
    u32 mSize = sizeof(FwLiveWindowMessage);
    void* mpWindow = nullptr;
    u32 mMessage = 0;
    uintptr_t mWParam = 0;
    intptr_t mLParam = 0;
    u32 mIsHandled = 0;  // set by the hook when it took the message
    intptr_t mResult = 0;
};

/// Offers a queued message (the system's message record) to LIVE's message filter; true when LIVE took it.
bool fwLiveFilterMessage(const void* message);
/// Offers a window message to LIVE's window-message hook; true when the hook ran.
bool fwLiveWindowMessage(FwLiveWindowMessage& message);

/// What LIVE's initialisation takes from the renderer.
struct FwLiveInitRecord {
    u32 mSize = sizeof(FwLiveInitRecord);
    u32 mFlags = 0;
    void* mpDevice = nullptr;
    const void* mpSwapChainDesc = nullptr;  // the swap chain's description as just read back
    u16 mLanguage = 0;                      // the user's default language id
};

/// LIVE's initialisation, once the device exists; 0 on success.
s32 fwLiveInitialize(const FwLiveInitRecord& record);
/// Tells LIVE about a reset that changed the swap chain, given its new description; 0 on success.
s32 fwLiveOnResetDevice(const void* swapChainDesc);
/// LIVE's shutdown, before the device goes.
void fwLiveShutdown();
/// LIVE's start-up, before the network layer starts; 0 on success.
s32 fwLiveStartup();
