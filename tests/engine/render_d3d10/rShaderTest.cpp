/*
 * Loads shader packages built in memory into the shader system mpShader and checks what is
 * registered, what can be read back and what remains after unloading. The writer W turns described
 * techniques into file bytes, load makes an rShader from them, and the tests then look through
 * mpShader and the cTrans::Technique handles. Deleting the rShader withdraws its techniques, while
 * constant buffers and parameters stay registered. Some tests patch or cut the file bytes by
 * offset, so they depend on the package layout as well as on the loader.
 */
#include "rShader.h"
#include "../render/ShaderPackageFixture.h"
#include "ShaderTestPackage.h"
#include "ZeProperty.h"
#include "cTransTechnique.h"
#include "sShaderNames.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace shadertest;

namespace {

/// Byte code stand-ins: no device makes shaders in these tests.
std::vector<u8> code(u8 seed, u32 size = 24) {
    std::vector<u8> bytes(size);
    for (u32 i = 0; i < size; ++i)
        bytes[i] = u8(seed + i);
    return bytes;
}

// Gives 0 when the four bytes would run past the end, so a wrong offset reads nothing outside the
// file. The copy also allows unaligned offsets.
u32 read32(const std::vector<u8>& file, size_t at) {
    u32 value = 0;
    if (at + 4 <= file.size())
        std::memcpy(&value, file.data() + at, 4);
    return value;
}

/// The file offset of the first technique's descriptor block.
u32 firstDescriptor(const std::vector<u8>& file) {
    // The three 16-bit counts from byte 6 are techniques, constant buffers and parameters, but the
    // tables after the 12-byte header come as buffers (64 bytes each), parameters (8) and
    // techniques (16). One of each puts the descriptor block at 12 + 64 + 8 + 16 = 100.
    u16 counts[3];
    std::memcpy(counts, file.data() + 6, 6);
    return 12 + 64 * counts[1] + 8 * counts[2] + 16 * counts[0];
}

/// The file offset of the first binding word of the first technique's first pixel record.
u32 firstPixelBinding(const std::vector<u8>& file) {
    const u32 desc = firstDescriptor(file);
    // The word at desc + 36 leads to the pixel shader list, whose first entry leads to the first
    // record; both offsets count from the descriptor block, not from the start of the file.
    const u32 list = read32(file, desc + 36);
    return desc + read32(file, desc + list) + 80;
}

class ShaderPackage : public ShaderPackageTest {
protected:
    // Describes one technique with options and three passes, and one with a single combination
    // that has no pixel shader. The second brings the names cbTest and gCvTestFlag, by which the
    // tests see whether a load registered its tables.
    static W twoTechniques() {
        W writer;
        writer.mTechniques.push_back(technique("tCvScreenCopy", 3, code(1), code(2), code(3, 40)));
        W::Technique single;
        single.mHash = sShader::hashName("tCvTestSingle");
        single.mCombinations = {W::combination(0, W::kNoShader)};
        W::Shader vertex = vertexShader(code(9));
        vertex.mBuffers.push_back({parameter("cCvJointMatrix", sShader::TypeBuffer), 3});
        // 64 is the buffer's size and 1 its register; the loaded buffer description and the top
        // four bits of the slot word must show them again. Pushed after the slot that vertexShader
        // makes, this one becomes mpSlots[1].
        W::ConstantSlot own{"cbTest", 64, 1, {}};
        own.mValues.push_back(
            {parameter("gCvJointWorld", sShader::TypeFloat4Ref, 96), W::KindReference, 4, 0});
        own.mValues.push_back({parameter("gCvTestFlag", sShader::TypeBool), W::KindScalar, 1, 0});
        vertex.mSlots.push_back(own);
        single.mShaders[W::StageVertex].push_back(vertex);
        writer.mTechniques.push_back(single);
        return writer;
    }
};

TEST_F(ShaderPackage, loadsWhatTheWriterDescribedAndSavesTheSameBytes) {
    const std::vector<u8> file = bytes(twoTechniques());
    rShader* package = load(file);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->getTechniqueNum(), 2u);
    // Saving must reproduce the whole file, although the loaded binding words checked below name
    // parameters by the shader system's indices.
    EXPECT_EQ(save(*package), file);

