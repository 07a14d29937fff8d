/*
 * Draws the trail elements (ribbons, textured lines and plain lines) and the lens flares. Trails
 * build their points in the caller's scratch buffer, one particle at a time: positions first, then
 * attributes, then the strip goes to the batch and the buffer is reused. Flares need no scratch
 * and go out as screen rectangles. In all of them the checks that can reject an element run before
 * the batch is begun, and the key and textures are settled before the particle loop. The public
 * entries add nothing but the interpolation choice; the element's type selects the variant.
 */
#include "EffectTrailDraw.h"

#include "EffectDirection.h"
#include "EffectKeyTrack.h"
#include "EffectLensFlare.h"
#include "EffectLineTrail.h"
#include "EffectParticleInit.h"
#include "EffectPrimAdd.h"
#include "EffectRibbon.h"
#include "EffectTrail.h"
#include "EffectTrailStrip.h"
#include "ElementParam.h"
#include "sEffect.h"

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using Pattern = rEffectAnimation::Pattern;
using ElementParam::read;

// Block offsets of the facing ribbon's view fade record.
constexpr u32 kFacingAngleFadeWidth = 0x150;
constexpr u32 kFacingOcclusionFlag = 0x158;
constexpr u32 kFacingOcclusionValue = 0x15C;
// Tested against the draw flag word: set, the number of points is worked out per particle instead
// of being the element's full count.
constexpr u32 kSpanKeyFlag = 0x8;

ZeVector3 eyeOf(cTrans* context) {
    const ZeMatrix& viewI = context->getBlock().mViewI;
    return {viewI.m[3][0], viewI.m[3][1], viewI.m[3][2]};
}

/// The distance and view-angle fade at `pos` with `attitude` under the view fade record at `record`: the
/// factor, 0 or less when the particle is not drawn.
f32 trailViewFade(const u8* block, u32 record, const ZeVector3& pos, const ZeVector3& attitude,
                  const ZeVector3& eye) {
    // The record holds the angle range first and the distance range four bytes later, while the
    // callee wants the distance offset first.
    return effectViewFade(block, record + 4, record, pos, attitude, eye);
}

bool occlusionHidden(const u8* block, u32 flag) {
    // True when the element asks for occlusion but there is no effect system or its occlusion pass
    // is unavailable.
    return block[flag] != 0 && !(sEffect::spInstance && sEffect::spInstance->getOcclusionParticleTrans());
}

/// The strip points of the draw scratch; null when it cannot hold the element's trail or has none.
EffectPrimVertex* stripPoints(const uEffectEdit& unit, const Element& element, u8* scratch) {
    const u32 n = element.mpParam[ElementParam::kTrailPointNum];
    // A strip needs two points, and the draw work must hold all n of them, suitably aligned,
    // before the cast below is valid. With 16 points the scratch must be at least 16 vertices
    // long.
    if (!scratch || n < 2 || !element.mExtOffset || unit.getDrawWorkSize() < n * sizeof(EffectPrimVertex) ||
        reinterpret_cast<uintptr_t>(scratch) % alignof(EffectPrimVertex) != 0)
        return nullptr;
    return reinterpret_cast<EffectPrimVertex*>(scratch);
}

const ZeVector4* attitudeSlots(const Element& element, const Particle& particle) {
    // The result is indexed by slot, 0 or 1; null means the element keeps no attitude.
    return element.mExt2Offset ? &uEffectEdit::partOf<ZeVector4>(particle, element.mExt2Offset) : nullptr;
}

