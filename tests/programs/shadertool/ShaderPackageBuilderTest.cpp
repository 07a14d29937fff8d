/*
 * Runs shader sources through ShaderPackageBuilder and checks the bindings it derives, the sources
 * it refuses and the packages it builds. The helpers turn fixture file names into ShaderBuild and
 * PackageSpec values. Results come back through an output argument, the returned bool tells
 * success, and error() supplies the text for a failed assertion. The last test takes its specs
 * from enginePackages() instead and compares with files on disk, so a change that alters a single
 * output byte fails until the installed files match again.
 */
#include "ShaderPackageBuilder.h"
#include "sShader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using W = cShaderPackageWriter;

// No separator is added, so the path has to bring its own leading slash: "/a/b" becomes "Z:/a/b".
// Without it Windows would read the result as relative to the current folder of that drive.
std::string windowsPath(const char* path) { return std::string("Z:") + path; }

ShaderBuild fixture(const char* source, const char* entry, const char* profile) {
    return {source, entry, profile, {}};
}

/// One technique over one pixel build of a fixture source, and a vertex build when one is named.
PackageSpec fixturePackage(const char* pixelSource, const char* vertexSource = "good.hlsl") {
    TechniqueSpec spec;
    spec.mName = "tCvScreenClear";
    spec.mVertex = {fixture(vertexSource, "vs_main", "vs_4_0")};
    spec.mPixel = {fixture(pixelSource, "ps_main", "ps_4_0")};
    // Both lists above hold a single build, so 0 is the one index valid in either, whatever the
    // two arguments are.
    spec.mPick = [](u32, u32) { return TechniqueSpec::Pick{0, 0}; };
    PackageSpec package;
    package.mPath = "test\\package";
    package.mTechniques = {spec};
    return package;
}

// A parameter carries the hash of its name, not the name, so the expected name is hashed for the
// comparison and also printed, as a bare hash would not tell which parameter failed.
void expectParameter(const W::Parameter& actual, const char* name, u8 type, u8 count) {
    EXPECT_EQ(actual.mHash, sShader::hashName(name)) << name;
    EXPECT_EQ(actual.mType, type) << name;
    EXPECT_EQ(actual.mCount, count) << name;
}

}  // namespace

// Describes a vertex and a pixel shader of one source, then builds a whole package from it twice.
// Offsets and counts are in words of four bytes: four float4 make 16 words.
TEST(ShaderPackageBuilder, derivesTheBindingWordsFromTheByteCode) {
    ShaderPackageBuilder builder(windowsPath(HV_SHADER_FIXTURES));
    W::Shader vertex, pixel;
    ASSERT_TRUE(builder.describeShader(fixture("good.hlsl", "vs_main", "vs_4_0"), vertex)) << builder.error();
    ASSERT_TRUE(builder.describeShader(fixture("good.hlsl", "ps_main", "ps_4_0"), pixel)) << builder.error();

    EXPECT_TRUE(vertex.mTextures.empty());
    ASSERT_EQ(vertex.mSlots.size(), 1u);
    const W::ConstantSlot& globals = vertex.mSlots[0];
    EXPECT_EQ(globals.mName, "$Globals");
    EXPECT_EQ(globals.mRegister, 0u);
    EXPECT_EQ(globals.mSize, sShader::kGlobalsSize);
    // ASSERT rather than EXPECT, because the lines below index the list and would read past its
    // end if it were shorter.
    ASSERT_EQ(globals.mValues.size(), 2u) << "only what the shader reads";
    expectParameter(globals.mValues[0].mParameter, "gCvViewProj", sShader::TypeFloat4, 4);
    EXPECT_EQ(globals.mValues[0].mKind, u32(W::KindArray));
    EXPECT_EQ(globals.mValues[0].mWordOffset, 16u);
    EXPECT_EQ(globals.mValues[0].mWordCount, 16u);
    // Three float4 make 12 words, so this value fills words 32 to 43.
    expectParameter(globals.mValues[1].mParameter, "gCvWorld", sShader::TypeFloat4, 3);
    EXPECT_EQ(globals.mValues[1].mWordOffset, 32u);
    EXPECT_EQ(globals.mValues[1].mWordCount, 12u);

    ASSERT_EQ(pixel.mTextures.size(), 2u);
    expectParameter(pixel.mTextures[0].mParameter, "CvBaseSampler", sShader::TypeSampler, 1);
    // Textures and samplers are numbered separately, so one parameter can have resource slot 2 and
    // sampler slot 3.
    EXPECT_EQ(pixel.mTextures[0].mResourceSlot, 2u);
    EXPECT_EQ(pixel.mTextures[0].mSamplerSlot, 3u);
    expectParameter(pixel.mTextures[1].mParameter, "CvResolveSampler", sShader::TypeSampler, 1);
    EXPECT_EQ(pixel.mTextures[1].mResourceSlot, 5u) << "a multisampled texture needs no sampler";
    ASSERT_EQ(pixel.mSlots.size(), 1u);
    const std::vector<W::Value>& values = pixel.mSlots[0].mValues;
    ASSERT_EQ(values.size(), 4u);
    expectParameter(values[0].mParameter, "gCvScreen", sShader::TypeFloat4, 1);
    EXPECT_EQ(values[0].mWordOffset, 0u);
    EXPECT_EQ(values[0].mWordCount, 4u);
    expectParameter(values[1].mParameter, "gCvAlpha", sShader::TypeFloat, 1);
    EXPECT_EQ(values[1].mKind, u32(W::KindScalar));
    EXPECT_EQ(values[1].mWordOffset, 4u);
    expectParameter(values[2].mParameter, "gCvFogEnable", sShader::TypeBool, 1);
    // Word 44 comes directly after gCvWorld, which the vertex shader reads at 32 to 43: both
    // shaders see one layout of the block and each lists just its own part.
    EXPECT_EQ(values[2].mWordOffset, 44u);
    expectParameter(values[3].mParameter, "gCvLightParam", sShader::TypeFloat4Ref, 16);
    EXPECT_EQ(values[3].mKind, u32(W::KindReference));
    // An HLSL array starts on a new register of four words, so after the bool at 44 the next
    // possible place is 48.
    EXPECT_EQ(values[3].mWordOffset, 48u);

    std::vector<u8> first, second;
    ASSERT_TRUE(builder.build(fixturePackage("good.hlsl"), first)) << builder.error();
    // A fresh builder, since the first has already described and built shaders: equal bytes also
    // show that the output does not depend on what a builder did before.
    ShaderPackageBuilder again(windowsPath(HV_SHADER_FIXTURES));
    ASSERT_TRUE(again.build(fixturePackage("good.hlsl"), second)) << again.error();
    EXPECT_EQ(second, first) << "the same sources give the same bytes";
}

