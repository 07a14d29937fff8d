// Times whole frames of either program: 1,000 units that record one quad each, the frame start, the build
// (viewport walk, units on the job threads, sort and merge) and the end with the submission, with the
// rendering thread on and off, on 1 and 4 job threads; the on/off ratio is measured in the same run.
#include "BenchRender.h"
#include "BenchScratch.h"
#include "BenchWindow.h"
#include "cRenderCamera.h"
#include "cTransTexture.h"
#include "cUnit.h"
#include "sMain.h"
#include "sRender.h"
#include "sResource.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "sUnit.h"

#include <cstdio>
#include <string>

namespace {

constexpr u32 kUnits = 1000;
constexpr u32 kFrames = 100;

/// One viewport over the screen, drawing nothing of its own.
class BenchCamera : public cRenderCamera {
public:
    struct Viewport : cRenderViewport {
        void drawScene(cTrans*, s32) override {}
    };
    BenchCamera() { spInstance = this; }
    ~BenchCamera() override { spInstance = nullptr; }
    cRenderViewport& getViewport(u32 index) override { return mViewports[index]; }
    Viewport mViewports[kViewportNum];
};

/// A 4 x 4-pixel quad of its own colour in the screen texture.
class QuadUnit : public cUnit {
public:
    explicit QuadUnit(u32 n)
        : mRect{s32(n % 64) * 4, s32(n / 64) * 4, s32(n % 64) * 4 + 4, s32(n / 64) * 4 + 4} {}
    void draw(cTrans* trans) override {
        sRender& render = *sRender::spInstance;
        trans->setRenderTarget(render.getScreenTexture(), nullptr, 0, 0, 0, -1, -1);
        trans->setTechnique(tCvScreenClear, 0);
        const u32 colour = 0xFF000000 | u32(mRect.x0 * 4);
#if ZE_DX10
        const f32 unit[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        render.drawQuad(*trans, mRect, unit, 1.0f, 1.0f, colour, -0.5f, -0.5f, 0x03C80040);
#else
        render.drawTexturedRect({0, 0, 1, 1}, mRect, *trans, 1.0f, 1.0f, colour, 0x03C80040);
#endif
    }

private:
    cTrans::Rect mRect;
};

}  // namespace

int main() {
    BenchScratch scratch;
    openBenchWindow();
    BenchMain main;
    sRender render;
    render.resetDevice();
    sResource resource;
    resource.setRootDirectory(benchDataFolder().c_str());
    sShader shader;
    sUnit units;
    BenchCamera camera;
    camera.mViewports[0].mAttr = cRenderViewport::AttrDrawAlways;
    camera.mViewports[0].mRegion = {0, 0, render.getBackBufferSize().w, render.getBackBufferSize().h};
    for (u32 n = 0; n < kUnits; ++n) {
        auto* unit = new QuadUnit(n);
        units.addUnit(12, unit);
        unit->setState(cUnit::StateAlive);
        unit->setTransMode(1);
    }
    auto frames = [&](u32 count) {
        const auto start = std::chrono::steady_clock::now();
        for (u32 i = 0; i < count; ++i) {
            render.beginFrame();
            render.move();
            render.endFrame();
        }
        return benchMilliseconds(start) / count;
    };
    for (u32 threads : {1u, 4u}) {
        main.setFrameThreads(threads);
        double ms[2] = {};
        for (bool thread : {false, true}) {
            render.setRenderingThread(thread);
            frames(10);
            ms[thread] = frames(kFrames);
        }
        std::printf("%u job thread(s): rendering thread off %7.2f ms per frame, on %7.2f ms, on/off %.2f\n",
                    threads, ms[0], ms[1], ms[1] / ms[0]);
    }
    render.waitRender();
    return 0;
}
