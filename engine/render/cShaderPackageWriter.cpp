/*
 * Serialises techniques in two passes. buildBlocks lays out each technique's descriptor and code
 * in memory, while LocalTables collects the constants and parameters the shaders name and returns
 * the indices packed into their words. write then checks the table limits and emits the header,
 * both tables, the directory of block sizes and the blocks. One LocalTables serves the whole
 * package, so walking the shaders in another order would renumber its entries. Strides and
 * pipeline counts are stored as found, so setOptionStrides or the caller must have filled them in
 * beforehand.
 */
#include "cShaderPackageWriter.h"

#include "ZeStreamWriter.h"
#include "cShaderPackageBlocks.h"
#include "sShader.h"

#include <cstring>

namespace {

using W = cShaderPackageWriter;

/// The package's buffers and parameters, numbered in the order shaders first use them.
struct LocalTables {
    // The hash is not kept here; write computes it from the name.
    struct Constant {
        std::string mName;
        u32 mSize;
    };
    std::vector<Constant> mConstants;
    std::vector<W::Parameter> mParameters;

    // Constants match by name alone. A later slot with a known name gets the first one's index,
    // and its own mSize is ignored.
    u32 constant(const W::ConstantSlot& slot) {
        for (u32 i = 0; i < mConstants.size(); ++i) {
            if (mConstants[i].mName == slot.mName)
                return i;
        }
        mConstants.push_back({slot.mName, slot.mSize});
        return u32(mConstants.size() - 1);
    }
    // Parameters match by hash alone, so the type and count of the first use are the ones that
    // reach the package.
    u32 parameter(const W::Parameter& parameter) {
        for (u32 i = 0; i < mParameters.size(); ++i) {
            if (mParameters[i].mHash == parameter.mHash)
                return i;
        }
        mParameters.push_back(parameter);
        return u32(mParameters.size() - 1);
    }
};

// Overwrites four bytes that must already exist. memcpy lets the offset be unaligned.
void put32(std::vector<u8>& out, u32 at, u32 value) { std::memcpy(out.data() + at, &value, 4); }

/// The descriptor and code blocks of one technique.
struct Blocks {
    std::vector<u8> mDesc;
    std::vector<u8> mCode;
};

// The descriptor holds a 44-byte head, 12-byte option records with their value lists and strings, the
// combination words, the record-offset list of each stage, then the shader records. Offsets are from the
// descriptor's start; a record's code offset is into this technique's code block.
Blocks buildBlocks(const W::Technique& technique, LocalTables& tables) {
    Blocks blocks;
    std::vector<u8>& desc = blocks.mDesc;
    const u32 optionNum = u32(technique.mOptions.size());
    // The option records are reserved zeroed, right after the head. Each holds the name offset,
    // the stride with the value count, and the value list offset.
    desc.resize(44 + 12 * optionNum);
    for (u32 k = 0; k < optionNum; ++k) {
        const W::Option& option = technique.mOptions[k];
        // The stride takes the low 24 bits and the value count the top byte: stride 6 with 3
        // values gives 0x03000006.
        put32(desc, 44 + 12 * k + 4, (option.mStride & 0xFFFFFF) | u32(option.mValues.size()) << 24);
        // The size before the resize is where this option's value list starts. Two options with 2
        // and 3 values put their lists at 68 and 76, and the strings start at 88.
        put32(desc, 44 + 12 * k + 8, u32(desc.size()));
        desc.resize(desc.size() + 4 * option.mValues.size());
    }
    // The strings follow every value list, so the value lists' places are known first.
    for (u32 k = 0; k < optionNum; ++k) {
        const W::Option& option = technique.mOptions[k];
        auto addString = [&](const std::string& text) {
            const u32 at = u32(desc.size());
            desc.insert(desc.end(), text.begin(), text.end());
            desc.push_back(0);
            return at;
        };
        // addString may reallocate desc, but it runs before put32 asks for the data pointer, so
        // the write lands in the current buffer.
        put32(desc, 44 + 12 * k, addString(option.mName));
        u32 valueList = 0;
        std::memcpy(&valueList, desc.data() + 44 + 12 * k + 8, 4);
        for (u32 v = 0; v < option.mValues.size(); ++v)
            put32(desc, valueList + 4 * v, addString(option.mValues[v]));
    }
    // Strings are packed without padding, so the size is rounded up here to align the words that
    // follow: 61 becomes 64, and 64 stays.
    desc.resize((desc.size() + 3) & ~size_t(3));
    const u32 combinations = u32(desc.size());
    for (const u32 word : technique.mCombinations) {
        desc.resize(desc.size() + 4);
        put32(desc, u32(desc.size() - 4), word);
    }
    // Each shader record is a stage head (112 bytes for vertex shaders, else 80) ending in 16 slot words,
    // then its binding words.
    u32 lists[W::StageNum];
    // The lists of all stages are reserved before the first record because records vary in length.
    // An empty stage gets an offset too, but its count in the head is zero.
    for (u32 stage = 0; stage < W::StageNum; ++stage) {
        lists[stage] = u32(desc.size());
        desc.resize(desc.size() + 4 * technique.mShaders[stage].size());
    }
    for (u32 stage = 0; stage < W::StageNum; ++stage) {
        const u32 head = stage == W::StageVertex ? 112 : 80;
        for (u32 i = 0; i < technique.mShaders[stage].size(); ++i) {
            const W::Shader& shader = technique.mShaders[stage][i];
            const u32 record = u32(desc.size());
            put32(desc, lists[stage] + 4 * i, record);
            std::vector<u32> slots, bindings;
            for (const W::ConstantSlot& slot : shader.mSlots)
                slots.push_back(tables.constant(slot));
            // Textures come first in the bindings, then buffers, then the values slot by slot.
            // Parameter 3 at resource slot 2 and sampler slot 1 packs to 0x8803.
            for (const W::Texture& texture : shader.mTextures)
                bindings.push_back(tables.parameter(texture.mParameter) |
                                   (texture.mResourceSlot & 0x1F) << 10 |
                                   (texture.mSamplerSlot & 0x1F) << 15);
            for (const W::Buffer& buffer : shader.mBuffers)
                bindings.push_back(tables.parameter(buffer.mParameter) | (buffer.mRegister & 0x7FF) << 10);
            for (u32 s = 0; s < shader.mSlots.size(); ++s) {
                const W::ConstantSlot& slot = shader.mSlots[s];
                u32 kinds[3] = {};
                // One pass per kind groups a slot's values as scalars, arrays, references and
                // keeps their order within a kind. The three counts in the slot word are then
                // enough to tell the kinds apart.
                for (u32 kind = 0; kind < 3; ++kind) {
                    for (const W::Value& value : slot.mValues) {
                        if (value.mKind != kind)
                            continue;
                        ++kinds[kind];
                        // A parameter index below kParameterMax fits the low 10 bits. An array for
                        // parameter 5 at word offset 8 with 16 words gives 0x02002005.
                        u32 word = tables.parameter(value.mParameter) | (value.mWordOffset & 0x7FF) << 10;
                        if (kind == W::KindArray)
                            word |= (value.mWordCount & 0x7FF) << 21;
                        bindings.push_back(word);
                    }
                }
                // The low byte already holds the constant's index, which kConstantMax keeps within
                // 8 bits. Constant 2 at register 4 with three scalars and one array gives
                // 0x40010302.
                slots[s] |= (kinds[0] & 0xFF) << 8 | (kinds[1] & 0xFF) << 16 | (kinds[2] & 0xF) << 24 |
                            (slot.mRegister & 0xF) << 28;
            }
            desc.resize(desc.size() + head + 4 * bindings.size());
            // The code offset is the code block's size before this shader's bytes are added, so it
            // must be stored ahead of the insert below.
            put32(desc, record + 4, u32(blocks.mCode.size()));
            put32(desc, record + 8, u32(shader.mCode.size()));
            // The last field counts all binding words, textures and buffers included. Two
            // textures, one buffer, one slot and five bindings give 0x14222.
            const u32 counts = u32(shader.mTextures.size() & 0x1F) | u32(shader.mBuffers.size() & 0xF) << 5 |
                               u32(slots.size() & 0x1F) << 9 | u32(bindings.size() & 0x3FF) << 14;
            // The vertex head is 32 bytes longer, which moves the counts word from 12 to 44 and
            // the slot words from 16 to 48.
            put32(desc, record + (stage == W::StageVertex ? 44 : 12), counts);
            for (u32 s = 0; s < slots.size(); ++s)
                put32(desc, record + head - 64 + 4 * s, slots[s]);
            for (u32 b = 0; b < bindings.size(); ++b)
                put32(desc, record + head + 4 * b, bindings[b]);
            blocks.mCode.insert(blocks.mCode.end(), shader.mCode.begin(), shader.mCode.end());
        }
    }
    // The head is filled last, once every section's offset is known.
    put32(desc, 0, u32(technique.mCombinations.size()));
    put32(desc, 4, optionNum);
    put32(desc, 8, technique.mPipelineNum);
    // The counts run pixel, vertex, geometry, while the list offsets at 32 to 40 run vertex,
    // pixel, geometry.
    put32(desc, 12, u32(technique.mShaders[W::StagePixel].size()));
    put32(desc, 16, u32(technique.mShaders[W::StageVertex].size()));
    put32(desc, 20, u32(technique.mShaders[W::StageGeometry].size()));
    put32(desc, 24, 44);
    put32(desc, 28, combinations);
    put32(desc, 32, lists[W::StageVertex]);
    put32(desc, 36, lists[W::StagePixel]);
    put32(desc, 40, lists[W::StageGeometry]);
    return blocks;
}

}  // namespace

