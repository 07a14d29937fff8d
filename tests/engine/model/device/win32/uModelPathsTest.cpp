/*
 * Checks which draws a model unit records into a command list for each rendering path, without any
 * device shaders. A hand-made model is loaded, a unit is placed and drawn, and the recorded items
 * are read back and compared by index range, sort key, blend code and draw state. The base fixture
 * supplies the shader package and the path model; the fur and edge fixtures build on it with
 * models and settings of their own. The order within a test matters: the matrices are updated
 * before drawing, and the item count is taken just before the draw so that earlier records stay
 * out of the comparison.
 */
#include "ModelUnitTestSupport.h"
#include "ShaderTestPackage.h"
#include "ZeShapes.h"
#include "cMaterial.h"
#include "cTransTexture.h"
#include "rFurTable.h"
#include "rShader.h"
#include "sRender.h"
#include "sShaderNames.h"
#include "uModelEdge.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

/// Two joints and seven primitives of four indices and four vertices each, of the near and far LODs: 0 and 1
/// batch together; 2 is of the middle LOD only; 3 is of a part the tests hide; 4 uses a material of Type 16;
/// 5 does not batch; 6 is disabled.
ModelDesc pathModel() {
    ModelDesc d;
    addJointPair(d, 5.0f);
    const u32 technique = sShader::hashName("tCvMaterialStandard");
    d.mMaterials = {modelMaterial(technique, 0, 0), modelMaterial(technique, 0, 0)};
    d.mMaterials[1].mFlags |= 1u << 2;  // kind 1: Type 16
    for (u32 p = 0; p < 7; ++p) {
        // Primitive p covers indices 4p to 4p + 3 and vertices 4p to 4p + 3, and its part number
        // is p, so hiding part 3 hides primitive 3. Only primitive 4 uses the second material.
        d.mPrimitives.push_back(modelPrimitive(u16(p), p == 4 ? 1 : 0, 4 * p, 4, u16(4 * p), u16(4 * p + 3)));
        // A distinct base vertex marks each primitive, so a recorded draw shows which primitive it
        // started from. The tests still expect 0 and 1 to batch, and the batch then carries base
        // vertex 0.
        d.mPrimitives.back().mBaseVertex = s32(p);
    }
    for (cModelData::Primitive& primitive : d.mPrimitives) {
        // One bit per LOD: 5 is bits 0 and 2, near and far. Primitive 2 is set to bit 1 below, so
        // no primitive is shared between the middle LOD and the other two.
        primitive.mLodMask = 5;
        primitive.mFlags = 0x60;  // casts and receives shadows
    }
    d.mPrimitives[2].mLodMask = 2;
    d.mPrimitives[5].mBatch = 0;
    d.mPrimitives[6].mEnable = 0;
    // Seven primitives of four vertices at 32 bytes each give 896 bytes. The content is filler, as
    // are the zero indices, because the tests compare records and not pixels.
    d.mVertex[0].assign(28 * 32, 0x11);
    d.mIndices.assign(28, 0);
    d.mVertexNum = 28;
    d.mSphere[3] = 10.0f;
    return d;
}

// Identifies a draw by the indices it covers. With the distinct base vertices of the path model,
// this is enough to tell which primitives went into it.
struct DrawnRange {
    u32 mStartIndex, mIndexNum;
    s32 mBaseVertex;
    bool operator==(const DrawnRange&) const = default;
};

/// A recorded draw with its sort key and codes.
struct DrawnItem {
    DrawnRange mRange;
    u32 mKey, mBlend, mDrawState;
    // Byte offset of the first vertex stream, or ~0u when the draw has no stream record, so that a
    // missing stream can't pass for offset 0.
    u32 mStream0Offset;
    bool operator==(const DrawnItem&) const = default;
};

// Four indices from each of primitives 0 and 1, starting at 0, with the base vertex of the first.
const DrawnRange kBatch{0, 8, 0};    // primitives 0 and 1
// Primitive 5 starts at index 4 * 5 = 20. It lies outside the batch because its batch flag is
// cleared, although it shares a material with 0 and 1.
const DrawnRange kSingle{20, 4, 5};  // primitive 5

