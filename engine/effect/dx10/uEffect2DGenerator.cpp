// The 2D effect's generators: set-up from the list entries, the emission schedule and the particle steps.
#include "uEffect2D.h"

#if ZE_DX10
#include "EffectParticleLinks.h"
#include "EffectPrim.h"
#include "ZeAngle.h"
#include "ZeRandom.h"
#include "rEffectAnim.h"
#include "sEffectVFR.h"

#include <cmath>
#include <cstring>

using U2 = uEffect2D;

namespace {

/// Nearest whole 12-bit angle unit of `x`; 0 for a value no angle can hold.
u32 angleIndex(f32 x) {
    // Written as a negated comparison so that NaN also takes the 0 branch; llrint has no defined
    // result for NaN or for values too large for its type.
    if (!(std::fabs(x) < 1.0e9f))
        return 0;
    // Going through s64 lets negative angles wrap: -1 becomes 0xFFFFFFFF, which the table mask in
    // sinIndex turns into the last index.
    return u32(s64(std::llrint(x)));
}

f32 sinIndex(u32 i) { return gZeSinTable[i & kZeAngleMask]; }
f32 cosIndex(u32 i) { return gZeSinTable[(i + kZeAngleQuarter) & kZeAngleMask]; }

// A list word packs a kind in its low byte and a data offset in the upper 24 bits: 0x12002 is kind
// 2 at offset 0x120. Words below 256 have offset 0 and mean that there is no block.
template <class T>
const T* recordAt(const ZeByteSpan& data, u32 word) {
    return word >= 256 ? Off32<T>(word >> 8).get(data) : nullptr;
}

bool hasFade(u32 kind) { return kind == 1 || kind == 2; }

// Kind 2 records end just before mAccelX, so code handling that kind must not touch the
// acceleration pair. Kinds that yield 0 get no motion state at all.
u32 motionSize(u32 kind) { return kind == 1 ? U2::kMotionSizeA : kind == 2 ? U2::kMotionSizeB : 0; }

// Lists: the active list is doubly linked; the free list uses only the forward links.
void appendActive(U2::Generator& g, U2::Particle* p) {
    p->mpNext = nullptr;
    effectLinkLast(g.mpActiveHead, g.mpActiveTail, p);
}

// Freed records join at the tail while e2dAllocParticle takes from the head, so the record freed
// last is reused last. A null tail must mean an empty list, because only then is the head set
// here.
void appendFree(U2::Generator& g, U2::Particle* p) {
    p->mpNext = nullptr;
    p->mpPrev = nullptr;
    if (g.mpFreeTail)
        g.mpFreeTail->mpNext = p;
    else
        g.mpFreeHead = p;
    g.mpFreeTail = p;
}

/// Unlinks `p` from the active list, puts it at the end of the free list; the next active particle.
U2::Particle* freeParticle(U2::Generator& g, U2::Particle* p) {
    // The successor has to be read first, since appendFree clears mpNext.
    U2::Particle* next = p->mpNext;
    effectUnlink(g.mpActiveHead, g.mpActiveTail, p);
    p->mAge &= ~U2::kAlive;
    appendFree(g, p);
    return next;
}

u16 rangeU16(U2& unit, const EffectRangeU16& range) { return randomInRangeU16(range, unit.randomWord()); }

u16 rangeU8(U2& unit, const u8 (&pair)[2]) { return rangeU16(unit, EffectRangeU16{pair[0], pair[1]}); }

// The second number is a width, not an upper end: {2, 3} with a rate of 0.5 gives 3.5.
f32 rangeF32(U2& unit, const f32 (&pair)[2]) { return pair[0] + unit.randomRate() * pair[1]; }

/// Period length of the emission (`e2dEmitPeriod`) or of the pause, by its rate accumulator.
u16 periodOf(U2& unit, const EffectRangeU16& range, f32 rate, f32& acc) {
    // With a rate, the length sweeps across the range and then stays at its end. Base 10, spread 4
    // and rate 0.5 give 10, 10, 11, 11 and so on up to 14, where it remains. A negative rate
    // starts from the spread (see e2dResetGenerator) and sweeps down to the base. The clamped
    // returns leave the accumulator alone, and a NaN ends up at the base.
    if (rate == 0.0f)
        return rangeU16(unit, range);
    const f32 t = std::trunc(acc + f32(range.mBase));
    const u32 top = u32(range.mBase) + range.mSpread;
    if (!(t >= f32(range.mBase)))
        return range.mBase;
    if (!(t <= f32(top)))
        return u16(top);
    acc += rate;
    return u16(u32(t));
}

// Schedule 5 makes emitCount return 0 from then on. The finished flag lets e2dStepGenerator stop
// the generator, but only after its remaining particles have ended.
void finishEmission(U2::Generator& g) {
    g.mState |= U2::GeneratorFinished;
    g.mSchedule = 5;
}

/// One emission period ended: endless periods go on, counted ones finish at the last.
void countPeriod(U2::Generator& g) {
    // Zero is tested before the decrement, so an endless generator never wraps its counter. A
    // count of 3 goes 2, 1, 0 and finishes with the third period; otherwise schedule 2 draws a new
    // period length on the next step.
    if (g.mPeriodsLeft != 0 && --g.mPeriodsLeft == 0) {
        finishEmission(g);
        return;
    }
    g.mSchedule = 2;
}

/// Particles to emit this step (`e2dEmitCount`).
u32 emitCount(U2::Generator& g, U2& unit) {
    // Schedules run 0 start, 1 delay, 2 period set-up, 3 emitting, 4 pause, 5 finished. The
    // fallthroughs let one step pass through several of them, so with no delay the very first step
    // already emits. A delay of 2 gives two empty steps and emits on the third.
    const U2::EmitterBlock& e = *g.mpEmitter;
    const bool isSingle = g.mEmitterKind == 0;
    switch (g.mSchedule) {
    case 0:
        g.mEmittedNum = g.mEmitStepNum = 0;
        g.mCountdown = g.mStartDelay;
        g.mSchedule = 1;
        [[fallthrough]];
    case 1:
        if (g.mCountdown != 0) {
            --g.mCountdown;
            return 0;
        }
        g.mPeriodsLeft = isSingle ? 1 : rangeU16(unit, e.mPeriods);
        g.mSchedule = 2;
        [[fallthrough]];
    case 2:
        g.mCountdown = isSingle ? 1 : periodOf(unit, e.mPeriod, e.mPeriodRate, g.mPeriodAcc);
        g.mSchedule = 3;
        [[fallthrough]];
    case 3: {
        // The rate is drawn before the countdown is tested, so the last step of a period emits as
        // well: a period of 3 emits on exactly three steps, each with its own count.
        const u32 n = isSingle ? 1 : rangeU16(unit, e.mRate);
        if (--g.mCountdown != 0)
            return n;
        if (isSingle) {
            finishEmission(g);
            return n;
        }
        // The pause follows each period, the last counted one included, so the generator finishes
        // only after that pause. A pause of 2 gives two empty steps; a pause of 0 counts the
        // period at once and the next one starts on the following step.
        g.mCountdown = periodOf(unit, e.mPause, e.mPauseRate, g.mPauseAcc);
        if (g.mCountdown != 0)
            g.mSchedule = 4;
        else
            countPeriod(g);
        return n;
    }
    case 4:
        if (--g.mCountdown == 0)
            countPeriod(g);
        return 0;
    default:
        return 0;
    }
}

// Fade values stay between 0 and 1, so a scaled byte cannot spill into its neighbour. The product
// is truncated: 255 at 0.5 becomes 127.
u32 scaleColor(u32 color, f32 value, u32 fadeKind) {
    auto scaled = [&](u32 shift) { return u32(f32((color >> shift) & 0xFF) * value) << shift; };
    if (fadeKind == 1)
        return (color & 0x00FFFFFF) | scaled(24);
    if (fadeKind == 2)
        return (color & 0xFF000000) | scaled(0) | scaled(8) | scaled(16);
    return color;
}

u32 lerpChannel(u32 a, u32 b, u32 shift, f32 t) {
    const f32 x = f32((a >> shift) & 0xFF), y = f32((b >> shift) & 0xFF);
    return (u32(x + (y - x) * t) & 0xFF) << shift;
}

/// Fade values at emission (`e2dInitFade`); the starting value.
f32 initFade(const U2::Generator& g, U2& unit, U2::FadeState& f) {
    const U2::FadeBlock& b = *g.mpFade;
    f.mIn = rangeU16(unit, b.mIn);
    f.mHold = rangeU16(unit, b.mHold);
    f.mOut = rangeU16(unit, b.mOut);
    f.mHoldCount = b.mHoldCount;
    // The particle notes whether holding was on at its birth. stepFade needs both this bit and the
    // generator's flag, so clearing GeneratorHold releases all held particles together.
    f.mFlags = (g.mFlags & U2::GeneratorHold) ? 1 : 0;
    if (f.mIn > 0) {
        f.mPhase = 0;
        f.mCounter = 0;
        f.mValue = 0.0f;
    } else {
        f.mPhase = f.mHold > 0 ? 1 : 2;
        f.mCounter = f.mHold > 0 ? f.mHold : f.mOut;
        f.mValue = 1.0f;
    }
    return f.mValue;
}

struct FadeStep {
    bool mIsDead = false;
    bool mIsApplied = false;
};

/// One step of a fade (`e2dUpdateFade`).
FadeStep stepFade(const U2::Generator& g, U2::FadeState& f) {
    FadeStep r;
    const bool isHeld = (f.mFlags & 1) && (g.mFlags & U2::GeneratorHold);
    switch (f.mPhase) {
    case 0:
        ++f.mCounter;
        r.mIsApplied = true;
        // With mIn = 4 the particle is emitted at 0 and its steps give 0.25, 0.5, 0.75 and 1. The
        // count is raised before the division, so the first step already shows some colour.
        if (f.mCounter < f.mIn) {
            f.mValue = f32(f.mCounter) / f32(f.mIn);
            break;
        }
        f.mValue = 1.0f;
        if (f.mHold > 0 || isHeld) {
            f.mPhase = 1;
            // A held particle without a hold time gets a counter of 1, because phase 1 ends as
            // soon as it sees 0.
            f.mCounter = f.mHold > 0 ? f.mHold : 1;
        } else {
            f.mPhase = f.mOut > 0 ? 2 : 3;
            f.mCounter = f.mOut;
        }
        break;
    case 1:
        // While held, the hold counter is frozen and mHoldCount runs instead; when that reaches 0
        // the hold is forced to end. A starting mHoldCount of 0 sets no limit. After a release the
        // frozen counter resumes where it stood.
        if (!isHeld && f.mCounter != 0)
            --f.mCounter;
        if (isHeld && f.mHoldCount != 0 && --f.mHoldCount == 0)
            f.mCounter = 0;
        if (f.mCounter == 0) {
            // Without a fade-out the phase becomes 3, and the particle dies on its next step, not
            // on this one.
            f.mPhase = f.mOut > 0 ? 2 : 3;
            f.mCounter = f.mOut;
        }
        break;
    case 2:
        // A fade-out of 0 steps ends at once instead of counting down from the counter's wrap.
        if (f.mCounter > 1) {
            --f.mCounter;
            f.mValue = f32(f.mCounter) / f32(f.mOut);
            r.mIsApplied = true;
            break;
        }
        // With mOut = 4 the steps give 0.75, 0.5 and 0.25, and the fourth one ends the particle.
        f.mCounter = 0;
        f.mValue = 0.0f;
        f.mPhase = 3;
        r.mIsDead = true;
        break;
    default:
        r.mIsDead = true;
        break;
    }
    return r;
}

struct Direction {
    bool mIsSet = false;
    f32 mX = 0.0f, mY = 0.0f;
};

/// Both position slots and the emission direction (`e2dEmitPosition`).
Direction emitPosition(const U2::Generator& g, U2& unit, U2::Particle& p) {
    const U2::EmitterBlock& e = *g.mpEmitter;
    f32 a = 0.0f, b = 0.0f;
    if (e.mShape != 0) {
        const u32 steps = e.mSpreadSteps;
        // With spread steps, particles are placed evenly by their sequence number: 4 steps give 0,
        // 0.25, 0.5, 0.75, 1 and then 0 again. The divisor is widened to 64 bits so that adding 1
        // cannot wrap it to zero.
        const f32 d =
            steps != 0 ? f32((p.mSequence & 0x7FFFFFFF) % (u64(steps) + 1)) / f32(steps) : unit.randomRate();
        if (e.mShape == 1) {
            a = (2.0f * d - 1.0f) * e.mSpreadX;
            b = (2.0f * unit.randomRate() - 1.0f) * e.mSpreadY;
        } else if (e.mShape == 2) {
            a = (2.0f * unit.randomRate() - 1.0f) * e.mSpreadX;
            b = (2.0f * d - 1.0f) * e.mSpreadY;
        } else if (e.mShape == 3) {
            // The random angle covers a quarter turn, 1024 of 4096 units, so h runs from 0 to 1.
            // Sine is flat near its top, which gathers particles towards the inner radius and
            // thins them out across the thickness.
            const f32 h = sinIndex(angleIndex(unit.randomRate() * 1024.0f));
            const u32 theta = angleIndex(d * 6.2831855f * kZeAnglePerRadian);
            a = (e.mSpreadX + e.mThickX * (1.0f - h)) * cosIndex(theta);
            b = (e.mSpreadY + e.mThickY * (1.0f - h)) * sinIndex(theta);
        }
    }
    p.mX[0] = p.mX[1] = g.mX + a;
    p.mY[0] = p.mY[1] = g.mY + b;
    Direction dir;
    if (e.mDirection == 0)
        return dir;
    dir.mIsSet = true;
    // Direction values above 2 count as set but keep a zero vector, so in initMotion they merely
    // scale the angle's own direction by 1 - w.
    if (e.mDirection > 2)
        return dir;
    const f32 length = std::sqrt(a * a + b * b);
    dir.mX = a;
    dir.mY = b;
    // A particle born at the centre has no usable length; skipping the division avoids dividing by
    // zero and leaves its direction at or near zero.
    if (length >= 1.1920929e-7f) {
        dir.mX /= length;
        dir.mY /= length;
    }
    if (e.mDirection == 2) {
        dir.mX = -dir.mX;
        dir.mY = -dir.mY;
    }
    return dir;
}

/// The motion state (`e2dInitMotionA` / `e2dInitMotionB`).
void initMotion(const U2::Generator& g, U2& unit, U2::MotionState& m, const Direction& dir) {
    const U2::MotionBlock& b = *g.mpMotion;
    const u32 theta = angleIndex(rangeF32(unit, b.mAngle) * kZeAnglePerRadian);
    f32 c = cosIndex(theta), s = sinIndex(theta);
    if (dir.mIsSet) {
        // The blend is not normalized again, so it also changes the speed: w = 0.5 between (1, 0)
        // and (0, 1) gives (0.5, 0.5), about 0.71 of the drawn speed.
        const f32 w = g.mpEmitter->mWeight + unit.randomRate() * g.mpEmitter->mWeightRange;
        c = c * (1.0f - w) + dir.mX * w;
        s = s * (1.0f - w) + dir.mY * w;
    }
    m.mSpeed = rangeF32(unit, b.mSpeed);
    m.mAccel = rangeF32(unit, b.mAccel);
    m.mDriftIncX = rangeF32(unit, b.mDriftX);
    m.mDriftIncY = rangeF32(unit, b.mDriftY);
    m.mVelX = m.mSpeed * c;
    m.mVelY = m.mSpeed * s;
    m.mDriftX = m.mDriftY = 0.0f;
    // These two fields lie beyond a kind 2 record, and the motion state comes last in it, so
    // writing them for that kind would overrun the particle's memory.
    if (g.mMotionKind == 1) {
        m.mAccelX = m.mAccel * c;
        m.mAccelY = m.mAccel * s;
    }
}

/// The pattern record and the key words (`e2dInitPattern`).
void initPattern(const U2::Generator& g, U2& unit, U2::Particle& p) {
    const U2::SpriteBlock& s = *g.mpSprite;
    u32 flags = s.mPatternFlags;
    if ((flags & U2::PatternRandomMirrorV) && (unit.randomWord() & 0x1))
        flags |= U2::PatternMirrorV;
    if ((flags & U2::PatternRandomMirrorU) && (unit.randomWord() & 0x10))
        flags |= U2::PatternMirrorU;
    const u16 cell = rangeU8(unit, s.mCell);
    const u16 number = rangeU8(unit, s.mPattern);
    const rEffectAnim* anim = g.mpRefs ? g.mpRefs->mpAnim : nullptr;
    uEffectVFR::PatternRecord& r = p.mPattern;
    r.mFlags = u16(flags);
    r.mNumber = number;
    r.mCellNum = u16(anim ? anim->getCellNum(number) : 0);
    r.mLastCell = u16(r.mCellNum - 1);
    r.mPosition = f32(cell);
    r.mSpeed = s.mPatternSpeed;
    p.mPatternPosition[0] = p.mPatternPosition[1] = r.mPosition;
    const u32 texel = (flags & U2::PatternMirrorV ? 0x4000 : 0) | (flags & U2::PatternMirrorU ? 0x2000 : 0) |
                      (flags & U2::PatternTurn ? 0x8000 : 0);
    for (u32 pass = 0; pass < 3; ++pass) {
        const u32 word = s.mPass[pass][1];
        // The pass word's low byte goes to bits 24-31, the combined flags start at bit 8, and bits
        // 8-10 of the word move to bits 5-7. The word 0x0305 without flags gives 0x05000060.
        p.mKey[pass][0] = (word & 0xFF) << 24 | (g.mSpriteFlags[pass] | texel) << 8 | ((word >> 8) & 7) << 5;
        p.mKey[pass][1] = 0;
    }
}

// A low nibble of 0 uses colour A and draws nothing. Bit 0x10 gives each channel its own rate;
// otherwise a single rate serves the whole colour. The four rates are separate declarations to fix
// their draw order, alpha's coming first.
u32 initColor(const U2::SpriteBlock& s, U2& unit) {
    if ((s.mColorMode & 0xF) == 0)
        return s.mColorA;
    if (!(s.mColorMode & 0x10))
        return effectLerpColor(s.mColorA, s.mColorB, unit.randomRate());
    const f32 t1 = unit.randomRate(), t2 = unit.randomRate(), t3 = unit.randomRate(), t4 = unit.randomRate();
    return lerpChannel(s.mColorA, s.mColorB, 0, t2) | lerpChannel(s.mColorA, s.mColorB, 8, t3) |
           lerpChannel(s.mColorA, s.mColorB, 16, t4) | lerpChannel(s.mColorA, s.mColorB, 24, t1);
}

/// The sprite part of a new particle (`e2dInitSprite`).
void initSprite(const U2::Generator& g, U2& unit, U2::Particle& p, f32 fade) {
    const U2::SpriteBlock& s = *g.mpSprite;
    initPattern(g, unit, p);
    p.mIntensity = p.mSlotIntensity[0] = p.mSlotIntensity[1] = rangeF32(unit, s.mIntensity);
    p.mBaseColor = initColor(s, unit);
    p.mColor[0] = p.mColor[1] = scaleColor(p.mBaseColor, fade, g.mFadeKind);
    p.mSize = rangeF32(unit, s.mSize);
    p.mGrowth = rangeF32(unit, s.mGrowth);
    // updateParticle tests for a vanished size only on particles with this flag, so one with
    // constant size is not ended by that test. The scale flag below works the same way.
    p.mFlags |= p.mGrowth != 0.0f ? u32(U2::ParticleGrows) : 0u;
    p.mScaleX = rangeF32(unit, s.mScaleX);
    p.mScaleXChange = rangeF32(unit, s.mScaleXChange);
    p.mScaleY = rangeF32(unit, s.mScaleY);
    p.mScaleYChange = rangeF32(unit, s.mScaleYChange);
    p.mFlags |= p.mScaleXChange != 0.0f || p.mScaleYChange != 0.0f ? u32(U2::ParticleScales) : 0u;
    p.mWidth[0] = p.mWidth[1] = p.mSize * p.mScaleX;
    p.mHeight[0] = p.mHeight[1] = p.mSize * p.mScaleY;
    // Only slot 0 is needed: a new particle's newest slot is 0, and its first update writes slot 1
    // from it.
    p.mAngle[0] = rangeF32(unit, s.mAngle);
    p.mSpin = rangeF32(unit, s.mSpin);
}

/// A new particle's states (`e2dEmitParticle`).
void emitParticle(const U2::Generator& g, U2& unit, U2::Particle& p) {
    // The order matters twice: motion needs the direction from the position and the sprite needs
    // the starting fade, and all of them draw from one random sequence, so reordering would change
    // the look of every seeded effect.
    f32 fade = 1.0f;
    if (U2::FadeState* f = g.fadeOf(&p))
        fade = initFade(g, unit, *f);
    const Direction dir = emitPosition(g, unit, p);
    if (U2::MotionState* m = g.motionOf(&p))
        initMotion(g, unit, *m, dir);
    initSprite(g, unit, p, fade);
}

/// One step of a particle (`e2dUpdateParticle`); false when it died.
bool updateParticle(const U2::Generator& g, U2::Particle& p) {
    // Flipping bit 31 makes the older slot the newest, so the two slots hold the last two steps.
    // The age counts in the lower 31 bits and leaves the alive bit as it was.
    p.mSequence ^= 0x80000000;
    p.mAge = (p.mAge & U2::kAlive) | ((p.mAge + 1) & 0x7FFFFFFF);
    const u32 n = p.newest(), prev = n ^ 1;
    p.mX[n] = p.mX[prev];
    p.mY[n] = p.mY[prev];
    if (U2::MotionState* m = g.motionOf(&p)) {
        // The drift is added into the velocity and itself grows each step. Velocity 10, drift
        // increment 1 and no acceleration move the particle by 10, 11, 13, 16. In kind 2 the whole
        // sum is damped: 10 with factor 0.5 and no drift moves 10, 5, 2.5.
        const f32 dx = m->mVelX + m->mDriftX, dy = m->mVelY + m->mDriftY;
        p.mX[n] += dx;
        p.mY[n] += dy;
        if (g.mMotionKind == 1) {
            m->mVelX = dx + m->mAccelX;
            m->mVelY = dy + m->mAccelY;
        } else {
            m->mVelX = dx * m->mAccel;
            m->mVelY = dy * m->mAccel;
        }
        m->mDriftX += m->mDriftIncX;
        m->mDriftY += m->mDriftIncY;
    }
    FadeStep fade;
    U2::FadeState* f = g.fadeOf(&p);
    if (f)
        fade = stepFade(g, *f);
    if (fade.mIsDead || !vfrPatternStep(p.mPattern))
        return false;
    p.mPatternPosition[n] = p.mPattern.mPosition;
    p.mSlotIntensity[n] = p.mIntensity;
    // During the hold phase no value is applied and the base colour is used, which equals a fade
    // value of 1.
    p.mColor[n] = fade.mIsApplied ? scaleColor(p.mBaseColor, f->mValue, g.mFadeKind) : p.mBaseColor;
    if (p.mFlags & U2::ParticleGrows) {
        p.mSize += p.mGrowth;
        // Size 3 with growth -1 ends on the third step, when it reaches 0. The negated test also
        // ends a particle whose size is NaN.
        if (!(p.mSize > 0.0f))
            return false;
    }
    if (p.mFlags & U2::ParticleScales) {
        p.mScaleX += p.mScaleXChange;
        p.mScaleY += p.mScaleYChange;
        if (!(p.mScaleX > 0.0f) || !(p.mScaleY > 0.0f))
            return false;
    }
    p.mWidth[n] = p.mScaleX * p.mSize;
    p.mHeight[n] = p.mScaleY * p.mSize;
    p.mAngle[n] = p.mAngle[prev] + p.mSpin;
    return true;
}

}  // namespace

