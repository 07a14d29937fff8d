#include "ModelSquare.h"
#include "ModelUnitTestSupport.h"
#include "VelocityPass.h"
#include "cMaterialStandard.h"
#include "cTransBuffer.h"
#include "cTransTexture.h"
#include "rFurTable.h"
#include "sCamera.h"
#include "sLight.h"
#include "sShaderNames.h"
#include "sUnit.h"
#include "uCamera.h"
#include "uFreeCamera.h"
#include "uModelPlaneClip.h"
#include "uPointLight.h"
#include "uShadow.h"
#include "uShadowLight.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <tuple>

namespace {

constexpr u16 kHalfZero = 0x0000, kHalfOne = 0x3C00;

/// A model unit whose draws see a constant ambient light in every channel, and the thermal switch when hot.
class LitModel : public uModel {
    ZE_CLASS(LitModel, uModel)
public:
    void applyMaterial(cTrans* ctx, cMaterial* material) override {
        uModel::applyMaterial(ctx, material);
        ctx->setArray(gCvSHc, 7, mAmbient);
        if (mIsHot && sShader::spInstance)
            ctx->setBool(sShader::spInstance->getParameter("gCvThermographEnable", sShader::TypeBool, 1),
                         true);
    }
    void setAmbient(f32 level) {
        for (u32 c = 0; c < 3; ++c)
            mAmbient[c] = {0.0f, 0.0f, 0.0f, level};
    }
    ZeVector4 mAmbient[7] = {};
    bool mIsHot = false;  // draws with the thermal switch on
};

ZE_CLASS_DEFINE(LitModel, uModel, Unit)

/// A plane-clipped model unit under a constant ambient light of 1.
class LitClippedModel : public uModelPlaneClip {
    ZE_CLASS(LitClippedModel, uModelPlaneClip)
public:
    void applyMaterial(cTrans* ctx, cMaterial* material) override {
        uModelPlaneClip::applyMaterial(ctx, material);
        ctx->setArray(gCvSHc, 7, mAmbient);
    }
    ZeVector4 mAmbient[7] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};  // read when the frame draws
};

ZE_CLASS_DEFINE(LitClippedModel, uModelPlaneClip, Unit)

/// One square of a test model: centre x, height z and half size, its primitive's flags, material, part and
/// LOD mask.
struct Square {
    f32 mX = 0.0f, mZ = 0.0f, mHalf = 0.5f;
    u8 mFlags = 0;
    u16 mMaterial = 0, mPart = 0;
    u8 mLods = 7;
};

/// Squares of the vertex kind without joints (declaration 1), each facing +z with its base coordinates over
/// the whole base map (texture 1), one primitive each that never batches with the one before; one standard
/// material per material number used; lit by lights of groups 0 and 1.
ModelDesc squaresModel(const std::vector<Square>& squares) {
    ModelDesc d;
    d.mTextures = {"texture\\base"};
    u32 materialNum = 0;
    for (const Square& square : squares)
        materialNum = std::max(materialNum, u32(square.mMaterial) + 1);
    for (u32 m = 0; m < materialNum; ++m) {
        // Skin digit 2 for vertex kind 2.
        cModelData::Material material = modelMaterial(sShader::hashName("tCvMaterialStandard"), 2, 2, {1});
        material.mBaseMapAlpha = 1.0f;
        material.mFresnelFactor = 0.0f;
        d.mMaterials.push_back(material);
    }
    ZeVector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (u32 i = 0; i < squares.size(); ++i) {
        const Square& s = squares[i];
        const u16 first = u16(4 * i);
        cModelData::Primitive primitive = modelPrimitive(s.mPart, s.mMaterial, first, 4, first, first + 3, 1);
        primitive.mFlags = s.mFlags;
        primitive.mLodMask = s.mLods;
        primitive.mStride[1] = 4;
        if (i > 0)
            primitive.mBatch = 0xFE;  // its vertex range does not continue the previous one
        d.mPrimitives.push_back(primitive);
        const ZeVector3 min(s.mX - s.mHalf, -s.mHalf, s.mZ), max(s.mX + s.mHalf, s.mHalf, s.mZ);
        cModelData::Bound bound = {};
        const f32 sphere[4] = {s.mX, 0.0f, s.mZ, 2.0f * s.mHalf};
        std::memcpy(bound.mSphere, sphere, sizeof(sphere));
        std::memcpy(bound.mMin, &min, sizeof(bound.mMin));
        std::memcpy(bound.mMax, &max, sizeof(bound.mMax));
        for (u32 k = 0; k < 3; ++k)
            bound.mObb[k][k] = 1.0f;
        bound.mObb[3][0] = s.mX;
        bound.mObb[3][2] = s.mZ;
        bound.mObb[3][3] = 1.0f;
        bound.mExtent[0] = bound.mExtent[1] = s.mHalf;
        d.mBounds.push_back(bound);
        lo = minimum(lo, min);
        hi = maximum(hi, max);
        addSquareVertices(d, {s.mX, 0.0f, s.mZ}, s.mHalf);
    }
    d.mVertexNum = u32(4 * squares.size());
    d.mLightGroup = 3;
    const ZeVector3 centre = (lo + hi) * 0.5f;
    const f32 sphere[4] = {centre.x, centre.y, centre.z, length(hi - lo)};
    std::memcpy(d.mSphere, sphere, sizeof(sphere));
    std::memcpy(d.mBoxMin, &lo, sizeof(d.mBoxMin));
    std::memcpy(d.mBoxMax, &hi, sizeof(d.mBoxMax));
    return d;
}

