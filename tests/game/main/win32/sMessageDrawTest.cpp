// The message headers before the system's, whose macros rename some of their names.
#include "sMessage.h"

#include "../MessageTestSupport.h"
#include "RenderFrameTest.h"
#include "cTextureWriter.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sPrim.h"

#include <functional>

using namespace frametest;

namespace {

constexpr u32 kBackground = kSceneClear;
constexpr u32 kGlyphFlags = sPrim::FlagNoDepthTest | 4u << 24 | 5u << 28;  // alpha blended

/// A unit that draws with a routine of the test.
class DrawUnit : public cUnit {
public:
    explicit DrawUnit(std::function<void(cTrans*)> draw) : mDraw(std::move(draw)) {}
    void draw(cTrans* trans) override { mDraw(trans); }
    std::function<void(cTrans*)> mDraw;
};

struct Screen {
    s32 w, h;
};

/// The message system drawing on a screen of the size given, with a font of white cells written by the
/// test: message 0 of set 0 is one full glyph of size 118.
class MessageDraw : public Frame, public testing::WithParamInterface<Screen> {
protected:
    // The size is stored in the constructor because SetUp() already needs it for the display mode,
    // the viewport region and the screen rectangle.
    MessageDraw() {
        mWidth = GetParam().w;
        mHeight = GetParam().h;
    }
    void SetUp() override {
        copyFurTable(mRoot);
        Frame::SetUp();
        mpRender->changeDisplayMode(false, mWidth, mHeight, true);
        reset();
        mpCamera->getViewport(0).mRegion = {0, 0, mWidth, mHeight};
        mpCamera->mViewports[0].mpScene = &greyScene;
        // The camera system gives the message system its viewport; the test camera draws.
        mpSystemCamera = new sCamera();
        mpSystemCamera->setScreenRect({0, 0, mWidth, mHeight});
        mpSystemCamera->move();
        // Set after the system camera has been created and moved, so the shared instance ends up
        // as the test's camera.
        cRenderCamera::spInstance = mpCamera.get();
        mpPrim = new sPrim();
        cTextureWriter writer(2, 21, 128, 64, 0, 1);
        // With every texel white, the colour on the screen comes from the style and the
        // background, not from the font. The level takes 128 * 64 * 4 = 32768 bytes.
        const std::vector<u32> white(128 * 64, 0xFFFFFFFF);
        writer.setLevel(0, 0, white.data(), u32(white.size() * 4));
        std::vector<u8> bytes = writer.bytes();
        ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
        mpFont = new rTexture();
        mpFont->setPath("test\\font");
        mpFont->setQuality(2);
        ASSERT_TRUE(mpFont->load(stream));
        mpMessage = new sMessage();
        cMessageWriter set = fontWriter();
        set.beginMessage();
        set.glyph(17, 118);
        ASSERT_TRUE(mpMessage->attachMessageSet(0, messageResource(set.bytes()), mpFont));
        mStyle.mPrimFlags = kGlyphFlags;
        // The routine reads mStyle when the unit is drawn, so draw() can change colour and flags
        // for each frame without placing another unit.
        place(new DrawUnit([this](cTrans* trans) {
            mpMessage->drawMessage(trans, 0, 0, {100, 100, 20, 20}, mStyle);
        }));
    }
    void TearDown() override {
        // A submitted frame may still use the font and the primitives, so the renderer has to
        // finish before they are deleted.
        mpRender->waitRender();
        delete mpMessage;
        delete mpPrim;
        delete mpFont;
        delete mpSystemCamera;
        Frame::TearDown();
    }
    /// The glyph drawn at (100, 100) with cell 20 x 20 (1280 x 720 units); the picture shown.
    std::vector<u32> draw(u32 colour, u32 flags) {
        mStyle.mColour = colour;
        mStyle.mFlags = flags;
        mpPrim->resetFrame();
        frame();
        mpPrim->resetFrame();
        return shown();
    }
    // Rows follow each other without padding, and there is no range check, so callers stay inside
    // the screen. The alpha is forced to 0xFF, which leaves only the colour to compare.
    u32 at(const std::vector<u32>& picture, s32 x, s32 y) const {
        return picture[u32(y * mWidth + x)] | 0xFF000000;
    }
    /// A pixel of the 1280 x 720 layout's place on this screen.
    s32 scaled(s32 v) const { return v * mWidth / 1280; }
    // 20 pixels on the 1280 wide screen and 20 * 1920 / 1280 = 30 on the 1920 wide one. The
    // width's scale serves for y too, because both screens are 16:9.
    s32 cell() const { return scaled(20); }

