#pragma once
// The effect unit: plays the elements of an effect set data or set data list, free or following a model
// joint, in a whole number of fixed steps per frame, with one work record and particle pool per element.
#include "ZeMatrix.h"
#include "ZeShapes.h"
#include "cUnit.h"

namespace EffectMotion {
struct Head;
struct SpawnPoint;
}  // namespace EffectMotion
class cEffectRenderer;
class rEffectSetData;
class rEffectSetDataList;
class uCoord;
class ZeRandom;
struct SetDataRefs;

class uEffectEdit : public cUnit {
    ZE_CLASS(uEffectEdit, cUnit)
public:
    enum EditFlag : u32 {
        EditStart = 0x1,
        EditSleep = 0x2,
        EditScheduler = 0x4,
        EditEvent = 0x8,
        EditPostInMove3 = 0x80,
        EditDecrease = 0x100,
        EditTimerControl = 0x200,
        EditRootPlace = 0x400,
        EditRootFinish = 0x800,
        EditBuildFailed = 0x1000,
        EditWorkFailed = 0x2000,
        EditSetDataFailed = 0x4000,
        EditGpuFailed = 0x8000,
        EditFailureMask = 0xF000,
        EditStepShift = 16,
        EditStepMask = 0x7FFF0000,
        EditFraction = 0x80000000,
    };
    enum ModeFlag : u8 { ModeDecreaseWait = 0x1, ModeNoFog = 0x2, ModeNoReduction = 0x4 };
    enum DirectionFlag : u8 { DirTracked = 0x1, DirParentSpace = 0x2, DirToParentSpace = 0x4 };
    /// Element `mState` bits.
    enum ElementState : u16 {
        StateUpdate = 0x1,
        StateDraw = 0x2,
        StateKeyBurst = 0x10,
        StateKeySecond = 0x20,
        StateEmitDone = 0x8000,
    };
    /// Element `mFlag` bits.
    enum ElementFlag : u8 {
        FlagParity = 0x1,
        FlagFollowModel = 0x4,
        FlagSerialByBurst = 0x8,
        FlagLoop = 0x10,
        FlagSpaceShift = 5,
    };
    /// Element `mEmitFlag` bits.
    enum EmitFlag : u8 { EmitHasRoot = 0x1, EmitIsRoot = 0x2, EmitSkipNext = 0x4, EmitRoundUp = 0x8 };
    static constexpr u8 kRootType = 16;
    static constexpr u16 kLoopFrameMax = 600;
    static constexpr u32 kTrackNum = 8;
    static constexpr u32 kMinKeySize = 8;  // the smallest key of a curve

    /// The common part of a particle record; the element type's parts follow it (`Element` offsets).
    struct Particle {
        Particle* mpPrev;
        Particle* mpNext;  // in the live or the free list
        u16 mNo;           // slot in the pool
        u8 mLive;
        u8 mCur;    // current state slot
        u32 mWork;  // age in steps
        u32 mSerial;
        u32 mPtclFlag;
        s32 mWaveFreq;
        f32 mWaveValue;
        ZeVector3 mPos[2];
    };
    /// A part of a particle record `offset` bytes into it (the element type's part follows the common one).
    template <class T>
    static T& partOf(Particle& particle, size_t offset = sizeof(Particle)) {
        return *reinterpret_cast<T*>(reinterpret_cast<u8*>(&particle) + offset);
    }
    template <class T>
    static const T& partOf(const Particle& particle, size_t offset = sizeof(Particle)) {
        return *reinterpret_cast<const T*>(reinterpret_cast<const u8*>(&particle) + offset);
    }

