// The filters' screen passes in the Direct3D 9 program: texel-centred coordinates, two-primitive strips,
// the colour word as the device reads it, the 4 x 4 grid from the texel itself and the drawn target fill.
#include "FilterTestContext.h"
#include "cTransVertexDecl.h"
#include "sShaderNames.h"

#include <cstring>
#include <vector>

// Records single filter passes and checks the commands, state and vertices they leave behind,
// without rendering an image. Each test notes the tag count before the call, so the new records
// start at exactly that index, and then reads the quad or the constant table back. The screen
// pass, the transformed pass and the target fill all write a four-vertex strip in the order
// top-left, bottom-left, top-right, bottom-right. The offset and weight tables are read from the
// parameters that the helpers set on the context.
TEST_F(FilterTest, aScreenPassSamplesTexelCentresInOneTwoPrimitiveStrip) {
    // The source rectangle holds corners, not a size, and a coordinate is (corner + 0.5) / texture
    // size. For the second case u runs from 64.5 / 640 to 320.5 / 640.
    struct Case {
        cTrans::Rect mSource;
        s32 mWidth, mHeight;
        f32 mU0, mV0, mU1, mV1;
    } const cases[] = {
        {{0, 0, 640, 320}, 640, 320, 0.5f / 640, 0.5f / 320, 1.0f + 0.5f / 640, 1.0f + 0.5f / 320},
        {{64, 32, 320, 160}, 640, 320, 64.5f / 640, 32.5f / 320, 320.5f / 640, 160.5f / 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mSource.x0);
        cTrans& trans = start();
        trans.setTechnique(tCvScreenClear, 0);
        const u32 before = trans.getTagNum();
        drawScreenPass(trans, {0, 0, 1280, 720}, c.mSource, c.mWidth, c.mHeight, uFilter::kScreenRaster,
                       uFilter::kBlendOff, 0x80FF4020, 0.25f, 0.5f, 0.75f, 1.0f);
        // One tag more means that the pass recorded its draw and nothing else, so the index held
        // in before is that draw.
        ASSERT_EQ(trans.getTagNum(), before + 1);
        const auto& draw = record<cTrans::DrawRecord>(before);
        // The count sits above the topology's low byte, and on this device it counts primitives: 2
        // for four vertices.
        EXPECT_EQ(draw.mTopologyCount, cTrans::TopologyTriangleStrip | 2u << 8) << "two primitives";
        EXPECT_EQ(draw.mpStream->mpDecl, mpShader->getDecl(4));
        EXPECT_EQ(draw.mpStream->mSource[0].mStride, 32u);
        ScreenQuad quad;
        readQuad(draw, quad);
        // The rows follow the strip order. Position y points up while v and t grow downwards, so
        // the top corners, y = 1, take the smaller v and t.
        const f32 expected[4][6] = {{-1, 1, c.mU0, c.mV0, 0.25f, 0.5f},
                                    {-1, -1, c.mU0, c.mV1, 0.25f, 1.0f},
                                    {1, 1, c.mU1, c.mV0, 0.75f, 0.5f},
                                    {1, -1, c.mU1, c.mV1, 0.75f, 1.0f}};
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_EQ(quad[i].mX, expected[i][0]) << i;
            EXPECT_EQ(quad[i].mY, expected[i][1]) << i;
            EXPECT_FLOAT_EQ(quad[i].mU, expected[i][2]) << i;
            EXPECT_FLOAT_EQ(quad[i].mV, expected[i][3]) << i;
            EXPECT_EQ(quad[i].mS, expected[i][4]) << i;
            EXPECT_EQ(quad[i].mT, expected[i][5]) << i;
            // The colour goes into the vertex as passed in, with no channels swapped.
            EXPECT_EQ(quad[i].mColour, 0x80FF4020u) << "the device's colour word is 0xAARRGGBB";
        }
    }
}

TEST_F(FilterTest, aTransformedPassMovesThePixelCentredCorners) {
    cTrans& trans = start();
    trans.setTechnique(tCvScreenClear, 0);
    ZeMatrix m = ZeMatrix::identity();
    // With row vectors these entries give u' = 2u + v and v' = v + 0.25. Mixing v into u would
    // expose a transposed matrix, which a plain scale would not.
    m.m[0][0] = 2.0f;   // u doubled
    m.m[1][0] = 1.0f;   // plus v
    m.m[3][1] = 0.25f;  // v shifted
    const u32 before = trans.getTagNum();
    drawScreenPassTransformed(trans, {0, 0, 1280, 720}, {0, 0, 256, 128}, 512, 256, 0xFF00FF00, m,
                              0x02210625);
    ASSERT_EQ(trans.getTagNum(), before + 1);
    const auto& draw = record<cTrans::DrawRecord>(before);
    EXPECT_EQ(draw.mTopologyCount, cTrans::TopologyTriangleStrip | 2u << 8);
    // The call names no raster state, so the pass has to supply the screen default itself, while
    // the blend word must arrive unchanged.
    EXPECT_EQ(draw.mDrawState, uFilter::kScreenRaster);
    EXPECT_EQ(draw.mBlend, 0x02210625u);
    ScreenQuad quad;
    readQuad(draw, quad);
    // Half a pixel of the 1280 x 720 viewport: 256 / 1280 and 128 / 720 of it in texels.
    const f32 du = 0.5f * 256 / 1280, dv = 0.5f * 128 / 720;
    // Both edges are shifted by the same amount, so the sampled width stays 256 texels: u runs
    // from 0.1 / 512 to 256.1 / 512 before the matrix is applied.
    const f32 l = du / 512, r = (256 + du) / 512, t = dv / 256, b = (128 + dv) / 256;
    const f32 corner[4][2] = {{l, t}, {l, b}, {r, t}, {r, b}};
    const f32 st[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quad[i].mU, 2.0f * corner[i][0] + corner[i][1]) << i;
        EXPECT_FLOAT_EQ(quad[i].mV, corner[i][1] + 0.25f) << i;
        // The second coordinates stay the plain unit square; neither the matrix nor the half pixel
        // touches them.
        EXPECT_EQ(quad[i].mS, st[i][0]) << i;
        EXPECT_EQ(quad[i].mT, st[i][1]) << i;
        EXPECT_EQ(quad[i].mColour, 0xFF00FF00u) << i;
    }
}

