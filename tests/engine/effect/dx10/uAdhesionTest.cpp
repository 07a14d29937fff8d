// The adhesion unit's records over a test model: which primitives its projected parts redraw and with which
// combination, its triangle parts in the primitive batch, and its part lists.
#include "uAdhesion.h"
#include "ModelUnitTestSupport.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cRenderLight.h"
#include "cTransTechnique.h"
#include "sPrim.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The expected draw lists below are written for this count, with primitive 4 out of view.
constexpr u32 kPrimitiveNum = 5;

/// Five rigid primitives of four indices each, primitive p at x = 100 p in parts 0 to 4 (their first index
/// 4 p), in front of a camera at z = 500 looking down -z; primitive 4's sphere lies behind the camera.
/// Material 1 has the shader variant 2.
ModelDesc partsModel() {
    ModelDesc d;
    const u32 technique = sShader::hashName("tCvMaterialStandard");
    d.mMaterials = {modelMaterial(technique, 2, 2), modelMaterial(technique, 2, 2)};
    // Primitive 2 is the one that uses this material, which is why its expected combination is 2
    // where the others have 0.
    d.mMaterials[1].mPipelineWord = 2;
    d.mMaterials[0].mPipelineWord = 0;
    for (u32 p = 0; p < kPrimitiveNum; ++p) {
        // The first index 4 p is what lets draws() name the primitive again: a draw starting at
        // index 12 belongs to primitive 3.
        cModelData::Primitive primitive =
            modelPrimitive(u16(p), p == 2 ? 1 : 0, 4 * p, 4, u16(4 * p), u16(4 * p + 3), 1);
        primitive.mBatch = 0;
        d.mPrimitives.push_back(primitive);
        cModelData::Bound bound = {};
        bound.mSphere[0] = 100.0f * f32(p);
        // The camera looks from z = 500 towards smaller z, so a sphere of radius 10 at z = 1000 is
        // wholly behind it.
        bound.mSphere[2] = p == 4 ? 1000.0f : 0.0f;
        bound.mSphere[3] = 10.0f;
        d.mBounds.push_back(bound);
    }
    // Vertices and indices can stay zero because these tests read the recorded commands and not
    // pixels.
    d.mVertex[0].assign(4 * kPrimitiveNum * 32, 0);
    d.mIndices.assign(4 * kPrimitiveNum, 0);
    d.mVertexNum = 4 * kPrimitiveNum;
    // The sphere of the whole model is far larger than the scene, which leaves it to the
    // primitives' own spheres to drop primitive 4.
    d.mSphere[3] = 100000.0f;
    return d;
}

/// A unit at the origin reporting a bounding sphere at z = -200.
class SphereUnit : public uCoord {
public:
    // From the camera at z = 500 this sphere is 700 away, beyond the far limit of 600 used in the
    // level of detail test.
    bool getBoundingSphere(ZeSphere& sphere) const override {
        sphere = sphereAt({0.0f, 0.0f, -200.0f}, 10.0f);
        return true;
    }
};

}  // namespace