    /// One element of a playing effect: its pool, emission state, parameter block and placement.
    struct Element {
        Particle* mpActiveTop;
        Particle* mpActiveEnd;
        Particle* mpFreeTop;
        Particle* mpFreeEnd;
        u16 mParticleMax;
        u16 mParticleNum;
        u16 mParticleSize;
        u16 mState;
        u8 mFlag;
        u8 mDirAxis;
        u8 mEmitState;
        u8 mIsPathReady;
        u8 mDrawKind;
        u8 mEmitFlag;
        u16 mRandomStart;
        u32 mRandomIndex;
        u32 mStepCount;
        u32 mCreateCount;
        u32 mBurstCount;
        u16 mEmitWait;
        u16 mEmitRepeat;
        f32 mPeriodAccum;
        f32 mPauseAccum;
        u32 mPrimFlag;
        ZeMatrix mWorldMat;
        const u8* mpParam;  // the parameter block; null for the root mover
        const u8* mpParamA;
        const u8* mpShape;
        const u8* mpParamC;
        const u8* mpKeyTable;
        const u8* mpParamE;
        u32 mKeyTableSize;  // bytes of the key table
        const SetDataRefs* mpSetEntry;
        u8 mType;
        u8 mKindA;
        u8 mShapeKind;
        u8 mParamBits;
        u16 mStartWait;
        u16 mIndex;
        u16 mExtOffset;
        u16 mExt2Offset;
        u16 mPartAOffset;
        u16 mShapeOffset;
        void* mpGpuEmitter;
        const u8* mpShapeData;
        u8* mpPathWork;
        u8* mpPathCur;
        u32 mDrawWorkSize;
        s32 mJointNo;
        s16 mKeyStart;
        u16 mMoveWord;
        u8 mMoveByte[4];  // spread shape, align axis, spawn direction mode and flags
        const u8* mpMoveParam;
        u8 mPathByte[4];  // spawn part, path mode, path flags, wind mode
        u8 mTrackNo[kTrackNum];
        ZeVector3 mWorldPos;
        ZeVector3 mWorldDir;
        ZeVector3 mOffset;
        ZeVector3 mOffset2;

        u8 getSpaceMode() const { return u8(mFlag >> FlagSpaceShift); }
        Particle* particleAt(u32 slot, u8* pool) const {
            return reinterpret_cast<Particle*>(pool + size_t(slot) * mParticleSize);
        }
    };

    /// The fade part of a particle of a timed fade (section-A kinds 1 and 2).
    struct TimedFade {
        u16 mFadeIn;
        u16 mKeep;
        u16 mFadeOut;
        u16 mCounter;     // steps done or left in the phase
        u16 mKeepRepeat;  // nonzero: steps an endless keep lasts
        u8 mPhase;        // 0 fading in, 1 keeping, 2 fading out, 3 done
        u8 mKeepFlag;     // bit 0: the keep lasts while the element loops
        f32 mFactor;
    };
    static_assert(sizeof(TimedFade) == 16);
    /// The fade part of a particle of a curve fade (kinds 3 and 4).
    struct CurveFade {
        f32 mFactor;
        f32 mRandom;
    };
    /// Step flags of a particle's move and fade.
    enum StepFlag : u32 { StepEnd = 0x01, StepEndKeep = 0x02, StepFaded = 0x40 };

    uEffectEdit();
    ~uEffectEdit() override;

    void registerProperties(ZePropertyList& list) override;
    void move() override;
    void move3() override;
    void draw(cTrans* context) override;
    bool getBoundingSphere(ZeSphere& sphere) const override;
    const char* getUnitName() const override;

    virtual void finish();
    virtual void restart();
    virtual void clear();
    /// `size` bytes, 32-byte aligned, from the "Unit" heap; null when it refuses or the size passes 32 bits.
    virtual void* allocWork(u64 size);
    virtual void freeWork(void* block);
    /// The default work allocation, shared with the units of the other effect generation.
    static void* allocWorkBlock(u64 size);
    static void freeWorkBlock(void* block);
    virtual void resetFrames();
    virtual bool updatePosition();
    /// The frame's start: false, ending the unit where it must, when it has no elements or loses its place.
    bool beginFrame();
    virtual bool isSynchroEnd() { return false; }
    virtual bool acceptQuery(u32) { return true; }
    virtual void fetchForce();
    virtual void updateJointLink();
    virtual void advanceTimer();
    virtual bool colorHook(u32, u32*, u32, f32, const ZeVector3&) { return false; }
    virtual void onFrame() {}
    virtual void onStep() {}
    virtual void onElement(Element&) {}
    virtual bool updateElement(Element& element);
    /// The starting direction of a particle spawned at `offset`: outward, inward or `fallback`, bent
    /// toward the unit's direction by flag 0x02.
    virtual ZeVector3 getSpawnDirection(const Element& element, const ZeVector3& offset,
                                        const ZeVector3& fallback);
    /// Free flight (kinds 1 and 2) and falling flight (kinds 3 and 4): one step; the step flags.
    virtual u32 moveFree(const Element& element, Particle& particle, bool update);
    virtual u32 moveFalling(const Element& element, Particle& particle, bool update);
    /// Wind mode 1 moves `newPos` by the force x the follow rate; mode 2 answers 0x20000.
    virtual u32 applyWind(const Element& element, const EffectMotion::Head& head, ZeVector3& newPos);
    virtual void onParticleBounce(u32, const ZeVector3&, const ZeVector3&) {}
    virtual void onParticleHit(u32, const ZeVector3&, const ZeVector3&) {}

