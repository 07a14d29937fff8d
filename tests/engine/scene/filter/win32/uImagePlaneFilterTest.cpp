// The image plane and the cross-fade: passes by texture kind and encoding, the texture matrix, the region,
// the saved frame, and the capture and fade.
#include "uImagePlaneFilter.h"
#include "FilterTestContext.h"
#include "rTexture.h"
#include "sShaderNames.h"
#include "uCrossFadeFilter.h"

#include <cmath>

namespace {

/// A render-target texture resource of the test's.
rRenderTargetTexture* targetTexture(u32 kind, u32 width, u32 height) {
    // The caller owns the texture and ends with release(). The check inside is an EXPECT because
    // googletest's ASSERT macros return without a value and can't be used in a function that
    // returns one.
    auto* texture = new rRenderTargetTexture;
    EXPECT_TRUE(texture->createTarget(1, kind, 28, width, height, false));
    return texture;
}

}  // namespace

// The other program's coordinates; the Direct3D 9 program's texel-centred ones have their own test.
#if ZE_DX10
TEST_F(FilterTest, theImagePlaneDrawsItsTextureOverTheViewportWithItsBlend) {
    auto plane = makeFilter<uImagePlaneFilter>("uImagePlaneFilter");
    cTrans& trans = scene();
    plane->draw(&trans);
    // An assertion, because the fixed record indices below hold only for exactly this list.
    ASSERT_EQ(types(), (std::vector<u32>{cTrans::CommandEvent, cTrans::CommandRenderTarget,
                                         cTrans::CommandDraw, cTrans::CommandEvent}));
    EXPECT_STREQ(record<cTrans::EventRecord>(0).mpName, "ImagePlane");
    EXPECT_EQ(viewsOf(record<cTrans::TargetRecord>(1)), 1u) << "straight into the screen texture at stage 5";
    const auto& draw = record<cTrans::DrawRecord>(2);
    EXPECT_EQ(passOf(draw, tCvFilterImagePlane), 0);
    EXPECT_EQ(draw.mBlend, 0x02210625u);
    EXPECT_EQ(draw.mDrawState, uFilter::kScreenRaster);
    expectVector(vector(gCvTextureColor), {1, 1, 1, 1}, "colour");
    // No texture was given to the plane, so this is its default, the renderer's first system
    // texture.
    const cTrans::TextureBase* white = mpShader->getSysTexture(0)->getTexture();
    EXPECT_EQ(trans.getSlot(LinearSampler0), reinterpret_cast<uintptr_t>(white->getView()));
    ScreenQuad quad;
    readQuad(draw, quad);
    // Corners in strip order: top left, bottom left, top right, bottom right.
    const f32 u[4] = {0, 0, 1, 1}, v[4] = {0, 1, 0, 1};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_NEAR(quad[i].mU, u[i], 1e-6f) << i;
        EXPECT_NEAR(quad[i].mV, v[i], 1e-6f) << i;
    }

    // Below stage 5 the colour is halved and the current target kept.
    plane->mPass = 4;
    plane->draw(&scene());
    ASSERT_EQ(types(), (std::vector<u32>{cTrans::CommandEvent, cTrans::CommandDraw, cTrans::CommandEvent}));
    // Only red, green and blue are halved; alpha stays 1, so the blend keeps its strength.
    expectVector(vector(gCvTextureColor), {0.5f, 0.5f, 0.5f, 1}, "half scale");

    // Without a texture only the markers and the target change remain.
    plane->mPass = 5;
    // Back at stage 5 first, so that the target change shows up even though no draw follows it.
    plane->setTexture(nullptr);
    plane->draw(&scene());
    EXPECT_EQ(types(),
              (std::vector<u32>{cTrans::CommandEvent, cTrans::CommandRenderTarget, cTrans::CommandEvent}));
}
#endif

