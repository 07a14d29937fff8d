#pragma once
// Filters on the device: a real frame's filter stage over a screen texture that test quads fill with
// colours and depths, the screen texture read back after the frame.
#include "FilterTestContext.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sShaderNames.h"
#include "sUnit.h"
#include "uFreeCamera.h"

#include <algorithm>
#include <vector>

constexpr s32 kWidth = 640, kHeight = 360;
constexpr u32 kTolerance = 2;

/// A quad of the scene: a pixel rectangle, its colour (0xAARRGGBB at display scale) and its view depth.
struct Quad {
    cTrans::Rect mRect;
    u32 mColour;
    f32 mDepth;
};

/// Draws its quads into the scene surface in the solid layer, writing their depth: the colours go in at
/// the surface's half scale, so that the filter stage sees them as given. The Direct3D 9 program's scene
/// depth is a colour texture that the models' depth pass fills with z / w in 24 bits (red the highest
/// byte); the quads fill it as they do.
class SceneQuads : public cUnit {
public:
    void draw(cTrans* trans) override {
        const cTrans::Block& block = trans->getBlock();
        const f32 w = f32(block.mViewportRect.x1 - block.mViewportRect.x0);
        const f32 h = f32(block.mViewportRect.y1 - block.mViewportRect.y0);
        for (u32 i = 0; i < mQuads.size(); ++i) {
            const Quad& q = mQuads[i];
            const ZeMatrix& p = block.mProj;
            const f32 z = (-q.mDepth * p.m[2][2] + p.m[3][2]) / (-q.mDepth * p.m[2][3] + p.m[3][3]);
            const f32 x0 = f32(q.mRect.x0) / w * 2.0f - 1.0f, x1 = f32(q.mRect.x1) / w * 2.0f - 1.0f;
            const f32 y0 = 1.0f - f32(q.mRect.y0) / h * 2.0f, y1 = 1.0f - f32(q.mRect.y1) / h * 2.0f;
            auto quad = [&](u32 layer, u32 argb) {
                trans->setKeyPass(layer);
                trans->setKeyOrder(i);
                trans->setTechnique(tCvScreenClear, 0);
                trans->getBlock().mDrawState = 0x07C842A3;  // depth test and write
                trans->getBlock().mBlend = uFilter::kBlendOff;
                const u32 colour = uFilter::vertexColour(argb);
                const uFilter::ScreenVertex strip[4] = {{x0, y0, z, colour, 0, 0, 0, 0},
                                                        {x0, y1, z, colour, 0, 1, 0, 1},
                                                        {x1, y0, z, colour, 1, 0, 1, 0},
                                                        {x1, y1, z, colour, 1, 1, 1, 1}};
                uFilter::drawStrip(*trans, strip);
            };
            auto half = [&](u32 shift) { return ((((q.mColour >> shift) & 0xFF) + 1) / 2) << shift; };
            quad(2, (q.mColour & 0xFF000000) | half(16) | half(8) | half(0));
            if (!ZE_DX10 && block.mpSceneDepth)
                quad(1, 0xFF000000 | u32(std::clamp(z, 0.0f, 1.0f) * 16777215.0f));
        }
    }
    std::vector<Quad> mQuads;
};

/// A texture resource over a device texture of the test's.
class HeldTexture : public rTexture {
public:
    explicit HeldTexture(cTrans::TextureBase* texture) {
        mpTexture = texture;
        mWidth = s32(texture->getWidth());
        mHeight = s32(texture->getHeight());
    }
};

struct Rgb {
    s32 r = 0, g = 0, b = 0;
};

class FilterFrame : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share(kWidth, kHeight, hdrLevel());
        mpResource = new sResource();
        mpResource->setRootDirectory(dataFolder().c_str());
        mpShader = new sShader();
        mpUnits = new sUnit();
        mpCamera = new sCamera();
        mEye.mCameraPos = {0.0f, 0.0f, 0.0f};
        mEye.mTargetPos = {0.0f, 0.0f, -1.0f};
        mEye.mNearPlane = 10.0f;
        mEye.mFarPlane = 100000.0f;
        mEye.mFov = 90.0f;
        mpCamera->setCamera(0, &mEye);
        mpCamera->getViewport(0).mClearColor = 0xFF000000;
        mpScene = place(new SceneQuads);
    }
    void TearDown() override {
        mpRender->waitRender();
        delete mpUnits;
        delete mpCamera;
        delete mpShader;
        delete mpResource;
        RenderTest::TearDown();
    }
    /// The renderer's HDR level: the screen texture's format.
    virtual s32 hdrLevel() const { return 0; }
    template <class T>
    T* place(T* unit) {
        mpUnits->addUnit(20, unit);
        unit->setState(cUnit::StateAlive);
        if (unit->getTransMode() == 0)
            unit->setTransMode(1);
        return unit;
    }
    /// One frame of the camera system and the renderer: it records this frame and submits the last.
    void step() {
        mpCamera->move();
        frame();
    }
    /// A frame recorded and submitted (by the frame after it); the screen texture as it stands then.
    void show() {
        step();
        step();
        read();
    }
    void read() {
        cTrans::Texture* screen = mpRender->getScreenTexture();
        mPicture = readBack(screen->getTexture(0), 0, u32(kWidth) * 4, u32(kHeight));
        ASSERT_EQ(mPicture.size(), size_t(kWidth) * kHeight * 4);
    }
    Rgb at(s32 x, s32 y) const {
        const u8* p = &mPicture[(size_t(y) * kWidth + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    void expectAt(s32 x, s32 y, const Rgb& expected, const char* what, u32 tolerance = kTolerance) const {
        const Rgb c = at(x, y);
        EXPECT_NEAR(c.r, expected.r, tolerance) << what << " at " << x << ", " << y;
        EXPECT_NEAR(c.g, expected.g, tolerance) << what << " at " << x << ", " << y;
        EXPECT_NEAR(c.b, expected.b, tolerance) << what << " at " << x << ", " << y;
    }
    /// Colour bars across the screen at view depth `depth`: red, green, blue, white, grey 64, 128, 192,
    /// black.
    void bars(f32 depth = 1000.0f) {
        const u32 colours[8] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
                                0xFF404040, 0xFF808080, 0xFFC0C0C0, 0xFF000000};
        mpScene->mQuads.clear();
        for (s32 i = 0; i < 8; ++i)
            mpScene->mQuads.push_back(
                {{i * kWidth / 8, 0, (i + 1) * kWidth / 8, kHeight}, colours[i], depth});
    }
    static Rgb rgb(u32 argb) { return {s32((argb >> 16) & 0xFF), s32((argb >> 8) & 0xFF), s32(argb & 0xFF)}; }
    /// The centre of bar `i`.
    static s32 bar(s32 i) { return i * kWidth / 8 + kWidth / 16; }

    sResource* mpResource = nullptr;
    sShader* mpShader = nullptr;
    sUnit* mpUnits = nullptr;
    sCamera* mpCamera = nullptr;
    uFreeCamera mEye;
    SceneQuads* mpScene = nullptr;
    std::vector<u8> mPicture;
};
