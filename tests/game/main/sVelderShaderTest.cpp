/*
 * Checks how a texture's path and the detail setting together choose the detail it loads with. The
 * shader turns a path into a detail value, and rTexture::skippedLevels turns that value into a
 * number of levels left out.
 */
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
    // The match is on the start of the path and ignores case, without needing a whole folder name:
    // effects\x gets full detail, while stage\etc\wall does not, and mes is too short.
    const Case cases[] = {{"etc\\logo", 0},    {"ETC\\logo", 0},        {"mess\\font", 0},
                          {"Movie\\intro", 0}, {"effect\\spark", 0},    {"EFFECT", 0},
                          {"effects\\x", 0},   {"stage\\etc\\wall", 2}, {"et", 2},
                          {"mes", 2},          {"model\\effect", 2},    {"", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(shader.getTextureDetail(c.mpPath), c.mDetail) << c.mpPath;
}

TEST(VelderShader, textureDetailFollowsTheSettingExceptForTheFullDetailFolders) {
    sVelderShader shader;
    struct Case {
        const char* mpPath;
        bool mIsFull;
    } const cases[] = {{"effect\\sl_GH\\gh0840", true},
                       {"EFFECT\\x", true},
                       {"message\\font_tex\\font_eng_BM", true},
                       {"model\\hm\\hm00", false}};
    for (u32 setting = 0; setting <= 2; ++setting) {
        shader.setTextureDetail(setting);
        for (const Case& c : cases)
            EXPECT_EQ(shader.getTextureDetail(c.mpPath), c.mIsFull ? 0u : setting)
                << c.mpPath << " " << setting;
    }
}

TEST(VelderShader, effectTexturesLoadWithAllTheirLevels) {
    sVelderShader shader;
    shader.setTextureDetail(2);
    // A 12-level file at the resources' default quality 2.
    EXPECT_EQ(rTexture::skippedLevels(12, shader.getTextureDetail("effect\\spark"), 2), 0u);
    // Detail 2 skips 2 of the 12 levels here; the effect path gives detail 0 and skips none.
    EXPECT_EQ(rTexture::skippedLevels(12, shader.getTextureDetail("stage\\wall"), 2), 2u);
}
