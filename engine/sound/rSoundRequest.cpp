/*
 * Loads, looks up and writes the table of sound requests, together with the packages and the
 * random table they refer to. Loading has two stages: the file is checked first, and only then are
 * resources fetched by path, so a refused file has no references to give back. Records and path
 * strings are used in place inside the loaded block. rSoundRequestXml fills the same members
 * without a block, and a null mpBlock tells clear(), getPackagePath() and save() which form they
 * face.
 */
#include "rSoundRequest.h"

#include "SoundFile.h"
#include "ZeStream.h"
#include "ZeStreamWriter.h"
#include "rSoundPackage.h"
#include "rSoundRandom.h"
#include "sResource.h"

#include <cstddef>
#include <cstring>

ZE_CLASS_DEFINE(rSoundRequest, cResource, Resource)

static_assert(offsetof(rSoundRequest::Record, mCommand) == 8 && offsetof(rSoundRequest::Record, mID) == 14 &&
              offsetof(rSoundRequest::Record, mLimit) == 24 && offsetof(rSoundRequest::Record, mVol) == 34 &&
              offsetof(rSoundRequest::Record, mPitchShift) == 40 &&
              offsetof(rSoundRequest::Record, mCenterVolume) == 64 &&
              offsetof(rSoundRequest::Record, mEqNo) == 84 &&
              offsetof(rSoundRequest::Record, mFreeArea) == 96 &&
              offsetof(rSoundRequest::Record, mRandomVolumeMax) == 128 &&
              offsetof(rSoundRequest::Record, mPackageIndex) == 136 &&
              offsetof(rSoundRequest::Record, mRunSpeakerSet) == 148);

namespace {

/// The header words by position.
enum : u32 {
    // Words 0 and 1 are the magic and the version. Word w lies at byte 4 * w, so a bad record
    // count is reported at byte 8.
    kWordRecordNum = 2,
    kWordTableNum = 3,  // four counts, A to D
    kWordPackageTable = 7,
    kWordRandomPath = 8,
    kWordTableAt = 9,  // four offsets, A to D
};

}  // namespace

rSoundRequest::rSoundRequest() { mAttr = kSoundAttrNativeTable; }

rSoundRequest::~rSoundRequest() { clear(); }

// Drops the references to the packages and the random table and frees the tables. Records read from a
// file lie in its block; built ones have their own.
void rSoundRequest::clear() {
    for (u32 i = 0; mppPackage && i < mRecordNum; ++i) {
        if (mppPackage[i])
            mppPackage[i]->release();
    }
    for (u32 i = 0; i < mPackageList.getLength(); ++i)
        static_cast<cResource*>(mPackageList.get(i))->release();
    // The entries are counted references, released just above, so the list must not delete them as
    // it is emptied.
    mPackageList.setAutoDelete(false);
    mPackageList.setLength(0);
    mPackageList.setCapacity(0);
    if (mpRandom)
        mpRandom->release();
    if (!mpBlock)
        zeFree(mpRecord);
    zeFree(mpBlock);
    zeFree(mppPackage);
    zeFree(mppPackagePath);
    mSpeakerTables.clear();
    mpBlock = nullptr;
    mpRecord = nullptr;
    mppPackage = nullptr;
    mppPackagePath = nullptr;
    mpRandom = nullptr;
    mpRandomPath = nullptr;
    mRecordNum = mPackagePathNum = 0;
}

bool rSoundRequest::fail(const char* what, u32 offset) {
    clear();
    return soundFileError(*this, what, offset);
}