    cTrans::Technique* copy = handle("tCvScreenCopy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(mpShader->getTechniqueHandle(tCvScreenCopy), copy);
    EXPECT_EQ(copy->getUseMark(cTrans::getRecordIndex()), 1u);
    EXPECT_EQ(copy->getPassNum(), 3u);
    EXPECT_EQ(copy->getPipelineNum(), 6u);
    // 18 combinations are 3 passes times 6 pipelines. The 6 pipelines are 2 values of option 0
    // times 3 of option 1, which is why option 1 has stride 2.
    EXPECT_EQ(copy->getCombinationNum(), 18u);
    EXPECT_EQ(copy->getOptionNum(), 2u);
    EXPECT_STREQ(copy->getOptionName(1), "Light");
    EXPECT_STREQ(copy->getOptionValueName(1, 2), "TWO");
    EXPECT_EQ(copy->getOptionStride(1), 2u);
    EXPECT_EQ(copy->getShaderNum(cTrans::Technique::StageVertex), 1u);
    EXPECT_EQ(copy->getShaderNum(cTrans::Technique::StagePixel), 2u);
    EXPECT_EQ(copy->getShaderNum(cTrans::Technique::StageGeometry), 0u);
    // Each combination word selects the shader of every stage. The vertex shader is shared, the
    // pixel shader alternates with the entry's lowest bit, and the geometry stage, which has no
    // shaders, must give null.
    for (u32 entry = 0; entry < 18; ++entry) {
        const u32 word = copy->getCombination(entry);
        EXPECT_EQ(copy->getShader(cTrans::Technique::StageVertex, word),
                  copy->getShaderAt(cTrans::Technique::StageVertex, 0));
        EXPECT_EQ(copy->getShader(cTrans::Technique::StagePixel, word),
                  copy->getShaderAt(cTrans::Technique::StagePixel, entry % 2));
        EXPECT_EQ(copy->getShader(cTrans::Technique::StageGeometry, word), nullptr);
    }
    const cTrans::Technique::Shader& pixel = *copy->getShaderAt(cTrans::Technique::StagePixel, 1);
    ASSERT_EQ(pixel.mCodeSize, 40u);
    EXPECT_EQ(std::memcmp(pixel.mpCode, code(3, 40).data(), 40), 0);
    ASSERT_EQ(pixel.getTextureNum(), 1u);
    ASSERT_EQ(pixel.getSlotNum(), 1u);
    ASSERT_EQ(pixel.getBindingNum(), 3u);
    // A slot word packs the buffer index in bits 0-7, the number of scalars in bits 8-15, the
    // number of arrays in bits 16-23 and the register in bits 28-31.
    EXPECT_EQ(pixel.mpSlots[0] & 0xFF, 0u) << "$Globals is the shader system's buffer 0";
    EXPECT_EQ((pixel.mpSlots[0] >> 8) & 0xFF, 1u) << "one scalar";
    EXPECT_EQ((pixel.mpSlots[0] >> 16) & 0xFF, 1u) << "one array";
    // Binding words hold the parameter index in the low 10 bits. In a texture binding, bits 20-31
    // carry the sampler index, which has to equal the one in the parameter's own description.
    const u32 texture = pixel.mpBindings[0];
    EXPECT_EQ(texture & 0x3FF, CvBaseSampler);
    EXPECT_EQ(texture >> 20, mpShader->getParameterDesc(CvBaseSampler).mSamplerIndex);
    EXPECT_EQ(pixel.mpBindings[1], gCvAlpha | 4u << 10);
    EXPECT_EQ(pixel.mpBindings[2], gCvScreen | 0u << 10 | 4u << 21);

    cTrans::Technique* single = handle("tCvTestSingle");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->getPassNum(), 1u);
    EXPECT_EQ(single->getShader(cTrans::Technique::StagePixel, single->getCombination(0)), nullptr);
    const cTrans::Technique::Shader& vertex = *single->getShaderAt(cTrans::Technique::StageVertex, 0);
    EXPECT_EQ(vertex.getBufferNum(), 1u);
    EXPECT_EQ(vertex.mpBindings[0], cCvJointMatrix | 3u << 10);
    const s32 buffer = mpShader->lookupConstant(sShader::hashName("cbTest"));
    ASSERT_GE(buffer, 0);
    EXPECT_STREQ(mpShader->getConstantDesc(u32(buffer)).mName, "cbTest");
    EXPECT_EQ(mpShader->getConstantDesc(u32(buffer)).mBufSize, 64u);
    EXPECT_EQ(vertex.mpSlots[1] & 0xFF, u32(buffer));
    EXPECT_EQ(vertex.mpSlots[1] >> 28, 1u);
    const s32 flag = mpShader->lookupParameter(sShader::hashName("gCvTestFlag"));
    ASSERT_GE(flag, 0);
    EXPECT_EQ(mpShader->getParameterDesc(u32(flag)).mType, sShader::TypeBool);

