#pragma once
// A vertex declaration on the Direct3D 9 device made from a zero-terminated list of element words, and the
// element writer that packs values into vertex memory by the element's format code.
#include "cTransElement.h"
#include "cVertexWord.h"

struct IDirect3DVertexDeclaration9;
struct ZeVector4;

class cTrans::VertexDecl : public cTrans::Element, public cVertexWord {
    ZE_CLASS(cTrans::VertexDecl, cTrans::Element)
public:
    /// Elements besides the end marker that one declaration can hold.
    static constexpr u32 kElementMax = 31;
    /// One element of the device declaration (the layout of the device's vertex element).
    struct DeviceElement {
        u16 mStream = 0;
        u16 mOffset = 0;
        u8 mType = 0;
        u8 mMethod = 0;
        u8 mUsage = 0;
        u8 mUsageIndex = 0;
    };
    /// The device declaration of an element list, end marker included; false (and nothing written) for a
    /// list of more than 31 elements.
    static bool describe(const u32* words, u32 num, DeviceElement (&elements)[kElementMax + 1]);

    /// Copies the list with its terminating zero word and creates the device declaration; a list of more
    /// than 31 elements ends the program.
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

    IDirect3DVertexDeclaration9* getHandle() const { return mpVertexDecl; }
    u32 getElementNum() const { return mElementNum; }
    /// The element words with their terminating zero.
    const u32* getWords() const { return mpWords; }

private:
    /// CreateVertexDeclaration of the description.
    void createDevice(const DeviceElement* elements);

    IDirect3DVertexDeclaration9* mpVertexDecl = nullptr;
    u32 mElementNum = 0;
    u32* mpWords = nullptr;  // owned, mElementNum + 1 words
};
