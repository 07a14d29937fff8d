/*
 * Reads a SPAC file into one block and uses its records in place. Loading checks the layout step
 * by step, then builds the pointers the file cannot hold: a descriptor per source, the first split
 * of a program and the descriptor of a split. Lookups go through these side tables, and writeSpac
 * turns them back into file indices. The derived XML package fills the same tables through
 * allocateTables and clears them through freeTables, so both kinds share one set of ownership
 * rules.
 */
#include "rSoundPackage.h"

#include "FwseFormat.h"
#include "SoundFile.h"
#include "ZeProperty.h"
#include "ZeStream.h"
#include "ZeStreamWriter.h"

#include <cstddef>
#include <cstring>
#include <new>

ZE_CLASS_DEFINE(rSoundPackage, cResource, Resource)

namespace {

template <class T>
T* allocArray(u32 count) {
    return count ? static_cast<T*>(zeAlloc(ZeHeapSlot::Resource, count * u32(sizeof(T)), 16)) : nullptr;
}

}  // namespace

rSoundPackage::rSoundPackage() { mAttr = kSoundAttrNativeTable; }

rSoundPackage::~rSoundPackage() { unload(); }

void rSoundPackage::unload() { freeTables(); }

// The program and split tables lie in a loaded image, or have blocks of their own when built from a
// definition; either way everything is freed and every count is 0.
void rSoundPackage::freeTables() {
    // In a loaded package both tables point inside mpImage and go with it; freeing them separately
    // would pass addresses that no allocation returned.
    if (!mpImage) {
        zeFree(const_cast<Program*>(mpProgram));
        zeFree(const_cast<Split*>(mpSplit));
    }
    zeFree(mpImage);
    zeFree(mpSampleData);
    zeFree(mpHeaderBlock);
    for (u32 i = 0; i < mSourceNum; ++i)
        mpSource[i].~SampleDescriptor();
    zeFree(mpSource);
    zeFree(mppFirstSplit);
    zeFree(mppSplitDescriptor);
    mpImage = mpSampleData = mpHeaderBlock = nullptr;
    mpProgram = nullptr;
    mpSplit = nullptr;
    mpSource = nullptr;
    mppFirstSplit = nullptr;
    mppSplitDescriptor = nullptr;
    mProgramNum = mSplitNum = mSourceNum = 0;
}

bool rSoundPackage::allocateTables(u32 sourceNum, u32 programNum, u32 splitNum) {
    mpSource = allocArray<SampleDescriptor>(sourceNum);
    mppFirstSplit = allocArray<const Split*>(programNum);
    mppSplitDescriptor = allocArray<const SampleDescriptor*>(splitNum);
    // At this point the descriptors are still raw memory, and mSourceNum is set after their
    // constructors have run because freeTables destroys that many. Side tables that were obtained
    // stay in their members for the caller's freeTables.
    if ((sourceNum && !mpSource) || (programNum && !mppFirstSplit) || (splitNum && !mppSplitDescriptor)) {
        zeFreeAndClear(mpSource);
        return false;
    }
    for (u32 i = 0; i < sourceNum; ++i)
        new (&mpSource[i]) SampleDescriptor();
    mSourceNum = sourceNum;
    return true;
}

bool rSoundPackage::fail(const char* what, u32 offset) {
    freeTables();
    return soundFileError(*this, what, offset);
}

