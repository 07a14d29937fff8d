/*
 * Forwards to the real output, but lets a test inject failures, a speaker configuration, a lost
 * buffer or a play position through public fields. The fields are read at call time, so a change
 * made between two mixer steps takes effect on the next call.
 */
#pragma once
#include "SoundOutputDs.h"

/// The real output, with a speaker configuration and failures the test chooses.
class TestSoundOutput : public SoundOutputDs {
public:
    bool createDevice() override {
        ++mCreateNum;
        // Counts down, so a run of failures ends by itself: with 3 set, three calls fail and the
        // fourth reaches the device.
        if (mCreateFailNum > 0) {
            --mCreateFailNum;
            return false;
        }
        return SoundOutputDs::createDevice();
    }
    bool getSpeakerConfig(u32& config) override {
        if (mSpeakerConfig == 0)
            return SoundOutputDs::getSpeakerConfig(config);
        config = mSpeakerConfig;
        return true;
    }
    bool getStatus(u32& status) override {
        if (mIsStatusFailing || !SoundOutputDs::getStatus(status))
            return false;
        if (mIsBufferLost)
            status |= StatusBufferLost;
        // Cleared only after a successful read, so a failing one leaves the loss pending.
        mIsBufferLost = false;
        return true;
    }
    bool getCurrentPosition(u32& play, u32& write) override {
        if (mIsPositionFailing || !SoundOutputDs::getCurrentPosition(play, write))
            return false;
        if (mForcedPlay != ~0u)
            play = mForcedPlay;
        return true;
    }
    bool restore() override {
        ++mRestoreNum;
        return SoundOutputDs::restore();
    }

    u32 mSpeakerConfig = 0;  // 0: the device's own
    u32 mCreateFailNum = 0;  // creations that fail before the real one runs
    u32 mCreateNum = 0;
    bool mIsStatusFailing = false;
    bool mIsPositionFailing = false;
    bool mIsBufferLost = false;  // reported once
    u32 mForcedPlay = ~0u;
    u32 mRestoreNum = 0;
};
