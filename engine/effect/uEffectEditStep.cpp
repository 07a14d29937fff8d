// The effect unit's frame stepping: the step count of a frame, one element step and the emission state
// machine.
#include "EffectCurve.h"
#include "EffectKeyTrack.h"
#include "EffectMotion.h"
#include "EffectPath.h"
#include "ElementParam.h"
#include "SetDataRefs.h"
#include "sEffect.h"
#include "sMain.h"
#include "uEffectEdit.h"

#include <cmath>
#include <cstring>

namespace {

using Element = uEffectEdit::Element;

enum EmitState : u8 { EmitReset, EmitStartWait, EmitPeriod, EmitEmitting, EmitPause, EmitDone };

/// Where an element's emission values lie: its block, or the list's root block for the root mover.
struct EmitSource {
    const u8* mpData = nullptr;
    u32 mBurst = 0, mRepeat = 0, mPeriod = 0, mPause = 0, mPeriodRate = 0, mPauseRate = 0;
};

}  // namespace

u32 uEffectEdit::randInt() {
    ++*mpRandomIndex;
    return sEffect::spInstance ? sEffect::spInstance->getRandomTable()[*mpRandomIndex & 0xFFF] : 0;
}

f32 uEffectEdit::randFloat() {
    ++*mpRandomIndex;
    return sEffect::spInstance ? sEffect::spInstance->getRandomRateTable()[*mpRandomIndex & 0xFFF] : 0.0f;
}

// Each frame: the number of whole steps due, from the base frame rate against the game's, the play speed
// and the frame time; the leftover fraction is kept for drawing between steps. The first frame runs
// `mLoopFrame` steps at once. At a frame step of exactly 1, an offset fraction eases back toward whole
// steps by `mTimeRestorationRate` a frame.
void uEffectEdit::calcStepCount() {
    const f32 fps = sMain::spInstance ? sMain::spInstance->getFps() : 60.0f;
    mFrameStep = mBaseFps / fps * mDeltaTimeCoef * getDeltaTime();
    f32 fraction = mTimeInterpolationRate;
    s32 steps;
    if (mEditFlag & EditStart) {
        mEditFlag &= ~EditStart;
        steps = s32(mLoopFrame) + s32(fraction) - 1;
    } else {
        fraction += mFrameStep;
        if (fraction != 1.0f && mFrameStep == 1.0f)
            fraction = fraction < 1.0f ? std::min(1.0f, fraction + mTimeRestorationRate)
                                       : std::max(1.0f, fraction - mTimeRestorationRate);
        steps = s32(mLoopCount) + s32(fraction) - 1;
        mLoopCount = 1;
    }
    fraction = std::fmod(fraction, 1.0f);
    mTimeInterpolationRate = fraction;
    mEditFlag = (mEditFlag & ~(EditStepMask | EditFraction)) | ((u32(steps) & 0x7FFF) << EditStepShift) |
                (fraction != 0.0f ? u32(EditFraction) : 0u);
}

bool uEffectEdit::updateElement(Element& element) {
    element.mFlag ^= FlagParity;
    mpRandomIndex = &element.mRandomIndex;
    onElement(element);
    const u32 count = emitCount(element);
    updateElementMatrix(element);
    if (element.mpPathCur)
        updatePathLength(element, false);
    for (u32 i = 0; i < count; ++i) {
        if (Particle* particle = takeParticle(element)) {
            createParticle(element, *particle);
            ++element.mCreateCount;
        }
    }
    if (count > 0)
        ++element.mBurstCount;
    element.mParticleNum = 0;
    // The type updates join this table with their element types.
    if (element.mpActiveTop) {
        switch (element.mType) {
        case 0:
        case 12:
            updateSprites(element);
            break;
        case 1:
        case 6:
        case 13:
            updateTrailRibbons(element);
            break;
        case 2:
        case 14:
            updateOrientedQuads(element);
            break;
        case 3:
            updateLineTrails(element);
            break;
        case 4:
            updatePlainTrails(element);
            break;
        case 5:
            updateModelParticles(element);
            break;
        case 7:
            updateLensFlares(element);
            break;
        case 8:
            updateHitSpheres(element);
            break;
        case 9:
            updateGpuSprites(element);
            break;
        case 10:
            updateMeshes(element);
            break;
        case 11:
            updateRadialBlurs(element);
            break;
        case 15:
            updatePointLights(element);
            break;
        default:
            break;
        }
    }
    if (element.mParticleNum == 0 && (element.mState & StateEmitDone)) {
        element.mState &= ~(StateUpdate | StateDraw);
        return false;
    }
    return true;
}

