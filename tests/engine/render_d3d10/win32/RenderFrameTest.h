#pragma once
// The renderer's frame over the engine package, with a camera whose viewport 0 covers the screen and a
// unit manager whose units draw into the screen texture.
#include "../RenderTestCamera.h"
#include "RenderTestData.h"
#include "RenderTestDevice.h"
#include "cTransTechnique.h"
#include "cTransTexture.h"
#include "cUnit.h"
#include "sResource.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "sUnit.h"

#include <memory>

namespace frametest {

constexpr u32 kNoDepth = 0x03C80040;

inline u32 texel(u32 argb) { return (argb & 0xFF00FF00) | (argb & 0xFF) << 16 | ((argb >> 16) & 0xFF); }
/// Two colours whose red, green and blue each differ by 2 at most.
inline bool near2(u32 a, u32 b) {
    for (u32 shift = 0; shift < 24; shift += 8) {
        const s32 d = s32((a >> shift) & 0xFF) - s32((b >> shift) & 0xFF);
        if (d < -2 || d > 2)
            return false;
    }
    return true;
}

/// A unit that records, into the screen texture, a clear (without a rectangle) or a quad of one colour.
class QuadUnit : public cUnit {
public:
    QuadUnit(const cTrans::Rect& rect, u32 colour, bool clear = false)
        : mRect(rect), mColour(colour), mClear(clear) {}
    void draw(cTrans* trans) override {
        sRender& render = *sRender::spInstance;
        trans->setRenderTarget(render.getScreenTexture(), nullptr, 0, 0, 0, -1, -1);
        if (mClear) {
            trans->addClear(nullptr, cTrans::ClearColour, mColour, 1.0f, 0);
            return;
        }
        trans->setTechnique(tCvScreenClear, 0);
        const f32 unit[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        render.drawQuad(*trans, mRect, unit, 1.0f, 1.0f, mColour, -0.5f, -0.5f, kNoDepth);
        ++mDraws;
    }
    cTrans::Rect mRect;
    u32 mColour;
    bool mClear;
    u32 mDraws = 0;
};

/// A viewport scene over the screen texture in pixel units, cleared to `kSceneClear` on context 0.
constexpr u32 kSceneClear = 0xFF808080;
inline void greyScene(cTrans* trans, s32 context) {
    cTrans::Texture* screen = sRender::spInstance->getScreenTexture();
    const s32 w = s32(screen->getWidth()), h = s32(screen->getHeight());
    trans->getBlock().mTargetWidth = w;
    trans->getBlock().mTargetHeight = h;
    trans->setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, w, h});
    if (context != 0)
        return;
    trans->setKeyPass(0);
    trans->setKeyOrder(0);
    trans->setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
    trans->addClear(nullptr, cTrans::ClearColour, kSceneClear, 1.0f, 0);
}

/// The renderer's frame over the engine package, with a camera whose viewport 0 covers the screen and a
/// unit manager whose units draw into the screen texture.
class Frame : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share(mWidth, mHeight, 0);
        mpResource = new sResource();
        mpResource->setRootDirectory(mRoot.c_str());
        copyPackage();
        mpShader = new sShader();
        mpUnits = std::make_unique<sUnit>();
        mpCamera = std::make_unique<TestCamera>();
        cRenderViewport& viewport = mpCamera->getViewport(0);
        viewport.mAttr = cRenderViewport::AttrDrawAlways;
        viewport.mRegion = {0, 0, mpRender->getBackBufferSize().w, mpRender->getBackBufferSize().h};
    }
    void TearDown() override {
        mpRender->waitRender();
        mpUnits.reset();
        mpCamera.reset();
        delete mpShader;
        delete mpResource;
        RenderTest::TearDown();
    }
    /// The engine's data into the test's own data folder, where the shader log goes; the fur table too, for
    /// executables that link its class.
    void copyPackage() {
        copySystemTextures(mRoot);
        copyFurTable(mRoot);
        const std::string from = dataFolder() + "\\nativePC\\system\\";
        ASSERT_TRUE(CopyFileA((from + "shader10.bfx").c_str(),
                              (mRoot + "\\nativePC\\system\\shader10.bfx").c_str(), FALSE));
    }
    template <class T>
    T* place(T* unit, u32 line = 12) {
        mpUnits->addUnit(line, unit);
        unit->setState(cUnit::StateAlive);
        unit->setTransMode(1);  // ordinary scenes
        return unit;
    }
    QuadUnit* add(const cTrans::Rect& rect, u32 colour, bool clear = false) {
        return place(new QuadUnit(rect, colour, clear));
    }
    /// The picture the last frame recorded, as 0xAABBGGRR words.
    std::vector<u32> shown() {
        const std::vector<u8> bytes = shownFrame();
        std::vector<u32> out(bytes.size() / 4);
        std::memcpy(out.data(), bytes.data(), out.size() * 4);
        return out;
    }

    s32 mWidth = 320, mHeight = 240;  // the screen, set before SetUp
    std::string mRoot = mFolder.file("data");
    sResource* mpResource = nullptr;
    sShader* mpShader = nullptr;
    std::unique_ptr<sUnit> mpUnits;
    std::unique_ptr<TestCamera> mpCamera;
};

}  // namespace frametest
