/*
 * Draws one primitive of the generator's model per live particle through the primitive system. The
 * batch is opened and the lighting prepared once per generator, then the loop builds each
 * particle's matrix, colour, intensity and texture scroll and hands them to the model draw. One
 * template serves the four entry points, with blending and view fade chosen at compile time.
 */
#include "VfrModelDraw.h"

#if ZE_DX10
#include "EffectKeyTrack.h"
#include "EffectPrim.h"
#include "VfrDrawFrame.h"
#include "rModel.h"

namespace {

using U = uEffectVFR;

constexpr u32 kAxisWord = 224;  // bits 8-11 the axis mode
constexpr u32 kScrollByte = 236;

/// The 8.8 intensity as the model draw's colour scale byte: trunc(intensity x 256), saturated.
u8 intensityByte(f32 intensity) {
    // 0.5 gives 128, while 1.0 gives 256 and is held at 255; negative intensities give 0.
    const s32 v = sPrim::Batch::truncSaturate(intensity * 256.0f);
    return v <= 0 ? 0 : v >= 255 ? 255 : u8(v);
}

template <bool Lerp, bool Faded>
void drawVfrModels(U& unit, cTrans* context, U::Generator& g) {
    const ZeByteSpan& block = g.mTypeParam;
    const ZeByteSpan fade = Faded ? vfrFadeBlock(block) : ZeByteSpan();
    const rModel* model =
        g.mpEntryRes && g.mpEntryRes->mpAnim ? zeCast<rModel>(g.mpEntryRes->mpAnim) : nullptr;
    sPrim* prim = sPrim::spInstance;
    // Checked before the batch is opened, so a generator that can't draw leaves the context's
    // batch alone.
    if (!model || !prim || (Faded && !vfrOcclusionAllowed(fade)))
        return;
    sPrim::Batch* opened = vfrBeginBatch(context, g, unit);
    if (!opened)
        return;
    sPrim::Batch& batch = *opened;
    // Only for the option record: the model draw keys itself.
    vfrElementDepthKey(g, unit, batch);
    // The generator's place with the bounding radius of its common block.
    const ZeVector3 centre = g.getPos();
    prim->prepareLit(ZeVector4(centre.x, centre.y, centre.z, vfrRead<f32>(g.mCommon, 0xc8)), &batch, model,
                     vfrRead<u32>(block, 8));
    const u32 axis = (vfrRead<u32>(block, kAxisWord) >> 8) & 15;
    // A copy of the inverse view, because vfrAxisBasis overwrites its rotation rows. The
    // translation row is kept and supplies the eye position below.
    ZeMatrix basis = context->getBlock().mViewI;
    vfrAxisBasis(axis, basis);
    const ZeVector3 eye(basis.m[3][0], basis.m[3][1], basis.m[3][2]);
    const bool scrolls = (vfrRead<u8>(block, kScrollByte) & 0x10) != 0;
    const f32 t = Lerp ? unit.getTimeInterpolationRate() : 0.0f;
    const u8 byte = vfrRead<u8>(block, 3);
    const u32 primitiveNum = model->getPrimitiveNum();
    // Built once ahead of the loop, so a fade shared by the whole generator is not worked out
    // again per particle.
    const VfrDrawFade fading(Faded, fade, g, eye, t);
    for (U::Particle* q = g.mpActiveHead; q; q = q->mpNext) {
        const auto& p = static_cast<const U::ModelParticle&>(*q);
        const u32 c = p.mState & 1, s = c ^ 1;
        // The low 28 bits are the primitive index: 0x10000003 selects primitive 3. An index
        // outside the model skips the particle.
        const u32 primitive = p.mFrameWord & 0x0FFFFFFF;
        if (primitive >= primitiveNum)
            continue;
        // Axis 0 keeps the particle's own orientation and needs no camera basis. The other modes
        // place it in the basis built above.
        const ZeMatrix m = axis != 0 ? (Lerp ? vfrParticleMatrixInLerp(p, p.mOrient, basis, t)
                                             : vfrParticleMatrixIn(p, p.mOrient, basis))
                                     : vfrParticleMatrixLerp(p, p.mOrient, t);
        u32 colour = Lerp ? effectLerpColorKeepAlpha(p.mColor[s], p.mColor[c], t) : p.mColor[s];
        if constexpr (Faded) {
            // The fade is measured at the matrix's translation, the place where the model is
            // drawn.
            const ZeVector3 pos(m.m[3][0], m.m[3][1], m.m[3][2]);
            if (!fading.fadeColours(batch, g, p, pos, t, &colour, 1))
                continue;
        }
        // Without scrolling every particle takes the offset the simulation starts them with.
        f32 scroll[2] = {0.0f, 0.0f};
        // Takes the whole frame word, including the upper bits masked off for the index.
        if (scrolls)
            vfrParticleUVScroll(p.mFrameWord, p.mScrollU, p.mScrollV, p.mState, t, scroll[0], scroll[1]);
        prim->drawModel(m, &batch, primitive, vfrVertexColour(colour),
                        intensityByte(effectLerp(p.mDrawIntensity[s], p.mDrawIntensity[c], t)), p.mKey[0],
                        byte, scroll);
    }
}

}  // namespace

void vfrDrawModels(U& unit, cTrans* context, U::Generator& g, u8*) {
    drawVfrModels<false, false>(unit, context, g);
}
void vfrDrawModelsLerp(U& unit, cTrans* context, U::Generator& g, u8*) {
    drawVfrModels<true, false>(unit, context, g);
}
void vfrDrawFadedModels(U& unit, cTrans* context, U::Generator& g, u8*) {
    drawVfrModels<false, true>(unit, context, g);
}
void vfrDrawFadedModelsLerp(U& unit, cTrans* context, U::Generator& g, u8*) {
    drawVfrModels<true, true>(unit, context, g);
}
#endif
