// The model unit's draw paths in the Direct3D 9 program, as recorded commands: runs of joined primitives
// with their primitive counts and vertex ranges, culling and level of detail, the depth pre-pass, the draw
// position of attached models, joint matrices written once a frame, the rigid models' lighting by run, the
// shadow receive, shadow cast and velocity passes, outlines and clip planes.
#include "ModelUnitTestSupport.h"
#include "cMaterial.h"
#include "cMaterialStandard.h"
#include "cTransBuffer.h"
#include "cTransTechnique.h"
#include "cTransTexture.h"
#include "sLight.h"
#include "sShaderNames.h"
#include "uModelEdge.h"
#include "uModelPlaneClip.h"
#include "uPointLight.h"

#include <bit>
#include <cstring>
#include <vector>

namespace {

/// A bound record around `centre` of a joint (or of the model without joints).
cModelData::Bound bound(u32 joint, const ZeVector3& centre, f32 radius) {
    // Zeroed first, so the cells of the oriented box that are not set below stay 0. Centre (50, 0,
    // 0) with radius 1 gives the sphere (50, 0, 0, 1), the low corner (49, -1, -1) and the high
    // corner (51, 1, 1).
    cModelData::Bound b = {};
    b.mJoint = joint;
    const f32 sphere[4] = {centre.x, centre.y, centre.z, radius};
    std::memcpy(b.mSphere, sphere, sizeof(sphere));
    const f32 lo[3] = {centre.x - radius, centre.y - radius, centre.z - radius};
    const f32 hi[3] = {centre.x + radius, centre.y + radius, centre.z + radius};
    std::memcpy(b.mMin, lo, sizeof(lo));
    std::memcpy(b.mMax, hi, sizeof(hi));
    // An identity matrix lines the oriented box up with the axes, so the one radius serves as its
    // half size along all three.
    for (u32 i = 0; i < 3; ++i)
        b.mObb[i][i] = 1.0f;
    b.mObb[3][3] = 1.0f;
    b.mExtent[0] = b.mExtent[1] = b.mExtent[2] = radius;
    return b;
}

/// Two joints in one group and five primitives of four indices over four vertices each: 0 and 1 join; 2 is
/// of the far level only; 3 has no bound records; 4 joins nothing and starts at base vertex 4. Levels:
/// 0, 1 and 3 at every level, 4 near and middle. Distances 100 and 1000. Every primitive casts and
/// receives shadows.
ModelDesc runModel() {
    ModelDesc d;
    addJointPair(d, 2.0f);
    d.mMaterials = {modelMaterial(sShader::hashName("tCvMaterialStandard"), 0, 0)};
    // One bit per level: 1 near, 2 middle, 4 far. So 7 is every level, 4 the far one alone and 3
    // near and middle.
    const u8 lods[5] = {7, 7, 4, 7, 3};
    for (u32 p = 0; p < 5; ++p) {
        // Primitive p reads indices 4p to 4p + 3 over the vertices of the same numbers and is its
        // own part p. The last argument counts its bound records, which is 0 for primitive 3.
        d.mPrimitives.push_back(
            modelPrimitive(u16(p), 0, 4 * p, 4, u16(4 * p), u16(4 * p + 3), p == 3 ? 0 : 1));
        d.mPrimitives.back().mLodMask = lods[p];
        d.mBounds.push_back(bound(0, {0, 0, 0}, 0.5f));
    }
    // The loop added five records but the primitives claim 1 + 1 + 1 + 0 + 1 = 4, so one goes. The
    // records are all equal, so it does not matter which.
    d.mBounds.pop_back();
    // A zero batch value ends the joining, and the base vertex of 4 shows up in the recorded draw,
    // which sets this run apart from the others in the expected values.
    d.mPrimitives[4].mBatch = 0;
    d.mPrimitives[4].mBaseVertex = 4;
    for (cModelData::Primitive& primitive : d.mPrimitives)
        primitive.mFlags = 0x60;
    // Five primitives of four vertices at a stride of 32 bytes. The contents are filler, as the
    // tests look at recorded commands and not at pixels.
    d.mVertex[0].assign(20 * 32, 0x11);
    d.mIndices.assign(20, 0);
    d.mVertexNum = 20;
    d.mNearLod = 100;
    d.mFarLod = 1000;
    return d;
}

/// A recorded indexed draw.
struct Drawn {
    // The fields follow the order of the expected values below. The primitive count is in
    // triangles of a strip, so n indices give n - 2.
    u32 mStartIndex, mPrimitives;
    s32 mBaseVertex;
    u32 mMinIndex, mVertexNum;
    bool operator==(const Drawn&) const = default;
};

// GoogleTest prints a failed comparison through this operator; without it a mismatch would show as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Drawn& d) {
    return out << "{" << d.mStartIndex << ", " << d.mPrimitives << ", " << d.mBaseVertex << ", "
               << d.mMinIndex << ", " << d.mVertexNum << "}";
}

// The runs of the model at the near level, all displayed: 0-1 joined, 3, 4; at the far level 0-3 joined.
const Drawn kFirstRun{0, 6, 0, 0, 8}, kThird{12, 2, 0, 12, 4}, kFourth{16, 2, 4, 16, 4};
// Masks 7, 7, 4 and 7 all hold the far bit, so primitives 0 to 3 make one strip of 16 indices: 14
// triangles over vertices 0 to 15. Primitive 4 has mask 3 and drops out. At the near level
// primitive 2 is the one missing, which leaves the gap between the first run and primitive 3.
const Drawn kFarRun{0, 14, 0, 0, 16};

