#pragma once
// What the per-type draws of the variable-frame-rate effects share: the sort keys, the camera-aligned
// re-basing of an orientation, the fade curve along a strip, the fade by camera distance and view angle,
// and the generator's resource lookups.
#if ZE_DX10
#include "sGpuParticle.h"
#include "sPrim.h"
#include "uEffectVFR.h"

class rEffectAnim;

/// The key of the primitives of a generator. A non-zero `option` carves the light record {point, option}
/// from the command memory into the batch's first option word and skips the per-primitive key (-1 of draw
/// flag 0x1); batch key 5 gives 4,095, flag 0x2 the fixed key, else the depth of `point` (of the unit's
/// position with flag 0x100), negative behind the sort plane unless flag 0x40 makes it 0.
s32 vfrSortKey(sPrim::Batch& batch, const ZeVector3& point, u32 option, const uEffectVFR& unit, u32 drawFlags,
               u32 fixedKey);
/// `vfrSortKey` of the generator's position with its parameter block's option, flags and fixed key.
s32 vfrElementDepthKey(const uEffectVFR::Generator& g, const uEffectVFR& unit, sPrim::Batch& batch);
/// The key of a GPU particle submission: 4,095 in mode 5, the fixed key with flag 0x2, else the depth in the
/// record's sort plane, at most 4,094 and 0 for a negative depth with flag 0x40.
s32 vfrGpuDepthKey(const sGpuParticle::Batch& record, const uEffectVFR::Generator& g, const uEffectVFR& unit);
/// Rebuilds the rotation rows about one world axis: mode 2 +X (reference row 1), 3 +Y (row 2), 4 +Z (row 0);
/// other modes leave the rows as they are.
void vfrAxisBasis(u32 mode, ZeMatrix& rows);
/// The fade factor at step `n` of `last` by fade kind (0 none, 1 rise, 2 rise then fall about `span`,
/// 3 delayed rise, 4 early rise) shaped by curve 0-3 through the sine table.
f32 vfrFadeCurve(u32 n, u32 last, u32 curve, u32 kind, u32 span);

/// The camera position of the context's current render state.
ZeVector3 vfrCameraPos(const cTrans& context);
/// The fade of a point for the camera at `eye`: the distance of the point and the direction to the camera
/// (unit length unless shorter than 2^-23) against `axis`.
f32 vfrFadeAt(const ZeByteSpan& fadeBlock, const ZeVector3& eye, const ZeVector3& point,
              const ZeVector3& axis);
/// The generator's fade axis of the previous slot, or blended towards the current one by `t`.
ZeVector3 vfrGeneratorFadeAxis(const uEffectVFR::Generator& g, f32 t);
/// A particle's fade axis (its rotation block's world slots) of the previous slot, or blended by `t`; zero
/// without a rotation block.
ZeVector3 vfrParticleFadeAxis(const uEffectVFR::Generator& g, const uEffectVFR::Particle& p, f32 t);
/// Carves the occlusion record {point, value} into the batch's second option word.
void vfrOcclusionRecord(sPrim::Batch& batch, const ZeVector3& point, f32 value);
/// The view fade of one generator's draw: one factor for the generator, or one per particle when the fade
/// block's flag 0x4 asks for it; flag 0x2 records an occlusion probe for each particle drawn. A draw that
/// does not fade (`isFaded` false) gets 1.0 for every particle.
class VfrDrawFade {
public:
    VfrDrawFade(bool isFaded, const ZeByteSpan& fadeBlock, const uEffectVFR::Generator& g,
                const ZeVector3& eye, f32 t);
    /// The factor of particle `p` at `pos`; 0 or less: the particle is not drawn.
    f32 factor(const uEffectVFR::Generator& g, const uEffectVFR::Particle& p, const ZeVector3& pos,
               f32 t) const {
        return mIsPerParticle ? vfrFadeAt(mBlock, mEye, pos, vfrParticleFadeAxis(g, p, t)) : mGeneratorFade;
    }
    /// The occlusion probe of a particle drawn at `pos`, when the block asks for one.
    void record(sPrim::Batch& batch, const ZeVector3& pos) const {
        if (mIsOcclusion)
            vfrOcclusionRecord(batch, pos, mOcclusionValue);
    }
    /// `factor`, with the occlusion probe (`record`) of a particle that draws.
    f32 drawnFactor(sPrim::Batch& batch, const uEffectVFR::Generator& g, const uEffectVFR::Particle& p,
                    const ZeVector3& pos, f32 t) const {
        const f32 f = factor(g, p, pos, t);
        if (f > 0.0f)
            record(batch, pos);
        return f;
    }
    /// The alpha of the `count` colours scaled by `drawnFactor`; false when the particle is not drawn.
    bool fadeColours(sPrim::Batch& batch, const uEffectVFR::Generator& g, const uEffectVFR::Particle& p,
                     const ZeVector3& pos, f32 t, u32* colours, u32 count) const;

private:
    ZeByteSpan mBlock;
    ZeVector3 mEye;
    f32 mGeneratorFade = 1.0f;
    f32 mOcclusionValue = 0.0f;
    bool mIsPerParticle = false;
    bool mIsOcclusion = false;
};
/// Whether a faded type draws at all: false when its fade block asks for occlusion records while the effect
/// system's "mOcclusionParticleTrans" is off.
bool vfrOcclusionAllowed(const ZeByteSpan& fadeBlock);
/// `v` scaled to length 1 from a length of 2^-23 on; `v` itself below.
inline ZeVector3 vfrNormalisedIfLong(const ZeVector3& v) {
    const f32 len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len >= kZeEpsilon ? v * (1.0f / len) : v;
}
/// The alpha byte scaled by `fade`, truncated.
inline u32 vfrFadeAlpha(u32 colour, f32 fade) {
    return (colour & 0x00FFFFFF) | u32(u8(s32(f32(colour >> 24) * fade))) << 24;
}
/// A particle colour (bytes red, green, blue, alpha) as the batch's adders take it (ARGB, which they store as
/// bytes red, green, blue, alpha).
inline u32 vfrVertexColour(u32 rgba) {
    return (rgba & 0xFF00FF00) | (rgba >> 16 & 0xFF) | (rgba & 0xFF) << 16;
}

/// The generator's pattern data; null without one.
const rEffectAnim* vfrPatternData(const uEffectVFR::Generator& g);
/// Cell `cell` of pattern set `set` of the generator's pattern data; false (and a zero rectangle) outside it.
bool vfrPatternCell(const uEffectVFR::Generator& g, u32 set, u32 cell, s16 (&rect)[4]);
/// Opens the context's batch for the generator's primitive mode; null without a primitive system or context.
sPrim::Batch* vfrBeginBatch(cTrans* context, const uEffectVFR::Generator& g, const uEffectVFR& unit);
/// The opening of a particle type's draw: the batch of the generator's primitive mode (null when a faded
/// type may not draw (`vfrOcclusionAllowed`) or no batch opens), the fade block of the type block (empty
/// unless faded) and the batch's depth key.
struct VfrDrawOpening {
    sPrim::Batch* mpBatch = nullptr;
    ZeByteSpan mFade;
    s32 mKey = 0;
};
VfrDrawOpening vfrOpenDraw(cTrans* context, const uEffectVFR::Generator& g, const uEffectVFR& unit,
                           bool isFaded);
/// The batch's texture set from the resource record's three textures (only the first with `firstOnly`).
void vfrSetTextures(sPrim::Batch& batch, const uEffectVFR::Generator& g, bool firstOnly = false);
#endif