    using cUnit::init;
    /// The set-up every constructor runs; always true.
    bool init(uCoord* model, u32 jointNo, const ZeVector3* pos, const ZeVector3* dir, u32 synchroFlag);
    /// `init`, the selection and the list; false (and the unit ended) when a failure bit is set.
    bool setup(uCoord* model, u32 jointNo, const ZeVector3* pos, const ZeVector3* dir, u32 synchroFlag,
               rEffectSetDataList* list, s32 groupNo, s32 materialNo, s32 rootNo);
    bool setupSetData(uCoord* model, u32 jointNo, const ZeVector3* pos, const ZeVector3* dir, u32 synchroFlag,
                      rEffectSetData* setData);
    void setSetData(rEffectSetData* setData);
    void setSetDataList(rEffectSetDataList* list);
    void setModel(uCoord* model);
    void setLoopFrame(u32 frame);
    void setLifeFrame(u32 frame) {
        mLifeFrame = u16(frame);
        mLifeCount = mLifeFrame;
    }
    void setPos(const ZeVector3& pos);
    void setDir(const ZeVector3& dir);
    /// FINISH, end at once or stop looping by "mRelationEndType"; true when the unit must end.
    bool endAction();
    /// Sleeps under "SchedulerMode" (false), else kills the unit (true).
    bool end();
    void cancel();
    void setNoFogMode(bool on);
    void setNoReductionMode(bool on);
    bool getEventMode() const { return (mEditFlag & EditEvent) != 0; }
    /// "EventMode": the event random generator of the effect system while set.
    void setEventMode(bool on);
    bool getDecreaseMode() const { return (mEditFlag & EditDecrease) != 0; }
    void setDecreaseMode(bool on) { setEditBit(EditDecrease, on); }

    // Element work (one block per unit).
    bool buildFromSetData();
    bool buildFromList();
    bool isElementSelected(u32 index) const;
    /// Bytes of a particle's motion block of a shape kind (kinds above 10 read as 10) in its size row.
    static u32 getShapePartSize(u32 shapeKind, bool secondRow);
    /// Capacity and particle size of a block; false when the block is refused.
    static bool getElementSize(const u8* block, u32& capacity, u32& size);
    /// The work block for `count` records with these pools and a root record of `rootSize` (0: none).
    bool allocElementWork(u32 count, const u32* capacities, const u32* sizes, u32 rootSize);
    void initElement(Element& element, u8* pool, u32 size, u32 capacity);
    bool buildSetDataElement(Element& element);
    bool buildListElement(u32 index, Element& element);
    bool buildRootElement(Element& element);
    /// Frees the elements and releases the set data and the list.
    void releaseResources();
    /// Part offsets, pass mask, channel slots, then the set-up and the extras; false when refused.
    bool finishElementBuild(Element& element);
    void setupElement(Element& element);
    void resetElement(Element& element);
    bool buildElementExtras(Element& element);
    void freeElements();
    u32 getPrimFlags(const u8* block) const;
    Particle* takeParticle(Element& element);
    /// Frees a live particle; the next live one.
    static Particle* freeParticle(Element& element, Particle* particle);
    /// One step of every live particle in list order: the slot flipped, the age raised and `update`; the
    /// dead go back to the pool and every visited particle counts in `mParticleNum`.
    void stepParticles(Element& element, void (uEffectEdit::*update)(Particle&, Element&));
    /// The same with `update(particle)` inlined into the loop.
    template <class Update>
    void stepParticlesWith(Element& element, Update&& update);
    void updateElementMatrix(Element& element);
    /// Positions and values of the type 8 particles of `unit`, every (stride + 1)-th up to `count`; the
    /// rest filled with the unit's position and 0. The number written.
    static u32 getType8Points(const uEffectEdit& unit, ZeVector3* positions, f32* values, u32 count,
                              u32 stride);