TEST_F(FilterTest, theTextureMatrixPlacesScalesAndTurnsThePictureAboutItsCentre) {
    // Scaling and turning are about (0.5, 0.5). At twice the size, u = 0 becomes (0 - 0.5) / 2 +
    // 0.5 = 0.25, so the picture grows because less of it is read. A positive shift lowers u for
    // the same reason. The turn is made in texels: on the 8 x 4 texture the corner (0, 0) is (-4,
    // -2) from the centre and turns to (2, -4), which is 2/8 + 0.5 = 0.75 and -4/4 + 0.5 = -0.5.
    struct Case {
        const char* mWhat;
        f32 mScaleX, mScaleY, mAngle, mPosX;
        u32 mWidth, mHeight;
        f32 mUV[4][2];  // corners in strip order
    } const cases[] = {
        {"defaults", 1, 1, 0, 0, 4, 4, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {"twice the size",
         2,
         2,
         0,
         0,
         4,
         4,
         {{0.25f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.25f}, {0.75f, 0.75f}}},
        {"a zero scale collapses", 0, 1, 0, 0, 4, 4, {{0.5f, 0}, {0.5f, 1}, {0.5f, 0}, {0.5f, 1}}},
        {"shifted", 1, 1, 0, 0.25f, 4, 4, {{-0.25f, 0}, {-0.25f, 1}, {0.75f, 0}, {0.75f, 1}}},
        {"turned 90 degrees", 1, 1, 90, 0, 4, 4, {{1, 0}, {0, 0}, {1, 1}, {0, 1}}},
        {"turned on a 2:1 texture",
         1,
         1,
         90,
         0,
         8,
         4,
         {{0.75f, -0.5f}, {0.25f, -0.5f}, {0.75f, 1.5f}, {0.25f, 1.5f}}},
    };
    auto plane = makeFilter<uImagePlaneFilter>("uImagePlaneFilter");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        // One plane serves all the cases, so each sets scale, angle and position anew.
        plane->mScale = {c.mScaleX, c.mScaleY};
        plane->mAngle = c.mAngle;
        plane->mPos = {c.mPosX, 0.0f};
        const ZeMatrix m = plane->getTextureMatrix(c.mWidth, c.mHeight);
        const f32 corner[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        for (u32 i = 0; i < 4; ++i) {
            // The row-vector product, with the translation in row 3, as the transformed screen
            // pass applies it.
            const f32 u = corner[i][0] * m.m[0][0] + corner[i][1] * m.m[1][0] + m.m[3][0];
            const f32 v = corner[i][0] * m.m[0][1] + corner[i][1] * m.m[1][1] + m.m[3][1];
            EXPECT_NEAR(u, c.mUV[i][0], 1e-5f) << i;
            EXPECT_NEAR(v, c.mUV[i][1], 1e-5f) << i;
        }
    }
}

// The pass is twice the encoding, plus 1 for a cube: a cube with encoding 2 takes 2 * 2 + 1 = 5.
TEST_F(FilterTest, theImagePlanesPassFollowsTheTextureKindAndEncoding) {
    rRenderTargetTexture* flat = targetTexture(rTexture::Kind2D, 512, 512);
    rRenderTargetTexture* cube = targetTexture(rTexture::KindCube, 16, 16);
    struct Case {
        rRenderTargetTexture* mTexture;
        u32 mEncode;
        u32 mPass;
    } const cases[] = {{flat, 0, 0}, {cube, 0, 1}, {flat, 1, 2}, {cube, 1, 3}, {flat, 2, 4}, {cube, 2, 5}};
    auto plane = makeFilter<uImagePlaneFilter>("uImagePlaneFilter");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "encoding " << c.mEncode << ", pass " << c.mPass);
        c.mTexture->getTexture()->setEncode(c.mEncode);
        // Set for all the encodings, but checked for encoding 2 alone, whose passes need the
        // scale.
        c.mTexture->getTexture()->setRange({2.0f, 0.5f, 0.25f, 1.0f});
        plane->setTexture(c.mTexture);
        cTrans& trans = scene();
        lookFrom(trans, {1.0f, 2.0f, 3.0f});
        plane->draw(&trans);
        const std::vector<u32> draws = itemsOf(cTrans::CommandDraw);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(passOf(record<cTrans::DrawRecord>(draws[0]), tCvFilterImagePlane), s32(c.mPass));
        if (c.mEncode == 2) {
            expectVector(vector(gCvBaseMapScale), {2.0f, 0.5f, 0.25f, 1.0f}, "the texture's scale");
        }
        const uintptr_t view = reinterpret_cast<uintptr_t>(c.mTexture->getTexture()->getView());
        // A cube goes to its own sampler slot and a flat texture to the first point sampler.
        EXPECT_EQ(trans.getSlot(c.mTexture == cube ? CubeSampler : PointSampler0), view);
        if (c.mTexture == cube) {
            // The shader's matrix is transposed: its rows are the columns of the engine's matrix,
            // so the eye, which is row 3 there, appears in the w components.
            const auto* world = reinterpret_cast<const ZeVector4*>(trans.getSlot(gCvWorld));
            ASSERT_NE(world, nullptr);
            EXPECT_FLOAT_EQ(world[0].w, 1.0f) << "the camera's world matrix: the eye in the last column";
            EXPECT_FLOAT_EQ(world[1].w, 2.0f);
            EXPECT_FLOAT_EQ(world[2].w, 3.0f);
        }
    }
    // A mirrored view turns the cube with the look-at matrix of its own axes, x flipped.
    plane->setTexture(cube);
    cTrans& trans = scene();
    lookFrom(trans, {1.0f, 2.0f, 3.0f});
    // Flag 0x100 marks the view as mirrored.
    trans.getBlock().mFlags |= 0x100;
    plane->draw(&trans);
    const auto* world = reinterpret_cast<const ZeVector4*>(trans.getSlot(gCvWorld));
    ASSERT_NE(world, nullptr);
    const ZeMatrix& viewI = trans.getBlock().mViewI;
    ZeMatrix look;
    // Built from the inverse view's rows: row 3 is the eye, row 2 the viewing direction and row 1
    // the up vector.
    look.setLookAt(viewI.row(3), viewI.row(3) + viewI.row(2), viewI.row(1));
    // Negating the first column flips x after the look-at transform; it has to come before the
    // inverse is taken.
    for (u32 i = 0; i < 4; ++i)
        look.m[i][0] = -look.m[i][0];
    const ZeMatrix expected = inverse(look);
    for (u32 i = 0; i < 3; ++i) {
        for (u32 j = 0; j < 4; ++j)
            EXPECT_NEAR(world[i][j], expected.m[j][i], 1e-5f) << i << " " << j;
    }
    // The plane gives up the cube before the test releases it, so it is never left pointing at a
    // released texture.
    plane->setTexture(nullptr);
    flat->release();
    cube->release();
}

