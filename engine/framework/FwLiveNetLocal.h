#pragma once
// The LIVE network context's own records.
#include "FwLiveNet.h"

#include <deque>

namespace FwLiveNetLocal {
/// Protocol bytes of the layer's datagram header beside the sockets' 17 and 254.
enum Protocol : u8 { ProtocolProbe = 1, ProtocolAnswer = 2 };

/// A fresh record of a call that goes on: pending, with `result` for its result word.
inline void setPending(FwLiveOverlapped& overlapped, u32 result) {
    overlapped = FwLiveOverlapped{};
    overlapped.mStatus = u32(kFwLivePending);
    overlapped.mResult = result;
}
}  // namespace FwLiveNetLocal

/// A remote machine: its real endpoint and machine id, and the virtual IPv4 it is known by.
struct FwLiveNet::Link {
    u32 mAddress = 0;  // host order
    u16 mPort = 0;
    u8 mMachineId[8] = {};
    u32 mVirtual = 0;  // network order
    FwLiveKeyId mKeyId;
    u32 mLastReceive = 0;      // milliseconds
    bool mIsTitle = false;     // the title asked for it
    bool mIsReleased = false;  // released by the title: lost until the slot is taken again
    Budget mBudget;            // its share of the traffic
};

struct FwLiveNet::SocketState {
    struct Datagram {
        u32 mFrom = 0;  // virtual IPv4, network order
        u16 mFromPort = 0;
        FwLiveList<u8> mData;
    };
    /// Queues a datagram while the queue holds no more than `capacity` bytes with it, each datagram counted
    /// with the layer's header; drops it otherwise.
    void push(u32 from, u16 fromPort, const void* data, u32 size, u32 capacity);

    bool mIsOpen = false;
    u8 mProtocol = 17;
    u16 mPort = 0;  // host order
    bool mIsBound = false;
    bool mIsNonBlocking = false;
    bool mIsBroadcast = false;
    std::deque<Datagram, ZeStaticAllocator<Datagram>> mQueue;
    u32 mQueued = 0;  // bytes
};

struct FwLiveNet::Lookup {
    static constexpr u32 kProbeMax = 16;
    struct Host {
        u32 mAddress = 0;
        u16 mPort = 0;
        u32 mSent[kProbeMax] = {};
        u32 mRtt[kProbeMax] = {};
        bool mIsReceived[kProbeMax] = {};
        bool mIsDone = false;
        FwLiveList<u8> mData;
    };
    /// Completes one host: its round trips from the answers that came.
    void finish(u32 host);

    u32 mId = 0;
    u32 mStart = 0;
    FwLiveList<Host> mHosts;
    FwLiveList<FwLiveQosInfo> mInfo;
    FwLiveQos mQos;
};

/// An enumeration: fixed records handed out a call's worth at a time, or a statistics request built
/// into the caller's buffer by its one call.
struct FwLiveNet::Enumerator {
    enum Kind : u8 { Records, StatsByRank, StatsByXuid };
    intptr_t mHandle = 0;
    Kind mKind = Records;
    FwLiveList<u8> mRecords;
    u32 mRecordSize = 0;
    u32 mPerCall = 0;
    u32 mNext = 0;  // records handed out
    u32 mFirstRank = 0;
    u64 mXuid = 0;
    u32 mRows = 0;
    FwLiveList<FwLiveStatsSpec> mSpecs;
    bool mIsDone = false;
};
