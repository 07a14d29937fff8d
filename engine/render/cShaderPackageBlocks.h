#pragma once
// What both programs' shader package readers share: the parameter table, the technique directory and the
// two blocks of each technique, read with every size checked against the bytes left before anything is
// allocated and handed over one by one; the reason and byte offset of a failed read; and the writers'
// records.
#include "ZeOffset.h"

class ZeStreamReader;
class ZeStreamWriter;

class cShaderPackageBlocks {
public:
    struct ParameterRecord {
        u32 mHash = 0;
        u8 mType = 0;
        u8 mCount = 0;
        u16 mZero = 0;
    };
    static_assert(sizeof(ParameterRecord) == 8);
    /// A technique directory entry; the last word is not read.
    struct TechniqueRecord {
        u32 mHash = 0;
        u32 mDescSize = 0;
        u32 mCodeSize = 0;
        u32 mRuntime = 0;
    };
    static_assert(sizeof(TechniqueRecord) == 16);
    /// Writes a parameter record: the hash, the type, the count and a zero half-word.
    static void writeParameter(ZeStreamWriter& writer, u32 hash, u8 type, u8 count);
    /// Writes a technique directory entry with a zero last word.
    static void writeTechnique(ZeStreamWriter& writer, u32 hash, u32 descSize, u32 codeSize);

    cShaderPackageBlocks() = default;
    cShaderPackageBlocks(const cShaderPackageBlocks&) = delete;
    cShaderPackageBlocks& operator=(const cShaderPackageBlocks&) = delete;
    /// Frees whatever was not taken.
    ~cShaderPackageBlocks();

    u32 getParameterNum() const { return mParameterNum; }
    const ParameterRecord* getParameters() const { return mpParameters; }
    u32 getTechniqueNum() const { return mTechniqueNum; }
    const TechniqueRecord* getTechniques() const { return mpTechniques; }
    const u8* getDesc(u32 index) const { return mppBlocks[2 * index]; }
    const u8* getCode(u32 index) const { return mppBlocks[2 * index + 1]; }
    /// Hand over the directory (from the "Resource" heap) and each block (16-byte aligned, the same heap).
    TechniqueRecord* takeTechniques();
    u8* takeDesc(u32 index);
    u8* takeCode(u32 index);

    const char* getError() const { return mpError; }
    u32 getErrorOffset() const { return mErrorOffset; }

protected:
    /// Frees everything and forgets the last failure: the start of a read.
    void begin();
    /// Frees everything and keeps the reason and the offset from the package's start; false.
    bool fail(const char* why, u64 offset);
    /// Reads the parameter table, the directory and every technique's blocks from `at` on (`total` bytes
    /// from the package's start); a table that runs past them fails at its count's header offset, blocks
    /// that do at the directory.
    bool readTables(ZeStreamReader& reader, u64 at, u64 total, u32 parameterNum, u32 parameterCountAt,
                    u32 techniqueNum, u32 techniqueCountAt);
    /// Each technique's blocks through `check(desc, code, failOffset)`; the first that fails fails the read
    /// with `why`, at its block's offset plus `failOffset`.
    template <class Check>
    bool checkBlocks(const char* why, Check check) {
        u64 at = mBlocksAt;
        for (u32 i = 0; i < mTechniqueNum; ++i) {
            const TechniqueRecord& record = mpTechniques[i];
            u32 failOffset = 0;
            if (!check(ZeByteSpan(mppBlocks[2 * i], record.mDescSize),
                       ZeByteSpan(mppBlocks[2 * i + 1], record.mCodeSize), failOffset))
                return fail(why, at + failOffset);
            at += u64(record.mDescSize) + record.mCodeSize;
        }
        return true;
    }

private:
    void clear();

    ParameterRecord* mpParameters = nullptr;  // from the "Temp" heap
    u32 mParameterNum = 0;
    TechniqueRecord* mpTechniques = nullptr;
    u32 mTechniqueNum = 0;
    u8** mppBlocks = nullptr;  // two per technique: descriptor (or technique) block, code block
    u64 mBlocksAt = 0;         // the first technique's first block, from the package's start
    const char* mpError = nullptr;
    u32 mErrorOffset = 0;
};