// The viewport's edges are carried over as fractions of the 1280 x 720 screen texture. In the
// second case the top edge is 189 * 480 / 720 = 126 exactly; rounding 189 / 720 first and then
// truncating could land on 125.
TEST_F(FilterTest, theRegionAdjustReadsThePartOfTheTextureUnderTheViewport) {
    struct Case {
        const char* mName;
        u32 mWidth, mHeight;     // of the texture
        cTrans::Rect mViewport;  // on the 1280 x 720 screen texture
        s32 mX0, mY0, mX1, mY1;  // the source rectangle read
    } const cases[] = {
        {"a quarter of a square texture", 512, 512, {0, 0, 640, 360}, 0, 0, 256, 256},
        {"an edge that falls on a whole texel", 640, 480, {0, 189, 640, 360}, 0, 126, 320, 240},
    };
    for (const Case& c : cases) {
        rRenderTargetTexture* texture = targetTexture(rTexture::Kind2D, c.mWidth, c.mHeight);
        auto plane = makeFilter<uImagePlaneFilter>("uImagePlaneFilter");
        plane->setTexture(texture);
        plane->mRegionAdjust = true;
        cTrans& trans = scene();
        trans.getBlock().mViewportRect = c.mViewport;
        plane->draw(&trans);
        ScreenQuad quad;
        readQuad(record<cTrans::DrawRecord>(itemsOf(cTrans::CommandDraw)[0]), quad);
        // The Direct3D 9 program's coordinates are on pixel centres: half a pixel of the viewport on.
        const f32 vw = f32(c.mViewport.x1 - c.mViewport.x0), vh = f32(c.mViewport.y1 - c.mViewport.y0);
        // Half a viewport pixel measured in texels: 256 texels over 640 pixels give 0.5 * 256 /
        // 640 = 0.2.
        const f32 halfU = ZE_DX10 ? 0.0f : 0.5f * f32(c.mX1 - c.mX0) / vw,
                  halfV = ZE_DX10 ? 0.0f : 0.5f * f32(c.mY1 - c.mY0) / vh;
        // Corners 0 and 3 are top left and bottom right, which together fix the whole rectangle.
        EXPECT_FLOAT_EQ(quad[0].mU, (f32(c.mX0) + halfU) / f32(c.mWidth)) << c.mName;
        EXPECT_FLOAT_EQ(quad[0].mV, (f32(c.mY0) + halfV) / f32(c.mHeight)) << c.mName;
        EXPECT_FLOAT_EQ(quad[3].mU, (f32(c.mX1) + halfU) / f32(c.mWidth)) << c.mName;
        EXPECT_FLOAT_EQ(quad[3].mV, (f32(c.mY1) + halfV) / f32(c.mHeight)) << c.mName;
        plane->setTexture(nullptr);
        texture->release();
    }
}

