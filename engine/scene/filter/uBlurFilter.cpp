/*
 * Softens the scene image with a chain of screen passes: a reduction into the first half-size
 * target, blur passes that swap the two targets, and a full-size draw back into the scene. The
 * constructor takes the targets from the renderer's pool and the destructor returns them. Which
 * target holds the finished blur depends on whether `mBlurCount` is odd, so the loop and the final
 * draw must keep the same numbering.
 */
#include "uBlurFilter.h"

#include "ZeProperty.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sRender.h"
#include "sShaderNames.h"

ZE_CLASS_DEFINE(uBlurFilter, uFilter, Unit)

uBlurFilter::uBlurFilter() {
    mPriority = 0x1021;
    // Without a renderer both targets stay null, and draw() then works out the half size from the
    // scene texture instead.
    if (sRender* render = sRender::spInstance) {
        const u32 w = u32(render->getBufferWidth()) / 2, h = u32(render->getBufferHeight()) / 2;
        // Two names give two separate targets, which the blur needs because a pass cannot read the
        // texture it is writing. A 1280 x 720 buffer gives two of 640 x 360.
        const char* const names[2] = {"TempTexture00", "TempTexture01"};
        for (u32 i = 0; i < 2; ++i)
            mpTarget[i] = render->getTempTexture(sClassRecord.getName(), names[i], w, h, kTargetFormat,
                                                 cTrans::Element::FlagScreenSize);
    }
}

uBlurFilter::~uBlurFilter() {
    for (cTrans::Texture*& target : mpTarget)
        releaseTarget(target);
    releaseTexture(mpMaskTexture);
}

void uBlurFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    using P = ZeProperty;
    using F = uBlurFilter;
    list.addGroup(this, "Blend");
    list.add(P("mSrcBlend", P::TypeU32, 0, this, &mSrcBlend));
    list.add(P("mDstBlend", P::TypeU32, 0, this, &mDstBlend));
    list.add(P("mBlendOp", P::TypeU32, 0, this, &mBlendOp));
    list.addGroup(this, "Blur");
    list.add(P("mType", P::TypeU32, 0, this, &mType));
    list.add(P("mBlurCount", P::TypeU32, 0, this, &mBlurCount));
    list.add(P("mBlurParam", P::TypeF32, 0, this, &mBlurParam));
    list.add(P("mColor", P::TypeVector4, 0, this, &mColor));
    list.addResource(this, "MaskTexture", zePropertyGetter<&F::getMaskResource>,
                     zePropertySetter<&F::setMaskResource>);
}

cResource* uBlurFilter::getMaskResource() const { return mpMaskTexture; }

void uBlurFilter::setMaskResource(cResource* resource) { setMaskTexture(zeCast<rTexture>(resource)); }

void uBlurFilter::setMaskTexture(rTexture* texture) {
    // The new reference is taken before the old one is dropped. Setting the texture already held
    // would otherwise risk destroying it in between.
    if (texture)
        texture->addRef();
    releaseTexture(mpMaskTexture);
    mpMaskTexture = texture;
}

void uBlurFilter::draw(cTrans* context) {
    cTrans::TextureBase* const screen = context ? context->getBlock().mpSceneTexture : nullptr;
    if (!screen || !context->getBlock().mpSceneDepth)
        return;
    cTrans& trans = *context;
    // A copy rather than a reference, so changes to the block during the passes cannot alter the
    // rectangle the final draw uses.
    const cTrans::Rect viewport = trans.getBlock().mViewportRect;
    const s32 sw = s32(screen->getWidth()), sh = s32(screen->getHeight());
    // The half-size targets' size; without them nothing is read or written but the passes still run.
    const s32 w = mpTarget[0] ? s32(mpTarget[0]->getWidth()) : sw / 2;
    const s32 h = mpTarget[0] ? s32(mpTarget[0]->getHeight()) : sh / 2;
    const cTrans::Rect half = {0, 0, w, h};
    setSortKey(trans, 0);
    trans.beginEvent("BlurFilter", kWhite);

    trans.setRenderTarget(mpTarget[0], nullptr, 0, 0, 0, -1, -1);
    trans.setTechnique(tCvFilterToneMap, 0);
    trans.setPass(17);
    bindPair(trans, 0, screen);
    setSampleOffsets2x2(trans, u32(w), u32(h));
    drawScreenPass(trans, half, viewport, sw, sh, kScreenRaster, kBlendOff, kWhite, 0.0f, 0.0f, 1.0f, 1.0f);

    // The mask weighs the blur passes and the final draw alike.
    if (mType == 2 && mpMaskTexture && mpMaskTexture->getTexture())
        trans.setTexture(LinearSampler1, mpMaskTexture->getTexture());
    // Even passes read target 0 and write target 1, odd passes go the other way. The reduction
    // above therefore has to land in target 0.
    for (u32 i = 0; i < mBlurCount; ++i) {
        cTrans::Texture* const target = mpTarget[i % 2 == 0 ? 1 : 0];
        cTrans::Texture* const source = mpTarget[i % 2 == 0 ? 0 : 1];
        trans.setRenderTarget(target, nullptr, 0, 0, 0, -1, -1);
        bindPair(trans, 0, source);
        if (mType != 1 && mType != 2)
            continue;
        trans.setTechnique(tCvFilterDOF, 0);
        trans.setPass(mType);
        setGaussianWeights13(trans, u32(w), u32(h), mBlurParam);
        drawScreenPass(trans, half, half, w, h, kScreenRaster, kBlendOff, kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
    }

    trans.setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
    trans.setTechnique(tCvFilterBlur, 0);
    trans.setPass(mType);
    // Operation 0 ignores both blend factors, and the blurred image replaces what the viewport
    // held.
    const u32 blend =
        mBlendOp == 0 ? kBlendOff : blendWordFromProperties(mSrcBlend, mDstBlend, mBlendOp, kAlphaMax);
    // Picks the target written last: a count of 3 ends in target 1, a count of 2 in target 0, and
    // a count of 0 takes the plain reduction from target 0.
    bindPair(trans, 0, mpTarget[mBlurCount % 2 == 1 ? 1 : 0]);
    trans.setVector(gCvNoiseColor, mColor);
    // The weights are set again for the screen's full size, replacing the half-size ones the loop
    // left.
    setGaussianWeights13(trans, u32(sw), u32(sh), mBlurParam);
    drawScreenPass(trans, viewport, viewport, sw, sh, kScreenRaster, blend, kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
    trans.endEvent();
}
