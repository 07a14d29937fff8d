/*
 * Holds four linked tables for sets, speakers, curves and curve points, and computes from them
 * where a speaker stands for a listener and how loud it is. The tables are either built from
 * resources by convert, which owns its memory, or borrowed from a loaded image after their links
 * are checked. Both ways start by clearing the old state and set the counts last, so a failed load
 * leaves an empty object. evaluate follows the links from set to speaker to curve, and the write
 * functions put the same records into a stream.
 */
#include "SoundSpeakerTables.h"

#include "ZeOffset.h"
#include "ZeStreamWriter.h"
#include "rSoundDirectionalCurveXml.h"
#include "rSoundSpeakerSetXml.h"

#include <cmath>

namespace {

constexpr f32 kDegreesToRadians = 0.017453292f;
constexpr f32 kInversePi = 0.31830987f;
// Compared with a squared distance, so it stands for a distance of about 0.000345. Below that the
// direction to the speaker has no useful value and the division by the length could be by zero.
constexpr f32 kAtListener = 1.1920929e-7f;

// Null for a count of 0 is not a failure, which is why callers test the count together with the
// pointer.
template <class T>
T* allocTable(u32 count) {
    return count ? static_cast<T*>(zeAlloc(ZeHeapSlot::Resource, count * u32(sizeof(T)), 16)) : nullptr;
}

// Clears the translation row and the last column but keeps the upper 3x3 part, including any scale
// in it. Directions can then be turned without being moved.
ZeMatrix rotationOnly(const ZeMatrix& m) {
    ZeMatrix r = m;
    r.setRow(3, ZeVector3(0.0f, 0.0f, 0.0f), 1.0f);
    for (u32 i = 0; i < 3; ++i)
        r.m[i][3] = 0.0f;
    return r;
}

}  // namespace

void SoundSpeakerTables::clear() {
    // Borrowed tables belong to the image and must not be freed. The casts are valid because owned
    // tables were allocated as writable memory by convert.
    if (mIsOwned) {
        zeFree(const_cast<Set*>(mpSet));
        zeFree(const_cast<Speaker*>(mpSpeaker));
        zeFree(const_cast<Curve*>(mpCurve));
        zeFree(const_cast<Point*>(mpPoint));
    }
    mpSet = nullptr;
    mpSpeaker = nullptr;
    mpCurve = nullptr;
    mpPoint = nullptr;
    mSetNum = mSpeakerNum = mCurveNum = mPointNum = 0;
    mIsOwned = false;
}

// Works in two passes: the first counts speakers, distinct curves and points so that each table is
// allocated once at its final size, the second fills them. A null entry in sets still gets a
// record, with 0 speakers, so that set indices match list positions.
bool SoundSpeakerTables::convert(const rSoundSpeakerSetXml* const* sets, u32 setNum) {
    clear();
    // The speakers in use and the distinct curves in order of first appearance.
    u32 speakerNum = 0;
    for (u32 s = 0; s < setNum; ++s)
        speakerNum += sets[s] ? sets[s]->getSpeakerNum() : 0;
    // Each speaker brings at most one new curve, so speakerNum is enough room for the distinct
    // ones.
    const rSoundDirectionalCurveXml** distinct = allocTable<const rSoundDirectionalCurveXml*>(speakerNum);
    if (speakerNum && !distinct)
        return false;
    u32 curveNum = 0;
    u32 pointNum = 0;
    for (u32 s = 0; s < setNum; ++s) {
        for (u32 k = 0; sets[s] && k < sets[s]->getSpeakerNum(); ++k) {
            const rSoundDirectionalCurveXml* curve = sets[s]->getCurve(k);
            u32 c = 0;
            while (c < curveNum && distinct[c] != curve)
                ++c;
            // Reaching curveNum means the curve was not seen before. Points are added only then,
            // so two speakers sharing a 5-point curve need one curve record and 5 points.
            if (curve && c == curveNum) {
                distinct[curveNum++] = curve;
                const rSoundDirectionalCurveXml::Curve* effective = curve->getEffectiveCurve();
                pointNum += effective ? effective->getPointNum() : 0;
            }
        }
    }
    auto* setTable = allocTable<Set>(setNum);
    auto* speakerTable = allocTable<Speaker>(speakerNum);
    auto* curveTable = allocTable<Curve>(curveNum);
    auto* pointTable = allocTable<Point>(pointNum);
    // The members and the ownership flag are set before the allocations are checked, so that
    // clear() frees whichever tables were obtained when another one failed.
    mpSet = setTable;
    mpSpeaker = speakerTable;
    mpCurve = curveTable;
    mpPoint = pointTable;
    mIsOwned = true;
    if ((setNum && !setTable) || (speakerNum && !speakerTable) || (curveNum && !curveTable) ||
        (pointNum && !pointTable)) {
        zeFree(distinct);
        clear();
        return false;
    }

    u32 point = 0;
    for (u32 c = 0; c < curveNum; ++c) {
        const rSoundDirectionalCurveXml::Curve* effective = distinct[c]->getEffectiveCurve();
        const u32 count = effective ? effective->getPointNum() : 0;
        // A curve resource without an effective curve keeps its record, with no points and both
        // end values 1, so the indices of later curves do not shift.
        curveTable[c] = {count, effective ? effective->mZeroRadianValue : 1.0f,
                         effective ? effective->mPiRadianValue : 1.0f, count ? point : kNone};
        for (u32 i = 0; i < count; ++i) {
            const rSoundDirectionalCurveXml::Element* element = effective->getPoint(i);
            // A missing element still fills its slot with a zero point; skipping it would break
            // the first index and count just stored.
            pointTable[point++] = element ? Point{element->mAngle, element->mValue} : Point{0.0f, 0.0f};
        }
    }
    u32 speaker = 0;
    for (u32 s = 0; s < setNum; ++s) {
        const u32 count = sets[s] ? sets[s]->getSpeakerNum() : 0;
        // speaker is the running total: sets with 2 and 6 speakers get first indices 0 and 2, and
        // 8 speaker records follow in all.
        setTable[s] = {sets[s] ? sets[s]->mCoordinate : 0, count, speaker};
        for (u32 k = 0; k < count; ++k) {
            const ZeVector3& position = sets[s]->mSpeakerPosition[k];
            const ZeVector3& orientation = sets[s]->mSpeakerOrientation[k];
            const rSoundDirectionalCurveXml* curve = sets[s]->getCurve(k);
            u32 c = 0;
            // The first pass collected each non-null curve, so the search finds it; a null one
            // runs to curveNum and is stored as kNone.
            while (c < curveNum && distinct[c] != curve)
                ++c;
            speakerTable[speaker++] = {{position.x, position.y, position.z},
                                       {orientation.x * kDegreesToRadians, orientation.y * kDegreesToRadians,
                                        orientation.z * kDegreesToRadians},
                                       curve ? c : kNone};
        }
    }
    zeFree(distinct);
    mSetNum = setNum;
    mSpeakerNum = speakerNum;
    mCurveNum = curveNum;
    mPointNum = pointNum;
    return true;
}

