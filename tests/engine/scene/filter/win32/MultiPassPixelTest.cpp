// The multi-pass filters on the device, each in the filter stage of real frames of either program: the blur,
// the depth of field, the motion blur and the tone map.
#include "FilterFrame.h"
#include "ZeMemoryStream.h"
#include "ZeProperty.h"
#include "cTextureWriter.h"
#include "uBlurFilter.h"
#include "uDOFFilter.h"
#include "uImagePlaneFilter.h"
#include "uMotionBlurFilter.h"
#include "uToneMapFilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

/// The brightness (the largest channel) of each column of row `y`.
std::vector<s32> rowOf(const std::vector<u8>& picture, s32 y) {
    std::vector<s32> out(kWidth);
    for (s32 x = 0; x < kWidth; ++x) {
        const u8* p = &picture[(size_t(y) * kWidth + size_t(x)) * 4];
        out[x] = std::max({p[0], p[1], p[2]});
    }
    return out;
}

/// How many columns within `radius` of `centre` lie from the first to the last brighter than `threshold`.
s32 spread(const std::vector<s32>& row, s32 centre, s32 radius, s32 threshold) {
    s32 first = kWidth, last = -1;
    for (s32 x = std::max(0, centre - radius); x <= std::min(kWidth - 1, centre + radius); ++x) {
        if (row[x] > threshold) {
            first = std::min(first, x);
            last = x;
        }
    }
    return last < first ? 0 : last - first + 1;
}

/// A texture of `width` x `height` whose texels `texel(x, y)` gives (0xAARRGGBB), loaded on the device.
template <class F>
rTexture* makeTexture(u32 width, u32 height, F texel) {
    cTextureWriter writer(2, 21, width, height, 1, 1);
    std::vector<u8> bytes(size_t(width) * height * 4);
    for (u32 y = 0; y < height; ++y) {
        for (u32 x = 0; x < width; ++x) {
            const u32 c = texel(x, y);
            u8* p = &bytes[(size_t(y) * width + x) * 4];
            p[0] = u8(c), p[1] = u8(c >> 8), p[2] = u8(c >> 16), p[3] = u8(c >> 24);
        }
    }
    writer.setLevel(0, 0, bytes.data(), u32(bytes.size()));
    std::vector<u8> file = writer.bytes();
    ZeMemoryStream stream(file.data(), u32(file.size()), ZeMemoryStream::AccessRead);
    auto* texture = new rTexture();
    EXPECT_TRUE(texture->load(stream));
    return texture;
}

/// The motion-blur qualities the program offers; the Direct3D 9 one has no velocity-point path.
#if ZE_DX10
constexpr u32 kMotionQualities[] = {1, 2, 3, 4};
#else
constexpr u32 kMotionQualities[] = {1, 2, 3};
#endif
/// Whether filter quality 2 draws the depth of field: the Direct3D 9 program does not offer it.
constexpr bool kDepthOfFieldAt2 = ZE_DX10;

}  // namespace

class MultiPassFrame : public FilterFrame {
protected:
    /// A one-pixel vertical white line at column `x` over black, at view depth `depth`.
    void line(s32 x, f32 depth = 1000.0f) {
        mpScene->mQuads.push_back({{0, 0, kWidth, kHeight}, 0xFF000000, depth * 1.01f});
        mpScene->mQuads.push_back({{x, 0, x + 1, kHeight}, 0xFFFFFFFF, depth});
    }
    /// A checkerboard of 4-pixel cells, 64 pixels a side, its corner at (x, y), at view depth `depth`.
    void checkerboard(s32 x, s32 y, f32 depth) {
        for (s32 j = 0; j < 16; ++j) {
            for (s32 i = 0; i < 16; ++i)
                mpScene->mQuads.push_back({{x + i * 4, y + j * 4, x + i * 4 + 4, y + j * 4 + 4},
                                           (i + j) % 2 ? 0xFFFFFFFF : 0xFF000000,
                                           depth});
        }
    }
    /// The mean brightness of the white cells' centres less that of the black cells' centres, over 255.
    f32 contrast(s32 x, s32 y) const {
        f32 white = 0.0f, black = 0.0f;
        for (s32 j = 2; j < 14; ++j) {
            for (s32 i = 2; i < 14; ++i) {
                const Rgb c = at(x + i * 4 + 2, y + j * 4 + 2);
                ((i + j) % 2 ? white : black) += f32(c.r + c.g + c.b) / 3.0f;
            }
        }
        return (white - black) / 72.0f / 255.0f;
    }
};

