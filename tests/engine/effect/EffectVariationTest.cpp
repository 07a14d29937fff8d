/*
 * Checks the timed and curve fades, the colour and parameter variation, the wave factor and the
 * spread positions by calling them directly on hand-built elements and particles. No effect file
 * is loaded: an element's parameters, move values and key table are raw pointers into local
 * buffers, which must stay alive while they are used. Random results are checked through the
 * unit's random cursor, which tells how many draws a call made and which entry of the effect
 * system's rate table it used.
 */
#include "EffectVariation.h"
#include "EffectCurve.h"
#include "ElementParam.h"
#include "ZeAngle.h"
#include "sEffect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using TimedFade = uEffectEdit::TimedFade;

// The unit is declared after the effect system and is therefore destroyed before it.
class EffectVariationTest : public testing::Test {
protected:
    void SetUp() override { mpEffect = std::make_unique<sEffect>(); }

    /// The draws the unit's cursor has made since `start`.
    u32 drawsSince(u32 start) const { return mUnit.getRandomIndex() - start; }

    std::unique_ptr<sEffect> mpEffect;
    uEffectEdit mUnit;
};

/// Runs a timed fade until it ends or `steps` pass; the factors.
std::vector<f32> runFade(const Element& element, TimedFade fade, u32 steps, u32 endKeepAt = ~0u) {
    // The fade is taken by value, so its counters advance in a copy and a test can run the same
    // fade again from its start.
    std::vector<f32> factors;
    for (u32 s = 0; s < steps; ++s) {
        // A factor that the call leaves unset shows up as -1 in the result.
        f32 factor = -1.0f;
        const u32 flags =
            effectFadeByTime(element, fade, factor, s == endKeepAt ? u32(uEffectEdit::StepEndKeep) : 0u);
        // Stored before the end check, so the factor of the ending step is part of the result.
        factors.push_back(factor);
        if (flags & uEffectEdit::StepEnd)
            break;
    }
    return factors;
}

TEST_F(EffectVariationTest, timedFadesRampKeepAndEnd) {
    Element element{};
    TimedFade out{0, 0, 4, 4, 0, 2, 0, 1.0f};
    // The fall takes four steps of a quarter each. StepEnd comes with the 0, which is why four
    // factors return although ten steps were allowed.
    EXPECT_EQ(runFade(element, out, 10), (std::vector<f32>{0.75f, 0.5f, 0.25f, 0.0f}));
    TimedFade in{2, 0, 0, 0, 0, 0, 0, 0.0f};
    // The limit of two steps ends this run, so it checks the ramp 0.5, 1 and says nothing about an
    // end.
    EXPECT_EQ(runFade(element, in, 2), (std::vector<f32>{0.5f, 1.0f}));

    element.mFlag = uEffectEdit::FlagLoop;
    TimedFade endless{0, 0, 2, 0, 0, 1, 1, 1.0f};
    endless.mCounter = 1;
    const std::vector<f32> kept = runFade(element, endless, 100);
    EXPECT_EQ(kept.size(), 100u) << "an endless keep lasts while the element loops";
    // StepEndKeep is passed at step 5, whose factor is still 1. That gives six ones for steps 0 to
    // 5, then the two-step fall 0.5, 0.
    EXPECT_EQ(runFade(element, endless, 100, 5), (std::vector<f32>{1, 1, 1, 1, 1, 1, 0.5f, 0.0f}))
        << "a collision ends the keep";
    TimedFade repeats = endless;
    // With a repeat count of 3 the keep ends by itself even though the element loops: three ones,
    // then the same two-step fall.
    repeats.mKeepRepeat = 3;
    EXPECT_EQ(runFade(element, repeats, 100), (std::vector<f32>{1, 1, 1, 0.5f, 0.0f}));
}

