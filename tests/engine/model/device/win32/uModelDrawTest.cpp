/*
 * Runs uModel units over small hand-built models and compares cull masks, depth keys, levels of
 * detail, the stream-out cache, shader slots and foot placement with worked values. The builders
 * fill a ModelDesc, loadModel turns it into a model, and a unit given that model is queried
 * against mTrans, whose frustum is a simple cube. Position and scale reach the results through
 * updateLocalMatrix and then updateWorldMatrix, in that order. Draw counts are likewise turned
 * into cache entries by updateWorldMatrix. The object detail and the stream-out fill belong to the
 * shared mpShader, so tests set them back or call move() between steps.
 */
#include "CollisionTestSupport.h"
#include "ModelUnitTestSupport.h"
#include "rCollision.h"
#include "sLight.h"
#include "sShaderNames.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

/// A bound record of a joint: sphere, axis-aligned box and an axis-aligned oriented box of half extents `e`.
cModelData::Bound bound(u32 joint, const ZeVector3& centre, f32 radius, const ZeVector3& e) {
    cModelData::Bound b = {};
    b.mJoint = joint;
    const f32 sphere[4] = {centre.x, centre.y, centre.z, radius};
    std::memcpy(b.mSphere, sphere, sizeof(sphere));
    const ZeVector3 lo = centre - e, hi = centre + e;
    const f32 min[3] = {lo.x, lo.y, lo.z}, max[3] = {hi.x, hi.y, hi.z};
    std::memcpy(b.mMin, min, sizeof(min));
    std::memcpy(b.mMax, max, sizeof(max));
    // The oriented box is stored like a matrix: unit axes in rows 0 to 2, the centre in row 3. The
    // half extents are kept apart in mExtent.
    for (u32 i = 0; i < 3; ++i)
        b.mObb[i][i] = 1.0f;
    b.mObb[3][0] = centre.x;
    b.mObb[3][1] = centre.y;
    b.mObb[3][2] = centre.z;
    b.mObb[3][3] = 1.0f;
    b.mExtent[0] = e.x;
    b.mExtent[1] = e.y;
    b.mExtent[2] = e.z;
    return b;
}

/// Two joints (joint 1 at (0, 5, 0) under joint 0) and five primitives of four vertices: 0 with a record
/// inside the cube of the planes and one far outside, 1 with one record outside, 2 without records, 3
/// straddling x = 10 with a thin oriented box inside it, 4 of the near LOD only and the second palette.
/// Primitives 1 and 2 use materials the stream-out cache refuses (kind bit 2, pipeline digit 4). Palettes
/// of 2 and 1 joints.
ModelDesc boundModel() {
    ModelDesc d;
    d.mJoints = {modelJoint(0, 0xFF, 0xFF, {0, 0, 0}, 1.0f, 1.0f),
                 modelJoint(1, 0, 0xFF, {0, 5, 0}, 1.0f, 1.0f)};
    for (u32 j = 0; j < 2; ++j) {
        ZeMatrix local = ZeMatrix::identity();
        local.setRow(3, ZeVector3(0.0f, 5.0f * f32(j), 0.0f), 1.0f);
        d.mLocal.push_back(local);
        // The inverse bind undoes the joint's rest position, so an unposed joint moves its
        // vertices by nothing: for joint 1, y - 5 and then + 5.
        ZeMatrix inverse = ZeMatrix::identity();
        inverse.setRow(3, ZeVector3(0.0f, -5.0f * f32(j), 0.0f), 1.0f);
        d.mInverse.push_back(inverse);
        d.mJointMap[j] = u8(j);
    }
    cModelData::Palette both = {}, second = {};
    both.mJointNum = 2;
    both.mJoint[0] = 0;
    both.mJoint[1] = 1;
    second.mJointNum = 1;
    second.mJoint[0] = 1;
    d.mPalettes = {both, second};
    d.mMaterials = {modelMaterial(kTechnique, 0, 0), modelMaterial(kTechnique, 0, 0),
                    modelMaterial(kTechnique, 4, 0)};
    d.mMaterials[1].mFlags |= 0x4;
    // Records are handed out in primitive order: 0 and 1 go to primitive 0, 2 to primitive 1, 3 to
    // primitive 3. The sum, 4, has to match the length of mBounds; changing one count shifts the
    // records of the primitives after it.
    const u8 boundNums[] = {2, 1, 0, 1, 0};
    for (u32 p = 0; p < 5; ++p) {
        d.mPrimitives.push_back(modelPrimitive(u16(p), 0, 0, 4, u16(2 * p), u16(2 * p + 3), boundNums[p]));
        // All primitives share the same four indices and differ by base vertex. Primitive 4 has
        // base 4 and vertices 8 to 11, so it reaches vertex 15, the last of the 16.
        d.mPrimitives.back().mBaseVertex = s32(p);
        d.mPrimitives.back().mPalette = p == 4 ? 1 : 0;
        d.mPrimitives.back().mMaterial = u16(p < 3 ? p : 0);
    }
    d.mPrimitives[4].mLodMask = 1;
    d.mBounds = {bound(0, {0, 0, 0}, 1, {1, 1, 1}), bound(1, {0, 100, 0}, 1, {1, 1, 1}),
                 bound(1, {0, 100, 0}, 1, {1, 1, 1}), bound(0, {9.5f, 0, 0}, 2, {0.25f, 1, 1})};
    d.mVertex[0].assign(16 * 32, 0x11);
    d.mIndices = {0, 1, 2, 3};
    d.mVertexNum = 16;
    d.mNearLod = 100;
    d.mFarLod = 1000;
    const f32 lo[3] = {-1, -1, -1}, hi[3] = {3, 5, 7};
    std::memcpy(d.mBoxMin, lo, sizeof(lo));
    std::memcpy(d.mBoxMax, hi, sizeof(hi));
    return d;
}