// Each stride is the product of the value counts before it. Options with 2, 3 and 2 values get
// strides 1, 2 and 6 and 12 pipelines; without options there is one pipeline. Call it again after
// changing the options, as nothing else updates the strides.
void cShaderPackageWriter::Technique::setOptionStrides() {
    u32 stride = 1;
    for (Option& option : mOptions) {
        option.mStride = stride;
        stride *= u32(option.mValues.size());
    }
    mPipelineNum = stride;
}

// Every technique is laid out first, so that the shared constant and parameter tables are complete before
// the header. False, with nothing written, when a count or a constant name is too large for its field.
bool cShaderPackageWriter::write(ZeStream& stream) const {
    LocalTables tables;
    std::vector<Blocks> blocks;
    for (const Technique& technique : mTechniques)
        blocks.push_back(buildBlocks(technique, tables));
    if (tables.mConstants.size() > kConstantMax || tables.mParameters.size() > kParameterMax ||
        mTechniques.size() > 0xFFFF)
        return false;
    // 55 characters leave room for the terminating zero in the 56-byte name field. The check runs
    // before the writer exists, so a refusal leaves the stream untouched.
    for (const LocalTables::Constant& constant : tables.mConstants) {
        if (constant.mName.size() > 55)
            return false;
    }
    ZeStreamWriter writer(stream);
    writer.writeU32(kMagic);
    writer.writeU16(kVersion);
    writer.writeU16(u16(mTechniques.size()));
    writer.writeU16(u16(tables.mConstants.size()));
    writer.writeU16(u16(tables.mParameters.size()));
    for (const LocalTables::Constant& constant : tables.mConstants) {
        // Zeroing the whole array terminates the name and gives the unused bytes a fixed value.
        char name[56] = {};
        std::memcpy(name, constant.mName.data(), constant.mName.size());
        writer.writeU32(sShader::hashName(constant.mName.c_str()));
        writer.writeU32(constant.mSize);
        writer.write(name, sizeof(name));
    }
    for (const Parameter& parameter : tables.mParameters)
        cShaderPackageBlocks::writeParameter(writer, parameter.mHash, parameter.mType, parameter.mCount);
    for (u32 i = 0; i < mTechniques.size(); ++i)
        cShaderPackageBlocks::writeTechnique(writer, mTechniques[i].mHash, u32(blocks[i].mDesc.size()),
                                             u32(blocks[i].mCode.size()));
    // The directory holds sizes but no offsets, so the blocks must follow in directory order,
    // descriptor before code, for a reader to find them by adding up sizes.
    for (const Blocks& block : blocks) {
        writer.write(block.mDesc.data(), u32(block.mDesc.size()));
        writer.write(block.mCode.data(), u32(block.mCode.size()));
    }
    writer.flush();
    return true;
}
