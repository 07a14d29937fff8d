// The renderer's frame: the main thread records the next frame into the contexts while the rendering thread
// submits the last one; the frame build, the screen passes, the quality control and the shader log.
#include "FwOs.h"
#include "ZeFile.h"
#include "ZeFileStream.h"
#include "ZeMemory.h"
#include "ZeStreamWriter.h"
#include "cRenderDecls.h"
#include "cTransBuffer.h"
#include "cTransTechnique.h"
#include "cTransTexture.h"
#include "cUnit.h"
#include "sApp.h"
#include "sRender.h"
#include "sResource.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "sUnit.h"

#include <cstring>

namespace {

// Taken off each half of the frame's command budget. 0x80000 is 512 KiB, so a budget of 4 MiB
// leaves two command buffers of 1.5 MiB.
constexpr u32 kSortListBytes = 0x80000;

bool isDefaultCurve(const ZeEaseCurve& curve) { return curve.p1 == 0.33333f && curve.p2 == 0.66666f; }

}  // namespace

// Makes two of each per-frame resource, so that one set can be recorded while the other is
// submitted. The rendering thread is created last and suspended, when the buffers it may use
// already exist.
void sRender::createFrame(u32 frameCommandBytes, u32 dynamicVertexBytes, u32 dynamicIndexNum) {
    const u32 half = frameCommandBytes / 2;
    // The test keeps the unsigned subtraction from wrapping. A budget of 0x80000 halves to
    // 0x40000, which is below the reserve, so the size becomes 0 and the allocation falls back to
    // 32 bytes.
    mCommandBufferSize = half > kSortListBytes ? half - kSortListBytes : 0;
    for (u8*& buffer : mpCommandBuffer)
        buffer =
            static_cast<u8*>(zeAlloc(ZeHeapSlot::System, mCommandBufferSize ? mCommandBufferSize : 32, 32));
    using E = cTrans::Element;
    for (u32 i = 0; i < 2; ++i) {
        mpDynamicVB[i] = new cTrans::VertexBuffer();
        mpDynamicVB[i]->create(dynamicVertexBytes, E::FlagDynamic);
        mpDynamicIB[i] = new cTrans::IndexBuffer();
        // The parameter counts indices, the buffer is sized in bytes: two per index.
        mpDynamicIB[i]->create(dynamicIndexNum * 2, 0x1 | E::FlagDynamic);
    }
    mRenderThread.createSuspended(&sRender::renderThreadMain, this, 0);
}

// Stops the rendering thread before anything it could still read is released. The pointers are
// cleared afterwards, so none of them is left dangling.
void sRender::releaseFrame() {
    if (mRenderThread.isRunning()) {
        // The quit flag is raised before the start event, so the thread finds it set when the
        // event wakes it. The wait has no time limit because the buffers below must outlive the
        // thread.
        mRenderThreadQuit = 1;
        mDoneEvent.reset();
        mStartEvent.set();
        mRenderThread.wait(ZeEvent::kInfinite);
    }
    mRenderThread.close();
    for (u32 i = 0; i < 2; ++i) {
        releaseElement(mpDynamicVB[i]);
        releaseElement(mpDynamicIB[i]);
        mpDynamicVB[i] = nullptr;
        mpDynamicIB[i] = nullptr;
        zeFreeAndClear(mpCommandBuffer[i]);
    }
    zeFreeAndClear(mpShaderLog);
    mShaderLogSize = 0;
}

// Stores the start and the length of render() in counter ticks, not in seconds.
void sRender::renderTimed() {
    mRenderStart = s64(fwOsCounter());
    render();
    mRenderTime = s64(fwOsCounter()) - mRenderStart;
}

void sRender::beginFrame() {
    // While a frame is in flight nothing is launched, and a pending gamma change keeps its dirty
    // flag for a later call.
    if (mFrameInFlight)
        return;
    if (mGammaDirty) {
        mGammaDirty = 0;
        applyGamma();
    }
    launchFrame();
}