// Nothing is rendered to a picture here. A test places a unit, notes how many items the context
// holds, calls one of the unit's draw methods and then reads the items added since. The helpers
// below decode those records into run lists, sort keys and parameter values.
class ModelPath9 : public ModelContextTest {
protected:
    void SetUp() override {
        ModelContextTest::SetUp();
        mpModel = loadModel("model\\runs", runModel());
        ASSERT_NE(mpModel, nullptr);
        view(mTrans);
    }
    /// The cube |x|, |y|, |z| <= 10 seen along -z from the origin, a scene pass.
    static void view(cTrans& trans) {
        // A point is inside a plane when its dot product with the normal plus 10 is not negative.
        // At x = 9 the first plane gives 1, close to the border; at x = 100 it gives -90, far
        // outside.
        const ZeVector3 normals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
        for (u32 i = 0; i < 6; ++i)
            trans.getBlock().mPlane[i] = {normals[i].x, normals[i].y, normals[i].z, 10.0f};
        // With an identity view and a depth scale of 1, a unit at z = -100 lies at depth 100. The
        // tests rely on this when they compare sort orders with getDepthKey(100).
        trans.getBlock().mView = ZeMatrix::identity();
        trans.getBlock().mDepthScale = 1.0f;
        trans.getBlock().setPassKind(cTrans::Block::PassMain);
    }
    /// The technique of a recorded draw.
    static const cTrans::Technique* techniqueOf(const cTrans::DrawRecord& record) {
        // A record can come without a shader, hence the test for null before the technique is
        // read.
        return record.mpShader ? record.mpShader->mpTechnique : nullptr;
    }
    /// A unit of the model (the run model unless given) at `pos`, moved once.
    void place(uModel& unit, const ZeVector3& pos, u32 cullLevel = 0, rModel* model = nullptr) {
        unit.setModel(model ? model : mpModel);
        unit.setState(cUnit::StateAlive);
        // Level 0 is the default, so a unit is drawn wherever it stands unless a test asks for
        // culling.
        unit.getRenderInfo().setVFCullLevel(cullLevel);
        unit.setPos(pos);
        // The units are locals of the tests and no unit system moves them, so the matrices are
        // brought up to the new position by hand, the local one before the world one.
        unit.updateLocalMatrix();
        unit.updateWorldMatrix();
    }
    /// The indexed draws recorded from item `from` on, with their sort keys and depth codes.
    std::vector<Drawn> drawn(u32 from, std::vector<u32>* keys = nullptr, std::vector<u32>* states = nullptr,
                             cTrans* trans = nullptr) const {
        const cTrans& t = trans ? *trans : mTrans;
        std::vector<Drawn> out;
        // Callers take getTagNum() before drawing and pass it as `from`, which keeps the draws of
        // earlier cases in the same context out of the result.
        for (u32 i = from; i < t.getTagNum(); ++i) {
            // Every record is viewed as a draw record just to read its type; the other fields are
            // used only after the type says it is an indexed draw.
            const auto* record = static_cast<const cTrans::DrawRecord*>(t.getRecord(t.getItems()[i]));
            if (record->mType != cTrans::CommandDrawIndexed)
                continue;
            // The low 8 bits hold the topology and the bits above them the primitive count, so a
            // strip of 6 triangles reads as 6 after the shift by 8.
            EXPECT_EQ(record->mTopologyCount & 0xFF, u32(cTrans::TopologyTriangleStrip));
            out.push_back({record->mStartIndex, record->mTopologyCount >> 8, record->mBaseVertex,
                           record->mMinIndex, record->mVertexNum});
            if (keys)
                keys->push_back(t.getItems()[i].mKey);
            // Bit 0x10000000 is the cull flip, which the shadow caster test checks by itself. It
            // is masked off so that the expected depth codes hold with either culling.
            if (states)
                states->push_back(record->mDrawState & ~0x10000000u);
        }
        return out;
    }
    /// The indexed draw records from item `from` on, with their sort keys.
    std::vector<std::pair<u32, const cTrans::DrawRecord*>> records(u32 from) const {
        // The pointers lead into the context's own record memory and nothing is copied, so they
        // are to be read before that memory is reused. Unlike drawn(), this keeps the whole
        // record, the cull flip bit included.
        std::vector<std::pair<u32, const cTrans::DrawRecord*>> out;
        for (u32 i = from; i < mTrans.getTagNum(); ++i) {
            const auto* record =
                static_cast<const cTrans::DrawRecord*>(mTrans.getRecord(mTrans.getItems()[i]));
            if (record->mType == cTrans::CommandDrawIndexed)
                out.push_back({mTrans.getItems()[i].mKey, record});
        }
        return out;
    }
    /// The value a recorded draw took for a parameter its shaders read; ~0 when they read none.
    static uintptr_t valueIn(const cTrans::DrawRecord& record, u32 parameter) {
        using T = cTrans::Technique;
        // The record must have a shader here; unlike techniqueOf() there is no check for null.
        const cTrans::ShaderRecord* shaders = record.mpShader;
        const T::Shader* vertex = shaders->mpTechnique->getShaderAt(T::StageVertex, shaders->mVertex);
        const T::Shader* pixel = shaders->mpTechnique->getShaderAt(T::StagePixel, shaders->mPixel);
        // The values of both shaders stand in one array, the vertex shader's first. `at` therefore
        // runs on across the two loops: with 5 vertex references, the pixel shader's reference 2
        // is value 7.
        u32 at = 0;
        for (const T::Shader* shader : {vertex, pixel}) {
            // A stage without a shader is skipped and takes up no values. When both stages read
            // the parameter, the vertex shader's value is the one returned.
            for (u32 r = 0; shader && r < shader->getReferenceNum(); ++r, ++at) {
                // The parameter's number is in the low 16 bits of a reference, so the upper bits
                // are cut off before comparing.
                if ((shader->mpReferences[r] & 0xFFFF) == parameter)
                    return shaders->mpValue[at];
            }
        }
        // All bits set rather than 0, because 0 is a value a parameter can really hold, such as a
        // texture slot with nothing bound.
        return ~uintptr_t(0);
    }
    // The kinds used in these tests are 1 for the scene, 2 for a reflection, 8 for shadow casters
    // and 32 for velocity. The kind stays in the context, so a test that changes it sets 1 again
    // before drawing something else.
    void setPassKind(u32 kind) { mTrans.getBlock().setPassKind(kind); }
    // The shader variation is the 21-bit field above the pass number in the select word. It
    // reflects the last selection made, not a particular record.
    u32 variation() const { return (mTrans.getSelect() >> cTrans::SelectVariantShift) & 0x1FFFFF; }
    /// The materials pass of a unit at a level-of-detail argument.
    std::vector<Drawn> colour(uModel& unit, s32 lod = -1) {
        // An argument of -1 leaves the level to the unit, the settings and the distance. The
        // result of cullTest() goes straight on as the draw mask, so a test that expects a unit
        // outside the view must check for a negative mask before it calls this.
        const u32 before = mTrans.getTagNum();
        ZeVector3 pos;
        unit.getDrawPos(pos);
        unit.drawPrimitives(&mTrans, pos, unit.cullTest(&mTrans), lod);
        return drawn(before);
    }
};

TEST_F(ModelPath9, joinedRunsDrawAsOneStripWithTheirPrimitiveCountAndVertexRange) {
    uModel unit;
    place(unit, {0, 0, 0});
    // Eight joined indices give 6 triangles where two separate strips would have given 2 + 2; the
    // two extra ones are those across the join.
    EXPECT_EQ(colour(unit), (std::vector<Drawn>{kFirstRun, kThird, kFourth}));
    EXPECT_EQ(colour(unit, 4), (std::vector<Drawn>{kFarRun}));
    EXPECT_EQ(mTrans.getBlock().mStream.mSource[0].mStride, 32u);
    unit.setModel(nullptr);
}

