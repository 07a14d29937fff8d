#include "EffectCellFixture.h"
#include "EffectPrimAdd.h"
#include "EffectQuad.h"
#include "EffectResourceFixture.h"
#include "RenderFrameTest.h"
#include "SetDataBuilder.h"
#include "cEffectDraw.h"
#include "cTextureWriter.h"
#include "rEffectSetData.h"
#include "rEffectSetDataList.h"
#include "rTexture.h"
#include "sEffect.h"

#include <functional>

using namespace frametest;
using namespace effect_test;

namespace {

template <class T>
void setAt(std::string& bytes, u32 at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

constexpr u32 kBackground = 0xFF404040;

/// A world of one unit per pixel: x and y up from pixel (32, 32) of the target, the camera 10 units before
/// the origin looking down -z; the background cleared grey.
void worldScene(cTrans* trans, s32 context) {
    cTrans::Texture* screen = sRender::spInstance->getScreenTexture();
    cTrans::Block& block = trans->getBlock();
    block.mTargetWidth = s32(screen->getWidth());
    block.mTargetHeight = s32(screen->getHeight());
    const f32 w = f32(screen->getWidth()), h = f32(screen->getHeight());
    ZeMatrix view = ZeMatrix::identity(), proj = ZeMatrix::identity();
    view.m[3][2] = -10.0f;
    proj.m[0][0] = 2.0f / w;
    proj.m[1][1] = 2.0f / h;
    proj.m[2][2] = -0.001f;
    proj.m[3][0] = 64.0f / w - 1.0f;
    proj.m[3][1] = 1.0f - 64.0f / h;
    trans->setCamera(view, proj, {0, 0, s32(screen->getWidth()), s32(screen->getHeight())});
    block.mDepthScale = 1.0f;
    if (context != 0)
        return;
    trans->setKeyPass(0);
    trans->setKeyOrder(0);
    trans->setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
    trans->addClear(nullptr, cTrans::ClearColour, kBackground, 1.0f, 0);
}

/// A unit that records through its batch with a routine of the test.
class BatchUnit : public cUnit {
public:
    explicit BatchUnit(std::function<void(sPrim::Batch&)> write) : mWrite(std::move(write)) {}
    void draw(cTrans* trans) override { mWrite(*sPrim::spInstance->begin(trans, 10, this)); }
    std::function<void(sPrim::Batch&)> mWrite;
};

bool near2(u32 a, u32 b) {
    for (u32 shift = 0; shift < 24; shift += 8) {
        const s32 d = s32((a >> shift) & 0xFF) - s32((b >> shift) & 0xFF);
        if (d < -2 || d > 2)
            return false;
    }
    return true;
}

class EffectDrawFrame : public Frame {
protected:
    EffectDrawFrame() { mWidth = mHeight = 64; }
    void SetUp() override {
        copyFurTable(mRoot);
        Frame::SetUp();
        mpCamera->mViewports[0].mpScene = &worldScene;
        mpPrim = new sPrim();
        mpEffect = std::make_unique<sEffect>();
        mpDraw = std::make_unique<cEffectDraw>();
        // 16 x 16 texels: four 8 x 8 cells, red, green, blue and white.
        cTextureWriter writer(2, 21, 16, 16, 0, 1);
        std::vector<u32> texels(256);
        for (u32 y = 0; y < 16; ++y) {
            for (u32 x = 0; x < 16; ++x)
                texels[y * 16 + x] = kCells[(y / 8) * 2 + x / 8];
        }
        writer.setLevel(0, 0, texels.data(), u32(texels.size() * 4));
        const std::vector<u8> bytes = writer.bytes();
        write("cells", "tex", std::string(bytes.begin(), bytes.end()));
        mpTexture = static_cast<rTexture*>(
            mpResource->getResource(&rTexture::sClassRecord, "cells", sResource::RequestLoad));
        ASSERT_NE(mpTexture, nullptr);
    }
    void TearDown() override {
        mpRender->waitRender();
        mpUnits.reset();
        for (cResource* r : mHeld)
            mpResource->release(r);
        mpResource->release(mpTexture);
        mpDraw.reset();
        mpEffect.reset();
        delete mpPrim;
        Frame::TearDown();
    }
    void write(const std::string& name, const std::string& ext, const std::string& bytes) {
        effectWriteFile(std::filesystem::path(mRoot), name, ext, bytes);
    }
    /// One frame after the primitive system's frame start; the picture.
    std::vector<u32> draw() {
        mpPrim->resetFrame();
        frame();
        mpPrim->resetFrame();
        return shown();
    }
    u32 at(const std::vector<u32>& picture, s32 x, s32 y) const {
        return picture[u32(y * mpRender->getBackBufferSize().w + x)] | 0xFF000000;
    }
    /// Every pixel inside [x0, x1) x [y0, y1) near `inside`, every other the background.
    void expectRect(const std::vector<u32>& picture, s32 x0, s32 y0, s32 x1, s32 y1, u32 inside) {
        for (s32 y = 0; y < 64; ++y) {
            for (s32 x = 0; x < 64; ++x) {
                const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                const u32 expected = texel(in ? inside : kBackground) | 0xFF000000;
                ASSERT_TRUE(near2(at(picture, x, y), expected))
                    << x << "," << y << ": " << std::hex << at(picture, x, y) << " not " << expected;
            }
        }
    }
    /// Every pixel inside [x0, x1) x [y0, y1) drawn over, every other the background.
    void expectCovered(const std::vector<u32>& picture, s32 x0, s32 y0, s32 x1, s32 y1) {
        for (s32 y = 0; y < 64; ++y) {
            for (s32 x = 0; x < 64; ++x) {
                const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                ASSERT_NE(near2(at(picture, x, y), texel(kBackground) | 0xFF000000), in) << x << "," << y;
            }
        }
    }
    /// A block of `type` emitting one particle at the origin over a pattern table of the given cells,
    /// texture set "cells", with the blend bytes and colour.
    std::string cellBlock(u8 type, const std::vector<rEffectAnimation::Pattern>& patterns, u8 source,
                          u8 destination, u32 colour) {
        AnimationDesc cells;
        for (const rEffectAnimation::Pattern& p : patterns) {
            std::array<u8, 16> bytes;
            std::memcpy(bytes.data(), &p, 16);
            cells.mPatterns.push_back(bytes);
        }
        cells.mSeqTable = {0};
        cells.mFrames = {31u << 16};
        const std::string table = "cells" + std::to_string(mHeld.size());
        write(table, "efa", buildAnimation(cells));
        BlockDesc d;
        d.mType = type;
        d.mTextureSetNum = 1;
        d.mTextures = {"cells", "", ""};
        d.mNames = {{192, table}};
        std::string block = elementBlock(d);
        setAt<u16>(block, ElementParam::kParticleMax, 4);
        setAt<u16>(block, ElementParam::kBurstRange, 1);
        setAt<u16>(block, ElementParam::kPeriodRange, 1);
        setAt<u16>(block, ElementParam::kRepeatRange, 1);
        setAt<u32>(block, ElementParam::kColorPair, colour);
        setAt<u32>(block, ElementParam::kColorPair + 4, colour);
        block[ElementParam::kPassMask] = 1;
        block[ElementParam::kKeyBytes] = char(source);
        block[ElementParam::kKeyBytes + 1] = char(destination);
        return block;
    }
    /// A unit playing `block`, moved once.
    uEffectEdit* play(const std::string& block) {
        const std::string name = "set" + std::to_string(mHeld.size());
        write(name, "esd", buildSetData(block));
        auto* data = static_cast<rEffectSetData*>(
            mpResource->getResource(&rEffectSetData::sClassRecord, name.c_str(), sResource::RequestLoad));
        EXPECT_NE(data, nullptr);
        mHeld.push_back(data);
        auto* unit = place(new uEffectEdit());
        EXPECT_TRUE(unit->setupSetData(nullptr, 0, nullptr, nullptr, 0, data));
        unit->move();
        return unit;
    }

    /// The unit moved along x to `x` in steps of `step`, one frame each.
    static void walk(uEffectEdit& unit, f32 x, f32 step) {
        for (f32 at = step; at <= x; at += step) {
            unit.setPos({at, 0, 0});
            unit.move();
        }
    }

    static constexpr u32 kCells[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    sPrim* mpPrim = nullptr;
    std::unique_ptr<sEffect> mpEffect;
    std::unique_ptr<cEffectDraw> mpDraw;
    rTexture* mpTexture = nullptr;
    std::vector<cResource*> mHeld;
};

}  // namespace

TEST_F(EffectDrawFrame, screenRectanglesLandWhereRecorded) {
    place(new BatchUnit([](sPrim::Batch& batch) {
        const s32 pivot[2] = {0, 0};
        effectAddRect(batch, 10, 12, pivot, 0, effectTestCell(0, 0, 8, 8), 0xFFFFFFFF, 1.0f, 0x01000000, 0, 0,
                      0);
    }));
    // The batch has no texture: white.
    expectRect(draw(), 10, 12, 18, 20, 0xFFFFFFFF);
}

TEST_F(EffectDrawFrame, anOrientedQuadFacingTheCameraCoversItsCell) {
    // Light mask 0, pivot 0, axis mode 4 (facing -z), 4 x 4 half sizes: 8 x 8 pixels around the origin,
    // drawn opaque (source one, destination zero) with the red cell of the texture.
    std::string block = cellBlock(2, {effectTestCell(0, 0, 8, 8)}, 1, 0, 0xFFFFFFFF);
    setAt<f32>(block, EffectQuad::kUScale, 1.0f / 16.0f);
    setAt<f32>(block, EffectQuad::kVScale, 1.0f / 16.0f);
    setAt<f32>(block, 184, 1.0f);  // value
    setAt<f32>(block, 288, 4.0f);  // width
    setAt<f32>(block, 296, 4.0f);  // height
    block[EffectQuad::kPivot] = 0;
    block[EffectQuad::kAxisMode] = 4;
    for (u32 i = 0; i < 4; ++i)
        setAt<f32>(block, EffectQuad::kCornerScale + 4 * i, 1.0f);
    ASSERT_NE(play(block)->getElement(0)->mpActiveTop, nullptr);
    expectRect(draw(), 28, 28, 36, 36, kCells[0]);
}

TEST_F(EffectDrawFrame, spritesCoverTheirCellTimesColourAndIntensity) {
    struct Case {
        const char* mWhat;
        rEffectAnimation::Pattern mCell;
        s16 mAngle;
        s32 mX0, mY0, mX1, mY1;
    } cases[] = {
        {"an 8 x 8 cell", effectTestCell(0, 0, 8, 8), 0, 28, 28, 36, 36},
        {"an 8 x 16 cell", effectTestCell(0, 0, 8, 16), 0, 28, 24, 36, 40},
        {"a quarter turn swaps it", effectTestCell(0, 0, 8, 16), 1024, 24, 28, 40, 36},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mWhat);
        // One unit manager at a time: the old one clears the global pointer when it goes.
        mpUnits.reset();
        mpUnits = std::make_unique<sUnit>();
        std::string block = cellBlock(0, {k.mCell}, 1, 0, 0xFFFFFFFF);
        setAt<s16>(block, 0x118, k.mAngle);
        setAt<f32>(block, 0x120, 1.0f);  // scale
        setAt<f32>(block, 0x130, 0.5f);  // intensity
        ASSERT_NE(play(block)->getElement(0)->mpActiveTop, nullptr);
        const std::vector<u32> picture = draw();
        if (k.mCell.mH == 8)
            expectRect(picture, k.mX0, k.mY0, k.mX1, k.mY1, 0xFF800000);  // red x white x 0.5
        else
            expectCovered(picture, k.mX0, k.mY0, k.mX1, k.mY1);
    }
}

TEST_F(EffectDrawFrame, additiveAndAlphaBlendingOverTheBackground) {
    struct Case {
        const char* mWhat;
        u8 mSource, mDestination;
        u32 mExpected;
    } cases[] = {
        // Half-alpha white over grey 0x40: 0.5 x 255 + 0.5 x 64, or 0.5 x 255 + 64.
        {"alpha", 4, 5, 0xFF9F9F9F},
        {"additive", 4, 1, 0xFFBFBFBF},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mWhat);
        // One unit manager at a time: the old one clears the global pointer when it goes.
        mpUnits.reset();
        mpUnits = std::make_unique<sUnit>();
        std::string block = cellBlock(0, {effectTestCell(8, 8, 8, 8)}, k.mSource, k.mDestination, 0x80FFFFFF);
        setAt<f32>(block, 0x120, 1.0f);
        setAt<f32>(block, 0x130, 1.0f);
        ASSERT_NE(play(block)->getElement(0)->mpActiveTop, nullptr);
        expectRect(draw(), 28, 28, 36, 36, k.mExpected);
    }
}