U2::EntryBlocks uEffect2D::getEntryBlocks(u32 entry) const {
    EntryBlocks blocks;
    if (!mpEffect2D || entry >= mpEffect2D->getListNum())
        return blocks;
    const ZeByteSpan data = mpEffect2D->getData();
    u32 word[4] = {};
    for (u32 i = 0; i < 4; ++i) {
        data.read(rEffect2D::kListHeadSize + entry * rEffect2D::kEntrySize + 4 * i, word[i]);
        // The kind is stored even when the block turns out to be absent, and 0 is itself a valid
        // kind, so callers must check the pointer too.
        blocks.mKind[i] = u8(word[i]);
    }
    blocks.mpEmitter = recordAt<EmitterBlock>(data, word[0]);
    blocks.mpSprite = recordAt<SpriteBlock>(data, word[1]);
    blocks.mpFade = recordAt<FadeBlock>(data, word[2]);
    blocks.mpMotion = recordAt<MotionBlock>(data, word[3]);
    return blocks;
}

bool e2dEntryLayout(const uEffect2D& unit, u32 entry, u32& count, u32& size) {
    const U2::EntryBlocks b = unit.getEntryBlocks(entry);
    if (!b.mpSprite || b.mKind[1] != 0 || !b.mpEmitter)
        return false;
    count = b.mpEmitter->mCapacity;
    // This size must agree with the offsets in setupGenerator: particle, then fade state, then
    // motion state. With a fade and kind 2 motion, 16 + 32 bytes follow the particle.
    size = u32(sizeof(U2::Particle)) + (b.mpFade && hasFade(b.mKind[2]) ? u32(sizeof(U2::FadeState)) : 0) +
           (b.mpMotion ? motionSize(b.mKind[3]) : 0);
    return true;
}

