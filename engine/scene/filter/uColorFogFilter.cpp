/*
 * Draws a fog colour over the scene in one viewport pass, with the shader pass and its constants
 * picked by `mType`. The type holds two choices: its remainder by four says how depth becomes fog,
 * and the upper four types add the height range. The published fields are read afresh on each
 * draw, so a change shows the next time draw() runs.
 */
#include "uColorFogFilter.h"

#include "ZeProperty.h"
#include "cTransTexture.h"
#include "sShaderNames.h"
#include "uVolumeNoiseFilter.h"

ZE_CLASS_DEFINE(uColorFogFilter, uFilter, Unit)

uColorFogFilter::uColorFogFilter() { mPriority = 8; }

void uColorFogFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Blend");
    list.add(P("mSrcBlend", P::TypeU32, 0, this, &mSrcBlend));
    list.add(P("mDstBlend", P::TypeU32, 0, this, &mDstBlend));
    list.add(P("mBlendOp", P::TypeU32, 0, this, &mBlendOp));
    list.addGroup(this, "Fog");
    list.add(P("mType", P::TypeU32, 0, this, &mType));
    list.add(P("mColor", P::TypeVector4, 0, this, &mColor));
    list.addGroup(this, "Depth (Linear and Ease)");
    list.add(P("mDepthStart", P::TypeF32, 0, this, &mDepthStart));
    list.add(P("mDepthEnd", P::TypeF32, 0, this, &mDepthEnd));
    list.addGroup(this, "Ease");
    list.add(P("mEaseCurve", P::TypeEaseCurve, 0, this, &mEaseCurve));
    list.addGroup(this, "Exp/Exp2");
    list.add(P("mDensity", P::TypeF32, 0, this, &mDensity));
    list.addGroup(this, "Height");
    list.add(P("mHeightStart", P::TypeF32, 0, this, &mHeightStart));
    list.add(P("mHeightEnd", P::TypeF32, 0, this, &mHeightEnd));
}

// Blends the fog colour over the scene with the blend the properties give. Types repeat in fours: the
// first two take the depth range (the second eased by `mEaseCurve`), the others `mDensity`.
void uColorFogFilter::draw(cTrans* context) {
    cTrans::TextureBase* const screen = context ? context->getBlock().mpSceneTexture : nullptr;
    cTrans::TextureBase* const depth = context ? context->getBlock().mpSceneDepth : nullptr;
    // Turning away types of 8 and above keeps the pass number chosen below within 7 to 14.
    if (!screen || !depth || mType >= kTypeNum)
        return;
    cTrans& trans = *context;
    setSortKey(trans, 0);
    trans.beginEvent("FogFilter", kWhite);
    trans.setRenderTarget(screen, screen, 0, 0, 0, -1, -1);
    trans.setTechnique(tCvFilterVolumeNoise, 0);
    trans.setPass(mType + 7);
    const u32 blend = blendWordFromProperties(mSrcBlend, mDstBlend, mBlendOp, uVolumeNoiseFilter::kAlphaMax);
    trans.copyMatrix(gCvViewI, trans.getBlock().mViewI);
    trans.setVector(gCvEyePos, eyeOf(trans));
    bindPair(trans, 0, screen);
    bindPair(trans, 1, depth);
    trans.setVector(gCvNoiseColor, mColor);
    // Type 5 gives 5 % 4 = 1, so it takes the same depth range and ease curve as type 1; its pass,
    // 12, is what adds the height.
    const u32 kind = mType % 4;
    // The density and the depth range's factor share one slot of the vector sent below, so a type
    // can use one or the other, not both.
    f32 factor = mDensity;
    if (kind < 2)
        factor = inverseRange(mDepthStart, mDepthEnd);
    if (kind == 1)
        trans.setVector(gCvEase, {mEaseCurve.p1, mEaseCurve.p2, 0.0f, 0.0f});
    // The vector is filled for every type, including height terms for types 0 to 3; the pass
    // decides which parts count.
    trans.setVector(gCvDepthHeightFactor,
                    {mDepthStart, factor, mHeightStart, inverseRange(mHeightStart, mHeightEnd)});
    drawViewport(trans, screen, blend);
    trans.endEvent();
}
