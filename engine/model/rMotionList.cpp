/*
 * Turns a motion list file into a table of motions that point straight into the loaded image, and
 * writes that table back out. Loading runs in two passes: the first checks the entry headers and
 * sequence tables, the second builds one track table over the distinct track arrays and checks the
 * key blocks behind it. Lookups find motions only after both have passed, because the header
 * pointer that supplies the motion count is set last. Saving reads the image and the side tables
 * together.
 */
#include "rMotionList.h"

#include "ModelStream.h"
#include "ZeError.h"
#include "ZeStreamWriter.h"

#include <algorithm>
#include <functional>
#include <new>

ZE_CLASS_DEFINE(rMotionList, cResource, Resource)

namespace {

constexpr u32 kWriterBufferSize = 65536;
constexpr u32 kWriterRefNum = 1048576;
constexpr u32 kHeaderAlignment = 16;

/// A track array named by one or more motions.
struct ArrayRef {
    u32 mOffset;
    u32 mCount;
    u32 mMotion;
};

/// A key-data block named by one or more track records.
struct BlockRef {
    u32 mOffset;
    u32 mSize;
    // Part of a block's identity: the same bytes under another kind are checked again.
    u32 mKind;
    u32 mTrack;  // index into the track table
};

/// A scratch array from the temporary allocator.
template <class T>
class Scratch {
public:
    // The allocation can fail, so `get()` is tested before use. No constructors run, so an element
    // holds nothing until it is assigned.
    explicit Scratch(u32 count)
        : mpData(static_cast<T*>(zeAlloc(ZeHeapSlot::Temp, sizeof(T) * size_t(count), 16))) {}
    ~Scratch() { zeFree(mpData); }
    // A copy would free the same memory twice.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    T* get() const { return mpData; }

private:
    T* mpData;
};

}  // namespace

rMotionList::rMotionList() { mAttr = AttrNative | 0x02; }

rMotionList::~rMotionList() { unload(); }

// The header pointer lies inside the image, so it is cleared and not freed. Motions and tracks
// point into the image too, so everything goes together, and a `Motion` pointer handed out earlier
// is dead after this.
void rMotionList::unload() {
    zeFreeAndClear(mpTracks);
    zeFreeAndClear(mpMotions);
    zeFreeAndClear(mpImage);
    mpHeader = nullptr;
}

// The old list is dropped before anything is read, so a failed load leaves the list empty rather
// than as it was.
bool rMotionList::load(ZeStream& stream) {
    unload();
    ZeByteSpan file;
    const Header* header = readImageHeader<Header>(stream, mpImage, file, kMagic, kVersion);
    if (!header || !build(file)) {
        unload();
        return false;
    }
    mpHeader = header;
    return true;
}

// Checks the loaded image and points each motion at its entry header and sequence tables; a slot of 0 is
// a motion the list does not hold. The track tables follow in `buildTracks`. Layout faults are printed.
bool rMotionList::build(const ZeByteSpan& file) {
    const Header& header = *Off32<Header>(0).get(file);
    const u32 motionNum = header.mEntryNum;
    const u32* slots = Off32<u32>(sizeof(Header)).get(file, motionNum);
    if (!slots) {
        debugPrintf("rMotionList: %s: %u entry offsets at offset %u run past the end of the file\n", mPath,
                    motionNum, u32(sizeof(Header)));
        return false;
    }
    // Leaves `mpMotions` null, which the lookups do not touch because the motion count is 0.
    if (motionNum == 0)
        return true;
    mpMotions = static_cast<Motion*>(zeAlloc(ZeHeapSlot::Resource, sizeof(Motion) * motionNum, 16));
    if (!mpMotions)
        return false;
    // Every slot is constructed before the first is checked, so an empty one keeps the null header
    // that `buildTracks`, `getMotion` and `save` test for.
    for (u32 i = 0; i < motionNum; ++i)
        new (mpMotions + i) Motion;
    for (u32 i = 0; i < motionNum; ++i) {
        if (slots[i] == 0)
            continue;
        // Used in the message only: the slot of entry 3 sits at 8 + 4 * 3 = 20.
        const u32 slotAt = u32(sizeof(Header)) + 4 * i;
        const EntryHeader* entry = Off32<EntryHeader>(slots[i]).get(file);
        if (!entry || slots[i] % kHeaderAlignment != 0) {
            debugPrintf("rMotionList: %s: entry %u at offset %u: its header offset %u is misplaced\n", mPath,
                        i, slotAt, slots[i]);
            return false;
        }
        if (entry->mTracks.raw() % 4 != 0 || !entry->mTracks.get(file, entry->mTrackNum)) {
            debugPrintf("rMotionList: %s: entry %u: %u track records at offset %u lie outside the file\n",
                        mPath, i, entry->mTrackNum, entry->mTracks.raw());
            return false;
        }
        Motion& motion = mpMotions[i];
        motion.mpHeader = entry;
        for (u32 k = 0; k < kSequenceNum; ++k) {
            const SequenceTable& table = entry->mSequence[k];
            motion.mpSequence[k] = table.mEntries.get(file, table.mEntryNum);
            if (table.mEntries.raw() % 4 != 0 || !motion.mpSequence[k]) {
                debugPrintf(
                    "rMotionList: %s: entry %u: sequence table %u (%u entries at offset %u) lies outside "
                    "the file\n",
                    mPath, i, k, table.mEntryNum, table.mEntries.raw());
                return false;
            }
        }
    }
    return buildTracks(file, motionNum);
}