/// One primitive of part 7 whose record is a sphere of radius 10 around a box of half size 1; part-LOD
/// records for parts 7 and 9.
ModelDesc rigidBoundModel() {
    ModelDesc d;
    d.mMaterials.push_back(modelMaterial(kTechnique, 0, 2));
    d.mPrimitives.push_back(modelPrimitive(7, 0, 0, 4, 0, 3, 1));
    d.mBounds = {bound(0, {0, 0, 0}, 10, {1, 1, 1})};
    d.mVertex[0].assign(4 * 32, 0x22);
    d.mIndices = {0, 1, 2, 3};
    d.mVertexNum = 4;
    d.mNearLod = 100;
    d.mFarLod = 1000;
    cModelData::PartLod nearPart = {}, farPart = {};
    nearPart.mPart = 7;
    farPart.mPart = 9;
    // Seen from a unit at z = -100 with a depth scale of 2, part 7 is at depth 200 and part 9, at
    // z = -600, at depth 1200.
    farPart.mCenter[2] = -500.0f;
    d.mPartLods = {nearPart, farPart};
    return d;
}

/// The cube |x|, |y|, |z| <= 10 as the six frustum planes (inside: n . p + d >= 0).
void setCube(cTrans& trans) {
    // Bit i of a cull mask stands for plane i, so this order fixes the expected masks. Plane 0 is
    // x <= 10: a point at x = 12 gives -12 + 10 = -2, outside. A mask of 62 means that plane 0
    // alone is still open.
    const ZeVector3 normals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (u32 i = 0; i < 6; ++i) {
        trans.getBlock().mPlane[i].nx = normals[i].x;
        trans.getBlock().mPlane[i].ny = normals[i].y;
        trans.getBlock().mPlane[i].nz = normals[i].z;
        trans.getBlock().mPlane[i].dist = 10.0f;
    }
}

/// A unit whose bounds and stream-out record the test sets.
class DrawUnit : public uModel {
public:
    void setBounds(const ZeVector4& sphere, const ZeVector3& lo, const ZeVector3& hi) {
        mBoundingSphere = sphere;
        mBoundingBoxMin = lo;
        mBoundingBoxMax = hi;
    }
    SOInfo* streamOut() { return mpSOInfo; }
};

// The slot's value is taken as a pointer to the data. An empty slot gives -99 in all four
// components, which no expectation uses, so the comparison fails instead of reading through null.
ZeVector4 slotVector(const cTrans& trans, u32 parameter, u32 index = 0) {
    const auto* value = reinterpret_cast<const ZeVector4*>(trans.getSlot(parameter));
    return value ? value[index] : ZeVector4(-99, -99, -99, -99);
}

bool sameVector(const ZeVector4& a, const ZeVector4& b) {
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f &&
           std::fabs(a.w - b.w) < 1e-5f;
}

