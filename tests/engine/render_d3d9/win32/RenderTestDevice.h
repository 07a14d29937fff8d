#pragma once
// The device tests' fixture: a renderer over the shared test window with a settings file of the test's own
// (windowed, 1280 x 720 unless the test asks otherwise), or the renderer the program's tests share.
#include "ZeRegistry.h"
#include "ZeTestFolder.h"
#include "cAppRenderer.h"
#include "cTransTexture.h"
#include "sApp.h"
#include "sRender.h"

#include <gtest/gtest.h>

#include "../../framework/win32/TestWindow.h"

#include <d3d9.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

/// A colour render-target format of this device.
constexpr u32 kTestTargetFormat = D3DFMT_A8R8G8B8;

/// What a new renderer starts with, for each test on the shared renderer to start from.
struct RenderDefaults {
    u32 mPresentInterval = 0, mHDRLevel = 0, mMSAA = 0, mEffectDetail = 0;
    bool mSLI = false, mAdjustAspect = false, mHDRFiltering = false, mRenderingThread = false;
};

/// The renderer the program's device tests share: a device costs far more to make than to reset. Made at
/// its first use from default settings, deleted before a test makes a renderer of its own and at the end.
class SharedRender : public testing::Environment {
public:
    static sRender* get() {
        if (!spRender) {
            ZeTestFolder folder;
            gZeRegistry.setPath(ZeRegistry::KindPath, folder.file("config.ini").c_str());
            gZeRegistry.writeString("FullScreen", "OFF", "DISPLAY");
            gZeRegistry.writeString("Resolution", "1280x720", "DISPLAY");
            spRender = new sRender();
            sDefaults = {spRender->getPresentInterval(),
                         spRender->getHDRLevel(),
                         spRender->getMSAA(),
                         spRender->getEffectDetail(),
                         spRender->isSLI(),
                         spRender->isAdjustAspect(),
                         spRender->getCaps().mHDRFiltering,
                         spRender->isRenderingThread()};
        }
        sRender::spInstance = spRender;
        cAppRenderer::spInstance = spRender;
        return spRender;
    }
    /// Between its tests the renderer stays made but unpublished, as if none were there.
    static void hide() {
        sRender::spInstance = nullptr;
        cAppRenderer::spInstance = nullptr;
    }
    static void release() {
        delete spRender;
        spRender = nullptr;
    }
    static bool owns(const sRender* render) { return render && render == spRender; }
    static const RenderDefaults& defaults() { return sDefaults; }
    void TearDown() override { release(); }

private:
    static inline sRender* spRender = nullptr;
    static inline RenderDefaults sDefaults;
};
inline testing::Environment* const gSharedRender = testing::AddGlobalTestEnvironment(new SharedRender);

/// Unpublishes the shared renderer once a test's fixture is gone, so that what the fixture's members release
/// still leaves the renderer's table.
class SharedRenderHider : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        if (SharedRender::owns(sRender::spInstance))
            SharedRender::hide();
    }
};
inline const bool gSharedRenderHider = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new SharedRenderHider);
    return true;
}();

class RenderTest : public testing::Test {
protected:
    void SetUp() override {
        gZeRegistry.setPath(ZeRegistry::KindPath, mFolder.file("config.ini").c_str());
        set("DISPLAY", "FullScreen", "OFF");
        set("DISPLAY", "Resolution", "1280x720");
    }
    void TearDown() override {
        if (SharedRender::owns(mpRender)) {
            // What nobody holds goes now, while the heaps of the test it came from still live.
            mpRender->cleanup();
        } else
            delete mpRender;
        // The window stays for the next device test; a main object made after this test finds none.
        sApp::spMainWindow = nullptr;
        gZeRegistry.setPath(ZeRegistry::KindIni);
    }
    void set(const char* section, const char* key, const char* value) {
        ASSERT_TRUE(gZeRegistry.writeString(key, value, section));
    }
    std::string get(const char* section, const char* key) {
        ZeText text;
        gZeRegistry.readString(key, text, section, "");
        return text.c_str();
    }
    /// A renderer of the test's own, made from the test's settings file.
    sRender& create(s32 w = 1280, s32 h = 720) {
        SharedRender::release();
        sApp::spMainWindow = TestWindow::show(w, h);
        mpRender = new sRender();
        return *mpRender;
    }
    /// The shared renderer, windowed at w x h with the changes applied, with the settings a new renderer
    /// has (HDR level `hdr` unless it is negative) and nothing recorded or in flight.
    sRender& share(s32 w = 1280, s32 h = 720, s32 hdr = -1) {
        sApp::spMainWindow = TestWindow::show(w, h);
        mpRender = SharedRender::get();
        gZeRegistry.setPath(ZeRegistry::KindPath, mFolder.file("config.ini").c_str());
        const RenderDefaults& defaults = SharedRender::defaults();
        sRender& render = *mpRender;
        render.waitRender();
        render.setRenderingThread(defaults.mRenderingThread);
        render.setRenderingDisabled(false);
        render.setPresentInterval(defaults.mPresentInterval);
        render.setHDRFiltering(defaults.mHDRFiltering);
        render.setHDRLevel(hdr < 0 ? defaults.mHDRLevel : u32(hdr));
        render.setMSAA(defaults.mMSAA);
        render.setSLI(defaults.mSLI);
        render.setEffectDetail(defaults.mEffectDetail);
        render.setAdjustAspect(defaults.mAdjustAspect);
        const ZeEaseCurve curve = {0.33333f, 0.66666f};
        render.setGammaCurves(curve, curve, curve);
        render.changeDisplayMode(false, w, h, true);
        reset();
        return render;
    }
    /// Applies the pending changes as the end of a frame does.
    void reset() {
        mpRender->resetDevice();
        TestWindow::pump();
    }