    // Stepping.
    void calcStepCount();
    u32 emitCount(Element& element);
    /// Gives a particle taken from the pool its fade, place, direction and motion; the emission flags.
    u32 createParticle(Element& element, Particle& particle);
    /// The element type's initialiser of a new particle with its start fade, emission flags and spawn place.
    void initParticleType(Element& element, Particle& particle, f32 fade, u32 flags, const ZeVector3& local);
    /// The spawn-path point and direction of a particle: chosen at the `first` call into `record`, read
    /// back later; true when the unit's model placed the point (world space).
    bool spawnOnPath(const Element& element, bool first, u32 serial, EffectMotion::SpawnPoint& record,
                     ZeVector3& point, ZeVector3& dir);
    /// One move of a particle by its element's shape kind; the step flags.
    u32 moveParticle(Element& element, Particle& particle);
    // Sprites and facing sprites (types 0 and 12).
    void initSprite(Element& element, Particle& particle, f32 fade);
    /// One step of every live particle; the dead ones go back to the pool.
    void updateSprites(Element& element);
    void updateSprite(Particle& particle, Element& element);
    // Trail ribbons (types 1, 6 and 13).
    void initTrailRibbon(Element& element, Particle& particle, f32 fade, u32 flags, const ZeVector3& local);
    void updateTrailRibbons(Element& element);
    void updateTrailRibbon(Particle& particle, Element& element);
    // Line trails (types 3 and 4) and lens flares (type 7).
    void initLineTrail(Element& element, Particle& particle, f32 fade, u32 flags, const ZeVector3& local);
    void initPlainTrail(Element& element, Particle& particle, f32 fade, u32 flags, const ZeVector3& local);
    void updateLineTrails(Element& element);
    void updatePlainTrails(Element& element);
    void updateLineTrail(Particle& particle, Element& element);
    void updatePlainTrail(Particle& particle, Element& element);
    void initLensFlare(Element& element, Particle& particle, f32 fade);
    void updateLensFlares(Element& element);
    void updateLensFlare(Particle& particle, Element& element);
    // Oriented and glare quads (types 2 and 14).
    void initOrientedQuad(Element& element, Particle& particle, f32 fade);
    void updateOrientedQuads(Element& element);
    void updateOrientedQuad(Particle& particle, Element& element);
    // GPU sprites (type 9).
    void initGpuSprite(Element& element, Particle& particle, f32 fade);
    void updateGpuSprites(Element& element);
    void updateGpuSprite(Particle& particle, Element& element);
    // Meshes (type 10).
    void initMesh(Element& element, Particle& particle, f32 fade);
    void updateMeshes(Element& element);
    void updateMesh(Particle& particle, Element& element);
    // Hit spheres (type 8) and radial blurs (type 11).
    void updateHitSpheres(Element& element);
    /// Takes the system's radial-blur request for the particle; the particle dies when blur is off or the
    /// request is refused.
    void initRadialBlur(Element& element, Particle& particle, f32 fade);
    void updateRadialBlurs(Element& element);
    // Model particles (type 5).
    void initModelParticle(Element& element, Particle& particle, f32 fade);
    void updateModelParticles(Element& element);
    void updateModelParticle(Particle& particle, Element& element);
    // Point lights (type 15).
    /// Gives the particle a light through the installed light units unless it has one; false without one.
    bool createParticleLight(Particle& particle, const Element& element);
    /// The particle dies when it gets no light.
    void initPointLight(Element& element, Particle& particle, f32 fade);
    void updatePointLights(Element& element);
    void updatePointLight(Particle& particle, Element& element);
    // The per-frame element passes.
    /// Puts the particles of model-following elements back in place (frames without steps).
    void refreshElements();
    /// Quad corners of types 2 and 14, the blur requests of type 11.
    void postElements();
    /// While sleeping: withdraws the blur requests.
    void sleepElements();
    /// One frame of the root mover: placement once per start, the frame's steps, the unit's position.
    void moveRoot();
    /// A mover's start by its shape kind from `point` (the paths) or `dir` (the flights), the unit placed
    /// there; the births' step flags.
    u32 placeMover(Element& mover, Particle& particle, const ZeVector3& point, const ZeVector3& dir,
                   ZeVector3 pos, bool free);
    /// The frame's steps of a mover (finishing the unit once at the end of its motion), then the unit at
    /// the mover's interpolated place.
    void stepMover(Element& mover, Particle& particle, u32 result, bool free);
    /// The root mover of shape kind 0 on its spawn path: the step's position, and the path's direction
    /// onto the unit.
    void followSpawnPath(Element& root, Particle& particle, ZeVector3& pos);
    /// `mEmitWait` = the next period or pause length.
    void nextPeriod(Element& element);
    void nextPause(Element& element);
    // Path arc lengths of strip-path shapes.
    /// Entries of the element's arc-length table; 0 without its shape strip.
    static u32 getPathLengthNum(const Element& element);
    void calcPathLength(Element& element, bool first);
    void updatePathLength(Element& element, bool refresh);