class ModelDrawTest : public ModelContextTest {
protected:
    void SetUp() override {
        ModelContextTest::SetUp();
        mpModel = loadModel("model\\bound", boundModel());
        ASSERT_NE(mpModel, nullptr);
        setCube(mTrans);
    }
};

TEST_F(ModelDrawTest, wholeModelMasksBySphereThenBox) {
    struct Case {
        const char* what;
        u32 level;
        ZeVector4 sphere;
        ZeVector3 lo, hi;
        s32 mask;
    };
    // A set bit means the plane is passed, -1 means outside. The sphere goes first and the box
    // settles what it leaves open: centre 9 with radius 2 is 1 from plane 0, so open, but a box
    // ending at 9.5 closes it and gives 63. Level 1 raises a partly set mask to 63, yet a mask of
    // 0 stays 0.
    const Case cases[] = {
        {"level 0 draws whatever", 0, {100, 0, 0, 1}, {}, {}, 63},
        {"inside", 3, {0, 0, 0, 2}, {-1, -1, -1}, {1, 1, 1}, 63},
        {"outside one plane", 3, {12, 0, 0, 1}, {11, -1, -1}, {13, 1, 1}, -1},
        {"touching from inside is inside", 3, {9, 0, 0, 1}, {8, -1, -1}, {10, 1, 1}, 63},
        {"touching from outside is not outside", 3, {11, 0, 0, 1}, {10, -1, -1}, {12, 1, 1}, 62},
        {"straddling every plane", 3, {0, 0, 0, 100}, {-50, -50, -50}, {50, 50, 50}, 0},
        {"straddling every plane at level 1", 1, {0, 0, 0, 100}, {-50, -50, -50}, {50, 50, 50}, 0},
        {"the box settles a straddling sphere",
         3,
         {9, 0, 0, 2},
         {8.5f, -0.5f, -0.5f},
         {9.5f, 0.5f, 0.5f},
         63},
        {"the box keeps a plane open", 3, {9, 0, 0, 2}, {8.5f, -0.5f, -0.5f}, {10.5f, 0.5f, 0.5f}, 62},
        {"the box is outside", 2, {11, 0, 0, 2}, {10.5f, -0.5f, -0.5f}, {11.5f, 0.5f, 0.5f}, -1},
        {"level 1 takes a partial model as inside", 1, {9, 0, 0, 2}, {8, -1, -1}, {11, 1, 1}, 63},
    };
    for (const Case& c : cases) {
        DrawUnit unit;
        unit.setModel(mpModel);
        unit.getRenderInfo().setVFCullLevel(c.level);
        // No matrix update may follow before cullTest: updateWorldMatrix works the bounds out from
        // the joints and would replace these.
        unit.setBounds(c.sphere, c.lo, c.hi);
        EXPECT_EQ(unit.cullTest(&mTrans), c.mask) << c.what;
    }
}

TEST_F(ModelDrawTest, primitivesMaskByTheirJointsBoundRecords) {
    DrawUnit unit;
    unit.setModel(mpModel);
    unit.updateWorldMatrix();
    struct Case {
        const char* what;
        u32 level;
        u32 primitive;
        s32 mask;
        s32 result;
    };
    // One record inside is enough to keep a primitive; -1 needs all of them outside. Primitive 1's
    // record sits at y = 105 and fails plane 2 alone, so an incoming mask of 4 skips that plane
    // and gives 63. Primitive 3's sphere reaches x = 11.5, but its box ends at 9.75, so level 3
    // gives 63 and level 2 gives 62.
    const Case cases[] = {
        {"inside all passes through", 3, 0, 63, 63},
        {"one record in, one out", 3, 0, 0, 63},
        {"planes of the incoming mask are not tested", 3, 1, 4, 63},
        {"every record outside", 3, 1, 0, -1},
        {"no records", 3, 2, 0, -1},
        {"no records, mask 63", 3, 2, 63, 63},
        {"the oriented box settles x", 3, 3, 0, 63},
        {"spheres only below level 3", 2, 3, 0, 62},
    };
    for (const Case& c : cases) {
        unit.getRenderInfo().setVFCullLevel(c.level);
        EXPECT_EQ(unit.cullPrimitive(&mTrans, c.primitive, c.mask), c.result) << c.what;
    }
    // Bit 8: radii scale with the joint's largest row length (2, so the record at x 9.5 reaches 13.5).
    unit.setScale({2, 2, 2});
    // The local matrices have to take in the scale before the world matrices are built from them.
    // Primitive 3's centre then lies at x = 19: -19 + 10 = -9 is below -4, so it is outside.
    unit.updateLocalMatrix();
    unit.updateWorldMatrix();
    ASSERT_NE(unit.getRenderInfo().mVFCullLevel & 0x100, 0u);
    unit.getRenderInfo().setVFCullLevel(2);
    EXPECT_EQ(unit.cullPrimitive(&mTrans, 3, 0), -1) << "centre at x 19 with radius 4";
    EXPECT_EQ(unit.cullPrimitive(&mTrans, 0, 0), 63) << "centre at the origin with radius 2";
}

