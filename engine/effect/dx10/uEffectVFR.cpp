/*
 * Drives one effect unit through its frame. `move` sets the unit up when needed, copies a child's
 * state from its host, turns elapsed time into whole steps plus a fraction, and hands the steps to
 * `runSteps`; `move3` later counts live children and advances the timer. Generators, pools and the
 * draw cursor are shared with the `vfr` routines, which do the per-particle work. The mode flags
 * carry requests between calls: restart, sleep and end are set in one place and acted on at fixed
 * points in `move`. The work block refers into the bound list's data, so it is released before the
 * list.
 */
#include "uEffectVFR.h"

#if ZE_DX10
#include "EffectFile.h"
#include "EffectTimeBase.h"
#include "ZeProperty.h"
#include "ZeRandom.h"
#include "ZeShapes.h"
#include "sEffectVFR.h"
#include "sMain.h"
#include "uEffectEdit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

ZE_CLASS_DEFINE(uEffectVFR, uCoord, Unit)

uEffectVFR::uEffectVFR() {
    setTransMode(0);
    // Matches the initial mode flags, in which ModeEvent is off; `setEventMode` switches flag and
    // generator together.
    mpRandom = &sEffectVFR::unitRandom(false);
    mBaseFps = effectGameFps();
}

uEffectVFR::~uEffectVFR() {
    // The generators hold spans and pointers into the list, so the work goes before the reference
    // that keeps the list loaded.
    releaseWork();
    effectRelease(mpEffectList);
}

