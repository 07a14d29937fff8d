/*
 * Creates particles at chosen random cursors, steps their generators and checks each channel:
 * intensity, colour, size, angle, pattern cell and strength. Most tests build a generator with
 * make, add a particle with born and step it with update, while those needing a special unit or
 * real frame timing play a whole list. Births draw from a shared table through the generator's
 * cursor, so the number and order of draws is part of what is checked. Birth fills both value
 * slots, and each step then writes the slot named by mState. Later tests cover frame rate
 * independence, malformed data, the particle hook and custom particles.
 */
#include "EffectSystemFixture.h"
#include "EffectVFRFixture.h"
#include "uEffectEdit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

using namespace effect_test;
using namespace effect_file;
using U = uEffectVFR;

namespace {

template <class T>
T& as(U::Particle& p) {
    // The cast is unchecked, so T has to match the type of the generator the particle came from.
    return static_cast<T&>(p);
}

using EffectVFRLiveTest = EffectVFRUnitTest;

/// A sprite whose channels all come from ranges.
VfrEntry rangedSprite() {
    VfrEntry e = texturedEntry(0);
    // Values come in pairs of base and range: intensity is 50 plus up to 10, size 2 plus up to 1.
    // The size delta of 0.25 has no range, yet its birth still uses up a draw.
    e.type<f32>(24, 50.0f).type<f32>(28, 10.0f).type<f32>(32, 2.0f).type<f32>(36, 1.0f).type<f32>(40, 0.25f);
    e.type<u16>(48, 0x0F).type<u32>(56, 0xFF0000FF).type<u32>(60, 0x8000FF00).type<u16>(64, 0x0C00);
    // Ranges of whole numbers include their upper end: the start cell is 1 plus a word modulo 3,
    // so 1 to 3, and the pattern number is a word modulo 2, so 0 or 1.
    e.type<u8>(67, 1).type<u16>(68, 1).type<u16>(70, 2).type<f32>(72, 0.5f);
    // Angle 0.5 plus up to 0.25, angle speed 0.1, then the fourth value 3 and its delta 1.
    e.type<f32>(352, 0.5f)
        .type<f32>(356, 0.25f)
        .type<f32>(360, 0.1f)
        .type<f32>(368, 3.0f)
        .type<f32>(376, 1.0f);
    return e;
}

}  // namespace

TEST_F(EffectVFRLiveTest, theSameCursorGivesTheSameParticle) {
    VfrEntry ribbon = texturedEntry(1), lineStrip = texturedEntry(3), line = texturedEntry(4);
    ribbon.type<u8>(352, 0).type<u8>(353, 2).type<u8>(354, 1).type<f32>(368, 2.0f).type<f32>(372, 1.0f);
    lineStrip.type<u8>(352, 0).type<u8>(353, 2);
    line.type<u8>(0x40, 0).type<u8>(0x41, 2);
    for (const VfrEntry& e : {rangedSprite(), ribbon, lineStrip, line}) {
        U::Generator& g = make(e);
        // Both births start from cursor 77, so they must draw the same numbers and fill the same
        // bytes.
        U::Particle& a = born(g, 77);
        U::Particle& b = born(g, 77);
        // Two particles alive together have different links and indices, so the comparison starts
        // behind them, at mFlags.
        const size_t from = offsetof(U::Particle, mFlags);
        EXPECT_EQ(std::memcmp(reinterpret_cast<const u8*>(&a) + from, reinterpret_cast<const u8*>(&b) + from,
                              g.mParticleSize - from),
                  0)
            << "type " << int(e.mType);
        // A type that drew nothing would pass the comparison trivially, so the cursor must have
        // moved.
        EXPECT_NE(g.mRandomIndex, 77u) << "type " << int(e.mType) << " draws";
    }
}

