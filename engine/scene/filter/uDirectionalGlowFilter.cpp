/*
 * Smears the bright parts of the scene along rays that meet where a distant light stands on
 * screen. A draw first copies the viewport into a pooled target, then makes the screen the render
 * target again and reads from the copy, so the glow pass does not sample the picture it is
 * writing. The constructor takes the target and the destructor gives it back.
 */
#include "uDirectionalGlowFilter.h"

#include "ZeMatrix.h"
#include "ZeProperty.h"
#include "cTransTexture.h"
#include "sShaderNames.h"

ZE_CLASS_DEFINE(uDirectionalGlowFilter, uFilter, Unit)

uDirectionalGlowFilter::uDirectionalGlowFilter() { mpTempTexture = takeSceneCopy(sClassRecord.getName()); }

uDirectionalGlowFilter::~uDirectionalGlowFilter() { releaseTarget(mpTempTexture); }

void uDirectionalGlowFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Directional glow");
    list.add(P("mLength", P::TypeF32, 0, this, &mLength));
    list.add(P("mPos", P::TypeVector4, 0, this, &mPos));
    list.add(P("mDirection", P::TypeVector4, 0, this, &mDirection));
    list.add(P("mAlpha", P::TypeF32, 0, this, &mAlpha));
    list.add(P("mGlowThreshold", P::TypeF32, 0, this, &mGlowThreshold));
    list.add(P("mGlowOffset", P::TypeF32, 0, this, &mGlowOffset));
    list.add(P("mColor", P::TypeVector4, 0, this, &mColor));
}

void uDirectionalGlowFilter::draw(cTrans* context) {
    cTrans::TextureBase* const screen = context ? context->getBlock().mpSceneTexture : nullptr;
    // The glow is drawn at the copy's size: without it there is nothing to draw from.
    if (!screen || !mpTempTexture)
        return;
    cTrans& trans = *context;
    setSortKey(trans, 0);
    copyViewport(trans, screen, mpTempTexture);
    trans.setVector(gCvScaleColor, mColor);
    trans.setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
    trans.setTechnique(tCvFilterRadialBlur, 0);
    trans.setPass(1);
    const cTrans::Block& block = trans.getBlock();
    const ZeVector3 d = normalize(block.mViewI.row(3) - ZeVector3(mPos.x, mPos.y, mPos.z));
    mDirection = {d.x, d.y, d.z, 0.0f};
    const ZeVector3 v = normalize(transformVector(d, block.mView));
    trans.setFloat(gCvBrightPassOffset, mGlowOffset);
    trans.setFloat(gCvBrightPassThreshold, mGlowThreshold);
    trans.setFloat(gCvAlpha, mAlpha);
    trans.setFloat(gCvBlurStart, 1.0f);
    trans.setFloat(gCvBlurWidth, -(mLength * v.z));
    // `v` points from the light to the camera, so the light lies along -v: x changes sign, while y
    // keeps its sign because texture rows run downwards. No projection is applied, which holds the
    // centre within 0..1: v = (0.6, 0, 0.8) gives (0.2, 0.5) and, with `mLength` 1, a blur width
    // of -0.8.
    trans.setVector(gCvScreenCenter, {0.5f - 0.5f * v.x, 0.5f + 0.5f * v.y, v.z, 0.0f});
    trans.setVector(gCvPosition, mPos);
    bindPair(trans, 0, mpTempTexture);
    drawViewport(trans, mpTempTexture, kBlendOff);
}