// Base fixture: supplies the shader package, the path model and the helpers that read draws back
// from the command list. The derived fixtures call its SetUp first and its TearDown last.
class ModelPathTest : public ModelContextTest {
protected:
    void SetUp() override {
        ModelContextTest::SetUp();
        // The standard material's technique over test byte code: recording needs no device shaders.
        shadertest::W writer;
        // Technique names with their pass counts. The list spans the colour, depth, shadow,
        // velocity, fur and edge paths, so a path tested here finds its technique by name in the
        // package.
        const std::pair<const char*, u32> kTechniques[] = {
            {"tCvMaterialStandard", 1},       {"tCvMaterialZPass", 4},    {"tCvMaterialShadowCaster", 1},
            {"tCvMaterialShadowReceiver", 2}, {"tCvMaterialVelocity", 2}, {"tCvMaterialFur", 2},
            {"tCvMaterialEdge", 2},           {"tCvFilterI2GFur", 2},
        };
        for (const auto& [name, passes] : kTechniques)
            writer.mTechniques.push_back(shadertest::technique(name, passes, {1, 2, 3, 4}, {5, 6}, {7, 8}));
        std::vector<u8> bytes = shadertest::bytes(writer);
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        mpPackage = new rShader();
        ASSERT_TRUE(mpPackage->load(stream));
        mpModel = loadModel("model\\paths", pathModel());
        ASSERT_NE(mpModel, nullptr);
        // With a depth scale of 1 the tests can predict sort keys from plain distances, such as
        // getDepthKey(100) for a unit 100 in front of the camera.
        mTrans.getBlock().mDepthScale = 1.0f;
    }
    void TearDown() override {
        // Teardown runs in the reverse order of SetUp: the model goes first, then the package,
        // then the base fixture's state.
        cResource::replaceRef(mpModel);
        delete mpPackage;
        ModelContextTest::TearDown();
    }
    // Pass kinds are single bits. The cases below use 1 for the main scene, 2 reflection, 4 shadow
    // receiver, 8 shadow caster, 16 environment face, 32 velocity and 128 shadow block; 64 selects
    // no path.
    void setPassKind(u32 kind) { mTrans.getBlock().setPassKind(kind); }
    /// The indexed draws recorded from item `from` on.
    std::vector<DrawnItem> drawnItems(u32 from = 0) const {
        std::vector<DrawnItem> items;
        for (u32 i = from; i < mTrans.getTagNum(); ++i) {
            const cTrans::Item& item = mTrans.getItems()[i];
            const auto* header = static_cast<const cTrans::DrawHeader*>(mTrans.getRecord(item));
            // Targets, clears and instanced draws share the list with indexed draws. The type has
            // to be checked before the cast below, since only an indexed draw has the DrawRecord
            // layout read here.
            if (header->mType != cTrans::CommandDrawIndexed)
                continue;
            const auto* record = static_cast<const cTrans::DrawRecord*>(header);
            // mTopologyCount packs the topology in its low byte and the index count above it, so a
            // shift by 8 yields the count: 8 for the batch of primitives 0 and 1.
            items.push_back({{record->mStartIndex, record->mTopologyCount >> 8, record->mBaseVertex},
                             item.mKey,
                             header->mBlend,
                             header->mDrawState,
                             header->mpStream ? header->mpStream->mSource[0].mOffset : ~0u});
        }
        return items;
    }
    std::vector<DrawnRange> drawn(u32 from = 0) const {
        std::vector<DrawnRange> ranges;
        for (const DrawnItem& item : drawnItems(from))
            ranges.push_back(item.mRange);
        return ranges;
    }

    rShader* mpPackage = nullptr;
};

// Of the seven primitives, 0, 1 and 5 are left: 2 fails the LOD mask, 3 is hidden, 4 has the Type
// 16 material and 6 is disabled. In the main scene the same two draws appear twice, once for depth
// and once for colour.
TEST_F(ModelPathTest, colourDrawsBatchTheTakenPrimitivesByPassKind) {
    struct Case {
        const char* what;
        u32 kind;
        std::vector<DrawnRange> ranges;
    };
    const Case cases[] = {
        {"main scene: depth pre-pass, then colour", 1, {kBatch, kSingle, kBatch, kSingle}},
        {"reflection, far LOD", 2, {{0, 8, 0}, {20, 4, 5}}},
        {"environment face", 16, {{0, 8, 0}, {20, 4, 5}}},
        {"no path", 64, {}},
    };
    for (const Case& c : cases) {
        uModel unit;
        unit.setModel(mpModel);
        unit.setPartsDisp(3, false);
        unit.getRenderInfo().setVFCullLevel(0);
        unit.updateWorldMatrix();
        mTrans.resetScene(2, 0);
        setPassKind(c.kind);
        // Items are appended to the list, so the count before the draw marks where this case's
        // records begin.
        const u32 before = mTrans.getTagNum();
        unit.draw(&mTrans);
        EXPECT_EQ(drawn(before), c.ranges) << c.what;
    }
}

// LOD mask 2 matches primitive 2 alone, whose range starts at index 4 * 2 = 8. Part 3 needn't be
// hidden here, because its mask 5 shares no bit with 2.
TEST_F(ModelPathTest, theMiddleLodTakesOnlyItsPrimitivesAndIsCounted) {
    uModel unit;
    unit.setModel(mpModel);
    unit.getRenderInfo().setVFCullLevel(0);
    unit.updateWorldMatrix();
    setPassKind(1);
    // The index picks the element of the unit's per-index statistics that the draw updates. Using
    // 3 instead of 0 shows that the index is honoured: one draw is counted there and LOD mask 2 is
    // noted.
    mTrans.setIndex(3);
    unit.drawPrimitives(&mTrans, {}, 63, 2);
    EXPECT_EQ(drawn(), (std::vector<DrawnRange>{{8, 4, 2}}));
    EXPECT_EQ(unit.getSOInfo()->mDrawNum[3], 1u);
    EXPECT_EQ(unit.getSOInfo()->mLodMask[3], 2u);
}