void uEffectVFR::registerProperties(ZePropertyList& list) {
    // The base call goes to cUnit and not to uCoord, so the Coord group has to be supplied here.
    // It routes "mpParent" through this class's own virtual `setParent`.
    cUnit::registerProperties(list);
    using P = ZeProperty;
    using U = uEffectVFR;
    constexpr u16 kDocument = P::FlagKind2 | P::FlagKind0;
    constexpr u16 kCommand = P::FlagNoWrite | P::FlagCommand;
    constexpr u16 kShown = P::FlagReadOnly | P::FlagAccessor;
    list.addGroup(this, "Coord");
    list.add(P("mPos", P::TypeVector3, kDocument, this, &mPos));
    list.add(P("mAngle", P::TypeVector3, P::FlagNoWrite, this, zePropertyGetter<&uCoord::getAngle>,
               zePropertySetter<&uCoord::setAngle>));
    list.add(P("mScale", P::TypeVector3, kDocument, this, &mScale));
    list.add(P("mQuat", P::TypeQuaternion, kDocument, this, &mQuat));
    list.add(P("mOrder", P::TypeU32, 0, this, &mOrder));
    list.add(P("mParentNo", P::TypeS32, 0, this, &mParentNo));
    list.add(P("mpParent", P::TypeClassRef, P::FlagReference, this, zePropertyGetter<&U::getParentUnit>,
               zePropertySetter<&U::setParentUnit>));
    list.addGroupEnd(this);

    list.addGroup(this, "Mode");
    list.add(P("SleepMode", P::TypeBool, 0, this, zePropertyGetter<&U::getSleepModeBool>,
               zePropertySetter<&U::setSleepModeBool>));
    list.add(P("SchedulerMode", P::TypeBool, 0, this, zePropertyGetter<&U::getSchedulerModeBool>,
               zePropertySetter<&U::setSchedulerMode>));
    list.add(P("EventMode", P::TypeBool, 0, this, zePropertyGetter<&U::getEventModeBool>,
               zePropertySetter<&U::setEventMode>));
    list.add(P("TimerControlMode", P::TypeBool, 0, this, zePropertyGetter<&U::getTimerControlModeBool>,
               zePropertySetter<&U::setTimerControlMode>));
    list.add(P("SyncUpdateMode", P::TypeBool, 0, this, zePropertyGetter<&U::getSyncUpdateModeBool>,
               zePropertySetter<&U::setSyncUpdateMode>));
    list.add(P("UGInvalidMode", P::TypeBool, 0, this, zePropertyGetter<&U::getUGInvalidModeBool>,
               zePropertySetter<&U::setUGInvalidMode>));
    list.add(P("DecreaseMode", P::TypeBool, 0, this, zePropertyGetter<&U::getDecreaseModeBool>,
               zePropertySetter<&U::setDecreaseMode>));
    list.addGroupEnd(this);

    list.addGroup(this, "Flag");
    list.add(P("RestartFlag", P::TypeBool, 0, this, zePropertyGetter<&U::getRestartFlagBool>,
               zePropertySetter<&U::setRestartFlagBool>));
    list.add(P("ChainResetFlag", P::TypeBool, 0, this, zePropertyGetter<&U::getChainResetFlagBool>,
               zePropertySetter<&U::setChainResetFlag>));
    list.addGroupEnd(this);

    list.addGroup(this, "Control");
    list.add(P("mDeltaTimeCoef", P::TypeF32, 0, this, zePropertyGetter<&U::getDeltaTimeCoef>,
               zePropertySetter<&U::setDeltaTimeCoef>));
    list.add(P("mBaseFps", P::TypeF32, P::FlagReadOnly, this, &mBaseFps));
    list.add(P("mTimeRestorationRate", P::TypeF32, 0, this, zePropertyGetter<&U::getTimeRestorationRate>,
               zePropertySetter<&U::setTimeRestorationRate>));
    list.add(P("mTimeInterpolationRate", P::TypeF32, P::FlagReadOnly, this, &mTimeInterpolationRate));
    list.add(P("mAxisType", P::TypeU32, 0, this, zePropertyGetter<&U::getAxisType>,
               zePropertySetter<&U::setAxisType>));
    list.add(P("mRelationType", P::TypeU32, 0, this, zePropertyGetter<&U::getRelationType>,
               zePropertySetter<&U::setRelationType>));
    list.add(P("mEndType", P::TypeU32, 0, this, zePropertyGetter<&U::getEndType>,
               zePropertySetter<&U::setEndType>));
    list.add(
        P("mTimer", P::TypeU32, 0, this, zePropertyGetter<&U::getTimer>, zePropertySetter<&U::setTimer>));
    list.add(P("mParticleScale", P::TypeF32, 0, this, zePropertyGetter<&U::getParticleScale>,
               zePropertySetter<&U::setParticleScale>));
    list.add(P("mEffectScale", P::TypeF32, 0, this, zePropertyGetter<&U::getEffectScale>,
               zePropertySetter<&U::setEffectScale>));
    list.add(P("mParticle3DScale", P::TypeVector3, 0, this, zePropertyGetter<&U::getParticle3DScale>,
               zePropertySetter<&U::setParticle3DScale>));
    // The frame counts are u16 fields while the property type is u32, so they go through accessors
    // that widen and narrow; binding the field's address would touch its neighbour.
    list.add(P("mLoopFrame", P::TypeU32, 0, this, zePropertyGetter<&U::getLoopFrame>,
               zePropertySetter<&U::setLoopFrame>));
    list.add(P("mLifeFrame", P::TypeU32, 0, this, zePropertyGetter<&U::getLifeFrame>,
               zePropertySetter<&U::setLifeFrame>));
    list.add(P("mWaitFrame", P::TypeU32, 0, this, zePropertyGetter<&U::getWaitFrame>,
               zePropertySetter<&U::setWaitFrame>));
    list.add(P("mChildLoopFrame", P::TypeU32, 0, this, zePropertyGetter<&U::getChildLoopFrame>,
               zePropertySetter<&U::setChildLoopFrame>));
    list.add(P("mChildLifeFrame", P::TypeU32, 0, this, zePropertyGetter<&U::getChildLifeFrame>,
               zePropertySetter<&U::setChildLifeFrame>));
    list.add(P("mChildWaitFrame", P::TypeU32, 0, this, zePropertyGetter<&U::getChildWaitFrame>,
               zePropertySetter<&U::setChildWaitFrame>));
    list.add(P("mOfs", P::TypeVector3, 0, this, zePropertyGetter<&U::getOfs>, zePropertySetter<&U::setOfs>));
    list.add(P("mDir", P::TypeVector3, 0, this, zePropertyGetter<&U::getDir>, zePropertySetter<&U::setDir>));
    list.add(
        P("mKillNo", P::TypeU32, 0, this, zePropertyGetter<&U::getKillNo>, zePropertySetter<&U::setKillNo>));
    list.addGroupEnd(this);

    list.addGroup(this, "ResourceFlag", P::FlagNoWrite);
    // Both arrays report 32 elements, one per mask bit, through the same count getter.
    list.add(P("Group", P::TypeBool, P::FlagArray, this, zePropertyGetter<&U::getGroup>,
               zePropertySetter<&U::setGroup>, zePropertyCountGetter<&U::getGroupNum>));
    list.add(P("Material", P::TypeBool, P::FlagArray, this, zePropertyGetter<&U::getMaterial>,
               zePropertySetter<&U::setMaterial>, zePropertyCountGetter<&U::getGroupNum>));
    list.addGroupEnd(this);

    list.addGroup(this, "Resource");
    // Writing this property rebuilds the unit: `setEffectList` drops all the work before it binds
    // the new list.
    list.addResource(this, "mpEffectList", zePropertyGetter<&U::getEffectList>,
                     zePropertySetter<&U::setEffectList>);
    list.addGroupEnd(this);

    list.addGroup(this, "Command");
    list.add(P("Finish", P::TypeEvent, kCommand, this, &U::onFinish));
    list.add(P("Restart", P::TypeEvent, kCommand, this, &U::onRestart));
    list.add(P("Clear", P::TypeEvent, kCommand, this, &U::onClear));
    list.add(P("KeepHoldOff", P::TypeEvent, kCommand, this, &U::onKeepHoldOff));
    list.addGroupEnd(this);

    list.addGroup(this, "Generator");
    // `setReadOnly` discards its argument, so a write to one of these figures has no effect.
    list.add(P("mGeneratorNum", P::TypeU32, kShown, this, zePropertyGetter<&U::getGeneratorNum>,
               zePropertySetter<&U::setReadOnly>));
    list.add(P("mGeneratorMoveNum", P::TypeU32, kShown, this, zePropertyGetter<&U::getGeneratorMoveNum>,
               zePropertySetter<&U::setReadOnly>));
    list.add(P("mGeneratorBuffSize", P::TypeU32, kShown, this, zePropertyGetter<&U::getGeneratorBuffSize>,
               zePropertySetter<&U::setReadOnly>));
    list.add(P("mChildUnitGeneratorNum", P::TypeU32, kShown, this,
               zePropertyGetter<&U::getChildUnitGeneratorNum>, zePropertySetter<&U::setReadOnly>));
    list.addGroupEnd(this);
}

