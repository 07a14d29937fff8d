// The frame build's context slices, viewport walk, unit drawing, screen level and end (sort, merge) and the
// render quality control, the same in both renderers.
#include "FwOs.h"
#include "cRenderCamera.h"
#include "cTransBuffer.h"
#include "cTransTexture.h"
#include "cUnit.h"
#include "sMain.h"
#include "sPrim.h"
#include "sRender.h"
#include "sToolBase.h"
#include "sUnit.h"

#include <cstdio>

namespace {

constexpr u32 kScreenPhase = 7;
constexpr u32 kScreenLayer = 0xB;
// The smaller of the two orders, in line with buildFrame, which records the stored frame and the
// screen hooks before the back buffer.
constexpr u32 kStoreOrder = 0xFFFF7;
constexpr u32 kBackBufferOrder = 0xFFFFD;

// Job form of cUnit::draw. The context is the argument drawUnits set with setJobArgument, not
// something given with the job.
void drawUnit(void* unit, uintptr_t context, uintptr_t) {
    static_cast<cUnit*>(unit)->draw(reinterpret_cast<cTrans*>(context));
}

void sortContext(void* context, uintptr_t, uintptr_t) { static_cast<cTrans*>(context)->sortItems(); }

}  // namespace

// Shares out the command buffer of this parity and the current dynamic buffers among the contexts
// and returns how many take part. Entries of `contexts` from that number on are not written.
u32 sRender::beginRecording(u32 parity, cTrans** contexts) {
    const sMain* main = sMain::spInstance;
    u32 n = main ? main->getJobThreadNumFrame() : 1;
    n = n < 1 ? 1 : n > kTransNum ? kTransNum : n;
    cTrans::VertexBuffer* vertices = mpDynamicVB[mDynamicIndex];
    cTrans::IndexBuffer* indices = mpDynamicIB[mDynamicIndex];
    // Both buffers stay locked during the whole recording, as the contexts write through these
    // addresses; endRecording unlocks them.
    void* vertexBase = vertices->lock();
    void* indexBase = indices->lock();
    // Rounding down to a multiple of 32 keeps each slice start on such a multiple and the slices
    // within the buffer. A size of 1000 for three contexts gives 333, rounded to 320: slices at 0,
    // 320 and 640, with the last 40 unused.
    const u32 commandSlice = (mCommandBufferSize / n) & ~31u;
    const u32 vertexSlice = (vertices->getSize() / n) & ~31u;
    const u32 indexSlice = (indices->getSize() / 2 / n) & ~31u;
    for (u32 i = 0; i < n; ++i) {
        contexts[i] = &mTrans[i];
        mTrans[i].setCommandMemory(mpCommandBuffer[parity] + i * commandSlice, commandSlice,
                                   mpCommandBuffer[parity], vertices, vertexBase, i * vertexSlice,
                                   vertexSlice, indices, indexBase, i * indexSlice, indexSlice);
    }
    return n;
}

void sRender::drawViewports(cTrans* const* contexts, u32 n) {
    cRenderCamera* camera = cRenderCamera::spInstance;
    if (!camera)
        return;
    sMain* main = sMain::spInstance;
    for (u32 v = 0; v < cRenderCamera::kViewportNum; ++v) {
        cRenderViewport& viewport = camera->getViewport(v);
        const cRenderViewport::Rect& r = viewport.mRegion;
        // A viewport is drawn if it is active, its region is not empty, and it has a render target
        // or carries AttrDrawAlways.
        if (!viewport.mActive || r.left == r.right || r.top == r.bottom ||
            !(viewport.mpRenderTarget || (viewport.mAttr & cRenderViewport::AttrDrawAlways)))
            continue;
        // Every context is set to this viewport, because drawUnits may record a unit into any of
        // them.
        for (u32 i = 0; i < n; ++i) {
            contexts[i]->resetScene(viewport.mSceneNo, v);
            viewport.drawScene(contexts[i], s32(i));
        }
        // The tool menu's text and overlay draw into this batch.
        sPrim::Batch* batch = sPrim::spInstance ? sPrim::spInstance->begin(contexts[0], 10, this) : nullptr;
        sToolBase* tool = sToolBase::spInstance;
        if (v == 0 && batch && tool) {
            if (mFPS) {
                char text[32];
                std::snprintf(text, sizeof(text), "FPS:%2.2f", double(main ? main->getActualFps() : 0.0f));
                tool->drawText(40, 24, text, 0x00FFFFFF, 8, 8);
            }
            tool->drawMenu(contexts[0]);
        }
        // Has to come after the menu: it ends by flushing sPrim into contexts[0], the context the
        // batch above was begun with.
        drawUnits(contexts, v);
        if (auto* hooks = dynamic_cast<sTool*>(tool))
            hooks->drawViewport(contexts[0]);
    }
}