TEST_F(ModelPath9, cullingLevelsAndPrimitivesWithoutBoundRecords) {
    struct Case {
        const char* mName;
        ZeVector3 mPos;
        u32 mLevel;
        std::vector<Drawn> mDraws;
    } const cases[] = {
        {"level 0 far outside", {100, 0, 0}, 0, {kFirstRun, kThird, kFourth}},
        {"level 3 outside", {100, 0, 0}, 3, {}},
        {"level 3 wholly inside", {0, 0, 0}, 3, {kFirstRun, kThird, kFourth}},
        {"level 3 across a plane: no records, not drawn", {9, 0, 0}, 3, {kFirstRun, kFourth}},
        {"level 1 across a plane: every primitive", {9, 0, 0}, 1, {kFirstRun, kThird, kFourth}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        uModel unit;
        place(unit, c.mPos, c.mLevel);
        // A negative mask means wholly outside. That answer is checked against the expected runs
        // being empty, and only a mask of 0 or more is passed on to drawing.
        const s32 mask = unit.cullTest(&mTrans);
        EXPECT_EQ(mask < 0, c.mDraws.empty());
        if (mask >= 0) {
            EXPECT_EQ(colour(unit), c.mDraws);
        }
        unit.setModel(nullptr);
    }
}

// The cases also fix the order of precedence: the argument wins over a forced level, a forced
// level over ObjectDetail 0, and ObjectDetail 0 over the distance. The middle level draws the same
// runs as the near one, since masks 7 and 3 hold both bits and mask 4 neither.
TEST_F(ModelPath9, levelsOfDetailByDistanceArgumentSettingAndForcedMask) {
    struct Case {
        const char* mName;
        f32 mZ;
        s32 mArgument, mForced;
        u32 mObjectDetail;
        std::vector<Drawn> mDraws;
    } const cases[] = {
        {"near", 0.0f, -1, -1, 1, {kFirstRun, kThird, kFourth}},
        {"beyond the far distance", -2000.0f, -1, -1, 1, {kFarRun}},
        {"argument 4 at close range", 0.0f, 4, -1, 1, {kFarRun}},
        {"argument 4 over a forced middle level", 0.0f, 4, 2, 1, {kFarRun}},
        {"forced middle level", 0.0f, -1, 2, 1, {kFirstRun, kThird, kFourth}},
        {"ObjectDetail 0", 0.0f, -1, -1, 0, {kFarRun}},
        {"ObjectDetail 0 with a forced level", 0.0f, -1, 1, 0, {kFirstRun, kThird, kFourth}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // The setting belongs to the shader system and not to the unit, so each case sets its own
        // and the test ends by putting 1 back.
        mpShader->setObjectDetail(c.mObjectDetail);
        uModel unit;
        place(unit, {0, 0, c.mZ});
        // The forced level is a mask like the primitives' own, 1, 2 or 4, and -1 forces nothing.
        unit.getRenderInfo().mLOD = c.mForced;
        EXPECT_EQ(colour(unit, c.mArgument), c.mDraws);
        unit.setModel(nullptr);
    }
    mpShader->setObjectDetail(1);
}

// Without a scene depth texture only opaque materials of units that take part and stand near
// enough are drawn. With one, the pass also draws units that do not take part, distant units,
// alpha-tested materials and type 8, as long as that material is not translucent.
TEST_F(ModelPath9, theDepthPrePassExcludesWidensAndSortsItsMaterials) {
    // Material types by unit: 1 opaque, 2 alpha-tested, 8 opaque and translucent.
    auto* depth = new cTrans::Texture(4, 4, 1, kTestTargetFormat, cTrans::Element::FlagRenderTarget, 0);
    struct Case {
        const char* mName;
        u32 mRenderMode;
        f32 mZ;
        u8 mType;
        f32 mTransparency;
        bool mHasSceneDepth;
        u32 mDraws;  // 0, or the near runs
        u32 mLayer, mOrder, mDepthState;
        f32 mBlendFactor;
    } const cases[] = {
        {"opaque", 1, 0.0f, 1, 1.0f, false, 3, 1, 0, 0x27D042A3, 0.03f},
        {"not taking part", 0, 0.0f, 1, 1.0f, false, 0, 0, 0, 0, 0.0f},
        {"beyond the pre-pass distance", 1, -3000.0f, 1, 1.0f, false, 0, 0, 0, 0, 0.0f},
        {"alpha-tested without a depth texture", 1, 0.0f, 2, 1.0f, false, 0, 0, 0, 0, 0.0f},
        {"not taking part, with a depth texture", 0, 0.0f, 1, 1.0f, true, 3, 1, 0, 0x27D042A3, 0.03f},
        {"alpha-tested, with a depth texture", 1, -3000.0f, 2, 1.0f, true, 1, 1, 0x80000, 0x27D042A3,
         128.0f / 255.0f},
        {"type 8, with a depth texture", 1, 0.0f, 8, 1.0f, true, 3, 1, 0xC0000, 0x27D042A3, 0.03f},
        {"translucent type 8, with a depth texture", 1, 0.0f, 8, 0.5f, true, 0, 0, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        uModel unit;
        place(unit, {0, 0, c.mZ});
        unit.getRenderInfo().mRenderMode = c.mRenderMode;
        cMaterial& material = *unit.getMaterial(0);
        material.setType(c.mType);
        material.setTransparency(c.mTransparency);
        // Only the alpha-tested case uses this value: 0x80 is 128, so its blend factor must come
        // out as 128 / 255, about 0.502. The other drawn cases expect the fixed 0.03.
        material.setAlphaRef(0x80);
        mTrans.getBlock().mpSceneDepth = c.mHasSceneDepth ? depth : nullptr;
        const u32 before = mTrans.getTagNum();
        std::vector<u32> keys, states;
        ZeVector3 pos;
        unit.getDrawPos(pos);
        unit.drawZPrepass(&mTrans, pos, 63);
        const std::vector<Drawn> draws = drawn(before, &keys, &states);
        // The table's count only tells drawn from not drawn. Beyond 2000 the far level joins
        // primitives 0 to 3 into one run, so the distant alpha-tested case expects 1 draw where a
        // near one expects 3.
        const u32 expected = c.mDraws == 0 ? 0 : c.mZ < -2000.0f ? 1 : 3;
        ASSERT_EQ(draws.size(), expected);
        for (u32 i = 0; i < draws.size(); ++i) {
            // Bits 20 to 23 of a key are the layer and the 20 bits below it the order within the
            // layer. An alpha-tested draw with low bits 0x180000 is thus layer 1, order 0x80000,
            // behind the opaque ones at order 0.
            EXPECT_EQ((keys[i] >> 20) & 0xF, c.mLayer);
            EXPECT_EQ(keys[i] & 0xFFFFF, c.mOrder);
            EXPECT_EQ(states[i], c.mDepthState);
        }
        if (!draws.empty()) {
            // A scalar parameter is kept in its slot as the bits of the float, not as a pointer,
            // so the low 32 bits are turned back into a float. With no draws the slot may still
            // hold the value of an earlier case, hence the condition around these checks.
            EXPECT_NEAR(std::bit_cast<f32>(u32(mTrans.getSlot(gCvBlendFactor))), c.mBlendFactor, 1e-6f);
            EXPECT_EQ(mTrans.getSelect() & cTrans::SelectPassMask, c.mType == 1 ? 0u : 1u);
            EXPECT_EQ(mTrans.getBlock().mStream.mSource[1].mpBuffer, nullptr) << "stream 1 cleared";
        }
        unit.setModel(nullptr);
    }
    // The block lets go of the texture before it is released, so the context never points at a
    // released one.
    mTrans.getBlock().mpSceneDepth = nullptr;
    mpRender->releaseElement(depth);
}

// Translucent materials that write depth keep the near runs but leave layer 1 and use another
// depth state than the opaque materials of the pre-pass.
TEST_F(ModelPath9, translucentDepthWritersTakeTheirOwnLayers) {
    for (const bool through : {false, true}) {
        SCOPED_TRACE(through ? "ZThrough" : "plain");
        uModel unit;
        place(unit, {0, 0, -100});
        unit.getMaterial(0)->setTransparency(0.5f);
        unit.getMaterial(0)->setZThrough(through);
        const u32 before = mTrans.getTagNum();
        std::vector<u32> keys, states;
        ZeVector3 pos;
        unit.getDrawPos(pos);
        unit.drawZPrepass(&mTrans, pos, 63);
        ASSERT_EQ(drawn(before, &keys, &states).size(), 3u);
        const u32 key = uModel::getDepthKey(100);
        EXPECT_EQ((keys[0] >> 20) & 0xF, through ? 8u : 6u);
        // The plain case sorts by the depth key itself. The ZThrough case keeps the key's low 19
        // bits and sets bit 19, so its orders fill the upper half of the range, from 0x80000 on.
        EXPECT_EQ(keys[0] & 0xFFFFF, through ? (key & 0x7FFFF) | 0x80000 : key);
        EXPECT_EQ(states[0], 0x241003A3u);
        unit.setModel(nullptr);
    }
}

TEST_F(ModelPath9, anAttachedWeaponTakesItsOwnersDrawPositionAndLevel) {
    uModel owner, weapon;
    // The owner stands beyond the far distance of 1000 while the weapon stays at the origin, where
    // it would draw the three near runs by itself. Getting the far run instead shows that the
    // level follows the owner's position.
    place(owner, {0, 0, -2000});
    place(weapon, {0, 0, 0});
    weapon.setParent(&owner);
    ZeVector3 pos;
    weapon.getDrawPos(pos);
    EXPECT_EQ(pos.z, owner.getBoundingSphereVector().z);
    EXPECT_EQ(colour(weapon), (std::vector<Drawn>{kFarRun}));
    // The link is cut while both units still exist, so the weapon is left with no pointer to its
    // owner when they go out of scope.
    weapon.setParent(nullptr);
    weapon.setModel(nullptr);
    owner.setModel(nullptr);
}

TEST_F(ModelPath9, twoViewportsWriteTheJointMatricesOnceAndBindTheSamePlace) {
    uModel unit;
    place(unit, {1, 2, 3});
    // This block is the command memory of the second context. It is declared first and so outlives
    // the context that records into it.
    std::vector<u8> memory(0x20000);
    cTrans second;
    second.setCommandMemory(memory.data(), u32(memory.size()), memory.data(), nullptr, nullptr, 0, 0, nullptr,
                            nullptr, 0, 0);
    second.resetScene(2, 1);
    view(second);
    // The countdown drops by one for each joint group whose matrices are written. From 2, one
    // written group leaves 1, and a second write by the other viewport would leave 0.
    unit.getRenderInfo().mMotionBlurWait = 2;
    // Both viewports draw between one begin and one end, which makes them part of the same object
    // frame; the rule that matrices are written once applies within that frame.
    mpShader->beginObjectFrame();
    unit.draw(&mTrans);
    EXPECT_EQ(unit.getRenderInfo().mMotionBlurWait, 1u) << "one group written";
    // The handle packs the place in the object buffer: the low 12 bits count blocks of 1024
    // floats, the next 12 bits steps of 48 floats. A handle of 0x2001, for example, is 1 x 1024 +
    // 2 x 48 = 1120 floats in.
    const u32 span = unit.getShaderSlot(0);
    auto* rows =
        const_cast<f32*>(mpShader->getObjectBuffer(0)) + (span & 0xFFF) * 1024 + ((span >> 12) & 0xFFF) * 48;
    rows[0] = 123.0f;  // a second write would put the matrix back
    unit.draw(&second);
    EXPECT_EQ(rows[0], 123.0f);
    EXPECT_EQ(unit.getRenderInfo().mMotionBlurWait, 1u);
    // Not writing again is only half of it: the second context must still bind the joint array,
    // and to the same address as the first.
    for (const cTrans* trans : {static_cast<const cTrans*>(&mTrans), static_cast<const cTrans*>(&second)}) {
        const auto* joints = reinterpret_cast<const sShader::RefArray*>(trans->getSlot(gCvJointWorld));
        ASSERT_NE(joints, nullptr);
        EXPECT_EQ(joints->mCount, 12u);
        EXPECT_EQ(reinterpret_cast<const f32*>(joints->mpData), rows);
    }
    EXPECT_FALSE(drawn(0, nullptr, nullptr, &second).empty());
    mpShader->endObjectFrame();
    unit.setModel(nullptr);
}

TEST_F(ModelPath9, aJointGroupWithoutRoomInTheTableIsNotDrawn) {
    /// A unit whose joint group lost its handle, as when the table was full at the attachment.
    struct Unit : uModel {
        // The span is freed while its handle is still known, and then the handle is overwritten.
        // In the other order the number would be lost and the span could not be given back.
        void dropSlot() {
            sShader::spInstance->freeObjectSpan(mShaderSlot[0]);
            mShaderSlot[0] = kNoSlot;
        }
    } unit;
    place(unit, {0, 0, 0});
    unit.dropSlot();
    const u32 before = mTrans.getTagNum();
    // The slot is compared before and after, because a draw that was skipped too late could still
    // have left the joint parameter pointing at a place that belongs to no group.
    const uintptr_t joints = mTrans.getSlot(gCvJointWorld);
    unit.draw(&mTrans);
    EXPECT_TRUE(drawn(before).empty());
    EXPECT_EQ(mTrans.getSlot(gCvJointWorld), joints) << "the joint arrays point at no group";
    unit.setModel(nullptr);
}

TEST_F(ModelPath9, rigidModelsTakeTheirPartLevelsAndLightEachRunByItsOwnBox) {
    // Part 0 near the origin; part 1 around (50, 0, 0), which alone the light reaches; parts 2 and 3 without
    // part records, of the near and the middle level: a part without a record is drawn at the near level.
    ModelDesc d;
    d.mMaterials = {modelMaterial(sShader::hashName("tCvMaterialStandard"), 0, 2)};
    const ZeVector3 centres[4] = {{0, 0, 0}, {50, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    const u8 lods[4] = {7, 7, 1, 2};
    for (u32 p = 0; p < 4; ++p) {
        d.mPrimitives.push_back(modelPrimitive(u16(p), 0, 4 * p, 4, u16(4 * p), u16(4 * p + 3), 1));
        // With a batch of 0 no primitive joins the next, so each part is a run of its own and gets
        // its own light test.
        d.mPrimitives.back().mBatch = 0;
        d.mPrimitives.back().mLodMask = lods[p];
        d.mBounds.push_back(bound(0, centres[p], 1.0f));
    }
    // Records are given for parts 0 and 1 alone. Their thresholds stay zero, and the unit at the
    // origin draws both parts.
    cModelData::PartLod first = {}, second = {};
    first.mPart = 0;
    second.mPart = 1;
    d.mPartLods = {first, second};
    d.mVertex[0].assign(16 * 32, 0x22);
    d.mIndices.assign(16, 0);
    d.mVertexNum = 16;
    // The model's sphere reaches from x = -35 to x = 85, so the lamp at x = 50 lies well inside
    // it. Lighting by the whole sphere would light all three runs, which is what the expected
    // values rule out.
    d.mSphere[0] = 25.0f;
    d.mSphere[3] = 60.0f;
    d.mNearLod = 100;
    d.mFarLod = 1000;
    d.mLightGroup = 3;
    rModel* rigid = loadModel("model\\rigid", d);
    ASSERT_NE(rigid, nullptr);
    // The light system is declared before the lamp, so it exists when the lamp is built and is
    // destroyed after it.
    sLight lights;
    uPointLight lamp;
    lamp.setState(cUnit::StateAlive);
    lamp.setAttr(uLight::ATTR_DIRECT | uLight::ATTR_RANGE);
    lamp.mPos = {50, 0, 0};
    // The lamp reaches 4 units from x = 50. Part 1's box spans 49 to 51 and is lit; the boxes of
    // parts 0 and 2 end at x = 1, 49 units away.
    lamp.mStart = 1.0f;
    lamp.mEnd = 4.0f;
    lamp.move();

    uModel unit;
    place(unit, {0, 0, 0}, 0, rigid);
    const u32 before = mTrans.getTagNum();
    unit.draw(&mTrans);
    // A draw of the unit records other passes too, such as the depth pre-pass. Keeping only the
    // records of the standard technique leaves one per run of the materials pass.
    const cTrans::Technique* standard =
        mpShader->getTechniqueHandle(mpShader->getTechnique("tCvMaterialStandard"));
    ASSERT_NE(standard, nullptr);
    std::vector<const cTrans::DrawRecord*> colours;
    for (u32 i = before; i < mTrans.getTagNum(); ++i) {
        const auto* record = static_cast<const cTrans::DrawRecord*>(mTrans.getRecord(mTrans.getItems()[i]));
        if (record->mType == cTrans::CommandDrawIndexed && techniqueOf(*record) == standard)
            colours.push_back(record);
    }
    // Part 3 is of the middle level only and has no part record, so it is taken at the near level,
    // where its mask of 2 does not match.
    ASSERT_EQ(colours.size(), 3u) << "parts 0, 1 and 2";
    // The light enable each draw took: the run's own box, not the whole model's sphere.
    using T = cTrans::Technique;
    const bool lit[3] = {false, true, false};
    for (u32 k = 0; k < 3; ++k) {
        const cTrans::ShaderRecord* shaders = colours[k]->mpShader;
        const T::Shader* vertex = shaders->mpTechnique->getShaderAt(T::StageVertex, shaders->mVertex);
        const T::Shader* pixel = shaders->mpTechnique->getShaderAt(T::StagePixel, shaders->mPixel);
        ASSERT_TRUE(vertex && pixel);
        bool found = false;
        // Only the pixel shader's references are searched, and their values start after all of the
        // vertex shader's, hence the offset by the vertex reference count below.
        for (u32 r = 0; r < pixel->getReferenceNum(); ++r) {
            if ((pixel->mpReferences[r] & 0xFFFF) != gCvLightEnable0)
                continue;
            found = true;
            EXPECT_EQ(shaders->mpValue[vertex->getReferenceNum() + r] != 0, lit[k]) << "run " << k;
        }
        // Without this, a pixel shader that does not read the light enable at all would pass the
        // test with nothing compared.
        EXPECT_TRUE(found);
    }
    // The unit drops the model first, then the test gives back the reference it got from loading.
    unit.setModel(nullptr);
    rigid->release();
}

TEST_F(ModelPath9, rigidDepthRunsTakeStreamZeroFromTheirFirstPrimitive) {
    // Two joined primitives whose stream-0 offsets differ: the pre-pass binds the first's once for the
    // run, the materials pass binds each primitive's, so its run carries the last one's.
    ModelDesc d;
    d.mMaterials = {modelMaterial(sShader::hashName("tCvMaterialStandard"), 0, 2)};
    for (u32 p = 0; p < 2; ++p) {
        d.mPrimitives.push_back(modelPrimitive(0, 0, 4 * p, 4, u16(4 * p), u16(4 * p + 3), 1));
        // An offset of 128 bytes is four vertices of 32 bytes. The second primitive's highest
        // index, 7, then lands on vertex 11, still within the 16 that the buffer holds.
        d.mPrimitives.back().mVertexOffset[0] = 128 * p;
        d.mBounds.push_back(bound(0, {0, 0, 0}, 1.0f));
    }
    d.mVertex[0].assign(16 * 32, 0x22);
    d.mIndices.assign(8, 0);
    d.mVertexNum = 16;
    d.mSphere[3] = 2.0f;
    rModel* rigid = loadModel("model\\joined", d);
    ASSERT_NE(rigid, nullptr);
    uModel unit;
    place(unit, {0, 0, 0}, 0, rigid);
    const u32 before = mTrans.getTagNum();
    unit.draw(&mTrans);
    const cTrans::Technique* zPass = mpShader->getTechniqueHandle(mpShader->getTechnique("tCvMaterialZPass"));
    std::vector<u32> offsets, fromZPass;
    for (u32 i = before; i < mTrans.getTagNum(); ++i) {
        const auto* record = static_cast<const cTrans::DrawRecord*>(mTrans.getRecord(mTrans.getItems()[i]));
        if (record->mType != cTrans::CommandDrawIndexed)
            continue;
        // The offset is read from the stream state stored with each record, not from the context,
        // which by now holds only the last one bound.
        offsets.push_back(record->mpStream->mSource[0].mOffset);
        fromZPass.push_back(techniqueOf(*record) == zPass ? 1 : 0);
    }
    // One joined draw per pass, the pre-pass first. Its 0 is the first primitive's offset and the
    // 128 of the materials pass is the last primitive's, so each number tells which primitive
    // supplied the stream.
    EXPECT_EQ(offsets, (std::vector<u32>{0, 128}));
    EXPECT_EQ(fromZPass, (std::vector<u32>{1, 0}));
    unit.setModel(nullptr);
    rigid->release();
}

/// A model without joints of three primitives (part 0) that cast and receive: 0 and 1 of the near level,
/// joinable only by the rigid receivers' bit 0x40, 2 of the far level.
ModelDesc rigidShadowModel() {
    ModelDesc d;
    d.mMaterials = {modelMaterial(sShader::hashName("tCvMaterialStandard"), 2, 2)};
    const u8 lods[3] = {1, 1, 4};
    for (u32 p = 0; p < 3; ++p) {
        d.mPrimitives.push_back(modelPrimitive(0, 0, 4 * p, 4, u16(4 * p), u16(4 * p + 3), 1));
        d.mPrimitives.back().mLodMask = lods[p];
        d.mPrimitives.back().mFlags = 0x60;
        // The two values differ in bit 0x40 alone, so whatever joins by the other bits still joins
        // 0 with 1, while a rule that needs 0x40 on primitive 1 splits them.
        d.mPrimitives.back().mBatch = p == 0 ? 0xFD : 0xBD;
        d.mBounds.push_back(bound(0, {0, 0, 0}, 1.0f));
    }
    d.mVertex[0].assign(12 * 32, 0x22);
    d.mIndices.assign(12, 0);
    d.mVertexNum = 12;
    d.mSphere[3] = 2.0f;
    return d;
}

TEST_F(ModelPath9, shadowReceiversTakeTheirGroupTheirLayersAndTheirVariation) {
    // "CvShadowGroup" 3.9 is group 3.
    struct Case {
        const char* mName;
        u32 mGroups;
        u8 mType;
        f32 mTransparency;
        u32 mDraws, mLayer, mOrder;
    };
    // The units stand at z = -100, so their depth is 100; the translucent case sorts by this key
    // plus 2.
    const u32 nearKey = uModel::getDepthKey(100);
    const Case cases[] = {
        {"group 3 of 0x8, opaque", 0x8, 1, 1.0f, 3, 5, 0xFFFBF},
        {"0x4 has no group 3", 0x4, 1, 1.0f, 0, 0, 0},
        {"alpha-tested", 0x8, 2, 1.0f, 3, 3, 0xFFFBF},
        {"translucent", 0x8, 1, 0.5f, 3, 6, nearKey + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        uModel unit;
        place(unit, {0, 0, -100});
        unit.mShadowRecvGroup = c.mGroups;
        unit.setTransMode(unit.getTransMode() | 8);  // it casts too
        cMaterial& material = *unit.getMaterial(0);
        material.setType(c.mType);
        material.setTransparency(c.mTransparency);
        material.setZThrough(false);
        // The fraction is cut off and the group picks a bit: 3.9 becomes 3 and 1 << 3 is 0x8. A
        // unit with only 0x4 is in group 2 and is left out.
        mTrans.setFloat(CvShadowGroup, 3.9f);
        mTrans.setFloat(CvShadowType, 2.0f);
        mTrans.setFloat(CvShadowPCF, 1.0f);
        mTrans.setSwitch(CvShadowBlocker, true);
        mTrans.setVector(CvShadowColorCaster, ZeVector4(0.25f, 0.5f, 0.75f, 0.8f));
        // A known buffer is put on stream 1 beforehand so that the check after the draw can tell
        // whether the receiver pass touched it. The depth pre-pass, by contrast, clears that
        // stream.
        mTrans.setModelStream(1, mpModel->getVertexBuffer(0), 0, 32);
        const u32 before = mTrans.getTagNum();
        ZeVector3 pos;
        unit.getDrawPos(pos);
        unit.drawShadowReceiver(&mTrans, pos, 63);
        const auto draws = records(before);
        ASSERT_EQ(draws.size(), c.mDraws);
        EXPECT_EQ(mTrans.getBlock().mStream.mSource[1].mpBuffer, mpModel->getVertexBuffer(0)->getBuffer())
            << "stream 1 untouched";
        for (const auto& [key, record] : draws) {
            EXPECT_EQ((key >> 20) & 0xF, c.mLayer);
            EXPECT_EQ(key & 0xFFFFF, c.mOrder);
            EXPECT_EQ(record->mBlend, 0x02A20625u);
            EXPECT_EQ(record->mDrawState & ~0x10000000u, 0x25D042A1u);
        }
        if (c.mDraws) {
            // 336 x blocker + 84 x PCF + 28 x mode (0: skinned) + 14 x caster + 7 x alpha + skin digit 0.
            EXPECT_EQ(variation(), 336u + 84 + 14 + (c.mType != 1 ? 7 : 0));
            EXPECT_EQ(mTrans.getSelect() & cTrans::SelectPassMask, 2u) << "the shadow type";
            const auto* colour = reinterpret_cast<const ZeVector4*>(mTrans.getSlot(CvShadowColor));
            ASSERT_NE(colour, nullptr);
            // The shadow's strength is the caster colour's alpha times the material's
            // transparency, so 0.8 stays 0.8 on an opaque material and becomes 0.4 at 0.5.
            EXPECT_FLOAT_EQ(colour->w, 0.8f * c.mTransparency);
        }
        unit.setModel(nullptr);
    }
    mTrans.setModelStream(1, nullptr, 0, 0);
}

TEST_F(ModelPath9, shadowGroupsCountModuloThirtyTwo) {
    // Groups 35, 67.5 and -29 are group 3; 0x8 takes part in its passes, 0x4 does not.
    const struct {
        f32 mGroup;
        u32 mBits;
        bool mIsDrawn;
    } cases[] = {{35.0f, 0x8, true}, {67.5f, 0x8, true}, {-29.0f, 0x8, true}, {35.0f, 0x4, false}};
    // The arithmetic is 35 - 32 = 3, 67.5 cut to 67 and 67 - 64 = 3, and -29 + 32 = 3. The
    // negative value needs care: a plain C++ remainder of -29 by 32 is -29, not 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.mGroup << ", bits " << c.mBits);
        uModel unit;
        place(unit, {0, 0, -100});
        unit.mShadowRecvGroup = c.mBits;
        unit.mShadowCastGroup = c.mBits;
        unit.setTransMode(unit.getTransMode() | 4);
        mTrans.setFloat(CvShadowGroup, c.mGroup);
        mTrans.setFloat(CvShadowType, 0.0f);
        mTrans.setFloat(CvShadowPCF, 0.0f);
        ZeVector3 pos;
        unit.getDrawPos(pos);
        // The mark is taken again before the casters, so that the receivers just recorded are not
        // counted as casters.
        u32 before = mTrans.getTagNum();
        unit.drawShadowReceiver(&mTrans, pos, 63);
        EXPECT_EQ(!records(before).empty(), c.mIsDrawn) << "receivers";
        // Casters are drawn under their own pass kind, and 1 is set again before the next case
        // draws its receivers.
        setPassKind(8);
        before = mTrans.getTagNum();
        unit.drawShadowCaster(&mTrans, pos, 63);
        EXPECT_EQ(!records(before).empty(), c.mIsDrawn) << "casters";
        setPassKind(1);
        unit.setModel(nullptr);
    }
}

TEST_F(ModelPath9, rigidReceiversReadTheirBakedShadowMapsUnderTheShadowMask) {
    writeTexture("texture\\baked", 0x80);
    writeTexture("texture\\bump", 0x80);
    rModel* rigid = loadModel("model\\rigid", rigidShadowModel());
    auto* baked = load<rTexture>("texture\\baked");
    auto* bump = load<rTexture>("texture\\bump");
    ASSERT_TRUE(rigid && baked && bump);
    struct Case {
        const char* mName;
        bool mMask, mBaked, mBump;
        u32 mMode;
    } const cases[] = {
        {"no shadow mask", false, true, false, 0},
        {"mask and baked map", true, true, false, 1},
        {"mask, baked and normal maps", true, true, true, 2},
        {"mask without a baked map", true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        uModel unit;
        place(unit, {0, 0, 0}, 0, rigid);
        // The bias goes into the order field in steps of 256, which is why a bias of 3 on a
        // translucent material is expected as 3 x 256 + 2 = 770 and not as a depth key.
        unit.getRenderInfo().mPriorityBias = 3;
        auto* material = zeCast<cMaterialStandard>(unit.getMaterial(0));
        ASSERT_NE(material, nullptr);
        material->setMap(cMaterialStandard::MapShadow, c.mBaked ? baked : nullptr);
        material->setMap(cMaterialStandard::MapNormal, c.mBump ? bump : nullptr);
        material->setTransparency(0.5f);
        material->setZThrough(false);
        // Bit 8 marks a unit that also casts. With it off, the 14 for casters stays out of the
        // variation expected below.
        unit.setTransMode(unit.getTransMode() & ~8);
        mTrans.setFloat(CvShadowGroup, 0.0f);
        mTrans.setFloat(CvShadowType, 0.0f);
        mTrans.setFloat(CvShadowPCF, 1.0f);
        mTrans.setSwitch(CvShadowBlocker, false);
        mTrans.setSwitch(CvShadowMask, c.mMask);
        // The sampler is emptied for each case, so a map found there afterwards was bound by this
        // draw and not left over from the case before.
        mTrans.setTexture(CvSamplerShadowMap, nullptr);
        const u32 before = mTrans.getTagNum();
        unit.drawShadowReceiver(&mTrans, {0, 0, 0}, 63);
        const auto draws = records(before);
        // Primitive 1 lacks the rigid receivers' join bit 0x40: two runs (the casters join them).
        ASSERT_EQ(draws.size(), 2u);
        for (const auto& [key, record] : draws) {
            EXPECT_EQ(record->mTopologyCount >> 8, 2u);
            EXPECT_EQ((key >> 20) & 0xF, 6u);
            EXPECT_EQ(key & 0xFFFFF, 3u * 256 + 2) << "the priority's order, translucent";
        }
        // 84 is the filter level 1 and 2 the skin digit of a rigid model, so modes 0, 1 and 2 give
        // 86, 114 and 142. A normal map counts only together with the mask and a baked map.
        EXPECT_EQ(variation(), 84u + 28 * c.mMode + 2);
        EXPECT_EQ(mTrans.getSlot(CvSamplerShadowMap),
                  c.mMode ? reinterpret_cast<uintptr_t>(baked->getTexture()->getView()) : 0u);
        unit.setModel(nullptr);
    }
    // The switch lives in the context and outlasts the units, so it is turned off before the maps
    // it would read are released.
    mTrans.setSwitch(CvShadowMask, false);
    baked->release();
    bump->release();
    rigid->release();
}

// A unit that also receives shadows casts with its near level, one that does not with the far
// level even at close range. The counts show which: the far run of the jointed model is 14
// triangles, and of the rigid model 2, its single far primitive.
TEST_F(ModelPath9, shadowCastersTakeTheirLevelByReceptionTheirOrderAndTheirCullFlip) {
    rModel* rigid = loadModel("model\\rigid", rigidShadowModel());
    ASSERT_NE(rigid, nullptr);
    struct Case {
        const char* mName;
        bool mRigid, mReceives;
        u32 mRenderMode;
        u8 mType;
        std::vector<u32> mPrimitiveCounts;
    } const cases[] = {
        {"skinned, receiving: near level", false, true, 1, 1, {6, 2, 2}},
        {"skinned, not receiving: far level at close range", false, false, 1, 1, {14}},
        {"rigid, receiving: level 1, primitives 0 and 1 joined", true, true, 1, 1, {6}},
        {"rigid, not receiving: level 4", true, false, 1, 1, {2}},
        {"flipped culling", false, true, 0x11, 1, {6, 2, 2}},
        {"alpha-tested", false, true, 1, 2, {6, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        uModel unit;
        place(unit, {0, 0, 0}, 0, c.mRigid ? rigid : nullptr);
        unit.getRenderInfo().mRenderMode = c.mRenderMode;
        const u8 mode = unit.getTransMode();
        // Bit 4 marks a receiving unit. The other mode bits are kept as they were.
        unit.setTransMode(c.mReceives ? mode | 4 : mode & ~4);
        unit.getMaterial(0)->setType(c.mType);
        mTrans.setFloat(CvShadowGroup, 0.0f);
        setPassKind(8);
        // A caster with render mode 0x11 flips the culling in the block's flags while it draws.
        // The flags are saved here so that the end of the case can show they were put back.
        const u32 flags = mTrans.getBlock().mFlags;
        const u32 before = mTrans.getTagNum();
        unit.drawShadowCaster(&mTrans, {0, 0, 0}, 63);
        std::vector<u32> counts;
        for (const auto& [key, record] : records(before)) {
            counts.push_back(record->mTopologyCount >> 8);
            EXPECT_EQ((key >> 20) & 0xF, c.mType == 1 ? 1u : 6u);
            const u32 skin = c.mRigid ? 2 : 0;
            // Rigid casters have the skin digit 2 as their whole order. Skinned ones have the
            // digit above ten bits taken from the vertex buffer, so it must be shifted down before
            // it is compared.
            if (c.mRigid)
                EXPECT_EQ(key & 0xFFFFF, skin) << "rigid casters order by their skin digit";
            else
                EXPECT_EQ((key & 0xFFFFF) >> 10, skin) << "then ten bits of the vertex buffer";
            EXPECT_EQ(key & 0xFFFFF, records(before)[0].first & 0xFFFFF)
                << "one buffer's casters sort together";
            EXPECT_EQ(record->mDrawState & ~0x10000000u, c.mType == 1 ? 0x07D002A3u : 0x07D002A7u);
            // This is the bit the other checks mask off. It must be set for render mode 0x11 and
            // clear for all other cases.
            EXPECT_EQ((record->mDrawState & 0x10000000u) != 0, c.mRenderMode == 0x11);
            EXPECT_EQ(record->mBlend, 0x01220122u);
        }
        EXPECT_EQ(counts, c.mPrimitiveCounts);
        EXPECT_EQ(mTrans.getBlock().mFlags, flags) << "the cull flip is put back";
        // The variation has two parts here: 7 for a material that is not type 1 and 2 for a rigid
        // model.
        EXPECT_EQ(variation(), 7u * (c.mType == 1 ? 0 : 1) + (c.mRigid ? 2 : 0));
        unit.setModel(nullptr);
    }
    setPassKind(1);
    rigid->release();
}

TEST_F(ModelPath9, velocityWaitsForTheCountdownDrawsEachRunUnstretchedAndStretchedAndRestoresTheFactor) {
    // The same five primitives in two joint groups: primitives 2 to 4 in group 1.
    ModelDesc two = runModel();
    // The second group repeats the first one's joints, so moving primitives 2 to 4 into it changes
    // how many groups are written in a frame but not the runs drawn.
    two.mPalettes.push_back(two.mPalettes[0]);
    for (u32 p = 2; p < 5; ++p)
        two.mPrimitives[p].mPalette = 1;
    rModel* twoGroups = loadModel("model\\two", two);
    ASSERT_NE(twoGroups, nullptr);
    struct Case {
        const char* mName;
        bool mTwoGroups;
        f32 mLimit;
        u32 mFirstFrameDraws;
    } const cases[] = {
        {"one group: from the second frame", false, 0.0f, 0},
        {"two groups: from the first frame", true, 2.5f, 6},
    };
    // Each joint group written takes one off the unit's countdown, and velocity is drawn once it
    // has run out. Two groups use up in the first frame what one group needs two frames for, hence
    // 6 draws against 0 in frame 0.
    setPassKind(32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        uModel unit;
        place(unit, {0, 0, 0});
        if (c.mTwoGroups)
            unit.setModel(twoGroups);
        unit.getRenderInfo().mMotionBlurLimite = c.mLimit;
        unit.getMaterial(0)->setType(1);
        mTrans.setVector(gCvVelocityFactor, ZeVector4(1, 2, 3, 4));
        const uintptr_t factor = mTrans.getSlot(gCvVelocityFactor);
        for (u32 frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame);
            // Each pass of the loop is a new object frame, so the joint matrices are written again
            // and the countdown moves on. Within one frame it would stand still.
            mpShader->beginObjectFrame();
            const u32 before = mTrans.getTagNum();
            unit.draw(&mTrans);
            mpShader->endObjectFrame();
            const auto draws = records(before);
            // Runs 0-1, 3 and 4, each first without and then with stretching.
            ASSERT_EQ(draws.size(), frame == 0 ? c.mFirstFrameDraws : 6u);
            for (u32 i = 0; i < draws.size(); ++i) {
                const auto& record = *draws[i].second;
                EXPECT_EQ(record.mDrawState & ~0x10000000u, 0x07D00423u);
                const auto* stretch =
                    reinterpret_cast<const ZeVector4*>(valueIn(record, gCvVelocityStretchEnable));
                const auto* used = reinterpret_cast<const ZeVector4*>(valueIn(record, gCvVelocityFactor));
                ASSERT_TRUE(stretch && used);
                // Each run is recorded twice in a row, so even records are the unstretched draws
                // with 0 and odd ones the stretched draws with 1.
                EXPECT_EQ(stretch->x, f32(i % 2));
                // A limit above 0 replaces only the y of the factor (1, 2, 3, 4): 2.5 in the
                // second case. A limit of 0 leaves the 2 in place, and x stays 1 in both.
                EXPECT_EQ(used->y, c.mLimit > 0.0f ? c.mLimit : 2.0f);
                EXPECT_EQ(used->x, 1.0f);
            }
            // The slot must hold the same address as before the draw. Otherwise the next unit in
            // the pass would be drawn with this unit's limit.
            EXPECT_EQ(mTrans.getSlot(gCvVelocityFactor), factor) << "the factor is put back";
        }
        unit.setModel(nullptr);
    }
    setPassKind(1);
    twoGroups->release();
}

// The depth state that the outline draws carry. The outline tests use it, with the cull flip
// masked off, to pick outlines from everything else a unit records.
constexpr u32 kEdgeDepth = 0x27D812A5;

/// An outlined unit of the run model drawn in a pass kind: every draw it recorded, and its outline's.
struct EdgeDraws {
    std::vector<std::pair<u32, const cTrans::DrawRecord*>> mAll, mEdges;
};

TEST_F(ModelPath9, outlinesFollowTheirTypePartsPassAndMaterials) {
    // The pass kind is set before the draw and is left set afterwards, so the next call or the end
    // of the test must set its own.
    auto drawEdge = [&](uModelEdge& unit, u32 kind) {
        setPassKind(kind);
        EdgeDraws draws;
        const u32 before = mTrans.getTagNum();
        mpShader->beginObjectFrame();
        unit.draw(&mTrans);
        mpShader->endObjectFrame();
        draws.mAll = records(before);
        for (const auto& draw : draws.mAll) {
            if ((draw.second->mDrawState & ~0x10000000u) == kEdgeDepth)
                draws.mEdges.push_back(draw);
        }
        return draws;
    };
    const u32 key = uModel::getDepthKey(100);
    struct Case {
        const char* mName;
        u32 mType, mKind;
        bool mHidePartThree, mPartThreeOff;
        u8 mMaterialType;
        f32 mTransparency;
        std::vector<u32> mCounts;  // primitives of the outline's runs
        u32 mLayer, mOrder;
        ZeVector4 mFactor;  // the "gCvEdgeFactor" the outline reads; w < 0: left as it was
    } const cases[] = {
        {"type 1", 1, 1, false, false, 1, 1.0f, {6, 2, 2}, 6, key + 2, {0.25f, 2, 1, 0.03f}},
        {"type 2", 2, 1, false, false, 1, 1.0f, {6, 2, 2}, 6, key + 2, {0.25f, 2, 1, 3}},
        {"type 3: pass 2, the factor as it was",
         3,
         1,
         false,
         false,
         1,
         1.0f,
         {6, 2, 2},
         6,
         key + 2,
         {0, 0, 0, -1}},
        {"part 3 without its bit", 2, 1, false, true, 1, 1.0f, {6, 2}, 6, key + 2, {0.25f, 2, 1, 3}},
        {"part 3 hidden", 2, 1, true, false, 1, 1.0f, {6, 2}, 6, key + 2, {0.25f, 2, 1, 3}},
        {"alpha-tested", 2, 1, false, false, 2, 1.0f, {6, 2, 2}, 3, 0xFFFFF - 64, {0.25f, 2, 1, 3}},
        {"translucent type 2", 2, 1, false, false, 2, 0.5f, {6, 2, 2}, 6, key + 3, {0.25f, 2, 1, 3}},
        {"a reflection pass", 2, 2, false, false, 1, 1.0f, {}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        uModelEdge unit;
        place(unit, {0, 0, -100});
        unit.getRenderInfo().mRenderMode = 0;  // no depth pre-pass
        unit.mEdgeType = c.mType;
        // Only x and y of this reach the shader. The expected z is 1 in place of the 7, and w
        // comes from the width of 3: type 2 takes it as it is, type 1 takes a hundredth, 0.03.
        unit.mEdgeFactor = {0.25f, 2.0f, 7.0f, 7.0f};
        unit.mEdgeWidth = 3.0f;
        unit.mEdgeColor = {0.0f, 1.0f, 0.0f, 1.0f};
        if (c.mPartThreeOff)
            unit.setEdgePart(3, false);
        if (c.mHidePartThree)
            unit.setPartsDisp(3, false);
        cMaterial& material = *unit.getMaterial(0);
        material.setType(c.mMaterialType);
        material.setTransparency(c.mTransparency);
        material.setZThrough(false);
        const ZeVector4 unset(-2, -2, -2, -2);
        // A value no case expects, set anew each time, so that type 3, which sets no factor, can
        // be recognised by finding -2 still there.
        mTrans.setVector(gCvEdgeFactor, unset);
        const EdgeDraws draws = drawEdge(unit, c.mKind);
        std::vector<u32> counts;
        for (const auto& [drawKey, record] : draws.mEdges) {
            counts.push_back(record->mTopologyCount >> 8);
            EXPECT_EQ((drawKey >> 20) & 0xF, c.mLayer);
            EXPECT_EQ(drawKey & 0xFFFFF, c.mOrder);
            EXPECT_EQ(record->mBlend, 0x02A20625u);
            EXPECT_EQ(record->mpStream->mSource[0].mOffset, 0u) << "stream 0 from the run's first";
            EXPECT_EQ(record->mpStream->mSource[1].mpBuffer, nullptr);
            const auto* factor = reinterpret_cast<const ZeVector4*>(valueIn(*record, gCvEdgeFactor));
            // A negative w in the table marks the type that leaves the factor alone; there the
            // slot itself is checked after the loop instead.
            if (c.mFactor.w >= 0) {
                ASSERT_NE(factor, nullptr);
                EXPECT_FLOAT_EQ(factor->x, c.mFactor.x);
                EXPECT_FLOAT_EQ(factor->y, c.mFactor.y);
                EXPECT_FLOAT_EQ(factor->z, c.mFactor.z);
                EXPECT_FLOAT_EQ(factor->w, c.mFactor.w);
            }
        }
        EXPECT_EQ(counts, c.mCounts);
        if (!counts.empty()) {
            // Types 1, 2 and 3 select passes 0, 1 and 2 of the outline technique. The reflection
            // case records no outline, so the select word is not looked at there.
            EXPECT_EQ(mTrans.getSelect() & cTrans::SelectPassMask, c.mType - 1);
            EXPECT_EQ(mTrans.getSlot(CvSamplerAlbedoMap),
                      reinterpret_cast<uintptr_t>(mpShader->getSysTexture(5)->getTexture()->getView()))
                << "the noise texture";
            const auto* colour = reinterpret_cast<const ZeVector4*>(mTrans.getSlot(gCvEdgeColor));
            ASSERT_NE(colour, nullptr);
            EXPECT_EQ(colour->y, 1.0f);
        }
        if (c.mFactor.w < 0) {
            const auto* factor = reinterpret_cast<const ZeVector4*>(mTrans.getSlot(gCvEdgeFactor));
            EXPECT_EQ(factor->x, unset.x) << "left as it was";
        }
        unit.setModel(nullptr);
    }
    {
        // Type 0 draws no outline and must not touch the edge colour either, so its slot is
        // compared with what the cases above left in it.
        uModelEdge none;
        place(none, {0, 0, -100});
        none.mEdgeType = 0;
        const uintptr_t colour = mTrans.getSlot(gCvEdgeColor);
        EXPECT_TRUE(drawEdge(none, 1).mEdges.empty());
        EXPECT_EQ(mTrans.getSlot(gCvEdgeColor), colour) << "type 0 sets no edge values";
        none.setModel(nullptr);
    }
    setPassKind(1);
}

TEST_F(ModelPath9, aClipPlaneGoesToTheDeviceInTheClipSpaceOfThePassesCamera) {
    // Notes the stream's user plane when the colour path binds a material.
    struct ClipProbe : uModelPlaneClip {
        // The base class runs first, so the note shows the state that the draws after this binding
        // will use. It has to be taken here, as the unit puts the old plane back before draw()
        // returns.
        void applyMaterial(cTrans* context, cMaterial* material) override {
            uModelPlaneClip::applyMaterial(context, material);
            const cTrans::Stream& stream = context->getBlock().mStream;
            mPlanes.push_back(stream.mClipPlane);
            // Bit 0 of the clip field is the enable of this user plane; the other bits are
            // ignored.
            mEnabled.push_back((stream.mClip & 1) != 0);
        }
        std::vector<ZeVector4> mPlanes;
        std::vector<bool> mEnabled;
    };
    ZeMatrix eye, proj;
    eye.setLookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    proj.setPerspective(1.0f, 1000.0f, 1.0f, 1.0f);
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        ClipProbe unit;
        place(unit, {0, 5, -100});
        unit.mEnableClip = enabled;
        // No unit system runs this unit, so it is moved by hand after the clip switch has been set
        // and before it is drawn.
        unit.move();
        // The plane is carried into clip space with the context's camera, so the camera has to be
        // in place before the draw.
        mTrans.setCamera(eye, proj, {0, 0, 64, 64});
        // A plane with a recognisable w of 7 and a switched-off enable stand for another user's
        // state, which the unit has to put back after drawing.
        const ZeVector4 kept(0, 0, 1, 7);
        mTrans.setClipPlane(kept);
        mTrans.setClipPlaneEnable(false);
        unit.draw(&mTrans);
        ASSERT_FALSE(unit.mPlanes.empty());
        // The plane y = 5 in clip space: a clip-space point gives what its world point gives the plane.
        const ZeMatrix vp = eye * proj;
        for (u32 i = 0; i < unit.mPlanes.size(); ++i) {
            EXPECT_EQ(bool(unit.mEnabled[i]), enabled);
            if (!enabled)
                continue;
            const ZeVector4& q = unit.mPlanes[i];
            // The points lie on, above and below the plane: y = 5, 6 and 4 must give 0, 1 and -1.
            // Their differing depths would expose a plane that was transformed for one depth only.
            for (const ZeVector3& p : {ZeVector3(0, 5, -100), ZeVector3(3, 6, -50), ZeVector3(-2, 4, -20)}) {
                f32 clip[4];
                // Points are row vectors here: the index k runs over the matrix columns and row 3
                // is the translation, the same order as in eye * proj.
                for (u32 k = 0; k < 4; ++k)
                    clip[k] = p.x * vp.m[0][k] + p.y * vp.m[1][k] + p.z * vp.m[2][k] + vp.m[3][k];
                const f32 side = q.x * clip[0] + q.y * clip[1] + q.z * clip[2] + q.w * clip[3];
                EXPECT_NEAR(side, p.y - 5.0f, 1e-3f) << p.y;
            }
        }
        EXPECT_EQ(mTrans.getBlock().mStream.mClip & 1, 0u) << "the enable bit put back";
        EXPECT_EQ(mTrans.getBlock().mStream.mClipPlane.w, kept.w) << "and the plane";
        unit.setModel(nullptr);
    }
    // setCamera() replaced the fixture's view, so the identity view and the cube of planes are set
    // again.
    view(mTrans);
}

TEST_F(ModelPath9, valuesOutsideTheirTablesDrawSafelyOrNothing) {
    // Values from data beyond the tables they index: each case draws within the technique's table or not at
    // all, and writes nowhere else. (A model file's part number of 512 or more fails its load.)
    struct Case {
        const char* mName;
        f32 mShadowType, mPCF;
        u32 mEdgePart;  // an edge part switched off
    } const cases[] = {
        {"a shadow type past the receiver's passes", 9.0f, 1.0f, 3},
        {"a filter level past the table", 2.0f, 7.0f, 3},
        {"a shadow type and level of 255", 255.0f, 255.0f, 3},
        {"an edge part past the 512 the unit keeps", 0.0f, 1.0f, 600},
    };
    const cTrans::Technique* receiver =
        mpShader->getTechniqueHandle(mpShader->getTechnique("tCvMaterialShadowReceiver"));
    ASSERT_NE(receiver, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        uModelEdge unit;
        place(unit, {0, 0, 0});
        // A copy of the whole part table is taken, so that a write to any word of it by the
        // out-of-range part number would be noticed, not only one near its end.
        u32 parts[uModel::kPartWordNum];
        std::memcpy(parts, unit.mEdgeParts, sizeof(parts));
        unit.setEdgePart(c.mEdgePart, false);
        // A part number beyond the table is dropped when set and reads as not outlined when asked
        // for.
        if (c.mEdgePart >= uModel::kPartMax) {
            EXPECT_EQ(std::memcmp(parts, unit.mEdgeParts, sizeof(parts)), 0) << "nothing written";
            EXPECT_FALSE(unit.isEdgePart(c.mEdgePart));
        }
        mTrans.setFloat(CvShadowGroup, 0.0f);
        mTrans.setFloat(CvShadowType, c.mShadowType);
        mTrans.setFloat(CvShadowPCF, c.mPCF);
        const u32 before = mTrans.getTagNum();
        unit.drawShadowReceiver(&mTrans, {0, 0, 0}, 63);
        const auto receives = records(before);
        // The three runs are recorded in every case; values past the table take away the shaders
        // of a draw, not its record.
        EXPECT_EQ(receives.size(), 3u);
        // The index into the technique's table is the pass number times the pipelines per pass
        // plus the variation. It is worked out from what the draw really selected, so the
        // expectation follows the loaded technique and not a fixed number.
        const bool inTable =
            (mTrans.getSelect() & cTrans::SelectPassMask) * receiver->getPipelineNum() + variation() <
            receiver->getCombinationNum();
        for (const auto& [key, record] : receives) {
            ASSERT_NE(record->mpShader, nullptr);
            // Inside the table the record must name a vertex shader, and outside it must hold the
            // marker for none.
            EXPECT_EQ(record->mpShader->mVertex != cTrans::kNoShaderIndex, inTable)
                << "no shader past the table";
        }
        setPassKind(1);
        const u32 edges = mTrans.getTagNum();
        mpShader->beginObjectFrame();
        unit.draw(&mTrans);
        mpShader->endObjectFrame();
        // Each comparison adds 0 or 1. The three near runs are 0 and 1 joined, 3 and 4: switching
        // off part 3 leaves 2 outlines, while the request for part 600 changes nothing and leaves
        // 3.
        u32 outlines = 0;
        for (const auto& [key, record] : records(edges))
            outlines += (record->mDrawState & ~0x10000000u) == kEdgeDepth;
        EXPECT_EQ(outlines, c.mEdgePart == 3 ? 2u : 3u) << "part 3 alone loses its outline";
        unit.setModel(nullptr);
    }
}

}  // namespace
