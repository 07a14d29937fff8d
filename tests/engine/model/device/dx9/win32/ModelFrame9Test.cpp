// Model units in the Direct3D 9 program's real frames: a rigid box, a skinned bar bent at its joint, a quad
// moved by its blend shape, alpha-tested texels, the depth pre-pass, a device reset, a plane-clipped box and
// an outlined one.
#include "ModelFrame9.h"

#include "ShapeBuilder.h"
#include "rShape.h"
#include "rShapeWeight.h"
#include "uModelEdge.h"
#include "uModelPlaneClip.h"

using namespace frame9;

ZE_CLASS_DEFINE(LitModel9, uModel, Unit)

TEST_F(ModelFrame9, aRigidBoxShowsItsBaseMapAtItsProjectedPlace) {
    writeBaseMap({255, 0, 0, 255}, {255, 0, 0, 255});
    addModel("model\\box", boxModel({10, 5, 0}, 4));
    const std::vector<u32> picture = show();
    ASSERT_FALSE(picture.empty());
    EXPECT_COLOUR(picture, ZeVector3(10, 5, 4), 0xFFFF0000u);
    EXPECT_COLOUR(picture, ZeVector3(7, 2, 4), 0xFFFF0000u);
    EXPECT_COLOUR(picture, ZeVector3(-10, 5, 4), kClear);
    EXPECT_COLOUR(picture, ZeVector3(10, 12, 4), kClear);
    EXPECT_COLOUR(picture, ZeVector3(18, 5, 4), kClear);
}

TEST_F(ModelFrame9, aSkinnedBarBendsWithItsSecondJoint) {
    writeBaseMap({255, 255, 255, 255}, {255, 255, 255, 255});
    addModel("model\\bar", barModel(2, 20));
    const std::vector<u32> straight = show();
    ASSERT_FALSE(straight.empty());
    EXPECT_COLOUR(straight, ZeVector3(0, 15, 0), 0xFFFFFFFFu);
    EXPECT_COLOUR(straight, ZeVector3(0, -15, 0), 0xFFFFFFFFu);
    EXPECT_COLOUR(straight, ZeVector3(-15, 0, 0), kClear);
    // Joint 1 turned 90 degrees about z: the upper half lies along -x.
    const f32 s = std::sqrt(0.5f);
    const std::vector<u32> bent =
        show([s](uModel& unit) { unit.getJoints()[1].mQuat = ZeQuaternion(0, 0, s, s); });
    EXPECT_COLOUR(bent, ZeVector3(0, 15, 0), kClear);
    EXPECT_COLOUR(bent, ZeVector3(-15, 0, 0), 0xFFFFFFFFu);
    EXPECT_COLOUR(bent, ZeVector3(0, -15, 0), 0xFFFFFFFFu) << "the lower half stays";
}

TEST_F(ModelFrame9, aShapedQuadMovesItsEdgeByTheBlendedKey) {
    writeBaseMap({255, 255, 255, 255}, {255, 255, 255, 255});
    // Key 0 moves the right column by 16 along x, key 1 by 0: weights 0.25 and 0.75 move it by 4.
    ShapeDesc shape;
    shape.addTarget(5, 2, 2, 2, 0);
    const std::vector<f32> right = {0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0};
    shape.addKey(0, D3DFMT_A32B32G32R32F, floatTexels(right));
    shape.addKey(0, D3DFMT_A32B32G32R32F, floatTexels(std::vector<f32>(16, 0.0f)));
    writeFile("model\\quad", "shp", buildShape(shape));
    WeightDesc w;
    w.mFrameNum = 10;
    w.mLastId = 1;
    w.mIds = {0, 1};
    w.addCurve(0.0f).mKeys = {WeightDesc::key(0, kZeKeyStep, 0.25f)};
    w.addCurve(0.0f).mKeys = {WeightDesc::key(0, kZeKeyStep, 0.75f)};
    writeFile("model\\quad", "shw", buildWeight(w));
    auto* shapeResource = load<rShape>("model\\quad");
    auto* weight = load<rShapeWeight>("model\\quad");
    ASSERT_TRUE(shapeResource && weight);
    mHeld.push_back(shapeResource);
    mHeld.push_back(weight);

    LitModel9* unit = addModel("model\\quad", shapedQuad(10));
    const std::vector<u32> plain = show();
    const f32 edge = 10.0f;
    EXPECT_COLOUR(plain, ZeVector3(edge - 0.5f, 0, 0), 0xFFFFFFFFu);
    EXPECT_COLOUR(plain, ZeVector3(edge + 0.5f, 0, 0), kClear);
    unit->getShape().getWeightNode(0).setWeight(weight);
    unit->getShape().setShape(shapeResource);
    const std::vector<u32> moved = show();
    // The right edge 4 units further right, to a pixel; the left edge stays.
    const s32 shift = clearToTheRight(moved, {0, 0, 0}) - clearToTheRight(plain, {0, 0, 0});
    EXPECT_NEAR(shift, pixelOf({edge + 4, 0, 0}).first - pixelOf({edge, 0, 0}).first, 1);
    EXPECT_COLOUR(moved, ZeVector3(-edge + 0.5f, 0, 0), 0xFFFFFFFFu) << "the left edge stays";
    EXPECT_COLOUR(moved, ZeVector3(-edge - 0.5f, 0, 0), kClear);
}

