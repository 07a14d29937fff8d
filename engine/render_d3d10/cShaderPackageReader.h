#pragma once
// Reads and checks a whole compiled shader package of the Direct3D 10 program ("BFX" + 0, version 24)
// before the shader resource registers anything: the header, the constant-buffer, parameter and technique
// tables and each technique's two blocks, every size against the bytes left before it is allocated, and
// each descriptor block against itself, its code block and the tables.
#include "ZeTypes.h"

class ZeStream;
class ZeByteSpan;

class cShaderPackageReader {
public:
    struct ConstantRecord {
        u32 mHash = 0;  // ignored on reading: the name is hashed
        u32 mSize = 0;
        char mName[56] = {};
    };
    static_assert(sizeof(ConstantRecord) == 64);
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
        u32 mHandleSlot = 0;
    };
    static_assert(sizeof(TechniqueRecord) == 16);
    static constexpr u32 kHeaderSize = 12;

    cShaderPackageReader() = default;
    cShaderPackageReader(const cShaderPackageReader&) = delete;
    cShaderPackageReader& operator=(const cShaderPackageReader&) = delete;
    /// Frees whatever was not taken.
    ~cShaderPackageReader();

    /// False, with the reason and the byte offset from the package's start, for another magic or version,
    /// a table or block that runs past the stream, or a constant-buffer name without its terminator.
    bool read(ZeStream& stream);
    /// After `read`: false, with the reason and offset, when a technique's descriptor block names anything
    /// outside itself, its code block or the tables. `constantSizes` gives the bytes each of the package's
    /// constant buffers holds, which the bindings may write into.
    bool checkTechniques(const u32* constantSizes);

    /// Checks one descriptor block: every offset, count, string, record, slot and binding word.
    static bool checkDescriptor(const ZeByteSpan& desc, u32 codeSize, u32 constantNum,
                                const u32* constantSizes, u32 parameterNum, u32& failOffset);

    u32 getConstantNum() const { return mConstantNum; }
    const ConstantRecord* getConstants() const { return mpConstants; }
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

private:
    bool fail(const char* why, u64 offset);
    void clear();

    ConstantRecord* mpConstants = nullptr;  // from the "Temp" heap
    u32 mConstantNum = 0;
    ParameterRecord* mpParameters = nullptr;  // from the "Temp" heap
    u32 mParameterNum = 0;
    TechniqueRecord* mpTechniques = nullptr;
    u32 mTechniqueNum = 0;
    u8** mppBlocks = nullptr;  // two per technique: descriptor block, code block
    u64 mBlocksAt = 0;         // file offset of the first technique's descriptor block
    const char* mpError = nullptr;
    u32 mErrorOffset = 0;
};