// Holds a target model, an adhesion unit and a decal texture outside any unit list, so tests call
// the matrix updates, move and draw by hand. The usual path is to add parts, pass scene() to draw,
// and then read the records back with draws() or batch(). The records last until the next scene(),
// which starts over in the same memory.
class AdhesionTest : public ModelUnitTest {
protected:
    void SetUp() override {
        ModelUnitTest::SetUp();
        mpPrim = std::make_unique<sPrim>();
        mpModelResource = loadModel("model\\parts", partsModel());
        ASSERT_NE(mpModelResource, nullptr);
        mTarget.setModel(mpModelResource);
        mTarget.updateWorldMatrix();
        // The unit is created through its class record, so the test also needs uAdhesion to be
        // registered under that name. The unique_ptr takes ownership of the result.
        mAdhesion.reset(static_cast<uAdhesion*>(ZeClassInfo::findByName("uAdhesion")->create()));
        ASSERT_NE(mAdhesion, nullptr);
        writeTexture("texture\\decal", 0xFF);
        mpDecal = load<rTexture>("texture\\decal");
        ASSERT_NE(mpDecal, nullptr);
    }
    // The order matters: the adhesion unit goes first because it points at the target and holds
    // textures, then the target gives up its model, and then the test's own references go. The
    // base class is torn down last. The null checks cover a SetUp that stopped at a failed
    // assertion.
    void TearDown() override {
        mAdhesion.reset();
        mTarget.setModel(nullptr);
        if (mpDecal)
            mpDecal->release();
        if (mpModelResource)
            mpModelResource->release();
        mpPrim.reset();
        ModelUnitTest::TearDown();
    }
    /// A scene of pass byte `pass` seen from (0, 0, 500) down -z.
    cTrans& scene(u32 pass = 1) {
        // Zeroing the buffer wipes the records of the scene before, so pointers into it must not
        // be kept across calls.
        mMemory.assign(0x20000, 0);
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                nullptr, nullptr, 0, 0);
        mTrans.resetScene(2, 0);
        mTrans.getBlock().setPassKind(pass);
        ZeMatrix view, proj;
        view.setLookAt({0.0f, 0.0f, 500.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        // The angle is a quarter turn, so at z = 0, 500 units away, the view reaches 500 to each
        // side and primitive 3 at x = 300 is still inside.
        proj.setPerspective(10.0f, 100000.0f, 1.5707964f, 1.0f);
        mTrans.setCamera(view, proj, {0, 0, 640, 480});
        // With a scale of 1 the depth in a sort key is a plain distance, which the triangle test
        // compares with 480.
        mTrans.getBlock().mDepthScale = 1.0f;
        // Empties the primitive batches too, so that triangles of an earlier scene are not counted
        // again.
        mpPrim->resetFrame();
        return mTrans;
    }
    // One redraw as the tests compare it. The combination is an index among the technique's
    // pipelines, or -1 when no pipeline matches the shaders. The defaulted comparison lets whole
    // vectors go into EXPECT_EQ.
    struct Draw {
        u32 mPrimitive;
        s32 mCombination;
        bool operator==(const Draw&) const = default;
    };
    /// The indexed draws in order: the primitive by the first index, the combination by the shaders.
    std::vector<Draw> draws() const {
        std::vector<Draw> out;
        const cTrans::Technique* technique = mpShader->getTechniqueHandle(mAdhesion->getTechnique());
        for (u32 i = 0; i < mTrans.getTagNum(); ++i) {
            // Items of other kinds share the list, so the type is tested before any field that
            // belongs to indexed draws is read.
            const auto* draw = static_cast<const cTrans::DrawRecord*>(mTrans.getRecord(mTrans.getItems()[i]));
            if (draw->mType != cTrans::CommandDrawIndexed)
                continue;
            EXPECT_EQ(draw->mBlend, uAdhesion::kBlend);
            EXPECT_EQ(draw->mDrawState, uAdhesion::kRaster);
            // The pass code is held in bits 20 to 23 of the sort key.
            EXPECT_EQ((mTrans.getItems()[i].mKey >> 20) & 0xF, 6u) << "pass code 6";
            s32 combination = -1;
            for (u32 c = 0; technique && c < technique->getPipelineNum(); ++c) {
                // A pipeline is recognised by its combination value. A missing technique skips the
                // search and leaves -1, which fails the comparison in the test instead of reading
                // through null.
                if (technique->getCombination(c) == draw->mpShader->mCombination)
                    combination = s32(c);
            }
            out.push_back({draw->mStartIndex / 4, combination});
        }
        return out;
    }
    uAdhesion::Part part(rTexture* mask = nullptr) const {
        uAdhesion::Part p;
        p.mpTexture = mpDecal;
        p.mpMaskTexture = mask;
        return p;
    }
    // The corners form a right angle with sides of ten units. The colour has different red and
    // blue bytes so that a swap of the two shows up in the vertices.
    uAdhesion::TrianglePart triangle(s32 partNo, const ZeVector3& at) const {
        uAdhesion::TrianglePart t;
        t.mPart = part();
        t.mPart.mColor = 0x80112233;
        t.mPartNo = partNo;
        t.mCorner[0] = at;
        t.mCorner[1] = at + ZeVector3(10.0f, 0.0f, 0.0f);
        t.mCorner[2] = at + ZeVector3(0.0f, 10.0f, 0.0f);
        t.mNormal = {0.0f, 0.0f, 1.0f};
        t.mTangent = {1.0f, 0.0f, 0.0f};
        return t;
    }
    // Called after draw, this gives back the batch that already holds the unit's triangle records.
    sPrim::Batch& batch() { return *mpPrim->begin(&mTrans, 5, mAdhesion.get()); }

    struct Delete {
        void operator()(cUnit* unit) const { delete unit; }
    };
    std::unique_ptr<sPrim> mpPrim;
    rModel* mpModelResource = nullptr;
    rTexture* mpDecal = nullptr;
    uModel mTarget;
    std::unique_ptr<uAdhesion, Delete> mAdhesion;
    cTrans mTrans;
    std::vector<u8> mMemory;
};

TEST_F(AdhesionTest, aNewUnitHasItsDefaultsAndDrawsNothingUntilItHasATargetAndParts) {
    const ZeClassInfo* record = ZeClassInfo::findByName("uAdhesion");
    EXPECT_EQ(record->getParent(), &cUnit::sClassRecord);
    EXPECT_EQ(mAdhesion->getMoveLine(), cUnit::kNoLine);
    EXPECT_EQ(mAdhesion->getTransMode(), 7);
    EXPECT_EQ(mAdhesion->getAlphaType(), 0u);
    EXPECT_EQ(mAdhesion->mLightGroupDistance, 100.0f);
    ASSERT_NE(mAdhesion->getShader(), nullptr) << "the shader set loaded at once";
    const sShader::ParameterDesc& sampler =
        mpShader->getParameterDesc(mAdhesion->getParam(uAdhesion::ParamSampler));
    // Border addressing with border colour 0 makes the texture fetch yield zero outside 0 to 1, so
    // a part does not smear its edge texels over the rest of the primitive.
    EXPECT_EQ(sampler.getAddressU(), sShader::AddressBorder);
    EXPECT_EQ(sampler.getAddressV(), sShader::AddressBorder);
    EXPECT_EQ(sampler.getBorderColor(), 0u);
    EXPECT_EQ(sampler.getMinFilter(), sShader::FilterLinear);
    EXPECT_EQ(sampler.getMipFilter(), sShader::FilterLinear);
    ZePropertyList list;
    mAdhesion->registerProperties(list);
    ASSERT_NE(list.find("mAlphaType"), nullptr);
    list.find("mAlphaType")->setU32(1);
    EXPECT_EQ(mAdhesion->getAlphaType(), 1u) << "through the accessors";
    ASSERT_NE(list.find("mLightGroupDistance"), nullptr);

    // Reserving storage is not the same as having parts: the two draws below show that a target
    // and at least one part are both needed.
    ASSERT_TRUE(mAdhesion->reserveParts(4, 4));
    mAdhesion->draw(&scene());
    EXPECT_TRUE(draws().empty()) << "no target";
    mAdhesion->setTarget(&mTarget);
    mAdhesion->draw(&scene());
    EXPECT_TRUE(draws().empty()) << "no parts";
}

TEST_F(AdhesionTest, projectedPartsRedrawTheirPrimitivesWithTheirCombination) {
    writeTexture("texture\\mask", 0x80);
    rTexture* mask = load<rTexture>("texture\\mask");
    ASSERT_NE(mask, nullptr);
    // A combination is the material's shader variant, plus 7 for alpha type 1, plus 14 for a mask.
    // Primitive 2 has variant 2, so 2 + 7 + 14 = 23, and primitive 1 has variant 0, which gives
    // 21. In the case {3, -1, 1} primitives 1 and 3 are drawn twice, once for the part on every
    // primitive and once for their own.
    struct Case {
        const char* mWhat;
        std::vector<s32> mParts;  // primitive numbers, in order of adding
        u32 mPass;
        u32 mAlphaType;
        bool mHasMask;
        std::vector<Draw> mDraws;
    } const cases[] = {
        {"pass byte 4", {-1}, 4, 0, false, {}},
        {"every visible primitive; primitive 4's sphere lies behind the camera",
         {-1},
         1,
         0,
         false,
         {{0, 0}, {1, 0}, {2, 2}, {3, 0}}},
        {"primitive 3 only", {3}, 2, 0, false, {{3, 0}}},
        {"a primitive the model does not have", {9}, 1, 0, false, {}},
        {"every-primitive parts first, then the primitive's own, sorted",
         {3, -1, 1},
         1,
         0,
         false,
         {{0, 0}, {1, 0}, {1, 0}, {2, 2}, {3, 0}, {3, 0}}},
        {"alpha type 1, variant 2 and a mask: 7 + 2 + 14", {2}, 1, 1, true, {{2, 23}}},
        {"alpha type 1 and a mask on variant 0", {1}, 1, 1, true, {{1, 21}}},
    };
    mAdhesion->setTarget(&mTarget);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        // Reserving again also empties the lists. No clearParts runs between cases, and a leftover
        // part for every primitive would spoil the case that expects primitive 3 alone.
        ASSERT_TRUE(mAdhesion->reserveParts(4, 0));
        mAdhesion->setAlphaType(c.mAlphaType);
        for (s32 primitive : c.mParts)
            EXPECT_NE(mAdhesion->addProjectedPart(part(c.mHasMask ? mask : nullptr), primitive), 0u);
        mAdhesion->draw(&scene(c.mPass));
        EXPECT_EQ(draws(), c.mDraws);
    }
    // A hidden part's primitive is not redrawn.
    ASSERT_TRUE(mAdhesion->reserveParts(1, 0));
    mAdhesion->setAlphaType(0);
    mAdhesion->addProjectedPart(part(), -1);
    // Primitive 1 belongs to part 1, so it drops out while the other visible primitives stay.
    mTarget.setPartsDisp(1, false);
    mAdhesion->draw(&scene());
    EXPECT_EQ(draws(), (std::vector<Draw>{{0, 0}, {2, 2}, {3, 0}}));
    mAdhesion->clearParts();
    mask->release();
}