TEST_F(EffectVFRLiveTest, spritesTakeTheirChannelsAtBirthInOrder) {
    U::Generator& g = make(rangedSprite());
    auto& p = as<U::SpriteParticle>(born(g, 40));
    const f32* rate = mpSystem->getRandomRateTable();
    const u32* words = mpSystem->getRandomTable();
    // After the motion header's draw (41): two mirror words, the start cell and the number (words), the
    // intensity, one colour fraction for channels 0x0F, size and delta, angle and speed, fourth value and
    // delta.
    const u16 mirror = u16(0x0C00 | ((words[42] & 1) ? 0x200 : 0) | ((words[43] & 1) ? 0x100 : 0));
    EXPECT_EQ(p.mPattern.mFlags, mirror);
    EXPECT_EQ(p.mPatternPos[0], f32(1 + words[44] % 3));
    EXPECT_EQ(p.mPattern.mNumber, words[45] % 2);
    // The two patterns in the test data differ in length, 8 cells and 4, so the count shows that
    // the drawn number was really looked up.
    EXPECT_EQ(p.mPattern.mCellNum, p.mPattern.mNumber == 0 ? 8u : 4u);
    EXPECT_EQ(p.mPattern.mLastCell, p.mPattern.mCellNum - 1u);
    EXPECT_FLOAT_EQ(p.mIntensity, 50.0f + 10.0f * rate[46]);
    // Draw 47 went to the colour and 49 goes to the size delta, which is why the size reads 48 and
    // the angle 50.
    EXPECT_FLOAT_EQ(p.mSize[0], 2.0f + rate[48]);
    EXPECT_FLOAT_EQ(p.mSizeDelta, 0.25f);
    // The draw vector holds intensity in x, the scaled size in y, the angle in z and the fourth
    // value in w.
    EXPECT_FLOAT_EQ(p.mDraw[0].z, 0.5f + 0.25f * rate[50]);
    EXPECT_FLOAT_EQ(p.mAngleSpeed, 0.1f);
    EXPECT_FLOAT_EQ(p.mDraw[0].w, 3.0f);
    EXPECT_FLOAT_EQ(p.mFourthDelta, 1.0f);
    // The cursor moves on before each read, so a start at 40 reads 41 first, and thirteen draws
    // end at 53. An added or dropped draw would shift the channels behind it.
    EXPECT_EQ(g.mRandomIndex, 53u);
    EXPECT_EQ(p.mFlags & (0x01 | 0x1000 | 0x40), 0x01u | 0x1000) << "size and fourth deltas, no track";
    // Equal slots at birth mean that blending before the first step shows the birth values and not
    // leftovers of the record.
    EXPECT_EQ(std::memcmp(&p.mDraw[0], &p.mDraw[1], sizeof(ZeVector4)), 0) << "both slots";
    // mSize stays unscaled for further growth; the generator's scale is applied just to the drawn
    // copy.
    EXPECT_FLOAT_EQ(p.mDraw[0].y, p.mSize[0] * g.mParticleScale);
    EXPECT_EQ(p.mKey[1], 0u);
    EXPECT_EQ(p.mKey[0] & 31u, 0u);
}

