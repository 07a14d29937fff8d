/*
 * Checks births and steps of polygon, trail, model, shape, screen rectangle and light particles. A
 * test writes an entry by byte offset, has a generator made from it, gets a particle born at a
 * chosen random position and views it as its own type; `update` then runs the steps. Values kept
 * in two states are read through `mState` after a step. Expected random values are found in the
 * system's rate table by counting draws, so the order of draws at birth is part of what is fixed
 * here. Model tests borrow a shape generator and hang a model from the stack into it.
 */
#include "EffectVFRFixture.h"
#include "rModel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace effect_test;
using U = uEffectVFR;

namespace {

using EffectVFROrientedTest = EffectVFRUnitTest;

// An unchecked downcast: `T` has to fit the particles of the generator. After `asModel` that is
// `ModelParticle`, although the particles were given the space of a shape.
template <class T>
T& orientedAs(U::Particle& p) {
    return static_cast<T&>(p);
}

/// A model of four primitives numbered 0 to 3 at positions 3 to 0.
class FourPrimitives : public rModel {
public:
    // Numbers run against positions: primitive n is at position 3 - n. No number equals its
    // position, so code that mixed the two up would show.
    FourPrimitives() {
        for (u32 i = 0; i < 4; ++i)
            mTable[i].mPart = u16(3 - i);
        mpPrimitive = mTable;
        mPrimitiveNum = 4;
    }
    // `mTable` is a member and is gone before the base destructor runs, so the base must not be
    // left pointing at it.
    ~FourPrimitives() override {
        mpPrimitive = nullptr;
        mPrimitiveNum = 0;
    }

private:
    Primitive mTable[4] = {};
};

/// A model generator over `model`: set up orientedAs a shape (whose record is the larger) so that no model
/// file is needed, then turned into a model generator.
U::Generator& asModel(U::Generator& g, cResource* model) {
    // Called after `make` and before the first birth, so that the particle is born as a model. The
    // callers pass null at the end, because their `FourPrimitives` is a local of the test body and
    // is destroyed before the fixture; the entry would otherwise keep a dangling pointer.
    g.mType = 5;
    const_cast<rEffectList::EffectListRefs*>(g.mpEntryRes)->mpAnim = model;
    return g;
}

}  // namespace

TEST_F(EffectVFROrientedTest, polygonBirthsKeepTrackRandomsAndUnscaledExtents) {
    VfrEntry e = texturedEntry(2);
    // If the size of 3 and the scale of 4 set below were applied, the width would be 2 * 3 * 4 =
    // 24. The stored extents stay 2 and 5.
    e.type<f32>(32, 3.0f).type<f32>(416, 2.0f).type<f32>(424, 5.0f);
    // Ranges of 1 make the drawn fraction itself the added angle, so x is 0.1 plus its fraction.
    e.typeTrack<u32>(404, vfrTrack({vectorKey(0, {0.1f, 0.2f, 0.3f}, {1, 1, 1})}));
    U::Generator& g = make(e);
    g.mParticleScale = 4.0f;
    auto& p = orientedAs<U::PolygonParticle>(born(g, 40));
    EXPECT_TRUE(p.mFlags & 0x80) << "a track followed every step";
    // The deltas hold the track's three fractions, drawn z first.
    const f32* rate = mpSystem->getRandomRateTable();
    const u32 z = 47;  // after the motion value, cell, number, intensity, size and delta
    EXPECT_EQ(p.mRotationDelta[2], rate[z]);
    // The draws go z, y, x from entry 47, which puts x at 49.
    EXPECT_EQ(p.mRotationDelta[0], rate[z + 2]);
    EXPECT_NEAR(p.mRotation[0].x, 0.1f + p.mRotationDelta[0], 1e-5f) << "x from the third draw";
    EXPECT_NEAR(p.mRotation[0].z, 0.3f + p.mRotationDelta[2], 1e-5f);
    EXPECT_EQ(p.mDraw[0].y, 2.0f) << "width without size or scale";
    EXPECT_EQ(p.mDraw[0].z, 5.0f);
    EXPECT_EQ(p.mDraw[1].y, 2.0f);
    // Built again from the angles of state 0 and the size 3, then compared with both states, since
    // birth has to fill the second one too.
    const ZeMatrix m = vfrOrientMatrix(p.mRotation[0], g, 3.0f, *mpUnit, 0, 0, {}, g.mParticleFlags);
    for (u32 r = 0; r < 3; ++r) {
        EXPECT_EQ(p.mOrient[0][r], m.row(r));
        EXPECT_EQ(p.mOrient[1][r], m.row(r));
    }
}