TEST_F(AdhesionTest, thePartListsKeepTheirOrderAndTheirStorage) {
    ASSERT_TRUE(mAdhesion->reserveParts(4, 2));
    const u32 a = mAdhesion->addProjectedPart(part(), 5);
    const u32 b = mAdhesion->addProjectedPart(part(), -1);
    const u32 c = mAdhesion->addProjectedPart(part(), 2);
    const u32 d = mAdhesion->addProjectedPart(part(), -3);
    EXPECT_EQ(mAdhesion->addProjectedPart(part(), 0), 0u) << "the storage is full";
    // Parts with a negative number come first in the order they were added, here -1 and then -3.
    // The others follow by rising primitive number, so 2 stands before 5 although it was added
    // later.
    const s32 expected[4] = {-1, -3, 2, 5};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(mAdhesion->getProjected(i).mPrimitive, expected[i]) << i;
    EXPECT_EQ(mAdhesion->getProjected(0).mId, b);
    EXPECT_EQ(mAdhesion->getProjected(1).mId, d);
    // Read while four projected parts hold the decal, so the later counts are relative to that.
    const s32 references = mpDecal->getRefCount();
    EXPECT_TRUE(mAdhesion->removePart(c));
    EXPECT_EQ(mpDecal->getRefCount(), references - 1) << "a removed part lets its texture go";
    EXPECT_FALSE(mAdhesion->removePart(c));
    // Zero is what a failed add returns, so it must not match a part.
    EXPECT_FALSE(mAdhesion->removePart(0));
    EXPECT_EQ(mAdhesion->getProjectedNum(), 3u);
    EXPECT_EQ(mAdhesion->getProjected(2).mId, a);

    const u32 t = mAdhesion->addTrianglePart(triangle(-1, {}));
    EXPECT_NE(mAdhesion->addTrianglePart(triangle(-1, {})), 0u);
    EXPECT_EQ(mAdhesion->addTrianglePart(triangle(-1, {})), 0u) << "the storage is full";
    EXPECT_TRUE(mAdhesion->removePart(t));
    EXPECT_EQ(mAdhesion->getTriangleNum(), 1u);
    mAdhesion->clearParts();
    EXPECT_EQ(mAdhesion->getProjectedNum() + mAdhesion->getTriangleNum(), 0u);
    // Part c gave up its reference earlier and the other three projected parts do so here, four in
    // all. The triangle parts took theirs after the count was read, so they cancel out.
    EXPECT_EQ(mpDecal->getRefCount(), references - 4) << "every part's texture let go";

    // Reserving nothing is a valid request that succeeds. It leaves both lists without room, and
    // adding reports 0.
    ASSERT_TRUE(mAdhesion->reserveParts(0, 0));
    EXPECT_EQ(mAdhesion->addProjectedPart(part(), 0), 0u) << "no storage";
    EXPECT_EQ(mAdhesion->addTrianglePart(triangle(0, {})), 0u);
}

