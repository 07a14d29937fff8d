/*
 * Checks the translation of packed 32-bit words into Direct3D 9 vertex elements. makeWord packs
 * stream, offset, format code, semantic and index; describe unpacks a counted list and adds an end
 * marker; the constructor instead reads up to a zero word and creates the device's declaration.
 * The plain tests need no device and look at describe's output, while the fixture test reads the
 * finished declaration back from the device and checks strides and the published element count.
 */
#include "cTransVertexDecl.h"
#include "RenderTestDevice.h"
#include "ZeError.h"
#include "ZeProperty.h"
#include "ZeTestFolder.h"

#include <d3d9.h>

#include <cstdio>
#include <vector>

namespace {

using Decl = cTrans::VertexDecl;

}  // namespace

TEST(RenderVertexDecl, formatCodesAndSemanticsMapToTheDevicesTypesAndUsages) {
    // Indexed by format code. Several codes share one device type, and entry 0 only fills its
    // place, since the loop starts at 1.
    const u8 kTypes[Decl::kFormatCodeNum] = {
        D3DDECLTYPE_UNUSED,  D3DDECLTYPE_FLOAT1,    D3DDECLTYPE_FLOAT2,    D3DDECLTYPE_FLOAT3,
        D3DDECLTYPE_FLOAT4,  D3DDECLTYPE_UBYTE4N,   D3DDECLTYPE_UBYTE4,    D3DDECLTYPE_UBYTE4N,
        D3DDECLTYPE_UBYTE4,  D3DDECLTYPE_SHORT2,    D3DDECLTYPE_SHORT2N,   D3DDECLTYPE_SHORT2,
        D3DDECLTYPE_SHORT2N, D3DDECLTYPE_SHORT4,    D3DDECLTYPE_SHORT4N,   D3DDECLTYPE_SHORT4,
        D3DDECLTYPE_SHORT4N, D3DDECLTYPE_FLOAT16_2, D3DDECLTYPE_FLOAT16_4, D3DDECLTYPE_D3DCOLOR,
        D3DDECLTYPE_SHORT4N, D3DDECLTYPE_SHORT4N,   D3DDECLTYPE_SHORT4N,   D3DDECLTYPE_SHORT4N,
        D3DDECLTYPE_SHORT4N};
    // Indexed by semantic. Both halves of a packed texture coordinate map to TEXCOORD, so only the
    // usage index tells them apart.
    const u8 kUsages[] = {0,
                          D3DDECLUSAGE_POSITION,
                          D3DDECLUSAGE_NORMAL,
                          D3DDECLUSAGE_TANGENT,
                          D3DDECLUSAGE_BLENDINDICES,
                          D3DDECLUSAGE_BLENDWEIGHT,
                          D3DDECLUSAGE_COLOR,
                          D3DDECLUSAGE_TEXCOORD,
                          D3DDECLUSAGE_TEXCOORD,
                          D3DDECLUSAGE_BINORMAL};
    // One entry more than the maximum, because describe writes the end marker behind the last
    // element.
    Decl::DeviceElement elements[Decl::kElementMax + 1];
    for (u32 code = 1; code < Decl::kFormatCodeNum; ++code) {
        const u32 word = Decl::makeWord(2, 12, code, Decl::SemanticNormal, 0);
        ASSERT_TRUE(Decl::describe(&word, 1, elements));
        EXPECT_EQ(elements[0].mType, kTypes[code]) << code;
        EXPECT_EQ(elements[0].mStream, 2u) << code;
        EXPECT_EQ(elements[0].mOffset, 12u) << code;
        EXPECT_EQ(elements[0].mMethod, D3DDECLMETHOD_DEFAULT) << code;
    }
    for (u32 semantic = 1; semantic <= Decl::SemanticBinormal; ++semantic) {
        const u32 word = Decl::makeWord(0, 0, 4, semantic, 0);
        ASSERT_TRUE(Decl::describe(&word, 1, elements));
        EXPECT_EQ(elements[0].mUsage, kUsages[semantic]) << semantic;
        // Stream 0xFF with type UNUSED is D3DDECL_END, by which Direct3D 9 finds the end of an
        // element list.
        EXPECT_EQ(elements[1].mStream, 0xFFu) << "end marker";
        EXPECT_EQ(elements[1].mType, D3DDECLTYPE_UNUSED);
    }
}