TEST_F(EffectDrawFrame, aRibbonCoversItsBand) {
    place(new BatchUnit([](sPrim::Batch& batch) {
        EffectPrimVertex points[3];
        for (s32 i = 0; i < 3; ++i)
            effectFillPrim(points[i], {f32(8 * (i - 1)), 0, 0}, 0xFFFFFFFF, 0.0f, 0.0f, 2.0f, 0, {}, {});
        effectAddRibbon(batch, points, 3, 0, effectTestCell(0, 0, 4, 4), 0x01000000, 0, -1);
    }));
    // Untextured white, 2 units to each side of the line from x -8 to 8.
    expectRect(draw(), 24, 30, 40, 34, 0xFFFFFFFF);
}

TEST_F(EffectDrawFrame, anEffectListPlaysFromItsFileUntilItsParticleFades) {
    // One sprite whose intensity 1 falls by 0.5 a step: seen after the first frame, gone after the second
    // (its intensity reaches 0).
    std::string block = cellBlock(0, {effectTestCell(0, 0, 8, 8)}, 1, 0, 0xFFFFFFFF);
    setAt<f32>(block, 0x120, 1.0f);
    setAt<f32>(block, 0x130, 1.0f);
    setAt<f32>(block, 0x138, -0.5f);
    ListDesc desc;
    desc.mSets.push_back({block, -1, -1, {}});
    write("played", "esl", buildSetDataList(desc));
    auto* list = static_cast<rEffectSetDataList*>(
        mpResource->getResource(&rEffectSetDataList::sClassRecord, "played", sResource::RequestLoad));
    ASSERT_NE(list, nullptr);
    mHeld.push_back(list);
    const ZeVector3 origin;
    uEffectEdit* unit = mpEffect->createEdit(list, &origin, nullptr, nullptr, 0, 0, -1, -1, -1);
    ASSERT_NE(unit, nullptr);
    place(unit);
    mpUnits->move();
    mpUnits->move3();
    expectCovered(draw(), 28, 28, 36, 36);
    mpUnits->move();
    mpUnits->move3();
    expectRect(draw(), 0, 0, 0, 0, kBackground);
}

