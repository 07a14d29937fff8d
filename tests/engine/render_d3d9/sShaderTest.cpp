/*
 * Exercises the sShader system on the CPU side: its predefined names, sampler descriptors, quality
 * settings, technique descriptions, object spans and property pages. Each test gets a fresh
 * sShader from the fixture, so settings and registered names do not carry over. The object tests
 * follow a fixed order: a span is allocated, a frame is opened, the span is written, and closing
 * the frame blends it with the previous one. Tests that depend on blur, pause or fog create a
 * TestCamera and change its fields between these calls.
 */
#include "sShader.h"

#include "../render_d3d10/RenderTestCamera.h"
#include "ShaderPackageDx9Fixture.h"
#include "ZeMemoryStream.h"
#include "ZeProperty.h"
#include "rShader.h"
#include "sShaderNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace {

class ShaderSystem9 : public testing::Test {
protected:
    void SetUp() override { mpShader = new sShader(); }
    void TearDown() override { delete mpShader; }
    sShader* mpShader = nullptr;
};

TEST_F(ShaderSystem9, registersThePredefinedNamesWithoutTheClipPlane) {
    EXPECT_EQ(sShader::spInstance, mpShader);
    EXPECT_EQ(mpShader->getTechniqueNum(), kZeShaderTechniqueNum);
    // One fewer than the table of names, because gCvClipPlane is left out; the lookup below must
    // therefore report -1.
    EXPECT_EQ(mpShader->getParameterNum(), kZeShaderParameterNum - 1);
    EXPECT_EQ(mpShader->lookupParameter(sShader::hashName("gCvClipPlane")), -1);
    EXPECT_EQ(mpShader->getParameterDesc(gCvViewProj).mpName, std::string("gCvViewProj"));
    EXPECT_EQ(mpShader->getLighting(), 2u);
    EXPECT_EQ(mpShader->getTextureFilter(), 2u);
    EXPECT_EQ(mpShader->getShadowQuality(), 2u);
    EXPECT_EQ(mpShader->getShadowResolution(), 1u);
}

TEST_F(ShaderSystem9, samplerDescriptorsHaveFourWordsAndEachSetterItsOwnBits) {
    // A fresh descriptor has known words, and every property setter must change its own bits and
    // leave the rest as they were.
    const u32 index = mpShader->newSamplerDesc();
    const sShader::SamplerDesc& fresh = mpShader->getSamplerDesc(index);
    // Word 1 forms the upper half, so word 0 is 0x890D0111 and word 1 is 0x84300048, the base of
    // the expected values below.
    EXPECT_EQ(u64(fresh.mWord[1]) << 32 | fresh.mWord[0], 0x84300048890D0111ull);
    static_assert(sizeof(sShader::SamplerDesc) == 16);

    const u32 parameter = mpShader->getParameter("CvTestSampler9", sShader::TypeSampler, 1);
    sShader::ParameterDesc& desc = mpShader->getParameterDesc(parameter);
    EXPECT_EQ(desc.getAddressU(), 1u);
    EXPECT_EQ(desc.getAddressV(), 1u);
    EXPECT_EQ(desc.getAddressW(), 1u);
    EXPECT_EQ(desc.getMaxAnisotropy(), 1u);
    EXPECT_EQ(desc.getMinMipLevel(), 13u);
    EXPECT_EQ(desc.getMipLodBias(), 0.0f);
    const sShader::SamplerDesc& words = mpShader->getSamplerDesc(desc.mSamplerIndex);
    // mWord is the index of the word that the field lives in, mExpected that whole word after the
    // change. Anisotropy is stored less one: 16 turns the digit 0 in 0x890D0111 into F.
    struct Case {
        const char* mField;
        u32 mValue;
        u32 mWord;
        u32 mExpected;
    };
    const Case kCases[] = {
        {"AddressV", 3, 0, 0x890D0131},
        {"MaxMipLevel", 5, 0, 0x890D5111},
        {"MaxAnisotropy", 16, 0, 0x89FD0111},
        {"MagFilter", 2, 0, 0x8A0D0111},
        {"MinFilter", 3, 0, 0x990D0111},
        {"MipFilter", 2, 1, 0x8430004A},
        {"BorderColor", 0x80FF0000, 2, 0x80FF0000},
    };
    ZePropertyList list;
    desc.registerProperties(list);
    for (const Case& test : kCases) {
        const u32 saved[3] = {words.mWord[0], words.mWord[1], words.mWord[2]};
        ZeProperty* property = list.find(test.mField);
        ASSERT_NE(property, nullptr) << test.mField;
        property->setU32(test.mValue);
        EXPECT_EQ(words.mWord[test.mWord], test.mExpected) << test.mField;
        for (u32 w = 0; w < 3; ++w) {
            if (w != test.mWord) {
                EXPECT_EQ(words.mWord[w], saved[w]) << test.mField << " touched word " << w;
            }
        }
        // Back to the defaults, since each expected word assumes that only one field was changed.
        mpShader->getSamplerDesc(desc.mSamplerIndex) = sShader::SamplerDesc();
    }
    desc.setMipLodBias(-0.5f);
    // The bias is a signed 10-bit number in bits 10 to 19 with 5 fraction bits. The left shift
    // drops the bits above it, the signed right shift extends its sign, and -0.5 * 32 gives -16.
    EXPECT_EQ(s32(words.mWord[1] << 12) >> 22, -16);
    EXPECT_EQ(desc.getMipLodBias(), -0.5f);
}