TEST_F(EffectVariationTest, curveFadesEndWithoutTheirCurveOrPastALastZero) {
    Element element{};
    element.mKindA = 3;
    // Part A begins right behind the particle, in the 16 zero bytes that the record adds to it.
    element.mPartAOffset = sizeof(Particle);
    alignas(16) u8 record[sizeof(Particle) + 16] = {};
    Particle& particle = *reinterpret_cast<Particle*>(record);
    f32 factor = -1.0f;
    // The element has no key table yet, so the fade ends at once with factor 0.
    EXPECT_EQ(mUnit.getFadeRate(element, particle, factor, 0), u32(uEffectEdit::StepEnd));
    EXPECT_EQ(factor, 0.0f);

    // Curve 10 falls from 1 to 0 over 10 steps and stays there; looping or not.
    auto table = [](u8 loop) {
        // Eleven u32 offsets take 44 bytes. Entry 10, at byte 40, gets the value 44, which is
        // where the curve starts once it is appended.
        std::string t(11 * 4, '\0');
        const u32 offset = u32(t.size());
        std::memcpy(t.data() + 40, &offset, 4);
        std::string curve(8, '\0');
        // The first header byte matches the three keys appended below, each 12 bytes long: time,
        // value and four zero bytes.
        curve[0] = 3;
        curve[EffectCurve::kLoop] = char(loop);
        for (const auto& [time, value] : {std::pair{0u, 1.0f}, {10u, 0.0f}, {20u, 0.0f}}) {
            curve.append(reinterpret_cast<const char*>(&time), 4);
            curve.append(reinterpret_cast<const char*>(&value), 4);
            curve.append(4, '\0');
        }
        return t + curve;
    };
    for (const u8 loop : {0, 1}) {
        // The element keeps a raw pointer into this string, so it has to be a named local that
        // outlives both calls below.
        const std::string bytes = table(loop);
        element.mpKeyTable = reinterpret_cast<const u8*>(bytes.data());
        element.mKeyTableSize = u32(bytes.size());
        // Step 5 lies halfway between the key of value 1 at 0 and the key of value 0 at 10, hence
        // the factor 0.5.
        particle.mWork = 5;
        EXPECT_EQ(mUnit.getFadeRate(element, particle, factor, 0), u32(uEffectEdit::StepFaded));
        EXPECT_FLOAT_EQ(factor, 0.5f);
        // Step 20 is the time of the last key, whose value is 0. A curve that does not loop ends
        // the fade there; a looping one goes on.
        particle.mWork = 20;
        const u32 flags = mUnit.getFadeRate(element, particle, factor, 0);
        EXPECT_EQ((flags & uEffectEdit::StepEnd) != 0, loop == 0) << int(loop);
    }
    // Kind 0 has no fade: the factor is 1 and no flag is set, whatever the particle's step.
    element.mKindA = 0;
    EXPECT_EQ(mUnit.getFadeRate(element, particle, factor, 0), 0u);
    EXPECT_EQ(factor, 1.0f);
}

TEST_F(EffectVariationTest, colourVariationDrawsOnlyForItsChannels) {
    const u32 pair[2] = {0x10204080, 0xF0E0C0A0};
    u32 start = mUnit.getRandomIndex();
    // Bit 0x10 alone selects no channel, so the first colour returns unchanged and the cursor
    // stays where it was.
    EXPECT_EQ(mUnit.randomColor(pair, 0x10), pair[0]);
    EXPECT_EQ(drawsSince(start), 0u);

    start = mUnit.getRandomIndex();
    // The cursor advances before the table is read, so the first draw uses entry start + 1,
    // wrapped to the table's 4096 entries.
    const f32 r = mpEffect->getRandomRateTable()[(start + 1) & 0xFFF];
    const u32 red = mUnit.randomColor(pair, 0x01);
    EXPECT_EQ(drawsSince(start), 1u);
    EXPECT_EQ(red & 0xFF00FFFF, pair[0] & 0xFF00FFFF);
    // The rate weighs the first colour and its complement the second. A rate of 0.25 would give
    // 0.75 * 224 + 0.25 * 32 = 176; fractions are cut off.
    EXPECT_EQ((red >> 16) & 0xFF, u32((1.0f - r) * 0xE0 + r * 0x20));

    start = mUnit.getRandomIndex();
    mUnit.randomColor(pair, 0x1F);
    EXPECT_EQ(drawsSince(start), 4u) << "one draw, then one after red, green and blue";

    start = mUnit.getRandomIndex();
    // Each call makes four draws, one per mask bit, so 50 calls make 200. They may change bits 0,
    // 2, 3 and 7 (0x8D); the other bits must keep their value from 0x72.
    for (u32 i = 0; i < 50; ++i)
        EXPECT_EQ(mUnit.randomizeParams(0x72, 0x0F) & ~0x8Du, 0x72u & ~0x8Du);
    EXPECT_EQ(drawsSince(start), 200u);
    EXPECT_EQ(mUnit.randomizeParams(0x72, 0), 0x72u);

    Element element{};
    // Mode 3 scales alpha alone (0x80 to 0x40), modes 4 and 2 scale the three colour bytes and
    // keep alpha, and mode 0 ignores the factor.
    for (const auto& [mode, factor, expected] : {std::tuple{3, 0.5f, 0x40203040u},
                                                 {4, 0.5f, 0x80101820u},
                                                 {2, 0.0f, 0x80000000u},
                                                 {0, 0.0f, 0x80203040u}}) {
        element.mKindA = u8(mode);
        EXPECT_EQ(uEffectEdit::fadeColor(element, 0x80203040, factor), expected) << mode;
    }
}

