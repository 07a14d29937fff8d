#include "rShapeWeight.h"

#include "ModelStream.h"
#include "ZeProperty.h"
#include "ZeStream.h"
#include "ZeStreamReader.h"
#include "ZeStreamWriter.h"

#include <cstring>

ZE_CLASS_DEFINE(rShapeWeight, cResource, Resource)

namespace {

/// The file's keys stored behind the converted ones in a curve's block.
rShapeWeight::FileKey* fileKeys(ZeKeyRecord* keys, u32 count) {
    return reinterpret_cast<rShapeWeight::FileKey*>(keys + count);
}

}  // namespace

rShapeWeight::rShapeWeight() { mAttr = 0x12; }

rShapeWeight::~rShapeWeight() { unload(); }

void rShapeWeight::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("mWeightNum", P::TypeU32, P::FlagReadOnly, this, &mWeightNum));
    list.add(P("mFrameNum", P::TypeU32, P::FlagReadOnly, this, &mFrameNum));
    cResource::registerProperties(list);
}

void rShapeWeight::unload() {
    for (u32 c = 0; mppKeys && c < mWeightNum; ++c)
        zeFree(mppKeys[c]);
    zeFreeAndClear(mppKeys);
    zeFreeAndClear(mpId);
    zeFreeAndClear(mpCurve);
    mWeightNum = mFrameNum = mFirstId = mLastId = 0;
}

// The file: a header, one id per key id from the first to the last, the curves, then each curve's keys in
// curve order. Each curve's keys are read into the back of their block and converted to key records at its
// front. A wrong magic or version is refused without a report; any other fault unloads what was read.
bool rShapeWeight::load(ZeStream& stream) {
    unload();
    const u32 start = stream.tell(), size = stream.getSize();
    const u32 fileSize = size > start ? size - start : 0;
    ZeStreamReader reader(stream);
    auto fail = [&](u32 offset, const char* reason) {
        unload();
        return fileRefused("rShapeWeight", mPath, offset, reason);
    };
    const u32 magic = reader.readU32();
    const u16 version = reader.readU16();
    if (magic != kMagic || version != kVersion)
        return false;
    const u32 weightNum = reader.readU16(), frameNum = reader.readU32(), first = reader.readU32(),
              last = reader.readU32();
    if (fileSize < kHeaderSize)
        return fail(fileSize, "the header is cut short");
    if (last < first)
        return fail(16, "a last key id below the first");
    const u64 idNum = u64(last) - first + 1;
    if (idNum * 4 > fileSize - kHeaderSize)
        return fail(12, "a key id range beyond the file");
    const u32 curveAt = kHeaderSize + u32(idNum) * 4;
    if (u64(weightNum) * sizeof(Curve) > fileSize - curveAt)
        return fail(6, "more curves than the file holds");

    // The id table and the curves, then each curve's keys.
    mFirstId = first;
    mLastId = last;
    mpId = static_cast<s32*>(zeAlloc(ZeHeapSlot::Resource, size_t(idNum) * 4, 16));
    mpCurve = static_cast<Curve*>(zeAlloc(ZeHeapSlot::Resource, (weightNum + 1) * sizeof(Curve), 16));
    mppKeys = static_cast<ZeKeyRecord**>(zeAlloc(ZeHeapSlot::Resource, (weightNum + 1) * sizeof(void*), 16));
    if (!mpId || !mpCurve || !mppKeys)
        return fail(kHeaderSize, "no room for the tables");
    std::memset(mppKeys, 0, (weightNum + 1) * sizeof(void*));
    mWeightNum = weightNum;
    if (!readExact(reader, mpId, u32(idNum) * 4) ||
        !readExact(reader, mpCurve, weightNum * u32(sizeof(Curve))))
        return fail(kHeaderSize, "the file is cut short");
    u32 at = curveAt + weightNum * u32(sizeof(Curve));
    for (u32 c = 0; c < weightNum; ++c) {
        const u32 count = mpCurve[c].mKeyNum;
        if (u64(count) * sizeof(FileKey) > fileSize - at)
            return fail(curveAt + c * u32(sizeof(Curve)) + 4, "more keys than the file holds");
        const u32 bytes = count * u32(sizeof(FileKey));
        auto* keys = static_cast<ZeKeyRecord*>(zeAlloc(ZeHeapSlot::Resource, 2 * size_t(bytes) + 16, 16));
        if (!keys)
            return fail(at, "no room for a curve's keys");
        mppKeys[c] = keys;
        FileKey* file = fileKeys(keys, count);
        if (!readExact(reader, file, bytes))
            return fail(at, "the file is cut short");
        for (u32 k = 0; k < count; ++k) {
            const FileKey& key = file[k];
            keys[k] = {f32(key.mFrame), key.mInterpolation, key.mValue[0], key.mValue[1], key.mValue[2],
                       key.mValue[3],   key.mValue[4],      key.mValue[5], key.mValue[6]};
        }
        at += bytes;
    }
    mFrameNum = frameNum;
    return true;
}

// Writes the layout `load` reads, each curve's keys from the file copies kept behind the converted ones.
bool rShapeWeight::save(ZeStream& stream) {
    ZeStreamWriter writer(stream);
    writer.writeU32(kMagic);
    writer.writeU16(kVersion);
    writer.writeU16(u16(mWeightNum));
    writer.writeU32(mFrameNum);
    writer.writeU32(mFirstId);
    writer.writeU32(mLastId);
    writeTable(writer, mpId, mpId ? (mLastId - mFirstId + 1) * 4 : 0);
    writeTable(writer, mpCurve, mWeightNum * u32(sizeof(Curve)));
    for (u32 c = 0; c < mWeightNum; ++c)
        writeTable(writer, fileKeys(mppKeys[c], mpCurve[c].mKeyNum),
                   mpCurve[c].mKeyNum * u32(sizeof(FileKey)));
    writer.flush();
    return true;
}

f32 rShapeWeight::evalWeight(u32 keyId, f32 frame) const {
    if (!mpId || keyId < mFirstId || keyId > mLastId)
        return 0.0f;
    const s32 curve = mpId[keyId - mFirstId];
    if (curve < 0 || u32(curve) >= mWeightNum)
        return 0.0f;
    return evalKeyTrack(mppKeys[curve], mpCurve[curve].mKeyNum, frame, mpCurve[curve].mDefault);
}
