#include "cShaderPackageReaderDx9.h"

#include "ZeMemory.h"
#include "ZeOffset.h"
#include "ZeStream.h"
#include "ZeStreamReader.h"
#include "cShaderPackageWriterDx9.h"
#include "cTechniqueBlocks.h"

cShaderPackageReaderDx9::~cShaderPackageReaderDx9() { clear(); }

void cShaderPackageReaderDx9::clear() {
    for (u32 i = 0; mppBlocks && i < 2 * mTechniqueNum; ++i)
        zeFree(mppBlocks[i]);
    zeFree(mppBlocks);
    zeFree(mpTechniques);
    zeFree(mpParameters);
    mppBlocks = nullptr;
    mpTechniques = nullptr;
    mpParameters = nullptr;
    mTechniqueNum = 0;
    mParameterNum = 0;
}

bool cShaderPackageReaderDx9::fail(const char* why, u64 offset) {
    clear();
    mpError = why;
    mErrorOffset = u32(offset);
    return false;
}

bool cShaderPackageReaderDx9::read(ZeStream& stream) {
    using W = cShaderPackageWriterDx9;
    clear();
    mpError = nullptr;
    mErrorOffset = 0;
    const u32 size = stream.getSize(), start = stream.tell();
    const u64 total = size > start ? size - start : 0;
    ZeStreamReader reader(stream);
    if (total < W::kHeaderSize)
        return fail("no package header", 0);
    const u32 magic = reader.readU32();
    const u16 version = reader.readU16();
    const u32 techniqueNum = reader.readU16();
    const u32 parameterNum = reader.readU32();
    if (magic != W::kMagic)
        return fail("not a shader package", 0);
    if (version != W::kVersion)
        return fail("not a version 5 package", 4);
    u64 at = W::kHeaderSize;
    if (u64(parameterNum) * sizeof(ParameterRecord) > total - at)
        return fail("its parameter table runs past the file", 8);
    if (u64(techniqueNum) * sizeof(TechniqueRecord) >
        total - at - u64(parameterNum) * sizeof(ParameterRecord))
        return fail("its technique directory runs past the file", 6);

    mpParameters = static_cast<ParameterRecord*>(
        zeAlloc(ZeHeapSlot::Temp, (u64(parameterNum) + 1) * sizeof(ParameterRecord), 16));
    mParameterNum = parameterNum;
    reader.read(mpParameters, parameterNum * u32(sizeof(ParameterRecord)));
    at += u64(parameterNum) * sizeof(ParameterRecord);
    mpTechniques = static_cast<TechniqueRecord*>(
        zeAlloc(ZeHeapSlot::Resource, (techniqueNum + 1) * sizeof(TechniqueRecord), 16));
    reader.read(mpTechniques, techniqueNum * u32(sizeof(TechniqueRecord)));
    at += u64(techniqueNum) * sizeof(TechniqueRecord);
    u64 blockBytes = 0;
    for (u32 i = 0; i < techniqueNum; ++i)
        blockBytes += u64(mpTechniques[i].mDescSize) + mpTechniques[i].mCodeSize;
    if (blockBytes > total - at)
        return fail("its technique blocks run past the file", W::kHeaderSize + u64(parameterNum) * 8);

    mppBlocks = static_cast<u8**>(zeAlloc(ZeHeapSlot::Temp, (2 * u64(techniqueNum) + 1) * sizeof(u8*), 16));
    for (u32 i = 0; i < 2 * techniqueNum; ++i)
        mppBlocks[i] = nullptr;
    mTechniqueNum = techniqueNum;
    for (u32 i = 0; i < techniqueNum; ++i) {
        const TechniqueRecord& record = mpTechniques[i];
        u8* desc =
            static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, record.mDescSize ? record.mDescSize : 1, 16));
        mppBlocks[2 * i] = desc;
        u8* code =
            static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, record.mCodeSize ? record.mCodeSize : 1, 16));
        mppBlocks[2 * i + 1] = code;
        if (reader.read(desc, record.mDescSize) != record.mDescSize ||
            reader.read(code, record.mCodeSize) != record.mCodeSize)
            return fail("a technique runs past the file", at);
        u32 failOffset = 0;
        if (!cTechniqueBlocks::check(ZeByteSpan(desc, record.mDescSize), ZeByteSpan(code, record.mCodeSize),
                                     parameterNum, failOffset))
            return fail("a technique block names something outside the package", at + failOffset);
        at += u64(record.mDescSize) + record.mCodeSize;
    }
    return true;
}

cShaderPackageReaderDx9::TechniqueRecord* cShaderPackageReaderDx9::takeTechniques() {
    TechniqueRecord* records = mpTechniques;
    mpTechniques = nullptr;
    return records;
}

u8* cShaderPackageReaderDx9::takeDesc(u32 index) {
    u8* block = mppBlocks[2 * index];
    mppBlocks[2 * index] = nullptr;
    return block;
}

u8* cShaderPackageReaderDx9::takeCode(u32 index) {
    u8* block = mppBlocks[2 * index + 1];
    mppBlocks[2 * index + 1] = nullptr;
    return block;
}
