/*
 * Turns an "STRQ" file into a table of stream requests, answers lookups in it and writes it back.
 * load keeps the whole file as one block and uses the records where they lie, so they live exactly
 * as long as the block. It checks the image first and fetches the sources afterwards, so a bad
 * file costs no resource loads. Records refer to sources by index, which makes the order of the
 * stream sources part of the data. clear is the common way out for load, fail and the destructor.
 */
#include "rSoundStreamRequest.h"

#include "SoundFile.h"
#include "ZeStream.h"
#include "ZeStreamWriter.h"
#include "rSoundRandom.h"
#include "rSoundSourceOggVorbis.h"
#include "sResource.h"

#include <cstddef>
#include <cstring>
#include <new>

ZE_CLASS_DEFINE(rSoundStreamRequest, cResource, Resource)

static_assert(offsetof(rSoundStreamRequest::Record, mGlobal) == 20 &&
              offsetof(rSoundStreamRequest::Record, mLimit) == 32 &&
              offsetof(rSoundStreamRequest::Record, mVol) == 38 &&
              offsetof(rSoundStreamRequest::Record, mPitchShift) == 44 &&
              offsetof(rSoundStreamRequest::Record, mCenterVolume) == 68 &&
              offsetof(rSoundStreamRequest::Record, mEqNo) == 88 &&
              offsetof(rSoundStreamRequest::Record, mTime) == 100 &&
              offsetof(rSoundStreamRequest::Record, mRandomVolumeMax) == 136 &&
              offsetof(rSoundStreamRequest::Record, mSourceIndex) == 144 &&
              offsetof(rSoundStreamRequest::Record, mRunSpeakerSet) == 156);

namespace {

/// The header words by position.
enum : u32 {
    // Word n lies at byte 4n, which is how the error offsets are made: kStreamWordSourceAt, 8, is
    // byte 32. Words 0 and 1 are the magic and the version, and the table offsets fill words 11 to
    // 14, the last of the 60 bytes.
    kStreamWordSourceNum = 2,
    kStreamWordRecordNum = 3,
    kStreamWordTableNum = 4,  // four counts, A to D
    kStreamWordSourceAt = 8,
    kStreamWordRecordAt = 9,
    kStreamWordRandomPath = 10,
    kStreamWordTableAt = 11,  // four offsets, A to D
};

}  // namespace

rSoundStreamRequest::rSoundStreamRequest() { mAttr = kSoundAttrNativeTable; }

rSoundStreamRequest::~rSoundStreamRequest() { clear(); }

u32 rSoundStreamRequest::sourceLoadFlags(u32 readType, u32 diskLocation) {
    if (readType != 1)
        return sResource::RequestLoad;
    // The location counts for read type 1 alone: location 2 gives 0x105, 3 gives 0x109 and others
    // 0x101.
    const u32 location = diskLocation == 2 ? 5 : (diskLocation == 3 ? 9 : 1);
    return 0x100 | location;
}

bool rSoundStreamRequest::makeSources(u32 count) {
    mpSource =
        count
            ? static_cast<StreamSource*>(zeAlloc(ZeHeapSlot::Resource, count * u32(sizeof(StreamSource)), 16))
            : nullptr;
    if (count && !mpSource)
        return false;
    // zeAlloc returns raw memory, so each object is constructed in place and clear has to call the
    // destructors by hand. mSourceNum is set only afterwards, so clear never destroys an object
    // that was not constructed.
    for (u32 i = 0; i < count; ++i)
        new (&mpSource[i]) StreamSource();
    mSourceNum = count;
    return true;
}

// Destroys the stream sources, drops the random table and frees the tables. Records read from a file lie in
// its block; built ones have their own.
void rSoundStreamRequest::clear() {
    for (u32 i = 0; i < mSourceNum; ++i)
        mpSource[i].~StreamSource();
    zeFree(mpSource);
    mSourceList.setLength(0);
    mSourceList.setCapacity(0);
    if (mpRandom)
        mpRandom->release();
    // This test must come before mpBlock is set to null: records inside the block go with it, and
    // freeing them separately would pass zeFree a pointer into the middle of an allocation.
    if (!mpBlock)
        zeFree(mpRecord);
    zeFree(mpBlock);
    mSpeakerTables.clear();
    mpBlock = nullptr;
    mpRecord = nullptr;
    mpSource = nullptr;
    mpRandom = nullptr;
    // The path is text inside the block, so it is forgotten and not freed.
    mpRandomPath = nullptr;
    mRecordNum = mSourceNum = 0;
}

