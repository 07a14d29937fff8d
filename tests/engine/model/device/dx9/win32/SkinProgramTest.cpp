// The assembled skinning program on the Wine device: a vertex blended over two joints of the palette by
// their indices within it, and a vertex moved by a shape-map texel read in the vertex stage, each drawn as
// one point whose pixel is found in the target.
#include "RenderTestDevice.h"

#include <d3d9.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr u32 kSize = 64;
constexpr u32 kPaletteRegister = 160;

std::vector<u8> readShader(const char* name) {
    std::ifstream file(std::filesystem::path(HV_TEST_SHADERS) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct SkinVertex {
    f32 mPosition[4];
    u8 mJoint[4];
    f32 mWeight[4];
    f32 mUV[4];  // shape texel; w the level
};
static_assert(sizeof(SkinVertex) == 52);

/// The three palette registers of a joint that only translates (the matrix's first three columns).
void translation(f32 (&out)[12], f32 x, f32 y) {
    const f32 rows[12] = {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, 0};
    std::memcpy(out, rows, sizeof(rows));
}

/// The clip-space coordinate of a pixel's centre.
f32 clipX(u32 x) { return (f32(x) + 0.5f) / f32(kSize) * 2.0f - 1.0f; }
f32 clipY(u32 y) { return 1.0f - (f32(y) + 0.5f) / f32(kSize) * 2.0f; }

class SkinProgram : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share();
        const std::vector<u8> vs = readShader("skin_vs.d3dbc"), ps = readShader("white_ps.d3dbc");
        ASSERT_EQ(device()->CreateVertexShader(reinterpret_cast<const DWORD*>(vs.data()), &mpVertex), D3D_OK);
        ASSERT_EQ(device()->CreatePixelShader(reinterpret_cast<const DWORD*>(ps.data()), &mpPixel), D3D_OK);
        static const D3DVERTEXELEMENT9 kElements[] = {
            {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 16, D3DDECLTYPE_UBYTE4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDINDICES, 0},
            {0, 20, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDWEIGHT, 0},
            {0, 36, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
            D3DDECL_END()};
        ASSERT_EQ(device()->CreateVertexDeclaration(kElements, &mpDecl), D3D_OK);
        ASSERT_EQ(device()->CreateTexture(kSize, kSize, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                          D3DPOOL_DEFAULT, &mpTarget, nullptr),
                  D3D_OK);
        // Texel 0 moves nothing, texel 2 of the 4 x 1 shape map moves by (0.25, -0.125).
        ASSERT_EQ(
            device()->CreateTexture(4, 1, 1, 0, D3DFMT_A32B32G32R32F, D3DPOOL_MANAGED, &mpShape, nullptr),
            D3D_OK);
        D3DLOCKED_RECT locked = {};
        ASSERT_EQ(mpShape->LockRect(0, &locked, nullptr, 0), D3D_OK);
        f32 texels[16] = {};
        texels[8] = 0.25f;
        texels[9] = -0.125f;
        std::memcpy(locked.pBits, texels, sizeof(texels));
        mpShape->UnlockRect(0);
    }
    void TearDown() override {
        for (IUnknown* object : {static_cast<IUnknown*>(mpVertex), static_cast<IUnknown*>(mpPixel),
                                 static_cast<IUnknown*>(mpDecl), static_cast<IUnknown*>(mpTarget),
                                 static_cast<IUnknown*>(mpShape)}) {
            if (object)
                object->Release();
        }
        RenderTest::TearDown();
    }

    /// Draws the vertex as a point over a palette of joints (three registers each) and gives the pixels it
    /// lit.
    std::vector<std::pair<u32, u32>> drawPoint(const SkinVertex& vertex, const std::vector<f32>& palette) {
        IDirect3DSurface9* surface = nullptr;
        mpTarget->GetSurfaceLevel(0, &surface);
        IDirect3DSurface9* previous = nullptr;
        device()->GetRenderTarget(0, &previous);
        device()->SetRenderTarget(0, surface);
        device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device()->BeginScene();
        device()->SetVertexShader(mpVertex);
        device()->SetPixelShader(mpPixel);
        device()->SetVertexDeclaration(mpDecl);
        device()->SetRenderState(D3DRS_ZENABLE, FALSE);
        device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device()->SetVertexShaderConstantF(kPaletteRegister, palette.data(), UINT(palette.size() / 4));
        device()->SetTexture(D3DVERTEXTEXTURESAMPLER0, mpShape);
        device()->SetSamplerState(D3DVERTEXTEXTURESAMPLER0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device()->SetSamplerState(D3DVERTEXTEXTURESAMPLER0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        device()->SetSamplerState(D3DVERTEXTEXTURESAMPLER0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        EXPECT_EQ(device()->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &vertex, sizeof(vertex)), D3D_OK);
        device()->EndScene();
        device()->SetTexture(D3DVERTEXTEXTURESAMPLER0, nullptr);
        device()->SetVertexShader(nullptr);
        device()->SetPixelShader(nullptr);
        device()->SetRenderTarget(0, previous);
        if (previous)
            previous->Release();

        std::vector<std::pair<u32, u32>> lit;
        IDirect3DSurface9* copy = nullptr;
        device()->CreateOffscreenPlainSurface(kSize, kSize, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                              nullptr);
        D3DLOCKED_RECT locked = {};
        if (copy && device()->GetRenderTargetData(surface, copy) == D3D_OK &&
            copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            for (u32 y = 0; y < kSize; ++y) {
                const auto* row =
                    reinterpret_cast<const u32*>(static_cast<const u8*>(locked.pBits) + y * locked.Pitch);
                for (u32 x = 0; x < kSize; ++x) {
                    if ((row[x] & 0xFFFFFF) != 0)
                        lit.push_back({x, y});
                }
            }
            copy->UnlockRect();
        }
        if (copy)
            copy->Release();
        surface->Release();
        return lit;
    }

    IDirect3DVertexShader9* mpVertex = nullptr;
    IDirect3DPixelShader9* mpPixel = nullptr;
    IDirect3DVertexDeclaration9* mpDecl = nullptr;
    IDirect3DTexture9* mpTarget = nullptr;
    IDirect3DTexture9* mpShape = nullptr;
};

TEST_F(SkinProgram, aVertexOfTwoJointsLandsAtTheirWeightedBlend) {
    // Joint 0 of the palette is a decoy; the vertex names joints 1 and 2 with weights 0.25 and 0.75, whose
    // translations blend to the centre of pixel (40, 20).
    const f32 targetX = clipX(40), targetY = clipY(20);
    const f32 ax = -0.5f, ay = 0.5f;
    const f32 bx = (targetX - 0.25f * ax) / 0.75f, by = (targetY - 0.25f * ay) / 0.75f;
    std::vector<f32> palette(36);
    f32 joint[12];
    translation(joint, 0.9f, 0.9f);
    std::memcpy(&palette[0], joint, sizeof(joint));
    translation(joint, ax, ay);
    std::memcpy(&palette[12], joint, sizeof(joint));
    translation(joint, bx, by);
    std::memcpy(&palette[24], joint, sizeof(joint));
    const SkinVertex vertex = {{0, 0, 0.5f, 1}, {1, 2, 0, 0}, {0.25f, 0.75f, 0, 0}, {0.125f, 0.5f, 0, 0}};
    const std::vector<std::pair<u32, u32>> lit = drawPoint(vertex, palette);
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_EQ(lit[0], std::make_pair(40u, 20u));
}

TEST_F(SkinProgram, aShapeTexelReadInTheVertexStageMovesTheVertex) {
    // One identity joint; the vertex at the centre of pixel (20, 40) reads texel 2 of the shape map, which
    // moves it by (0.25, -0.125) in clip space: 8 pixels right and 4 down.
    std::vector<f32> palette(12);
    f32 joint[12];
    translation(joint, 0.0f, 0.0f);
    std::memcpy(palette.data(), joint, sizeof(joint));
    const SkinVertex still = {
        {clipX(20), clipY(40), 0.5f, 1}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0.125f, 0.5f, 0, 0}};
    SkinVertex moved = still;
    moved.mUV[0] = 0.625f;
    const std::vector<std::pair<u32, u32>> before = drawPoint(still, palette);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0], std::make_pair(20u, 40u));
    const std::vector<std::pair<u32, u32>> after = drawPoint(moved, palette);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], std::make_pair(28u, 44u));
}

}  // namespace
