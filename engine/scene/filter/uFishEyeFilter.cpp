/*
 * Bends the view's image in two steps: draw copies the screen texture into a pooled scene copy,
 * then samples that copy while writing the screen texture. The constructor takes the copy and the
 * destructor gives it back.
 */
#include "uFishEyeFilter.h"

#include "ZeProperty.h"
#include "cTransTexture.h"
#include "sShaderNames.h"

ZE_CLASS_DEFINE(uFishEyeFilter, uFilter, Unit)

uFishEyeFilter::uFishEyeFilter() {
    mPriority = 0x1040;
    mpTempTexture = takeSceneCopy(sClassRecord.getName());
}

uFishEyeFilter::~uFishEyeFilter() { releaseTarget(mpTempTexture); }

void uFishEyeFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "FishEye");
    list.add(P("mCurvature", P::TypeF32, 0, this, &mCurvature));
}

void uFishEyeFilter::draw(cTrans* context) {
    cTrans::TextureBase* const screen = context ? context->getBlock().mpSceneTexture : nullptr;
    if (!screen || !context->getBlock().mpSceneDepth)
        return;
    setSortKey(*context, 0);
    copyViewport(*context, screen, mpTempTexture);
    // copyViewport leaves the copy bound as the target, so the screen texture has to be bound
    // again before the copy can be sampled.
    context->setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
    context->setTechnique(tCvFilterVolumeNoise, 0);
    context->setPass(6);
    context->setFloat(gCvNoiseScale, mCurvature);
    bindPair(*context, 0, mpTempTexture);
    drawViewport(*context, screen, kBlendOff);
}