TEST_F(ModelDrawTest, rigidPrimitivesTestTheBoxUnlessTheMatrixTurnsOrScales) {
    rModel* rigid = loadModel("model\\rigidbound", rigidBoundModel());
    ASSERT_NE(rigid, nullptr);
    struct Case {
        const char* what;
        u32 level;
        ZeVector3 scale;
        s32 result;
    };
    // The unit stands at x = 2, so plane 0 is 8 away, plane 1 is 12 and the others 10. A radius of
    // 10 leaves plane 0 open: 62. Scaled to 11 it passes plane 1 alone: mask 2. The box, 1 or 1.1
    // to each side, passes them all.
    const Case cases[] = {
        {"level 3: the moved box", 3, {1, 1, 1}, 63},
        {"level 2: the sphere", 2, {1, 1, 1}, 62},
        {"level 3 scaled: the sphere, then the oriented box", 3, {1.1f, 1.1f, 1.1f}, 63},
        {"level 2 scaled: the scaled sphere", 2, {1.1f, 1.1f, 1.1f}, 2},
    };
    for (const Case& c : cases) {
        uModel unit;
        unit.setModel(rigid);
        unit.setPos({2, 0, 0});
        unit.setScale(c.scale);
        unit.updateLocalMatrix();
        unit.updateWorldMatrix();
        unit.getRenderInfo().setVFCullLevel(c.level);
        EXPECT_EQ(unit.cullPrimitiveRigid(&mTrans, 0, 0), c.result) << c.what;
    }
    rigid->release();
}

TEST_F(ModelDrawTest, viewDepthKeysAndLevelsOfDetail) {
    mTrans.getBlock().mView = ZeMatrix::identity();
    mTrans.getBlock().mDepthScale = 2.0f;
    struct Case {
        f32 z;
        s32 depth;
        u32 key;
    };
    // Depth is -z times the scale, cut to a whole number: 10.25 gives 20.5, so 20. The key falls
    // with distance and clamps the depth to 0..4093: -6 counts as 0 (4094 * 256 = 1048064) and
    // 6000 as 4093 (256).
    const Case cases[] = {
        {-10.25f, 20, (4094 - 20) * 256}, {3.0f, -6, 1048064}, {-3000.0f, 6000, 256}, {-2046.5f, 4093, 256}};
    for (const Case& c : cases) {
        const s32 depth = uModel::getViewDepth(&mTrans, {5, 5, c.z});
        EXPECT_EQ(depth, c.depth) << c.z;
        EXPECT_EQ(uModel::getDepthKey(depth), c.key) << c.z;
    }

    uModel unit;
    unit.setModel(mpModel);
    // The bias counts in steps of 256, so 10 adds 2560. The sum is clamped again: depth -1 would
    // give 1050624 and is held at 0xFFF00, and a large negative bias ends at 0 instead of
    // wrapping.
    unit.getRenderInfo().mPriorityBias = 10;
    EXPECT_EQ(unit.getBiasedDepthKey(20), (4094u - 20) * 256 + 2560);
    EXPECT_EQ(unit.getBiasedDepthKey(-1), 0xFFF00u);
    unit.getRenderInfo().mPriorityBias = -5000;
    EXPECT_EQ(unit.getBiasedDepthKey(20), 0u);

    // Levels are single bits: 1 up to mNearLod (100), 2 up to mFarLod (1000), 4 beyond. Object
    // detail 0 gives 4 even at depth 50. A level set in mLOD replaces the distance, and 0 is such
    // a level, not a request for the automatic choice.
    EXPECT_EQ(unit.getLod(50), 1u);
    EXPECT_EQ(unit.getLod(101), 2u);
    EXPECT_EQ(unit.getLod(1001), 4u);
    mpShader->setObjectDetail(0);
    EXPECT_EQ(unit.getLod(50), 4u);
    mpShader->setObjectDetail(1);
    unit.getRenderInfo().mLOD = 2;
    EXPECT_EQ(unit.getLod(5000), 2u);
    unit.getRenderInfo().mLOD = 0;
    EXPECT_EQ(unit.getLod(5000), 0u);

    EXPECT_TRUE(unit.isZPrepassInRange(2000));
    EXPECT_FALSE(unit.isZPrepassInRange(2001));
    EXPECT_TRUE(unit.isVelocityInRange(5000));
    EXPECT_FALSE(unit.isVelocityInRange(5001));

    // A model without joints: per part from its part-LOD records; "ObjectDetail" does not apply.
    rModel* rigid = loadModel("model\\rigidbound", rigidBoundModel());
    ASSERT_NE(rigid, nullptr);
    {
        // The inner scope destroys the unit before the test releases the model.
        uModel parts;
        parts.setModel(rigid);
        parts.setPos({0, 0, -100});
        parts.updateLocalMatrix();
        parts.updateWorldMatrix();
        mpShader->setObjectDetail(0);
        u8 table[uModel::kPartLodNum];
        parts.getPartLods(&mTrans, table);
        mpShader->setObjectDetail(1);
        EXPECT_EQ(table[7], 2) << "depth 200";
        EXPECT_EQ(table[9], 4) << "depth 1200";
        EXPECT_EQ(table[8], 0xFF) << "a part without a record";
        EXPECT_TRUE(parts.isZPrepassInRange(99999));
        EXPECT_FALSE(parts.isVelocityInRange(0));
        parts.getRenderInfo().mLOD = 1;
        parts.getPartLods(&mTrans, table);
        EXPECT_EQ(table[9], 1);
    }
    rigid->release();
}