// The draw position comes from the bounding sphere of the outermost ancestor, not of the direct
// parent. The middle unit has no model, so the chain grandchild, child, parent must be walked to
// its end to reach a sphere.
TEST_F(ModelPathTest, attachedModelsDrawFromTheirTopParent) {
    uModel parent, child, grandchild, bare;
    parent.setModel(mpModel);
    // Moving the parent to z = -50 separates its sphere centre from the grandchild's; at the same
    // position the cases could not tell the two apart.
    parent.setPos({0, 0, -50});
    parent.updateLocalMatrix();
    parent.updateWorldMatrix();
    grandchild.setModel(mpModel);
    grandchild.updateWorldMatrix();
    const ZeVector4& top = parent.getBoundingSphereVector();
    const ZeVector4& own = grandchild.getBoundingSphereVector();
    struct Case {
        const char* what;
        uModel* parent;
        ZeVector3 pos;
    };
    const Case cases[] = {
        {"no parent", nullptr, {own.x, own.y, own.z}},
        {"a top parent with a sphere", &child, {top.x, top.y, top.z}},
        {"a top parent without one", &bare, {own.x, own.y, own.z}},
    };
    // The cases hold pointers, so linking child to parent here, before the loop, is enough for the
    // second case to reach the top parent.
    child.setParent(&parent);
    for (const Case& c : cases) {
        grandchild.setParent(c.parent);
        ZeVector3 pos;
        grandchild.getDrawPos(pos);
        EXPECT_EQ(pos, c.pos) << c.what;
    }
}

// Two draws are expected when the pre-pass is wanted, the batch of 0 and 1 and primitive 5. Either
// clearing the render mode or placing the unit 3000 away suppresses both.
TEST_F(ModelPathTest, depthPrePassesDrawOpaqueDepthWritersWhenWanted) {
    struct Case {
        const char* what;
        u32 renderMode;
        f32 z;
        u32 zDraws;
    };
    const Case cases[] = {
        {"wanted", 1, 0.0f, 2},
        {"not wanted", 0, 0.0f, 0},
        {"beyond the pre-pass distance", 1, -3000.0f, 0},
    };
    // With an identity view the camera sits at the origin looking down negative z, so a unit at z
    // = -3000 is at depth 3000.
    mTrans.getBlock().mView = ZeMatrix::identity();
    for (const Case& c : cases) {
        uModel unit;
        unit.setModel(mpModel);
        unit.getRenderInfo().setVFCullLevel(0);
        unit.setPartsDisp(3, false);
        unit.getRenderInfo().mRenderMode = c.renderMode;
        unit.setPos({0, 0, c.z});
        unit.updateLocalMatrix();
        unit.updateWorldMatrix();
        const u32 before = mTrans.getTagNum();
        unit.drawZPrepass(&mTrans, unit.getWorldMatrix(-1)->translation(), 63);
        const std::vector<DrawnItem> items = drawnItems(before);
        EXPECT_EQ(items.size(), c.zDraws) << c.what;
        for (const DrawnItem& item : items) {
            // In a sort key, bits 20 to 23 hold the category and the low 20 bits the order within
            // it. Category 1 is the opaque one.
            EXPECT_EQ((item.mKey >> 20) & 0xF, 1u) << c.what << ": opaque category";
            EXPECT_EQ(item.mBlend, 0x01220122u) << c.what;
            // Bit 0x10000000 is masked out because it carries the cull direction, which the shadow
            // caster test checks separately. The remaining bits must match exactly.
            EXPECT_EQ(item.mDrawState & ~0x10000000u, 0x27D042A3u) << c.what;
        }
    }
}

// A translucent material that still writes depth leaves category 1 and is ordered by distance.
// ZThrough moves it from category 6 to category 8, which keeps its own form of the depth key.
TEST_F(ModelPathTest, translucentDepthWritersSortByDepthInTheirOwnCategory) {
    mTrans.getBlock().mView = ZeMatrix::identity();
    for (bool through : {false, true}) {
        uModel unit;
        unit.setModel(mpModel);
        unit.getRenderInfo().setVFCullLevel(0);
        unit.setPartsDisp(3, false);
        unit.getMaterial(0)->setTransparency(0.5f);
        unit.getMaterial(0)->setZThrough(through);
        unit.setPos({0, 0, -100});
        unit.updateLocalMatrix();
        unit.updateWorldMatrix();
        const u32 before = mTrans.getTagNum();
        unit.drawZPrepass(&mTrans, unit.getWorldMatrix(-1)->translation(), 63);
        const std::vector<DrawnItem> items = drawnItems(before);
        ASSERT_EQ(items.size(), 2u) << through;
        const u32 key = uModel::getDepthKey(100);
        EXPECT_EQ((items[0].mKey >> 20) & 0xF, through ? 8u : 6u);
        // Without ZThrough the 20-bit depth key is used whole. With it, the low 19 bits are kept
        // and bit 19 is set, so a key of 0x12345 would become 0x92345.
        EXPECT_EQ(items[0].mKey & 0xFFFFF, through ? (key & 0x7FFFF) | 0x80000 : key);
        EXPECT_EQ(items[0].mDrawState & ~0x10000000u, 0x241003A3u);
    }
}

