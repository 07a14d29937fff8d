// Vertex declarations as Direct3D 10 input elements: the DXGI format and semantic name of each element word.
#include "cTransVertexDecl.h"

#include "ZeMemory.h"

#include <cstring>

namespace {

// Indexed by the format code of an element word. Codes share formats (5, 7 and 19 all give 28), so
// a DXGI number can't be turned back into its code.
constexpr u32 kDxgiFormats[cVertexWord::kFormatCodeNum] = {0,  41, 16, 6,  2,  28, 30, 28, 30, 38, 37, 38, 37,
                                                           14, 13, 14, 13, 34, 10, 28, 0,  0,  24, 0,  0};

// Sixteen entries cover the whole four-bit semantic field, so the lookup needs no range check.
// Codes 7 and 8 share one name and are told apart by semantic index.
constexpr const char* kSemanticNames[16] = {"",
                                            "POSITION",
                                            "NORMAL",
                                            "TANGENT",
                                            "BLENDINDICES",
                                            "BLENDWEIGHT",
                                            "COLOR",
                                            "TEXCOORD",
                                            "TEXCOORD",
                                            "BINORMAL",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            ""};

}  // namespace

// The format field has five bits and can reach 31, past the table's end, hence the bound.
u32 cTrans::VertexDecl::formatDxgi(u32 code) { return code < kFormatCodeNum ? kDxgiFormats[code] : 0; }

// The list must end in a zero word, the sole mark of its length. An empty list keeps its
// terminator but gets no element array.
cTrans::VertexDecl::VertexDecl(const u32* words) {
    while (words[mElementNum] != 0)
        ++mElementNum;
    mpWords = static_cast<u32*>(zeAlloc(ZeHeapSlot::Resource, (mElementNum + 1) * sizeof(u32), 16));
    std::memcpy(mpWords, words, (mElementNum + 1) * sizeof(u32));
    if (mElementNum == 0)
        return;
    mpInputElement =
        static_cast<InputElement*>(zeAlloc(ZeHeapSlot::Resource, mElementNum * sizeof(InputElement), 16));
    u32 upperNum = 0;  // semantic-8 words met so far
    for (u32 i = 0; i < mElementNum; ++i) {
        const u32 word = mpWords[i];
        const u32 semantic = wordSemantic(word);
        InputElement& element = mpInputElement[i];
        // The heap block is raw memory, so the defaults are assigned before the fields are filled.
        element = InputElement();
        element.mpSemanticName = kSemanticNames[semantic];
        u32 index = wordIndex(word);
        // Each upper word already met lowers later texture-coordinate indices by one: after one
        // such word, index 2 becomes 1, and index 0 stays 0 instead of wrapping.
        if (semantic == SemanticTexCoord || semantic == SemanticTexCoordUpper)
            index = index >= upperNum ? index - upperNum : 0;
        element.mSemanticIndex = index;
        element.mFormat = formatDxgi(wordFormat(word));
        element.mInputSlot = wordSlot(word);
        element.mAlignedByteOffset = wordOffset(word);
        if (word & kPerInstance) {
            element.mInputSlotClass = 1;  // per-instance data
            element.mInstanceDataStepRate = 1;
        }
        // Counted after its own index is set, so an upper word doesn't lower itself.
        if (semantic == SemanticTexCoordUpper)
            ++upperNum;
    }
}

cTrans::VertexDecl::~VertexDecl() {
    zeFree(mpInputElement);
    zeFree(mpWords);
}
