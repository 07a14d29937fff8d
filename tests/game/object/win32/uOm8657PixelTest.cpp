/*
 * Draws the prop through the pixel rig and reads back the colour on screen, to show that user word
 * 1 picks between the model's own white map and look 1's green one. SetUp writes the files the
 * prop loads. The test measures the empty scene first, then judges both looks against that colour.
 */
#include "OmPixelRig.h"
#include "uOm8657.h"

#include <cstdio>

namespace {

using namespace pixel_rig;

class LitOm8657 : public uOm8657 {
    ZE_CLASS(LitOm8657, uOm8657)
public:
    void applyMaterial(cTrans* ctx, cMaterial* material) override {
        // The base binds the maps under test first; the ambient light is then added through the
        // same context, so the real choice of maps is what gets lit.
        uOm8657::applyMaterial(ctx, material);
        writeAmbient(ctx);
    }
};

ZE_CLASS_DEFINE(LitOm8657, uOm8657, Unit)

}  // namespace

/// The structure on the device: its own white map, and look 1's green base map with a flat normal map and
/// a white mask.
class Om8657PixelTest : public OmPixelRig {
protected:
    void SetUp() override {
        OmPixelRig::SetUp();
        writeColourMap("texture\\white", {255, 255, 255, 255});
        writeFile("model\\om\\om8657\\om8657", "mod", buildModel(squares({"texture\\white"}, {0})));
        writeCollision("collision\\om\\om8657\\om8657");
        writeSound("OM\\OM_8657\\OM_8657", 13);
        writeSound("MT\\MT_CONC\\MT_CONC", 1);
        for (u32 i = 1; i < 19; ++i) {
            char path[64];
            std::snprintf(path, sizeof(path), "tool\\Havok\\LinkCollision\\om8657_%02u", i);
            writeBoxLayout(path, {10.0f, 10.0f, 10.0f}, 2.0f);
        }
        // Look 1 is the one drawn, yet looks 2 and 3 get files too: a prop of this family leaves
        // its line when one of these textures is missing.
        for (u32 v = 1; v <= 3; ++v) {
            char path[64];
            std::snprintf(path, sizeof(path), "model\\om\\om8657\\om8657_BM-%02u", v);
            writeColourMap(path, {0, 255, 0, 255});
            std::snprintf(path, sizeof(path), "model\\om\\om8657\\om8657_NM-%02u", v);
            writeColourMap(path, {128, 128, 255, 255});
            std::snprintf(path, sizeof(path), "model\\om\\om8657\\om8657_MM-%02u", v);
            writeColourMap(path, {255, 255, 255, 255});
        }
        writeEffects({236});
    }
};

TEST_F(Om8657PixelTest, wordOneOfZeroShowsTheModelsOwnColourAndOneShowsLookOnesBaseMap) {
    const Rgb clear = show({0.0f, 300.0f, 0.0f});
    Rgb shown[2];
    for (u32 look : {0u, 1u}) {
        SCOPED_TRACE(look);
        auto* prop = new LitOm8657;
        // The test class has a record of its own, so the identity bytes come from the base's id:
        // 0x06865700 gives 0x06, 0x86 and 0x57.
        const u32 id = uOm8657::sClassRecord.getId();
        prop->mGroup = u8(id >> 24);
        prop->mId = u8(id >> 16);
        prop->mType = u8(id >> 8);
        prop->mUserWork[1] = look;
        prop->setPos({0.0f, 300.0f, 0.0f});
        prop->mUCharFlag0 |= uCharacter::Flag0NoCull;
        ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, prop));
        show(prop->getPos());
        // The colour of the frame after placing is dropped; the second frame's is kept.
        shown[look] = show(prop->getPos());
        ASSERT_EQ(prop->getState(), cUnit::StateAlive);
        prop->kill();
        // Two frames after the kill clear this look away before the next one is drawn at the same
        // place.
        show(prop->getPos());
        show(prop->getPos());
    }
    EXPECT_GT(shown[0].r, clear.r + 100) << "white";
    EXPECT_GT(shown[0].g, clear.g + 100);
    EXPECT_GT(shown[0].b, clear.b + 100);
    EXPECT_LT(shown[1].r, 20) << "green";
    EXPECT_GT(shown[1].g, clear.g + 100);
    EXPECT_LT(shown[1].b, 20);
}
