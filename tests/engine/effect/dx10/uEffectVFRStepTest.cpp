/*
 * Takes one particle at a time through the motion and envelope steps of uEffectVFR by calling the
 * step functions directly, and checks position slots, returned flags and the random cursor. A test
 * builds an entry, has make() play it in a new unit, plants values in the blocks behind the
 * particle's header and only then steps. Position and distance are kept in two slots: step() flips
 * mState first, so afterwards mState names the slot just written and mState ^ 1 the one it was
 * worked out from. Distances planted before a step therefore go into both slots.
 */
#include "EffectExpect.h"
#include "EffectVFRFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

using namespace effect_test;
using namespace effect_file;
using U = uEffectVFR;

namespace {

// The motion data lies in the particle's own allocation, mMotionOfs bytes from its start. Nothing
// checks T: it has to be the layout of the generator's motion mode, the common Motion head, or
// MotionFree once a curve has released its particle.
template <class T>
T& stepMotionOf(const U::Generator& g, U::Particle& p) {
    return *reinterpret_cast<T*>(reinterpret_cast<u8*>(&p) + g.mMotionOfs);
}

ZeVector3 slot(const U::Particle& p, u32 s) { return {p.mPos[s].x, p.mPos[s].y, p.mPos[s].z}; }

/// An entry of motion mode `mode` with unit scales whose births take no part in the test.
VfrEntry stepMoving(u8 mode) {
    VfrEntry e = endlessEntry();
    e.mMotionMode = mode;
    e.scale({1, 1, 1}).rate(0, 0);
    for (u32 i = 0; i < 3; ++i)
        e.motion<f32>(0x50 + 8 * i, 1.0f);
    e.motion<f32>(0x68, 1.0f);
    return e;
}

class EffectVFRStepTest : public EffectVFRTest {
protected:
    /// A new unit playing `e` with one particle taken from its generator, both slots at `at`, flying; the
    /// unit's draws on `mCursor`.
    U::Generator& make(const VfrEntry& e, const ZeVector3& at = {}) {
        mpUnit = playing(list("step" + std::to_string(mNo++), {e}));
        // make() returns a reference, and gtest's ASSERT macros work only in functions returning
        // void, so a missing generator is reported by an exception.
        if (mpUnit->getGeneratorNum() == 0)
            throw std::runtime_error("no generator for the entry");
        U::Generator& g = *mpUnit->getGenerator(0);
        mpParticle = vfrTakeParticle(g);
        // The particle is taken but not emitted, so everything behind its header is zeroed by
        // hand. This has to precede the write to mCollideFlags, which lies in the cleared range.
        std::memset(reinterpret_cast<u8*>(mpParticle) + sizeof(U::Particle), 0,
                    g.mParticleSize - sizeof(U::Particle));
        mpParticle->mPos[0] = mpParticle->mPos[1] = {at.x, at.y, at.z, 0};
        stepMotionOf<U::Motion>(g, *mpParticle).mCollideFlags = U::MotionFlying;
        mCursor = 100;
        mpUnit->useRandomIndex(&mCursor);
        return g;
    }
    /// One step as the update pass makes it: the state flipped, then the motion step.
    u32 step(U::Generator& g, ZeVector3* dir = nullptr) {
        // The flip must come before the motion step, which reads slot mState ^ 1 and writes slot
        // mState.
        mpParticle->mState ^= 1;
        ++mpParticle->mAge;
        return vfrMotionStep(g, *mpParticle, *mpUnit, dir);
    }
    // The cursor moves on before the table is read: with its start at 100, draw(0) is entry 101.
    // The mask wraps the index at 4096 entries.
    f32 draw(u32 k) const { return mpSystem->getRandomRateTable()[(101 + k) & 0xFFF]; }

