#pragma once
// Null points ("nls"): a count and a type word over fixed 240-byte records the resource carries
// unchanged. The Direct3D 10 program only.
#include "cResource.h"

#if ZE_DX10
class rNulls : public cResource {
    ZE_CLASS(rNulls, cResource)
public:
    static constexpr u32 kMagic = 0x00534C4E;  // "NLS" + 0
    static constexpr u16 kVersion = 4;
    static constexpr u32 kHeaderSize = 12;
    static constexpr u32 kRecordSize = 240;

    rNulls();
    ~rNulls() override;

    /// The resource's entries, then "NullsCount" and "mType".
    void registerProperties(ZePropertyList& list) override;
    const char* getExtension() const override { return "nls"; }
    /// False for another magic or version, leaving the resource as it was; false too when the stream holds
    /// fewer bytes than the records. Bytes after the records are ignored.
    bool load(ZeStream& stream) override;
    /// The header and the records.
    bool save(ZeStream& stream) override;
    void unload() override;

    u32 getCount() const { return mCount; }
    u32 getType() const { return mType; }
    /// Record `index`, or null past the count.
    const u8* getRecord(u32 index) const {
        return index < mCount ? mpRecords + index * kRecordSize : nullptr;
    }

private:
    u8* mpRecords = nullptr;  // mCount records from the "Resource" heap, 16-byte aligned
    u32 mCount = 0;
    u32 mType = 1;
};
#endif
