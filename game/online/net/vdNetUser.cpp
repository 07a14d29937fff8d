#include "vdNet.h"

#include "vdNetModule.h"

#include "FwLive.h"
#include "ZeMemory.h"
#include "sStorage.h"
#include "sVelderNetwork.h"

#include <iterator>

namespace vdNet {

State& state() {
    static State sState;
    return sState;
}

void stepUserDataTask() {}

void refreshUser(u32 index) {
    Lock lock;
    Module& m = current();
    // The platform has one local user: every index, "none" included, is user 0.
    m.mUser = index < 1 ? index : 0;
    u32 held = 0;
    m.mCommunicationPrivilege = 0;
    m.mLive.checkPrivilege(kFwLiveAnyUser, kFwLivePrivilegeCommunications, held);
    if (!held) {
        m.mCommunicationPrivilege = 2;
        m.mLive.checkPrivilege(kFwLiveAnyUser, kFwLivePrivilegeFriendsOnly, held);
        if (held)
            m.mCommunicationPrivilege = 1;
    }
    m.mMultiplayerPrivilege = 1;
    m.mLive.checkPrivilege(m.mUser, kFwLivePrivilegeMultiplayer, held);
    if (held)
        m.mMultiplayerPrivilege = 2;
}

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
    // The session system looks for an accepted invite when nothing arrived and after the guide, sign-in,
    // controller and link notifications.
    bool arrived = false;
    bool checkInvite = false;
    while (s.mIsListening && fwLivePollListener(s.mListener, id, param)) {
        arrived = true;
        switch (id) {
        case kFwLiveNotifyGuide:
            flags |= param ? NotifyGuideOpened : NotifyGuideClosed;
            checkInvite = true;
            break;
        case kFwLiveNotifySignIn:
            s.mSignInCountdown += kSignInDelay;
            checkInvite = true;
            break;
        case kFwLiveNotifyInputDevices:
            flags |= NotifyInputDevices;
            checkInvite = true;
            break;
        case kFwLiveNotifyLinkState:
            checkInvite = true;
            break;
        case kFwLiveNotifyInviteAccepted:
            s.mPendingInvite = u32(param) + 1;
            break;
        default:
            break;
        }
    }
    if (auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance); network && (!arrived || checkInvite))
        network->checkInvite();
    if (s.mSignInCountdown > 0 && --s.mSignInCountdown == 0) {
        if (sStorage::spInstance)
            sStorage::spInstance->updateSignInState();
        const u32 slot0 = fwLiveGetSignInState(0);
        flags |= NotifySignIn;
        if (s.mSlot0State == kFwLiveSignedOut && slot0 != kFwLiveSignedOut)
            flags |= NotifySignedIn;
        s.mSlot0State = slot0;
    }
    s.mNotifyFlags = flags;
}

u32 getNotifyFlags() { return state().mNotifyFlags; }

s32 takeAcceptedInvite(u32& user, u32& flag) {
    State& s = state();
    if (s.mPendingInvite == 0)
        return 0;
    const u32 index = s.mPendingInvite - 1;
    Lock lock;
    Module& m = current();
    FwLiveInvite invite;
    if (m.mLive.getAcceptedInvite(index, invite) != 0)
        return 0;
    s.mPendingInvite = 0;
    m.mInviteInfo = invite.mInfo;
    m.mInvitePrivate = invite.mIsPrivate;
    m.mHasInvite = true;
    user = index;
    flag = invite.mIsPrivate;
    return 1;
}

namespace {

// The title's profile settings, read together.
constexpr u32 kProfileSetting[] = {0x10040013, 0x10040006, 0x402C0011, 0x10040005, 0x5004000B, 0x10040012,
                                   0x10040004, 0x1004000C, 0x1004000D, 0x1004000E, 0x10040015, 0x1004001D,
                                   0x1004001E, 0x10040018, 0x10040022, 0x10040023, 0x10040024, 0x10040002,
                                   0x10040026, 0x10040027, 0x10040028, 0x10040029, 0x10040039, 0x10040038,
                                   0x10040003, 0x4064000F, 0x63E83FFF, 0x63E83FFE, 0x63E83FFD};
constexpr u32 kDifficultySetting = 0x10040015;
constexpr u32 kAutoAimSetting = 0x10040022;
constexpr u32 kInversionSetting = 0x10040002;

/// A 32-bit value of types 1 and 5, a 64-bit one of types 2 and 3 taken to 32 bits; 0 otherwise.
s32 settingValue(const FwLiveProfileSetting& setting) {
    switch (setting.mSettingId >> 28) {
    case 1:
    case 5:
        return setting.mInt32;
    case 2:
    case 3:
        return s32(setting.mInt64);
    default:
        return 0;
    }
}

}  // namespace

s32 readProfile() {
    const s32 index = sStorage::spInstance ? sStorage::spInstance->getUserIndex() : 0;
    const u32 user = index < 0 ? 0 : u32(index);
    const u32 count = u32(std::size(kProfileSetting));
    u32 size = 0;
    if (fwLiveReadProfileSettings(user, count, kProfileSetting, size, nullptr) != kFwLiveInsufficientBuffer ||
        size == 0)
        return 0;
    void* buffer = zeAlloc(ZeHeapSlot::Default, size, 16);
    if (!buffer)
        return 0;
    if (fwLiveReadProfileSettings(user, count, kProfileSetting, size, buffer) != kFwLiveOk) {
        zeFree(buffer);
        return 0;
    }
    const auto* results = static_cast<const FwLiveProfileResults*>(buffer);
    State& s = state();
    for (u32 i = 0; i < results->mCount && i < count; ++i) {
        const FwLiveProfileSetting& setting = results->mpSettings[i];
        if (setting.mSettingId == kDifficultySetting)
            s.mProfileDifficulty = settingValue(setting);
        else if (setting.mSettingId == kAutoAimSetting)
            s.mProfileAutoAim = settingValue(setting);
        else if (setting.mSettingId == kInversionSetting)
            s.mProfileInversion = settingValue(setting);
    }
    s.mHasProfile = true;
    zeFree(buffer);
    return 1;
}

bool hasProfile() { return state().mHasProfile; }

s32 getProfileValue() { return state().mHasProfile ? state().mProfileDifficulty : -1; }

s32 getProfileValueB() { return state().mHasProfile ? state().mProfileAutoAim : -1; }

s32 getProfileValueC() { return state().mHasProfile ? state().mProfileInversion : -1; }

bool getUserName(u32 user, char* buffer, u32 size) { return current().mLive.getUserName(user, buffer, size); }

void setPresence(u32 user, u32 context) {
    state().mPresenceUser = s32(user);
    state().mPresenceContext = context;
}

}  // namespace vdNet
