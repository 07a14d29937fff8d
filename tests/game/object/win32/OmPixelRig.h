#pragma once
// Units of the rig drawn on the device in the main object's camera: a model of squares over each other,
// a parallel camera over a centre, frames of the units without the physics step and the shown pixel at
// the centre.
#include "../OmTestRig.h"
#include "ZeMemory.h"
#include "sCamera.h"
#include "sShaderNames.h"
#include "uCamera.h"

#include <array>
#include <cstring>

namespace pixel_rig {

constexpr f32 kHalfSize = 100.0f;  // of the squares
constexpr f32 kViewHalf = 200.0f;  // of the view, in both directions

/// Squares of half size 100 over each other at the origin facing +z, of the vertex kind without joints:
/// square i of part `parts[i]` and material i of pipeline word `pipelineWord` over texture i of
/// `textures`.
inline ModelDesc squares(const std::vector<std::string>& textures, const std::vector<u16>& parts,
                         u32 pipelineWord = 2) {
    constexpr u16 kHalfZero = 0x0000, kHalfOne = 0x3C00;
    const auto put = [](std::vector<u8>& bytes, const void* data, size_t size) {
        const auto* p = static_cast<const u8*>(data);
        bytes.insert(bytes.end(), p, p + size);
    };
    ModelDesc d;
    d.mTextures = textures;
    cModelData::Bound bound = {};
    const f32 sphere[4] = {0.0f, 0.0f, 0.0f, 2.0f * kHalfSize};
    const f32 lo[3] = {-kHalfSize, -kHalfSize, 0.0f}, hi[3] = {kHalfSize, kHalfSize, 0.0f};
    std::memcpy(bound.mSphere, sphere, sizeof(sphere));
    std::memcpy(bound.mMin, lo, sizeof(lo));
    std::memcpy(bound.mMax, hi, sizeof(hi));
    for (u32 k = 0; k < 4; ++k)
        bound.mObb[k][k] = 1.0f;
    bound.mExtent[0] = bound.mExtent[1] = kHalfSize;
    for (u32 i = 0; i < parts.size(); ++i) {
        cModelData::Material material =
            modelMaterial(sShader::hashName("tCvMaterialStandard"), pipelineWord, 2, {i + 1});
        material.mBaseMapAlpha = 1.0f;
        material.mFresnelFactor = 0.0f;
        for (f32& factor : material.mLightMapFactor)
            factor = 1.0f;
        d.mMaterials.push_back(material);
        const u16 first = u16(4 * i);
        cModelData::Primitive primitive = modelPrimitive(parts[i], u16(i), first, 4, first, first + 3, 1);
        primitive.mStride[1] = 4;
        d.mPrimitives.push_back(primitive);
        d.mBounds.push_back(bound);
        const f32 corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
        for (const auto& corner : corners) {
            const f32 position[3] = {corner[0] * kHalfSize, corner[1] * kHalfSize, 0.0f};
            put(d.mVertex[0], position, sizeof(position));
            const u8 normal[4] = {0x80, 0x80, 0xFF, 0xFF}, tangent[4] = {0xFF, 0x80, 0x80, 0xFF};
            put(d.mVertex[0], normal, 4);
            put(d.mVertex[0], tangent, 4);
            const u16 uv[6] = {
                corner[0] < 0 ? kHalfZero : kHalfOne, corner[1] > 0 ? kHalfZero : kHalfOne, 0, 0, 0, 0};
            put(d.mVertex[0], uv, sizeof(uv));
            const u16 fourth[2] = {0, 0};
            put(d.mVertex[1], fourth, sizeof(fourth));
            d.mIndices.push_back(u16(d.mIndices.size()));
        }
    }
    d.mVertexNum = u32(4 * parts.size());
    d.mLightGroup = 3;
    std::memcpy(d.mSphere, sphere, sizeof(sphere));
    std::memcpy(d.mBoxMin, lo, sizeof(lo));
    std::memcpy(d.mBoxMax, hi, sizeof(hi));
    return d;
}

/// The constant ambient light of 1 in every channel, as spherical-harmonic coefficients (the context keeps
/// the array, not a copy).
inline void writeAmbient(cTrans* ctx) {
    static const ZeVector4 kAmbient[7] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {}, {}, {}, {}};
    ctx->setArray(gCvSHc, 7, kAmbient);
}

/// Looks down -z at `mCentre` from 1000 away with a parallel projection of 200 each way.
class FlatCamera : public uCamera {
public:
    ZeMatrix* getViewMatrix(ZeMatrix* out) const override {
        out->setLookAt(mCentre + ZeVector3(0.0f, 0.0f, 1000.0f), mCentre, {0.0f, 1.0f, 0.0f});
        return out;
    }
    ZeMatrix* getProjMatrix(ZeMatrix* out) const override {
        *out = ZeMatrix::identity();
        out->m[0][0] = out->m[1][1] = 1.0f / kViewHalf;
        out->m[2][2] = -1.0f / 1999.0f;
        out->m[3][2] = -1.0f / 1999.0f;
        return out;
    }
    ZeVector3 mCentre;
};

struct Rgb {
    s32 r, g, b;
};

inline s32 distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace pixel_rig

class OmPixelRig : public OmTestRig {
protected:
    void SetUp() override {
        gZeRegistry.setPath(ZeRegistry::KindPath, mFolder.file("config.ini").c_str());
        set("GRAPHICS", "HDR", "LOW");
        OmTestRig::SetUp();
        mpMain->setDelta(1.0f);
        sCamera::spInstance->setCamera(0, &mCameraUnit);
    }
    void TearDown() override {
        mpRender->waitRender();
        sCamera::spInstance->setCamera(0, nullptr);
        OmTestRig::TearDown();
    }
    /// A 4 x 4 texture of one colour (red, green, blue, alpha).
    void writeColourMap(const std::string& name, const std::array<u8, 4>& colour) {
        cTextureWriter writer(2, 21, 4, 4, 0, 1);
        std::vector<u8> texels;
        for (u32 i = 0; i < 16; ++i)
            texels.insert(texels.end(), {colour[2], colour[1], colour[0], colour[3]});
        writer.setLevel(0, 0, texels.data(), u32(texels.size()));
        const std::vector<u8> bytes = writer.bytes();
        writeFile(name, "tex", std::string(bytes.begin(), bytes.end()));
    }
    /// One frame of the units without the physics step (a thrown body holds still under the camera), then
    /// the frame drawn over `centre`; the shown pixel there.
    pixel_rig::Rgb show(const ZeVector3& centre) {
        sVelderCollision* collision = mpMain->getCollision();
        collision->beginFrame();
        sUnit::spInstance->move();
        collision->move();
        sUnit::spInstance->move3();
        mCameraUnit.mCentre = centre;
        sCamera::spInstance->move();
        // What the renderer makes for the draws (the input layouts) outlives the main object's heaps.
        ZeAllocator* resourceHeap = zeGetSlot(ZeHeapSlot::Resource);
        zeSetSlot(ZeHeapSlot::Resource, nullptr);
        ModelUnitTest::frame();
        const std::vector<u8> picture = shownFrame();
        mpRender->waitRender();
        zeSetSlot(ZeHeapSlot::Resource, resourceHeap);
        const sRender::Size size = mpRender->getBackBufferSize();
        const u8* p = picture.data() + (u32(size.h / 2) * u32(size.w) + u32(size.w / 2)) * 4;
        return {p[0], p[1], p[2]};
    }

    pixel_rig::FlatCamera mCameraUnit;
};