    delete package;
    EXPECT_EQ(mpShader->getTechniqueHandle(tCvScreenCopy), nullptr);
    EXPECT_GE(mpShader->lookupConstant(sShader::hashName("cbTest")), 0) << "buffers stay registered";
    EXPECT_GE(mpShader->lookupParameter(sShader::hashName("gCvTestFlag")), 0) << "parameters stay registered";
}

TEST_F(ShaderPackage, otherVersionsAreRefusedAndRegisterNothing) {
    std::vector<u8> file = bytes(twoTechniques());
    // These are the neighbours on both sides of 24, the version the hand-made package in the next
    // test carries, so neither an older nor a newer file may pass.
    for (const u16 version : {u16(23), u16(25)}) {
        std::memcpy(file.data() + 4, &version, 2);
        EXPECT_EQ(load(file), nullptr) << version;
        EXPECT_EQ(mpShader->getTechniqueNum(), kZeShaderTechniqueNum);
        EXPECT_EQ(mpShader->getConstantNum(), 1u);
        EXPECT_EQ(mpShader->lookupParameter(sShader::hashName("gCvTestFlag")), -1);
    }
}

TEST_F(ShaderPackage, aPackageWithoutTechniquesRegistersItsTablesAndUnloads) {
    // The writer names buffers and parameters only through shaders: a technique-less file by hand.
    std::vector<u8> file = {0x42, 0x46, 0x58, 0x00, 24, 0, 0, 0, 1, 0, 1, 0};
    // Zero-filled, so the 7 characters copied to offset 8 are followed by a terminator. The hash
    // lies at offset 0 and the size at 4, which leaves 56 bytes for the name.
    std::vector<u8> record(64);
    const u32 hash = sShader::hashName("cbEmpty"), size = 32;
    std::memcpy(record.data(), &hash, 4);
    std::memcpy(record.data() + 4, &size, 4);
    std::memcpy(record.data() + 8, "cbEmpty", 7);
    file.insert(file.end(), record.begin(), record.end());
    const u32 parameterHash = sShader::hashName("gCvEmptyParam");
    const u8 parameterRecord[8] = {u8(parameterHash),
                                   u8(parameterHash >> 8),
                                   u8(parameterHash >> 16),
                                   u8(parameterHash >> 24),
                                   sShader::TypeFloat,
                                   1,
                                   0,
                                   0};
    file.insert(file.end(), parameterRecord, parameterRecord + 8);
    rShader* package = load(file);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->getTechniqueNum(), 0u);
    EXPECT_GE(mpShader->lookupConstant(hash), 0);
    EXPECT_GE(mpShader->lookupParameter(parameterHash), 0);
    delete package;
}

TEST_F(ShaderPackage, theLastPackageLoadedWinsASharedTechnique) {
    W first, second;
    first.mTechniques.push_back(technique("tCvResolve", 1, code(1), code(2), code(3)));
    second.mTechniques.push_back(technique("tCvResolve", 2, code(4), code(5), code(6)));
    const std::vector<u8> a = bytes(first), b = bytes(second);
    // Unloaded in the other order, in the same order, and with the second unloaded first.
    for (const bool secondFirst : {true, false}) {
        // Both packages hold tCvResolve, and mpShader gives out one handle for it. Loading
        // replaces that handle; deleting clears it only if it still belongs to the package being
        // deleted. Hence deleting two first leaves null, while deleting one first leaves two's
        // handle in place.
        rShader* one = load(a);
        rShader* two = load(b);
        ASSERT_TRUE(one && two);
        EXPECT_EQ(mpShader->getTechniqueHandle(tCvResolve), two->getTechniqueHandle(0));
        if (secondFirst) {
            delete two;
            EXPECT_EQ(mpShader->getTechniqueHandle(tCvResolve), nullptr) << "the older one is not restored";
            delete one;
        } else {
            delete one;
            EXPECT_EQ(mpShader->getTechniqueHandle(tCvResolve), two->getTechniqueHandle(0))
                << "left untouched";
            delete two;
        }
        EXPECT_EQ(mpShader->getTechniqueHandle(tCvResolve), nullptr);
    }
    // With the load order swapped, the package that lost above wins: the order of loading decides,
    // not the content.
    rShader* two = load(b);
    rShader* one = load(a);
    EXPECT_EQ(mpShader->getTechniqueHandle(tCvResolve), one->getTechniqueHandle(0));
    delete two;
    EXPECT_EQ(mpShader->getTechniqueHandle(tCvResolve), one->getTechniqueHandle(0));
    delete one;
}

