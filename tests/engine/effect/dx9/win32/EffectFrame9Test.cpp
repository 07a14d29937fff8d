// Element draws on the Wine device through the Direct3D 9 executor: sprite elements and GPU particles.
#include "EffectCellFixture.h"
#include "EffectFrameData.h"
#include "EffectGpuSprite.h"
#include "EffectLensFlare.h"
#include "EffectResourceFixture.h"
#include "RenderExecuteTest.h"
#include "SetDataBuilder.h"
#include "cEffectDraw.h"
#include "rEffectSetData.h"
#include "rTexture.h"
#include "sEffect.h"
#include "sGpuParticle.h"
#include "sPrim.h"

#include <memory>

using namespace effect_test;
using namespace effect_file;
using namespace exectest;

namespace {

constexpr u32 kBackground = 0xFF404040;
constexpr u32 kCells[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};  // of cellTexture
constexpr u32 kCell = 16;                                                    // texels of a cell
constexpr s32 kSide = 64;                                                    // the target's pixels

/// Effect elements played from set data files in a scratch folder and drawn into a 64 x 64 target over a
/// grey background, with a texture "cells" of four cells and the GPU particle system.
class EffectFrame9 : public Execute {
protected:
    void SetUp() override {
        Execute::SetUp();
        // The package is loaded: the test's own files come from a scratch folder.
        mpResource->setRootDirectory(mRoot.path().string().c_str());
        mpPrim = std::make_unique<sPrim>();
        mpEffect = std::make_unique<sEffect>();
        mpDraw = std::make_unique<cEffectDraw>();
        mpGpu = std::make_unique<sGpuParticle>();
        write("cells", "tex", cellTexture(kCell));
        write("gpucells", "efa", gpuCellAnimation(kCell));
    }
    void TearDown() override {
        mUnits.clear();
        for (cResource* r : mHeld)
            mpResource->release(r);
        mpGpu.reset();
        mpDraw.reset();
        mpEffect.reset();
        mpPrim.reset();
        releaseTargets();
        Execute::TearDown();
    }
    void write(const std::string& name, const std::string& ext, const std::string& bytes) {
        effectWriteFile(mRoot.path(), name, ext, bytes);
    }
    /// The block of `d` emitting one particle of `colour` in its first step, opaque (one, zero).
    static std::string emitting(const BlockDesc& d, u32 colour) {
        std::string block = oneParticleBlock(d, colour);
        block[ElementParam::kKeyBytes] = 1;
        block[ElementParam::kKeyBytes + 1] = 0;
        return block;
    }
    /// A unit at `pos` playing `block`, moved once.
    uEffectEdit* play(const std::string& block, const ZeVector3& pos) {
        rEffectSetData* data = effectHeldSetData(*mpResource, mRoot.path(), mHeld, block);
        uEffectEdit& unit = *mUnits.emplace_back(std::make_unique<uEffectEdit>());
        EXPECT_TRUE(unit.setupSetData(nullptr, 0, nullptr, nullptr, 0, data));
        unit.setPos(pos);
        unit.move();
        return &unit;
    }
    /// A sprite element at `pos` showing `cell` of "cells".
    uEffectEdit* sprite(const ZeVector3& pos, const rEffectAnimation::Pattern& cell) {
        std::array<u8, 16> bytes;
        std::memcpy(bytes.data(), &cell, 16);
        const std::string name = "cells" + std::to_string(mHeld.size());
        write(name, "efa", oneCellAnimation(bytes));
        BlockDesc d;
        d.mType = 0;
        d.mTextureSetNum = 1;
        d.mTextures = {"cells", "", ""};
        d.mNames = {{192, name}};
        std::string block = emitting(d, 0xFFFFFFFF);
        putValue<f32>(block, 0x120, 1.0f);  // scale
        putValue<f32>(block, 0x130, 0.5f);  // intensity
        return play(block, pos);
    }
    /// A GPU sprite element at `pos` showing cell `cell` as a square of `side` pixels.
    uEffectEdit* gpuSprite(const ZeVector3& pos, u8 cell, f32 side) {
        // side = size x cell size x viewport width / 1280
        return play(gpuSpriteBlock(cell, side * 1280.0f / (f32(kCell) * f32(kSide))), pos);
    }

