/*
 * Checks how a vertex declaration, given as a zero-terminated list of packed words, becomes input
 * elements, per-slot strides and packed vertex bytes. Two tests build a Decl from words made with
 * Decl::makeWord or from an empty list and compare what it reports; the others check the device
 * format and size of each format code, the packing done by writeElement, and toHalf. Expected
 * values are written out as literals, so a change to a table or rounding rule in
 * cTrans::VertexDecl has to be matched here.
 */
#include "cTransVertexDecl.h"
#include "ZeVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Decl = cTrans::VertexDecl;

std::string hex(const u8* bytes, u32 size) {
    std::string text;
    char cell[4];
    for (u32 i = 0; i < size; ++i) {
        std::snprintf(cell, sizeof(cell), "%02X ", bytes[i]);
        text += cell;
    }
    return text;
}

}  // namespace

// The upper-half element shares slot 0 and offset 12 with the element before it and keeps its
// index 1, since no other such element precedes it. The next one is declared with index 2 and
// comes out as 2 - 1 = 1.
TEST(VertexDecl, texCoordIndicesDiscountTheUpperHalfElementsBeforeThem) {
    const u32 words[] = {Decl::makeWord(0, 0, 3, Decl::SemanticPosition, 0),
                         Decl::makeWord(0, 12, 4, Decl::SemanticTexCoord, 0),
                         Decl::makeWord(0, 12, 4, Decl::SemanticTexCoordUpper, 1),
                         Decl::makeWord(1, 0, 5, Decl::SemanticTexCoord, 2), 0};
    Decl decl(words);
    ASSERT_EQ(decl.getElementNum(), 4u);
    const Decl::InputElement* elements = decl.getHandle();
    const char* const names[] = {"POSITION", "TEXCOORD", "TEXCOORD", "TEXCOORD"};
    const u32 indices[] = {0, 0, 1, 1};
    const u32 formats[] = {6, 2, 2, 28};
    const u32 offsets[] = {0, 12, 12, 0};
    const u32 slots[] = {0, 0, 0, 1};
    for (u32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(elements[i].mpSemanticName, names[i]);
        EXPECT_EQ(elements[i].mSemanticIndex, indices[i]);
        EXPECT_EQ(elements[i].mFormat, formats[i]);
        EXPECT_EQ(elements[i].mAlignedByteOffset, offsets[i]);
        EXPECT_EQ(elements[i].mInputSlot, slots[i]);
        EXPECT_EQ(elements[i].mInputSlotClass, 0u);
    }
    // The stride is the sum of the element sizes, not the furthest end: the upper half adds its
    // own 16 bytes although its offset is 12 too, giving 44 rather than 28. A slot without
    // elements has stride 0.
    EXPECT_EQ(decl.getStride(0), 12u + 16u + 16u);
    EXPECT_EQ(decl.getStride(1), 4u);
    EXPECT_EQ(decl.getStride(2), 0u);
    // The compared size includes the closing zero, so getWords must keep the terminator as well.
    EXPECT_EQ(std::memcmp(decl.getWords(), words, sizeof(words)), 0);
}

TEST(VertexDecl, anEmptyListGivesNoElements) {
    const u32 words[] = {0};
    Decl decl(words);
    EXPECT_EQ(decl.getElementNum(), 0u);
    EXPECT_EQ(decl.getStride(0), 0u);
    EXPECT_EQ(decl.getWords()[0], 0u);
}

TEST(VertexDecl, everyFormatCodeHasItsDeviceFormatAndSize) {
    // Both tables are indexed by format code and need an entry for each code below kFormatCodeNum.
    // A code can have a size without a device format: 20, 21, 23 and 24 take 8 bytes but map to 0.
    const u32 dxgi[] = {0,  41, 16, 6,  2,  28, 30, 28, 30, 38, 37, 38, 37,
                        14, 13, 14, 13, 34, 10, 28, 0,  0,  24, 0,  0};
    const u32 size[] = {0, 4, 8, 12, 16, 4, 4, 4, 4, 4, 4, 4, 4, 8, 8, 8, 8, 4, 8, 4, 8, 8, 8, 8, 8};
    for (u32 code = 0; code < Decl::kFormatCodeNum; ++code) {
        EXPECT_EQ(Decl::formatDxgi(code), dxgi[code]) << code;
        EXPECT_EQ(Decl::formatSize(code), size[code]) << code;
    }
    EXPECT_EQ(Decl::formatSize(25), 0u);
}