namespace {

EmitSource emitSource(const Element& element, const u8* root) {
    EmitSource source;
    if (element.mpParam) {
        source = {element.mpParam, 128, 132, 136, 140, 144, 148};
    } else if (root) {
        source = {root, 32, 36, 40, 44, 128, 132};
    }
    return source;
}

/// The next period or pause length by its range and rate.
u16 nextLength(const EmitSource& source, u32 range, u32 rate, f32& accum, uEffectEdit& unit) {
    if (!source.mpData)
        return 0;
    const u16 base = ElementParam::read<u16>(source.mpData, range);
    const u16 spread = ElementParam::read<u16>(source.mpData, range + 2);
    const f32 r = ElementParam::read<f32>(source.mpData, rate);
    if (r == 0.0f) {
        const u32 value = unit.randInt();
        return spread ? u16(base + value % (spread + 1u)) : base;
    }
    const s32 t = s32(f32(base) + accum);
    if (t < base)
        return base;
    if (t > s32(base) + spread)
        return u16(base + spread);
    accum += r;
    return u16(t);
}

}  // namespace

void uEffectEdit::nextPeriod(Element& element) {
    const EmitSource source = emitSource(element, getRootBlock());
    element.mEmitWait = nextLength(source, source.mPeriod, source.mPeriodRate, element.mPeriodAccum, *this);
}

void uEffectEdit::nextPause(Element& element) {
    const EmitSource source = emitSource(element, getRootBlock());
    element.mEmitWait = nextLength(source, source.mPause, source.mPauseRate, element.mPauseAccum, *this);
}

bool uEffectEdit::countRepeat(Element& element) {
    if (element.mEmitRepeat == 0) {
        element.mEmitState = EmitPeriod;
        return false;
    }
    if (--element.mEmitRepeat == 0) {
        element.mState |= StateEmitDone;
        element.mEmitState = EmitDone;
        return true;
    }
    element.mEmitState = EmitPeriod;
    return false;
}

// Runs one step of an element's emission schedule and returns how many particles it creates this step:
// the start wait, then periods of bursts and pauses until the repeat count runs out. Called once per
// element step, before its particles are created.
u32 uEffectEdit::emitCount(Element& element) {
    const EmitSource source = emitSource(element, getRootBlock());
    if (!source.mpData)
        return 0;
    auto range = [&](u32 offset) {
        EffectRangeU16 r;
        std::memcpy(&r, source.mpData + offset, sizeof(r));
        return randomInRangeU16(r, randInt());
    };
    switch (element.mEmitState) {
    case EmitReset:
        element.mEmitFlag &= ~(EmitSkipNext | EmitRoundUp);
        element.mStepCount = element.mBurstCount = element.mCreateCount = 0;
        element.mEmitWait = element.mStartWait;
        element.mEmitState = EmitStartWait;
        [[fallthrough]];
    case EmitStartWait:
        if (element.mEmitWait) {
            --element.mEmitWait;
            return 0;
        }
        element.mEmitRepeat = range(source.mRepeat);
        element.mEmitState = EmitPeriod;
        [[fallthrough]];
    case EmitPeriod:
        nextPeriod(element);
        element.mEmitState = EmitEmitting;
        [[fallthrough]];
    case EmitEmitting: {
        u32 count = 0;
        if (element.mState & StateKeyBurst) {
            if (const u8* curve = effectGetCurve(element, element.mTrackNo[0], EffectCurve::kU16KeySize))
                count = effectCurveU16(curve, effectKeyTime(curve, element, *this), u16(element.mKeyStart));
        } else {
            count = range(source.mBurst);
        }
        // With effect volume low, a decreasing unit halves each burst, the one after an odd burst rounding
        // up; a burst below two is kept and, with `ModeDecreaseWait`, the next one is skipped.
        const sEffect* system = sEffect::spInstance;
        if ((mEditFlag & EditDecrease) && system && system->isEffectVolumeLow()) {
            if (element.mEmitFlag & EmitSkipNext) {
                element.mEmitFlag &= ~EmitSkipNext;
                count = 0;
            } else if (count >= 2) {
                const bool up = (element.mEmitFlag & EmitRoundUp) != 0;
                element.mEmitFlag &= ~EmitRoundUp;
                if (count & 1)
                    element.mEmitFlag |= up ? 0 : EmitRoundUp;
                count = up ? (count + 1) / 2 : count / 2;
            } else if (mModeFlag & ModeDecreaseWait) {
                element.mEmitFlag |= EmitSkipNext;
            }
        }
        if (element.mEmitWait)
            --element.mEmitWait;
        if (element.mEmitWait) {
            ++element.mStepCount;
            return count;
        }
        nextPause(element);
        if (element.mEmitWait)
            element.mEmitState = EmitPause;
        else
            countRepeat(element);
        ++element.mStepCount;
        return count;
    }
    case EmitPause:
        if (element.mEmitWait)
            --element.mEmitWait;
        if (!element.mEmitWait)
            countRepeat(element);
        ++element.mStepCount;
        return 0;
    case EmitDone:
        ++element.mStepCount;
        return 0;
    default:
        return 0;
    }
}

