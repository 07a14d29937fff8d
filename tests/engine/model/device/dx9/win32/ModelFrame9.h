#pragma once
// Real frames of the Direct3D 9 program for the model tests: the camera system's viewport 0 seen by a free
// camera, model units on a drawn line, the back buffer and the scene's depth texture read before present;
// the test models (a rigid box, a skinned bar, a shaped quad) and their base map.
#include "ModelUnitTestSupport.h"
#include "cMaterialStandard.h"
#include "sCamera.h"
#include "sShaderNames.h"
#include "sUnit.h"
#include "uFreeCamera.h"

#include <d3d9.h>

#include <cmath>
#include <cstring>

namespace frame9 {

inline constexpr u16 kHalfZero = 0x0000, kHalfOne = 0x3C00;
inline constexpr u32 kClear = 0xFF404040;  // the viewport's clear colour as shown

/// A model unit lit by a constant ambient of 1 in every channel.
class LitModel9 : public uModel {
    ZE_CLASS(LitModel9, uModel)
public:
    void applyMaterial(cTrans* ctx, cMaterial* material) override {
        uModel::applyMaterial(ctx, material);
        ctx->setArray(gCvSHc, 7, mAmbient);
    }
    ZeVector4 mAmbient[7] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
};

template <class T>
inline void put(std::vector<u8>& bytes, const T& value) {
    const auto* p = reinterpret_cast<const u8*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

/// A bound record: a sphere of `radius` around `centre` with its box.
inline cModelData::Bound sphereBound(const ZeVector3& centre, f32 radius) {
    cModelData::Bound b = {};
    const f32 sphere[4] = {centre.x, centre.y, centre.z, radius};
    std::memcpy(b.mSphere, sphere, sizeof(sphere));
    const ZeVector3 lo = centre - ZeVector3(radius, radius, radius),
                    hi = centre + ZeVector3(radius, radius, radius);
    std::memcpy(b.mMin, &lo, sizeof(b.mMin));
    std::memcpy(b.mMax, &hi, sizeof(b.mMax));
    for (u32 k = 0; k < 4; ++k)
        b.mObb[k][k] = 1.0f;
    b.mExtent[0] = b.mExtent[1] = b.mExtent[2] = radius;
    return b;
}

/// A standard material of a vertex kind (its skin digit) reading base map 1, without specular light.
inline cModelData::Material plainMaterial(u32 kind) {
    cModelData::Material material = modelMaterial(sShader::hashName("tCvMaterialStandard"), kind, kind, {1});
    material.mBaseMapAlpha = 1.0f;
    material.mFresnelFactor = 0.0f;
    return material;
}

/// Header bounds of a model from its box.
inline void setBox(ModelDesc& d, const ZeVector3& lo, const ZeVector3& hi) {
    std::memcpy(d.mBoxMin, &lo, sizeof(d.mBoxMin));
    std::memcpy(d.mBoxMax, &hi, sizeof(d.mBoxMax));
    const ZeVector3 centre = (lo + hi) * 0.5f;
    const f32 sphere[4] = {centre.x, centre.y, centre.z, length(hi - lo)};
    std::memcpy(d.mSphere, sphere, sizeof(sphere));
}

/// A box of half size `half` around `centre` without joints (vertex kind 2), each face a primitive of its
/// own, counter-clockwise seen from outside, its base coordinates over the whole base map.
inline ModelDesc boxModel(const ZeVector3& centre, f32 half) {
    ModelDesc d;
    d.mTextures = {"texture\\base"};
    d.mMaterials = {plainMaterial(2)};
    // Per face: its normal and two axes (u right, v up as seen from outside).
    const ZeVector3 faces[6][3] = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                                   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                   {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    for (u32 f = 0; f < 6; ++f) {
        const u16 first = u16(4 * f);
        cModelData::Primitive primitive = modelPrimitive(0, 0, first, 4, first, first + 3, 1);
        primitive.mStride[1] = 4;
        primitive.mBatch = 0;
        d.mPrimitives.push_back(primitive);
        d.mBounds.push_back(sphereBound(centre, 2.0f * half));
        const f32 corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (const auto& c : corners) {
            const ZeVector3 p = centre + (faces[f][0] + faces[f][1] * c[0] + faces[f][2] * c[1]) * half;
            const f32 position[3] = {p.x, p.y, p.z};
            put(d.mVertex[0], position);
            const ZeVector3& n = faces[f][0];
            const u8 normal[4] = {u8(127.5f + 127.5f * n.x), u8(127.5f + 127.5f * n.y),
                                  u8(127.5f + 127.5f * n.z), 0xFF};
            put(d.mVertex[0], normal);
            const u8 tangent[4] = {0xFF, 0x80, 0x80, 0xFF};
            put(d.mVertex[0], tangent);
            const u16 uv[6] = {c[0] < 0 ? kHalfZero : kHalfOne, c[1] > 0 ? kHalfZero : kHalfOne, 0, 0, 0, 0};
            put(d.mVertex[0], uv);
            put(d.mVertex[1], u32(0));
            d.mIndices.push_back(u16(d.mIndices.size()));
        }
    }
    d.mVertexNum = 24;
    setBox(d, centre - ZeVector3(half, half, half), centre + ZeVector3(half, half, half));
    d.mLightGroup = 3;
    return d;
}

/// The 32-byte vertex of the skinned kinds 0 and 4: quantised position against the model box, the joints
/// of the group and their weights, the normal (+z unless given), then kind 0's tangent and coordinates or
/// kind 4's shape texel and coordinates.
inline void skinnedVertex(ModelDesc& d, u32 kind, const ZeVector3& p, u8 joint, const u8 (&shapeTexel)[4],
                          const u16 (&uv)[2], const ZeVector3& n = {0, 0, 1}) {
    const ZeVector3 lo(d.mBoxMin[0], d.mBoxMin[1], d.mBoxMin[2]),
        hi(d.mBoxMax[0], d.mBoxMax[1], d.mBoxMax[2]);
    const s16 position[4] = {s16(std::lround((p.x - lo.x) / (hi.x - lo.x) * 32767.0f)),
                             s16(std::lround((p.y - lo.y) / (hi.y - lo.y) * 32767.0f)),
                             s16(std::lround((p.z - lo.z) / (hi.z - lo.z) * 32767.0f)), 32767};
    put(d.mVertex[0], position);
    const u8 joints[4] = {joint, 0, 0, 0}, weights[4] = {0xFF, 0, 0, 0},
             normal[4] = {u8(127.5f + 127.5f * n.x), u8(127.5f + 127.5f * n.y), u8(127.5f + 127.5f * n.z),
                          0xFF};
    put(d.mVertex[0], joints);
    put(d.mVertex[0], weights);
    put(d.mVertex[0], normal);
    const u8 tangent[4] = {0xFF, 0x80, 0x80, 0xFF};
    if (kind == 4) {
        put(d.mVertex[0], shapeTexel);
        put(d.mVertex[0], uv);
        put(d.mVertex[0], uv);
        put(d.mVertex[1], tangent);
    } else {
        put(d.mVertex[0], tangent);
        put(d.mVertex[0], uv);
        put(d.mVertex[0], uv);
    }
}

/// A bar along y of half width `w` from -h to h on two joints at the origin (joint 1 a child of joint 0):
/// its lower half weighted to joint 0, its upper half to joint 1; one group of both joints.
inline ModelDesc barModel(f32 w, f32 h) {
    ModelDesc d;
    d.mJoints = {modelJoint(0, 0xFF, 0xFF, {0, 0, 0}, 1.0f, 2.0f * h),
                 modelJoint(1, 0, 0xFF, {0, 0, 0}, 1.0f, 2.0f * h)};
    for (u32 j = 0; j < 2; ++j) {
        d.mLocal.push_back(ZeMatrix::identity());
        d.mInverse.push_back(ZeMatrix::identity());
        d.mJointMap[j] = u8(j);
    }
    cModelData::Palette palette = {};
    palette.mJointNum = 2;
    palette.mJoint[1] = 1;
    d.mPalettes.push_back(palette);
    d.mTextures = {"texture\\base"};
    d.mMaterials = {plainMaterial(0)};
    setBox(d, {-h, -h, -1}, {h, h, 1});
    const u8 none[4] = {};
    for (u32 half = 0; half < 2; ++half) {
        const f32 y0 = half == 0 ? -h : 0.0f, y1 = half == 0 ? 0.0f : h;
        const f32 corners[4][2] = {{-w, y0}, {w, y0}, {-w, y1}, {w, y1}};
        for (const auto& c : corners) {
            const u16 uv[2] = {kHalfZero, kHalfZero};
            skinnedVertex(d, 0, {c[0], c[1], 0.0f}, u8(half), none, uv);
            d.mIndices.push_back(u16(d.mIndices.size()));
        }
        const u16 first = u16(4 * half);
        d.mPrimitives.push_back(modelPrimitive(0, 0, first, 4, first, first + 3, 1));
        d.mBounds.push_back(sphereBound({0, 0, 0}, 2.0f * h));
    }
    d.mVertexNum = 8;
    return d;
}

/// A square of half size `half` at the origin (vertex kind 4) whose vertex i reads texel (i % 2, i / 2) of
/// the 2 x 2 shape target of its part.
inline ModelDesc shapedQuad(f32 half) {
    ModelDesc d = barModel(half, half);
    d.mVertex[0].clear();
    d.mVertex[1].clear();
    d.mIndices.clear();
    d.mPrimitives.clear();
    d.mBounds.clear();
    d.mMaterials = {plainMaterial(4)};
    setBox(d, {-4 * half, -4 * half, -1}, {4 * half, 4 * half, 1});
    const f32 corners[4][2] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
    for (u32 i = 0; i < 4; ++i) {
        const u8 texel[4] = {u8(i % 2), 0, u8(i / 2), 0};
        const u16 uv[2] = {kHalfZero, kHalfZero};
        skinnedVertex(d, 4, {corners[i][0], corners[i][1], 0.0f}, 0, texel, uv);
        d.mIndices.push_back(u16(i));
    }
    cModelData::Primitive primitive = modelPrimitive(5, 0, 0, 4, 0, 3, 1);
    primitive.mFlags = 1;  // reads its part's shape map
    primitive.mStride[1] = 4;
    d.mPrimitives.push_back(primitive);
    d.mBounds.push_back(sphereBound({0, 0, 0}, 8.0f * half));
    d.mVertexNum = 4;
    return d;
}

/// Red, green and blue each within `tolerance` of the expected colour.
inline bool sameColour(u32 argb, u32 expected, s32 tolerance = 3) {
    for (const u32 shift : {0u, 8u, 16u}) {
        const s32 d = s32((argb >> shift) & 0xFF) - s32((expected >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}

class ModelFrame9 : public ModelUnitTest {
protected:
    void SetUp() override {
        ModelUnitTest::SetUp();
        mpUnits = new sUnit();
        mpCameras = new sCamera();
        mCamera.mCameraPos = {0.0f, 0.0f, 100.0f};
        mCamera.mTargetPos = {0.0f, 0.0f, 0.0f};
        mCamera.mNearPlane = 1.0f;
        mCamera.mFarPlane = 1000.0f;
        const sRender::Size size = mpRender->getBackBufferSize();
        mCamera.mAspect = f32(size.w) / f32(size.h);
        mpCameras->setCamera(0, &mCamera);
        mpCameras->move();
    }
    void TearDown() override {
        mpRender->waitRender();
        delete mpUnits;
        delete mpCameras;
        for (cResource* resource : mHeld)
            resource->release();
        ModelUnitTest::TearDown();
    }

    /// A windowed display mode of w x h applied through a device reset, the camera following it; false
    /// when no reset happened.
    bool resetDisplay(s32 w, s32 h) {
        const u32 resets = mpRender->getResetCount();
        mpRender->changeDisplayMode(false, w, h, true);
        reset();
        mCamera.mAspect = f32(w) / f32(h);
        mpCameras->setScreenRect({0, 0, w, h});
        return mpRender->getResetCount() > resets;
    }
    /// A unit of the model on line 10, culled at level 0.
    LitModel9* addModel(const char* name, const ModelDesc& desc) {
        rModel* model = loadModel(name, desc);
        EXPECT_NE(model, nullptr);
        mHeld.push_back(model);
        auto* unit = new LitModel9();
        unit->setModel(model);
        unit->getRenderInfo().setVFCullLevel(0);
        mpUnits->addUnit(10, unit);
        return unit;
    }
    /// Moves the units, updates their world matrices (after `pose` has set their joints), and shows a
    /// frame: the back buffer's pixels, 0xAARRGGBB, read once the frame recorded before it was submitted
    /// (and the scene's depth texture into mDepth).
    template <class Pose>
    std::vector<u32> show(Pose pose) {
        mpUnits->move();
        for (u32 line = 0; line < sUnit::kLineNum; ++line) {
            for (cUnit* unit = mpUnits->getLine(line).getTop(); unit; unit = unit->getNext()) {
                if (auto* model = zeCast<uModel>(unit)) {
                    pose(*model);
                    model->updateWorldMatrix();
                }
            }
        }
        mpCameras->move();
        std::vector<u32> picture;
        for (u32 k = 0; k < 2; ++k) {
            mpRender->beginFrame();
            mpRender->move();
            mpRender->waitRender();
            picture = readTarget(mpRender->getBackBufferSurface());
            mDepth = readSceneDepth();
            mpRender->endFrame();
        }
        return picture;
    }
    std::vector<u32> show() {
        return show([](uModel&) {});
    }
    /// A target's pixels, 0xAARRGGBB, through a system-memory copy.
    std::vector<u32> readTarget(IDirect3DSurface9* surface) {
        D3DSURFACE_DESC desc = {};
        surface->GetDesc(&desc);
        IDirect3DSurface9* copy = nullptr;
        std::vector<u32> out;
        if (device()->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                  &copy, nullptr) != D3D_OK)
            return out;
        D3DLOCKED_RECT locked = {};
        if (device()->GetRenderTargetData(surface, copy) == D3D_OK &&
            copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            for (u32 y = 0; y < desc.Height; ++y) {
                const auto* row =
                    reinterpret_cast<const u32*>(static_cast<const u8*>(locked.pBits) + y * locked.Pitch);
                out.insert(out.end(), row, row + desc.Width);
            }
            copy->UnlockRect();
        }
        copy->Release();
        return out;
    }
    /// The scene's depth texture, as the depth pre-pass leaves it.
    std::vector<u32> readSceneDepth() {
        const cTrans::Texture* depth = mpRender->getScreenZTexture();
        EXPECT_EQ(depth->getWidth(), u32(mpRender->getBackBufferSize().w))
            << "read at the back buffer's pixels";
        IDirect3DSurface9* surface = nullptr;
        static_cast<IDirect3DTexture9*>(depth->getView())->GetSurfaceLevel(0, &surface);
        std::vector<u32> out = readTarget(surface);
        surface->Release();
        return out;
    }
    /// The projected depth z / w of a world point, and the depth stored at its pixel in 24 bits of red,
    /// green and blue.
    f32 depthOf(const ZeVector3& p) const {
        const ZeMatrix m = viewProj();
        f32 clip[4];
        for (u32 c = 0; c < 4; ++c)
            clip[c] = p.x * m.m[0][c] + p.y * m.m[1][c] + p.z * m.m[2][c] + m.m[3][c];
        return clip[2] / clip[3];
    }
    f32 storedDepth(const std::vector<u32>& depth, const ZeVector3& p) const {
        return f32(at(depth, p) & 0xFFFFFF) / 16777215.0f;
    }
    ZeMatrix viewProj() const {
        ZeMatrix view, proj;
        mCamera.getViewMatrix(&view);
        mCamera.getProjMatrix(&proj);
        return view * proj;
    }
    /// The pixel a world point projects to through the camera.
    std::pair<s32, s32> pixelOf(const ZeVector3& p) const {
        const ZeMatrix m = viewProj();
        f32 clip[4];
        for (u32 c = 0; c < 4; ++c)
            clip[c] = p.x * m.m[0][c] + p.y * m.m[1][c] + p.z * m.m[2][c] + m.m[3][c];
        const sRender::Size size = mpRender->getBackBufferSize();
        return {s32(std::floor((clip[0] / clip[3] * 0.5f + 0.5f) * f32(size.w))),
                s32(std::floor((0.5f - clip[1] / clip[3] * 0.5f) * f32(size.h)))};
    }
    /// The first pixel at the clear colour right of a point's, along its row.
    s32 clearToTheRight(const std::vector<u32>& picture, const ZeVector3& p) const {
        auto [x, y] = pixelOf(p);
        const sRender::Size size = mpRender->getBackBufferSize();
        while (x < size.w && !sameColour(picture[size_t(y) * size_t(size.w) + size_t(x)], kClear))
            ++x;
        return x;
    }
    u32 at(const std::vector<u32>& picture, const ZeVector3& p) const {
        const auto [x, y] = pixelOf(p);
        const sRender::Size size = mpRender->getBackBufferSize();
        if (x < 0 || y < 0 || x >= size.w || y >= size.h || picture.empty())
            return 0;
        return picture[size_t(y) * size_t(size.w) + size_t(x)];
    }

    sUnit* mpUnits = nullptr;
    sCamera* mpCameras = nullptr;
    uFreeCamera mCamera;
    std::vector<cResource*> mHeld;
    std::vector<u32> mDepth;
};

#define EXPECT_COLOUR(picture, point, colour)                                                                \
    EXPECT_TRUE(sameColour(at(picture, point), colour)) << std::hex << at(picture, point) << " not " << colour

}  // namespace frame9
