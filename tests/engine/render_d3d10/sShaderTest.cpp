/*
 * Builds the shader system without loading any shader package and checks what it holds after that:
 * its name hash, its tables of techniques, parameters and constant buffers, and its sampler
 * settings. The hash ties these together, since a name is looked up by hash and a known hash leads
 * back to its existing record. Predefined names take the first places of the tables in order,
 * which is why global index variables such as gCvAlpha can be passed straight to the shader
 * system. Later tests change filters, bias, clear colour and fog through the public setters or
 * through registered properties and read the result back.
 */
#include "sShader.h"
#include "../base/ZeTestFolder.h"
#include "RenderTestCamera.h"
#include "ZeError.h"
#include "ZeProperty.h"
#include "ZeRandom.h"
#include "sShaderNames.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace {

/// The hash computed here from the hash table: each character with the next one, lower-cased.
u32 expectedHash(const std::string& name) {
    u32 sum = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const s32 a = s8(std::tolower(name[i]));
        const s32 b = i + 1 < name.size() ? s8(std::tolower(name[i + 1])) : 0;
        // The character fills bits 6 and up, the next one the low bits, and the mask keeps 12
        // bits, an index from 0 to 4095. A next character below 32, such as the 0 after the last
        // one, makes b - 32 negative; its sign bits then swamp the first character. The sum is
        // unsigned, so it wraps on overflow.
        sum += gZeRandomHashTable[u32(((a - 32) << 6) | (b - 32)) & 0xFFF];
    }
    return sum;
}

}  // namespace

// Works out table indices by hand for short names, then compares longer ones with expectedHash. An
// empty name has no pairs and hashes to 0.
TEST(ShaderHash, sumsTheTableEntriesOfEachCharacterPair) {
    EXPECT_EQ(sShader::hashName(""), 0u);
    // The last character is paired with 0, and 0 - 32 is 0xFFFFFFE0, which masks to 0xFE0, or
    // 4064. That holds whatever the last character is, so two names of one character share a hash.
    EXPECT_EQ(sShader::hashName("x"), gZeRandomHashTable[4064]);
    // 'a' gives 65 << 6 = 0x1040 and 'b' gives 66 = 0x42; together they are 0x1042, masked to
    // 0x042. The closing 'b' adds entry 4064 as above.
    EXPECT_EQ(sShader::hashName("ab"), gZeRandomHashTable[0x042] + gZeRandomHashTable[4064]);
    for (const char* name :
         {"gCvScreen", "tCvScreenClear", "CvBaseSampler", "$Globals", "a", "Zz9_~", "\x7F\x01"}) {
        EXPECT_EQ(sShader::hashName(name), expectedHash(name)) << name;
        std::string upper = name;
        for (char& c : upper)
            c = char(std::toupper(c));
        // Upper-casing must not change the hash, so names that differ only in case find the same
        // record.
        EXPECT_EQ(sShader::hashName(upper.c_str()), sShader::hashName(name)) << name;
    }
}

// Gives each test its own shader system, because the tests add records and change sampler settings
// that would otherwise leak into the next one.
class ShaderTables : public testing::Test {
protected:
    void SetUp() override { mpShader = new sShader(); }
    void TearDown() override { delete mpShader; }
    sShader* mpShader = nullptr;
};

