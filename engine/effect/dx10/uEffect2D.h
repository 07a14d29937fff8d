#pragma once
// The 2D screen-effect unit: plays one "e2d" resource as flat sprites on the screen, one generator per
// selected list entry, stepping at the resource's own rate.
#if ZE_DX10
#include "EffectKeyTrack.h"
#include "cTrans.h"
#include "cUnit.h"
#include "rEffect2D.h"
#include "uEffectVFR.h"

class ZeRandom;
class cResource;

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

    /// An entry's emitter block (kind 0: one particle; other kinds: scheduled emission).
    struct EmitterBlock {
        u32 mGroup;
        u32 mMaterial;
        u32 mCapacity;  // particles of the generator's pool
        s32 mSeed;      // negative: one drawn from the unit's random generator
        f32 mX, mY;     // pixels
        f32 mDepth;     // written to every vertex of the generator's sprites
        EffectRangeU16 mDelay;
        EffectRangeU16 mRate;     // particles per emitting step
        EffectRangeU16 mPeriods;  // 0 = endless
        EffectRangeU16 mPeriod;   // steps
        EffectRangeU16 mPause;    // steps
        f32 mPeriodRate;          // 0 = random period
        f32 mPauseRate;           // 0 = random pause
        u32 mUnused[2];
        f32 mSpreadX, mThickX;  // half width or x radius, x ring thickness
        f32 mSpreadY, mThickY;
        u8 mShape;      // 0 point, 1 and 2 rectangle, 3 elliptic ring
        u8 mDirection;  // 0 none, 1 outward, 2 inward
        u16 mFlags;     // EmitterSharedSequence
        u32 mSpreadSteps;
        f32 mWeight, mWeightRange;  // of the emission direction in the motion direction
    };
    static_assert(sizeof(EmitterBlock) == 96);
    static constexpr u16 EmitterSharedSequence = 0x1;

    /// An entry's sprite block (kind 0 only).
    struct SpriteBlock {
        u32 mPass[3][2];  // per draw pass: flags, word
        s32 mSortDepth;   // 12 bits; -1 = 0, other negatives are not drawn
        u8 mColorMode;
        u8 mUnused0[3];
        u32 mColorA, mColorB;  // bytes red, green, blue, alpha
        f32 mIntensity[2];     // base, range (likewise below)
        f32 mSize[2];
        f32 mGrowth[2];  // per step
        u8 mPattern[2];
        u8 mCell[2];
        u16 mPatternFlags;
        u16 mUnused1;
        f32 mPatternSpeed;  // cells per step
        u32 mUnused2;
        s32 mPivotX, mPivotY;  // cell pixels from the cell's top-left corner
        u32 mUnused3[2];
        char mTexture[3][64];
        char mAnim[64];
        f32 mScaleX[2], mScaleXChange[2];
        f32 mScaleY[2], mScaleYChange[2];
        f32 mAngle[2];  // radians
        f32 mSpin[2];   // radians per step
    };
    static_assert(sizeof(SpriteBlock) == 400);
    enum PatternFlag : u16 {
        PatternMirrorU = 0x100,
        PatternMirrorV = 0x200,
        PatternRandomMirrorU = 0x400,
        PatternRandomMirrorV = 0x800,
        PatternTurn = 0x1000,
    };

    /// Fade block: kind 1 fades alpha, kind 2 red, green and blue.
    struct FadeBlock {
        EffectRangeU16 mIn, mHold, mOut;  // steps
        u16 mFlags;                       // FadeHoldUntilReleased
        u16 mHoldCount;                   // of a held particle; 0 = until the generator finishes
    };
    static_assert(sizeof(FadeBlock) == 16);
    static constexpr u16 FadeHoldUntilReleased = 0x1;

    /// Motion block: kind 1 accelerating, kind 2 damped.
    struct MotionBlock {
        f32 mAngle[2];  // radians; base, range (likewise below)
        f32 mSpeed[2];  // pixels per step
        f32 mDriftX[2], mDriftY[2];
        f32 mAccel[2];  // kind 1: acceleration along the direction; kind 2: damping factor
    };
    static_assert(sizeof(MotionBlock) == 40);

    /// A particle's sprite body; its fade and motion states follow it in the record.
    struct Particle {
        Particle* mpNext;
        Particle* mpPrev;
        u32 mAge;       // bit 31 alive
        u32 mSequence;  // bit 31 newest slot
        u32 mFlags;     // ParticleGrows, ParticleScales
        f32 mIntensity;
        f32 mSize;
        f32 mGrowth;
        u32 mKey[3][2];  // per draw pass: primitive key word, zero word
        f32 mSlotIntensity[2];
        f32 mX[2], mY[2];
        uEffectVFR::PatternRecord mPattern;
        f32 mPatternPosition[2];
        f32 mScaleX, mScaleXChange, mScaleY, mScaleYChange;
        u32 mBaseColor;
        f32 mSpin;
        f32 mWidth[2], mHeight[2], mAngle[2];
        u32 mColor[2];

        bool isAlive() const { return (mAge & kAlive) != 0; }
        u32 newest() const { return mSequence >> 31; }
    };
    static constexpr u32 kAlive = 0x80000000;
    enum ParticleFlag : u32 { ParticleGrows = 0x1, ParticleScales = 0x1000 };

    struct FadeState {
        u16 mIn, mHold, mOut;
        u16 mCounter;
        u16 mHoldCount;
        u8 mPhase;  // 0 in, 1 hold, 2 out, 3 dead
        u8 mFlags;  // bit 0 held
        f32 mValue;
    };
    static_assert(sizeof(FadeState) == 16);

    struct MotionState {
        f32 mSpeed;
        f32 mAccel;  // kind 1 acceleration, kind 2 damping
        f32 mDriftIncX, mDriftIncY;
        f32 mVelX, mVelY;
        f32 mDriftX, mDriftY;
        f32 mAccelX, mAccelY;  // kind 1 only
    };
    static constexpr u32 kMotionSizeA = 48;
    static constexpr u32 kMotionSizeB = 32;
    static_assert(sizeof(MotionState) <= kMotionSizeA && offsetof(MotionState, mAccelX) == kMotionSizeB);

    /// One selected list entry's generator, in the work block before the particle pools.
    struct Generator {
        Particle* mpActiveHead;
        Particle* mpActiveTail;
        Particle* mpFreeHead;
        Particle* mpFreeTail;
        u32 mCapacity;
        u16 mLiveNum;  // particles stepped in the last step
        u16 mRecordSize;
        u16 mState;    // GeneratorStepped, GeneratorDrawn, GeneratorFinished
        u8 mFlags;     // GeneratorParity, GeneratorSequencePerStep, GeneratorHold
        u8 mSchedule;  // 0-5
        u16 mSeed;
        u32 mCursor;
        u32 mEmittedNum;
        u32 mEmitStepNum;
        u16 mCountdown;
        u16 mPeriodsLeft;
        f32 mPeriodAcc, mPauseAcc;
        u32 mSpriteFlags[3];
        const EmitterBlock* mpEmitter;
        const SpriteBlock* mpSprite;
        const FadeBlock* mpFade;
        const MotionBlock* mpMotion;
        u8 mEmitterKind, mSpriteKind, mFadeKind, mMotionKind;
        u16 mListIndex;
        u16 mFadeOffset;    // in the particle record; 0 = none
        u16 mMotionOffset;  // likewise
        u16 mStartDelay;
        const rEffect2D::Effect2DRefs* mpRefs;
        f32 mX, mY;
        f32 mDepth;

        FadeState* fadeOf(Particle* p) const {
            return mFadeOffset ? reinterpret_cast<FadeState*>(reinterpret_cast<u8*>(p) + mFadeOffset)
                               : nullptr;
        }
        MotionState* motionOf(Particle* p) const {
            return mMotionOffset ? reinterpret_cast<MotionState*>(reinterpret_cast<u8*>(p) + mMotionOffset)
                                 : nullptr;
        }
    };
    enum GeneratorState : u16 { GeneratorStepped = 0x1, GeneratorDrawn = 0x2, GeneratorFinished = 0x8000 };
    enum GeneratorFlag : u8 { GeneratorParity = 0x1, GeneratorSequencePerStep = 0x2, GeneratorHold = 0x4 };

    /// The blocks of one list entry; a block is absent (null) when its word is below 256 or it does not lie
    /// wholly inside the data.
    struct EntryBlocks {
        const EmitterBlock* mpEmitter = nullptr;
        const SpriteBlock* mpSprite = nullptr;
        const FadeBlock* mpFade = nullptr;
        const MotionBlock* mpMotion = nullptr;
        u8 mKind[4] = {};
    };

    uEffect2D();
    ~uEffect2D() override;

    void registerProperties(ZePropertyList& list) override;
    void move() override;
    void move3() override;
    void draw(cTrans* context) override;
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
    /// Binds generator `g` to list entry `entry`; false when the entry's textures or animation did not load.
    bool setupGenerator(Generator& g, u32 entry);
    void seedGenerator(Generator& g);
    EntryBlocks getEntryBlocks(u32 entry) const;
    Generator* getGenerator(u32 i) const {
        return i < mGeneratorNum ? reinterpret_cast<Generator*>(mpWork) + i : nullptr;
    }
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
    u32 getGeneratorNum() const { return mGeneratorNum; }
    u32 getGeneratorMoveNum() const { return mGeneratorMoveNum; }
    u32 getGeneratorBuffSize() const { return mGeneratorBuffSize; }
    u32 getRTBaseMapColor() const { return mRTBaseMapColor; }
    u32 getRTMaskMapAlpha() const { return mRTMaskMapAlpha; }
    void setRTMaskMapAlpha(u32 alpha) { mRTMaskMapAlpha = alpha; }
    void setActiveCursor(u32* cursor) { mpActiveCursor = cursor; }
    /// The next entries of the effect system's integer and float random tables on the active cursor.
    u32 randomWord();
    f32 randomRate();