TEST_F(EffectVFROrientedTest, trailsWithoutASwitchOrPatternsDrawLess) {
    VfrEntry e = endlessEntry(15);
    e.rate(0, 0).particles(2).type<u8>(352, 4).type<u32>(56, 0xFF0000FF).type<u16>(48, 0);
    U::Generator& g = make(e);
    // Guards the count at the end: pattern data would bring further draws. Without it there are 1
    // + 1 + 2 + 6 + 2 = 12 draws from 40, ending at 52.
    ASSERT_FALSE(vfrHasPatternSet(g));
    auto& p = orientedAs<U::TrailParticle>(born(g, 40));
    EXPECT_EQ(p.mStoredColor[1], p.mStoredColor[0]);
    EXPECT_EQ(p.mColor[0][1], p.mColor[0][0]);
    EXPECT_EQ(p.mPattern.mNumber, 0u);
    EXPECT_EQ(p.mPattern.mCellNum, 0u) << "no pattern record without pattern data";
    // After the motion value: intensity, size and delta, six rotation draws, width and delta.
    EXPECT_EQ(g.mRandomIndex, 41u + 1 + 2 + 6 + 2) << "no pattern draws";
}

TEST_F(EffectVFROrientedTest, modelFramesStepForwardBackwardAndWrap) {
    FourPrimitives model;
    // The forward loop runs 1.5, 3.0, then 4.5 - 4 = 0.5, and the index is the frame truncated.
    // Backward, the fraction decides: 2.05 gives 2, but 2.2 gives 3 and 0.4 gives 1. A frame of
    // 3.5 therefore gives 4, one past the last, which wraps to 0.
    const struct {
        const char* mName;
        u8 mMode;
        f32 mStart, mSpeed;
        std::vector<f32> mFrames;
        std::vector<u32> mIndices;
        bool mPlaysOn;
    } cases[] = {
        {"forward loop", 1 | 2, 0.0f, 1.5f, {1.5f, 3.0f, 0.5f, 2.0f}, {1, 3, 0, 2}, true},
        {"reverse stops", 1 | 4, 1.0f, 0.6f, {0.4f, 0.0f, 0.0f}, {1, 0, 0}, false},
        {"reverse rounds", 1 | 4, 2.25f, 0.2f, {2.05f}, {2}, true},
        {"reverse rounds up", 1 | 4, 2.4f, 0.2f, {2.2f}, {3}, true},
        {"reverse past the end", 1 | 4 | 2, 3.7f, 0.2f, {3.5f}, {0}, true},
    };
    for (const auto& c : cases) {
        VfrEntry e = endlessEntry(6);
        // In the mode byte, 1 plays, 2 loops and 4 runs backward.
        e.rate(0, 0).particles(1).type<u8>(236, c.mMode);
        U::Generator& g = asModel(make(e), &model);
        auto& p = orientedAs<U::ModelParticle>(born(g));
        // Sets the play bit 0x2000 by hand, just as the start frame and speed are replaced, so the
        // case does not depend on what birth chose.
        p.mFlags = (p.mFlags & ~0x3000u) | 0x2000;
        p.mFrame = c.mStart;
        p.mFrameSpeed = c.mSpeed;
        for (size_t i = 0; i < c.mFrames.size(); ++i) {
            update(g);
            EXPECT_NEAR(p.mFrame, c.mFrames[i], 1e-5f) << c.mName << " " << i;
            // The low 28 bits hold the position of the primitive, the top 4 the scroll flags.
            // Frame n is looked up by number, hence position 3 - n.
            EXPECT_EQ(p.mFrameWord & 0x0FFFFFFF, 3 - c.mIndices[i]) << c.mName << " " << i;
        }
        // Going backward below 0 without the loop bit holds the frame at 0 and clears the play
        // bit: 0.4 - 0.6 ends the second case in its second step.
        EXPECT_EQ((p.mFlags & 0x2000) != 0, c.mPlaysOn) << c.mName;
        asModel(g, nullptr);
    }
}