// Sorts first the arrays, then the key blocks, so that equal ones become neighbours and sharing
// shows by comparing with the previous element alone. It relies on `build` having set and checked
// every entry header.
bool rMotionList::buildTracks(const ZeByteSpan& file, u32 motionNum) {
    // Motions that name the same track array share one run of the track table.
    Scratch<ArrayRef> arrays(motionNum);
    if (!arrays.get())
        return false;
    u32 arrayNum = 0;
    for (u32 i = 0; i < motionNum; ++i) {
        const EntryHeader* entry = mpMotions[i].mpHeader;
        if (entry && entry->mTrackNum > 0)
            arrays.get()[arrayNum++] = ArrayRef{entry->mTracks.raw(), entry->mTrackNum, i};
    }
    ArrayRef* first = arrays.get();
    std::sort(first, first + arrayNum, [](const ArrayRef& a, const ArrayRef& b) {
        return a.mOffset != b.mOffset ? a.mOffset < b.mOffset : a.mCount < b.mCount;
    });
    auto isSameArray = [](const ArrayRef& a, const ArrayRef& b) {
        return a.mOffset == b.mOffset && a.mCount == b.mCount;
    };
    // Arrays that are not shared whole lie apart in a sound file, so they hold at most a file of records.
    u64 trackNum = 0;
    // Motions naming (offset 256, count 10) twice and (256, 12) once add 10 + 12 = 22: the second
    // equals its neighbour, while the third differs in count and gets its own run although it
    // overlaps.
    for (u32 i = 0; i < arrayNum; ++i) {
        if (i == 0 || !isSameArray(first[i], first[i - 1]))
            trackNum += first[i].mCount;
    }
    if (trackNum > file.size() / sizeof(rMotion::Track)) {
        debugPrintf("rMotionList: %s: %llu track records in partly overlapping arrays\n", mPath,
                    static_cast<unsigned long long>(trackNum));
        return false;
    }
    // Motions without tracks keep a null `mpTracks`, which `save` has to allow for.
    if (trackNum == 0)
        return true;
    mpTracks = static_cast<MotionTrack*>(zeAlloc(ZeHeapSlot::Resource, sizeof(MotionTrack) * trackNum, 16));
    Scratch<BlockRef> blocks{u32(trackNum)};
    if (!mpTracks || !blocks.get())
        return false;
    u32 next = 0;
    for (u32 i = 0; i < arrayNum; ++i) {
        const Motion& motion = mpMotions[first[i].mMotion];
        // The previous array already has its run, perhaps itself copied, so a chain of equal
        // arrays ends at one run and `next` does not advance.
        if (i > 0 && isSameArray(first[i], first[i - 1])) {
            mpMotions[first[i].mMotion].mpTracks = mpMotions[first[i - 1].mMotion].mpTracks;
            continue;
        }
        const rMotion::Track* records = motion.mpHeader->mTracks.get(file, first[i].mCount);
        mpMotions[first[i].mMotion].mpTracks = mpTracks + next;
        for (u32 t = 0; t < first[i].mCount; ++t, ++next) {
            // The keys stay null until the block pass below fills them. The table index goes into
            // the block because sorting loses the original order.
            mpTracks[next] = MotionTrack{records + t, nullptr, 0};
            blocks.get()[next] =
                BlockRef{records[t].mData.raw(), records[t].mDataSize, records[t].mKind, next};
        }
    }
    // Each distinct key block is checked once, however many records share it.
    BlockRef* block = blocks.get();
    std::sort(block, block + next, [](const BlockRef& a, const BlockRef& b) {
        if (a.mOffset != b.mOffset)
            return a.mOffset < b.mOffset;
        return a.mSize != b.mSize ? a.mSize < b.mSize : a.mKind < b.mKind;
    });
    // Lives across iterations on purpose: a block equal to the one before takes its keys and size
    // from that earlier check.
    MotionTrack checked;
    for (u32 i = 0; i < next; ++i) {
        MotionTrack& track = mpTracks[block[i].mTrack];
        const bool isSame = i > 0 && block[i].mOffset == block[i - 1].mOffset &&
                            block[i].mSize == block[i - 1].mSize && block[i].mKind == block[i - 1].mKind;
        if (!isSame && !rMotion::checkTrack(file, *track.mpRecord, checked)) {
            debugPrintf("rMotionList: %s: the key data of the track record at offset %u is misplaced or too "
                        "short\n",
                        mPath, u32(reinterpret_cast<const u8*>(track.mpRecord) - file.data()));
            return false;
        }
        track.mpKeys = checked.mpKeys;
        track.mKeySize = checked.mKeySize;
    }
    return true;
}