void uEffectVFR::onFinish(ZeObject* owner, u32) { static_cast<uEffectVFR*>(owner)->finish(); }
void uEffectVFR::onRestart(ZeObject* owner, u32) { static_cast<uEffectVFR*>(owner)->restart(); }
void uEffectVFR::onClear(ZeObject* owner, u32) { static_cast<uEffectVFR*>(owner)->clear(); }
void uEffectVFR::onKeepHoldOff(ZeObject* owner, u32) { static_cast<uEffectVFR*>(owner)->keepHoldOff(); }

// Modes and properties.

void uEffectVFR::setEventMode(bool on) {
    setMode(ModeEvent, on);
    mpRandom = &sEffectVFR::unitRandom(on);
}

void uEffectVFR::setTimer(u32 timer) {
    // Outside timer-control mode the value is dropped, because `move3` then advances the timer
    // itself. `restart` and `clear` zero the timer in either mode.
    if (isTimerControlMode())
        mTimer = timer;
}

// `getEffectScale` reads back the particle scale alone, so a later `setScale` or
// `setParticleScale` makes the two differ unnoticed. A non-uniform "mScale" is overwritten.
void uEffectVFR::setEffectScale(f32 scale) {
    mParticleScale = scale;
    setScale({scale, scale, scale});
}