TEST(RenderVertexDecl, packedTextureHalvesCountDownTheirUsageIndex) {
    // An upper half repeats the offset of its lower half, as both lie in the same four floats;
    // these take 16 bytes, hence the offsets 12, 28 and 44.
    const u32 words[] = {Decl::makeWord(0, 0, 3, Decl::SemanticPosition, 0),
                         Decl::makeWord(0, 12, 4, Decl::SemanticTexCoord, 0),
                         Decl::makeWord(0, 12, 4, Decl::SemanticTexCoordUpper, 1),
                         Decl::makeWord(0, 28, 4, Decl::SemanticTexCoord, 2),
                         Decl::makeWord(0, 28, 4, Decl::SemanticTexCoordUpper, 3),
                         Decl::makeWord(0, 44, 19, Decl::SemanticColor, 1)};
    Decl::DeviceElement elements[Decl::kElementMax + 1];
    ASSERT_TRUE(Decl::describe(words, 6, elements));
    // Texture indices 0, 1, 2, 3 come out as 0, 1, 1, 2: the pair at offset 28 is lowered by one
    // for the upper half before it. The colour keeps its index 1.
    const u8 kIndices[] = {0, 0, 1, 1, 2, 1};
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(elements[i].mUsageIndex, kIndices[i]) << i;
}

TEST(RenderVertexDecl, aDeclarationHoldsThirtyOneElements) {
    // 33 words: 32 to pass the limit by one, and a last one that becomes the terminator below.
    std::vector<u32> words(33, Decl::makeWord(0, 0, 1, Decl::SemanticTexCoord, 0));
    Decl::DeviceElement elements[Decl::kElementMax + 1];
    EXPECT_TRUE(Decl::describe(words.data(), 31, elements));
    EXPECT_EQ(elements[31].mStream, 0xFFu);
    EXPECT_FALSE(Decl::describe(words.data(), 32, elements));
    words[32] = 0;
    // The constructor takes no count, so it finds the 32 elements by reading up to the zero word.
    // EXPECT_EXIT runs the block in a child process and matches the text on its stderr, which is
    // why the message handler is set inside. No device exists in this test, so the refusal must
    // come without one.
    EXPECT_EXIT(
        {
            zeSetMessageHandler(kZeFatalHandler, fatalToStderr, 0);
            Decl decl(words.data());
        },
        testing::ExitedWithCode(1), "32 elements");
}

TEST_F(RenderTest, aVertexDeclarationIsCreatedOnTheDevice) {
    create();
    const u32 words[] = {Decl::makeWord(0, 0, 3, Decl::SemanticPosition, 0),
                         Decl::makeWord(0, 12, 19, Decl::SemanticColor, 0),
                         Decl::makeWord(1, 0, 2, Decl::SemanticTexCoord, 0), 0};
    auto* decl = new Decl(words);
    ASSERT_NE(decl->getHandle(), nullptr);
    EXPECT_EQ(decl->getElementNum(), 3u);
    // Stream 0 ends with a 4-byte colour at offset 12, giving 16; stream 1 holds two floats,
    // giving 8.
    EXPECT_EQ(decl->getStride(0), 16u);
    EXPECT_EQ(decl->getStride(1), 8u);
    D3DVERTEXELEMENT9 read[8] = {};
    UINT num = 8;
    ASSERT_EQ(decl->getHandle()->GetDeclaration(read, &num), D3D_OK);
    // The device counts the end marker too, so three elements are reported as 4.
    ASSERT_EQ(num, 4u);
    EXPECT_EQ(read[1].Type, D3DDECLTYPE_D3DCOLOR);
    EXPECT_EQ(read[1].Offset, 12u);
    EXPECT_EQ(read[2].Stream, 1u);
    EXPECT_EQ(read[2].Usage, D3DDECLUSAGE_TEXCOORD);
    EXPECT_EQ(read[3].Stream, 0xFFu);
    ZePropertyList list;
    decl->registerProperties(list);
    const ZeProperty* count = list.find("mElementNum");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getU32(), 3u);
    EXPECT_TRUE(count->getFlags() & ZeProperty::FlagReadOnly) << "the count sizes the copied element list";
    mpRender->releaseElement(decl);
}
