// The game effect units drawn on the Wine device.
#include "EffectDirection.h"
#include "EffectDrawFrameFixture.h"
#include "EffectTrailStrip.h"
#include "sVelderCollision.h"
#include "uShellEffect02.h"
#include "uShellEffect09.h"
#include "uShellEffect12.h"
#include "uShellEffect13.h"
#include "uShellEffect15.h"
#include "uVelderEffectBlur.h"
#include "uVelderEffectLaserSight.h"
#include "uVelderEffectMark.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace effect_test;
using namespace effect_file;

namespace {

/// A camera 10 units above the origin looking down -y, one unit per pixel: x to the right, -z up the
/// screen from pixel (32, 32).
void groundScene(cTrans* trans, s32 context) {
    worldScene(trans, context);
    cTrans::Block& block = trans->getBlock();
    ZeMatrix view = ZeMatrix::identity();
    view.m[1][1] = 0.0f;
    view.m[1][2] = 1.0f;
    view.m[2][1] = -1.0f;
    view.m[2][2] = 0.0f;
    view.m[3][2] = -10.0f;
    trans->setCamera(view, block.mProj, block.mViewportRect);
}

}  // namespace

class VelderEffectFrame : public EffectDrawFrame {
protected:
    void TearDown() override {
        EffectDrawFrame::TearDown();
        sApp::spMainWindow = nullptr;  // the game's main object of a later test makes no device of its own
    }
    /// A list of `blocks` under `path` in the test's data folder.
    void writeList(const std::string& path, const std::vector<std::string>& blocks) {
        ListDesc desc;
        for (const std::string& block : blocks)
            desc.mSets.push_back({block, -1, -1, {}});
        const std::filesystem::path file = std::filesystem::path(mRoot) / "nativePC" / (path + ".esl");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << buildSetDataList(desc);
    }
    /// The white cell as every animation of the streak's table, over the cells texture.
    void writeStreak() {
        std::filesystem::create_directories(std::filesystem::path(mRoot) / "nativePC" / "effect" / "hv81");
        write("effect/hv81/hv8100_BM", "tex", cellTexture(mCell));
        AnimationDesc cells;
        std::array<u8, 16> white{};
        const rEffectAnimation::Pattern cell = effectTestCell(8, 8, 8, 8);
        std::memcpy(white.data(), &cell, 16);
        cells.mPatterns = {white};
        cells.mSeqTable = std::vector<u32>(10, 0);
        cells.mFrames = {31u << 16};
        write("effect/hv81/hv8100", "efa", buildAnimation(cells));
    }
    bool isBackground(const std::vector<u32>& picture, s32 x, s32 y) const {
        return near2(at(picture, x, y), texel(kBackground) | 0xFF000000);
    }
    /// The game's collision system, made when none is there; null when one is.
    static std::unique_ptr<sVelderCollision> gameCollision() {
        if (zeCast<sVelderCollision>(static_cast<ZeObject*>(sCollision::spInstance)))
            return nullptr;
        return std::make_unique<sVelderCollision>();
    }
    /// The pixels off the background: each inside [x0, x1] x [y0, y1] ("off `where`" otherwise) and of a
    /// colour `isColour` takes on its red, green and blue ("not `colour`" otherwise).
    template <class IsColour>
    u32 expectLitOnlyIn(const std::vector<u32>& picture, s32 x0, s32 x1, s32 y0, s32 y1, const char* where,
                        IsColour isColour, const char* colour) const {
        u32 lit = 0;
        for (s32 y = 0; y < 64; ++y) {
            for (s32 x = 0; x < 64; ++x) {
                if (isBackground(picture, x, y))
                    continue;
                ++lit;
                EXPECT_TRUE(y >= y0 && y <= y1 && x >= x0 && x <= x1) << x << "," << y << ": off " << where;
                const u32 p = at(picture, x, y);
                const s32 r = s32((p >> 16) & 0xFF), g = s32((p >> 8) & 0xFF), b = s32(p & 0xFF);
                EXPECT_TRUE(isColour(r, g, b))
                    << x << "," << y << ": " << std::hex << p << " is not " << colour;
            }
        }
        return lit;
    }
    /// The oriented quad of the red cell, 2 x 2 units, drawn opaque.
    std::string redQuadBlock() {
        std::string block = cellBlock(2, {effectTestCell(0, 0, 8, 8)}, 1, 0, 0xFFFFFFFF);
        putValue<f32>(block, EffectQuad::kUScale, 1.0f / 16.0f);
        putValue<f32>(block, EffectQuad::kVScale, 1.0f / 16.0f);
        putValue<f32>(block, 184, 1.0f);
        putValue<f32>(block, 288, 1.0f);
        putValue<f32>(block, 296, 1.0f);
        return block;
    }
    /// The red of a blade swept from x -8 to 8 over y -8 to 8, and the background around it ("outside
    /// `what`" otherwise).
    void expectSweptSquare(const std::vector<u32>& picture, const char* what) const {
        for (const auto& [x, y] : {std::pair{32, 32}, {26, 26}, {38, 38}, {26, 38}})
            EXPECT_TRUE(near2(at(picture, x, y), texel(kCells[0]) | 0xFF000000))
                << x << "," << y << ": " << std::hex << at(picture, x, y);
        for (const auto& [x, y] : {std::pair{16, 32}, {48, 32}, {32, 16}, {32, 48}})
            EXPECT_TRUE(isBackground(picture, x, y)) << x << "," << y << ": outside " << what;
    }
};