// The filter setting changes minification, mip filter and anisotropy, while magnification stays at
// 2 for each tested value. All three samplers must follow, not just the first albedo map.
TEST_F(ShaderSystem9, theTextureFilterRewritesTheAlbedoAndNormalSamplers) {
    struct Case {
        u32 mValue;
        u32 mMin, mMip, mAnisotropy;
    };
    const Case kCases[] = {{0, 2, 1, 1}, {1, 2, 2, 1}, {3, 3, 2, 8}};
    for (const Case& test : kCases) {
        mpShader->setTextureFilter(test.mValue);
        for (const u32 sampler : {CvSamplerAlbedoMap, CvSamplerAlbedoMap2, CvSamplerNormalMap}) {
            const sShader::ParameterDesc& desc = mpShader->getParameterDesc(sampler);
            EXPECT_EQ(desc.getMinFilter(), test.mMin) << test.mValue << " " << desc.mpName;
            EXPECT_EQ(desc.getMipFilter(), test.mMip) << test.mValue << " " << desc.mpName;
            EXPECT_EQ(desc.getMagFilter(), 2u) << test.mValue << " " << desc.mpName;
            EXPECT_EQ(desc.getMaxAnisotropy(), test.mAnisotropy) << test.mValue << " " << desc.mpName;
        }
    }
}

TEST_F(ShaderSystem9, lightingSetsBothLimitsForItsThreeLevels) {
    mpShader->setLighting(1);
    EXPECT_EQ(mpShader->getLightCount(0), 2u);
    EXPECT_EQ(mpShader->getLightCount(1), 2u);
    EXPECT_EQ(mpShader->getLighting(), 1u);
    // A level out of range is ignored: both the limits and the reported level stay those of level
    // 1.
    mpShader->setLighting(7);
    EXPECT_EQ(mpShader->getLightCount(0), 2u);
    EXPECT_EQ(mpShader->getLighting(), 1u);
    mpShader->setLighting(0);
    EXPECT_EQ(mpShader->getLightCount(1), 1u);
    EXPECT_EQ(mpShader->getLighting(), 0u);
}

TEST_F(ShaderSystem9, aTechniqueIsEnabledWhenItsPipelineNamesBothShaders) {
    shader9test::W writer = shader9test::package();
    // Pipeline 1 of pass 0 names no pixel shader.
    writer.mTechniques[0].mCombinations[1] = shader9test::W::combination(0, shader9test::W::kNoShader);
    std::vector<u8> file = shader9test::bytes(writer);
    ZeMemoryStream stream(file.data(), u32(file.size()), ZeMemoryStream::AccessRead);
    auto* package = new rShader();
    ASSERT_TRUE(package->load(stream));
    sShader::TechniqueDesc& fog =
        mpShader->getTechniqueDesc(u32(mpShader->lookupTechnique(sShader::hashName("tCvTestFog"))));
    sShader::TechniqueDesc& plain =
        mpShader->getTechniqueDesc(u32(mpShader->lookupTechnique(sShader::hashName("tCvTestPlain"))));
    struct Case {
        u32 mPipeline;
        bool mFog, mPlain;
        const char* mLight;
    };
    // Pipelines 0 and 1 share a light value, so another option changes faster than the light.
    // Index 6 lies past the last pipeline and must give an empty name and a disabled state instead
    // of a read out of range.
    const Case kCases[] = {
        {0, true, false, "NONE"}, {1, false, false, "NONE"}, {5, true, false, "TWO"}, {6, false, false, ""}};
    for (const Case& test : kCases) {
        fog.setShownPipeline(test.mPipeline);
        EXPECT_EQ(fog.isEnabled(), test.mFog) << test.mPipeline;
        EXPECT_EQ(plain.isEnabled(), test.mPlain) << test.mPipeline;
        EXPECT_STREQ(fog.getOptionValueName(1), test.mLight) << test.mPipeline;
    }
    // The counts below are read with a valid pipeline shown again, as the loop ended on the
    // invalid one.
    fog.setShownPipeline(0);
    EXPECT_TRUE(fog.isUsed());
    EXPECT_EQ(fog.getPassNum(), 2u);
    EXPECT_EQ(fog.getPixelShaderNum(), 2u);
    EXPECT_EQ(fog.getVertexShaderNum(), 1u);
    delete package;
}