    // Variation, colour and fade.
    /// `flags` with bits 0x80, 0x01, 0x04, 0x08 drawn again for mask bits 0x01, 0x02, 0x04, 0x08.
    u32 randomizeParams(u32 flags, u32 mask);
    /// A colour between colour A and B of `pair` by the random-colour flags.
    u32 randomColor(const u32 (&pair)[2], u32 flags);
    /// `color` with alpha (fade modes 1, 3) or red, green and blue (2, 4) scaled by `factor`.
    static u32 fadeColor(const Element& element, u32 color, f32 factor);
    /// One fade step of the particle by the element's fade mode: the factor and the step flags.
    u32 getFadeRate(const Element& element, Particle& particle, f32& factor, u32 flags);

    /// The next integer or float of the random tables through the cursor in use.
    u32 randInt();
    f32 randFloat();

    u32 getEditFlag() const { return mEditFlag; }
    u32 getStepNum() const { return (mEditFlag & EditStepMask) >> EditStepShift; }
    u16 getElementNum() const { return mElementNum; }
    u16 getActiveElementNum() const { return mActiveElementNum; }
    Element* getElement(u32 i) const { return i < mElementNum ? mpElement + i : nullptr; }
    Element* getRootElement() const { return mpRootElement; }
    u32 getWorkSize() const { return mWorkSize; }
    u32 getDrawWorkSize() const { return mDrawWorkSize; }
    bool isBuilt() const { return mIsBuilt != 0; }
    u32 getRandomIndex() const { return mRandomIndex; }
    ZeRandom* getRandomGenerator() const { return mpRandom; }
    const ZeVector3& getPos() const { return mPos; }
    const ZeVector3& getDir() const { return mDir; }
    const ZeVector3& getOffsetVec() const { return mOffsetVec; }
    const ZeVector3& getDirectionVec() const { return mDirectionVec; }
    /// "mOffsetVec" and "mDirectionVec" written as they are.
    void setOffsetVec(const ZeVector3& v) { mOffsetVec = v; }
    void setDirectionVec(const ZeVector3& v) { mDirectionVec = v; }
    const ZeMatrix* getParentMatrix() const { return mpParentMatrix; }
    uCoord* getModel() const { return mpModel; }
    rEffectSetData* getSetData() const { return mpSetData; }
    rEffectSetDataList* getSetDataList() const { return mpSetDataList; }
    u32 getTimer() const { return mTimer; }
    u16 getLoopFrame() const { return mLoopFrame; }
    u16 getLoopCount() const { return mLoopCount; }
    u16 getLifeCount() const { return mLifeCount; }
    f32 getTimeInterpolationRate() const { return mTimeInterpolationRate; }

    u8 mDirectionFlag = 0;
    u8 mFlagCtrlFlag = 0;
    u8 mModeFlag = 0;
    u8 mJntNo = 0;
    u8 mRelationEndType = 1;
    u8 mModelWmatType = 0;
    u32 mSynchroFlag = 0;
    s32 mGroupNo = -1;
    s32 mMaterialNo = -1;
    s32 mRootNo = -1;
    f32 mDeltaTimeCoef = 1.0f;
    f32 mTimeRestorationRate = 0.1f;
    f32 mBaseFps = 60.0f;

protected:
    /// Ends the unit after a failed build or placement: sleeps under "SchedulerMode", else kills.
    void endUnit();
    /// Every element's particles back to its free list.
    static void freeAllParticles(Element& element);
    /// Frees the elements and takes the list in place of the old one; true when it is to be built now.
    bool takeSetDataList(rEffectSetDataList* list);
    /// A root-block record: root shape section `section` (0 the root mover, 1 a generator's mover) with its
    /// random start and curve slots.
    bool setupRootRecord(Element& element, u32 section, u32 randomStart, const u8 (&trackNo)[kTrackNum]);
    /// The set data list's root block; null without a list.
    const u8* getRootBlock() const;

