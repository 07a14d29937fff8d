#include "EffectSpriteDraw.h"

#include "EffectPrimAdd.h"
#include "EffectSprite.h"
#include "ElementParam.h"
#include "SetDataRefs.h"
#include "sEffect.h"

#include <cmath>

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using ElementParam::read;

// Block offsets of the facing sprite's view fade record.
constexpr u32 kAngleFadeWidth = 0x140;
constexpr u32 kFadeDistance = 0x144;
constexpr u32 kOcclusionFlag = 0x148;
constexpr u32 kOcclusionValue = 0x14C;
constexpr u32 kPivotKeyFlag = 0x4;

/// trunc toward zero, saturated to 16 bits' worth of s32.
s16 truncWord(f32 v) {
    if (!(v > -2147483520.0f && v < 2147483520.0f))
        return 0;
    return s16(s32(v));
}

/// What one particle shows: the previous slot, or the previous slot moved toward the current one by t.
struct Shown {
    ZeVector3 mPos;
    EffectSprite::State mState;
    u32 mColor;
    ZeVector4 mAttitude;
};

f32 lerp(f32 a, f32 b, f32 t) { return a + (b - a) * t; }

Shown shownState(const Element& element, Particle& particle, bool interpolate, f32 t) {
    const EffectSprite::Part& part = EffectSprite::part(particle);
    const u32 s = particle.mCur ^ 1u, c = particle.mCur & 1u;
    Shown out;
    const ZeVector4* attitude =
        element.mType == 12 && element.mExt2Offset
            ? reinterpret_cast<const ZeVector4*>(reinterpret_cast<const u8*>(&particle) + element.mExt2Offset)
            : nullptr;
    if (!interpolate) {
        out.mPos = particle.mPos[s];
        out.mState = part.mState[s];
        out.mColor = part.mColor[s];
        out.mAttitude = attitude ? attitude[s] : ZeVector4();
        return out;
    }
    out.mPos = effectParticleLerpPos(particle, t);
    const EffectSprite::State& a = part.mState[s];
    const EffectSprite::State& b = part.mState[c];
    out.mState = {lerp(a.mWave, b.mWave, t), lerp(a.mScale, b.mScale, t), lerp(a.mAngle, b.mAngle, t),
                  lerp(a.mIntensity, b.mIntensity, t)};
    out.mColor = effectLerpColor(part.mColor[s], part.mColor[c], t);
    if (attitude)
        out.mAttitude = {lerp(attitude[s].x, attitude[c].x, t), lerp(attitude[s].y, attitude[c].y, t),
                         lerp(attitude[s].z, attitude[c].z, t), 0.0f};
    return out;
}

/// The distance and view-angle fade of a facing sprite at `shown`; 0 or less: not drawn.
f32 facingFade(const u8* block, const Shown& shown, const ZeVector3& eye) {
    ZeVector3 e = eye - shown.mPos;
    const f32 d = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
    if (d >= 1.1920929e-07f)
        e = e * (1.0f / d);
    f32 a = 1.0f;
    const f32 distance = read<f32>(block, kFadeDistance);
    if (distance > 0.0f) {
        if (!(d < distance))
            return 0.0f;
        a = 1.0f - d / distance;
    }
    const f32 width = read<f32>(block, kAngleFadeWidth);
    if (width > 0.0f) {
        const f64 dot =
            f64(shown.mAttitude.x) * e.x + f64(shown.mAttitude.y) * e.y + f64(shown.mAttitude.z) * e.z;
        const f32 g = f32(2.0 * std::acos(dot));
        if (!(g < width))
            return 0.0f;
        a *= 1.0f - g / width;
    }
    return a;
}

void drawSprites(uEffectEdit& unit, cTrans* context, Element& element, bool interpolate) {
    const rEffectAnimation* table =
        element.mpSetEntry ? zeCast<rEffectAnimation>(element.mpSetEntry->mpAnim) : nullptr;
    sPrim* prim = sPrim::spInstance;
    if (!table || !prim || !context)
        return;
    const u8* block = element.mpParam;
    const bool facing = element.mType == 12;
    const bool occlusion = facing && block[kOcclusionFlag] != 0;
    if (occlusion && !(sEffect::spInstance && sEffect::spInstance->getOcclusionParticleTrans()))
        return;
    EffectBatch& batch = *prim->begin(context, element.mDrawKind, &unit);
    const s32 key = effectElementKey(batch, element);
    const bool single = effectBindTextures(batch, element);
    const ZeMatrix& viewI = context->getBlock().mViewI;
    const ZeVector3 eye(viewI.m[3][0], viewI.m[3][1], viewI.m[3][2]);
    const bool pivoted = (read<u32>(block, ElementParam::kDrawFlag) & kPivotKeyFlag) != 0;
    const s16 wordA = read<s16>(block, ElementParam::kPrimitiveWord);
    const u8 byte = block[ElementParam::kPrimitiveByte];
    const f32 t = unit.getTimeInterpolationRate();
    for (Particle* particle = element.mpActiveTop; particle; particle = particle->mpNext) {
        if (particle->mpNext)
            effectPrefetchParticle(*particle->mpNext, element.mParticleSize);
        const EffectSprite::Part& part = EffectSprite::part(*particle);
        const rEffectAnimation::FrameEntry* entry = effectPatternEntry(part.mCursor, *table);
        const rEffectAnimation::Pattern* cell = entry ? table->getPattern(entry->mPattern) : nullptr;
        if (!cell)
            continue;
        const Shown shown = shownState(element, *particle, interpolate, t);
        u32 colour = shown.mColor;
        if (facing) {
            const f32 fade = facingFade(block, shown, eye);
            if (!(fade > 0.0f))
                continue;
            if (occlusion) {
                if (auto* record = static_cast<ZeVector4*>(context->allocData(16, 16))) {
                    *record = {shown.mPos.x, shown.mPos.y, shown.mPos.z, read<f32>(block, kOcclusionValue)};
                    batch.setOptionWord(1, reinterpret_cast<uintptr_t>(record));
                }
            }
            colour = (colour & 0x00FFFFFF) | u32(u8(f32(colour >> 24) * fade)) << 24;
        }
        if (!single)
            effectBindTextureSet(batch, element, cell->mTextureSet);
        const s16 wordB = truncWord(shown.mState.mWave * 256.0f);
        const s16 wordC = truncWord(shown.mState.mAngle);
        if (pivoted) {
            const s32 pivot[2] = {-s32(cell->mPivotX), -s32(cell->mPivotY)};
            batch.addSpriteEx(shown.mPos, byte, effectCellRect(*cell), pivot, colour, wordB,
                              shown.mState.mScale, shown.mState.mIntensity, part.mKey[0], wordC, wordA, key);
        } else {
            batch.addSprite(shown.mPos, byte, effectCellRect(*cell), colour, wordB, shown.mState.mScale,
                            shown.mState.mIntensity, part.mKey[0], wordC, wordA, key);
        }
    }
}

}  // namespace

void drawSprite(uEffectEdit& unit, cTrans* context, Element& element, u8*) {
    drawSprites(unit, context, element, false);
}

void drawSpriteLerp(uEffectEdit& unit, cTrans* context, Element& element, u8*) {
    drawSprites(unit, context, element, true);
}

void drawFacingSprite(uEffectEdit& unit, cTrans* context, Element& element, u8*) {
    drawSprites(unit, context, element, false);
}

void drawFacingSpriteLerp(uEffectEdit& unit, cTrans* context, Element& element, u8*) {
    drawSprites(unit, context, element, true);
}
