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
    /// Keeps the whole file; false for an empty one.
    bool load(ZeStream& stream) override;
    void unload() override { mFile.release(); }

    /// The file's second word; 0 without a header.
    u32 getLineNum() const;
    /// The offset of line `index` into the byte code; false when the table does not hold the entry.
    bool getLineOffset(u32 index, u32& offset) const;
    /// Everything after the line table; empty when the table does not fit in the file.
    ZeByteSpan getCode() const;

private:
    ZeByteSpan image() const { return ZeByteSpan(mFile.data(), mFile.size()); }

    cFileBlock mFile;  // from the "Resource" heap
};
