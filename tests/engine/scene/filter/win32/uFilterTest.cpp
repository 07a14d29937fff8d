/*
 * Checks what the filters share: the sort key, the screen passes, the screen copy, the sampling
 * tables and the blend word. Most tests get a command context from start() or scene(), call one
 * helper, and then read back what it queued: records by tag index, vertices from the raw vertex
 * memory, and shader values through the parameter slots. The tag count taken before a call is the
 * index of the first record the call adds. A technique has to be set before a screen pass is drawn
 * directly. Blocks under ZE_DX10 hold numbers that are true for that build alone.
 */
#include "uFilter.h"
#include "FilterTestContext.h"
#include "ZeProperty.h"
#include "cTransVertexDecl.h"
#include "rTexture.h"
#include "sShaderNames.h"

#include <cmath>
#include <cstring>

namespace {

/// The smallest filter: the base's draw.
class PlainFilter : public uFilter {
    ZE_CLASS(PlainFilter, uFilter)
public:
    PlainFilter() = default;
};

ZE_CLASS_DEFINE(PlainFilter, uFilter, Unit)

using ScreenVertex = uFilter::ScreenVertex;

}  // namespace

TEST(Filter, aNewFilterDrawsInStageFiveWithPriorityOneInTheFirstFourViewsOfOrdinaryScenes) {
    // The class record yields null for the base, so the tests need the small concrete class above.
    EXPECT_EQ(uFilter::sClassRecord.create(), nullptr) << "the base is abstract";
    PlainFilter filter;
    EXPECT_EQ(filter.mPass, 5);
    EXPECT_EQ(filter.mPriority, 1u);
    EXPECT_EQ(filter.getTransMode(), 1);
    // 15 is binary 1111, one bit for each of the first four views.
    EXPECT_EQ(filter.getTransView(), 15);
    EXPECT_EQ(filter.getState(), cUnit::StateCreated);
    EXPECT_NE(filter.getAttr() & cUnit::AttrMove, 0u);
    EXPECT_NE(filter.getAttr() & cUnit::AttrTrans, 0u);
    // The list starts empty and registerProperties fills it; find gives null for an unknown name,
    // hence the assertions before the pointers are used.
    ZePropertyList list;
    filter.registerProperties(list);
    const ZeProperty* group = list.find("DisplayLevel");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getType(), ZeProperty::TypeGroup);
    ASSERT_NE(list.find("mPass"), nullptr);
    // The registered type has to match the field's width, 16 bits for the stage and 32 for the
    // priority.
    EXPECT_EQ(list.find("mPass")->getType(), ZeProperty::TypeU16);
    EXPECT_EQ(list.find("mPriority")->getType(), ZeProperty::TypeU32);
}

// The low 24 bits of the key are a 4-bit layer looked up from the stage, above a 20-bit order that
// is priority plus offset. Stage 2 with priority 1 and offset 2 gives layer 5 and order 3.
TEST(Filter, theSortKeyTakesTheStagesPassCodeAndTheWrappedPriority) {
    struct Case {
        u16 mPass;
        u32 mPriority, mOffset;
        u32 mLayer, mOrder;
    } const cases[] =
        {
            {0, 0, 0, 0, 0},       {1, 7, 0, 2, 7},        {2, 1, 2, 5, 3},  {3, 1, 0, 6, 1},
            {4, 1, 0, 7, 1},       {5, 1, 0, 9, 1},        {6, 1, 0, 10, 1}, {7, 1, 0, 11, 1},
            {9, 1, 0, 11, 1},                               // past the table: the last stage
            {5, 0xFFFFF, 1, 9, 0}, {5, 0x100005, 0, 9, 5},  // the order wraps within 20 bits
        };
    cTrans trans;
    PlainFilter filter;
    for (const Case& c : cases) {
        // The layer and order start as F and 12345, so a key that was only ORed into would fail: F
        // | 9 is still F. The top byte AB must come through untouched.
        trans.setKey(0xABF00000u | 0x12345);
        filter.mPass = c.mPass;
        filter.mPriority = c.mPriority;
        filter.setSortKey(trans, c.mOffset);
        EXPECT_EQ(trans.getKey() >> 24, 0xABu) << "the scene and sub-scene stay";
        EXPECT_EQ((trans.getKey() >> 20) & 0xF, c.mLayer) << c.mPass;
        EXPECT_EQ(trans.getKey() & 0xFFFFF, c.mOrder) << c.mPass << " " << c.mPriority;
    }
}