    IDirect3DDevice9* device() const { return mpRender->getDevice(); }
    /// A system-memory surface of the size and format of the render-target surface `surface` (described in
    /// `desc`), made by the device; null when it could not be made.
    IDirect3DSurface9* systemSurface(IDirect3DSurface9* surface, D3DSURFACE_DESC& desc) {
        desc = {};
        surface->GetDesc(&desc);
        IDirect3DSurface9* copy = nullptr;
        EXPECT_EQ(device()->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                        D3DPOOL_SYSTEMMEM, &copy, nullptr),
                  D3D_OK);
        return copy;
    }
    /// The first texel of a render-target surface, read through a system-memory copy.
    u32 readTexel(IDirect3DSurface9* surface) {
        D3DSURFACE_DESC desc;
        IDirect3DSurface9* copy = systemSurface(surface, desc);
        u32 texel = 0;
        if (copy && device()->GetRenderTargetData(surface, copy) == D3D_OK) {
            D3DLOCKED_RECT locked = {};
            if (copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
                std::memcpy(&texel, locked.pBits, 4);
                copy->UnlockRect();
            }
        }
        if (copy)
            copy->Release();
        surface->Release();
        return texel;
    }
    u32 readTexel(const cTrans::Texture& texture, u32 level = 0) {
        IDirect3DSurface9* surface = nullptr;
        static_cast<IDirect3DTexture9*>(texture.getView())->GetSurfaceLevel(level, &surface);
        return readTexel(surface);
    }

    /// One frame of the renderer: start, build, end.
    void frame() {
        mpRender->beginFrame();
        mpRender->move();
        mpRender->endFrame();
    }
    /// Subresource `subresource` (level + face x level count) of a render-target texture or cube, rows of
    /// `rowBytes` bytes (zero past the surface's rows) as the other program reads them: 8-bit colour
    /// reordered to red, green, blue, alpha; every other format as stored.
    std::vector<u8> readBack(IDirect3DBaseTexture9* texture, u32 subresource, u32 rowBytes, u32 rows) {
        std::vector<u8> bytes;
        const u32 levels = texture ? texture->GetLevelCount() : 0;
        if (levels == 0)
            return bytes;
        IDirect3DSurface9* surface = nullptr;
        if (texture->GetType() == D3DRTYPE_CUBETEXTURE)
            static_cast<IDirect3DCubeTexture9*>(texture)->GetCubeMapSurface(
                D3DCUBEMAP_FACES(subresource / levels), subresource % levels, &surface);
        else
            static_cast<IDirect3DTexture9*>(texture)->GetSurfaceLevel(subresource, &surface);
        if (!surface)
            return bytes;
        D3DSURFACE_DESC desc;
        IDirect3DSurface9* copy = systemSurface(surface, desc);
        D3DLOCKED_RECT locked = {};
        if (copy && device()->GetRenderTargetData(surface, copy) == D3D_OK &&
            copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            const bool bgra = desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_X8R8G8B8;
            const u32 texel = desc.Format == D3DFMT_R32F                                             ? 4
                              : desc.Format == D3DFMT_A32B32G32R32F                                  ? 16
                              : desc.Format == D3DFMT_G32R32F || desc.Format == D3DFMT_A16B16G16R16F ? 8
                                                                                                     : 4;
            const u32 stored = std::min(rowBytes, desc.Width * texel);
            bytes.assign(size_t(rowBytes) * rows, 0);
            for (u32 y = 0; y < rows && y < desc.Height; ++y) {
                u8* row = &bytes[size_t(y) * rowBytes];
                std::memcpy(row, static_cast<const u8*>(locked.pBits) + size_t(y) * locked.Pitch, stored);
                for (u32 x = 0; bgra && x + 4 <= stored; x += 4)
                    std::swap(row[x], row[x + 2]);
            }
            copy->UnlockRect();
        }
        if (copy)
            copy->Release();
        surface->Release();
        return bytes;
    }

    ZeTestFolder mFolder;
    sRender* mpRender = nullptr;
};