    ZeVector3 mOffsetVec;
    ZeVector3 mDirectionVec = {0.0f, 0.0f, 1.0f};
    ZeVector3 mPos;
    ZeVector3 mDir = {0.0f, 0.0f, 1.0f};
    ZeVector3 mForce;
    ZeRandom* mpRandom = nullptr;
    u32 mRandomIndex = 0;
    u32* mpRandomIndex = &mRandomIndex;
    u32 mEditFlag = 0;
    f32 mFrameStep = 1.0f;
    f32 mTimeInterpolationRate = 1.0f;
    u32 mTimer = 0;
    u32 mDrawWorkSize = 0;
    rEffectSetData* mpSetData = nullptr;
    rEffectSetDataList* mpSetDataList = nullptr;
    u8 mIsBuilt = 0;
    uCoord* mpModel = nullptr;
    const ZeMatrix* mpParentMatrix = nullptr;
    u8 mIsModelLink = 0;
    u16 mLoopFrame = 1;
    u16 mLoopCount = 1;
    u16 mLifeFrame = 0;
    u16 mLifeCount = 0;
    u16 mElementNum = 0;
    u16 mActiveElementNum = 0;
    u32 mWorkSize = 0;
    Element* mpElement = nullptr;
    Element* mpRootElement = nullptr;
    ZeVector3 mRootVec;

    // Property accessors.
    bool getSchedulerMode() const { return (mEditFlag & EditScheduler) != 0; }
    void setSchedulerMode(bool on) { setEditBit(EditScheduler, on); }
    bool getSleep() const { return (mEditFlag & EditSleep) != 0; }
    void setSleep(bool on) { setEditBit(EditSleep, on); }
    bool getDecreaseWaitMode() const { return (mModeFlag & ModeDecreaseWait) != 0; }
    void setDecreaseWaitMode(bool on) {
        mModeFlag = on ? mModeFlag | ModeDecreaseWait : mModeFlag & ~ModeDecreaseWait;
    }
    bool getNoFogMode() const { return (mModeFlag & ModeNoFog) != 0; }
    bool getNoReductionMode() const { return (mModeFlag & ModeNoReduction) != 0; }
    bool getTimerControl() const { return (mEditFlag & EditTimerControl) != 0; }
    void setTimerControl(bool on) { setEditBit(EditTimerControl, on); }
    void setTimer(u32 timer) {
        if (mEditFlag & EditTimerControl)
            mTimer = timer;
    }
    u32 getLoopFrameWord() const { return mLoopFrame; }
    u32 getLifeFrameWord() const { return mLifeFrame; }
    s32 getGroupNo() const { return mGroupNo; }
    void setGroupNo(s32 no) { mGroupNo = no; }
    s32 getMaterialNo() const { return mMaterialNo; }
    void setMaterialNo(s32 no) { mMaterialNo = no; }
    u8 getJntNo() const { return mJntNo; }
    void setJntNo(u8 no) { mJntNo = no; }
    u8 getDirectionFlag() const { return mDirectionFlag; }
    void setDirectionFlag(u8 flag) { mDirectionFlag = flag; }
    u8 getFlagCtrlFlag() const { return mFlagCtrlFlag; }
    void setFlagCtrlFlag(u8 flag) { mFlagCtrlFlag = flag; }
    u8 getRelationEndType() const { return mRelationEndType; }
    void setRelationEndType(u8 type) { mRelationEndType = type; }
    u8 getModelWmatType() const { return mModelWmatType; }
    void setModelWmatType(u8 type) { mModelWmatType = type; }
    f32 getDeltaTimeCoef() const { return mDeltaTimeCoef; }
    void setDeltaTimeCoef(f32 coef) { mDeltaTimeCoef = coef; }
    f32 getTimeRestorationRate() const { return mTimeRestorationRate; }
    void setTimeRestorationRate(f32 rate) { mTimeRestorationRate = rate; }
    void setEditBit(u32 bit, bool on) { mEditFlag = on ? mEditFlag | bit : mEditFlag & ~bit; }
    /// The "Framework Parameter" group's first entries: "EventMode", "SchedulerMode" and "Sleep".
    void addModeEntries(ZePropertyList& list);
    /// The "Control Parameter" group's entries from "mpModel" to "mLoopFrame".
    void addControlEntries(ZePropertyList& list);
    static void onFinish(ZeObject* owner, u32);
    static void onRestart(ZeObject* owner, u32);
    static void onClear(ZeObject* owner, u32);
    static void onCancel(ZeObject* owner, u32);

private:
    /// Sets or clears primitive flag `prim` of every element whose block has draw flag `draw`, or on.
    void setPrimFlagByMode(u32 prim, u32 draw, bool on);
    /// The set-up shared by the elements and the root mover: cursor, move and path bytes, key tracks,
    /// matrix.
    void setupMoves(Element& element, u16 moveWord, const u8* moveBytes, const u8* moveParam,
                    const u8* pathBytes);
    /// The end of a period or pause: another period, or the last one done (true).
    static bool countRepeat(Element& element);
    /// The moved flags of a flight step with the wind applied to `next` and `velocity`.
    u32 flightWind(const Element& element, const EffectMotion::Head& head, ZeVector3& velocity,
                   ZeVector3& next);
    /// Free flight with parameter curves, wind or collision (out of line, so that the plain flight needs no
    /// saved registers).
    u32 moveFreeFull(const Element& element, Particle& particle, bool update);
    /// The scratch for building `count` list entries: the job slice, else "Temp" when not a job thread.
    u32* takeBuildScratch(u32 count, bool& isTemp);
};

