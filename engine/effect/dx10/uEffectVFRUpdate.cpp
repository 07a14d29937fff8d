// The update pass of the variable-frame-rate generators: the walk over the live particles, the channel steps
// that the types share, and the updates of the sprite, GPU particle, radial blur, value, ribbon, line strip
// and line types.
#include "uEffectVFR.h"

#if ZE_DX10
#include "EffectKeyTrack.h"
#include "sEffectVFR.h"

#include <algorithm>
#include <cstring>

namespace {

using U = uEffectVFR;
using G = U::Generator;
using P = U::Particle;

constexpr f32 kMaxIntensity = 127.0f;
constexpr f32 kMaxFourth = 15.9375f;

f32 trackValue(const U& unit, const G& g, const P& p, u32 offset, f32 random, bool& found) {
    const U::Track track = vfrFindTrack(g.mTypeParam, offset, kEffectFloatKeySize);
    found = bool(track);
    return track ? vfrEvalTrackFloat(track, vfrTrackTimeP(track, unit, g, p), random) : 0.0f;
}

/// Steps 1 and 2 of every update: the motion and the envelope; false when either ends the particle.
bool moveAndFade(U& unit, G& g, P& p, ZeVector3* dir, u32& flags, f32& fade) {
    flags = vfrMotionStep(g, p, unit, dir);
    if (!(flags & 0x1))
        flags = vfrEnvelopeStep(flags, p, fade, unit, g);
    if (flags & 0x1) {
        p.mAlive = 0;
        return false;
    }
    return true;
}

/// Steps 3 and 4: a spent bounce stops the pattern; then the pattern follows its track or steps. False when
/// a pattern that ends its particle reached its end.
bool stepPattern(U& unit, const G& g, P& p, U::PatternRecord& pattern, f32 random, u32 flags, f32& slot) {
    if (flags & 0x04) {
        p.mFlags &= ~0x20u;
        pattern.mFlags &= ~u16(1);
    }
    bool isAlive = true;
    bool found = false;
    const f32 v =
        (p.mFlags & 0x20) ? trackValue(unit, g, p, vfrRead<u16>(g.mTypeParam, 52), random, found) : 0.0f;
    if (found && !(vfrRead<u16>(g.mTypeParam, 48) & 0x100)) {
        isAlive = vfrPatternSet(pattern, std::clamp(v, 0.0f, std::max(0.0f, vfrRead<f32>(g.mTypeParam, 76))));
    } else {
        if (found)
            pattern.mSpeed = std::max(0.0f, v);
        isAlive = vfrPatternStep(pattern);
    }
    slot = pattern.mPosition;
    return isAlive;
}

/// Step 5: the stored intensity, from its track when the particle follows it.
f32 stepIntensity(const U& unit, const G& g, const P& p, f32& stored, f32 random) {
    if (p.mFlags & 0x04) {
        bool found = false;
        const f32 v = trackValue(unit, g, p, vfrRead<u16>(g.mTypeParam, 20), random, found);
        if (found)
            stored = std::clamp(v, 0.0f, kMaxIntensity);
    }
    return stored;
}

/// Step 6 for one colour: the stored colour from its track under `flag`, faded into the slot while fading.
u32 stepColor(const U& unit, const G& g, const P& p, u32 track, u32 flag, u32& stored, f32 random, u32 flags,
              f32 fade) {
    if (p.mFlags & flag) {
        if (const U::Track keys = vfrFindTrack(g.mTypeParam, track, kEffectColorKeySize))
            stored = vfrEvalTrackFloat2(keys, vfrTrackTimeP(keys, unit, g, p), random);
    }
    if (!(flags & 0x40))
        return stored;
    u32 out = 0;
    return vfrFadeColor(stored, out, g, fade);
}

/// Step 6 of the two-colour types into the slot's pair.
void stepColorPair(const U& unit, const G& g, const P& p, u32 secondTrack, bool isTwo, u32 (&stored)[2],
                   const f32 (&random)[2], u32 flags, f32 fade, u32 (&slot)[2]) {
    slot[0] = stepColor(unit, g, p, vfrRead<u16>(g.mTypeParam, 50), 0x08, stored[0], random[0], flags, fade);
    const u32 second = stepColor(unit, g, p, secondTrack, 0x10, stored[1], random[1], flags, fade);
    slot[1] = isTwo ? second : slot[0];
}

/// Step 7: the size from its track, or grown by its delta (the particle ends at 0 or below).
bool stepSize(const U& unit, const G& g, P& p, f32 delta) {
    const u32 k = p.mState & 1;
    if (p.mFlags & 0x40) {
        bool found = false;
        const f32 v = trackValue(unit, g, p, vfrRead<u16>(g.mTypeParam, 22), delta, found);
        if (found)
            p.mSize[k] = std::max(0.0f, v);
    } else if (p.mFlags & 0x01) {
        p.mSize[k] = p.mSize[k ^ 1] + delta;
        if (p.mSize[k] <= 0.0f) {
            p.mAlive = 0;
            return false;
        }
    }
    return true;
}

/// A width of one stored value: its track (clamped below at 0) or grown by its delta; false at 0 or below.
bool stepWidth(const U& unit, const G& g, P& p, u32 track, u32 trackFlag, u32 growFlag, f32& width,
               f32 delta) {
    if (p.mFlags & trackFlag) {
        bool found = false;
        const f32 v = trackValue(unit, g, p, track, delta, found);
        if (found)
            width = std::max(0.0f, v);
    } else if (p.mFlags & growFlag) {
        width += delta;
        if (width <= 0.0f) {
            p.mAlive = 0;
            return false;
        }
    }
    return true;
}

/// Steps 9 and 10: the rotation block's axis for the current state and the hook.
void closeStep(U& unit, G& g, P& p, u32* colors, u32 count, f32* draw, bool rotation) {
    const u32 k = p.mState & 1;
    if (rotation && g.mRotOfs != 0)
        vfrRotateToSlot(g.mMatrix, reinterpret_cast<u8*>(&p) + g.mRotOfs, k);
    if (g.mDrawFlags & U::DrawHookMask)
        unit.onParticleHook(g, colors, count, draw, &p.mPos[k]);
}

/// Steps 1 to 5 of the types with the shared channels: the motion, the envelope, the pattern (of the types
/// that have one, into `patternSlot`) and the intensity; false when the particle ends.
template <class T>
bool channelSteps(U& unit, G& g, T& p, ZeVector3* dir, u32& flags, f32& fade, f32& intensitySlot,
                  f32* patternSlot) {
    if (!moveAndFade(unit, g, p, dir, flags, fade))
        return false;
    if constexpr (requires { p.mPattern; }) {
        if (!stepPattern(unit, g, p, p.mPattern, p.mPatternRandom, flags, *patternSlot)) {
            p.mAlive = 0;
            return false;
        }
    }
    intensitySlot = stepIntensity(unit, g, p, p.mIntensity, p.mIntensityRandom);
    return true;
}

void releaseBlur(const G& g, U& unit, const U::BlurParticle& p) {
    if (sEffectVFR* system = sEffectVFR::spInstance)
        system->cancelRadialBlur(g.mTypeParam, &unit, p.mIdentity, p.mTimer);
}

}  // namespace

