// The update pass of the variable-frame-rate generators: the walk over the live particles, the channel steps
// that the types share, the updates of the types, and the custom type's update as `uEffectVFR` defines it.
#include "uEffectVFR.h"

#if ZE_DX10
#include "EffectDirection.h"
#include "EffectKeyTrack.h"
#include "cModelData.h"
#include "sEffectVFR.h"

#include <algorithm>
#include <cstring>

namespace {

using U = uEffectVFR;
using G = U::Generator;
using P = U::Particle;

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
            stored = std::clamp(v, 0.0f, kVfrIntensityMax);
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

/// Step 6 of the one-colour types, from the colour track of the common block.
template <class T>
u32 stepOneColor(const U& unit, const G& g, T& p, u32 flags, f32 fade) {
    return stepColor(unit, g, p, vfrRead<u16>(g.mTypeParam, 50), 0x08, p.mStoredColor, p.mColorRandom, flags,
                     fade);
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

/// The opening of every type's update: the particle as its type `T`, then steps 1 and 2 (with the motion's
/// direction when `directed`); `steps(p, k, flags, fade, dir)` runs the type's own steps while it lives.
template <class T, class Steps>
void updateAs(U& unit, G& g, P& base, bool directed, Steps steps) {
    auto& p = static_cast<T&>(base);
    u32 flags = 0;
    f32 fade = 1.0f;
    ZeVector3 dir;
    if (moveAndFade(unit, g, p, directed ? &dir : nullptr, flags, fade))
        steps(p, p.mState & 1, flags, fade, dir);
}

/// Steps 3 to 5 of the types with the shared channels: the pattern (of the types that have one, into
/// `patternSlot`) and the intensity; false when the particle ends.
template <class T>
bool channelSteps(U& unit, const G& g, T& p, u32 flags, f32& intensitySlot, f32* patternSlot) {
    if constexpr (requires { p.mPattern; }) {
        if (!stepPattern(unit, g, p, p.mPattern, p.mPatternRandom, flags, *patternSlot)) {
            p.mAlive = 0;
            return false;
        }
    }
    intensitySlot = stepIntensity(unit, g, p, p.mIntensity, p.mIntensityRandom);
    return true;
}

/// Step flag 0x08 stops a spin; then the angles from their track (`speed` holds its random values) or spun
/// on by their speed.
void stepAngles(const U& unit, const G& g, P& p, u32 track, u32 flags, ZeVector3 (&angles)[2],
                f32 (&speed)[3]) {
    const u32 k = p.mState & 1;
    if (flags & 0x08) {
        p.mFlags &= ~0x80u;
        speed[0] = speed[1] = speed[2] = 0.0f;
    }
    if (p.mFlags & 0x80) {
        if (const U::Track keys = vfrFindTrack(g.mTypeParam, track, kEffectVectorKeySize)) {
            angles[k] =
                vfrEvalTrackVector3(keys, vfrTrackTimeP(keys, unit, g, p), {speed[0], speed[1], speed[2]});
            return;
        }
    }
    angles[k] = angles[k ^ 1] + ZeVector3(speed[0], speed[1], speed[2]);
}

/// The scale vector from its track under 0x200 (`delta` holds its random values) or grown by its delta.
void stepScale(const U& unit, const G& g, P& p, u32 track, ZeVector3 (&scale)[2], const f32 (&delta)[3]) {
    const u32 k = p.mState & 1;
    if (p.mFlags & 0x200) {
        if (const U::Track keys = vfrFindTrack(g.mTypeParam, track, kEffectVectorKeySize)) {
            scale[k] =
                vfrEvalTrackVector3(keys, vfrTrackTimeP(keys, unit, g, p), {delta[0], delta[1], delta[2]});
            return;
        }
    }
    scale[k] = scale[k ^ 1] + ZeVector3(delta[0], delta[1], delta[2]);
}

ZeMatrix rowsMatrix(const ZeVector3 (&rows)[3]) {
    ZeMatrix m = ZeMatrix::identity();
    for (u32 i = 0; i < 3; ++i) {
        m.m[i][0] = rows[i].x;
        m.m[i][1] = rows[i].y;
        m.m[i][2] = rows[i].z;
    }
    return m;
}

/// The rows of both slots of a carried generator's particle (the previous first), else of the current one.
template <class Build>
void orient(const G& g, const P& p, ZeVector3 (&rows)[2][3], Build build) {
    const u32 k = p.mState & 1;
    if (g.mDrawFlags & U::DrawCarried)
        vfrSetRows(rows[k ^ 1], build(k ^ 1));
    vfrSetRows(rows[k], build(k));
}

/// The rotation block turned by the particle's own rows, then the hook.
void closeOriented(U& unit, G& g, P& p, const ZeVector3 (&rows)[3], u32* colors, u32 count, f32* draw) {
    const u32 k = p.mState & 1;
    if (g.mRotOfs != 0)
        vfrRotateToSlot(rowsMatrix(rows), reinterpret_cast<u8*>(&p) + g.mRotOfs, k);
    if (g.mDrawFlags & U::DrawHookMask)
        unit.onParticleHook(g, colors, count, draw, &p.mPos[k]);
}

/// The pattern of the shape and the trail: stepped only with a pattern set; false when it ends the particle.
template <class T>
bool stepPatternIfSet(U& unit, const G& g, T& p, u32 flags, f32& slot) {
    if (!vfrHasPatternSet(g))
        return true;
    if (stepPattern(unit, g, p, p.mPattern, p.mPatternRandom, flags, slot))
        return true;
    p.mAlive = 0;
    return false;
}

/// Intensity, two colours and size of the shape and the trail; false when the size ends the particle.
template <class T>
bool twoColourChannels(U& unit, G& g, T& p, u32 secondTrack, bool isTwo, u32 flags, f32 fade,
                       f32& intensity) {
    const u32 k = p.mState & 1;
    intensity = stepIntensity(unit, g, p, p.mIntensity, p.mIntensityRandom);
    stepColorPair(unit, g, p, secondTrack, isTwo, p.mStoredColor, p.mColorRandom, flags, fade, p.mColor[k]);
    return stepSize(unit, g, p, p.mSizeDelta);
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

// Steps a sprite particle: its channel value and pattern, colour, size (times the particle scale), angle
// from its track or by its spin speed, and the fourth draw value, which ends the particle below 0 and is
// held to `kMaxFourth`.
void vfrUpdateSprite(U& unit, G& g, P& base) {
    updateAs<U::SpriteParticle>(
        unit, g, base, false, [&](auto& p, u32 k, u32 flags, f32 fade, const ZeVector3&) {
            ZeVector4& draw = p.mDraw[k];
            if (!channelSteps(unit, g, p, flags, draw.x, &p.mPatternPos[k]))
                return;
            p.mColor[k] = stepOneColor(unit, g, p, flags, fade);
            if (!stepSize(unit, g, p, p.mSizeDelta))
                return;
            draw.y = p.mSize[k] * g.mParticleScale;
            if (flags & 0x08) {
                p.mFlags &= ~0x2000u;
                p.mAngleSpeed = 0.0f;
            }
            bool found = false;
            const f32 angle = (p.mFlags & 0x2000) ? trackValue(unit, g, p, vfrRead<u32>(g.mTypeParam, 384),
                                                               p.mAngleSpeed, found)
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
        });
}

void vfrUpdateGpuParticle(U& unit, G& g, P& base) {
    updateAs<U::GpuParticle>(unit, g, base, false,
                             [&](auto& p, u32 k, u32 flags, f32 fade, const ZeVector3&) {
                                 if (!channelSteps(unit, g, p, flags, p.mDrawIntensity[k], &p.mPatternPos[k]))
                                     return;
                                 p.mColor[k] = stepOneColor(unit, g, p, flags, fade);
                                 if (!stepSize(unit, g, p, p.mSizeDelta))
                                     return;
                                 p.mScaledSize[k] = p.mSize[k] * g.mParticleScale;
                                 closeStep(unit, g, p, &p.mColor[k], 1, &p.mDrawIntensity[k], false);
                             });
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
        updateAs<U::ValueParticle>(u, gen, base, false, [&](auto& p, u32 k, u32, f32, const ZeVector3&) {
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
            p.mValue[k] = p.mCurrent * gen.mParticleScale;
        });
    });
}

// Strip types.

namespace {

/// Where a line type's block holds the second colour's track, the colour flags byte, the strip word, its sub
/// mode and count options, and the strip's mode block.
struct LineOffsets {
    u32 mColorTrack, mColorFlags, mStripWord, mSubMode, mCountOptions, mModeBlock;
};

/// One step of a line type `T`, with its pattern slot if the type has one.
template <class T>
void updateLineType(U& unit, G& g, P& base, const LineOffsets& at) {
    updateAs<T>(unit, g, base, true, [&](auto& p, u32 k, u32 flags, f32 fade, const ZeVector3& dir) {
        const ZeByteSpan& t = g.mTypeParam;
        f32* patternPos = nullptr;
        if constexpr (requires { p.mPatternPos; })
            patternPos = &p.mPatternPos[k];
        if (!channelSteps(unit, g, p, flags, p.mDrawIntensity[k], patternPos))
            return;
        stepColorPair(unit, g, p, vfrRead<u16>(t, at.mColorTrack), (vfrRead<u8>(t, at.mColorFlags) & 15) != 0,
                      p.mStoredColor, p.mColorRandom, flags, fade, p.mColor[k]);
        if (!stepSize(unit, g, p, p.mSizeDelta))
            return;
        if (!vfrStripStep(unit, g, p, vfrRead<u16>(t, at.mStripWord), vfrRead<u8>(t, at.mSubMode),
                          vfrRead<u8>(t, at.mCountOptions), vfrSubBlock(t, at.mModeBlock, 0), dir, flags)) {
            p.mAlive = 0;
            return;
        }
        closeStep(unit, g, p, &p.mColor[k][0], 2, &p.mDrawIntensity[k], false);
    });
}

}  // namespace

void vfrUpdateRibbon(U& unit, G& g, P& base) {
    updateAs<U::RibbonParticle>(
        unit, g, base, true, [&](auto& p, u32 k, u32 flags, f32 fade, const ZeVector3& dir) {
            const ZeByteSpan& t = g.mTypeParam;
            ZeVector4& draw = p.mDraw[k];
            if (!channelSteps(unit, g, p, flags, draw.x, &draw.w))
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
                if (!stepWidth(unit, g, p, vfrRead<u32>(t, 408), 0x8000, 0x2000, p.mWidth[1],
                               p.mWidthDelta[1]))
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
        });
}

void vfrUpdateLineStrip(U& unit, G& g, P& base) {
    updateLineType<U::LineStripParticle>(unit, g, base, {356, 354, 352, 358, 359, 368});
}

void vfrUpdateLine(U& unit, G& g, P& base) {
    updateLineType<U::LineParticle>(unit, g, base, {68, 66, 64, 70, 71, 80});
}

// Oriented types.

void vfrUpdatePolygon(U& unit, G& g, P& base) {
    updateAs<U::PolygonParticle>(
        unit, g, base, true, [&](auto& p, u32 k, u32 flags, f32 fade, const ZeVector3& dir) {
            const ZeByteSpan& t = g.mTypeParam;
            ZeVector4& draw = p.mDraw[k];
            if (!channelSteps(unit, g, p, flags, draw.x, &draw.w))
                return;
            p.mColor[k] = stepOneColor(unit, g, p, flags, fade);
            if (!stepSize(unit, g, p, p.mSizeDelta))
                return;
            stepAngles(unit, g, p, vfrRead<u32>(t, 404), flags, p.mRotation, p.mRotationDelta);
            draw.y = p.mDraw[k ^ 1].y;
            draw.z = p.mDraw[k ^ 1].z;
            if (!stepWidth(unit, g, p, vfrRead<u32>(t, 408), 0x4000, 0x1000, draw.y, p.mWidthDelta) ||
                !stepWidth(unit, g, p, vfrRead<u32>(t, 412), 0x8000, 0x2000, draw.z, p.mHeightDelta))
                return;
            const u32 word = vfrRead<u32>(t, 400);
            orient(g, p, p.mOrient, [&](u32 s) {
                return vfrOrientMatrix(p.mRotation[s], g, p.mSize[s], unit, (word >> 4) & 15,
                                       (word >> 8) & 15, dir, flags);
            });
            closeOriented(unit, g, p, p.mOrient[k], &p.mColor[k], 1, &draw.x);
        });
}

namespace {

/// The model's frame animation of one step; false when it ends the particle.
bool stepFrame(const U& unit, const G& g, U::ModelParticle& p) {
    const ZeByteSpan& t = g.mTypeParam;
    const u8 mode = vfrRead<u8>(t, 236);
    const U::Track track = vfrFindTrack(t, vfrRead<u16>(t, 52), kEffectFloatKeySize);
    auto trackValue = [&] {
        return vfrEvalTrackFloat(track, vfrTrackTimeP(track, unit, g, p), p.mFrameSpeed);
    };
    if (!(p.mFlags & 0x2000)) {
        if ((p.mFlags & 0x20) && track) {
            p.mFrame = std::clamp(trackValue(), 0.0f, std::max(0.0f, vfrRead<f32>(t, 228)));
            p.mFrameWord = (p.mFrameWord & 0xF0000000) | vfrFindModelPrimitive(g, u32(p.mFrame));
        }
        return true;
    }
    if (p.mFlags & 0x1000) {
        p.mFlags &= ~0x1000u;
        return true;
    }
    if (!(mode & 1))
        return true;
    const f32 speed = (p.mFlags & 0x20) && track ? std::max(0.0f, trackValue()) : p.mFrameSpeed;
    const cModelData* model = vfrGeneratorModel(g);
    const u32 count = model ? model->getPrimitiveNum() : 0;
    const f32 c = f32(count);
    const bool loops = (mode & 2) != 0, kills = (mode & 8) != 0;
    u32 index = 0;
    if (!(mode & 4)) {
        p.mFrame += speed;
        if (p.mFrame >= c) {
            if (loops) {
                p.mFrame -= c;
            } else if (kills) {
                return false;
            } else {
                p.mFrame = std::max(0.0f, c - 1.0f);
                p.mFlags &= ~0x2000u;
            }
        }
        index = u32(std::max(0.0f, p.mFrame));
    } else {
        p.mFrame -= speed;
        if (p.mFrame < 0.0f) {
            if (loops) {
                p.mFrame += c;
            } else if (kills) {
                return false;
            } else {
                p.mFrame = 0.0f;
                p.mFlags &= ~0x2000u;
            }
        }
        const f32 whole = std::floor(std::max(0.0f, p.mFrame));
        index = u32(whole) + (p.mFrame - whole > 0.1f ? 1 : 0);
        if (count == 0 || index > count - 1)
            index = 0;
    }
    p.mFrameWord = (p.mFrameWord & 0xF0000000) | vfrFindModelPrimitive(g, index);
    return true;
}

/// One scroll axis: its speed from the track (which also sets or clears the negative bit) or the stored
/// one; the offset wrapped into [-1, 1].
void stepScroll(const U& unit, const G& g, U::ModelParticle& p, u32 trackAt, u32 trackFlag, u32 negativeBit,
                f32 speed, f32 (&slots)[2]) {
    const u32 k = p.mState & 1;
    if (p.mFlags & trackFlag) {
        if (const U::Track track =
                vfrFindTrack(g.mTypeParam, vfrRead<u32>(g.mTypeParam, trackAt), kEffectFloatKeySize)) {
            speed = vfrEvalTrackFloat(track, vfrTrackTimeP(track, unit, g, p), speed);
            p.mFrameWord = speed < 0.0f ? p.mFrameWord | negativeBit : p.mFrameWord & ~negativeBit;
        }
    }
    f32 v = slots[k ^ 1] + speed;
    if (v < -1.0f)
        v += 2.0f;
    else if (v > 1.0f)
        v -= 2.0f;
    slots[k] = v;
}

}  // namespace

void vfrUpdateModel(U& unit, G& g, P& base) {
    updateAs<U::ModelParticle>(
        unit, g, base, true, [&](auto& p, u32 k, u32 flags, f32 fade, const ZeVector3& dir) {
            const ZeByteSpan& t = g.mTypeParam;
            if (flags & 0x04)
                p.mFlags &= ~0x2020u;
            if (!stepFrame(unit, g, p)) {
                p.mAlive = 0;
                return;
            }
            p.mDrawIntensity[k] = stepIntensity(unit, g, p, p.mIntensity, p.mIntensityRandom);
            p.mColor[k] = stepOneColor(unit, g, p, flags, fade);
            if (!stepSize(unit, g, p, p.mSizeDelta))
                return;
            stepScale(unit, g, p, vfrRead<u32>(t, 260), p.mScale, p.mScaleDelta);
            stepAngles(unit, g, p, vfrRead<u32>(t, 256), flags, p.mRotation, p.mRotationDelta);
            const u32 word = vfrRead<u32>(t, 224);
            orient(g, p, p.mOrient, [&](u32 s) {
                return vfrOrientMatrixScaled(unit, p.mScale[s] * p.mSize[s], word & 15, (word >> 4) & 15, dir,
                                             flags, g, p.mRotation[s]);
            });
            if (vfrRead<u8>(t, 236) & 0x10) {
                if (p.mFrameWord & (1u << 28))
                    stepScroll(unit, g, p, 264, 0x4000, 1u << 30, p.mScrollSpeedU, p.mScrollU);
                if (p.mFrameWord & (1u << 29))
                    stepScroll(unit, g, p, 268, 0x8000, 1u << 31, p.mScrollSpeedV, p.mScrollV);
            }
            closeOriented(unit, g, p, p.mOrient[k], &p.mColor[k], 1, &p.mDrawIntensity[k]);
        });
}

// Steps a shape particle: pattern, two colours and intensity, scale, rotation, its four values (from their
// tracks or by their deltas), then its orientation matrix from scale times size (both slots when carried).
void vfrUpdateShape(U& unit, G& g, P& base) {
    updateAs<U::ShapeParticle>(
        unit, g, base, true, [&](auto& p, u32 k, u32 flags, f32 fade, const ZeVector3& dir) {
            const ZeByteSpan& t = g.mTypeParam;
            if (!stepPatternIfSet(unit, g, p, flags, p.mPatternPos[k]) ||
                !twoColourChannels(unit, g, p, vfrRead<u16>(t, 560), (vfrRead<u8>(t, 354) & 15) != 0, flags,
                                   fade, p.mDrawIntensity[k]))
                return;
            stepScale(unit, g, p, vfrRead<u16>(t, 564), p.mScale, p.mScaleDelta);
            stepAngles(unit, g, p, vfrRead<u16>(t, 562), flags, p.mRotation, p.mRotationDelta);
            for (u32 i = 0; i < 4; ++i) {
                bool found = false;
                const f32 v =
                    (p.mFlags & (0x1000u << i))
                        ? trackValue(unit, g, p, vfrRead<u16>(t, 566 + 2 * i), p.mValueDelta[i], found)
                        : 0.0f;
                p.mValues[k][i] = found ? v : p.mValues[k ^ 1][i] + p.mValueDelta[i];
            }
            const u32 word = vfrRead<u32>(t, 352);
            orient(g, p, p.mOrient, [&](u32 s) {
                return vfrOrientMatrixScaled(unit, p.mScale[s] * p.mSize[s], (word >> 8) & 15,
                                             (word >> 12) & 15, dir, flags, g, p.mRotation[s]);
            });
            closeOriented(unit, g, p, p.mOrient[k], &p.mColor[k][0], 2, &p.mDrawIntensity[k]);
        });
}

void vfrUpdateTrail(U& unit, G& g, P& base) {
    updateAs<U::TrailParticle>(
        unit, g, base, true, [&](auto& p, u32 k, u32 flags, f32 fade, const ZeVector3& dir) {
            const ZeByteSpan& t = g.mTypeParam;
            ZeVector4& draw = p.mDraw[k];
            draw.w = p.mDraw[k ^ 1].w;
            if (!stepPatternIfSet(unit, g, p, flags, draw.w) ||
                !twoColourChannels(unit, g, p, vfrRead<u16>(t, 358), ((vfrRead<u32>(t, 352) >> 8) & 15) != 0,
                                   flags, fade, draw.x))
                return;
            stepAngles(unit, g, p, vfrRead<u16>(t, 360), flags, p.mRotation, p.mRotationDelta);
            draw.y = p.mDraw[k ^ 1].y;
            if (!stepWidth(unit, g, p, vfrRead<u16>(t, 362), 0x4000, 0x1000, draw.y, p.mWidthDelta))
                return;
            vfrTrailStep(p, g, unit, dir, flags);
            closeStep(unit, g, p, &p.mColor[k][0], 2, &draw.x, true);
        });
}

// Screen rectangles and lights.

void vfrUpdateScreenRect(U& unit, G& g, P& base) {
    updateAs<U::ScreenRectParticle>(
        unit, g, base, false, [&](auto& p, u32 k, u32, f32 fade, const ZeVector3&) {
            const ZeByteSpan& t = g.mTypeParam;
            p.mDrawIntensity[k] = stepIntensity(unit, g, p, p.mIntensity, p.mIntensityRandom);
            p.mFade[k] = fade;
            const u32 word = vfrRead<u32>(t, 48);
            if (p.mFlags & 0x80) {
                if (const U::Track track = vfrFindTrack(t, vfrRead<u16>(t, 52), kEffectVectorKeySize)) {
                    const ZeVector3 angles =
                        vfrEvalTrackVector3(track, vfrTrackTimeP(track, unit, g, p),
                                            {p.mDirRandom[0], p.mDirRandom[1], p.mDirRandom[2]});
                    p.mLocalDir[k] = vfrAxisDirection(angles, (word >> 12) & 15, (word >> 8) & 15);
                }
            }
            p.mWorldDir[k] = transformVector(p.mLocalDir[k], g.mMatrix);
            if (!stepSize(unit, g, p, p.mSizeDelta))
                return;
            if (g.mDrawFlags & U::DrawHookMask) {
                const u32 n = word & 0xFF;
                u32* words = reinterpret_cast<u32*>(vfrTypeBlockOf(g, p)) + size_t(n) * k;
                for (u32 i = 0; i < n; ++i)
                    words[i] = vfrRead<u32>(t, 260 + 32 * i);
                unit.onParticleHook(g, words, n, &p.mDrawIntensity[k], &p.mPos[k]);
            }
        });
}

// Steps a light particle: keeps its light attached, then steps intensity, colour, size and the two reaches
// (times the size and particle scale); a spot light also turns its direction and moves its cones by their
// deltas within 0 to 180. The particle dies when its light is lost or its size or both reaches shrink to 0.
void vfrUpdateLight(U& unit, G& g, P& base) {
    updateAs<U::LightParticle>(
        unit, g, base, true, [&](auto& p, u32 k, u32 flags, f32 fade, const ZeVector3& dir) {
            const ZeByteSpan& t = g.mTypeParam;
            if (!vfrAttachLight(unit, p, t)) {
                p.mAlive = 0;
                return;
            }
            p.mIntensity[k] = stepIntensity(unit, g, p, p.mIntensityValue, p.mIntensityRandom);
            p.mColor[k] =
                stepColor(unit, g, p, vfrRead<u16>(t, 54), 0x08, p.mStoredColor, p.mColorRandom, flags, fade);
            if (!stepSize(unit, g, p, p.mSizeDelta))
                return;
            if (p.mFlags & 0x1000) {
                p.mReachAValue = std::max(0.0f, p.mReachAValue + p.mReachADelta);
                p.mReachBValue = std::max(0.0f, p.mReachBValue + p.mReachBDelta);
                if (p.mReachAValue == 0.0f && p.mReachBValue == 0.0f) {
                    p.mAlive = 0;
                    return;
                }
            }
            const f32 scaled = g.mParticleScale * p.mSize[k];
            p.mReachA[k] = p.mReachAValue * scaled;
            p.mReachB[k] = p.mReachBValue * scaled;
            if (((vfrRead<u32>(t, 52) >> 8) & 15) == 1) {
                auto& spot = vfrBlockAt<U::SpotRecord>(p, g.mTypeOfs);
                const u32 word = vfrRead<u32>(t, 108);
                stepAngles(unit, g, p, vfrRead<u16>(t, 110), flags, spot.mAngle, spot.mAngleDelta);
                auto dirOf = [&](u32 s) {
                    const ZeMatrix m = vfrOrientMatrix(spot.mAngle[s], g, p.mSize[s], unit, (word >> 4) & 15,
                                                       (word >> 8) & 15, dir, flags);
                    return transformVector(effectAxisVector(word & 15), m);
                };
                if (g.mDrawFlags & U::DrawCarried)
                    spot.mDir[k ^ 1] = dirOf(k ^ 1);
                spot.mDir[k] = dirOf(k);
                if (p.mFlags & 0x2000) {
                    spot.mConeA[k] = std::clamp(spot.mConeA[k ^ 1] + spot.mConeADelta, 0.0f, 180.0f);
                    spot.mConeB[k] = std::clamp(spot.mConeB[k ^ 1] + spot.mConeBDelta, 0.0f, 180.0f);
                }
            }
            if (g.mDrawFlags & U::DrawHookMask)
                unit.onParticleHook(g, &p.mColor[k], 1, &p.mIntensity[k], &p.mPos[k]);
        });
}

// The custom type.

void uEffectVFR::customUpdate(Generator& g, Particle& base) {
    updateAs<CustomParticle>(
        *this, g, base, false, [&](auto& p, u32 k, u32 flags, f32 fade, const ZeVector3&) {
            const ZeByteSpan& t = g.mTypeParam;
            if (!stepPatternIfSet(*this, g, p, flags, p.mPatternPos[k]))
                return;
            p.mDrawIntensity[k] = stepIntensity(*this, g, p, p.mIntensity, p.mIntensityRandom);
            p.mColor[k] = stepOneColor(*this, g, p, flags, fade);
            if (!stepWidth(*this, g, p, vfrRead<u16>(t, 22), 0x40, 0x01, p.mSizeValue, p.mSizeDelta))
                return;
            p.mSize[k] = p.mSizeValue * g.mParticleScale;
            closeStep(*this, g, p, &p.mColor[k], 1, &p.mDrawIntensity[k], true);
        });
}
#endif