TEST_F(EffectVFROrientedTest, modelBirthsTakeTheirFrameAndScroll) {
    FourPrimitives model;
    VfrEntry e = endlessEntry(6);
    // The start frame stands from bit 12 upwards in the word at 224, and mode bit 0x10 turns on
    // the U scroll.
    e.rate(0, 0).particles(1).type<u32>(224, 3u << 12).type<u8>(236, 0x10).type<f32>(240, -0.25f);
    U::Generator& g = asModel(make(e), &model);
    auto& p = orientedAs<U::ModelParticle>(born(g, 40));
    EXPECT_EQ(p.mFrame, 3.0f);
    EXPECT_EQ(p.mFrameWord & 0x0FFFFFFF, 0u) << "primitive 3 is at position 0";
    EXPECT_EQ(p.mFrameWord >> 28, 0x1u | 0x4u) << "U on and negative";
    EXPECT_EQ(p.mScrollSpeedU, -0.25f);
    EXPECT_EQ(p.mFlags & 0x3000, 0u) << "frame mode bit 0 clear";
    // The scroll wraps across 1.
    p.mFrameWord = 1u << 28;
    p.mScrollSpeedU = 0.3f;
    p.mScrollU[0] = p.mScrollU[1] = 0.9f;
    update(g);
    EXPECT_NEAR(p.mScrollU[p.mState], -0.8f, 1e-6f);
    asModel(g, nullptr);
}

TEST_F(EffectVFROrientedTest, shapeValuesKeepTheirSignAndGrowWithoutBound) {
    VfrEntry e = endlessEntry(6);
    // 488 is the start of y and 504 its step: 1 + 5 * 1000 = 5001 after five updates. A float
    // holds these whole numbers exactly, so the check can ask for equality.
    e.rate(0, 0).particles(1).type<f32>(32, 1.0f).type<f32>(488, 1.0f).type<f32>(504, 1000.0f);
    e.typeTrack<u16>(566, vfrTrack({floatKey(0, -7.0f)}, 0, 0, false, true));
    U::Generator& g = make(e);
    auto& p = orientedAs<U::ShapeParticle>(born(g));
    EXPECT_EQ(p.mValues[0].x, -7.0f) << "no clamp";
    EXPECT_EQ(p.mValues[0].y, 1.0f);
    for (u32 i = 0; i < 5; ++i)
        update(g);
    EXPECT_EQ(p.mValues[p.mState].y, 5001.0f);
    EXPECT_EQ(p.mAlive, 1);
    EXPECT_EQ(p.mPatternPos[0], 0.0f) << "no pattern data";
}

TEST_F(EffectVFROrientedTest, screenRectsHandTheirWordsToTheHook) {
    VfrEntry e = endlessEntry(7);
    e.rate(0, 0).particles(1).type<u32>(48, 0).type<f32>(56, 0.5f);
    e.mTypeBlock.name(144, "cells");
    U::Generator& g = make(e);
    auto& p = orientedAs<U::ScreenRectParticle>(born(g));
    EXPECT_EQ(p.mFlags & 0x80, 0u);
    const ZeVector3 local = p.mLocalDir[0];
    // The generator turns between birth and step. The local direction has to be carried over into
    // the new state, while the world one is worked out again from the new matrix.
    g.mMatrix.setRotationXYZ({0.0f, 1.0f, 0.0f});
    update(g);
    EXPECT_EQ(p.mLocalDir[p.mState], local) << "kept without a track";
    EXPECT_EQ(p.mWorldDir[p.mState], transformVector(local, g.mMatrix)) << "follows the generator";
}

