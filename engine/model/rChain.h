#pragma once
// Chain definitions ("CHN") and chain collision shapes ("CCL"): a 16-byte header and a data block that
// the chain unit reads as it stands. Both exist in the Direct3D 10 program only.
#include "cResource.h"

#if ZE_DX10
class ZeStreamReader;

/// The fields both chain resources share.
class cChainBlock {
public:
    struct Header {
        u32 mMagic = 0;
        u32 mVersion = 0;  // "CHN" tests only the low 16 bits
        u32 mCount = 0;    // chains, or collision records
        u32 mSize = 0;     // bytes of the data block
    };
    static_assert(sizeof(Header) == 16);

    const Header& getHeader() const { return mHeader; }
    u32 getCount() const { return mHeader.mCount; }
    /// The data block; null when the resource holds none.
    const u8* getData() const { return mpData; }
    /// The low 32 bits of the main system's frame timer when the resource was made.
    u32 getStamp() const { return mStamp; }

protected:
    explicit cChainBlock(u32 magic);
    ~cChainBlock();
    cChainBlock(const cChainBlock&) = delete;
    cChainBlock& operator=(const cChainBlock&) = delete;

    void freeData();
    /// Reads the header; false when the stream ends inside it.
    bool readHeader(ZeStreamReader& reader);
    /// Reads a data block of the header's size; false (with a message naming `path`) when the stream
    /// holds fewer bytes than that or the block cannot be allocated.
    bool readData(ZeStreamReader& reader, u32 available, const char* path, const char* className);

    Header mHeader;
    u8* mpData = nullptr;  // from the "Resource" heap, 16-byte aligned
    u32 mStamp = 0;
};

class rChain : public cResource, public cChainBlock {
    ZE_CLASS(rChain, cResource)
public:
    static constexpr u32 kMagic = 0x004E4843;  // "CHN" + 0

    rChain();
    ~rChain() override;

    const char* getExtension() const override { return "chn"; }
    /// False for another magic, a version other than 0 and a stream shorter than the header's size.
    bool load(ZeStream& stream) override;
    void unload() override { freeData(); }
};

class rChainCol : public cResource, public cChainBlock {
    ZE_CLASS(rChainCol, cResource)
public:
    static constexpr u32 kMagic = 0x004C4343;  // "CCL" + 0
    static constexpr u32 kRecordSize = 44;

    rChainCol();
    ~rChainCol() override;

    const char* getExtension() const override { return "ccl"; }
    /// False for another magic, a non-zero version word, a size other than count × 44 and a stream
    /// shorter than that; a count of 0 loads with no block.
    bool load(ZeStream& stream) override;
    void unload() override { freeData(); }
};
#endif