TEST_F(AdhesionTest, aTargetThatIsNoLongerAliveIsDropped) {
    auto* target = new uModel();
    target->setModel(mpModelResource);
    target->updateWorldMatrix();
    // The target is in no unit list, so its state is set by hand. Without it the first move would
    // find a target that is not alive.
    target->setState(cUnit::StateAlive);
    ASSERT_TRUE(mAdhesion->reserveParts(1, 0));
    mAdhesion->addProjectedPart(part(), -1);
    mAdhesion->setTarget(target);
    mAdhesion->move();
    EXPECT_EQ(mAdhesion->getTarget(), target);
    target->kill();
    // The adhesion unit lets go of its target during move, so this call has to come between kill
    // and delete. Otherwise the draw below would follow a dangling pointer.
    mAdhesion->move();
    EXPECT_EQ(mAdhesion->getTarget(), nullptr);
    delete target;
    mAdhesion->draw(&scene());
    EXPECT_TRUE(draws().empty());
}

TEST_F(AdhesionTest, triangleRecordsFollowTheModelAndTheirPartsDisplayBits) {
    ASSERT_TRUE(mAdhesion->reserveParts(0, 4));
    mAdhesion->setTarget(&mTarget);
    uAdhesion::TrianglePart projected = triangle(-1, {0.0f, 0.0f, 0.0f});
    // x / w and y / w run 0 to 1 across the triangle's ten units; into u 0.25 to 0.75, v 0.5 to 1.
    projected.mPart.mProj.m[0][0] = projected.mPart.mProj.m[1][1] = 0.1f;
    // The 0 to 1 result is mapped into this rectangle of left, top, right and bottom, so x = 10
    // gives u = 0.25 + 1 * (0.75 - 0.25) = 0.75.
    projected.mPart.mUV[0] = 0.25f;
    projected.mPart.mUV[1] = 0.5f;
    projected.mPart.mUV[2] = 0.75f;
    projected.mPart.mUV[3] = 1.0f;
    mAdhesion->addTrianglePart(projected);
    mAdhesion->addTrianglePart(triangle(1, {0.0f, 0.0f, 0.0f}));
    // At x = 300 this triangle is beyond the light group distance of 100, unlike the one at the
    // origin.
    uAdhesion::TrianglePart distant = triangle(-1, {300.0f, 0.0f, 0.0f});
    distant.mPart.mpSecondTexture = mpDecal;
    distant.mPart.mTwoTextures = 1;
    mAdhesion->addTrianglePart(distant);
    mTarget.setPos({0.0f, 0.0f, 20.0f});
    // The local matrix takes in the new position and the world matrix is built from it, so the two
    // calls keep this order.
    mTarget.updateLocalMatrix();
    mTarget.updateWorldMatrix();
    mTarget.setPartsDisp(1, false);

    mAdhesion->draw(&scene());
    sPrim::Batch& records = batch();
    ASSERT_EQ(records.getCount(), 2u) << "the hidden part's triangle is skipped";
    auto record = [&](u32 i) {
        return static_cast<const sPrim::Record*>(mTrans.getRecord(records.getItems()[i]));
    };
    auto light = [&](u32 i) {
        // The record stores an offset from the frame base. The first word found there is a pointer
        // to the light record.
        const auto* words = reinterpret_cast<const uintptr_t*>(mTrans.getFrameBase() + record(i)->mOptions);
        return *reinterpret_cast<const cRenderLight::Record*>(words[0]);
    };
    // The low five bits are replaced for each record, so they are masked out of the header
    // constant and expected to read 3.
    EXPECT_EQ(record(0)->mFlags, (uAdhesion::kHeaderOneTexture & ~0x1Fu) | 3u);
    EXPECT_EQ(record(1)->mFlags, (uAdhesion::kHeaderTwoTextures & ~0x1Fu) | 3u);
    EXPECT_EQ(record(0)->mCount, 3u);
    const sPrim::Vertex* v = record(0)->getVertices();
    EXPECT_FLOAT_EQ(v[0].z, 20.0f) << "moved with the model";
    EXPECT_FLOAT_EQ(v[1].x, 10.0f);
    EXPECT_EQ(v[0].mColour, 0x80332211u) << "red and blue swapped";
    // Coordinates are stored as integers with 4096 for 1.0: 0.25 becomes 1024, 0.5 becomes 2048
    // and 0.75 becomes 3072.
    const s16 uv[3][2] = {{1024, 2048}, {3072, 2048}, {1024, 4096}};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(v[i].mUV[0], uv[i][0]) << i;
        EXPECT_EQ(v[i].mUV[1], uv[i][1]) << i;
        EXPECT_EQ(v[i].mUV[3], 256) << i;
    }
    EXPECT_EQ(v[0].mOptions[2], 255) << "the normal's z packed";
    EXPECT_EQ(v[0].mExtra[0], 255) << "the tangent's x packed";
    // The camera is at z = 500 and the corner at z = 20, so the depth is 480, kept in bits 8 to 19
    // of the key.
    EXPECT_EQ(((records.getItems()[0].mKey >> 8) & 0xFFF), 480u) << "the view depth of the first corner";
    EXPECT_FLOAT_EQ(light(0).z, 0.0f) << "within the distance: the reference stays at the origin";
    EXPECT_EQ(light(0).mGroupMask, mTarget.mLightGroup);
    EXPECT_FLOAT_EQ(light(1).x, 300.0f) << "beyond it: moved to the first corner";
    EXPECT_FLOAT_EQ(light(1).z, 20.0f);
}

