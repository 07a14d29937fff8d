#pragma once
// Builds archive files: each added resource is deflated into a zlib stream at once; `write` lays out
// the header, the entry table and the streams.
#include "ZeMemoryStream.h"
#include "rArchive.h"

#include <vector>

class rArchiveWriter {
public:
    static constexpr s32 kLevelStored = 0;  // stored deflate blocks
    static constexpr s32 kLevelDefault = 6;

    /// Packs one entry: `data` holds the `size` bytes the resource class's `load` reads. False when the
    /// name does not fit 63 characters, the size 29 bits, the quality 0-7, or the archive 65,535 entries.
    bool add(const ZeClassInfo* record, const char* name, const void* data, u32 size, u32 quality = 2,
             s32 level = kLevelDefault);
    /// Writes the "ARC" form; false when the target takes fewer bytes.
    bool write(ZeStream& target) const;
    /// Writes the "ARCS" form: the keys of the resources added.
    bool writeKeys(ZeStream& target) const;

    u32 getEntryNum() const { return u32(mEntry.size()); }

private:
    std::vector<rArchive::Entry> mEntry;  // offsets relative to the packed data
    ZeMemoryStream mPacked;               // every entry's zlib stream, in order
    u32 mPackedSize = 0;
};