TEST_F(EffectVFRLiveTest, tracksAreClampedAtBirthAndInTheirSteps) {
    VfrEntry e = rangedSprite();
    // The keys lie at steps 0, 1 and 2 and leave the range 0 to 127 on both sides, so 200, -5 and
    // 300 must show as 127, 0 and 127.
    e.typeTrack<u16>(20, vfrTrack({floatKey(0, 200.0f), floatKey(1, -5.0f), floatKey(2, 300.0f)}));
    U::Generator& g = make(e);
    auto& p = as<U::SpriteParticle>(born(g));
    EXPECT_EQ(p.mIntensity, 127.0f);
    EXPECT_EQ(p.mDraw[0].x, 127.0f);
    EXPECT_EQ(p.mDraw[1].x, 127.0f);
    EXPECT_TRUE(p.mFlags & 0x04);
    // Each pass takes one step. The value is read through mState because every step writes the
    // other slot.
    for (f32 expected : {0.0f, 127.0f}) {
        update(g);
        EXPECT_EQ(p.mDraw[p.mState].x, expected);
    }

    // Size tracks: followed every step, or only the start value with a delta of the delta range.
    for (bool birthOnly : {false, true}) {
        VfrEntry sized = rangedSprite();
        // The last argument chooses between a track followed at every step (flag 0x40) and one
        // read at birth, after which the size grows by its delta (flag 0x01).
        sized.typeTrack<u16>(22, vfrTrack({floatKey(0, 3.0f), floatKey(1, -1.0f)}, 0, 0, false, birthOnly));
        U::Generator& sg = make(sized);
        auto& s = as<U::SpriteParticle>(born(sg));
        EXPECT_EQ(s.mSize[0], 3.0f);
        EXPECT_EQ((s.mFlags & 0x40) != 0, !birthOnly);
        EXPECT_EQ((s.mFlags & 0x01) != 0, birthOnly) << "the drawn delta 0.25";
        if (birthOnly) {
            EXPECT_EQ(s.mSizeDelta, 0.25f);
        }
        update(sg);
        // Grown, the size is 3 + 0.25 = 3.25; followed, the key of -1 is held at 0.
        EXPECT_EQ(s.mSize[s.mState], birthOnly ? 3.25f : 0.0f) << "grown, or the track clamped at 0";
    }
}

TEST_F(EffectVFRLiveTest, patternsRunBySpeedOrPosition) {
    const struct {
        const char* mName;
        u16 mTypeFlags;
        // In speed mode the track drives the speed, and -3 is held at 0 while the position stays
        // at the start cell. In position mode it drives the position, and 9 and -2 are held at 5
        // and 0 while the speed keeps its 0.5.
        f32 mTrackValue, mSpeed, mPosition;
    } cases[] = {
        {"speed mode, negative speed", 0x100, -3.0f, 0.0f, 1.0f},
        {"position mode above the last position", 0x000, 9.0f, 0.5f, 5.0f},
        {"position mode below 0", 0x000, -2.0f, 0.5f, 0.0f},
    };
    for (const auto& c : cases) {
        VfrEntry e = rangedSprite();
        // A range of 0 at offset 70 fixes the start cell at 1, so the expected positions do not
        // depend on the random table.
        e.type<u16>(48, c.mTypeFlags).type<u16>(70, 0).type<f32>(76, 5.0f);
        e.typeTrack<u16>(52, vfrTrack({floatKey(0, c.mTrackValue)}));
        U::Generator& g = make(e);
        auto& p = as<U::SpriteParticle>(born(g));
        EXPECT_FLOAT_EQ(p.mPattern.mSpeed, c.mSpeed) << c.mName;
        EXPECT_FLOAT_EQ(p.mPatternPos[0], c.mPosition) << c.mName;
        EXPECT_EQ(p.mPattern.mFlags & 0x8001, 0x8001u) << "animated by its track";
        EXPECT_TRUE(p.mFlags & 0x20);
    }
}

TEST_F(EffectVFRLiveTest, gpuParticlesDrawNothingForTheirPatternFlagsAndNumber) {
    GpuListRenderer renderer;
    for (u8 type : {u8(0), u8(8)}) {
        VfrEntry e = rangedSprite();
        e.mType = type;
        e.mTypeBlock.name(144, "cells");  // where type 8 names its pattern data
        U::Generator& g = make(e);
        born(g, 40);
        // The motion header, start cell, intensity, colour, size and delta; the sprite adds two mirror draws,
        // its number and its angle and fourth value with their deltas.
        EXPECT_EQ(g.mRandomIndex - 40, type == 8 ? 6u : 13u) << int(type);
    }
}

