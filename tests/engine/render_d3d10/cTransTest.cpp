/*
 * Records commands into a context over plain memory and reads back its items, slots and records,
 * without drawing anything. Setting a parameter changes a slot; resolving the shaders, which a
 * draw does itself when something is stale, gathers the slots the chosen shaders bind into a
 * record that draws can share. Items carry a key, and sorting puts them in key order. Tests that
 * need shaders use a second fixture, which loads a small package into the shader system.
 */
#include "ShaderTestPackage.h"
#include "TransTestSupport.h"
#include "ZeMemoryStream.h"
#include "ZeRandom.h"
#include "cRenderDecls.h"
#include "cTransTechnique.h"
#include "cTransVertexDecl.h"
#include "rShader.h"
#include "sShaderNames.h"

#include <cmath>

using namespace shadertest;

namespace {

/// The screen vertex: 24 bytes in stream 0.
constexpr const u32* kZeDeclTestQuad = kZeDeclQuad;

TEST_F(TransTest, itemsSortByKeyKeepingTheRecordingOrderOfEqualKeys) {
    cTrans& trans = start(0x30000);
    trans.setKey(0x40000010);
    trans.addBeginMarker(1);
    trans.setKey(0x40000008);
    trans.addBeginMarker(2);
    trans.setKey(0x40000010);
    trans.addBeginMarker(3);
    trans.setKey(0x40000001);
    trans.addBeginMarker(4);
    trans.sortItems();
    const u32 expected[] = {4, 2, 1, 3};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(record<cTrans::ValueRecord>(i).mValue, expected[i]) << i;

    ZeRandom random(11);
    for (const u32 num : {0u, 1u, 2u, 3u, 31u, 32u, 33u, 100u, 1023u, 4999u, 5000u}) {
        // Each round starts over with fresh memory. 0x30000 bytes leave about 39 for each of 5,000
        // markers, and the count is asserted before the items are read, as a dropped marker would
        // shift the comparisons after it.
        cTrans& context = start(0x30000);
        std::vector<std::pair<u32, u32>> reference;
        for (u32 i = 0; i < num; ++i) {
            // Few distinct keys, so that equal keys meet often.
            const u32 key = (random.next() % 40) << 20 | (random.next() % 3);
            context.setKey(key);
            context.addBeginMarker(i);
            reference.emplace_back(key, i);
        }
        std::stable_sort(reference.begin(), reference.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        context.sortItems();
        ASSERT_EQ(context.getTagNum(), num);
        for (u32 i = 0; i < num; ++i) {
            ASSERT_EQ(context.getItems()[i].mKey, reference[i].first) << num << " items, at " << i;
            ASSERT_EQ(record<cTrans::ValueRecord>(i).mValue, reference[i].second)
                << num << " items, at " << i;
        }
    }
}

// The pass keeps its low four bits, placed at bit 20, and the order its low twenty: 0x13 becomes 3
// and 0x123456 becomes 0x23456. The excess is cut off, so it cannot spill into the bits above.
TEST_F(TransTest, thePassAndOrderOfTheKeyKeepItsOtherBits) {
    cTrans& trans = start();
    trans.setKey(0xAB000000u | 0x500000u | 0x12345u);
    trans.setKeyPassOrder(0x13, 0x123456);
    EXPECT_EQ(trans.getKey(), 0xAB000000u | 0x300000u | 0x23456u);
    trans.setKeyPassOrder(0, 0);
    EXPECT_EQ(trans.getKey(), 0xAB000000u);
}

TEST_F(TransTest, eventMarkersNameAStretchOfCommandsUnderTheCurrentKey) {
    cTrans& trans = start();
    trans.setKey(0x40900020);
    trans.beginEvent("HSVFilter", 0xFFFFFFFF);
    trans.addBeginMarker(7);
    trans.endEvent();
    trans.beginEvent(nullptr, 0xFF102030);
    ASSERT_EQ(trans.getTagNum(), 4u);
    const auto& begin = record<cTrans::EventRecord>(0);
    EXPECT_EQ(begin.mType, u32(cTrans::CommandEvent));
    EXPECT_EQ(begin.mEnd, 0u);
    EXPECT_STREQ(begin.mpName, "HSVFilter");
    EXPECT_EQ(begin.mColour, 0xFFFFFFFFu);
    // Begin and end share one command type and differ in mEnd. Both take the current key, so
    // sorting leaves the marked commands between them.
    const auto& end = record<cTrans::EventRecord>(2);
    EXPECT_EQ(end.mType, u32(cTrans::CommandEvent));
    EXPECT_EQ(end.mEnd, 1u);
    EXPECT_STREQ(record<cTrans::EventRecord>(3).mpName, "") << "a missing name is empty";
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(trans.getItems()[i].mKey, 0x40900020u) << i;
}

// The sub-scene is recorded between two markers of its scene but sorts before both, as its keys
// are smaller than the scene's own. Its last item has the key 0x5EB0000C: 2 at bit 29, 30 at bit
// 24, 11 at bit 20 and 12 below.
TEST_F(TransTest, subScenesSortBeforeTheirSceneAndRestoreItsBlocks) {
    cTrans& trans = start();
    trans.addBeginMarker(0);
    EXPECT_EQ(cTrans::allocSubScene(1), 30u);
    ASSERT_TRUE(trans.beginSubScene(30, 2, "Mirror", 0xFF00FF00));
    trans.addBeginMarker(1);
    trans.endSubScene();
    trans.addBeginMarker(2);
    trans.sortItems();
    ASSERT_EQ(trans.getTagNum(), 5u);
    EXPECT_EQ(record<cTrans::SubSceneRecord>(0).mType, u32(cTrans::CommandSubScene));
    EXPECT_EQ(record<cTrans::SubSceneRecord>(0).mNumber, 30u);
    EXPECT_STREQ(record<cTrans::SubSceneRecord>(0).mpName, "Mirror");
    EXPECT_EQ(record<cTrans::ValueRecord>(1).mValue, 1u);
    EXPECT_EQ(record<cTrans::SubSceneRecord>(2).mEnd, 1u);
    EXPECT_EQ(record<cTrans::SubSceneRecord>(2).mColour, 0xFFFFFFFFu);
    EXPECT_EQ(trans.getItems()[2].mKey, 2u << 29 | 30u << 24 | 11u << 20 | 12u);
    EXPECT_EQ(record<cTrans::ValueRecord>(3).mValue, 0u);
    EXPECT_EQ(record<cTrans::ValueRecord>(4).mValue, 2u);

    // Three nested sub-scenes, each with a camera of its own; a fourth is refused.
    cTrans& nested = start();
    // This is the same context object over new memory, so the records above are gone. Level 0 is
    // the scene itself; the loop opens a sub-scene from level 1 on, which makes three.
    const cTrans::Rect rects[4] = {{0, 0, 640, 360}, {0, 0, 320, 180}, {10, 20, 110, 120}, {1, 2, 3, 4}};
    ZeMatrix views[4];
    for (u32 depth = 0; depth < 4; ++depth) {
        if (depth > 0) {
            ASSERT_TRUE(nested.beginSubScene(cTrans::allocSubScene(1), 1, "Level", 0));
        }
        nested.getBlock().mTargetWidth = 640;
        nested.getBlock().mTargetHeight = 360;
        views[depth] = ZeMatrix::identity();
        views[depth].m[3][0] = f32(depth + 1);
        nested.setCamera(views[depth], ZeMatrix::identity(), rects[depth]);
    }
    const u32 dropped = nested.getDroppedNum();
    // The refused begin counts as one drop and leaves the depth at 3, so it must not be paired
    // with an end, which would close the level around it.
    EXPECT_FALSE(nested.beginSubScene(25, 1, "Too deep", 0));
    EXPECT_EQ(nested.getDroppedNum(), dropped + 1);
    EXPECT_EQ(nested.getBlockDepth(), 3u);
    // Closing level 3 must bring back level 2 in the block as well as in the slots: translation 3,
    // rectangle (10, 20)-(110, 120) and an inverse width of 1 / 100.
    for (s32 depth = 2; depth >= 0; --depth) {
        nested.endSubScene();
        EXPECT_EQ(nested.getBlockDepth(), u32(depth));
        EXPECT_EQ(nested.getBlock().mView.m[3][0], f32(depth + 1));
        EXPECT_EQ(nested.getBlock().mpViewport->mRect[0], rects[depth]);
        const auto* view = reinterpret_cast<const f32*>(nested.getSlot(gCvView));
        EXPECT_EQ(view[3], f32(depth + 1)) << "transposed: the translation is in column 3";
        EXPECT_EQ(vector(gCvViewportSizeInv).x, 1.0f / f32(rects[depth].x1 - rects[depth].x0));
    }
}

TEST_F(TransTest, viewportsResolvesAndCamerasGiveTheirValues) {
    cTrans& trans = start();
    trans.setViewport({0, 0, 640, 360});
    // The values fit (p + offset) * scale with p from -1 to 1: x = 1 gives 2 * 0.25 = 0.5, the 640
    // of 1280 columns that the viewport covers, and y = 1 gives 0, the top edge.
    const ZeVector4 offset = vector(gCvScreenOfs), scale = vector(gCvScreenScale),
                    inverse = vector(gCvViewportSizeInv);
    EXPECT_EQ(offset.x, 1.0f);
    EXPECT_EQ(offset.y, -1.0f);
    EXPECT_EQ(scale.x, 0.25f);
    EXPECT_EQ(scale.y, -0.25f);
    EXPECT_EQ(inverse.x, 1.0f / 640.0f);
    EXPECT_EQ(inverse.y, 1.0f / 360.0f);
    const cTrans::Rect four[4] = {{0, 0, 1, 1}, {1, 1, 2, 2}, {2, 2, 3, 3}, {3, 3, 4, 4}};
    EXPECT_TRUE(trans.setViewports(4, four));
    EXPECT_EQ(trans.getBlock().mpViewport->mCount, 4u);
    // The array has four rectangles, so the refusal has to come before a fifth is read.
    EXPECT_FALSE(trans.setViewports(5, four)) << "a fifth rectangle";
    EXPECT_EQ(trans.getBlock().mpViewport->mCount, 4u);

    // A singular projection leaves identity in both general inverses.
    ZeMatrix singular = ZeMatrix::identity();
    singular.m[2][2] = 0.0f;
    trans.setCamera(ZeMatrix::identity(), singular, {0, 0, 640, 480});
    for (u32 r = 0; r < 4; ++r) {
        for (u32 c = 0; c < 4; ++c) {
            EXPECT_EQ(trans.getBlock().mProjI.m[r][c], r == c ? 1.0f : 0.0f);
            EXPECT_EQ(trans.getBlock().mViewProjI.m[r][c], r == c ? 1.0f : 0.0f);
        }
    }

    // A right-handed perspective looking down -z with 90 degrees of view.
    ZeMatrix proj;
    proj.setPerspective(1.0f, 100.0f, 1.5707964f, 1.0f);
    ZeMatrix view = ZeMatrix::identity();
    trans.setCamera(view, proj, {0, 0, 640, 480});
    EXPECT_FLOAT_EQ(trans.getBlock().mDepthScale, 1.0f / (0.5f * proj.m[1][1]));
    EXPECT_EQ(vector(gCvEyePos).w, 1.0f);
    s32 x = 0, y = 0;
    trans.worldToScreen({0.0f, 0.0f, -10.0f}, x, y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    // With 90 degrees of view the half width at distance 10 is 10, so x = 5 lands at 0.5 and y =
    // -5 at -0.5. That is (1 + 0.5) / 2 * 640 = 480 columns and, counted downwards, (1 + 0.5) / 2
    // * 480 = 360 lines.
    trans.worldToScreen({5.0f, -5.0f, -10.0f}, x, y);
    EXPECT_EQ(x, 480);
    EXPECT_EQ(y, 360);
    const ZeVector4 screen = trans.worldToScreenF({10.0f, 10.0f, -10.0f});
    EXPECT_NEAR(screen.x, 640.0f, 1e-3);
    EXPECT_NEAR(screen.y, 0.0f, 1e-3);
    EXPECT_GT(screen.z, 0.0f);
    EXPECT_LT(screen.z, 1.0f);

    // Each plane has its own outside point on the other side from the inside point.
    const ZePlane* planes = trans.getBlock().mPlane;
    // Sides are only compared with that of the inside point, so the test does not depend on which
    // way the normals point.
    auto side = [](const ZePlane& plane, const ZeVector3& p) {
        return plane.nx * p.x + plane.ny * p.y + plane.nz * p.z + plane.dist > 0.0f;
    };
    const ZeVector3 inside(0.0f, 0.0f, -10.0f);
    // The order of the points fixes that of the planes: right, left, top, bottom, far, near. At
    // distance 10 the view reaches 10 to each side, so 20 is outside; 200 and 0.5 lie beyond the
    // depths 100 and 1.
    const ZeVector3 outside[6] = {{20.0f, 0.0f, -10.0f},  {-20.0f, 0.0f, -10.0f}, {0.0f, 20.0f, -10.0f},
                                  {0.0f, -20.0f, -10.0f}, {0.0f, 0.0f, -200.0f},  {0.0f, 0.0f, -0.5f}};
    for (u32 plane = 0; plane < 6; ++plane) {
        for (u32 point = 0; point < 6; ++point) {
            EXPECT_EQ(side(planes[plane], outside[point]) != side(planes[plane], inside), point == plane)
                << "plane " << plane << ", point " << point;
        }
    }
    // The seventh plane separates points above and below the view axis.
    EXPECT_NE(side(planes[6], {0.0f, 1.0f, -10.0f}), side(planes[6], {0.0f, -1.0f, -10.0f}));
}

std::vector<u8> fakeCode(u8 seed) { return std::vector<u8>(24, seed); }

/// A context over a shader system that has loaded a package with one technique of two passes and six
/// pipelines: entries of pass 1 for odd pipelines name no pixel shader, pipeline 5 of pass 1 names the
/// geometry shader.
class TransPackageTest : public TransTest {
protected:
    void SetUp() override {
        TransTest::SetUp();
        W writer;
        W::Technique technique =
            shadertest::technique("tCvResolve", 2, fakeCode(1), fakeCode(2), fakeCode(3));
        W::Shader geometry;
        geometry.mCode = fakeCode(4);
        geometry.mTextures.push_back({parameter("CvDepthSampler", sShader::TypeSampler), 1, 1});
        technique.mShaders[W::StageGeometry].push_back(geometry);
        // The table has six entries for each pass, so 6 + 1, 6 + 3 and 6 + 5 are the odd pipelines
        // of pass 1. Pass 0 keeps its pixel shaders.
        for (u32 pipeline = 1; pipeline < 6; pipeline += 2)
            technique.mCombinations[6 + pipeline] =
                W::combination(0, W::kNoShader, pipeline == 5 ? 0 : 0x3FF);
        writer.mTechniques.push_back(technique);
        std::vector<u8> file = bytes(writer);
        ZeMemoryStream stream(file.data(), u32(file.size()), ZeMemoryStream::AccessRead);
        mpPackage = new rShader();
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which
        // frees the package.
        ASSERT_TRUE(mpPackage->load(stream));
    }
    // The package is freed before the base deletes the shader system it was loaded into, the
    // reverse of the set-up.
    void TearDown() override {
        delete mpPackage;
        TransTest::TearDown();
    }

    rShader* mpPackage = nullptr;
};

TEST_F(TransPackageTest, shaderRecordsNameTheCombinationsShadersAndTheirBindingValues) {
    cTrans& trans = start();
    cTrans::Technique* technique = mpShader->getTechniqueHandle(tCvResolve);
    ASSERT_NE(technique, nullptr);
    trans.setSlot(CvBaseSampler, 0x1234);
    trans.setSlot(CvDepthSampler, 0x5678);
    trans.setFloat(gCvAlpha, 0.5f);
    trans.setVector(gCvScreen, {640.0f, 480.0f, 1.0f / 640.0f, 1.0f / 480.0f});
    trans.setTechnique(tCvResolve, 4);
    trans.setPass(1);
    const cTrans::ShaderRecord* record = trans.resolveShaders();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mpTechnique, technique);
    // The entry is pass * 6 + pipeline, here 10; pipeline 4 is even and so uses pixel shader 0.
    EXPECT_EQ(record->mCombination, technique->getCombination(6 + 4));
    using T = cTrans::Technique;
    EXPECT_EQ(technique->getShader(T::StagePixel, record->mCombination),
              technique->getShaderAt(T::StagePixel, 0));
    // Vertex: gCvViewProj; pixel: CvBaseSampler, gCvAlpha (scalar), gCvScreen (array).
    ASSERT_EQ(record->mValueNum, 4u);
    EXPECT_EQ(record->mpValue[0], trans.getSlot(gCvViewProj));
    EXPECT_EQ(record->mpValue[1], 0x1234u);
    // A scalar's bits lie in the value word itself and are copied out as a float, whereas an
    // array's word is the address of its data.
    f32 alpha = 0;
    std::memcpy(&alpha, &record->mpValue[2], 4);
    EXPECT_EQ(alpha, 0.5f);
    EXPECT_EQ(record->mpValue[3], trans.getSlot(gCvScreen));
    EXPECT_EQ(trans.getSelect() & cTrans::SelectShaderStale, 0u);

    // Pass 1, pipeline 5: vertex and geometry shaders, no pixel shader.
    trans.setTechnique(tCvResolve, 5);
    trans.setPass(1);
    record = trans.resolveShaders();
    EXPECT_EQ(technique->getShader(T::StagePixel, record->mCombination), nullptr);
    ASSERT_EQ(record->mValueNum, 2u);
    EXPECT_EQ(record->mpValue[1], 0x5678u) << "the geometry shader's binding comes last";

    // An entry past the table names no shader at all.
    trans.setTechnique(tCvResolve, 6);
    // Entry 6 + 6 = 12 is one past the last, 11. Resolving still returns a record, but one without
    // values.
    trans.setPass(1);
    record = trans.resolveShaders();
    EXPECT_EQ(technique->getShader(T::StageVertex, record->mCombination), nullptr);
    EXPECT_EQ(record->mValueNum, 0u);
}

TEST_F(TransPackageTest, aValueIsCopiedOnceAndRecordedValuesNeverChange) {
    cTrans& trans = start();
    cTrans::VertexDecl decl(kZeDeclTestQuad);
    trans.setVertexDecl(&decl);
    trans.setTechnique(tCvResolve, 0);
    // Resolving first clears the stale mark; otherwise the check below could not tell that
    // setVector raised it.
    trans.resolveShaders();
    const u32 used = trans.getUsed();
    const ZeVector4 first(1.0f, 2.0f, 3.0f, 4.0f);
    trans.setVector(gCvScreen, first);
    EXPECT_GE(trans.getUsed(), used + 16);
    EXPECT_NE(trans.getSelect() & cTrans::SelectShaderStale, 0u);
    const uintptr_t copy = trans.getSlot(gCvScreen);
    trans.resolveShaders();
    const u32 resolved = trans.getUsed();
    trans.setVector(gCvScreen, first);
    EXPECT_EQ(trans.getUsed(), resolved);
    EXPECT_EQ(trans.getSlot(gCvScreen), copy) << "the same value makes no new copy";
    EXPECT_EQ(trans.getSelect() & cTrans::SelectShaderStale, 0u) << "nor a stale mark";

    u32 start = 0;
    ASSERT_NE(trans.allocVertices(4, start), nullptr);
    ASSERT_TRUE(trans.draw(false, cTrans::TopologyTriangleStrip, 4, start));
    ASSERT_TRUE(trans.draw(false, cTrans::TopologyTriangleStrip, 4, start));
    // The two draws above hold a pointer to the old value. A changed value therefore goes to new
    // memory, and the next draw resolves a new shader record; writing in place would change what
    // the earlier draws use.
    trans.setVector(gCvScreen, {5.0f, 6.0f, 7.0f, 8.0f});
    ASSERT_TRUE(trans.draw(false, cTrans::TopologyTriangleStrip, 4, start));
    const auto& a = record<cTrans::DrawRecord>(0);
    const auto& b = record<cTrans::DrawRecord>(1);
    const auto& c = record<cTrans::DrawRecord>(2);
    EXPECT_EQ(a.mpShader, b.mpShader) << "the record is reused while nothing is stale";
    EXPECT_NE(c.mpShader, a.mpShader);
    EXPECT_EQ(a.mpShader->mpValue[3], copy);
    EXPECT_EQ(reinterpret_cast<const ZeVector4*>(a.mpShader->mpValue[3])->x, 1.0f)
        << "the recorded value stands";
    EXPECT_EQ(reinterpret_cast<const ZeVector4*>(c.mpShader->mpValue[3])->x, 5.0f);
    EXPECT_EQ(a.mTopologyCount, u32(cTrans::TopologyTriangleStrip) | 4u << 8);
    EXPECT_EQ(a.mBlend, cTrans::kDefaultBlend);
    EXPECT_EQ(a.mDrawState, cTrans::kDefaultDrawState & ~0x10000000u);
    ASSERT_NE(a.mpStream, nullptr);
    EXPECT_EQ(a.mpStream->mpDecl, &decl);
    EXPECT_EQ(a.mpStream->mSource[0].mStride, 24u);
}

TEST_F(TransPackageTest, aMatrixOnAThreeRowParameterIsComparedOnItsThreeRows) {
    cTrans& trans = start();
    const uintptr_t held = trans.getSlot(gCvWorld);
    ASSERT_NE(held, 0u);
    // Rows 0-2 of the uploaded (transposed) matrix are zero like the parameter's block; only row 3, which
    // the parameter does not hold, differs.
    ZeMatrix matrix;
    // Each row gets 0, 0, 0 and 1, and transposed the ones all land in row 3. Comparing four rows
    // would see a change here and make a needless copy.
    for (u32 row = 0; row < 4; ++row)
        matrix.setRow(row, ZeVector3(), 1.0f);
    trans.setMatrix(gCvWorld, matrix);
    EXPECT_EQ(trans.getSlot(gCvWorld), held) << "the rows the parameter holds are unchanged";

    // The 5 in row 0, column 0 stays in row 0 when transposed, so this change counts.
    matrix.setRow(0, ZeVector3(5.0f, 0.0f, 0.0f), 1.0f);
    trans.setMatrix(gCvWorld, matrix);
    EXPECT_NE(trans.getSlot(gCvWorld), held);
}

TEST_F(TransPackageTest, whatDoesNotFitIsDroppedAndCounted) {
    // Room for 1,024 command bytes, ten vertices and sixteen indices. A request that would end
    // exactly at the limit is refused: 6 + 3 vertices fit but not a tenth, and 15 indices fit but
    // not 16.
    cTrans& trans = start(1024, 24 * 10, 16);
    cTrans::VertexDecl decl(kZeDeclTestQuad);
    trans.setVertexDecl(&decl);
    trans.setTechnique(tCvResolve, 0);
    u32 start = 0;
    ASSERT_NE(trans.allocVertices(6, start), nullptr);
    EXPECT_EQ(start, 0u);
    ASSERT_NE(trans.allocVertices(3, start), nullptr);
    EXPECT_EQ(start, 6u) << "the same stream continues";
    const u32 dropped = trans.getDroppedNum();
    EXPECT_EQ(trans.allocVertices(1, start), nullptr) << "the slice's end is reached";
    EXPECT_EQ(trans.getDroppedNum(), dropped + 1);
    EXPECT_EQ(trans.allocIndices(16, start), nullptr);
    ASSERT_NE(trans.allocIndices(15, start), nullptr);
    EXPECT_EQ(start, 0u);

    u32 drawn = 0;
    // 200 draws would have about five bytes each, so some must fail, and the guard bytes checked
    // in TearDown show whether one wrote past the end.
    for (u32 i = 0; i < 200; ++i)
        drawn += trans.draw(false, cTrans::TopologyTriangleStrip, 4, 0) ? 1 : 0;
    EXPECT_GT(drawn, 0u);
    EXPECT_LT(drawn, 200u);
    EXPECT_EQ(trans.getTagNum(), drawn + 0) << "a dropped draw leaves no item";
    // Two drops come from the vertex and index requests above. The check is a lower bound, so a
    // refused draw may count more than once.
    EXPECT_GE(trans.getDroppedNum(), dropped + 2 + (200 - drawn));
    EXPECT_LE(trans.getUsed(), trans.getSize());
    trans.addBeginMarker(1);
    trans.setVector(gCvScreen, {9.0f, 9.0f, 9.0f, 9.0f});
    EXPECT_EQ(trans.getTagNum(), drawn) << "a full context records nothing more";
}

TEST_F(TransPackageTest, bindDefaultsSetsOnlyWhatChanged) {
    cTrans& trans = start();
    // These slots were already filled by start(); the test has not called bindDefaults yet.
    const ZeVector4 mapping = vector(gCvLDR2Mapping);
    EXPECT_FLOAT_EQ(mapping.x, 0.01f);
    EXPECT_NEAR(mapping.y, 198.0f, 1e-3);
    EXPECT_FLOAT_EQ(mapping.z, 2.0f);
    EXPECT_FLOAT_EQ(mapping.w, 0.5f);
    EXPECT_EQ(vector(gCvFogPlane).w, 1.0f);
    EXPECT_EQ(trans.getSlot(CvSamplerEnvironmentMap), 0u);

    trans.setTechnique(tCvResolve, 0);
    trans.resolveShaders();
    const uintptr_t test = trans.getSlot(gCvTestParam);
    mpShader->bindDefaults(trans);
    EXPECT_EQ(trans.getSlot(gCvTestParam), test) << "an equal test value keeps its word";
    EXPECT_EQ(trans.getSelect() & cTrans::SelectShaderStale, 0u) << "and the stale bit";
    mpShader->setTestParam({std::nanf(""), 0.0f, 0.0f, 0.0f});
    mpShader->bindDefaults(trans);
    const uintptr_t nan = trans.getSlot(gCvTestParam);
    EXPECT_NE(nan, test);
    // Values are compared as floats, not by their bits. A NaN equals nothing, so each bind with
    // one in the test value takes new memory although nothing was changed.
    mpShader->bindDefaults(trans);
    EXPECT_NE(trans.getSlot(gCvTestParam), nan) << "a NaN differs from itself";
}

}  // namespace
