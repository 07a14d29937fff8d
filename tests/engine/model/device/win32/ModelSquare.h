#pragma once
// Test models of squares facing +z and a parallel camera over them, for frames of units that draw a
// model's primitives, and the pixels of the frames shown.
#include "ModelUnitTestSupport.h"
#include "sCamera.h"
#include "sUnit.h"
#include "uCamera.h"

#include <cstring>
#include <vector>

/// Looks down -z from (0, 0, 10) with a parallel projection: x and y from -1 to 1 across the screen.
class ParallelCamera : public uCamera {
public:
    ZeMatrix* getViewMatrix(ZeMatrix* out) const override {
        out->setLookAt({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        return out;
    }
    ZeMatrix* getProjMatrix(ZeMatrix* out) const override {
        *out = ZeMatrix::identity();
        out->m[2][2] = -1.0f / 99.0f;
        out->m[3][2] = -1.0f / 99.0f;
        return out;
    }
};

/// Appends `size` bytes from `data` to `bytes`.
inline void putBytes(std::vector<u8>& bytes, const void* data, size_t size) {
    const auto* p = static_cast<const u8*>(data);
    bytes.insert(bytes.end(), p, p + size);
}

/// A square facing +z of half size `half` centred at `centre`: its four corners, counter-clockwise as seen
/// from +z (the front faces), as vertices of the kind without joints (skin digit 2), with their indices.
/// With `isMapped` the base coordinates run u along x and v down the screen; without, they are 0.
inline void addSquareVertices(ModelDesc& d, const ZeVector3& centre, f32 half, bool isMapped = true) {
    constexpr u16 kHalfZero = 0x0000, kHalfOne = 0x3C00;
    const f32 corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& corner : corners) {
        const f32 position[3] = {centre.x + corner[0] * half, centre.y + corner[1] * half, centre.z};
        putBytes(d.mVertex[0], position, sizeof(position));
        const u8 normal[4] = {0x80, 0x80, 0xFF, 0xFF}, tangent[4] = {0xFF, 0x80, 0x80, 0xFF};
        putBytes(d.mVertex[0], normal, 4);
        putBytes(d.mVertex[0], tangent, 4);
        u16 uv[6] = {};
        if (isMapped) {
            uv[0] = corner[0] < 0 ? kHalfZero : kHalfOne;
            uv[1] = corner[1] > 0 ? kHalfZero : kHalfOne;
        }
        putBytes(d.mVertex[0], uv, sizeof(uv));
        const u16 fourth[2] = {};
        putBytes(d.mVertex[1], fourth, sizeof(fourth));
        d.mIndices.push_back(u16(d.mIndices.size()));
    }
}

/// The red, green and blue of a pixel of a shown frame.
struct ShownRgb {
    s32 r, g, b;
};

/// The pixel of `picture`, a shown frame of `size`, at the point (x, y) of a view from -1 to 1 each way.
inline ShownRgb shownPixel(const std::vector<u8>& picture, const sRender::Size& size, f32 x, f32 y) {
    const u32 column = u32((x + 1.0f) * 0.5f * f32(size.w)), row = u32((1.0f - y) * 0.5f * f32(size.h));
    const u8* p = picture.data() + (row * u32(size.w) + column) * 4;
    return {p[0], p[1], p[2]};
}

/// Moves the units of `units` and updates the world matrices of the model units among them.
inline void moveModelUnits(sUnit& units) {
    units.move();
    for (u32 line = 0; line < sUnit::kLineNum; ++line) {
        for (cUnit* unit = units.getLine(line).getTop(); unit; unit = unit->getNext()) {
            if (auto* model = zeCast<uModel>(unit))
                model->updateWorldMatrix();
        }
    }
}

/// One square of the vertex kind without joints (skin digit 2) facing +z, x and y from -0.5 to 0.5, without
/// textures.
inline ModelDesc squareModel() {
    ModelDesc d;
    d.mMaterials = {modelMaterial(sShader::hashName("tCvMaterialStandard"), 2, 2)};
    cModelData::Primitive primitive = modelPrimitive(0, 0, 0, 4, 0, 3, 1);
    primitive.mStride[1] = 4;
    d.mPrimitives.push_back(primitive);
    cModelData::Bound bound = {};
    bound.mSphere[3] = 1.0f;
    for (u32 k = 0; k < 3; ++k) {
        bound.mMin[k] = k == 2 ? 0.0f : -0.5f;
        bound.mMax[k] = k == 2 ? 0.0f : 0.5f;
        bound.mObb[k][k] = 1.0f;
    }
    bound.mObb[3][3] = 1.0f;
    bound.mExtent[0] = bound.mExtent[1] = 0.5f;
    d.mBounds.push_back(bound);
    addSquareVertices(d, {0.0f, 0.0f, 0.0f}, 0.5f, false);
    d.mVertexNum = 4;
    d.mLightGroup = 3;
    const f32 sphere[4] = {0.0f, 0.0f, 0.0f, 1.5f}, lo[3] = {-0.5f, -0.5f, 0.0f}, hi[3] = {0.5f, 0.5f, 0.0f};
    std::memcpy(d.mSphere, sphere, sizeof(sphere));
    std::memcpy(d.mBoxMin, lo, sizeof(lo));
    std::memcpy(d.mBoxMax, hi, sizeof(hi));
    return d;
}

/// Frames of the camera system's main viewport through the parallel camera, with units on lines.
class ParallelCameraFrame : public ModelUnitTest {
protected:
    using Rgb = ShownRgb;

    void SetUp() override {
        ModelUnitTest::SetUp();
        mpUnits = new sUnit();
        mpCamera = new sCamera();
        mpCamera->setCamera(0, &mCameraUnit);
        mpCamera->move();
    }
    /// The units and the camera system go, then the models the test keeps.
    void TearDown() override {
        mpRender->waitRender();
        delete mpUnits;
        delete mpCamera;
        for (rModel* model : mModels)
            model->release();
        ModelUnitTest::TearDown();
    }
    /// Moves the units, updates the model units' world matrices and shows one frame.
    std::vector<u8> show() {
        moveModelUnits(*mpUnits);
        frame();
        return shownFrame();
    }
    /// The pixel of a shown frame at the world point (x, y).
    Rgb pixel(const std::vector<u8>& picture, f32 x, f32 y) const {
        return shownPixel(picture, mpRender->getBackBufferSize(), x, y);
    }

    sUnit* mpUnits = nullptr;
    sCamera* mpCamera = nullptr;
    ParallelCamera mCameraUnit;
    std::vector<rModel*> mModels;  // released at the end
};

/// The parallel camera's frames with the one-square model loaded.
class ModelSquareFrame : public ParallelCameraFrame {
protected:
    void SetUp() override {
        ParallelCameraFrame::SetUp();
        mpModel = loadModel("model\\square", squareModel());
        ASSERT_NE(mpModel, nullptr);
        mModels.push_back(mpModel);
    }

    rModel* mpModel = nullptr;
};
