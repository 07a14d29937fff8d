#pragma once
// The variable-frame-rate effect unit: plays one effect list at the list's own step rate, one generator with
// a fixed particle pool per used entry, all in one work block; whole steps run each frame and the leftover
// fraction is kept for drawing between the last two states.
#if ZE_DX10
#include "ZeOffset.h"
#include "rEffectList.h"
#include "uCoord.h"

#include <cstring>

struct EffectPrimVertex;
struct ZePlane;
class ZeRandom;
class cModelData;
class cTrans;
class rEffectStrip;
class sEffectVFR;
class uLight;

class uEffectVFR : public uCoord {
    ZE_CLASS(uEffectVFR, uCoord)
public:
    enum ModeFlag : u32 {
        ModeFirstUpdate = 0x1,
        ModeSleep = 0x2,
        ModeScheduler = 0x4,
        ModeEvent = 0x8,
        ModeRestart = 0x10,
        ModeEndRequest = 0x20,
        ModeChainReset = 0x40,
        ModeSyncUpdate = 0x80,
        ModeTimerControl = 0x100,
        ModeUGInvalid = 0x200,
        ModeDecrease = 0x400,
        ModeHost = 0x1000,
        ModeChildBirth = 0x2000,
        ModeChildFirstStep = 0x4000,
        ModeGeneratorRefused = 0x1000000,
        ModeNoMemory = 0x2000000,
        ModeNothingToRun = 0x4000000,
        ModeResourceMissing = 0x8000000,
        ModeFailureMask = 0xF000000,
    };
    enum UnitStateFlag : u8 { UnitSetUp = 0x1, UnitModelParent = 0x2, UnitInterpolating = 0x4 };
    /// `Generator::mGenFlags` bits.
    enum GenFlag : u16 {
        GenRunning = 0x1,
        GenDrawable = 0x2,
        GenRawTripleA = 0x10,
        GenRandomWord = 0x20,
        GenAnimatedShape = 0x40,
        GenRawTripleB = 0x80,
        GenRawTripleD = 0x100,
        GenDrawnMask = 0x1F0,
        GenFinishing = 0x8000,
    };
    /// `Generator::mDrawFlags` bits.
    enum DrawFlag : u32 {
        DrawPassMask = 0xFF,
        DrawHookShift = 8,
        DrawHookMask = 0xF00,
        DrawDirSlot = 0x1000,
        DrawDirPair = 0x2000,
        DrawCarried = 0x4000,
        DrawBaseMatrix = 0x8000,
        DrawScaleAfterRotation = 0x10000,
        DrawNumberByStep = 0x20000,
        DrawHold = 0x40000,
        DrawWorldSizeScale = 0x80000,
        DrawHalveSkip = 0x100000,
        DrawHalveOdd = 0x200000,
        DrawEmitStateShift = 24,
        DrawEmitStateMask = 0xF000000,
        DrawMotionStateShift = 28,
        DrawMotionStateMask = 0xF0000000,
    };
    /// Emission states (`mDrawFlags` bits 24-27).
    enum EmitState : u32 { EmitStart, EmitDelay, EmitCycle, EmitEmitting, EmitPausing, EmitFinished };
    /// `Generator::mPrimFlags` bits set at set-up.
    enum PrimFlag : u32 {
        PrimBlendAdd = 0x1,
        PrimOption20 = 0x2,
        PrimOption80 = 0x8,
        PrimBlendFade = 0x20,
        PrimTypeWord = 0x80,
        PrimOption4 = 0x100,
        PrimBlendDefault = 0x200,
        PrimBlend800 = 0x400,
        PrimBlend400 = 0x800,
        PrimOption1000 = 0x1000,
    };
    /// Particle flag word bits the set-up puts into `Generator::mParticleFlags`.
    enum ParticleFlag : u32 {
        ParticleDirValid = 0x80,
        ParticleFadeCurve = 0x400,  // the fade curve is evaluated every step
        ParticleWorldDir = 0x100,
        ParticleAxis = 0x10000,        // path and axis motion also take the direction from the way
        ParticleLocalFrame = 0x20000,  // orientations build their local part only
        ParticleTurnAngles = 0x40000,  // start angles turned towards the emission direction
    };
    static constexpr u32 kGeneratorTypeNum = 17;
    static constexpr u8 kUnitGeneratorType = 17;
    static constexpr u8 kNoAxis = 6;
    static constexpr f32 kBoundingRadius = 100.0f;

    // Fixed extents of the entry blocks: a block counts as absent unless these bytes lie inside the list's
    // data; the later fields are read through checked reads.
    static constexpr u32 kCommonSize = 0x150;
    static constexpr u32 kTypeHeadSize = 0x38;
    static constexpr u32 kEnvelopeSize = 0x10;
    static constexpr u32 kMotionSize = 0x80;
    static constexpr u32 kCollisionSize = 0x30;

    /// A key track of an entry block: its header word and keys that lie inside the data; absent without keys.
    struct Track {
        u32 mHeader = 0;
        const u8* mpKeys = nullptr;

        explicit operator bool() const { return mpKeys != nullptr; }
        u32 count() const { return mHeader & 0xFF; }
        u32 source() const { return (mHeader >> 24) & 7; }
        u32 interpolation() const { return (mHeader >> 27) & 7; }
        bool isLoop() const { return (mHeader >> 30) & 1; }
        bool isBirthOnly() const { return (mHeader >> 31) != 0; }
    };

    /// The pool record's header with the size and position slots every particle has; the type's fields and
    /// the optional blocks follow it.
    struct alignas(16) Particle {
        Particle* mpPrev;
        Particle* mpNext;
        u16 mIndex;  // place in the pool, kept when reused
        u8 mAlive;
        u8 mState;  // current state slot; the previous one is mState ^ 1
        u32 mAge;
        u32 mBirthNo;
        u32 mFlags;
        f32 mSize[2];
        ZeVector4 mPos[2];
    };
    static_assert(sizeof(Particle) == 80);
    /// A child's motion block follows its particle record in the child's extra block.
    static constexpr u32 kHostParticleOfs = sizeof(Particle);

    /// The particle's emission point and the choice a sample of the bound point set made for it.
    struct EmitRecord {
        ZeVector3 mPoint;
        u32 mList;
        u32 mIndex;  // point, span or triangle
        f32 mU;      // fraction along the span, or the first barycentric weight
        f32 mV;
    };
    static_assert(sizeof(EmitRecord) == 32);

    /// The head of a particle's motion block.
    struct Motion {
        u8 mCollideFlags;  // bits 0-1 motion state, bit 2 radius growing
        u8 mBounceNum;
        u16 mCollideWait;
        f32 mMotionValue;
        f32 mCollideRadius;
        f32 mBounce;
    };
    static_assert(sizeof(Motion) == 16);
    /// The part of the motion block that modes 1 to 6 share after the header.
    struct MotionPart : Motion {
        f32 mSpeed;  // modes 3, 4 and 6: the distance added per step
        f32 mAccel;  // mode 1 acceleration, mode 2 velocity factor, modes 3-6 speed change per step
        f32 mGravity;
        f32 mFallSpeed;
        u32 mDirRandom[3];  // the angle track's random values
        f32 mSpeedRandom;
        f32 mFallRandom;
        u16 mMotionFlags;
        u16 mMotionInt;  // release countdown of modes 3-6
        f32 mDistance[2];
    };
    static_assert(sizeof(MotionPart) == 0x40);
    /// Modes 1 and 2 (mode 2 has no acceleration vector).
    struct MotionFree : MotionPart {
        ZeVector3 mVelocity;
        ZeVector3 mAccelVec;
    };
    struct MotionPath : MotionPart {
        EmitRecord mEmitRecord;
        ZeVector3 mAngle;
        f32 mPathParam[2];
    };
    struct MotionTrail : MotionPart {
        ZeVector3 mEmitPoint;
        ZeVector3 mAngle;
    };
    struct MotionOffset : MotionPart {
        EmitRecord mEmitRecord;
        ZeVector3 mAngle;
        f32 mOffsetRandom[3];
    };
    struct MotionAxis : MotionPart {
        EmitRecord mEmitRecord;
        ZeVector3 mAngle;
    };
    /// `MotionPart::mMotionFlags` bits.
    enum MotionFlag : u16 {
        MotionOnWay = 0x1,
        MotionTurned = 0x2,
        MotionDirTrack = 0x10,
        MotionDirRanged = 0x20,
        MotionSpeedTrack = 0x40,
        MotionFallTrack = 0x80,
        MotionCarriedOnce = 0x100,
        MotionCarriedAlways = 0x200,
    };

    /// The fade envelope of envelope modes 1 and 2 (a fade curve's factor and random value in modes 3 and 4).
    struct FadeEnvelope {
        u16 mFadeIn;
        u16 mHold;
        u16 mFadeOut;
        u16 mCount;
        u16 mSustainCount;
        u8 mPhase;  // 0 fading in, 1 holding, 2 fading out, 3 ended
        u8 mSustain;
        f32 mFade;
    };
    static_assert(sizeof(FadeEnvelope) == 16);
    struct FadeCurve {
        f32 mFade;
        f32 mFadeRandom;
    };

    /// A texture pattern's state in a particle.
    struct PatternRecord {
        u16 mFlags;
        u16 mNumber;
        u16 mCellNum;
        u16 mLastCell;
        f32 mPosition;
        f32 mSpeed;
    };
    static_assert(sizeof(PatternRecord) == 16);

