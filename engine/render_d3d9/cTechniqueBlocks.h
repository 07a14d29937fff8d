#pragma once
// The two blocks of a technique of a Direct3D 9 shader package as read from the file, and beside them what
// the loader derives: each shader's byte code and its references with the shader system's indices.
#include "ZeOffset.h"
#include "cShaderPackageWriterDx9.h"
#include "cTechniqueOptions.h"

#include <functional>

class cTechniqueBlocks {
public:
    enum Stage : u32 { StageVertex, StagePixel, StageNum };
    static constexpr u32 kRecordSize = 16;  // a shader record before its references
    static constexpr u32 kNoShader = 0xFFFF;

    /// The technique block's header; offsets are from the start of the block.
    struct Header {
        u32 mCombinationNum = 0;  // pass count × pipeline count
        u32 mOptionNum = 0;
        u32 mPipelineNum = 0;
        u32 mPixelShaderNum = 0;
        u32 mVertexShaderNum = 0;
        u32 mOptions = 0;
        u32 mCombinations = 0;
        u32 mLists[StageNum] = {};  // vertex, pixel record offset tables
    };
    static_assert(sizeof(Header) == 36);

    /// One shader of the technique.
    struct Shader {
        u32 mRecord = 0;  // offset of its record in the technique block
        const u8* mpCode = nullptr;
        u32 mCodeSize = 0;
        u32 mCounts = 0;
        /// The references with the shader system's parameter index in bits 0-15 and, for samplers, the
        /// sampler-descriptor index in byte 3; the block keeps the file's words.
        const u32* mpReferences = nullptr;
        void* mpDevice = nullptr;  // the device shader, made on first use by its owner

        u32 getSamplerNum() const { return mCounts & 0xF; }
        u32 getBoolNum() const { return (mCounts >> 4) & 0xF; }
        u32 getReferenceNum() const { return mCounts >> 25; }
    };

    cTechniqueBlocks() = default;
    cTechniqueBlocks(const cTechniqueBlocks&) = delete;
    cTechniqueBlocks& operator=(const cTechniqueBlocks&) = delete;
    ~cTechniqueBlocks();

    /// Checks a technique block against itself, its code block and the file's parameter count: every
    /// offset, count, string, record and reference, and each shader's byte code from its version token to
    /// its end token. False with the block offset of the fault.
    static bool check(const ZeByteSpan& desc, const ZeByteSpan& code, u32 parameterNum, u32& failOffset);
    /// Takes both blocks of a checked technique (from the "Resource" heap) and derives the shaders:
    /// references take the parameter of `parameterMap` and, where `samplerMap` is not ~0, that sampler
    /// descriptor in byte 3.
    void attach(u8* desc, u32 descSize, u8* code, u32 codeSize, const u32* parameterMap,
                const u32* samplerMap);

    u32 getCombinationNum() const { return mHeader.mCombinationNum; }
    u32 getPipelineNum() const { return mHeader.mPipelineNum; }
    u32 getPassNum() const {
        return mHeader.mPipelineNum ? mHeader.mCombinationNum / mHeader.mPipelineNum : 0;
    }
    u32 getOptionNum() const { return mHeader.mOptionNum; }
    u32 getShaderNum(Stage stage) const {
        return stage == StageVertex ? mHeader.mVertexShaderNum : mHeader.mPixelShaderNum;
    }
    /// The combination word of entry `index` (pass × pipeline count + pipeline); 0 outside the table.
    u32 getCombination(u32 index) const;
    /// The shader of a stage by its index; null past the count.
    Shader* getShaderAt(Stage stage, u32 index) const;
    /// The shader of a stage that a combination word names; null when its index is past the count.
    Shader* getShader(Stage stage, u32 combination) const {
        return getShaderAt(stage, stage == StageVertex ? vertexIndex(combination) : pixelIndex(combination));
    }
    /// The file's reference word `index` of a shader.
    u32 getFileReference(const Shader& shader, u32 index) const;
    cTechniqueOptions getOptions() const {
        return {ZeByteSpan(mpDesc, mDescSize), mHeader.mOptions, mHeader.mOptionNum};
    }
    const char* getOptionName(u32 option) const { return getOptions().getName(option); }
    u32 getOptionStride(u32 option) const { return getOptions().getStride(option); }
    u32 getOptionValueNum(u32 option) const { return getOptions().getValueNum(option); }
    /// The name of value `value` of option `option`; empty outside the lists.
    const char* getOptionValueName(u32 option, u32 value) const {
        return getOptions().getValueName(option, value);
    }
    /// The choice of option `option` in pipeline number `pipeline`: the options are taken from the last to
    /// the first, each choice being the remainder divided by the option's stride.
    u32 getSwitchValue(u32 pipeline, u32 option) const;

    /// The technique as the package writer describes it (its name hash left to the caller);
    /// `parameter(index)` gives the hash, type and register count of a shader-system parameter.
    using ParameterLookup = std::function<cShaderPackageWriterDx9::Reference(u32 index)>;
    void describe(cShaderPackageWriterDx9::Technique& out, const ParameterLookup& parameter) const;

    const u8* getDesc() const { return mpDesc; }
    const u8* getCode() const { return mpCode; }
    u32 getCodeSize() const { return mCodeSize; }

    static u32 vertexIndex(u32 combination) { return combination >> 16; }
    static u32 pixelIndex(u32 combination) { return combination & 0xFFFF; }

protected:
    u8* mpDesc = nullptr;  // owned, as read
    u32 mDescSize = 0;
    u8* mpCode = nullptr;  // owned, as read
    u32 mCodeSize = 0;
    Header mHeader;
    Shader* mpShader = nullptr;  // owned: the vertex shaders, then the pixel shaders
    u32* mpWords = nullptr;      // owned: the references with the shader system's indices
};
