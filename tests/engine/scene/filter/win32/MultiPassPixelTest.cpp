// The multi-pass filters on the device, each in the filter stage of real frames: the blur, the depth of
// field, the motion blur and the tone map.
#include "FilterFrame.h"
#include "ZeMemoryStream.h"
#include "cTextureWriter.h"
#include "uBlurFilter.h"
#include "uDOFFilter.h"
#include "uMotionBlurFilter.h"

#include <algorithm>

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
        if ((trans->getBlock().mFlags & 0xFF) != uMotionBlurFilter::kVelocityPass) {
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
    model->setTransMode(1 | uMotionBlurFilter::kVelocityPass);
    auto* blur = place(new uMotionBlurFilter);
    for (u32 quality : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(quality);
        mpShader->setMotionBlurQuality(quality);
        blur->move3();
        model->mVelocity = quality == uMotionBlurFilter::QualityDX10;
        step();  // the first frame's previous camera is the initial one
        show();
        const std::vector<s32> row = rowOf(mPicture, 180);
        // The viewport shifts the current projection by one pixel and not the previous one, so a still
        // camera sees half a pixel of motion: one tap of 16 lands on the next column.
        EXPECT_EQ(spread(row, 160, 30, 20), 1) << "the still background";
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
        if (quality == 0)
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
    for (u32 quality : {1u, 2u, 3u, 4u}) {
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
