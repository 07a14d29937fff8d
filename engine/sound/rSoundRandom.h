#pragma once
// Random request sets: each set picks one of up to sixteen request numbers by percent, without immediate
// repeats unless it is in simple mode. "srd" is the native file ("DNRS" 2); "srd.xml" converts into it.
#include "ZeArray.h"
#include "ZeText.h"
#include "cResource.h"

class rSoundRandom : public cResource {
    ZE_CLASS(rSoundRandom, cResource)
public:
    static constexpr u32 kMagic = 0x53524E44;  // "DNRS"
    static constexpr u32 kVersion = 2;
    static constexpr u32 kHeaderSize = 16;
    static constexpr u32 kPairNum = 16;
    static constexpr u32 kWriteBufferSize = 4096;

    struct Record {
        u32 mNumber;
        struct Pair {
            u32 mRequest;
            u32 mPercent;
        } mPair[kPairNum];
        u8 mIsSimple;
        u8 mUnused[3];
        s32 mLastPick;  // the request chosen last, -1 when none
    };
    static_assert(sizeof(Record) == 140);

    rSoundRandom();
    ~rSoundRandom() override;

    const char* getExtension() const override { return "srd"; }
    /// Reads an "srd" file; a bad one fails with its name and the byte offset and leaves the table empty.
    bool load(ZeStream& stream) override;
    /// Writes the "srd" file; an empty table writes nothing.
    bool save(ZeStream& stream) override;

    /// A request number of set `number` drawn by percent, or -1 for an unknown set and for a set whose
    /// percents give nothing to draw. Outside simple mode the pick differs from the last one whenever the
    /// set can give another number.
    s32 pickRequest(u32 number);

    u32 getRecordNum() const { return mRecordNum; }
    const Record& getRecord(u32 index) const { return mpRecord[index]; }

protected:
    void clearTable();

    u8* mpBlock = nullptr;  // the file as read, from the "Resource" heap
    u32 mRecordNum = 0;
    Record* mpRecord = nullptr;  // in the block, or owned when converted
};

class rSoundRandomXml : public rSoundRandom {
    ZE_CLASS(rSoundRandomXml, rSoundRandom)
public:
    class ElementData : public ZeObject {
        ZE_CLASS(ElementData, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;

        u32 mReqNo = 0;
        ZeText mNote;
        u32 mRandomReqNo[kPairNum] = {};
        u32 mPercent[kPairNum] = {};
        ZeText mComment;
        s32 mTotal = 0;  // kept in documents only
        bool mIsSimpleRandomMode = false;
    };

    rSoundRandomXml();

    const char* getExtension() const override { return "srd.xml"; }
    /// Reads the document "SoundRandom" and converts it.
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    bool saveNative(ZeStream& stream) override { return rSoundRandom::save(stream); }
    /// Empties the element list.
    void unload() override { mElementList.clear(); }
    void registerProperties(ZePropertyList& list) override;

    /// One native record per element, in list order.
    void convert();

    ZeArray mElementList;  // owns its elements from construction, so that a load gives none two owners
    s32 mElementCursor = -1;
};
