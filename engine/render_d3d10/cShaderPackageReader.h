#pragma once
// Reads and checks a whole compiled shader package of the Direct3D 10 program ("BFX" + 0, version 24)
// before the shader resource registers anything: the header, the constant-buffer, parameter and technique
// tables and each technique's two blocks, every size against the bytes left before it is allocated, and
// each descriptor block against itself, its code block and the tables.
#include "cShaderPackageBlocks.h"

class ZeStream;

class cShaderPackageReader : public cShaderPackageBlocks {
public:
    struct ConstantRecord {
        u32 mHash = 0;  // ignored on reading: the name is hashed
        u32 mSize = 0;
        char mName[56] = {};
    };
    static_assert(sizeof(ConstantRecord) == 64);
    static constexpr u32 kHeaderSize = 12;
    static constexpr u32 kConstantSizeMax = 65536;  // bytes: 4096 float4 registers, the device's limit

    cShaderPackageReader() = default;
    ~cShaderPackageReader();

    /// False, with the reason and the byte offset from the package's start, for another magic or version,
    /// a table or block that runs past the stream, a constant-buffer name without its terminator or a
    /// constant buffer larger than the device takes.
    bool read(ZeStream& stream);
    /// After `read`: false, with the reason and offset, when a technique's descriptor block names anything
    /// outside itself, its code block or the tables. `constantSizes` gives the bytes each of the package's
    /// constant buffers holds, which the bindings may write into.
    bool checkTechniques(const u32* constantSizes);

    /// Checks one descriptor block: every offset, count, string, record, slot and binding word; false with
    /// the block offset of what fails in `failOffset`.
    static bool checkDescriptor(const ZeByteSpan& desc, u32 codeSize, u32 constantNum,
                                const u32* constantSizes, u32 parameterNum, u32& failOffset);

    u32 getConstantNum() const { return mConstantNum; }
    const ConstantRecord* getConstants() const { return mpConstants; }

private:
    /// `fail` that also lets the constant-buffer table go.
    bool failRead(const char* why, u64 offset);
    void clearConstants();

    ConstantRecord* mpConstants = nullptr;  // from the "Temp" heap
    u32 mConstantNum = 0;
};
