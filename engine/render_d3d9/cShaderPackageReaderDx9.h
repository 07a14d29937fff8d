#pragma once
// Reads and checks a whole compiled shader package of the Direct3D 9 program ("BFX" + 0, version 5) before
// the shader resource registers anything: the header, the parameter table, the technique directory and
// each technique's two blocks, every size against the bytes left before it is allocated.
#include "ZeTypes.h"

class ZeStream;

class cShaderPackageReaderDx9 {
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
        u32 mObject = 0;
    };
    static_assert(sizeof(TechniqueRecord) == 16);

    cShaderPackageReaderDx9() = default;
    cShaderPackageReaderDx9(const cShaderPackageReaderDx9&) = delete;
    cShaderPackageReaderDx9& operator=(const cShaderPackageReaderDx9&) = delete;
    /// Frees whatever was not taken.
    ~cShaderPackageReaderDx9();

    /// False, with the reason and the byte offset from the package's start, for another magic or version,
    /// a table or block that runs past the stream, or a technique block that names anything outside
    /// itself, its code block or the parameter table.
    bool read(ZeStream& stream);

    u32 getParameterNum() const { return mParameterNum; }
    const ParameterRecord* getParameters() const { return mpParameters; }
    u32 getTechniqueNum() const { return mTechniqueNum; }
    const TechniqueRecord* getTechniques() const { return mpTechniques; }
    const u8* getDesc(u32 index) const { return mppBlocks[2 * index]; }
    const u8* getCode(u32 index) const { return mppBlocks[2 * index + 1]; }
    /// Hands over the directory (from the "Resource" heap) and each block (16-byte aligned, the same heap).
    TechniqueRecord* takeTechniques();
    u8* takeDesc(u32 index);
    u8* takeCode(u32 index);

    const char* getError() const { return mpError; }
    u32 getErrorOffset() const { return mErrorOffset; }

private:
    bool fail(const char* why, u64 offset);
    void clear();

    ParameterRecord* mpParameters = nullptr;  // from the "Temp" heap
    u32 mParameterNum = 0;
    TechniqueRecord* mpTechniques = nullptr;
    u32 mTechniqueNum = 0;
    u8** mppBlocks = nullptr;  // two per technique: technique block, code block
    const char* mpError = nullptr;
    u32 mErrorOffset = 0;
};