TEST_F(EffectVFROrientedTest, lightReachesAndConesStepAndClamp) {
    VfrEntry e = endlessEntry(10);
    // The second byte of the word at 52 is the kind of light; 1 is a spot light.
    e.rate(0, 0).particles(1).type<u32>(52, 0x100).type<f32>(32, 1.0f);
    // Pairs of start value and change per step: reach A runs 10, 6, 2 and reach B 2, 1, 0.
    e.type<f32>(64, 10.0f).type<f32>(72, -4.0f).type<f32>(80, 2.0f).type<f32>(88, -1.0f);
    // With the same pairing the cones would reach 170 + 20 = 190 and 5 - 10 = -5 after one step;
    // they are held at 180 and 0.
    e.type<f32>(160, 170.0f).type<f32>(168, 20.0f).type<f32>(176, 5.0f).type<f32>(184, -10.0f);
    U::Generator& g = make(e);
    g.mParticleScale = 1.0f;
    auto& p = orientedAs<U::LightParticle>(born(g));
    ASSERT_EQ(p.mAlive, 1);
    EXPECT_EQ(p.mFlags & 0x3000, 0x3000u);
    // The spot record lies `mTypeOfs` bytes from the start of the particle, so this cast holds for
    // a spot light but not for the point light below.
    auto& spot = *reinterpret_cast<U::SpotRecord*>(reinterpret_cast<u8*>(&p) + g.mTypeOfs);
    const f32 reachA[] = {6, 2}, reachB[] = {1, 0};
    for (u32 i = 0; i < 2; ++i) {
        update(g);
        EXPECT_EQ(p.mReachA[p.mState], reachA[i]);
        EXPECT_EQ(p.mReachB[p.mState], reachB[i]);
    }
    EXPECT_EQ(spot.mConeA[p.mState], 180.0f);
    EXPECT_EQ(spot.mConeB[p.mState], 0.0f);
    // After two steps reach B is already 0, but A is 2 and keeps the light alive. The third step
    // takes the particle off the active list, so `p` and `spot` are not read from here on.
    update(g);
    EXPECT_EQ(g.mpActiveHead, nullptr) << "both reaches at 0 in the third step";

    // A point light (kind 2) has no spot record and stays alive without deltas.
    VfrEntry point = endlessEntry(10);
    point.rate(0, 0).particles(1).type<u32>(52, 0x200).type<f32>(32, 2.0f).type<f32>(64, 3.0f);
    U::Generator& pg = make(point);
    auto& q = orientedAs<U::LightParticle>(born(pg));
    EXPECT_EQ(q.mFlags & 0x3000, 0u);
    // Changed after birth on purpose: 3 * 2 * 0.5 = 3 comes out if the step takes up the current
    // scale.
    pg.mParticleScale = 0.5f;
    update(pg);
    EXPECT_EQ(q.mReachA[q.mState], 3.0f) << "reach x size x scale every step";
}

TEST_F(EffectVFROrientedTest, polygonAnglesTurnTowardsTheEmissionEvenWithoutADirection) {
    VfrEntry e = texturedEntry(2);
    // The 2 and the 1 in the word at 400 are the same values that `vfrDirToAngles` gets as its
    // last arguments below, where the expected turn is worked out.
    e.type<f32>(352, 0.5f).type<f32>(368, 0.25f).type<u32>(400, 2u << 4 | 1u << 8);
    U::Generator& g = make(e);
    g.mMatrix.setRotationXYZ({0.3f, 0.0f, 0.0f});
    g.mLocalMatrix = g.mMatrix;
    const ZeVector3 none;
    ZeVector3 rotations[2];
    for (u32 i = 0; i < 2; ++i) {
        U::Particle* p = vfrTakeParticle(g);
        ASSERT_NE(p, nullptr);
        // Both births start from the same random position, so their draws are equal and the flag
        // alone makes the difference.
        g.mRandomIndex = 40;
        vfrGeneratePolygon(*mpUnit, g, *p, 1.0f, none, i == 0 ? 0u : u32(U::ParticleTurnAngles));
        rotations[i] = static_cast<U::PolygonParticle*>(p)->mRotation[1];
    }
    const ZeVector3 turn = vfrDirToAngles(none, U::ParticleTurnAngles, *mpUnit, g, 2, 1);
    // With a turn of zero the next check would pass without showing that the flag does something.
    EXPECT_FALSE(turn == ZeVector3());
    EXPECT_EQ(rotations[1], rotations[0] + turn) << "the generator's frame gives the angles";
}

TEST_F(EffectVFROrientedTest, modelFrameAndScrollTracksAtBirth) {
    FourPrimitives model;
    // 2.9 tells truncation from rounding: frame 2 is at position 1, while frame 3 would be at
    // position 0.
    const std::string birthOnlyFrame = vfrTrack({floatKey(0, 2.9f)}, 0, 0, false, true);
    const struct {
        const char* mName;
        std::string mFrameTrack, mScrollTrack;
        u8 mMode;
        u32 mFlags, mFrameWord;
        f32 mFrame;
    } cases[] = {
        {"a birth-only frame track with play off", birthOnlyFrame, "", 0x00, 0, 1, 2.9f},
        {"a followed frame track", vfrTrack({floatKey(0, 1.0f)}), "", 0x01, 0x20, 2, 1.0f},
        {"a followed scroll track starting below 0", birthOnlyFrame, vfrTrack({floatKey(0, -0.5f)}), 0x10,
         0x4000, 1 | 5u << 28, 2.9f},
    };
    for (const auto& c : cases) {
        VfrEntry e = endlessEntry(6);
        e.rate(0, 0)
            .particles(1)
            .type<u8>(236, c.mMode)
            .type<f32>(228, 3.0f)
            .typeTrack<u16>(52, c.mFrameTrack);
        if (!c.mScrollTrack.empty())
            e.typeTrack<u32>(264, c.mScrollTrack);
        U::Generator& g = asModel(make(e), &model);
        auto& p = orientedAs<U::ModelParticle>(born(g));
        // The mask covers the play bits 0x3000, the followed frame track 0x20 and the followed
        // scroll track 0x4000. In the second case the mode asks for play, yet 0x2000 stays clear,
        // because the frame then comes from the track.
        EXPECT_EQ(p.mFlags & 0x7020, c.mFlags) << c.mName;
        EXPECT_EQ(p.mFrameWord, c.mFrameWord) << c.mName << ": frame " << u32(c.mFrame) << " truncated";
        EXPECT_FLOAT_EQ(p.mFrame, c.mFrame) << c.mName;
        if (!c.mScrollTrack.empty()) {
            // The track's own value is -0.5, so this range tells the two apart. The polygon's
            // `mRotationDelta` keeps the random fraction of a followed track in the same way.
            EXPECT_TRUE(p.mScrollSpeedU >= 0.0f && p.mScrollSpeedU < 1.0f)
                << "the stored value is the random value";
        }
        asModel(g, nullptr);
    }
}

