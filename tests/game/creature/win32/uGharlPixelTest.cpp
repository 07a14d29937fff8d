#include "../TestGharl.h"
#include "win32/OmPixelRig.h"

namespace {

/// The test creature over a one-material model of its own, lit by its light map alone (in no light group),
/// its material tinted by the whole body's life.
class LitGharl : public TestGharl {
    ZE_CLASS(LitGharl, TestGharl)
public:
    LitGharl() {
        setLightMapScaleTable(mTable, 1);
        mTints = {{0, GharlTint::kWholeBody}};
    }
    bool bindResources() override {
        if (!loadModel(kModel))
            return false;
        mLightGroup = 0;  // none of the scene's lights
        return true;
    }

    GhTint mTable[1];
};

ZE_CLASS_DEFINE(LitGharl, TestGharl, Unit)

constexpr u32 kLightMapped = 2 | 1u << 18;  // the pipeline with one light map

s32 gharlPixelBrightness(const pixel_rig::Rgb& c) { return c.r + c.g + c.b; }

class GharlPixelTest : public OmPixelRig {};

TEST_F(GharlPixelTest, theBodyTintShowsRedAtLowLifeAndTheDyingCreatureFadesToBlack) {
    writeColourMap("texture\\grey", {40, 40, 40, 255});  // dark: the tinted light stays in range
    writeFile(TestGharl::kModel, "mod", buildModel(pixel_rig::squares({"texture\\grey"}, {0}, kLightMapped)));
    const ZeVector3 centre(0.0f, 300.0f, 0.0f);
    const pixel_rig::Rgb clear = show(centre);

    auto* creature = new LitGharl;
    creature->setPos(centre);
    creature->mUCharFlag0 |= uCharacter::Flag0NoCull;
    creature->mLifeMax = creature->mLife = 100.0f;
    ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, creature));
    show(centre);
    ASSERT_EQ(creature->getState(), cUnit::StateAlive);
    creature->mRno0 = uCharacter::RoutineUpdate;  // past its set-up, as its think would have it
    const pixel_rig::Rgb healthy = show(centre);
    EXPECT_GT(healthy.g, clear.g + 30) << "grey-white: the albedo of 40 under the light of 3";
    EXPECT_NEAR(healthy.r, healthy.g, 8);
    EXPECT_NEAR(healthy.b, healthy.g, 8);

    creature->mLife = 10.0f;
    const pixel_rig::Rgb hurt = show(centre);
    EXPECT_GT(hurt.r, healthy.r + 50) << "keeps its red, at the factor of 5.7";
    EXPECT_GE(hurt.r, 3 * hurt.g);
    EXPECT_GE(hurt.r, 3 * hurt.b);

    creature->mStatus |= 1u << 2;  // dying
    s32 previous = gharlPixelBrightness(hurt);
    pixel_rig::Rgb last = hurt;
    for (u32 frame = 0; frame < 8; ++frame) {
        last = show(centre);
        EXPECT_LE(gharlPixelBrightness(last), previous) << frame;
        previous = gharlPixelBrightness(last);
    }
    EXPECT_LT(gharlPixelBrightness(last), 15) << "black";
}

}  // namespace