TEST_F(VelderEffectFrame, aLaserSightDrawsAWhiteLineBetweenItsEndsAndNothingBeyond) {
    // A looping element of no draw pass keeps the unit alive.
    BlockDesc quiet;
    quiet.mType = 4;
    quiet.mBytes = {
        {ElementParam::kParticleMax, 8}, {ElementParam::kBurstRange, 1}, {ElementParam::kPeriodRange, 1}};
    writeList(uVelderEffectLaserSight::kSetPath, {elementBlock(quiet)});
    auto* sight = place(new uVelderEffectLaserSight(nullptr, 0));
    ASSERT_TRUE(sight->isReady());
    sight->setPos({-10.0f, 0.0f, 0.0f});
    sight->mEndPos = {10.0f, 0.0f, 0.0f};
    sight->mHitFlag = true;           // no fading end
    sight->mLaserColor = 0xFFFFFFFF;  // the default's alpha 0 adds nothing
    sight->move();
    const std::vector<u32> picture = draw();
    // The beam lies on the edge between rows 31 and 32.
    const s32 row = near2(at(picture, 32, 31), 0xFFFFFFFF) ? 31 : 32;
    u32 lit = 0;
    for (s32 x = 24; x <= 40; ++x)
        lit += near2(at(picture, x, row), 0xFFFFFFFF);
    EXPECT_GE(lit, 15u) << "white along the beam";
    for (s32 x : {0, 8, 16, 46, 52, 63})
        EXPECT_TRUE(isBackground(picture, x, row)) << x << ": beyond the ends";
    for (s32 y : {20, 28, 36, 44})
        EXPECT_TRUE(isBackground(picture, 32, y)) << y << ": off the line";
    EXPECT_EQ(sight->getState(), u32(cUnit::StateAlive));
}