// The unit belongs to shadow group 0, so asking for group 3 records nothing. Bit 4 of the render
// mode (0x11 against 1) reverses culling and shows up as bit 0x10000000 in the draw state.
TEST_F(ModelPathTest, shadowCastersDrawTheirGroupWithTheirCullDirection) {
    struct Case {
        const char* what;
        f32 group;
        u32 renderMode;
        u32 draws;
        bool flipped;
    };
    const Case cases[] = {
        {"its group", 0.0f, 1, 2, false},
        {"another group", 3.0f, 1, 0, false},
        {"reversed culling", 0.0f, 0x11, 2, true},
    };
    for (const Case& c : cases) {
        uModel unit;
        unit.setModel(mpModel);
        unit.getRenderInfo().setVFCullLevel(0);
        unit.getRenderInfo().mRenderMode = c.renderMode;
        unit.setPartsDisp(3, false);
        unit.updateWorldMatrix();
        mTrans.setFloat(CvShadowGroup, c.group);
        setPassKind(8);
        // Taken after setPassKind, so the later comparison covers changes made by the draw itself
        // and not by the test's setup.
        const u32 flags = mTrans.getBlock().mFlags;
        const u32 before = mTrans.getTagNum();
        unit.draw(&mTrans);
        const std::vector<DrawnItem> items = drawnItems(before);
        ASSERT_EQ(items.size(), c.draws) << c.what;
        for (const DrawnItem& item : items) {
            EXPECT_EQ((item.mKey >> 20) & 0xF, 1u) << c.what;
            EXPECT_EQ(item.mDrawState & ~0x10000000u, 0x07D002A3u) << c.what;
            EXPECT_EQ((item.mDrawState & 0x10000000u) != 0, c.flipped) << c.what;
        }
        // The case with no draws leaves the vector empty, so its first element may be read only
        // when draws are expected.
        if (c.draws) {
            EXPECT_EQ(items[0].mRange, kBatch) << c.what;
        }
        EXPECT_EQ(mTrans.getBlock().mFlags, flags) << c.what << ": the pass word is put back";
    }
}

// Group 0 must give the batch and primitive 5 in the translucent order with the caster's shadow
// colour, and group 3 nothing.
TEST_F(ModelPathTest, shadowReceiversDrawTheirGroupWithTheShadowColour) {
    for (f32 group : {0.0f, 3.0f}) {
        uModel unit;
        unit.setModel(mpModel);
        unit.getRenderInfo().setVFCullLevel(0);
        unit.setPartsDisp(3, false);
        unit.getMaterial(0)->setTransparency(0.5f);
        unit.setTransMode(unit.getTransMode() | 8);  // the unit casts shadows too
        unit.updateWorldMatrix();
        mTrans.setFloat(CvShadowGroup, group);
        mTrans.setFloat(CvShadowType, 1.0f);
        mTrans.setVector(CvShadowColorCaster, ZeVector4(0.25f, 0.5f, 0.75f, 0.8f));
        setPassKind(4);
        // Stream 1 is bound on purpose before the draw. Otherwise the null check further down
        // would pass even if the draw left that stream alone.
        mTrans.setModelStream(1, mpModel->getVertexBuffer(0), 0, 32);
        const u32 before = mTrans.getTagNum();
        unit.draw(&mTrans);
        const std::vector<DrawnItem> items = drawnItems(before);
        if (group != 0.0f) {
            EXPECT_TRUE(items.empty()) << "group 3 is not the unit's";
            continue;
        }
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(mTrans.getBlock().mStream.mSource[1].mpBuffer, nullptr) << "stream 1 unbound";
        for (const DrawnItem& item : items) {
            // Translucent Type 1 with ZThrough (a new material's): category 8 from the biased depth key + 2.
            EXPECT_EQ((item.mKey >> 20) & 0xF, 8u);
            // The key follows the ZThrough form: the biased depth key plus 2, cut to 19 bits, with
            // bit 19 set. The mask is applied after the addition, so a carry can't spill into the
            // category bits.
            EXPECT_EQ(item.mKey & 0xFFFFF, ((unit.getBiasedDepthKey(0) + 2) & 0x7FFFF) | 0x80000);
            EXPECT_EQ(item.mBlend, 0x02A20625u);
            EXPECT_EQ(item.mDrawState & ~0x10000000u, 0x25D042A1u);
        }
        // The slot of a vector constant holds the address of its data, so the colour the draw set
        // can be read back through it.
        const auto* colour = reinterpret_cast<const ZeVector4*>(mTrans.getSlot(CvShadowColor));
        ASSERT_NE(colour, nullptr);
        // The caster colour's w of 0.8 times the material's transparency of 0.5 gives 0.4.
        EXPECT_FLOAT_EQ(colour->w, 0.4f) << "w times the transparency";
        EXPECT_EQ((mTrans.getSelect() >> cTrans::SelectVariantShift) & 0x1FFFFF, 7u * 2)
            << "the caster digit";
    }
}