// Checks the sets' speaker ranges, then the speakers' curves, then the curves' point ranges; the first
// record at fault is named. The tables are not copied: they stay where the image holds them.
bool SoundSpeakerTables::borrow(const Set* sets, u32 setNum, const Speaker* speakers, u32 speakerNum,
                                const Curve* curves, u32 curveNum, const Point* points, u32 pointNum,
                                u32& badTable, u32& badIndex) {
    clear();
    for (u32 i = 0; i < setNum; ++i) {
        // Comparing with the remainder avoids a sum that could wrap. With 8 speakers, a set that
        // starts at 6 and claims 3 fails because only 2 remain. The first test keeps the
        // subtraction from going below zero.
        if (sets[i].mSpeakerNum && (sets[i].mFirstSpeaker >= speakerNum ||
                                    sets[i].mSpeakerNum > speakerNum - sets[i].mFirstSpeaker)) {
            badTable = 0;
            badIndex = i;
            return false;
        }
    }
    for (u32 i = 0; i < speakerNum; ++i) {
        if (speakers[i].mCurve != kNone && speakers[i].mCurve >= curveNum) {
            badTable = 1;
            badIndex = i;
            return false;
        }
    }
    for (u32 i = 0; i < curveNum; ++i) {
        // Curves without points are skipped because their first index may be kNone, as convert
        // writes it.
        if (curves[i].mPointNum &&
            (curves[i].mFirstPoint >= pointNum || curves[i].mPointNum > pointNum - curves[i].mFirstPoint)) {
            badTable = 2;
            badIndex = i;
            return false;
        }
    }
    // Ownership stays false from clear(), so the image must outlive its use through this object.
    mpSet = sets;
    mpSpeaker = speakers;
    mpCurve = curves;
    mpPoint = points;
    mSetNum = setNum;
    mSpeakerNum = speakerNum;
    mCurveNum = curveNum;
    mPointNum = pointNum;
    return true;
}