TEST_F(FilterTest, theFourByFourGridRunsFromTheTexelToThreeTexelsOn) {
    cTrans& trans = start();
    setSampleOffsets4x4(trans, 64, 32);
    const std::vector<ZeVector4> grid = table(trans, gCvSampleOffsets);
    ASSERT_EQ(grid.size(), 16u);
    // Entries are stored row by row with x running fastest. Entry 6 is i = 1, j = 2, so it holds 2
    // / 64 across and 1 / 32 down. The grid starts at offset zero and is not centred on the texel.
    for (u32 i = 0; i < 4; ++i) {
        for (u32 j = 0; j < 4; ++j) {
            EXPECT_FLOAT_EQ(grid[i * 4 + j].x, f32(j) / 64) << i << ", " << j;
            EXPECT_FLOAT_EQ(grid[i * 4 + j].y, f32(i) / 32) << i << ", " << j;
            EXPECT_EQ(grid[i * 4 + j].z, 0.0f);
        }
    }
}

TEST_F(FilterTest, theGaussianTablesSumToOneAtAnyScaleAndKeepTheirAxis) {
    cTrans& trans = start();
    // Scale 0 puts every tap on the same texel and 40 spreads them far apart; the weights must be
    // normalised in both cases.
    for (f32 scale : {0.0f, 0.5f, 2.79f, 40.0f}) {
        setGaussianWeights13(trans, 320, 180, scale);
        const std::vector<ZeVector4> taps = table(trans, gCvSampleWeights);
        ASSERT_EQ(taps.size(), 13u);
        f32 sum = 0.0f;
        // The weight of a tap is in w and its offset in x and y.
        for (const ZeVector4& tap : taps)
            sum += tap.w;
        EXPECT_NEAR(sum, 1.0f, 1e-6f) << scale;
        // The scale stretches the offsets: at 40 the first tap is -80 / 320 = -0.25 across.
        EXPECT_FLOAT_EQ(taps[0].x, -2.0f * scale / 320) << "i = -2 first";
    }
    for (bool vertical : {false, true}) {
        setGaussianWeights15(trans, 64, vertical);
        const std::vector<ZeVector4> taps = table(trans, gCvSampleWeights);
        ASSERT_EQ(taps.size(), 15u);
        for (u32 i = 0; i < 15; ++i)
            EXPECT_EQ(vertical ? taps[i].x : taps[i].y, 0.0f)
                << (vertical ? "vertical " : "horizontal ") << i;
    }
}

TEST_F(FilterTest, aTargetFillDrawsTheClearQuadOverTheWholeTexture) {
    cTrans& trans = scene();
    cTrans::Texture* small = target(64, 16);
    // Odd values are left in the block on purpose: the draw must carry the fill's own raster and
    // blend state, not what the caller had set.
    trans.getBlock().mDrawState = 0x12345678;
    trans.getBlock().mBlend = 0x02220222;
    const u32 before = trans.getTagNum();
    uFilter::fillTarget(trans, small, 0xFFFF0000);
    const std::vector<u32> all = types();
    // Compares just the commands added by the fill. The target has to be bound before the draw
    // that covers it.
    ASSERT_EQ(std::vector<u32>(all.begin() + before, all.end()),
              (std::vector<u32>{cTrans::CommandRenderTarget, cTrans::CommandDraw}));
    const auto& into = record<cTrans::TargetRecord>(before);
    EXPECT_EQ(into.mWidth, 64u);
    EXPECT_EQ(into.mHeight, 16u);
    EXPECT_EQ(into.mDepthFormat, -1) << "no depth";
    const auto& draw = record<cTrans::DrawRecord>(before + 1);
    EXPECT_EQ(draw.mpViewport->mRect[0], (cTrans::Rect{0, 0, 64, 16}));
    EXPECT_EQ(draw.mTopologyCount, cTrans::TopologyTriangleStrip | 2u << 8);
    EXPECT_EQ(draw.mDrawState, 0x07C80440u);
    EXPECT_EQ(draw.mBlend, uFilter::kBlendOff);
    EXPECT_EQ(draw.mpStream->mpDecl, mpShader->getDecl(3));
    EXPECT_EQ(draw.mpStream->mSource[0].mStride, 24u);
    EXPECT_EQ(passOf(draw, tCvScreenClear), 0);
    // Mirrors the 24-byte stride checked above: three floats, one colour word and two floats.
    struct QuadVertex {
        f32 mX, mY, mZ;
        u32 mColour;
        f32 mU, mV;
    } quad[4];
    // The quad lies in the shared vertex bytes at the stream's offset plus the base vertex times
    // the stride. Both parts are needed, since a draw may start at a vertex other than the first.
    std::memcpy(quad, mVertices.data() + draw.mpStream->mSource[0].mOffset + u32(draw.mBaseVertex) * 24,
                sizeof(quad));
    const f32 corner[4][2] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(quad[i].mX, corner[i][0]) << i;
        EXPECT_EQ(quad[i].mY, corner[i][1]) << i;
        EXPECT_EQ(quad[i].mColour, 0xFFFF0000u) << i;
        EXPECT_EQ(quad[i].mU, 0.0f) << i;
    }
}