/// The ribbon draw of types 1, 6 and 13.
void drawRibbons(uEffectEdit& unit, cTrans* context, Element& element, u8* scratch, bool interpolate) {
    const u8* block = element.mpParam;
    const bool facing = element.mType == 13;
    EffectPrimVertex* points = stripPoints(unit, element, scratch);
    sPrim* prim = sPrim::spInstance;
    // A null strip, missing system or hidden element ends the draw here, before the batch is
    // touched.
    if (!points || !prim || !context || (facing && occlusionHidden(block, kFacingOcclusionFlag)))
        return;
    EffectBatch& batch = *prim->begin(context, element.mDrawKind, &unit);
    const s32 key = effectElementKey(batch, element);
    const bool single = effectBindTextures(batch, element);
    const ZeVector3 eye = eyeOf(context);
    const u32 n = block[ElementParam::kTrailPointNum];
    const bool span = (read<u32>(block, ElementParam::kDrawFlag) & kSpanKeyFlag) != 0;
    const s16 word = read<s16>(block, ElementParam::kPrimitiveWord);
    const u8 byte = block[ElementParam::kPrimitiveByte];
    const f32 t = unit.getTimeInterpolationRate();
    for (Particle* particle = element.mpActiveTop; particle; particle = particle->mpNext) {
        const u32 c = particle->mCur & 1, s = c ^ 1;
        // Stays 1 for types 1 and 6, which have no view fade.
        f32 fade = 1.0f;
        ZeVector3 pos;
        if (facing) {
            pos = interpolate ? effectParticleLerpPos(*particle, t) : particle->mPos[s];
            // Without stored attitudes the fade is still computed, with a default direction.
            const ZeVector4* attitude = attitudeSlots(element, *particle);
            ZeVector3 dir;
            if (attitude)
                dir = interpolate ? ZeVector3(effectLerp(attitude[s].x, attitude[c].x, t),
                                              effectLerp(attitude[s].y, attitude[c].y, t),
                                              effectLerp(attitude[s].z, attitude[c].z, t))
                                  : ZeVector3(attitude[s].x, attitude[s].y, attitude[s].z);
            fade = trailViewFade(block, kFacingAngleFadeWidth, pos, dir, eye);
            // Tested before the points are built, so a faded ribbon costs no strip work; NaN is
            // rejected as well.
            if (!(fade > 0.0f))
                continue;
        }
        u32 count = n;
        // The span variants return how many points they produced, and the attribute, alpha and
        // ribbon calls below must use that count rather than n. Zero points means nothing to draw
        // for this particle.
        if (span) {
            count = interpolate ? effectTrailSpanPointsLerp(unit, element, *particle, points, n)
                                : effectTrailSpanPoints(element, *particle, points);
            if (count == 0)
                continue;
        } else if (interpolate) {
            effectTrailPointsLerp(unit, element, *particle, points, n);
        } else {
            effectTrailPoints(element, *particle, points, n);
        }
        // Written after both skips above, so a record is taken only for a ribbon that is
        // submitted.
        if (facing && block[kFacingOcclusionFlag])
            effectOcclusionRecord(context, batch, pos, read<f32>(block, kFacingOcclusionValue));
        // Works on the points just built, so it must follow the position pass, and returns the
        // cell whose textures and rectangle the ribbon uses. The span variants also need the
        // reduced count.
        const Pattern* cell =
            span ? (interpolate ? effectTrailRibbonAttrSpanLerp(unit, element, *particle, points, count)
                                : effectTrailRibbonAttrSpan(count, element, *particle, points))
                 : (interpolate ? effectTrailRibbonAttrLerp(unit, element, *particle, points)
                                : effectTrailRibbonAttr(element, *particle, points));
        // Comes after the attribute pass, so the fade applies to the points as they are handed to
        // the batch.
        if (facing)
            effectScaleAlpha(points, count, fade);
        if (!single)
            effectBindTextureSet(batch, element, cell ? cell->mTextureSet : ~0u);
        // Without a cell the ribbon is still added, with a default rectangle and no texture set
        // bound.
        effectAddRibbon(batch, points, count, byte, cell ? *cell : Pattern{},
                        EffectRibbon::part(*particle).mKey[0], word, key);
    }
}

/// The line trail draws: textured (type 3) or plain (type 4), all N points.
void drawLines(uEffectEdit& unit, cTrans* context, Element& element, u8* scratch, bool interpolate) {
    using namespace EffectLineTrail;
    const u8* block = element.mpParam;
    EffectPrimVertex* points = stripPoints(unit, element, scratch);
    sPrim* prim = sPrim::spInstance;
    if (!points || !prim || !context)
        return;
    const bool textured = element.mType == 3;
    EffectBatch& batch = *prim->begin(context, element.mDrawKind, &unit);
    const s32 key = effectElementKey(batch, element);
    // The plain type skips texture binding altogether; its false result is never consulted,
    // because that branch continues before the binding below.
    const bool single = textured && effectBindTextures(batch, element);
    const u32 n = block[ElementParam::kTrailPointNum];
    const s16 word = read<s16>(block, ElementParam::kPrimitiveWord);
    for (Particle* particle = element.mpActiveTop; particle; particle = particle->mpNext) {
        // Refills the same scratch for each particle, so the points of one trail do not outlive
        // its own pass through the loop.
        if (interpolate)
            effectTrailPointsLerp(unit, element, *particle, points, n);
        else
            effectTrailPoints(element, *particle, points, n);
        if (!textured) {
            if (interpolate)
                effectTrailPlainAttrLerp(unit, element, *particle, points);
            else
                effectTrailPlainAttr(element, *particle, points);
            // Plain and textured trails keep their key in different part layouts, so the part type
            // must match the element type.
            effectAddLineStrip(batch, points, n, uEffectEdit::partOf<PlainPart>(*particle).mKey[0], word,
                               key);
            continue;
        }
        const Pattern* cell = interpolate ? effectTrailLineAttrLerp(unit, element, *particle, points)
                                          : effectTrailLineAttr(element, *particle, points);
        if (!single)
            effectBindTextureSet(batch, element, cell ? cell->mTextureSet : ~0u);
        // The textured strip goes straight to the batch, with the block's primitive byte, which
        // the plain strip does not take.
        batch.addLineStrip(points, n, block[ElementParam::kPrimitiveByte],
                           uEffectEdit::partOf<TexturedPart>(*particle).mKey[0], word, key);
    }
}