    /// A lens flare element at `pos` whose one record shows the white cell as an 8 x 8 rectangle at `place`
    /// on the line through the viewport centre, alpha-blended, with an edge fade size and a fade distance.
    uEffectEdit* flare(const ZeVector3& pos, f32 place, f32 edge, f32 distance) {
        std::array<u8, 16> cell{};
        const u16 rect[4] = {20, 20, 8, 8};
        const s16 pivot[2] = {-4, -4};
        std::memcpy(cell.data(), rect, 8);
        std::memcpy(cell.data() + 8, pivot, 4);
        const std::string name = "flare" + std::to_string(mHeld.size());
        write(name, "efa", oneCellAnimation(cell));
        BlockDesc d;
        d.mType = 7;
        d.mTextureSetNum = 1;
        d.mTextures = {"cells", "", ""};
        d.mNames = {{192, name}};
        d.mSizeE = sizeof(EffectLensFlare::Record);
        std::string block = emitting(d, 0xFFFFFFFF);
        block[ElementParam::kKeyBytes] = 4;  // source alpha, inverse source alpha
        block[ElementParam::kKeyBytes + 1] = 5;
        block[EffectLensFlare::kFlareNum] = 1;
        putValue<f32>(block, EffectLensFlare::kEdgeFadeSize, edge);
        putValue<f32>(block, EffectLensFlare::kFadeDistance, distance);
        EffectLensFlare::Record record{};
        record.mColor = 0xFFFFFFFF;
        record.mScale = 1.0f;
        record.mPlace = place;
        const size_t at = block.size() - sizeof(record);
        std::memcpy(block.data() + at, &record, sizeof(record));
        return play(block, pos);
    }

    /// One frame of every unit's element 0 drawn into a cleared target seen by a camera 10 units before
    /// the origin looking down -z, `unitsPerPixel` world units to a pixel, x right and y up from the
    /// centre; the picture.
    Picture frame(f32 unitsPerPixel) {
        cTrans& trans = begin();
        cTrans::Texture* texture = target(kSide, kSide);
        trans.setKeyPass(0);
        trans.setKeyOrder(0);
        trans.setRenderTarget(texture, nullptr, 0, 0, 0, -1, -1);
        trans.addClear(nullptr, cTrans::ClearColour, kBackground, 1.0f, 0);
        ZeMatrix view = ZeMatrix::identity(), proj = ZeMatrix::identity();
        view.m[3][2] = -10.0f;
        proj.m[0][0] = proj.m[1][1] = 2.0f / (f32(kSide) * unitsPerPixel);
        proj.m[2][2] = -0.001f;
        trans.setCamera(view, proj, {0, 0, kSide, kSide});
        trans.getBlock().mTargetWidth = kSide;
        trans.getBlock().mTargetHeight = kSide;
        trans.getBlock().mDepthScale = 1.0f;
        mpGpu->beginFrame();
        mpPrim->resetFrame();
        for (const auto& unit : mUnits)
            mpDraw->drawElement(*unit, &trans, *unit->getElement(0), nullptr, false);
        mpPrim->flush(&trans);
        mpGpu->endFrame();
        execute();
        return read(*texture);
    }
    /// Pixels inside the squares near their colours and the background outside them, leaving out the
    /// border pixels of each square.
    static void expectSquares(const Picture& picture, const std::vector<cTrans::Rect>& rects,
                              const std::vector<u32>& colours) {
        ASSERT_EQ(picture.mWidth, u32(kSide));
        for (s32 y = 0; y < kSide; ++y) {
            for (s32 x = 0; x < kSide; ++x) {
                u32 expected = kBackground;
                bool border = false;
                for (size_t i = 0; i < rects.size(); ++i) {
                    const cTrans::Rect& r = rects[i];
                    if (x >= r.x0 - 1 && x <= r.x1 && y >= r.y0 - 1 && y <= r.y1)
                        border = true;
                    if (x > r.x0 && x < r.x1 - 1 && y > r.y0 && y < r.y1 - 1) {
                        expected = colours[i];
                        border = false;
                    }
                }
                if (border)
                    continue;
                ASSERT_TRUE(closeTo(picture.at(u32(x), u32(y)), expected, 2))
                    << x << "," << y << ": " << std::hex << picture.at(u32(x), u32(y)) << " not " << expected;
            }
        }
    }