TEST_F(ShaderPackage, aParameterKeepsTheTypeOfItsFirstRegistrationAndSamplersTheirDescriptor) {
    W writer;
    W::Technique clash = technique("tCvOcclusion", 1, code(1), code(2), code(3));
    // "gCvAlpha" declared as a float4 array of 2 here; the sampler binding's descriptor bits hold garbage.
    clash.mShaders[W::StagePixel][0].mSlots[0].mValues[0] = {parameter("gCvAlpha", sShader::TypeFloat4, 2),
                                                             W::KindArray, 4, 8};
    writer.mTechniques.push_back(clash);
    std::vector<u8> file = bytes(writer);
    rShader* package = load(file);
    ASSERT_NE(package, nullptr);
    // gCvAlpha is already known as a single float, so the package's differing declaration must
    // load without failing and leave the registered description as it was.
    EXPECT_EQ(mpShader->getParameterDesc(gCvAlpha).mType, sShader::TypeFloat);
    EXPECT_EQ(mpShader->getParameterDesc(gCvAlpha).mCount, 1u);
    delete package;

    // The first binding word of the first pixel record is the texture binding: fill bits 20-31.
    const u32 word = firstPixelBinding(file);
    ASSERT_NE(word, 0u);
    u32 binding;
    std::memcpy(&binding, file.data() + word, 4);
    // Puts garbage where the loaded word keeps the sampler index; loading must replace these bits
    // from the parameter's description instead of merging with them.
    binding |= 0xABCu << 20;
    std::memcpy(file.data() + word, &binding, 4);
    const u32 sampler = mpShader->getParameterDesc(CvBaseSampler).mSamplerIndex;
    rShader* again = load(file);
    ASSERT_NE(again, nullptr);
    const cTrans::Technique::Shader& pixel =
        *handle("tCvOcclusion")->getShaderAt(cTrans::Technique::StagePixel, 0);
    EXPECT_EQ(pixel.mpBindings[0] >> 20, sampler);
    delete again;
}

