#include "GameData.h"
#include "ZeMemoryStream.h"
#include "cMessageSet.h"
#include "rMessage.h"
#include "rScheduler.h"
#include "rTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

std::string folder(const char* path) { return std::string("Z:") + path; }

}  // namespace

TEST(GameData, theFilterFilesAreTheSameOnEveryRunAndAsInstalled) {
    std::vector<DataFile> files;
    std::vector<DataFile> again;
    std::string error;
    ASSERT_TRUE(gameDataFiles(folder(HV_GAME_SHADERS), folder(HV_ENGINE_SHADERS), files, error)) << error;
    ASSERT_TRUE(gameDataFiles(folder(HV_GAME_SHADERS), folder(HV_ENGINE_SHADERS), again, error)) << error;
    const char* const paths[] = {"nativePC/system/shader/CvThermo.bfx",
                                 "nativePC/system/filter/thermo.tex",
                                 "nativePC/system/filter/CvTempTexture00.rtex",
                                 "nativePC/message/font_tex/font_eng_BM.tex",
                                 "nativePC/message/mes_usa/msg_eng_00.msg",
                                 "nativePC/etc/fade/fade_in.sdl",
                                 "nativePC/etc/fade/fade_out.sdl"};
    ASSERT_EQ(files.size(), std::size(paths));
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].mPath, paths[i]);
        EXPECT_EQ(files[i].mBytes, again[i].mBytes) << paths[i];
        std::ifstream installed(folder(HV_DATA_FOLDER) + "/" + paths[i], std::ios::binary);
        EXPECT_EQ(
            std::vector<u8>(std::istreambuf_iterator<char>(installed), std::istreambuf_iterator<char>()),
            files[i].mBytes)
            << paths[i];
    }

    // The render target: one level of the screen's size, relative.
    rTexture::Header target;
    ASSERT_EQ(files[2].mBytes.size(), sizeof(target));
    std::memcpy(&target, files[2].mBytes.data(), sizeof(target));
    EXPECT_EQ(target.mMagic, rRenderTargetTexture::kMagic);
    EXPECT_EQ(target.mFlags, rRenderTargetTexture::FlagRelative | rRenderTargetTexture::FlagRenderTarget);
    EXPECT_EQ(target.mWidth, 4096);
    EXPECT_EQ(target.mHeight, 4096);

    // The fades' timelines: 30 frames without tracks.
    for (size_t i : {5u, 6u}) {
        auto* timeline = new rScheduler;
        ZeMemoryStream stream(files[i].mBytes.data(), u32(files[i].mBytes.size()),
                              ZeMemoryStream::AccessRead);
        ASSERT_TRUE(timeline->load(stream)) << paths[i];
        EXPECT_EQ(timeline->getFrameNum(), 30u) << paths[i];
        EXPECT_EQ(timeline->getTrackNum(), 0u) << paths[i];
        timeline->release();
    }
}

TEST(GameData, theEnglishMessagesHoldOneGlyphPerCharacterOnTheSystemFontsCell) {
    const std::vector<u8> bytes = englishMessages();
    auto* resource = new rMessage;
    ZeMemoryStream stream(const_cast<u8*>(bytes.data()), u32(bytes.size()), ZeMemoryStream::AccessRead);
    ASSERT_TRUE(resource->load(stream));
    cMessageSet set;
    ASSERT_TRUE(set.attach(resource));
    EXPECT_EQ(set.getMessageNum(), u32(kLastCharacterMessage + 1));
    EXPECT_EQ(set.getTextureWidth(), 128);
    u32 glyphs = 0;
    for (u32 byte = 0; byte < 256; ++byte) {
        const s32 number = cMessageSet::charMessage(u8(byte));
        if (number < 0)
            continue;
        ++glyphs;
        ASSERT_TRUE(set.hasMessage(number)) << byte;
        const cMessageSet::Instruction& glyph = *set.getMessageStart(number);
        EXPECT_EQ(glyph.value(), byte - 32) << byte;
        EXPECT_EQ(glyph.mSize, 118);
        EXPECT_TRUE(glyph.isHalf());
        EXPECT_TRUE(set.isEnd(&glyph + 1));
    }
    EXPECT_EQ(glyphs, 94u) << "every printable character but the space";
    EXPECT_FALSE(set.hasMessage(1000)) << "numbers between are empty";
    EXPECT_NE(set.getMessageStart(1000), nullptr);
}

TEST(GameData, theRampRunsFromBlackThroughBlueRedAndYellowToWhite) {
    const std::vector<u8> ramp = thermalRamp();
    ASSERT_EQ(ramp.size(), 256u * 4);
    struct Case {
        u32 mTexel;
        u8 mRed, mGreen, mBlue;
    } const cases[] = {
        {0, 0, 0, 0}, {64, 0, 0, 255}, {128, 255, 0, 0}, {191, 255, 255, 0}, {255, 255, 255, 255}};
    for (const Case& c : cases) {
        const u8* texel = &ramp[c.mTexel * 4];  // B, G, R, A
        EXPECT_NEAR(texel[2], c.mRed, 2) << c.mTexel;
        EXPECT_NEAR(texel[1], c.mGreen, 2) << c.mTexel;
        EXPECT_NEAR(texel[0], c.mBlue, 2) << c.mTexel;
        EXPECT_EQ(texel[3], 0xFF);
    }
    // Heat only rises along the ramp: the sum of the channels never falls.
    for (u32 i = 1; i < 256; ++i)
        EXPECT_GE(ramp[i * 4] + ramp[i * 4 + 1] + ramp[i * 4 + 2] + 8,
                  ramp[i * 4 - 4] + ramp[i * 4 - 3] + ramp[i * 4 - 2])
            << i;
}