// Waits for the rendering thread first, because the steps after it present the frame, delete
// unused elements and may reset the device. The reset comes last, once this frame has been
// presented and swept.
void sRender::endFrame() {
    waitRender();
    // A minimised window skips the live part but still reaches present(). Without an application
    // object the live part runs.
    if (!sApp::spInstance || !sApp::spInstance->isMinimized())
        renderLive();
    present();
    if (sShader::spInstance)
        sShader::spInstance->endObjectFrame();
    sweepElements();
    if (mChangeFlags)
        resetDevice();
}

// Drops the recorded work of the contexts and both sort lists, then sweeps the elements that this
// work no longer holds.
void sRender::cleanup() {
    waitRender();
    for (cTrans& trans : mTrans)
        trans.clearCommands();
    mSortCount[0] = mSortCount[1] = 0;
    // One sweep clears just one of an element's two use marks, chosen from the record index.
    // Sweeping under both indices clears both marks, so an element the first pass had to keep can
    // go in the second.
    for (u32 index = 0; index < 2; ++index) {
        cTrans::setFrameIndices(index, cTrans::getSLIIndex());
        sweepElements();
    }
    // The loop leaves index 1 set, so the index of the current parity is put back.
    cTrans::setFrameIndices(mFrameParity, cTrans::getSLIIndex());
    mFrameCounter = 0;
}

void sRender::move() {
    // With a mode change pending no new frame is built; endFrame() resets the device for it.
    if (mChangeFlags)
        return;
    buildFrame();
    // Bit 0x80 turns the quality control on. It runs after the build of the frame.
    if (mQualityControl & 0x80)
        controlQuality();
}

// Copies the screen texture into the present rectangle of the back buffer, black bars around it. The
// variant filters when the sizes differ (4 at HDR level 3 without HDR filtering) and is one higher when the
// gamma curves are not default and cannot go to the output (windowed, or no gamma control).
void sRender::drawScreen(cTrans& trans) {
    clearPresentBorders(trans);
    const cPresentRect& p = mPresentRect;
    const cTrans::Rect rect = {p.left, p.top, p.right, p.bottom};
    trans.setViewport(rect);
    trans.addScissor(rect);
    // Example: a copy at full size with default curves uses 0, a scaled one 2, a scaled one with
    // changed curves 3. At HDR level 3 without filtering the last two become 4 and 5.
    u32 variant = 0;
    if (p.right - p.left != mBackBufferSize.w || p.bottom - p.top != mBackBufferSize.h)
        variant = (mHDRLevel == 3 && !mCaps.mHDRFiltering) ? 4 : 2;
    const cTrans::Texture* screen = mpScreenTexture;
    if (screen) {
        const f32 w = f32(screen->getWidth()), h = f32(screen->getHeight());
        trans.setVector(gCvScreen, {w, h, 1.0f / w, 1.0f / h});
    }
    if (!isFullScreen() || !mCaps.mGammaCorrent) {
        const ZeEaseCurve& r = mGammaCurve[0];
        const ZeEaseCurve& g = mGammaCurve[1];
        const ZeEaseCurve& b = mGammaCurve[2];
        if (!isDefaultCurve(r) || !isDefaultCurve(g) || !isDefaultCurve(b)) {
            // Three curves of two values each fill six of the eight floats; the last two are set
            // to 0 and 1.
            trans.setVector(gCvGammaFactor0, {r.p1, r.p2, g.p1, g.p2});
            trans.setVector(gCvGammaFactor1, {b.p1, b.p2, 0.0f, 1.0f});
            ++variant;
        } else {
            trans.setVector(gCvTestParam, {0.0f, 0.0f, 1.0f, 1.0f});
        }
    }
    trans.setTechnique(tCvBackBufferCopy, variant);
    trans.getBlock().mBlend = kDefaultBlend;
    trans.getBlock().mDrawState = cTrans::kCopyDrawState;
    if (sShader::spInstance)
        trans.setVertexDecl(sShader::spInstance->getDecl(3));
    // The texture goes to all three samplers, so the binding does not depend on the variant chosen
    // above.
    for (u32 sampler : {CvBaseSampler, CvBaseMipSampler, CvBaseManualFilterSampler})
        trans.setTexture(sampler, mpScreenTexture);
    u32 start = 0;
    auto* quad = static_cast<ZeQuadVertex*>(trans.allocVertices(4, start));
    // If no vertex space is left the draw is dropped, though the states set above stay in the
    // context.
    if (!quad)
        return;
    // Strip order is top left, bottom left, top right, bottom right. Clip space y points up while
    // the texture's v points down, hence y = 1 pairs with v = 0.
    quad[0] = {-1.0f, 1.0f, 0.0f, 0, 0.0f, 0.0f};
    quad[1] = {-1.0f, -1.0f, 0.0f, 0, 0.0f, 1.0f};
    quad[2] = {1.0f, 1.0f, 0.0f, 0, 1.0f, 0.0f};
    quad[3] = {1.0f, -1.0f, 0.0f, 0, 1.0f, 1.0f};
    trans.draw(false, cTrans::TopologyTriangleStrip, 4, start);
}

