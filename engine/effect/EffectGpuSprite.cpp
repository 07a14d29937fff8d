// The GPU sprites' initialiser, updates and point writer.
#include "EffectGpuSprite.h"

#include "EffectCurve.h"
#include "EffectKeyTrack.h"
#include "EffectParticleInit.h"
#include "EffectQuad.h"
#include "EffectVariation.h"
#include "ElementParam.h"
#include "SetDataRefs.h"

#include <cstring>

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using ElementParam::read;

}  // namespace

namespace EffectGpuSprite {
namespace {

// Curves.
constexpr u32 kSizeCurve = 6;
constexpr u32 kRateCurve = 7;

/// trunc toward zero into 16 bits; 0 for values outside 32 bits.
u16 truncWord(f32 v) {
    // Written as a negated range test so that NaN also gives 0. The bounds keep the cast to s32
    // defined; after it only the low 16 bits remain.
    if (!(v > -2147483520.0f && v < 2147483520.0f))
        return 0;
    return u16(s32(v));
}

}  // namespace
}  // namespace EffectGpuSprite

// Both state slots get the same birth values, because drawing reads the previous slot and the
// first step continues from it. The base colour is kept unfaded, so each step can fade it afresh
// instead of fading an already faded colour.
void uEffectEdit::initGpuSprite(Element& element, Particle& particle, f32 fade) {
    using namespace EffectGpuSprite;
    const u8* block = element.mpParam;
    Part& p = part(particle);
    Stored stored = {};

    effectQuadPatternStart(*this, element, p.mCursor, p.mKey);

    p.mBaseColor = effectBirthColor(*this, element, particle, stored.mColor, FlagColorCurve);
    p.mColor[0] = p.mColor[1] = fadeColor(element, p.mBaseColor, fade);
    p.mValue[0] = p.mValue[1] = effectBirthWave(*this, element, particle, stored.mValue, FlagValueCurve);

    const f32 size = effectBirthSize(*this, element, particle, kSizeCurve, kSize, FlagSizeCurve,
                                     FlagSizeMoves, stored.mSize);
    p.mSize[0] = p.mSize[1] = size;

    p.mSizeRate = effectBirthSizeSpeed(*this, element, particle, kRateCurve, kSizeRate, FlagRateCurve,
                                       FlagSizeMoves, stored.mRate);

    // Comes after the colours and values are filled in, as the hook is handed both.
    effectBirthHook(*this, block, p.mColor, p.mValue, particle.mPos[0]);
    // The stored randoms live in the larger layout only.
    if (element.mParamBits & 1)
        p.mStored = stored;
}

void uEffectEdit::updateGpuSprites(Element& element) {
    stepParticles(element, &uEffectEdit::updateGpuSprite);
}

// Writes slot c from slot s, the state of the step before. Motion and fade come first because they
// can end the particle, the rate comes before the size that adds it, and the hook comes last
// because it takes the finished colour and value.
void uEffectEdit::updateGpuSprite(Particle& particle, Element& element) {
    using namespace EffectGpuSprite;
    using namespace EffectCurve;
    const u8* block = element.mpParam;
    Part& p = part(particle);
    const u32 c = particle.mCur & 1, s = c ^ 1;
    auto die = [&] { particle.mLive = 0; };
    auto time = [&](const u8* curve) { return effectCurveTime(curve, particle, *this, element); };
    const u32 flags = particle.mPtclFlag;
    // Curve randoms are read only from the larger layout; without it the curves read 0.
    const Stored stored = (element.mParamBits & 1) ? p.mStored : Stored{};

    f32 fade = 1.0f;
    u32 result = 0;
    if (!effectStepMoveFade(*this, element, particle, &p.mCursor, fade, result))
        return die();

    // A missing curve leaves the base colour of the last step in place.
    if (flags & FlagColorCurve) {
        if (const u8* curve = effectGetCurve(element, ElementParam::kColorCurve, kColorKeySize))
            effectCurveColor(curve, time(curve), stored.mColor, p.mBaseColor);
    }
    p.mColor[c] = (result & StepFaded) ? fadeColor(element, p.mBaseColor, fade) : p.mBaseColor;

    p.mValue[c] = effectStepWave(*this, element, particle, stored.mValue, FlagValueCurve, p.mValue[s]);

    if (flags & FlagRateCurve) {
        if (const u8* curve = effectGetCurve(element, kRateCurve, kFloatKeySize))
            p.mSizeRate = effectCurveFloat(curve, time(curve), stored.mRate);
    }
    // With neither flag set no slot is written, so both keep the birth size.
    if (flags & (FlagSizeCurve | FlagSizeMoves)) {
        // Without a curve the rate accumulates: 10 with rate 0.5 becomes 10.5, then 11. With a
        // curve the size is the curve's value plus the rate once, so a steady 4 stays at 4.5.
        f32 size = p.mSize[s] + p.mSizeRate;
        if (flags & FlagSizeCurve) {
            const u8* curve = effectGetCurve(element, kSizeCurve, kFloatKeySize);
            size = (curve ? effectCurveFloat(curve, time(curve), stored.mSize) : 0.0f) + p.mSizeRate;
        }
        // The negated test ends the particle on a NaN size as well as on zero or below.
        if (!(size > 0.0f))
            return die();
        p.mSize[c] = size;
    }

    if (const u8 hook = block[ElementParam::kHookNo])
        colorHook(hook, &p.mColor[c], 1, p.mValue[c], particle.mPos[c]);
}

