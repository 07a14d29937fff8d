#include "rSoundCurveSet.h"

#include "SoundFile.h"
#include "ZeStream.h"
#include "ZeStreamWriter.h"

#include <cstring>

ZE_CLASS_DEFINE(rSoundCurveSet, cResource, Resource)

rSoundCurveSet::rSoundCurveSet() { mAttr = kSoundAttrNativeTable; }

rSoundCurveSet::~rSoundCurveSet() { freeTables(); }

void rSoundCurveSet::freeTables() {
    zeFreeAndClear(mpBlock);
    zeFreeAndClear(mppCurve);
    mpEntry = nullptr;
    mBlockSize = mEntryNum = mCurveNum = 0;
}

bool rSoundCurveSet::load(ZeStream& stream) {
    u32 size = 0;
    u8* block = soundReadWholeOf(stream, *this, size);
    return block && adopt(block, size);
}

// Takes a whole file's image, read or built from a definition, as the set's tables once every entry's
// curve index and every curve record check; a curve index below 0 is allowed. On a fault the block is freed,
// the fault reported and the tables held so far stay.
bool rSoundCurveSet::adopt(u8* block, u32 size) {
    const ZeByteSpan image(block, size);
    Header header;
    u32 at = 0;
    const char* error = soundCheckTableHeader(image, kMagic, kVersion, sizeof(Entry), 4, header, at);
    const CurveRecord** curves = nullptr;
    const u32 tableAt = u32(sizeof(Header)) + header.mFirstNum * u32(sizeof(Entry));
    const Entry* entries = error ? nullptr : Off32<Entry>(sizeof(Header)).get(image, header.mFirstNum);
    for (u32 i = 0; !error && i < header.mFirstNum; ++i) {
        for (s16 curve : entries[i].mCurve) {
            if (curve >= 0 && u32(curve) >= header.mSecondNum) {
                error = "curve index past the curve count";
                at = u32(sizeof(Header)) + i * u32(sizeof(Entry));
            }
        }
    }
    if (!error && header.mSecondNum) {
        curves = static_cast<const CurveRecord**>(
            zeAlloc(ZeHeapSlot::Resource, header.mSecondNum * u32(sizeof(void*)), 16));
        if (!curves)
            error = "out of memory";
    }
    for (u32 i = 0; !error && i < header.mSecondNum; ++i) {
        u32 offset = 0;
        image.read(tableAt + 4 * i, offset);
        curves[i] = Off32<CurveRecord>(offset).get(image);
        if (!curves[i] ||
            curves[i]->mPointNum > (size - offset - sizeof(CurveRecord)) / sizeof(SoundCurvePoint)) {
            error = "curve record outside the file or misaligned";
            at = tableAt + 4 * i;
        }
    }
    if (error) {
        zeFree(curves);
        zeFree(block);
        return soundFileError(*this, error, at);
    }
    freeTables();
    mpBlock = block;
    mBlockSize = size;
    mEntryNum = header.mFirstNum;
    mCurveNum = header.mSecondNum;
    mpEntry = entries;
    mppCurve = curves;
    return true;
}

// Entry `id`'s curve of `kind`, read at `distance` as a share of the curve's maximum distance and at its
// end value from there on; 1 for an unknown entry or one without such a curve.
f32 rSoundCurveSet::evaluate(u32 kind, u32 id, f32 distance) const {
    if (!mpBlock || id >= mEntryNum || kind >= KindNum)
        return 1.0f;
    const s16 index = mpEntry[id].mCurve[kind];
    if (index < 0)
        return 1.0f;
    const CurveRecord& curve = *mppCurve[index];
    if (distance >= curve.mMaxDistance)
        return curve.mEndValue;
    return soundCurveWalk(getPoints(u32(index)), curve.mPointNum, curve.mStartValue, curve.mEndValue,
                          distance / curve.mMaxDistance);
}

bool rSoundCurveSet::save(ZeStream& stream) {
    // Every record gets its own reference entry, also in a file with more curves than the usual table holds.
    ZeStreamWriter writer(stream, kWriteBufferSize,
                          mCurveNum > kWriteBufferSize ? mCurveNum : kWriteBufferSize);
    for (u32 word : {kMagic, kVersion, mEntryNum, mCurveNum})
        writer.writeU32(word);
    if (mEntryNum)
        writer.write(mpEntry, mEntryNum * u32(sizeof(Entry)));
    for (u32 i = 0; i < mCurveNum; ++i)
        writer.writeObjectRef(mppCurve[i]);
    for (u32 i = 0; i < mCurveNum; ++i) {
        writer.resolveObjectRef(mppCurve[i]);
        writer.write(mppCurve[i],
                     u32(sizeof(CurveRecord) + mppCurve[i]->mPointNum * sizeof(SoundCurvePoint)));
    }
    return true;
}