TEST_F(EffectVFRLiveTest, radialBlurParticlesHoldTheSlotOrDieAtBirth) {
    mpSystem->getRadialBlur().setFilterClass(&uTestBlurFilter::sClassRecord);
    for (u8 disabled : {u8(0), u8(1)}) {
        VfrEntry e = endlessEntry(9);
        e.rate(0, 0).type<u8>(48, disabled).type<u16>(52, 3);
        U::Generator& g = make(e);
        auto& p = as<U::BlurParticle>(born(g));
        const auto& slot = mpSystem->getRadialBlur();
        if (disabled) {
            // Death at birth only clears mAlive; the particle stays in the active list until the
            // next update takes it out.
            EXPECT_EQ(p.mAlive, 0u) << "dies at birth";
            EXPECT_EQ(p.mStrength[0], 0.0f) << "strength not written";
            EXPECT_FALSE(slot.isHeldBy(mpUnit, p.mIdentity, p.mTimer));
            update(g);
            EXPECT_EQ(g.mpActiveHead, nullptr) << "released in its first update";
            continue;
        }
        // A claim is named by three things together: the unit, the particle's address and the
        // frame count at the moment of claiming.
        EXPECT_TRUE(slot.isHeldBy(mpUnit, reinterpret_cast<uintptr_t>(&p), mpSystem->getFrameCount()));
        EXPECT_EQ(p.mStrength[0], 1.0f);
        EXPECT_EQ(p.mStrength[1], 1.0f);
        // The claim's end: an ended motion releases the slot and the particle.
        reinterpret_cast<U::Motion*>(reinterpret_cast<u8*>(&p) + g.mMotionOfs)->mCollideFlags =
            U::MotionEnded;
        update(g);
        EXPECT_FALSE(slot.isHeldBy(mpUnit, reinterpret_cast<uintptr_t>(&p), mpSystem->getFrameCount()));
        EXPECT_EQ(g.mpActiveHead, nullptr);
    }
}

TEST_F(EffectVFRLiveTest, valuesGrowToTheirMaximumAndHoldIt) {
    // With a delta of 0.5 the value goes from 1 to 1.5 and 2.0 and then stays at 2.0. With no
    // delta it stays at 1.
    const struct {
        f32 mDelta;
        std::vector<f32> mValues;
    } cases[] = {{0.0f, {1.0f, 1.0f, 1.0f}}, {0.5f, {1.5f, 2.0f, 2.0f}}};
    for (const auto& c : cases) {
        VfrEntry e = endlessEntry(11);
        e.rate(0, 0).type<f32>(48, 1.0f).type<f32>(52, 1.0f).type<f32>(56, c.mDelta);
        U::Generator& g = make(e);
        auto& p = as<U::ValueParticle>(born(g));
        EXPECT_EQ((p.mFlags & 0x1000) != 0, c.mDelta != 0.0f);
        for (f32 v : c.mValues) {
            update(g);
            EXPECT_FLOAT_EQ(p.mValue[p.mState], v * g.mParticleScale);
            // Reaching the maximum stops the growth but does not end the particle.
            EXPECT_EQ(p.mAlive, 1u);
        }
        // Bit 0x1000 marks a value still growing. It is cleared at the maximum, and was never set
        // where the delta is 0.
        EXPECT_FALSE(p.mFlags & 0x1000) << "stopped at the maximum";
    }
}

TEST_F(EffectVFRLiveTest, theListPassCountsEveryVisitedParticleOnce) {
    VfrEntry e = rangedSprite();
    U::Generator& g = make(e);
    update(g);
    EXPECT_EQ(g.mParticleNum, 0u) << "an empty generator";
    U::Particle& ending = born(g);
    born(g);
    reinterpret_cast<U::Motion*>(reinterpret_cast<u8*>(&ending) + g.mMotionOfs)->mCollideFlags =
        U::MotionEnded;
    update(g);
    EXPECT_EQ(g.mParticleNum, 2u) << "the ending particle counted in its last step";
    // Released records go to the tail of the free list, so the ending particle must be the last
    // one there.
    EXPECT_EQ(g.mpFreeTail, &ending) << "released in that step";
    update(g);
    // The count is rebuilt by each pass and not carried over, so the released particle is missing
    // from the next one.
    EXPECT_EQ(g.mParticleNum, 1u);
}