// Waiting or standing too far away stops velocity drawing altogether. Stretching draws the
// standard ranges twice each and takes in the Type 16 primitive once, which the plain path leaves
// out.
TEST_F(ModelPathTest, velocityDrawsStretchAndRestoreTheFactor) {
    struct Case {
        const char* what;
        u32 wait;
        f32 z;
        bool stretch;
        std::vector<DrawnRange> ranges;
    };
    const DrawnRange typeSixteen{16, 4, 4};  // primitive 4, whose material is of Type 16
    const Case cases[] = {
        {"still waiting", 1, 0.0f, false, {}},
        {"beyond the distance", 0, -6000.0f, false, {}},
        {"plain", 0, 0.0f, false, {kBatch, kSingle}},
        {"stretched", 0, 0.0f, true, {kBatch, kBatch, typeSixteen, kSingle, kSingle}},
    };
    mTrans.getBlock().mView = ZeMatrix::identity();
    for (const Case& c : cases) {
        uModel unit;
        unit.setModel(mpModel);
        unit.getRenderInfo().setVFCullLevel(0);
        unit.getRenderInfo().mMotionBlurLimite = 0.5f;
        unit.setPartsDisp(3, false);
        unit.setPos({0, 0, c.z});
        unit.updateLocalMatrix();
        unit.updateWorldMatrix();
        // Set after the matrix updates, directly before the draw, so the draw sees exactly the
        // value of the case.
        unit.getRenderInfo().mMotionBlurWait = c.wait;
        mTrans.setBool(gCvStretchMotionBlur, c.stretch);
        mTrans.setVector(gCvVelocityFactor, ZeVector4(1, 2, 3, 4));
        // The slot is compared instead of the four numbers, so the test also notices a draw that
        // leaves an equal vector from a different place bound.
        const uintptr_t factor = mTrans.getSlot(gCvVelocityFactor);
        const u32 before = mTrans.getTagNum();
        unit.drawVelocity(&mTrans, unit.getWorldMatrix(-1)->translation(), 63);
        const std::vector<DrawnItem> items = drawnItems(before);
        std::vector<DrawnRange> ranges;
        for (const DrawnItem& item : items) {
            ranges.push_back(item.mRange);
            EXPECT_EQ(item.mDrawState & ~0x10000000u, 0x07D00423u) << c.what;
        }
        EXPECT_EQ(ranges, c.ranges) << c.what;
        EXPECT_EQ(mTrans.getSlot(gCvVelocityFactor), factor) << c.what << ": the factor is put back";
    }
}

/// The path model with bound boxes on joint 0 for its fur parts 0 and 1: primitive 0's spans (±16, ±16),
/// primitive 1's (8 to 24, ±8).
ModelDesc furModel() {
    ModelDesc d = pathModel();
    for (u32 p = 0; p < 2; ++p) {
        cModelData::Bound bound = {};
        for (u32 axis = 0; axis < 3; ++axis)
            bound.mObb[axis][axis] = 1.0f;
        // The rows of the box matrix are its axes and row 3 is its centre. Centre 16 with half
        // extent 8 gives x from 8 to 24 for primitive 1, while primitive 0 spans -16 to 16. The z
        // extent stays 0, so both boxes are flat.
        bound.mObb[3][0] = p == 0 ? 0.0f : 16.0f;
        bound.mObb[3][3] = 1.0f;
        bound.mExtent[0] = bound.mExtent[1] = p == 0 ? 16.0f : 8.0f;
        bound.mSphere[3] = 40.0f;
        d.mBounds.push_back(bound);
        d.mPrimitives[p].mBoundNum = 1;
    }
    return d;
}

/// What one fur draw recorded, in order: targets (sample count, 0 for a colour view), clears, indexed
/// draws and instanced draws with their codes.
struct FurItem {
    u32 mType;
    u32 mValue;  // target: its sample count or 0 for a colour view; draws: the vertex or index count
    u32 mInstances;
    u32 mBlend, mDrawState;
    bool operator==(const FurItem&) const = default;
};

