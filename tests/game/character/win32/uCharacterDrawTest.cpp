/*
 * Draws characters into a recording context and reads the recorded commands and parameters back,
 * to check the dissolve sphere and the opacity of single materials. Each case starts a new scene,
 * remembers the tag count and looks at the draws added after it. The dissolve is expected in pass
 * kind 1 alone, where the depth draws come first and the colour draws then go through the freeze
 * technique.
 */
#include "FreezeDrawSupport.h"
#include "cFreezeLook.h"
#include "uCharacter.h"

#include <memory>

namespace {

// Makes applyMaterial callable from the tests, so a material's parameters can be read without a
// whole draw.
class DissolvingCharacter : public uCharacter {
    ZE_CLASS(DissolvingCharacter, uCharacter)
public:
    using uCharacter::applyMaterial;
};

ZE_CLASS_DEFINE(DissolvingCharacter, uCharacter, Unit)

class CharacterDissolveTest : public FreezeUnitTest<DissolvingCharacter> {
protected:
    /// A character of the model of two standard materials.
    uCharacter& character() { return newUnit(); }
};

TEST_F(CharacterDissolveTest, theSphereDrawsTheColourPrimitivesWithTheGlassLookInTheModelPassOnly) {
    uCharacter& c = character();
    const s32 freeze = cFreezeLook::findTechnique();
    // A negative number means that no technique was found, and the comparisons below would then
    // prove nothing.
    ASSERT_GE(freeze, 0);

    // The defaults: no dissolve, the standard draw.
    EXPECT_FALSE(c.isDissolving()) << "radius 0, band -1";
    newScene(1);
    // Tags from here on belong to this draw, so draws recorded earlier don't count.
    u32 before = mTrans.getTagNum();
    c.draw(&mTrans);
    EXPECT_EQ(drawnIndices(before), (std::vector<u32>{0, 4, 0, 4})) << "the depth pre-pass, then the colour";
    EXPECT_NE(s32(mTrans.getTechnique()), freeze);

    // A band of 0: the depth pre-pass, then both primitives through the freeze technique.
    c.mSphereBandWidth = 0.0f;
    c.mSphereRadius = 40.0f;
    c.mSphereCenter = {0.0f, 5.0f, 0.0f};
    c.mNormalWrap = 3.0f;
    c.mNormalBias = 0.25f;
    ASSERT_TRUE(c.isDissolving());
    newScene(1);
    before = mTrans.getTagNum();
    c.draw(&mTrans);
    const std::vector<Drawn> items = drawn(before);
    ASSERT_EQ(items.size(), 4u);
    // Items 0 and 1 are the depth draws, so the colour draws start at item 2.
    EXPECT_EQ(items[2].mStartIndex, 0u);
    EXPECT_EQ(items[3].mStartIndex, 4u);
    EXPECT_EQ(items[3].mBlend, cMaterial::kBlendAlpha) << "the glass at its transparency";
    EXPECT_EQ(s32(mTrans.getTechnique()), freeze);
    // The variant number is the 21 bits from SelectVariantShift upwards. Material 1 was drawn
    // last, so its pipeline is the one still selected.
    EXPECT_EQ((mTrans.getSelect() >> cTrans::SelectVariantShift) & 0x1FFFFF, c.getMaterial(1)->getPipeline())
        << "the primitive's own pipeline";
    expectVector(vectorAt(mTrans, gCvSphericalSectioningCenter), ZeVector4(0.0f, 5.0f, 0.0f, 0.0f), "centre");
    expectVector(vectorAt(mTrans, gCvSphericalSectioningRadius), ZeVector4(40.0f, 0.0f, 0.0f, 0.0f),
                 "radius");
    expectVector(vectorAt(mTrans, gCvLightMapScale), ZeVector4(0.8f, 0.9f, 1.0f, 1.0f), "transmit");
    expectVector(vectorAt(mTrans, gCvFresnelFactor), ZeVector4(0.0f, 0.0f, 70.0f, 2.5f), "fresnel");
    expectVector(vectorAt(mTrans, gCvDetailFactor), ZeVector4(1.0f, 3.0f, 1.25f, 0.0f), "normal");
    EXPECT_NEAR(floatAt(mTrans, gCvBlendFactor), 0.3f, 1e-6f) << "the ice transparency x the material's";

    // Other passes draw the standard way.
    newScene(2);
    before = mTrans.getTagNum();
    c.draw(&mTrans);
    EXPECT_EQ(drawnIndices(before), (std::vector<u32>{0, 4}));
    EXPECT_NE(s32(mTrans.getTechnique()), freeze);
}

TEST_F(CharacterDissolveTest, eachMaterialTakesItsOpacityAndNumbersPastTheTableAreOpaque) {
    ModelDesc desc = twoPrimitives();
    // The added materials copy the first one. 34 of them reach two numbers past the 32 entries of
    // the opacity table.
    desc.mMaterials.resize(34, desc.mMaterials[0]);
    for (cModelData::Material& material : desc.mMaterials)
        material.mBaseMapAlpha = 1.0f;
    rModel* many = loadModel("model\\many", desc);
    ASSERT_NE(many, nullptr);
    DissolvingCharacter c;
    c.setModel(many);
    many->release();
    ASSERT_EQ(c.getMaterialNum(), 34u);
    c.getRenderInfo().setTransparency(0.5f);
    c.mMaterialTransparency[0] = 0;
    // The opacity is a byte: 51 / 255 = 0.2, and 0.2 x 0.5 gives the 0.1 expected below.
    c.mMaterialTransparency[1] = 51;
    const struct {
        u32 mNumber;
        f32 mBlendFactor;
    } cases[] = {
        {0, 0.0f},   // invisible
        {1, 0.1f},   // 51 of 255 of 0.5
        {31, 0.5f},  // opaque: the model's transparency alone
        {32, 0.5f},  // past the table: opaque
        {33, 0.5f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.mNumber);
        newScene(1);
        c.applyMaterial(&mTrans, c.getMaterial(k.mNumber));
        EXPECT_NEAR(floatAt(mTrans, gCvBlendFactor), k.mBlendFactor, 1e-6f);
    }
    // Lets go of the model while the fixture's systems still stand, since the character is a local
    // of this test.
    c.setModel(nullptr);
}

}  // namespace
