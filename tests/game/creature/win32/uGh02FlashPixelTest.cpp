/*
 * Renders a small two-layer model and compares the colours that come back, to check the hit flash
 * of uGh02 on screen. The fixture writes the textures and model to disk, then adds a creature
 * whose bindResources loads them. The test samples in a fixed order: the empty scene, the idle
 * body, the flash layer at three blend factors, and the body once the flash is over. Later samples
 * are judged against earlier ones, so the steps cannot be reordered.
 */
#include "cMaterial.h"
#include "sShader.h"
#include "uGh02.h"
#include "win32/OmPixelRig.h"

namespace {

constexpr const char* kModel = "model\\gh\\gh02\\flash";
constexpr u32 kBlendKind = 32u << 2;  // a blended material of the model file
// The group number sits from bit 14 up in a material's flag word, so it can be ORed in beside the
// blend kind.
constexpr u32 kFlashGroupWord = uGh02::kFlashGroup << 14;

/// The burrowing creature over a two-layer model of its own: the dark body on part 0 and the bright flash
/// layer on part 1, in none of the scene's lights. Its update runs only the flash tick while `mIsTicking`.
class FlashGh02 : public uGh02 {
    ZE_CLASS(FlashGh02, uGh02)
public:
    bool bindResources() override {
        if (!loadModel(kModel))
            return false;
        mLightGroup = 0;
        return true;
    }
    void update() override {
        if (mIsTicking)
            updateHitFlash();
    }

    bool mIsTicking = true;
};

ZE_CLASS_DEFINE(FlashGh02, uGh02, Unit)

s32 gh02FlashPixelBrightness(const pixel_rig::Rgb& c) { return c.r + c.g + c.b; }

class Gh02FlashPixelTest : public OmPixelRig {
protected:
    FlashGh02* addCreature(const ZeVector3& centre) {
        writeColourMap("texture\\body", {20, 20, 20, 255});
        writeColourMap("texture\\flash", {240, 240, 240, 255});
        ModelDesc model = pixel_rig::squares({"texture\\body", "texture\\flash"}, {0, 1});
        // Only the second material, the flash layer's, gets the blend and the flash group; the
        // body keeps its plain flags.
        model.mMaterials[1].mFlags |= kBlendKind | kFlashGroupWord;
        model.mPrimitives[1].mBatch = 0;  // the layer draws on its own
        writeFile(kModel, "mod", buildModel(model));
        auto* creature = new FlashGh02;
        creature->setPos(centre);
        creature->mUCharFlag0 |= uCharacter::Flag0NoCull;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kObjectLine, creature));
        return creature;
    }
};

TEST_F(Gh02FlashPixelTest, theFlashLayerBrightensWithTheBlendFactorAndIsHiddenWithoutAFlash) {
    ASSERT_GE(sShader::spInstance->lookupTechnique(sShader::hashName(uGh02::kFlashTechnique)), 0)
        << "the engine package defines the flash technique";
    EXPECT_EQ(sShader::hashName(uGh02::kFlashTechnique), 0x87EBF710u) << "the key the draw set-up selects by";
    const ZeVector3 centre(0.0f, 300.0f, 0.0f);
    // Taken before the creature exists, as the reference for the body covering the background.
    const pixel_rig::Rgb clear = show(centre);
    FlashGh02* creature = addCreature(centre);
    show(centre);
    ASSERT_EQ(creature->getState(), cUnit::StateAlive);
    creature->mRno0 = uCharacter::RoutineUpdate;
    creature->setTrans(true);  // surfaced

    const pixel_rig::Rgb idle = show(centre);
    EXPECT_FALSE(creature->isPartsDisp(1));
    EXPECT_FALSE(creature->isPartsDisp(17));
    EXPECT_GT(pixel_rig::distance(idle, clear), 60) << "the dark body covers the clear colour";
    EXPECT_LT(gh02FlashPixelBrightness(idle), 60) << "only the dark body shows";

    // With the tick running, updateHitFlash would hide part 1 again and undo the state set by hand
    // here.
    creature->mIsTicking = false;
    creature->mIsHitReq = true;
    creature->setPartsDisp(1, true);
    s32 previous = -1;
    for (f32 factor : {0.0f, 0.5f, 1.0f}) {
        creature->mPartsTransparency = factor;
        const pixel_rig::Rgb shown = show(centre);
        // At factor 0 the bound is -1 + -1 = -2, which any sum meets; at 0.5 and 1 the sum must
        // beat the previous one by more than 60.
        EXPECT_GT(gh02FlashPixelBrightness(shown), previous + (factor > 0.0f ? 60 : -1)) << factor;
        EXPECT_NEAR(shown.r, shown.g, 6) << factor;
        previous = gh02FlashPixelBrightness(shown);
        if (factor == 0.0f) {
            EXPECT_LE(pixel_rig::distance(shown, idle), 6) << "a factor of 0 leaves the body as it was";
        }
    }

    // Ticking resumes with no hit requested, so the tick itself has to hide the part shown by hand
    // above.
    creature->mIsTicking = true;
    creature->mIsHitReq = false;
    const pixel_rig::Rgb after = show(centre);
    EXPECT_FALSE(creature->isPartsDisp(1));
    EXPECT_LE(pixel_rig::distance(after, idle), 6) << "the flash over, its layer is hidden again";
}

}  // namespace