bool rSoundPackage::load(ZeStream& stream) {
    freeTables();
    const u32 size = stream.getSize();
    if (size < sizeof(Header))
        return fail("shorter than the header", size);
    // Set before mpProgram and mpSplit, so that a failure further down frees the image and not
    // pointers into it.
    mpImage = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, size, 16));
    if (!mpImage)
        return fail("no memory for the file", 0);
    const u32 got = stream.read(mpImage, size);
    if (got != size)
        return fail("stream ends early", got);
    const ZeByteSpan image(mpImage, size);
    Header header;
    image.read(0, header);
    if (header.mMagic != kMagic || header.mVersion != kVersion)
        return fail("not a version 3 SPAC file", 0);
    const u32 programAt = header.mProgramTable.raw();
    const u32 splitAt = header.mSplitTable.raw();
    const u32 dataAt = header.mSampleData.raw();
    // A source takes at least 4 bytes, the size of the word for an empty one. This limits the
    // count before memory is taken for it: a 132-byte file can name at most 25.
    if (header.mSourceNum > (size - sizeof(Header)) / 4)
        return fail("source count past the file", offsetof(Header, mSourceNum));
    if (programAt > size)
        return fail("program table past the file", offsetof(Header, mProgramTable));
    // The tables must follow each other without gaps. With programs at 100, three of 20 bytes put
    // the splits at 160, and two splits of 44 bytes put the sample data at 248. The 64-bit sums
    // keep a huge count from wrapping to a matching offset.
    if (u64(splitAt) != programAt + u64(header.mProgramNum) * sizeof(Program))
        return fail("split table offset disagrees with the program count", offsetof(Header, mSplitTable));
    if (u64(dataAt) != splitAt + u64(header.mSplitNum) * sizeof(Split) || dataAt > size)
        return fail("sample data offset disagrees with the split count", offsetof(Header, mSampleData));
    // Empty tables are not looked at, so their alignment does not matter.
    mpProgram = header.mProgramTable.get(image, header.mProgramNum);
    if (header.mProgramNum && !mpProgram)
        return fail("program table outside the file or misaligned", offsetof(Header, mProgramTable));
    mpSplit = header.mSplitTable.get(image, header.mSplitNum);
    if (header.mSplitNum && !mpSplit)
        return fail("split table outside the file or misaligned", offsetof(Header, mSplitTable));
    // Checked here because the index is used further down, without another test, to take an
    // address in mpSource.
    for (u32 i = 0; i < header.mSplitNum; ++i) {
        if (mpSplit[i].mSource != kNoSource && mpSplit[i].mSource >= header.mSourceNum)
            return fail("split source index past the source count",
                        splitAt + i * u32(sizeof(Split)) + offsetof(Split, mSource));
    }
    if (!allocateTables(header.mSourceNum, header.mProgramNum, header.mSplitNum))
        return fail("no memory for the tables", 0);

    // The source headers run from the end of the header to the program table; their data, in the same
    // order, from the sample data offset on.
    u32 at = sizeof(Header);
    u32 dataCursor = dataAt;
    for (u32 s = 0; s < mSourceNum; ++s) {
        u32 word = 0;
        if (!image.read(at, word) || at + 4 > programAt)
            return fail("source header past the program table", at);
        if (word == kNoSource) {
            at += 4;
            continue;
        }
        FwseHeader fwse;
        if (!image.read(at, fwse) || u64(at) + fwse.mHeaderSize > programAt)
            return fail("source header past the program table", at + offsetof(FwseHeader, mHeaderSize));
        if (const FwseProblem problem = fwseCheckHeader(mpImage + at, fwse.mHeaderSize); problem.mpError)
            return fail(problem.mpError, at + problem.mOffset);
        const u32 dataSize = fwse.mFileSize - fwse.mHeaderSize;
        // The cursor starts at or below the file size and moves by amounts that passed this test,
        // so the subtraction cannot wrap.
        if (dataSize > size - dataCursor)
            return fail("source data past the file", at + offsetof(FwseHeader, mFileSize));
        // The descriptor points into the image and is valid as long as mpImage is. A source
        // without data keeps an empty descriptor.
        if (dataSize != 0)
            mpSource[s].set(mpImage + at, fwse.mHeaderSize, mpImage + dataCursor, dataSize);
        at += fwse.mHeaderSize;
        dataCursor += dataSize;
    }
    if (at != programAt)
        return fail("program table offset disagrees with the source headers",
                    offsetof(Header, mProgramTable));

    mProgramNum = header.mProgramNum;
    mSplitNum = header.mSplitNum;
    // A program's splits start at the first record with its id and run on by position. Among 10
    // splits, a first match at index 7 allows a count of 3, while 4 would reach 11 and fails. A
    // program that no split names keeps a null first split, and its count is not tested.
    for (u32 p = 0; p < mProgramNum; ++p) {
        mppFirstSplit[p] = nullptr;
        for (u32 i = 0; i < mSplitNum && !mppFirstSplit[p]; ++i) {
            if (mpSplit[i].mProgramID == mpProgram[p].mProgramID) {
                if (u64(i) + mpProgram[p].mSplitNum > mSplitNum)
                    return fail("program's splits past the split table",
                                programAt + p * u32(sizeof(Program)) + offsetof(Program, mSplitNum));
                mppFirstSplit[p] = &mpSplit[i];
            }
        }
    }
    for (u32 i = 0; i < mSplitNum; ++i)
        mppSplitDescriptor[i] = mpSplit[i].mSource == kNoSource ? nullptr : &mpSource[mpSplit[i].mSource];
    return true;
}