/// The cell of the first frame of animation `anim`; null without one.
const Pattern* firstCell(const rEffectAnimation* table, u32 anim) {
    u32 entry = 0;
    // The lookup fills entry with the frame's index, so entry is meaningful only when it succeeds.
    if (!table || !table->getFirstFrame(anim, entry))
        return nullptr;
    const rEffectAnimation::FrameEntry* frame = table->getFrameEntry(entry);
    return frame ? table->getPattern(frame->mPattern) : nullptr;
}

/// The edge fade of a point projected to (x, y) in a W x H viewport: 1 inside, to 0 over `reach` pixels.
f32 edgeFade(f32 x, f32 y, f32 width, f32 height, f32 reach) {
    // Distance outside the viewport on this axis, 0 within it: at width 1280, x = -30 gives 30 and
    // x = 1300 gives 20.
    const f32 qx = x < 0.0f ? -x : (x > width ? x - width : 0.0f);
    const f32 qy = y < 0.0f ? -y : (y > height ? y - height : 0.0f);
    f32 fade = 1.0f;
    // Dividing only when reach exceeds a positive distance rules out a zero divisor; a reach of 0
    // or less gives 0 for a point outside.
    if (qx > 0.0f)
        fade = reach > qx ? 1.0f - qx / reach : 0.0f;
    // The two axes multiply: 30 pixels out on both with a reach of 120 gives 0.75 * 0.75 = 0.5625.
    if (qy > 0.0f)
        fade = reach > qy ? fade * (1.0f - qy / reach) : 0.0f;
    return fade;
}