    /// A trail particle (type 15); its history lies in the type-dependent block.
    struct TrailParticle : Particle {
        ZeVector3 mEdge[2][2];  // per state: edge A, edge B
        ZeVector3 mRotation[2];
        ZeVector4 mDraw[2];  // intensity, width, unused, pattern position
        u32 mColor[2][2];    // per state: first, second
        PatternRecord mPattern;
        u32 mKey[2];
        u32 mHistoryNum;
        u32 mStoredColor[2];
        f32 mColorRandom[2];
        f32 mIntensity;
        f32 mIntensityRandom;
        f32 mSizeDelta;
        f32 mPatternRandom;
        f32 mWidthDelta;
        f32 mRotationDelta[3];
    };
    /// A light particle (type 10): it owns a light unit that follows it.
    struct LightParticle : Particle {
        u32 mColor[2];
        f32 mIntensity[2];
        f32 mReachA[2];
        f32 mReachB[2];
        uintptr_t mIdentity;  // the particle itself: the light's first claim word
        u32 mTimer;           // the effect system's frame counter at birth: the second claim word
        u32 mLight;           // the light unit's handle in the effect light record; 0 none
        f32 mSizeDelta;
        u32 mStoredColor;
        f32 mColorRandom;
        f32 mIntensityValue;
        f32 mIntensityRandom;
        f32 mReachAValue;
        f32 mReachBValue;
        f32 mReachADelta;
        f32 mReachBDelta;
    };

    /// A light particle's spot record in its type-dependent block (spot lights only).
    struct SpotRecord {
        ZeVector3 mDir[2];
        ZeVector3 mAngle[2];
        f32 mAngleDelta[3];  // or the angle track's random values
        f32 mConeA[2];       // degrees
        f32 mConeB[2];
        f32 mConeADelta;
        f32 mConeBDelta;
    };
    /// A polygon particle (type 2): a lit quad turned by its own rows.
    struct PolygonParticle : Particle {
        ZeVector3 mRotation[2];
        ZeVector4 mDraw[2];  // intensity, width, height, pattern position
        u32 mColor[2];
        ZeVector3 mOrient[2][3];  // per state: the three rotation rows
        PatternRecord mPattern;
        u32 mKey[2];
        u32 mStoredColor;
        f32 mColorRandom;
        f32 mIntensity;
        f32 mIntensityRandom;
        f32 mSizeDelta;
        f32 mPatternRandom;
        f32 mWidthDelta;  // or the width track's random value
        f32 mHeightDelta;
        f32 mRotationDelta[3];  // or the rotation track's random values
        u8 mFacing;
        u8 mFacingSecondary;
    };
    /// A model particle (type 5): one primitive of the generator's model.
    struct ModelParticle : Particle {
        ZeVector3 mRotation[2];
        ZeVector3 mScale[2];
        u32 mColor[2];
        f32 mDrawIntensity[2];
        ZeVector3 mOrient[2][3];
        f32 mScrollU[2];
        f32 mScrollV[2];
        u32 mKey[2];
        u32 mStoredColor;
        f32 mColorRandom;
        f32 mIntensity;
        f32 mIntensityRandom;
        f32 mFrame;
        f32 mFrameSpeed;  // or the frame track's random value
        f32 mSizeDelta;
        f32 mRotationDelta[3];
        f32 mScaleDelta[3];
        /// Bits of `mFrameWord` above the primitive index.
        enum FrameBit : u32 {
            FrameScrollU = 1u << 28,
            FrameScrollV = 1u << 29,
            FrameNegativeU = 1u << 30,  // the U speed is negative
            FrameNegativeV = 1u << 31,
        };
        u32 mFrameWord;     // bits 0-27 primitive index; 28, 29 U, V scroll on; 30, 31 U, V speed negative
        f32 mScrollSpeedU;  // or the U track's random value
        f32 mScrollSpeedV;
    };
    /// A shape particle (type 6): one of the procedural shapes with four shape values.
    struct ShapeParticle : Particle {
        ZeVector3 mRotation[2];
        ZeVector3 mScale[2];
        ZeVector4 mValues[2];  // A, B, C, D per state
        u32 mColor[2][2];      // per state: first, second
        f32 mPatternPos[2];
        f32 mDrawIntensity[2];
        ZeVector3 mOrient[2][3];
        u32 mKey[2];
        PatternRecord mPattern;
        u32 mStoredColor[2];
        f32 mColorRandom[2];
        f32 mIntensity;
        f32 mIntensityRandom;
        f32 mSizeDelta;
        f32 mPatternRandom;
        f32 mRotationDelta[3];
        f32 mScaleDelta[3];
        f32 mValueDelta[4];  // or the value tracks' random values
    };
    /// A screen rectangle particle (type 7); its hook words lie in the type-dependent block.
    struct ScreenRectParticle : Particle {
        ZeVector3 mLocalDir[2];
        ZeVector3 mWorldDir[2];
        f32 mFade[2];
        f32 mDrawIntensity[2];
        u32 mKey[2];
        f32 mIntensity;
        f32 mIntensityRandom;
        f32 mSizeDelta;
        f32 mDirRandom[3];  // the direction track's random values
    };
    /// A custom particle (type 16) as `uEffectVFR` makes it: `mSize` holds the size x particle scale.
    struct CustomParticle : Particle {
        f32 mPatternPos[2];
        u32 mColor[2];
        f32 mDrawIntensity[2];
        u32 mKey[2];
        PatternRecord mPattern;
        u32 mStoredColor;
        f32 mColorRandom;
        f32 mIntensity;
        f32 mIntensityRandom;
        f32 mSizeValue;  // unscaled
        f32 mSizeDelta;  // or the size track's random value
        f32 mPatternRandom;
    };

    /// A sprite particle (type 0).
    struct SpriteParticle : Particle {
        f32 mPatternPos[2];
        u32 mColor[2];       // faded, per state
        ZeVector4 mDraw[2];  // intensity, scaled size, angle, fourth value
        PatternRecord mPattern;
        u32 mKey[2];
        u32 mStoredColor;
        f32 mColorRandom;
        f32 mIntensity;
        f32 mIntensityRandom;
        f32 mSizeDelta;  // or the size track's random value
        f32 mPatternRandom;
        f32 mAngleSpeed;  // or the angle track's random value
        f32 mFourthDelta;
    };
    /// A GPU particle (type 8).
    struct GpuParticle : Particle {
        f32 mPatternPos[2];
        u32 mColor[2];
        f32 mScaledSize[2];
        f32 mDrawIntensity[2];
        PatternRecord mPattern;
        u32 mStoredColor;
        f32 mColorRandom;
        f32 mIntensity;
        f32 mIntensityRandom;
        f32 mSizeDelta;
        f32 mPatternRandom;
    };
    /// A radial blur particle (type 9): its claim on the effect system's blur slot.
    struct BlurParticle : Particle {
        uintptr_t mIdentity;  // the particle itself: the first claim word
        u32 mTimer;           // the effect system's frame counter at birth: the second claim word
        f32 mStrength[2];
    };
    /// A value particle (type 11): one growing scalar.
    struct ValueParticle : Particle {
        f32 mValue[2];  // value x particle scale, per state
        f32 mCurrent;
        f32 mDelta;
        f32 mMax;
    };
    /// Ribbon and path ribbon particles (types 1, 12).
    struct RibbonParticle : Particle {
        ZeVector4 mDraw[2];  // intensity, first and second width x size x particle scale, pattern position
        u32 mColor[2][2];    // per state: first, second
        PatternRecord mPattern;
        u32 mKey[2];
        u32 mStoredColor[2];
        f32 mColorRandom[2];
        f32 mIntensity;
        f32 mIntensityRandom;
        f32 mWidth[2];       // first, second
        f32 mWidthDelta[2];  // or their tracks' random values
        f32 mSizeDelta;
        f32 mPatternRandom;
    };
    /// Line strip and path line strip particles (types 3, 13).
    struct LineStripParticle : Particle {
        u32 mColor[2][2];
        f32 mPatternPos[2];
        f32 mDrawIntensity[2];
        PatternRecord mPattern;
        u32 mKey[2];
        u32 mStoredColor[2];
        f32 mColorRandom[2];
        f32 mIntensity;
        f32 mIntensityRandom;
        f32 mSizeDelta;
        f32 mPatternRandom;
    };
    /// Line and path line particles (types 4, 14): no pattern.
    struct LineParticle : Particle {
        u32 mColor[2][2];
        f32 mDrawIntensity[2];
        u32 mKey[2];
        u32 mStoredColor[2];
        f32 mColorRandom[2];
        f32 mIntensity;
        f32 mIntensityRandom;
        f32 mSizeDelta;
    };

    /// A chain of nodes pulled by one or two forces and held together by springs; the velocities and the
    /// position tables (K cells of 16 bytes each) follow the 128-byte head.
    struct Shape {
        enum Flag : u16 {
            FlagGenerator = 0x01,
            FlagTwoForces = 0x02,
            FlagSpacingDelta = 0x04,
            FlagSpacingTrack = 0x08,
            FlagForceTrack = 0x10,
            FlagForce2Track = 0x20,
        };
        f32 mSpacing;
        f32 mSpacingDelta;  // or the spacing track's random parameter
        f32 mLength;
        f32 mStrength;
        f32 mDamping;
        f32 mStiffness;
        f32 mBlend;
        u16 mShapeFlags;
        u16 mNodeNum;
        f32 mSpacingTime;
        f32 mForceTime[2];
        f32 mForceRandom[2][3];
        f32 mForce[3];          // the first force as last turned or scaled
        f32 mForceLocal[2][3];  // both forces before turning
        f32 mWind;
        f32 mPad0;
        f32 mRoot[3];
        f32 mPad1;

        ZeVector3* velocities() { return reinterpret_cast<ZeVector3*>(this + 1); }
        /// Position table 0 (table 1 of the record) or 1.
        ZeVector3* positions(u32 table) { return velocities() + size_t(mNodeNum) * (1 + table); }
    };
    static_assert(sizeof(Shape) == 128);

    /// Motion states (`Motion::mCollideFlags` bits 0-1).
    enum MotionState : u8 { MotionStopped, MotionColliding, MotionFlying, MotionEnded };
    static constexpr u8 kMotionGrowing = 0x4;

    /// A path particle's point record in the generator's side block, at the particle's `mIndex`.
    struct PathRecord {
        u8 mSubMode;
        u8 mPointNum;
        u8* mpPoints;  // the particle's point area in the side block
    };
    static_assert(sizeof(PathRecord) == 16);