void e2dInitPool(U2::Generator& g, u8* pool, u32 recordSize, u32 count) {
    std::memset(&g, 0, sizeof(g));
    g.mState = U2::GeneratorStepped | U2::GeneratorDrawn;
    g.mSpriteKind = 4;
    g.mCapacity = count;
    g.mRecordSize = u16(recordSize);
    for (u32 i = 0; i < count; ++i) {
        auto* p = reinterpret_cast<U2::Particle*>(pool + u64(i) * recordSize);
        p->mAge = 0;
        appendFree(g, p);
    }
}

void e2dResetGenerator(U2::Generator& g) {
    // Rewinding to the seed makes a replay draw the same numbers. The schedule and the particle
    // lists are not touched here.
    g.mCursor = g.mSeed;
    g.mPeriodAcc = g.mPauseAcc = 0.0f;
    if (g.mEmitterKind == 1 && g.mpEmitter) {
        const U2::EmitterBlock& e = *g.mpEmitter;
        g.mPeriodAcc = e.mPeriodRate < 0.0f ? f32(e.mPeriod.mSpread) : 0.0f;
        g.mPauseAcc = e.mPauseRate < 0.0f ? f32(e.mPause.mSpread) : 0.0f;
    }
    const bool isHold = g.mpFade && hasFade(g.mFadeKind) && (g.mpFade->mFlags & U2::FadeHoldUntilReleased);
    g.mFlags = isHold ? g.mFlags | U2::GeneratorHold : g.mFlags & ~U2::GeneratorHold;
}

