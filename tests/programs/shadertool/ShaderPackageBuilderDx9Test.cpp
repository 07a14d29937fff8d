/*
 * Compiles shader model 3 sources through the Dx9 package builder and checks what comes out: the
 * parameter references of single shaders, the errors for sources it must refuse, and whole
 * packages. The small helpers describe a package of one technique around a fixture source. The
 * last test leaves the fixtures and compares the engine's own packages with the installed files,
 * so it depends on the data folder being up to date with the shader sources.
 */
#include "ShaderPackageBuilderDx9.h"
#include "sShader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using W9 = cShaderPackageWriterDx9;

// `path` must begin with a slash: "Z:name" without one would be relative to the current directory
// of that drive.
std::string windowsPath(const std::string& path) { return "Z:" + path; }

const std::string kFixtures = windowsPath(std::string(HV_SHADER_FIXTURES) + "/sm3");

ShaderBuild sm3Build(const char* source, const char* entry, const char* profile) {
    return {source, entry, profile, {}};
}

/// One technique: the good vertex shader, and the good pixel shader before the one of `pixelSource`.
PackageSpec sm3Package(const char* pixelSource) {
    TechniqueSpec spec;
    spec.mName = "tCvScreenClear";
    spec.mVertex = {sm3Build("good.hlsl", "vs_main", "vs_3_0")};
    spec.mPixel = {sm3Build("good.hlsl", "ps_main", "ps_3_0"), sm3Build(pixelSource, "ps_main", "ps_3_0")};
    // Whatever the arguments, vertex shader 0 goes with pixel shader 1, the one under test. The
    // good pixel shader at 0 is still part of the package and gives the later one something to
    // disagree with, as the "moved.hlsl" case needs.
    spec.mPick = [](u32, u32) { return TechniqueSpec::Pick{0, 1}; };
    PackageSpec package;
    package.mPath = "test\\package";
    package.mTechniques = {spec};
    return package;
}

void expectReference(const W9::Reference& actual, const char* name, u8 type, u8 reg, u8 refClass,
                     u8 registerNum) {
    // References carry no name, only its hash, so the name is hashed the same way and printed when
    // a check fails.
    EXPECT_EQ(actual.mHash, sShader::hashName(name)) << name;
    EXPECT_EQ(actual.mType, type) << name;
    EXPECT_EQ(actual.mRegister, reg) << name;
    EXPECT_EQ(actual.mClass, refClass) << name;
    EXPECT_EQ(actual.mRegisterNum, registerNum) << name;
}

}  // namespace

TEST(ShaderPackageBuilderDx9, readsTheReferencesFromTheConstantTable) {
    ShaderPackageBuilderDx9 builder(kFixtures);
    W9::Shader vertex, pixel;
    ASSERT_TRUE(builder.describeShader(sm3Build("good.hlsl", "vs_main", "vs_3_0"), vertex)) << builder.error();
    ASSERT_TRUE(builder.describeShader(sm3Build("good.hlsl", "ps_main", "ps_3_0"), pixel)) << builder.error();
    ASSERT_EQ(vertex.mReferences.size(), 1u) << "only what the shader reads";
    // A matrix counts as an array of four registers, here c4 to c7.
    expectReference(vertex.mReferences[0], "gCvViewProj", sShader::TypeFloat4, 4, W9::ClassFloatArray, 4);

    ASSERT_EQ(pixel.mReferences.size(), 5u);
    // Samplers first, by register (the compiler numbers them in the order of their declarations); a bool
    // parameter read from a float register; the array up to the last register read.
    expectReference(pixel.mReferences[0], "CvBaseSampler", sShader::TypeSampler, 0, W9::ClassSampler, 0);
    expectReference(pixel.mReferences[1], "CvSamplerEnvironmentMap", sShader::TypeSampler, 1, W9::ClassSampler,
                    0);
    // Samplers and floats are numbered apart, so register 0 occurs in both groups. Behind the
    // samplers the order is not by register: 1, 0, 12. The register count is 0 except for the
    // array classes.
    expectReference(pixel.mReferences[2], "gCvFogEnable", sShader::TypeBool, 1, W9::ClassFloat, 0);
    expectReference(pixel.mReferences[3], "gCvScreen", sShader::TypeFloat4, 0, W9::ClassFloat, 0);
    expectReference(pixel.mReferences[4], "gCvLightParam", sShader::TypeFloat4Ref, 12, W9::ClassCountedArray,
                    4);

    std::vector<u8> first, second;
    ASSERT_TRUE(builder.build(sm3Package("good.hlsl"), first)) << builder.error();
    // A fresh builder, so that nothing kept from the first build can make the results equal.
    ShaderPackageBuilderDx9 again(kFixtures);
    ASSERT_TRUE(again.build(sm3Package("good.hlsl"), second)) << again.error();
    EXPECT_EQ(second, first) << "the same sources give the same bytes";
}

