/*
 * Draws model primitives through sPrim, or directly through rModel::drawStrip, and checks what
 * arrives in a cTrans context. The context writes into plain memory, so sort keys, state, slots
 * and draw records can be inspected without rendering. For sPrim, begin() opens a batch on the
 * context, prepareLit() selects the model and its lights, and drawModel() returns a key with the
 * pass in bits 20-23 and the order in the low 20 bits. The model is loaded once per test, after
 * the resource, shader and primitive systems are up.
 */
#include "ModelBuilder.h"
#include "ModelTestSupport.h"
#include "RenderTestData.h"
#include "RenderTestDevice.h"
#include "rModel.h"
#include "sLight.h"
#include "sPrim.h"
#include "sResource.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "uPointLight.h"

#include <cstring>

namespace {

constexpr u32 kPrimTechnique = 0x5EEDF00D;
// The blend is packed as two fields, at bits 24 and 28. With this pair an opaque primitive can
// stay in an unblended pass, whereas the additive pair below goes to pass 6 even for opaque white.
constexpr u32 kAlphaBlendFlags = 4u << 24 | 5u << 28;
constexpr u32 kAdditiveFlags = 1u << 24 | 1u << 28;

/// Four materials (no order flag, 0x80, 0x20, 0x100), one primitive on each, and a fifth primitive of 14
/// indices over vertices 2-9 on a material of the engine's one-colour technique.
ModelDesc orderedModel() {
    ModelDesc d;
    const u32 orderFlags[] = {0, 0x80, 0x20, 0x100};
    for (u32 i = 0; i < 4; ++i) {
        d.mMaterials.push_back(modelMaterial(kPrimTechnique, 3, 0));
        d.mMaterials.back().mFlags |= orderFlags[i];
        // The draw multiplies this into the blend factor, so white gives 0.5 and an alpha of 128
        // gives 128 / 255 * 0.5, about 0.25.
        d.mMaterials.back().mBaseMapAlpha = 0.5f;
        d.mPrimitives.push_back(modelPrimitive(u16(i), u16(i), 0, 4, 0, 3));
    }
    d.mMaterials.push_back(modelMaterial(sShader::hashName("tCvScreenClear"), 0, 0));
    // The 14 indices start at 4 and end with the list's 18th. Base vertex 1 moves the highest
    // vertex from 9 to 10, which is why the stream holds 11 vertices.
    d.mPrimitives.push_back(modelPrimitive(4, 4, 4, 14, 2, 9));
    d.mPrimitives[4].mBaseVertex = 1;
    // Goes with flag 0x80 on material 1: that draw's order becomes 3 << 9 plus the low bits of the
    // pipeline index.
    d.mPrimitives[1].mSortOffset = 3;
    d.mVertex[0].assign(11 * 32, 0);
    d.mIndices = {0, 1, 2, 3, 2, 3, 4, 5, 6, 7, 8, 9, 9, 8, 7, 6, 5, 4};
    return d;
}

/// Model primitives drawn into a context over plain memory, with the renderer, shader and resource
/// systems that loading a model needs.
class PrimModel : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        share(640, 480);
        // The engine's package, loaded by the shader system.
        mpResources = new sResource();
        // The root is set before the shader system is created, because that system loads its
        // package through the resource system.
        mpResources->setRootDirectory(dataFolder().c_str());
        mpShader = new sShader();
        mpPrim = new sPrim(1024);
        // The context keeps pointers into this buffer, so it must not be resized while mTrans is
        // in use.
        mMemory.assign(0x20000, 0);
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                nullptr, nullptr, 0, 0);
        mTrans.resetScene(2, 0);
        // With identity matrices the camera sits at the origin looking along negative z, so z =
        // -100 is 100 in front and a positive z is behind. Together with the depth scale of 1
        // below, the depth value is simply -z.
        mTrans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, 640, 480});
        mTrans.getBlock().mDepthScale = 1.0f;
        mpModel = load();
        ASSERT_NE(mpModel, nullptr);
    }
    void TearDown() override {
        // The model goes first, while the systems it was loaded with still exist. It is null when
        // the load in SetUp failed, as TearDown runs even then.
        if (mpModel)
            mpModel->release();
        delete mpPrim;
        delete mpShader;
        delete mpResources;
        RenderTest::TearDown();
    }
    rModel* load() {
        auto* model = new rModel();
        model->setPath("test\\model");
        if (!loadBytes(*model, buildModel(orderedModel()))) {
            model->release();
            return nullptr;
        }
        return model;
    }
    static ZeMatrix at(f32 z) {
        ZeMatrix world = ZeMatrix::identity();
        // Matrices use row vectors, so the translation is in the last row.
        world.m[3][2] = z;
        return world;
    }
    u32 draw(sPrim::Batch& batch, u32 primitive, u32 colour, u32 blendFlags, u32 count, f32 z = -100.0f) {
        const f32 scroll[2] = {0.25f, 0.5f};
        return mpPrim->drawModel(at(z), &batch, primitive, colour, 255, blendFlags, count, scroll);
    }

    sShader* mpShader = nullptr;
    sResource* mpResources = nullptr;
    sPrim* mpPrim = nullptr;
    std::vector<u8> mMemory;
    cTrans mTrans;
    rModel* mpModel = nullptr;
};