/// One square at height z.
ModelDesc quadModel(f32 z, f32 half = 0.5f, u8 flags = 0) { return squaresModel({{0.0f, z, half, flags}}); }

using Rgb = ShownRgb;

/// Frames of the camera system's main viewport with model units on a drawn line.
class ModelShadingTest : public ParallelCameraFrame {
protected:
    void SetUp() override {
        gZeRegistry.setPath(ZeRegistry::KindPath, mFolder.file("config.ini").c_str());
        set("GRAPHICS", "HDR", "LOW");
        ParallelCameraFrame::SetUp();
    }

    /// A unit of the quad at height z moved by x, on line 10, lit by an ambient of 1.
    LitModel* addQuad(const char* name, f32 z, f32 x = 0.0f, f32 half = 0.5f, u8 flags = 0) {
        return addModel(name, quadModel(z, half, flags), x);
    }
    /// A unit of the model `desc` moved by x, on line 10, lit by an ambient of 1.
    LitModel* addModel(const char* name, const ModelDesc& desc, f32 x = 0.0f) {
        rModel* model = loadModel(name, desc);
        EXPECT_NE(model, nullptr);
        mModels.push_back(model);
        auto* unit = new LitModel();
        unit->setModel(model);
        unit->setPos({x, 0.0f, 0.0f});
        unit->setAmbient(1.0f);
        mpUnits->addUnit(10, unit);
        return unit;
    }
    static cMaterialStandard* material(uModel* unit) {
        return static_cast<cMaterialStandard*>(unit->getMaterial(0));
    }
};

void expectColour(const Rgb& actual, const Rgb& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 2) << what << " red";
    EXPECT_NEAR(actual.g, expected.g, 2) << what << " green";
    EXPECT_NEAR(actual.b, expected.b, 2) << what << " blue";
}

constexpr Rgb kClearShown{64, 64, 64};  // the viewport's clear colour as shown

TEST_F(ModelShadingTest, theBaseMapTimesItsFactorAndTheAmbientLightShowsAtFullScale) {
    writeBaseMap({200, 100, 50, 255}, {200, 100, 50, 255});
    LitModel* unit = addQuad("model\\quad", 0.0f);
    material(unit)->setBaseMapFactor({0.5f, 1.0f, 1.0f, 1.0f});
    unit->setAmbient(0.5f);
    const std::vector<u8> picture = show();
    ASSERT_FALSE(picture.empty());
    expectColour(pixel(picture, 0.0f, 0.0f), {50, 50, 25}, "centre");
    expectColour(pixel(picture, -0.9f, 0.9f), kClearShown, "outside the quad");
}

TEST_F(ModelShadingTest, aFadedMaterialBlendsOverTheSceneByItsAlpha) {
    writeBaseMap({200, 100, 50, 255}, {200, 100, 50, 255});
    LitModel* unit = addQuad("model\\quad", 0.0f);
    material(unit)->setTransparency(0.5f);
    const std::vector<u8> picture = show();
    ASSERT_FALSE(picture.empty());
    expectColour(pixel(picture, 0.0f, 0.0f), {132, 82, 57}, "half of the texel over half of the clear");
}

