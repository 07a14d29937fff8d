/*
 * Plays a 2D effect resource by stepping a set of generators whose particles live in one work
 * block. Setting a resource drops the old block and, outside scheduler mode, builds a new one;
 * `move` then turns the frame's time into whole steps, runs the generators and ends the unit when
 * its life, kill number or lack of movement says so. `move3` adds the same frame's steps to the
 * timer. Failures during set-up are left as bits in `mControl`, which a later `move` reads to
 * finish the unit.
 */
#include "uEffect2D.h"

#if ZE_DX10
#include "EffectFile.h"
#include "EffectTimeBase.h"
#include "ZeProperty.h"
#include "ZeRandom.h"
#include "rEffect2D.h"
#include "rTexture.h"
#include "sEffectVFR.h"
#include "sRender.h"
#include "uEffectEdit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

ZE_CLASS_DEFINE(uEffect2D, cUnit, Unit)

uEffect2D::uEffect2D() {
    mpRandom = &sEffectVFR::unitRandom(false);
    mBaseFps = effectGameFps();
}

uEffect2D::~uEffect2D() {
    // The generators go before the resource they were built from.
    freeGenerators();
    effectRelease(mpEffect2D);
    releaseTempTexture();
}

void uEffect2D::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    using U = uEffect2D;
    constexpr u16 kCommand = P::FlagNoWrite | P::FlagCommand;
    constexpr u16 kShown = P::FlagReadOnly | P::FlagAccessor;
    list.addGroup(this, "Mode");
    list.add(P("SleepMode", P::TypeBool, 0, this, zePropertyGetter<&U::getSleepBool>,
               zePropertySetter<&U::setSleepBool>));
    list.add(P("SchedulerMode", P::TypeBool, 0, this, zePropertyGetter<&U::getSchedulerBool>,
               zePropertySetter<&U::setSchedulerMode>));
    list.add(P("EventMode", P::TypeBool, 0, this, zePropertyGetter<&U::getEventBool>,
               zePropertySetter<&U::setEventMode>));
    list.add(P("TimerControlMode", P::TypeBool, 0, this, zePropertyGetter<&U::getTimerControlBool>,
               zePropertySetter<&U::setTimerControlMode>));
    list.addGroupEnd(this);

    list.addGroup(this, "Flag");
    list.add(P("RestartFlag", P::TypeBool, 0, this, zePropertyGetter<&U::getRestartBool>,
               zePropertySetter<&U::setRestartBool>));
    list.addGroupEnd(this);

    list.addGroup(this, "Control");
    list.add(P("mDeltaTimeCoef", P::TypeF32, 0, this, zePropertyGetter<&U::getDeltaTimeCoef>,
               zePropertySetter<&U::setDeltaTimeCoef>));
    // Shown but not editable, because the rate comes from the resource, or from the game when
    // there is none.
    list.add(P("mBaseFps", P::TypeF32, P::FlagReadOnly, this, &mBaseFps));
    list.add(P("mTimeRestorationRate", P::TypeF32, 0, this, zePropertyGetter<&U::getTimeRestorationRate>,
               zePropertySetter<&U::setTimeRestorationRate>));
    list.add(P("mTimeInterpolationRate", P::TypeF32, P::FlagReadOnly, this, &mTimeInterpolationRate));
    list.add(
        P("mTimer", P::TypeU32, 0, this, zePropertyGetter<&U::getTimer>, zePropertySetter<&U::setTimer>));
    list.add(P("mLoopFrame", P::TypeU32, 0, this, zePropertyGetter<&U::getLoopFrame>,
               zePropertySetter<&U::setLoopFrame>));
    list.add(P("mLifeFrame", P::TypeU32, 0, this, zePropertyGetter<&U::getLifeFrame>,
               zePropertySetter<&U::setLifeFrame>));
    list.add(P("mWaitFrame", P::TypeU32, 0, this, zePropertyGetter<&U::getWaitFrame>,
               zePropertySetter<&U::setWaitFrame>));
    list.add(P("Finish", P::TypeEvent, kCommand, this, &U::onFinish));
    list.add(P("Restart", P::TypeEvent, kCommand, this, &U::onRestart));
    list.add(P("Clear", P::TypeEvent, kCommand, this, &U::onClear));
    list.add(
        P("mKillNo", P::TypeU32, 0, this, zePropertyGetter<&U::getKillNo>, zePropertySetter<&U::setKillNo>));
    list.addGroupEnd(this);

    list.addGroup(this, "Resource");
    list.addResource(this, "mpEffect2D", zePropertyGetter<&U::getEffect2DResource>,
                     zePropertySetter<&U::setEffect2DResource>);
    list.addGroupEnd(this);

    list.addGroup(this, "ResourceFlag", P::FlagNoWrite);
    list.add(P("Group", P::TypeBool, P::FlagArray, this, zePropertyGetter<&U::getGroup>,
               zePropertySetter<&U::setGroup>, zePropertyCountGetter<&U::getMaskNum>));
    list.add(P("Material", P::TypeBool, P::FlagArray, this, zePropertyGetter<&U::getMaterial>,
               zePropertySetter<&U::setMaterial>, zePropertyCountGetter<&U::getMaskNum>));
    list.addGroupEnd(this);

    list.addGroup(this, "Generator");
    // These counters describe the work block, so the editor may show them but gets a setter that
    // refuses changes.
    list.add(P("mGeneratorNum", P::TypeU32, kShown, this, zePropertyGetter<&U::getGeneratorNum>,
               zePropertySetter<&U::setReadOnly>));
    list.add(P("mGeneratorMoveNum", P::TypeU32, kShown, this, zePropertyGetter<&U::getGeneratorMoveNum>,
               zePropertySetter<&U::setReadOnly>));
    list.add(P("mGeneratorBuffSize", P::TypeU32, kShown, this, zePropertyGetter<&U::getGeneratorBuffSize>,
               zePropertySetter<&U::setReadOnly>));
    list.addGroupEnd(this);

    list.addGroup(this, "RenderTarget");
    list.add(P("mRTBaseMapColor", P::TypeColor, 0, this, &mRTBaseMapColor));
    list.add(P("mRTMaskMapAlpha", P::TypeU32, 0, this, zePropertyGetter<&U::getRTMaskMapAlpha>,
               zePropertySetter<&U::setRTMaskMapAlpha>));
    list.addGroupEnd(this);
}