TEST_F(VelderEffectFrame, aMarkOnAFlatFloorShowsItsTextureAndFadesOutOverItsVanishSteps) {
    mpCamera->mViewports[0].mpScene = &groundScene;
    // The red cell, opaque by its alpha (source alpha, destination one minus source alpha), 8 x 8 pixels.
    std::string block =
        cellBlock(2, {effectTestCell(0, 0, 8, 8)}, 4, 5, 0xFFFFFFFF, sizeof(uVelderEffectMark::Timing));
    block[uVelderEffectMark::kSubTypeOffset] = char(uVelderEffectMark::kSubType);
    putValue<f32>(block, EffectQuad::kUScale, 1.0f / 16.0f);
    putValue<f32>(block, EffectQuad::kVScale, 1.0f / 16.0f);
    putValue<f32>(block, 184, 1.0f);  // size
    putValue<f32>(block, 288, 4.0f);  // half width
    putValue<f32>(block, 296, 4.0f);  // half height
    BlockDesc d;
    d.mType = 2;
    d.mTextureSetNum = 1;
    d.mSizeE = sizeof(uVelderEffectMark::Timing);
    const uVelderEffectMark::Timing timing = {{0, 0}, {1, 0}, {4, 0}, 0, 0, 0};
    putValue(block, blockLayout(d).mE, timing);
    writeList(uVelderEffectMark::kLocalSetPath, {block});
    const ZeVector3 pos;
    auto* mark = place(new uVelderEffectMark(nullptr, 0, &pos, 0, -1));
    mark->init();
    ASSERT_EQ(mark->getState(), u32(cUnit::StateAlive)) << "placed";

    // The quad shows the previous step's colour: full for two frames, then 3/4 and 1/2 of it.
    std::vector<s32> red;
    for (u32 frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        mark->move();
        const std::vector<u32> picture = draw();
        const u32 centre = at(picture, 32, 32);
        EXPECT_TRUE(isBackground(picture, 20, 32) && isBackground(picture, 44, 32)) << "outside the quad";
        if (frame == 0) {
            EXPECT_TRUE(near2(centre, texel(kCells[0]) | 0xFF000000)) << std::hex << centre;
        }
        red.push_back(s32(centre & 0xFF));
    }
    EXPECT_EQ(red[1], red[0]);
    EXPECT_LT(red[2], red[1]) << "fading toward the background";
    EXPECT_LT(red[3], red[2]);
    mark->move();
    mark->move();
    EXPECT_EQ(mark->getState(), u32(cUnit::StateKillRequested)) << "gone after its vanish steps";
}

TEST_F(VelderEffectFrame, aBladeSweptAcrossTheViewLeavesItsRibbonBetweenItsLastPositions) {
    // The edge element: an oriented quad with the red cell, drawn opaque.
    writeList(uVelderEffectBlur::kSetPath, {redQuadBlock()});
    auto* blur = place(new uVelderEffectBlur(nullptr, 0, 0));
    ASSERT_TRUE(blur->isReady());
    blur->move();
    ASSERT_NE(blur->getElement(0)->mpActiveTop, nullptr);
    // The blade stood upright from y -8 to 8 at x -8 a frame ago and at x 8 now.
    const ZeVector4 inner[3] = {{8, -8, 0, 0}, {-8, -8, 0, 0}, {-8, -8, 0, 0}};
    const ZeVector4 outer[3] = {{8, 8, 0, 0}, {-8, 8, 0, 0}, {-8, 8, 0, 0}};
    for (u32 i = 0; i < 3; ++i) {
        blur->mpHistory[i] = inner[i];
        blur->mpHistory[3 + i] = outer[i];
    }
    blur->mFirst = 0;
    blur->mLast = 1;
    blur->mFade = 1.0f;
    blur->mBlurState = uVelderEffectBlur::BlurOn;
    expectSweptSquare(draw(), "the swept span");

    // While it vanishes the ribbon is drawn as it was: the fade only decides whether it is drawn.
    blur->mFade = 0.4f;
    blur->mBlurState = uVelderEffectBlur::BlurVanishing;
    expectSweptSquare(draw(), "the vanishing span");

    // Faded out, the ribbon is gone.
    blur->mFade = 0.0f;
    const std::vector<u32> faded = draw();
    EXPECT_TRUE(isBackground(faded, 32, 32));
}

TEST_F(VelderEffectFrame, aBeamAcrossTheViewDrawsItsColourAlongItsBarAndNothingBeyondIt) {
    writeStreak();
    // The beam's capsule lives in the game's collision system.
    const std::unique_ptr<sVelderCollision> collision = gameCollision();
    auto* beam = place(new uShellEffect02({-20, 0, 0}, {20, 0, 0}, nullptr, nullptr, 6));
    ASSERT_NE(beam->getState(), u32(cUnit::StateKillRequested));
    ASSERT_NE(beam->getAttackNode(), nullptr);
    ASSERT_NE(beam->mpBeamTexture, nullptr);
    ASSERT_NE(beam->mpBeamAnim, nullptr);
    beam->setPos({20, 0, 0});
    beam->mLength = 40.0f;
    const std::vector<u32> picture = draw();
    const u32 lit = expectLitOnlyIn(
        picture, 14, 58, 26, 38, "the bar", [](s32 r, s32 g, s32 b) { return b >= g && g >= r; },
        "the beam's blue");
    EXPECT_GE(lit, 30u) << "three sprites along the bar";
    // One unit a pixel from the middle: sprites at x 20, 5 and -10 of the bar from 20 back to -20.
    for (s32 x : {52, 37, 22})
        EXPECT_FALSE(isBackground(picture, x, 32)) << x;
    mpUnits->removeUnit(beam);  // before the collision system it has nodes in
    delete beam;
}

