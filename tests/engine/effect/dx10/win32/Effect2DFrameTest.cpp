// 2D effect sprites on the Wine device.
#include "EffectDrawFrameFixture.h"
#include "EffectFileBuilder.h"
#include "rEffect2D.h"
#include "sEffectVFR.h"
#include "sMain.h"
#include "uEffect2D.h"

using namespace effect_test;

namespace {

/// A 160 x 128 screen; "cells" of 16-texel cells with the animation "red16" showing the red one at its
/// nominal 16 x 16 pixels.
class Effect2DFrame : public EffectDrawFrame {
protected:
    Effect2DFrame() {
        mWidth = 160;
        mHeight = 128;
        mCell = 16;
    }
    void SetUp() override {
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
        const s16 red[4] = {0, 0, 16, 16};
        for (u32 i = 0; i < 4; ++i)
            cells.put<s16>(32 + 2 * i, red[i]);
        write("red16", "ean", buildAnim(cells.mBytes, 0));
    }
    void TearDown() override {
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
        E2dEntry e;
        e.mKind[0] = 0;
        e.emitter<f32>(16, x).emitter<f32>(20, y);
        e.sprite<u32>(4, 1).sprite<f32>(48, 2.0f).sprite<s32>(80, 8).sprite<s32>(84, 8).sprite<f32>(40, 1.0f);
        e.mBlock[1].name(96, "cells");
        e.mBlock[1].name(288, "red16");
        DataBlock head;
        head.put<u8>(384, 1);
        head.put<u16>(386, flags);
        const std::string name = "sprite" + std::to_string(mEffects.size());
        write(name, "e2d", build2D(layout2D(head, {e}), 1, 60.0f));
        cResource* effect =
            mpResource->getResource(&rEffect2D::sClassRecord, name.c_str(), sResource::RequestLoad);
        if (!effect)
            return nullptr;
        mEffects.push_back(effect);
        auto* unit = place(new uEffect2D);
        unit->setEffect2D(static_cast<rEffect2D*>(effect));
        unit->move();
        return unit;
    }
    bool isRed(const std::vector<u32>& picture, s32 x, s32 y) const {
        return near2(at(picture, x, y), texel(0xFFFF0000) | 0xFF000000);
    }
    /// Red inside [x0, x1) x [y0, y1) and the background outside, one pixel of each edge left open.
    void expectSquare(const std::vector<u32>& picture, s32 x0, s32 y0, s32 x1, s32 y1) {
        for (s32 y = 0; y < mHeight; ++y) {
            for (s32 x = 0; x < mWidth; ++x) {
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

    std::unique_ptr<sMain> mpMain;
    std::unique_ptr<sEffectVFR> mpSystem;
    std::vector<cResource*> mEffects;
};

}  // namespace

TEST_F(Effect2DFrame, aSpriteCoversItsScaledCellAroundItsPivot) {
    uEffect2D* unit = play(100.0f, 80.0f);
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->isSetUp());
    expectSquare(draw(), 84, 64, 116, 96);
}

TEST_F(Effect2DFrame, aWrappedSpriteShowsOnBothSidesOfTheEdge) {
    ASSERT_NE(play(-3.0f, 60.0f, 1), nullptr);
    const std::vector<u32> picture = draw();
    for (const s32 x : {0, 11, 142, 159})
        EXPECT_TRUE(isRed(picture, x, 60)) << x;
    for (const s32 x : {15, 60, 139})
        EXPECT_FALSE(isRed(picture, x, 60)) << x;
}
