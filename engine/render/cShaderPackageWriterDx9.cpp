/*
 * Packs Direct3D 9 techniques into a package whose shaders refer to parameters by index and
 * register. references can turn a shader's constant table into the list that a Shader carries.
 * write then has buildDx9Blocks lay out each technique, with one ParameterTable numbering the
 * parameters across all of them, and emits the header, parameter table, directory and blocks.
 * Values too large for their fields are still packed but clear mFits, which makes write give up
 * before it creates the stream writer.
 */
#include "cShaderPackageWriterDx9.h"

#include "ZeStreamWriter.h"
#include "cShaderConstantTable.h"
#include "cShaderPackageBlocks.h"
#include "sShader.h"

#include <algorithm>
#include <cstring>

namespace {

using W9 = cShaderPackageWriterDx9;

void store32(std::vector<u8>& out, u32 at, u32 value) { std::memcpy(out.data() + at, &value, 4); }

// Returns the offset of the new word, which lets a caller keep the place of a record it is about
// to fill.
u32 append32(std::vector<u8>& out, u32 value) {
    const u32 at = u32(out.size());
    out.resize(out.size() + 4);
    store32(out, at, value);
    return at;
}

/// A zero-terminated string padded to a multiple of four bytes; its offset.
u32 appendString(std::vector<u8>& out, const std::string& text) {
    const u32 at = u32(out.size());
    out.insert(out.end(), text.begin(), text.end());
    // Adding 4 before rounding down leaves at least one zero after the text: from an aligned
    // start, 3 characters take 4 bytes and 4 characters take 8.
    out.resize((out.size() + 4) & ~size_t(3));
    return at;
}

/// The package's parameters, numbered in the order the shaders first use them.
struct ParameterTable {
    // Whole references are stored, but only the hash, type and count reach the package; register
    // and class belong to the single use.
    std::vector<W9::Reference> mEntries;

