// Times frames of 100,000 screen sprites recorded by four units (so into four contexts on four job
// threads), flushed, sorted and converted into draws, on 1 and 4 job threads; the 4-thread figure is given
// as a ratio against the 1-thread one measured in the same run.
#include "BenchRender.h"
#include "BenchScratch.h"
#include "BenchSprites.h"
#include "BenchWindow.h"
#include "cRenderCamera.h"
#include "cTransTexture.h"
#include "cUnit.h"
#include "sMain.h"
#include "sPrim.h"
#include "sRender.h"
#include "sResource.h"
#include "sShader.h"
#include "sUnit.h"

#include <cstdio>

namespace {

constexpr u32 kUnits = 4;
constexpr u32 kSpritesPerUnit = 25000;
constexpr u32 kFrames = 30;

/// One viewport over the screen texture, in pixel units.
class BenchCamera : public cRenderCamera {
public:
    struct Viewport : cRenderViewport {
        void drawScene(cTrans* trans, s32 context) override {
            cTrans::Texture* screen = sRender::spInstance->getScreenTexture();
            const s32 w = s32(screen->getWidth()), h = s32(screen->getHeight());
            trans->getBlock().mTargetWidth = w;
            trans->getBlock().mTargetHeight = h;
            trans->setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, w, h});
            if (context == 0) {
                trans->setKeyPass(0);
                trans->setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
            }
        }
    };
    BenchCamera() { spInstance = this; }
    ~BenchCamera() override { spInstance = nullptr; }
    cRenderViewport& getViewport(u32 index) override { return mViewports[index]; }
    Viewport mViewports[kViewportNum];
};

/// 25,000 alpha-blended 4 x 4 sprites at depths and places of their own.
class SpriteUnit : public cUnit {
public:
    explicit SpriteUnit(u32 seed) : mSeed(seed) {}
    void draw(cTrans* trans) override {
        mRefused +=
            recordBenchSprites(*sPrim::spInstance->begin(trans, 6, this), mSeed, kUnits, kSpritesPerUnit);
    }
    u32 mSeed;
    u32 mRefused = 0;
};

}  // namespace

int main() {
    BenchScratch scratch;
    openBenchWindow();
    BenchMain main;
    // Room for the whole frame in any one context (units go to the job threads as they come): 100,000
    // records of 144 bytes with their items, and their vertices and indices.
    sRender render(0, 0, 0x10000000, 0, 0x1000000, 0x100000);
    render.resetDevice();
    sResource resource;
    resource.setRootDirectory(benchDataFolder().c_str());
    sShader shader;
    // Units go to the job threads as they come, so one context may take several: every batch gets room
    // for the whole frame.
    sPrim prim(0x80000);
    sUnit units;
    BenchCamera camera;
    camera.mViewports[0].mAttr = cRenderViewport::AttrDrawAlways;
    camera.mViewports[0].mRegion = {0, 0, render.getBackBufferSize().w, render.getBackBufferSize().h};
    SpriteUnit* sprites[kUnits] = {};
    for (u32 n = 0; n < kUnits; ++n) {
        sprites[n] = new SpriteUnit(n);
        units.addUnit(12, sprites[n]);
        sprites[n]->setState(cUnit::StateAlive);
        sprites[n]->setTransMode(1);
    }
    auto frames = [&](u32 count) {
        const auto start = std::chrono::steady_clock::now();
        for (u32 i = 0; i < count; ++i) {
            prim.resetFrame();
            render.beginFrame();
            render.move();
            render.endFrame();
        }
        return benchMilliseconds(start) / count;
    };
    double ms[2] = {};
    for (u32 run = 0; run < 2; ++run) {
        main.setFrameThreads(run == 0 ? 1 : 4);
        frames(3);
        for (SpriteUnit* unit : sprites)
            unit->mRefused = 0;
        ms[run] = frames(kFrames);
        u32 refused = 0;
        for (SpriteUnit* unit : sprites)
            refused += unit->mRefused;
        std::printf("%u job thread(s): %7.2f ms per frame (%u sprites converted, %u draws, %u refused)\n",
                    run == 0 ? 1 : 4, ms[run], prim.getPrimNum(), prim.getDrawPrimitiveNum(),
                    refused / kFrames);
    }
    std::printf("4 threads / 1 thread: %.2f\n", ms[1] / ms[0]);
    render.waitRender();
    return 0;
}