TEST_F(ModelShadingTest, anAlphaTestedMaterialDiscardsTexelsBelowItsReference) {
    writeBaseMap({255, 255, 255, 0x40}, {255, 255, 255, 0xFF});
    LitModel* unit = addQuad("model\\quad", 0.0f);
    ZePropertyList list;
    material(unit)->registerProperties(list);
    list.find("Type")->setU32(2);
    list.find("mAlphaRef")->setU32(0x80);
    const std::vector<u8> picture = show();
    ASSERT_FALSE(picture.empty());
    expectColour(pixel(picture, -0.375f, 0.0f), kClearShown, "alpha 0x40");
    expectColour(pixel(picture, 0.375f, 0.0f), {255, 255, 255}, "alpha 0xFF");
}

TEST_F(ModelShadingTest, aPlaneClippedModelShowsOnlyTheSideItsPlaneKeeps) {
    writeBaseMap({200, 100, 50, 255}, {200, 100, 50, 255});
    rModel* model = loadModel("model\\clipped", quadModel(0.0f, 0.5f, 0));
    ASSERT_NE(model, nullptr);
    mModels.push_back(model);
    auto* unit = new LitClippedModel();
    unit->setModel(model);
    unit->setPlaneNormal({1.0f, 0.0f, 0.0f});
    unit->mEnableClip = true;
    mpUnits->addUnit(10, unit);
    const std::vector<u8> picture = show();
    ASSERT_FALSE(picture.empty());
    expectColour(pixel(picture, -0.25f, 0.0f), kClearShown, "behind the plane");
    expectColour(pixel(picture, 0.25f, 0.0f), {200, 100, 50}, "in front of it");
}

TEST_F(ModelShadingTest, aScreenMapMaterialShowsTheSceneCopiedBeforeTheLastTransparentLayer) {
    writeBaseMap({255, 255, 255, 255}, {255, 255, 255, 255});
    LitModel* behind = addQuad("model\\behind", -1.0f, -0.5f);
    material(behind)->setBaseMapFactor({0.25f, 0.75f, 0.5f, 1.0f});
    LitModel* screen = addQuad("model\\screen", 0.0f);
    material(screen)->setFragment(6, 5);
    // Without depth writes the depth pre-pass leaves it out, so the quad behind is drawn under it.
    material(screen)->setZWrite(false);
    material(screen)->setBaseMapFactor({0.5f, 1.0f, 1.0f, 1.0f});
    const std::vector<u8> picture = show();
    ASSERT_FALSE(picture.empty());
    expectColour(pixel(picture, -0.75f, 0.0f), {64, 191, 128}, "the quad behind alone");
    expectColour(pixel(picture, -0.25f, 0.0f), {32, 191, 128}, "the quad behind seen through the screen map");
    expectColour(pixel(picture, 0.25f, 0.0f), {32, 64, 64}, "the clear seen through the screen map");
}

TEST_F(ModelShadingTest, aRigidModelShowsItsNearPartUpCloseAndItsFarPartBeyondTheFarDistance) {
    writeBaseMap({255, 255, 255, 255}, {255, 255, 255, 255});
    // Two squares in one place: part 0 of the near level in material 0, part 1 of the far level in
    // material 1.
    ModelDesc desc = squaresModel({{0.0f, 0.0f, 0.5f, 0, 0, 0, 1}, {0.0f, 0.0f, 0.5f, 0, 1, 1, 4}});
    desc.mNearLod = 20;
    desc.mFarLod = 30;
    desc.mPartLods.resize(2);
    for (u32 part = 0; part < 2; ++part)
        desc.mPartLods[part] = {part, {}, {0.0f, 0.0f, 0.0f}, 0};
    LitModel* unit = addModel("model\\levels", desc);
    material(unit)->setBaseMapFactor({1.0f, 0.0f, 0.0f, 1.0f});
    static_cast<cMaterialStandard*>(unit->getMaterial(1))->setBaseMapFactor({0.0f, 0.0f, 1.0f, 1.0f});
    // 10 in front of the camera, then 55.
    expectColour(pixel(show(), 0.0f, 0.0f), {255, 0, 0}, "up close");
    unit->setPos({0.0f, 0.0f, -45.0f});
    expectColour(pixel(show(), 0.0f, 0.0f), {0, 0, 255}, "beyond the far distance");
}