    // A hash seen before returns its first entry, whose type and count stand even if this
    // reference has others.
    u32 index(const W9::Reference& reference) {
        for (u32 i = 0; i < mEntries.size(); ++i) {
            if (mEntries[i].mHash == reference.mHash)
                return i;
        }
        mEntries.push_back(reference);
        return u32(mEntries.size() - 1);
    }
};

// Float, array and int classes share group 2, so sorting by group leaves their relative order
// alone.
u32 group(u8 refClass) { return refClass == W9::ClassSampler ? 0 : refClass == W9::ClassBool ? 1 : 2; }

struct Dx9Blocks {
    std::vector<u8> mDesc;
    std::vector<u8> mCode;
    // Once false it stays false, because each later check is combined with the earlier result.
    bool mFits = true;
};

// Laid out like the other renderer's descriptor but with two stages, a header of `kBlockHeaderSize`, and
// records of four words and their reference words. `mFits` turns false when a count or stride does not fit
// its field or a code size is not whole words; the bytes are still built.
Dx9Blocks buildDx9Blocks(const W9::Technique& technique, ParameterTable& parameters) {
    Dx9Blocks blocks;
    std::vector<u8>& desc = blocks.mDesc;
    const u32 optionNum = u32(technique.mOptions.size());
    desc.resize(W9::kBlockHeaderSize + 12 * optionNum);
    for (u32 k = 0; k < optionNum; ++k) {
        const W9::Option& option = technique.mOptions[k];
        const u32 entry = W9::kBlockHeaderSize + 12 * k;
        // These limits match the 24-bit stride and 8-bit value count packed into the next word.
        blocks.mFits = blocks.mFits && option.mStride <= 0xFFFFFF && option.mValues.size() <= 0xFF;
        store32(desc, entry + 4, (option.mStride & 0xFFFFFF) | u32(option.mValues.size()) << 24);
        store32(desc, entry + 8, u32(desc.size()));
        desc.resize(desc.size() + 4 * option.mValues.size());
    }
    for (u32 k = 0; k < optionNum; ++k) {
        const W9::Option& option = technique.mOptions[k];
        const u32 entry = W9::kBlockHeaderSize + 12 * k;
        // appendString can move the buffer, but store32 takes its pointer only after the append
        // has finished.
        store32(desc, entry, appendString(desc, option.mName));
        u32 values = 0;
        std::memcpy(&values, desc.data() + entry + 8, 4);
        for (u32 v = 0; v < option.mValues.size(); ++v)
            store32(desc, values + 4 * v, appendString(desc, option.mValues[v]));
    }
    // No alignment step is needed: the header and option records are whole words, and appendString
    // pads each string to a multiple of four.
    const u32 combinations = u32(desc.size());
    for (const u32 word : technique.mCombinations)
        append32(desc, word);
    const std::vector<W9::Shader>* stages[2] = {&technique.mVertexShaders, &technique.mPixelShaders};
    u32 lists[2];
    for (u32 stage = 0; stage < 2; ++stage) {
        lists[stage] = u32(desc.size());
        desc.resize(desc.size() + 4 * stages[stage]->size());
        // Keeping the count below kNoShader ensures that index 0xFFFF is past the end of either
        // stage, so it can mean no shader.
        blocks.mFits = blocks.mFits && stages[stage]->size() < W9::kNoShader;
    }
    for (u32 stage = 0; stage < 2; ++stage) {
        for (u32 i = 0; i < stages[stage]->size(); ++i) {
            const W9::Shader& shader = (*stages[stage])[i];
            // A record's references are samplers first, then booleans, then the rest, each kept in order.
            std::vector<W9::Reference> references = shader.mReferences;
            // The sort must be stable to keep the caller's order within a group. It works on a
            // copy because the technique is const.
            std::stable_sort(references.begin(), references.end(),
                             [](const W9::Reference& a, const W9::Reference& b) {
                                 return group(a.mClass) < group(b.mClass);
                             });
            u32 samplers = 0, bools = 0;
            for (const W9::Reference& reference : references) {
                samplers += reference.mClass == W9::ClassSampler ? 1 : 0;
                bools += reference.mClass == W9::ClassBool ? 1 : 0;
            }
            // The limits are the largest values of the 4-bit and 7-bit count fields below.
            blocks.mFits = blocks.mFits && samplers <= W9::kSamplerRefMax && bools <= W9::kBoolRefMax &&
                           references.size() <= W9::kRefMax && shader.mCode.size() % 4 == 0;
            // A record starts with a zero word, then come code offset, code size, counts and the
            // references. Its place in the stage list was reserved earlier and is filled here.
            const u32 record = append32(desc, 0);
            store32(desc, lists[stage] + 4 * i, record);
            append32(desc, u32(blocks.mCode.size()));
            append32(desc, u32(shader.mCode.size()));
            // The top field counts all references, samplers and booleans included. Two samplers,
            // one boolean and seven references in total give 0x0E000012, which leaves four of the
            // other classes.
            append32(desc, (samplers & 0xF) | (bools & 0xF) << 4 | u32(references.size() & 0x7F) << 25);
            for (const W9::Reference& reference : references) {
                const bool array =
                    reference.mClass == W9::ClassFloatArray || reference.mClass == W9::ClassCountedArray;
                // Other classes store zero in the top byte, whatever mRegisterNum holds.
                const u32 extra = array ? reference.mRegisterNum : 0;
                // Parameter 4 at register 10 reading three registers gives 0x030A0004. The index
                // is masked to 16 bits here; write refuses the package later if the table has
                // outgrown them.
                append32(desc, (parameters.index(reference) & 0xFFFF) | u32(reference.mRegister) << 16 |
                                   extra << 24);
            }
            blocks.mCode.insert(blocks.mCode.end(), shader.mCode.begin(), shader.mCode.end());
        }
    }
    store32(desc, 0, u32(technique.mCombinations.size()));
    store32(desc, 4, optionNum);
    store32(desc, 8, technique.mPipelineNum);
    // The pixel count comes before the vertex count, but the list offsets at 28 and 32 are vertex
    // first.
    store32(desc, 12, u32(technique.mPixelShaders.size()));
    store32(desc, 16, u32(technique.mVertexShaders.size()));
    store32(desc, 20, W9::kBlockHeaderSize);
    store32(desc, 24, combinations);
    store32(desc, 28, lists[0]);
    store32(desc, 32, lists[1]);
    return blocks;
}

}  // namespace