const rSoundPackage::Split* rSoundPackage::findSplit(u32 programID, u32 splitID,
                                                     const Program** program) const {
    // Program ids may repeat: the records of a program listed twice in a document are all zero, so they
    // share id 0 with each other and with a program 0, and a file keeps them as written.
    for (u32 p = 0; p < mProgramNum; ++p) {
        if (mpProgram[p].mProgramID != programID)
            continue;
        // A null first split ends the search of this record at once, whatever its count says; a
        // miss goes on to the next record with the same id.
        const Split* first = mppFirstSplit[p];
        for (u32 i = 0; first && i < mpProgram[p].mSplitNum; ++i) {
            if (first[i].mSplitID != splitID)
                continue;
            if (program)
                *program = &mpProgram[p];
            return &first[i];
        }
    }
    return nullptr;
}

const SampleDescriptor* rSoundPackage::getDescriptor(const Split* split) const {
    // The index is the distance from mpSplit, so a copy of a split, or one from another package,
    // gives null instead of a wrong slot.
    if (!split || split < mpSplit || split >= mpSplit + mSplitNum)
        return nullptr;
    return mppSplitDescriptor[split - mpSplit];
}

bool rSoundPackage::save(ZeStream& stream) { return writeSpac(stream); }

bool rSoundPackage::writeSpac(ZeStream& stream) const {
    if (!stream.isWritable())
        return false;
    // The file's sources: the distinct descriptors of the split table, in split order.
    const SampleDescriptor** sources = allocArray<const SampleDescriptor*>(mSplitNum);
    u32* sourceOfSplit = allocArray<u32>(mSplitNum);
    if (mSplitNum && (!sources || !sourceOfSplit)) {
        zeFree(sources);
        zeFree(sourceOfSplit);
        return false;
    }
    u32 sourceNum = 0;
    u32 headerBytes = 0;
    for (u32 i = 0; i < mSplitNum; ++i) {
        // Sources are told apart by descriptor address and numbered as they are met, so one that
        // no split uses is left out of the file and the numbers can differ from those loaded.
        const SampleDescriptor* descriptor = mppSplitDescriptor[i];
        sourceOfSplit[i] = kNoSource;
        if (!descriptor)
            continue;
        u32 s = 0;
        while (s < sourceNum && sources[s] != descriptor)
            ++s;
        if (s == sourceNum) {
            sources[sourceNum++] = descriptor;
            // An empty descriptor is written as a single word. One 80-byte header and one empty
            // source sum to 84, which puts the program table at 116.
            headerBytes += descriptor->mpHeader ? descriptor->mHeaderSize : 4;
        }
        sourceOfSplit[i] = s;
    }
    const u32 programAt = u32(sizeof(Header)) + headerBytes;
    const u32 splitAt = programAt + mProgramNum * u32(sizeof(Program));
    const u32 dataAt = splitAt + mSplitNum * u32(sizeof(Split));
    {
        ZeStreamWriter writer(stream, kWriteBufferSize, kWriteBufferSize);
        for (u32 word : {kMagic, kVersion, sourceNum, mProgramNum, mSplitNum, programAt, splitAt, dataAt})
            writer.writeU32(word);
        for (u32 s = 0; s < sourceNum; ++s) {
            if (sources[s]->mpHeader)
                writer.write(sources[s]->mpHeader, sources[s]->mHeaderSize);
            else
                writer.writeU32(kNoSource);
        }
        for (u32 p = 0; p < mProgramNum; ++p)
            writer.write(&mpProgram[p], sizeof(Program));
        for (u32 i = 0; i < mSplitNum; ++i) {
            // A copy is changed because the stored index belongs to the current tables, while the
            // file needs the numbering made above.
            Split split = mpSplit[i];
            split.mSource = sourceOfSplit[i];
            writer.write(&split, sizeof(Split));
        }
        // Same order as the headers, since load pairs headers and data by walking both in step.
        for (u32 s = 0; s < sourceNum; ++s) {
            if (sources[s]->mpData)
                writer.write(sources[s]->mpData, sources[s]->mDataSize);
        }
    }
    zeFree(sources);
    zeFree(sourceOfSplit);
    return true;
}