U2::Particle* e2dAllocParticle(U2::Generator& g) {
    U2::Particle* p = g.mpFreeHead;
    if (!p)
        return nullptr;
    // The head moves on before the clear below, which wipes the link. Dropping the tail with the
    // last record keeps appendFree from linking onto a record that is now active.
    g.mpFreeHead = p->mpNext;
    if (!g.mpFreeHead)
        g.mpFreeTail = nullptr;
    std::memset(static_cast<void*>(p), 0, g.mRecordSize);
    appendActive(g, p);
    // With per-step numbering, all particles emitted in one step share a number, and so the same
    // evenly spaced position in emitPosition.
    const u32 sequence = (g.mFlags & U2::GeneratorSequencePerStep) ? g.mEmitStepNum : g.mEmittedNum;
    p->mSequence = sequence & 0x7FFFFFFF;
    p->mAge = U2::kAlive;
    return p;
}

// One step of a 2D generator: emits this step's count (while free particles last), then steps every live
// particle, freeing those that end. False, and the generator no longer stepped or drawn, once its schedule
// is finished and it had no live particles.
bool e2dStepGenerator(U2::Generator& g, U2& unit) {
    g.mFlags ^= U2::GeneratorParity;
    // Every draw in this step comes from the generator's own cursor, which stays active after the
    // return.
    unit.setActiveCursor(&g.mCursor);
    const u32 n = emitCount(g, unit);
    for (u32 i = 0; i < n; ++i) {
        U2::Particle* p = e2dAllocParticle(g);
        // When the pool is empty the rest of this step's count is dropped, not carried over.
        if (!p)
            break;
        emitParticle(g, unit, *p);
        ++g.mEmittedNum;
    }
    if (n > 0)
        ++g.mEmitStepNum;
    // Counted before the update, so a generator whose last particle ends now stops on its next step.
    u32 live = 0;
    for (U2::Particle* p = g.mpActiveHead; p;) {
        U2::Particle* next = p->mpNext;
        if (next)
            __builtin_prefetch(next);
        ++live;
        p = updateParticle(g, *p) ? next : freeParticle(g, p);
    }
    g.mLiveNum = u16(live > 0xFFFF ? 0xFFFF : live);
    if (live == 0 && (g.mState & U2::GeneratorFinished)) {
        g.mState &= ~(U2::GeneratorStepped | U2::GeneratorDrawn);
        return false;
    }
    return true;
}

