#include "RenderTestData.h"
#include "RenderTestDevice.h"
#include "sCamera.h"
#include "sResource.h"
#include "sShader.h"

namespace {

/// The renderer's frames over the program's data with the camera system's main viewport on the screen.
class CameraFrame : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        set("GRAPHICS", "HDR", "LOW");
        create(320, 240);
        reset();
        mpResource = new sResource();
        mpResource->setRootDirectory(dataFolder().c_str());
        mpShader = new sShader();
        mpCamera = new sCamera();
        const sRender::Size size = mpRender->getBackBufferSize();
        mpCamera->setScreenRect({0, 0, size.w, size.h});
        mpCamera->move();
    }
    void TearDown() override {
        mpRender->waitRender();
        delete mpCamera;
        delete mpShader;
        delete mpResource;
        RenderTest::TearDown();
    }
    sResource* mpResource = nullptr;
    sShader* mpShader = nullptr;
    sCamera* mpCamera = nullptr;
};

}  // namespace

TEST_F(CameraFrame, theMainViewportsClearColourReachesTheBackBuffer) {
    ASSERT_EQ(mpCamera->getViewport(0).mClearColor, 0xFF404040u);
    for (bool thread : {false, true}) {
        SCOPED_TRACE(thread);
        mpRender->setRenderingThread(thread);
        frame();
        const std::vector<u8> picture = shownFrame();
        ASSERT_FALSE(picture.empty());
        for (size_t i = 0; i < picture.size(); i += 4) {
            for (u32 c = 0; c < 3; ++c)
                ASSERT_NEAR(picture[i + c], 64, 1) << "pixel " << i / 4 << " channel " << c;
        }
    }
}