// The list pass.

void vfrUpdateParticleList(U& unit, G& g, VfrParticleUpdate update) {
    for (P* p = g.mpActiveHead; p;) {
        if (p->mpNext)
            __builtin_prefetch(p->mpNext);
        p->mState ^= 1;
        ++p->mAge;
        update(unit, g, *p);
        p = p->mAlive ? p->mpNext : vfrFreeParticle(g, p);
        ++g.mParticleNum;
    }
}

void vfrUpdateSprite(U& unit, G& g, P& base) {
    auto& p = static_cast<U::SpriteParticle&>(base);
    const u32 k = p.mState & 1;
    u32 flags = 0;
    f32 fade = 1.0f;
    ZeVector4& draw = p.mDraw[k];
    if (!channelSteps(unit, g, p, nullptr, flags, fade, draw.x, &p.mPatternPos[k]))
        return;
    p.mColor[k] = stepColor(unit, g, p, vfrRead<u16>(g.mTypeParam, 50), 0x08, p.mStoredColor, p.mColorRandom,
                            flags, fade);
    if (!stepSize(unit, g, p, p.mSizeDelta))
        return;
    draw.y = p.mSize[k] * g.mParticleScale;
    if (flags & 0x08) {
        p.mFlags &= ~0x2000u;
        p.mAngleSpeed = 0.0f;
    }
    bool found = false;
    const f32 angle = (p.mFlags & 0x2000)
                          ? trackValue(unit, g, p, vfrRead<u32>(g.mTypeParam, 384), p.mAngleSpeed, found)
                          : 0.0f;
    draw.z = found ? angle : p.mDraw[k ^ 1].z + p.mAngleSpeed;
    if (p.mFlags & 0x1000) {
        const f32 fourth = draw.w + p.mFourthDelta;
        if (fourth < 0.0f) {
            p.mAlive = 0;
            return;
        }
        draw.w = std::min(fourth, kMaxFourth);
    }
    closeStep(unit, g, p, &p.mColor[k], 1, &draw.x, true);
}

