#pragma once
// Units of the rig drawn on the device in the main object's camera: a model of squares over each other or
// of squares on loose joints, a parallel camera over a centre, frames of the units with or without the
// physics step and the shown pixels.
#include "../OmTestRig.h"
#include "ModelSquare.h"
#include "ZeMemory.h"
#include "sCamera.h"
#include "sShaderNames.h"
#include "uCamera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace pixel_rig {

constexpr f32 kHalfSize = 100.0f;  // of the squares
constexpr f32 kViewHalf = 200.0f;  // of the view, in both directions

/// The standard material of pipeline word `pipelineWord` and vertex kind `vertexKind` over texture slot
/// `texture`, lit by its light map alone: opaque, without Fresnel, every light map factor 1.
inline cModelData::Material litStandardMaterial(u32 pipelineWord, u32 vertexKind, u32 texture) {
    cModelData::Material material =
        modelMaterial(sShader::hashName("tCvMaterialStandard"), pipelineWord, vertexKind, {texture});
    material.mBaseMapAlpha = 1.0f;
    material.mFresnelFactor = 0.0f;
    for (f32& factor : material.mLightMapFactor)
        factor = 1.0f;
    return material;
}

/// Squares of half size 100 over each other at the origin facing +z, of the vertex kind without joints:
/// square i of part `parts[i]` and material i of pipeline word `pipelineWord` over texture i of
/// `textures`.
inline ModelDesc squares(const std::vector<std::string>& textures, const std::vector<u16>& parts,
                         u32 pipelineWord = 2) {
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
        d.mMaterials.push_back(litStandardMaterial(pipelineWord, 2, i + 1));
        const u16 first = u16(4 * i);
        cModelData::Primitive primitive = modelPrimitive(parts[i], u16(i), first, 4, first, first + 3, 1);
        primitive.mStride[1] = 4;
        d.mPrimitives.push_back(primitive);
        d.mBounds.push_back(bound);
        addSquareVertices(d, {0.0f, 0.0f, 0.0f}, kHalfSize);
    }
    d.mVertexNum = u32(4 * parts.size());
    d.mLightGroup = 3;
    std::memcpy(d.mSphere, sphere, sizeof(sphere));
    std::memcpy(d.mBoxMin, lo, sizeof(lo));
    std::memcpy(d.mBoxMax, hi, sizeof(hi));
    return d;
}

/// A square of a jointed model: of part `mPart` on joint `mJoint`, centred `mCentre` from the joint, of
/// half size `mHalf`, over texture `mTexture`.
struct JointSquare {
    u8 mJoint;
    u16 mPart;
    ZeVector3 mCentre;
    f32 mHalf;
    u32 mTexture;
};