// Values wrap at 16 bits: 65537 is stored as 1.
void uEffectVFR::setLoopFrame(u32 frames) {
    if (mLoopFrame != u16(frames))
        mLoopFrame = u16(frames);
}

void uEffectVFR::setLifeFrame(u32 frames) {
    // Writing the same value leaves the countdown alone. With a life of 60 and 20 steps left,
    // writing 60 keeps the 20, while writing 90 starts again from 90. A life of 0 means no limit
    // in `move`.
    if (mLifeFrame == u16(frames))
        return;
    mLifeFrame = u16(frames);
    mLifeCount = u16(frames);
}

void uEffectVFR::setGroup(bool on, u32 index) {
    // Larger indices are ignored; shifting a 32-bit value by 32 or more is undefined.
    if (index < 32)
        mGroupBits = on ? mGroupBits | (1u << index) : mGroupBits & ~(1u << index);
}

void uEffectVFR::setMaterial(bool on, u32 index) {
    if (index < 32)
        mMaterialBits = on ? mMaterialBits | (1u << index) : mMaterialBits & ~(1u << index);
}

uEffectVFR::ChildUnitGenerator* uEffectVFR::getChildUnitGenerator(u32 row) const {
    // The same pointer holds override records in a host and a particle record in a child, so the
    // host flag must be tested before the cast.
    if (!isHost() || row >= mChildUnitGeneratorNum)
        return nullptr;
    return reinterpret_cast<ChildUnitGenerator*>(mpChildUnitGenerator) + row;
}

uEffectVFR::Particle* uEffectVFR::getChildParticle() const {
    return isHost() ? nullptr : reinterpret_cast<Particle*>(mpChildUnitGenerator);
}

// Random draws.

f32 uEffectVFR::random() {
    const sEffectVFR* system = sEffectVFR::spInstance;
    // The cursor is advanced before it is masked, so a cursor at 0 reads entry 1. The mask wraps
    // correctly only while the table size is a power of two. The cursor moves even without an
    // effect system, when the draw yields 0.
    const u32 i = ++*mpRandomIndex & (sEffectBase::kRandomNum - 1);
    return system ? system->getRandomRateTable()[i] : 0.0f;
}

u32 uEffectVFR::randomWord() {
    const sEffectVFR* system = sEffectVFR::spInstance;
    // Uses the same cursor as `random`, so adding, removing or reordering a draw of either kind
    // changes all the later ones.
    const u32 i = ++*mpRandomIndex & (sEffectBase::kRandomNum - 1);
    return system ? system->getRandomTable()[i] : 0;
}

u32 uEffectVFR::randomRangeInt(u32 base, u32 spread) {
    const u32 word = randomWord();
    // The upper end is included: base 10, spread 5 and word 17 give 10 + 17 % 6 = 15.
    return spread == 0 ? base : base + word % (spread + 1);
}

// Work blocks.

void* uEffectVFR::allocWork(u64 size) { return uEffectEdit::allocWorkBlock(size); }

// The counterpart of `allocWork`; a class that overrides one has to override the other.
void uEffectVFR::freeWork(void* block) { uEffectEdit::freeWorkBlock(block); }

uEffectVFR* uEffectVFR::createChild() {
    sEffectVFR* system = sEffectVFR::spInstance;
    return system ? zeCast<uEffectVFR>(system->createEffectVFR()) : nullptr;
}

void uEffectVFR::updateStepRate() { mStepRate = effectStepRate(mBaseFps, mDeltaTimeCoef, getDeltaTime()); }

