// 2D effect sprites on the Wine device.
#include "EffectDrawFrameFixture.h"
#include "EffectFileBuilder.h"
#include "ZeMemoryStream.h"
#include "cTransTexture.h"
#include "rEffect2D.h"
#include "sEffectVFR.h"
#include "sMain.h"
#include "sShaderNames.h"
#include "uEffect2D.h"

#include <span>

using namespace effect_test;
using namespace effect_file;

namespace {

/// Shows a render-target texture over the whole screen.
class ShowTargetUnit : public cUnit {
public:
    // Keeps the bare pointer and takes no ownership. The texture must outlive this unit, which
    // holds in these tests because TearDown destroys the units before it releases the effects.
    explicit ShowTargetUnit(rTexture* target) : mpTarget(target) {}
    void draw(cTrans* trans) override {
        sRender& render = *sRender::spInstance;
        cTrans::TextureBase* texture = mpTarget->getTexture();
        // The screen is bound explicitly, since the texture shown here was itself a render target
        // and must not be the one drawn into.
        trans->setRenderTarget(render.getScreenTexture(), nullptr, 0, 0, 0, -1, -1);
        trans->setTechnique(tCvScreenCopy, 0);
        trans->setTexture(CvBaseSampler, texture);
        const f32 source[4] = {0.0f, 0.0f, f32(texture->getWidth()), f32(texture->getHeight())};
        // Source and destination have the same size, so each texel lands on one pixel and the
        // tests can use the map's coordinates for the picture.
        render.drawQuad(*trans, {0, 0, s32(texture->getWidth()), s32(texture->getHeight())}, source,
                        source[2], source[3], 0xFFFFFFFF, -0.5f, -0.5f, kNoDepth);
    }
    rTexture* mpTarget;
};

/// A 160 x 128 screen; "cells" of 16-texel cells with the animation "red16" showing the red one at its
/// nominal 16 x 16 pixels.
class Effect2DFrame : public EffectDrawFrame {
protected:
    // Runs after the base constructor, whose 64 x 64 it replaces, and before SetUp, which reads
    // mCell when it writes the "cells" texture.
    Effect2DFrame() {
        mWidth = 160;
        mHeight = 128;
        mCell = 16;
    }
    void SetUp() override {
        // Has to come first: the files written below go into the root folder and through the
        // resource manager that the base sets up.
        EffectDrawFrame::SetUp();
        mpMain = std::make_unique<sMain>();
        mpMain->setFps(60.0f);
        mpSystem = std::make_unique<sEffectVFR>();
        mpSystem->setTempBuffSize(8192);
        DataBlock cells;
        cells.put<u32>(0, 32);
        cells.put<u16>(4, 1);
        cells.put<u16>(6, 16);
        cells.put<u16>(8, 16);
        // Position, then size: x, y, width and height as four s16 from byte 32 on.
        const s16 red[4] = {0, 0, 16, 16};
        for (u32 i = 0; i < 4; ++i)
            cells.put<s16>(32 + 2 * i, red[i]);
        write("red16", "ean", buildAnim(cells.mBytes, 0));
        // The same block is reused with just the rectangle overwritten; "red16" was already
        // written out, so it is not affected. x = 16 picks the second cell.
        const s16 green[4] = {16, 0, 16, 16};
        for (u32 i = 0; i < 4; ++i)
            cells.put<s16>(32 + 2 * i, green[i]);
        write("green16", "ean", buildAnim(cells.mBytes, 0));
        // Three screen-sized render targets.
        for (const char* name : {"base", "normal", "mask"}) {
            rRenderTargetTexture target;
            ASSERT_TRUE(target.createTarget(1, rTexture::Kind2D, 28, u32(mWidth), u32(mHeight), false));
            ZeMemoryStream saved;
            ASSERT_TRUE(target.save(saved));
            // The length comes from tell(), as the saved data is binary and may contain zero
            // bytes.
            write(name, "rtex", std::string(saved.getBuffer(), saved.getBuffer() + saved.tell()));
        }
    }
    void TearDown() override {
        // Rendering must have finished before the units go, and the units must go before the
        // effects they play. The effect system is dropped after both, and the base then tears down
        // the rest.
        mpRender->waitRender();
        mpUnits.reset();
        for (cResource* r : mEffects)
            mpResource->release(r);
        mpSystem.reset();
        mpMain.reset();
        EffectDrawFrame::TearDown();
    }
    /// A unit showing one opaque sprite of factor 2 with its pivot (8, 8) at (`x`, `y`), wrapped by `flags`
    /// over the whole screen.
    uEffect2D* play(f32 x, f32 y, u16 flags = 0) {
        DataBlock head;
        // No map names are put in the head, so the sprite is drawn to the screen and not into a
        // render target.
        head.put<u8>(384, 1);
        head.put<u16>(386, flags);
        return play(head, entry(x, y, 0, "red16"));
    }
    /// One opaque sprite of factor 2 with its pivot (8, 8) at (`x`, `y`) of texture slot `slot`.
    static E2dEntry entry(f32 x, f32 y, u32 slot, const char* anim) {
        E2dEntry e;
        e.mKind[0] = 0;
        e.emitter<f32>(16, x).emitter<f32>(20, y);
        e.sprite<u32>(4, 1)
            .sprite<u32>(12, 1)
            .sprite<u32>(20, 1)
            .sprite<f32>(48, 2.0f)
            .sprite<s32>(80, 8)
            .sprite<s32>(84, 8)
            .sprite<f32>(40, 1.0f);
        // Texture names are 64 bytes apart: slots 0, 1 and 2 lie at 96, 160 and 224, and the
        // animation's name follows at 288.
        e.mBlock[1].name(96 + 64 * slot, "cells");
        e.mBlock[1].name(288, anim);
        return e;
    }
    uEffect2D* play(const DataBlock& head, const E2dEntry& e) {
        // The number of effects held so far makes the name unique, so several effects in one test
        // do not overwrite each other's file.
        const std::string name = "sprite" + std::to_string(mEffects.size());
        write(name, "e2d", build2D(layout2D(head, {e}), 1, 60.0f));
        cResource* effect =
            mpResource->getResource(&rEffect2D::sClassRecord, name.c_str(), sResource::RequestLoad);
        if (!effect)
            return nullptr;
        // Remembered so that TearDown releases it; the unit is not relied on to do so.
        mEffects.push_back(effect);
        auto* unit = place(new uEffect2D);
        unit->setEffect2D(static_cast<rEffect2D*>(effect));
        // One step after the effect is set, so the sprite exists by the time the first picture is
        // drawn.
        unit->move();
        return unit;
    }
    bool isRed(const std::vector<u32>& picture, s32 x, s32 y) const {
        // at() forces the alpha of the pixel read to 0xFF, so the expected colour needs the same.
        return near2(at(picture, x, y), texel(0xFFFF0000) | 0xFF000000);
    }
    /// Red inside [x0, x1) x [y0, y1) and the background outside, one pixel of each edge left open.
    void expectSquare(const std::vector<u32>& picture, s32 x0, s32 y0, s32 x1, s32 y1) {
        for (s32 y = 0; y < mHeight; ++y) {
            for (s32 x = 0; x < mWidth; ++x) {
                // For a square from 84 to 116, pixels 85 to 114 must be red, and those below 83 or
                // above 116 background. Pixels 83, 84, 115 and 116 are not checked, which leaves
                // room for edge rounding.
                const bool inner = x > x0 && x < x1 - 1 && y > y0 && y < y1 - 1;
                const bool outer = x < x0 - 1 || x > x1 || y < y0 - 1 || y > y1;
                if (inner) {
                    ASSERT_TRUE(isRed(picture, x, y)) << x << "," << y;
                }
                if (outer) {
                    ASSERT_TRUE(near2(at(picture, x, y), texel(kBackground) | 0xFF000000)) << x << "," << y;
                }
            }
        }
    }

