#include "rCameraList.h"

#include "ZeError.h"
#include "ZeMemory.h"
#include "ZeStream.h"
#include "ZeStreamWriter.h"

#include <new>

ZE_CLASS_DEFINE(rCameraList, cResource, Resource)

namespace {

constexpr u32 kWriterBufferSize = 4096;
constexpr u32 kWriterRefNum = 4096;
constexpr u32 kRefsPerSlot = 5;

/// The whole stream in a block of its size, 16-byte aligned; null for an empty stream, when the block
/// cannot be had and when the stream ends early.
u8* readFile(ZeStream& stream, u32& size) {
    size = stream.getSize();
    u8* file = size > 0 ? static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, size, 16)) : nullptr;
    for (u32 at = 0; file && at < size;) {
        const u32 got = stream.read(file + at, size - at);
        if (got == 0) {
            zeFree(file);
            return nullptr;
        }
        at += got;
    }
    return file;
}

/// `count` records of floats as they lie in memory, little-endian like the file.
template <class T>
void writeFloats(ZeStreamWriter& writer, const T* values, u32 count) {
    if (count > 0)
        writer.write(values, u32(sizeof(T)) * count);
}

}  // namespace

rCameraList::rCameraList() { mAttr = 0x12; }

rCameraList::~rCameraList() { freeImage(); }

void rCameraList::unload() { freeImage(); }

bool rCameraList::allocImage(u32 slotNum, u32 cutNum) {
    freeImage();
    // The slot table exists even without slots: it marks that there is an image.
    mpSlot =
        static_cast<Cut**>(zeAlloc(ZeHeapSlot::Resource, sizeof(Cut*) * (slotNum > 0 ? slotNum : 1), 16));
    mpCut = cutNum > 0 ? static_cast<Cut*>(zeAlloc(ZeHeapSlot::Resource, sizeof(Cut) * cutNum, 16)) : nullptr;
    if (!mpSlot || (cutNum > 0 && !mpCut)) {
        freeImage();
        return false;
    }
    mSlotNum = slotNum;
    for (u32 i = 0; i < slotNum; ++i)
        mpSlot[i] = nullptr;
    for (u32 i = 0; i < cutNum; ++i)
        new (mpCut + i) Cut;
    return true;
}

void rCameraList::freeImage() {
    zeFreeAndClear(mpCut);
    zeFreeAndClear(mpSlot);
    zeFreeAndClear(mpFile);
    mSlotNum = 0;
}

rCameraList::Cut& rCameraList::useCut(u32 index, u32 cut) {
    mpSlot[index] = mpCut + cut;
    return mpCut[cut];
}

const rCameraList::Cut* rCameraList::getCut(u32 index) const {
    return mpSlot && index < mSlotNum ? mpSlot[index] : nullptr;
}

bool rCameraList::load(ZeStream& stream) {
    freeImage();
    u32 size = 0;
    u8* file = readFile(stream, size);
    const ZeByteSpan span(file, size);
    const Header* header = file ? Off32<Header>(0).get(span) : nullptr;
    if (!header || header->mMagic != kMagic || header->mVersion != kVersion) {
        debugPrintf("rCameraList: %s: no camera list of version %u at offset 0\n", mPath, kVersion);
        zeFree(file);
        return false;
    }
    if (!build(span, *header)) {
        freeImage();
        zeFree(file);
        return false;
    }
    mpFile = file;
    return true;
}