// The order matters: mergeSortList needs each context's list sorted, so the sort jobs have to be
// finished before it.
void sRender::endRecording(u32 parity, cTrans* const* contexts, u32 n) {
    if (sMain* main = sMain::spInstance) {
        for (u32 i = 0; i < n; ++i)
            main->addJob(contexts[i], &sortContext);
        main->runJobs(sMain::JobPlain);
    } else {
        for (u32 i = 0; i < n; ++i)
            contexts[i]->sortItems();
    }
    mpDynamicVB[mDynamicIndex]->unlock();
    mpDynamicIB[mDynamicIndex]->unlock();
    // The next frame records into the other pair of dynamic buffers, not into the pair this frame
    // draws from.
    mDynamicIndex ^= 1;
    mergeSortList(parity, contexts, n);
    // compactTempTextures takes the same lock again, so the lock has to allow nesting on one
    // thread.
    cSystemLock lock(*this);
    compactTempTextures();
}

// Records one frame: the viewports through all contexts, then the screen level through the first
// context alone, then the sort and merge. The parity is read once, so that the command buffer and
// the sort list belong to the same frame.
void sRender::buildFrame() {
    const u32 parity = mFrameParity;
    cTrans* contexts[kTransNum] = {};
    const u32 n = beginRecording(parity, contexts);

    drawViewports(contexts, n);

    for (u32 i = 0; i < n; ++i)
        mTrans[i].resetScene(kScreenPhase, 0);
    cTrans& screen = mTrans[0];
    screen.setKeyPassOrder(kScreenLayer, kStoreOrder);
    if (mStoreFrameRequest) {
        // Cleared before the work, so one request stores one frame.
        mStoreFrameRequest = 0;
        storeFrame(screen);
    }
    // Without a screen texture Direct3D 10 binds its main target; Direct3D 9 keeps the current one.
    if (ZE_DX10 || mpScreenTexture)
        screen.setRenderTarget(mpScreenTexture, nullptr, 0, 0, 0, -1, -1);
    if (auto* hooks = dynamic_cast<sTool*>(sToolBase::spInstance))
        hooks->drawScreen(&screen);
    // Set before the target and the screen drawing are recorded, so that both are recorded under
    // this order.
    screen.setKeyPassOrder(kScreenLayer, kBackBufferOrder);
    screen.addRawTarget(mpBackBufferSurface);
    drawScreen(screen);
    // Direct3D 9 clears the bands after the copy; Direct3D 10's copy clears them first.
    if (!ZE_DX10)
        clearPresentBorders(screen);

    endRecording(parity, contexts, n);
}

// Clears the parts of the display outside the presented picture. With a 1920 x 1200 mode and a
// picture from row 60 to row 1140, only rows 0 to 60 and 1140 to 1200 are cleared, since left is 0
// and right equals the width.
void sRender::clearPresentBorders(cTrans& trans) {
    const s32 width = getDisplayModeSize().w, height = getDisplayModeSize().h;
    const cPresentRect& p = mPresentRect;
    const cTrans::Rect bands[4] = {{0, 0, width, p.top},
                                   {0, p.bottom, width, height},
                                   {0, 0, p.left, height},
                                   {p.right, 0, width, height}};
    const bool present[4] = {(p.top > 0), (p.bottom < height), (p.left > 0), (p.right < width)};
    for (u32 i = 0; i < 4; ++i) {
        if (present[i])
            trans.addClear(&bands[i], cTrans::ClearColour, 0, 1.0f, 0);
    }
}

