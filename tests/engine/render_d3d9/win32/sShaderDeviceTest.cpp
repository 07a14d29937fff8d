// The shader system beside the Direct3D 9 renderer.
#include "RenderTestDevice.h"
#include "sShader.h"

namespace {

class ShaderDevice9 : public RenderTest {};

TEST_F(ShaderDevice9, everyLightingCallMakesTheRendererWarmItsShadersUpAgain) {
    create();
    sShader shader;
    for (const u32 level : {1u, 7u}) {
        mpRender->setWarmUpDone(true);
        shader.setLighting(level);
        EXPECT_FALSE(mpRender->isWarmUpDone()) << level;
        EXPECT_EQ(shader.getLightCount(0), 2u) << level << ": 7 leaves the limits";
        EXPECT_EQ(shader.getLightCount(1), 2u) << level;
    }
}

}  // namespace