u32 uEffect2D::randomWord() {
    const sEffectVFR* system = sEffectVFR::spInstance;
    // The cursor advances before the read, so a seed of 0 starts at entry 1. The mask wraps the
    // index, which relies on a power-of-two table size. randomRate advances the same cursor, so
    // both kinds of draw share one sequence.
    const u32 i = ++*mpActiveCursor & (sEffectBase::kRandomNum - 1);
    return system ? system->getRandomTable()[i] : 0;
}

f32 uEffect2D::randomRate() {
    const sEffectVFR* system = sEffectVFR::spInstance;
    const u32 i = ++*mpActiveCursor & (sEffectBase::kRandomNum - 1);
    return system ? system->getRandomRateTable()[i] : 0.0f;
}

bool uEffect2D::setupGenerator(Generator& g, u32 entry) {
    // The entry must have emitter and sprite blocks, since seedGenerator reads both without a
    // check.
    const EntryBlocks b = getEntryBlocks(entry);
    g.mpEmitter = b.mpEmitter;
    g.mpSprite = b.mpSprite;
    g.mpFade = b.mpFade;
    g.mpMotion = b.mpMotion;
    g.mEmitterKind = b.mKind[0];
    g.mSpriteKind = b.mKind[1];
    // Clearing the kind of an absent block means that a nonzero offset below always implies a
    // valid block pointer.
    g.mFadeKind = b.mpFade ? b.mKind[2] : 0;
    g.mMotionKind = b.mpMotion ? b.mKind[3] : 0;
    g.mListIndex = u16(entry);
    g.mFadeOffset = hasFade(g.mFadeKind) ? u16(sizeof(Particle)) : 0;
    g.mMotionOffset =
        motionSize(g.mMotionKind) ? u16(sizeof(Particle) + (g.mFadeOffset ? sizeof(FadeState) : 0)) : 0;
    g.mpRefs = mpEffect2D->getRefs(entry);
    seedGenerator(g);
    constexpr u32 kMissing = rEffect2D::Effect2DRefs::ErrorTexture0 * 7 | rEffect2D::Effect2DRefs::ErrorAnim;
    return g.mpRefs && (g.mpRefs->mErrorFlags & kMissing) == 0;
}