TEST_F(EffectDrawFrame, aTrailRibbonDrawsABandFadingFromItsHeadColourToItsTail) {
    // Over the white cell: the previous step's four points 6 apart from x 6 to 24, half-width 4 (pixels
    // 38-56 across, 28-36 down), red at the head to blue at the tail.
    std::string block = cellBlock(1, {effectTestCell(8, 8, 8, 8)}, 1, 0, 0xFFFF0000);
    block[ElementParam::kTrailPointNum] = 4;
    block[0x120] = 1;
    setAt<u32>(block, 0x128, 0xFF0000FF);
    setAt<u32>(block, 0x12C, 0xFF0000FF);
    setAt<f32>(block, 0x130, 4.0f);
    walk(*play(block), 24.0f, 6.0f);
    const std::vector<u32> picture = draw();
    const u32 head = at(picture, 54, 32), tail = at(picture, 40, 32), middle = at(picture, 47, 32);
    EXPECT_GT(head & 0xFF, 0xC0u) << std::hex << head << ": red at the head";
    EXPECT_LT((head >> 16) & 0xFF, 0x40u) << std::hex << head;
    EXPECT_GT((tail >> 16) & 0xFF, 0xC0u) << std::hex << tail << ": blue at the tail";
    EXPECT_LT(tail & 0xFF, 0x40u) << std::hex << tail;
    EXPECT_GT(middle & 0xFF, 0x40u) << std::hex << middle << ": between the two";
    EXPECT_GT((middle >> 16) & 0xFF, 0x40u) << std::hex << middle;
    for (const s32 y : {26, 38})
        EXPECT_TRUE(near2(at(picture, 47, y), texel(kBackground) | 0xFF000000))
            << "outside the band at " << y;
    for (const s32 y : {29, 35})
        EXPECT_FALSE(near2(at(picture, 47, y), texel(kBackground) | 0xFF000000))
            << "inside the band at " << y;
}

TEST_F(EffectDrawFrame, aPlainLineTrailDrawsItsLineOfPixels) {
    std::string block = cellBlock(4, {effectTestCell(8, 8, 8, 8)}, 1, 0, 0xFFFFFFFF);
    block[ElementParam::kTrailPointNum] = 4;
    walk(*play(block), 24.0f, 6.0f);
    const std::vector<u32> picture = draw();
    u32 lit = 0;
    for (s32 x = 40; x < 55; ++x)
        lit += near2(at(picture, x, 31), 0xFFFFFFFF) || near2(at(picture, x, 32), 0xFFFFFFFF) ? 1 : 0;
    EXPECT_GE(lit, 13u) << "the previous step's line along row 32 from x 38 to 56";
    EXPECT_TRUE(near2(at(picture, 47, 36), texel(kBackground) | 0xFF000000));
}