void vfrUpdateGpuParticle(U& unit, G& g, P& base) {
    auto& p = static_cast<U::GpuParticle&>(base);
    const u32 k = p.mState & 1;
    u32 flags = 0;
    f32 fade = 1.0f;
    if (!channelSteps(unit, g, p, nullptr, flags, fade, p.mDrawIntensity[k], &p.mPatternPos[k]))
        return;
    p.mColor[k] = stepColor(unit, g, p, vfrRead<u16>(g.mTypeParam, 50), 0x08, p.mStoredColor, p.mColorRandom,
                            flags, fade);
    if (!stepSize(unit, g, p, p.mSizeDelta))
        return;
    p.mScaledSize[k] = p.mSize[k] * g.mParticleScale;
    closeStep(unit, g, p, &p.mColor[k], 1, &p.mDrawIntensity[k], false);
}

void vfrUpdateRadialBlurList(U& unit, G& g) {
    vfrUpdateParticleList(unit, g, [](U& u, G& gen, P& base) {
        auto& p = static_cast<U::BlurParticle&>(base);
        // Released by the sleep pass: it ends without a second release.
        if (p.mFlags & 0x1000) {
            p.mAlive = 0;
            return;
        }
        u32 flags = vfrMotionStep(gen, p, u, nullptr);
        f32 fade = 1.0f;
        if (!(flags & 0x1))
            flags = vfrEnvelopeStep(flags, p, fade, u, gen);
        if (flags & 0x1) {
            releaseBlur(gen, u, p);
            p.mAlive = 0;
            return;
        }
        p.mStrength[p.mState & 1] = fade;
    });
}

void vfrUpdateValueList(U& unit, G& g) {
    vfrUpdateParticleList(unit, g, [](U& u, G& gen, P& base) {
        auto& p = static_cast<U::ValueParticle&>(base);
        u32 flags = vfrMotionStep(gen, p, u, nullptr);
        f32 fade = 1.0f;
        if (!(flags & 0x1))
            flags = vfrEnvelopeStep(flags, p, fade, u, gen);
        if (flags & 0x1) {
            p.mAlive = 0;
            return;
        }
        if (p.mFlags & 0x1000) {
            p.mCurrent += p.mDelta;
            if (p.mCurrent < 0.0f) {
                p.mAlive = 0;
                return;
            }
            if (p.mCurrent > p.mMax) {
                p.mCurrent = p.mMax;
                p.mFlags &= ~0x1000u;
            }
        }
        p.mValue[p.mState & 1] = p.mCurrent * gen.mParticleScale;
    });
}

// Strip types.