TEST_F(ModelDrawTest, streamOutCachesModelsDrawnThreeTimes) {
    DrawUnit unit;
    unit.setModel(mpModel);
    const u32 frame = sRender::spInstance->getFrameCounter();
    // Alternating the index splits the counts between two contexts, 2 and 1 for three draws, so
    // the threshold has to be met by their sum.
    auto draw = [&](u32 times, u32 lodMask) {
        for (u32 i = 0; i < times; ++i) {
            mTrans.setIndex(i % 2);
            unit.countDraw(&mTrans, lodMask);
        }
    };
    // Two draws: no cache.
    draw(2, 1);
    unit.updateWorldMatrix();
    EXPECT_EQ(unit.getRenderInfo().mSOActive, 0);
    EXPECT_EQ(unit.streamOut()->mpBits[0], 0u);

    // Three draws: primitives 0, 3 and 4 are cached from 16 x F on; 1 and 2 have refused materials.
    mpShader->move();
    draw(3, 1);
    unit.updateWorldMatrix();
    EXPECT_EQ(unit.getRenderInfo().mSOActive, 1);
    EXPECT_EQ(unit.streamOut()->mpBits[0], 0x19u);
    EXPECT_EQ(unit.streamOut()->mFrame, frame);
    EXPECT_TRUE(unit.isStreamOutValid(3));
    EXPECT_FALSE(unit.isStreamOutValid(1));
    // F = the largest base + first vertex = 4 + 8 = 12; four vertices each.
    EXPECT_EQ(unit.streamOut()->mpOffsets[0], 16u * 12);
    EXPECT_EQ(unit.streamOut()->mpOffsets[3], 16u * 16);
    EXPECT_EQ(unit.streamOut()->mpOffsets[4], 16u * 20);
    EXPECT_EQ(mpShader->getStreamOutCount(), 16u * 24);
    EXPECT_EQ(unit.streamOut()->mDrawNum[0], 0u) << "the statistics are cleared";

    // Hidden parts and other LODs are left out.
    DrawUnit mixed;
    mixed.setModel(mpModel);
    // Primitive 3 is hidden here, and primitive 4 has LOD mask 1, which the draws with mask 2 do
    // not meet. Primitive 0 is what remains.
    mixed.setPartsDisp(3, false);
    auto draws = [&](uModel& target) {
        for (u32 i = 0; i < 3; ++i)
            target.countDraw(&mTrans, 2);
    };
    draws(mixed);
    mixed.updateWorldMatrix();
    EXPECT_EQ(mixed.streamOut()->mpBits[0], 0x01u);

    // An overflowing reservation clears the bits; the fill offset stays advanced.
    mpShader->move();
    // The draws with mask 2 reserve primitives 0 and 3, 8 vertices of 16 bytes. These 128 bytes do
    // not fit in the 100 left. The fill is already past F, so no lead is added.
    mpShader->addStreamOut(4194304 - 100);
    draws(unit);
    unit.updateWorldMatrix();
    EXPECT_EQ(unit.getRenderInfo().mSOActive, 0);
    EXPECT_EQ(unit.streamOut()->mpBits[0], 0u);
    EXPECT_EQ(mpShader->getStreamOutCount(), 4194304u - 100 + 16 * 8);

    // Switched off: nothing is cached.
    mpShader->move();
    unit.getRenderInfo().mSOEnable = false;
    draws(unit);
    unit.updateWorldMatrix();
    EXPECT_EQ(unit.getRenderInfo().mSOActive, 0);
    EXPECT_EQ(mpShader->getStreamOutCount(), 0u);
}