TEST(VertexDecl, writeElementPacksEveryFormatCode) {
    struct Case {
        u32 mCode;
        u32 mSemantic;
        ZeVector4 mValue;
        std::vector<u8> mBytes;  // the first 16 bytes of the vertex; 0xAA was there before
    };
    const ZeVector4 v(0.5f, -0.5f, 0.25f, 1.0f);
    constexpr u8 A = 0xAA;
    const std::vector<u8> untouched(16, A);
    // Conversions to integers truncate. Code 5 maps -1..1 to a byte: 0.5 gives 0.75 × 255 =
    // 191.25, so 0xBF. Code 6 adds 128: -0.5 becomes 127.5, so 0x7F. Code 10 scales by 32767, code
    // 12 by 65535. Semantic 8 puts x and y into the second half of the element and leaves the
    // first half alone. Codes 11, 13 and 15 write nothing, though formatSize gives them 4, 8 and 8
    // bytes.
    const Case cases[] = {
        {0, 7, v, untouched},
        {1, 7, v, {0x00, 0x00, 0x00, 0x3F, A, A, A, A, A, A, A, A, A, A, A, A}},
        {2, 7, v, {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0xBF, A, A, A, A, A, A, A, A}},
        {3, 7, v, {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0xBF, 0x00, 0x00, 0x80, 0x3E, A, A, A, A}},
        {4,
         7,
         v,
         {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0xBF, 0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x80, 0x3F}},
        {4, 8, v, {A, A, A, A, A, A, A, A, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0xBF}},
        {5, 2, v, {0xBF, 0x3F, 0x9F, 0xFF, A, A, A, A, A, A, A, A, A, A, A, A}},
        {5, 8, v, {A, A, 0xBF, 0x3F, A, A, A, A, A, A, A, A, A, A, A, A}},
        {6, 4, v, {0x80, 0x7F, 0x80, 0x81, A, A, A, A, A, A, A, A, A, A, A, A}},
        {6, 8, v, {A, A, 0x80, 0x7F, A, A, A, A, A, A, A, A, A, A, A, A}},
        {7, 6, v, {0x7F, 0x81, 0x3F, 0xFF, A, A, A, A, A, A, A, A, A, A, A, A}},
        {7, 8, v, {A, A, 0x7F, 0x81, A, A, A, A, A, A, A, A, A, A, A, A}},
        {8, 4, {3.9f, 250.7f, -1.5f, 1.0f}, {0x03, 0xFA, 0xFF, 0x01, A, A, A, A, A, A, A, A, A, A, A, A}},
        {8, 8, {3.9f, 250.7f, 0, 0}, {A, A, 0x03, 0xFA, A, A, A, A, A, A, A, A, A, A, A, A}},
        {9, 7, {300.7f, -2.9f, 0, 0}, {0x2C, 0x01, 0xFE, 0xFF, A, A, A, A, A, A, A, A, A, A, A, A}},
        {10, 7, v, {0xFF, 0x3F, 0x01, 0xC0, A, A, A, A, A, A, A, A, A, A, A, A}},
        {11, 7, v, untouched},
        {12, 7, v, {0xFF, 0x7F, 0x01, 0x80, A, A, A, A, A, A, A, A, A, A, A, A}},
        {13, 7, v, untouched},
        {14, 1, v, {0xFF, 0x3F, 0x01, 0xC0, 0xFF, 0x1F, 0xFF, 0x7F, A, A, A, A, A, A, A, A}},
        {14, 8, v, {A, A, A, A, 0xFF, 0x3F, 0x01, 0xC0, A, A, A, A, A, A, A, A}},
        {15, 7, v, untouched},
        {16, 7, v, {0xFF, 0x7F, 0x01, 0x80, 0xFF, 0x3F, 0xFF, 0xFF, A, A, A, A, A, A, A, A}},
        {16, 8, v, {A, A, A, A, 0xFF, 0x7F, 0x01, 0x80, A, A, A, A, A, A, A, A}},
        {17, 7, v, {0x00, 0x38, 0x00, 0xB8, A, A, A, A, A, A, A, A, A, A, A, A}},
        {18, 7, v, {0x00, 0x38, 0x00, 0xB8, 0x00, 0x34, 0x00, 0x3C, A, A, A, A, A, A, A, A}},
        {18, 8, v, {A, A, A, A, 0x00, 0x38, 0x00, 0xB8, A, A, A, A, A, A, A, A}},
        {19, 6, v, {0x3F, 0x81, 0x7F, 0xFF, A, A, A, A, A, A, A, A, A, A, A, A}},
        {20, 7, v, {0xFF, 0x3F, 0x01, 0xC0, 0xFF, 0x1F, 0xFF, 0x7F, A, A, A, A, A, A, A, A}},
        {21, 7, v, {0xFF, 0x3F, 0x01, 0xC0, 0xFF, 0x1F, 0xFF, 0x7F, A, A, A, A, A, A, A, A}},
        {22, 7, v, {0xFF, 0x3F, 0x01, 0xC0, 0xFF, 0x1F, 0xFF, 0x7F, A, A, A, A, A, A, A, A}},
        {23, 7, v, {0xFF, 0x3F, 0x01, 0xC0, 0xFF, 0x1F, 0xFF, 0x7F, A, A, A, A, A, A, A, A}},
        {24, 7, v, {0xFF, 0x3F, 0x01, 0xC0, 0xFF, 0x1F, 0xFF, 0x7F, A, A, A, A, A, A, A, A}},
    };
    for (const Case& c : cases) {
        // The element under test is the second of its slot, after a 16-byte one, so that the vertex
        // index and the element offset both count; vertex 1 is written.
        const u32 words[] = {Decl::makeWord(0, 0, 4, Decl::SemanticPosition, 0),
                             Decl::makeWord(0, 16, c.mCode, c.mSemantic, 0), 0};
        Decl decl(words);
        const u32 stride = decl.getStride(0);
        // The 16 spare bytes let the comparison below read 16 bytes from the element even when it
        // is short: for code 1 the stride is 20 and the read runs from byte 36 to byte 52, past
        // the 40 bytes of the two vertices.
        std::vector<u8> memory(stride * 2 + 16, A);
        Decl::writeElement(c.mValue, decl, memory.data(), 1, 1);
        const u8* at = memory.data() + stride + 16;
        EXPECT_EQ(hex(at, 16), hex(c.mBytes.data(), 16)) << "code " << c.mCode << " semantic " << c.mSemantic;
        EXPECT_EQ(std::count(memory.begin(), memory.begin() + stride + 16, A), stride + 16)
            << "code " << c.mCode << ": only vertex 1's element is written";
    }
}

