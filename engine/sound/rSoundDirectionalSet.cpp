/*
 * Loads a table of numbered entries that name directional curves and answers the value for an id
 * and an angle. The whole file image is checked once and then kept as a single block. References
 * inside it stay file offsets and become pointers at each use, so the accessors rely on the checks
 * made when the block was adopted. Saving writes a new file from that same block.
 */
#include "rSoundDirectionalSet.h"

#include "SoundFile.h"
#include "ZeStream.h"
#include "ZeStreamWriter.h"

ZE_CLASS_DEFINE(rSoundDirectionalSet, cResource, Resource)

rSoundDirectionalSet::rSoundDirectionalSet() { mAttr = kSoundAttrNativeTable; }

rSoundDirectionalSet::~rSoundDirectionalSet() { freeTables(); }

// Ends the life of every entry, curve and point pointer taken from the block. With the counts at
// 0, lookups find no entry and give 1.
void rSoundDirectionalSet::freeTables() {
    zeFreeAndClear(mpBlock);
    mBlockSize = mEntryNum = mCurveNum = 0;
}

bool rSoundDirectionalSet::load(ZeStream& stream) {
    u32 size = 0;
    u8* block = soundReadWholeOf(stream, *this, size);
    return block && adopt(block, size);
}

// Owns `block` whatever the outcome: it is kept on success and freed on a fault. The earlier
// tables are released only after the last check, so a bad file leaves them usable.
bool rSoundDirectionalSet::adopt(u8* block, u32 size) {
    const ZeByteSpan image(block, size);
    Header header;
    u32 at = 0;
    // Must come first, because the loops below take their bounds from the header; an error here
    // skips them.
    const char* error =
        soundCheckTableHeader(image, kMagic, kVersion, sizeof(Entry), sizeof(CurveRecord), header, at);
    // Entries name one of the curve records; every record's points lie inside the file.
    const u32 curvesAt = u32(sizeof(Header) + header.mFirstNum * sizeof(Entry));
    for (u32 i = 0; !error && i < header.mSecondNum; ++i) {
        CurveRecord curve{};
        // Set before each check. The loop stops at the first fault, so this still holds the faulty
        // record's offset for the report.
        at = curvesAt + i * u32(sizeof(CurveRecord));
        image.read(at, curve);
        // A curve without points must also have a count of 0, since a lookup would otherwise walk
        // points that do not exist.
        if (curve.mPoints.raw() == kNone ? curve.mPointNum != 0 : !curve.mPoints.get(image, curve.mPointNum))
            error = "curve points outside the file or misaligned";
    }
    for (u32 i = 0; !error && i < header.mFirstNum; ++i) {
        Entry entry{};
        at = u32(sizeof(Header)) + i * u32(sizeof(Entry));
        image.read(at, entry);
        const u32 offset = entry.mCurve.raw();
        // The lower bound is tested first because the unsigned subtraction would wrap. With
        // 16-byte records and three curves, `curvesAt` + 32 names the third, + 40 falls inside it
        // and + 48 lies past the end.
        if (offset != kNone && (offset < curvesAt || (offset - curvesAt) % sizeof(CurveRecord) != 0 ||
                                (offset - curvesAt) / sizeof(CurveRecord) >= header.mSecondNum))
            error = "entry names no curve record";
    }
    if (error) {
        zeFree(block);
        return soundFileError(*this, error, at);
    }
    freeTables();
    mpBlock = block;
    mBlockSize = size;
    mEntryNum = header.mFirstNum;
    mCurveNum = header.mSecondNum;
    return true;
}

// `index` is a position in the table, not an entry's number, and must be below the entry count.
const rSoundDirectionalSet::CurveRecord* rSoundDirectionalSet::getEntryCurve(u32 index) const {
    const Off32<CurveRecord> offset = entries()[index].mCurve;
    return offset.raw() == kNone ? nullptr : offset.get(ZeByteSpan(mpBlock, mBlockSize));
}

const SoundCurvePoint* rSoundDirectionalSet::getPoints(const CurveRecord& curve) const {
    return curve.mPoints.raw() == kNone ? nullptr
                                        : curve.mPoints.get(ZeByteSpan(mpBlock, mBlockSize), curve.mPointNum);
}

// `angle` counts half turns: 0 gives the curve's zero-radian value, 1 its π value. An id without an entry,
// or whose entry has no curve, gives 1.
f32 rSoundDirectionalSet::getValue(u32 id, f32 angle) const {
    // Numbers need not follow the table order, so the entries are searched one by one; the first
    // match wins if a number repeats.
    for (u32 i = 0; i < mEntryNum; ++i) {
        if (entries()[i].mNumber != id)
            continue;
        const CurveRecord* curve = getEntryCurve(i);
        if (!curve)
            return 1.0f;
        // The ends are settled here, so the walk gets only angles between 0 and 1, such as 0.5 for
        // a quarter turn.
        if (angle <= 0.0f)
            return curve->mZeroRadianValue;
        if (angle >= 1.0f)
            return curve->mPiRadianValue;
        return soundCurveWalk(getPoints(*curve), curve->mPointNum, curve->mZeroRadianValue,
                              curve->mPiRadianValue, angle);
    }
    return 1.0f;
}

// Writes the header, the entries with a reference to their curve, the curves with a reference to their
// points, then the points; each reference is patched when the record it names is written. `kNone` stands
// for no curve or no points. The writer's table holds at least one slot per reference.
bool rSoundDirectionalSet::save(ZeStream& stream) {
    // One reference per entry and two per curve at most: 10 entries and 4 curves need up to 18.
    const u32 references = mEntryNum + 2 * mCurveNum;
    ZeStreamWriter writer(stream, kWriteBufferSize,
                          references > kWriteBufferSize ? references : kWriteBufferSize);
    for (u32 word : {kMagic, kVersion, mEntryNum, mCurveNum})
        writer.writeU32(word);
    for (u32 i = 0; i < mEntryNum; ++i) {
        writer.writeU32(entries()[i].mNumber);
        if (const CurveRecord* curve = getEntryCurve(i))
            writer.writeObjectRef(curve);
        else
            writer.writeU32(kNone);
    }
    const auto* curves =
        reinterpret_cast<const CurveRecord*>(mpBlock + sizeof(Header) + mEntryNum * sizeof(Entry));
    for (u32 i = 0; i < mCurveNum; ++i) {
        // This address equals the one `getEntryCurve` gave for the entries above, which is how
        // their references find this record.
        writer.resolveObjectRef(&curves[i]);
        writer.writeU32(curves[i].mPointNum);
        writer.writeF32(curves[i].mZeroRadianValue);
        writer.writeF32(curves[i].mPiRadianValue);
        // The same condition must hold in the loop below, or a reference written here would never
        // be patched.
        if (const SoundCurvePoint* points = getPoints(curves[i]); points && curves[i].mPointNum)
            writer.writeObjectRef(points);
        else
            writer.writeU32(kNone);
    }
    for (u32 i = 0; i < mCurveNum; ++i) {
        const SoundCurvePoint* points = getPoints(curves[i]);
        if (!points || curves[i].mPointNum == 0)
            continue;
        writer.resolveObjectRef(points);
        writer.write(points, curves[i].mPointNum * u32(sizeof(SoundCurvePoint)));
    }
    return true;
}