TEST_F(VelderEffectFrame, aBeamsSpritesCarryTheNoFogFlagOfItsKey) {
    writeStreak();
    const std::unique_ptr<sVelderCollision> collision = gameCollision();
    auto* beam = place(new uShellEffect02({-20, 0, 0}, {20, 0, 0}, nullptr, nullptr, 0));
    ASSERT_NE(beam->mpBeamTexture, nullptr);
    beam->setPos({20, 0, 0});
    beam->mLength = 40.0f;
    // One draw recorded into a context over plain memory.
    std::vector<u8> memory(0x10000, 0);
    cTrans trans;
    trans.setCommandMemory(memory.data(), u32(memory.size()), memory.data(), nullptr, nullptr, 0, 0, nullptr,
                           nullptr, 0, 0);
    trans.resetScene(2, 0);
    trans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, 64, 64});
    mpPrim->resetFrame();
    sPrim::Batch& batch = mpPrim->getBatch(trans.getIndex());
    const u32 before = batch.getCount();
    beam->draw(&trans);
    const u32 noFog = effectPackKey(0, 4, 1, 0, 0, 0x1000) ^ effectPackKey(0, 4, 1, 0, 0, 0);
    ASSERT_NE(noFog, 0u);
    ASSERT_EQ(batch.getCount() - before, beam->getSpriteNum());
    for (u32 i = before; i < batch.getCount(); ++i) {
        const auto* record = static_cast<const sPrim::Record*>(trans.getRecord(batch.getItems()[i]));
        EXPECT_EQ(record->mFlags & noFog, noFog) << i;
    }
    mpPrim->resetFrame();
    mpUnits->removeUnit(beam);  // before the collision system it has nodes in
    delete beam;
}

