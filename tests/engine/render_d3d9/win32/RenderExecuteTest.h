#pragma once
// The frame harness of the Direct3D 9 device tests: the renderer and the shader system over the build's
// engine package, a context recording into a frame half, the merge and `sRender::render` on the main thread,
// and targets read back through GetRenderTargetData.
#include "../../render_d3d10/win32/RenderTestData.h"
#include "RenderTestDevice.h"
#include "cTransBuffer.h"
#include "cTransTexture.h"
#include "sResource.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace exectest {

/// A picture read back: 0xAARRGGBB words, row by row.
struct Picture {
    u32 mWidth = 0, mHeight = 0;
    std::vector<u32> mTexel;
    u32 at(u32 x, u32 y) const { return mTexel[y * mWidth + x]; }
};

inline s32 channel(u32 argb, u32 shift) { return s32((argb >> shift) & 0xFF); }

/// True when red, green and blue are each within `tolerance` of the expected colour.
inline bool closeTo(u32 argb, u32 expected, s32 tolerance) {
    for (const u32 shift : {0u, 8u, 16u}) {
        const s32 d = channel(argb, shift) - channel(expected, shift);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}

class Execute : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share();
        mpResource = new sResource();
        mpResource->setRootDirectory(dataFolder().c_str());
        mpShader = new sShader();
        mCommands.resize(kCommandBytes);
    }
    void TearDown() override {
        delete mpShader;
        delete mpResource;
        RenderTest::TearDown();
    }
    static constexpr u32 kCommandBytes = 0x100000;

    /// Context 0 records into the half `render` plays next, a scene of phase 0 at its start.
    cTrans& begin() {
        mHalf = mpRender->getFrameParity() ^ 1;
        cTrans::setFrameIndices(mHalf, 0);
        cTrans& trans = mpRender->getTrans(0);
        cTrans::VertexBuffer* vertices = mpRender->getDynamicVertexBuffer(mHalf);
        cTrans::IndexBuffer* indices = mpRender->getDynamicIndexBuffer(mHalf);
        void* vertexBase = vertices->lock();
        void* indexBase = indices->lock();
        trans.setCommandMemory(mCommands.data(), kCommandBytes, mCommands.data(), vertices, vertexBase, 0,
                               vertices->getSize(), indices, indexBase, 0, indices->getSize() / 2);
        trans.resetScene(0, 0);
        return trans;
    }
    /// Sorts and merges what was recorded and executes it on this thread.
    void execute() {
        cTrans* trans = &mpRender->getTrans(0);
        trans->sortItems();
        mpRender->getDynamicVertexBuffer(mHalf)->unlock();
        mpRender->getDynamicIndexBuffer(mHalf)->unlock();
        mpRender->mergeSortList(mHalf, &trans, 1);
        mpRender->beginDeviceFrame();
        mpRender->render();
    }

    /// A target of this size and format with the test's clear colour.
    cTrans::Texture* target(u32 w, u32 h, u32 format = kTestTargetFormat) {
        auto* texture = new cTrans::Texture(w, h, 1, format, cTrans::Element::FlagRenderTarget, 0);
        mTargets.push_back(texture);
        return texture;
    }
    void releaseTargets() {
        for (cTrans::Texture* texture : mTargets)
            mpRender->releaseElement(texture);
        mTargets.clear();
    }

    /// A quad of one colour (tCvScreenClear) into `rect`.
    void colourQuad(cTrans& trans, const cTrans::Rect& rect, u32 colour, u32 drawState = 0x07C842A0,
                    u32 blend = cTrans::kDefaultBlend) {
        trans.setTechnique(tCvScreenClear, 0);
        trans.getBlock().mBlend = blend;
        const cTrans::Rect unit = {0, 0, 1, 1};
        mpRender->drawTexturedRect(unit, rect, trans, 1.0f, 1.0f, colour, drawState);
    }

    /// A half float as a byte of 0 to 255.
    static u32 halfByte(u16 half) {
        const u32 exponent = (half >> 10) & 0x1F, mantissa = half & 0x3FF;
        f32 value = exponent == 0 ? f32(mantissa) / 1024.0f / 16384.0f
                                  : (1.0f + f32(mantissa) / 1024.0f) * std::ldexp(1.0f, s32(exponent) - 15);
        value = (half & 0x8000) ? 0.0f : value > 1.0f ? 1.0f : value;
        return u32(value * 255.0f + 0.5f);
    }
    /// The surface's texels as 0xAARRGGBB words (10-bit and 16-bit float targets converted).
    Picture read(IDirect3DSurface9* surface) {
        Picture picture;
        D3DSURFACE_DESC desc = {};
        surface->GetDesc(&desc);
        IDirect3DSurface9* copy = nullptr;
        if (device()->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                  &copy, nullptr) != D3D_OK)
            return picture;
        if (device()->GetRenderTargetData(surface, copy) == D3D_OK) {
            D3DLOCKED_RECT locked = {};
            if (copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
                picture.mWidth = desc.Width;
                picture.mHeight = desc.Height;
                picture.mTexel.resize(size_t(desc.Width) * desc.Height);
                for (u32 y = 0; y < desc.Height; ++y) {
                    const u8* row = static_cast<const u8*>(locked.pBits) + size_t(y) * locked.Pitch;
                    u32* out = &picture.mTexel[size_t(y) * desc.Width];
                    if (desc.Format == D3DFMT_A2B10G10R10) {
                        for (u32 x = 0; x < desc.Width; ++x) {
                            u32 t = 0;
                            std::memcpy(&t, row + 4 * x, 4);
                            out[x] = (t >> 30) * 85 << 24 | (t >> 2 & 0xFF) << 16 | (t >> 12 & 0xFF) << 8 |
                                     (t >> 22 & 0xFF);
                        }
                        continue;
                    }
                    if (desc.Format != D3DFMT_A16B16G16R16F) {
                        std::memcpy(out, row, desc.Width * 4);
                        continue;
                    }
                    for (u32 x = 0; x < desc.Width; ++x) {
                        u16 rgba[4];
                        std::memcpy(rgba, row + 8 * x, 8);
                        out[x] = halfByte(rgba[3]) << 24 | halfByte(rgba[0]) << 16 | halfByte(rgba[1]) << 8 |
                                 halfByte(rgba[2]);
                    }
                }
                copy->UnlockRect();
            }
        }
        copy->Release();
        return picture;
    }
    Picture read(const cTrans::TextureBase& texture, u32 level = 0) {
        IDirect3DSurface9* surface = nullptr;
        static_cast<IDirect3DTexture9*>(texture.getView())->GetSurfaceLevel(level, &surface);
        if (!surface)
            return {};
        Picture picture = read(surface);
        surface->Release();
        return picture;
    }

    sResource* mpResource = nullptr;
    sShader* mpShader = nullptr;
    std::vector<u8> mCommands;
    std::vector<cTrans::Texture*> mTargets;
    u32 mHalf = 1;
};

}  // namespace exectest
