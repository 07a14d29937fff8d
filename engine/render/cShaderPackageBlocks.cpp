/*
 * Loads a shader package's tables and blocks, and holds them until the caller takes them. A load
 * runs begin, then readTables; after it succeeds, the take methods hand over single allocations,
 * and clear, also run by the destructor, frees whatever is left. The take methods index the block
 * array unchecked, so they need a successful readTables first. The two write helpers emit the
 * matching records for a package being saved.
 */
#include "cShaderPackageBlocks.h"

#include "ZeMemory.h"
#include "ZeStreamReader.h"
#include "ZeStreamWriter.h"

cShaderPackageBlocks::~cShaderPackageBlocks() { clear(); }

// Blocks go first, as finding them needs both the pointer array and the technique count. The array
// is null if loading failed before it was allocated.
void cShaderPackageBlocks::clear() {
    for (u32 i = 0; mppBlocks && i < 2 * mTechniqueNum; ++i)
        zeFree(mppBlocks[i]);
    zeFreeAndClear(mppBlocks);
    zeFreeAndClear(mpTechniques);
    zeFreeAndClear(mpParameters);
    mTechniqueNum = 0;
    mParameterNum = 0;
}

// clear leaves the error fields alone, so a new load resets them here.
void cShaderPackageBlocks::begin() {
    clear();
    mpError = nullptr;
    mErrorOffset = 0;
}

bool cShaderPackageBlocks::fail(const char* why, u64 offset) {
    clear();
    mpError = why;
    mErrorOffset = u32(offset);
    return false;
}

// Reads, from offset `at` of a package of `total` bytes, the parameter table, the technique directory and
// each technique's descriptor and code blocks, checking every size against the file before reading. On
// failure the blocks are freed; the error offset is the table's count field, the directory, or the
// technique that ran short.
bool cShaderPackageBlocks::readTables(ZeStreamReader& reader, u64 at, u64 total, u32 parameterNum,
                                      u32 parameterCountAt, u32 techniqueNum, u32 techniqueCountAt) {
    // The products are 64-bit so that a large count cannot wrap. `at` must not exceed `total`, or
    // the unsigned subtraction would.
    if (u64(parameterNum) * sizeof(ParameterRecord) > total - at)
        return fail("its parameter table runs past the file", parameterCountAt);
    if (u64(techniqueNum) * sizeof(TechniqueRecord) >
        total - at - u64(parameterNum) * sizeof(ParameterRecord))
        return fail("its technique directory runs past the file", techniqueCountAt);

    // The extra record keeps the allocation non-empty when the count is 0.
    mpParameters = static_cast<ParameterRecord*>(
        zeAlloc(ZeHeapSlot::Temp, (u64(parameterNum) + 1) * sizeof(ParameterRecord), 16));
    mParameterNum = parameterNum;
    reader.read(mpParameters, parameterNum * u32(sizeof(ParameterRecord)));
    at += u64(parameterNum) * sizeof(ParameterRecord);
    const u64 directory = at;
    // The directory and the blocks, which can be taken, come from the Resource heap; the parameter
    // table and pointer array come from Temp.
    mpTechniques = static_cast<TechniqueRecord*>(
        zeAlloc(ZeHeapSlot::Resource, (u64(techniqueNum) + 1) * sizeof(TechniqueRecord), 16));
    reader.read(mpTechniques, techniqueNum * u32(sizeof(TechniqueRecord)));
    at += u64(techniqueNum) * sizeof(TechniqueRecord);
    u64 blockBytes = 0;
    // Adds up all sizes first, so an oversized package fails before any block is allocated.
    for (u32 i = 0; i < techniqueNum; ++i)
        blockBytes += u64(mpTechniques[i].mDescSize) + mpTechniques[i].mCodeSize;
    if (blockBytes > total - at)
        return fail("its technique blocks run past the file", directory);

    mBlocksAt = at;
    mppBlocks = static_cast<u8**>(zeAlloc(ZeHeapSlot::Temp, (2 * u64(techniqueNum) + 1) * sizeof(u8*), 16));
    // Every slot is null before the count is set, so a failure midway lets clear free only what
    // was allocated.
    for (u32 i = 0; i < 2 * techniqueNum; ++i)
        mppBlocks[i] = nullptr;
    mTechniqueNum = techniqueNum;
    for (u32 i = 0; i < techniqueNum; ++i) {
        const TechniqueRecord& record = mpTechniques[i];
        u8* desc =
            static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, record.mDescSize ? record.mDescSize : 1, 16));
        // Technique i keeps its descriptor in slot 2i and its code in 2i + 1, so technique 3 has 6
        // and 7. Each is stored before reading so that fail can free it.
        mppBlocks[2 * i] = desc;
        u8* code =
            static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, record.mCodeSize ? record.mCodeSize : 1, 16));
        mppBlocks[2 * i + 1] = code;
        if (reader.read(desc, record.mDescSize) != record.mDescSize ||
            reader.read(code, record.mCodeSize) != record.mCodeSize)
            return fail("a technique runs past the file", at);
        // Advances only after both reads, so a failure reports the start of the technique that ran
        // short.
        at += u64(record.mDescSize) + record.mCodeSize;
    }
    return true;
}

// The caller now owns the directory. The technique count stays, so clear still finds the blocks
// not yet taken.
cShaderPackageBlocks::TechniqueRecord* cShaderPackageBlocks::takeTechniques() {
    TechniqueRecord* records = mpTechniques;
    mpTechniques = nullptr;
    return records;
}

// Emptying the slot passes ownership on and stops clear from freeing the block; a second take
// returns null.
u8* cShaderPackageBlocks::takeDesc(u32 index) {
    u8* block = mppBlocks[2 * index];
    mppBlocks[2 * index] = nullptr;
    return block;
}

u8* cShaderPackageBlocks::takeCode(u32 index) {
    u8* block = mppBlocks[2 * index + 1];
    mppBlocks[2 * index + 1] = nullptr;
    return block;
}

// Writes 8 bytes, the last two of them zero.
void cShaderPackageBlocks::writeParameter(ZeStreamWriter& writer, u32 hash, u8 type, u8 count) {
    writer.writeU32(hash);
    writer.writeU8(type);
    writer.writeU8(count);
    writer.writeU16(0);
}

// Writes 16 bytes, ending in a zero word.
void cShaderPackageBlocks::writeTechnique(ZeStreamWriter& writer, u32 hash, u32 descSize, u32 codeSize) {
    writer.writeU32(hash);
    writer.writeU32(descSize);
    writer.writeU32(codeSize);
    writer.writeU32(0);
}
