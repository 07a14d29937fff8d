#include "sVelderShader.h"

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