TEST_F(ShaderSystem9, objectSpansTakeTheFirstRowWithRoom) {
    // Packs a span as the allocator does: row in the low 12 bits, first block from bit 12, block
    // count from bit 24. Row 0, block 1, length 1 is 0x01001000.
    auto span = [](u32 row, u32 first, u32 blocks) { return row | first << 12 | blocks << 24; };
    const u32 whole = mpShader->allocObjectSpan(85);
    EXPECT_EQ(whole, span(0, 0, 21));
    // A span must fit in one row, so 86 is refused whatever room is left; 85 is the largest
    // request that succeeds.
    EXPECT_EQ(mpShader->allocObjectSpan(86), sShader::kObjectNoSpan);
    mpShader->freeObjectSpan(whole);
    // Starting at block 0 again shows that the free returned the whole row. The next span takes
    // the block right after it.
    EXPECT_EQ(mpShader->allocObjectSpan(3), span(0, 0, 1));
    EXPECT_EQ(mpShader->allocObjectSpan(3), span(0, 1, 1));
}

TEST_F(ShaderSystem9, objectFramesHandOutEachSpanOnceBlendAndKeepThePreviousWhilePaused) {
    // Declared before the frames because closing a frame depends on the camera's blur rate and
    // pause state.
    TestCamera camera;
    const u32 span = mpShader->allocObjectSpan(8);
    EXPECT_EQ(mpShader->getObjectSpan(span), nullptr) << "no frame is open";
    mpShader->beginObjectFrame();
    auto* first = static_cast<f32*>(mpShader->getObjectSpan(span));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<const f32*>(first), mpShader->getObjectBuffer(0));
    // A span is handed out once per frame, so a caller must treat null as a normal answer and skip
    // its write.
    EXPECT_EQ(mpShader->getObjectSpan(span), nullptr) << "a second write in the frame";
    for (u32 i = 0; i < 24; ++i)
        first[i] = f32(i);
    mpShader->endObjectFrame();
    EXPECT_FALSE(mpShader->isObjectFrameOpen());

    // With a world-blur factor of 0.25 the written row ends as 0.75 current + 0.25 previous.
    const f32* previous = mpShader->getObjectBuffer(0);
    mpShader->beginObjectFrame();
    EXPECT_EQ(mpShader->getObjectBuffer(1), previous);
    auto* second = static_cast<f32*>(mpShader->getObjectSpan(span));
    ASSERT_NE(second, nullptr) << "the next frame hands the span out again";
    for (u32 i = 0; i < 24; ++i)
        second[i] = 8.0f;
    // The blend happens when the frame is closed, so the rate may be set after the writes. Element
    // 4 ends as 6 + 1 = 7.
    camera.mWorldBlurRate = 0.25f;
    mpShader->endObjectFrame();
    for (u32 i = 0; i < 24; ++i)
        EXPECT_FLOAT_EQ(second[i], 0.75f * 8.0f + 0.25f * f32(i)) << i;

    camera.mWorldBlurRate = 0.0f;
    camera.mPause = true;
    // While paused, opening and closing frames must not make the buffers change places, so the
    // previous data stays the same for all three frames.
    const f32* kept = mpShader->getObjectBuffer(1);
    for (u32 frame = 0; frame < 3; ++frame) {
        mpShader->beginObjectFrame();
        EXPECT_EQ(mpShader->getObjectBuffer(1), kept) << frame;
        mpShader->endObjectFrame();
    }
}

TEST_F(ShaderSystem9, showsItsPagesInOrderAndItsFogPageWritesTheFirstViewport) {
    TestCamera camera;
    ZePropertyList list;
    mpShader->registerProperties(list);
    const char* const kInOrder[] = {"HDRMapping",     "Shader Desc",    "Technique Desc", "Parameter Desc",
                                    "mpEnvTexture",   "Common Texture", "System Texture", "mpOcclusionTex",
                                    "mpBlackFp32Tex", "Test",           "mFogColor"};
    // Counts how many names were met in sequence. Other properties may lie between them, but a
    // name that comes too early is passed over and leaves the count short.
    u32 next = 0;
    for (u32 i = 0; i < list.count() && next < std::size(kInOrder); ++i)
        next += std::strcmp(list.at(i)->getName(), kInOrder[next]) == 0 ? 1 : 0;
    EXPECT_EQ(next, std::size(kInOrder))
        << "missing or out of order: " << kInOrder[next % std::size(kInOrder)];

    // The values are written through the property list and read from viewport 0, which shows that
    // the properties reach the live viewport and not a copy in the shader system.
    list.find("mFogColor")->setVector4({0.25f, 0.5f, 0.75f, 1.0f});
    list.find("mDistanceFogStart")->setF32(100.0f);
    list.find("mDistanceFogEnd")->setF32(900.0f);
    const cRenderViewport& viewport = camera.getViewport(0);
    EXPECT_EQ(viewport.mFogColor.x, 0.25f);
    EXPECT_EQ(viewport.mFogColor.z, 0.75f);
    EXPECT_EQ(viewport.mFogStart, 100.0f);
    EXPECT_EQ(viewport.mFogEnd, 900.0f);
    EXPECT_EQ(list.find("mDistanceFogEnd")->getF32(), 900.0f);
}

}  // namespace