TEST_F(MultiPassFrame, theBlurSpreadsALineAndTheMaskHoldsItsBlackHalf) {
    line(160);
    mpScene->mQuads.push_back({{480, 0, 481, kHeight}, 0xFFFFFFFF, 1000.0f});
    show();
    EXPECT_EQ(spread(rowOf(mPicture, 180), 160, 20, 8), 1) << "one column before the blur";

    auto* blur = place(new uBlurFilter);
    blur->mBlurCount = 2;
    show();
    const std::vector<s32> plain = rowOf(mPicture, 180);
    EXPECT_GE(spread(plain, 160, 20, 8), 4) << "the line over at least 4 columns";

    // A mask black over the left half: the line there keeps its shape through the blur passes.
    rTexture* mask = makeTexture(2, 1, [](u32 x, u32) { return x == 0 ? 0xFF000000u : 0xFFFFFFFFu; });
    blur->setMaskTexture(mask);
    mask->release();
    blur->mType = 2;
    show();
    const std::vector<s32> masked = rowOf(mPicture, 180);
    const s32 unmasked = spread(masked, 480, 20, 8), held = spread(masked, 160, 20, 8);
    EXPECT_GE(unmasked, 4) << "the unmasked half spreads";
    // The masked line goes through the half-size copy only: three half-size texels read back linearly.
    EXPECT_LE(held, 6) << "the masked half keeps the line";
    EXPECT_GE(unmasked, held + 8);
}

namespace {

/// A line of the scene that moves: in the velocity pass it draws either its velocity (20 pixels to the
/// right) into the velocity map or, as a stretching model does, its own smear back over 20 pixels.
class MovingLine : public SceneQuads {
public:
    void draw(cTrans* trans) override {
        if (trans->getBlock().getPassKind() != cTrans::Block::PassVelocity) {
            SceneQuads::draw(trans);
            return;
        }
        const cTrans::Rect r = mQuads[0].mRect;
        const cTrans::Rect smear = mVelocity ? r : cTrans::Rect{r.x0 - 20, r.y0, r.x1, r.y1};
        const u32 colour = mVelocity ? 0xFF948000 : 0xFF606060;  // rg = 0.5 + 20 / 256, 0.5
        const f32 x0 = f32(smear.x0) / f32(kWidth) * 2.0f - 1.0f,
                  x1 = f32(smear.x1) / f32(kWidth) * 2.0f - 1.0f;
        const u32 c = uFilter::vertexColour(colour);
        const uFilter::ScreenVertex strip[4] = {{x0, 1, 0, c, 0, 0, 0, 0},
                                                {x0, -1, 0, c, 0, 1, 0, 1},
                                                {x1, 1, 0, c, 1, 0, 1, 0},
                                                {x1, -1, 0, c, 1, 1, 1, 1}};
        trans->setTechnique(tCvScreenClear, 0);
        trans->getBlock().mDrawState = uFilter::kScreenRaster;
        trans->getBlock().mBlend = uFilter::kBlendOff;
        uFilter::drawStrip(*trans, strip);
    }
    bool mVelocity = false;
};

}  // namespace

TEST_F(MultiPassFrame, aModelsVelocitySmearsItAndLeavesTheStillBackground) {
    line(160, 5000.0f);
    auto* model = place(new MovingLine);
    model->mQuads.push_back({{480, 0, 481, kHeight}, 0xFFFFFFFF, 5000.0f});
    model->setTransMode(cTrans::Block::PassMain | cTrans::Block::PassVelocity);
    auto* blur = place(new uMotionBlurFilter);
    for (u32 quality : kMotionQualities) {
        SCOPED_TRACE(quality);
        mpShader->setMotionBlurQuality(quality);
        blur->move3();
        model->mVelocity = quality == uMotionBlurFilter::QualityDX10;
        step();  // the first frame's previous camera is the initial one
        show();
        const std::vector<s32> row = rowOf(mPicture, 180);
        // The viewport shifts both cameras, this frame's and the previous one, by one pixel: a still camera
        // moves nothing, and no tap of 16 lands on the next column.
        EXPECT_EQ(spread(row, 160, 30, 8), 1) << "the still background";
        EXPECT_GE(spread(row, 470, 30, 8), 8) << "the moving model";
    }
    mpShader->setMotionBlurQuality(uMotionBlurFilter::QualityLow);
    blur->move3();
}

