#pragma once
// What the folders below the online layer ask of the network: the session view of the network system
// (sNetwork derives from it) and, of the network layer, the members, the user's data and profile, the
// frame's notifications and the layer's start, frame step and end.
#include "ZeTypes.h"

class cGameNetwork {
public:
    /// Bits of `mNetFlags`.
    enum NetFlag : u32 {
        NetFlagOnline = 0x02,  // online mode
        // the lobby's mode
        NetFlagLive = 0x04,
        NetFlagLink = 0x08,
        NetFlagServer = 0x10,
        NetFlagLobbyMask = NetFlagLive | NetFlagLink | NetFlagServer,
    };
    /// Bits of the frame's notification word.
    enum Notify : u32 {
        NotifyGuideOpened = 0x1,
        NotifyGuideClosed = 0x2,
        NotifySignIn = 0x4,
        NotifyStorageDevices = 0x8,
        NotifyInputDevices = 0x10,
        NotifyLinkUp = 0x20,
        NotifyLinkDown = 0x40,
        NotifySystemB = 0x80,
        NotifySystemA = 0x100,
        NotifySignedIn = 0x10000,  // user 0 went from signed out to signed in
    };

    /// The network system, or null.
    static cGameNetwork* getInstance();
    /// True while the network system exists and is in online mode.
    static bool isOnlinePlay() {
        const cGameNetwork* network = getInstance();
        return network && network->isOnlineMode();
    }
    bool isOnlineMode() const { return (mNetFlags & NetFlagOnline) != 0; }
    /// The own player index: 0 outside online mode, else the layer's index or the last one it had.
    u32 getMyIndex() const;
    /// In online mode whether `index` is the own index, else whether it is 0.
    bool isMyIndex(s32 index) const {
        return isOnlineMode() ? index >= 0 && u32(index) == getMyIndex() : index == 0;
    }

    // The network layer's, defined with the network system.
    static u32 getMemberCount();
    /// The signed-in user's display name; false when the user is not signed in.
    static bool getUserName(u32 user, char* buffer, u32 size);
    /// Reads the signed-in user's profile settings; 1 when they were read, else 0.
    static s32 readProfile();
    static bool hasProfile();
    /// The profile's auto-aim and inversion values; -1 before a profile was read.
    static s32 getProfileValueB();
    static s32 getProfileValueC();
    /// The layer's user and the current user: `index`; re-reads the privileges.
    static void refreshUser(u32 index);
    /// The notification bits of the frame.
    static u32 getNotifyFlags();
    /// True from the notification listener's creation until the front end clears it.
    static bool isStartUp();
    /// Forgets a pending invitation of the layer.
    static void dropInvite();
    /// Leaves the layer's session and forgets its state.
    static void resetLayer();
    /// Starts the layer and opens its notification listener.
    static void startLayer();
    static void shutdownLayer();
    static void closeNotifyListener();
    /// The notification step of every frame.
    static void pollNotifications();

    u32 mNetFlags = 0;
    s32 mLastId = -1;           // the last index of the layer other than -1
    u8 mPendingInvitation = 0;  // an accepted invitation or join request waits
    u8 mSessionMove = 0;

protected:
    ~cGameNetwork() = default;
};
