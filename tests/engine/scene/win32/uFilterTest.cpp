/*
 * Checks the filter base in three steps: the state of a new filter, the packing of its sort key,
 * and the one draw that a screen pass records. The first two need only a PlainFilter and a cTrans.
 * The screen pass tests use the FilterTest fixture: they set a technique on the recorder, note the
 * item count, call drawScreenPass and then read the new record and its vertex bytes back. The
 * technique is set before the count is taken, so the difference in count belongs to the pass
 * alone.
 */
#include "uFilter.h"
#include "FilterTestContext.h"
#include "ZeProperty.h"
#include "cTransVertexDecl.h"
#include "sShaderNames.h"

#include <cstring>

namespace {

/// The smallest filter: the base's draw.
class PlainFilter : public uFilter {
    ZE_CLASS(PlainFilter, uFilter)
public:
    PlainFilter() = default;
};

ZE_CLASS_DEFINE(PlainFilter, uFilter, Unit)

struct ScreenVertex {
    // Mirrors the bytes a screen pass writes: 12 for the position, 4 for the colour and 16 for two
    // coordinate pairs make 32, the stride expected of the stream. A change of layout here breaks
    // the memcpy below.
    f32 mX, mY, mZ;
    u32 mColour;
    f32 mU, mV, mS, mT;
};

}  // namespace

TEST(Filter, aNewFilterDrawsInStageFiveWithPriorityOneInTheFirstFourViewsOfOrdinaryScenes) {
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
    ZePropertyList list;
    filter.registerProperties(list);
    const ZeProperty* group = list.find("DisplayLevel");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getType(), ZeProperty::TypeGroup);
    ASSERT_NE(list.find("mPass"), nullptr);
    EXPECT_EQ(list.find("mPass")->getType(), ZeProperty::TypeU16);
    EXPECT_EQ(list.find("mPriority")->getType(), ZeProperty::TypeU32);
}

TEST(Filter, theSortKeyTakesTheStagesPassCodeAndTheWrappedPriority) {
    struct Case {
        u16 mPass;
        u32 mPriority, mOffset;
        // mLayer is expected in bits 20 to 23 of the key and mOrder in bits 0 to 19. For 0xFFFFF
        // with offset 1 the sum is 0x100000, whose low 20 bits are 0, and the carry must not turn
        // layer 9 into 10.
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
        // The key starts with layer 0xF and order 0x12345 already set, so a setSortKey that merely
        // ORs its fields in would leave old bits behind and fail.
        trans.setKey(0xABF00000u | 0x12345);
        filter.mPass = c.mPass;
        filter.mPriority = c.mPriority;
        filter.setSortKey(trans, c.mOffset);
        EXPECT_EQ(trans.getKey() >> 24, 0xABu) << "the scene and sub-scene stay";
        EXPECT_EQ((trans.getKey() >> 20) & 0xF, c.mLayer) << c.mPass;
        EXPECT_EQ(trans.getKey() & 0xFFFFF, c.mOrder) << c.mPass << " " << c.mPriority;
    }
}

TEST_F(FilterTest, aScreenPassDrawsOneStripOverTheViewportReadingTheSourceRectangle) {
    cTrans& trans = start();
    trans.setTechnique(tCvScreenClear, 0);
    trans.setKey((trans.getKey() & ~0xFFFFFFu) | 9u << 20 | 1);
    const u32 before = trans.getTagNum();
    drawScreenPass(trans, {0, 0, 1280, 720}, {64, 32, 320, 160}, 640, 320, uFilter::kScreenRaster,
                   uFilter::kBlendOff, 0x80FF4020, 0.25f, 0.5f, 0.75f, 1.0f);
    ASSERT_EQ(trans.getTagNum(), before + 1);
    const cTrans::Item& item = trans.getItems()[before];
    EXPECT_EQ(item.mKey, trans.getKey());
    const auto& draw = record<cTrans::DrawRecord>(before);
    EXPECT_EQ(draw.mType, cTrans::CommandDraw);
    // The topology sits in the low 8 bits and the vertex count above them.
    EXPECT_EQ(draw.mTopologyCount, cTrans::TopologyTriangleStrip | 4u << 8);
    EXPECT_EQ(draw.mDrawState, 0x07C842A0u);
    EXPECT_EQ(draw.mBlend, 0x01220122u);
    ASSERT_NE(draw.mpViewport, nullptr);
    EXPECT_EQ(draw.mpViewport->mRect[0], (cTrans::Rect{0, 0, 1280, 720}));
    ASSERT_NE(draw.mpStream, nullptr);
    EXPECT_EQ(draw.mpStream->mpDecl, mpShader->getDecl(4));
    EXPECT_EQ(draw.mpStream->mSource[0].mStride, 32u);

    const ZeVector4 sizeInv = vector(gCvViewportSizeInv);
    EXPECT_FLOAT_EQ(sizeInv.x, 1.0f / 1280.0f);
    EXPECT_FLOAT_EQ(sizeInv.y, 1.0f / 720.0f);
    EXPECT_FLOAT_EQ(sizeInv.z, 1280.0f);
    EXPECT_FLOAT_EQ(sizeInv.w, 720.0f);

    ScreenVertex quad[4];
    // The quad starts at the stream's byte offset plus the base vertex times the 32-byte stride;
    // leaving out either term would read another draw's vertices.
    std::memcpy(quad, mVertices.data() + draw.mpStream->mSource[0].mOffset + u32(draw.mBaseVertex) * 32,
                sizeof(quad));
    // Strip order: top left, bottom left, top right, bottom right. The source rectangle is left,
    // top, right, bottom over a 640 x 320 texture: 64 / 640 = 0.1 and 320 / 640 = 0.5 across, 32 /
    // 320 = 0.1 and 160 / 320 = 0.5 down. The second pair comes unchanged from the last four
    // arguments.
    const ScreenVertex expected[4] = {{-1, 1, 0, 0x80FF4020, 0.1f, 0.1f, 0.25f, 0.5f},
                                      {-1, -1, 0, 0x80FF4020, 0.1f, 0.5f, 0.25f, 1.0f},
                                      {1, 1, 0, 0x80FF4020, 0.5f, 0.1f, 0.75f, 0.5f},
                                      {1, -1, 0, 0x80FF4020, 0.5f, 0.5f, 0.75f, 1.0f}};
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

TEST_F(FilterTest, aScreenPassWithoutVertexSpaceDrawsNothing) {
    cTrans& trans = start(0x10000, 100);  // less than four 32-byte vertices
    trans.setTechnique(tCvScreenClear, 0);
    const u32 before = trans.getTagNum();
    drawScreenPass(trans, {0, 0, 640, 480}, {0, 0, 640, 480}, 640, 480, uFilter::kScreenRaster,
                   uFilter::kBlendOff, 0xFFFFFFFF, 0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(trans.getTagNum(), before);
}