    /// One used entry of the list: its blocks, pool, emission schedule and placement.
    struct Generator {
        Particle* mpActiveHead;
        Particle* mpActiveTail;
        Particle* mpFreeHead;
        Particle* mpFreeTail;
        u16 mParticleMax;
        u16 mParticleNum;  // visited in the last step
        u16 mParticleSize;
        u16 mGenFlags;
        u32 mDrawFlags;
        u8 mPrimKind;
        u8 mDrawType;
        u16 mSeed;
        u32 mRandomIndex;
        u32 mFrame;  // the generator clock (time source 1)
        u32 mEmitCount;
        u32 mStepCount;
        f32 mRandomScalar;
        ZeVector3 mTripleA;  // the constant scale without a scale track
        f32 mParticleScale;  // particle size scale
        ZeVector3 mScale;    // generator scale
        ZeVector3 mWorldScale;
        u16 mEmitCounter;
        u16 mEmitRepeat;  // cycles still to run; 0 endless
        f32 mIntervalRamp;
        f32 mPauseRamp;
        ZeMatrix mMatrix;
        ZeByteSpan mCommon;  // the entry's blocks; empty when absent
        ZeByteSpan mTypeParam;
        ZeByteSpan mEmitParam;
        ZeByteSpan mMotionParam;
        u8 mSpawnMode;
        u8 mType;
        u8 mEmitMode;
        u8 mMotionMode;
        u16 mEntryNo;
        u16 mTypeOfs;
        u16 mRotOfs;
        u16 mEmitOfs;
        u16 mMotionOfs;
        u16 mWait;
        const rEffectList::EffectListRefs* mpEntryRes;
        u32 mPrimFlags;
        ZeVector3 mWorldDir[2];  // current slot by mDrawFlags bit 12
        ZeVector3 mLocalDir;
        u32 mRecordSize;
        ZeVector3 mForce;
        ZeVector3 mTripleB;
        u32 mRandomWord;
        ZeVector3 mTripleD;
        u32 mParticleFlags;
        ZeMatrix mLocalMatrix;
        ZeMatrix mBaseMatrix;
        ZeVector3 mTripleC;
        ZeVector3 mMotionVec;
        ZeVector3 mMotionTriple;
        f32 mMotionScale;
        ZeVector3 mPrevPos;
        ZeVector3 mPosDelta;
        ZeByteSpan mCollision;  // the motion block's collision block; empty when none
        void* mpGpuBuffer;      // the GPU particle list of type 8
        u8* mpSideBlock;        // from allocWork
        u8* mpMotionRecord;
        u32 mMotionRecordSize;
        u8* mpPathTable;

        u32 getEmitState() const { return (mDrawFlags & DrawEmitStateMask) >> DrawEmitStateShift; }
        void setEmitState(u32 state) {
            mDrawFlags = (mDrawFlags & ~u32(DrawEmitStateMask)) | (state << DrawEmitStateShift);
        }
        u32 getMotionRecordState() const { return mDrawFlags >> DrawMotionStateShift; }
        void setMotionRecordState(u32 state) {
            mDrawFlags = (mDrawFlags & ~u32(DrawMotionStateMask)) | (state << DrawMotionStateShift);
        }
        ZeVector3 getPos() const { return mMatrix.translation(); }
    };

    /// A host's per-entry overrides for the children.
    struct ChildUnitGenerator {
        enum Flag : u32 {
            FlagPass = 0x1,
            FlagSeed = 0x2,
            FlagTripleC = 0x4,
            FlagMotionTriple = 0x8,
            FlagMotionScale = 0x10,
            FlagHook = 0x20,
        };
        u32 mFlags = 0;
        u16 mEntryNo = 0;
        u16 mPassHook = 0;  // low byte draw-pass mask, bits 8-11 hook code
        s32 mSeed = -1;
        f32 mMotionScale = 1.0f;
        ZeVector3 mTripleC = {1.0f, 1.0f, 1.0f};
        ZeVector3 mMotionTriple = {1.0f, 1.0f, 1.0f};
    };

    uEffectVFR();
    ~uEffectVFR() override;

    void registerProperties(ZePropertyList& list) override;
    void move() override;
    void move3() override;
    /// Centre "mPos", radius 100.
    bool getBoundingSphere(ZeSphere& sphere) const override;
    /// The list's path after its last backslash; the class name without a list.
    const char* getUnitName() const override;
    void updateWorldMatrix() override;
    /// Generator `jointNo`'s matrix while it is a generator number; the unit's world matrix otherwise.
    const ZeMatrix* getWorldMatrix(s32 jointNo) const override;

    virtual void setParent(cUnit* parent);
    virtual bool isSleepMode() const { return (mModeFlags & ModeSleep) != 0; }
    virtual void setSleepMode(bool on) { setMode(ModeSleep, on); }
    virtual bool isRestartFlag() const { return (mModeFlags & ModeRestart) != 0; }
    virtual void setRestartFlag(bool on) { setMode(ModeRestart, on); }
    /// `size` bytes, 32-byte aligned, from the "Unit" heap; null when it refuses.
    virtual void* allocWork(u64 size);
    virtual void freeWork(void* block);
    /// A new unit through the effect system's factory; null when none can be made.
    virtual uEffectVFR* createChild();
    virtual void updateStepRate();
    virtual bool isParentUsable() { return true; }
    virtual void updateHostForce();
    virtual void updateForce();
    virtual void onHostStep() {}
    virtual void onStep() {}
    virtual void onFollowGenerator(Generator&) {}
    virtual void updateGenerator(Generator& g);
    /// The strip set-up of a strip mode without a routine of its own: the points at the particle.
    virtual void setupStripCustom(Generator& g, Particle& p, u32 n, u8 mode);
    /// The strip step of a mode without its own: the position history.
    virtual void updateStripCustom(Generator& g, Particle& p, u32 n, u8 mode);
    /// The emission direction at local point `pos` by the common block's direction mode; false when the
    /// mode gives none.
    virtual bool getEmitDir(const Generator& g, const ZeVector3& pos, ZeVector3& dir);
    /// Adds the generator's force times the particle's motion value when its motion block asks for it.
    virtual u32 applyForce(const Generator& g, const Motion& motion, ZeVector3& pos);
    virtual s32 onCollisionBounce(const ZeByteSpan&, const ZeVector3&, u32) { return 0; }
    virtual s32 onCollisionStop(const ZeByteSpan&, const ZeVector3&, u32) { return 0; }
    virtual u32 getBounceMaterial(const ZeVector3&) { return mMaterialBits; }
    virtual u32 getStopMaterial(const ZeVector3&) { return mMaterialBits; }
    virtual void onParticleHook(Generator&, u32*, u32, f32*, ZeVector4*) {}
    /// A textured, coloured, sized point.
    virtual void customBirth(Generator& g, Particle& p, f32 fade);
    virtual void customUpdate(Generator& g, Particle& p);
    /// Every particle re-placed without a direction.
    virtual void customFollow(Generator& g);
    virtual void afterStepsCustom(Generator&) {}
    virtual void sleepCustom(Generator&) {}
    /// Each visible generator through the routine of its draw code.
    void draw(cTrans* context) override;
    virtual void drawCustom(cTrans*, Generator&) {}
    virtual void drawCustomLerp(cTrans*, Generator&) {}
    virtual u32 getCustomBlockSize(const ZeByteSpan&) { return 0; }
    virtual u32 getCustomDrawSize(const ZeByteSpan&) { return 0; }

    /// Releases the work, binds `list` (a reference of its own) and sets up at once unless SchedulerMode is
    /// on; without a list marks nothing to run.
    void setEffectList(rEffectList* list);
    rEffectList* getEffectList() const { return mpEffectList; }
    /// Builds the work block from the list; false with the cause in `mModeFlags` bits 24-27.
    bool setup();
    void releaseWork();
    bool setupGenerator(u32 row, u32 entry);
    void initGenerator(u32 row);
    /// The draw pass and hook, the primitive and particle flags and the draw type from the generator's type
    /// block.
    static void initGeneratorType(Generator& g, u32 pass, u32 hook);
    bool setupHost();
    /// Ends the unit now: asleep in SchedulerMode (false), else killed (true).
    bool end();
    /// A child's host is created or alive, set up with the same stamp and has generators.
    bool isHostValid() const;
    void finish();
    void restart();
    void clear();
    void keepHoldOff();
    /// Runs "mEndType": 0 Finish, 2 KeepHoldOff; true for 1 (the caller ends the unit).
    bool endByType();
    /// The entry's common block meets the group and material masks.
    bool matchEntry(u32 entry) const;
    /// Pool count and record size of an entry; false without a type block or with a type above 16.
    bool measureEntry(u32 entry, u32& count, u32& size);
    /// Side memory, motion record and draw scratch of a set-up generator; false when it is refused.
    bool finishGenerator(Generator& g);

    // Transform.
    void setDir(const ZeVector3& dir);
    void setAxisType(u32 type);
    void attachTo(const ZeQuaternion& rotation, cUnit* parent, const ZeVector3& offset, s32 jointNo,
                  u32 order);
    void placeAt(const ZeQuaternion& rotation, const ZeVector3& pos, u32 order);
    void placeByMatrix(const ZeMatrix& matrix, u32 order);
    void startAttached(u32 order, s32 jointNo, const ZeVector3& offset, rEffectList* list, u32 groupBits,
                       u32 materialBits, const ZeQuaternion& rotation, cUnit* parent);
    void startAt(u32 order, const ZeVector3& pos, rEffectList* list, u32 groupBits, u32 materialBits,
                 const ZeQuaternion& rotation);
    void startByMatrix(u32 order, rEffectList* list, u32 groupBits, u32 materialBits, const ZeMatrix& matrix);
    void startAttachedDir(u32 order, s32 jointNo, const ZeVector3& offset, rEffectList* list, u32 groupBits,
                          u32 materialBits, const ZeVector3& dir, cUnit* parent, u32 axisType);
    void startAtDir(u32 order, const ZeVector3& pos, rEffectList* list, u32 groupBits, u32 materialBits,
                    const ZeVector3& dir, u32 axisType);

