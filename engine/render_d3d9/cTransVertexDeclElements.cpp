// Vertex declarations as Direct3D 9 vertex elements: the element list and its device description.
#include "cTransVertexDecl.h"

#include "ZeError.h"
#include "ZeMemory.h"

#include <cstring>

namespace {

/// Direct3D 9 declaration types of the format codes (float1-4, ubyte4n, ubyte4, short2, short2n, short4,
/// short4n, float16 x2 and x4, colour).
constexpr u8 kDeclTypes[cVertexWord::kFormatCodeNum] = {17, 0,  1, 2,  3,  8,  5, 8,  5,  6,  9,  6, 9,
                                                        7,  10, 7, 10, 15, 16, 4, 10, 10, 10, 10, 10};
/// Direct3D 9 usages of the semantics: position, normal, tangent, blend indices, blend weight, colour,
/// texture coordinates (both halves), binormal.
constexpr u8 kUsages[16] = {0, 0, 3, 6, 2, 1, 10, 5, 5, 7, 0, 0, 0, 0, 0, 0};

}  // namespace

bool cTrans::VertexDecl::describe(const u32* words, u32 num, DeviceElement (&elements)[kElementMax + 1]) {
    if (num > kElementMax)
        return false;
    u32 upperNum = 0;  // semantic-8 words met so far
    for (u32 i = 0; i < num; ++i) {
        const u32 word = words[i];
        const u32 semantic = wordSemantic(word);
        u32 index = wordIndex(word);
        if (semantic == SemanticTexCoord || semantic == SemanticTexCoordUpper)
            index = index >= upperNum ? index - upperNum : 0;
        elements[i] = {u16(wordSlot(word)),
                       u16(wordOffset(word)),
                       kDeclTypes[wordFormat(word)],
                       0,
                       kUsages[semantic],
                       u8(index)};
        if (semantic == SemanticTexCoordUpper)
            ++upperNum;
    }
    elements[num] = {0xFF, 0, 17, 0, 0, 0};
    return true;
}

cTrans::VertexDecl::VertexDecl(const u32* words) {
    while (words[mElementNum] != 0)
        ++mElementNum;
    mpWords = static_cast<u32*>(zeAlloc(ZeHeapSlot::Resource, (mElementNum + 1) * sizeof(u32), 16));
    std::memcpy(mpWords, words, (mElementNum + 1) * sizeof(u32));
    DeviceElement elements[kElementMax + 1];
    if (!describe(mpWords, mElementNum, elements))
        fatalError("A vertex declaration of %u elements exceeds the %u a declaration holds.", mElementNum,
                   kElementMax);
    createDevice(elements);
}
