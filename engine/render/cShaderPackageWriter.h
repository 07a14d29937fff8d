#pragma once
// Builds a compiled shader package ("BFX" + 0, version 24) from techniques described by the caller, in
// the package's block order. The shader resource saves a loaded package through it, so that a package
// it wrote loads and saves again byte for byte.
#include "ZeTypes.h"

#include <string>
#include <vector>

class ZeStream;

class cShaderPackageWriter {
public:
    static constexpr u32 kMagic = 0x00584642;  // "BFX" + 0
    static constexpr u16 kVersion = 24;
    static constexpr u32 kConstantMax = 256;
    static constexpr u32 kParameterMax = 512;

    /// A shader parameter as packages name it: its name hash, type and register count (types of
    /// sShader::ParamType).
    struct Parameter {
        u32 mHash = 0;
        u8 mType = 0;
        u8 mCount = 1;
    };
    /// A texture: its sampler parameter, shader-resource slot and sampler slot.
    struct Texture {
        Parameter mParameter;
        u32 mResourceSlot = 0;
        u32 mSamplerSlot = 0;
    };
    /// A buffer object bound to a constant-buffer register.
    struct Buffer {
        Parameter mParameter;
        u32 mRegister = 0;
    };
    /// A value written into a constant buffer at a word offset: scalars (bool, int, float) one word, float4
    /// arrays `mWordCount` words, arrays by reference their element count from the value.
    enum ValueKind : u32 { KindScalar, KindArray, KindReference };
    struct Value {
        Parameter mParameter;
        u32 mKind = KindScalar;
        u32 mWordOffset = 0;
        u32 mWordCount = 0;  // float4 arrays only
    };
    /// A constant buffer the shader reads, by name and size, at a register, with the values written in it.
    struct ConstantSlot {
        std::string mName;
        u32 mSize = 0;
        u32 mRegister = 0;
        std::vector<Value> mValues;
    };
    struct Shader {
        std::vector<u8> mCode;
        std::vector<Texture> mTextures;
        std::vector<Buffer> mBuffers;
        std::vector<ConstantSlot> mSlots;
    };
    /// An option of the pipeline number: its name, its stride and the names of its values.
    struct Option {
        std::string mName;
        u32 mStride = 0;
        std::vector<std::string> mValues;
    };
    enum Stage : u32 { StageVertex, StagePixel, StageGeometry, StageNum };
    struct Technique {
        u32 mHash = 0;  // the technique name's hash
        u32 mPipelineNum = 1;
        std::vector<Option> mOptions;
        /// Pass × pipeline count + pipeline → the pixel (bits 0-10), vertex (11-21) and geometry (22-31)
        /// shader indices; an index past its stage's count means no shader.
        std::vector<u32> mCombinations;
        std::vector<Shader> mShaders[StageNum];

        /// Strides of a mixed-radix number whose last option is the most significant digit, and the
        /// pipeline count their values give.
        void setOptionStrides();
    };
    /// A combination word.
    static u32 combination(u32 vertex, u32 pixel, u32 geometry = 0x3FF) {
        return (pixel & 0x7FF) | (vertex & 0x7FF) << 11 | (geometry & 0x3FF) << 22;
    }
    static constexpr u32 kNoShader = 0x7FF;

    std::vector<Technique> mTechniques;

    /// The package; false (nothing written) when it names more than 256 buffers or 512 parameters, or a
    /// count or offset does not fit its field.
    bool write(ZeStream& stream) const;
};
