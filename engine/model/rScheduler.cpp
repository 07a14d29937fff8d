#include "rScheduler.h"

#include "ModelStream.h"
#include "ZeError.h"
#include "sResource.h"

#include <cstring>
#include <new>

ZE_CLASS_DEFINE(rScheduler, cResource, Resource)

namespace {

/// True when `record` is a resource class (it or one of its ancestors is cResource's record).
bool isResourceClass(const ZeClassInfo* record) {
    for (; record; record = record->getParent()) {
        if (record == &cResource::sClassRecord)
            return true;
    }
    return false;
}

template <class T>
T* makeTable(u32 count) {
    T* table = static_cast<T*>(zeAlloc(ZeHeapSlot::Resource, sizeof(T) * size_t(count), 16));
    for (u32 i = 0; table && i < count; ++i)
        new (table + i) T();
    return table;
}

}  // namespace

u32 rScheduler::Track::getKey(u32 key) const {
    u32 value;
    std::memcpy(&value, mpKeys + 4 * size_t(key), sizeof(value));
    return value;
}

u32 rScheduler::Track::getWord(u32 key) const {
    u32 value;
    std::memcpy(&value, mpValues + 4 * size_t(key), sizeof(value));
    return value;
}

f32 rScheduler::Track::getFloat(u32 key) const {
    f32 value;
    std::memcpy(&value, mpValues + 4 * size_t(key), sizeof(value));
    return value;
}

f32 rScheduler::Track::getComponent(u32 key, u32 component) const {
    f32 value;
    std::memcpy(&value, mpValues + 16 * size_t(key) + 4 * component, sizeof(value));
    return value;
}

rScheduler::rScheduler() { mAttr = AttrNative; }

rScheduler::~rScheduler() { freeImage(); }

// Drops the references the resource tracks' keys hold, then the tables and the image.
void rScheduler::freeImage() {
    const u32 trackNum = mpTracks ? getTrackNum() : 0;
    for (u32 i = 0; i < trackNum; ++i) {
        Track& track = mpTracks[i];
        for (u32 k = 0; track.mppResources && k < track.getKeyNum(); ++k) {
            if (track.mppResources[k])
                track.mppResources[k]->release();
        }
        zeFree(track.mppResources);
        zeFree(track.mppStrings);
    }
    zeFreeAndClear(mpTracks);
    zeFreeAndClear(mpImage);
    mpHeader = nullptr;
}

// The bytes of one key's value in a track's value array; 0 for tracks without keys.
u32 rScheduler::valueSize(u32 type) {
    switch (type) {
    case TypeVector:
        return 16;
    case TypeBool:
        return 1;
    case TypeInteger:
    case TypeFloat:
    case TypeObjectRef:
    case TypeResource:
    case TypeString:
    case TypeEvent:
        return 4;
    default:
        return 0;
    }
}

const char* rScheduler::stringAt(const ZeByteSpan& strings, u32 offset) {
    if (offset >= strings.size())
        return nullptr;
    const char* text = reinterpret_cast<const char*>(strings.data()) + offset;
    return std::memchr(text, 0, strings.size() - offset) ? text : nullptr;
}

bool rScheduler::load(ZeStream& stream) {
    freeImage();
    ZeByteSpan file;
    const Header* header = readImageHeader<Header>(stream, mpImage, file, kMagic, kVersion);
    if (!header)
        return false;
    // The table is walked by the track count, so the header is known while it is built.
    mpHeader = header;
    if (!build(file)) {
        freeImage();
        return false;
    }
    return true;
}

