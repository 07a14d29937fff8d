// The hit-flash technique of the Direct3D 9 program's package in real frames: a layer drawn by it blends
// its unlit base map over what lies behind by "gCvBlendFactor".
#include "ModelFrame9.h"

#include "cMaterial.h"

using namespace frame9;

namespace {

/// A model whose materials draw as the flash layer at `mFactor`, blended by alpha without depth writes.
class FlashModel9 : public LitModel9 {
    ZE_CLASS(FlashModel9, LitModel9)
public:
    void applyMaterial(cTrans* ctx, cMaterial* material) override {
        LitModel9::applyMaterial(ctx, material);
        const s32 technique = sShader::spInstance->lookupTechnique(sShader::hashName("tCvMaterialFlash"));
        ASSERT_GE(technique, 0);
        ctx->setTechnique(u32(technique), material->getPipeline() & 0x1FFFFF);
        ctx->setPass(0);
        ctx->getBlock().mDrawState = cMaterial::kDepthOverlap;
        ctx->getBlock().mBlend = cMaterial::kBlendAlpha;
        ctx->setFloat(gCvBlendFactor, mFactor);
    }
    f32 mFactor = 0.0f;
};

ZE_CLASS_DEFINE(FlashModel9, LitModel9, Unit)

s32 brightness(u32 argb) { return s32((argb >> 16) & 0xFF) + s32((argb >> 8) & 0xFF) + s32(argb & 0xFF); }

}  // namespace

TEST_F(ModelFrame9, theFlashLayerRisesFromTheClearColourWithItsBlendFactor) {
    writeBaseMap({240, 240, 240, 255}, {240, 240, 240, 255});
    rModel* model = loadModel("model\\flash", boxModel({0, 0, 0}, 8));
    ASSERT_NE(model, nullptr);
    mHeld.push_back(model);
    auto* unit = new FlashModel9();
    unit->setModel(model);
    unit->getRenderInfo().setVFCullLevel(0);
    mpUnits->addUnit(10, unit);

    const ZeVector3 face(0, 0, 8);
    s32 previous = -1;
    for (f32 factor : {0.0f, 0.5f, 1.0f}) {
        unit->mFactor = factor;
        const std::vector<u32> picture = show();
        ASSERT_FALSE(picture.empty());
        const u32 shown = at(picture, face);
        if (factor == 0.0f) {
            EXPECT_COLOUR(picture, face, kClear) << "a factor of 0 leaves the clear colour";
        }
        EXPECT_GT(brightness(shown), previous + (factor > 0.0f ? 60 : -1)) << factor;
        previous = brightness(shown);
    }
}