// Asks every drawable unit of the move lines that draw to record itself for viewport `viewportNo`: as jobs
// when parallel recording is on, else spread in turn over the first `n` contexts. The primitives go last,
// into the first context.
void sRender::drawUnits(cTrans* const* contexts, u32 viewportNo) {
    sMain* main = sMain::spInstance;
    // Must give the same count as beginRecording, because `contexts` is null beyond it.
    u32 n = main ? main->getJobThreadNumFrame() : 1;
    n = n < 1 ? 1 : n > kTransNum ? kTransNum : n;
    if (main) {
        // Each job thread slot gets its own context, so two threads never record into the same
        // one.
        for (u32 j = 0; j < kTransNum; ++j)
            main->setJobArgument(j, reinterpret_cast<uintptr_t>(&mTrans[j]));
    }
    const bool parallel = mParallelTrans && main;
    if (sUnit* units = sUnit::spInstance) {
        u32 next = 0;
        for (u32 line = 0; line < sUnit::kLineNum; ++line) {
            const sUnit::MoveLine& moveLine = units->getLine(line);
            if (!moveLine.isTrans())
                continue;
            for (cUnit* unit = moveLine.getTop(); unit; unit = unit->getNext()) {
                if (!unit->isDrawable(viewportNo, 0x1))
                    continue;
                if (parallel) {
                    main->addJob(unit, &drawUnit);
                } else {
                    unit->draw(contexts[next]);
                    // With three contexts the units go to 0, 1, 2, 0 and so on. The turn carries
                    // over from one line to the next.
                    next = next + 1 < n ? next + 1 : 0;
                }
            }
        }
        // The units of all lines are queued first and run together here, ahead of the flush below.
        if (parallel)
            main->runJobs(mDynamicTrans ? sMain::JobArgument : sMain::JobStatic | sMain::JobArgument);
    }
    if (sPrim* prim = sPrim::spInstance)
        prim->flush(contexts[0]);
}

void sRender::controlQuality() { controlQuality(mRenderTime, s64(fwOsCounterFrequency())); }

// Once a frame with quality control on: the median of the last three render times (in counter ticks)
// against one frame's budget raises the quality when it fits with the margin, and lowers it when it runs
// over by more than 1 ms. Each step waits three frames and starts the samples again.
void sRender::controlQuality(s64 renderTime, s64 frequency) {
    if (mQualityControl == 0)
        return;
    mQuality = mQuality < mMinQuality ? mMinQuality : mQuality > mMaxQuality ? mMaxQuality : mQuality;
    // While waiting, no samples are taken, so frames right after a step do not count towards the
    // next decision.
    if (mQualityWait > 0) {
        --mQualityWait;
        return;
    }
    mRenderTimeSample[mRenderTimeSampleNum % 3] = renderTime;
    ++mRenderTimeSampleNum;
    s64 t = renderTime;
    // Until three samples exist, the current time stands alone. After that the median ignores a
    // single slow frame: 5, 9, 7 gives 7.
    if (mRenderTimeSampleNum >= 3) {
        const s64 a = mRenderTimeSample[0], b = mRenderTimeSample[1], c = mRenderTimeSample[2];
        t = a < b ? (b < c ? b : (a < c ? c : a)) : (a < c ? a : (b < c ? c : b));
    }
    const sMain* main = sMain::spInstance;
    const s64 rate = main ? s64(main->getFps()) : 60;
    // At 3,000,000 ticks a second and 60 frames the budget is 50,000 ticks, 2 ms are 6,000 and 1
    // ms is 3,000. A rate of 0 counts as 1 to avoid a division by zero.
    const s64 budget = frequency / (rate > 0 ? rate : 1);
    const s64 twoMs = frequency / 500, oneMs = frequency / 1000;
    if (t + mQualityMargin < budget) {
        // Remembers the last time that fitted, even at the highest quality; a later overrun is
        // measured against it.
        mQualityRefTime = t;
        if (mQuality < mMaxQuality) {
            ++mQuality;
            mQualityWait = 3;
            mQualityMargin = 0;
            mRenderTimeSampleNum = 0;
        }
        return;
    }
    // It would fit with 2 ms to spare, but not with the margin. The margin shrinks a little each
    // frame, never below 2 ms, so a raise is tried again later. With a budget of 50,000 and t at
    // 34,000 it loses 10 ticks a frame.
    if (t + twoMs < budget) {
        mQualityMargin -= (budget - twoMs - t) / 1000;
        if (mQualityMargin < twoMs)
            mQualityMargin = twoMs;
    }
    // From 2 ms under the budget to 1 ms over it nothing changes, which keeps the quality from
    // swinging.
    if (t - oneMs > budget) {
        if (mQuality > mMinQuality) {
            --mQuality;
            mQualityWait = 3;
            mRenderTimeSampleNum = 0;
        }
        // The margin becomes the growth since the last time that fitted, at least 2 ms. From
        // 40,000 to 55,000 it is 15,000, so with a budget of 50,000 the next raise waits for a
        // time below 35,000 or for the margin to shrink.
        mQualityMargin = t - mQualityRefTime > twoMs ? t - mQualityRefTime : twoMs;
        mQualityRefTime = t;
    }
}

f32 sRender::getRenderFps() const {
    // Ticks per second divided by ticks per frame; before a time has been measured the result is 0
    // instead of a division by zero.
    return mRenderTime == 0 ? 0.0f : f32(f64(fwOsCounterFrequency()) / f64(mRenderTime));
}