// The table is emptied before the error is reported, so `what` must not point into the block.
bool rSoundStreamRequest::fail(const char* what, u32 offset) {
    clear();
    return soundFileError(*this, what, offset);
}

bool rSoundStreamRequest::load(ZeStream& stream) {
    clear();
    u32 size = 0, errorAt = 0;
    u32 word[kHeaderSize / 4] = {};
    if (const char* error = soundReadHeaderWords(stream, mpBlock, size, word, kMagic, kVersion,
                                                 "not a version 16 STRQ file", errorAt))
        return fail(error, errorAt);
    const ZeByteSpan image(mpBlock, size);
    const u32 sourceNum = word[kStreamWordSourceNum];
    const u32 recordNum = word[kStreamWordRecordNum];
    const SourceRecord* sources = Off32<SourceRecord>(word[kStreamWordSourceAt]).get(image, sourceNum);
    if (!sources)
        return fail("source records outside the file or misaligned", 4 * kStreamWordSourceAt);
    // The records are used in place, and mRecordNum stays 0 until all checks are done.
    mpRecord = const_cast<Record*>(Off32<Record>(word[kStreamWordRecordAt]).get(image, recordNum));
    if (!mpRecord)
        return fail("request records outside the file or misaligned", 4 * kStreamWordRecordAt);
    u32 bad = 0;
    if (!mSpeakerTables.borrowImage(image, &word[kStreamWordTableNum], &word[kStreamWordTableAt],
                                    4 * kStreamWordTableAt, bad))
        return fail("speaker table outside the file or an index past its table", bad);
    for (u32 s = 0; s < sourceNum; ++s) {
        if (!soundImageText(image, sources[s].mPath))
            return fail("source path outside the file",
                        word[kStreamWordSourceAt] + s * u32(sizeof(SourceRecord)));
    }
    for (u32 i = 0; i < recordNum; ++i) {
        const Record& record = mpRecord[i];
        const u32 at = word[kStreamWordRecordAt] + i * u32(sizeof(Record));
        // Only -1 means none. Any other negative index turns into a huge unsigned number, -2 into
        // 4,294,967,294, and fails the range check, so later code need only test for a negative
        // value.
        if (record.mSourceIndex != -1 && u32(record.mSourceIndex) >= sourceNum)
            return fail("source index past the sources", at + offsetof(Record, mSourceIndex));
        if (record.mSpeakerSetIndex != -1 && u32(record.mSpeakerSetIndex) >= mSpeakerTables.getSetNum())
            return fail("speaker set index past table A", at + offsetof(Record, mSpeakerSetIndex));
    }
    // An offset with the top bit set means there is no random table; save writes kNone for that
    // case.
    if (s32(word[kStreamWordRandomPath]) >= 0 &&
        !(mpRandomPath = soundImageText(image, word[kStreamWordRandomPath])))
        return fail("random table path outside the file", 4 * kStreamWordRandomPath);
    if (!makeSources(sourceNum))
        return fail("out of memory", 0);
    mRecordNum = recordNum;

    // Every check passed: fetch each source with the flags of the first request that uses it.
    sResource* manager = sResource::spInstance;
    // Without a resource manager the table still loads, with empty stream sources. If records 0
    // and 3 share a source, record 0 decides its read type and disk location; a source no record
    // uses gets 0 for both.
    for (u32 s = 0; manager && s < sourceNum; ++s) {
        const Record* first = nullptr;
        for (u32 i = 0; i < recordNum && !first; ++i) {
            if (mpRecord[i].mSourceIndex == s32(s))
                first = &mpRecord[i];
        }
        const u32 readType = first ? first->mReadType : 0;
        const char* path = soundImageText(image, sources[s].mPath);
        auto* source = zeCast<rSoundSource>(
            manager->getResource(&rSoundSourceMusic::sClassRecord, path,
                                 sourceLoadFlags(readType, first ? first->mDiskLocation : 0)));
        // A source that can't be fetched doesn't fail the load. Its stream source stays empty, at
        // the same index, so the other records still find theirs.
        if (!source)
            continue;
        mpSource[s].setSource(source, readType);
        mpSource[s].setInfo(&sources[s]);
        // setSource has taken its own reference, so the one from getResource is given back.
        source->release();
    }
    // This reference is kept, and clear releases it.
    if (mpRandomPath && manager)
        mpRandom = static_cast<rSoundRandom*>(
            manager->getResource(&rSoundRandom::sClassRecord, mpRandomPath, sResource::RequestLoad));
    return true;
}