TEST_F(EffectVariationTest, wavesFlickerWithoutFrequencyAndFollowTheirInput) {
    Element element{};
    std::string block(192, '\0');
    // The element points at the block itself, so the later writes to its wave input byte take
    // effect without setting the pointer again.
    element.mpParam = reinterpret_cast<const u8*>(block.data());
    Particle particle{};
    const u32 start = mUnit.getRandomIndex();
    // With a frequency of 0 every call draws a new rate and maps it by 2 * rate - 1; a rate of
    // 0.75 would give 0.5.
    const f32 first = effectWaveFactor(element, particle, mUnit);
    const f32 second = effectWaveFactor(element, particle, mUnit);
    EXPECT_EQ(drawsSince(start), 2u);
    EXPECT_NE(first, second);
    EXPECT_FLOAT_EQ(first, 2.0f * mpEffect->getRandomRateTable()[(start + 1) & 0xFFF] - 1.0f);

    particle.mWaveFreq = 1024;  // a quarter turn per step
    block[ElementParam::kWaveInput] = 4;
    EXPECT_EQ(effectWaveFactor(element, particle, mUnit), 1.0f);
    // Input 1 takes the phase from the particle's step, and the factor follows a cosine: steps 0,
    // 1, 2 and 4 are 0, 90, 180 and 360 degrees.
    block[ElementParam::kWaveInput] = 1;
    for (const auto& [age, expected] : {std::pair{0u, 1.0f}, {1u, 0.0f}, {2u, -1.0f}, {4u, 1.0f}}) {
        particle.mWork = age;
        EXPECT_NEAR(effectWaveFactor(element, particle, mUnit), expected, 1e-6f) << age;
    }
}