// Each source must make build() fail with an error that names both the file and the reason. The
// source is used for the pixel build while the vertex build stays good.hlsl, which is how
// moved.hlsl gets a second "$Globals" to differ from.
TEST(ShaderPackageBuilder, refusesSourcesThatDoNotFitTheShaderSystem) {
    struct Case {
        const char* mpSource;
        const char* mpReason;
    };
    const Case cases[] = {
        {"broken.hlsl", "broken.hlsl:3:"},  // the compiler's own message, with its line
        {"wrongtype.hlsl", "\"gCvAlpha\" is declared with another type"},
        {"unknown.hlsl", "\"gCvNoSuchParameter\" is not a parameter of the shader system"},
        {"moved.hlsl", "\"$Globals\" differs from that of"},
        {"nosampler.hlsl", "has no sampler \"CvBaseSampler\""},
        {"notexture.hlsl", "the sampler \"CvBaseSampler\" has no texture"},
    };
    for (const Case& c : cases) {
        // A new builder for each case keeps the error of an earlier case from satisfying the
        // checks of this one.
        ShaderPackageBuilder builder(windowsPath(HV_SHADER_FIXTURES));
        std::vector<u8> bytes;
        EXPECT_FALSE(builder.build(fixturePackage(c.mpSource), bytes)) << c.mpSource;
        EXPECT_NE(builder.error().find(c.mpSource), std::string::npos) << builder.error();
        EXPECT_NE(builder.error().find(c.mpReason), std::string::npos) << builder.error();
    }
}

TEST(ShaderPackageBuilder, theEnginePackagesAreTheInstalledOnesByteForByte) {
    ShaderPackageBuilder builder(windowsPath(HV_ENGINE_SHADERS));
    const std::vector<PackageSpec> packages = enginePackages();
    // Each row pairs the path a spec must carry, with backslashes and no extension, with the file
    // below the data folder. Rows stand in the order of enginePackages(), so a package added there
    // needs its row at the same place.
    const char* const files[][2] = {
        {"system\\shader10", "/nativePC/system/shader10.bfx"},
        {"system\\cvshader\\CvMaterialSky", "/nativePC/system/cvshader/CvMaterialSky.bfx"},
        {"system\\cvshader\\CvYUVDecoder", "/nativePC/system/cvshader/CvYUVDecoder.bfx"},
        {"system\\cvshader\\CvLightShaft", "/nativePC/system/cvshader/CvLightShaft.bfx"},
        {"system\\cvshader\\CvEnvmap", "/nativePC/system/cvshader/CvEnvmap.bfx"},
        {"system\\cvshader\\CvFilter", "/nativePC/system/cvshader/CvFilter.bfx"},
        {"system\\cvshader\\CvFlatWater", "/nativePC/system/cvshader/CvFlatWater.bfx"},
        {"system\\cvshader\\CvWater", "/nativePC/system/cvshader/CvWater.bfx"},
        {"system\\cvshader\\CvInteractiveWater", "/nativePC/system/cvshader/CvInteractiveWater.bfx"},
        {"system\\cvshader\\CvFlowingWater", "/nativePC/system/cvshader/CvFlowingWater.bfx"},
        {"system\\cvshader\\CvAdhesion", "/nativePC/system/cvshader/CvAdhesion.bfx"}};
    // The loop indexes both lists with one counter, so unequal lengths have to stop the test here.
    ASSERT_EQ(packages.size(), std::size(files));
    for (u32 i = 0; i < std::size(files); ++i) {
        EXPECT_EQ(packages[i].mPath, files[i][0]);
        std::vector<u8> bytes;
        ASSERT_TRUE(builder.build(packages[i], bytes)) << builder.error();
        // Binary mode matters on Windows: text mode would turn CR LF into LF and could end at a
        // 0x1A byte.
        std::ifstream installed(windowsPath(HV_DATA_FOLDER_DX10) + files[i][1], std::ios::binary);
        // A file that did not open would read as empty and show up only as a difference in bytes.
        ASSERT_TRUE(installed.good()) << files[i][1];
        const std::vector<u8> file{std::istreambuf_iterator<char>(installed),
                                   std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes, file) << files[i][1];
    }
}
