// The frame build on the main thread: the contexts take their shares of the frame half, the viewports and
// units record into them, the screen level ends on the back buffer, and the sorted lists are merged.
#include "cTransBuffer.h"
#include "cTransTexture.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "sToolBase.h"

namespace {

constexpr u32 kScreenPhase = 7;
constexpr u32 kEndLayer = 11;
constexpr u32 kStoreOrder = 0xFFFF7;
constexpr u32 kBackBufferOrder = 0xFFFFD;

}  // namespace

void sRender::move() {
    if (mResetRequest)
        return;
    const u32 parity = mFrameParity;
    cTrans* contexts[kTransNum] = {};
    const u32 n = beginRecording(parity, contexts);

    drawViewports(contexts, n);

    for (u32 i = 0; i < n; ++i)
        mTrans[i].resetScene(kScreenPhase, 0);
    cTrans& screen = mTrans[0];
    screen.setKeyPass(kEndLayer);
    screen.setKeyOrder(kStoreOrder);
    if (mStoreFrameRequest) {
        mStoreFrameRequest = 0;
        storeFrame(screen);
    }
    if (mpScreenTexture)
        screen.setRenderTarget(mpScreenTexture, nullptr, 0, 0, 0, -1, -1);
    if (auto* hooks = dynamic_cast<sTool*>(sToolBase::spInstance))
        hooks->drawScreen(&screen);
    screen.setKeyPass(kEndLayer);
    screen.setKeyOrder(kBackBufferOrder);
    screen.addRawTarget(mpBackBufferSurface);
    drawScreen(screen);
    clearPresentBorders(screen);

    endRecording(parity, contexts, n);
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

void sRender::clearPresentBorders(cTrans& trans) {
    const s32 width = mBackBufferSize.w, height = mBackBufferSize.h;
    const cPresentRect& p = mPresentRect;
    const cTrans::Rect bands[4] = {{0, 0, width, p.top},
                                   {0, p.bottom, width, height},
                                   {0, 0, p.left, height},
                                   {p.right, 0, width, height}};
    const bool present[4] = {p.top > 0, p.bottom<height, p.left> 0, p.right < width};
    for (u32 i = 0; i < 4; ++i) {
        if (present[i])
            trans.addClear(&bands[i], cTrans::ClearColour, 0, 1.0f, 0);
    }
}
