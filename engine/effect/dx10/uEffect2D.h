#pragma once
// The 2D screen-effect unit: plays one "e2d" resource as flat sprites on the screen, one generator per
// selected list entry, stepping at the resource's own rate.
#if ZE_DX10
#include "cUnit.h"

class ZeRandom;
class cResource;
class rEffect2D;

class uEffect2D : public cUnit {
    ZE_CLASS(uEffect2D, cUnit)
public:
    enum ControlFlag : u32 {
        ControlRestartPending = 0x1,
        ControlSleep = 0x2,
        ControlScheduler = 0x4,
        ControlEvent = 0x8,
        ControlRestart = 0x10,
        ControlEndRequest = 0x20,
        ControlTimer = 0x100,
        ControlGeneratorFailed = 0x1000,
        ControlNoWork = 0x2000,
        ControlNothingToPlay = 0x4000,
        ControlInterpolate = 0x10000,
        ControlBatchModeShift = 17,
        ControlBatchModeMask = 0xFE0000,
        ControlStepShift = 24,
        ControlStepMask = 0xFF000000,
    };
    static constexpr u32 kControlInit = 0x010C0001;
    /// The low half keeps these bits through a restart; the set-up keeps those of `kSetupKeep`.
    static constexpr u32 kRestartKeep = 0x8FCC;
    static constexpr u32 kSetupKeep = 0x8FCD;

    enum StateFlag : u32 {
        StateSetUp = 0x1,
        StatePassShift = 1,
        StatePassMask = 0xFE,
        StateKillShift = 8,
        StateKillMask = 0xFFFF00,
    };

    uEffect2D();
    ~uEffect2D() override;

    void registerProperties(ZePropertyList& list) override;
    void move() override;
    void move3() override;
    const char* getUnitName() const override;

    virtual bool isSleep() const { return (mControl & ControlSleep) != 0; }
    virtual void setSleep(bool on) { setControl(ControlSleep, on); }
    virtual bool isRestart() const { return (mControl & ControlRestart) != 0; }
    virtual void setRestart(bool on) { setControl(ControlRestart, on); }
    virtual void* allocWork(u64 size);
    virtual void freeWork(void* block);

    /// Sleeps in scheduler mode (false), otherwise asks for the kill (true).
    bool finish();
    void setEffect2D(rEffect2D* resource);
    rEffect2D* getEffect2D() const { return mpEffect2D; }
    /// Binds the selected entries' generators; reports false always (move finishes after it).
    bool setupGenerators();
    void restart();
    u32 finishGenerators();
    void clear();