TEST_F(ModelShadingTest, aDepthPrePassAloneLeavesTheModelsSilhouetteAtTheClearColour) {
    writeBaseMap({255, 255, 255, 255}, {255, 255, 255, 255});
    // In front, a square of Type 17: the depth pre-pass takes it (bit 0), the colour pass never (bit 4).
    LitModel* front = addQuad("model\\front", 1.0f, 0.0f, 0.25f);
    ZePropertyList list;
    material(front)->registerProperties(list);
    list.find("Type")->setU32(17);
    addQuad("model\\behind", 0.0f, 0.0f, 1.0f);
    const std::vector<u8> picture = show();
    ASSERT_FALSE(picture.empty());
    expectColour(pixel(picture, 0.0f, 0.0f), kClearShown, "the front square's silhouette");
    expectColour(pixel(picture, 0.5f, 0.0f), {255, 255, 255}, "the square behind");
    // Without the pre-pass wanted nothing is drawn in front.
    front->getRenderInfo().mRenderMode &= ~1u;
    expectColour(pixel(show(), 0.0f, 0.0f), {255, 255, 255}, "no pre-pass");
}

TEST_F(ModelShadingTest, theThermalSwitchTurnsTheColourIntoHeat) {
    writeBaseMap({50, 50, 50, 255}, {50, 50, 50, 255});
    LitModel* unit = addQuad("model\\quad", 0.0f);
    expectColour(pixel(show(), 0.0f, 0.0f), {50, 50, 50}, "colour");
    unit->mIsHot = true;
    // Facing the viewer: the hot end, 1 (shown doubled, so white).
    expectColour(pixel(show(), 0.0f, 0.0f), {255, 255, 255}, "heat");
}

void putHalf2(std::vector<u8>& bytes, bool u, bool v) {
    const u16 uv[2] = {u ? kHalfOne : kHalfZero, v ? kHalfOne : kHalfZero};
    putBytes(bytes, uv, sizeof(uv));
}

/// A quad of vertex kind 0 on two joints: its lower corners on joint 0 at the origin, its upper corners on
/// joint 1, which the model's pose lifts by 0.5 (the bind pose has it at the origin too). Positions are
/// quantised against the box from (-0.5, -0.5, 0) to (0.5, 0.5, 0).
ModelDesc jointedQuadModel() {
    ModelDesc d;
    addJointPair(d, 0.5f);
    d.mTextures = {"texture\\base"};
    cModelData::Material material = modelMaterial(sShader::hashName("tCvMaterialStandard"), 0, 0, {1});
    material.mBaseMapAlpha = 1.0f;
    material.mFresnelFactor = 0.0f;
    d.mMaterials = {material};
    d.mPrimitives = {modelPrimitive(0, 0, 0, 4, 0, 3, 1)};
    cModelData::Bound bound = {};
    const f32 sphere[4] = {0.0f, 0.0f, 0.0f, 2.0f};
    std::memcpy(bound.mSphere, sphere, sizeof(sphere));
    d.mBounds = {bound};
    const f32 corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    for (const auto& corner : corners) {
        const s16 position[4] = {s16(corner[0] < 0 ? 0 : 32767), s16(corner[1] < 0 ? 0 : 32767), 0, 32767};
        putBytes(d.mVertex[0], position, sizeof(position));
        const u8 joints[4] = {u8(corner[1] < 0 ? 0 : 1), 0, 0, 0}, weights[4] = {255, 0, 0, 0};
        const u8 normal[4] = {0x80, 0x80, 0xFF, 0xFF}, tangent[4] = {0xFF, 0x80, 0x80, 0xFF};
        for (const u8* bytes : {joints, weights, normal, tangent})
            putBytes(d.mVertex[0], bytes, 4);
        putHalf2(d.mVertex[0], corner[0] > 0, corner[1] < 0);
        putHalf2(d.mVertex[0], false, false);
    }
    d.mIndices = {0, 1, 2, 3};
    d.mVertexNum = 4;
    d.mSphere[3] = 2.0f;
    const f32 lo[3] = {-0.5f, -0.5f, 0.0f}, hi[3] = {0.5f, 0.5f, 0.0f};
    std::memcpy(d.mBoxMin, lo, sizeof(lo));
    std::memcpy(d.mBoxMax, hi, sizeof(hi));
    return d;
}

