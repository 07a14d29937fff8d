#include "sVelderShader.h"
#include "rTexture.h"

#include <gtest/gtest.h>

TEST(VelderShader, interfaceMovieAndEffectTexturesKeepTheirFullDetail) {
    sVelderShader shader;
    shader.setTextureDetail(2);
    struct Case {
        const char* mpPath;
        u32 mDetail;
    };
    const Case cases[] = {{"etc\\logo", 0},    {"ETC\\logo", 0},        {"mess\\font", 0},
                          {"Movie\\intro", 0}, {"effect\\spark", 0},    {"EFFECT", 0},
                          {"effects\\x", 0},   {"stage\\etc\\wall", 2}, {"et", 2},
                          {"mes", 2},          {"model\\effect", 2},    {"", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(shader.getTextureDetail(c.mpPath), c.mDetail) << c.mpPath;
}

TEST(VelderShader, effectTexturesLoadWithAllTheirLevels) {
    sVelderShader shader;
    shader.setTextureDetail(2);
    // A 12-level file at the resources' default quality 2.
    EXPECT_EQ(rTexture::skippedLevels(12, shader.getTextureDetail("effect\\spark"), 2), 0u);
    EXPECT_EQ(rTexture::skippedLevels(12, shader.getTextureDetail("stage\\wall"), 2), 2u);
}