// Adds what the fur path needs: a table entry for the model, the quality setting, scene colour and
// depth textures, and a projection simple enough to work out pixel rectangles by hand.
class ModelFurTest : public ModelPathTest {
protected:
    void SetUp() override {
        ModelPathTest::SetUp();
        mpFurModel = loadModel("model\\fur", furModel());
        ASSERT_NE(mpFurModel, nullptr);
        auto* table = zeCast<rFurTable>(mpShader->getFurTable());
        ASSERT_NE(table, nullptr);
        mpEntry = new rFurTable::FurTable();
        // The entry is matched by the model's name without its folder: "fur" fits "model\\fur".
        // The tests rename it through mpEntry to make the lookup miss.
        mpEntry->mModelName.set("fur");
        // Parts 0 and 1 alone carry fur, which is why the fur draws have 8 indices and primitive 5
        // doesn't appear among them.
        mpEntry->setFurPart(true, 0);
        mpEntry->setFurPart(true, 1);
        table->getTables().add(mpEntry);
        mpShader->setFurQuality(1);
        using E = cTrans::Element;
        mpScene = new cTrans::Texture(640, 480, 1, 28, E::FlagRenderTarget, 0);
        mpDepth = new cTrans::Texture(640, 480, 1, 28, E::FlagRenderTarget, 0);
        // Clip (x / 8, y / 8, 0, -z): a point at z = -8 maps (±16, ±16) to pixels (240 to 400, 180 to 300).
        cTrans::Block& block = mTrans.getBlock();
        block.mView = ZeMatrix::identity();
        block.mViewProj = ZeMatrix::identity();
        block.mViewProj.m[0][0] = block.mViewProj.m[1][1] = 0.125f;
        block.mViewProj.m[2][2] = block.mViewProj.m[3][3] = 0.0f;
        // This makes clip w equal to -z. At z = -8, w is 8, so x = 16 becomes (16 / 8) / 8 = 0.25
        // and lands on pixel 320 + 0.25 * 320 = 400.
        block.mViewProj.m[2][3] = -1.0f;
        block.mViewportRect = {0, 0, 640, 480};
        block.mpSceneTexture = mpScene;
        block.mpSceneDepth = mpDepth;
    }
    void TearDown() override {
        // The block's texture pointers are cleared before the textures are released, so the block
        // doesn't keep pointers to released elements.
        mTrans.getBlock().mpSceneTexture = nullptr;
        mTrans.getBlock().mpSceneDepth = nullptr;
        sRender::spInstance->releaseElement(mpScene);
        sRender::spInstance->releaseElement(mpDepth);
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the model may still be
        // null here.
        if (mpFurModel)
            mpFurModel->release();
        ModelPathTest::TearDown();
    }
    void setSamples(u32 samples) {
        cTrans::Block& block = mTrans.getBlock();
        // The sample count sits in four bits from bit 13. The old value is cleared first and the
        // other flags are kept; a count above 15 would spill into the neighbouring bits.
        block.mFlags = (block.mFlags & ~(0xFu << 13)) | samples << 13;
    }
    /// Draws the fur of a unit at `pos`; the items it recorded.
    std::vector<FurItem> drawFur(const ZeVector3& pos, cTrans::Rect* clear = nullptr) {
        uModel unit;
        unit.setModel(mpFurModel);
        unit.setPos(pos);
        unit.updateLocalMatrix();
        unit.updateWorldMatrix();
        const u32 before = mTrans.getTagNum();
        unit.drawFur(&mTrans, unit.getWorldMatrix(-1)->translation(), 0);
        std::vector<FurItem> items;
        for (u32 i = before; i < mTrans.getTagNum(); ++i) {
            const cTrans::Item& item = mTrans.getItems()[i];
            // Fur items sort in category 6 by depth, with the low byte set to 0xFF. The depth is
            // fixed at 8, so a position that is expected to record something must have z = -8.
            EXPECT_EQ(item.mKey & 0xFFFFFF, 0x600000u | uModel::getDepthKey(8) | 0xFF) << "fur depth key";
            const void* record = mTrans.getRecord(item);
            // Every record starts with its type word, so the type can be read before choosing the
            // structure to cast to.
            const u32 type = *static_cast<const u32*>(record);
            if (type == cTrans::CommandRenderTarget) {
                const auto* target = static_cast<const cTrans::TargetRecord*>(record);
                items.push_back({type, target->mViewNum ? 0 : target->mSampleCount, 0, 0, 0});
            } else if (type == cTrans::CommandClear) {
                const auto* record2 = static_cast<const cTrans::ClearRecord*>(record);
                if (clear)
                    *clear = record2->mRect;
                items.push_back({type, record2->mFlags, 0, 0, 0});
            } else if (type == cTrans::CommandDrawIndexed) {
                const auto* draw = static_cast<const cTrans::DrawRecord*>(record);
                items.push_back(
                    {type, draw->mTopologyCount >> 8, 0, draw->mBlend, draw->mDrawState & ~0x10000000u});
            } else if (type == cTrans::CommandDrawInstanced) {
                const auto* draw = static_cast<const cTrans::DrawInstancedRecord*>(record);
                EXPECT_EQ(draw->mTopologyCount & 0xFF, u32(cTrans::TopologyPoints));
                items.push_back({type, draw->mTopologyCount >> 8, draw->mInstanceNum, draw->mBlend,
                                 draw->mDrawState & ~0x10000000u});
            } else {
                // An unexpected command is kept with its type, so it makes the comparison fail
                // instead of passing unnoticed.
                items.push_back({type, 0, 0, 0, 0});
            }
        }
        return items;
    }

    rModel* mpFurModel = nullptr;
    rFurTable::FurTable* mpEntry = nullptr;
    cTrans::Texture* mpScene = nullptr;
    cTrans::Texture* mpDepth = nullptr;
};

constexpr u32 kTarget = cTrans::CommandRenderTarget;
constexpr u32 kClear = cTrans::CommandClear;
constexpr u32 kIndexed = cTrans::CommandDrawIndexed;
constexpr u32 kInstanced = cTrans::CommandDrawInstanced;

// The rectangle is the union of both boxes on screen, cut to the viewport. On screen, primitive 0
// gives x 240 to 400 and y 180 to 300, and primitive 1 extends x to 320 + 24 / 64 * 320 = 440.
// Moved by 60, the left edge is at 320 + 44 / 64 * 320 = 540 and the right edge, 740, is cut to
// 640.
TEST_F(ModelFurTest, furDrawsTheTextureStrandsOverTheClippedRectangleAndTheDepth) {
    struct Case {
        const char* what;
        ZeVector3 pos;
        u32 samples;
        cTrans::Rect rect;
    };
    const Case cases[] = {
        {"on screen", {0, 0, -8}, 1, {240, 180, 440, 300}},
        {"partly off screen", {60, 0, -8}, 1, {540, 180, 640, 300}},
        {"multisampled", {0, 0, -8}, 4, {240, 180, 440, 300}},
    };
    for (const Case& c : cases) {
        setSamples(c.samples);
        cTrans::Rect clear;
        const std::vector<FurItem> items = drawFur(c.pos, &clear);
        EXPECT_EQ(clear, c.rect) << c.what;
        // Strands are drawn as points, one per column and one instance per row: the rectangle 240
        // to 440 by 180 to 300 gives 200 points in 120 instances.
        const u32 columns = u32(c.rect.x1 - c.rect.x0), rows = u32(c.rect.y1 - c.rect.y0);
        const bool ms = c.samples != 1;
        std::vector<FurItem> expected = {
            {kTarget, 0, 0, 0, 0},
            {kClear, cTrans::ClearColour, 0, 0, 0},
            {kIndexed, 8, 0, 0x01220122, 0x07D00423},
            {kTarget, c.samples, 0, 0, 0},
            {kInstanced, columns, rows, 0x02A20625, 0x07C80421u + (ms ? 0x20000000u : 0u)},
            {kInstanced, columns, rows, 0x02A20625, 0x07C80421u + (ms ? 0x20000000u : 0u)},
        };
        // With multisampling the closing depth draw goes to a colour view target, and the
        // multisampled target is bound again afterwards. This makes nine items instead of seven.
        if (ms)
            expected.push_back({kTarget, 0, 0, 0, 0});
        expected.push_back({kIndexed, 8, 0, 0x01220122, 0x04100423u + (ms ? 0x03C00000u : 0u)});
        if (ms)
            expected.push_back({kTarget, c.samples, 0, 0, 0});
        EXPECT_EQ(items, expected) << c.what;
    }
}

