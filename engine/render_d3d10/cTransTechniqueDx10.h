#pragma once
// A technique of a loaded Direct3D 10 shader package: its descriptor block and code block as read from the
// file, and beside them what the loader derives (the shaders' byte code, their binding words with the shader
// system's indices, and the device objects made for them).
#include "ZeOffset.h"
#include "cTechniqueOptions.h"
#include "cTransElement.h"

class cTrans::Technique : public cTrans::Element {
    ZE_CLASS(cTrans::Technique, cTrans::Element)
public:
    enum Stage : u32 { StageVertex, StagePixel, StageGeometry, StageNum };
    static constexpr u32 kSlotMax = 16;          // constant-buffer slots of a shader
    static constexpr u32 kResourceSlotMax = 16;  // shader-resource and sampler slots of a stage
    static constexpr u32 kRegisterMax = 14;      // constant-buffer registers of a stage
    static constexpr u32 kVertexRecordSize = 112;
    static constexpr u32 kRecordSize = 80;  // pixel and geometry shader records

    /// The descriptor block's header; offsets are from the start of the block.
    struct Header {
        u32 mCombinationNum = 0;  // pass count × pipeline count
        u32 mOptionNum = 0;
        u32 mPipelineNum = 0;
        u32 mShaderNum[3] = {};  // pixel, vertex, geometry: the file's order
        u32 mOptions = 0;
        u32 mCombinations = 0;
        u32 mLists[3] = {};  // vertex, pixel, geometry
    };
    static_assert(sizeof(Header) == 44);

    /// An input layout a vertex shader was drawn with, and the declaration it was made for (declarations
    /// come from the renderer's cache, which keeps them as long as it lives).
    struct Layout {
        VertexDecl* mpDecl = nullptr;
        void* mpLayout = nullptr;
    };
    /// One shader of the technique.
    struct Shader {
        u32 mRecord = 0;  // offset of its record in the descriptor block
        const u8* mpCode = nullptr;
        u32 mCodeSize = 0;
        u32 mCounts = 0;
        const u32* mpSlots = nullptr;     // used constant-buffer slot words, shader-system buffer indices
        const u32* mpBindings = nullptr;  // binding words, shader-system parameter indices
        void* mpDevice = nullptr;         // the device shader, made on first use
        // Vertex shaders: one input layout per declaration met, and the geometry shader that streams
        // this shader's output (stream-output draws).
        Layout* mpLayouts = nullptr;  // from the "Resource" heap
        u32 mLayoutNum = 0;
        u32 mLayoutMax = 0;
        void* mpStreamOut = nullptr;

        u32 getTextureNum() const { return mCounts & 0x1F; }
        u32 getBufferNum() const { return (mCounts >> 5) & 0xF; }
        u32 getSlotNum() const { return (mCounts >> 9) & 0x1F; }
        u32 getBindingNum() const { return (mCounts >> 14) & 0x3FF; }
    };

    /// The header's shader count of a stage (the header keeps pixel, vertex, geometry).
    static u32 headerShaderNum(const Header& header, u32 stage) {
        constexpr u32 kFileOrder[StageNum] = {1, 0, 2};
        return header.mShaderNum[kFileOrder[stage]];
    }
    /// Bytes of a stage's shader record before its binding words.
    static u32 recordHeadSize(u32 stage) { return stage == StageVertex ? kVertexRecordSize : kRecordSize; }
    /// Offset of the counts word in a stage's shader record.
    static u32 countsOffset(u32 stage) { return stage == StageVertex ? 44 : 12; }

    Technique() = default;
    ~Technique() override;

    /// Takes both blocks of a checked technique (from the "Resource" heap) and derives the shaders; slot
    /// words take the shader-system buffer of `constantMap`, binding words the parameter of
    /// `parameterMap` and, where `samplerMap` is not ~0, that sampler descriptor in bits 20-31.
    void attach(u8* desc, u32 descSize, u8* code, u32 codeSize, const u32* constantMap,
                const u32* parameterMap, const u32* samplerMap);

    u32 getCombinationNum() const { return mHeader.mCombinationNum; }
    u32 getPipelineNum() const { return mHeader.mPipelineNum; }
    u32 getPassNum() const {
        return mHeader.mPipelineNum ? mHeader.mCombinationNum / mHeader.mPipelineNum : 0;
    }
    u32 getOptionNum() const { return mHeader.mOptionNum; }
    u32 getShaderNum(Stage stage) const { return mShaderNum[stage]; }
    /// The combination word of entry `index` (pass × pipeline count + pipeline); 0 outside the table.
    u32 getCombination(u32 index) const;
    /// The shader of `stage` that a combination word names; null when its index is past the count.
    Shader* getShader(Stage stage, u32 combination) const;
    Shader* getShaderAt(Stage stage, u32 index) const;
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
    /// Digit `option` of a mixed-radix pipeline or variant key; 0 without options.
    u32 getSwitchValue(u32 key, u32 option) const;
    /// The key of the light technique from six switch values: s0 + 7 s1 + 35 s2 + 140 s3 + 700 s4 + 5600 s5.
    static u32 makeLightVariant(const u32 (&values)[6]);

    const u8* getDesc() const { return mpDesc; }
    const u8* getCode() const { return mpCode; }
    u32 getCodeSize() const { return mCodeSize; }

    /// Combination-word index fields.
    static u32 pixelIndex(u32 combination) { return combination & 0x7FF; }
    static u32 vertexIndex(u32 combination) { return (combination >> 11) & 0x7FF; }
    static u32 geometryIndex(u32 combination) { return combination >> 22; }

private:
    /// Releases the device shaders and input layouts.
    void releaseShaders();

    u8* mpDesc = nullptr;  // owned, as read
    u32 mDescSize = 0;
    u8* mpCode = nullptr;  // owned, as read
    u32 mCodeSize = 0;
    Header mHeader;
    u32 mShaderNum[StageNum] = {};  // vertex, pixel, geometry
    Shader* mpShader = nullptr;     // owned: the vertex shaders, then the pixel and geometry shaders
    u32* mpWords = nullptr;         // owned: the slot and binding words with shader-system indices
};