TEST_F(ModelShadingTest, aPosedJointedModelIsSkinnedDirectlyAndThroughTheStreamOutCache) {
    writeBaseMap({200, 100, 50, 255}, {200, 100, 50, 255});
    rModel* model = loadModel("model\\jointed", jointedQuadModel());
    ASSERT_NE(model, nullptr);
    mModels.push_back(model);
    auto* unit = new LitModel();
    unit->setModel(model);
    unit->setAmbient(1.0f);
    mpUnits->addUnit(10, unit);

    // Drawn from its own vertices: the upper edge lifted to y = 1 by joint 1.
    std::vector<u8> picture = show();
    ASSERT_FALSE(unit->isStreamOutValid(0));
    expectColour(pixel(picture, 0.0f, 0.75f), {200, 100, 50}, "the lifted half");
    expectColour(pixel(picture, 0.0f, -0.75f), kClearShown, "below the quad");

    // Drawn three times in the frame before: the world update caches it, the frame streams it out and
    // every pass reads the cache.
    auto context = std::make_unique<cTrans>();
    for (u32 i = 0; i < 3; ++i)
        unit->countDraw(context.get(), 1);
    mpRender->beginFrame();
    mpUnits->move();
    ASSERT_TRUE(unit->isStreamOutValid(0));
    mpRender->move();
    mpRender->endFrame();
    picture = shownFrame();
    expectColour(pixel(picture, 0.0f, 0.75f), {200, 100, 50}, "the lifted half from the cache");
    expectColour(pixel(picture, 0.0f, -0.75f), kClearShown, "below the cached quad");

    // The streamed vertices unpack against the world box to the skinned corners.
    cTrans::VertexBuffer* buffer = mpShader->getStreamOutBuffer();
    ASSERT_NE(buffer, nullptr);
    const std::vector<u8> streamed = readBack(buffer->getBuffer());
    ASSERT_GE(streamed.size(), unit->getSOInfo()->mpOffsets[0] + 64u);
    const u8* vertices = streamed.data() + unit->getSOInfo()->mpOffsets[0];
    const ZeVector3 lo = unit->getBoundingBoxMin(), hi = unit->getBoundingBoxMax();
    const ZeVector3 scale = (hi - lo) * 0.55f, centre = (lo + hi) * 0.5f;
    const f32 expected[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 1.0f}, {0.5f, 1.0f}};
    for (u32 v = 0; v < 4; ++v) {
        s16 packed[4];
        std::memcpy(packed, vertices + 16 * v, sizeof(packed));
        const f32 x = f32(packed[0]) / 32767.0f * scale.x + centre.x,
                  y = f32(packed[1]) / 32767.0f * scale.y + centre.y,
                  z = f32(packed[2]) / 32767.0f * scale.z + centre.z;
        EXPECT_NEAR(x, expected[v][0], 1e-3f) << v;
        EXPECT_NEAR(y, expected[v][1], 1e-3f) << v;
        EXPECT_NEAR(z, 0.0f, 1e-3f) << v;
    }
}

TEST_F(ModelShadingTest, aMovedJointedModelWritesItsScreenMotionWhereItStands) {
    writeBaseMap({255, 255, 255, 255}, {255, 255, 255, 255});
    rModel* model = loadModel("model\\jointed", jointedQuadModel());
    ASSERT_NE(model, nullptr);
    mModels.push_back(model);
    auto* unit = new LitModel();
    unit->setModel(model);
    mpUnits->addUnit(10, unit);
    LitModel* rigid = addQuad("model\\rigid", 0.0f, 0.75f, 0.2f);
    auto* pass = new VelocityPass();
    const sRender::Size size = mpRender->getBackBufferSize();
    pass->mpTarget = mpRender->getTempTexture("test", "Velocity", u32(size.w), u32(size.h), 28, 0);
    ASSERT_NE(pass->mpTarget, nullptr);
    mpUnits->addUnit(11, pass);
    auto texel = [&](f32 x, f32 y) {
        const std::vector<u8> texels =
            readBack(pass->mpTarget->getTexture(0), 0, u32(size.w) * 4, u32(size.h));
        const u32 column = u32((x + 1.0f) * 0.5f * f32(size.w)), row = u32((1.0f - y) * 0.5f * f32(size.h));
        const u8* p = texels.data() + (row * u32(size.w) + column) * 4;
        return std::array<s32, 4>{p[0], p[1], p[2], p[3]};
    };
    // The frame after attaching waits.
    show();
    EXPECT_EQ(texel(-0.2f, 0.0f)[3], 0) << "waiting after the attach";
    show();
    show();
    unit->setPos({0.2f, 0.0f, 0.0f});
    rigid->setPos({0.95f, 0.0f, 0.0f});
    show();
    const std::array<s32, 4> moved = texel(0.0f, 0.0f);
    EXPECT_NEAR(moved[0], 153, 2) << "0.5 + 0.2 / 2 across";
    EXPECT_NEAR(moved[1], 128, 2) << "no motion up";
    EXPECT_EQ(moved[3], 255);
    EXPECT_EQ(texel(-0.8f, 0.0f)[3], 0) << "beside the model";
    EXPECT_EQ(texel(0.95f, 0.0f)[3], 0) << "a model without joints";
    mpRender->releaseElement(pass->mpTarget);
    pass->mpTarget = nullptr;
}

