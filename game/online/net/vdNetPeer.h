#pragma once
// The network layer's records of the other machines: the transport's peer and the LIVE side of it.
#include "FwLiveNet.h"

/// One peer of the transport: its queues, the reliable channel and what it announced.
struct vdNetPeer {
    static constexpr u32 kUnreliableSize = 16384;
    static constexpr u32 kReliableSize = 81920;

    /// Empties both queues and restores every field but the state and the two times.
    void reset();
    /// What ending a session restores: the queues, the channel and what the peer announced; the
    /// round-trip history and the times stay.
    void endSession();

    s32 mState = 0;  // 0 free, 1 connected, -1 gone
    u8 mUnreliableQueue[kUnreliableSize];
    u32 mUnreliableCount = 0;
    u8 mReliableQueue[kReliableSize];
    u32 mRetries = 0;
    u32 mSendSequence = 0;
    u32 mReceiveSequence = 0;
    u32 mReliableCount = 0;
    u32 mInFlight = 0;     // bytes at the front of the reliable queue sent and not yet acknowledged
    f32 mSendTime = 0.0f;  // seconds of the layer's clock, like every time here
    f32 mLastRoundTrip = 0.0f;
    f32 mSmoothedRoundTrip = 4.0f;
    f32 mResendTimeout = 6.0f;
    f32 mMinRoundTrip = 6.0f;
    f32 mMedianRoundTrip = 0.0f;
    f32 mRoundTripSamples[3] = {0.2f, 0.2f, 0.2f};  // oldest first
    f32 mLastReceiveTime = 0.0f;
    f32 mLastSendTime = 0.0f;
    u32 mFlags = 0;
    u32 mReadyValue = 0;
    u32 mReportedGone = 0;
};

/// The LIVE side of a peer: its address, ids and keys.
struct vdNetLivePeer {
    static constexpr u32 kNoAddress = 0xFFFFFFFFu;

    FwLiveAddress mAddress;
    u32 mInAddress = kNoAddress;  // network order
    f32 mJoinTime = 0.0f;
    u8 mLiveState = 0;  // 0 free, 1 joining, 2 member
    u64 mUserId = 0;
    u64 mSecondUserId = 0;
    u32 mPrivateSlot = 0;
    FwLiveKeyId mKeyId;
    FwLiveKey mKey;
    u32 mVoiceAllowed = 1;
    u32 mMuted = 0;
    u8 mIsTalking = 0;  // the peer's voice is heard
    u32 mArbitrationOk = 0;
    u32 mCountChecked = 0;
};