TEST(ShaderPackageBuilderDx9, refusesSourcesThatDoNotFitTheShaderSystem) {
    struct Case {
        const char* mpSource;
        const char* mpReason;
    };
    // Each source breaks one rule, and the text is the part of the message that must appear.
    // Registers named in it depend on good.hlsl too: gCvScreen lies at c0 there, so c2 in
    // "moved.hlsl" is refused.
    const Case cases[] = {
        {"broken.hlsl", "broken.hlsl:3:"},  // the compiler's own message, with its line
        {"unknown.hlsl", "\"gCvNoSuchParameter\" is not a parameter of the shader system"},
        {"samplervalues.hlsl", "\"CvBaseSampler\" is a sampler parameter read as values"},
        {"moved.hlsl", "\"gCvScreen\" lies at c2, not at c0 as in"},
        {"texture.hlsl", "Texture2D and SamplerState objects do not exist"},
        {"widearray.hlsl", "\"gCvScreen\" is declared with another type or more registers"},
        {"gap.hlsl", "\"CvBaseSampler\" lies at s1: the samplers a shader reads take s0 upwards"},
        {"temporaries.hlsl", "ps_main (ps_3_0) needs 33 temporaries, more than the 32"},
        {"constants.hlsl", "ps_main (ps_3_0) needs 231 constant registers, more than the 224"},
    };
    for (const Case& c : cases) {
        // One builder per case keeps the error of one source out of the next check.
        ShaderPackageBuilderDx9 builder(kFixtures);
        std::vector<u8> bytes;
        EXPECT_FALSE(builder.build(sm3Package(c.mpSource), bytes)) << c.mpSource;
        // The message must name the source as well as the reason, since a package is built from
        // several shaders.
        EXPECT_NE(builder.error().find(c.mpSource), std::string::npos) << builder.error();
        EXPECT_NE(builder.error().find(c.mpReason), std::string::npos) << builder.error();
    }
}

TEST(ShaderPackageBuilderDx9, theEnginePackagesAreTheInstalledOnesByteForByte) {
    ShaderPackageBuilderDx9 builder(windowsPath(HV_ENGINE_SHADERS_DX9));
    const std::vector<PackageSpec> packages = engineDx9Packages();
    const char* const files[][2] = {
        {"system\\shader", "/nativePC/system/shader.bfx"},
        {"system\\cvshader\\CvMaterialSky", "/nativePC/system/cvshader/CvMaterialSky.bfx"},
        {"system\\cvshader\\CvYUVDecoder", "/nativePC/system/cvshader/CvYUVDecoder.bfx"},
        {"system\\cvshader\\CvFilter", "/nativePC/system/cvshader/CvFilter.bfx"},
        {"system\\cvshader\\CvEnvmap", "/nativePC/system/cvshader/CvEnvmap.bfx"},
        {"system\\cvshader\\CvFlatWater", "/nativePC/system/cvshader/CvFlatWater.bfx"},
        {"system\\cvshader\\CvWater", "/nativePC/system/cvshader/CvWater.bfx"},
        {"system\\cvshader\\CvInteractiveWater", "/nativePC/system/cvshader/CvInteractiveWater.bfx"},
        {"system\\cvshader\\CvLightShaft", "/nativePC/system/cvshader/CvLightShaft.bfx"}};
    // Packages and rows are matched by index, so a new engine package needs its row at the same
    // place. The count must agree before the loop indexes both.
    ASSERT_EQ(packages.size(), std::size(files));
    for (u32 i = 0; i < std::size(files); ++i) {
        EXPECT_EQ(packages[i].mPath, files[i][0]);
        std::vector<u8> bytes;
        ASSERT_TRUE(builder.build(packages[i], bytes)) << builder.error();
        // Binary mode matters on Windows: text mode would turn CR LF into LF and could stop at a
        // 0x1A byte.
        std::ifstream installed(windowsPath(HV_DATA_FOLDER_DX9) + files[i][1], std::ios::binary);
        // Without this stop a missing file would read as empty and show up only as a difference in
        // bytes.
        ASSERT_TRUE(installed.good()) << files[i][1];
        const std::vector<u8> file{std::istreambuf_iterator<char>(installed),
                                   std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes, file) << files[i][1];
    }
}