    u32 getControl() const { return mControl; }
    u32 getStepNum() const { return mControl >> ControlStepShift; }
    u32 getBatchMode() const { return (mControl & ControlBatchModeMask) >> ControlBatchModeShift; }
    u32 getPassNum() const { return (mState & StatePassMask) >> StatePassShift; }
    bool isSetUp() const { return (mState & StateSetUp) != 0; }
    bool isSchedulerMode() const { return (mControl & ControlScheduler) != 0; }
    void setSchedulerMode(bool on) { setControl(ControlScheduler, on); }
    bool isEventMode() const { return (mControl & ControlEvent) != 0; }
    void setEventMode(bool on);
    bool isTimerControlMode() const { return (mControl & ControlTimer) != 0; }
    void setTimerControlMode(bool on) { setControl(ControlTimer, on); }
    f32 getDeltaTimeCoef() const { return mDeltaTimeCoef; }
    void setDeltaTimeCoef(f32 coef) { mDeltaTimeCoef = coef; }
    f32 getTimeRestorationRate() const { return mTimeRestorationRate; }
    void setTimeRestorationRate(f32 rate) { mTimeRestorationRate = rate; }
    f32 getTimeInterpolationRate() const { return mTimeInterpolationRate; }
    f32 getBaseFps() const { return mBaseFps; }
    u32 getTimer() const { return mTimer; }
    void setTimer(u32 timer);
    u32 getLoopFrame() const { return mLoopFrame; }
    void setLoopFrame(u32 frames) { mLoopFrame = u16(frames); }
    u32 getLifeFrame() const { return mLifeFrame; }
    void setLifeFrame(u32 frames);
    u32 getLifeCount() const { return mLifeCount; }
    u32 getWaitFrame() const { return mWaitFrame; }
    void setWaitFrame(u32 frames) { mWaitFrame = u16(frames); }
    u32 getKillNo() const { return (mState & StateKillMask) >> StateKillShift; }
    void setKillNo(u32 no) { mState = (mState & ~u32(StateKillMask)) | ((no & 0xFFFF) << StateKillShift); }
    bool getGroup(u32 index) const { return index < 32 && ((mGroupMask >> index) & 1); }
    void setGroup(bool on, u32 index) { setMaskBit(mGroupMask, on, index); }
    bool getMaterial(u32 index) const { return index < 32 && ((mMaterialMask >> index) & 1); }
    void setMaterial(bool on, u32 index) { setMaskBit(mMaterialMask, on, index); }
    u32 getGroupMask() const { return mGroupMask; }
    u32 getMaterialMask() const { return mMaterialMask; }
    u32 getGeneratorNum() const { return mGeneratorNum; }
    u32 getGeneratorMoveNum() const { return mGeneratorMoveNum; }
    u32 getGeneratorBuffSize() const { return mGeneratorBuffSize; }
    u32 getRTBaseMapColor() const { return mRTBaseMapColor; }
    u32 getRTMaskMapAlpha() const { return mRTMaskMapAlpha; }
    void setRTMaskMapAlpha(u32 alpha) { mRTMaskMapAlpha = alpha; }
    u32* getActiveCursor() const { return mpActiveCursor; }

private:
    void setControl(u32 bit, bool on) { mControl = on ? mControl | bit : mControl & ~bit; }
    static void setMaskBit(u32& mask, bool on, u32 index);
    void freeGenerators();
    bool getSleepBool() const { return isSleep(); }
    void setSleepBool(bool on) { setSleep(on); }
    bool getRestartBool() const { return isRestart(); }
    void setRestartBool(bool on) { setRestart(on); }
    bool getSchedulerBool() const { return isSchedulerMode(); }
    bool getEventBool() const { return isEventMode(); }
    bool getTimerControlBool() const { return isTimerControlMode(); }
    void setReadOnly(u32) {}
    u32 getMaskNum() const { return 32; }
    cResource* getEffect2DResource() const;
    void setEffect2DResource(cResource* resource);
    static void onFinish(ZeObject* owner, u32);
    static void onRestart(ZeObject* owner, u32);
    static void onClear(ZeObject* owner, u32);

    ZeRandom* mpRandom = nullptr;
    u32 mRandomCursor = 0;
    u32* mpActiveCursor = &mRandomCursor;
    u32 mControl = kControlInit;
    f32 mDeltaTimeCoef = 1.0f;
    f32 mTimeInterpolationRate = 1.0f;
    f32 mTimeRestorationRate = 0.1f;
    u32 mTimer = 0;
    u16 mLifeCount = 0;
    u16 mLoopFrame = 1;
    u16 mLifeFrame = 0;
    u16 mWaitFrame = 0;
    u16 mGeneratorNum = 0;
    u16 mGeneratorMoveNum = 0;
    u32 mGeneratorBuffSize = 0;
    u8* mpWork = nullptr;
    rEffect2D* mpEffect2D = nullptr;
    u32 mGroupMask = 0xFFFFFFFF;
    u32 mMaterialMask = 0xFFFFFFFF;
    u32 mRTBaseMapColor = 0;
    u32 mRTMaskMapAlpha = 0;
    u32 mState = 1u << StatePassShift;
    f32 mBaseFps = 0.0f;
};
#endif