// Walks the predefined name tables in step with the shader system's own tables: entry i of one
// must be record i of the other, and the global index variable behind the name must hold i.
TEST_F(ShaderTables, startsWithTheGlobalsBufferAndEveryPredefinedName) {
    sShader& shader = *mpShader;
    // The constructor publishes the object as the global instance.
    EXPECT_EQ(sShader::spInstance, &shader);
    ASSERT_GE(shader.getConstantNum(), 1u);
    EXPECT_STREQ(shader.getConstantDesc(0).mName, "$Globals");
    EXPECT_EQ(shader.getConstantDesc(0).mBufSize, 4096u);
    EXPECT_EQ(shader.getConstantDesc(0).mID, sShader::hashName("$Globals"));
    EXPECT_EQ(shader.getTechniqueNum(), kZeShaderTechniqueNum);
    EXPECT_EQ(shader.getParameterNum(), kZeShaderParameterNum);
    for (u32 i = 0; i < kZeShaderTechniqueNum; ++i) {
        const ZeShaderTechniqueName& name = gZeShaderTechniques[i];
        EXPECT_EQ(*name.mpIndex, i) << name.mpName;
        // This compares addresses, not text: the record points at the predefined name itself. The
        // same goes for the parameter names below.
        EXPECT_EQ(shader.getTechniqueDesc(i).mpName, name.mpName);
        EXPECT_EQ(shader.getTechniqueDesc(i).mID, sShader::hashName(name.mpName));
        // No package has been loaded, so the technique has a name and a hash but nothing to draw
        // with.
        EXPECT_EQ(shader.getTechniqueHandle(i), nullptr);
    }
    EXPECT_EQ(tCvScreenClear, 0u);
    EXPECT_EQ(tCvTextureConvertHeightMapToNormalMap, 41u);
    // Counts samplers as they turn up. A sampler's descriptor index is its rank among the
    // samplers, not its parameter index, so the first sampler has 0 and the last of the 71 has 70.
    u32 samplers = 0;
    for (u32 i = 0; i < kZeShaderParameterNum; ++i) {
        const ZeShaderParameterName& name = gZeShaderParameters[i];
        const sShader::ParameterDesc& desc = shader.getParameterDesc(i);
        EXPECT_EQ(*name.mpIndex, i) << name.mpName;
        EXPECT_EQ(desc.mpName, name.mpName);
        EXPECT_EQ(desc.mType, name.mType) << name.mpName;
        EXPECT_EQ(desc.mCount, name.mCount) << name.mpName;
        if (desc.mType == sShader::TypeSampler) {
            EXPECT_EQ(desc.mSamplerIndex, samplers++) << name.mpName;
        }
    }
    EXPECT_EQ(samplers, 71u);
    EXPECT_EQ(shader.getSamplerNum(), 71u);
    // A few names by their groups: first, last, and the odd register counts.
    struct Named {
        u32 mIndex;
        u8 mType, mCount;
    };
    const Named named[] = {
        {gCvScreenOfs, sShader::TypeFloat4, 1},        {gCvShapeMapSizeInv, sShader::TypeFloat4, 1},
        {gCvTexLightParam, sShader::TypeFloat4, 2},    {gCvPrevWorld, sShader::TypeFloat4, 3},
        {gCvConversionMatrix, sShader::TypeFloat4, 4}, {gCvJointWorld, sShader::TypeFloat4Ref, 96},
        {gCvSHc, sShader::TypeFloat4Ref, 7},           {CvTextureHeightMapSampler, sShader::TypeSampler, 1},
        {CvShadowBlocker, sShader::TypeBool, 1},       {gCvRowOfs, sShader::TypeInt, 1},
        {CvShadowGroup, sShader::TypeFloat, 1},        {cCvJointPrevMatrix, sShader::TypeBuffer, 1}};
    for (const Named& n : named) {
        EXPECT_EQ(shader.getParameterDesc(n.mIndex).mType, n.mType) << n.mIndex;
        EXPECT_EQ(shader.getParameterDesc(n.mIndex).mCount, n.mCount) << n.mIndex;
    }
    EXPECT_EQ(cCvJointPrevMatrix, 223u);
    // Float4 arrays are zero-filled; arrays by reference start empty.
    const auto* values = reinterpret_cast<const ZeVector4*>(shader.getParameterDesc(gCvView).mValue);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values[3].w, 0.0f);
    const auto* array = reinterpret_cast<const sShader::RefArray*>(shader.getParameterDesc(gCvSHc).mValue);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->mCount, 0u);
    EXPECT_EQ(array->mpData, nullptr);
}