const rMotionList::Motion* rMotionList::getMotion(u32 index) const {
    // The index test must come first, since `mpMotions` is null when no motions are loaded.
    if (index >= getMotionNum() || !mpMotions[index].mpHeader)
        return nullptr;
    return &mpMotions[index];
}

// Number 0x0203 names slot 3. Without the test, 0xFFFF would name slot 255.
const rMotionList::Motion* rMotionList::findMotion(u32 number) const {
    return number == 0xFFFF ? nullptr : getMotion(number & 0xFF);
}

// The bits start at 0 with each load and `save` does not write them.
void rMotionList::addMotionAttr(u32 index, u32 bits) {
    if (getMotion(index))
        mpMotions[index].mAttr |= bits;
}

// Each reference is written under an address as its key and resolved when the writer reaches the
// target, so two different targets must never have the same key.
bool rMotionList::save(ZeStream& stream) {
    if (!mpHeader)
        return false;
    ZeStreamWriter writer(stream, kWriterBufferSize, kWriterRefNum);
    if (writer.getRefCapacity() < kWriterRefNum) {
        debugPrintf("rMotionList: %s: no room for the writer's reference table\n", mPath);
        return false;
    }
    const u32 motionNum = getMotionNum();
    bool isComplete = true;
    writer.writeU32(mpHeader->mMagic);
    writer.writeU16(mpHeader->mVersion);
    writer.writeU16(mpHeader->mEntryNum);
    // References are keyed by the side tables, never by the image, so overlapping blocks of a file
    // cannot be taken for one another.
    auto arrayKey = [](const Motion& motion) {
        // Without tracks the field's own address stands in, so that two such motions do not meet
        // under one null key.
        return motion.mpTracks ? static_cast<const void*>(motion.mpTracks)
                               : static_cast<const void*>(&motion.mpTracks);
    };
    // Key data is shared where tracks name the same bytes with the same size; the key is the first such
    // entry of the track table.
    u64 trackNum = 0;
    for (u32 i = 0; i < motionNum; ++i)
        trackNum += mpMotions[i].mpHeader ? mpMotions[i].getTrackNum() : 0;
    // Tracks of a shared run are listed once per motion: two motions over one run of 10 give 20
    // pointers. The repeats sort together and do no harm.
    Scratch<const MotionTrack*> order{u32(trackNum)};
    if (trackNum > 0 && !order.get())
        return false;
    u32 orderNum = 0;
    for (u32 i = 0; i < motionNum; ++i) {
        for (u32 t = 0; mpMotions[i].mpHeader && t < mpMotions[i].getTrackNum(); ++t)
            order.get()[orderNum++] = &mpMotions[i].mpTracks[t];
    }
    auto isBefore = [](const MotionTrack* a, const MotionTrack* b) {
        if (a->mpKeys != b->mpKeys)
            return std::less<const u8*>()(a->mpKeys, b->mpKeys);
        // The address breaks ties, putting the lowest table entry first in its run.
        return a->mKeySize != b->mKeySize ? a->mKeySize < b->mKeySize : std::less<>()(a, b);
    };
    std::sort(order.get(), order.get() + orderNum, isBefore);
    auto keysKey = [&](const MotionTrack& track) -> const void* {
        // This comparison leaves the address out, so the search lands on the start of the run:
        // tracks 4, 9 and 12 with equal keys and size all give entry 4. A match exists because
        // `order` holds every track written below.
        const MotionTrack* const* first = std::lower_bound(
            order.get(), order.get() + orderNum, &track, [](const MotionTrack* a, const MotionTrack* b) {
                return a->mpKeys != b->mpKeys ? std::less<const u8*>()(a->mpKeys, b->mpKeys)
                                              : a->mKeySize < b->mKeySize;
            });
        // The field's address, not the entry's: the first entry of a run has the same address as
        // its motion's array key.
        return &(*first)->mpKeys;
    };
    // Slot order must be kept, because a motion number is an index into it.
    for (u32 i = 0; i < motionNum; ++i)
        isComplete &= writer.writeObjectRef(mpMotions[i].mpHeader ? &mpMotions[i] : nullptr);
    for (u32 i = 0; i < motionNum; ++i) {
        const Motion& motion = mpMotions[i];
        if (!motion.mpHeader)
            continue;
        const EntryHeader& entry = *motion.mpHeader;
        writer.align(kHeaderAlignment);
        writer.resolveObjectRef(&motion);
        // The fields follow `EntryHeader` in order: 16 + 12 + 4 + 16 = 48 bytes, then two sequence
        // tables of 72, 192 in all.
        isComplete &= writer.writeObjectRef(arrayKey(motion));
        writer.writeU32(entry.mTrackNum);
        writer.writeU32(entry.mFrameNum);
        writer.writeS32(entry.mLoopFrame);
        for (f32 value : entry.mBaseTrans)
            writer.writeF32(value);
        writer.writeF32(0.0f);
        for (f32 value : entry.mBaseRot)
            writer.writeF32(value);
        for (u32 k = 0; k < kSequenceNum; ++k) {
            writeTable(writer, entry.mSequence[k].mParam, sizeof(entry.mSequence[k].mParam));
            writer.writeU32(entry.mSequence[k].mEntryNum);
            isComplete &= writer.writeObjectRef(&motion.mpSequence[k]);
        }
    }
    for (u32 i = 0; i < motionNum; ++i) {
        const Motion& motion = mpMotions[i];
        if (!motion.mpHeader)
            continue;
        const EntryHeader& entry = *motion.mpHeader;
        writer.align(4);
        writer.resolveObjectRef(arrayKey(motion));
        for (u32 t = 0; t < entry.mTrackNum; ++t)
            rMotion::writeTrack(writer, motion.mpTracks[t], keysKey(motion.mpTracks[t]));
        for (u32 t = 0; t < entry.mTrackNum; ++t) {
            const MotionTrack& track = motion.mpTracks[t];
            writer.align(4);
            // Only the first track to reach a block writes its bytes; later ones find the key
            // resolved.
            if (writer.resolveObjectRef(keysKey(track)))
                writeTable(writer, track.mpKeys, track.mKeySize);
        }
        for (u32 k = 0; k < kSequenceNum; ++k) {
            writer.align(4);
            // Keyed by the motion's own field, so each motion gets its own copy even where the
            // loaded file shared one.
            writer.resolveObjectRef(&motion.mpSequence[k]);
            writeTable(writer, motion.mpSequence[k],
                       entry.mSequence[k].mEntryNum * u32(sizeof(SequenceEntry)));
        }
    }
    writer.flush();
    // A refused reference does not stop the writing; it only turns the result false.
    return isComplete;
}
