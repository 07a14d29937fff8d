#pragma once
// A sound sequence ("seq"): the file kept whole; a header word, the line count, a header word, the table
// of line offsets and the byte code the offsets point into.
#include "ZeOffset.h"
#include "cFileBlock.h"
#include "cResource.h"

class rSoundSeq : public cResource {
    ZE_CLASS(rSoundSeq, cResource)
public:
    static constexpr u32 kHeaderSize = 12;

    rSoundSeq() { mAttr = AttrNative; }
    ~rSoundSeq() override = default;

    const char* getExtension() const override { return "seq"; }
    /// Keeps the whole file in a 64-byte aligned block; false for an empty file, a short read or a line
    /// table that does not fit the file.
    bool load(ZeStream& stream) override;

    /// The file's second word; 0 without a header.
    u32 getLineNum() const;
    /// The offset of line `index` into the byte code; false when the table does not hold the entry.
    bool getLineOffset(u32 index, u32& offset) const;
    /// Everything after the line table; empty when the table does not fit in the file.
    ZeByteSpan getCode() const;

private:
    ZeByteSpan image() const { return ZeByteSpan(mFile.data(), mFile.size()); }

    cFileBlock mFile;  // from the "Resource" heap, freed by the destructor
};