/// A white ground of 2 x 2 that receives shadows and a white square of 0.5 x 0.5 raised 0.5 above its centre
/// that casts them, under a shadow unit that darkens by half.
class ModelShadowTest : public ModelShadingTest {
protected:
    void SetUp() override {
        ModelShadingTest::SetUp();
        writeBaseMap({255, 255, 255, 255}, {255, 255, 255, 255});
        addQuad("model\\ground", 0.0f, 0.0f, 1.0f, kReceives)->setTransMode(1 | 4);
        mpSquare = addQuad("model\\square", 0.5f, 0.0f, 0.25f, kCasts);
        mpSquare->setTransMode(1 | 8);
        mCameraUnit.mCameraPos = {0.0f, 0.0f, 10.0f};
        mCameraUnit.mTargetPos = {0.0f, 0.0f, 0.0f};
        mpShader->setShadowQuality(2);
    }
    /// `shadow` on line 11 with its colour, drawn after the models' line.
    template <class T>
    T* addShadow(T* shadow) {
        shadow->mShadowColor = {0.0f, 0.0f, 0.0f, 0.5f};
        mpUnits->addUnit(11, shadow);
        return shadow;
    }

    static constexpr u8 kCasts = 0x20, kReceives = 0x40;
    LitModel* mpSquare = nullptr;
};

constexpr Rgb kGround{255, 255, 255}, kShadowed{128, 128, 128};

void expectNear(const Rgb& actual, const Rgb& expected, s32 tolerance, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what << " red";
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what << " green";
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what << " blue";
}

TEST_F(ModelShadowTest, aUniformShadowDarkensTheGroundWhereTheSquareHidesTheLight) {
    auto* shadow = addShadow(new uUniformShadow());
    // Light travelling down and toward +x: the square's shadow falls 0.5 to its right.
    shadow->mInfiniteLightDir = normalize(ZeVector3(1.0f, 0.0f, -1.0f));
    shadow->mShadowViewSize = {2.0f, 2.0f, 0.0f, 0.0f};
    const std::vector<u8> picture = show();
    ASSERT_FALSE(picture.empty());
    expectNear(pixel(picture, 0.5f, 0.0f), kShadowed, 4, "under the square's shadow");
    expectNear(pixel(picture, -0.6f, 0.0f), kGround, 2, "left of the square");
    expectNear(pixel(picture, 0.5f, 0.6f), kGround, 2, "above the shadow");
    expectNear(pixel(picture, 0.0f, 0.0f), kGround, 2, "the square itself receives nothing");

    // Shadows off: the same frame without a shadow.
    mpShader->setShadowQuality(0);
    expectNear(pixel(show(), 0.5f, 0.0f), kGround, 2, "quality 0");
}

TEST_F(ModelShadowTest, onlyCastingPrimitivesOfTheShadowsGroupCastWithTheirCullDirection) {
    // Above the square (y 0.6), one of two more squares casts and the other has no cast flag; the light moves
    // their shadows 0.5 to the right.
    LitModel* pair =
        addModel("model\\pair", squaresModel({{-0.6f, 0.5f, 0.15f, kCasts}, {0.3f, 0.5f, 0.15f, 0}}));
    pair->setTransMode(1 | 8);
    pair->setPos({0.0f, 0.6f, 0.0f});
    LitModel* square = mpSquare;
    auto* shadow = addShadow(new uUniformShadow());
    shadow->mInfiniteLightDir = normalize(ZeVector3(1.0f, 0.0f, -1.0f));
    shadow->mShadowViewSize = {2.0f, 2.0f, 0.0f, 0.0f};
    std::vector<u8> picture = show();
    ASSERT_FALSE(picture.empty());
    expectNear(pixel(picture, -0.1f, 0.6f), kShadowed, 4, "under the flagged square's shadow");
    expectNear(pixel(picture, 0.8f, 0.6f), kGround, 2, "where the unflagged square's shadow would fall");
    // Reversed culling draws the square's back faces only: facing the light, it casts nothing.
    square->getRenderInfo().mRenderMode |= 0x10;
    picture = show();
    expectNear(pixel(picture, 0.5f, 0.0f), kGround, 2, "culling reversed");
    expectNear(pixel(picture, -0.1f, 0.6f), kShadowed, 4, "the next unit casts as before");
    // Shadow group 3 is none of the models' (their groups are 1): neither casters nor receivers draw.
    square->getRenderInfo().mRenderMode &= ~0x10u;
    shadow->mShadowGroup = 3;
    picture = show();
    expectNear(pixel(picture, 0.5f, 0.0f), kGround, 2, "another group");
    expectNear(pixel(picture, -0.1f, 0.6f), kGround, 2, "another group beside");
}