// Checks the loaded image and builds one `Track` per record: its name from the string area, its class for
// unit and system tracks, and for keyed tracks (types from `TypeInteger`) its keys and values in the file.
// Layout faults are printed, with the track and its offset where a track is at fault; false refuses the
// file.
bool rScheduler::build(const ZeByteSpan& file) {
    const u32 trackNum = mpHeader->mTrackNum;
    const TrackRecord* records = Off32<TrackRecord>(sizeof(Header)).get(file, trackNum);
    if (!records) {
        debugPrintf("rScheduler: %s: %u track records at offset %u run past the end of the file\n", mPath,
                    trackNum, u32(sizeof(Header)));
        return false;
    }
    if (mpHeader->mStrings > file.size()) {
        debugPrintf("rScheduler: %s: the string area at offset %u lies past the end of the file\n", mPath,
                    mpHeader->mStrings);
        return false;
    }
    const ZeByteSpan strings = file.sub(mpHeader->mStrings, file.size() - mpHeader->mStrings);
    if (trackNum > 0) {
        mpTracks = makeTable<Track>(trackNum);
        if (!mpTracks)
            return false;
    }
    // Each record's type, name and line or parent first; keyed tracks then find their keys and values.
    for (u32 i = 0; i < trackNum; ++i) {
        const TrackRecord& record = records[i];
        const u32 at = u32(sizeof(Header) + sizeof(TrackRecord) * i);
        Track& track = mpTracks[i];
        track.mpRecord = &record;
        const char* fault = nullptr;
        if (record.mType == 0 || record.mType >= TypeNum)
            fault = "has no known type";
        else if (record.mType != TypeBlank && !(track.mpName = stringAt(strings, record.mName)))
            fault = "names no string of the string area";
        else if (record.mType == TypeUnit && record.mLineOrParent >= kLineNum)
            fault = "puts its unit on no move line";
        else if (record.mType >= TypeObject && record.mLineOrParent >= trackNum)
            fault = "names no parent track";
        if (fault) {
            debugPrintf("rScheduler: %s: track %u at offset %u %s\n", mPath, i, at, fault);
            return false;
        }
        if (record.mType == TypeUnit || record.mType == TypeSystem)
            track.mpClass = ZeClassInfo::findById(record.mClassOrIndex);
        if (record.mType < TypeInteger)
            continue;
        track.mpKeys = Off32<u8>(record.mKeys).get(file, 4 * u32(record.mKeyNum));
        track.mpValues = Off32<u8>(record.mValues).get(file, valueSize(record.mType) * record.mKeyNum);
        if (!track.mpKeys || !track.mpValues) {
            debugPrintf(
                "rScheduler: %s: track %u at offset %u: %u keys at %u or their values at %u lie outside "
                "the file\n",
                mPath, i, at, record.mKeyNum, record.mKeys, record.mValues);
            return false;
        }
        if (!buildValues(strings, track, i))
            return false;
    }
    // Track 0 as the marker means none.
    const u32 marker = mpHeader->mMarkerTrack;
    if (marker != 0 && (marker >= trackNum || mpTracks[marker].getType() < TypeInteger ||
                        mpTracks[marker].getKeyNum() == 0)) {
        debugPrintf("rScheduler: %s: the marker track %u at offset %u names no keyed track with keys\n",
                    mPath, marker, 0x0Cu);
        return false;
    }
    return true;
}

bool rScheduler::buildValues(const ZeByteSpan& strings, Track& track, u32 index) {
    const u32 type = track.getType();
    const u32 keyNum = track.getKeyNum();
    if ((type != TypeResource && type != TypeString) || keyNum == 0)
        return true;
    if (type == TypeResource) {
        track.mppResources = makeTable<cResource*>(keyNum);
        if (!track.mppResources)
            return false;
    } else {
        track.mppStrings = makeTable<const char*>(keyNum);
        if (!track.mppStrings)
            return false;
    }
    for (u32 k = 0; k < keyNum; ++k) {
        const u32 offset = track.getWord(k);
        if (offset == 0)
            continue;
        u32 classId = 0;
        const char* text = type == TypeString              ? stringAt(strings, offset)
                           : strings.read(offset, classId) ? stringAt(strings, offset + 4)
                                                           : nullptr;
        if (!text) {
            debugPrintf("rScheduler: %s: track %u, value %u: string-area offset %u names no string\n", mPath,
                        index, k, offset);
            return false;
        }
        if (type == TypeString) {
            track.mppStrings[k] = text;
            continue;
        }
        // A class id that names no resource class leaves the value null.
        const ZeClassInfo* record = ZeClassInfo::findById(classId);
        if (isResourceClass(record) && sResource::spInstance)
            track.mppResources[k] = sResource::spInstance->getResource(record, text, sResource::RequestLoad);
    }
    return true;
}