TEST_F(ModelDrawTest, setupDrawWritesMatricesPalettesOnceAndLights) {
    sLight lights;
    uModel unit;
    unit.setModel(mpModel);
    unit.setPos({1, 2, 3});
    unit.updateLocalMatrix();
    unit.updateWorldMatrix();
    unit.getRenderInfo().mMotionBlurWait = 2;
    mpShader->beginObjectFrame();
    // The main pass is one that asks for lights; the second draw below switches to a kind that
    // does not.
    mTrans.getBlock().setPassKind(cTrans::Block::PassMain);
    unit.setupDraw(&mTrans, {});
    // World matrices transposed: register 0 is the first column.
    EXPECT_TRUE(sameVector(slotVector(mTrans, gCvWorld, 0), {1, 0, 0, 1}));
    EXPECT_TRUE(sameVector(slotVector(mTrans, gCvPrevWorld, 0), {1, 0, 0, 0}));
    EXPECT_TRUE(sameVector(slotVector(mTrans, gCvQuantPosScale), {4, 6, 8, 0}));
    EXPECT_TRUE(sameVector(slotVector(mTrans, gCvQuantPosOffset), {-1, -1, -1, 0}));
    // The world box of the joints at (1, 2, 3) and (1, 7, 3), radius 1.
    const ZeVector3 lo = unit.getBoundingBoxMin(), hi = unit.getBoundingBoxMax();
    // Half the box size plus a tenth: the box runs from (0, 1, 2) to (2, 8, 4), so half is (1.1,
    // 3.85, 1.1) around the centre (1, 4.5, 3).
    const ZeVector3 half = (hi - lo) * 0.55f;
    EXPECT_TRUE(sameVector(slotVector(mTrans, gCvStreamOutQuantPosScale), {half.x, half.y, half.z, 0}));
    EXPECT_TRUE(sameVector(slotVector(mTrans, gCvStreamOutQuantPosInvScale),
                           {1 / half.x, 1 / half.y, 1 / half.z, 1}));
    EXPECT_TRUE(sameVector(slotVector(mTrans, gCvStreamOutQuantPosOffset), {1, 4.5f, 3, 0}));
    EXPECT_EQ(unit.getRenderInfo().mMotionBlurWait, 0u) << "one count per palette written";
    // Palette 0, joint 1: inverse bind (y - 5) x world (y 5 + unit) = a translation by (1, 2, 3), first
    // three columns.
    const u32 span = unit.getShaderSlot(0);
    // The low 12 bits of the span count blocks of 1024 floats, the next 12 bits steps of 48
    // floats. Each joint takes 12 floats, three rows of four, so joint 1 starts at rows + 12.
    const f32* rows = mpShader->getObjectBuffer(0) + (span & 0xFFF) * 1024 + ((span >> 12) & 0xFFF) * 48;
    const f32 expected[12] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3};
    EXPECT_EQ(std::memcmp(rows + 12, expected, sizeof(expected)), 0);
    // No lights: every enable flag off and a black ambient term.
    EXPECT_EQ(mTrans.getSlot(gCvLightEnable0), 0u);
    const auto* ambient = reinterpret_cast<const sShader::RefArray*>(mTrans.getSlot(gCvSHc));
    ASSERT_NE(ambient, nullptr);
    EXPECT_EQ(ambient->mCount, 7u);
    EXPECT_TRUE(sameVector(ambient->mpData[6], {0, 0, 0, 1}));

    // A second draw in the frame writes no palette; an unlit pass asks for no lights.
    unit.getRenderInfo().mMotionBlurWait = 2;
    mTrans.setSlot(gCvSHc, 0);
    mTrans.getBlock().setPassKind(3);
    unit.setupDraw(&mTrans, {});
    EXPECT_EQ(unit.getRenderInfo().mMotionBlurWait, 2u);
    EXPECT_EQ(mTrans.getSlot(gCvSHc), 0u);
    mpShader->endObjectFrame();
}

