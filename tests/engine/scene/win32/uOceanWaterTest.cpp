// The ocean water's records: the wave height, the scene texture's life, the faces by the wave band and the
// stencil filter.
#include "uOceanWater.h"
#include "FilterTestContext.h"
#include "ZeProperty.h"
#include "sCamera.h"
#include "uFreeCamera.h"

#include <cmath>

// Turns a recorded draw into plain lists of numbers, so that a test can compare a whole sequence,
// order included, in one check.
class OceanWaterTest : public FreeEyeFilterTest {
protected:
    // Puts the surface at height 0, so an eye height given to seenFrom() is also the distance from
    // the still water. One move() has already run on return, so a test that needs a known clock
    // value sets mTimer afterwards.
    FilterPtr<uOceanWater> makeOcean() {
        auto ocean = makeFilter<uOceanWater>("uOceanWater");
        ocean->mPos = {0.0f, 0.0f, 0.0f};
        ocean->init();
        ocean->move();
        return ocean;
    }
    // Pass numbers are relative to the ocean's own technique, which is why the unit is needed to
    // read them.
    std::vector<s32> passes(const uOceanWater& ocean, u32 command) const {
        std::vector<s32> out;
        for (u32 item : itemsOf(command))
            out.push_back(passOf(record<cTrans::DrawRecord>(item), ocean.getTechnique()));
        return out;
    }
    std::vector<std::pair<u32, u32>> stencilItems() const {
        std::vector<std::pair<u32, u32>> out;
        for (u32 item : itemsOf(cTrans::CommandStencil))
            out.push_back(
                {record<cTrans::StencilRecord>(item).mField, record<cTrans::StencilRecord>(item).mValue});
        return out;
    }
};

TEST_F(OceanWaterTest, theWaveHeightAndTheClockFollowTheirFormulas) {
    auto ocean = makeOcean();
    EXPECT_EQ(ocean->mIsReady, 1);
    EXPECT_EQ(ocean->mFilterPriority, 16u);
    ASSERT_NE(ocean->getShader(), nullptr);
    ocean->mPos.y = 30.0f;
    ocean->mTimer = 2.0f;
    struct Case {
        f32 mX, mZ;
    } const points[] = {{0.0f, 0.0f}, {500.0f, -250.0f}, {-1200.0f, 3000.0f}};
    for (const Case& c : points) {
        SCOPED_TRACE(c.mX);
        // Two sine waves added to the unit's height. At the origin with the timer at 2 this is
        // sin(2.6) * 25 + sin(1.0) * 50 + 30, about 84.96. The comparison is exact, so reordering
        // the float operations on either side can break it.
        const f32 expected =
            std::sin((c.mZ * 0.7f - c.mX * 0.7f) * 0.1f * 0.02f + 2.0f * 1.3f) * 0.5f * 50.0f +
            std::sin(-c.mX * 0.1f * 0.01f + 2.0f * 0.5f) * 0.5f * 100.0f + 30.0f;
        // The query's own y of 999 must not influence the result; only x and z select the point.
        EXPECT_EQ(ocean->getWaveHeightAt({c.mX, 999.0f, c.mZ}), expected);
    }
    ocean->mWaveAmp = 0.0f;
    EXPECT_EQ(ocean->getWaveHeightAt({123.0f, 0.0f, 456.0f}), 30.0f) << "flat without amplitude";

    // One move adds 0.01 and passes the wrap point. The wrap subtracts kTimerWrap instead of
    // resetting to zero, so the remainder is kept.
    ocean->mTimer = 154.65f;
    ocean->move();
    EXPECT_NEAR(ocean->mTimer, 154.66f - uOceanWater::kTimerWrap, 1e-4f);
    EXPECT_EQ(ocean->mWorldMatrix.m[3][1], 30.0f) << "no tide";
}

TEST_F(OceanWaterTest, theSceneTextureLivesWhileEitherFlagIsOn) {
    auto ocean = makeOcean();
    EXPECT_EQ(ocean->getSceneTexture(), nullptr) << "not made by the constructor";
    ZePropertyList list;
    ocean->registerProperties(list);
    // Written through the property and not the setter, which shows that an edit of the property
    // list also creates the texture.
    list.find("mRefractEnable")->setU8(1);
    ASSERT_NE(ocean->getSceneTexture(), nullptr);
    EXPECT_EQ(ocean->getSceneTexture()->getFormat(), 28u);
    // The address is kept to prove that the texture is the same object later and was not rebuilt.
    // The filter goes on before refraction goes off, so at no point are both flags off.
    cTrans::Texture* const texture = ocean->getSceneTexture();
    ocean->setFilterEnable(true);
    ocean->setRefractEnable(false);
    EXPECT_EQ(ocean->getSceneTexture(), texture) << "kept for the filter";
    ocean->setFilterEnable(false);
    EXPECT_EQ(ocean->getSceneTexture(), nullptr) << "both off";
}

