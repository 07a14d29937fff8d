#pragma once
// Builds a compiled shader package of the Direct3D 9 program ("BFX" + 0, version 5) from techniques
// described by the caller: shader model 3 byte code with register references to the shader parameters.
// The Direct3D 9 shader resource saves a loaded package through it.
#include "ZeTypes.h"

#include <functional>
#include <string>
#include <vector>

class ZeStream;
class cShaderConstantTable;

class cShaderPackageWriterDx9 {
public:
    static constexpr u32 kMagic = 0x00584642;  // "BFX" + 0
    static constexpr u16 kVersion = 5;
    static constexpr u32 kHeaderSize = 12;
    static constexpr u32 kBlockHeaderSize = 36;
    static constexpr u32 kRecordSize = 16;  // a shader record without its references
    static constexpr u32 kSamplerRefMax = 15;
    static constexpr u32 kBoolRefMax = 15;
    static constexpr u32 kRefMax = 127;

    /// What a reference feeds: samplers come first, then the static-branch booleans, then the values.
    enum RefClass : u8 { ClassSampler, ClassBool, ClassFloat, ClassFloatArray, ClassCountedArray, ClassInt };

    /// One parameter a shader reads: the parameter (name hash, type and register count of the shader
    /// system's record) and the register it feeds; arrays give the registers read.
    struct Reference {
        u32 mHash = 0;
        u8 mType = 0;
        u8 mCount = 1;
        u8 mRegister = 0;
        u8 mRegisterNum = 0;  // the array classes: the registers read (byte 3)
        u8 mClass = ClassFloat;
    };
    struct Shader {
        std::vector<u8> mCode;
        std::vector<Reference> mReferences;
    };
    /// An option of the pipeline number: its name, its stride and the names of its values.
    struct Option {
        std::string mName;
        u32 mStride = 0;
        std::vector<std::string> mValues;
    };
    struct Technique {
        u32 mHash = 0;  // the technique name's hash
        u32 mPipelineNum = 1;
        std::vector<Option> mOptions;
        /// Pass × pipeline count + pipeline → vertex shader index << 16 | pixel shader index; an index past
        /// its stage's count means no shader.
        std::vector<u32> mCombinations;
        std::vector<Shader> mVertexShaders;
        std::vector<Shader> mPixelShaders;

        /// Strides of a mixed-radix number whose last option is the most significant digit, and the
        /// pipeline count their values give.
        void setOptionStrides();
    };
    static u32 combination(u32 vertex, u32 pixel) { return (vertex & 0xFFFF) << 16 | (pixel & 0xFFFF); }
    static constexpr u32 kNoShader = 0xFFFF;

    /// A shader's references from its constant table: samplers (byte 2 the sampler register), float4
    /// registers (one register: the value class; more: the array class, or the counted-array class for
    /// parameters of type 5), bool and int registers. `lookup(name, type, count)` replaces the type and
    /// register count the registers suggest with the shader system's, and returns false (changing nothing)
    /// for a name it does not know. Ordered class by class as the record's counts word needs them.
    using Lookup = std::function<bool(const char* name, u8& type, u8& count)>;
    static std::vector<Reference> references(const cShaderConstantTable& table, const Lookup& lookup);

    std::vector<Technique> mTechniques;

    /// The package; false (nothing written) when a count or offset does not fit its field.
    bool write(ZeStream& stream) const;
};
