/*
 * Keeps numbered sets of weighted request numbers and draws one from a set on demand. The table
 * comes either from a native file, whose records stay inside the loaded block, or from edited
 * elements, which convert() turns into a separately allocated array of the same records. Both
 * forms end in mpRecord and mRecordNum, so drawing and native saving work alike on either. Drawing
 * can change the table, because a set outside simple mode remembers its last pick.
 */
#include "rSoundRandom.h"

#include "SoundFile.h"
#include "ZeProperty.h"
#include "ZeRandom.h"
#include "ZeStream.h"
#include "ZeStreamWriter.h"

#include <cstring>

ZE_CLASS_DEFINE(rSoundRandom, cResource, Resource)
ZE_CLASS_DEFINE(rSoundRandomXml, rSoundRandom, Resource)
ZE_CLASS_DEFINE(rSoundRandomXml::ElementData, ZeObject, Resource)

namespace {

constexpr u32 kAttrSource = 0x10;
constexpr const char* kRandomDocument = "SoundRandom";
constexpr const char* kRequestNames[rSoundRandom::kPairNum] = {
    "mRandomReqNo00", "mRandomReqNo01", "mRandomReqNo02", "mRandomReqNo03",
    "mRandomReqNo04", "mRandomReqNo05", "mRandomReqNo06", "mRandomReqNo07",
    "mRandomReqNo08", "mRandomReqNo09", "mRandomReqNo10", "mRandomReqNo11",
    "mRandomReqNo12", "mRandomReqNo13", "mRandomReqNo14", "mRandomReqNo15"};
constexpr const char* kPercentNames[rSoundRandom::kPairNum] = {
    "mPercent00", "mPercent01", "mPercent02", "mPercent03", "mPercent04", "mPercent05",
    "mPercent06", "mPercent07", "mPercent08", "mPercent09", "mPercent10", "mPercent11",
    "mPercent12", "mPercent13", "mPercent14", "mPercent15"};

}  // namespace

rSoundRandom::rSoundRandom() { mAttr = kAttrSource; }

rSoundRandom::~rSoundRandom() { clearTable(); }

void rSoundRandom::clearTable() {
    // Records inside a block go with it, so only converted ones are freed on their own. The test
    // has to come before mpBlock is cleared.
    if (!mpBlock)
        zeFree(mpRecord);
    zeFreeAndClear(mpBlock);
    mpRecord = nullptr;
    mRecordNum = 0;
}

// Keeps the whole file as one block; the records follow a 16-byte header. The old table is dropped
// first, so a refused file leaves none.
bool rSoundRandom::load(ZeStream& stream) {
    clearTable();
    u32 size = 0;
    u8* block = soundReadWholeOf(stream, *this, size);
    if (!block)
        return false;
    u32 header[3] = {};
    // Checked before the copy and before the subtraction below, which would wrap for a size under
    // 16.
    if (size < kHeaderSize) {
        zeFree(block);
        return soundFileError(*this, "shorter than the header", size);
    }
    std::memcpy(header, block, sizeof(header));
    if (header[0] != kMagic || header[1] != kVersion) {
        zeFree(block);
        return soundFileError(*this, "not a version 2 DNRS file", 0);
    }
    // Dividing avoids the overflow that a huge count times 140 could cause. A file of 296 bytes
    // has room for (296 - 16) / 140 = 2 records, so a count of 3 is refused; the 8 is the byte
    // offset of the count.
    if (header[2] > (size - kHeaderSize) / sizeof(Record)) {
        zeFree(block);
        return soundFileError(*this, "record count past the file", 8);
    }
    mpBlock = block;
    mRecordNum = header[2];
    mpRecord = reinterpret_cast<Record*>(block + kHeaderSize);
    return true;
}

bool rSoundRandom::save(ZeStream& stream) {
    if (mRecordNum == 0)
        return true;
    ZeStreamWriter writer(stream, kWriteBufferSize, kWriteBufferSize);
    for (u32 word : {kMagic, kVersion, mRecordNum, 0xFFFFFFFFu})
        writer.writeU32(word);
    // Records go out as they are in memory, so the last pick of a set is saved with it.
    writer.write(mpRecord, mRecordNum * u32(sizeof(Record)));
    return true;
}