// Each case spoils one condition and keeps the others valid. At z = 8 clip w is negative, which
// puts the boxes behind the camera; at x = 200 the leftmost edge, 184 / 64 = 2.875, is beyond the
// right clip limit of 1.
TEST_F(ModelFurTest, furIsLeftOutWithoutItsSettingEntryDepthOrVisibleBoxes) {
    struct Case {
        const char* what;
        u32 quality;
        const char* name;
        bool depth;
        ZeVector3 pos;
    };
    const Case cases[] = {
        {"FurQuality 0", 0, "fur", true, {0, 0, -8}},     {"FurQuality 2", 2, "fur", true, {0, 0, -8}},
        {"no entry", 1, "other", true, {0, 0, -8}},       {"no depth texture", 1, "fur", false, {0, 0, -8}},
        {"behind the camera", 1, "fur", true, {0, 0, 8}}, {"wholly off screen", 1, "fur", true, {200, 0, -8}},
    };
    for (const Case& c : cases) {
        // Setting, entry name and depth texture persist in the fixture between cases, so each pass
        // of the loop sets all three again.
        mpShader->setFurQuality(c.quality);
        mpEntry->mModelName.set(c.name);
        mTrans.getBlock().mpSceneDepth = c.depth ? mpDepth : nullptr;
        EXPECT_TRUE(drawFur(c.pos).empty()) << c.what;
    }
}

// The draw state that edge draws carry, without the cull bit. It is how the tests tell them from
// colour draws, which can cover the same index ranges.
constexpr u32 kEdgeDepth = 0x27D812A5;

/// The path model with primitive 1's vertices 64 bytes into the vertex data and sort offset 3 on the
/// first two primitives.
ModelDesc edgeModel() {
    ModelDesc d = pathModel();
    // The offset, two vertices of 32 bytes, differs from primitive 0's. A batch that took its
    // stream offset from its second primitive would therefore be noticed.
    d.mPrimitives[1].mVertexOffset[0] = 64;
    d.mPrimitives[0].mSortOffset = d.mPrimitives[1].mSortOffset = 3;
    return d;
}

class ModelEdgeTest : public ModelPathTest {
protected:
    void SetUp() override {
        ModelPathTest::SetUp();
        mpEdgeModel = loadModel("model\\edge", edgeModel());
        ASSERT_NE(mpEdgeModel, nullptr);
        mTrans.getBlock().mView = ZeMatrix::identity();
    }
    void TearDown() override {
        if (mpEdgeModel)
            mpEdgeModel->release();
        ModelPathTest::TearDown();
    }
    /// Draws a unit of the edge model in a pass kind; every draw it recorded.
    std::vector<DrawnItem> drawUnit(uModel& unit, u32 kind) {
        // A unit that already has the model keeps it, together with the material changes a test
        // made before calling this.
        if (unit.getModel() != mpEdgeModel)
            unit.setModel(mpEdgeModel);
        unit.getRenderInfo().setVFCullLevel(0);
        unit.getRenderInfo().mRenderMode = 0;  // no depth pre-pass
        unit.setPartsDisp(3, false);
        unit.setPos({0, 0, -100});
        unit.updateLocalMatrix();
        unit.updateWorldMatrix();
        mTrans.resetScene(2, 0);
        // The depth scale and the view are set again after the scene reset, because the expected
        // keys depend on both.
        mTrans.getBlock().mDepthScale = 1.0f;
        mTrans.getBlock().mView = ZeMatrix::identity();
        setPassKind(kind);
        const u32 before = mTrans.getTagNum();
        unit.draw(&mTrans);
        return drawnItems(before);
    }
    static std::vector<DrawnItem> edgeDraws(const std::vector<DrawnItem>& items) {
        std::vector<DrawnItem> edges;
        for (const DrawnItem& item : items) {
            if ((item.mDrawState & ~0x10000000u) == kEdgeDepth)
                edges.push_back(item);
        }
        return edges;
    }

    rModel* mpEdgeModel = nullptr;
};