// Looking up a hash that is already in a table returns the old index and ignores the type, count
// or size passed with it. Those arguments matter only when the lookup creates the record.
TEST_F(ShaderTables, anExistingHashKeepsItsRecord) {
    sShader& shader = *mpShader;
    shader.getParameterDesc(gCvAlpha).setFloat(0.25f);
    // Asks with other letter case, another type and a count of 9; the record stays a single float
    // and keeps its value of 0.25.
    EXPECT_EQ(shader.findParameter(sShader::hashName("GCVALPHA"), sShader::TypeFloat4, 9), gCvAlpha);
    EXPECT_EQ(shader.getParameterDesc(gCvAlpha).mType, sShader::TypeFloat);
    EXPECT_EQ(shader.getParameterDesc(gCvAlpha).mCount, 1u);
    EXPECT_EQ(shader.getParameterDesc(gCvAlpha).getFloat(), 0.25f);
    // The 16 is ignored, since the buffer exists with 4096 bytes.
    EXPECT_EQ(shader.findConstant(sShader::hashName("$Globals"), 16), 0u);
    EXPECT_EQ(shader.getConstantDesc(0).mBufSize, 4096u);

    // Two arrays with equal text but different addresses, so that the pointer check below can tell
    // which one the record kept: the first.
    static const char kFirst[] = "tCvTestTechnique";
    static const char kSecond[] = "tCvTestTechnique";
    const u32 index = shader.getTechnique(kFirst);
    EXPECT_EQ(shader.getTechnique(kSecond), index);
    EXPECT_EQ(shader.getTechniqueDesc(index).mpName, kFirst);
    // A new technique goes right behind the predefined ones.
    EXPECT_EQ(index, kZeShaderTechniqueNum);

    // A record created from a hash alone has no name. The first getParameter call with the
    // matching name fills it in, while the type and count passed with that call change nothing.
    const u32 fresh = shader.findParameter(sShader::hashName("gCvTestArray"), sShader::TypeFloat4, 3);
    EXPECT_EQ(shader.getParameterDesc(fresh).mpName, nullptr) << "found by hash: no name yet";
    EXPECT_EQ(shader.getParameter("gCvTestArray", sShader::TypeBool, 1), fresh);
    EXPECT_STREQ(shader.getParameterDesc(fresh).mpName, "gCvTestArray");
    const u32 buffer = shader.findConstant(sShader::hashName("cbTest"), 48);
    EXPECT_EQ(shader.getConstantDesc(buffer).mBufSize, 48u);
    // A constant buffer found by hash has an empty name rather than a null one.
    EXPECT_EQ(shader.getConstantDesc(buffer).mName[0], '\0');
}

// Runs each overflow in a child process, as EXPECT_EXIT does, so neither the full table nor the
// replaced message handler reaches the parent. The hashes differ from call to call, so each call
// needs a new record. Predefined records already take up places, so a loop of the table's maximum
// has to run out of room; for constant buffers, where $Globals takes one place, the last call is
// the one that fails.
TEST_F(ShaderTables, aFullTableEndsTheProgramNamingIt) {
    sShader& shader = *mpShader;
    EXPECT_EXIT(
        {
            zeSetMessageHandler(kZeFatalHandler, fatalToStderr, 0);
            for (u32 i = 0; i < sShader::kParameterMax; ++i)
                shader.findParameter(0x40000000u + i, sShader::TypeFloat, 1);
        },
        testing::ExitedWithCode(1), "parameter table is full");
    EXPECT_EXIT(
        {
            zeSetMessageHandler(kZeFatalHandler, fatalToStderr, 0);
            for (u32 i = 0; i < sShader::kTechniqueMax; ++i)
                shader.findTechnique(0x40000000u + i);
        },
        testing::ExitedWithCode(1), "technique table is full");
    EXPECT_EXIT(
        {
            zeSetMessageHandler(kZeFatalHandler, fatalToStderr, 0);
            for (u32 i = 0; i < sShader::kConstantMax; ++i)
                shader.findConstant(0x40000000u + i, 16);
        },
        testing::ExitedWithCode(1), "constant buffer table is full");
}