// Draws each lens-flare particle as its flare records: screen rectangles on the line from the particle's
// screen point (place 0) to its mirror about the screen centre (place 1). Faded by the view angle and, off
// screen, by the distance to the viewport's edge; a particle faded to nothing draws no flares.
void drawFlares(uEffectEdit& unit, cTrans* context, Element& element, bool interpolate) {
    const u8* block = element.mpParam;
    sPrim* prim = sPrim::spInstance;
    if (!prim || !context || occlusionHidden(block, EffectLensFlare::kOcclusionFlag))
        return;
    // Zero without flare parameters or particle extension data, and the loop condition then draws
    // nothing.
    const u32 m = element.mpParamE && element.mExtOffset ? EffectLensFlare::flareCount(block) : 0;
    const cTrans::Block& state = context->getBlock();
    const ZeVector3 eye = eyeOf(context);
    const f32 width = f32(state.mViewportRect.x1 - state.mViewportRect.x0);
    const f32 height = f32(state.mViewportRect.y1 - state.mViewportRect.y0);
    EffectBatch& batch = *prim->begin(context, element.mDrawKind, &unit);
    // Called for the light record it may put in the batch; the returned key is dropped, as the
    // rectangles below pass their own.
    effectElementKey(batch, element);
    const bool single = effectBindTextures(batch, element);
    const rEffectAnimation* table = effectPatternTable(element);
    const u8* keyBytes = block + ElementParam::kKeyBytes;
    // At t = 0 the blends below give the previous slot, so both modes share the same code.
    const f32 t = interpolate ? unit.getTimeInterpolationRate() : 0.0f;
    for (Particle* particle = element.mpActiveTop; particle && m; particle = particle->mpNext) {
        const EffectLensFlare::Part& p = EffectLensFlare::part(*particle);
        const u32 c = particle->mCur & 1, s = c ^ 1;
        const ZeVector3 pos = effectParticleLerpPos(*particle, t);
        const ZeVector4& a = p.mAttitude[s];
        const ZeVector4& b = p.mAttitude[c];
        const ZeVector3 dir(effectLerp(a.x, b.x, t), effectLerp(a.y, b.y, t), effectLerp(a.z, b.z, t));
        const ZeVector4 screen = context->worldToScreenF(pos);
        // The edge fade's reach is given in world units and turned into pixels at the particle's depth.
        f32 edge = 1.0f;
        // A point on the viewport, borders included, keeps the full factor and skips the depth
        // calculation.
        if (screen.x < 0.0f || screen.x > width || screen.y < 0.0f || screen.y > height) {
            const ZeMatrix& vp = state.mViewProj;
            // The point's clip-space w: its product with the fourth column of the view-projection
            // matrix.
            const f32 w = pos.x * vp.m[0][3] + pos.y * vp.m[1][3] + pos.z * vp.m[2][3] + vp.m[3][3];
            // In a 1280 x 720 viewport the mean side is 1000, so a size of 2 at w = 50 reaches 40
            // pixels. Behind the eye w is negative, which makes the reach negative and the fade 0.
            edge = edgeFade(screen.x, screen.y, width, height,
                            (width + height) * 0.5f / w * read<f32>(block, EffectLensFlare::kEdgeFadeSize));
        }
        const f32 shown = trailViewFade(block, EffectLensFlare::kAngleFadeWidth, pos, dir, eye) * edge;
        if (!(shown > 0.0f))
            continue;
        // Applied after the cut above, so a particle whose own fade is 0 passes this far and is
        // dropped by the alpha test of its flares.
        const f32 fade = shown * effectLerp(p.mFade[s], p.mFade[c], t);
        // One record per particle, set before its flares and shared by them.
        if (block[EffectLensFlare::kOcclusionFlag])
            effectOcclusionRecord(context, batch, pos, read<f32>(block, EffectLensFlare::kOcclusionValue));
        // Both slots hold one colour per flare, indexed by the same k as the flare records.
        const u32* from = EffectLensFlare::colors(element, *particle, s);
        const u32* to = EffectLensFlare::colors(element, *particle, c);
        for (u32 k = 0; k < m; ++k) {
            const EffectLensFlare::Record r = EffectLensFlare::record(element, k);
            const u32 q = interpolate ? effectLerpColor(from[k], to[k], t) : from[k];
            // Truncated to a byte, so a faint flare can vanish: alpha 3 at fade 0.25 is 0.75,
            // which becomes 0 and is skipped.
            const u32 alpha = u32(u8(f32(q >> 24) * fade));
            const Pattern* cell = firstCell(table, r.mAnim);
            if (alpha == 0 || !cell)
                continue;
            if (!single)
                effectBindTextureSet(batch, element, cell->mTextureSet);
            // Combines the element's key bytes, the flare's own flags and the low 16 bits of the
            // primitive flags, so flares of one particle can differ in drawing state.
            const u32 flags =
                effectPackKey(0, keyBytes[0], keyBytes[1], keyBytes[2], r.mFlags, element.mPrimFlag & 0xFFFF);
            const s32 pivot[2] = {-s32(cell->mPivotX), -s32(cell->mPivotY)};
            // Place runs from the screen point to its mirror: at width 1280, x = 200 mirrors to
            // 1080, and place 0.5 lands on the centre, 640. The closing -1 is the key, which the
            // adder turns into 0, and 256 is word b.
            effectAddRect(batch, effectLerp(screen.x, width - screen.x, r.mPlace),
                          effectLerp(screen.y, height - screen.y, r.mPlace), pivot, 0, *cell,
                          (q & 0x00FFFFFF) | alpha << 24, r.mScale, flags, r.mWord, -1, 256);
        }
    }
}

}  // namespace

// Ribbon entries must be given the draw scratch; a null one draws nothing.
void drawTrailRibbon(uEffectEdit& unit, cTrans* context, Element& element, u8* scratch) {
    drawRibbons(unit, context, element, scratch, false);
}

void drawTrailRibbonLerp(uEffectEdit& unit, cTrans* context, Element& element, u8* scratch) {
    drawRibbons(unit, context, element, scratch, true);
}

void drawFacingRibbon(uEffectEdit& unit, cTrans* context, Element& element, u8* scratch) {
    drawRibbons(unit, context, element, scratch, false);
}

void drawFacingRibbonLerp(uEffectEdit& unit, cTrans* context, Element& element, u8* scratch) {
    drawRibbons(unit, context, element, scratch, true);
}

// Shares its path with the plain trail; type 3 on the element is what makes it textured.
void drawLineTrail(uEffectEdit& unit, cTrans* context, Element& element, u8* scratch) {
    drawLines(unit, context, element, scratch, false);
}

void drawLineTrailLerp(uEffectEdit& unit, cTrans* context, Element& element, u8* scratch) {
    drawLines(unit, context, element, scratch, true);
}

void drawPlainTrail(uEffectEdit& unit, cTrans* context, Element& element, u8* scratch) {
    drawLines(unit, context, element, scratch, false);
}

void drawPlainTrailLerp(uEffectEdit& unit, cTrans* context, Element& element, u8* scratch) {
    drawLines(unit, context, element, scratch, true);
}

// The scratch goes unused, as each flare is a single rectangle added directly.
void drawLensFlare(uEffectEdit& unit, cTrans* context, Element& element, u8*) {
    drawFlares(unit, context, element, false);
}

void drawLensFlareLerp(uEffectEdit& unit, cTrans* context, Element& element, u8*) {
    drawFlares(unit, context, element, true);
}
