#pragma once
// Distance curve sets: numbered entries naming a volume, a reverb-send and an LFE curve. "scs" is the baked
// native file ("SCST" 3); "scs.xml" lists the entries with their curve files and bakes the same tables.
#include "SoundCurve.h"
#include "SoundFile.h"
#include "ZeArray.h"
#include "ZeOffset.h"
#include "ZeText.h"
#include "cResource.h"

class rSoundCurveXml;

class rSoundCurveSet : public cResource {
    ZE_CLASS(rSoundCurveSet, cResource)
public:
    static constexpr u32 kMagic = 0x54534353;  // "SCST"
    static constexpr u32 kVersion = 3;
    static constexpr u32 kWriteBufferSize = 4096;
    static constexpr u32 kEntryMax = 0x10000;  // entry numbers are 16-bit

    enum Kind : u32 { KindVolume, KindReverbSend, KindLFE, KindNum };

    using Header = SoundTableHeader;  // the counts: entries, then curves
    /// One entry: its number (-1 for a number no entry uses) and a curve index per kind (-1 = none).
    struct Entry {
        s16 mNumber;
        s16 mCurve[KindNum];
    };
    static_assert(sizeof(Entry) == 8);
    /// One baked curve; its points follow it.
    struct CurveRecord {
        u32 mPointNum;
        f32 mMaxDistance;  // world units
        f32 mStartValue;
        f32 mEndValue;
    };
    static_assert(sizeof(CurveRecord) == 16);

    rSoundCurveSet();
    ~rSoundCurveSet() override;

    const char* getExtension() const override { return "scs"; }
    /// Reads an "scs" file and checks every count, index and offset in it; a bad file fails with its name
    /// and the byte offset and the set keeps its earlier tables.
    bool load(ZeStream& stream) override;
    /// Writes the "scs" file of the current tables.
    bool save(ZeStream& stream) override;

    /// The curve of that kind of entry `id` at `distance`; 1.0 when nothing is loaded, for an id not below
    /// the entry count and for an entry without a curve of the kind.
    f32 evaluate(u32 kind, u32 id, f32 distance) const;
    f32 getVolume(u32 id, f32 distance) const { return evaluate(KindVolume, id, distance); }
    f32 getReverbSend(u32 id, f32 distance) const { return evaluate(KindReverbSend, id, distance); }
    f32 getLFE(u32 id, f32 distance) const { return evaluate(KindLFE, id, distance); }

    bool hasTables() const { return mpBlock != nullptr; }
    u32 getEntryNum() const { return mEntryNum; }
    u32 getCurveNum() const { return mCurveNum; }
    const Entry& getEntry(u32 index) const { return mpEntry[index]; }
    const CurveRecord& getCurve(u32 index) const { return *mppCurve[index]; }
    const SoundCurvePoint* getPoints(u32 index) const {
        return reinterpret_cast<const SoundCurvePoint*>(mppCurve[index] + 1);
    }

protected:
    /// Takes `block` (a whole file image of `size` bytes) as the new tables when every check passes; else
    /// frees it and keeps the earlier tables.
    bool adopt(u8* block, u32 size);

private:
    void freeTables();

    u8* mpBlock = nullptr;  // the file image, from the "Resource" heap
    u32 mBlockSize = 0;
    u32 mEntryNum = 0;
    u32 mCurveNum = 0;
    const Entry* mpEntry = nullptr;
    const CurveRecord** mppCurve = nullptr;  // per curve index, resolved from the offset table at load
};

class rSoundCurveSetXml : public rSoundCurveSet {
    ZE_CLASS(rSoundCurveSetXml, rSoundCurveSet)
public:
    class BasicCurves : public ZeObject {
        ZE_CLASS(BasicCurves, ZeObject)
    public:
        ~BasicCurves() override;
        void registerProperties(ZePropertyList& list) override;
        /// The curve of a kind, or null.
        rSoundCurveXml* getCurve(u32 kind) const;
        /// Takes a reference to `curve` for that kind and drops the one held.
        void setCurve(u32 kind, rSoundCurveXml* curve);

        u32 mID = 0;
        cResource* mpVolumeCurve = nullptr;  // counted references to rSoundCurveXml resources
        cResource* mpReverbSendCurve = nullptr;
        cResource* mpLFECurve = nullptr;
        ZeText mComment;
    };

    rSoundCurveSetXml();

    const char* getExtension() const override { return "scs.xml"; }
    /// Reads the document "SoundCurveSet" and bakes it.
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    bool saveNative(ZeStream& stream) override { return rSoundCurveSet::save(stream); }
    /// Empties the entry list.
    void unload() override { mCurveLists.clear(); }
    void registerProperties(ZePropertyList& list) override;

    /// Bakes the entries into the tables; an empty list leaves the set as it was.
    void bake();

    ZeArray mCurveLists;  // owns its elements from construction, so that a load gives none two owners
};