TEST_F(OceanWaterTest, theWaveBandDecidesTheFacesAndTheFilter) {
    auto ocean = makeOcean();
    ocean->setFilterEnable(true);
    // The band is 200 x 0.5 = 100 around the surface, widened by the near distance (16).
    struct Case {
        const char* mWhat;
        f32 mEyeY;
        // Pass 4 is the mask. Pass 0 is drawn when the eye can be above the water and pass 2 when
        // it can be below, so inside the band both appear.
        std::vector<s32> mGrid;
        size_t mStencil;
    } const cases[] = {
        {"above the waves", 200.0f, {4, 0}, 0},
        {"in the band", 50.0f, {4, 0, 2}, 21},
        {"below the waves", -200.0f, {4, 2}, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        // The exact lists below hold only because each seenFrom() starts from an empty recording.
        ocean->draw(&seenFrom(c.mEyeY));
        EXPECT_EQ(passes(*ocean, cTrans::CommandDrawIndexed), c.mGrid) << "the mask, then the faces";
        EXPECT_EQ(stencilItems().size(), c.mStencil);
        // The filter alone is enough to record the refraction scene, even from above the waves
        // where no stencil work follows.
        const std::vector<u32> scenes = itemsOf(cTrans::CommandSubScene);
        ASSERT_EQ(scenes.size(), 2u);
        EXPECT_STREQ(record<cTrans::SubSceneRecord>(scenes[0]).mpName, "WaterRefraction");
    }
    // Refraction replaces each face pass by the next one, 0 by 1 and 2 by 3, and leaves the mask
    // in place.
    ocean->setRefractEnable(true);
    ocean->draw(&seenFrom(50.0f));
    EXPECT_EQ(passes(*ocean, cTrans::CommandDrawIndexed), (std::vector<s32>{4, 1, 3}));
    // With both flags off the mask goes too, and only the two plain faces of the band remain.
    ocean->setFilterEnable(false);
    ocean->setRefractEnable(false);
    ocean->draw(&seenFrom(50.0f));
    EXPECT_TRUE(itemsOf(cTrans::CommandSubScene).empty()) << "no refraction, no filter";
    EXPECT_EQ(passes(*ocean, cTrans::CommandDrawIndexed), (std::vector<s32>{0, 2}));
}

TEST_F(OceanWaterTest, theFilterMarksThenTintsThroughTheStencil) {
    auto ocean = makeOcean();
    ocean->setFilterEnable(true);
    ocean->mFilterStencilBit = 3;
    ocean->draw(&seenFrom(-200.0f));
    using Item = std::pair<u32, u32>;
    // Four groups make up the 21 records: 5 set the mark's state, 4 put it back, 6 set the tint's
    // state and 6 put it back. The first restore skips field 130 because the mark left it at 8,
    // the value that the last group restores.
    const std::vector<Item> expected = {{128, 1}, {129, 255},  {130, 8},    {131, 3}, {132, 8},   {128, 0},
                                        {129, 0}, {131, 1},    {132, 0xFF}, {128, 1}, {129, 255}, {130, 6},
                                        {131, 3}, {134, 8},    {132, 8},    {128, 0}, {129, 0},   {130, 8},
                                        {131, 1}, {134, 0xFF}, {132, 0xFF}};
    EXPECT_EQ(stencilItems(), expected);
    const std::vector<s32> screens = passes(*ocean, cTrans::CommandDraw);
    EXPECT_EQ(screens, (std::vector<s32>{6, 7, 5})) << "the alpha clear, the mark, the tint";
    const std::vector<u32> clears = itemsOf(cTrans::CommandClear);
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_EQ(record<cTrans::ClearRecord>(clears[0]).mFlags, 5u) << "the refraction's colour and depth";
    EXPECT_EQ(record<cTrans::ClearRecord>(clears[1]).mFlags, 2u) << "the stencil";
    // The low 20 bits of the key equal the default mFilterPriority, 16, so the stencil clear sorts
    // with the filter.
    EXPECT_EQ(mTrans.getItems()[clears[1]].mKey & 0xFFFFF, 16u);
    EXPECT_EQ(scalar(ocean->getParam(uOceanWater::ParamFilterHeightOffset)), 10.0f) << "below the waves";
}

TEST_F(OceanWaterTest, theFilterHeightOffsetHasATenUnitDeadBand) {
    auto ocean = makeOcean();
    // Without waves the surface lies at exactly 0, so the eye height alone decides the offset.
    ocean->mWaveAmp = 0.0f;
    ZeMatrix view;
    // The offset's sign is opposite to the eye's side: 30 above gives -10, 30 below gives 10, and
    // 9.5 on either side stays at 0.
    struct Case {
        f32 mEyeY, mOffset;
    } const cases[] = {{9.5f, 0.0f}, {-9.5f, 0.0f}, {30.0f, -10.0f}, {-30.0f, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mEyeY);
        view.setLookAt({0.0f, c.mEyeY, 0.0f}, {100.0f, c.mEyeY, 0.0f}, {0.0f, 1.0f, 0.0f});
        EXPECT_EQ(ocean->filterHeightOffset(view, 16.0f, false), c.mOffset);
    }
    // The view still holds the last case, an eye at -30.
    EXPECT_EQ(ocean->filterHeightOffset(view, 16.0f, true), 10.0f);
}
