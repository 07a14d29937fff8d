/*
 * Draws sprite elements as one sprite primitive per live particle that has an animation cell. The
 * public entries choose between plain and interpolated drawing, and the element's type then
 * chooses the facing variant, so the loop runs as one of four template instances without testing
 * either choice per particle. Each run begins the batch, then fixes the key, textures and block
 * settings, then walks the active list. Texel and corner data carry over from one particle to the
 * next while the cell and flags stay the same.
 */
#include "EffectSpriteDraw.h"

#include "EffectKeyTrack.h"
#include "EffectPrimAdd.h"
#include "EffectSprite.h"
#include "ElementParam.h"
#include "SetDataRefs.h"
#include "sEffect.h"

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using ElementParam::read;

// Block offsets of the facing sprite's view fade record.
constexpr u32 kAngleFadeWidth = 0x140;
constexpr u32 kFadeDistance = 0x144;
constexpr u32 kOcclusionFlag = 0x148;
constexpr u32 kOcclusionValue = 0x14C;
// Tested against the draw flag word of the block: set, sprites hang from the cell's pivot; clear,
// they are centred on their position.
constexpr u32 kPivotKeyFlag = 0x4;

/// The distance and view-angle fade of a facing sprite at `pos` with its attitude; 0 or less: not drawn.
f32 facingFade(const u8* block, const ZeVector3& pos, const ZeVector4& attitude, const ZeVector3& eye) {
    // The attitude's w is dropped; the fade uses a three-component direction.
    return effectViewFade(block, kFadeDistance, kAngleFadeWidth, pos, {attitude.x, attitude.y, attitude.z},
                          eye);
}