TEST_F(VelderEffectFrame, aTracerStreakAndABeamShellDrawTheirSpritesAlongTheirLinesInTheirColours) {
    writeStreak();
    const std::unique_ptr<sVelderCollision> collision = gameCollision();
    const struct {
        const char* mpWhat;
        bool mIsBeam;
        s32 mBand;  // rows either side of the line a sprite may reach
        const char* mpColour;
        bool (*mIsColour)(s32 r, s32 g, s32 b);
    } cases[] = {
        {"tracer", false, 3, "the streak's blue", [](s32 r, s32 g, s32 b) { return b > g && g > r; }},
        {"beam", true, 10, "the beam's pink", [](s32 r, s32 g, s32 b) { return r > b && b > g; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        uShellEffect* shell = nullptr;
        if (c.mIsBeam) {
            auto* beam = place(new uShellEffect13({-20, 0, 0}, {20, 0, 0}, nullptr, nullptr, 0));
            beam->setPos({20, 0, 0});
            beam->mBeamLength = 40.0f;
            shell = beam;
        } else {
            auto* tracer = place(new uShellEffect12({-20, 0, 0}, {20, 0, 0}, nullptr, nullptr, 0));
            tracer->setPos({20, 0, 0});
            tracer->mTrailLength = 40.0f;
            ASSERT_NE(tracer->mpTexture, nullptr);
            shell = tracer;
        }
        ASSERT_NE(shell->getState(), u32(cUnit::StateKillRequested));
        const std::vector<u32> picture = draw();
        const u32 lit =
            expectLitOnlyIn(picture, 4, 62, 32 - c.mBand, 32 + c.mBand, "the line", c.mIsColour, c.mpColour);
        EXPECT_GE(lit, 4u);
        // 40 / 3.5 apart from x 20 back: 20, 8.6, -2.9 and -14.3.
        for (s32 x : {52, 41, 29, 18})
            EXPECT_FALSE(isBackground(picture, x, 32)) << x;
        mpUnits->removeUnit(shell);  // before the collision system it has nodes in
        delete shell;
    }
}

TEST_F(VelderEffectFrame, aSwarmMissileFlyingAcrossTheViewLeavesItsRibbonsColourAlongItsPath) {
    writeStreak();
    const std::unique_ptr<sVelderCollision> collision = gameCollision();
    auto* missile =
        place(new uShellEffect09({-20, 0, 0}, {1000, 0, 0}, {1, 0, 0}, nullptr, 0, nullptr, nullptr, 0));
    ASSERT_NE(missile->mpTrailTexture, nullptr);
    // The path it flew, from x 20 (the newest) back to x -16, faded so that the overlapping sprites add
    // up short of white.
    for (u32 i = 0; i < uShellEffect09::kTrailNum; ++i)
        missile->mTrailPoints[i] = ZeVector3(20.0f - 12.0f * f32(i < 3 ? i : 3), 0, 0);
    missile->mPointCount = 4;
    missile->mFade = 0.3f;
    const std::vector<u32> picture = draw();
    expectLitOnlyIn(
        picture, 12, 56, 28, 36, "the path", [](s32 r, s32 g, s32 b) { return b > g && g > r; },
        "the ribbon's blue");
    for (s32 x : {18, 28, 40, 50})
        EXPECT_FALSE(isBackground(picture, x, 32)) << x;
    EXPECT_TRUE(isBackground(picture, 60, 32)) << "nothing ahead of the missile";
    mpUnits->removeUnit(missile);  // before the collision system it has nodes in
    delete missile;
}

TEST_F(VelderEffectFrame, aMechBladesBlurAppearsBetweenItsLastTwoSweeps) {
    // The blade element draws nothing here; the blur element is the oriented quad with the red cell.
    BlockDesc bladeDesc;
    bladeDesc.mType = 4;
    writeList("effect\\sl_RG\\rg0720", {oneParticleBlock(bladeDesc, 0xFFFFFFFF), redQuadBlock()});
    const std::unique_ptr<sVelderCollision> collision = gameCollision();
    auto* blade = place(new uShellEffect15(nullptr, 0, 0));
    ASSERT_NE(blade->getState(), u32(cUnit::StateKillRequested));
    blade->move();
    ASSERT_NE(blade->getElement(1)->mpActiveTop, nullptr);
    // The blade stood upright from y -8 to 8 at x -8 a sweep ago and at x 8 now.
    for (u32 i = 0; i < blade->mSweepNum; ++i) {
        const f32 x = i == 0 ? 8.0f : -8.0f;
        blade->base(i) = ZeVector4(x, -8, 0, 0);
        blade->tip(i) = ZeVector4(x, 8, 0, 0);
    }
    blade->mSweepStart = 0;
    blade->mSweepEnd = 1;
    blade->blurAppear();
    blade->mBlurAlpha = blade->mBladeAlpha = 1.0f;
    expectSweptSquare(draw(), "the last sweep");

    // Without the blade shown, no blur.
    blade->mBladeAlpha = 0.0f;
    EXPECT_TRUE(isBackground(draw(), 32, 32));
    mpUnits->removeUnit(blade);  // before the collision system it has nodes in
    delete blade;
}

namespace {

/// Places a blade strip's two points at `from` and `to` in both slots of its particle.
void setStrip(const uEffectEdit::Element& strip, const ZeVector3& from, const ZeVector3& to) {
    uEffectEdit::Particle& particle = *strip.mpActiveTop;
    for (u32 slot = 0; slot < 2; ++slot) {
        ZeVector3* points = effectTrailSlotPoints(strip, particle, slot);
        points[0] = from - particle.mPos[slot];
        points[1] = to - particle.mPos[slot];
    }
}

}  // namespace

class VelderEffectBladeFrame : public VelderEffectFrame {
protected:
    /// A blade whose first element is a two-point ribbon strip over the red cell, half-width 4, blended by
    /// its alpha; the blur second.
    uShellEffect15* bladeWithStrip() {
        std::string strip = cellBlock(1, {effectTestCell(0, 0, 8, 8)}, 4, 5, 0xFFFFFFFF);
        strip[ElementParam::kTrailPointNum] = 2;
        putValue<f32>(strip, 0x130, 4.0f);
        BlockDesc blur;
        blur.mType = 4;
        writeList("effect\\sl_RG\\rg0720", {strip, oneParticleBlock(blur, 0xFFFFFFFF)});
        mpCollision = gameCollision();
        auto* blade = place(new uShellEffect15(nullptr, 0, 0));
        EXPECT_NE(blade->getState(), u32(cUnit::StateKillRequested));
        blade->move();
        return blade;
    }
    void TearDown() override {
        VelderEffectFrame::TearDown();  // the units go before the collision system they have nodes in
        mpCollision.reset();
    }
    std::unique_ptr<sVelderCollision> mpCollision;
};

TEST_F(VelderEffectBladeFrame, theLateMoveStretchesTheStripToTheBladesLengthAndSweepsAlongIt) {
    uShellEffect15* blade = bladeWithStrip();
    const uEffectEdit::Element* strip = blade->getElement(0);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->mType, 1);
    ASSERT_NE(strip->mpActiveTop, nullptr) << "the strip's particle";
    for (const f32 length : {500.0f, 800.0f}) {
        SCOPED_TRACE(length);
        blade->setBladeLength(length);
        setStrip(*strip, ZeVector3(10, 20, 30), ZeVector3(10, 120, 30));  // 100 long, up
        ASSERT_TRUE(blade->moveLate());
        for (u32 slot = 0; slot < 2; ++slot) {
            const ZeVector3* points = effectTrailSlotPoints(*strip, *strip->mpActiveTop, slot);
            const ZeVector3 span = points[1] - points[0];
            EXPECT_NEAR(span.x, 0.0f, 1e-3f) << slot;
            EXPECT_NEAR(span.y, length, 1e-2f) << slot << ": the drawn blade has the blade's length";
            EXPECT_NEAR(span.z, 0.0f, 1e-3f) << slot;
        }
        EXPECT_NEAR(blade->base(0).y, 20.0f, 1e-2f);
        EXPECT_NEAR(blade->tip(0).y, 20.0f + length, 1e-2f);
        EXPECT_NEAR(blade->tip(0).x, 10.0f, 1e-3f);
    }
}

TEST_F(VelderEffectBladeFrame, theBladeStripFadesWithTheBladesAlphaAndIsGoneAtZero) {
    uShellEffect15* blade = bladeWithStrip();
    const uEffectEdit::Element* strip = blade->getElement(0);
    ASSERT_NE(strip->mpActiveTop, nullptr);
    ASSERT_TRUE(blade->mIsEffectOn);
    // Across the view from x -16 to 16 on row 32.
    setStrip(*strip, ZeVector3(-16, 0, 0), ZeVector3(16, 0, 0));
    const u32 background = texel(kBackground) | 0xFF000000;
    std::vector<s32> red;
    for (const f32 alpha : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(alpha);
        blade->mBladeAlpha = alpha;
        const std::vector<u32> picture = draw();
        red.push_back(s32(at(picture, 32, 32) & 0xFF));
        for (const auto& [x, y] : {std::pair{32, 20}, {32, 44}, {4, 32}, {60, 32}})
            EXPECT_TRUE(near2(at(picture, x, y), background)) << x << "," << y << ": off the strip";
        if (alpha == 1.0f) {
            for (s32 x : {20, 32, 44})
                EXPECT_TRUE(near2(at(picture, x, 32), texel(kCells[0]) | 0xFF000000))
                    << x << ": " << std::hex << at(picture, x, 32);
        }
        if (alpha == 0.0f) {
            for (s32 x : {20, 32, 44})
                EXPECT_TRUE(near2(at(picture, x, 32), background)) << x << ": faded out";
        }
    }
    const s32 full = red[0], none = red[2];
    EXPECT_GT(red[1], none + (full - none) / 4) << "half faded lies between";
    EXPECT_LT(red[1], full - (full - none) / 4);
    // The strip's colours are the element's again after the draw.
    blade->mBladeAlpha = 1.0f;
    EXPECT_TRUE(near2(at(draw(), 32, 32), texel(kCells[0]) | 0xFF000000));
}
