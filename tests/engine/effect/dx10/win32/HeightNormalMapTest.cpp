// The height map's normal map on the Wine device: a bright square of a height texture drawn through
// "tCvTextureConvertHeightMapToNormalMap" over the whole target.
#include "EffectDrawFrameFixture.h"
#include "cTextureWriter.h"
#include "sShaderNames.h"

using namespace effect_test;

namespace {

/// A 64 x 64 height texture "height": 1 in the square [24, 40) x [24, 40), 0 elsewhere.
std::string heightTexture() {
    cTextureWriter writer(2, 21, 64, 64, 0, 1);
    std::vector<u8> texels(64 * 64 * 4, 0);
    for (u32 y = 24; y < 40; ++y)
        for (u32 x = 24; x < 40; ++x)
            for (u32 c = 0; c < 4; ++c)
                texels[(y * 64 + x) * 4 + c] = 0xFF;
    writer.setLevel(0, 0, texels.data(), u32(texels.size()));
    const std::vector<u8> bytes = writer.bytes();
    return std::string(bytes.begin(), bytes.end());
}

/// Draws the height texture as a normal map over the screen target.
class NormalMapUnit : public cUnit {
public:
    explicit NormalMapUnit(rTexture* height) : mpHeight(height) {}
    void draw(cTrans* trans) override {
        sRender& render = *sRender::spInstance;
        trans->setRenderTarget(render.getScreenTexture(), nullptr, 0, 0, 0, -1, -1);
        trans->setTechnique(tCvTextureConvertHeightMapToNormalMap, 0);
        trans->setTexture(CvTextureHeightMapSampler, mpHeight->getTexture());
        const f32 unit[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        render.drawQuad(*trans, {0, 0, 64, 64}, unit, 1.0f, 1.0f, 0xFFFFFFFF, -0.5f, -0.5f, kNoDepth);
    }
    rTexture* mpHeight;
};

class HeightNormalMap : public EffectDrawFrame {};

TEST_F(HeightNormalMap, theNormalsOfABrightSquareTiltAwayFromItsCentre) {
    write("height", "tex", heightTexture());
    auto* height = static_cast<rTexture*>(
        mpResource->getResource(&rTexture::sClassRecord, "height", sResource::RequestLoad));
    ASSERT_NE(height, nullptr);
    mHeld.push_back(height);
    place(new NormalMapUnit(height));
    const std::vector<u32> picture = draw();
    const NormalCase cases[] = {
        {"flat at the centre: x", 32, 32, 0, 0x7D, 0x83},
        {"flat at the centre: y", 32, 32, 1, 0x7D, 0x83},
        {"flat at the centre: z", 32, 32, 2, 0xFC, 0xFF},
        {"the right edge tilts right", 40, 32, 0, 0xA0, 0xFF},
        {"the left edge tilts left", 23, 32, 0, 0x00, 0x60},
        {"the top edge tilts up", 32, 23, 1, 0xA0, 0xFF},
        {"the bottom edge tilts down", 32, 40, 1, 0x00, 0x60},
        {"flat outside", 8, 8, 2, 0xFC, 0xFF},
    };
    expectNormals(picture, cases);
}

}  // namespace