private:
    void setControl(u32 bit, bool on) { mControl = on ? mControl | bit : mControl & ~bit; }
    static void setMaskBit(u32& mask, bool on, u32 index);
    void freeGenerators();
    void setupRenderMode();
    /// The pooled texture the height map is drawn into, the size of render target 1, when that exists.
    void takeTempTexture();
    void releaseTempTexture();
    /// The three maps of render-target mode, each in its own sub-scene.
    void drawRenderTargets(cTrans* context);
    /// The entry has an emitter block sharing a bit with both masks.
    bool isSelected(u32 entry) const;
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
    cTrans::Texture* mpTempTexture = nullptr;
};

/// Particle count and record size of list entry `entry`; false unless its sprite block exists with kind 0.
bool e2dEntryLayout(const uEffect2D& unit, u32 entry, u32& count, u32& size);
/// Clears `g` and threads the `count` records of `recordSize` bytes at `pool` into its free list.
void e2dInitPool(uEffect2D::Generator& g, u8* pool, u32 recordSize, u32 count);
void e2dResetGenerator(uEffect2D::Generator& g);
/// The free list's head moved to the end of the active list and cleared; null when none is free.
uEffect2D::Particle* e2dAllocParticle(uEffect2D::Generator& g);
/// One step: emission, then every active particle; false once nothing is left to emit or step.
bool e2dStepGenerator(uEffect2D::Generator& g, uEffect2D& unit);
#endif
