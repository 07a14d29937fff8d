#pragma once
// The constant table of shader model 2 and 3 byte code: the "CTAB" comment after the version token, which
// names each uniform the shader reads with its register set, first register and register count.
#include "ZeTypes.h"

#include <vector>

class cShaderConstantTable {
public:
    static constexpr u32 kVertexVersion = 0xFFFE0000;  // high half of a vertex shader's version token
    static constexpr u32 kPixelVersion = 0xFFFF0000;
    static constexpr u32 kTag = 0x42415443;  // "CTAB"

    enum RegisterSet : u32 { SetBool, SetInt4, SetFloat4, SetSampler, SetNum };
    /// Type classes and the types of the entries' type records.
    enum Class : u32 {
        ClassScalar,
        ClassVector,
        ClassMatrixRows,
        ClassMatrixColumns,
        ClassObject,
        ClassStruct
    };
    enum Type : u32 {
        TypeBool = 1,
        TypeInt = 2,
        TypeFloat = 3,
        TypeSampler = 10,
        TypeSampler1D = 11,
        TypeSampler2D = 12,
        TypeSampler3D = 13,
        TypeSamplerCube = 14
    };

    struct Constant {
        const char* mpName = nullptr;  // inside the byte code
        u32 mSet = 0;
        u32 mRegister = 0;
        u32 mCount = 0;
        u32 mClass = 0;
        u32 mType = 0;
        u32 mRows = 0, mColumns = 0, mElements = 0;
    };

    /// Reads the table of `code`; false, with the byte offset of the fault in `error`, for byte code without
    /// a version token or a table, a table whose entries, names or type records lie outside it, or a
    /// constant whose registers pass the limit of its set for the shader's stage.
    bool parse(const u8* code, u32 size);

    bool isPixelShader() const { return mIsPixel; }
    u32 getVersion() const { return mVersion; }  // the whole version token
    const std::vector<Constant>& getConstants() const { return mConstants; }
    /// The constant of a name; null when the shader does not read it.
    const Constant* find(const char* name) const;
    const char* getError() const { return mpError; }
    u32 getErrorOffset() const { return mErrorOffset; }

    /// Registers of each set a shader model 3 stage has.
    static u32 registerLimit(bool pixel, u32 set);

private:
    bool fail(const char* why, u32 offset);

    std::vector<Constant> mConstants;
    u32 mVersion = 0;
    bool mIsPixel = false;
    const char* mpError = nullptr;
    u32 mErrorOffset = 0;
};
