/*
 * Keeps a still copy of the scene and fades it over later frames, using one target that is written
 * in capture mode and read in fade mode. `mCapture` switches between the two, and draw() resets it
 * itself.
 */
#include "uCrossFadeFilter.h"

#include "ZeProperty.h"
#include "cTransTexture.h"
#include "sShaderNames.h"

ZE_CLASS_DEFINE(uCrossFadeFilter, uFilter, Unit)

uCrossFadeFilter::uCrossFadeFilter() { mpTexture = makeScreenTarget(); }

uCrossFadeFilter::~uCrossFadeFilter() { releaseTarget(mpTexture); }

void uCrossFadeFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mCapture", P::TypeBool, 0, this, &mCapture));
    list.add(P("mBlend", P::TypeF32, 0, this, &mBlend));
    list.add(P("mpTexture", P::TypeClassRef, 0, this, &mpTexture));
}

void uCrossFadeFilter::draw(cTrans* context) {
    cTrans::TextureBase* const screen = context ? context->getBlock().mpSceneTexture : nullptr;
    // Other pass kinds must leave before the flag is looked at, or one of them would use up the
    // capture.
    if (!screen || !mpTexture || context->getBlock().getPassKind() != cTrans::Block::PassMain)
        return;
    cTrans& trans = *context;
    setSortKey(trans, 0);
    u32 blend = kBlendOff;
    if (mCapture) {
        // One request gives one capture; setting the flag again replaces the still picture on the
        // next draw.
        mCapture = false;
        trans.setRenderTarget(mpTexture, nullptr, 0, 0, 0, -1, -1);
        trans.setVector(gCvTextureColor, {1.0f, 1.0f, 1.0f, 1.0f});
        trans.setTechnique(tCvFilterStandard, 0);
        bindPair(trans, 0, screen);
    } else {
        trans.setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
        trans.setTechnique(tCvFilterImagePlane, 0);
        // The opacity travels in alpha: 0.25 shows a quarter of the still picture over three
        // quarters of the live one.
        trans.setVector(gCvTextureColor, {1.0f, 1.0f, 1.0f, mBlend});
        bindPair(trans, 0, mpTexture);
        blend = kFadeBlend;
    }
    drawViewport(trans, mpTexture, blend);
}