// The gain is the speaker's curve read at the angle between its facing and the line from it to the
// listener; without a curve, or with the speaker at the listener, it stays 1. In listener space only the
// yaw of the speaker's orientation counts.
SoundSpeakerTables::Placement SoundSpeakerTables::evaluate(u32 set, u32 speaker, const ZeMatrix& emitter,
                                                           const ZeMatrix& listener) const {
    Placement placement;
    // An index out of range returns the default placement with gain 1 instead of reading past the
    // tables.
    if (set >= mSetNum || speaker >= mpSet[set].mSpeakerNum)
        return placement;
    const Speaker& record = mpSpeaker[mpSet[set].mFirstSpeaker + speaker];
    const ZeVector3 position(record.mPosition[0], record.mPosition[1], record.mPosition[2]);
    const ZeVector3 orientation(record.mOrientation[0], record.mOrientation[1], record.mOrientation[2]);
    ZeMatrix rotation;
    switch (mpSet[set].mCoordinate) {
    case 0:
        placement.mPosition = position;
        rotation.setRotationXYZ(ZeVector3(0.0f, orientation.y, 0.0f));
        break;
    case 1:
        placement.mPosition = transformPoint(position, listener);
        rotation.setRotationXYZ(orientation);
        // Matrices apply from left to right: the speaker's own rotation comes first, then the turn
        // into listener space. The emitter case likewise goes through emitter, then listener.
        rotation = rotation * rotationOnly(listener);
        break;
    case 2: {
        const ZeMatrix combined = emitter * listener;
        placement.mPosition = transformPoint(position, combined);
        rotation.setRotationXYZ(orientation);
        rotation = rotation * rotationOnly(combined);
        break;
    }
    default:
        placement.mPosition = position;
        return placement;
    }
    const f32 squared = lengthSq(placement.mPosition);
    if (record.mCurve == kNone || squared < kAtListener)
        return placement;
    const ZeVector3 direction = placement.mPosition * (1.0f / std::sqrt(squared));
    const ZeVector3 forward = transformVector(ZeVector3(0.0f, 0.0f, 1.0f), rotation);
    // direction runs from the listener, at the origin, to the speaker; the minus sign turns it
    // round. A listener-space speaker at (0, 0, 2) with no yaw faces +z, away from the listener,
    // so the cosine is -1 and the curve's value at π applies.
    placement.mGain = curveValue(record.mCurve, -dot(direction, forward));
    return placement;
}

// The curve is walked over the angle as a share of π; an unknown curve gives 1.
f32 SoundSpeakerTables::curveValue(u32 curve, f32 cosine) const {
    if (curve >= mCurveNum)
        return 1.0f;
    const Curve& record = mpCurve[curve];
    // Rounding can push the cosine slightly past 1 or -1, where acos has no result, so both ends
    // are answered before it is called.
    if (cosine >= 1.0f)
        return record.mZeroRadianValue;
    if (cosine <= -1.0f)
        return record.mPiRadianValue;
    // Maps the angle to 0..1: a cosine of 0 is a quarter turn and gives about 0.5.
    const f32 t = std::acos(cosine) * kInversePi;
    if (t <= 0.0f)
        return record.mZeroRadianValue;
    if (t >= 1.0f)
        return record.mPiRadianValue;
    const Point* points = record.mPointNum ? mpPoint + record.mFirstPoint : nullptr;
    return soundCurveWalk(points, record.mPointNum, record.mZeroRadianValue, record.mPiRadianValue, t);
}

// A misplaced table names its offset's header word; a bad index names the byte of the record that holds
// it.
bool SoundSpeakerTables::borrowImage(const ZeByteSpan& image, const u32* counts, const u32* offsets,
                                     u32 offsetsAt, u32& badOffset) {
    clear();
    const void* tables[4] = {};
    for (u32 t = 0; t < 4; ++t) {
        if (counts[t] == 0)
            continue;
        // The size is multiplied in 64 bits, so a huge count cannot wrap round to a small size
        // that would pass the check.
        if (offsets[t] % 4 != 0 || !image.contains(offsets[t], u64(counts[t]) * kRecordSize[t])) {
            badOffset = offsetsAt + 4 * t;
            return false;
        }
        tables[t] = image.data() + offsets[t];
    }
    u32 badTable = 0;
    u32 badIndex = 0;
    if (borrow(static_cast<const Set*>(tables[0]), counts[0], static_cast<const Speaker*>(tables[1]),
               counts[1], static_cast<const Curve*>(tables[2]), counts[2],
               static_cast<const Point*>(tables[3]), counts[3], badTable, badIndex))
        return true;
    // The byte position of the record: with table B at offset 100 and bad index 3, it is 100 + 3 *
    // 28 = 184.
    badOffset = offsets[badTable] + badIndex * kRecordSize[badTable];
    return false;
}

// The order A, B, C, D must stay the same here, in tableNum and in kRecordSize, since one index
// selects from all three.
const void* SoundSpeakerTables::table(u32 index) const {
    const void* tables[4] = {mpSet, mpSpeaker, mpCurve, mpPoint};
    return tables[index];
}

u32 SoundSpeakerTables::tableNum(u32 index) const {
    const u32 counts[4] = {mSetNum, mSpeakerNum, mCurveNum, mPointNum};
    return counts[index];
}

// The table's address is the key that ties a reference to its data in writeTables, so the tables
// must not be rebuilt or cleared between the two calls.
void SoundSpeakerTables::writeReferences(ZeStreamWriter& writer) const {
    for (u32 t = 0; t < 4; ++t) {
        if (tableNum(t))
            writer.writeObjectRef(table(t));
        else
            writer.writeU32(kNone);
    }
}

void SoundSpeakerTables::writeTables(ZeStreamWriter& writer) const {
    for (u32 t = 0; t < 4; ++t) {
        if (!tableNum(t))
            continue;
        writer.resolveObjectRef(table(t));
        // Records go out as they lie in memory, so changing a struct's layout changes the file
        // format that borrowImage reads.
        writer.write(table(t), tableNum(t) * kRecordSize[t]);
    }
}
