/*
 * Renders uOm862f and reads back the centre pixel to check which part is drawn and how it fades.
 * Part 0 is white and part 1 red, so the colour alone tells the whole mesh from the broken one.
 * The background is sampled before the prop exists and serves as the reference for all later
 * comparisons. Each show also moves the prop on, so its break timer runs down as pictures are
 * taken.
 */
#include "OmPixelRig.h"
#include "uOm862f.h"

namespace {

using namespace pixel_rig;

class LitOm862f : public uOm862f {
    ZE_CLASS(LitOm862f, uOm862f)
public:
    void applyMaterial(cTrans* ctx, cMaterial* material) override {
        uOm862f::applyMaterial(ctx, material);
        // Comes after the base call, so that the base's material set-up cannot overwrite the
        // ambient value.
        writeAmbient(ctx);
    }
};

ZE_CLASS_DEFINE(LitOm862f, uOm862f, Unit)

}  // namespace

/// The prop on the device in the main object's camera: frames of its move and the shown centre pixel.
class Om862fPixelTest : public OmPixelRig {
protected:
    void SetUp() override {
        OmPixelRig::SetUp();
        writeColourMap("texture\\white", {255, 255, 255, 255});
        writeColourMap("texture\\red", {255, 0, 0, 255});
        writeFile("model\\om\\om862f\\om862f", "mod",
                  buildModel(squares({"texture\\white", "texture\\red"}, {0, 1})));
        writeCollision("collision\\om\\om862f\\om862f", 3);
        writeSound("OM\\OM_862F\\OM_862F", 15);
        writeSound("MT\\MT_KANAAMI\\MT_KANAAMI", 1);
        writeBoxLayout("tool\\Havok\\LinkCollision\\om862f", {20.0f, 20.0f, 20.0f}, 5.0f);
        writeEffects({207});
    }
};

TEST_F(Om862fPixelTest, theWholeMeshShowsUntilTheBreakThenTheBrokenOneFadingIntoTheBackground) {
    const Rgb clear = show({0.0f, 300.0f, 0.0f});

    auto* prop = new LitOm862f;
    // The identity comes from uOm862f's record, not from the derived class. Its top three bytes
    // are split up: 0x01020300 would give group 1, id 2 and type 3.
    const u32 id = uOm862f::sClassRecord.getId();
    prop->mGroup = u8(id >> 24);
    prop->mId = u8(id >> 16);
    prop->mType = u8(id >> 8);
    prop->setPos({0.0f, 300.0f, 0.0f});
    prop->mUCharFlag0 |= uCharacter::Flag0NoCull;
    ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, prop));
    show(prop->getPos());
    const Rgb whole = show(prop->getPos());
    ASSERT_EQ(prop->getState(), cUnit::StateAlive);
    EXPECT_GT(whole.r, clear.r + 100) << "white";
    EXPECT_GT(whole.g, clear.g + 100);
    EXPECT_GT(whole.b, clear.b + 100);

    prop->requestAction(4, 0);
    const Rgb broken = show(prop->getPos());
    ASSERT_EQ(prop->mRno2, 1) << "broken";
    EXPECT_GT(broken.r, clear.r + 100) << "red";
    EXPECT_LT(broken.g, 20);
    EXPECT_LT(broken.b, 20);

    // The fade of the last 20 frames takes the pixel to the background.
    s32 previous = distance(broken, clear);
    while (prop->getState() == cUnit::StateAlive && prop->mFTimer0 > 1.0f) {
        // Read before show, which moves the prop and lowers the timer.
        const f32 left = prop->mFTimer0;
        const s32 now = distance(show(prop->getPos()), clear);
        if (left <= 20.0f) {
            // Equal distances are allowed, since rounding to whole colour steps can leave two
            // neighbouring frames alike.
            EXPECT_LE(now, previous) << left;
            previous = now;
        } else {
            EXPECT_EQ(now, distance(broken, clear)) << "no fade yet at " << left;
        }
    }
    EXPECT_LT(previous, distance(broken, clear) / 5) << "near the background";
}
