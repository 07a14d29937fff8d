#pragma once
// The network layer's calls. No network stands behind them yet: each answers from one small table that
// tests may set.
#include "ZeTypes.h"

namespace vdNet {

/// What the calls answer, and the state they keep.
struct State {
    s32 mPumpResult = 0;  // -1 is a failure
    s32 mErrorCode = 0;   // kErrorHostLeft: the host left
    u32 mMemberCount = 1;
    u32 mNotifyFlags = 0;
    u8 mStartUp = 0;  // 1 from the notification listener's creation until the front end clears it
    u32 mPendingInvite = 0;
    u8 mIsListening = 0;
    u32 mPumpCalls = 0;
    intptr_t mListener = 0;
    u32 mSignInCountdown = 0;  // polls until a sign-in change is raised
    u32 mSlot0State = 0;       // user 0's sign-in state when the last change was raised
    u32 mMatchType = 0;        // 0 player match, 1 ranked match
    bool mIsLinkUp = false;    // the network link is up
    bool mHasProfile = false;  // a profile was read
    s32 mProfileDifficulty = -1;
    s32 mProfileAutoAim = -1;
    s32 mProfileInversion = -1;
};

/// Bits of the frame's notification word.
enum Notify : u32 {
    NotifyGuideOpened = 0x1,
    NotifyGuideClosed = 0x2,
    NotifySignIn = 0x4,
    NotifyInputDevices = 0x10,
    NotifySignedIn = 0x10000,  // user 0 went from signed out to signed in
};
constexpr u32 kSignInDelay = 30;
constexpr s32 kErrorHostLeft = 16;

State& state();

void init();
void shutdown();
/// One step of the session; -1 on failure.
s32 pump();
s32 getErrorCode();
u32 getMemberCount();
/// The LIVE user-data task's step of every network tick.
void stepUserDataTask();
void refreshUser(u32 index);
void reset();
/// Opens the LIVE notification listener for the areas in `areas`.
void createNotifyListener(u32 areas);
void closeNotifyListener();
/// The LIVE notification step of every frame: the guide and controller notifications in the frame they
/// arrive, a sign-in change thirty polls later (each further one adds thirty) after the storage system
/// read the new state.
void pollNotifications();
/// The notification bits of the frame.
u32 getNotifyFlags();
/// 0 player match, 1 ranked match: statistics count only in ranked matches.
u32 getMatchType();
/// The network link is up.
bool isLinkUp();
/// Reads the signed-in user's profile settings; 1 when they were read, else 0.
s32 readProfile();
bool hasProfile();
/// The difficulty preference, the auto-aim value and the inversion value; -1 before a profile was read.
s32 getProfileValue();
s32 getProfileValueB();
s32 getProfileValueC();
/// The signed-in user's display name; false when the user is not signed in.
bool getUserName(u32 user, char* buffer, u32 size);

}  // namespace vdNet