    uEffectVFR* mpUnit = nullptr;
    U::Particle* mpParticle = nullptr;
    u32 mCursor = 0;
    u32 mNo = 0;
};

TEST_F(EffectVFRStepTest, stoppedAndEndedParticlesStayWhereTheyAre) {
    const struct {
        u8 mState;
        u32 mEnd;
    } cases[] = {{U::MotionStopped, 0}, {U::MotionEnded, 1}};
    for (const auto& c : cases) {
        U::Generator& g = make(stepMoving(1), {1, 2, 3});
        auto& m = stepMotionOf<U::MotionFree>(g, *mpParticle);
        m.mCollideFlags = c.mState;
        m.mVelocity = {5, 0, 0};
        EXPECT_EQ(step(g), g.mParticleFlags | c.mEnd);
        EXPECT_EQ(slot(*mpParticle, 0), slot(*mpParticle, 1)) << "the previous slot copied, no move";
        EXPECT_EQ(slot(*mpParticle, mpParticle->mState), ZeVector3(1, 2, 3));
        EXPECT_EQ(mCursor, 100u);
    }
}

TEST_F(EffectVFRStepTest, fixedParticlesWriteBothSlotsAndAReplacementIsNotTested) {
    U::Generator& g = make(stepMoving(0), {9, 9, 9});
    auto& record = *reinterpret_cast<U::EmitRecord*>(&stepMotionOf<U::Motion>(g, *mpParticle) + 1);
    record.mPoint = {1, 2, 3};
    g.mScale = {1, 1, 1};
    // Row 3 is the translation: the point (1, 2, 3) at scale 1 lands on (11, 2, 3), whatever the
    // slots held before, here (9, 9, 9).
    g.mMatrix.setRow(3, {10, 0, 0}, 1.0f);
    EXPECT_EQ(step(g), g.mParticleFlags);
    EXPECT_EQ(slot(*mpParticle, 0), ZeVector3(11, 2, 3));
    EXPECT_EQ(slot(*mpParticle, 1), ZeVector3(11, 2, 3)) << "never interpolated";
    stepMotionOf<U::Motion>(g, *mpParticle).mCollideFlags = U::MotionColliding;
    EXPECT_EQ(vfrMoveFixed(*mpUnit, g, *mpParticle, nullptr, true), 0x800u)
        << "placed afresh, no collision test";
}

TEST_F(EffectVFRStepTest, freeFlightMovesByTheLastVelocityAndReportsThatStep) {
    for (u8 mode : {1, 2}) {
        U::Generator& g = make(stepMoving(mode), {1, 1, 1});
        auto& m = stepMotionOf<U::MotionFree>(g, *mpParticle);
        // Traced from (1, 1, 1): adding the velocity gives (3, 1, 1) and the fall of 0.5 lowers y
        // to 0.5. The values for the next step are separate: mode 1 adds mAccelVec, giving (2, 1,
        // 0), mode 2 multiplies by mAccel, giving (4, 0, 0), and the fall grows by the gravity to
        // 0.75.
        m.mVelocity = {2, 0, 0};
        m.mAccelVec = {0, 1, 0};
        m.mAccel = 2.0f;
        m.mFallSpeed = 0.5f;
        m.mGravity = 0.25f;
        ZeVector3 dir;
        EXPECT_EQ(step(g, &dir), g.mParticleFlags | 0x180);
        expectNear(slot(*mpParticle, mpParticle->mState), {3, 0.5f, 1}, "old + velocity - fall");
        expectNear(dir, ZeVector3(2, -0.5f, 0) * (1.0f / std::sqrt(4.25f)), "the step just made");
        expectNear(m.mVelocity, mode == 1 ? ZeVector3(2, 1, 0) : ZeVector3(4, 0, 0),
                   "shaped for the next step");
        EXPECT_FLOAT_EQ(m.mFallSpeed, 0.75f);
    }
}

TEST_F(EffectVFRStepTest, curvesEndReleaseOrCarryOnByTheirReleaseWord) {
    const struct {
        const char* mName;
        u32 mWord;
        u16 mCountdown;
        f32 mDistance;
        u32 mEnd;
        bool mIsReleased;
    } cases[] = {
        {"0x200 ends at the curve's end", 0x200, 5, 9.5f, 0x1, false},
        {"0x100 releases at once", 0x101, 5, 9.5f, 0x0, true},
        {"a countdown runs first", 0x001, 2, 1.0f, 0x0, false},
        {"a countdown of 0 releases", 0x001, 0, 1.0f, 0x0, true},
    };
    for (const auto& c : cases) {
        VfrEntry e = stepMoving(6);
        // The axis is 10 long, set at 0x78, and runs along z. The word at 0x40 holds the release
        // mode in its low byte and the end options 0x100 and 0x200 above it.
        e.motion<u32>(0x04, 4u << 8).motion<f32>(0x78, 10.0f).motion<u32>(0x40, c.mWord);
        U::Generator& g = make(e);
        auto& m = stepMotionOf<U::MotionAxis>(g, *mpParticle);
        m.mMotionFlags = U::MotionOnWay;
        m.mMotionInt = c.mCountdown;
        m.mEmitRecord.mPoint = {0, 0, 0};
        // From 9.5 a step at speed 1 reaches 10.5 and crosses the end at 10; from 1.0 it reaches
        // 2.0 and only the countdown matters. The position planted next has to match the distance,
        // as a release takes its velocity from the difference between the two positions.
        m.mDistance[0] = m.mDistance[1] = c.mDistance;
        mpParticle->mPos[0] = mpParticle->mPos[1] = {0, 0, c.mDistance, 0};
        m.mSpeed = 1.0f;
        ZeVector3 dir;
        const u32 flags = step(g, &dir);
        EXPECT_EQ(flags & 0x1, c.mEnd) << c.mName;
        const u32 k = mpParticle->mState;
        if (c.mEnd) {
            EXPECT_EQ(slot(*mpParticle, k), slot(*mpParticle, k ^ 1))
                << "the current slot keeps the previous one";
            continue;
        }
        // A release at the curve's end lets the distance run past the axis.
        EXPECT_NEAR(slot(*mpParticle, k).z, c.mDistance + 1.0f, 1e-4f) << c.mName;
        EXPECT_EQ((m.mMotionFlags & U::MotionOnWay) == 0, c.mIsReleased) << c.mName;
        if (!c.mIsReleased) {
            EXPECT_EQ(m.mMotionInt, c.mCountdown - 1) << c.mName;
            continue;
        }
        // Release mode 1: the last displacement goes on as the velocity.
        const auto& free = stepMotionOf<U::MotionFree>(g, *mpParticle);
        const f32 moved = slot(*mpParticle, k).z - c.mDistance;
        expectNear(free.mVelocity, {0, 0, moved}, c.mName);
        EXPECT_FLOAT_EQ(free.mSpeed, moved);
    }
}

TEST_F(EffectVFRStepTest, aReleaseOfAnotherModeStartsFromRest) {
    VfrEntry e = stepMoving(6);
    // In release word 3 the low byte is a mode other than 1 and neither end option is set, so it
    // is the countdown of 0 that releases in the first step.
    e.motion<u32>(0x04, 4u << 8).motion<f32>(0x78, 10.0f).motion<u32>(0x40, 3);
    e.motion<f32>(0x30, 0.5f).motion<f32>(0x34, 0.25f);
    U::Generator& g = make(e);
    g.mWorldScale = {1, 2, 1};
    auto& m = stepMotionOf<U::MotionAxis>(g, *mpParticle);
    m.mMotionFlags = U::MotionOnWay;
    m.mMotionInt = 0;
    m.mSpeed = 1.0f;
    m.mAccel = 3.0f;
    step(g);
    const auto& free = stepMotionOf<U::MotionFree>(g, *mpParticle);
    EXPECT_EQ(free.mVelocity, ZeVector3());
    EXPECT_EQ(free.mSpeed, 0.0f);
    expectNear(free.mAccelVec, {0, 0, 3}, "the direction of the last step times the speed change");
    // Base 0.5 and spread 0.25 come from 0x30 and 0x34: a draw of 0.4, for example, gives (0.5 +
    // 0.1) * 2 = 1.2.
    EXPECT_FLOAT_EQ(free.mGravity, (0.5f + 0.25f * draw(0)) * 2.0f) << "the release draw, times the world Y";
    EXPECT_EQ(free.mFallSpeed, 0.0f) << "no fall track";
    const ZeVector3 released = slot(*mpParticle, mpParticle->mState);
    // This step still moves by the zero velocity and zero fall, and adds acceleration and gravity
    // to them; the step after it is the first to move.
    step(g);
    EXPECT_EQ(slot(*mpParticle, mpParticle->mState), released) << "at rest for its first free step";
    step(g);
    expectNear(slot(*mpParticle, mpParticle->mState), released + ZeVector3(0, -free.mGravity, 3),
               "then the acceleration and the gravity");
}

TEST_F(EffectVFRStepTest, pathsWithANegativeSpeedStartTheirLookupOverEveryStep) {
    StripPart part;
    for (const ZeVector3& p : {ZeVector3(0, 0, 0), ZeVector3(4, 0, 0), ZeVector3(4, 10, 0)})
        part.mPoints.push_back(stripPoint(p, {0, 1, 0}));
    hold<rEffectStrip>("backwards", "efs", buildStrip({part}));
    // From distance 5 with the lookup cursor in the second segment: forwards the search goes on from there,
    // backwards it starts over and finds the first segment.
    const struct {
        f32 mSpeed;
        ZeVector3 mPos;
        // The segments are 4 and 10 long, and the cursor is the segment index plus the fraction
        // within it. Distance 7 is 3 into the second, 1.3 at (4, 3, 0); distance 3 lies in the
        // first, 3 / 4 = 0.75 at (3, 0, 0).
        f32 mCursor;
    } cases[] = {{2.0f, {4, 3, 0}, 1.3f}, {-2.0f, {3, 0, 0}, 0.75f}};
    for (const auto& c : cases) {
        VfrEntry e = stepMoving(3);
        e.path("backwards").motion<u32>(0x78, 0x001).motion<u32>(0x7c, 1);
        U::Generator& g = make(e);
        vfrPathLengths(*mpUnit, g, true);
        auto& m = stepMotionOf<U::MotionPath>(g, *mpParticle);
        m.mMotionFlags = U::MotionOnWay;
        m.mSpeed = c.mSpeed;
        m.mDistance[0] = m.mDistance[1] = 5.0f;
        m.mPathParam[0] = m.mPathParam[1] = 1.1f;
        step(g);
        const u32 k = mpParticle->mState;
        EXPECT_FLOAT_EQ(m.mDistance[k], 5.0f + c.mSpeed);
        expectNear(slot(*mpParticle, k), c.mPos, "placed by its distance");
        EXPECT_FLOAT_EQ(m.mPathParam[k], c.mCursor) << c.mSpeed;
    }
}

TEST_F(EffectVFRStepTest, envelopesFadeThroughTheirPhases) {
    const struct {
        const char* mName;
        u16 mFadeIn, mHold, mFadeOut;
        std::vector<f32> mFades;
        std::vector<u32> mEnds;
    } cases[] = {
        {"fade-in 4", 4, 1, 0, {0.25f, 0.5f, 0.75f, 1.0f}, {0, 0, 0, 0}},
        {"fade-out 4", 0, 0, 4, {0.75f, 0.5f, 0.25f, 0.0f}, {0, 0, 0, 1}},
        {"nothing to fade", 0, 0, 0, {0.0f}, {1}},
        {"a hold into fade-out 0", 0, 1, 0, {1.0f, 1.0f}, {0, 1}},
    };
    for (const auto& c : cases) {
        VfrEntry e = stepMoving(1);
        e.mEmitMode = 1;
        // The lengths in steps lie at 0x0 for fade-in, 0x4 for hold and 0x8 for fade-out. A fade
        // of 4 moves by 1/4 in each step, and the end flag comes with the step that finishes the
        // fade-out. With no phase at all the first step already ends at 0, while a fade-out of 0
        // behind a hold ends with the fade still at 1.
        e.envelope<u16>(0x0, c.mFadeIn).envelope<u16>(0x4, c.mHold).envelope<u16>(0x8, c.mFadeOut);
        U::Generator& g = make(e);
        vfrInitFadeEnvelope(*mpUnit, g, *mpParticle);
        for (size_t i = 0; i < c.mFades.size(); ++i) {
            f32 fade = -1.0f;
            const u32 flags = vfrEnvelopeStep(0, *mpParticle, fade, *mpUnit, g);
            EXPECT_FLOAT_EQ(fade, c.mFades[i]) << c.mName << " step " << i;
            EXPECT_EQ(flags & 0x1, c.mEnds[i]) << c.mName << " step " << i;
        }
    }

    // A sustained hold lasts while the generator holds, or for its sustain count.
    for (u16 sustain : {0, 3}) {
        VfrEntry e = stepMoving(1);
        e.mEmitMode = 1;
        e.envelope<u16>(0x4, 1).envelope<u16>(0x8, 1).envelope<u16>(0xe, sustain);
        U::Generator& g = make(e);
        g.mDrawFlags |= U::DrawHold;
        vfrInitFadeEnvelope(*mpUnit, g, *mpParticle);
        const auto& env = *reinterpret_cast<U::FadeEnvelope*>(reinterpret_cast<u8*>(mpParticle) + g.mEmitOfs);
        f32 fade = 0.0f;
        // Phase 1 is the hold, 2 the fade-out and 3 the end. Five steps are enough for the hold of
        // 1, a sustain of 3 and the fade-out of 1 to run out, whereas a sustain of 0 sets no
        // limit.
        for (u32 i = 0; i < 5; ++i)
            vfrEnvelopeStep(0, *mpParticle, fade, *mpUnit, g);
        EXPECT_EQ(env.mPhase, sustain == 0 ? 1u : 3u) << "held for ever, or for its count";
        if (sustain == 0) {
            mpUnit->keepHoldOff();
            vfrEnvelopeStep(0, *mpParticle, fade, *mpUnit, g);
            EXPECT_EQ(env.mPhase, 2u) << "KeepHoldOff lets it go";
        }
    }

    // A curve read only at birth never ends its particle.
    VfrEntry once = stepMoving(1);
    once.mEmitMode = 3;
    once.mHasEnvelope = true;
    // The key at 2 has the value 0, and the ages run to 4: a curve read at each step would have
    // faded out by then.
    once.mEnvelope.mBytes = vfrTrack({floatKey(0, 0.5f), floatKey(2, 0.0f)}, 0, 0, false, true);
    U::Generator& g = make(once);
    EXPECT_FLOAT_EQ(vfrInitFadeCurve(*mpUnit, g, *mpParticle), 0.5f);
    for (u32 i = 0; i < 4; ++i) {
        ++mpParticle->mAge;
        f32 fade = 0.0f;
        EXPECT_EQ(vfrEnvelopeStep(0, *mpParticle, fade, *mpUnit, g), 0u);
        EXPECT_FLOAT_EQ(fade, 0.5f);
    }
}

TEST_F(EffectVFRStepTest, aCurvesEndCanLetASustainedHoldGo) {
    // Release word 0x400 without a release mode: the end of the axis reports 0x2, which the envelope step
    // reads as the end of the sustain.
    VfrEntry e = stepMoving(6);
    e.motion<u32>(0x04, 4u << 8).motion<f32>(0x78, 10.0f).motion<u32>(0x40, 0x400);
    e.mEmitMode = 1;
    e.envelope<u16>(0x4, 1).envelope<u16>(0x8, 1);
    U::Generator& g = make(e);
    g.mDrawFlags |= U::DrawHold;
    vfrInitFadeEnvelope(*mpUnit, g, *mpParticle);
    const auto& env = *reinterpret_cast<U::FadeEnvelope*>(reinterpret_cast<u8*>(mpParticle) + g.mEmitOfs);
    auto& m = stepMotionOf<U::MotionAxis>(g, *mpParticle);
    m.mMotionFlags = U::MotionOnWay;
    m.mSpeed = 1.0f;
    f32 fade = 0.0f;
    // At speed 1 the distance goes from 5 to 6, inside the axis of 10, then from 9.5 to 10.5, past
    // its end.
    for (f32 at : {5.0f, 9.5f}) {
        m.mDistance[0] = m.mDistance[1] = at;
        const u32 flags = step(g);
        EXPECT_EQ(flags & ~g.mParticleFlags & 0x403, at < 9.0f ? 0x0u : 0x402u)
            << "the curve's end at " << at;
        vfrEnvelopeStep(flags, *mpParticle, fade, *mpUnit, g);
        EXPECT_EQ(env.mPhase, at < 9.0f ? 1u : 2u) << "held until the curve's end";
    }
    // Bit 0 of mSustain marks a hold still sustained; it is cleared when the hold is let go,
    // although the test leaves DrawHold set on the generator.
    EXPECT_EQ(env.mSustain & 1, 0u);
    EXPECT_EQ(m.mMotionFlags & U::MotionOnWay, U::MotionOnWay) << "release mode 0 never releases";
}

}  // namespace