TEST_F(MultiPassFrame, theDepthOfFieldKeepsTheFocusSharpAndBlursTheFar) {
    mpScene->mQuads.push_back({{0, 0, kWidth, kHeight}, 0xFF808080, 50000.0f});
    checkerboard(100, 100, 1000.0f);
    checkerboard(400, 100, 20000.0f);
    show();
    const f32 sharp[2] = {contrast(100, 100), contrast(400, 100)};
    EXPECT_GT(sharp[0], 0.95f);

    auto* dof = place(new uDOFFilter);
    dof->mNear = 500.0f;
    dof->mFar = 4000.0f;
    for (u32 quality : {0u, 1u, 2u}) {
        SCOPED_TRACE(quality);
        mpShader->setFilterQuality(quality);
        dof->move3();
        show();
        const f32 inFocus = contrast(100, 100), distant = contrast(400, 100);
        EXPECT_NEAR(inFocus, sharp[0], sharp[0] * 0.1f) << "the checkerboard at the focus";
        if (quality == 0 || (quality == 2 && !kDepthOfFieldAt2))
            EXPECT_NEAR(distant, sharp[1], 0.01f) << "nothing drawn";
        else
            EXPECT_LT(distant, sharp[1] * 0.5f) << "20 times as far";
    }
    mpShader->setFilterQuality(1);
}

TEST_F(MultiPassFrame, theMotionBlurSmearsWhatTheCameraMovesPast) {
    // A line at 5000 units: a camera moving 5000 / 9 units a frame shifts it by 20 pixels (180 pixels
    // to the unit at unit depth).
    line(320, 5000.0f);
    auto* blur = place(new uMotionBlurFilter);
    for (u32 quality : kMotionQualities) {
        SCOPED_TRACE(quality);
        mpShader->setMotionBlurQuality(quality);
        blur->move3();
        for (bool disabled : {false, true}) {
            blur->mDisableCamera = disabled;
            for (u32 i = 0; i < 2; ++i) {
                mEye.mCameraPos.x += 5000.0f / 9.0f;
                mEye.mTargetPos.x += 5000.0f / 9.0f;
                step();
            }
            read();
            const std::vector<s32> row = rowOf(mPicture, 180);
            if (disabled)
                EXPECT_EQ(spread(row, 320, 30, 8), 1) << "the camera's motion left out";
            else
                EXPECT_GE(spread(row, 320, 30, 8), 8) << "20 pixels of motion";
        }
    }
    mpShader->setMotionBlurQuality(uMotionBlurFilter::QualityLow);
    blur->move3();
}

namespace {

f32 fromHalf(u16 h) {
    const u32 sign = u32(h >> 15) << 31, exponent = (h >> 10) & 0x1F, mantissa = h & 0x3FF;
    u32 bits = 0;
    if (exponent == 0)
        bits = sign;  // zero (the device writes no denormals here)
    else if (exponent == 31)
        bits = sign | 0x7F800000u | mantissa << 13;
    else
        bits = sign | (exponent + 112) << 23 | mantissa << 13;
    f32 value;
    std::memcpy(&value, &bits, 4);
    return value;
}

}  // namespace

/// The tone map over a 16-bit float screen: a grey scene with one bright patch drawn at full range by an
/// image plane at the start of the filter stage.
class ToneMapFrame : public MultiPassFrame {
protected:
    static constexpr s32 kPatchX = 312, kPatchY = 172, kPatch = 16;
    static constexpr f32 kPatchValue = 8.0f;

    s32 hdrLevel() const override { return 3; }
    void SetUp() override {
        MultiPassFrame::SetUp();
        ASSERT_EQ(mpRender->getScreenTexture()->getFormat(), ZE_DX10 ? 10u : 113u) << "a 16-bit float screen";
        // Texels of 6 / 255 and 1, times 8: the background at 0.188, the patch at 8.
        rTexture* picture = makeTexture(u32(kWidth), u32(kHeight), [](u32 x, u32 y) {
            const bool patch = s32(x) >= kPatchX && s32(x) < kPatchX + kPatch && s32(y) >= kPatchY &&
                               s32(y) < kPatchY + kPatch;
            return patch ? 0xFFFFFFFFu : 0xFF060606u;
        });
        mpPlane = place(new uImagePlaneFilter);
        mpPlane->setTexture(picture);
        picture->release();
        mpPlane->mColor = {kPatchValue, kPatchValue, kPatchValue, 1.0f};
        mpPlane->mBlendOp = 0;
        mpPlane->mPriority = 0;
        mpTone = place(new uToneMapFilter);
        mpTone->registerProperties(mProperties);
    }
    /// The red channel of the screen texture at (x, y), as the frame left it.
    f32 screenAt(s32 x, s32 y) {
        const std::vector<u8> bytes =
            readBack(mpRender->getScreenTexture()->getTexture(0), 0, u32(kWidth) * 8, u32(kHeight));
        u16 half = 0;
        std::memcpy(&half, &bytes[(size_t(y) * kWidth + size_t(x)) * 8], 2);
        return fromHalf(half);
    }
    /// The two floats of a 1 x 1 luminance texture.
    std::array<f32, 2> luminance(u32 index) {
        const std::vector<u8> bytes = readBack(mpTone->getLuminance(index)->getTexture(0), 0, 8, 1);
        std::array<f32, 2> out = {};
        std::memcpy(out.data(), bytes.data(), 8);
        return out;
    }
    /// The adapted luminance the last frame run wrote: the index names the other texture, which the frame
    /// recorded since (not yet run) writes.
    std::array<f32, 2> adapted() {
        return luminance(uToneMapFilter::Adapted0 + (mpTone->getAdaptedIndex() ^ 1));
    }