bool rSoundRequest::load(ZeStream& stream) {
    clear();
    u32 size = 0, errorAt = 0;
    u32 word[kHeaderSize / 4] = {};
    if (const char* error = soundReadHeaderWords(stream, mpBlock, size, word, kMagic, kVersion,
                                                 "not a version 14 SREQ file", errorAt))
        return fail(error, errorAt);
    const ZeByteSpan image(mpBlock, size);
    const u32 recordNum = word[kWordRecordNum];
    // Dividing keeps a huge count from overflowing: a file of 356 bytes holds (356 - 52) / 152 = 2
    // records.
    if (recordNum > (size - kHeaderSize) / sizeof(Record))
        return fail("request count past the file", 4 * kWordRecordNum);
    mpRecord = reinterpret_cast<Record*>(mpBlock + kHeaderSize);

    u32 bad = 0;
    if (!mSpeakerTables.borrowImage(image, &word[kWordTableNum], &word[kWordTableAt], 4 * kWordTableAt, bad))
        return fail("speaker table outside the file or an index past its table", bad);

    // Every package index used has its path table entry and a terminated path inside the file.
    u32 pathNum = 0;
    for (u32 i = 0; i < recordNum; ++i) {
        const Record& record = mpRecord[i];
        const u32 at = kHeaderSize + i * u32(sizeof(Record));
        // -1 means no set. Any other negative index turns into a huge unsigned one and fails the
        // same test: -2 becomes 4,294,967,294.
        if (record.mSpeakerSetIndex != -1 && u32(record.mSpeakerSetIndex) >= mSpeakerTables.getSetNum())
            return fail("speaker set index past table A", at + offsetof(Record, mSpeakerSetIndex));
        if (record.mPackageIndex == -1)
            continue;
        u32 pathAt = 0;
        // Worked out in 64 bits, as a large index times 4 plus the table offset can pass 32 bits.
        // The value is narrowed only after the test against size.
        const u64 entry = word[kWordPackageTable] + 4 * u64(u32(record.mPackageIndex));
        if (record.mPackageIndex < 0 || entry > size || !image.read(u32(entry), pathAt) ||
            !soundImageText(image, pathAt))
            return fail("package index past the package paths", at + offsetof(Record, mPackageIndex));
        // One more than the highest index in use: records with indices 0 and 3 give 4, and path
        // entries 1 and 2 stay null.
        pathNum = u32(record.mPackageIndex) + 1 > pathNum ? u32(record.mPackageIndex) + 1 : pathNum;
    }
    // An offset that is negative as a signed number means no random table; save() writes
    // 0xFFFFFFFF for that case.
    if (s32(word[kWordRandomPath]) >= 0 && !(mpRandomPath = soundImageText(image, word[kWordRandomPath])))
        return fail("random table path outside the file", 4 * kWordRandomPath);
    // The extra entry keeps both sizes above zero for a file without records or packages, so null
    // can be taken as a failed allocation.
    mppPackage =
        static_cast<rSoundPackage**>(zeAlloc(ZeHeapSlot::Resource, (recordNum + 1) * sizeof(void*), 16));
    mppPackagePath =
        static_cast<const char**>(zeAlloc(ZeHeapSlot::Resource, (pathNum + 1) * sizeof(void*), 16));
    if (!mppPackage || !mppPackagePath)
        return fail("out of memory", 0);
    std::memset(mppPackagePath, 0, (pathNum + 1) * sizeof(void*));
    // The count stays 0 until the checks are done. clear(), which fail() calls, walks mppPackage
    // by this count and would otherwise release the unset pointers of the new array.
    mRecordNum = recordNum;
    mPackagePathNum = pathNum;

    // Every check passed: fetch the packages and the random table.
    sResource* manager = sResource::spInstance;
    for (u32 i = 0; i < mRecordNum; ++i) {
        mppPackage[i] = nullptr;
        const s32 index = mpRecord[i].mPackageIndex;
        if (index == -1)
            continue;
        // The loop above has already read this entry and its text with success, so the results are
        // not tested again. Records that share an index each fetch the package, which gives each
        // its own reference for clear() to release.
        u32 pathAt = 0;
        image.read(word[kWordPackageTable] + 4 * u32(index), pathAt);
        mppPackagePath[index] = soundImageText(image, pathAt);
        if (manager)
            mppPackage[i] = static_cast<rSoundPackage*>(manager->getResource(
                &rSoundPackage::sClassRecord, mppPackagePath[index], sResource::RequestLoad));
    }
    if (mpRandomPath && manager)
        mpRandom = static_cast<rSoundRandom*>(
            manager->getResource(&rSoundRandom::sClassRecord, mpRandomPath, sResource::RequestLoad));
    return true;
}

const rSoundRequest::Record* rSoundRequest::findRequest(u32 number) const {
    for (u32 i = 0; i < mRecordNum; ++i) {
        if (mpRecord[i].mReqNo == number)
            return &mpRecord[i];
    }
    return nullptr;
}

rSoundPackage* rSoundRequest::getPackage(const Record& record) const {
    // The index comes from the record's address, so pass a reference that findRequest() or
    // getRecord() gave, not a copy of the record.
    const ptrdiff_t index = &record - mpRecord;
    return index >= 0 && index < ptrdiff_t(mRecordNum) ? mppPackage[index] : nullptr;
}

u32 rSoundRequest::getSpeakerSet(const Record& record) const {
    return record.mSpeakerSetIndex < 0 ? SoundSpeakerTables::kNone : u32(record.mSpeakerSetIndex);
}

const char* rSoundRequest::getPackagePath(u32 index) const {
    if (!mpBlock) {
        const auto* package = static_cast<const cResource*>(mPackageList.get(index));
        return package ? package->getPath() : "";
    }
    return index < mPackagePathNum && mppPackagePath[index] ? mppPackagePath[index] : "";
}

// A request without records writes nothing. After the header and the records come the table of package
// path references, the path strings (a string the table names twice is written once), the random table's
// path and, 16-byte aligned, the speaker tables.
bool rSoundRequest::save(ZeStream& stream) {
    if (mRecordNum == 0)
        return true;
    const u32 pathNum = getPackagePathNum();
    ZeStreamWriter writer(stream, kWriteBufferSize,
                          pathNum + 8 > kWriteBufferSize ? pathNum + 8 : kWriteBufferSize);
    const SoundSpeakerTables& t = mSpeakerTables;
    // A loaded table keeps the path from its file even when the random table itself was not
    // fetched.
    const char* randomPath = mpBlock ? mpRandomPath : (mpRandom ? mpRandom->getPath() : nullptr);
    for (u32 value :
         {kMagic, kVersion, mRecordNum, t.getSetNum(), t.getSpeakerNum(), t.getCurveNum(), t.getPointNum()})
        writer.writeU32(value);
    // The member's address serves as a key for the path table. Resolving the same key after the
    // records fills in where that table starts.
    writer.writeObjectRef(&mppPackagePath);
    if (randomPath)
        writer.writeObjectRef(randomPath);
    else
        writer.writeU32(kNone);
    t.writeReferences(writer);
    writer.write(mpRecord, mRecordNum * u32(sizeof(Record)));
    writer.resolveObjectRef(&mppPackagePath);
    for (u32 i = 0; i < pathNum; ++i)
        writer.writeObjectRef(getPackagePath(i));
    for (u32 i = 0; i < pathNum; ++i) {
        if (writer.resolveObjectRef(getPackagePath(i)))
            writer.writeString(getPackagePath(i));
    }
    if (randomPath && writer.resolveObjectRef(randomPath))
        writer.writeString(randomPath);
    writer.align(16);
    t.writeTables(writer);
    return true;
}