void uEffectVFR::updateHostForce() {
    // Only row 0 is fed, since a host steps a single unit generator; `updateForce` serves the
    // units that step all their rows.
    if (mGeneratorNum != 0 && sEffectVFR::spInstance)
        mpGenerator[0].mForce = sEffectVFR::spInstance->getForceVec();
}

void uEffectVFR::updateForce() {
    if (!sEffectVFR::spInstance)
        return;
    for (u32 i = 0; i < mGeneratorNum; ++i)
        mpGenerator[i].mForce = sEffectVFR::spInstance->getForceVec();
}

// The list, commands and life.

void uEffectVFR::setEffectList(rEffectList* list) {
    releaseWork();
    // With the bit clear, the next `move` runs `setup` again if a list is bound.
    mUnitState &= ~UnitSetUp;
    // The new reference is taken before the old one is dropped, so binding the list already in use
    // cannot free it in between.
    if (list)
        list->addRef();
    effectRelease(mpEffectList);
    mpEffectList = list;
    if (!list) {
        // This is one of the ModeFailureMask bits, so a `move` that finds no generators kills the
        // unit, or puts it to sleep in scheduler mode.
        mModeFlags |= ModeNothingToRun;
        mBaseFps = effectGameFps();
        return;
    }
    mBaseFps = list->getFrameRate();
    setTransMode(0);
    // In scheduler mode the set-up waits for the first `move`, which sees UnitSetUp clear.
    if (!isSchedulerMode())
        setup();
}

bool uEffectVFR::end() {
    // A request left standing would stop a sleeping unit again as soon as it was woken, because
    // `move` tests it ahead of the sleep flag.
    mModeFlags &= ~ModeEndRequest;
    if (isSchedulerMode()) {
        setSleepMode(true);
        return false;
    }
    kill();
    return true;
}

void uEffectVFR::stopOrSleep() {
    mModeFlags &= ~ModeEndRequest;
    if (isSchedulerMode())
        setSleepMode(true);
    else
        kill();
}

bool uEffectVFR::isHostValid() const {
    const uEffectVFR* host = mpParentEffect;
    // The stamps must agree as well: a host that is enabled but carries another stamp than the
    // child is no longer the one the child was set up under.
    return host && host->isEnable() && host->mSetupStamp == mSetupStamp && host->mGeneratorNum != 0;
}

// Stops emission without freeing a particle: the live ones stay in their lists, and the hold bit
// is cleared on each generator.
void uEffectVFR::finish() {
    for (u32 i = 0; i < mGeneratorNum; ++i) {
        Generator& g = mpGenerator[i];
        g.mGenFlags |= GenFinishing;
        g.setEmitState(EmitFinished);
        g.mDrawFlags &= ~u32(DrawHold);
    }
}

void uEffectVFR::restart() {
    for (u32 i = 0; i < mGeneratorNum; ++i) {
        Generator& g = mpGenerator[i];
        // Clearing the field selects EmitStart, whose value is 0.
        g.mDrawFlags &= ~u32(DrawEmitStateMask);
        g.mGenFlags = u16((g.mGenFlags & ~GenFinishing) | GenRunning | GenDrawable);
        vfrResetEmission(g);
        // Each call moves the head to the free list and so brings up the next one; the loop ends
        // with an empty active list, and the pool memory is kept.
        while (g.mpActiveHead)
            vfrFreeParticle(g, g.mpActiveHead);
    }
    mTimer = 0;
    mStepNum = 0;
    // If this frame yields no whole step, `runSteps` does not recount, and `move` would end the
    // unit on a count of 0.
    mGeneratorMoveNum = mGeneratorNum;
    // The sleep flag goes too, so a restart request wakes a sleeping unit. Old failure causes are
    // dropped with it.
    mModeFlags = (mModeFlags & ~u32(ModeSleep | ModeRestart | ModeEndRequest | ModeFailureMask)) |
                 ModeFirstUpdate | ModeChildBirth;
    mTimeInterpolationRate = 1.0f;
    mLifeCount = mLifeFrame;
}

