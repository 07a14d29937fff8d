/*
 * Draws each live particle of an element as one primitive of the model in its set entry. Both
 * entry points share one routine, which opens a batch, prepares the lights against the element's
 * sphere, then walks the active list and gives each particle a matrix, a colour and a wave scale.
 * A particle holds two states; the plain draw shows the one mCur does not select, and the
 * interpolated draw moves from that one toward the selected one.
 */
#include "EffectModelDraw.h"

#include "EffectDirection.h"
#include "EffectModelParticle.h"
#include "EffectPrim.h"
#include "ElementParam.h"
#include "SetDataRefs.h"
#include "rModel.h"
#include "sPrim.h"

#include <cmath>

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using ElementParam::read;
namespace MP = EffectModelParticle;

/// trunc(wave x 256) as the draw's colour scale, saturated to its byte.
u8 colourScale(f32 wave) {
    const f32 v = std::trunc(wave * 256.0f);
    // The negated test sends NaN to 0 along with negative values. A wave of 0.5 gives 128; 1.0
    // gives 256 and is held at 255.
    return !(v > 0.0f) ? 0 : v >= 255.0f ? 255 : u8(v);
}

void drawModels(uEffectEdit& unit, cTrans* context, Element& element, bool interpolate) {
    sPrim* prim = sPrim::spInstance;
    const rModel* model = element.mpSetEntry ? zeCast<rModel>(element.mpSetEntry->mpAnim) : nullptr;
    if (!prim || !context || !model || model->getPrimitiveNum() == 0 || !element.mpParam)
        return;
    const u8* block = element.mpParam;
    sPrim::Batch* batch = prim->begin(context, element.mDrawKind, &unit);
    // The lights reaching the element's sphere, once for all its particles.
    const ZeVector4 sphere(element.mWorldMat.m[3][0], element.mWorldMat.m[3][1], element.mWorldMat.m[3][2],
                           read<f32>(block, ElementParam::kRadius));
    prim->prepareLit(sphere, batch, model, read<u16>(block, ElementParam::kLightMask));
    const bool turned = (read<u32>(block, ElementParam::kDrawFlag) & MP::kTurnKeyFlag) != 0;
    const ZeMatrix& viewI = context->getBlock().mViewI;
    const ZeVector3 eye(viewI.m[3][0], viewI.m[3][1], viewI.m[3][2]);
    const u32 axis = block[MP::kAttitude + 14];
    const u32 drawByte = block[ElementParam::kPrimitiveByte];
    const f32 t = unit.getTimeInterpolationRate();
    const f32 noScroll[2] = {0.0f, 0.0f};
    for (Particle* particle = element.mpActiveTop; particle; particle = particle->mpNext) {
        // A hint only: the next particle starts loading while this one is worked on, and the
        // result does not depend on it.
        if (particle->mpNext)
            __builtin_prefetch(particle->mpNext);
        const MP::Part& p = MP::part(*particle);
        // The low bit of mCur picks the target state c and the other is the start s: mCur 3 gives
        // c = 1, s = 0.
        const u32 c = particle->mCur & 1, s = c ^ 1;
        ZeMatrix w;
        u32 colour;
        f32 wave;
        if (interpolate) {
            w = effectParticleMatrixLerp(*particle, t);
            colour = effectLerpColorKeepAlpha(p.mColor[s], p.mColor[c], t);
            wave = p.mWave[s] + (p.mWave[c] - p.mWave[s]) * t;
        } else {
            // Rate 0 holds the matrix at the start of the step, matching the colour and wave taken
            // from s.
            w = effectParticleMatrixLerp(*particle, 0.0f);
            colour = p.mColor[s];
            wave = p.mWave[s];
        }
        if (turned) {
            // Only the rotation rows turn toward the eye; the model stays at the particle.
            const ZeVector3 pos(w.m[3][0], w.m[3][1], w.m[3][2]);
            ZeVector3 v = pos - eye;
            const f32 d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            // With the eye at the particle there is no direction to normalise, and dividing by the
            // length would give infinities or NaN.
            if (d >= 1.1920929e-07f)
                v = v * (1.0f / d);
            // The product transforms row 3 as well, so the position saved above has to be written
            // back after it.
            w = w * effectAlignMatrix(axis, v);
            w.setRow(3, pos, 1.0f);
        }
        prim->drawModel(w, batch, p.mPrimitive, colour, colourScale(wave), p.mKey[0], drawByte, noScroll);
    }
}

}  // namespace

void drawModelParticle(uEffectEdit& unit, cTrans* context, Element& element, u8*) {
    drawModels(unit, context, element, false);
}

void drawModelParticleLerp(uEffectEdit& unit, cTrans* context, Element& element, u8*) {
    drawModels(unit, context, element, true);
}