// The other program's coordinates and vertex count; the Direct3D 9 program's texel-centred strip of two
// primitives has its own test.
#if ZE_DX10
TEST_F(FilterTest, aScreenPassDrawsOneStripOverTheViewportReadingTheSourceRectangle) {
    cTrans& trans = start();
    trans.setTechnique(tCvScreenClear, 0);
    // Layer 9 and order 1 are written by hand, as no filter sets the key here; the queued draw has
    // to carry this same key.
    trans.setKey((trans.getKey() & ~0xFFFFFFu) | 9u << 20 | 1);
    const u32 before = trans.getTagNum();
    // The source rectangle is in texels of a 640 x 320 texture: u runs from 64/640 = 0.1 to
    // 320/640 = 0.5, and v from 32/320 = 0.1 to 160/320 = 0.5. The last four numbers are the
    // second coordinates' left, top, right and bottom, passed through unscaled.
    drawScreenPass(trans, {0, 0, 1280, 720}, {64, 32, 320, 160}, 640, 320, uFilter::kScreenRaster,
                   uFilter::kBlendOff, 0x80FF4020, 0.25f, 0.5f, 0.75f, 1.0f);
    ASSERT_EQ(trans.getTagNum(), before + 1);
    const cTrans::Item& item = trans.getItems()[before];
    EXPECT_EQ(item.mKey, trans.getKey());
    const auto& draw = record<cTrans::DrawRecord>(before);
    EXPECT_EQ(draw.mType, cTrans::CommandDraw);
    // The topology is in the low 8 bits and the vertex count above them.
    EXPECT_EQ(draw.mTopologyCount, cTrans::TopologyTriangleStrip | 4u << 8);
    // These two literals pin the values of kScreenRaster and kBlendOff, which other tests compare
    // by name only.
    EXPECT_EQ(draw.mDrawState, 0x07C842A0u);
    EXPECT_EQ(draw.mBlend, 0x01220122u);
    ASSERT_NE(draw.mpViewport, nullptr);
    EXPECT_EQ(draw.mpViewport->mRect[0], (cTrans::Rect{0, 0, 1280, 720}));
    ASSERT_NE(draw.mpStream, nullptr);
    EXPECT_EQ(draw.mpStream->mpDecl, mpShader->getDecl(4));
    // Eight fields of 4 bytes: position, colour and two pairs of coordinates. The copies below
    // rely on this size.
    EXPECT_EQ(draw.mpStream->mSource[0].mStride, 32u);

    // x and y hold the reciprocals of the viewport's size, z and w the size itself.
    const ZeVector4 sizeInv = vector(gCvViewportSizeInv);
    EXPECT_FLOAT_EQ(sizeInv.x, 1.0f / 1280.0f);
    EXPECT_FLOAT_EQ(sizeInv.y, 1.0f / 720.0f);
    EXPECT_FLOAT_EQ(sizeInv.z, 1280.0f);
    EXPECT_FLOAT_EQ(sizeInv.w, 720.0f);

    ScreenVertex quad[4];
    // The vertices start at the stream's offset plus the base vertex times the stride. Both parts
    // are needed, since draws can share one stream and differ only in their base vertex.
    std::memcpy(quad, mVertices.data() + draw.mpStream->mSource[0].mOffset + u32(draw.mBaseVertex) * 32,
                sizeof(quad));
    // The vertex format's bytes are red, green, blue, alpha.
    const ScreenVertex expected[4] = {{-1, 1, 0, 0x802040FF, 0.1f, 0.1f, 0.25f, 0.5f},
                                      {-1, -1, 0, 0x802040FF, 0.1f, 0.5f, 0.25f, 1.0f},
                                      {1, 1, 0, 0x802040FF, 0.5f, 0.1f, 0.75f, 0.5f},
                                      {1, -1, 0, 0x802040FF, 0.5f, 0.5f, 0.75f, 1.0f}};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quad[i].mX, expected[i].mX) << i;
        EXPECT_FLOAT_EQ(quad[i].mY, expected[i].mY) << i;
        EXPECT_FLOAT_EQ(quad[i].mZ, 0.0f) << i;
        EXPECT_EQ(quad[i].mColour, expected[i].mColour) << i;
        EXPECT_FLOAT_EQ(quad[i].mU, expected[i].mU) << i;
        EXPECT_FLOAT_EQ(quad[i].mV, expected[i].mV) << i;
        EXPECT_FLOAT_EQ(quad[i].mS, expected[i].mS) << i;
        EXPECT_FLOAT_EQ(quad[i].mT, expected[i].mT) << i;
    }
}
#endif

