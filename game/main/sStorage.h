#pragma once
// The storage system: the signed-in user, the save folder and what the machine tells of its location.
#include "cSystem.h"

class sStorage : public cSystem {
    ZE_CLASS(sStorage, cSystem)
public:
    sStorage();
    ~sStorage() override;

    /// The user index in use, or -1.
    s32 getUserIndex() const { return mUserIndex; }
    /// The LIVE sign-in state of the user (0 none, 1 local profile, 2 online).
    u32 getSignInState() const { return mSignInState; }
    /// The two-letter ISO 3166 code of the user's location; null while it is unknown.
    const char* getGeoIsoCode() const { return mGeoIso[0] ? mGeoIso : nullptr; }
    /// The folder of the save containers chosen at start-up; the device is the platform's only one.
    const char* getSaveFolder(u32 device) const;
    /// Whether the save folder's volume has more than `bytes` free.
    virtual bool hasFreeSpace(u64 bytes) const;
    /// Whether a save file of the signed-in user exists.
    bool saveExists() const;
    /// The save file's path: "%s\%08x%08x\%s" from the save folder, the offline id and the container name.
    void makeSavePath(char* path, u32 size) const;
    /// Reads the user's sign-in state again (nothing without a user); the old state becomes the previous one.
    virtual void updateSignInState();
    u32 getPrevSignInState() const { return mPrevSignInState; }
    /// The user's offline id (LIVE sign-in record kind 2 of user 0; 0 when the call fails).
    static u64 getOfflineId();

    /// The storage system; set by the constructor, cleared by the destructor.
    static sStorage* spInstance;

    static constexpr u32 kStageListNum = 8;

    s32 mUserIndex = -1;
    s32 mScanCounter = 0;
    u16 mStageList[kStageListNum] = {};  // downloaded stages found by the scan
    u32 mSignInState = 0;
    u32 mPrevSignInState = 0;
    char mGeoIso[3] = {};
};