    ZeTestFolder mRoot;
    std::unique_ptr<sPrim> mpPrim;
    std::unique_ptr<sEffect> mpEffect;
    std::unique_ptr<cEffectDraw> mpDraw;
    std::unique_ptr<sGpuParticle> mpGpu;
    std::vector<cResource*> mHeld;
    std::vector<std::unique_ptr<uEffectEdit>> mUnits;
};

TEST_F(EffectFrame9, spritesCoverTheirCellTimesColourAndIntensity) {
    // An 8 x 8 part of the red cell at (-12, 10), an 8 x 16 part of the green one at (14, -12).
    sprite({-12, 10, 0}, effectTestCell(0, 0, 8, 8));
    sprite({14, -12, 0}, effectTestCell(16, 0, 8, 16));
    expectSquares(frame(1.0f), {{16, 18, 24, 26}, {42, 36, 50, 52}}, {0xFF800000, 0xFF008000});
}

TEST_F(EffectFrame9, gpuParticlesDrawSquaresOfTheirSizesFromTheirCellsAndSoDoesTheEmulation) {
    // 20 world units to a pixel: the emulation's world-sized sprites then match the points' pixel sizes.
    gpuSprite({-12 * 20, 10 * 20, 0}, 1, 16.0f);
    gpuSprite({14 * 20, -12 * 20, 0}, 2, 8.0f);
    for (const bool emulation : {false, true}) {
        SCOPED_TRACE(emulation ? "emulation" : "points");
        mpGpu->setPrimEmulation(emulation);
        expectSquares(frame(20.0f), {{12, 14, 28, 30}, {42, 40, 50, 48}}, {kCells[1], kCells[2]});
        EXPECT_EQ(mpGpu->getParticleCount(), 2u);
    }
}

TEST_F(EffectFrame9, flareRectanglesLieOnTheLineThroughTheCentreWithTheirEdgeAndDistanceFades) {
    // One world unit to a pixel, the eye 10 units before the origin; the viewport is 64 pixels square,
    // so an edge fade size of 40 / 64 fades over 40 pixels.
    struct Case {
        const char* mName;
        ZeVector3 mPos;
        f32 mPlace, mEdge, mDistance;
        s32 mX, mY;   // the rectangle's centre
        u32 mInside;  // its colour: white over grey by the flare's alpha; the background for none
    } cases[] = {
        {"at the particle", {8, 8, 0}, 0.0f, 0.0f, 0.0f, 40, 24, 0xFFFFFFFF},
        {"mirrored through the centre", {8, 8, 0}, 1.0f, 0.0f, 0.0f, 24, 40, 0xFFFFFFFF},
        {"10 pixels out of 40: alpha 191", {-42, 0, 0}, 0.5f, 40.0f / 64.0f, 0.0f, 32, 32, 0xFFCFCFCF},
        {"40 pixels out: none", {-72, 0, 0}, 0.5f, 40.0f / 64.0f, 0.0f, 32, 32, kBackground},
        {"half the fade distance: alpha 127", {0, 0, 0}, 0.0f, 0.0f, 20.0f, 32, 32, 0xFF9F9F9F},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mName);
        mUnits.clear();
        flare(k.mPos, k.mPlace, k.mEdge, k.mDistance);
        expectSquares(frame(1.0f), {{k.mX - 4, k.mY - 4, k.mX + 4, k.mY + 4}}, {k.mInside});
    }
}

TEST_F(EffectFrame9, aGpuParticleListIsWrittenOnceAndDrawnAndCountedInEveryView) {
    uEffectEdit* unit = gpuSprite({0, 0, -5}, 1, 8.0f);
    auto* list = static_cast<sGpuParticle::List*>(unit->getElement(0)->mpGpuEmitter);
    ASSERT_NE(list, nullptr);
    std::vector<u8> memory[2];
    cTrans views[2];
    mpGpu->beginFrame();
    for (u32 i = 0; i < 2; ++i)
        plainView(views[i], memory[i], i);
    mpDraw->drawElement(*unit, &views[0], *unit->getElement(0), nullptr, false);
    EXPECT_EQ(list->mFill.load(), 1);
    list->mpData[0] ^= 0xFF;  // a second write would put the position back
    const u8 marked = list->mpData[0];
    mpDraw->drawElement(*unit, &views[1], *unit->getElement(0), nullptr, false);
    EXPECT_EQ(list->mpData[0], marked) << "the second view writes nothing";
    for (const cTrans& view : views) {
        u32 draws = 0;
        for (u32 i = 0; i < view.getTagNum(); ++i) {
            const auto* header = static_cast<const cTrans::DrawHeader*>(view.getRecord(view.getItems()[i]));
            if (header->mType != cTrans::CommandDrawIndexed)
                continue;
            ++draws;
            const auto& draw = *static_cast<const cTrans::DrawRecord*>(header);
            EXPECT_EQ(draw.mTopologyCount, cTrans::TopologyTriangles | 2u << 8) << "two triangles";
            EXPECT_EQ(draw.mVertexNum, 4u);
        }
        EXPECT_EQ(draws, 1u);
    }
    mpGpu->endFrame();
    EXPECT_EQ(mpGpu->getParticleCount(), 2u) << "counted in both views";
}

TEST_F(EffectFrame9, gpuParticlesDrawAgainAfterAResetForAWindowSizeChange) {
    gpuSprite({-12 * 20, 10 * 20, 0}, 1, 16.0f);
    const std::vector<cTrans::Rect> square = {{12, 14, 28, 30}};
    expectSquares(frame(20.0f), square, {kCells[1]});
    releaseTargets();
    mpRender->changeDisplayMode(false, 1024, 768, false);
    ASSERT_NE(mpRender->getResetRequest(), 0u);
    reset();
    ASSERT_EQ(mpRender->getBackBufferSize().h, 768);
    for (u32 i = 0; i < 3; ++i)
        expectSquares(frame(20.0f), square, {kCells[1]});
}

}  // namespace