void uEffect2D::onFinish(ZeObject* owner, u32) { static_cast<uEffect2D*>(owner)->finishGenerators(); }
void uEffect2D::onRestart(ZeObject* owner, u32) { static_cast<uEffect2D*>(owner)->restart(); }
void uEffect2D::onClear(ZeObject* owner, u32) { static_cast<uEffect2D*>(owner)->clear(); }

void uEffect2D::setEventMode(bool on) {
    setControl(ControlEvent, on);
    // The random source is picked when the mode changes and not at each draw, so the pointer has
    // to follow the mode bit.
    mpRandom = &sEffectVFR::unitRandom(on);
}

void uEffect2D::setTimer(u32 timer) {
    // Outside timer control `move3` advances the timer itself, so a value set from elsewhere is
    // ignored.
    if (isTimerControlMode())
        mTimer = timer;
}

void uEffect2D::setLifeFrame(u32 frames) {
    // Setting the same value again must not restart a countdown already under way; only a new
    // value reloads it. Both sides are compared as 16 bits, the width that is stored.
    if (mLifeFrame == u16(frames))
        return;
    mLifeFrame = u16(frames);
    mLifeCount = u16(frames);
}

void uEffect2D::setMaskBit(u32& mask, bool on, u32 index) {
    // Indices from 32 up are ignored, since shifting a 32-bit value that far is undefined.
    if (index < 32)
        mask = on ? mask | (1u << index) : mask & ~(1u << index);
}

cResource* uEffect2D::getEffect2DResource() const { return mpEffect2D; }

void uEffect2D::setEffect2DResource(cResource* resource) { setEffect2D(zeCast<rEffect2D>(resource)); }

void* uEffect2D::allocWork(u64 size) { return uEffectEdit::allocWorkBlock(size); }

void uEffect2D::freeWork(void* block) { uEffectEdit::freeWorkBlock(block); }