    uImagePlaneFilter* mpPlane = nullptr;
    uToneMapFilter* mpTone = nullptr;
    ZePropertyList mProperties;
};

TEST_F(ToneMapFrame, theAdaptationFollowsTheMeasuredLuminanceAndTheCompositeExposesByIt) {
    mpTone->mFlags &= ~(uToneMapFilter::FlagBloom | uToneMapFilter::FlagGhost | uToneMapFilter::FlagStar);
    const f32 rate = std::min(mpTone->getDeltaTime() * mpTone->mElapsedTime, 1.0f);
    // The background as the device stores its texel, and the log average of the picture.
    const f32 grey = 6.0f / 255.0f * kPatchValue;
    const f32 share = f32(kPatch * kPatch) / f32(kWidth * kHeight);
    const f32 logAverage =
        std::exp((1.0f - share) * std::log(grey + 1e-4f) + share * std::log(kPatchValue + 1e-4f));

    // After each step the frame before it has run: it measured (one step of the cycle) and adapted once.
    step();
    f32 expected = 1.0f;  // the first frame clears the luminance textures to (1, 0)
    for (u32 frame = 0; frame < mpTone->mPerFrame + 2 + 3; ++frame) {
        SCOPED_TRACE(frame);
        step();
        const f32 measured = luminance(uToneMapFilter::Lum1)[0];
        expected += (measured - expected) * rate;
        EXPECT_NEAR(adapted()[0], expected, expected * 0.01f) << "lum + (measured - lum) x rate";
    }
    EXPECT_NEAR(luminance(uToneMapFilter::Lum1)[0], logAverage, logAverage * 0.02f) << "the log average";

    // The composite: x key / adapted, then the curve x (1 + x / max) / (1 + x).
    const f32 x = grey * mpTone->mMiddleGray / adapted()[0];
    const f32 curve = x * (1.0f + x / mpTone->mManualMaxLuminance) / (1.0f + x);
    EXPECT_NEAR(screenAt(50, 50), curve, curve * 0.01f) << "the background";

    mProperties.find("ClearAverage")->callEvent();
    step();
    step();
    const std::array<f32, 2> cleared = adapted();
    EXPECT_EQ(cleared[0], 1.0f) << "reset by the clear";
    EXPECT_EQ(cleared[1], 0.0f);
}

TEST_F(ToneMapFrame, theBloomSpreadsAroundThePatchAndEachSlitPresetStreaksOneWay) {
    const s32 right = kPatchX + kPatch - 1, row = kPatchY + kPatch / 2, column = kPatchX + kPatch / 2;
    mpTone->mFlags &= ~(uToneMapFilter::FlagGhost | uToneMapFilter::FlagStar);
    for (u32 i = 0; i < 8; ++i)
        step();
    const f32 background = screenAt(50, 50);
    EXPECT_GT(screenAt(right + 8, row), background + 0.02f) << "bloom 8 pixels outside the patch";

    // The slits' streaks run as the star's steps say: (sin t, cos t) for the turn t, so the horizontal
    // slits (t = 0) streak along the patch's column and the vertical ones (t = 90 degrees) along its row.
    struct Case {
        s32 mPreset;
        bool mAlongRow;
    } const cases[] = {{11, false}, {10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mPreset);
        mpTone->setGlareType(c.mPreset);
        mProperties.find("GlareTypeDefault")->callEvent();
        mpTone->mFlags &= ~(uToneMapFilter::FlagBloom | uToneMapFilter::FlagGhost);
        for (u32 i = 0; i < 3; ++i)
            step();
        const f32 still = screenAt(50, 50);
        const f32 alongRow = screenAt(right + 40, row), alongColumn = screenAt(column, kPatchY - 40);
        EXPECT_GT(c.mAlongRow ? alongRow : alongColumn, still + 0.02f) << "the streak 40 pixels out";
        EXPECT_NEAR(c.mAlongRow ? alongColumn : alongRow, still, 0.005f) << "nothing across it";
    }
}