    /// The normal map (render target 1) of a unit playing `head` with one height sprite of its second
    /// texture `texture` at (100, 80), drawn into `picture`.
    void drawNormalMap(const DataBlock& head, const char* texture, std::vector<u32>& picture) {
        // The picture is an output parameter because the ASSERT macros need a function returning
        // void. They leave just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        uEffect2D* unit = play(head, entry(100.0f, 80.0f, 1, texture));
        ASSERT_NE(unit, nullptr);
        ASSERT_TRUE(unit->isSetUp());
        auto* normal = static_cast<rTexture*>(unit->getEffect2D()->getRenderTarget(1));
        ASSERT_NE(normal, nullptr);
        // The map is not visible by itself; this unit copies it to the screen, where draw() can
        // read it.
        place(new ShowTargetUnit(normal));
        picture = draw();
    }
    struct Pixel {
        s32 x, y;
        u32 mColour;
    };
    /// Each pixel's colour (of a texel) in `picture`, opaque.
    void expectPixels(const std::vector<u32>& picture, std::span<const Pixel> pixels) const {
        for (const Pixel& c : pixels)
            EXPECT_TRUE(near2(at(picture, c.x, c.y), texel(c.mColour) | 0xFF000000))
                << c.x << "," << c.y << ": " << std::hex << at(picture, c.x, c.y);
    }

    std::unique_ptr<sMain> mpMain;
    std::unique_ptr<sEffectVFR> mpSystem;
    std::vector<cResource*> mEffects;
};

TEST_F(Effect2DFrame, aSpriteCoversItsScaledCellAroundItsPivot) {
    uEffect2D* unit = play(100.0f, 80.0f);
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->isSetUp());
    // The 16 pixel cell doubled is 32 wide and the pivot doubled is 16, so it starts at 100 - 16 =
    // 84 and 80 - 16 = 64.
    expectSquare(draw(), 84, 64, 116, 96);
}