// Checks the packed words of a sampler descriptor: first the defaults of a new one, then that a
// setter changes its own bits and leaves its neighbours alone.
TEST_F(ShaderTables, samplerDescriptorsStoreEachFieldInItsOwnBits) {
    sShader& shader = *mpShader;
    const u32 index = shader.newSamplerDesc();
    const sShader::SamplerDesc& fresh = shader.getSamplerDesc(index);
    EXPECT_EQ(fresh.mWord[0], 0x890D0111u);
    EXPECT_EQ(fresh.mWord[1], 0x84300048u);
    EXPECT_EQ(fresh.mWord[2], 0u);
    EXPECT_EQ(fresh.mWord[4], 8u);
    EXPECT_EQ(fresh.mpState, nullptr);

    sShader::ParameterDesc& desc = shader.getParameterDesc(CvDepthSampler);
    // Held by reference, so the raw words below show what the setters on desc have just written.
    const sShader::SamplerDesc& words = shader.getSamplerDesc(desc.mSamplerIndex);
    desc.setMaxAnisotropy(16);
    // Anisotropy is stored less one in four bits: 16 is kept as 15, and a stored 0 reads back as
    // 1.
    EXPECT_EQ((words.mWord[0] >> 20) & 0xF, 15u);
    EXPECT_EQ(desc.getMaxAnisotropy(), 16u);
    struct Bias {
        f32 mSet, mRead;
    };
    // The bias is kept in steps of 1/32, so -1.5 (-48 steps) comes back exactly while 0.01, about
    // a third of a step, comes back as 0. The order counts: -1.0 must be last, because its raw
    // bits are checked after the loop.
    for (const Bias bias : {Bias{-1.5f, -1.5f}, Bias{0.01f, 0.0f}, Bias{2.0f, 2.0f}, Bias{-1.0f, -1.0f}}) {
        desc.setMipLodBias(bias.mSet);
        EXPECT_EQ(desc.getMipLodBias(), bias.mRead) << bias.mSet;
    }
    // -1.0 is -32 steps, and in ten bits of two's complement that is 1024 - 32 = 992 = 0x3E0.
    EXPECT_EQ((words.mWord[1] >> 10) & 0x3FF, 0x3E0u);
    // Snapshot of both words, so that the checks below also prove the bits outside the changed
    // field are as they were.
    const u32 before[2] = {words.mWord[0], words.mWord[1]};
    desc.setAddressV(sShader::AddressMirror);
    desc.setMipFilter(sShader::FilterLinear);
    desc.setBorderColor(0x80FF0000);
    EXPECT_EQ(words.mWord[0], (before[0] & ~0xF0u) | 0x20u);
    EXPECT_EQ(words.mWord[1], (before[1] & ~0x7u) | 0x2u);
    EXPECT_EQ(words.mWord[2], 0x80FF0000u);

    ZePropertyList list;
    desc.registerProperties(list);
    for (const char* name :
         {"Addressing", "AddressU", "AddressV", "AddressW", "BorderColor", "Sampling", "MaxMipLevel",
          "MinMipLevel", "MaxAnisotropy", "MipLodBias", "Filtering", "MinFilter", "MagFilter", "MipFilter"})
        EXPECT_NE(list.find(name), nullptr) << name;
    // Writing through the property must reach the descriptor itself, not a copy.
    list.find("MinFilter")->setU32(sShader::FilterAnisotropic);
    EXPECT_EQ(desc.getMinFilter(), u32(sShader::FilterAnisotropic));
}

