#pragma once
// The network system: the session view the game reads, the queue of outgoing game messages and the
// network layer's error.
#include "cGameNetwork.h"
#include "cNetGameMessage.h"
#include "cSystem.h"

class cUnit;

class sNetwork : public cSystem, public cGameNetwork {
    ZE_CLASS(sNetwork, cSystem)
public:
    static constexpr u32 kSendQueueSize = 64;

    /// One queued message: the whole block, the bytes sent from its control word on, reliable or not.
    struct SendEntry {
        u8 mMessage[cNetGameMessage::kSize] = {};
        u32 mLength = 0;
        u8 mIsReliable = 0;
    };

    sNetwork();
    ~sNetwork() override;

    void registerProperties(ZePropertyList& list) override;
    /// Empties the queue and forgets the session view and the error; the last index becomes -1.
    virtual void reset();
    /// The session view of this tick, then the flush and the receive-all.
    void move() override;
    virtual void systemMenuHook() {}
    /// Forgets the network layer's error, under the lock.
    virtual void clearError();
    virtual bool isErrorOccured() const { return mErrorOccured; }
    virtual bool receiveAll() { return true; }
    /// Sends every queued message; false when a send failed (the failure is recorded, not retried).
    virtual bool flush();

    /// True below two members, else whether the layer hosts.
    bool isHost() const;
    void setSynchronized(bool on);
    void setInNetPlay(bool on);
    /// Queues the 552-byte `message` to send `length` bytes from its control word on. True without
    /// queueing with one member or none; false when the queue is full.
    bool queueSend(const u8* message, u32 length, bool reliable);
    /// Records a failure of the network layer with its `code`, under the lock.
    void recordNetError(s32 code);
    u32 getSendNum() const { return mSendNum; }
    const SendEntry& getSendEntry(u32 index) const { return mSendQueue[index % kSendQueueSize]; }

    /// The network system; set by the constructor, cleared by the destructor.
    static sNetwork* spInstance;

    bool mIsSynchronized = false;  // every machine is in step
    bool mIsInNetPlay = false;     // a match is being played
    s32 mId = -1;                  // the layer's index this tick
    bool mIsHost = false;
    s32 mError = 0;  // the layer's code of the recorded failure
    bool mErrorOccured = false;
    s32 mSessionMaxJoin = 0;
    s32 mTermsMax = 0;
    s32 mTermsCnt = 0;

    u8 mIsLobby = 0;                 // the online lobby runs
    cUnit* mpMessageUnit = nullptr;  // the versus message unit of the match
    u8 mIsMessageEnable = 0;         // versus messages are shown

protected:
    SendEntry mSendQueue[kSendQueueSize];
    u32 mSendNum = 0;
};