    // Random draws on the active cursor.
    /// The next float of the effect system's table, in [0, 1).
    f32 random();
    u32 randomWord();
    /// base + fraction x spread.
    f32 randomRange(f32 base, f32 spread) { return base + random() * spread; }
    /// base + word mod (spread + 1), or base when the spread is 0; the cursor moves either way.
    u32 randomRangeInt(u32 base, u32 spread);
    u32* getRandomIndexPtr() const { return mpRandomIndex; }
    void useRandomIndex(u32* cursor) { mpRandomIndex = cursor; }
    u32 getRandomIndex() const { return mRandomIndex; }
    void setRandomIndex(u32 value) { mRandomIndex = value; }

    // Modes and properties. The setters are the ones the emitter uses too.
    u32 getModeFlags() const { return mModeFlags; }
    bool isSchedulerMode() const { return (mModeFlags & ModeScheduler) != 0; }
    void setSchedulerMode(bool on) { setMode(ModeScheduler, on); }
    bool isEventMode() const { return (mModeFlags & ModeEvent) != 0; }
    /// Also points the unit's integer draws at the effect system's event generator, or back at the shared
    /// one.
    void setEventMode(bool on);
    bool isTimerControlMode() const { return (mModeFlags & ModeTimerControl) != 0; }
    void setTimerControlMode(bool on) { setMode(ModeTimerControl, on); }
    bool isSyncUpdateMode() const { return (mModeFlags & ModeSyncUpdate) != 0; }
    void setSyncUpdateMode(bool on) { setMode(ModeSyncUpdate, on); }
    bool isUGInvalidMode() const { return (mModeFlags & ModeUGInvalid) != 0; }
    void setUGInvalidMode(bool on) { setMode(ModeUGInvalid, on); }
    bool isDecreaseMode() const { return (mModeFlags & ModeDecrease) != 0; }
    void setDecreaseMode(bool on) { setMode(ModeDecrease, on); }
    bool isChainResetFlag() const { return (mModeFlags & ModeChainReset) != 0; }
    void setChainResetFlag(bool on) { setMode(ModeChainReset, on); }
    bool isHost() const { return (mModeFlags & ModeHost) != 0; }
    f32 getDeltaTimeCoef() const { return mDeltaTimeCoef; }
    void setDeltaTimeCoef(f32 coef) { mDeltaTimeCoef = coef; }
    f32 getBaseFps() const { return mBaseFps; }
    f32 getStepRate() const { return mStepRate; }
    f32 getTimeInterpolationRate() const { return mTimeInterpolationRate; }
    f32 getTimeRestorationRate() const { return mTimeRestorationRate; }
    void setTimeRestorationRate(f32 rate) { mTimeRestorationRate = rate; }
    u32 getAxisType() const { return mAxisType; }
    u32 getRelationType() const { return mRelationType; }
    void setRelationType(u32 type) { mRelationType = u8(type); }
    u32 getEndType() const { return mEndType; }
    void setEndType(u32 type) { mEndType = u8(type); }
    u32 getTimer() const { return mTimer; }
    /// Taken only in TimerControlMode.
    void setTimer(u32 timer);
    f32 getParticleScale() const { return mParticleScale; }
    void setParticleScale(f32 scale) { mParticleScale = scale; }
    f32 getEffectScale() const { return mParticleScale; }
    /// "mParticleScale" and all three components of "mScale".
    void setEffectScale(f32 scale);
    const ZeVector3& getParticle3DScale() const { return mParticle3DScale; }
    void setParticle3DScale(const ZeVector3& scale) { mParticle3DScale = scale; }
    u32 getLoopFrame() const { return mLoopFrame; }
    void setLoopFrame(u32 frames);
    u32 getLifeFrame() const { return mLifeFrame; }
    /// A new value also reloads the life count.
    void setLifeFrame(u32 frames);
    u32 getWaitFrame() const { return mWaitFrame; }
    void setWaitFrame(u32 frames) { mWaitFrame = u16(frames); }
    u32 getChildLoopFrame() const { return mChildLoopFrame; }
    void setChildLoopFrame(u32 frames) { mChildLoopFrame = u16(frames); }
    u32 getChildLifeFrame() const { return mChildLifeFrame; }
    void setChildLifeFrame(u32 frames) { mChildLifeFrame = u16(frames); }
    u32 getChildWaitFrame() const { return mChildWaitFrame; }
    void setChildWaitFrame(u32 frames) { mChildWaitFrame = u16(frames); }
    const ZeVector3& getOfs() const { return mOfs; }
    void setOfs(const ZeVector3& ofs) { mOfs = ofs; }
    const ZeVector3& getDir() const { return mDir; }
    u32 getKillNo() const { return mKillNo; }
    void setKillNo(u32 no) { mKillNo = u16(no); }
    bool getGroup(u32 index) const { return index < 32 && ((mGroupBits >> index) & 1); }
    void setGroup(bool on, u32 index);
    bool getMaterial(u32 index) const { return index < 32 && ((mMaterialBits >> index) & 1); }
    void setMaterial(bool on, u32 index);
    u32 getGroupBits() const { return mGroupBits; }
    void setGroupBits(u32 bits) { mGroupBits = bits; }
    u32 getMaterialBits() const { return mMaterialBits; }
    void setMaterialBits(u32 bits) { mMaterialBits = bits; }
    u32 getGeneratorNum() const { return mGeneratorNum; }
    u32 getGeneratorMoveNum() const { return mGeneratorMoveNum; }
    u32 getChildUnitGeneratorNum() const { return mChildUnitGeneratorNum; }
    u32 getGeneratorBuffSize() const { return mGeneratorBuffSize; }
    u8 getUnitState() const { return mUnitState; }
    u32 getStepNum() const { return mStepNum; }
    u32 getLifeCount() const { return mLifeCount; }
    u32 getDrawWorkSize() const { return mDrawWorkSize; }
    const ZeMatrix& getRotTransMatrix() const { return mRotTransMatrix; }
    Generator* getGenerator(u32 row) const { return row < mGeneratorNum ? mpGenerator + row : nullptr; }
    ChildUnitGenerator* getChildUnitGenerator(u32 row) const;
    /// A child's own particle record; null in a host or a unit without a host.
    Particle* getChildParticle() const;
    uEffectVFR* getParentEffect() const { return mpParentEffect; }
    void setParentEffect(uEffectVFR* host) { mpParentEffect = host; }
    u32 getChildAliveNum() const { return mChildAliveNum; }
    u32 getChildBirthNo() const { return mChildBirthNo; }
    void setChildBirthNo(u32 no) { mChildBirthNo = no; }
    f32 getChildBirthFraction() const { return mChildBirthFraction; }
    void setChildBirthFraction(f32 fraction) { mChildBirthFraction = fraction; }
    /// A child's own particle was born: its first motion step is pending.
    void markChildBorn() { mModeFlags = (mModeFlags & ~u32(ModeChildBirth)) | ModeChildFirstStep; }
    void clearChildFirstStep() { mModeFlags &= ~u32(ModeChildFirstStep); }
    void setGeneratorMoveNum(u32 n) { mGeneratorMoveNum = u16(n); }
    /// A child's transform from its particle's position ("mPos") and direction: turned to the direction when
    /// it has an axis, times its host generator's matrix.
    void composeChildMatrix(const Generator& g, u32 flags, const ZeVector3& dir);

private:
    void setMode(u32 bit, bool on) { mModeFlags = on ? mModeFlags | bit : mModeFlags & ~bit; }
    /// Sleeps in SchedulerMode, else kills; the end request is cleared either way.
    void stopOrSleep();
    /// One update step of every running generator, or of the host's unit generator.
    void runSteps();
    void clearCounters();
    /// The matrix of the live parent (its own, or that of joint "mParentNo"); null without one.
    const ZeMatrix* getParentMatrix() const;
    bool isParentLive() const;
    /// "mQuat" and "mPos" from `mRotTransMatrix`.
    void takeRotTrans();
    /// The world matrix from `mRotTransMatrix` and "mScale".
    void composeWorldMatrix();
    void setCarriedFlags();
    void startCommon(rEffectList* list, u32 groupBits, u32 materialBits);

    // Property accessors of the narrow fields.
    bool getSchedulerModeBool() const { return isSchedulerMode(); }
    bool getEventModeBool() const { return isEventMode(); }
    bool getTimerControlModeBool() const { return isTimerControlMode(); }
    bool getSyncUpdateModeBool() const { return isSyncUpdateMode(); }
    bool getUGInvalidModeBool() const { return isUGInvalidMode(); }
    bool getDecreaseModeBool() const { return isDecreaseMode(); }
    bool getSleepModeBool() const { return isSleepMode(); }
    void setSleepModeBool(bool on) { setSleepMode(on); }
    bool getRestartFlagBool() const { return isRestartFlag(); }
    void setRestartFlagBool(bool on) { setRestartFlag(on); }
    bool getChainResetFlagBool() const { return isChainResetFlag(); }
    void setReadOnly(u32) {}
    u32 getGroupNum() const { return 32; }
    cUnit* getParentUnit() const { return getParent(); }
    void setParentUnit(cUnit* parent) { setParent(parent); }
    static void onFinish(ZeObject* owner, u32);
    static void onRestart(ZeObject* owner, u32);
    static void onClear(ZeObject* owner, u32);
    static void onKeepHoldOff(ZeObject* owner, u32);

