#pragma once
// The device tests' fixture: a renderer over the shared test window with a settings file of the test's
// own (one of the test's, or the one the program's tests share), and read-backs through staging copies.
#include "../../base/ZeTestFolder.h"
#include "../../framework/win32/TestWindow.h"
#include "ZeRegistry.h"
#include "cAppRenderer.h"
#include "sApp.h"
#include "sRender.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <d3d10.h>

#include <cstring>
#include <vector>

/// A colour render-target format of this device.
constexpr u32 kTestTargetFormat = DXGI_FORMAT_R8G8B8A8_UNORM;

/// The renderer the program's device tests share: a device costs far more to make than to reset. Made at
/// its first use from default settings, deleted before a test makes a renderer of its own and at the end.
class SharedRender : public testing::Environment {
public:
    static sRender* get() {
        if (!spRender) {
            ZeTestFolder folder;
            gZeRegistry.setPath(ZeRegistry::KindPath, folder.file("config.ini").c_str());
            gZeRegistry.writeString("FullScreen", "OFF", "DISPLAY");
            spRender = new sRender();
            sDefaultHDR = spRender->getHDRLevel();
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
    static u32 defaultHDR() { return sDefaultHDR; }
    void TearDown() override { release(); }

private:
    static inline sRender* spRender = nullptr;
    static inline u32 sDefaultHDR = 0;
};
inline testing::Environment* const gSharedRender = testing::AddGlobalTestEnvironment(new SharedRender);

class RenderTest : public testing::Test {
protected:
    void SetUp() override {
        gZeRegistry.setPath(ZeRegistry::KindPath, mFolder.file("config.ini").c_str());
        set("DISPLAY", "FullScreen", "OFF");
    }
    void TearDown() override {
        if (SharedRender::owns(mpRender)) {
            // What nobody holds goes now, while the heaps of the test it came from still live.
            mpRender->cleanup();
            SharedRender::hide();
        } else
            delete mpRender;
        // The window stays for the next device test; a main object made after this test finds none.
        sApp::spMainWindow = nullptr;
        gZeRegistry.setPath(ZeRegistry::KindIni);
    }

    void set(const char* section, const char* key, const char* value) {
        ASSERT_TRUE(gZeRegistry.writeString(key, value, section));
    }
    /// A renderer of the test's own, made from the test's settings file.
    sRender& create(s32 w = 1024, s32 h = 768) {
        SharedRender::release();
        sApp::spMainWindow = TestWindow::show(w, h);
        mpRender = new sRender();
        return *mpRender;
    }
    /// The shared renderer, windowed at w x h with the changes applied, at HDR level `hdr` (the default
    /// one when negative), with the engine's settings and nothing recorded or in flight.
    sRender& share(s32 w = 1024, s32 h = 768, s32 hdr = -1) {
        sApp::spMainWindow = TestWindow::show(w, h);
        mpRender = SharedRender::get();
        gZeRegistry.setPath(ZeRegistry::KindPath, mFolder.file("config.ini").c_str());
        sRender& render = *mpRender;
        render.waitRender();
        render.setRenderingThread(false);
        render.setRenderingDisabled(false);
        render.setPresentInterval(0);
        render.setMSAA(0);
        render.setSLI(false);
        render.setEffectDetail(1);
        render.setHDRLevel(hdr < 0 ? SharedRender::defaultHDR() : u32(hdr));
        const ZeEaseCurve curve = {0.33333f, 0.66666f};
        render.setGammaCurves(curve, curve, curve);
        render.setAdjustAspect(false);
        render.setQualityRange(0, 4);
        render.setQualityControl(0);
        render.setStencilWords(0, 0x00001110);
        render.setReductionTarget(false);
        render.setWarmUpEnable(false);
        render.loadShaderLog();
        render.changeDisplayMode(false, w, h, true);
        reset();
        render.compactTempTextures();
        return render;
    }
    /// Applies the pending changes as the end of a frame does.
    void reset() {
        mpRender->resetDevice();
        TestWindow::pump();
    }
    ID3D10Device* device() const { return mpRender->getDevice(); }

    /// The bytes of one subresource of a 2D texture (array, cube) or volume, read through a staging copy:
    /// rows of `rowBytes` bytes, `rows` rows per slice and `slices` slices.
    std::vector<u8> readBack(ID3D10Resource* resource, u32 subresource, u32 rowBytes, u32 rows,
                             u32 slices = 1) {
        std::vector<u8> bytes;
        D3D10_RESOURCE_DIMENSION dimension = D3D10_RESOURCE_DIMENSION_UNKNOWN;
        resource->GetType(&dimension);
        if (dimension == D3D10_RESOURCE_DIMENSION_TEXTURE3D) {
            D3D10_TEXTURE3D_DESC desc = {};
            static_cast<ID3D10Texture3D*>(resource)->GetDesc(&desc);
            desc.Usage = D3D10_USAGE_STAGING;
            desc.BindFlags = 0;
            desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
            desc.MiscFlags = 0;
            ID3D10Texture3D* staging = nullptr;
            EXPECT_EQ(device()->CreateTexture3D(&desc, nullptr, &staging), S_OK);
            if (!staging)
                return bytes;
            device()->CopyResource(staging, resource);
            D3D10_MAPPED_TEXTURE3D mapped = {};
            EXPECT_EQ(staging->Map(subresource, D3D10_MAP_READ, 0, &mapped), S_OK);
            for (u32 z = 0; z < slices && mapped.pData; ++z) {
                for (u32 y = 0; y < rows; ++y) {
                    const u8* row =
                        static_cast<const u8*>(mapped.pData) + z * mapped.DepthPitch + y * mapped.RowPitch;
                    bytes.insert(bytes.end(), row, row + rowBytes);
                }
            }
            staging->Unmap(subresource);
            staging->Release();
            return bytes;
        }
        D3D10_TEXTURE2D_DESC desc = {};
        static_cast<ID3D10Texture2D*>(resource)->GetDesc(&desc);
        desc.Usage = D3D10_USAGE_STAGING;
        desc.BindFlags = 0;
        desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
        desc.MiscFlags = 0;
        ID3D10Texture2D* staging = nullptr;
        EXPECT_EQ(device()->CreateTexture2D(&desc, nullptr, &staging), S_OK);
        if (!staging)
            return bytes;
        device()->CopyResource(staging, resource);
        D3D10_MAPPED_TEXTURE2D mapped = {};
        EXPECT_EQ(staging->Map(subresource, D3D10_MAP_READ, 0, &mapped), S_OK);
        for (u32 y = 0; y < rows && mapped.pData; ++y) {
            const u8* row = static_cast<const u8*>(mapped.pData) + y * mapped.RowPitch;
            bytes.insert(bytes.end(), row, row + rowBytes);
        }
        staging->Unmap(subresource);
        staging->Release();
        return bytes;
    }
    /// The bytes of a buffer, read through a staging copy.
    std::vector<u8> readBack(ID3D10Buffer* buffer) {
        std::vector<u8> bytes;
        D3D10_BUFFER_DESC desc = {};
        buffer->GetDesc(&desc);
        desc.Usage = D3D10_USAGE_STAGING;
        desc.BindFlags = 0;
        desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
        desc.MiscFlags = 0;
        ID3D10Buffer* staging = nullptr;
        EXPECT_EQ(device()->CreateBuffer(&desc, nullptr, &staging), S_OK);
        if (!staging)
            return bytes;
        device()->CopyResource(staging, buffer);
        void* data = nullptr;
        EXPECT_EQ(staging->Map(D3D10_MAP_READ, 0, &data), S_OK);
        if (data)
            bytes.assign(static_cast<const u8*>(data), static_cast<const u8*>(data) + desc.ByteWidth);
        staging->Unmap();
        staging->Release();
        return bytes;
    }
    /// One frame of the renderer: start, build, end.
    void frame() {
        mpRender->beginFrame();
        mpRender->move();
        mpRender->endFrame();
    }
    /// The back buffer once the last frame recorded has been submitted, rows of RGBA bytes; the frame
    /// that submitted it runs on to its end.
    std::vector<u8> shownFrame() {
        mpRender->beginFrame();
        mpRender->waitRender();
        ID3D10Resource* back = nullptr;
        mpRender->getBackBufferView()->GetResource(&back);
        const sRender::Size size = mpRender->getBackBufferSize();
        std::vector<u8> bytes = readBack(back, 0, u32(size.w) * 4, u32(size.h));
        back->Release();
        mpRender->move();
        mpRender->endFrame();
        return bytes;
    }
    /// The device's reference count as seen from outside: every live child object holds one.
    ULONG deviceReferences() const {
        device()->AddRef();
        return device()->Release();
    }

    ZeTestFolder mFolder;
    sRender* mpRender = nullptr;
};