// Covers three things that write the same sampler fields: the start-up configuration,
// setSamplerBias and setTextureFilter. Their order matters, as the end of the test shows.
TEST_F(ShaderTables, theStartUpConfigurationAndTheTextureFilterSetTheirFields) {
    sShader& shader = *mpShader;
    struct Expected {
        u32 mSampler;
        u32 mU, mV, mMin, mMag, mMip, mAnisotropy;
    };
    constexpr u32 W = sShader::AddressWrap, C = sShader::AddressClamp, B = sShader::AddressBorder;
    constexpr u32 P = sShader::FilterPoint, L = sShader::FilterLinear, A = sShader::FilterAnisotropic,
                  N = sShader::FilterNone;
    // Columns are address U and V, the min, mag and mip filters, and the maximum anisotropy.
    const Expected startUp[] = {
        {CvSamplerAlbedoMap, W, W, A, L, L, 4}, {CvSamplerLightCookieMap, C, C, A, L, L, 4},
        {CvSamplerMaskMap, W, W, L, L, L, 1},   {CvSamplerScreenMap, C, C, L, L, L, 1},
        {CvBaseCubeSampler, C, C, L, L, L, 1},  {ShapeSampler15, C, C, P, P, N, 1},
        {CvBaseSampler, W, W, P, P, P, 1},      {CvBaseMipSampler, C, C, L, L, P, 1},
        {PointSampler7, C, C, P, P, N, 1},      {LinearArraySampler0, C, C, L, L, N, 1},
        {ToneCurveSampler, C, W, P, P, N, 1},   {TVNoiseSampler, W, W, L, L, N, 1},
        {BorderSampler, B, B, L, L, L, 1},      {CvDepthSampler, W, W, P, P, N, 1}};
    auto check = [&](const Expected& e) {
        const sShader::ParameterDesc& desc = shader.getParameterDesc(e.mSampler);
        EXPECT_EQ(desc.getAddressU(), e.mU) << desc.mpName;
        EXPECT_EQ(desc.getAddressV(), e.mV) << desc.mpName;
        EXPECT_EQ(desc.getMinFilter(), e.mMin) << desc.mpName;
        EXPECT_EQ(desc.getMagFilter(), e.mMag) << desc.mpName;
        EXPECT_EQ(desc.getMipFilter(), e.mMip) << desc.mpName;
        EXPECT_EQ(desc.getMaxAnisotropy(), e.mAnisotropy) << desc.mpName;
    };
    for (const Expected& e : startUp)
        check(e);
    EXPECT_EQ(shader.getParameterDesc(CvSamplerBTF).getAddressW(), W);

    // The bias goes to samplers whose configuration has a bias column; the others keep 0.
    shader.setSamplerBias(-2.0f);
    EXPECT_EQ(shader.getParameterDesc(CvSamplerAlbedoMap).getMipLodBias(), -2.0f);
    EXPECT_EQ(shader.getParameterDesc(CvSamplerScreenMap).getMipLodBias(), -2.0f);
    EXPECT_EQ(shader.getParameterDesc(CvBaseSampler).getMipLodBias(), 0.0f) << "no bias column";

    // Row i is what the normal map sampler must hold after setTextureFilter(i). Rows 2 to 5 differ
    // only in anisotropy: 4, 8, 16 and 1.
    const Expected filters[] = {
        {CvSamplerNormalMap, W, W, L, L, P, 1},  {CvSamplerNormalMap, W, W, L, L, L, 1},
        {CvSamplerNormalMap, W, W, A, L, L, 4},  {CvSamplerNormalMap, W, W, A, L, L, 8},
        {CvSamplerNormalMap, W, W, A, L, L, 16}, {CvSamplerNormalMap, W, W, A, L, L, 1}};
    for (u32 value = 0; value < 6; ++value) {
        shader.setTextureFilter(value);
        EXPECT_EQ(shader.getTextureFilter(), value);
        check(filters[value]);
        // The second albedo sampler follows the same rows, with its mag filter expected to be
        // linear throughout.
        check({CvSamplerAlbedoMap2, W, W, filters[value].mMin, L, filters[value].mMip,
               filters[value].mAnisotropy});
    }
    // Filter 0 alone would leave the normal map sampler at linear, linear, point and anisotropy 1,
    // as the first row above says. The setSamplerBias call after it brings back the start-up
    // values, anisotropic with 4, so a texture filter chosen before a bias change does not survive
    // it.
    shader.setTextureFilter(0);
    shader.setSamplerBias(0.0f);
    check({CvSamplerAlbedoMap, W, W, A, L, L, 4});
    check({CvSamplerNormalMap, W, W, A, L, L, 4});
}