TEST_F(EffectVFRLiveTest, theFourthValueStopsAtItsLimitOrEndsBelowZero) {
    // 15.9 + 0.1 would pass the limit of 15.9375 and is held there, with the particle alive. 0.05
    // - 0.1 falls below zero, which ends the particle, so its expected value is not looked at.
    const struct {
        f32 mBase, mDelta;
        bool mIsAlive;
        f32 mValue;
    } cases[] = {{15.9f, 0.1f, true, 15.9375f}, {0.05f, -0.1f, false, 0.0f}};
    for (const auto& c : cases) {
        VfrEntry e = rangedSprite();
        e.type<f32>(368, c.mBase).type<f32>(376, c.mDelta);
        U::Generator& g = make(e);
        auto& p = as<U::SpriteParticle>(born(g));
        update(g);
        EXPECT_EQ(p.mAlive != 0, c.mIsAlive) << c.mBase;
        if (c.mIsAlive) {
            EXPECT_FLOAT_EQ(p.mDraw[p.mState].w, c.mValue);
        }
    }
}

TEST_F(EffectVFRLiveTest, colourPairsAndFadingOnlyTouchTheSlots) {
    // A line strip without its two-colour switch shows its first colour twice, even following a second track.
    VfrEntry strip = texturedEntry(3);
    strip.type<u8>(352, 0).type<u8>(353, 2).type<u32>(56, 0xFF102030).type<u32>(360, 0xFFAABBCC);
    strip.typeTrack<u16>(356, vfrTrack({colorKey(0, 0xFF445566, 0xFF445566)}));
    U::Generator& g = make(strip);
    auto& p = as<U::LineStripParticle>(born(g));
    // The flag makes the step follow the second colour's track, which has to change the stored
    // colour but not the shown pair.
    p.mFlags |= 0x10;
    update(g);
    EXPECT_EQ(p.mColor[p.mState][0], 0xFF102030u);
    EXPECT_EQ(p.mColor[p.mState][1], 0xFF102030u);
    EXPECT_EQ(p.mStoredColor[1], 0xFF445566u) << "the track still drives the stored second colour";

    // Fading in halves the slot's alpha on the way; the stored colour stays, and shows again after.
    VfrEntry faded = rangedSprite();
    faded.type<u16>(48, 0).type<u32>(56, 0x80204060);
    faded.mEmitMode = 1;
    // Two steps of fading in, then five of holding. After one step the factor is 1/2, so alpha
    // 0x80 shows as 0x40.
    faded.envelope<u16>(0x0, 2).envelope<u16>(0x4, 5);
    U::Generator& fg = make(faded);
    auto& s = as<U::SpriteParticle>(born(fg));
    update(fg);
    EXPECT_EQ(s.mColor[s.mState], 0x40204060u) << "alpha x 0.5";
    // The fade is applied to a copy. Were it written back to the stored colour, each step would
    // fade an already faded value and the full alpha would not return.
    EXPECT_EQ(s.mStoredColor, 0x80204060u);
    update(fg);
    update(fg);
    EXPECT_EQ(s.mColor[s.mState], 0x80204060u) << "holding: the stored colour";
}

