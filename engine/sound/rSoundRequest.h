#pragma once
// Sound request tables: numbered requests that say what playing a sound effect does. "srq" is the native
// file ("SREQ" 14); "srq.xml" lists the requests and converts into the same records.
#include "SoundRequestFields.h"
#include "SoundSpeakerTables.h"
#include "ZeArray.h"
#include "ZeText.h"
#include "cResource.h"

class rSoundPackage;
class rSoundRandom;
class rSoundSpeakerSetXml;

class rSoundRequest : public cResource {
    ZE_CLASS(rSoundRequest, cResource)
public:
    static constexpr u32 kMagic = 0x51455253;  // "SREQ"
    static constexpr u32 kVersion = 14;
    static constexpr u32 kHeaderSize = 52;
    static constexpr u32 kNone = 0xFFFFFFFFu;
    static constexpr u32 kWriteBufferSize = 4096;

    /// One request, as in the file. The two run-time words keep their file values and are never read: the
    /// package and the speaker set of a record are found through the table.
    struct Record {
        u16 mReqNo;
        u16 mUnused0;
        u32 mCategory;
        u32 mCommand;
        u8 mGlobal;
        u8 mUnused1;
        s16 mID[3];
        u8 mPriority;
        u8 mPrioMode;
        u16 mUnused2;
        u32 mLimit;
        s16 mLink;
        s16 mProgramNo;
        s16 mSplitNo;
        u8 mVol;
        u8 mUnused3;
        s16 mPan;
        u16 mUnused4;
        s32 mPitchShift;
        u32 mReverbSend;
        u32 mLFESend;
        u32 mRandomReqNo;
        u32 mDelayTimer;
        u32 mBookingTimer;
        u32 mCenterVolume;
        s32 mVolumeCurveID;
        s32 mReverbCurveID;
        s32 mLFECurveID;
        s32 mDirectionalCurveID;
        s16 mEqNo;
        s16 mEqReverbNo;
        f32 mInteriorDistance;
        f32 mDopplerScaler;
        s32 mFreeArea[8];
        s16 mRandomVolumeMax;
        s16 mRandomVolumeMin;
        s16 mRandomPitchMax;
        s16 mRandomPitchMin;
        s32 mPackageIndex;     // into the package path table, -1 = none
        s32 mSpeakerSetIndex;  // into speaker table A, -1 = none
        u32 mRunPackage;       // run-time word of the file, never read
        u32 mRunSpeakerSet;    // run-time word of the file, never read
    };
    static_assert(sizeof(Record) == 152);

    rSoundRequest();
    ~rSoundRequest() override;

    const char* getExtension() const override { return "srq"; }
    /// Reads an "srq" file, checks every count, offset, path and index in it, then fetches its packages and
    /// random table by path. A bad file fails with its name and the byte offset, fetching nothing.
    bool load(ZeStream& stream) override;
    /// Writes the "srq" file; a table without requests writes nothing.
    bool save(ZeStream& stream) override;
    /// Lets go of everything; the table is empty afterwards.
    void clear();

    /// The first record numbered `number`; numbers above 65,535 never match.
    const Record* findRequest(u32 number) const;
    u32 getRecordNum() const { return mRecordNum; }
    const Record& getRecord(u32 index) const { return mpRecord[index]; }
    /// The package of a record of this table, or null.
    rSoundPackage* getPackage(const Record& record) const;
    /// The table A index of a record's speaker set, or SoundSpeakerTables::kNone.
    u32 getSpeakerSet(const Record& record) const;
    const SoundSpeakerTables& getSpeakerTables() const { return mSpeakerTables; }
    rSoundRandom* getRandom() const { return mpRandom; }
    /// Entries of the package path table the file gets.
    u32 getPackagePathNum() const { return mPackagePathNum; }

protected:
    bool fail(const char* what, u32 offset);
    /// The path written for package path table entry `index`: the converted table's package, or the loaded
    /// file's own path ("" for an entry no record uses).
    const char* getPackagePath(u32 index) const;

    u8* mpBlock = nullptr;  // the file as read, from the "Resource" heap; null when converted
    u32 mRecordNum = 0;
    Record* mpRecord = nullptr;            // in the block, or owned when converted
    ZeArray mPackageList;                  // converted form: the distinct packages, one reference each
    rSoundPackage** mppPackage = nullptr;  // per record, one reference each
    rSoundRandom* mpRandom = nullptr;      // counted reference
    SoundSpeakerTables mSpeakerTables;
    const char* mpRandomPath = nullptr;     // loaded form: in the block
    const char** mppPackagePath = nullptr;  // loaded form: per package index, in the block or null
    u32 mPackagePathNum = 0;
};

class rSoundRequestXml : public rSoundRequest {
    ZE_CLASS(rSoundRequestXml, rSoundRequest)
public:
    class ElementData : public ZeObject, public SoundRequestFields {
        ZE_CLASS(ElementData, ZeObject)
    public:
        ~ElementData() override;
        void registerProperties(ZePropertyList& list) override;

        u16 mReqNo = 0;
        u32 mCategory = 0;
        u32 mCommand = 1;
        s16 mProgramNo = 0;
        s16 mSplitNo = 0;
        u8 mVol = 127;
        cResource* mpPackage = nullptr;  // counted reference to an rSoundPackage
    };

    rSoundRequestXml();
    ~rSoundRequestXml() override;

    const char* getExtension() const override { return "srq.xml"; }
    /// Reads the document "SoundRequest" and converts it.
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    bool saveNative(ZeStream& stream) override { return rSoundRequest::save(stream); }
    /// Empties the element list.
    void unload() override { mElementList.clear(); }
    void registerProperties(ZePropertyList& list) override;

    /// One record per element; the distinct packages and speaker sets gathered in element order.
    void convert();

    cResource* mpRandomRequestTable = nullptr;  // counted reference to an rSoundRandom
    ZeArray mElementList;  // owns its elements from construction, so that a load gives none two owners
    s32 mElementCursor = -1;
};
