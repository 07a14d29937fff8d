#pragma once
// The speaker tables that request tables store: A one record per speaker set, B one per speaker, C one per
// distinct directional curve, D the curves' points. Links between them are indices (kNone = none), the same
// in memory as in the files.
#include "SoundCurve.h"
#include "ZeMatrix.h"

class ZeByteSpan;
class ZeStreamWriter;
class rSoundSpeakerSetXml;

class SoundSpeakerTables {
public:
    static constexpr u32 kNone = 0xFFFFFFFFu;

    struct Set {
        u32 mCoordinate;    // 0 listener space, 1 world, 2 the emitter's space
        u32 mSpeakerNum;    // 1, 2 or 6; 0 for an unknown setting
        u32 mFirstSpeaker;  // index into B
    };
    static_assert(sizeof(Set) == 12);
    struct Speaker {
        f32 mPosition[3];
        f32 mOrientation[3];  // radians about x, y and z
        u32 mCurve;           // index into C, or kNone
    };
    static_assert(sizeof(Speaker) == 28);
    struct Curve {
        u32 mPointNum;
        f32 mZeroRadianValue;
        f32 mPiRadianValue;
        u32 mFirstPoint;  // index into D, or kNone without points
    };
    static_assert(sizeof(Curve) == 16);
    using Point = SoundCurvePoint;

    /// Where a speaker stands for the listener and how loud it is from there.
    struct Placement {
        ZeVector3 mPosition;  // listener space
        f32 mGain = 1.0f;
    };

    SoundSpeakerTables() = default;
    ~SoundSpeakerTables() { clear(); }
    SoundSpeakerTables(const SoundSpeakerTables&) = delete;
    SoundSpeakerTables& operator=(const SoundSpeakerTables&) = delete;

    /// Builds the four tables (each from the "Resource" heap) from the sets in list order; false, with the
    /// tables empty, when memory runs out.
    bool convert(const rSoundSpeakerSetXml* const* sets, u32 setNum);
    /// Uses tables that lie in a loaded image, after checking that every index stays inside its table.
    /// False, with the tables empty, when one does not; `badTable` (0 = A, 1 = B, 2 = C) and `badIndex` then
    /// name the record.
    bool borrow(const Set* sets, u32 setNum, const Speaker* speakers, u32 speakerNum, const Curve* curves,
                u32 curveNum, const Point* points, u32 pointNum, u32& badTable, u32& badIndex);
    /// Uses the tables of a loaded image from their four counts and offsets (the offset of an empty table is
    /// not looked at): each table inside the image and aligned, every index inside its table. False, with the
    /// tables empty, when a check fails; `badOffset` then names the header word (the offsets lie from
    /// `offsetsAt` on) or the record at fault.
    bool borrowImage(const ZeByteSpan& image, const u32* counts, const u32* offsets, u32 offsetsAt,
                     u32& badOffset);
    /// Writes one reference per table, or 0xFFFFFFFF for an empty one.
    void writeReferences(ZeStreamWriter& writer) const;
    /// Writes the tables that have records, each where its reference points.
    void writeTables(ZeStreamWriter& writer) const;
    /// Frees owned tables; afterwards every count is 0.
    void clear();

    /// Speaker `speaker` of set `set` placed for a listener: `emitter` is the emitting object's matrix,
    /// `listener` takes world space into listener space. An unknown coordinate kind leaves the position as
    /// given with gain 1.0.
    Placement evaluate(u32 set, u32 speaker, const ZeMatrix& emitter, const ZeMatrix& listener) const;
    /// Curve `curve` read at the angle whose cosine is `cosine`.
    f32 curveValue(u32 curve, f32 cosine) const;

    u32 getSetNum() const { return mSetNum; }
    u32 getSpeakerNum() const { return mSpeakerNum; }
    u32 getCurveNum() const { return mCurveNum; }
    u32 getPointNum() const { return mPointNum; }
    const Set& getSet(u32 index) const { return mpSet[index]; }
    const Speaker& getSpeaker(u32 index) const { return mpSpeaker[index]; }
    const Curve& getCurve(u32 index) const { return mpCurve[index]; }
    const Point& getPoint(u32 index) const { return mpPoint[index]; }
    const Set* sets() const { return mpSet; }
    const Speaker* speakers() const { return mpSpeaker; }
    const Curve* curves() const { return mpCurve; }
    const Point* points() const { return mpPoint; }

private:
    static constexpr u32 kRecordSize[4] = {sizeof(Set), sizeof(Speaker), sizeof(Curve), sizeof(Point)};

    const void* table(u32 index) const;
    u32 tableNum(u32 index) const;

    const Set* mpSet = nullptr;
    const Speaker* mpSpeaker = nullptr;
    const Curve* mpCurve = nullptr;
    const Point* mpPoint = nullptr;
    u32 mSetNum = 0;
    u32 mSpeakerNum = 0;
    u32 mCurveNum = 0;
    u32 mPointNum = 0;
    bool mIsOwned = false;  // built by convert, else borrowed from an image
};
