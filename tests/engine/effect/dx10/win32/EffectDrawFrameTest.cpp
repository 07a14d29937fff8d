// Element draws on the Wine device.
#include "EffectDrawFrameFixture.h"
#include "EffectLensFlare.h"

using namespace effect_test;
using namespace effect_file;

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
    putValue<f32>(block, EffectQuad::kUScale, 1.0f / 16.0f);
    putValue<f32>(block, EffectQuad::kVScale, 1.0f / 16.0f);
    putValue<f32>(block, 184, 1.0f);  // value
    putValue<f32>(block, 288, 4.0f);  // width
    putValue<f32>(block, 296, 4.0f);  // height
    block[EffectQuad::kPivot] = 0;
    block[EffectQuad::kAxisMode] = 4;
    for (u32 i = 0; i < 4; ++i)
        putValue<f32>(block, EffectQuad::kCornerScale + 4 * i, 1.0f);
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
        putValue<s16>(block, 0x118, k.mAngle);
        putValue<f32>(block, 0x120, 1.0f);  // scale
        putValue<f32>(block, 0x130, 0.5f);  // intensity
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
        putValue<f32>(block, 0x120, 1.0f);
        putValue<f32>(block, 0x130, 1.0f);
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
    putValue<f32>(block, 0x120, 1.0f);
    putValue<f32>(block, 0x130, 1.0f);
    putValue<f32>(block, 0x138, -0.5f);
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
    putValue<u32>(block, 0x128, 0xFF0000FF);
    putValue<u32>(block, 0x12C, 0xFF0000FF);
    putValue<f32>(block, 0x130, 4.0f);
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

TEST_F(EffectDrawFrame, aLensFlareDrawsItsCellAtTheMirroredPixel) {
    // The viewport is the screen texture's W x H, world (x, y) at pixel (32 + x, 32 - y): a particle
    // projected to (W - 24, H - 40) mirrors through the viewport centre to (24, 40), where the record at
    // place 1 draws the green 8 x 8 cell.
    cTrans::Texture* screen = sRender::spInstance->getScreenTexture();
    const f32 w = f32(screen->getWidth()), h = f32(screen->getHeight());
    std::string block = cellBlock(7, {effectTestCell(8, 0, 8, 8)}, 1, 0, 0xFFFFFFFF, 32);
    block[EffectLensFlare::kFlareNum] = 1;
    const u32 e = u32(block.size()) - 32;
    putValue<u32>(block, e, 0xFFFFFFFF);
    putValue<f32>(block, e + 8, 1.0f);   // scale
    putValue<f32>(block, e + 12, 1.0f);  // place
    ASSERT_NE(play(block, {w - 56.0f, 72.0f - h, 0})->getElement(0)->mpActiveTop, nullptr);
    expectRect(draw(), 24, 40, 32, 48, kCells[1]);
}