// Checks the property list by name, including array properties, where setIndex picks the element
// that getObject then returns.
TEST_F(ShaderTables, publishesItsTablesAndSettings) {
    ZePropertyList list;
    mpShader->registerProperties(list);
    ZeProperty* techniques = list.find("mTechnique");
    ASSERT_NE(techniques, nullptr);
    EXPECT_EQ(techniques->getCount(), kZeShaderTechniqueNum);
    techniques->setIndex(2);
    // The property hands out the address of the live record, so an edit made through it changes
    // the table.
    EXPECT_EQ(techniques->getObject(), &mpShader->getTechniqueDesc(2));
    EXPECT_EQ(list.find("mParameter")->getCount(), kZeShaderParameterNum);
    // Just $Globals, as no shader has brought in a buffer of its own.
    EXPECT_EQ(list.find("mConstant")->getCount(), 1u);
    EXPECT_EQ(list.find("mTechniqueNum")->getU32(), kZeShaderTechniqueNum);
    EXPECT_EQ(list.find("LDR2Range")->getF32(), 2.0f);
    EXPECT_EQ(list.find("mDebugView")->getInteger(), -1);
    for (const char* name :
         {"HDRMapping", "LDR2Curve", "Shader Desc", "mParameterNum", "StreamOut", "mSOCacheUsed",
          "mSODisable", "Test", "mTestParam", "mDisableBaseMap", "mDisableAmbientOccMap",
          "mShowOcclusionSphere", "mFogColor", "mDistanceFogStart", "mDistanceFogEnd"})
        EXPECT_NE(list.find(name), nullptr) << name;
    EXPECT_EQ(mpShader->getTextureDetail("anything"), 0u);
}

// The camera is not passed to the shader system, which reaches it by itself, so it has to exist
// before the calls below.
TEST_F(ShaderTables, theClearColourGoesToTheViewportsDrawnWithoutTargetsAndTheFogComesFromTheFirst) {
    TestCamera camera;
    // 0x497 and 0x1 share the lowest bit, which 0x2 lacks; viewports 0 and 5 are to take the clear
    // colour and 6 is not.
    camera.mViewports[0].mAttr = 0x497;
    camera.mViewports[5].mAttr = 0x1;
    camera.mViewports[6].mAttr = 0x2;
    // One common starting colour makes any viewport changed by mistake stand out.
    for (TestCamera::Viewport& viewport : camera.mViewports)
        viewport.mClearColor = 0xFF404040;
    mpShader->setClearColor(0xFF102030);
    for (u32 i = 0; i < cRenderCamera::kViewportNum; ++i)
        EXPECT_EQ(camera.mViewports[i].mClearColor, (i == 0 || i == 5) ? 0xFF102030u : 0xFF404040u) << i;
    EXPECT_EQ(mpShader->getClearColor(), 0xFF102030u) << "the game's current clear colour is kept";
    camera.mViewports[5].mClearColor = 0xFF000000;
    // The colour passed equals the one already stored, yet it must still be written to the
    // viewports; otherwise a viewport altered directly could not be restored this way.
    mpShader->setClearColor(mpShader->getClearColor());
    EXPECT_EQ(camera.mViewports[5].mClearColor, 0xFF102030u) << "and can be given back";

    camera.mViewports[0].mFogColor = {0.25f, 0.5f, 0.75f, 1.0f};
    camera.mViewports[0].mFogStart = 10.0f;
    camera.mViewports[0].mFogEnd = 20.0f;
    // A decoy: if the fog were read from another viewport, the start distance would not be 10.
    camera.mViewports[1].mFogStart = 99.0f;
    ZePropertyList list;
    mpShader->registerProperties(list);
    EXPECT_EQ(list.find("mFogColor")->getVector4().z, 0.75f);
    EXPECT_EQ(list.find("mDistanceFogStart")->getF32(), 10.0f);
    EXPECT_EQ(list.find("mDistanceFogEnd")->getF32(), 20.0f);
}
