// The screen map on the device through a real frame: what the scene holds at the copy's place in the
// draw order, read back from the shared texture.
#include "FilterFrame.h"
#include "cTransTexture.h"
#include "uScreenMap.h"

namespace {

/// A quad over the left half in `mColour` at group `mPass` of the main scene, at the surface's half scale.
class LateQuad : public cUnit {
public:
    void draw(cTrans* trans) override {
        trans->setKeyPass(mPass);
        trans->setKeyOrder(0);
        trans->setTechnique(tCvScreenClear, 0);
        trans->getBlock().mDrawState = uFilter::kScreenRaster;
        trans->getBlock().mBlend = uFilter::kBlendOff;
        const u32 colour = uFilter::vertexColour(mColour);
        const uFilter::ScreenVertex strip[4] = {{-1, 1, 0.5f, colour, 0, 0, 0, 0},
                                                {-1, -1, 0.5f, colour, 0, 1, 0, 1},
                                                {0, 1, 0.5f, colour, 1, 0, 1, 0},
                                                {0, -1, 0.5f, colour, 1, 1, 1, 1}};
        uFilter::drawStrip(*trans, strip);
    }
    u32 mPass = 7;
    u32 mColour = 0xFF008000;
};

}  // namespace

class ScreenMapFrame : public FilterFrame {};

TEST_F(ScreenMapFrame, theCopyHoldsWhatWasDrawnBeforeItsPassOnly) {
    mpScene->mQuads = {{{0, 0, kWidth, kHeight}, 0xFFFF0000, 1000.0f}};  // red, group 2
    place(new LateQuad);                                                 // green over the left half, group 7
    uScreenMap* map = place(new uScreenMap);
    ASSERT_NE(map->getScreenMap(), nullptr);
    show();
    expectAt(kWidth / 4, kHeight / 2, {0, 255, 0}, "the screen has the green quad", 3);
    const cTrans::TextureBase* copy = map->getScreenMap()->getTexture();
    ASSERT_EQ(copy->getWidth(), u32(kWidth));
    const std::vector<u8> bytes = readBack(copy->getTexture(0), 0, u32(kWidth) * 4, u32(kHeight));
    ASSERT_EQ(bytes.size(), size_t(kWidth) * kHeight * 4);
    for (s32 x : {kWidth / 4, kWidth * 3 / 4}) {
        const u8* p = &bytes[(size_t(kHeight / 2) * kWidth + size_t(x)) * 4];
        EXPECT_NEAR(p[0], 128, 2) << "the red quad at the surface's scale, at " << x;
        EXPECT_NEAR(p[1], 0, 2) << "and not the green one, at " << x;
    }
}