TEST_F(FilterTest, theSavedFrameIsFilledWithThePackedColourAndTheBlend) {
    auto plane = makeFilter<uImagePlaneFilter>("uImagePlaneFilter");
    plane->mRestoreFrame = true;
    // Red is above 1 to show the clamp. The bytes are alpha FF, red FF, green 0.5 * 255 = 127.5
    // cut to 7F, and blue 63.75 cut to 3F.
    plane->mColor = {2.0f, 0.5f, 0.25f, 1.0f};
    plane->mSrcBlend = 2;
    plane->mDstBlend = 2;
    plane->mBlendOp = 1;
    cTrans& trans = scene();
    plane->draw(&trans);
    const std::vector<u32> draws = itemsOf(cTrans::CommandDraw);
    ASSERT_EQ(draws.size(), 1u);
    const auto& draw = record<cTrans::DrawRecord>(draws[0]);
    EXPECT_EQ(passOf(draw, tCvYUY2Copy), 1) << "the renderer's saved frame";
    // Source 2, operation 1 and destination 2 pack to 2 + 0x20 + 0x200 = 0x222, under the alpha
    // part 0x0221.
    EXPECT_EQ(draw.mBlend, 0x02210222u);
    // The slot still points at the parameter's own default, so the filter never set it; the colour
    // travels in the vertices instead.
    EXPECT_EQ(trans.getSlot(gCvTextureColor), mpShader->getParameterDesc(gCvTextureColor).mValue)
        << "no plane colour";
    u32 colour = 0;
    // The colour follows three 4-byte position values, so it starts at byte 12 of the first
    // vertex.
    std::memcpy(&colour,
                mVertices.data() + draw.mpStream->mSource[0].mOffset +
                    u32(draw.mBaseVertex) * draw.mpStream->mSource[0].mStride + 12,
                4);
    EXPECT_EQ(colour, uFilter::vertexColour(0xFFFF7F3F)) << "clamped, times 255, truncated";
}

// mCapture starts out true and picks what draw() does: the first draw in the ordinary scene pass
// copies the screen into the filter's texture and clears the flag, and later draws blend that copy
// over the screen.
TEST_F(FilterTest, theCrossFadeCapturesOnceInTheScenePassThenFadesTheCopyOver) {
    auto fade = makeFilter<uCrossFadeFilter>("uCrossFadeFilter");
    cTrans& other = scene();
    // A draw in another kind of pass must leave the flag set, or the capture would be used up on
    // the wrong picture.
    other.getBlock().setPassKind(cTrans::Block::PassReflection);
    fade->draw(&other);
    EXPECT_EQ(other.getTagNum(), 0u) << "no capture outside the ordinary scene pass";
    EXPECT_TRUE(fade->mCapture);

    cTrans& trans = scene();
    fade->draw(&trans);
    ASSERT_EQ(types(), (std::vector<u32>{cTrans::CommandRenderTarget, cTrans::CommandDraw}));
    EXPECT_FALSE(fade->mCapture);
    // The capture and the screen texture are told apart by the target's width, 1280 for the
    // screen.
    EXPECT_EQ(record<cTrans::TargetRecord>(0).mWidth, fade->mpTexture->getWidth()) << "into the capture";
    const auto& capture = record<cTrans::DrawRecord>(1);
    EXPECT_EQ(passOf(capture, tCvFilterStandard), 0);
    EXPECT_EQ(capture.mBlend, uFilter::kBlendOff);
    expectVector(vector(gCvTextureColor), {1, 1, 1, 1}, "capture colour");
    EXPECT_EQ(trans.getSlot(PointSampler0), reinterpret_cast<uintptr_t>(mpScreen->getView()));

    // The fade value goes into the colour's alpha alone, and the source-alpha blend turns 0.25
    // into a quarter of the copy over three quarters of the screen.
    fade->mBlend = 0.25f;
    fade->draw(&scene());
    ASSERT_EQ(types(), (std::vector<u32>{cTrans::CommandRenderTarget, cTrans::CommandDraw}));
    EXPECT_EQ(record<cTrans::TargetRecord>(0).mWidth, 1280u) << "into the screen texture";
    const auto& over = record<cTrans::DrawRecord>(1);
    EXPECT_EQ(passOf(over, tCvFilterImagePlane), 0);
    EXPECT_EQ(over.mBlend, 0x02210625u);
    expectVector(vector(gCvTextureColor), {1, 1, 1, 0.25f}, "fade colour");
    EXPECT_EQ(mTrans.getSlot(LinearSampler0), reinterpret_cast<uintptr_t>(fade->mpTexture->getView()));
    // Both counts are unsigned, so a sum of 0 means that neither a resolve nor an event was
    // queued.
    EXPECT_EQ(itemsOf(cTrans::CommandResolve).size() + itemsOf(cTrans::CommandEvent).size(), 0u);
}