/// One sprite per live particle with a cell: what stays the same is decided once per element, and the loop
/// is compiled for each of plain or interpolated, and plain or facing sprites.
template <bool Lerp, bool Facing>
void drawSpriteRun(uEffectEdit& unit, cTrans* context, Element& element) {
    const rEffectAnimation* found =
        element.mpSetEntry ? zeCast<rEffectAnimation>(element.mpSetEntry->mpAnim) : nullptr;
    sPrim* prim = sPrim::spInstance;
    // No animation means no cell for any particle, so the element is left before a batch is begun.
    if (!found || !prim || !context)
        return;
    const rEffectAnimation& table = *found;
    const u8* block = element.mpParam;
    // In the non-facing instances this is a constant false and the block byte is not read.
    const bool occlusion = Facing && block[kOcclusionFlag] != 0;
    if (occlusion && !(sEffect::spInstance && sEffect::spInstance->getOcclusionParticleTrans()))
        return;
    EffectBatch& batch = *prim->begin(context, element.mDrawKind, &unit);
    const s32 key = effectElementKey(batch, element);
    // When false, the loop binds the set named by each sprite's cell.
    const bool single = effectBindTextures(batch, element);
    const ZeMatrix& viewI = context->getBlock().mViewI;
    const ZeVector3 eye(viewI.m[3][0], viewI.m[3][1], viewI.m[3][2]);
    const bool pivoted = (read<u32>(block, ElementParam::kDrawFlag) & kPivotKeyFlag) != 0;
    const s16 wordA = read<s16>(block, ElementParam::kPrimitiveWord);
    const u8 byte = block[ElementParam::kPrimitiveByte];
    const f32 t = unit.getTimeInterpolationRate();
    const u32 size = element.mParticleSize;
    const u32 attitudeOffset = Facing ? element.mExt2Offset : 0;
    const f32 occlusionValue = read<f32>(block, kOcclusionValue);
    // Particles of an element mostly show the same cell: its texels and corners are kept from the particle
    // before.
    const rEffectAnimation::Pattern* shownCell = nullptr;
    // The null cell above forces the first drawn sprite to build its texels and corners, as cells
    // reaching the comparison are not null.
    u32 shownFlags = 0;
    EffectBatch::CornerTexels texels({}, 0);
    EffectBatch::Corners corners;
    for (Particle* particle = element.mpActiveTop; particle; particle = particle->mpNext) {
        // Comes first in the body, so particles skipped further down still have their successor
        // prefetched.
        effectPrefetchNext(*particle, size);
        const EffectSprite::Part& part = EffectSprite::part(*particle);
        const rEffectAnimation::FrameEntry* entry = effectPatternEntry(part.mCursor, table);
        const rEffectAnimation::Pattern* cell = entry ? table.getPattern(entry->mPattern) : nullptr;
        // A particle without a cell is not drawn at all, unlike the oriented quads, which go out
        // untextured.
        if (!cell)
            continue;
        // The previous slot, or the previous slot moved toward the current one by t.
        const u32 s = particle->mCur ^ 1u, c = particle->mCur & 1u;
        const EffectSprite::State& a = part.mState[s];
        ZeVector3 pos;
        f32 wave, scale, angle, intensity;
        u32 colour;
        // Slot a is the older state and b the newer, so t = 0 shows the previous step and t = 0.25
        // lies a quarter of the way to the current one.
        if constexpr (Lerp) {
            const EffectSprite::State& b = part.mState[c];
            pos = effectParticleLerpPos(*particle, t);
            wave = effectLerp(a.mWave, b.mWave, t);
            scale = effectLerp(a.mScale, b.mScale, t);
            angle = effectLerp(a.mAngle, b.mAngle, t);
            intensity = effectLerp(a.mIntensity, b.mIntensity, t);
            colour = effectLerpColor(part.mColor[s], part.mColor[c], t);
        } else {
            pos = particle->mPos[s];
            wave = a.mWave;
            scale = a.mScale;
            angle = a.mAngle;
            intensity = a.mIntensity;
            colour = part.mColor[s];
        }
        if constexpr (Facing) {
            ZeVector4 attitude = ZeVector4();
            if (attitudeOffset) {
                const auto* slots = reinterpret_cast<const ZeVector4*>(reinterpret_cast<const u8*>(particle) +
                                                                       attitudeOffset);
                // The w component is set to 0 when interpolating because the fade does not read
                // it.
                attitude = Lerp ? ZeVector4(effectLerp(slots[s].x, slots[c].x, t),
                                            effectLerp(slots[s].y, slots[c].y, t),
                                            effectLerp(slots[s].z, slots[c].z, t), 0.0f)
                                : slots[s];
            }
            const f32 fade = facingFade(block, pos, attitude, eye);
            // The negated test also drops a NaN fade. It stands before the occlusion record and
            // the texture binding, so an invisible sprite costs neither.
            if (!(fade > 0.0f))
                continue;
            if (occlusion)
                effectOcclusionRecord(context, batch, pos, occlusionValue);
            // Scales the top byte and leaves the lower 24 bits alone: alpha 200 at fade 0.25
            // becomes 50.
            colour = (colour & 0x00FFFFFF) | u32(u8(f32(colour >> 24) * fade)) << 24;
        }
        if (!single)
            effectBindTextureSet(batch, element, cell->mTextureSet);
        const u32 flags = part.mKey[0];
        // Texels depend on the rectangle and flags, corners on the rectangle and pivot. Since the
        // pivot choice is fixed for the element, comparing cell and flags covers everything
        // cached; a new input to either must join this test.
        if (cell != shownCell || flags != shownFlags) {
            shownCell = cell;
            shownFlags = flags;
            const EffectBatch::TexelRect rect = effectCellRect(*cell);
            texels = EffectBatch::CornerTexels(rect, flags);
            // The pivot is negated to give the offset from the sprite's position to the cell's
            // corner: pivot (8, 16) gives (-8, -16).
            const s32 pivot[2] = {-s32(cell->mPivotX), -s32(cell->mPivotY)};
            corners = pivoted ? EffectBatch::pivotedCorners(rect, pivot) : EffectBatch::centredCorners(rect);
        }
        // The wave goes out in 1/256 steps, so 1.5 becomes 384, while the angle is truncated to a
        // word unscaled.
        batch.addSpriteTexels(sPrim::TypeSprite, pos, byte, texels, corners, colour, wordA,
                              effectTruncWord(wave * 256.0f), scale, EffectBatch::valueByte(intensity), flags,
                              effectTruncWord(angle), key);
    }
}

template <bool Lerp>
void drawSprites(uEffectEdit& unit, cTrans* context, Element& element) {
    // Type 12 alone takes the facing path, whichever public entry was called.
    if (element.mType == 12)
        drawSpriteRun<Lerp, true>(unit, context, element);
    else
        drawSpriteRun<Lerp, false>(unit, context, element);
}

}  // namespace

void drawSprite(uEffectEdit& unit, cTrans* context, Element& element, u8*) {
    drawSprites<false>(unit, context, element);
}

void drawSpriteLerp(uEffectEdit& unit, cTrans* context, Element& element, u8*) {
    drawSprites<true>(unit, context, element);
}

void drawFacingSprite(uEffectEdit& unit, cTrans* context, Element& element, u8*) {
    drawSprites<false>(unit, context, element);
}

void drawFacingSpriteLerp(uEffectEdit& unit, cTrans* context, Element& element, u8*) {
    drawSprites<true>(unit, context, element);
}