TEST_F(EffectVariationTest, spreadsPlaceRegularlyOrAtRandom) {
    Element element{};
    // Value 0 is the ring's half axis along x and value 4 the one along z.
    f32 extents[6] = {2.0f, 0.0f, 0.0f, 0.0f, 3.0f, 0.0f};
    element.mpMoveParam = reinterpret_cast<const u8*>(extents);
    element.mMoveByte[0] = 1;
    // Four places share the ring, a quarter turn apart, so serial 4 lands on the place of serial 0
    // again.
    element.mMoveWord = 4;
    const ZeVector3 ring[] = {{0, 0, 3}, {2, 0, 0}, {0, 0, -3}, {-2, 0, 0}, {0, 0, 3}};
    for (u32 serial = 0; serial < 5; ++serial) {
        const ZeVector3 p = effectSpreadPosition(element, mUnit, serial);
        EXPECT_NEAR(p.x, ring[serial].x, 1e-5f) << serial;
        EXPECT_NEAR(p.z, ring[serial].z, 1e-5f) << serial;
    }

    f32 box[6] = {5.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    element.mpMoveParam = reinterpret_cast<const u8*>(box);
    element.mMoveByte[0] = 0;
    // Two places along x: serials 0 and 1 take 4 and 5, and serial 2 starts over at 4.
    element.mMoveWord = 2;
    EXPECT_FLOAT_EQ(effectSpreadPosition(element, mUnit, 0).x, 4.0f);
    EXPECT_FLOAT_EQ(effectSpreadPosition(element, mUnit, 1).x, 5.0f);
    EXPECT_FLOAT_EQ(effectSpreadPosition(element, mUnit, 2).x, 4.0f);

    f32 zero[6] = {};
    element.mpMoveParam = reinterpret_cast<const u8*>(zero);
    element.mMoveWord = 0;
    // Without extents each shape from 0 to 9 must give the origin. The squared length also catches
    // a NaN, which does not compare equal to 0.
    for (u8 shape = 0; shape <= 9; ++shape) {
        element.mMoveByte[0] = shape;
        const ZeVector3 p = effectSpreadPosition(element, mUnit, 7);
        EXPECT_EQ(p.x * p.x + p.y * p.y + p.z * p.z, 0.0f) << int(shape);
    }
    element.mMoveByte[0] = 1;
    // No key table is set, so there is no curve to evaluate and the position is zero.
    const ZeVector3 none = effectSpreadPositionCurve(mUnit, element, 0);
    EXPECT_EQ(none.x * none.x + none.y * none.y + none.z * none.z, 0.0f);

    element.mMoveByte[2] = 1;
    const ZeVector3 fallback(0.0f, 0.0f, 0.0f);
    // A zero position has no direction to normalise; the result is the zero fallback.
    const ZeVector3 kept = mUnit.getSpawnDirection(element, {}, fallback);
    EXPECT_EQ(kept.x * kept.x + kept.y * kept.y + kept.z * kept.z, 0.0f);
    const ZeVector3 out = mUnit.getSpawnDirection(element, {0.0f, 3.0f, 0.0f}, fallback);
    EXPECT_FLOAT_EQ(out.y, 1.0f);
    element.mMoveByte[2] = 2;
    element.mMoveByte[3] = 0x02;  // bent toward the unit's direction (0, 0, 1)
    // Mode 2 points inward, so (0, 3, 0) gives (0, -1, 0). Adding the unit's direction gives (0,
    // -1, 1), which normalises to about -0.707 and 0.707.
    const ZeVector3 in = mUnit.getSpawnDirection(element, {0.0f, 3.0f, 0.0f}, fallback);
    EXPECT_NEAR(in.y, -0.70710677f, 1e-6f);
    EXPECT_NEAR(in.z, 0.70710677f, 1e-6f);
}

TEST_F(EffectVariationTest, spreadCurvesGiveTheirValueOnTheShape) {
    Element element{};
    std::string table(8, '\0');
    const u32 offset = 8;
    std::memcpy(table.data() + 4, &offset, 4);  // curve 1: (2, 0, 3) with no range
    std::string curve(8, '\0');
    // One key follows the 8-byte header: its time, then six floats in the order of the move values
    // used by the plain spread.
    curve[0] = 1;
    const u32 time = 0;
    curve.append(reinterpret_cast<const char*>(&time), 4);
    for (const f32 v : {2.0f, 0.0f, 0.0f, 0.0f, 3.0f, 0.0f})
        curve.append(reinterpret_cast<const char*>(&v), 4);
    table += curve;
    element.mpKeyTable = reinterpret_cast<const u8*>(table.data());
    element.mKeyTableSize = u32(table.size());
    // Selects curve 1 of the table. The move parameter pointer stays null, so the extents can come
    // from the curve alone.
    element.mTrackNo[1] = 1;
    element.mMoveByte[0] = 1;
    element.mMoveWord = 4;
    // Serial 1 of 4 is a quarter of the way round, at the end of the x half axis: (2, 0, 0).
    const ZeVector3 p = effectSpreadPositionCurve(mUnit, element, 1);
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
}

}  // namespace