void vfrUpdateRibbon(U& unit, G& g, P& base) {
    auto& p = static_cast<U::RibbonParticle&>(base);
    const ZeByteSpan& t = g.mTypeParam;
    const u32 k = p.mState & 1;
    u32 flags = 0;
    f32 fade = 1.0f;
    ZeVector3 dir;
    ZeVector4& draw = p.mDraw[k];
    if (!channelSteps(unit, g, p, &dir, flags, fade, draw.x, &draw.w))
        return;
    stepColorPair(unit, g, p, vfrRead<u32>(t, 400), (vfrRead<u8>(t, 354) & 15) != 0, p.mStoredColor,
                  p.mColorRandom, flags, fade, p.mColor[k]);
    if (!stepSize(unit, g, p, p.mSizeDelta))
        return;
    const f32 scaled = p.mSize[k] * g.mParticleScale;
    if (!stepWidth(unit, g, p, vfrRead<u32>(t, 404), 0x4000, 0x1000, p.mWidth[0], p.mWidthDelta[0]))
        return;
    draw.y = p.mWidth[0] * scaled;
    if (vfrRead<u8>(t, 356) & 15) {
        if (!stepWidth(unit, g, p, vfrRead<u32>(t, 408), 0x8000, 0x2000, p.mWidth[1], p.mWidthDelta[1]))
            return;
        draw.z = p.mWidth[1] * scaled;
    } else {
        draw.z = draw.y;
    }
    if (!vfrStripStep(unit, g, p, vfrRead<u16>(t, 352), vfrRead<u8>(t, 358), vfrRead<u8>(t, 359),
                      vfrSubBlock(t, 416, 0), dir, flags)) {
        p.mAlive = 0;
        return;
    }
    closeStep(unit, g, p, &p.mColor[k][0], 2, &draw.x, true);
}

void vfrUpdateLineStrip(U& unit, G& g, P& base) {
    auto& p = static_cast<U::LineStripParticle&>(base);
    const ZeByteSpan& t = g.mTypeParam;
    const u32 k = p.mState & 1;
    u32 flags = 0;
    f32 fade = 1.0f;
    ZeVector3 dir;
    if (!channelSteps(unit, g, p, &dir, flags, fade, p.mDrawIntensity[k], &p.mPatternPos[k]))
        return;
    stepColorPair(unit, g, p, vfrRead<u16>(t, 356), (vfrRead<u8>(t, 354) & 15) != 0, p.mStoredColor,
                  p.mColorRandom, flags, fade, p.mColor[k]);
    if (!stepSize(unit, g, p, p.mSizeDelta))
        return;
    if (!vfrStripStep(unit, g, p, vfrRead<u16>(t, 352), vfrRead<u8>(t, 358), vfrRead<u8>(t, 359),
                      vfrSubBlock(t, 368, 0), dir, flags)) {
        p.mAlive = 0;
        return;
    }
    closeStep(unit, g, p, &p.mColor[k][0], 2, &p.mDrawIntensity[k], false);
}

void vfrUpdateLine(U& unit, G& g, P& base) {
    auto& p = static_cast<U::LineParticle&>(base);
    const ZeByteSpan& t = g.mTypeParam;
    const u32 k = p.mState & 1;
    u32 flags = 0;
    f32 fade = 1.0f;
    ZeVector3 dir;
    if (!channelSteps(unit, g, p, &dir, flags, fade, p.mDrawIntensity[k], nullptr))
        return;
    stepColorPair(unit, g, p, vfrRead<u16>(t, 68), (vfrRead<u8>(t, 66) & 15) != 0, p.mStoredColor,
                  p.mColorRandom, flags, fade, p.mColor[k]);
    if (!stepSize(unit, g, p, p.mSizeDelta))
        return;
    if (!vfrStripStep(unit, g, p, vfrRead<u16>(t, 64), vfrRead<u8>(t, 70), vfrRead<u8>(t, 71),
                      vfrSubBlock(t, 80, 0), dir, flags)) {
        p.mAlive = 0;
        return;
    }
    closeStep(unit, g, p, &p.mColor[k][0], 2, &p.mDrawIntensity[k], false);
}
#endif