TEST_F(ShaderPackage, switchValuesDecodeThePipelineDigits) {
    W writer;
    W::Technique three;
    three.mHash = sShader::hashName("tCvMaterialStandard");
    three.mOptions = {{"A", 0, {"a0", "a1", "a2", "a3", "a4", "a5", "a6"}},
                      {"B", 0, {"b0", "b1", "b2", "b3", "b4"}},
                      {"C", 0, {"c0", "c1", "c2", "c3"}}};
    // Works out the strides 1, 7 and 35 from the value counts 7, 5 and 4, and their product 140 as
    // the pipeline count. With one pass, the combination list below therefore needs 140 entries.
    three.setOptionStrides();
    EXPECT_EQ(three.mPipelineNum, 140u);
    three.mCombinations.assign(140, W::combination(0, 0));
    three.mShaders[W::StageVertex].push_back(vertexShader(code(1)));
    three.mShaders[W::StagePixel].push_back(pixelShader(code(2)));
    writer.mTechniques.push_back(three);
    rShader* package = load(bytes(writer));
    ASSERT_NE(package, nullptr);
    const cTrans::Technique& technique = *handle("tCvMaterialStandard");
    // 3 + 7 × 4 + 35 × 2 = 101: digits (3, 4, 2).
    EXPECT_EQ(technique.getSwitchValue(101, 0), 3u);
    EXPECT_EQ(technique.getSwitchValue(101, 1), 4u);
    EXPECT_EQ(technique.getSwitchValue(101, 2), 2u);
    EXPECT_EQ(technique.getSwitchValue(101, 3), 0u);
    EXPECT_EQ(technique.getSwitchValue(139, 2), 3u);
    EXPECT_EQ(cTrans::Technique::makeLightVariant({3, 4, 2, 1, 0, 0}), 3u + 28 + 70 + 140);
    // The six digits have strides 1, 7, 35, 140, 700 and 5600. The first five are at their highest
    // here: 6 + 28 + 105 + 560 + 4900 = 5599, one below the last stride, so no digit runs into the
    // next.
    EXPECT_EQ(cTrans::Technique::makeLightVariant({6, 4, 3, 4, 7, 2}), 6u + 28 + 105 + 560 + 4900 + 11200);

    // The technique record shows the option values of the pipeline it is told to show.
    sShader::TechniqueDesc& desc = mpShader->getTechniqueDesc(tCvMaterialStandard);
    ZePropertyList list;
    desc.registerProperties(list);
    EXPECT_TRUE(list.find("Usage")->getU8());
    EXPECT_EQ(list.find("Pass")->getU32(), 1u);
    EXPECT_EQ(list.find("Pipeline")->getU32(), 140u);
    EXPECT_EQ(list.find("VS")->getU32(), 1u);
    EXPECT_EQ(list.find("PS")->getU32(), 1u);
    // mPipeLine selects the pipeline to show, unlike Pipeline, which is the count. Setting it must
    // refresh the option texts; 140, one past the last pipeline, gives empty text and turns Enable
    // off.
    list.find("mPipeLine")->setU32(101);
    EXPECT_STREQ(list.find("A")->getText(), "a3");
    EXPECT_STREQ(list.find("B")->getText(), "b4");
    EXPECT_STREQ(list.find("C")->getText(), "c2");
    EXPECT_TRUE(list.find("Enable")->getU8());
    list.find("mPipeLine")->setU32(5);
    EXPECT_STREQ(list.find("A")->getText(), "a5");
    EXPECT_STREQ(list.find("B")->getText(), "b0");
    list.find("mPipeLine")->setU32(140);
    EXPECT_STREQ(list.find("A")->getText(), "");
    EXPECT_FALSE(list.find("Enable")->getU8());
    list.find("mPipeLine")->setU32(0);
    delete package;
    ZePropertyList unused;
    mpShader->getTechniqueDesc(tCvFilterBloom).registerProperties(unused);
    EXPECT_FALSE(unused.find("Usage")->getU8());
    EXPECT_EQ(unused.find("Pass")->getU32(), 0u);
}

