// The cockpit, the scope and the get-ready banner drawn through the Direct3D 10 renderer's frame over the
// starter data the build installs.
#include "HudPixelScene.h"
#include "ScreenFrame.h"

using namespace frametest;
using namespace hudpixel;

class HudPixel : public ScreenFrame, public testing::WithParamInterface<Screen> {
protected:
    HudPixel() {
        mWidth = GetParam().w;
        mHeight = GetParam().h;
    }
    void SetUp() override {
        ScreenFrame::SetUp();
        mpPrim = new sPrim();
        mpScene = std::make_unique<HudScene>(mWidth, mHeight);
        // The main object's camera system gives the layouts their viewport; the test camera draws.
        cRenderCamera::spInstance = mpCamera.get();
    }
    void TearDown() override {
        mpRender->waitRender();
        mpScene.reset();
        delete mpPrim;
        Frame::TearDown();
    }
    HudScene& scene() { return *mpScene; }
    /// One frame: the units on the main object's screen line drawn over the grey scene.
    Shot draw() {
        const OutsideMainHeaps outside;
        mpPrim->resetFrame();
        frame();
        mpPrim->resetFrame();
        const std::vector<u32> picture = shown();
        Shot shot{mWidth, mHeight, std::vector<u32>(picture.size())};
        for (size_t i = 0; i < picture.size(); ++i)
            shot.mRgb[i] = texel(picture[i]) & 0xFFFFFF;
        return shot;
    }
    Draw drawer() {
        return [this] { return draw(); };
    }

    sPrim* mpPrim = nullptr;
    std::unique_ptr<HudScene> mpScene;
};

TEST_P(HudPixel, aSoldierAtHalfLifeShowsTheLifeBarGreenOverHalfItsUnits) { halfLifeCase(scene(), drawer()); }

TEST_P(HudPixel, theFlashLightensTheWholeFrame) { flashCase(scene(), drawer()); }

TEST_P(HudPixel, theScopesMasksCloseAroundItsRingAtTheSight) { scopeCase(scene(), drawer()); }

TEST_P(HudPixel, theGetReadyBannersItemsAppearInTheirLayoutColours) { bannerCase(scene(), drawer()); }

INSTANTIATE_TEST_SUITE_P(Screens, HudPixel, testing::Values(Screen{1280, 720}, Screen{1920, 1080}),
                         screenName);
