// Shader model 3 byte code from the project's compiler on the device: both stages create their device
// shaders, and a quad drawn with them shows the colour, the point-sampled texture and the branch on a bool.
#include "../ShaderPackageDx9Fixture.h"
#include "RenderTestDevice.h"
#include "cShaderPackageReaderDx9.h"
#include "cTransTechnique.h"

#include <d3d9.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Opens the file in binary mode so the byte code arrives untranslated. A file that cannot be
// opened gives an empty vector instead of an error, so the failure only shows in the checks that
// use the code.
std::vector<u8> readShader(const char* name) {
    std::ifstream file(std::filesystem::path(HV_TEST_SHADERS) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Reads the 32-bit word at `index`, counted in words and not bytes: index 0 needs 4 bytes, index 1
// needs 8. Code too short for it gives 0, so an empty shader file fails the version check without
// a read past the end.
u32 word(const std::vector<u8>& code, u32 index) {
    u32 value = 0;
    if (code.size() >= 4 * (index + 1))
        std::memcpy(&value, code.data() + 4 * index, 4);
    return value;
}

// The layout must agree with `kElements` in `drawQuad`: four position floats fill bytes 0 to 15
// and the texture coordinates start at 16. Its size, 24 bytes, is also the stride of the draw.
struct QuadVertex {
    f32 x, y, z, w;
    f32 u, v;
};

class ShaderModel3 : public RenderTest {
protected:
    static constexpr u32 kSize = 64;

    void SetUp() override {
        RenderTest::SetUp();
        share();
        mVertexCode = readShader("quad_vs.d3dbc");
        mPixelCode = readShader("quad_ps.d3dbc");
    }
    // The objects go before the base class lets go of the renderer. The target lives in
    // D3DPOOL_DEFAULT, and Direct3D 9 refuses to reset a device while such resources exist, which
    // the next test's `share` would run into.
    void TearDown() override {
        for (IUnknown* object : mObjects)
            object->Release();
        RenderTest::TearDown();
    }
    IDirect3DDevice9* device() const { return mpRender->getDevice(); }
    // Takes over the caller's reference without adding one; `TearDown` gives it back. Null passes
    // through unrecorded, so a creation result can be kept before it is checked.
    template <class T>
    T* keep(T* object) {
        if (object)
            mObjects.push_back(object);
        return object;
    }
    /// Draws the full-target quad into a 64 × 64 target and returns the target's texels.
    std::vector<u32> drawQuad(const f32 (&colour)[4], bool textured, IDirect3DTexture9* texture) {
        IDirect3DVertexShader9* vs = nullptr;
        IDirect3DPixelShader9* ps = nullptr;
        EXPECT_EQ(device()->CreateVertexShader(reinterpret_cast<const DWORD*>(mVertexCode.data()), &vs),
                  D3D_OK);
        EXPECT_EQ(device()->CreatePixelShader(reinterpret_cast<const DWORD*>(mPixelCode.data()), &ps),
                  D3D_OK);
        keep(vs);
        keep(ps);
        IDirect3DTexture9* target = nullptr;
        EXPECT_EQ(device()->CreateTexture(kSize, kSize, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                          D3DPOOL_DEFAULT, &target, nullptr),
                  D3D_OK);
        keep(target);
        static const D3DVERTEXELEMENT9 kElements[] = {
            {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
            D3DDECL_END()};
        IDirect3DVertexDeclaration9* decl = nullptr;
        EXPECT_EQ(device()->CreateVertexDeclaration(kElements, &decl), D3D_OK);
        keep(decl);
        // Whatever was created is already kept, so leaving here leaks nothing. The empty result
        // then stops the calling test at its size check.
        if (!vs || !ps || !target || !decl)
            return {};
        IDirect3DSurface9* surface = nullptr;
        target->GetSurfaceLevel(0, &surface);
        keep(surface);
        IDirect3DSurface9* previous = nullptr;
        // GetRenderTarget adds a reference, which is released once the target has been put back.
        device()->GetRenderTarget(0, &previous);
        device()->SetRenderTarget(0, surface);
        device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device()->BeginScene();
        device()->SetVertexShader(vs);
        device()->SetPixelShader(ps);
        device()->SetVertexDeclaration(decl);
        // With culling off the strip's winding does not matter, and with depth off the quad does
        // not depend on a depth buffer, which the clear above leaves untouched.
        device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device()->SetRenderState(D3DRS_ZENABLE, FALSE);
        device()->SetPixelShaderConstantF(0, colour, 1);
        // The branch's condition travels as a float in the x component of constant 1, as 1 or 0;
        // constant 0 holds the colour.
        const f32 flag[4] = {textured ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f};
        device()->SetPixelShaderConstantF(1, flag, 1);
        device()->SetTexture(0, texture);
        device()->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device()->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        device()->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        // Direct3D 9 samples at pixel centres on integer coordinates: the half-pixel shift lines the
        // texture's texels up with the target's quadrants.
        const f32 h = 1.0f / kSize;
        // Strip order: top left, top right, bottom left, bottom right. The v coordinate grows
        // downwards, so the texture's first row lands at the top of the target.
        const QuadVertex quad[4] = {{-1 - h, 1 + h, 0, 1, 0, 0},
                                    {1 - h, 1 + h, 0, 1, 1, 0},
                                    {-1 - h, -1 + h, 0, 1, 0, 1},
                                    {1 - h, -1 + h, 0, 1, 1, 1}};
        EXPECT_EQ(device()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(QuadVertex)), D3D_OK);
        device()->EndScene();
        device()->SetTexture(0, nullptr);
        device()->SetVertexShader(nullptr);
        device()->SetPixelShader(nullptr);
        device()->SetRenderTarget(0, previous);
        if (previous)
            previous->Release();
        // A render target in the default pool cannot be locked directly, so its texels go through
        // a system-memory surface of the same size and format.
        IDirect3DSurface9* copy = nullptr;
        device()->CreateOffscreenPlainSurface(kSize, kSize, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                              nullptr);
        keep(copy);
        std::vector<u32> texels;
        D3DLOCKED_RECT locked = {};
        if (copy && device()->GetRenderTargetData(surface, copy) == D3D_OK &&
            copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            for (u32 y = 0; y < kSize; ++y) {
                // Rows are stepped by the pitch, which may be larger than the 256 bytes of 64
                // texels; only the texels are copied.
                const auto* row =
                    reinterpret_cast<const u32*>(static_cast<const u8*>(locked.pBits) + y * locked.Pitch);
                texels.insert(texels.end(), row, row + kSize);
            }
            copy->UnlockRect();
        }
        return texels;
    }

    std::vector<u8> mVertexCode, mPixelCode;
    std::vector<IUnknown*> mObjects;
};

TEST_F(ShaderModel3, compiledCodeStartsWithTheStagesVersionTokens) {
    EXPECT_EQ(word(mVertexCode, 0), 0xFFFE0300u);
    EXPECT_EQ(word(mPixelCode, 0), 0xFFFF0300u);
}

TEST_F(ShaderModel3, aQuadDrawnWithTheCompiledShadersShowsItsColour) {
    // 0.25 and 0.5 scale to 63.75 and 127.5 of 255, hence the tolerance of 1 below; 1.0 is exactly
    // 255.
    const std::vector<u32> texels = drawQuad({0.25f, 0.5f, 1.0f, 1.0f}, false, nullptr);
    ASSERT_EQ(texels.size(), size_t(kSize * kSize));
    // The first texel, the one at row 32 and column 32, and the last: a quad that missed a corner
    // would leave the black of the clear there.
    for (const u32 at : {0u, kSize * kSize / 2 + kSize / 2, kSize * kSize - 1}) {
        const u32 texel = texels[at];
        EXPECT_NEAR(s32((texel >> 16) & 0xFF), 64, 1) << "texel " << at;
        EXPECT_NEAR(s32((texel >> 8) & 0xFF), 128, 1) << "texel " << at;
        EXPECT_EQ(texel & 0xFF, 0xFFu) << "texel " << at;
    }
}

TEST_F(ShaderModel3, theBranchOnABoolSamplesTheTextureAtItsPoints) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device()->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    keep(texture);
    const u32 kTexels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    D3DLOCKED_RECT locked = {};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (u32 y = 0; y < 2; ++y)
        std::memcpy(static_cast<u8*>(locked.pBits) + y * locked.Pitch, &kTexels[2 * y], 8);
    texture->UnlockRect(0);
    // The constant colour is black, which none of the four texels is, so taking the untextured
    // branch cannot pass.
    const std::vector<u32> texels = drawQuad({0.0f, 0.0f, 0.0f, 1.0f}, true, texture);
    ASSERT_EQ(texels.size(), size_t(kSize * kSize));
    // 16 and 48 are the middles of the halves, away from the quadrant borders: the places are
    // texels 1040, 1072, 3088 and 3120.
    const u32 lo = kSize / 4, hi = 3 * kSize / 4;
    const u32 places[4] = {lo * kSize + lo, lo * kSize + hi, hi * kSize + lo, hi * kSize + hi};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(texels[places[i]], kTexels[i]) << "quadrant " << i;
}

TEST_F(ShaderModel3, everyShaderOfAPackageCreatesItsDeviceShader) {
    using W = cShaderPackageWriterDx9;
    using T = cTrans::Technique;
    W writer;
    W::Technique& technique = writer.mTechniques.emplace_back();
    technique.mHash = sShader::hashName("tCvTestQuad");
    technique.mCombinations = {W::combination(0, 0), W::combination(0, 1)};
    technique.mPipelineNum = 2;
    technique.mVertexShaders.emplace_back().mCode = mVertexCode;
    technique.mPixelShaders.emplace_back().mCode = mPixelCode;
    technique.mPixelShaders.emplace_back().mCode = readShader("uniforms_ps.d3dbc");
    std::vector<u8> file = shader9test::bytes(writer);
    ZeMemoryStream stream(file.data(), u32(file.size()), ZeMemoryStream::AccessRead);
    cShaderPackageReaderDx9 reader;
    ASSERT_TRUE(reader.read(stream)) << reader.getError();
    const u32 identity[1] = {0}, none[1] = {~0u};
    auto* loaded = new T();
    loaded->attach(reader.takeDesc(0), reader.getTechniques()[0].mDescSize, reader.takeCode(0),
                   reader.getTechniques()[0].mCodeSize, identity, none);
    EXPECT_NE(loaded->getDeviceShader(T::StageVertex, 0), nullptr);
    for (u32 i = 0; i < 2; ++i)
        EXPECT_NE(loaded->getDeviceShader(T::StagePixel, i), nullptr) << "pixel shader " << i;
    // One past the two pixel shaders of the package: the lookup is expected to answer null.
    EXPECT_EQ(loaded->getDeviceShader(T::StagePixel, 2), nullptr);
    mpRender->releaseElement(loaded);
}

}  // namespace