// The record is copied out, so the caller's list does not depend on the table afterwards; on false
// the list is left untouched.
bool effectGpuPatternList(const Element& element, EffectGpuSprite::PatternList& list) {
    using namespace EffectGpuSprite;
    const rEffectAnimation* table = effectPatternTable(element);
    const u8* record = table ? table->getPatternList(read<u32>(element.mpParam, kPatternList)) : nullptr;
    if (!record)
        return false;
    std::memcpy(&list, record, sizeof(list));
    return true;
}

// The buffer must hold capacity times kSlotSize bytes. Slot s is the previous state and c the
// current one; with lerp each value moves from s toward c by t, while the pattern comes straight
// from the cursor. mCur has to be 0 or 1 here, as s is used as an index without a mask.
u32 effectWriteGpuPoints(const uEffectEdit& unit, const Element& element, u16 firstPattern, u8* out,
                         u32 capacity, bool lerp) {
    using namespace EffectGpuSprite;
    const rEffectAnimation* table = effectPatternTable(element);
    const f32 t = unit.getTimeInterpolationRate();
    u32 n = 0;
    for (const Particle* particle = element.mpActiveTop; particle && n < capacity;
         particle = particle->mpNext, ++n) {
        const Part& p = part(*particle);
        const u32 s = particle->mCur ^ 1u, c = particle->mCur & 1u;
        const ZeVector3 pos = lerp ? effectParticleLerpPos(*particle, t) : particle->mPos[s];
        const u32 colour = lerp ? effectLerpColor(p.mColor[s], p.mColor[c], t) : p.mColor[s];
        const f32 size = lerp ? effectLerp(p.mSize[s], p.mSize[c], t) : p.mSize[s];
        const f32 value = lerp ? effectLerp(p.mValue[s], p.mValue[c], t) : p.mValue[s];
        const rEffectAnimation::FrameEntry* entry = table ? effectPatternEntry(p.mCursor, *table) : nullptr;
        u8 point[32] = {};
        std::memcpy(point, &pos, 12);
#if ZE_DX10
        // Red, green, blue, alpha.
        const u32 bytes = (colour >> 16 & 0xFF) | (colour & 0xFF) << 16 | (colour & 0xFF00FF00);
#else
        const u32 bytes = colour;  // the ARGB word as it is
#endif
        std::memcpy(point + 12, &bytes, 4);
        // Fixed point with 8 fraction bits: 1.5 is stored as 384, and sizes from 0 to just below
        // 256 fit the word.
        const u16 sizeWord = truncWord(size * 256.0f), valueWord = truncWord(value * 256.0f);
        std::memcpy(point + 16, &sizeWord, 2);
        // The pattern is stored relative to the list's first one, in a single byte: pattern 37 in
        // a list starting at 32 gives 5.
        point[19] = u8((entry ? entry->mPattern : 0) - firstPattern);
        std::memcpy(point + 20, &valueWord, 2);
        const s16 corner[4][2] = {{-32767, -32767}, {32767, -32767}, {-32767, 32767}, {32767, 32767}};
        // The copies of a particle differ only in bytes 24 to 27, the corner. With 128-byte slots,
        // corner 1 of the third particle lands at 2 * 128 + 32 = 288; with 32-byte slots the loop
        // runs once.
        for (u32 k = 0; k < kSlotSize / 32; ++k) {
            std::memcpy(point + 24, corner[k], 4);
            std::memcpy(out + size_t(n) * kSlotSize + 32 * k, point, 32);
        }
    }
    return n;
}