    u32 mModeFlags = ModeFirstUpdate | ModeChildBirth;
    ZeRandom* mpRandom = nullptr;  // integer draws of the unit
    u32 mRandomIndex = 0;
    u32* mpRandomIndex = &mRandomIndex;  // the cursor in use
    f32 mBaseFps = 60.0f;
    f32 mStepRate = 1.0f;
    f32 mDeltaTimeCoef = 1.0f;
    f32 mTimeInterpolationRate = 1.0f;  // after a move: the fraction drawing interpolates with
    f32 mTimeRestorationRate = 0.1f;
    u32 mTimer = 0;  // steps
    f32 mParticleScale = 1.0f;
    u8 mAxisType = kNoAxis;
    u8 mUnitState = 0;
    u16 mStepNum = 0;
    u8 mRelationType = 0;
    u8 mEndType = 0;
    u16 mLifeCount = 0;
    u16 mLoopFrame = 1;
    u16 mLifeFrame = 0;
    u16 mWaitFrame = 0;
    u16 mKillNo = 0;
    u32 mDrawWorkSize = 0;
    ZeMatrix mRotTransMatrix = ZeMatrix::identity();
    ZeVector3 mOfs;
    ZeVector3 mDir;
    ZeVector3 mParticle3DScale = {1.0f, 1.0f, 1.0f};
    rEffectList* mpEffectList = nullptr;  // counted reference
    u32 mChildBirthNo = 0;
    u32 mGroupBits = 0xFFFFFFFF;
    u32 mMaterialBits = 0xFFFFFFFF;
    uEffectVFR* mpParentEffect = nullptr;  // the host of a child
    u32 mSetupStamp = 0;
    u16 mChildAliveNum = 0;
    u16 mChildLoopFrame = 1;
    u16 mChildLifeFrame = 0;
    u16 mChildWaitFrame = 0;
    u16 mGeneratorNum = 0;
    u16 mGeneratorMoveNum = 0;
    u16 mChildUnitGeneratorNum = 0;
    u32 mGeneratorBuffSize = 0;
    Generator* mpGenerator = nullptr;    // the work block
    u8* mpChildUnitGenerator = nullptr;  // host: the override records; child: its particle record
    f32 mChildBirthFraction = 0.0f;
};

/// A value of an entry block; 0 when it lies outside the data.
template <class T>
T vfrRead(const ZeByteSpan& block, u32 offset) {
    T value{};
    block.read(offset, value);
    return value;
}
/// The block a record word names, from its offset to the end of `data`; empty when the word names none or
/// the block's first `size` bytes leave the data.
ZeByteSpan vfrBlockOf(const ZeByteSpan& data, u32 word, u32 size);
/// The block at `offset` from the start of `block` (0 = none), with at least `size` bytes.
ZeByteSpan vfrSubBlock(const ZeByteSpan& block, u32 offset, u32 size);
/// Three floats of an entry block; 0 where they lie outside it.
inline ZeVector3 vfrVectorAt(const ZeByteSpan& block, u32 offset) {
    return {vfrRead<f32>(block, offset), vfrRead<f32>(block, offset + 4), vfrRead<f32>(block, offset + 8)};
}

