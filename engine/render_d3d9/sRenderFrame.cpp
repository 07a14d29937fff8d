// The frame build on the main thread, with the quality control after it, and the screen texture's copy into
// the back buffer.
#include "cTransTexture.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"

void sRender::move() {
    if (mResetRequest)
        return;
    buildFrame();
    controlQuality();
}

void sRender::drawScreen(cTrans& trans) {
    if (!mpScreenTexture)
        return;
    const cPresentRect& p = mPresentRect;
    const bool whole = p.right - p.left == mScreenSize.w && p.bottom - p.top == mScreenSize.h;
    trans.setTechnique(tCvBackBufferCopy, whole ? 0 : 2);
    // The copy's software gamma: the curves while windowed; in full screen the device ramp has them.
    static constexpr ZeEaseCurve kStraight = {0.33333f, 0.66666f};
    const ZeEaseCurve* curves = mGammaCurve;
    const ZeEaseCurve straight[3] = {kStraight, kStraight, kStraight};
    if (mFullScreen)
        curves = straight;
    trans.setVector(gCvGammaFactor0, {curves[0].p1, curves[0].p2, curves[1].p1, curves[1].p2});
    trans.setVector(gCvGammaFactor1, {curves[2].p1, curves[2].p2, 0.0f, 1.0f});
    trans.setTexture(CvBaseSampler, mpScreenTexture);
    trans.setTexture(CvBaseMipSampler, mpScreenTexture);
    trans.getBlock().mBlend = kDefaultBlend;
    const f32 w = f32(mpScreenTexture->getWidth()), h = f32(mpScreenTexture->getHeight());
    drawTexturedRect({0, 0, s32(w), s32(h)}, {p.left, p.top, p.right, p.bottom}, trans, w, h, 0xFFFFFFFF,
                     cTrans::kCopyDrawState);
}