TEST_F(EffectVFRLiveTest, theTimeBaseDecidesOnlyHowManyStepsRun) {
    mpSystem->getRadialBlur().setFilterClass(&uTestBlurFilter::sClassRecord);
    VfrEntry sprites = rangedSprite();
    sprites.rate(1, 0).particles(16);
    sprites.mMotionMode = 1;
    sprites.motion<f32>(0x28, 0.5f).motion<f32>(0x2c, 0.25f).motion<f32>(0x30, 0.01f).motion<f32>(0x10, 0.3f);
    sprites.motion<f32>(0x14, 0.6f);
    sprites.mEmitMode = 1;
    sprites.envelope<u16>(0x0, 2).envelope<u16>(0x4, 6).envelope<u16>(0x8, 3);
    VfrEntry blur = endlessEntry(9);
    blur.mSpawnMode = 1;
    blur.type<u16>(52, 1);
    blur.mEmitMode = 1;
    blur.envelope<u16>(0x0, 4).envelope<u16>(0x4, 200);
    rEffectList* l = withoutTextures(list("timeBase", {sprites, blur}, 30.0f));

    // The records of the sprite generator's live particles, without their links.
    auto snapshot = [](const U::Generator& g) {
        std::vector<u8> bytes;
        // The links in front of mIndex are addresses and would differ between the two playbacks.
        const size_t from = offsetof(U::Particle, mIndex);
        for (const U::Particle* p = g.mpActiveHead; p; p = p->mpNext)
            bytes.insert(bytes.end(), reinterpret_cast<const u8*>(p) + from,
                         reinterpret_cast<const u8*>(p) + g.mParticleSize);
        return bytes;
    };
    std::vector<u8> at60;
    {
        mpMain->setFps(60.0f);
        uEffectVFR* unit = playing(l);
        // The list runs 30 steps a second, so 120 frames at 60 per second make 60 steps, as many
        // as the 60 frames at 30 per second further down.
        for (u32 f = 0; f < 120; ++f) {
            frame(*unit);
            // One step every second frame, halfway in between.
            EXPECT_EQ(unit->getStepNum(), f % 2 == 0 ? 1u : 0u) << f;
            EXPECT_FLOAT_EQ(unit->getTimeInterpolationRate(), f % 2 == 0 ? 0.0f : 0.5f) << f;
        }
        at60 = snapshot(*unit->getGenerator(0));
        // The first unit is ended before the second starts, as the blur slot has one holder and is
        // later expected to belong to the second unit.
        unit->kill();
    }
    mpMain->setFps(30.0f);
    uEffectVFR* unit = playing(l);
    for (u32 f = 0; f < 60; ++f)
        frame(*unit);
    const std::vector<u8> at30 = snapshot(*unit->getGenerator(0));
    ASSERT_FALSE(at30.empty());
    EXPECT_EQ(at30, at60) << "the same particles, byte for byte";

    // The blur particle holds the slot for its unit, its strength its fade.
    const U::Generator& bg = *unit->getGenerator(1);
    ASSERT_NE(bg.mpActiveHead, nullptr);
    const auto& p = static_cast<const U::BlurParticle&>(*bg.mpActiveHead);
    EXPECT_TRUE(mpSystem->getRadialBlur().isHeldBy(unit, p.mIdentity, p.mTimer));
    // Sixty steps are well past the fade-in of 4 and inside the hold of 200, so both slots have
    // settled at 1.
    EXPECT_EQ(p.mStrength[p.mState], 1.0f) << "faded in";
    EXPECT_EQ(p.mStrength[p.mState ^ 1], 1.0f);
}