TEST_F(ModelShadowTest, aSpotShadowDarkensTheGroundInsideItsConeOnly) {
    auto* shadow = addShadow(new uSpotShadow());
    // From (-1, 0, 1) the square's shadow covers x 0.5 to 1.5, |y| up to 0.5, on the ground.
    shadow->mSpotLightPos = {-1.0f, 0.0f, 1.0f};
    shadow->mSpotLightDir = normalize(ZeVector3(1.75f, 0.0f, -1.0f));
    const std::vector<u8> picture = show();
    ASSERT_FALSE(picture.empty());
    expectNear(pixel(picture, 0.75f, 0.0f), kShadowed, 4, "on the spot's axis behind the square");
    expectNear(pixel(picture, 0.75f, 0.75f), kGround, 2, "inside the cone beside the shadow");
    expectNear(pixel(picture, -0.5f, 0.0f), kGround, 2, "outside the cone");
}

TEST_F(ModelShadowTest, theThreeCascadesHoldTheCastersOfTheirOwnDistances) {
    // Looking level along +y from 50 above the ground: a square 300 ahead lies in the near cascade
    // (16 to 697), a larger one 5,000 ahead in the far one (1,651 to 8,192).
    uFreeCamera camera;
    camera.mCameraPos = {0.0f, 0.0f, 50.0f};
    camera.mTargetPos = {0.0f, 1000.0f, 50.0f};
    camera.mCameraUp = {0.0f, 0.0f, 1.0f};
    mpCamera->setCamera(0, &camera);
    mpCamera->move();
    for (const auto& [name, distance, half] :
         {std::tuple{"model\\near", 300.0f, 40.0f}, std::tuple{"model\\far", 5000.0f, 400.0f}}) {
        LitModel* square = addQuad(name, 0.0f, 0.0f, half, kCasts);
        square->setTransMode(1 | 8);
        square->setPos({0.0f, distance, 0.0f});
    }
    auto* shadow = addShadow(new uCascadeLSM());
    shadow->mInfiniteLightDir = normalize(ZeVector3(0.3f, 0.2f, -1.0f));
    show();
    std::vector<u8> maps[uShadow::kMapNum];
    for (u32 i = 0; i < uShadow::kMapNum; ++i) {
        cTrans::Texture* map = shadow->getDepthMap(i);
        ASSERT_NE(map, nullptr) << i;
        maps[i] = readBack(map->getTexture(0), 0, map->getWidth() * 4, map->getHeight());
    }
    auto casts = [](const std::vector<u8>& map) {
        for (size_t i = 0; i < map.size(); i += 4) {
            f32 depth;
            std::memcpy(&depth, &map[i], 4);
            if (depth < 1.0f)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(casts(maps[0])) << "the near square";
    EXPECT_TRUE(casts(maps[2])) << "the far square";
    EXPECT_NE(maps[0], maps[1]);
    EXPECT_NE(maps[1], maps[2]);
    EXPECT_NE(maps[0], maps[2]);
    mpCamera->setCamera(0, &mCameraUnit);
    mpCamera->move();
}

TEST_F(ModelShadingTest, aPointLightLightsTheQuadAndAShadowLightOfItsGroupDimsIt) {
    struct Case {
        const char* what;
        u32 shadowGroup;  // 0: no shadow light
        Rgb expected;
    };
    // The light's group is 3 (bits 0 and 1); a shadow light of intensity 0.5 there halves it.
    const Case cases[] = {{"lit", 0, {128, 64, 191}},
                          {"a shadow light of its group", 3, {64, 32, 96}},
                          {"a shadow light of another group", 4, {128, 64, 191}}};
    writeBaseMap({255, 255, 255, 255}, {255, 255, 255, 255});
    auto lights = std::make_unique<sLight>();
    LitModel* unit = addQuad("model\\quad", 0.0f);
    unit->setAmbient(0.0f);
    auto* light = new uPointLight();
    light->mPos = {0.0f, 0.0f, 1.0f};
    light->mStart = 10.0f;
    light->mEnd = 20.0f;
    light->setColor({0.5f, 0.25f, 0.75f, 1.0f});
    mpUnits->addUnit(11, light);
    for (const Case& c : cases) {
        uPointShadowLight* shadow = nullptr;
        if (c.shadowGroup) {
            shadow = new uPointShadowLight();
            shadow->setGroup(c.shadowGroup);
            shadow->mIntensity = 0.5f;
            shadow->mStart = 10.0f;
            shadow->mEnd = 20.0f;
            mpUnits->addUnit(11, shadow);
        }
        expectColour(pixel(show(), 0.0f, 0.0f), c.expected, c.what);
        if (shadow)
            shadow->kill();
    }
}

/// The jointed quad (x from -0.5 to 0.5, y from -0.5 to 1 in its pose) as fur part 0, whose fur box on joint
/// 0 covers only its left half; a fur-table entry for it whose strands keep to their own pixel (length 0) and
/// replace it (thickness 1, no length from the noise) with the scene colour plus a green light, which the
/// strands leaning down the screen face.
class ModelFurShadingTest : public ModelShadingTest {
protected:
    void SetUp() override {
        ModelShadingTest::SetUp();
        writeBaseMap({100, 100, 100, 255}, {100, 100, 100, 255});
        ModelDesc d = jointedQuadModel();
        // Normals (0, -0.7, 0.7): the strands lean down the screen, toward the fur light.
        for (u32 v = 0; v < 4; ++v) {
            d.mVertex[0][32 * v + 17] = 0x26;
            d.mVertex[0][32 * v + 18] = 0xDA;
        }
        cModelData::Bound& box = d.mBounds[0];
        box.mJoint = 0;
        for (u32 k = 0; k < 3; ++k)
            box.mObb[k][k] = 1.0f;
        box.mObb[3][0] = -0.25f;
        box.mObb[3][1] = 0.25f;
        box.mObb[3][3] = 1.0f;
        box.mExtent[0] = 0.25f;
        box.mExtent[1] = 0.75f;
        rModel* model = loadModel("model\\fur", d);
        ASSERT_NE(model, nullptr);
        mModels.push_back(model);
        mpUnit = new LitModel();
        mpUnit->setModel(model);
        mpUnit->setAmbient(1.0f);
        mpUnits->addUnit(10, mpUnit);
        auto* table = zeCast<rFurTable>(mpShader->getFurTable());
        ASSERT_NE(table, nullptr);
        auto* entry = new rFurTable::FurTable();
        entry->mModelName.set("fur");
        entry->setFurPart(true, 0);
        entry->mLength = 0.0f;
        entry->mLengthShift = 1.0f;
        entry->mThick = 1.0f;
        entry->mSpecColor1 = {0.0f, 0.5f, 0.0f};
        entry->mSpecExp1 = 1.0f;
        table->getTables().add(entry);
    }
    /// The frames without and with fur of the unit at x.
    std::pair<std::vector<u8>, std::vector<u8>> frames(f32 x) {
        mpUnit->setPos({x, 0.0f, 0.0f});
        mpShader->setFurQuality(0);
        std::vector<u8> plain = show();
        mpShader->setFurQuality(1);
        return {std::move(plain), show()};
    }

    LitModel* mpUnit = nullptr;
};

TEST_F(ModelFurShadingTest, strandsChangeThePixelsOfTheClippedFurRectangleOnly) {
    struct Point {
        f32 x, y;
        bool changed;
        const char* what;
    };
    struct Case {
        f32 x;
        std::vector<Point> points;
    };
    const Case cases[] = {
        {0.0f,
         {{-0.25f, 0.0f, true, "fur inside the rectangle"},
          {-0.45f, 0.9f, true, "the rectangle's upper left"},
          {0.25f, 0.0f, false, "fur right of the rectangle"},
          {-0.75f, 0.0f, false, "left of the model"},
          {-0.25f, -0.75f, false, "below the model"}}},
        {1.2f,
         {{0.9f, 0.0f, true, "partly off screen: fur inside"},
          {0.98f, 0.5f, true, "at the screen's edge"},
          {0.6f, 0.0f, false, "left of the model"}}},
    };
    for (const Case& c : cases) {
        const auto [plain, furry] = frames(c.x);
        for (const Point& p : c.points) {
            const Rgb a = pixel(plain, p.x, p.y), b = pixel(furry, p.x, p.y);
            const s32 change = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            if (p.changed)
                EXPECT_GT(change, 24) << p.what;
            else
                EXPECT_EQ(change, 0) << p.what;
        }
    }
}

}  // namespace