TEST_F(Effect2DFrame, aWrappedSpriteShowsOnBothSidesOfTheEdge) {
    // The sprite spans x from -19 to 13, and its copy one screen width to the right starts at 141.
    // Hence 0, 11, 142 and 159 are red, while 15 and 139 lie just outside.
    ASSERT_NE(play(-3.0f, 60.0f, 1), nullptr);
    const std::vector<u32> picture = draw();
    for (const s32 x : {0, 11, 142, 159})
        EXPECT_TRUE(isRed(picture, x, 60)) << x;
    for (const s32 x : {15, 60, 139})
        EXPECT_FALSE(isRed(picture, x, 60)) << x;
}

TEST_F(Effect2DFrame, renderTargetModeDrawsTheBaseMapOverItsClearColour) {
    DataBlock head;
    head.name(0, "base");
    // Blue differs from both the red sprite and the grey screen, so a blue pixel proves that the
    // target's own clear is being shown.
    head.put<u32>(396, 0xFF0000FF);
    uEffect2D* unit = play(head, entry(100.0f, 80.0f, 0, "red16"));
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->isSetUp());
    const rEffect2D* effect = unit->getEffect2D();
    ASSERT_EQ(effect->getRenderTargetNum(), 1u);
    auto* base = static_cast<rTexture*>(effect->getRenderTarget(0));
    place(new ShowTargetUnit(base));
    // The square is 84 to 116 by 64 to 96. Two points lie just inside opposite corners and two
    // just beyond the left and right edges.
    const Pixel pixels[] = {{100, 80, 0xFFFF0000}, {86, 66, 0xFFFF0000}, {113, 93, 0xFFFF0000},
                            {10, 10, 0xFF0000FF},  {82, 80, 0xFF0000FF}, {118, 80, 0xFF0000FF},
                            {150, 120, 0xFF0000FF}};
    expectPixels(draw(), pixels);
}

TEST_F(Effect2DFrame, aHeightSpriteBecomesTiltedNormalsAroundItsEdges) {
    // Over the height map's white clear a green (red 0) sprite is a pit 32 px square at (84, 64).
    DataBlock head;
    head.name(0, "base");
    head.name(64, "normal");
    // With this byte set, heights are turned into normals; the next test leaves it out and finds
    // the sprite's colour unchanged.
    head.put<u8>(392, 1);
    std::vector<u32> picture;
    ASSERT_NO_FATAL_FAILURE(drawNormalMap(head, "green16", picture));
    // A flat normal (0, 0, 1) is stored as about 0x80, 0x80, 0xFF. The walls are read on the
    // pixels just outside the pit: at x = 116 the height rises to the right, so the normal leans
    // left and red falls below 0x60, an x under about -0.25.
    const NormalCase cases[] = {
        {"flat inside: z", 100, 80, 2, 0xFC, 0xFF},
        {"flat outside: z", 20, 20, 2, 0xFC, 0xFF},
        {"flat outside: x", 20, 20, 0, 0x7D, 0x83},
        {"the right wall faces left", 116, 80, 0, 0x00, 0x60},
        {"the left wall faces right", 83, 80, 0, 0xA0, 0xFF},
        {"the bottom wall faces up", 100, 96, 1, 0xA0, 0xFF},
        {"the top wall faces down", 100, 63, 1, 0x00, 0x60},
    };
    expectNormals(picture, cases);
}

TEST_F(Effect2DFrame, withoutATemporaryTextureHeightSpritesGoStraightIntoTheNormalMap) {
    DataBlock head;
    head.name(0, "base");
    head.name(64, "normal");
    std::vector<u32> picture;
    ASSERT_NO_FATAL_FAILURE(drawNormalMap(head, "red16", picture));
    // The sprite's red arrives unconverted, and around it the map keeps the flat normal 0x8080FF
    // without any tilt near the edge.
    const Pixel pixels[] = {
        {100, 80, 0xFFFF0000}, {86, 66, 0xFFFF0000}, {20, 20, 0xFF8080FF}, {118, 80, 0xFF8080FF}};
    expectPixels(picture, pixels);
}

TEST_F(Effect2DFrame, theMaskMapTakesTheSpritesOfTheThirdTexture) {
    // Each map draws the sprites of its own texture: the first and second textures are left empty.
    DataBlock head;
    head.name(0, "base");
    head.name(64, "normal");
    head.name(128, "mask");
    head.put<u8>(394, 0xFF);
    uEffect2D* unit = play(head, entry(100.0f, 80.0f, 2, "red16"));
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->isSetUp());
    // Three named maps give three targets, in the order of their names, so the mask is number 2.
    // It is cleared to black, unlike the normal map.
    ASSERT_EQ(unit->getEffect2D()->getRenderTargetNum(), 3u);
    place(new ShowTargetUnit(static_cast<rTexture*>(unit->getEffect2D()->getRenderTarget(2))));
    const Pixel pixels[] = {{100, 80, 0xFFFF0000}, {86, 66, 0xFFFF0000}, {113, 93, 0xFFFF0000},
                            {10, 10, 0xFF000000},  {82, 80, 0xFF000000}, {150, 120, 0xFF000000}};
    expectPixels(draw(), pixels);
}

}  // namespace
