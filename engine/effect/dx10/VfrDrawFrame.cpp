/*
 * Holds the steps that the variable-frame-rate effect draws share: opening a batch, choosing its
 * sort key, binding textures and fading particles. vfrOpenDraw comes first, as the key needs the
 * batch it begins. A VfrDrawFade is then built for the draw and asked about particles one by one,
 * working from a single generator factor unless its block asks for per-particle fades. The light
 * and occlusion records are allocated from the batch's cTrans and hung on separate option words,
 * so a batch can carry both.
 */
#include "VfrDrawFrame.h"

#if ZE_DX10
#include "ZeAngle.h"
#include "cRenderLight.h"
#include "rEffectAnim.h"
#include "rTexture.h"
#include "sEffectVFR.h"

#include <cmath>
#include <cstring>

namespace {

ZeVector3 cross3(const ZeVector3& a, const ZeVector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

ZeVector3 rowOf(const ZeMatrix& m, u32 r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }

/// The quotient of two unsigned integers in double precision, rounded to f32.
f32 ratio(u32 a, u32 b) { return f32(f64(a) / f64(b)); }

// The index is rounded to the nearest entry and masked after the offset is added, so a sum past
// the end wraps to the start of the table.
f32 sineAt(f32 x, u32 offset) { return gZeSinTable[(u32(s32(std::nearbyint(x))) + offset) & kZeAngleMask]; }

}  // namespace

// Picks the key by precedence: the early -1, the 4095 of one key base, the fixed key, then view
// depth. A non-zero option also attaches a light record to the batch, so the call is needed for
// more than its result.
s32 vfrSortKey(sPrim::Batch& batch, const ZeVector3& point, u32 option, const uEffectVFR& unit, u32 drawFlags,
               u32 fixedKey) {
    if (option != 0) {
        cTrans* trans = batch.getTrans();
        // If the allocation fails the option word is left alone and a key is still returned.
        if (auto* light = trans ? static_cast<cRenderLight::Record*>(trans->allocData(16, 16)) : nullptr) {
            *light = {point.x, point.y, point.z, option};
            batch.setOptionWord(0, reinterpret_cast<uintptr_t>(light));
        }
    } else if (drawFlags & 0x1) {
        // Reached only when option is 0; with an option set, flag 0x1 has no effect.
        return -1;
    }
    if ((batch.getKeyBase() & 0x1FF) == 5)
        return 4095;
    if (drawFlags & 0x2)
        return s32(fixedKey & 0xFFFF);
    const s32 key = batch.viewDepthKey((drawFlags & 0x100) ? unit.getPos() : point);
    // Flag 0x40 raises negative depths to 0; without it a negative key goes back to the caller.
    return key < 0 && (drawFlags & 0x40) ? 0 : key;
}

s32 vfrElementDepthKey(const uEffectVFR::Generator& g, const uEffectVFR& unit, sPrim::Batch& batch) {
    const ZeByteSpan& t = g.mTypeParam;
    return vfrSortKey(batch, g.getPos(), vfrRead<u32>(t, 8), unit, vfrRead<u32>(t, 4), vfrRead<u32>(t, 16));
}

// Follows the precedence of vfrSortKey for a GPU particle record, but has no light option and does
// not test flag 0x1.
s32 vfrGpuDepthKey(const sGpuParticle::Batch& record, const uEffectVFR::Generator& g,
                   const uEffectVFR& unit) {
    const ZeByteSpan& t = g.mTypeParam;
    const u32 flags = vfrRead<u32>(t, 4);
    if ((record.mMode & 0xF) == 5)
        return 4095;
    if (flags & 0x2)
        return s32(vfrRead<u32>(t, 16) & 0xFFFF);
    const ZeVector3 pos = (flags & 0x100) ? unit.getPos() : g.getPos();
    const ZeVector4& plane = record.mSortPlane;
    // Without a cTrans the scale is 0, so the depth collapses to key 0 instead of reading through
    // a null pointer.
    const f32 scale = record.mpTrans ? record.mpTrans->getBlock().mDepthScale : 0.0f;
    s32 key =
        sPrim::Batch::truncSaturate((plane.x * pos.x + plane.y * pos.y + plane.z * pos.z + plane.w) * scale);
    if (key >= s32(sPrim::kDepthKeyMax))
        key = s32(sPrim::kDepthKeyMax);
    return key < 0 && (flags & 0x40) ? 0 : key;
}

// Pins row b to a coordinate axis and rebuilds the other two at right angles to it, keeping what
// it can of their old facing. In mode 3 row 1 becomes the Y axis, row 0 comes from Y crossed with
// the old row 2, and row 2 is rebuilt from those. Modes other than 2, 3 and 4 leave the matrix
// unchanged.
void vfrAxisBasis(u32 mode, ZeMatrix& rows) {
    u32 b, c, a;
    switch (mode) {
    case 2:
        b = 0, c = 1, a = 2;
        break;
    case 3:
        b = 1, c = 2, a = 0;
        break;
    case 4:
        b = 2, c = 0, a = 1;
        break;
    default:
        return;
    }
    ZeVector3 axis;
    axis[b] = 1.0f;
    ZeVector3 n = vfrNormalisedIfLong(cross3(axis, rowOf(rows, c)));
    ZeVector3 tangent;
    if (n.x != 0.0f || n.y != 0.0f || n.z != 0.0f) {
        tangent = vfrNormalisedIfLong(cross3(axis, n));
    } else {
        // Old row c was parallel to the axis and gave no perpendicular, so old row a supplies the
        // direction instead.
        tangent = cross3(axis, rowOf(rows, a));
        n = vfrNormalisedIfLong(cross3(axis, tangent));
    }
    rows.setRow(b, axis, 0.0f);
    rows.setRow(c, tangent, 0.0f);
    rows.setRow(a, n, 0.0f);
}

// Maps step n of `last` to a factor: `kind` picks where the ramp rises, falls or holds around
// `span`, and `curve` then bends it. The exact ends return early, so they skip the curve and also
// avoid several zero divisors. The differences are unsigned, so n must not exceed last.
f32 vfrFadeCurve(u32 n, u32 last, u32 curve, u32 kind, u32 span) {
    f32 f = 0.0f;
    switch (kind) {
    case 0:
        return 0.0f;
    case 1:
        if (n == 0)
            return 0.0f;
        if (n == last)
            return 1.0f;
        f = ratio(n, last);
        break;
    case 2:
        if (n == 0 || n == last)
            return 0.0f;
        if (n == span)
            return 1.0f;
        // Rises to 1 at span, then falls to 0 at last: with span 20 and last 60, n = 10 gives 0.5
        // and n = 30 gives 30 / 40 = 0.75.
        f = n < span ? ratio(n, span) : ratio(last - n, last - span);
        break;
    case 3:
        if (n <= span)
            return 0.0f;
        if (n == last)
            return 1.0f;
        f = ratio(n - span, last - span);
        break;
    case 4:
        if (n >= span)
            return 1.0f;
        if (n == 0)
            return 0.0f;
        f = ratio(n, span);
        break;
    default:
        break;
    }
    switch (curve) {
    case 0:
        return f;
    case 1:
        return sineAt(f * 1024.0f, 0);
    case 2:
        return 1.0f - sineAt(f * 1024.0f, 1024);
    case 3:
        // Maps the sine range onto 0 to 1 and inverts it: a table value of 1 gives 0, and -1 gives
        // 1.
        return 1.0f - (sineAt(f * 2048.0f, 1024) + 1.0f) * 0.5f;
    default:
        return 0.0f;
    }
}

ZeVector3 vfrCameraPos(const cTrans& context) {
    const ZeMatrix& viewI = context.getBlock().mViewI;
    return {viewI.m[3][0], viewI.m[3][1], viewI.m[3][2]};
}

f32 vfrFadeAt(const ZeByteSpan& fadeBlock, const ZeVector3& eye, const ZeVector3& point,
              const ZeVector3& axis) {
    const ZeVector3 d = eye - point;
    const f32 distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The direction runs from the point to the eye. It is left unnormalised when the two nearly
    // coincide, where dividing by the distance would blow up.
    return vfrDistanceFade(fadeBlock, distance, distance >= kZeEpsilon ? d * (1.0f / distance) : d, axis);
}

// Blends from the other direction slot at t = 0 to the one DrawDirSlot selects at t = 1. The
// result is not normalised again.
ZeVector3 vfrGeneratorFadeAxis(const uEffectVFR::Generator& g, f32 t) {
    const u32 c = (g.mDrawFlags & uEffectVFR::DrawDirSlot) ? 1 : 0;
    return lerp(g.mWorldDir[c ^ 1], g.mWorldDir[c], t);
}

// Reads the axis from the particle's own rotation block: two 16-byte slots that follow its first
// 16 bytes, chosen by mState's low bit. A generator with no such block, or one that would overrun
// the particle record, gives a zero axis.
ZeVector3 vfrParticleFadeAxis(const uEffectVFR::Generator& g, const uEffectVFR::Particle& p, f32 t) {
    if (g.mRotOfs == 0 || u32(g.mRotOfs) + 48 > g.mParticleSize)
        return {};
    const u8* block = reinterpret_cast<const u8*>(&p) + g.mRotOfs;
    const u32 c = p.mState & 1;
    ZeVector3 slot[2];
    std::memcpy(&slot[0], block + 16 * (1 + (c ^ 1)), sizeof(ZeVector3));
    std::memcpy(&slot[1], block + 16 * (1 + c), sizeof(ZeVector3));
    return lerp(slot[0], slot[1], t);
}

void vfrOcclusionRecord(sPrim::Batch& batch, const ZeVector3& point, f32 value) {
    cTrans* trans = batch.getTrans();
    if (auto* record = trans ? static_cast<ZeVector4*>(trans->allocData(16, 16)) : nullptr) {
        *record = {point.x, point.y, point.z, value};
        batch.setOptionWord(1, reinterpret_cast<uintptr_t>(record));
    }
}

// An unfaded draw or an empty block leaves the members at their defaults. Otherwise the
// generator's factor is computed here once, unless flag 0x4 asks for a fade per particle.
VfrDrawFade::VfrDrawFade(bool isFaded, const ZeByteSpan& fadeBlock, const uEffectVFR::Generator& g,
                         const ZeVector3& eye, f32 t)
    : mBlock(fadeBlock), mEye(eye) {
    if (!isFaded || fadeBlock.empty())
        return;
    const u8 flags = vfrRead<u8>(fadeBlock, 0);
    mIsPerParticle = (flags & 0x4) != 0;
    mIsOcclusion = (flags & 0x2) != 0;
    mOcclusionValue = vfrRead<f32>(fadeBlock, 36);
    if (!mIsPerParticle)
        mGeneratorFade = vfrFadeAt(fadeBlock, eye, g.getPos(), vfrGeneratorFadeAxis(g, t));
}

bool VfrDrawFade::fadeColours(sPrim::Batch& batch, const uEffectVFR::Generator& g,
                              const uEffectVFR::Particle& p, const ZeVector3& pos, f32 t, u32* colours,
                              u32 count) const {
    const f32 f = drawnFactor(batch, g, p, pos, t);
    // Written as a negated test so that a NaN factor is dropped along with zero and negative ones.
    // The colours are untouched when false is returned.
    if (!(f > 0.0f))
        return false;
    for (u32 i = 0; i < count; ++i)
        colours[i] = vfrFadeAlpha(colours[i], f);
    return true;
}

// Only blocks with flag 0x2 depend on the manager's setting; for those, a manager that does not
// exist counts as a refusal.
bool vfrOcclusionAllowed(const ZeByteSpan& fadeBlock) {
    if (!(vfrRead<u8>(fadeBlock, 0) & 0x2))
        return true;
    return sEffectVFR::spInstance && sEffectVFR::spInstance->getOcclusionParticleTrans();
}

const rEffectAnim* vfrPatternData(const uEffectVFR::Generator& g) {
    return g.mpEntryRes ? zeCast<rEffectAnim>(g.mpEntryRes->mpAnim) : nullptr;
}

// A failed lookup clears rect, so it never keeps stale numbers, but callers need the return value
// to tell that from a real cell.
bool vfrPatternCell(const uEffectVFR::Generator& g, u32 set, u32 cell, s16 (&rect)[4]) {
    const rEffectAnim* anim = vfrPatternData(g);
    if (anim && anim->getCell(set, cell, rect))
        return true;
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    return false;
}

sPrim::Batch* vfrBeginBatch(cTrans* context, const uEffectVFR::Generator& g, const uEffectVFR& unit) {
    return context && sPrim::spInstance ? sPrim::spInstance->begin(context, g.mPrimKind, &unit) : nullptr;
}

VfrDrawOpening vfrOpenDraw(cTrans* context, const uEffectVFR::Generator& g, const uEffectVFR& unit,
                           bool isFaded) {
    VfrDrawOpening opening;
    opening.mFade = isFaded ? vfrFadeBlock(g.mTypeParam) : ZeByteSpan();
    // Checked before a batch is begun, so a refused draw opens none and the caller sees a null
    // mpBatch.
    if (isFaded && !vfrOcclusionAllowed(opening.mFade))
        return opening;
    opening.mpBatch = vfrBeginBatch(context, g, unit);
    if (opening.mpBatch)
        opening.mKey = vfrElementDepthKey(g, unit, *opening.mpBatch);
    return opening;
}

// Slots with no texture, and those skipped by firstOnly, are passed as null, so the call sets all
// three each time.
void vfrSetTextures(sPrim::Batch& batch, const uEffectVFR::Generator& g, bool firstOnly) {
    rTexture* textures[3] = {};
    for (u32 i = 0; g.mpEntryRes && i < (firstOnly ? 1u : 3u); ++i)
        textures[i] = g.mpEntryRes->mpTexture[i] ? zeCast<rTexture>(g.mpEntryRes->mpTexture[i]) : nullptr;
    batch.setTextures(textures[0], textures[1], textures[2]);
}
#endif
