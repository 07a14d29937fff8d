#pragma once
// The storage system: the signed-in user, the save folder and what the machine tells of its location.
#include "cSystem.h"

class sStorage : public cSystem {
    ZE_CLASS(sStorage, cSystem)
public:
    sStorage();
    ~sStorage() override;

    static constexpr u32 kStageListNum = 8;
    static constexpr u32 kUserByteNum = 28;
    static constexpr u32 kNameUnits = 64;
    static constexpr s32 kSaveSize = 3776;
    static constexpr u32 kUserNum = 4;
    static constexpr u32 kPrivilegeOnline = 254;
    static constexpr u16 kNoUserMark = 0xFFFF;

    /// Sign-in states.
    enum SignIn : u32 { SignedOut = 0, SignInLocal = 1, SignInOnline = 2, SignInOnlinePrivileged = 3 };

    /// The user index in use, or -1.
    s32 getUserIndex() const { return mUserIndex; }
    u32 getSignInState() const { return mSignInState; }
    u32 getPrevSignInState() const { return mPrevSignInState; }
    void setPrevSignInState(u32 state) { mPrevSignInState = state; }
    /// Reads the user's sign-in state again (nothing without a user): 0, 1 local, 2 online, 3 online with the
    /// online privilege; the region with a signed-in state.
    virtual void updateSignInState();
    /// Takes the user of the pad in use; whether the user changed. The sign-in state becomes the previous
    /// one too. A pad index outside the users is ignored.
    bool takePadUser();
    /// The same with the wanted user, which also becomes the pad system's pad in use.
    bool applyWantedUser();
    /// Opens the sign-in screen (online accounts only, or any); true when it opened.
    bool showSignIn(bool onlineOnly);
    /// Save size, scan counter, user mark, the user's bytes and the display name back to their cleared
    /// values.
    void clearUserData();
    /// The storage device and its content: always there.
    bool openDevice() { return true; }
    bool mountContent() { return true; }
    /// The nation of the user's location as the system numbers it; -1 before the first read.
    s32 getRegion() const { return mRegion; }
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
    /// The user's offline id (LIVE sign-in record kind 2 of user 0; 0 when the call fails).
    static u64 getOfflineId();

    /// The storage system; set by the constructor, cleared by the destructor.
    static sStorage* spInstance;

    s32 mScanCounter = 0;
    u16 mStageList[kStageListNum] = {};  // downloaded stages found by the scan
    s32 mUserIndex = -1;
    s32 mWantedUserIndex = 0;
    u64 mOnlineId = 0;
    u16 mUserMark = kNoUserMark;
    u8 mUserBytes[kUserByteNum] = {};
    u32 mSignInState = SignedOut;
    u32 mPrevSignInState = SignedOut;
    s32 mRegion = -1;
    char mGeoIso[3] = {};
    u16 mDisplayName[kNameUnits] = {};  // UTF-16
    s32 mSaveSize = kSaveSize;
    u8 mSessionRequestKind = 0;  // 1: an accepted invitation, 0: a join request
    u8 mIsSaveAvailable = 0;     // the game can be saved (the pause menu's quit question)

private:
    bool takeUser(s32 index);
};
