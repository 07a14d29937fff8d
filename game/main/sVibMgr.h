#pragma once
// The frame's pad vibration and camera shake requests: the strongest of each kind reaches the pad in use
// and the local player's camera.
#include "ZeVector.h"
#include "cSystem.h"

class sVibMgr : public cSystem {
    ZE_CLASS(sVibMgr, cSystem)
public:
    struct PadRequest {
        bool isSet = false;
        u8 prio = 0;
        u8 level = 0;  // 0: the first vibration channel, else the second
        u16 startValue = 0;
        u16 endValue = 0;
        u16 time = 0;  // frames
        ZeVector3 pos;
    };
    struct CamRequest {
        bool isSet = false;
        u8 prio = 0;
        ZeVector3 vec;
        s16 time = 0;
        f32 scale = 0.0f;
        ZeVector3 pos;
    };
    static constexpr u32 kVibrationChanged = 0x40;

    sVibMgr();
    ~sVibMgr() override;

    void registerProperties(ZePropertyList& list) override;
    /// Hands the winning requests on and clears them all.
    void move() override;

    void requestPadLocal(u8 level, u16 startValue, u16 endValue, u16 time, u8 prio);
    s32 requestPadWorld(u8 level, u16 startValue, u16 endValue, u16 time, const ZeVector3& pos, u8 prio,
                        f32 range);
    void requestCamLocal(const ZeVector3& vec, s16 time, f32 scale, u8 prio);
    s32 requestCamWorld(const ZeVector3& vec, s16 time, f32 scale, const ZeVector3& pos, u8 prio, f32 range);
    void stopPad();
    void resumePad();
    void stopCam();
    void resumeCam();

    /// The vibration manager; set by the constructor, cleared by the destructor.
    static sVibMgr* spInstance;

    PadRequest mPadLocal;
    PadRequest mPadWorld;
    CamRequest mCamLocal;
    CamRequest mCamWorld;
    bool mIsPadVib = true;
    bool mIsStopVibPad = false;
    bool mIsStopVibCam = false;

private:
    /// The distance factor of a world request: range / distance, at most 1.
    static f32 worldFactor(const ZeVector3& pos, f32 range);
    /// Whether a world request at `pos` with `prio` takes a set slot of `storedPrio` at `stored`.
    static bool replacesWorld(u8 prio, const ZeVector3& pos, u8 storedPrio, const ZeVector3& stored);
};