// One free returns the generators and all their particle pools, as they share a block. The counts
// are zeroed with it so that no loop reaches into freed memory, and clearing `StateSetUp` lets the
// next `move` build again while a resource is set.
void uEffect2D::freeGenerators() {
    if (mpWork)
        freeWork(mpWork);
    mpWork = nullptr;
    mState &= ~u32(StateSetUp);
    // The kill number is reset along with the generators, so it must be set again after a new
    // resource is given.
    setKillNo(0);
    mGeneratorNum = mGeneratorMoveNum = 0;
    mGeneratorBuffSize = 0;
    mpActiveCursor = &mRandomCursor;
}

// Ends the unit and returns true, except for a scheduler unit, which is put to sleep and kept for
// another run.
bool uEffect2D::finish() {
    mControl &= ~u32(ControlEndRequest);
    if (isSchedulerMode()) {
        setSleep(true);
        return false;
    }
    kill();
    return true;
}

void uEffect2D::setEffect2D(rEffect2D* resource) {
    freeGenerators();
    // The new reference is taken before the old one is released, so that setting the same resource
    // again cannot destroy it in between.
    if (resource)
        resource->addRef();
    effectRelease(mpEffect2D);
    mpEffect2D = resource;
    if (!resource) {
        // With this bit set and no generators left, the next `move` finishes the unit.
        mControl |= ControlNothingToPlay;
        mBaseFps = effectGameFps();
        return;
    }
    mBaseFps = resource->getFrameRate();
    // A scheduler unit waits: its first `move` finds it not set up and builds the generators then.
    if (!isSchedulerMode())
        setupGenerators();
}

// Restarts the unit's life and builds one generator per selected entry in a single zeroed work block: the
// generators first, then each one's particle pool. Any failure sets its cause in `mControl`; success sets
// `StateSetUp`.
bool uEffect2D::setupGenerators() {
    mLifeCount = mLifeFrame;
    mControl = (mControl & 0xFFFF0000) | (mControl & kSetupKeep) | ControlRestartPending;
    mTimeInterpolationRate = 1.0f;
    mTimer = 0;
    u32 selected = 0;
    for (u32 i = 0; i < mpEffect2D->getListNum(); ++i)
        selected += isSelected(i) ? 1 : 0;
    // The sizes are gathered in a slice owned by the system, so without a system set-up fails just
    // as with nothing selected. More than 0xFFFF entries are refused because the generator counts
    // are stored as 16 bits.
    const sEffectVFR* system = sEffectVFR::spInstance;
    // The scratch holds each selected entry's particle count and record size.
    u32* scratch = selected && selected <= 0xFFFF && system
                       ? reinterpret_cast<u32*>(system->getWorkSlice(vfrJobIndex(), selected * 8))
                       : nullptr;
    if (!scratch) {
        mControl |= ControlNothingToPlay;
        return false;
    }
    // Rounds up to a multiple of 16, so 200 would become 208, which keeps each generator and the
    // first pool at a multiple of 16 from the block's start.
    constexpr u64 kGeneratorSize = (sizeof(Generator) + 15) & ~u64(15);
    u64 size = kGeneratorSize * selected;
    for (u32 i = 0, n = 0; i < mpEffect2D->getListNum(); ++i) {
        if (!isSelected(i))
            continue;
        u32* layout = scratch + 2 * n++;
        if (!e2dEntryLayout(*this, i, layout[0], layout[1])) {
            mControl |= ControlNothingToPlay;
            return false;
        }
        // Must match the advance in the pool loop below, or the pools would run past the block.
        // Ten particles of 52 bytes take 520, rounded to 528; the product is formed in 64 bits so
        // that it cannot wrap.
        size += (u64(layout[0]) * layout[1] + 15) & ~u64(15);
    }
    mpWork = static_cast<u8*>(allocWork(size));
    if (!mpWork) {
        mControl |= ControlNoWork;
        return false;
    }
    // No constructors run on this memory, so the zero fill is the starting state of generators and
    // particles.
    std::memset(mpWork, 0, size_t(size));
    mGeneratorNum = mGeneratorMoveNum = u16(selected);
    mGeneratorBuffSize = u32(size);
    mpActiveCursor = &mRandomCursor;
    u8* pool = mpWork + kGeneratorSize * selected;
    for (u32 n = 0; n < selected; ++n) {
        const u32* layout = scratch + 2 * n;
        // Every pool is laid out before any generator is set up from its entry.
        e2dInitPool(*getGenerator(n), pool, layout[1], layout[0]);
        pool += (u64(layout[0]) * layout[1] + 15) & ~u64(15);
    }
    setupRenderMode();
    for (u32 i = 0, n = 0; i < mpEffect2D->getListNum(); ++i) {
        // `n` moves on only for selected entries, as it did in the sizing loop, so generator `n`
        // gets the pool measured for its own entry.
        if (isSelected(i) && !setupGenerator(*getGenerator(n++), i)) {
            mControl |= ControlGeneratorFailed;
            // One failed generator discards the whole set; the unit never plays with only part of
            // its entries.
            freeGenerators();
            return false;
        }
    }
    mState |= StateSetUp;
    return false;
}