void uEffectVFR::clear() {
    releaseWork();
    mUnitState &= ~UnitSetUp;
    effectRelease(mpEffectList);
    mTimer = 0;
    mStepNum = 0;
    // All bits on is also the initial state, in which neither mask excludes anything.
    mGroupBits = mMaterialBits = 0xFFFFFFFF;
}

void uEffectVFR::keepHoldOff() {
    // Unlike `finish`, this leaves the emission state as it is.
    for (u32 i = 0; i < mGeneratorNum; ++i)
        mpGenerator[i].mDrawFlags &= ~u32(DrawHold);
}

bool uEffectVFR::endByType() {
    // The result tells `move` whether to end the unit at once. Types above 2 let it run on past
    // its life.
    switch (mEndType) {
    case 0:
        finish();
        return false;
    case 1:
        return true;
    case 2:
        keepHoldOff();
        return false;
    default:
        return false;
    }
}

// Per frame.

void uEffectVFR::move() {
    if (!(mUnitState & UnitSetUp) && mpEffectList && !setup()) {
        stopOrSleep();
        return;
    }
    // Without generators the unit ends only when a failure bit says why; otherwise it stays idle.
    if (mGeneratorNum == 0) {
        if (mModeFlags & ModeFailureMask)
            stopOrSleep();
        return;
    }
    const sEffectVFR* system = sEffectVFR::spInstance;
    // Number 0 is exempt, and both ends of the system's range are included.
    if (mKillNo != 0 && system && mKillNo >= system->getKillNoMin() && mKillNo <= system->getKillNoMax()) {
        end();
        return;
    }
    if (uEffectVFR* host = mpParentEffect) {
        // An orphan is killed even in scheduler mode, where `end` would only put it to sleep.
        if (!isHostValid()) {
            kill();
            return;
        }
        // Copied afresh each frame, so values set on a child itself do not last. This must come
        // before the matrix update and the step rate, which use the scale and the time
        // coefficient.
        setTrans(host->isTrans());
        setSleepMode(host->isSleepMode());
        mDeltaTimeCoef = host->mDeltaTimeCoef;
        setScale(host->getScale());
        mParticleScale = host->mParticleScale;
    }
    updateWorldMatrix();
    // Tested after the matrix update, so a request raised during it takes effect in the same pass.
    if (mModeFlags & ModeEndRequest) {
        stopOrSleep();
        return;
    }
    // Has to precede the sleep test, or a sleeping unit could not be restarted through its flag.
    if (isRestartFlag())
        restart();
    if (isSleepMode()) {
        vfrSleepGenerators(*this);
        return;
    }

    // Other code can point the cursor elsewhere through `useRandomIndex`; it is brought back to
    // the unit's own before the steps and again at the end.
    mpRandomIndex = &mRandomIndex;
    updateStepRate();
    const EffectTimeStep step = effectAdvanceTime(mTimeInterpolationRate, mStepRate, mTimeRestorationRate,
                                                  (mModeFlags & ModeFirstUpdate) != 0, mLoopFrame);
    mModeFlags &= ~ModeFirstUpdate;
    // The field has 16 bits, so the count is capped at 65535 rather than wrapped.
    mStepNum = u16(std::min<u64>(step.mSteps, 0xFFFF));
    mTimeInterpolationRate = step.mFraction;
    mUnitState =
        mTimeInterpolationRate != 0.0f ? mUnitState | UnitInterpolating : mUnitState & ~UnitInterpolating;

    if (mLifeFrame != 0) {
        // With 10 left and 3 steps the count becomes 7. With 3 left and 3 steps the life is over,
        // and with end type 1 those last steps are not run.
        if (mLifeCount > mStepNum) {
            mLifeCount = u16(mLifeCount - mStepNum);
        } else {
            // A count of 0 leads back here on every later `move`, so `endByType` runs repeatedly;
            // its cases only set or clear the same bits again.
            mLifeCount = 0;
            if (endByType()) {
                end();
                return;
            }
        }
    }
    runSteps();
    if (mGeneratorMoveNum == 0)
        end();
    // The flag outlives frames without a step, so that a step gets to see it before it is cleared.
    if (mStepNum != 0)
        mModeFlags &= ~ModeChainReset;
    mpRandomIndex = &mRandomIndex;
}

