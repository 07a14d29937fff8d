/*
 * Takes the fixture's small package through the reader into technique blocks and back through the
 * writer. Loaded carries out this round trip: it reads the bytes, maps parameters and samplers to
 * test values, attaches each block with its byte code, and can describe the blocks to the writer
 * again. The refusal tests cut or change those same bytes and check that no technique is left, or
 * where the fault is reported. The last test stands apart and turns a parsed constant table into
 * the references that a package stores.
 */
#include "cShaderPackageReaderDx9.h"

#include "ConstantTableBuilder.h"
#include "ShaderPackageDx9Fixture.h"
#include "ZeMemory.h"
#include "cShaderConstantTable.h"
#include "cTechniqueBlocks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace shader9test;
using R = cShaderPackageReaderDx9;
using TB = cTechniqueBlocks;

// The copy lives only until this call returns, while callers go on using the reader, so the reader
// must not keep pointers into the stream.
bool readBytes(R& reader, std::vector<u8> bytes) {
    ZeMemoryStream stream(bytes.data(), u32(bytes.size()), ZeMemoryStream::AccessRead);
    return reader.read(stream);
}

// Copies four bytes in the host's order, at any alignment and without a bounds check, so callers
// must pass offsets that lie inside the package.
u32 packageWord(const std::vector<u8>& bytes, u32 at) {
    u32 value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

void setWord(std::vector<u8>& bytes, u32 at, u32 value) { std::memcpy(bytes.data() + at, &value, 4); }

/// The techniques of a read package, attached with parameter index i + 100 and sampler descriptor 7 for
/// every sampler parameter.
struct Loaded {
    // Holds one package: load appends to the lists below, so a second call on the same object
    // would mix two packages.
    R mReader;
    std::vector<std::unique_ptr<TB>> mTechniques;
    std::vector<u32> mParameterMap, mSamplerMap;

    bool load(const std::vector<u8>& bytes) {
        if (!readBytes(mReader, bytes))
            return false;
        for (u32 i = 0; i < mReader.getParameterNum(); ++i) {
            // The shift by 100 makes a mapped index differ from the file's index, so a mix-up of
            // the two shows in the expected words. ~0u marks a parameter that is no sampler.
            mParameterMap.push_back(i + 100);
            mSamplerMap.push_back(mReader.getParameters()[i].mType == sShader::TypeSampler ? 7 : ~0u);
        }
        // Both maps are complete before the first attach gets their pointers, since a later
        // push_back could move their storage.
        for (u32 i = 0; i < mReader.getTechniqueNum(); ++i) {
            const R::TechniqueRecord& record = mReader.getTechniques()[i];
            auto& technique = mTechniques.emplace_back(new TB());
            // Description and code are taken out of the reader here, but its records stay
            // readable: save still uses the technique and parameter hashes.
            technique->attach(mReader.takeDesc(i), record.mDescSize, mReader.takeCode(i), record.mCodeSize,
                              mParameterMap.data(), mSamplerMap.data());
        }
        return true;
    }
    /// The package written again from the loaded techniques.
    std::vector<u8> save() const {
        W writer;
        for (u32 i = 0; i < mTechniques.size(); ++i) {
            W::Technique& out = writer.mTechniques.emplace_back();
            out.mHash = mReader.getTechniques()[i].mHash;
            // The blocks hold mapped indices, so 100 is taken off to find the file's parameter.
            // The callback sets only hash, type and count; a register or class lost on the way
            // would show in the byte comparison of the first test.
            mTechniques[i]->describe(out, [&](u32 index) {
                const R::ParameterRecord& parameter = mReader.getParameters()[index - 100];
                W::Reference reference;
                reference.mHash = parameter.mHash;
                reference.mType = parameter.mType;
                reference.mCount = parameter.mCount;
                return reference;
            });
        }
        return bytes(writer);
    }
};

TEST(ShaderPackageDx9, aWrittenPackageLoadsAndSavesByteForByte) {
    const std::vector<u8> file = bytes(package());
    ASSERT_FALSE(file.empty());
    // In little-endian order the first word is the characters B, F, X and a zero. The second word
    // has the version in its low half and the technique count, 2, in its high half.
    EXPECT_EQ(packageWord(file, 0), 0x00584642u);
    EXPECT_EQ(packageWord(file, 4), 5u | 2u << 16);
    Loaded loaded;
    ASSERT_TRUE(loaded.load(file)) << loaded.mReader.getError();
    // Two vertex references and four that both pixel shaders share make six parameters. The
    // sampler is the first after the vertex pair, so its index is 2.
    ASSERT_EQ(loaded.mReader.getParameterNum(), 6u);
    EXPECT_EQ(loaded.mReader.getParameters()[2].mHash, sShader::hashName("CvBaseSampler"));
    ASSERT_EQ(loaded.mTechniques.size(), 2u);
    EXPECT_EQ(loaded.mReader.getTechniques()[1].mHash, sShader::hashName("tCvTestPlain"));
    EXPECT_EQ(loaded.save(), file);
}

TEST(ShaderPackageDx9, theTechniqueKeepsItsTablesRecordsAndReferences) {
    Loaded loaded;
    ASSERT_TRUE(loaded.load(bytes(package())));
    const TB& fog = *loaded.mTechniques[0];
    EXPECT_EQ(fog.getPassNum(), 2u);
    EXPECT_EQ(fog.getPipelineNum(), 6u);
    EXPECT_EQ(fog.getShaderNum(TB::StageVertex), 1u);
    EXPECT_EQ(fog.getShaderNum(TB::StagePixel), 2u);
    // Combinations run pass by pass with six pipelines each. Index 5 is pass 0, pipeline 5, with
    // pixel shader 5 % 2 = 1; index 6 opens pass 1, which has no pixel shader. Index 12 is past
    // the end and reads as 0.
    EXPECT_EQ(fog.getCombination(5), W::combination(0, 1));
    EXPECT_EQ(fog.getCombination(6), W::combination(0, W::kNoShader));
    EXPECT_EQ(fog.getCombination(12), 0u);
    EXPECT_STREQ(fog.getOptionName(1), "Light");
    EXPECT_STREQ(fog.getOptionValueName(1, 2), "TWO");
    EXPECT_STREQ(fog.getOptionValueName(1, 3), "");

    const TB::Shader& vertex = *fog.getShaderAt(TB::StageVertex, 0);
    // Version, comment token, three comment words and the end token are six words, or 24 bytes.
    EXPECT_EQ(vertex.mCodeSize, 24u);
    EXPECT_EQ(vertex.mpCode, fog.getCode());
    ASSERT_EQ(vertex.getReferenceNum(), 2u);
    // A reference word has the parameter index in its low 16 bits and the register from bit 16.
    // From bit 24 it has the register count of an array or the descriptor of a sampler.
    EXPECT_EQ(vertex.mpReferences[0], 100u | 4u << 24);  // gCvViewProj: register 0, four registers
    EXPECT_EQ(vertex.mpReferences[1], 101u | 4u << 16);  // gCvEyePos at register 4
    // The pixel shaders follow the vertex shaders' byte code; both take the shared sampler's descriptor.
    for (u32 i = 0; i < 2; ++i) {
        const TB::Shader& pixel = *fog.getShaderAt(TB::StagePixel, i);
        EXPECT_EQ(pixel.getSamplerNum(), 1u);
        EXPECT_EQ(pixel.getBoolNum(), 1u);
        ASSERT_EQ(pixel.getReferenceNum(), 4u);
        EXPECT_EQ(pixel.mpReferences[0], 102u | i << 16 | 7u << 24) << "pixel shader " << i;
        // The file's form of the same reference has the index 2 without the shift by 100, and no
        // descriptor.
        EXPECT_EQ(fog.getFileReference(pixel, 0), 2u | i << 16) << "pixel shader " << i;
        EXPECT_EQ(pixel.mpReferences[1], 103u | 3u << 16);
        // The first pixel shader has five words, so the second starts 20 bytes after it, at byte
        // 44 of the technique's code.
        EXPECT_EQ(pixel.mpCode, fog.getCode() + 24 + (i ? 20 : 0));
    }
    EXPECT_EQ(fog.getShaderAt(TB::StagePixel, 2), nullptr);

    // A record without references keeps its counts word and gets only its code.
    const TB& plain = *loaded.mTechniques[1];
    const TB::Shader& bare = *plain.getShaderAt(TB::StageVertex, 0);
    EXPECT_EQ(bare.mCounts, 0u);
    EXPECT_EQ(bare.mpCode, plain.getCode());
    EXPECT_EQ(plain.getPassNum(), 1u);
    EXPECT_EQ(plain.getOptionNum(), 0u);
}

TEST(ShaderPackageDx9, eachOptionsChoiceComesFromThePipelineNumber) {
    Loaded loaded;
    ASSERT_TRUE(loaded.load(bytes(package())));
    const TB& fog = *loaded.mTechniques[0];
    struct Case {
        u32 mPipeline;
        const char* mFog;
        const char* mLight;
    };
    // The first option varies fastest: pipeline 5 gives Fog 5 % 2 = 1, which is ON, and Light 5 /
    // 2 = 2, which is TWO.
    const Case kCases[] = {{0, "OFF", "NONE"}, {1, "ON", "NONE"}, {2, "OFF", "ONE"}, {5, "ON", "TWO"}};
    for (const Case& test : kCases) {
        EXPECT_STREQ(fog.getOptionValueName(0, fog.getSwitchValue(test.mPipeline, 0)), test.mFog)
            << test.mPipeline;
        EXPECT_STREQ(fog.getOptionValueName(1, fog.getSwitchValue(test.mPipeline, 1)), test.mLight)
            << test.mPipeline;
    }
}

TEST(ShaderPackageDx9, aCutPackageIsRefused) {
    const std::vector<u8> file = bytes(package());
    // Each prefix, from zero bytes to one short of the file, must fail, and a failure midway must
    // leave no technique behind.
    for (u32 size = 0; size < file.size(); ++size) {
        R reader;
        EXPECT_FALSE(readBytes(reader, std::vector<u8>(file.begin(), file.begin() + size)))
            << "cut at " << size;
        EXPECT_NE(reader.getError(), nullptr) << "cut at " << size;
        EXPECT_EQ(reader.getTechniqueNum(), 0u);
    }
}

TEST(ShaderPackageDx9, brokenHeadersTablesAndBlocksAreRefusedWithTheirOffset) {
    const std::vector<u8> file = bytes(package());
    // The file has a 12-byte header, 8 bytes for each parameter, then 16 for each technique. Six
    // parameters put the directory at 60 and the first block at 92. Offsets stored in a block
    // count from the block's start, so block is added to each, and the technique's byte code
    // follows directly after it.
    const u32 parameters = packageWord(file, 8);
    const u32 directory = 12 + 8 * parameters;
    const u32 block = directory + 32;  // the first technique's block
    const u32 blockSize = packageWord(file, directory + 4);
    const u32 code = block + blockSize;
    const u32 codeSize = packageWord(file, directory + 8);
    const u32 vertexList = block + packageWord(file, block + 28);
    const u32 vertexRecord = block + packageWord(file, vertexList);
    struct Case {
        const char* mWhat;
        std::function<void(std::vector<u8>&)> mBreak;
        u32 mOffset;  // where the reader reports the fault
    };
    // The captures are copies because the returned function is called long after at and value are
    // gone.
    auto set = [](u32 at, u32 value) { return [=](std::vector<u8>& bytes) { setWord(bytes, at, value); }; };
    // A half word is written alone so that a changed version keeps the technique count in the
    // other half, and the reverse.
    auto set16 = [](u32 at, u16 value) {
        return [=](std::vector<u8>& bytes) { std::memcpy(&bytes[at], &value, 2); };
    };
    // Some faults are reported away from the changed word. 13 combinations fail at the pipeline
    // number, as 13 is no multiple of 6, and a wrong block or code size fails at the start of its
    // directory entry. Byte code faults point at the record's code offset, vertexRecord + 4. The
    // parameter number itself, 6, is the first index that does not exist, and 127 is the largest
    // count that fits into the seven bits from bit 25.
    const Case kCases[] = {
        {"another magic", set(0, 0x00584643), 0},
        {"version 4", set16(4, 4), 4},
        {"version 6", set16(4, 6), 4},
        {"version 24", set16(4, 24), 4},
        {"a technique count past the file", set16(6, 0xFFFF), 6},
        {"a parameter count in the billions", set(8, 0x40000000), 8},
        {"a block size past the file", set(directory + 4, 0x7FFFFFFF), 12 + 8 * parameters},
        {"a code size past the file", set(directory + 8, 0x10000), 12 + 8 * parameters},
        {"combinations that are no whole passes", set(block, 13), block + 8},
        {"no pipelines but combinations", set(block + 8, 0), block + 8},
        {"an option table outside the block", set(block + 20, blockSize), block + 20},
        {"a combination table off its alignment", set(block + 24, packageWord(file, block + 24) + 2),
         block + 24},
        {"a record table past the block", set(block + 28, blockSize - 2), block + 28},
        {"a shader count of the no-shader index", set(block + 16, 0xFFFF), block + 28},
        {"a record past the block", set(vertexList, blockSize - 8), block + blockSize - 8},
        {"byte code outside the code block", set(vertexRecord + 4, codeSize), vertexRecord + 4},
        {"byte code longer than the code block", set(vertexRecord + 8, codeSize + 4), vertexRecord + 4},
        {"byte code off its alignment", set(vertexRecord + 4, 2), vertexRecord + 4},
        {"byte code of the other stage", set(code, 0xFFFF0300), vertexRecord + 4},
        {"byte code without its end token", set(code + 20, 0x12345678), vertexRecord + 4},
        {"a reference to a parameter that does not exist", set(vertexRecord + 16, parameters),
         vertexRecord + 16},
        {"references overrunning the block", set(vertexRecord + 12, 127u << 25), vertexRecord + 12},
        {"more samplers and booleans than references", set(vertexRecord + 12, 0x33u | 2u << 25),
         vertexRecord + 12},
    };
    for (const Case& test : kCases) {
        // Each case starts from a new copy, so only one change is in force at a time.
        std::vector<u8> broken = file;
        test.mBreak(broken);
        R reader;
        EXPECT_FALSE(readBytes(reader, broken)) << test.mWhat;
        ASSERT_NE(reader.getError(), nullptr) << test.mWhat;
        EXPECT_EQ(reader.getErrorOffset(), test.mOffset) << test.mWhat << ": " << reader.getError();
        EXPECT_EQ(reader.getTechniqueNum(), 0u) << test.mWhat;
    }
    // A name without its zero inside the block: the first option's name moved onto the block's last byte.
    std::vector<u8> open = file;
    open[block + blockSize - 1] = 'x';
    // The name now starts at the block's last byte, an 'x', so its zero would have to lie outside
    // the block. The fault is reported at the word that holds the name's offset, not at the name.
    setWord(open, block + 36, blockSize - 1);
    R reader;
    EXPECT_FALSE(readBytes(reader, open));
    EXPECT_EQ(reader.getErrorOffset(), block + 36);
}

TEST(ShaderPackageDx9, constantTablesBecomeReferencesClassByClass) {
    using C = cShaderConstantTable;
    // The entries are given in another order than the classes expected below. They all keep the
    // builder's default float type record, yet gCvCount comes out as an int and gCvFlag as a bool:
    // without an answer from the callback, the register set decides.
    const std::vector<u8> code = buildConstantTableCode(true, {{"gCvPalette", C::SetFloat4, 16, 6},
                                                               {"gCvWeights", C::SetFloat4, 40, 3},
                                                               {"gCvCount", C::SetInt4, 2, 1},
                                                               {"gCvTint", C::SetFloat4, 4, 1},
                                                               {"gCvFlag", C::SetBool, 1, 1},
                                                               {"CvBaseSampler", C::SetSampler, 3, 1}});
    C table;
    ASSERT_TRUE(table.parse(code.data(), u32(code.size())));
    // The shader system knows "gCvWeights" as a counted array and "gCvTint" as a float.
    const std::vector<W::Reference> references =
        W::references(table, [](const char* name, u8& type, u8& count) {
            // Returning true puts the callback's type and count in place of those from the table;
            // false leaves the table's own.
            if (std::string(name) == "gCvWeights") {
                type = sShader::TypeFloat4Ref;
                count = 8;
                return true;
            }
            if (std::string(name) == "gCvTint") {
                type = sShader::TypeFloat;
                count = 1;
                return true;
            }
            return false;
        });
    struct Case {
        const char* mName;
        u8 mClass, mType, mCount, mRegister, mRegisterNum;
    };
    // For gCvWeights the count 8 is the callback's, while the register number 3 is what the table
    // says the shader uses. Only the two array classes carry a register number; for the others it
    // is 0.
    const Case kExpected[] = {
        {"CvBaseSampler", W::ClassSampler, sShader::TypeSampler, 1, 3, 0},
        {"gCvFlag", W::ClassBool, sShader::TypeBool, 1, 1, 0},
        {"gCvTint", W::ClassFloat, sShader::TypeFloat, 1, 4, 0},
        {"gCvPalette", W::ClassFloatArray, sShader::TypeFloat4, 6, 16, 6},
        {"gCvWeights", W::ClassCountedArray, sShader::TypeFloat4Ref, 8, 40, 3},
        {"gCvCount", W::ClassInt, sShader::TypeInt, 1, 2, 0},
    };
    // The loop below indexes kExpected by the number of references, so unequal sizes must stop the
    // test here.
    ASSERT_EQ(references.size(), std::size(kExpected));
    for (u32 i = 0; i < references.size(); ++i) {
        const Case& expected = kExpected[i];
        const W::Reference& got = references[i];
        EXPECT_EQ(got.mHash, sShader::hashName(expected.mName)) << i;
        EXPECT_EQ(got.mClass, expected.mClass) << expected.mName;
        EXPECT_EQ(got.mType, expected.mType) << expected.mName;
        EXPECT_EQ(got.mCount, expected.mCount) << expected.mName;
        EXPECT_EQ(got.mRegister, expected.mRegister) << expected.mName;
        EXPECT_EQ(got.mRegisterNum, expected.mRegisterNum) << expected.mName;
    }
}

}  // namespace