// An entry must share at least one bit with both masks: group 0x2 passes a mask of 0x3 but not
// 0x4. Entries without an emitter block are left out. The masks are read at set-up, so changing
// them does not alter generators already built.
bool uEffect2D::isSelected(u32 entry) const {
    const EmitterBlock* e = getEntryBlocks(entry).mpEmitter;
    return e && (e->mGroup & mGroupMask) && (e->mMaterial & mMaterialMask);
}

// Reads the draw settings once at set-up: with render targets the unit draws three passes (one per map)
// in trans mode 1 and keeps a temporary texture when option bit 0 asks; else it draws one pass in the
// data's trans mode. Draw modes 0 and 1 (render targets force 0) pick batch kinds 6 and 10.
void uEffect2D::setupRenderMode() {
    const ZeByteSpan data = mpEffect2D->getData();
    u8 passByte = 0, mode = 0, alpha = 0, options = 0;
    data.read(384, passByte);
    data.read(392, options);
    data.read(385, mode);
    data.read(394, alpha);
    data.read(396, mRTBaseMapColor);
    mRTMaskMapAlpha = alpha;
    u32 passes = 1;
    if (mpEffect2D->getRenderTargetNum() > 0) {
        setTransMode(1);
        mode = 0;
        passes = 3;
        // Gives back the texture of an earlier set-up first, so building twice does not keep two,
        // and one is dropped when the new data asks for none.
        releaseTempTexture();
        if (options & 1)
            takeTempTexture();
    } else {
        setTransMode(passByte);
    }
    // A mode above 1 leaves the batch kind as it was.
    if (mode <= 1)
        mControl = (mControl & ~u32(ControlBatchModeMask)) | ((mode ? 10u : 6u) << ControlBatchModeShift);
    mState = (mState & ~u32(StatePassMask)) | (passes << StatePassShift);
}

// Returns the generators to their start without touching the work block's layout: live particles
// go back to the free lists and the clock and life begin again.
void uEffect2D::restart() {
    for (u32 i = 0; i < mGeneratorNum; ++i) {
        Generator& g = *getGenerator(i);
        g.mState = u16((g.mState & ~GeneratorFinished) | GeneratorStepped | GeneratorDrawn);
        g.mSchedule = 0;
        e2dResetGenerator(g);
        // Unlinks from the head and appends to the free tail. With A and B active and C free, the
        // free list becomes C, A, B.
        while (Particle* p = g.mpActiveHead) {
            g.mpActiveHead = p->mpNext;
            p->mAge &= ~kAlive;
            // Cleared before the append, because the particle becomes the new tail and would
            // otherwise still lead into the active list.
            p->mpNext = nullptr;
            (g.mpFreeTail ? g.mpFreeTail->mpNext : g.mpFreeHead) = p;
            g.mpFreeTail = p;
        }
        // The loop empties the list through its head only, so the tail would still point at a
        // particle that is now free.
        g.mpActiveTail = nullptr;
    }
    mControl = (mControl & 0xFFFF0000) | (mControl & kRestartKeep) | ControlRestartPending;
    mTimer = 0;
    // Counts every generator as moving, so the unit is not taken for finished before its first
    // step.
    mGeneratorMoveNum = mGeneratorNum;
    mTimeInterpolationRate = 1.0f;
    mLifeCount = mLifeFrame;
}

