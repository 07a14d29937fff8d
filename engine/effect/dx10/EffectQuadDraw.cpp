/*
 * Submits one lit quad per live particle of the oriented and glare quad elements. The four public
 * entries differ in one flag, whether to blend the two stored steps, and meet in a shared routine
 * that begins a batch, settles what holds for the whole element and then walks the active list.
 * The glare steps depend on the element's type, not on the entry called. A particle's corners,
 * normal and tangent are read as the particle stores them; colour, fade and UVs are worked out
 * here.
 */
#include "EffectQuadDraw.h"

#include "EffectPrimAdd.h"
#include "EffectQuad.h"
#include "ElementParam.h"
#include "SetDataRefs.h"
#include "sEffect.h"

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using ElementParam::read;

}  // namespace

namespace EffectQuad {
namespace {

/// The glare fade of a particle at `pos` with attitude `attitude`; 0 or less: not drawn.
f32 glareFade(const u8* block, const ZeVector3& pos, const ZeVector3& attitude, const ZeVector3& eye) {
    // Passes offsets into the block, not values: the ranges are read inside the call, distance
    // first and then angle.
    return effectViewFade(block, kDistanceRange, kViewAngleRange, pos, attitude, eye);
}

// Draws each quad particle as a lit quad through its four corners, with its animation pattern's UVs. Glare
// quads (type 14) also fade by distance and view angle and, with occlusion on, draw only while the
// occlusion pass is available.
void drawQuads(uEffectEdit& unit, cTrans* context, Element& element, bool interpolate) {
    sPrim* prim = sPrim::spInstance;
    if (!prim || !context)
        return;
    const u8* block = element.mpParam;
    const bool glare = element.mType == 14;
    const bool occlusion = glare && block[kOcclusionFlag] != 0;
    // Leaves before a batch is begun, so a hidden element submits nothing.
    if (occlusion && !(sEffect::spInstance && sEffect::spInstance->getOcclusionParticleTrans()))
        return;
    const rEffectAnimation* table =
        element.mpSetEntry ? zeCast<rEffectAnimation>(element.mpSetEntry->mpAnim) : nullptr;
    EffectBatch& batch = *prim->begin(context, element.mDrawKind, &unit);
    // Needs the begun batch, because a lit element's light record goes into the batch's option
    // words.
    const s32 key = effectElementKey(batch, element);
    // True means the element's one texture set is already bound and the loop need not bind any.
    const bool single = effectBindTextures(batch, element);
    const ZeMatrix& viewI = context->getBlock().mViewI;
    // The translation row of the inverse view matrix is the eye's world position.
    const ZeVector3 eye(viewI.m[3][0], viewI.m[3][1], viewI.m[3][2]);
    const f32 su = read<f32>(block, kUScale), sv = read<f32>(block, kVScale);
    const s16 word = read<s16>(block, ElementParam::kPrimitiveWord);
    const u8 byte = block[ElementParam::kPrimitiveByte];
    const f32 t = interpolate ? unit.getTimeInterpolationRate() : 0.0f;
    for (Particle* particle = element.mpActiveTop; particle; particle = particle->mpNext) {
        const Part& p = part(*particle);
        // The low bit of mCur picks the current slot and s is the other, previous one: mCur 3
        // gives c = 1 and s = 0.
        const u32 c = particle->mCur & 1, s = c ^ 1;
        u32 colour = interpolate ? effectLerpColor(p.mColor[s], p.mColor[c], t) : p.mColor[s];
        const f32 value = interpolate ? p.mValue[s] + t * (p.mValue[c] - p.mValue[s]) : p.mValue[s];
        if (glare) {
            const ZeVector3* attitude = element.mExt2Offset
                                            ? reinterpret_cast<const ZeVector3*>(
                                                  reinterpret_cast<const u8*>(particle) + element.mExt2Offset)
                                            : nullptr;
            const ZeVector3 pos = effectParticleLerpPos(*particle, t);
            const ZeVector3 dir = attitude ? attitude[s] + (attitude[c] - attitude[s]) * t : ZeVector3();
            const f32 fade = glareFade(block, pos, dir, eye);
            // Written as a negated test so that a NaN fade is skipped too.
            if (!(fade > 0.0f))
                continue;
            // Comes after the fade test, so skipped particles take no command memory, and before
            // the quad that uses the record.
            if (occlusion)
                effectOcclusionRecord(context, batch, pos, read<f32>(block, kOcclusionRadius));
            // Fades the alpha byte and keeps the other three: alpha 128 at fade 0.5 becomes 64.
            colour = (colour & 0x00FFFFFF) | u32(u8(f32(colour >> 24) * fade)) << 24;
        }
        const rEffectAnimation::FrameEntry* entry = table ? effectPatternEntry(p.mCursor, *table) : nullptr;
        const rEffectAnimation::Pattern* cell = entry ? table->getPattern(entry->mPattern) : nullptr;
        // Without a cell the set number is ~0, which binds no texture; the quad is still drawn,
        // with its UVs left at zero.
        if (!single)
            effectBindTextureSet(batch, element, cell ? cell->mTextureSet : ~0u);
        EffectPrimVertex v[4];
        for (u32 i = 0; i < 4; ++i) {
            // The value is stored as a word in 1/256 steps: 0.5 becomes 128 and 1.0 becomes 256.
            // From 128.0 up it wraps, since 32768 no longer fits a signed word.
            effectFillPrim(v[i], toVector(p.mCorner[i]), colour, 0.0f, 0.0f, 0.0f,
                           effectTruncWord(value * 256.0f), toVector(p.mNormal), toVector(p.mTangent));
            v[i].mByte = 0;
        }
        if (cell)
            effectPatternUV(v, su, sv, *cell, p.mCursor.mMode);
        // This adder takes flags before word, the reverse of the lit triangle's order.
        effectAddLitQuad(batch, &v[0], &v[1], &v[2], &v[3], byte, p.mKey[0], word, key);
    }
}

}  // namespace
}  // namespace EffectQuad

void drawOrientedQuad(uEffectEdit& unit, cTrans* context, Element& element, u8*) {
    using namespace EffectQuad;
    drawQuads(unit, context, element, false);
}

void drawOrientedQuadLerp(uEffectEdit& unit, cTrans* context, Element& element, u8*) {
    using namespace EffectQuad;
    drawQuads(unit, context, element, true);
}

void drawGlareQuad(uEffectEdit& unit, cTrans* context, Element& element, u8*) {
    using namespace EffectQuad;
    drawQuads(unit, context, element, false);
}

void drawGlareQuadLerp(uEffectEdit& unit, cTrans* context, Element& element, u8*) {
    using namespace EffectQuad;
    drawQuads(unit, context, element, true);
}
