#pragma once
// The network system: the session's state word and the error the network thread records.
#include "cSystem.h"

class cUnit;

class sNetwork : public cSystem {
    ZE_CLASS(sNetwork, cSystem)
public:
    /// Bits of the state word.
    enum State : u32 {
        StateSession = 0x02,  // a session runs
        StateOnlineMask = 0x1C,
    };
    enum SessionFlag : u32 { SessionIn = 0x02 };

    sNetwork();
    ~sNetwork() override;

    void move() override {}

    bool hasError() const { return mIsError != 0; }
    /// Records the error flag and code under the lock.
    void recordError(s32 code);
    s32 getErrorCode() const { return mErrorCode; }
    s32 getMyIndex() const { return mMyIndex; }
    u32 getState() const { return mState; }
    void setState(u32 state) { mState = state; }
    bool isSession() const { return (mState & StateSession) != 0; }
    /// Leaves the running session.
    void leaveSession();
    /// True with fewer than two session members or when this machine hosts.
    bool isHost() const;

    /// The network system; set by the constructor, cleared by the destructor.
    static sNetwork* spInstance;

    u8 mIsInNetPlay = 0;           // a match is being played
    bool mIsSynchronized = false;  // every machine is in step
    u8 mIsLobby = 0;               // the online lobby runs
    u8 mIsHost = 0;                // this machine hosts the session
    u8 mPendingInvitation = 0;     // an accepted invitation or join request waits
    u8 mSessionMove = 0;
    u8 mSessionRequestKind = 0;
    u32 mSessionFlags = 0;
    cUnit* mpMessageUnit = nullptr;  // the versus message unit of the match
    u8 mIsMessageEnable = 0;         // versus messages are shown
    u8 mIsOwnDrop = 0;               // this machine was dropped from the session

protected:
    u32 mState = 0;
    u8 mIsError = 0;
    s32 mErrorCode = 0;
    s32 mMyIndex = 0;
};