// Small helpers of the generator files.
/// The highest channel intensity.
constexpr f32 kVfrIntensityMax = 127.0f;
inline ZeVector3 vfrComponentMul(const ZeVector3& a, const ZeVector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
/// `v` scaled to length 1; `v` itself when shorter than 2^-23.
inline ZeVector3 vfrUnitOrSelf(const ZeVector3& v) {
    const f32 len = length(v);
    return len < kZeEpsilon ? v : v * (1.0f / len);
}
inline void vfrSetRows(ZeVector3 (&rows)[3], const ZeMatrix& m) {
    for (u32 i = 0; i < 3; ++i)
        rows[i] = m.row(i);
}
/// A value, or three floats, stored at `at`.
template <class T>
void vfrPut(u8* at, T value) {
    std::memcpy(at, &value, sizeof(T));
}
inline void vfrPutVector(u8* at, const ZeVector3& v) {
    const f32 values[3] = {v.x, v.y, v.z};
    std::memcpy(at, values, sizeof(values));
}
/// Cell `i` of a table of 16-byte cells.
inline void vfrSetCell(u8* base, size_t i, const ZeVector3& v) { vfrPutVector(base + 16 * i, v); }
/// The block `offset` bytes into a particle record, and the generator's motion block of one.
template <class T>
T& vfrBlockAt(uEffectVFR::Particle& p, u32 offset) {
    return *reinterpret_cast<T*>(reinterpret_cast<u8*>(&p) + offset);
}
template <class T>
T& vfrMotionOf(const uEffectVFR::Generator& g, uEffectVFR::Particle& p) {
    return *reinterpret_cast<T*>(reinterpret_cast<u8*>(&p) + g.mMotionOfs);
}
/// The generator's type block of a particle record.
inline u8* vfrTypeBlockOf(const uEffectVFR::Generator& g, uEffectVFR::Particle& p) {
    return &vfrBlockAt<u8>(p, g.mTypeOfs);
}
/// The position of state slot `slot` (its low bit).
inline ZeVector3 vfrSlotPos(const uEffectVFR::Particle& p, u32 slot) {
    const ZeVector4& v = p.mPos[slot & 1];
    return {v.x, v.y, v.z};
}
/// From the previous slot's value, or position, to the current one's at fraction `t`.
template <class T>
f32 vfrLerpSlots(const T (&slots)[2], const uEffectVFR::Particle& p, f32 t) {
    const f32 a = slots[(p.mState & 1) ^ 1];
    return a + (slots[p.mState & 1] - a) * t;
}
inline ZeVector3 vfrLerpPos(const uEffectVFR::Particle& p, f32 t) {
    const ZeVector4& a = p.mPos[(p.mState & 1) ^ 1];
    const ZeVector4& b = p.mPos[p.mState & 1];
    return lerp(ZeVector3(a.x, a.y, a.z), ZeVector3(b.x, b.y, b.z), t);
}
/// The main system's job index; 0 without one.
s32 vfrJobIndex();

// Sizes of a generator's particle record and its blocks.
u32 vfrParticleBaseSize(u32 type);
u32 vfrTypeBlockSize(uEffectVFR& unit, const ZeByteSpan& typeBlock, u32 type);
u32 vfrRotBlockSize(u32 type, const ZeByteSpan& typeBlock);
u32 vfrMotionBlockSize(u32 mode);
/// The rotation-axis code of a type block (6 when the type keeps none).
u32 vfrRotationAxisCode(u32 type, const ZeByteSpan& typeBlock);

// Pools.
/// Resets the generator record and lays `count` records of `size` bytes at `memory` into its free list.
void vfrInitPool(uEffectVFR::Generator& g, u8* memory, u32 size, u32 count);
/// The first free record, cleared and appended to the active list; null when the pool is empty.
uEffectVFR::Particle* vfrTakeParticle(uEffectVFR::Generator& g);
/// Moves `p` to the end of the free list; returns the particle that followed it.
uEffectVFR::Particle* vfrFreeParticle(uEffectVFR::Generator& g, uEffectVFR::Particle* p);

// The emission schedule.
void vfrResetEmission(uEffectVFR::Generator& g);
/// Particles due in this step; also turns the generator and steps its motion record.
u32 vfrEmitCount(uEffectVFR::Generator& g, uEffectVFR& unit);
u32 vfrEmitOnce(uEffectVFR::Generator& g);
u32 vfrEmitCycles(uEffectVFR::Generator& g, uEffectVFR& unit);
void vfrEmitInterval(uEffectVFR& unit, uEffectVFR::Generator& g);
void vfrEmitPause(uEffectVFR& unit, uEffectVFR::Generator& g);
void vfrStepMotionRecord(uEffectVFR::Generator& g, uEffectVFR& unit, bool skipShapeStep);
/// The arc-length table of a motion mode 3 path in the generator's motion record.
void vfrPathLengths(uEffectVFR& unit, uEffectVFR::Generator& g, bool first);
/// The four points of the cubic through segment `i` of `n` points and the segment's span (0-2) among them:
/// closed paths wrap, open paths keep the window inside the path (fewer than four points repeat the ends).
void vfrCubicWindow(u32 i, u32 n, bool closed, u32 (&index)[4], u32& span);
/// Samples per segment and segments of a motion mode 3 path (0 without a path).
void vfrPathTableSize(const uEffectVFR::Generator& g, u32& samples, u32& segments, u32& points);

// Key tracks of the entry blocks.
/// The track at `offset` from the block's start with keys of `keySize` bytes; absent when the offset is 0 or
/// the header or its keys leave the data.
uEffectVFR::Track vfrFindTrack(const ZeByteSpan& block, u32 offset, u32 keySize);
/// The same for a track that may start the block (a fade curve is its envelope block).
uEffectVFR::Track vfrReadTrack(const ZeByteSpan& block, u32 offset, u32 keySize);
/// The frame a track is read at by its time source: 1 the generator clock, 2 the unit's timer, 3 the host's
/// (the unit's own without a host), 4 the effect system's frame counter; other sources the generator clock.
u32 vfrTrackTime(const uEffectVFR::Track& track, const uEffectVFR& unit, const uEffectVFR::Generator& g);
/// The same with the particle's age for the other sources.
u32 vfrTrackTimeP(const uEffectVFR::Track& track, const uEffectVFR& unit, const uEffectVFR::Generator& g,
                  const uEffectVFR::Particle& p);
s32 vfrEvalTrackInt(const uEffectVFR::Track& track, u32 frame, u32 r);
f32 vfrEvalTrackFloat(const uEffectVFR::Track& track, u32 frame, f32 x);
/// An RGBA8 colour.
u32 vfrEvalTrackFloat2(const uEffectVFR::Track& track, u32 frame, f32 x);
/// `code` (when given) is 3 at or past the last key of a track without the loop bit.
ZeVector3 vfrEvalTrackVector3(const uEffectVFR::Track& track, u32 frame, const ZeVector3& fractions,
                              u32* code = nullptr);
/// The ranged-key form: each component picks its key value with one of the three random words.
ZeVector3 vfrEvalTrackVector4(const uEffectVFR::Track& track, u32 frame, const u32 (&r)[3]);

// Particle services.
/// The fall speed of a motion at birth or release: `fall` with a fresh random, in world y scale (marking the
/// motion when the track is read again each step), else 0.
void vfrStartFall(uEffectVFR& unit, const uEffectVFR::Generator& g, const uEffectVFR::Particle& p,
                  uEffectVFR::MotionPart& m, const uEffectVFR::Track& fall);
/// Ground collision of a particle moved from `oldPos` to `pos` by `delta`; may move `pos` and rewrite
/// `delta`. The result bits: 0x10 tested and hit, 0x20 bounced, the stop mode's bits, 1 the particle dies.
u32 vfrCollideParticle(ZeVector3& pos, uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Motion& motion,
                       const ZeVector3& oldPos, const ZeVector3& velocity, ZeVector3& delta);
/// A child unit playing `list` at `pos` along `dir`, on the end of the spawner's move line.
uEffectVFR* vfrSpawnHitEffect(const ZeVector3& pos, uEffectVFR& unit, rEffectList* list, u32 groupBits,
                              u32 materialBits, const ZeVector3& dir, u32 order, u32 axisType);
/// A point of the bound point set for the particle: chosen and stored in `record` when `first`, else read
/// back from it. True when the sample gave a direction.
bool vfrSamplePath(ZeVector3& dir, uEffectVFR::Generator& g, uEffectVFR& unit, ZeVector3& pos,
                   uEffectVFR::EmitRecord& record, u32 birth, bool first);
/// Whether `vfrSamplePath` gives world points for the generator (through the parent model's joint).
bool vfrSampleInWorld(const uEffectVFR& unit, const uEffectVFR::Generator& g);

// Direction, matrix and block routines.
ZeMatrix vfrGeneratorScaledMatrix(const uEffectVFR::Generator& g);
/// The local direction and both world slots from a direction sub-block (u32 header with axis codes in bits
/// 12-15 and 8-11, then a vec3); sets `mDrawFlags` bit 13.
void vfrInitGeneratorDir(uEffectVFR::Generator& g, const ZeByteSpan& dirBlock);
void vfrUpdateGeneratorDir(uEffectVFR::Generator& g);
/// The rotation block's local axis from the sub-block and its turn by `matrix` into both state slots.
void vfrInitAxisPair(const ZeByteSpan& dirBlock, u8* rotBlock, const ZeMatrix& matrix);
void vfrRotateToSlot(const ZeMatrix& rows, u8* rotBlock, u32 state);
ZeVector3 vfrBaseRotate(const uEffectVFR::Generator& g, const ZeVector3& v);
/// Makes the `count` points after the point at (index + 1) x count relative to it.
void vfrRebaseTrail(u32 index, ZeVector4* trail, u32 count);
/// The facing code and secondary byte of a polygon particle's option word.
void vfrPolygonFacing(u32 options, u8& code, u8& secondary);
u32 vfrMeshPointCount(const uEffectVFR::Generator& g);
u32 vfrMeshPointBytes(const uEffectVFR::Generator& g);
/// The type block's distance-fade block; empty when there is none.
ZeByteSpan vfrFadeBlock(const ZeByteSpan& typeBlock);
/// Start (bits 12-21) + random mod (spread (bits 22-31) + 1), or the start without a spread.
u32 vfrPickPacked(u32 word, u32 random);
/// The axis code's unit vector turned by the angles in that order.
ZeVector3 vfrAxisDirection(const ZeVector3& angles, u32 order, u32 axisCode);
// Step drivers and births.
/// A type's birth routine: (unit, generator, particle, fade factor, emission direction, birth flags, emission
/// record).
using VfrBirth = void (*)(uEffectVFR&, uEffectVFR::Generator&, uEffectVFR::Particle&, f32, const ZeVector3&,
                          u32, const uEffectVFR::EmitRecord&);
/// A type's update of its generator's live particles.
using VfrUpdate = void (*)(uEffectVFR&, uEffectVFR::Generator&);
/// The type tables; an entry whose routine is not there yet does nothing.
VfrBirth vfrBirthRoutine(u32 type);
VfrUpdate vfrUpdateRoutine(u32 type);
/// One step of an ordinary generator: its births, the update of its live particles and whether it lives on.
bool vfrStepGenerator(uEffectVFR::Generator& g, uEffectVFR& unit);
/// One step of a host's unit generator, whose particles are child units.
void vfrStepHost(uEffectVFR& unit);
/// A child's frame as one particle of its host's generator: its birth, its steps, its world matrix.
void vfrStepChild(uEffectVFR& unit);
/// Fills a particle just taken from the pool; `fraction` is its place among the step's births. The birth
/// flags.
u32 vfrEmitParticle(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, f32 fraction,
                    ZeVector3* dir);

// Emission shape, fade envelope and motion header.
/// The local point of the common block's emission shape for a birth, spread back along the generator's
/// move by `fraction`; false for shape 0 without a spread.
bool vfrShapePoint(uEffectVFR::Generator& g, uEffectVFR& unit, u32 birth, f32 fraction, ZeVector3& point);
/// A point of shape `type` (1-3 boxes, 4-6 cylinders about x, y, z, 7 a sphere shell) from the six shape
/// parameters, scaled per axis.
ZeVector3 vfrShapeSample(const f32 (&params)[6], uEffectVFR& unit, u32 type, u32 spacing,
                         const ZeVector3& scale, u32 birth);
bool vfrShapePointAnimated(uEffectVFR& unit, uEffectVFR::Generator& g, u32 birth, ZeVector3& point);
/// The first fade factor; 1 without an envelope block.
f32 vfrInitFadeEnvelope(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p);
f32 vfrInitFadeCurve(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p);
void vfrInitMotionHeader(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p);

// Motion modes at birth and the placements of modes 3 to 6.
ZeVector3 vfrMotionDirToWorld(const uEffectVFR::Generator& g, uEffectVFR& unit, const ZeVector3& angles,
                              const ZeVector3& dir, u32 flags);
u32 vfrInitMotionAccel(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, ZeVector3& dir,
                       u32 flags);
u32 vfrInitMotionVelocity(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, ZeVector3& dir,
                          u32 flags);
u32 vfrInitMotionPath(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p,
                      const uEffectVFR::EmitRecord& record, ZeVector3& pos, ZeVector3& dir, u32 flags);
u32 vfrInitMotionTrail(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p,
                       const uEffectVFR::EmitRecord& record, ZeVector3& pos);
u32 vfrInitMotionOffset(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p,
                        const uEffectVFR::EmitRecord& record, ZeVector3& pos);
u32 vfrInitMotionAxis(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p,
                      const uEffectVFR::EmitRecord& record, ZeVector3& pos, ZeVector3& dir, u32 flags);
/// 0x400 at the end of an open path.
u32 vfrPlaceOnPath(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::MotionPath& motion, ZeVector3& pos,
                   u32 slot);
/// 0x400 at the end of the chain.
u32 vfrPlaceOnTrail(u32 table, uEffectVFR::Generator& g, uEffectVFR::MotionTrail& motion, ZeVector3& pos,
                    u32 slot);
u32 vfrPlaceAtOffset(const ZeVector3& offset, uEffectVFR::MotionOffset& motion, uEffectVFR& unit,
                     uEffectVFR::Generator& g, ZeVector3& pos);
/// 0x400 when the distance left [0, length].
u32 vfrPlaceOnAxis(uEffectVFR::MotionAxis& motion, u32 slot, uEffectVFR& unit, uEffectVFR::Generator& g,
                   ZeVector3& pos);
/// A generator-space offset placed at the particle's sample on the bound resource.
ZeVector3 vfrPlaceOnBoundResource(const ZeVector3& offset, uEffectVFR& unit, uEffectVFR::Generator& g,
                                  uEffectVFR::EmitRecord& record);

// Orientation, strip placement, trail, light, key and shape routines.
ZeMatrix vfrOrientMatrix(const ZeVector3& angles, const uEffectVFR::Generator& g, f32 size,
                         const uEffectVFR& unit, u32 order, u32 axisCode, const ZeVector3& dir, u32 flags);
ZeMatrix vfrOrientMatrixScaled(const uEffectVFR& unit, const ZeVector3& scale, u32 order, u32 axisCode,
                               const ZeVector3& dir, u32 flags, const uEffectVFR::Generator& g,
                               const ZeVector3& angles);
ZeVector3 vfrDirToAngles(const ZeVector3& dir, u32 flags, const uEffectVFR& unit,
                         const uEffectVFR::Generator& g, u32 order, u32 axisCode);
void vfrPlaceStripPoints(const uEffectVFR::Generator& g, const uEffectVFR& unit, uEffectVFR::Particle& p,
                         u32 n, const ZeByteSpan& modeBlock, const ZeVector3& dir, u32 flags,
                         bool bothStates);
void vfrPlaceStripLine(const uEffectVFR::Generator& g, const uEffectVFR& unit, uEffectVFR::Particle& p, u32 n,
                       const ZeByteSpan& modeBlock, const ZeVector3& dir, u32 flags, bool bothStates);
void vfrTrailEdges(u32 flags, const ZeVector3& dir, const uEffectVFR& unit, const uEffectVFR::Generator& g,
                   uEffectVFR::TrailParticle& p, u32 state);
void vfrTrailReset(const ZeVector3& dir, u32 flags, uEffectVFR::TrailParticle& p,
                   const uEffectVFR::Generator& g, const uEffectVFR& unit);
void vfrTrailStep(uEffectVFR::TrailParticle& p, const uEffectVFR::Generator& g, const uEffectVFR& unit,
                  const ZeVector3& dir, u32 flags);
/// The particle's light unit, made from the Unit heap and put on the effect system's light line; false when
/// none can be made.
bool vfrAttachLight(uEffectVFR& unit, uEffectVFR::LightParticle& p, const ZeByteSpan& typeBlock);
/// The particle's light unit while it exists and is created or alive; null otherwise.
uLight* vfrParticleLight(const uEffectVFR::LightParticle& p);
/// Packs b (bits 28-31), a (24-27), the key with its pattern bits (8-23) and c (5-7); bits 0-4 are kept.
void vfrPackKey(u8 a, u16 key, u32& word, u8 b, u8 c, u16 patternFlags);
void vfrShapeInitParticle(uEffectVFR::Shape& shape, uEffectVFR::Generator& g, uEffectVFR& unit,
                          uEffectVFR::Particle& p, const ZeByteSpan& params, u16 nodeNum,
                          const ZeVector3& dir, u32 flags);
void vfrShapeInitGenerator(uEffectVFR::Shape& shape, uEffectVFR::Generator& g, uEffectVFR& unit);
void vfrShapeBuild(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Shape& shape,
                   const ZeByteSpan& params, const ZeVector3& root, const ZeVector3& dir, u32 flags);
void vfrShapeRelax(u32 table, uEffectVFR::Shape& shape, const ZeVector3& force, f32 rest);
void vfrShapeRelaxWind(u32 table, uEffectVFR::Shape& shape, const ZeVector3& force, f32 rest,
                       const ZeVector3& wind);
void vfrShapeRelax2(u32 table, uEffectVFR::Shape& shape, const ZeVector3& force, const ZeVector3& force2,
                    f32 rest);
void vfrShapeRelax2Wind(u32 table, uEffectVFR::Shape& shape, const ZeVector3& force, const ZeVector3& force2,
                        f32 rest, const ZeVector3& wind);

// Mirroring, colours and strip set-up.
u16 vfrRandomMirror(const ZeByteSpan& typeBlock, uEffectVFR& unit);
/// The first colour of the pair with the channels of `bits` mixed towards the second by fraction draws.
u32 vfrRandomColor(uEffectVFR& unit, const u32 (&pair)[2], u8 bits, u32& out);
u32 vfrFadeColor(u32 color, u32& out, const uEffectVFR::Generator& g, f32 factor);
void vfrStripAtPosition(uEffectVFR::Particle& p, const uEffectVFR::Generator& g, u32 n);
void vfrStripFromRanges(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, u32 n,
                        const ZeByteSpan& modeBlock, const ZeVector3& dir, u32 flags);
void vfrStripWithEmission(uEffectVFR::Particle& p, const uEffectVFR::Generator& g, u32 n,
                          const uEffectVFR::EmitRecord& record);
void vfrStripFromShape(uEffectVFR::Particle& p, u32 flags, uEffectVFR& unit, uEffectVFR::Generator& g, u32 n,
                       const ZeByteSpan& modeBlock, const ZeVector3& dir);
void vfrStripSized(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, u32 n,
                   const ZeByteSpan& modeBlock, const ZeVector3& dir, u32 flags);
void vfrStripCurve(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, u32 n,
                   const ZeByteSpan& modeBlock, u8 countOptions, const ZeVector3& dir, u32 flags);
void vfrStripOrient(const ZeVector3& dir, uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p,
                    const ZeByteSpan& modeBlock, u32 flags);
void vfrStripOrientCounted(const ZeVector3& dir, uEffectVFR& unit, uEffectVFR::Generator& g,
                           uEffectVFR::Particle& p, const ZeByteSpan& modeBlock, u32 flags);
/// The strip set-up of `mode` (0-5 with the sub-modes of 5; others through the unit's custom set-up).
void vfrStripSetup(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, u32 n, u8 mode,
                   u8 subMode, u8 countOptions, const ZeByteSpan& modeBlock, const ZeVector3& dir, u32 flags,
                   const uEffectVFR::EmitRecord& record);

// Motion and envelope steps.
/// One motion step by the generator's motion mode: the previous slot copied into the current one, then moved.
/// The step flags (the generator's particle flags with the motion's bits; 0x1 the particle ends).
u32 vfrMotionStep(uEffectVFR::Generator& g, uEffectVFR::Particle& p, uEffectVFR& unit, ZeVector3* dir);
/// The mode routines; `place` re-places the particle without advancing it (0x800).
u32 vfrMoveFixed(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, ZeVector3* dir,
                 bool place);
u32 vfrMoveAccel(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, ZeVector3* dir);
u32 vfrMoveVelocity(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, ZeVector3* dir);
u32 vfrMovePath(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, ZeVector3* dir,
                bool place);
u32 vfrMoveTrail(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, ZeVector3* dir,
                 bool place);
u32 vfrMoveOffset(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, ZeVector3* dir,
                  bool place);
u32 vfrMoveAxis(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, ZeVector3* dir,
                bool place);
/// The fade of this step by the generator's emission mode; adds 0x1 (ended) and 0x40 (fading).
u32 vfrEnvelopeStep(u32 flags, uEffectVFR::Particle& p, f32& fade, uEffectVFR& unit,
                    uEffectVFR::Generator& g);
u32 vfrStepFadeEnvelope(u32 flags, uEffectVFR::Generator& g, uEffectVFR::Particle& p, f32& fade);
u32 vfrStepFadeCurve(uEffectVFR::Generator& g, uEffectVFR::Particle& p, uEffectVFR& unit, f32& fade,
                     u32 flags);

// Birth rules shared by the types' births.
/// A channel from its float track (the random value drawn and kept; `trackFlag` set when the track is
/// followed every step), the track's value clamped to [lo, hi]; else a range draw.
f32 vfrBirthValue(uEffectVFR& unit, const uEffectVFR::Generator& g, uEffectVFR::Particle& p, u32 track,
                  u32 rangeAt, f32& random, u32 trackFlag, f32 lo, f32 hi);
/// A channel with a delta: the track's start value (clamped below at `lo`) with a delta drawn from its range
/// for a birth-only track, or the track's random value in `delta` and `trackFlag`; else two range draws.
/// `deltaFlag` marks a non-zero drawn delta.
f32 vfrBirthGrowing(uEffectVFR& unit, const uEffectVFR::Generator& g, uEffectVFR::Particle& p, u32 track,
                    u32 rangeAt, u32 deltaAt, f32& delta, u32 deltaFlag, u32 trackFlag, f32 lo);
/// A colour from its track or the colour pair at `pairAt` by the type's channel bits; unfaded.
u32 vfrBirthColor(uEffectVFR& unit, const uEffectVFR::Generator& g, uEffectVFR::Particle& p, u32 track,
                  u32 pairAt, f32& random, u32 trackFlag);
/// The texture pattern: the record and the start position; `fixed` (the GPU particle) takes the pattern
/// flags and number without draws.
f32 vfrBirthPattern(uEffectVFR& unit, const uEffectVFR::Generator& g, uEffectVFR::Particle& p,
                    uEffectVFR::PatternRecord& pattern, f32& random, bool fixed);
/// A three-component channel: from the vector track at `track` (three fractions, z first, kept in
/// `delta` with `trackFlag` when it drives the values every step) or from six range draws.
void vfrBirthVector(uEffectVFR& unit, const uEffectVFR::Generator& g, uEffectVFR::Particle& p, u32 track,
                    u32 valueAt, u32 deltaAt, u32 trackFlag, ZeVector3& value, f32 (&delta)[3]);
/// Whether the generator's binding record gives pattern data (the texture set's cells).
bool vfrHasPatternSet(const uEffectVFR::Generator& g);
/// The model of a model generator's binding record; null without one.
const cModelData* vfrGeneratorModel(const uEffectVFR::Generator& g);
/// The position of the model's primitive numbered `frame`; 0 without a model or such a primitive.
u32 vfrFindModelPrimitive(const uEffectVFR::Generator& g, u32 frame);
/// The first word of the draw key from the type block's key word and the generator's key.
void vfrBirthKey(const uEffectVFR::Generator& g, u32 (&key)[2], u16 patternFlags);
/// The rotation block (when the generator has one) and the hook on slot 0's values.
void vfrBirthClose(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, u32* colors,
                   u32 count, f32* draw, bool rotation);
/// The cell count of pattern set `number` in the generator's pattern data; 0 without one.
u32 vfrPatternCellNum(const uEffectVFR::Generator& g, u32 number);

// Births of the plain and strip types.
void vfrGenerateSprite(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, f32 fade);
void vfrGenerateGpuParticle(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, f32 fade);
void vfrGenerateRadialBlur(uEffectVFR::Particle& p, uEffectVFR& unit, uEffectVFR::Generator& g, f32 fade);
void vfrGenerateValue(uEffectVFR::Particle& p, uEffectVFR::Generator& g);
void vfrGenerateRibbon(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, f32 fade,
                       const ZeVector3& dir, u32 flags, const uEffectVFR::EmitRecord& record);
void vfrGenerateLineStrip(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, f32 fade,
                          const ZeVector3& dir, u32 flags, const uEffectVFR::EmitRecord& record);
void vfrGenerateLine(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, f32 fade,
                     const ZeVector3& dir, u32 flags, const uEffectVFR::EmitRecord& record);
// Births of the oriented, screen rectangle and light types.
void vfrGeneratePolygon(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, f32 fade,
                        const ZeVector3& dir, u32 flags);
void vfrGenerateTrail(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, f32 fade,
                      const ZeVector3& dir, u32 flags);
void vfrGenerateModel(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, f32 fade,
                      const ZeVector3& dir, u32 flags);
void vfrGenerateShape(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, f32 fade,
                      const ZeVector3& dir, u32 flags);
void vfrGenerateScreenRect(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, f32 fade);
void vfrGenerateLight(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, f32 fade,
                      const ZeVector3& dir, u32 flags);
/// Whether `bytes` of strip records fit the particle's type-dependent block as its type block sized it.
bool vfrStripFits(uEffectVFR& unit, const uEffectVFR::Generator& g, u64 bytes);

// The update pass.
/// A type's update of one particle (unit, generator, particle); it ends the particle by clearing `mAlive`.
using VfrParticleUpdate = void (*)(uEffectVFR&, uEffectVFR::Generator&, uEffectVFR::Particle&);
/// Steps every live particle once (state flipped, aged, updated, counted), releasing those that die.
void vfrUpdateParticleList(uEffectVFR& unit, uEffectVFR::Generator& g, VfrParticleUpdate update);
void vfrUpdateSprite(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p);
void vfrUpdateGpuParticle(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p);
void vfrUpdateRibbon(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p);
void vfrUpdateLineStrip(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p);
void vfrUpdateLine(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p);
void vfrUpdatePolygon(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p);
void vfrUpdateModel(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p);
void vfrUpdateShape(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p);
void vfrUpdateTrail(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p);
void vfrUpdateScreenRect(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p);
void vfrUpdateLight(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p);
void vfrUpdateRadialBlurList(uEffectVFR& unit, uEffectVFR::Generator& g);
void vfrUpdateValueList(uEffectVFR& unit, uEffectVFR::Generator& g);
// Strip steps.
void vfrStripStepHistory(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, u32 n);
void vfrStripStepRanges(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, u32 n,
                        const ZeByteSpan& modeBlock, const ZeVector3& dir, u32 flags);
void vfrStripStepBend(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, u32 n);
/// False when a growing length falls to 0 or below.
bool vfrStripStepSized(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, u32 n,
                       const ZeByteSpan& modeBlock, const ZeVector3& dir, u32 flags);
void vfrStripStepShape(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, u32 n, u32 flags,
                       const ZeVector3& dir, const ZeByteSpan& modeBlock);
void vfrStripStepCurve(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, u32 n,
                       const ZeByteSpan& modeBlock, u8 countOptions, const ZeVector3& dir, u32 flags);
void vfrStripStepOrient(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p,
                        const ZeByteSpan& modeBlock, const ZeVector3& dir, u32 flags);
void vfrStripStepOrientCounted(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p,
                               const ZeByteSpan& modeBlock, const ZeVector3& dir, u32 flags);
/// The strip step of the particle's mode (`word`: mode byte, then N); false when the particle ends.
bool vfrStripStep(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Particle& p, u32 word, u8 subMode,
                  u8 countOptions, const ZeByteSpan& modeBlock, const ZeVector3& dir, u32 flags);
/// One step of a chain of nodes (a strip particle's or a generator's own).
void vfrShapeStep(uEffectVFR& unit, uEffectVFR::Generator& g, uEffectVFR::Shape& shape,
                  const ZeByteSpan& params, const ZeVector3& root, const ZeVector3& dir, u32 flags);
void vfrShapeSetTimes(uEffectVFR::Generator& g, uEffectVFR::Shape& shape, uEffectVFR& unit,
                      uEffectVFR::Particle& p, const ZeByteSpan& params, const ZeVector3& dir, u32 flags);
void vfrShapeStepGenerator(uEffectVFR::Generator& g, uEffectVFR& unit, uEffectVFR::Shape& shape);

// The follow, after-step and sleep passes.
/// Every generator's transform and move; the particles of running carried generators re-placed in both
/// slots without ageing.
void vfrFollowGenerators(uEffectVFR& unit);
/// One particle re-placed by its motion mode; the step flags (0x800 moved).
u32 vfrReplaceParticle(uEffectVFR::Particle& p, uEffectVFR::Generator& g, uEffectVFR& unit, ZeVector3* dir);
/// A free particle carried by the generator's move: once (0x100, cleared) or always (0x200); 0x800 when
/// moved.
u32 vfrShiftParticle(uEffectVFR::Particle& p, const uEffectVFR::Generator& g);
void vfrFollowRibbon(uEffectVFR::Generator& g, uEffectVFR& unit);
void vfrFollowLineStrip(uEffectVFR::Generator& g, uEffectVFR& unit);
void vfrFollowLine(uEffectVFR::Generator& g, uEffectVFR& unit);
void vfrFollowPolygon(uEffectVFR::Generator& g, uEffectVFR& unit);
void vfrFollowModel(uEffectVFR::Generator& g, uEffectVFR& unit);
void vfrFollowShape(uEffectVFR::Generator& g, uEffectVFR& unit);
void vfrFollowLight(uEffectVFR::Generator& g, uEffectVFR& unit);
void vfrFollowTrail(uEffectVFR::Generator& g, uEffectVFR& unit);
/// What the particles drive, fed once a frame at the draw fraction.
void vfrAfterSteps(uEffectVFR& unit);
void vfrApplyRadialBlur(uEffectVFR::Generator& g, uEffectVFR& unit);
/// Each light particle's light unit fed; a light that is gone is dropped so that the particle makes another.
void vfrApplyLights(uEffectVFR& unit, uEffectVFR::Generator& g);
void vfrStepPathRibbon(uEffectVFR& unit, uEffectVFR::Generator& g);
void vfrStepPathLineStrip(uEffectVFR& unit, uEffectVFR::Generator& g);
void vfrStepPathLine(uEffectVFR& unit, uEffectVFR::Generator& g);
/// The newest trail point at the draw fraction; a carried generator stepping more than once a frame moves
/// the frame's other new points with it.
void vfrInterpTrailHead(uEffectVFR::Generator& g, uEffectVFR& unit);
/// What a sleeping unit's generators hold let go: the blur claim at once, the light units left to die.
void vfrSleepGenerators(uEffectVFR& unit);
void vfrReleaseRadialBlurList(uEffectVFR::Generator& g, uEffectVFR& unit);

// Path point tables; `x` is the particle's path block, `s` its current slot, `t` the draw fraction.
void vfrLayRope(uEffectVFR::PathRecord& r, u8* x, const ZeVector3& h, const ZeVector3& a, u32 s, f32 t);
void vfrResetRope(uEffectVFR::PathRecord& r, u8* x, const ZeVector3& h, const ZeVector3& a, u32 s, f32 t);
void vfrResetRopeWind(uEffectVFR::PathRecord& r, u8* x, const ZeVector3& h, const ZeVector3& a, u32 s, f32 t,
                      const ZeVector3& wind);
void vfrStepRope(uEffectVFR::PathRecord& r, u8* x, const ZeVector3& h, const ZeVector3& a, u32 s, f32 t,
                 f32 rate);
void vfrStepRopeWind(uEffectVFR::PathRecord& r, u8* x, const ZeVector3& h, const ZeVector3& a, u32 s, f32 t,
                     f32 rate, const ZeVector3& wind);
void vfrShapeBow(u32 s, const ZeVector3& e, const ZeVector3& h, f32 t, uEffectVFR::PathRecord& r,
                 const ZeByteSpan& modeBlock, u8* x);
void vfrShapeJaggedBow(uEffectVFR::PathRecord& r, const ZeByteSpan& modeBlock, u8* x, const ZeVector3& h,
                       const ZeVector3& e, u32 s, f32 t);

// Draw dispatch and interpolation routines.
/// A generator's draw routine: (unit, render context, generator, the draw scratch for the codes that take
/// it).
using VfrDraw = void (*)(uEffectVFR&, cTrans*, uEffectVFR::Generator&, u8*);
/// Installs the plain and the interpolating routine of draw code `code` (0-26); a code without routines
/// draws nothing.
void vfrSetDrawRoutines(u32 code, VfrDraw plain, VfrDraw lerp);
/// Installs the per-type draws in the dispatch table by draw code (none in a build without a renderer).
void vfrInstallDraws();
/// The codes whose routines build their vertices in the draw scratch.
bool vfrDrawTakesScratch(u32 code);
/// Drawable, sharing a draw-pass bit with the view's mask, with a live particle, and not wholly outside one
/// of the six planes by the common block's cull radius (0 or less: never culled).
bool vfrGeneratorVisible(const uEffectVFR::Generator& g, u8 passMask, const ZePlane* planes);
/// A particle's frame from its orientation rows per state and its position: blended by `t`, the previous
/// state's turned by `m`, or the blend turned by `m` (the position never turned).
ZeMatrix vfrParticleMatrixLerp(const uEffectVFR::Particle& p, const ZeVector3 (&rows)[2][3], f32 t);
ZeMatrix vfrParticleMatrixIn(const uEffectVFR::Particle& p, const ZeVector3 (&rows)[2][3], const ZeMatrix& m);
ZeMatrix vfrParticleMatrixInLerp(const uEffectVFR::Particle& p, const ZeVector3 (&rows)[2][3],
                                 const ZeMatrix& m, f32 t);
/// The U and V scroll of a model particle by its draw word (bits 28, 29 on; 30, 31 negative speeds), the
/// wrap across 1 or -1 taken forwards.
void vfrParticleUVScroll(u32 word, const f32 (&u)[2], const f32 (&v)[2], u32 state, f32 t, f32& outU,
                         f32& outV);
/// What the per-type draws take of a particle's state: a colour vector, two colours and an 8.8 value.
struct VfrDrawState {
    ZeVector4 mVector;
    u32 mColor[2];
    s32 mValue;
};
void vfrParticleStatePrev(const ZeVector4 (&vector)[2], const u32 (&colors)[2][2], const f32 (&value)[2],
                          u32 state, VfrDrawState& out);
void vfrParticleStateLerp(const ZeVector4 (&vector)[2], const u32 (&colors)[2][2], const f32 (&value)[2],
                          u32 state, f32 t, VfrDrawState& out);
void vfrTrailStatePrev(const uEffectVFR::TrailParticle& p, VfrDrawState& out);
void vfrTrailStateLerp(const uEffectVFR::TrailParticle& p, f32 t, VfrDrawState& out);
/// `PatternRecord::mFlags` bits.
enum VfrPatternFlag : u16 {
    VfrPatternAnimated = 0x1,
    VfrPatternWrap = 0x2,
    VfrPatternBackwards = 0x4,
    VfrPatternKills = 0x8,
    VfrPatternMirrorU = 0x100,
    VfrPatternMirrorV = 0x200,
    VfrPatternTurned = 0x1000,
    VfrPatternPlain = 0x8000,
};
/// One step of the pattern's position; false when a pattern that ends its particle reached its end.
bool vfrPatternStep(uEffectVFR::PatternRecord& pattern);
/// The position from a track's value, wrapped or clamped; false as for the step.
bool vfrPatternSet(uEffectVFR::PatternRecord& pattern, f32 value);
/// The cell shown between the previous and the current position at fraction `t`.
u32 effectPatternIndex(const uEffectVFR::PatternRecord& pattern, f32 previous, f32 current, f32 t);
/// Texture coordinates of a strip of `count` vertices along a cell (x, y, width, height).
void vfrPatternUV(const s16 (&cell)[4], u32 flags, EffectPrimVertex* vertices, u32 count, f32 uScale,
                  f32 vScale);
/// The four corners' texture coordinates of a cell; true.
bool vfrPatternRectUV(const s16 (&cell)[4], EffectPrimVertex (&corners)[4], u32 flags, f32 uScale,
                      f32 vScale);
/// A strip segment whose vertices' alpha is scaled by the fade blended from `fade[0]` to `fade[1]`.
void vfrStripSegmentAlpha(const ZeVector3 (&ends)[4], const f32 (&fade)[2], u32 k,
                          EffectPrimVertex (&vertices)[4], f32 step);
/// The distance and angle fade of a fade block for distance `distance` and the unit vectors `e` and `n`.
f32 vfrDistanceFade(const ZeByteSpan& fadeBlock, f32 distance, const ZeVector3& e, const ZeVector3& n);
#endif