/// A model of loose joints at `joints` from its origin (bind pose), each square facing +z with its four
/// corners on its own joint alone (vertex kind 0, positions quantised against the model's box), one
/// material per square over its texture of `textures`.
inline ModelDesc jointSquares(const std::vector<std::string>& textures, const std::vector<ZeVector3>& joints,
                              const std::vector<JointSquare>& squares) {
    constexpr u16 kHalfZero = 0x0000, kHalfOne = 0x3C00;
    ModelDesc d;
    d.mTextures = textures;
    cModelData::Palette palette = {};
    palette.mJointNum = u32(joints.size());
    for (u32 j = 0; j < joints.size(); ++j) {
        d.mJoints.push_back(modelJoint(u8(j), 0xFF, 0xFF, joints[j], 1.0f, 1.0f));
        ZeMatrix local = ZeMatrix::identity();
        local.setRow(3, joints[j], 1.0f);
        d.mLocal.push_back(local);
        ZeMatrix back = ZeMatrix::identity();
        back.setRow(3, -joints[j], 1.0f);
        d.mInverse.push_back(back);
        d.mJointMap[j] = u8(j);
        palette.mJoint[j] = u8(j);
    }
    d.mPalettes.push_back(palette);
    ZeVector3 lo(1e9f, 1e9f, 0.0f), hi(-1e9f, -1e9f, 0.0f);
    for (const JointSquare& square : squares) {
        const ZeVector3 at = joints[square.mJoint] + square.mCentre;
        lo = minimum(lo, at - ZeVector3(square.mHalf, square.mHalf, 0.0f));
        hi = maximum(hi, at + ZeVector3(square.mHalf, square.mHalf, 0.0f));
    }
    const ZeVector3 size = hi - lo;
    for (u32 i = 0; i < squares.size(); ++i) {
        const JointSquare& square = squares[i];
        d.mMaterials.push_back(litStandardMaterial(0, 0, square.mTexture + 1));
        const u16 first = u16(4 * i);
        cModelData::Primitive primitive = modelPrimitive(square.mPart, u16(i), first, 4, first, first + 3, 1);
        primitive.mBatch = 0;  // each square drawn with its own material
        d.mPrimitives.push_back(primitive);
        cModelData::Bound bound = {};
        bound.mJoint = square.mJoint;
        const f32 sphere[4] = {square.mCentre.x, square.mCentre.y, square.mCentre.z, 2.0f * square.mHalf};
        std::memcpy(bound.mSphere, sphere, sizeof(sphere));
        for (u32 k = 0; k < 3; ++k) {
            bound.mMin[k] = square.mCentre[k] - (k < 2 ? square.mHalf : 0.0f);
            bound.mMax[k] = square.mCentre[k] + (k < 2 ? square.mHalf : 0.0f);
            bound.mObb[k][k] = 1.0f;
            bound.mObb[3][k] = square.mCentre[k];
        }
        bound.mObb[3][3] = 1.0f;
        bound.mExtent[0] = bound.mExtent[1] = square.mHalf;
        d.mBounds.push_back(bound);
        const f32 corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
        for (const auto& corner : corners) {
            const ZeVector3 at = joints[square.mJoint] + square.mCentre +
                                 ZeVector3(corner[0] * square.mHalf, corner[1] * square.mHalf, 0.0f);
            const s16 position[4] = {s16(std::lround((at.x - lo.x) / size.x * 32767.0f)),
                                     s16(std::lround((at.y - lo.y) / size.y * 32767.0f)), 0, 32767};
            putBytes(d.mVertex[0], position, sizeof(position));
            const u8 weights[4] = {255, 0, 0, 0}, jointsOf[4] = {square.mJoint, 0, 0, 0};
            const u8 normal[4] = {0x80, 0x80, 0xFF, 0xFF}, tangent[4] = {0xFF, 0x80, 0x80, 0xFF};
            for (const u8* bytes : {jointsOf, weights, normal, tangent})
                putBytes(d.mVertex[0], bytes, 4);
            const u16 uv[4] = {corner[0] < 0 ? kHalfZero : kHalfOne, corner[1] > 0 ? kHalfZero : kHalfOne, 0,
                               0};
            putBytes(d.mVertex[0], uv, sizeof(uv));
            d.mIndices.push_back(u16(d.mIndices.size()));
        }
    }
    d.mVertexNum = u32(4 * squares.size());
    d.mLightGroup = 3;
    const ZeVector3 centre = (lo + hi) * 0.5f;
    const f32 sphere[4] = {centre.x, centre.y, 0.0f, length(size)};
    std::memcpy(d.mSphere, sphere, sizeof(sphere));
    const f32 boxLo[3] = {lo.x, lo.y, 0.0f}, boxHi[3] = {hi.x, hi.y, 0.0f};
    std::memcpy(d.mBoxMin, boxLo, sizeof(boxLo));
    std::memcpy(d.mBoxMax, boxHi, sizeof(boxHi));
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

/// A shown colour within 60 of the expected one, summed over the channels; the failure names both.
inline testing::AssertionResult isNear(const Rgb& shown, const Rgb& expected) {
    if (distance(shown, expected) < 60)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "shown (" << shown.r << ", " << shown.g << ", " << shown.b << "), expected (" << expected.r
           << ", " << expected.g << ", " << expected.b << ")";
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
    /// Where the physics body of piece `piece` of a breaking object stands.
    template <class T>
    static ZeVector3 bodyAt(const T& object, u32 piece) {
        ZeVector3 at;
        sHavok::spInstance->getBodyPosition(at, object.mpPieceBody[piece]);
        return at;
    }
    /// White, red, green and blue textures; their names in that order, for a jointed model's squares.
    std::vector<std::string> writeFourColourMaps() {
        const std::vector<std::string> names = {"texture\\white", "texture\\red", "texture\\green",
                                                "texture\\blue"};
        writeColourMap(names[0], {255, 255, 255, 255});
        writeColourMap(names[1], {255, 0, 0, 255});
        writeColourMap(names[2], {0, 255, 0, 255});
        writeColourMap(names[3], {0, 0, 255, 255});
        return names;
    }
    /// One frame of the units without the physics step (a thrown body holds still under the camera), then
    /// the frame drawn over `centre`; the shown pixel there.
    pixel_rig::Rgb show(const ZeVector3& centre) { return pixel(showPicture(centre, false), centre); }
    /// One frame of the units, with the physics step when `isStepped`, drawn over `centre`; the shown
    /// picture.
    std::vector<u8> showPicture(const ZeVector3& centre, bool isStepped) {
        sVelderCollision* collision = mpMain->getCollision();
        collision->beginFrame();
        sUnit::spInstance->move();
        if (isStepped)
            sHavok::spInstance->move();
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
        return picture;
    }
    /// The pixel of a picture shown over the camera's centre at the world point `at` (its x and y), taken
    /// at the picture's edge for a point outside the view.
    pixel_rig::Rgb pixel(const std::vector<u8>& picture, const ZeVector3& at) const {
        const sRender::Size size = mpRender->getBackBufferSize();
        const f32 across = (at.x - mCameraUnit.mCentre.x) / pixel_rig::kViewHalf;
        const f32 up = (at.y - mCameraUnit.mCentre.y) / pixel_rig::kViewHalf;
        const s32 column = s32(std::floor((across + 1.0f) * 0.5f * f32(size.w)));
        const s32 row = s32(std::floor((1.0f - up) * 0.5f * f32(size.h)));
        const s32 w = s32(size.w), h = s32(size.h);
        const u8* p = picture.data() +
                      (u32(std::clamp(row, 0, h - 1)) * u32(w) + u32(std::clamp(column, 0, w - 1))) * 4;
        return {p[0], p[1], p[2]};
    }

    pixel_rig::FlatCamera mCameraUnit;
};
