#pragma once
// The shader log "shaderlog.slg": the technique combinations a run drew with, read at start to create their
// shaders ahead of play. Both programs read and write the same file; the bytes stay as read.
#include "ZeTypes.h"

#include <functional>

class cShaderLog {
public:
    static constexpr u32 kMagic = 0x00474C53;  // "SLG" + 0
    static constexpr u32 kVersion = 1;

    struct Header {
        u32 mMagic = kMagic;
        u32 mVersion = kVersion;
        u32 mCount = 0;
        u32 mReserved = 0;
    };
    static_assert(sizeof(Header) == 16);
    struct Entry {
        u32 mTechnique = 0;    // the technique name's hash
        u32 mCombination = 0;  // the row in bits 0-7, the column above it (the program decides its width)
    };
    static_assert(sizeof(Entry) == 8);

    /// True for a log: the whole header, the magic and version 1.
    static bool check(const u8* data, u32 size);
    /// The entries of a checked log: its count, but no more than the whole entries after the header.
    static u32 entryNum(const u8* data, u32 size);
    /// Entry `index` (below `entryNum`).
    static Entry entry(const u8* data, u32 index);

    /// "%s\\shaderlog.slg" in the resource manager's native folder; empty without a resource manager.
    static void makePath(char* path, u32 size);
    /// The whole file in a block of the "System" heap when it is a log; null (and size 0) otherwise.
    static u8* load(const char* path, u32& size);
    /// Takes one entry: the technique's hash and its combination.
    using Emit = std::function<void(u32 technique, u32 combination)>;
    /// Writes a log of the entries `visit` emits (it is called twice: to count, then to write) through a
    /// 4,096-byte buffered writer; false when the file cannot be opened.
    static bool save(const char* path, const std::function<void(const Emit&)>& visit);
};
