#pragma once
// The device tests' fixture: a renderer over the shared test window with a settings file of the test's own
// (windowed, 1280 x 720 unless the test asks otherwise).
#include "ZeRegistry.h"
#include "ZeTestFolder.h"
#include "cTransTexture.h"
#include "sApp.h"
#include "sRender.h"

#include <gtest/gtest.h>

#include "../../framework/win32/TestWindow.h"

#include <d3d9.h>

#include <cstring>
#include <string>

/// A colour render-target format of this device.
constexpr u32 kTestTargetFormat = D3DFMT_A8R8G8B8;

class RenderTest : public testing::Test {
protected:
    void SetUp() override {
        gZeRegistry.setPath(ZeRegistry::KindPath, mFolder.file("config.ini").c_str());
        set("DISPLAY", "FullScreen", "OFF");
        set("DISPLAY", "Resolution", "1280x720");
    }
    void TearDown() override {
        delete mpRender;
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
    sRender& create(s32 w = 1280, s32 h = 720) {
        sApp::spMainWindow = TestWindow::show(w, h);
        mpRender = new sRender();
        return *mpRender;
    }
    /// Applies the pending changes as the end of a frame does.
    void reset() {
        mpRender->resetDevice();
        TestWindow::pump();
    }

    IDirect3DDevice9* device() const { return mpRender->getDevice(); }
    /// The first texel of a render-target surface, read through a system-memory copy.
    u32 readTexel(IDirect3DSurface9* surface) {
        D3DSURFACE_DESC desc = {};
        surface->GetDesc(&desc);
        IDirect3DSurface9* copy = nullptr;
        EXPECT_EQ(device()->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                        D3DPOOL_SYSTEMMEM, &copy, nullptr),
                  D3D_OK);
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

    ZeTestFolder mFolder;
    sRender* mpRender = nullptr;
};
