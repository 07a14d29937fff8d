#pragma once
// A vertex declaration on the Direct3D 10 device made from a zero-terminated list of element words, and the
// element writer that packs values into vertex memory by the element's format code.
#include "cTransElement.h"
#include "cVertexWord.h"

struct ZeVector4;

class cTrans::VertexDecl : public cTrans::Element, public cVertexWord {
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
    /// DXGI format of a format code; 0 for unknown codes.
    static u32 formatDxgi(u32 code);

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