TEST_F(EffectVFRLiveTest, brokenChannelDataStaysInsideTheParticlesAndFinite) {
    // Pattern data whose single set has no cells; a case below refers to it by this name.
    write("empty", "ean", patternAnim({0}));
    // Types 4 and 14 keep mode and point count at 0x40 and 0x41, the others at 352 and 353. The
    // offsets 358 and 0x166 are the same byte, so for those others the sub-mode is simply written
    // twice.
    auto strip = [](u8 type, u8 mode, u8 n, u8 sub = 0) {
        VfrEntry e = texturedEntry(type);
        const bool isLine = type == 4 || type == 14;
        e.type<u8>(isLine ? 0x40 : 352, mode).type<u8>(isLine ? 0x41 : 353, n);
        e.type<u8>(isLine ? 0x46 : 358, sub).type<u8>(type == 14 ? 0x46 : 0x166, sub);
        return e;
    };
    auto broken = [](VfrEntry e) { return e.rate(2, 0).particles(6); };
    struct Case {
        const char* mName;
        VfrEntry mEntry;
    };
    std::vector<Case> cases = {
        {"a pattern set past the data", broken(rangedSprite().type<u8>(66, 200))},
        {"a pattern set of no cells",
         [] {
             VfrEntry e = rangedSprite();
             e.mTypeBlock.name(288, "empty");
             return e.rate(2, 0).particles(6);
         }()},
        {"tracks past the data", broken(rangedSprite()
                                            .type<u16>(20, 0xFFF0)
                                            .type<u16>(22, 0xFFF0)
                                            .type<u16>(50, 0xFFF0)
                                            .type<u16>(52, 0xFFF0)
                                            .type<u32>(384, 0x7FFFFFF0))},
        {"a track promising more keys than it holds",
         [] {
             VfrEntry e = rangedSprite();
             e.typeTrack<u16>(22, vfrTrack({floatKey(0, 1.0f)}));
             // The track was appended last, so its key count can be reached from the end of the
             // block. It now claims 200 keys where one is stored.
             e.mTypeBlock.mBytes[e.mTypeBlock.mBytes.size() - 16] = char(200);
             return e.rate(2, 0).particles(6);
         }()},
        {"a ribbon of 255 points", broken(strip(1, 1, 255))},
        {"a path ribbon of a mode its block was not sized for", broken(strip(12, 0, 255, 3))},
        {"a custom strip mode", broken(strip(3, 200, 4))},
        {"a curve sub-mode past the table", broken(strip(14, 5, 4, 9))},
        {"a chain of one node", broken(strip(4, 3, 1))},
        {"a chain of no nodes", broken(strip(4, 3, 0))},
    };
    for (auto& c : cases) {
        // The running number gives each case a list name of its own.
        uEffectVFR* unit = playing(withoutTextures(list("brokenLive" + std::to_string(mNo++), {c.mEntry})));
        ASSERT_EQ(unit->getGeneratorNum(), 1u) << c.mName;
        const U::Generator& g = *unit->getGenerator(0);
        for (u32 f = 0; f < 6; ++f)
            frame(*unit);
        u32 live = 0;
        for (const U::Particle* p = g.mpActiveHead; p; p = p->mpNext, ++live) {
            // Both slots are checked, since drawing blends them and one bad slot would spoil the
            // result.
            for (u32 s = 0; s < 2; ++s) {
                EXPECT_TRUE(std::isfinite(p->mPos[s].x) && std::isfinite(p->mPos[s].y) &&
                            std::isfinite(p->mPos[s].z) && std::isfinite(p->mSize[s]))
                    << c.mName;
            }
        }
        // Without a live particle the loop above would have checked nothing. The upper bound is
        // the pool of 6 set by the entry.
        EXPECT_GT(live, 0u) << c.mName << ": born and stepped";
        EXPECT_LE(live, 6u);
    }
}

namespace {

/// A unit whose particle hook paints the colour and the first draw value it is handed.
class LiveHookUnit : public uEffectVFR {
public:
    // Only the first colour and first draw value are written, enough to trace where they end up.
    // The position pointer is kept to tell which slot was handed in, and is compared but not read
    // through.
    void onParticleHook(Generator&, u32* colors, u32 count, f32* draw, ZeVector4* pos) override {
        mCount = count;
        colors[0] = 0x11223344;
        draw[0] = 9.0f;
        mpPos = pos;
    }
    u32 mCount = 0;
    const ZeVector4* mpPos = nullptr;
};

}  // namespace