// Runs the frame's whole steps: a host steps its unit generator, any other unit each running generator. The
// follow pass (on a frame without a step) and the after-steps pass run here, or in sync-update mode in
// `move3`, once the unit is placed.
void uEffectVFR::runSteps() {
    if (isHost()) {
        updateHostForce();
        for (u32 s = 0; s < mStepNum; ++s) {
            onHostStep();
            vfrStepHost(*this);
        }
        return;
    }
    updateForce();
    // Runs once per frame, not per step, and before the child's own generators, which are placed
    // relative to it.
    if (mpParentEffect && mpChildUnitGenerator)
        vfrStepChild(*this);
    for (u32 s = 0; s < mStepNum; ++s) {
        onStep();
        // Reset in each step, so the count left for `move` is that of the last one: 3 running
        // generators after the first step and 1 after the second give 1.
        mGeneratorMoveNum = 0;
        for (u32 i = 0; i < mGeneratorNum; ++i) {
            Generator& g = mpGenerator[i];
            if ((g.mGenFlags & GenRunning) && vfrStepGenerator(g, *this))
                ++mGeneratorMoveNum;
        }
    }
    if (!isSyncUpdateMode()) {
        // Generators that stepped this frame have already moved; only a frame without a step needs
        // the separate pass.
        if (mStepNum == 0)
            vfrFollowGenerators(*this);
        vfrAfterSteps(*this);
    }
}

// The third move pass: a host counts its live children afresh and each child reports to its host, dying
// when the host is gone. A sync-update unit places itself now and, if not a host, runs its follow and
// after-steps passes. The timer counts the frame's steps unless in timer-control mode.
void uEffectVFR::move3() {
    if (isHost()) {
        // The count is right only if the host's `move3` runs before those of its children, since a
        // child counted earlier would be wiped here.
        mChildAliveNum = 0;
    } else if (mpParentEffect) {
        if (!isHostValid()) {
            kill();
            return;
        }
        ++mpParentEffect->mChildAliveNum;
    }
    if (isSyncUpdateMode()) {
        updateWorldMatrix();
        if (mModeFlags & ModeEndRequest) {
            stopOrSleep();
            return;
        }
    }
    // A sleeping `move` does not recompute the step count, so going on would add the old one to
    // the timer.
    if (isSleepMode())
        return;
    if (isSyncUpdateMode() && !isHost()) {
        // Needed even on frames with steps, as those ran in `move`, before the matrix update
        // above.
        vfrFollowGenerators(*this);
        vfrAfterSteps(*this);
        mpRandomIndex = &mRandomIndex;
    }
    // Added after the steps, so all steps of a frame read the same timer: at 100 with 2 steps both
    // see 100, and the next frame starts at 102.
    if (!isTimerControlMode())
        mTimer += mStepNum;
}

bool uEffectVFR::getBoundingSphere(ZeSphere& sphere) const {
    // The radius is fixed and takes no account of the unit's scale or of how far particles have
    // travelled.
    sphere = sphereAt(getPos(), kBoundingRadius);
    return true;
}

const char* uEffectVFR::getUnitName() const {
    if (!mpEffectList)
        return cUnit::getUnitName();
    const char* path = mpEffectList->getPath();
    // Only backslashes separate here: "a\b\c" gives "c", and a path without one is returned whole.
    // The result points into the list's own string and is valid only as long as that is.
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}
#endif
