/*
 * Lays the stored picture of the last draw over the scene, then stores the blended scene for the
 * next draw. The order matters: the blend has to be finished and resolved before the screen is
 * copied, or the trail would not build up from frame to frame. The target belongs to the filter
 * from constructor to destructor, since its content must outlive the frame.
 */
#include "uFeedbackBlurFilter.h"

#include "ZeProperty.h"
#include "cTransTexture.h"
#include "sRender.h"
#include "sShaderNames.h"

ZE_CLASS_DEFINE(uFeedbackBlurFilter, uFilter, Unit)

uFeedbackBlurFilter::uFeedbackBlurFilter() {
    mPriority = 4112;
    mpTempTexture = makeScreenTarget();
}

uFeedbackBlurFilter::~uFeedbackBlurFilter() { releaseTarget(mpTempTexture); }

void uFeedbackBlurFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Feedback Blur");
    list.add(P("mBlurStart", P::TypeF32, 0, this, &mBlurStart));
    list.add(P("mBlurWidth", P::TypeF32, 0, this, &mBlurWidth));
    list.add(P("mCenter", P::TypeVector4, 0, this, &mCenter));
    list.add(P("mAlpha", P::TypeF32, 0, this, &mAlpha));
    list.add(P("mReset", P::TypeBool, 0, this, &mReset));
    list.add(P("mpTempTexture", P::TypeClassRef, 0, this, &mpTempTexture));
}

void uFeedbackBlurFilter::draw(cTrans* context) {
    cTrans::TextureBase* const screen = context ? context->getBlock().mpSceneTexture : nullptr;
    if (!screen)
        return;
    cTrans& trans = *context;
    const u32 frame = sRender::spInstance ? sRender::spInstance->getFrameCounter() : 0;
    setSortKey(trans, 0);
    trans.beginEvent("FeedbackBlurFilter", kWhite);
    trans.setRenderTarget(screen, nullptr, cTrans::TargetMainColour, 0, 0, -1, -1);
    trans.setTechnique(tCvFilterFeedbackBlur, 0);
    trans.setFloat(gCvAlpha, mReset ? 0.0f : mAlpha);
    // A reset lasts for one draw, even if the blend below is skipped; that draw still stores a
    // picture without a trail. As the flag starts out true, a target that was never filled gets
    // opacity 0.
    mReset = false;
    trans.setVector(gCvScreenCenter, mCenter);
    trans.setFloat(gCvBlurStart, mBlurStart + mBlurWidth);
    bindPair(trans, 0, screen);
    bindPair(trans, 1, mpTempTexture);
    // A stale picture never comes back: the trail goes on only across consecutive frames.
    if (mpTempTexture && mLastFrame + 1 == frame)
        drawViewport(trans, mpTempTexture, kBlendOff);
    resolveViewport(trans, screen);
    copyViewport(trans, screen, mpTempTexture);
    trans.setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
    // With 41 stored here, a draw in frame 42 blends, but one in frame 43, or a second one in
    // frame 41, only stores its picture.
    mLastFrame = frame;
    trans.endEvent();
}
