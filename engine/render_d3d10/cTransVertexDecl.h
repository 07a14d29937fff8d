#pragma once
// A vertex declaration made from a zero-terminated list of element words, and the element writer that packs
// values into vertex memory by the element's format code.
#include "cTransElement.h"

struct ZeVector4;

class cTrans::VertexDecl : public cTrans::Element {
    ZE_CLASS(cTrans::VertexDecl, cTrans::Element)
public:
    /// One input element as the device takes it (the layout of the device's input element description).
    struct InputElement {
        const char* mpSemanticName = nullptr;
        u32 mSemanticIndex = 0;
        u32 mFormat = 0;  // DXGI format number
        u32 mInputSlot = 0;
        u32 mAlignedByteOffset = 0;
        u32 mInputSlotClass = 0;  // per-vertex data
        u32 mInstanceDataStepRate = 0;
    };
    /// Semantic codes of an element word.
    enum Semantic : u32 {
        SemanticPosition = 1,
        SemanticNormal = 2,
        SemanticTangent = 3,
        SemanticBlendIndices = 4,
        SemanticBlendWeight = 5,
        SemanticColor = 6,
        SemanticTexCoord = 7,
        SemanticTexCoordUpper = 8,  // the second pair packed into the upper half of the preceding one
        SemanticBinormal = 9,
    };
    static constexpr u32 kFormatCodeNum = 25;

    /// An element word: input slot 0-3, byte offset, format code, semantic code and semantic index.
    static constexpr u32 makeWord(u32 slot, u32 offset, u32 format, u32 semantic, u32 index) {
        return (slot & 0x3) | (offset & 0xFF) << 2 | (format & 0x1F) << 10 | (semantic & 0xF) << 15 |
               (index & 0x7) << 19;
    }
    static u32 wordSlot(u32 word) { return word & 0x3; }
    static u32 wordOffset(u32 word) { return (word >> 2) & 0xFF; }
    static u32 wordFormat(u32 word) { return (word >> 10) & 0x1F; }
    static u32 wordSemantic(u32 word) { return (word >> 15) & 0xF; }
    static u32 wordIndex(u32 word) { return (word >> 19) & 0x7; }
    /// DXGI format and byte size of a format code; unknown codes have neither.
    static u32 formatDxgi(u32 code);
    static u32 formatSize(u32 code);

    /// Copies the list with its terminating zero word and describes one input element per word.
    explicit VertexDecl(const u32* words);
    ~VertexDecl() override;

    void registerProperties(ZePropertyList& list) override;

    /// Byte size of one vertex of the elements in input slot `slot`.
    u32 getStride(u32 slot) const;
    /// Packs `value` into vertex `vertex` of the memory at `base` as element `element` of `decl` packs it.
    static void writeElement(const ZeVector4& value, const VertexDecl& decl, void* base, u32 vertex,
                             u32 element);
    /// The truncating single-to-half conversion of the element writer.
    static u16 toHalf(f32 value);

    const InputElement* getHandle() const { return mpInputElement; }
    u32 getElementNum() const { return mElementNum; }
    /// The element words with their terminating zero.
    const u32* getWords() const { return mpWords; }

private:
    InputElement* mpInputElement = nullptr;  // owned, one per element word
    u32 mElementNum = 0;
    u32* mpWords = nullptr;  // owned, mElementNum + 1 words
};