TEST_F(ModelDrawTest, feetStandOnTheFirstSurfaceBelowThem) {
    sCollision collision;
    SbcBuilder builder;
    builder.addPart();
    addFloor(builder, 0, 0, 10, 0);
    // The slope climbs 2 * 10 / sqrt(3) = 11.55 over 20 units of x, which is 30 degrees, and
    // crosses y = 0 at x = 30, where the foot is placed later.
    const f32 rise = 10.0f / std::sqrt(3.0f);
    builder.addQuad({20, -rise, -10}, {20, -rise, 10}, {40, rise, 10}, {40, rise, -10});
    MeshRef mesh = loadMesh(builder);
    ASSERT_NE(collision.addList(mesh.get(), 1, false), nullptr);

    uModel unit;
    unit.setModel(mpModel);
    uModel::Joint& foot = unit.getJoints()[1];
    unit.mHeelHeight = 0.5f;
    // Each call starts from an unrotated joint, so no turn carries over from the call before.
    // mAttr is left alone on purpose of the sequence below: landed shows on the first contact,
    // goes on the second, and a miss clears both flags.
    auto place = [&](const ZeVector3& joint, const ZeVector3& point) {
        foot.mWorldMat = ZeMatrix::identity();
        foot.mWorldMat.setRow(3, joint, 1.0f);
        return unit.adjustFoot(foot, point);
    };
    constexpr u8 kGrounded = uModel::Joint::AttrGrounded, kLanded = uModel::Joint::AttrLanded;
    // The segment from (0, 5, 0) through the joint at y -1, lengthened by the heel, meets the floor at 0.
    EXPECT_TRUE(place({0, -1, 0}, {0, 5, 0}));
    EXPECT_TRUE(
        sameVector(ZeVector4(foot.mWorldMat.m[3][0], foot.mWorldMat.m[3][1], foot.mWorldMat.m[3][2], 1),
                   {0, 0.5f, 0, 1}));
    EXPECT_TRUE(sameVector(
        ZeVector4(foot.mWorldMat.m[1][0], foot.mWorldMat.m[1][1], foot.mWorldMat.m[1][2], 0), {0, 1, 0, 0}))
        << "an upward floor does not turn the foot";
    EXPECT_EQ(foot.mAttr & (kGrounded | kLanded), kGrounded | kLanded);
    EXPECT_TRUE(place({0, -1, 0}, {0, 5, 0}));
    EXPECT_EQ(foot.mAttr & (kGrounded | kLanded), kGrounded);
    EXPECT_FALSE(place({50, -1, 0}, {50, 5, 0}));
    EXPECT_EQ(foot.mAttr & (kGrounded | kLanded), 0);

    // On a slope of 30 degrees the foot turns with the shortest rotation from up onto the normal.
    EXPECT_TRUE(place({30, -1, 0}, {30, 5, 0}));
    EXPECT_TRUE(
        sameVector(ZeVector4(foot.mWorldMat.m[1][0], foot.mWorldMat.m[1][1], foot.mWorldMat.m[1][2], 0),
                   {-0.5f, std::sqrt(0.75f), 0, 0}));
    // The heel height is added straight up, not along the normal: the surface is at y = 0 here, so
    // the joint ends at (30, 0.5, 0). Along the normal it would be at about (29.75, 0.43, 0).
    EXPECT_TRUE(
        sameVector(ZeVector4(foot.mWorldMat.m[3][0], foot.mWorldMat.m[3][1], foot.mWorldMat.m[3][2], 1),
                   {30, 0.5f, 0, 1}));

    unit.mFootAdjust = false;
    EXPECT_FALSE(place({0, -1, 0}, {0, 5, 0}));
    EXPECT_EQ(foot.mWorldMat.m[3][1], -1.0f) << "switched off: the joint stays";
}

}  // namespace