TEST_F(PrimModel, passesOrdersAndCodesFollowTheBlendTheColourAndTheMaterial) {
    sPrim::Batch& batch = *mpPrim->begin(&mTrans, 6, this);
    const u32 tag = batch.getOwnerTag() & 0xFF;
    // The order falls with distance: depth 100 gives 3994 in the upper 12 bits, and a farther
    // primitive gets a smaller value. The owner tag fills the low 8 bits, and the primitive number
    // is ORed in per case.
    const u32 depthOrder = (4094u - 100u) << 8 | tag;  // primitive numbers below are all under 0x100
    const u32 order = mpModel->getMaterials()[0].mPipeline;
    struct Case {
        const char* mName;
        u32 mPrimitive, mColour, mFlags, mCount;
        u32 mPass, mOrder, mDrawState, mBlend;
        f32 mBlendFactor;
    };
    // Pass 2 takes the plain opaque draw, sorted by pipeline index (3 here). Additive blending, an
    // alpha of even 254, a light count of 2 or material flag 0x100 each move the draw to pass 6
    // and depth order. Flag 0x80 gives pass 5 with order (3 << 9) | 3 = 1539, and flag 0x20 gives
    // pass 3, still in pipeline order.
    const Case cases[] = {
        {"opaque alpha blending", 0, 0xFFFFFFFF, kAlphaBlendFlags, 0, 2, order, 0x27D042A3, 0x01220122, 0.5f},
        {"additive", 0, 0xFFFFFFFF, kAdditiveFlags, 0, 6, depthOrder, 0x27D042A5, 0x02A20222, 0.5f},
        {"translucent", 0, 0x80FFFFFF, kAlphaBlendFlags, 0, 6, depthOrder, 0x27D042A5, 0x02A20625,
         128.0f / 255.0f * 0.5f},
        {"alpha 254", 0, 0xFEFFFFFF, kAlphaBlendFlags, 0, 6, depthOrder, 0x27D042A5, 0x02A20625,
         254.0f / 255.0f * 0.5f},
        {"lit", 0, 0xFFFFFFFF, kAlphaBlendFlags, 2, 6, depthOrder, 0x27D042A5, 0x02A20625, 0.5f},
        {"flag 0x80", 1, 0xFFFFFFFF, kAlphaBlendFlags, 0, 5, (3u << 9) | (order & 0x1FF), 0x27D042A5,
         0x02A20625, 0.5f},
        {"flag 0x20", 2, 0xFFFFFFFF, kAlphaBlendFlags, 0, 3, order, 0x27D402A5, 0x01220122, 0.5f},
        {"flag 0x100", 3, 0xFFFFFFFF, kAlphaBlendFlags, 0, 6, depthOrder, 0x27D042A5, 0x02A20625, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        mpPrim->prepareLit({}, &batch, mpModel, 1);
        const u32 key = draw(batch, c.mPrimitive, c.mColour, c.mFlags, c.mCount);
        EXPECT_EQ((key >> 20) & 0xF, c.mPass);
        const u32 expectedOrder = c.mOrder == depthOrder ? depthOrder | c.mPrimitive : c.mOrder;
        EXPECT_EQ(key & 0xFFFFF, expectedOrder);
        EXPECT_EQ(mTrans.getBlock().mDrawState, c.mDrawState);
        EXPECT_EQ(mTrans.getBlock().mBlend, c.mBlend);
        // The slot holds the float's bits and not a pointer, so they are copied into a float
        // instead of being converted.
        const u32 bits = u32(mTrans.getSlot(gCvBlendFactor));
        f32 factor = 0.0f;
        std::memcpy(&factor, &bits, 4);
        EXPECT_FLOAT_EQ(factor, c.mBlendFactor);
    }
}

TEST_F(PrimModel, theMaterialIsAppliedOnceUntilAnotherModelIsPrepared) {
    sPrim::Batch& batch = *mpPrim->begin(&mTrans, 6, this);
    const u32 technique = mpModel->getMaterials()[0].mTechnique;
    mpPrim->prepareLit({}, &batch, mpModel, 1);
    draw(batch, 0, 0xFFFFFFFF, kAlphaBlendFlags, 0);
    EXPECT_EQ(mTrans.getTechnique(), technique);
    const auto* scroll = reinterpret_cast<const ZeVector4*>(mTrans.getSlot(gCvUVScroll));
    ASSERT_NE(scroll, nullptr);
    // The Direct3D 9 program draws model primitives unscrolled.
    EXPECT_EQ(scroll->x, ZE_DX10 ? 0.25f : 0.0f);
    EXPECT_EQ(scroll->w, ZE_DX10 ? 0.5f : 0.0f);

    // A foreign technique serves as a marker: if the next draw applied the material again, it
    // would be overwritten.
    mTrans.setTechnique(tCvScreenClear, 0);
    draw(batch, 0, 0xFFFFFFFF, kAlphaBlendFlags, 0);
    EXPECT_EQ(mTrans.getTechnique(), tCvScreenClear) << "the same material is not applied again";
    mpPrim->prepareLit({}, &batch, mpModel, 1);
    draw(batch, 0, 0xFFFFFFFF, kAlphaBlendFlags, 0);
    EXPECT_EQ(mTrans.getTechnique(), tCvScreenClear) << "preparing the same model keeps it";

    // The second model is built from the same bytes, so it is the model object and not its content
    // that decides whether the material is applied again.
    rModel* other = load();
    ASSERT_NE(other, nullptr);
    mpPrim->prepareLit({}, &batch, other, 1);
    mpPrim->prepareLit({}, &batch, mpModel, 1);
    draw(batch, 0, 0xFFFFFFFF, kAlphaBlendFlags, 0);
    EXPECT_EQ(mTrans.getTechnique(), technique) << "another model in between resets it";
    other->release();
}

TEST_F(PrimModel, preparingLightsTheContextWithTheLightsOfItsGroupsThatReachTheSphere) {
    // The lamp at x = 100 ends at distance 50, so it reaches down to x = 50. A point at 60 is lit
    // and one at 49 is not, while radius 5 around 49 brings the sphere back in reach, as 51 is
    // less than 50 + 5. The mask must share a bit with the lamp's group 0x2.
    sLight lights;
    uPointLight lamp;
    lamp.setState(cUnit::StateAlive);
    lamp.setGroup(0x2);
    lamp.mPos = ZeVector3(100.0f, 0.0f, 0.0f);
    lamp.mStart = 10.0f;
    lamp.mEnd = 50.0f;
    lamp.move();
    sPrim::Batch& batch = *mpPrim->begin(&mTrans, 6, this);
    struct Case {
        ZeVector4 mSphere;
        u32 mMask;
        bool mIsLit;
    };
    const Case cases[] = {
        {{60.0f, 0.0f, 0.0f, 0.0f}, 0x2, true},
        {{49.0f, 0.0f, 0.0f, 0.0f}, 0x2, false},  // out of reach: a point
        {{49.0f, 0.0f, 0.0f, 5.0f}, 0x2, true},   // the sphere reaches the light, its centre does not
        {{60.0f, 0.0f, 0.0f, 0.0f}, 0x1, false},  // another group
    };
    for (const Case& c : cases) {
        mpPrim->prepareLit(c.mSphere, &batch, mpModel, c.mMask);
        EXPECT_EQ(mTrans.getSlot(gCvLightEnable0) != 0, c.mIsLit)
            << c.mSphere.x << " " << c.mSphere.w << " " << c.mMask;
    }
}

TEST_F(PrimModel, aTranslationBehindTheCameraGetsTheLargestDepthOrder) {
    sPrim::Batch& batch = *mpPrim->begin(&mTrans, 6, this);
    mpPrim->prepareLit({}, &batch, mpModel, 1);
    const u32 tag = batch.getOwnerTag() & 0xFF;
    // Behind the camera the depth is held at 0, giving 4094. At the far end it stops at 4093,
    // giving 1, and 4092.5 is cut to 4092, giving 2.
    EXPECT_EQ(draw(batch, 0, 0xFFFFFFFF, kAdditiveFlags, 0, 10.0f) & 0xFFFFF, (4094u << 8 | tag) & 0xFFFFF);
    EXPECT_EQ(draw(batch, 0, 0xFFFFFFFF, kAdditiveFlags, 0, -1e6f) & 0xFFFFF, (1u << 8 | tag) & 0xFFFFF)
        << "far away the depth value stops at 4,093";
    EXPECT_EQ(draw(batch, 0, 0xFFFFFFFF, kAdditiveFlags, 0, -4092.5f) & 0xFFFFF, (2u << 8 | tag) & 0xFFFFF)
        << "a depth just short of 4,093 is truncated";
}

TEST_F(PrimModel, aPrimitiveIsOneIndexedStripDrawOverItsVertexRange) {
    sPrim::Batch& batch = *mpPrim->begin(&mTrans, 6, this);
    mpPrim->prepareLit({}, &batch, mpModel, 1);
    draw(batch, 4, 0xFFFFFFFF, kAlphaBlendFlags, 0);
    ASSERT_EQ(mTrans.getTagNum(), 1u);
    const auto* record = static_cast<const cTrans::DrawRecord*>(mTrans.getRecord(mTrans.getItems()[0]));
    ASSERT_EQ(record->mType, cTrans::CommandDrawIndexed);
    // Direct3D 10 counts the 14 indices; Direct3D 9 the 12 triangles, with the vertices they reach.
    EXPECT_EQ(record->mTopologyCount, cTrans::TopologyTriangleStrip | (ZE_DX10 ? 14u : 12u) << 8);
    EXPECT_EQ(record->mStartIndex, 4u);
    EXPECT_EQ(record->mBaseVertex, 1);
    if (!ZE_DX10) {
        // The range is taken before the base vertex is added: first vertex 2, and 9 - 2 + 1 = 8
        // vertices.
        EXPECT_EQ(record->mMinIndex, 2u);
        EXPECT_EQ(record->mVertexNum, 8u);
    }
    EXPECT_EQ(record->mpStream->mSource[0].mStride, 32u);
}

TEST_F(PrimModel, aRunOfPrimitivesIsOneStripFromTheFirstOnesIndicesToTheLastOnesVertices) {
    const cModelData::Primitive* primitives = mpModel->getPrimitives();
    // drawStrip is called directly here, so the test binds the buffers that drawModel would
    // otherwise have set up.
    mTrans.setModelIndexBuffer(mpModel->getIndexBuffer());
    mTrans.setModelStream(0, mpModel->getVertexBuffer(0), 0, 32);
    // Primitive 0 (indices 0-3, vertices 0-3) to primitive 4 (indices 4-17, vertices 2-9).
    ASSERT_TRUE(rModel::drawStrip(mTrans, primitives[0], primitives[4]));
    ASSERT_EQ(mTrans.getTagNum(), 1u);
    const auto* record = static_cast<const cTrans::DrawRecord*>(mTrans.getRecord(mTrans.getItems()[0]));
    ASSERT_EQ(record->mType, cTrans::CommandDrawIndexed);
    // The run goes from the first primitive's index 0 to the last one's end at 4 + 14 = 18. As one
    // strip that is 18 - 2 = 16 triangles.
    EXPECT_EQ(record->mTopologyCount, cTrans::TopologyTriangleStrip | (ZE_DX10 ? 18u : 16u) << 8);
    EXPECT_EQ(record->mStartIndex, 0u);
    // The base vertex comes from the first primitive, although the last one has 1.
    EXPECT_EQ(record->mBaseVertex, 0);
    if (!ZE_DX10) {
        EXPECT_EQ(record->mMinIndex, 0u);
        EXPECT_EQ(record->mVertexNum, 10u);
    }
}

TEST_F(PrimModel, aPrimitiveOverEverySixteenBitVertexCountsThemAll) {
    // A copy, so the loaded model keeps its own range. The widened range goes far past the 11
    // vertices in the buffer, which is harmless because the draw is recorded and not executed.
    cModelData::Primitive whole = mpModel->getPrimitives()[4];
    whole.mFirstVertex = 0;
    whole.mLastVertex = 0xFFFF;
    mTrans.setModelIndexBuffer(mpModel->getIndexBuffer());
    mTrans.setModelStream(0, mpModel->getVertexBuffer(0), 0, 32);
    ASSERT_TRUE(rModel::drawStrip(mTrans, whole, whole));
    ASSERT_EQ(mTrans.getTagNum(), 1u);
    const auto* record = static_cast<const cTrans::DrawRecord*>(mTrans.getRecord(mTrans.getItems()[0]));
    if (!ZE_DX10) {
        EXPECT_EQ(record->mMinIndex, 0u);
        // The count 0xFFFF - 0 + 1 needs 17 bits; worked out in 16 bits it would wrap to 0.
        EXPECT_EQ(record->mVertexNum, 0x10000u);
    }
}

}  // namespace