TEST_F(ModelFrame9, anAlphaTestedMaterialLeavesItsTransparentTexelsAtTheClearColour) {
    writeBaseMap({255, 255, 255, 0x40}, {255, 255, 255, 0xFF});
    LitModel9* unit = addModel("model\\box", boxModel({0, 0, 0}, 8));
    ZePropertyList list;
    unit->getMaterial(0)->registerProperties(list);
    list.find("Type")->setU32(2);
    list.find("mAlphaRef")->setU32(0x80);
    const std::vector<u32> picture = show();
    EXPECT_COLOUR(picture, ZeVector3(-4, 0, 8), kClear);
    EXPECT_COLOUR(picture, ZeVector3(4, 0, 8), 0xFFFFFFFFu);
}

TEST_F(ModelFrame9, theDepthPrePassStoresTheNearerDepthInTheScenesDepthTexture) {
    // This program draws the pre-pass into the scene's depth texture (the effects read it), and the colour
    // pass keeps a depth buffer of its own: a box that draws into the pre-pass alone (Type 17) leaves its
    // depth there and nothing on screen.
    writeBaseMap({255, 255, 255, 255}, {255, 255, 255, 255});
    LitModel9* nearer = addModel("model\\near", boxModel({0, 0, 20}, 4));
    static_cast<cMaterialStandard*>(nearer->getMaterial(0))->setBaseMapFactor({1, 0, 0, 1});
    addModel("model\\far", boxModel({0, 0, 0}, 15));
    const ZeVector3 front(0, 0, 24), back(10, 0, 15), outside(40, 0, 0);
    const std::vector<u32> picture = show();
    EXPECT_COLOUR(picture, front, 0xFFFF0000u);
    EXPECT_COLOUR(picture, back, 0xFFFFFFFFu);
    constexpr f32 kStep = 4.0f / 16777215.0f;  // a few steps of the stored depth
    EXPECT_NEAR(storedDepth(mDepth, front), depthOf(front), kStep);
    EXPECT_NEAR(storedDepth(mDepth, back), depthOf(back), kStep);
    EXPECT_GT(storedDepth(mDepth, outside), 0.999f) << "cleared to the far plane";
    ZePropertyList list;
    nearer->getMaterial(0)->registerProperties(list);
    list.find("Type")->setU32(17);
    EXPECT_COLOUR(show(), front, 0xFFFFFFFFu);
    EXPECT_NEAR(storedDepth(mDepth, front), depthOf(front), kStep);
}

TEST_F(ModelFrame9, loadedModelsDrawOnAfterADeviceReset) {
    writeBaseMap({255, 0, 0, 255}, {255, 0, 0, 255});
    addModel("model\\box", boxModel({0, 0, 0}, 8));
    EXPECT_COLOUR(show(), ZeVector3(0, 0, 8), 0xFFFF0000u);
    ASSERT_TRUE(resetDisplay(800, 600));
    EXPECT_COLOUR(show(), ZeVector3(0, 0, 8), 0xFFFF0000u);
    EXPECT_COLOUR(show(), ZeVector3(0, 20, 8), kClear);
}