// Options with 3, 2 and 4 values get strides 1, 3 and 6 and a pipeline count of 24. An option
// without values makes the count zero. Run this once the options are final, since write uses the
// stored numbers.
void cShaderPackageWriterDx9::Technique::setOptionStrides() {
    u32 stride = 1;
    for (Option& option : mOptions) {
        option.mStride = stride;
        stride *= u32(option.mValues.size());
    }
    mPipelineNum = stride;
}

// Each constant gets a type and count guessed from its register set, which lookup may replace. The
// class comes from the register set, and the looked-up type matters only for float4 constants
// spanning several registers.
std::vector<cShaderPackageWriterDx9::Reference>
cShaderPackageWriterDx9::references(const cShaderConstantTable& table, const Lookup& lookup) {
    using C = cShaderConstantTable;
    std::vector<Reference> result;
    for (const C::Constant& constant : table.getConstants()) {
        Reference reference;
        reference.mHash = sShader::hashName(constant.mpName);
        reference.mRegister = u8(constant.mRegister);
        // Without a record of the shader system the registers suggest the type.
        u8 type = constant.mSet == C::SetSampler ? u8(sShader::TypeSampler)
                  : constant.mSet == C::SetBool  ? u8(sShader::TypeBool)
                  : constant.mSet == C::SetInt4  ? u8(sShader::TypeInt)
                                                 : u8(sShader::TypeFloat4);
        u8 count = constant.mSet == C::SetFloat4 ? u8(constant.mCount) : 1;
        // The result can be ignored: for an unknown name lookup leaves both variables alone, so
        // the guesses stand.
        lookup(constant.mpName, type, count);
        reference.mType = type;
        reference.mCount = count;
        reference.mClass = constant.mSet == C::SetSampler ? ClassSampler
                           : constant.mSet == C::SetBool  ? ClassBool
                           : constant.mSet == C::SetInt4  ? ClassInt
                                                          : ClassFloat;
        // A constant covering four float4 registers becomes an array class with mRegisterNum 4,
        // while a single register stays ClassFloat with mRegisterNum 0. mCount may differ from
        // mRegisterNum, as lookup can replace it.
        if (constant.mSet == C::SetFloat4 && constant.mCount > 1) {
            reference.mClass = type == sShader::TypeFloat4Ref ? ClassCountedArray : ClassFloatArray;
            reference.mRegisterNum = u8(constant.mCount);
        }
        result.push_back(reference);
    }
    // Sorting by enum value also puts samplers before booleans before the rest, so the grouping in
    // buildDx9Blocks leaves this order unchanged.
    std::stable_sort(result.begin(), result.end(),
                     [](const Reference& a, const Reference& b) { return a.mClass < b.mClass; });
    return result;
}

bool cShaderPackageWriterDx9::write(ZeStream& stream) const {
    ParameterTable parameters;
    std::vector<Dx9Blocks> blocks;
    for (const Technique& technique : mTechniques) {
        blocks.push_back(buildDx9Blocks(technique, parameters));
        if (!blocks.back().mFits)
            return false;
    }
    // Parameter indices have 16 bits in a reference word, so the table is held to that limit
    // although its header count is 32 bits wide.
    if (mTechniques.size() > 0xFFFF || parameters.mEntries.size() > 0xFFFF)
        return false;
    ZeStreamWriter writer(stream);
    // The fields up to the parameter count make up the 12 bytes of kHeaderSize.
    writer.writeU32(kMagic);
    writer.writeU16(kVersion);
    writer.writeU16(u16(mTechniques.size()));
    writer.writeU32(u32(parameters.mEntries.size()));
    for (const Reference& parameter : parameters.mEntries)
        cShaderPackageBlocks::writeParameter(writer, parameter.mHash, parameter.mType, parameter.mCount);
    // The directory relies on blocks[i] belonging to mTechniques[i], which holds because the first
    // loop pushes one entry per technique or returns.
    for (u32 i = 0; i < mTechniques.size(); ++i)
        cShaderPackageBlocks::writeTechnique(writer, mTechniques[i].mHash, u32(blocks[i].mDesc.size()),
                                             u32(blocks[i].mCode.size()));
    // A technique without shaders has an empty code block.
    for (const Dx9Blocks& block : blocks) {
        writer.write(block.mDesc.data(), u32(block.mDesc.size()));
        if (!block.mCode.empty())
            writer.write(block.mCode.data(), u32(block.mCode.size()));
    }
    writer.flush();
    return true;
}