void uEffect2D::seedGenerator(Generator& g) {
    const EmitterBlock& e = *g.mpEmitter;
    // A negative seed draws one from 0 to 4095, so each set-up plays differently.
    const u32 seed = e.mSeed >= 0 ? u32(e.mSeed) : mpRandom->next() & 0xFFF;
    g.mCursor = seed;
    g.mSeed = u16(seed);
    // The delay is drawn from the generator's own seed, then the unit's cursor is put back so that
    // other draws do not disturb this sequence.
    mpActiveCursor = &g.mCursor;
    g.mFlags = (g.mFlags & ~(GeneratorParity | GeneratorSequencePerStep)) |
               ((e.mFlags & EmitterSharedSequence) ? GeneratorSequencePerStep : 0);
    g.mStartDelay = u16(rangeU16(*this, e.mDelay) + mWaitFrame);
    mpActiveCursor = &mRandomCursor;
    g.mX = e.mX;
    g.mY = e.mY;
    g.mDepth = e.mDepth;
    for (u32 pass = 0; pass < 3; ++pass) {
        const u32 flags = g.mpSprite->mPass[pass][0];
        // The resource's pass flags are remapped to key bits: flags 5 become 0x40 | 0x02 = 0x42,
        // which initPattern merges into each particle's key.
        g.mSpriteFlags[pass] =
            (flags & 1 ? 0x40 : 0) | (flags & 2 ? 0x01 : 0) | (flags & 4 ? 0x02 : 0) | (flags & 8 ? 0x08 : 0);
    }
    // Comes last because it rewinds the cursor, so emission starts from the seed regardless of the
    // delay draw.
    e2dResetGenerator(g);
}
#endif