TEST_F(ShaderPackage, damagedPackagesFailBeforeRegisteringAnythingAndLeaveNothing) {
    const std::vector<u8> good = bytes(twoTechniques());
    const u32 techniques = mpShader->getTechniqueNum(), parameters = mpShader->getParameterNum(),
              constants = mpShader->getConstantNum();
    auto expectRefused = [&](const std::vector<u8>& file, const std::string& what) {
        // Heap use is taken again before each load, so memory left behind by one refused package
        // is reported for that package and does not blur the later ones.
        const u32 resource = mResourceHeap.getUsedSize(), temp = mTempHeap.getUsedSize();
        EXPECT_EQ(load(file), nullptr) << what;
        EXPECT_EQ(mpShader->getTechniqueNum(), techniques) << what;
        EXPECT_EQ(mpShader->getParameterNum(), parameters) << what;
        EXPECT_EQ(mpShader->getConstantNum(), constants) << what;
        EXPECT_EQ(mpShader->getTechniqueHandle(tCvScreenCopy), nullptr) << what;
        EXPECT_EQ(mResourceHeap.getUsedSize(), resource) << what;
        EXPECT_EQ(mTempHeap.getUsedSize(), temp) << what;
    };
    // Tries every length from 0 to one byte short of the file, so each boundary between tables and
    // blocks gets cut at some point.
    for (size_t cut = 0; cut < good.size(); ++cut)
        expectRefused(std::vector<u8>(good.begin(), good.begin() + long(cut)),
                      "cut at " + std::to_string(cut));

    const u32 desc = firstDescriptor(good);
    // The two technique records of 16 bytes each end where the first descriptor block begins, so
    // the first of them starts 32 bytes before it.
    const u32 record = desc - 32;  // the first technique record: hash, descriptor size, code size
    const u32 descSize = read32(good, record + 4), codeSize = read32(good, record + 8);
    const u32 options = desc + read32(good, desc + 24);
    const u32 pixelList = desc + read32(good, desc + 36);
    const u32 pixel = desc + read32(good, pixelList);
    const u32 vertex = desc + read32(good, desc + read32(good, desc + 32));
    struct Patch {
        const char* mWhat;
        u32 mAt;
        u32 mValue;
    };
    // Offsets inside the descriptor are built from desc, while the values stored there count from
    // the block's start, so descSize is the first offset outside it. Where a field shares its word
    // with others, a patch such as "seventeen slots" changes only that field: it clears bits 9 to
    // 13 and puts 17 there. "pass count not whole" uses 4 because it does not divide the 18
    // combinations.
    const Patch patches[] = {
        {"magic", 0, 0x00584643},
        {"technique count beyond the file", 6, 0xFFFF0002u | u32(good[8]) << 16 | u32(good[9]) << 24},
        {"descriptor size in the billions", record + 4, 0xF0000000u},
        {"code size beyond the file", record + 8, codeSize + 0x1000},
        {"option table outside the block", desc + 24, descSize},
        {"combination table outside the block", desc + 28, descSize - 4},
        {"combination table misaligned", desc + 28, read32(good, desc + 28) + 2},
        {"combination count beyond the block", desc + 0, 0x40000000u},
        {"pass count not whole", desc + 8, 4},
        {"vertex list outside the block", desc + 32, descSize + 64},
        {"pixel list misaligned", desc + 36, read32(good, desc + 36) + 1},
        {"pixel count beyond the block", desc + 12, 0x10000000u},
        {"option name outside the block", options, descSize + 3},
        {"option name without a terminator", options, descSize - 1},
        {"value list outside the block", options + 8, descSize},
        {"value name outside the block", desc + read32(good, options + 8), 0xFFFFFFF0u},
        {"option without values", options + 4, 1},
        {"option without a stride", options + 4, 2u << 24},
        {"shader record outside the block", pixelList, descSize},
        {"shader record misaligned", pixelList, read32(good, pixelList) + 2},
        {"code outside the code block", pixel + 4, codeSize},
        {"code size past the code block", pixel + 8, codeSize},
        {"binding total past the record", pixel + 12, read32(good, pixel + 12) | 0x3FFu << 14},
        {"binding totals that do not add up", pixel + 12, read32(good, pixel + 12) + (1u << 14)},
        {"seventeen slots", vertex + 44, (read32(good, vertex + 44) & ~(0x1Fu << 9)) | 17u << 9},
        {"a slot naming no buffer of the file", vertex + 48, read32(good, vertex + 48) | 0xFF},
        {"a slot register past the registers", vertex + 48, read32(good, vertex + 48) | 0xFu << 28},
        {"a binding naming no parameter of the file", pixel + 80, read32(good, pixel + 80) | 0x3FF},
        {"a texture slot past the slots", pixel + 80, read32(good, pixel + 80) | 0x1Fu << 10},
        {"an array past its buffer", vertex + 112, (read32(good, vertex + 112) & 0x1FFFFF) | 0x7FFu << 21},
        {"a constant-buffer name without a terminator", 12 + 8 + 52, 0x41414141},
    };
    for (const Patch& patch : patches) {
        std::vector<u8> file = good;
        std::memcpy(file.data() + patch.mAt, &patch.mValue, 4);
        // The patched name offset points at the last byte of the block; making that byte non-zero
        // leaves no terminator before the block's end.
        if (std::string(patch.mWhat) == "option name without a terminator")
            file[desc + descSize - 1] = 0xFF;
        // The patch itself covers only the last four bytes of the 56-byte name field, which
        // follows the record's hash and size. Filling the whole field makes sure that no earlier
        // zero ends the name.
        if (std::string(patch.mWhat) == "a constant-buffer name without a terminator")
            std::memset(file.data() + 12 + 8, 'A', 56);
        expectRefused(file, patch.mWhat);
    }
    rShader* package = load(good);
    EXPECT_NE(package, nullptr) << "the undamaged package still loads";
    delete package;
}

}  // namespace