// The numbers need not be sorted, so the search runs from the front: among 5, 7, 7 a search for 7
// gives index 1.
const rSoundStreamRequest::Record* rSoundStreamRequest::findRequest(u32 number) const {
    for (u32 i = 0; i < mRecordNum; ++i) {
        if (mpRecord[i].mReqNo == number)
            return &mpRecord[i];
    }
    return nullptr;
}

rSoundStreamRequest::StreamSource* rSoundStreamRequest::getStreamSource(const Record& record) const {
    // The address tells which record it is, so callers must pass a reference from getRecord or
    // findRequest and not a copy of the record.
    const ptrdiff_t index = &record - mpRecord;
    if (index < 0 || index >= ptrdiff_t(mRecordNum) || record.mSourceIndex < 0)
        return nullptr;
    return &mpSource[record.mSourceIndex];
}

u32 rSoundStreamRequest::getSpeakerSet(const Record& record) const {
    return record.mSpeakerSetIndex < 0 ? SoundSpeakerTables::kNone : u32(record.mSpeakerSetIndex);
}

bool rSoundStreamRequest::save(ZeStream& stream) {
    if (mRecordNum == 0)
        return true;
    // The last argument is at least mSourceNum + 8, so 5,000 sources give 5,008. Each source adds
    // one path reference to those of the records, the random path and the tables.
    ZeStreamWriter writer(stream, kWriteBufferSize,
                          mSourceNum + 8 > kWriteBufferSize ? mSourceNum + 8 : kWriteBufferSize);
    const SoundSpeakerTables& t = mSpeakerTables;
    // A loaded table writes back the path from its file, even if that random table could not be
    // fetched; a converted one asks the resource.
    const char* randomPath = mpBlock ? mpRandomPath : (mpRandom ? mpRandom->getPath() : nullptr);
    // These nine words end with the offset of the source records, which is kHeaderSize because
    // they directly follow the header. The references after them complete the 15 words.
    for (u32 value : {kMagic, kVersion, mSourceNum, mRecordNum, t.getSetNum(), t.getSpeakerNum(),
                      t.getCurveNum(), t.getPointNum(), kHeaderSize})
        writer.writeU32(value);
    writer.writeObjectRef(mpRecord);
    if (randomPath)
        writer.writeObjectRef(randomPath);
    else
        writer.writeU32(kNone);
    t.writeReferences(writer);
    // A stream source without a source has no path: it gets an empty one.
    auto sourcePath = [this](u32 s) {
        // The pointer ties a reference to the text resolved later, so this must return the same
        // pointer in both loops over the sources.
        const rSoundSource* source = mpSource[s].getSourceResource();
        return source ? source->getPath() : "";
    };
    for (u32 s = 0; s < mSourceNum; ++s) {
        // The six values follow the field order of SourceRecord, 24 bytes for each source.
        writer.writeObjectRef(sourcePath(s));
        writer.writeU32(mpSource[s].getDataSize());
        writer.writeU32(mpSource[s].getSampleNum());
        writer.writeU32(mpSource[s].getChannelNum());
        writer.writeS32(mpSource[s].getLoopStart());
        writer.writeS32(mpSource[s].getLoopEnd());
    }
    writer.resolveObjectRef(mpRecord);
    // Records go out as they lie in memory, indices included, so the sources above must be written
    // in index order.
    writer.write(mpRecord, mRecordNum * u32(sizeof(Record)));
    if (randomPath && writer.resolveObjectRef(randomPath))
        writer.writeString(randomPath);
    // The random path can have any length, so the position is brought back to a multiple of 16
    // before the tables.
    writer.align(16);
    t.writeTables(writer);
    for (u32 s = 0; s < mSourceNum; ++s) {
        if (writer.resolveObjectRef(sourcePath(s)))
            writer.writeString(sourcePath(s));
    }
    return true;
}
