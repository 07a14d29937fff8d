/*
 * Puts a peer's record back to its starting values, in a full form and in a lighter one for the
 * end of a session. The queued bytes themselves stay; a count of zero is what makes a queue empty.
 */
#include "vdNetPeer.h"

void vdNetPeer::reset() {
    const s32 state = mState;
    const f32 received = mLastReceiveTime;
    const f32 sent = mLastSendTime;
    mUnreliableCount = 0;
    mRetries = 0;
    mSendSequence = 0;
    mReceiveSequence = 0;
    mReliableCount = 0;
    mInFlight = 0;
    mSendTime = 0.0f;
    mLastRoundTrip = 0.0f;
    mSmoothedRoundTrip = 4.0f;
    mResendTimeout = 6.0f;
    mMinRoundTrip = 6.0f;
    mMedianRoundTrip = 0.0f;
    for (f32& sample : mRoundTripSamples)
        sample = 0.2f;
    mFlags = 0;
    mReadyValue = 0;
    mReportedGone = 0;
    // The state and both times go back as they were, so a slot marked -1 before the call still
    // reads as gone after it.
    mState = state;
    mLastReceiveTime = received;
    mLastSendTime = sent;
}

void vdNetPeer::endSession() {
    mState = 0;
    mUnreliableCount = 0;
    mReliableCount = 0;
    mRetries = 0;
    mSendSequence = 0;
    mReceiveSequence = 0;
    mInFlight = 0;
    mLastRoundTrip = 0.0f;
    mSmoothedRoundTrip = 4.0f;
    mResendTimeout = 6.0f;
    mFlags = 0;
    mReadyValue = 0;
    mReportedGone = 0;
}