TEST_F(AdhesionTest, aJointedModelTakesTheDetailBitOfItsDistance) {
    // Three primitives of one palette over two joints, of the near, middle and far level.
    ModelDesc d;
    addJointPair(d, 1.0f);
    const u32 technique = sShader::hashName("tCvMaterialStandard");
    d.mMaterials = {modelMaterial(technique, 0, 0)};
    for (u32 p = 0; p < 3; ++p) {
        cModelData::Primitive primitive = modelPrimitive(0, 0, 4 * p, 4, u16(4 * p), u16(4 * p + 3));
        // The masks are 1, 2 and 4, so each level of detail shows exactly one primitive and the
        // draw tells which level was chosen.
        primitive.mLodMask = u8(1 << p);
        d.mPrimitives.push_back(primitive);
    }
    d.mVertex[0].assign(12 * 32, 0);
    d.mIndices.assign(12, 0);
    d.mVertexNum = 12;
    d.mNearLod = 400;
    d.mFarLod = 600;
    rModel* resource = loadModel("model\\levels", d);
    ASSERT_NE(resource, nullptr);
    uModel target;
    target.setModel(resource);
    // The target keeps the resource alive from here on, until setModel(nullptr) at the end.
    resource->release();
    ASSERT_TRUE(mAdhesion->reserveParts(1, 0));
    mAdhesion->addProjectedPart(part(), -1);
    mAdhesion->setTarget(&target);
    // The distances are 300, 500 and 700 against limits of 400 and 600, which picks the near,
    // middle and far primitive in turn.
    struct Case {
        f32 mZ;  // the camera is at z = 500
        u32 mPrimitive;
    } const cases[] = {{200.0f, 0}, {0.0f, 1}, {-200.0f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mZ);
        target.setPos({0.0f, 0.0f, c.mZ});
        target.updateLocalMatrix();
        target.updateWorldMatrix();
        mAdhesion->draw(&scene());
        EXPECT_EQ(draws(), (std::vector<Draw>{{c.mPrimitive, 0}}));
    }
    // Carried by a unit whose sphere lies beyond the far distance: its place decides.
    SphereUnit carrier;
    target.setParent(&carrier);
    // By its own place the target is 300 away and would take primitive 0. The expected primitive 2
    // can therefore come from the carrier's 700.
    target.setPos({0.0f, 0.0f, 200.0f});
    target.updateLocalMatrix();
    target.updateWorldMatrix();
    mAdhesion->draw(&scene());
    EXPECT_EQ(draws(), (std::vector<Draw>{{2, 0}})) << "the carrier's distance";
    // The carrier and the target are locals that die before the fixture's adhesion unit, so the
    // links to them are cut first.
    target.setParent(nullptr);
    mAdhesion->setTarget(nullptr);
    target.setModel(nullptr);
}