namespace {

/// A box of half size `half` around the origin on one joint (vertex kind 0), each face a primitive of its
/// own, counter-clockwise seen from outside, with the faces' normals.
ModelDesc skinnedBoxModel(f32 half) {
    ModelDesc d;
    d.mJoints = {modelJoint(0, 0xFF, 0xFF, {0, 0, 0}, 1.0f, 2.0f * half)};
    d.mLocal.push_back(ZeMatrix::identity());
    d.mInverse.push_back(ZeMatrix::identity());
    d.mJointMap[0] = 0;
    cModelData::Palette palette = {};
    palette.mJointNum = 1;
    d.mPalettes.push_back(palette);
    d.mTextures = {"texture\\base"};
    d.mMaterials = {plainMaterial(0)};
    setBox(d, {-half, -half, -half}, {half, half, half});
    const ZeVector3 faces[6][3] = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                                   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                   {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    const u8 none[4] = {};
    const u16 uv[2] = {kHalfZero, kHalfZero};
    for (u32 f = 0; f < 6; ++f) {
        const u16 first = u16(4 * f);
        d.mPrimitives.push_back(modelPrimitive(0, 0, first, 4, first, first + 3, 1));
        d.mPrimitives.back().mBatch = 0;
        d.mBounds.push_back(sphereBound({0, 0, 0}, 2.0f * half));
        const f32 corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (const auto& c : corners) {
            skinnedVertex(d, 0, (faces[f][0] + faces[f][1] * c[0] + faces[f][2] * c[1]) * half, 0, none, uv,
                          faces[f][0]);
            d.mIndices.push_back(u16(d.mIndices.size()));
        }
    }
    d.mVertexNum = 24;
    return d;
}

}  // namespace

TEST_F(ModelFrame9, aPlaneClippedBoxShowsOnlyItsPartAboveItsWorldHeight) {
    // Unlit, the box is black on the clear grey.
    writeBaseMap({255, 255, 255, 255}, {255, 255, 255, 255});
    rModel* box = loadModel("model\\box", boxModel({0, 0, 0}, 8));
    ASSERT_NE(box, nullptr);
    mHeld.push_back(box);
    auto* unit = new uModelPlaneClip();
    unit->setModel(box);
    unit->getRenderInfo().setVFCullLevel(0);
    unit->setPos({0, 2, 0});
    mpUnits->addUnit(10, unit);
    EXPECT_COLOUR(show(), ZeVector3(0, -4, 8), 0xFF000000u) << "not clipped";
    unit->mEnableClip = true;
    const std::vector<u32> clipped = show();
    EXPECT_COLOUR(clipped, ZeVector3(0, 4, 8), 0xFF000000u);
    EXPECT_COLOUR(clipped, ZeVector3(0, 2.5f, 8), 0xFF000000u);
    EXPECT_COLOUR(clipped, ZeVector3(0, 1.5f, 8), kClear) << "below the unit's height";
    EXPECT_COLOUR(clipped, ZeVector3(0, -4, 8), kClear);
}

TEST_F(ModelFrame9, anOutlinedModelShowsTheEdgeColourAroundItsSilhouette) {
    writeBaseMap({255, 255, 255, 255}, {255, 255, 255, 255});
    rModel* box = loadModel("model\\skinnedbox", skinnedBoxModel(5));
    ASSERT_NE(box, nullptr);
    mHeld.push_back(box);
    auto* unit = new uModelEdge();
    unit->setModel(box);
    unit->getRenderInfo().setVFCullLevel(0);
    unit->mEdgeType = 2;
    unit->mEdgeWidth = 1.0f;
    unit->mEdgeColor = {0.0f, 1.0f, 0.0f, 1.0f};
    mpUnits->addUnit(10, unit);
    const std::vector<u32> picture = show();
    ASSERT_FALSE(picture.empty());
    // The box's front face reaches 5.26 on the plane z = 0 as seen; its outline, the pushed back faces, 6.4.
    EXPECT_COLOUR(picture, ZeVector3(0, 0, 5), 0xFF000000u) << "the box, unlit";
    for (const ZeVector3& p :
         {ZeVector3(6, 0, 0), ZeVector3(-6, 0, 0), ZeVector3(0, 6, 0), ZeVector3(0, -6, 0)})
        EXPECT_COLOUR(picture, p, 0xFF00FF00u) << p.x << " " << p.y;
    EXPECT_COLOUR(picture, ZeVector3(8, 0, 0), kClear);
    unit->mEdgeType = 0;
    EXPECT_COLOUR(show(), ZeVector3(6, 0, 0), kClear) << "edge type 0";
}
