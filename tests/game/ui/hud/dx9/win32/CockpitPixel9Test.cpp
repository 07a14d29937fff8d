// The cockpit, the scope and the get-ready banner drawn through the Direct3D 9 renderer into a target of the
// screen's size over the starter data the build installs.
#include "HudPixelScene.h"
#include "RenderExecuteTest.h"
#include "sPrim.h"

using namespace exectest;
using namespace hudpixel;

class HudPixel9 : public Execute, public testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        Execute::SetUp();
        // A target larger than the device's depth buffer takes no draws: the back buffer has the screen's
        // size.
        share(GetParam().w, GetParam().h);
        mpPrim = std::make_unique<sPrim>();
        mpScene = std::make_unique<HudScene>(GetParam().w, GetParam().h);
        // The harness records into context 0 alone: the draws' jobs run on this thread.
        mpScene->mpMain->setFrameThreads(1);
    }
    void TearDown() override {
        mpScene.reset();
        mpPrim.reset();
        releaseTargets();
        Execute::TearDown();
    }
    HudScene& scene() { return *mpScene; }
    /// The scene's units drawn into a cleared target of the screen's size in pixel units; the picture.
    Shot draw() {
        const s32 w = GetParam().w, h = GetParam().h;
        const OutsideMainHeaps outside;
        cTrans& trans = begin();
        cTrans::Texture* screen = target(u32(w), u32(h));
        trans.setKeyPass(0);
        trans.setKeyOrder(0);
        trans.setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
        trans.addClear(nullptr, cTrans::ClearColour, 0xFF000000 | kClear, 1.0f, 0);
        trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, w, h});
        trans.getBlock().mTargetWidth = u32(w);
        trans.getBlock().mTargetHeight = u32(h);
        trans.getBlock().mDepthScale = 1.0f;
        mpPrim->resetFrame();
        mpScene->draw(&trans);
        mpPrim->flush(&trans);
        execute();
        const Picture picture = read(*screen);
        Shot shot{s32(picture.mWidth), s32(picture.mHeight), picture.mTexel};
        for (u32& rgb : shot.mRgb)
            rgb &= 0xFFFFFF;
        return shot;
    }
    Draw drawer() {
        return [this] { return draw(); };
    }

    std::unique_ptr<sPrim> mpPrim;
    std::unique_ptr<HudScene> mpScene;
};

TEST_P(HudPixel9, aSoldierAtHalfLifeShowsTheLifeBarGreenOverHalfItsUnits) { halfLifeCase(scene(), drawer()); }

TEST_P(HudPixel9, theFlashLightensTheWholeFrame) { flashCase(scene(), drawer()); }

TEST_P(HudPixel9, theScopesMasksCloseAroundItsRingAtTheSight) { scopeCase(scene(), drawer()); }

TEST_P(HudPixel9, theGetReadyBannersItemsAppearInTheirLayoutColours) { bannerCase(scene(), drawer()); }

INSTANTIATE_TEST_SUITE_P(Screens, HudPixel9, testing::Values(Screen{1280, 720}, Screen{1920, 1080}),
                         screenName);