void uEffectEdit::followSpawnPath(Element& root, Particle& particle, ZeVector3& pos) {
    ZeVector3 q, dir;
    auto& record = partOf<EffectMotion::SpawnPoint>(particle, root.mShapeOffset);
    if (spawnOnPath(root, false, particle.mSerial, record, q, dir)) {
        pos = q;
        setDir(dir);
    } else if (mpParentMatrix) {
        pos = transformPoint(mOffsetVec + q, *mpParentMatrix);
        setDir(normalize(transformVector(dir, *mpParentMatrix)));
    } else {
        pos = mPos;
    }
}

// Once a frame: the root mover carries the whole unit. When `EditRootPlace` is set (at start) it is placed at
// the unit's position; then it moves once per whole step, the unit and every element's matrix follow it,
// and the end of its motion finishes the unit.
void uEffectEdit::moveRoot() {
    Element& root = *mpRootElement;
    Particle& particle = *reinterpret_cast<Particle*>(mpRootElement + 1);
    root.mFlag ^= FlagParity;
    mpRandomIndex = &root.mRandomIndex;
    onElement(root);
    root.mWorldDir = mDir;
    updateElementMatrix(root);
    if (root.mpPathCur)
        updatePathLength(root, false);
    const bool free = !mIsModelLink && !mpParentMatrix;
    u32 result = 0;
    if (mEditFlag & EditRootPlace) {
        particle = Particle();
        particle.mSerial = u32(mRootNo);
        particle.mLive = 1;
        result = placeMover(root, particle, mPos, ZeVector3(), mPos, free);
    }
    stepMover(root, particle, result, free);
    for (u32 i = 0; i < mElementNum; ++i)
        updateElementMatrix(mpElement[i]);
}

u32 uEffectEdit::placeMover(Element& mover, Particle& particle, const ZeVector3& point, const ZeVector3& dir,
                            ZeVector3 pos, bool free) {
    u32 result = 0;
    switch (mover.mShapeKind) {
    case 1:
    case 2:
        result = effectBirthFree(*this, mover, particle, dir, 0);
        break;
    case 3:
    case 4:
        result = effectBirthFalling(dir, *this, mover, particle, 0);
        break;
    case 5:
    case 8:
        result = effectBirthPathStrip(point, *this, mover, particle, pos);
        break;
    case 6:
    case 9:
        result = effectBirthPathCurve(point, *this, mover, particle, pos);
        break;
    default:
        break;
    }
    particle.mPos[0] = particle.mPos[1] = mPos = pos;
    if (free)
        mOffsetVec = pos;
    mEditFlag = (mEditFlag & ~EditRootPlace) | EditRootFinish;
    return result;
}

void uEffectEdit::stepMover(Element& mover, Particle& particle, u32 result, bool free) {
    const bool update = (mover.mParamBits & 2) != 0;
    const u32 steps = getStepNum();
    for (u32 s = 0; s < steps; ++s) {
        const ZeVector3 old = particle.mPos[particle.mCur & 1];
        particle.mCur ^= 1;
        ++particle.mWork;
        ZeVector3& pos = particle.mPos[particle.mCur & 1];
        pos = old;
        switch (mover.mShapeKind) {
        case 0:
            // A generator's mover stays at the unit; the root mover follows its parent or its spawn path.
            pos = mpParentMatrix && &mover == mpRootElement ? transformPoint(mOffsetVec, *mpParentMatrix)
                                                            : mPos;
            if (&mover == mpRootElement && mover.mpSetEntry && mover.mpSetEntry->mpStrip)
                followSpawnPath(mover, particle, pos);
            break;
        case 1:
        case 2:
            result |= moveFree(mover, particle, update);
            break;
        case 3:
        case 4:
            result |= moveFalling(mover, particle, update);
            break;
        case 5:
        case 8:
            result |= effectMovePathStrip(*this, mover, particle, false);
            break;
        case 6:
        case 9:
            result |= effectMovePathCurve(*this, mover, particle, false);
            break;
        default:
            break;
        }
        if ((result & StepEnd) && (mEditFlag & EditRootFinish)) {
            finish();
            mEditFlag &= ~EditRootFinish;
        }
    }
    const ZeVector3& cur = particle.mPos[particle.mCur & 1];
    const ZeVector3& prev = particle.mPos[(particle.mCur & 1) ^ 1];
    mPos = prev + (cur - prev) * mTimeInterpolationRate;
    if (free)
        mOffsetVec = mPos;
    updateElementMatrix(mover);
}