namespace {

/// A unit that records its hook calls.
class HookUnit : public uEffectVFR {
public:
    // Counts pile up over the calls, while the words are those of the last call. They are copied
    // so that the checks do not rely on the pointer after the call.
    void onParticleHook(Generator&, u32* words, u32 count, f32*, ZeVector4*) override {
        mCounts.push_back(count);
        mWords.assign(words, words + count);
    }
    std::vector<u32> mCounts;
    std::vector<u32> mWords;
};

}  // namespace

TEST_F(EffectVFROrientedTest, screenRectDirectionsAndHookWords) {
    for (u32 n : {0u, 2u}) {
        VfrEntry e = endlessEntry(7);
        // The low byte at 48 is the number of hook words and the 2 above it the axis used for the
        // expected direction below. The words themselves stand 32 bytes apart, at 260 and 292.
        e.rate(0, 0).particles(1).type<u32>(48, n | 2u << 8).type<u32>(260, 11).type<u32>(292, 22);
        e.mTypeBlock.name(144, "cells");
        e.typeTrack<u16>(52, vfrTrack({vectorKey(0, {0.0f, 0.5f, 0.0f}, {1, 1, 1})}, 0, 0, false, true));
        auto* unit = new HookUnit;
        mpUnits->addUnit(8, unit);
        unit->setState(cUnit::StateAlive);
        unit->setEffectList(withoutTextures(list("hooks" + std::to_string(n), {e})));
        ASSERT_EQ(unit->getGeneratorNum(), 1u);
        U::Generator& g = *unit->getGenerator(0);
        // Has to be on before the particle is emitted, because the hook call that is checked comes
        // from the birth itself.
        g.mDrawFlags |= 1u << U::DrawHookShift;
        // Puts the unit's draws on the generator's own index. Setting that to 40 once the particle
        // is taken makes entry 41 the first draw of the birth.
        unit->useRandomIndex(&g.mRandomIndex);
        U::Particle* p = vfrTakeParticle(g);
        g.mRandomIndex = 40;
        vfrEmitParticle(*unit, g, *p, 0.0f, nullptr);
        auto& r = static_cast<U::ScreenRectParticle&>(*p);
        EXPECT_EQ(r.mFlags & 0x80, 0u) << "a birth-only track";
        const f32* rate = mpSystem->getRandomRateTable();
        EXPECT_EQ(r.mDirRandom[2], rate[43]) << "z drawn first, after the motion value and the intensity";
        EXPECT_EQ(r.mDirRandom[0], rate[45]);
        const ZeVector3 angles = {r.mDirRandom[0], 0.5f + r.mDirRandom[1], r.mDirRandom[2]};
        EXPECT_EQ(r.mLocalDir[0], vfrAxisDirection(angles, 0, 2));
        // Exactly one call, and it is made even when there are no words to hand over.
        ASSERT_EQ(unit->mCounts, std::vector<u32>({n}));
        EXPECT_EQ(unit->mWords, n == 0 ? std::vector<u32>() : std::vector<u32>({11, 22}));
        // The words start `mTypeOfs` bytes into the particle: n for the first state, directly
        // followed by n for the second.
        const u32* words = reinterpret_cast<const u32*>(reinterpret_cast<const u8*>(p) + g.mTypeOfs);
        for (u32 i = 0; i < n; ++i)
            EXPECT_EQ(words[n + i], words[i]) << "the second state's copy";
    }
}
