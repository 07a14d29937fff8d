#pragma once
// Directional sets: numbered entries each naming a directional curve. "sds" is the baked native file
// ("SDST" 3); "sds.xml" lists the entries with their curve files and bakes the same tables.
#include "SoundCurve.h"
#include "SoundFile.h"
#include "ZeArray.h"
#include "ZeOffset.h"
#include "ZeText.h"
#include "cResource.h"

class rSoundDirectionalCurveXml;

class rSoundDirectionalSet : public cResource {
    ZE_CLASS(rSoundDirectionalSet, cResource)
public:
    static constexpr u32 kMagic = 0x54534453;  // "SDST"
    static constexpr u32 kVersion = 3;
    static constexpr u32 kNone = 0xFFFFFFFFu;
    static constexpr u32 kWriteBufferSize = 4096;

    using Header = SoundTableHeader;  // the counts: entries, then curve records
    struct CurveRecord {
        u32 mPointNum;
        f32 mZeroRadianValue;
        f32 mPiRadianValue;
        Off32<SoundCurvePoint> mPoints;  // kNone without points
    };
    static_assert(sizeof(CurveRecord) == 16);
    struct Entry {
        u32 mNumber;
        Off32<CurveRecord> mCurve;  // kNone without a curve
    };
    static_assert(sizeof(Entry) == 8);

    rSoundDirectionalSet();
    ~rSoundDirectionalSet() override;

    const char* getExtension() const override { return "sds"; }
    /// Reads an "sds" file and checks every count and offset in it; a bad file fails with its name and the
    /// byte offset and the set keeps its earlier tables.
    bool load(ZeStream& stream) override;
    /// Writes the "sds" file of the current tables.
    bool save(ZeStream& stream) override;

    /// The curve of the first entry numbered `id` at `angle` (fraction of half a turn); 1.0 when there is
    /// no such entry or it has no curve.
    f32 getValue(u32 id, f32 angle) const;

    bool hasTables() const { return mpBlock != nullptr; }
    u32 getEntryNum() const { return mEntryNum; }
    u32 getCurveNum() const { return mCurveNum; }
    const Entry& getEntry(u32 index) const { return entries()[index]; }
    /// The curve record of an entry, or null.
    const CurveRecord* getEntryCurve(u32 index) const;
    /// The points of a curve record, or null.
    const SoundCurvePoint* getPoints(const CurveRecord& curve) const;

protected:
    /// Takes `block` (a whole file image of `size` bytes) as the new tables when every check passes; else
    /// frees it and keeps the earlier tables.
    bool adopt(u8* block, u32 size);

private:
    const Entry* entries() const { return reinterpret_cast<const Entry*>(mpBlock + sizeof(Header)); }
    void freeTables();

    u8* mpBlock = nullptr;  // the file image, from the "Resource" heap; offsets in it are file values
    u32 mBlockSize = 0;
    u32 mEntryNum = 0;
    u32 mCurveNum = 0;
};

class rSoundDirectionalSetXml : public rSoundDirectionalSet {
    ZE_CLASS(rSoundDirectionalSetXml, rSoundDirectionalSet)
public:
    class Curve : public ZeObject {
        ZE_CLASS(Curve, ZeObject)
    public:
        ~Curve() override;
        void registerProperties(ZePropertyList& list) override;
        rSoundDirectionalCurveXml* getCurve() const;
        /// Takes a reference to `curve` and drops the one held.
        void setCurve(rSoundDirectionalCurveXml* curve);

        u32 mID = 0;
        cResource* mpDirectionalCurve = nullptr;  // counted reference to an rSoundDirectionalCurveXml
        ZeText mComment;
    };

    rSoundDirectionalSetXml();

    const char* getExtension() const override { return "sds.xml"; }
    /// Reads the document "SoundDirectionalSet" and bakes it.
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    bool saveNative(ZeStream& stream) override { return rSoundDirectionalSet::save(stream); }
    /// Empties the entry list.
    void unload() override { mCurveLists.clear(); }
    void registerProperties(ZePropertyList& list) override;

    /// Bakes the entries into the tables; an empty list leaves the set as it was.
    void bake();

    ZeArray mCurveLists;  // owns its elements from construction, so that a load gives none two owners
};