// Four vertices need 4 * 32 = 128 bytes and only 100 are there. The pass then gives up the whole
// draw and queues no item that would point at vertices never written.
TEST_F(FilterTest, aScreenPassWithoutVertexSpaceDrawsNothing) {
    cTrans& trans = start(0x10000, 100);  // less than four 32-byte vertices
    trans.setTechnique(tCvScreenClear, 0);
    const u32 before = trans.getTagNum();
    drawScreenPass(trans, {0, 0, 640, 480}, {0, 0, 640, 480}, 640, 480, uFilter::kScreenRaster,
                   uFilter::kBlendOff, 0xFFFFFFFF, 0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(trans.getTagNum(), before);
}

// Repeated passes reuse the state already current. The slot holds the address of the queued value,
// so an equal address proves that no second copy was made, which comparing the numbers could not
// show.
TEST_F(FilterTest, passesOverTheCurrentViewportQueueNoNewViewportOrSizeValue) {
    cTrans& trans = start();
    trans.setTechnique(tCvScreenClear, 0);
    const cTrans::Rect screen = {0, 0, 1280, 720};
    drawScreenPass(trans, screen, screen, 1280, 720, uFilter::kScreenRaster, uFilter::kBlendOff,
                   uFilter::kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
    const uintptr_t size = trans.getSlot(gCvViewportSizeInv);
    const cTrans::Viewport* viewport = trans.getBlock().mpViewport;
    drawScreenPass(trans, screen, screen, 1280, 720, uFilter::kScreenRaster, uFilter::kBlendOff,
                   uFilter::kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(trans.getSlot(gCvViewportSizeInv), size) << "the second pass queues no new value";
    EXPECT_EQ(trans.getBlock().mpViewport, viewport);
    EXPECT_EQ(vector(gCvViewportSizeInv).z, 1280.0f);
    EXPECT_EQ(vector(gCvViewportSizeInv).w, 720.0f);
    // Another viewport is set, and the first again after it.
    drawScreenPass(trans, {0, 0, 640, 360}, screen, 1280, 720, uFilter::kScreenRaster, uFilter::kBlendOff,
                   uFilter::kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
    // Reuse must be judged against the viewport current now, not against any viewport set before.
    // Going from 1280 to 640 and back to 1280 has to queue a new value both times, or the last
    // pass would keep 1/640.
    EXPECT_EQ(trans.getBlock().mpViewport->mRect[0], (cTrans::Rect{0, 0, 640, 360}));
    EXPECT_FLOAT_EQ(vector(gCvViewportSizeInv).x, 1.0f / 640.0f);
    drawScreenPass(trans, screen, screen, 1280, 720, uFilter::kScreenRaster, uFilter::kBlendOff,
                   uFilter::kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(trans.getBlock().mpViewport->mRect[0], screen);
    EXPECT_FLOAT_EQ(vector(gCvViewportSizeInv).x, 1.0f / 1280.0f);
}

// The other program's coordinates; the Direct3D 9 program's texel-centred ones have their own test.
#if ZE_DX10
TEST_F(FilterTest, aTransformedPassMovesTheFirstCoordinatesAndFixesTheSecond) {
    cTrans& trans = start();
    trans.setTechnique(tCvScreenClear, 0);
    // Coordinates are row vectors: u' = u * m[0][0] + v * m[1][0] + m[3][0], and likewise for v'.
    // The source's far corner (0.5, 0.5) becomes u' = 1 + 0.5 = 1.5 and v' = 0.5 + 0.25 = 0.75.
    ZeMatrix m = ZeMatrix::identity();
    m.m[0][0] = 2.0f;   // u doubled
    m.m[1][0] = 1.0f;   // plus v
    m.m[3][1] = 0.25f;  // v shifted
    // A value that matches no real state, to show that the pass sets its own draw state and does
    // not inherit the block's.
    trans.getBlock().mDrawState = 0x12345678;
    const u32 before = trans.getTagNum();
    drawScreenPassTransformed(trans, {0, 0, 1280, 720}, {0, 0, 256, 128}, 512, 256, 0xFF00FF00, m,
                              0x02210625);
    ASSERT_EQ(trans.getTagNum(), before + 1);
    const auto& draw = record<cTrans::DrawRecord>(before);
    EXPECT_EQ(draw.mDrawState, uFilter::kScreenRaster) << "always the screen raster word";
    EXPECT_EQ(draw.mBlend, 0x02210625u);
    uFilter::ScreenVertex quad[4];
    std::memcpy(quad, mVertices.data() + draw.mpStream->mSource[0].mOffset + u32(draw.mBaseVertex) * 32,
                sizeof(quad));
    // Corners (0, 0), (0, 0.5), (0.5, 0), (0.5, 0.5) of the source.
    const f32 expected[4][4] = {
        {0.0f, 0.25f, 0, 0}, {0.5f, 0.75f, 0, 1}, {1.0f, 0.25f, 1, 0}, {1.5f, 0.75f, 1, 1}};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quad[i].mU, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(quad[i].mV, expected[i][1]) << i;
        EXPECT_EQ(quad[i].mS, expected[i][2]) << i;
        EXPECT_EQ(quad[i].mT, expected[i][3]) << i;
        EXPECT_EQ(quad[i].mColour, 0xFF00FF00u) << i;  // green stays where it is
    }
}
#endif

TEST_F(FilterTest, theScreenCopyDrawsIntoTheTargetAndRestoresTheViewAndTheScreenTarget) {
    auto* copy = new rRenderTargetTexture;
    ASSERT_TRUE(copy->createTarget(1, rTexture::Kind2D, 28, 256, 256, false));
    for (bool depth : {true, false}) {
        SCOPED_TRACE(depth ? "with a screen depth texture" : "without one");
        cTrans& trans = scene(depth);
        const cTrans::Viewport* viewport = trans.getBlock().mpViewport;
        const u32 before = trans.getTagNum();
        // The rectangle is smaller than the 256 x 256 target, so the target's width and the
        // viewport can be told apart below.
        copyScreenTexture(trans, copy, {0, 0, 128, 64});
        const std::vector<u32> all = types();
        // Only the records from this call on are compared, whatever the scene had queued before
        // it.
        const std::vector<u32> kinds(all.begin() + before, all.end());
        ASSERT_EQ(kinds, (std::vector<u32>{cTrans::CommandRenderTarget, cTrans::CommandDraw,
                                           cTrans::CommandRenderTarget}));
        const auto& into = record<cTrans::TargetRecord>(before);
        EXPECT_EQ(viewsOf(into), 1u);
        EXPECT_EQ(into.mWidth, 256u);
        // The copy binds no depth buffer. The depth format returns with the screen target below,
        // and only if the scene has a depth texture.
        EXPECT_EQ(into.mDepthFormat, -1);
        const auto& draw = record<cTrans::DrawRecord>(before + 1);
        EXPECT_EQ(draw.mpViewport->mRect[0], (cTrans::Rect{0, 0, 128, 64}));
        EXPECT_EQ(draw.mDrawState, uFilter::kScreenRaster);
        EXPECT_EQ(draw.mBlend, uFilter::kBlendOff);
        EXPECT_EQ(passOf(draw, tCvFilterStandard), 0) << "the copy technique";
        EXPECT_EQ(trans.getSelect() & cTrans::SelectPassMask, 1u);
        // The same view goes into both the point and the linear sampler.
        EXPECT_EQ(trans.getSlot(PointSampler0), reinterpret_cast<uintptr_t>(mpScreen->getView()));
        EXPECT_EQ(trans.getSlot(LinearSampler0), reinterpret_cast<uintptr_t>(mpScreen->getView()));
        const auto& back = record<cTrans::TargetRecord>(before + 2);
        EXPECT_EQ(back.mWidth, 1280u);
        EXPECT_EQ(back.mDepthFormat, depth ? cTrans::kDefaultDepthFormat : -1);
        // The old rectangle comes back in a new viewport object, so a pointer kept from before the
        // copy is no longer the current one.
        EXPECT_NE(trans.getBlock().mpViewport, viewport);
        EXPECT_EQ(trans.getBlock().mpViewport->mRect[0], (cTrans::Rect{0, 0, 1280, 720})) << "restored";
    }
    cTrans& trans = scene();
    // With no source the copy leaves before its first target change, so there is nothing to
    // restore either.
    trans.getBlock().mpSceneTexture = nullptr;
    const u32 before = trans.getTagNum();
    copyScreenTexture(trans, copy, {0, 0, 128, 64});
    EXPECT_EQ(trans.getTagNum(), before) << "nothing without a screen texture";
    copy->release();
}

// The other program's tables; the Direct3D 9 program's 4 x 4 grid from the texel itself has its own test.
#if ZE_DX10
TEST_F(FilterTest, theOffsetTablesSpanTheirTapsInTexels) {
    cTrans& trans = start();
    setSampleOffsets2x2(trans, 256, 128);
    const std::vector<ZeVector4> quad = table(trans, gCvSampleOffsets);
    ASSERT_EQ(quad.size(), 4u);
    // Steps of one texel, 1/256 across and 1/128 down, with x changing fastest.
    const f32 expected[4][2] = {{0, 0}, {1.0f / 256, 0}, {0, 1.0f / 128}, {1.0f / 256, 1.0f / 128}};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quad[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(quad[i].y, expected[i][1]) << i;
    }
    setSampleOffsets4x4(trans, 64, 32);
    const std::vector<ZeVector4> grid = table(trans, gCvSampleOffsets);
    ASSERT_EQ(grid.size(), 16u);
    // The grid runs from -2 to 1 on both axes, row by row. Entry 7 is row 1, column 3, so x is 3 -
    // 2 = 1 texel and y is 1 - 2 = -1.
    EXPECT_FLOAT_EQ(grid[0].x, -2.0f / 64);
    EXPECT_FLOAT_EQ(grid[0].y, -2.0f / 32);
    EXPECT_FLOAT_EQ(grid[7].x, 1.0f / 64) << "row 1, column 3";
    EXPECT_FLOAT_EQ(grid[7].y, -1.0f / 32);
    // The disc's points are divided by the texture's size; a size of 2 by 4 shows that each axis
    // uses its own divisor.
    setPoissonOffsets8(trans, 2, 4);
    const std::vector<ZeVector4> disc = table(trans, gCvSampleOffsets);
    ASSERT_EQ(disc.size(), 8u);
    EXPECT_EQ(disc[0].x, 0.0f);
    EXPECT_FLOAT_EQ(disc[1].x, 0.527837f / 2);
    EXPECT_FLOAT_EQ(disc[7].y, 0.685879f / 4);
}
#endif

TEST_F(FilterTest, theGaussianTablesWeighTheirTaps) {
    cTrans& trans = start();
    // The taps are the points of a 5 x 5 grid with |i| + |j| <= 2, which makes 1 + 3 + 5 + 3 + 1 =
    // 13. At scale 2 on a 100 x 50 texture x is 2i/100 and y is 2j/50, so multiplying by 50 and 25
    // below gives i and j back.
    setGaussianWeights13(trans, 100, 50, 2.0f);
    const std::vector<ZeVector4> thirteen = table(trans, gCvSampleWeights);
    ASSERT_EQ(thirteen.size(), 13u);
    f32 sum = 0.0f, largest = 0.0f;
    const ZeVector4* centre = nullptr;
    for (const ZeVector4& tap : thirteen) {
        sum += tap.w;
        if (tap.w > largest) {
            // The centre is found by its weight and not by its index, as the table starts at the
            // edge of the grid.
            largest = tap.w;
            centre = &tap;
        }
        EXPECT_LE(std::fabs(tap.x * 50.0f) + std::fabs(tap.y * 25.0f), 2.0f + 1e-5f) << "taps within 2 steps";
    }
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->x, 0.0f);
    EXPECT_EQ(centre->y, 0.0f);
    EXPECT_FLOAT_EQ(thirteen[0].x, -4.0f / 100) << "i = -2 first, at twice the scale";
    // The 15 taps lie on one axis, chosen by the flag, and the other coordinate stays 0.
    for (bool vertical : {false, true}) {
        setGaussianWeights15(trans, 64, vertical);
        const std::vector<ZeVector4> fifteen = table(trans, gCvSampleWeights);
        ASSERT_EQ(fifteen.size(), 15u);
        f32 total = 0.0f;
        for (const ZeVector4& tap : fifteen)
            total += tap.w;
        // Every weight has a factor of 2, and the 15 taps cover about 0.99 of the curve, hence
        // 1.98.
        EXPECT_NEAR(total, 1.98f, 0.01f) << "not renormalised";
        // Tap 0 is the centre here. The deviation is 3, so the divisor is sqrt(2 * pi * 9), and
        // tap 3 is weighted by exp(-9/18) = exp(-0.5).
        EXPECT_FLOAT_EQ(fifteen[0].w, 2.0f / std::sqrt(18.0f * 3.14159265f));
        const ZeVector4& third = fifteen[3];
        EXPECT_FLOAT_EQ(vertical ? third.y : third.x, 3.0f / 64);
        EXPECT_EQ(vertical ? third.x : third.y, 0.0f);
        EXPECT_FLOAT_EQ(third.w, 2.0f * std::exp(-0.5f) / std::sqrt(18.0f * 3.14159265f));
        // Taps 1 to 7 go one way and 8 to 14 mirror them, so the partner of tap i is i + 7.
        EXPECT_FLOAT_EQ(fifteen[10].x, -third.x) << "the mirror of tap 3";
        EXPECT_FLOAT_EQ(fifteen[10].y, -third.y);
        EXPECT_EQ(fifteen[10].w, third.w);
    }
}

// The word holds the source in its low 5 bits, the operation from bit 5, the destination from bit
// 8 and the alpha part from bit 16. Source 5, operation 1, destination 6 give 5 + 0x20 + 0x600 =
// 0x625. The factors pass through a table first: indices 12 and 13 come out as 14 and 15, giving
// 0xF4E. One index out of range turns blending off altogether, and the alpha passed in is dropped
// too. The indices are unsigned, so 0xFFFFFFFF is refused like any other large value.
TEST(Filter, theBlendWordPacksTheIndicesAndRefusesWhatTheTablesDoNotHold) {
    struct Case {
        u32 mSource, mDestination, mOperation, mAlpha, mWord;
    } const cases[] = {
        {5, 6, 1, 0x0221, 0x02210625},    // source alpha, inverse source alpha, add; alpha kept
        {5, 2, 1, 0x02A2, 0x02A20225},    // additive
        {12, 13, 2, 0, 0x00000F4E},       // the blend factor and its inverse
        {11, 0, 5, 0x12345, 0x234500AB},  // the alpha part keeps 16 bits
        {14, 6, 1, 0x0221, 0x01220122},   // past the factor table: blending off
        {5, 14, 1, 0x0221, 0x01220122},
        {5, 6, 6, 0x0221, 0x01220122},  // past the operation table
        {0xFFFFFFFF, 6, 1, 0x0221, 0x01220122},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blendWordFromProperties(c.mSource, c.mDestination, c.mOperation, c.mAlpha), c.mWord)
            << c.mSource << " " << c.mDestination << " " << c.mOperation;
}