// A slot offset of 0 is an empty slot. Each used slot's cut points into the file image for its position,
// target, rotation and field-of-view arrays; false, with a debug line, when any lies outside the file.
bool rCameraList::build(const ZeByteSpan& file, const Header& header) {
    const u32 slotNum = header.mSlotNum;
    const u32* slots = Off32<u32>(sizeof(Header)).get(file, slotNum);
    if (!slots) {
        debugPrintf("rCameraList: %s: %u slot offsets at offset %u run past the end of the file\n", mPath,
                    slotNum, u32(sizeof(Header)));
        return false;
    }
    u32 cutNum = 0;
    for (u32 i = 0; i < slotNum; ++i)
        cutNum += slots[i] != 0 ? 1 : 0;
    if (!allocImage(slotNum, cutNum))
        return false;
    u32 next = 0;
    for (u32 i = 0; i < slotNum; ++i) {
        if (slots[i] == 0)
            continue;
        const Record* record = Off32<Record>(slots[i]).get(file);
        if (!record) {
            debugPrintf("rCameraList: %s: slot %u at offset %u: its record offset %u is misplaced\n", mPath,
                        i, u32(sizeof(Header)) + 4 * i, slots[i]);
            return false;
        }
        const u32 frames = record->mFrameNum;
        Cut& cut = useCut(i, next++);
        cut.mFrameNum = frames;
        cut.mFovType = record->mFovType;
        cut.mAspect = record->mAspect;
        cut.mpPos = record->mPos.get(file, frames);
        cut.mpTarget = record->mTarget.get(file, frames);
        cut.mpQuat = record->mQuat.get(file, frames);
        cut.mpFov = record->mFov.get(file, frames);
        if (!cut.mpPos || !cut.mpTarget || !cut.mpQuat || !cut.mpFov) {
            debugPrintf("rCameraList: %s: slot %u: the arrays of %u frames named by the record at offset %u "
                        "are misplaced or run past the end of the file\n",
                        mPath, i, frames, slots[i]);
            return false;
        }
    }
    return true;
}

bool rCameraList::save(ZeStream& stream) {
    if (!mpSlot)
        return false;
    // Each used slot takes five references: its record and the record's four arrays.
    u32 usedNum = 0;
    for (u32 i = 0; i < mSlotNum; ++i)
        usedNum += mpSlot[i] ? 1 : 0;
    if (usedNum * kRefsPerSlot > kWriterRefNum) {
        debugPrintf("rCameraList: %s: %u used slots need more than %u references\n", mPath, usedNum,
                    kWriterRefNum);
        return false;
    }
    ZeStreamWriter writer(stream, kWriterBufferSize, kWriterRefNum);
    if (writer.getRefCapacity() < kWriterRefNum)
        return false;
    writer.writeU32(kMagic);
    writer.writeU16(kVersion);
    writer.writeU16(u16(mSlotNum));
    for (u32 i = 0; i < mSlotNum; ++i)
        writer.writeObjectRef(mpSlot[i]);
    // Arrays are keyed by the cut's own fields, so that empty or shared arrays never stand for one
    // another.
    for (u32 i = 0; i < mSlotNum; ++i) {
        const Cut* cut = mpSlot[i];
        if (!cut)
            continue;
        writer.resolveObjectRef(cut);
        writer.writeU32(cut->mFrameNum);
        writer.writeU32(cut->mFovType);
        writer.writeF32(cut->mAspect);
        writer.writeObjectRef(&cut->mpPos);
        writer.writeObjectRef(&cut->mpTarget);
        writer.writeObjectRef(&cut->mpQuat);
        writer.writeObjectRef(&cut->mpFov);
    }
    for (u32 i = 0; i < mSlotNum; ++i) {
        const Cut* cut = mpSlot[i];
        if (!cut)
            continue;
        writer.resolveObjectRef(&cut->mpPos);
        writeFloats(writer, cut->mpPos, cut->mFrameNum);
        writer.resolveObjectRef(&cut->mpTarget);
        writeFloats(writer, cut->mpTarget, cut->mFrameNum);
        writer.resolveObjectRef(&cut->mpQuat);
        writeFloats(writer, cut->mpQuat, cut->mFrameNum);
        writer.resolveObjectRef(&cut->mpFov);
        writeFloats(writer, cut->mpFov, cut->mFrameNum);
    }
    writer.flush();
    return true;
}