// Edges appear in pass kind 1 alone. The plain unit's two colour draws serve as the reference for
// edge type 0, which must match them in range, key, codes and stream offset.
TEST_F(ModelEdgeTest, edgesFollowTheColourDrawsOfTheirPartsInTheMainPassOnly) {
    uModel plain;
    const std::vector<DrawnItem> colour = drawUnit(plain, 1);
    ASSERT_EQ(colour.size(), 2u);
    {
        uModelEdge none;
        none.mEdgeType = 0;
        EXPECT_EQ(drawUnit(none, 1), colour) << "edge type 0 draws like the model unit";
    }
    struct Case {
        const char* what;
        u32 kind;
        std::vector<u32> parts;  // edge parts; all when empty
        bool hidePartZero;
        std::vector<DrawnRange> edges;
    };
    const Case cases[] = {
        {"every part", 1, {}, false, {kBatch, kSingle}},
        {"AllOff", 1, {999}, false, {}},
        {"part 5 alone", 1, {5}, false, {kSingle}},
        {"part 0 alone", 1, {0}, false, {{0, 4, 0}}},
        {"part 0 alone while hidden", 1, {0}, true, {}},
        {"reflection", 2, {}, false, {}},
        {"shadow receiver", 4, {}, false, {}},
        {"shadow caster", 8, {}, false, {}},
        {"environment face", 16, {}, false, {}},
        {"velocity", 32, {}, false, {}},
        {"shadow block", 128, {}, false, {}},
    };
    for (const Case& c : cases) {
        uModelEdge unit;
        // An empty list leaves a new unit's parts as they are, all on. Otherwise everything is
        // switched off and the listed parts are turned on; 999 matches no primitive, so that case
        // shows AllOff by itself.
        if (!c.parts.empty()) {
            ZePropertyList list;
            unit.registerProperties(list);
            list.find("AllOff")->callEvent();
            for (u32 part : c.parts)
                unit.setEdgePart(part, true);
        }
        unit.setSrcBlend(1);
        unit.setDstBlend(1);
        unit.setBlendOp(0);
        // Hiding a part also removes its edge, even when the edge part is switched on.
        if (c.hidePartZero)
            unit.setPartsDisp(0, false);
        std::vector<DrawnRange> edges;
        for (const DrawnItem& item : edgeDraws(drawUnit(unit, c.kind))) {
            edges.push_back(item.mRange);
            EXPECT_EQ(item.mBlend, 0x02A20222u) << c.what;
            EXPECT_EQ(item.mStream0Offset, 0u)
                << c.what << ": the draw reads from the batch's first primitive";
        }
        EXPECT_EQ(edges, c.edges) << c.what;
    }
}

// The batch carries sort offset 3 and primitive 5 has 0, while both share one unit depth, so the
// keys differ by exactly 2 * 3 = 6.
TEST_F(ModelEdgeTest, translucentColourKeysAddTwiceThePrimitivesSortOffset) {
    uModel unit;
    unit.setModel(mpEdgeModel);
    cMaterial* material = unit.getMaterial(0);
    material->setTransparency(0.5f);
    // ZThrough is turned off so the keys stay in category 6 with all 20 bits usable for the
    // subtraction.
    material->setZThrough(false);
    const std::vector<DrawnItem> colour = drawUnit(unit, 1);
    ASSERT_EQ(colour.size(), 2u);
    EXPECT_EQ(colour[0].mRange, kBatch);
    EXPECT_EQ(colour[1].mRange, kSingle);
    for (const DrawnItem& item : colour)
        EXPECT_EQ((item.mKey >> 20) & 0xF, 6u) << "the translucent category";
    EXPECT_EQ((colour[0].mKey & 0xFFFFF) - (colour[1].mKey & 0xFFFFF), 2u * 3)
        << "primitives 0 and 1 carry sort offset 3, primitive 5 none";
}

// Edges mostly sort just after their depth: Type 1 adds 2, Type 2 adds twice the sort offset plus
// 3, which is 9 here, and opaque Type 8 adds 7. Opaque Type 2 ignores depth and sorts in category
// 3 by skin: 5 + 0xFFFBF = 0xFFFC4.
TEST_F(ModelEdgeTest, edgeSortKeysFollowTheMaterialCases) {
    // drawUnit places the unit at z = -100 under an identity view, so this is the key the
    // depth-based cases start from.
    const u32 key = uModel::getDepthKey(100);
    struct Case {
        const char* what;
        u32 type;
        f32 transparency;
        u32 category, value;
    };
    const Case cases[] = {
        {"translucent Type 1", 1, 0.5f, 6, key + 2},    {"translucent Type 2", 2, 0.5f, 6, key + 2 * 3 + 3},
        {"opaque Type 8", 8, 1.0f, 6, key + 2 * 3 + 1}, {"opaque Type 2", 2, 1.0f, 3, 5 + 0xFFFBF},
        {"opaque Type 1", 1, 1.0f, 6, key + 2},
    };
    for (const Case& c : cases) {
        uModelEdge unit;
        unit.mEdgeType = 2;
        unit.setModel(mpEdgeModel);
        cMaterial* material = unit.getMaterial(0);
        material->setType(c.type);
        material->setTransparency(c.transparency);
        material->setZThrough(false);
        material->setSkin(5);
        unit.getRenderInfo().mPriorityBias = 3;  // edges sort without it
        const std::vector<DrawnItem> edges = edgeDraws(drawUnit(unit, 1));
        // Stops the test before the first edge is read when none was recorded. That first edge
        // belongs to the batch of 0 and 1, which supplies the sort offset 3 in the expected
        // values.
        ASSERT_FALSE(edges.empty()) << c.what;
        EXPECT_EQ((edges[0].mKey >> 20) & 0xF, c.category) << c.what;
        EXPECT_EQ(edges[0].mKey & 0xFFFFF, c.value) << c.what;
    }
}

}  // namespace
