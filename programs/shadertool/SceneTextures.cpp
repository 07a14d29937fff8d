#include "SceneTextures.h"

#include "cTextureWriter.h"
#include "rTexture.h"

#include <cmath>
#include <cstring>

namespace {

constexpr u32 kA8R8G8B8 = 21;
constexpr f32 kTwoPi = 6.2831853f;

/// A screen-relative 2D render target: 4096ths of the screen's width and height.
DataFile screenTarget(const char* path) {
    rRenderTargetTexture::Header header;
    header.mMagic = rRenderTargetTexture::kMagic;
    header.mVersion = rTexture::kVersion;
    header.mKindEncode = rTexture::Kind2D;
    header.mFlags = rRenderTargetTexture::FlagRenderTarget | rRenderTargetTexture::FlagRelative;
    header.mLevelNum = 1;
    header.mImageNum = 1;
    header.mWidth = header.mHeight = 4096;
    header.mFormat = kA8R8G8B8;
    std::vector<u8> bytes(sizeof(header));
    std::memcpy(bytes.data(), &header, sizeof(header));
    return {path, std::move(bytes)};
}

/// One sine wave of the height field: whole periods across the tile along (kx, ky), amplitude, phase.
struct Wave {
    f32 mKx, mKy, mAmplitude, mPhase;
};

/// The normals of the height field h = sum of a sin(2 pi (kx u + ky v) + phase) over a tile of `size`
/// texels, each wave whole across the tile so that it tiles; x y z into R G B as 0.5 + n / 2.
std::vector<u8> waveNormals(u32 size, const Wave* waves, u32 waveNum, f32 strength) {
    cTextureWriter writer(2, kA8R8G8B8, size, size, 1, 1);
    std::vector<u8> texels(size * size * 4);
    for (u32 y = 0; y < size; ++y) {
        for (u32 x = 0; x < size; ++x) {
            const f32 u = f32(x) / f32(size), v = f32(y) / f32(size);
            f32 dx = 0.0f, dy = 0.0f;
            for (u32 i = 0; i < waveNum; ++i) {
                const Wave& w = waves[i];
                const f32 c = std::cos(kTwoPi * (w.mKx * u + w.mKy * v) + w.mPhase) * w.mAmplitude * kTwoPi;
                dx += c * w.mKx;
                dy += c * w.mKy;
            }
            f32 n[3] = {-dx * strength, -dy * strength, 1.0f};
            const f32 len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            u8* bgra = &texels[(y * size + x) * 4];
            for (u32 c = 0; c < 3; ++c)
                bgra[2 - c] = u8((n[c] / len * 0.5f + 0.5f) * 255.0f + 0.5f);
            bgra[3] = 0xFF;
        }
    }
    writer.setLevel(0, 0, texels.data(), u32(texels.size()));
    return writer.bytes();
}

/// White with a falloff from 1 at the centre to 0 at the edge circle, smoothly.
std::vector<u8> radialFalloff(u32 size) {
    cTextureWriter writer(2, kA8R8G8B8, size, size, 1, 1);
    std::vector<u8> texels(size * size * 4);
    const f32 half = f32(size) * 0.5f;
    for (u32 y = 0; y < size; ++y) {
        for (u32 x = 0; x < size; ++x) {
            const f32 dx = (f32(x) + 0.5f) / half - 1.0f, dy = (f32(y) + 0.5f) / half - 1.0f;
            const f32 t = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            const u8 value = u8(t * t * (3.0f - 2.0f * t) * 255.0f + 0.5f);
            u8* bgra = &texels[(y * size + x) * 4];
            bgra[0] = bgra[1] = bgra[2] = value;
            bgra[3] = 0xFF;
        }
    }
    writer.setLevel(0, 0, texels.data(), u32(texels.size()));
    return writer.bytes();
}

}  // namespace

std::vector<DataFile> sceneDataFiles() {
    constexpr Wave kWaves[] = {
        {1, 0, 0.020f, 0.0f}, {0, 2, 0.012f, 1.3f}, {3, 1, 0.006f, 2.1f}, {-2, 5, 0.004f, 0.7f}};
    // The flowing water's ripples run mostly across the flow (v).
    constexpr Wave kFlow[] = {{0, 1, 0.020f, 0.0f}, {1, 3, 0.010f, 0.9f}, {-2, 4, 0.005f, 2.4f}};
    return {screenTarget("nativePC/system/filter/CvTempSceneTexture.rtex"),
            {"nativePC/sample/texture/waves2_NM.tex", waveNormals(128, kWaves, 4, 1.0f)},
            {"nativePC/system/texture/InteractiveWaterDefaultForce.tex", radialFalloff(64)},
            {"nativePC/system/texture/FlowingWaterNormal_NM.tex", waveNormals(64, kFlow, 3, 1.0f)}};
}