    sCamera* mpSystemCamera = nullptr;
    sPrim* mpPrim = nullptr;
    rTexture* mpFont = nullptr;
    sMessage* mpMessage = nullptr;
    sMessage::TextStyle mStyle;
};

// Compares the three low bytes and ignores alpha. The bytes are subtracted as signed values, so a
// smaller `a` does not wrap: with tolerance 8, 0xC0 matches 0xC8 but not 0xC9.
bool within(u32 a, u32 b, s32 tolerance) {
    for (u32 shift = 0; shift < 24; shift += 8) {
        const s32 d = s32((a >> shift) & 0xFF) - s32((b >> shift) & 0xFF);
        if (d < -tolerance || d > tolerance)
            return false;
    }
    return true;
}

u32 channel(u32 word, u32 index) { return (word >> (8 * index)) & 0xFF; }

TEST_P(MessageDraw, aGlyphOfSize118CoversExactlyOneCellScaledToTheScreen) {
    const std::vector<u32> picture = draw(0xFF40C080, cMessageSet::FlagNoOutline | cMessageSet::FlagFlat);
    const s32 x0 = scaled(100), y0 = scaled(100), n = cell();
    // Scans two pixels beyond the cell on each side, so a glyph that is too large fails as well as
    // one that is too small. At 1920 x 1080 the cell is 150 to 179 and the scan 148 to 181.
    for (s32 y = y0 - 2; y < y0 + n + 2; ++y) {
        for (s32 x = x0 - 2; x < x0 + n + 2; ++x) {
            const bool inside = x >= x0 && x < x0 + n && y >= y0 && y < y0 + n;
            ASSERT_EQ(at(picture, x, y), texel(inside ? 0xFF40C080 : kBackground)) << x << "," << y;
        }
    }
}

TEST_P(MessageDraw, theOutlineIsDarkAtFullAlphaAndGoneBelow0xC0) {
    const s32 x0 = scaled(100), y0 = scaled(100), n = cell();
    const s32 middle = y0 + n / 2;
    std::vector<u32> picture = draw(0xFFFFFFFF, cMessageSet::FlagFlat);
    for (const auto& [x, y] : {std::pair{x0 - 1, middle}, {x0 + n, middle}, {x0 + n / 2, y0 - 1}})
        EXPECT_EQ(at(picture, x, y), texel(0xFF202020)) << x << "," << y;
    // Four pixels out is background again, which bounds the outline's width on this side.
    EXPECT_EQ(at(picture, x0 - 4, middle), texel(kBackground));
    EXPECT_EQ(at(picture, x0 + n / 2, middle), texel(0xFFFFFFFF)) << "the glyph over its outline";

    picture = draw(0xB0FFFFFF, cMessageSet::FlagFlat);
    EXPECT_EQ(at(picture, x0 - 1, middle), texel(kBackground)) << "no outline";
    EXPECT_EQ(at(picture, x0 + n, middle), texel(kBackground));
    // White at alpha 0xB0 adds about 0xB0 by itself, so the result exceeds 0x80 whatever the grey
    // behind it.
    EXPECT_GT(channel(at(picture, x0 + n / 2, middle), 0), 0x80u) << "the glyph itself still blends in";
}

TEST_P(MessageDraw, theGradientBrightensTheTopAndDarkensTheBottomUnlessFlat) {
    const s32 x = scaled(100) + cell() / 2, top = scaled(100), bottom = scaled(100) + cell() - 1;
    std::vector<u32> picture = draw(0xFF806040, cMessageSet::FlagNoOutline);
    const u32 high = at(picture, x, top), low = at(picture, x, bottom);
    for (u32 c = 0; c < 3; ++c)
        EXPECT_GT(channel(high, c), channel(low, c)) << c;
    // The top is 1.5 times the colour, 0x80 to 0xC0, and the bottom half of it, 0x80 to 0x40. The
    // tolerance is there because pixel centres lie half a row inside the cell: with 20 rows the
    // 0x80 channel is off by 128 / 40, about 3.
    EXPECT_TRUE(within(high, texel(0xFFC09060), 8)) << std::hex << high;
    EXPECT_TRUE(within(low, texel(0xFF403020), 8)) << std::hex << low;

    picture = draw(0xFF806040, cMessageSet::FlagNoOutline | cMessageSet::FlagFlat);
    EXPECT_EQ(at(picture, x, top), texel(0xFF806040));
    EXPECT_EQ(at(picture, x, bottom), texel(0xFF806040));
}

INSTANTIATE_TEST_SUITE_P(Screens, MessageDraw, testing::Values(Screen{1280, 720}, Screen{1920, 1080}),
                         [](const testing::TestParamInfo<Screen>& info) {
                             // Gives names such as 1280x720; a test name may hold only letters,
                             // digits and underscores.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