// Marks the generators as finished but leaves their particles alone, unlike `restart`. The unit
// itself ends later, when `move` finds that no generator reports movement.
u32 uEffect2D::finishGenerators() {
    for (u32 i = 0; i < mGeneratorNum; ++i) {
        Generator& g = *getGenerator(i);
        g.mState |= GeneratorFinished;
        g.mSchedule = 5;
        g.mFlags &= ~GeneratorHold;
    }
    return mGeneratorNum;
}

void uEffect2D::clear() {
    freeGenerators();
    effectRelease(mpEffect2D);
    releaseTempTexture();
    // Opens both masks again, so the next resource plays all its groups and materials unless they
    // are narrowed anew.
    mGroupMask = mMaterialMask = 0xFFFFFFFF;
}

// Each frame: advances the unit's clock, counts down its life and steps every generator once per whole
// step due. The unit finishes when a set-up failed, its kill number is in the system's kill range, its
// life runs out or no generator moves any more. A unit not yet set up sets up and finishes in the same move;
// a scheduler unit only goes to sleep there.
void uEffect2D::move() {
    if (!isSetUp() && mpEffect2D) {
        setupGenerators();
        finish();
        return;
    }
    if (mGeneratorNum == 0) {
        // Without one of these failure bits an empty unit just waits, for example one that has not
        // been given a resource yet.
        if (mControl & (ControlGeneratorFailed | ControlNoWork | ControlNothingToPlay))
            finish();
        return;
    }
    const sEffectVFR* system = sEffectVFR::spInstance;
    const u32 killNo = getKillNo();
    // Both ends of the range count, so 3 to 7 ends units numbered 3 and 7 as well. Number 0
    // exempts a unit.
    if (killNo != 0 && system && killNo >= system->getKillNoMin() && killNo <= system->getKillNoMax()) {
        finish();
        return;
    }
    // Served ahead of the sleep test, so a request made to a sleeping unit is not held back.
    if (isRestart())
        restart();
    if (isSleep())
        return;
    mpActiveCursor = &mRandomCursor;
    const EffectTimeStep step =
        effectAdvanceTime(mTimeInterpolationRate, effectStepRate(mBaseFps, mDeltaTimeCoef, getDeltaTime()),
                          mTimeRestorationRate, (mControl & ControlRestartPending) != 0, mLoopFrame);
    // The pending bit is passed to the time step once and then cleared, so only the first advance
    // after a restart sees it.
    mControl &= ~u32(ControlRestartPending);
    const u32 steps = u32(step.mSteps & 0xFF);
    // The step count is kept in the control word for the rest of the frame; the mask above holds
    // it to 8 bits.
    mControl = (mControl & ~u32(ControlStepMask)) | (steps << ControlStepShift);
    mTimeInterpolationRate = step.mFraction;
    setControl(ControlInterpolate, mTimeInterpolationRate != 0.0f);
    if (mLifeFrame != 0) {
        // Life is counted in steps, not frames. With 3 left and 3 due the unit ends now, without
        // running them; with 4 left it goes on with 1.
        if (mLifeCount <= steps) {
            mLifeCount = 0;
            finish();
            return;
        }
        mLifeCount = u16(mLifeCount - steps);
    }
    for (u32 step = 0; step < steps; ++step) {
        // Cleared inside the loop, so the count after several steps is that of the last one. When
        // no step is due it keeps its earlier value, and the test below does not end the unit on
        // such a frame.
        mGeneratorMoveNum = 0;
        for (u32 i = 0; i < mGeneratorNum; ++i) {
            Generator& g = *getGenerator(i);
            if ((g.mState & GeneratorStepped) && e2dStepGenerator(g, *this))
                ++mGeneratorMoveNum;
        }
    }
    if (mGeneratorMoveNum == 0)
        finish();
}

void uEffect2D::move3() {
    // Must run after `move`, which works out this frame's steps. Sleep and timer control both hold
    // the timer still.
    if (!isSleep() && !isTimerControlMode())
        mTimer += getStepNum();
}

// Names the unit by the last part of its resource path, so "a\b\c" shows as "c"; a path without a
// backslash is shown whole. The result points into the resource's path and is only good while the
// resource is held.
const char* uEffect2D::getUnitName() const {
    if (!mpEffect2D)
        return cUnit::getUnitName();
    const char* path = mpEffect2D->getPath();
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}
#endif
