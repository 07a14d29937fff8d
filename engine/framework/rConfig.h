#pragma once
// Compiled table of default settings ("CFG" + 0): named sections of rows, each a key with a default value
// and values for the contexts named by the column names.
#include "ZeOffset.h"
#include "cResource.h"

class rConfig : public cResource {
    ZE_CLASS(rConfig, cResource)
public:
    static constexpr u32 kMagic = 0x00474643;  // "CFG" + 0
    static constexpr u16 kVersion = 1;

    /// The header's and each section's words; every offset stays a file value.
    struct Header {
        u32 mMagic = 0;
        u16 mVersion = 0;
        u16 mSectionNum = 0;
        Off32<char> mPool;  // from the start of the file
    };
    static_assert(sizeof(Header) == 12);
    struct Word {
        u8 mBytes[4] = {};
        u32 get() const;
    };
    static_assert(sizeof(Word) == 4 && alignof(Word) == 1);
    struct Section {
        Off32<char> mName;  // into the string pool
        u16 mColumnNum = 0;
        u16 mRowNum = 0;
        Off32<Word> mColumns;  // C string-pool offsets, from the start of the file
        Off32<Word> mRows;     // R row offsets, from the start of the file
    };
    static_assert(sizeof(Section) == 16);

    rConfig();
    ~rConfig() override;

    const char* getExtension() const override { return "cfg"; }
    /// Reads the whole file and checks every offset in it; false for another magic or version, or an
    /// offset or string that lies outside the file.
    bool load(ZeStream& stream) override;
    void unload() override;

    /// The value of `key` in the sections named `section` (both without case): column 0's, replaced by
    /// that of each later column whose name occurs in `context` (the last match wins). Null when
    /// nothing applies.
    const char* getValue(const char* section, const char* key, const char* context) const;

    /// The configuration "default" of the native folder, loaded at once; null when its file is missing
    /// or does not load.
    static rConfig* requestDefault();

private:
    /// The string at `offset` of the pool, or null when it lies outside or has no terminator.
    const char* poolString(u32 offset) const;
    bool readSection(u32 index, Section& section) const;
    /// Row `index` of `section`: its C + 1 words.
    const Word* rowWords(const Section& section, u32 index) const;
    bool check() const;

    u8* mpImage = nullptr;  // the file as read, from the "Resource" heap
    ZeByteSpan mFile;
    ZeByteSpan mPool;
    u32 mSectionNum = 0;
};