TEST_F(EffectVFRLiveTest, theHookSeesSlotZeroAtBirthAndTheCurrentSlotAfter) {
    VfrEntry e = rangedSprite();
    e.type<u32>(0x10, 1u << 28);
    auto* unit = new LiveHookUnit;
    mpUnits->addUnit(8, unit);
    unit->setState(cUnit::StateAlive);
    unit->setEffectList(withoutTextures(list("hooked", {e})));
    U::Generator& g = *unit->getGenerator(0);
    ASSERT_TRUE(g.mDrawFlags & U::DrawHookMask);
    // Taking and emitting by hand bypasses the unit's own frame, so the random cursor must be
    // chosen first.
    unit->useRandomIndex(&g.mRandomIndex);
    auto& p = static_cast<U::SpriteParticle&>(*vfrTakeParticle(g));
    vfrEmitParticle(*unit, g, p, 0.0f, nullptr);
    EXPECT_EQ(unit->mCount, 1u);
    EXPECT_EQ(unit->mpPos, &p.mPos[0]);
    for (u32 s = 0; s < 2; ++s) {
        // The hook runs on slot 0 before it is copied, so its changes reach slot 1 without a
        // second call. Copying first would leave slot 1 with the unpainted values.
        EXPECT_EQ(p.mColor[s], 0x11223344u) << "slot 1 takes what the hook left in slot 0";
        EXPECT_EQ(p.mDraw[s].x, 9.0f);
    }
    // A step writes the slot mState then names, so the hook has to be given that one, which is no
    // longer fixed at slot 0.
    vfrUpdateRoutine(g.mType)(*unit, g);
    EXPECT_EQ(unit->mpPos, &p.mPos[p.mState]) << "the current slot";
    EXPECT_EQ(p.mColor[p.mState], 0x11223344u);
}

namespace {

/// A unit whose custom particles end on their second update.
class CustomUnit : public uEffectVFR {
public:
    void customUpdate(Generator&, Particle& p) override {
        // Clearing mAlive is all a custom update does to end its particle; the list pass takes it
        // out of the active list afterwards.
        if (++mCalls == 2)
            p.mAlive = 0;
    }
    u32 mCalls = 0;
};

}  // namespace

TEST_F(EffectVFRLiveTest, customAndReleasedBlurParticlesGoThroughTheirOwnPasses) {
    auto* unit = new CustomUnit;
    mpUnits->addUnit(8, unit);
    unit->setState(cUnit::StateAlive);
    VfrEntry custom = endlessEntry(16);
    custom.rate(0, 0);
    unit->setEffectList(list("custom", {custom}));
    U::Generator& g = *unit->getGenerator(0);
    vfrTakeParticle(g);
    for (u32 s = 0; s < 2; ++s) {
        // The routine is called directly and adds to the count, so the count is cleared by hand
        // before each pass. It must be 1 in the second pass too, where the particle ends.
        g.mParticleNum = 0;
        vfrUpdateRoutine(g.mType)(*unit, g);
        EXPECT_EQ(g.mParticleNum, 1u);
    }
    EXPECT_EQ(unit->mCalls, 2u);
    EXPECT_EQ(g.mpActiveHead, nullptr) << "released by the list pass";

    // A blur particle whose claim the sleep pass gave back ends without a second release.
    mpSystem->getRadialBlur().setFilterClass(&uTestBlurFilter::sClassRecord);
    VfrEntry e = endlessEntry(9);
    e.rate(0, 0).type<u16>(52, 1);
    U::Generator& bg = make(e);
    auto& p = as<U::BlurParticle>(born(bg));
    // Identity and timer are saved first, because the update gives the particle's record back to
    // the pool.
    const uintptr_t identity = p.mIdentity;
    const u32 timer = p.mTimer;
    // The flag is set by hand while the slot is in truth still held, so a claim that survives the
    // update proves that the ending particle left the slot alone.
    p.mFlags |= 0x1000;
    update(bg);
    EXPECT_EQ(bg.mpActiveHead, nullptr);
    EXPECT_TRUE(mpSystem->getRadialBlur().isHeldBy(mpUnit, identity, timer)) << "no release of its own";
}