TEST(VertexDecl, halfFloatsAreTruncatedWithTheirEdgeRules) {
    // Copies the bits unchanged, which gives exact NaN payloads that a decimal literal cannot
    // express.
    auto bits = [](u32 word) {
        f32 value;
        std::memcpy(&value, &word, 4);
        return value;
    };
    const f32 inf = std::numeric_limits<f32>::infinity();
    struct Case {
        f32 mValue;
        u16 mHalf;
    };
    // Values above 65504 but below 65536 stay at the largest finite half, so 65535 gives 0x7BFF,
    // while 70000 overflows to infinity. Denormal halves count in steps of 2^-24: 2^-20 is 16
    // steps, hence 0x0010.
    const Case cases[] = {
        {0.0f, 0x0000},
        {-0.0f, 0x0000},
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {2051.0f, 0x6801},  // truncated, not rounded to 2052
        {65504.0f, 0x7BFF},
        {65535.0f, 0x7BFF},
        {70000.0f, 0x7C00},
        {-70000.0f, 0xFC00},
        {1e-8f, 0x0000},
        {-1e-8f, 0x0000},            // below 2^-25: positive zero
        {bits(0x35800000), 0x0010},  // 2^-20 becomes a denormal
        {bits(0xB5800000), 0x8010},
        {bits(0x38800000), 0x0400},  // 2^-14, the smallest normal
        {inf, 0x7C00},
        {-inf, 0xFC00},
        {bits(0x7FC00000), 0x7E00},  // a quiet NaN keeps its top mantissa bits
        {bits(0x7F800001), 0x7C01},  // a NaN whose mantissa would vanish keeps a bit
        {bits(0xFF800010), 0xFC01},
    };
    for (const Case& c : cases) {
        u32 word;
        std::memcpy(&word, &c.mValue, 4);
        EXPECT_EQ(Decl::toHalf(c.mValue), c.mHalf) << std::hex << "input 0x" << word;
    }
}
