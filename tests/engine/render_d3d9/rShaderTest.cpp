/*
 * Loads shader packages from bytes into the shader system and checks what becomes visible there. A
 * loaded package registers its techniques under their name hashes, and deleting it takes away
 * those that still point to it, so the order of loads and deletes decides what a lookup finds. A
 * refused package must leave the technique and parameter counts as they were.
 */
#include "rShader.h"

#include "../render/ShaderPackageFixture.h"
#include "ShaderPackageDx9Fixture.h"
#include "cTransTechnique.h"
#include "sShaderNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace shader9test;

namespace {

using ShaderPackage9 = ShaderPackageTest;

}  // namespace

TEST_F(ShaderPackage9, loadsItsTechniquesIntoTheShaderSystemAndSavesTheSameBytes) {
    const std::vector<u8> file = bytes(package());
    rShader* loaded = load(file);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getTechniqueNum(), 2u);
    cTrans::Technique* fog = handle("tCvTestFog");
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fog, loaded->getTechniqueHandle(0));
    EXPECT_EQ(handle("tCvTestPlain"), loaded->getTechniqueHandle(1));
    EXPECT_EQ(fog->getPassNum(), 2u);
    EXPECT_EQ(fog->getPipelineNum(), 6u);

    // References carry the shader system's indices; both pixel shaders read the same sampler descriptor.
    const cTrans::Technique::Shader& vertex = *fog->getShaderAt(cTrans::Technique::StageVertex, 0);
    // The low 16 bits of a reference hold the parameter's index; the mask strips what is packed
    // above them.
    EXPECT_EQ(vertex.mpReferences[0] & 0xFFFF, gCvViewProj);
    EXPECT_EQ(vertex.mpReferences[1] & 0xFFFF, gCvEyePos);
    const s32 sampler = mpShader->lookupParameter(sShader::hashName("CvBaseSampler"));
    ASSERT_GE(sampler, 0);
    const u32 descriptor = mpShader->getParameterDesc(u32(sampler)).mSamplerIndex;
    for (u32 i = 0; i < 2; ++i) {
        const cTrans::Technique::Shader& pixel = *fog->getShaderAt(cTrans::Technique::StagePixel, i);
        // The parameter index, the number i from bit 16 and the sampler descriptor from bit 24
        // share one word; only i differs between the two pixel shaders.
        EXPECT_EQ(pixel.mpReferences[0], u32(sampler) | i << 16 | descriptor << 24) << "pixel shader " << i;
    }
    // Names the shader system had not seen are created.
    EXPECT_GE(mpShader->lookupParameter(sShader::hashName("gCvFlag")), 0);
    EXPECT_EQ(save(*loaded), file);
    // The handle in fog points into the package and must not be used after this.
    delete loaded;
    EXPECT_EQ(handle("tCvTestFog"), nullptr);
}

TEST_F(ShaderPackage9, otherVersionsAreRefusedAndRegisterNothing) {
    std::vector<u8> file = bytes(package());
    const u32 techniques = mpShader->getTechniqueNum(), parameters = mpShader->getParameterNum();
    for (const u16 version : {u16(4), u16(6), u16(24)}) {
        // Only the two version bytes at offset 4 change, so nothing else in the file can cause the
        // refusal.
        std::memcpy(file.data() + 4, &version, 2);
        EXPECT_EQ(load(file), nullptr) << version;
        EXPECT_EQ(mpShader->getTechniqueNum(), techniques) << version;
        EXPECT_EQ(mpShader->getParameterNum(), parameters) << version;
    }
}

TEST_F(ShaderPackage9, theLastPackageLoadedWinsASharedTechnique) {
    W first = package(), second = package();
    // The second package keeps only the fog technique and the first 6 of its combinations, which
    // makes one pass instead of two. The pass count therefore tells whose technique a lookup
    // returned.
    second.mTechniques.pop_back();
    second.mTechniques[0].mCombinations.resize(6);
    const std::vector<u8> a = bytes(first), b = bytes(second);
    rShader* one = load(a);
    rShader* two = load(b);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(handle("tCvTestFog"), two->getTechniqueHandle(0));
    EXPECT_EQ(handle("tCvTestFog")->getPassNum(), 1u);
    EXPECT_EQ(handle("tCvTestPlain"), one->getTechniqueHandle(1));
    // The older package goes first: its fog technique has been replaced, so its removal must not
    // take away the entry that now belongs to the newer one.
    delete one;
    EXPECT_EQ(handle("tCvTestFog"), two->getTechniqueHandle(0)) << "left untouched";
    delete two;
    EXPECT_EQ(handle("tCvTestFog"), nullptr);
}

TEST_F(ShaderPackage9, damagedPackagesRegisterNothingAndLeaveNothing) {
    const std::vector<u8> good = bytes(package());
    const u32 techniques = mpShader->getTechniqueNum(), parameters = mpShader->getParameterNum();
    auto expectRefused = [&](const std::vector<u8>& file, const std::string& what) {
        // Heap use is measured before each load, so even a single block left behind by one refused
        // file shows up under that file's name.
        const u32 resource = mResourceHeap.getUsedSize(), temp = mTempHeap.getUsedSize();
        EXPECT_EQ(load(file), nullptr) << what;
        EXPECT_EQ(mpShader->getTechniqueNum(), techniques) << what;
        EXPECT_EQ(mpShader->getParameterNum(), parameters) << what;
        EXPECT_EQ(mResourceHeap.getUsedSize(), resource) << what;
        EXPECT_EQ(mTempHeap.getUsedSize(), temp) << what;
    };
    // Tries every shorter length, from the empty file to one missing only its last byte.
    for (size_t cut = 0; cut < good.size(); ++cut)
        expectRefused(std::vector<u8>(good.begin(), good.begin() + long(cut)),
                      "cut at " + std::to_string(cut));
    std::vector<u8> file = good;
    const u32 block = 12 + 8 * 6 + 32;
    const u32 vertexRecord = block + 176;  // after the header, options, names, combinations and lists
    // Writes 6 as a little-endian 32-bit index. The file has six parameters, 0 to 5, so this is
    // the first index out of range.
    std::memcpy(file.data() + vertexRecord + 16, "\x06\x00\x00\x00", 4);
    expectRefused(file, "a reference to a parameter the file does not have");
}
