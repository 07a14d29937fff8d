/*
 * Parses constant tables from two sources and compares what comes out. A shader file on disk
 * supplies a table with real names, types and registers, while buildConstantTableCode makes the
 * small tables for the register limits and the damaged input. Most damage is one word overwritten
 * at a known offset of a table that parses, so a refusal can be traced to that word.
 */
#include "cShaderConstantTable.h"

#include "ConstantTableBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using C = cShaderConstantTable;

std::vector<u8> readTestShader(const char* name) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector,
    // and the parse assertion then stops the test.
    std::ifstream file(std::filesystem::path(HV_TEST_SHADERS) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(ShaderConstantTable, theCompilersTableGivesEverySetRegisterAndCount) {
    const std::vector<u8> code = readTestShader("uniforms_ps.d3dbc");
    C table;
    ASSERT_TRUE(table.parse(code.data(), u32(code.size()))) << table.getError();
    EXPECT_TRUE(table.isPixelShader());
    EXPECT_EQ(table.getVersion(), 0xFFFF0300u);
    struct Case {
        const char* mName;
        u32 mSet, mRegister, mCount;
    };
    // Bools and ints land in float registers; the array keeps the registers up to the last one read.
    const Case kCases[] = {{"gCvTint", C::SetFloat4, 4, 1},      {"gCvWorld", C::SetFloat4, 8, 3},
                           {"gCvPalette", C::SetFloat4, 16, 6},  {"gCvFlag", C::SetFloat4, 30, 1},
                           {"gCvCount", C::SetFloat4, 31, 1},    {"CvAlbedoSampler", C::SetSampler, 2, 1},
                           {"CvEnvSampler", C::SetSampler, 5, 1}};
    // The size check catches surplus entries, which the lookups by name would miss.
    EXPECT_EQ(table.getConstants().size(), std::size(kCases));
    for (const Case& expected : kCases) {
        const C::Constant* constant = table.find(expected.mName);
        ASSERT_NE(constant, nullptr) << expected.mName;
        EXPECT_EQ(constant->mSet, expected.mSet) << expected.mName;
        EXPECT_EQ(constant->mRegister, expected.mRegister) << expected.mName;
        EXPECT_EQ(constant->mCount, expected.mCount) << expected.mName;
    }
    EXPECT_EQ(table.find("CvAlbedoSampler")->mType, u32(C::TypeSampler2D));
    EXPECT_EQ(table.find("CvEnvSampler")->mType, u32(C::TypeSamplerCube));
    // Stored by columns, a matrix of 4 rows and 3 columns takes one register per column, hence the
    // count of 3 from register 8.
    EXPECT_EQ(table.find("gCvWorld")->mRows, 4u);
    EXPECT_EQ(table.find("gCvWorld")->mColumns, 3u);
    EXPECT_EQ(table.find("gCvWorld")->mClass, u32(C::ClassMatrixColumns));
    EXPECT_EQ(table.find("gCvUnused"), nullptr);
}

TEST(ShaderConstantTable, theVertexStageHasItsOwnLimits) {
    struct Case {
        bool mPixel;
        u16 mSet, mRegister, mCount;
        bool mAccepted;
    };
    // Register plus count must not pass the end of the stage's set: 250 + 6 = 256 vertex floats
    // fit and 257 do not, and for pixel floats the end is 224. Samplers end at 4 for the vertex
    // stage and 16 for the pixel stage. Set 4 and a count of 0 are refused whatever the register.
    const Case kCases[] = {
        {false, C::SetFloat4, 250, 6, true}, {false, C::SetFloat4, 250, 7, false},
        {true, C::SetFloat4, 220, 4, true},  {true, C::SetFloat4, 220, 5, false},
        {false, C::SetSampler, 3, 1, true},  {false, C::SetSampler, 4, 1, false},
        {true, C::SetSampler, 15, 1, true},  {true, C::SetSampler, 16, 1, false},
        {true, C::SetBool, 15, 1, true},     {true, C::SetBool, 15, 2, false},
        {true, C::SetInt4, 16, 1, false},    {true, 4, 0, 1, false},
        {true, C::SetFloat4, 0, 0, false},
    };
    for (const Case& test : kCases) {
        const std::vector<u8> code =
            buildConstantTableCode(test.mPixel, {{"gCvValue", test.mSet, test.mRegister, test.mCount}});
        C table;
        EXPECT_EQ(table.parse(code.data(), u32(code.size())), test.mAccepted)
            << "set " << test.mSet << " register " << test.mRegister << " count " << test.mCount;
    }
}

TEST(ShaderConstantTable, cutOrBrokenCodeIsRefusedWithTheOffset) {
    const std::vector<u8> code = buildConstantTableCode(
        true, {{"gCvTint", C::SetFloat4, 4, 1}, {"CvBaseSampler", C::SetSampler, 0, 1}});
    C whole;
    ASSERT_TRUE(whole.parse(code.data(), u32(code.size())));
    // Every cut reaches into the table.
    for (u32 size = 0; size + 4 < code.size(); ++size) {
        // The longest cut is five bytes short of the whole, so it lacks the end token and the last
        // byte of the table.
        C table;
        EXPECT_FALSE(table.parse(code.data(), size)) << "cut at " << size;
        EXPECT_TRUE(table.getConstants().empty());
    }
    struct Case {
        const char* mWhat;
        u32 mAt;
        u32 mValue;
    };
    const u32 table = 12;  // the table's start: after the version, comment and tag tokens
    // Two values are chosen to wrap in 32 bits: the type offset 0xFFFFFFF0 plus a 16-byte record
    // is 0, and so is 0x40000000 entries times 20 bytes. A bounds check on such a wrapped result
    // would accept both.
    const Case kCases[] = {
        {"another kind of version token", 0, 0xFFFD0300},
        {"an instruction in its place", 0, 0x00000300},
        {"an entry table past the end", table + 16, 0x10000},
        {"a name past the end", table + 28, 0x10000},
        {"a type record past the end", table + 28 + 12, 0xFFFFFFF0},
        {"a count in the billions", table + 12, 0x40000000},
    };
    for (const Case& test : kCases) {
        std::vector<u8> broken = code;
        std::memcpy(broken.data() + test.mAt, &test.mValue, 4);
        C parsed;
        EXPECT_FALSE(parsed.parse(broken.data(), u32(broken.size()))) << test.mWhat;
        EXPECT_NE(parsed.getError(), nullptr) << test.mWhat;
    }
    // A name without its zero inside the table.
    std::vector<u8> open = code;
    open.resize(open.size() - 4);
    // With the end token gone, the zeros that close the last name are the final bytes. Turned into
    // 'x', they let the name run up to the table's end.
    for (size_t at = open.size(); at > 0 && open[at - 1] == 0; --at)
        open[at - 1] = 'x';
    C parsed;
    EXPECT_FALSE(parsed.parse(open.data(), u32(open.size())));
}

}  // namespace