/// What the effect unit's draw needs of the renderer, installed by the library that draws the elements.
class cEffectRenderer {
public:
    /// The view a render context draws: its pass mask, its six frustum planes and its job number.
    struct View {
        u8 mPassMask = 0;
        const ZePlane* mpPlane = nullptr;  // six: a x + b y + c z + d, inside >= 0
        s32 mJobNo = 0;
    };

    virtual ~cEffectRenderer() = default;
    virtual View getView(cTrans* context) const = 0;
    /// The renderer's mode word (1 once the renderer is made).
    virtual u32 getModeWord() const = 0;
    /// Draws the element's particles, interpolating between the state slots when `lerp`.
    virtual void drawElement(uEffectEdit& unit, cTrans* context, uEffectEdit::Element& element, u8* scratch,
                             bool lerp) = 0;
    /// A GPU particle list of `capacity` particles for a type 9 element; null when none can be made.
    virtual void* createGpuList(u32) { return nullptr; }
    /// Marks a list of `createGpuList` for release.
    virtual void releaseGpuList(void*) {}

    static cEffectRenderer* spInstance;
};

/// Whether an element is drawn in a view: drawable with live particles, a pass-mask bit shared with the
/// view, and its bounding sphere not wholly outside a frustum plane (radius 0 or less: never culled).
bool effectElementVisible(const uEffectEdit::Element& element, const cEffectRenderer::View& view);
/// Starts reading every cache line of the live particle after `particle` (records of `size` bytes), to be
/// worked on next; not when it is the record right behind, which the processor's own prefetch reads.
inline void effectPrefetchNext(const uEffectEdit::Particle& particle, u32 size) {
    const u8* next = reinterpret_cast<const u8*>(particle.mpNext);
    if (!next || next == reinterpret_cast<const u8*>(&particle) + size)
        return;
    for (u32 at = 0; at < size; at += 64)
        __builtin_prefetch(next + at);
}
template <class Update>
void uEffectEdit::stepParticlesWith(Element& element, Update&& update) {
    const u32 size = element.mParticleSize;
    for (Particle* particle = element.mpActiveTop; particle;) {
        // The next record is read while this one is worked on.
        effectPrefetchNext(*particle, size);
        particle->mCur ^= 1;
        ++particle->mWork;
        update(*particle);
        ++element.mParticleNum;
        particle = particle->mLive ? particle->mpNext : freeParticle(element, particle);
    }
}
/// The offset of key-table curve `n` when it lies in the table with `keySize`-byte keys; null otherwise.
const u8* effectGetCurve(const uEffectEdit::Element& element, u32 n, u32 keySize);
