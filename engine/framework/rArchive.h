#pragma once
// Archives: many resources packed into one file as zlib streams ("ARC" + 0), or the keys of resources
// that other archives provide ("ARCS"); and the compressing stream.
#include "ZeStream.h"
#include "cResource.h"

#include <zlib.h>

class rArchive : public cResource {
    ZE_CLASS(rArchive, cResource)
public:
    static constexpr u32 kMagic = 0x00435241;      // "ARC" + 0
    static constexpr u32 kMagicKeys = 0x53435241;  // "ARCS"
    static constexpr u16 kVersion = 7;
    static constexpr u32 kNameMax = 64;  // with the terminator
    static constexpr u32 kUnpackedMask = 0x1FFFFFFF;
    static constexpr u32 kQualityShift = 29;
    /// Most bytes one byte of deflate data can give, with a margin for the stream's smallest blocks.
    static constexpr u64 kInflateRatioMax = 1032;
    static constexpr u32 kNestMax = 8;  // archives inside archive entries

    struct Header {
        u32 mMagic = 0;
        u16 mVersion = 0;
        u16 mEntryNum = 0;
    };
    static_assert(sizeof(Header) == 8);

    struct Entry {
        char mName[kNameMax] = {};  // the resource's path without extension
        u32 mClassId = 0;
        u32 mPackedSize = 0;   // bytes of the entry's zlib stream
        u32 mSizeQuality = 0;  // low 29 bits the unpacked size, top 3 bits the entry's quality
        u32 mOffset = 0;       // of the zlib stream from the start of the file

        u32 getUnpackedSize() const { return mSizeQuality & kUnpackedMask; }
        u32 getQuality() const { return mSizeQuality >> kQualityShift; }
    };
    static_assert(sizeof(Entry) == 80);

    /// Deflates what is written to it into a target stream (zlib wrapper, 15-bit window).
    class CompressStream : public ZeStream {
        ZE_CLASS(CompressStream, ZeStream)
    public:
        static constexpr u32 kBufferSize = 4096;

        /// `level` 6 is the default; 0 stores the data in stored deflate blocks.
        explicit CompressStream(ZeStream* target = nullptr, s32 level = Z_DEFAULT_COMPRESSION);
        ~CompressStream() override;

        bool isWritable() const override { return true; }
        /// Finishes the stream, writes what is left and flushes the target.
        void close() override;
        u32 write(const void* source, u32 size) override;

        /// True when the target took fewer bytes than it was given, or deflate failed.
        bool isFailed() const { return mIsFailed; }

    private:
        /// Runs deflate over the pending input, writing every full buffer; `finish` ends the stream.
        void pump(bool finish);
        void emit(u32 size);

        u8 mBuffer[kBufferSize] = {};
        ZeStream* mpTarget = nullptr;
        z_stream mZlib = {};
        bool mIsOpen = false;
        bool mIsFailed = false;
    };

    rArchive();
    ~rArchive() override;

    const char* getExtension() const override { return "arc"; }
    bool load(ZeStream& stream) override;
    /// Releases every held resource and clears the counts.
    void unload() override;
    void registerProperties(ZePropertyList& list) override;

    u32 getResourceNum() const { return mResourceNum; }
    /// Entry `index`'s resource; null when it could not be made or `index` is out of range.
    cResource* getResource(u32 index) const;
    /// The sum of the entries' unpacked sizes.
    u32 getTotalSize() const { return mTotalSize; }
    /// The sum of the held resources' sizes; a held archive counts its key list (8 + 8 per entry).
    u32 getHeldSize() const;
    /// Quality of an entry's resource: archive quality + entry quality − 2, clamped to 0-4.
    static u32 entryQuality(u32 archiveQuality, u32 entryQuality);

private:
    bool loadKeys(ZeStream& stream);
    bool loadThreaded(ZeStream& stream, const Entry* entries);
    bool loadHere(ZeStream& stream, const Entry* entries);
    /// Checks the entry table against the file; false when an entry lies outside it.
    bool checkEntries(const Entry* entries, u32 fileSize) const;
    /// The entry's resource class, or null when none derived from `cResource` has its id.
    static const ZeClassInfo* findClass(u32 id);

    cResource** mpResource = nullptr;  // one per entry, from the "Resource" heap
    u32 mResourceNum = 0;
    u32 mTotalSize = 0;
    u32 mLoadedSize = 0;  // kept by the reading on the calling thread
};
