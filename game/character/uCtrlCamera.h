#pragma once
// The camera controller of one player.
#include "ZeVector.h"
#include "uControl.h"

class uCharacter;

class uCtrlCamera : public uControl {
    ZE_CLASS(uCtrlCamera, uControl)
public:
    /// The camera's shakes; records the requests until the camera gives them effect.
    struct QuakeControl {
        void addQuake(const ZeVector3& vector, f32 scale, f32 time, u32 flag) {
            mVector = vector;
            mScale = scale;
            mTime = time;
            mFlag = flag;
            ++mCount;
        }

        ZeVector3 mVector;
        f32 mScale = 0.0f;
        f32 mTime = 0.0f;
        u32 mFlag = 0;
        u32 mCount = 0;
    };
    enum QuakeFlag : u32 { QuakeAdd = 1, QuakeReset = 2 };

    uCtrlCamera() = default;
    explicit uCtrlCamera(s32 plNo) : mPlNo(plNo) {}
    ~uCtrlCamera() override = default;

    /// The camera's own frame; the base's character frame does not apply to a camera controller.
    void move() override {}
    void move3() override {}

    /// Prepares the controller after creation.
    void setup() {}
    /// Points the camera at joint `jointNo` of `character` (255: the character itself) with `pitch`.
    void setupForChar(uCharacter* character, u32 jointNo, f32 pitch) {
        mpTarget = character;
        mTargetJntNo = jointNo;
        mTargetPitch = pitch;
    }
    /// Swings the camera's yaw by `yawOffset` radians over `frames` frames.
    void startTurn(u32 frames, f32 yawOffset, u32 level) {
        mTurnFrames = frames;
        mTurnYaw = yawOffset;
        mTurnLevel = level;
        ++mTurnNum;
    }
    void setWideViewOn() { mIsWideView = true; }
    void setWideViewOff() { mIsWideView = false; }
    void resetWideDistance() { ++mWideResetNum; }
    /// Shakes the camera.
    void addQuake(const ZeVector3& vector, f32 scale, f32 time, u32 flag) {
        mQuake.addQuake(vector, scale, time, flag);
    }

    s32 mPlNo = -1;
    u32 mControl = 0;  // first control word
    f32 mDistanceFactor = 1.0f;
    uCharacter* mpTarget = nullptr;
    u32 mTargetJntNo = 255;
    f32 mTargetPitch = 0.0f;
    QuakeControl mQuake;
    bool mIsTarskView = false;
    bool mIsWideView = false;
    u8 mIsReset = 0;  // the camera starts over at its next frame
    u32 mTurnFrames = 0;
    f32 mTurnYaw = 0.0f;
    u32 mTurnLevel = 0;
    u32 mTurnNum = 0;
    u32 mWideResetNum = 0;
    s32 mScopeOffset[2] = {};  // the scope's offsets from the analogue pad
    f32 mScopeValue[2] = {};
};
