// The crawling mine drawn on the device: the variant texture it binds shows on its model.
#include "BombTestRig.h"
#include "sNetRuleMediator.h"
#include "win32/OmPixelRig.h"

#include <cstring>

namespace {

using namespace pixel_rig;

/// The mine under the rig's constant ambient light.
class LitMine : public uShellModel0B {
    ZE_CLASS(LitMine, uShellModel0B)
public:
    using uShellModel0B::uShellModel0B;
    LitMine() = default;
    // The base call comes first because writeAmbient must have the last word: run the other way
    // round, whatever the base writes for the material could replace the constant light.
    void applyMaterial(cTrans* ctx, cMaterial* material) override {
        uShellModel0B::applyMaterial(ctx, material);
        writeAmbient(ctx);
    }
};

ZE_CLASS_DEFINE(LitMine, uShellModel0B, Unit)

/// The mine's model: square 0 (material 0) far off the view, square 1 (material 1, the part the variant
/// texture covers) grey under the camera.
ModelDesc mineModel() {
    ModelDesc d = squares({"texture\\dark", "texture\\grey"}, {0, 0});
    constexpr u32 kStride = 32;  // position, normal, tangent, texture coordinates
    for (u32 v = 0; v < 4; ++v) {
        f32 x;
        // Each vertex starts with its x, so the first four bytes at v * 32 are read, moved and
        // written back through memcpy, which has no alignment needs. Only vertices 0 to 3, square
        // 0, move; square 1 keeps its place under the camera.
        std::memcpy(&x, d.mVertex[0].data() + v * kStride, 4);
        x += 5000.0f;
        std::memcpy(d.mVertex[0].data() + v * kStride, &x, 4);
    }
    return d;
}

}  // namespace

class ShellModel0BPixelTest : public BombRig<OmPixelRig> {
protected:
    void SetUp() override {
        BombRig<OmPixelRig>::SetUp();
        writeColourMap("texture\\dark", {0, 0, 0, 255});
        // Grey 128 can pass neither bound of the colour check: it is not above 150 where a channel
        // is wanted, nor below 40 where it is not. A mine still showing its own texture therefore
        // fails in every case.
        writeColourMap("texture\\grey", {128, 128, 128, 255});
        writeFile("model\\sh\\sh0B\\sh0B", "mod", buildModel(mineModel()));
        const std::array<u8, 4> variants[uShellModel0B::kVariantNum] = {
            {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
        for (u32 i = 0; i < uShellModel0B::kVariantNum; ++i)
            writeColourMap(std::string("model\\sh\\sh0b\\sh0b_BM-01_") + char('A' + i), variants[i]);
    }
    void TearDown() override {
        if (sNetRuleMediator::spInstance)
            sNetRuleMediator::spInstance->mSessionRule.hostRandom = 0;
        BombRig<OmPixelRig>::TearDown();
    }
};

TEST_F(ShellModel0BPixelTest, theMineShowsTheColourOfTheVariantTextureItBinds) {
    ASSERT_NE(sNetRuleMediator::spInstance, nullptr);
    const Rgb clear = show(ZeVector3(0, 500, 0));
    // The expected numbers fit owner plus the low byte of hostRandom, modulo 4: 3 + 0x02 = 5 gives
    // 1, and 0 + 0xFF = 255 gives 3. Offline the same owner and number are ignored.
    const struct {
        const char* mName;
        bool mIsOnline;
        u8 mOwner;
        u32 mHostRandom;
        u8 mVariant;
        Rgb mColour;
    } cases[] = {
        {"offline: variant 0", false, 3, 0x102, 0, {255, 0, 0}},
        {"online: variant 1", true, 3, 0x102, 1, {0, 255, 0}},
        {"online: variant 3", true, 0, 0x1FF, 3, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        setOnline(c.mIsOnline);
        sNetRuleMediator::spInstance->mSessionRule.hostRandom = c.mHostRandom;
        void* memory = uVelderEffectEdit::allocUnit(sizeof(LitMine));
        ASSERT_NE(memory, nullptr);
        auto* mine =
            new (memory) LitMine(ZeVector3(0, 500, 0), ZeVector3(0, 500, 800), &mThrower, &mThrower, false);
        mine->setControlStatus(3);
        mine->mItemStatus.mOwner = c.mOwner;
        mine->mUCharFlag0 |= uCharacter::Flag0NoCull;
        ASSERT_TRUE(sUnit::spInstance->addUnit(uShellModel::kMoveLine, mine));
        // The first call takes the new mine through its init frame, so its colour is dropped; the
        // second is measured. The position is read anew because the mine flies on between them.
        show(mine->getPos());
        const Rgb shown = show(mine->getPos());
        ASSERT_EQ(mine->mRno0, uCharacter::RoutineUpdate);
        EXPECT_EQ(mine->mTexNo, c.mVariant);
        EXPECT_GT(distance(shown, clear), 100) << "the mine is drawn";
        for (const auto& [channel, want] :
             {std::pair{shown.r, c.mColour.r}, {shown.g, c.mColour.g}, {shown.b, c.mColour.b}}) {
            if (want)
                EXPECT_GT(channel, 150) << shown.r << "," << shown.g << "," << shown.b;
            else
                EXPECT_LT(channel, 40) << shown.r << "," << shown.g << "," << shown.b << ": not the grey";
        }
        mine->kill();
        // The argument is read before the frame in which the killed mine can go away; the next
        // call uses a fixed point and no longer touches mine.
        show(mine->getPos());
        show(ZeVector3(0, 500, 0));
    }
}