s32 rSoundRandom::pickRequest(u32 number) {
    Record* record = nullptr;
    for (u32 i = 0; i < mRecordNum && !record; ++i) {
        if (mpRecord[i].mNumber == number)
            record = &mpRecord[i];
    }
    if (!record)
        return -1;
    // The draws end: a set with nothing to draw answers -1, and a set that can give only its last pick gives
    // it again.
    u64 total = 0;
    bool isOther = false;
    bool isAny = false;
    for (const Record::Pair& pair : record->mPair) {
        // The draw below is at most 100, so a pair that starts once the running total has reached
        // 100 can't be drawn and must not count as a choice. With percents 60, 40 and 30 the third
        // is out of reach.
        if (total >= 100)
            break;
        total += pair.mPercent;
        if (pair.mPercent == 0)
            continue;
        isAny = true;
        isOther |= s32(pair.mRequest) != record->mLastPick;
    }
    if (!isAny)
        return -1;
    // Without this the loop below would reject every draw and never end.
    if (!record->mIsSimple && !isOther)
        return record->mLastPick;
    for (;;) {
        // r runs from 1 to 100 and goes to the first pair whose running sum reaches it. With
        // percents 30 and 20, 1 to 30 takes the first, 31 to 50 the second, and 51 to 100 finds
        // none and draws again. A pair of 0 percent adds nothing to the sum and so is never
        // chosen.
        const u64 r = gZeRandom.next() % 100 + 1;
        u64 sum = 0;
        const Record::Pair* chosen = nullptr;
        for (const Record::Pair& pair : record->mPair) {
            sum += pair.mPercent;
            if (sum >= r) {
                chosen = &pair;
                break;
            }
        }
        if (!chosen)
            continue;
        if (record->mIsSimple)
            return s32(chosen->mRequest);
        if (s32(chosen->mRequest) != record->mLastPick) {
            record->mLastPick = s32(chosen->mRequest);
            return record->mLastPick;
        }
    }
}

void rSoundRandomXml::ElementData::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    for (u32 i = 0; i < kPairNum; ++i) {
        list.add(P(kRequestNames[i], P::TypeU32, 0, this, &mRandomReqNo[i]));
        list.add(P(kPercentNames[i], P::TypeU32, 0, this, &mPercent[i]));
    }
    list.add(P("mReqNo", P::TypeU32, 0, this, &mReqNo));
    list.add(P("mNote", P::TypeString, 0, this, &mNote));
    list.add(P("mComment", P::TypeString, 0, this, &mComment));
    list.add(P("mTotal", P::TypeS32, 0, this, &mTotal));
    list.add(P("mIsSimpleRandomMode", P::TypeBool, 0, this, &mIsSimpleRandomMode));
}

rSoundRandomXml::rSoundRandomXml() {
    mAttr = kSoundAttrXml;
    mElementList.setAutoDelete(true);
}

void rSoundRandomXml::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    list.add(ZeProperty("mElementList", ZeProperty::TypeClass, 0, this, &mElementList));
}

bool rSoundRandomXml::load(ZeStream& stream) {
    // A document that fails to load returns before convert(), so no table is built from it.
    if (!soundLoadDocument(stream, kRandomDocument, this))
        return false;
    convert();
    return true;
}

bool rSoundRandomXml::save(ZeStream& stream) { return soundSaveDocument(stream, kRandomDocument, this); }

// Builds the runtime table from the edited elements, one record per element; an element of another class
// gives an empty record. No record has been picked yet.
void rSoundRandomXml::convert() {
    clearTable();
    const u32 count = mElementList.getLength();
    if (count == 0)
        return;
    // clearTable() has left mpBlock null, which marks this array as one to be freed by itself.
    mpRecord = static_cast<Record*>(zeAlloc(ZeHeapSlot::Resource, count * u32(sizeof(Record)), 16));
    if (!mpRecord)
        return;
    std::memset(mpRecord, 0, count * sizeof(Record));
    for (u32 i = 0; i < count; ++i) {
        const auto* element = zeCast<ElementData>(mElementList.get(i));
        Record& record = mpRecord[i];
        record.mLastPick = -1;
        if (!element)
            continue;
        record.mNumber = element->mReqNo;
        for (u32 k = 0; k < kPairNum; ++k)
            record.mPair[k] = {element->mRandomReqNo[k], element->mPercent[k]};
        record.mIsSimple = element->mIsSimpleRandomMode ? 1 : 0;
    }
    // Set last, so that a failed allocation leaves a count of 0 and pickRequest() doesn't read a
    // null table.
    mRecordNum = count;
}