// Packs the screen into the cache texture as YUY2, which holds two pixels in one four-byte unit.
// The target is therefore half as wide: a 1280x720 screen is drawn into 640x720.
void sRender::storeFrame(cTrans& trans) {
    if (!mpCacheFrameTexture || !mpScreenTexture)
        return;
    const s32 width = mBackBufferSize.w, height = mBackBufferSize.h;
    trans.setRenderTarget(mpCacheFrameTexture, nullptr, 0, 0, 0, -1, -1);
    trans.setTechnique(tCvYUY2Copy, 0);
    trans.getBlock().mBlend = kDefaultBlend;
    trans.setTexture(CvBaseSampler, mpScreenTexture);
    const f32 source[4] = {0.0f, 0.0f, f32(width), f32(height)};
    drawQuad(trans, {0, 0, width / 2, height}, source, f32(width), f32(height), 0xFFFFFFFF, 0.0f, 0.0f,
             cTrans::kCopyDrawState);
}

// Frees the previous log before loading and clears mWarmUpDone, so that the shaders of the new log
// can be made.
void sRender::loadShaderLog() {
    zeFreeAndClear(mpShaderLog);
    mWarmUpDone = 0;
    char path[ZeFile::kPathMax];
    cShaderLog::makePath(path, sizeof(path));
    mpShaderLog = cShaderLog::load(path, mShaderLogSize);
}

// Makes, behind a black frame, the device shaders of every combination the shader log names, all in one
// call; entries of unknown techniques or combinations are skipped.
bool sRender::warmUpShaders() {
    if (!isWarmUpPending())
        return true;
    sShader* shader = sShader::spInstance;
    showBlackFrame();
    const u32 count = cShaderLog::entryNum(mpShaderLog, mShaderLogSize);
    using T = cTrans::Technique;
    // Without a shader system the loop does not run at all, yet the warm-up is still marked as
    // done below.
    for (u32 i = 0; shader && i < count; ++i) {
        const ShaderLogEntry entry = cShaderLog::entry(mpShaderLog, i);
        const s32 index = shader->lookupTechnique(entry.mTechnique);
        T* technique = index >= 0 ? shader->getTechniqueHandle(u32(index)) : nullptr;
        if (!technique || technique->getCombinationNum() == 0)
            continue;
        // The low byte is the row and the next byte the column. 0x0203 is row 3, column 2; with 4
        // columns that is combination 3 * 4 + 2 = 14.
        const u32 row = entry.mCombination & 0xFF, column = (entry.mCombination >> 8) & 0xFF;
        const u32 columns = technique->getPipelineNum();
        // A log can name combinations the loaded technique lacks, so both are checked before
        // indexing. The product is formed in 64 bits so that it cannot wrap and pass the test.
        if (column >= columns || u64(row) * columns + column >= technique->getCombinationNum())
            continue;
        const u32 word = technique->getCombination(row * columns + column);
        for (u32 stage = 0; stage < T::StageNum; ++stage) {
            // A record that has its device shader is left alone, so combinations sharing one
            // shader do not create it again.
            if (T::Shader* record = technique->getShader(T::Stage(stage), word); record && !record->mpDevice)
                createLoggedShader(record->mpDevice, record->mpCode, record->mCodeSize, stage);
        }
    }
    mWarmUpDone = 1;
    return true;
}
