#pragma once
// Stream request tables: numbered requests that play, fade, pause and stop long Ogg Vorbis sounds on the
// stream voices. "stq" is the native file ("STRQ" 16); "stq.xml" lists the requests and converts into the
// same records. Each distinct source gets one stream source that serves its bytes to the decoders.
#include "SoundRequestFields.h"
#include "SoundSpeakerTables.h"
#include "ZeArray.h"
#include "ZeFile.h"
#include "ZeFileStream.h"
#include "ZeText.h"
#include "cResource.h"

struct OggVorbis_File;
class rSoundRandom;
class rSoundSource;
class rSoundSpeakerSetXml;

class rSoundStreamRequest : public cResource {
    ZE_CLASS(rSoundStreamRequest, cResource)
public:
    static constexpr u32 kMagic = 0x51525453;  // "STRQ"
    static constexpr u32 kVersion = 16;
    static constexpr u32 kHeaderSize = 60;
    static constexpr u32 kNone = 0xFFFFFFFFu;
    static constexpr u32 kWriteBufferSize = 4096;

    /// One request, as in the file. The two run-time words keep their file values and are never read: the
    /// stream source and the speaker set of a record are found through the table.
    struct Record {
        u16 mReqNo;
        u16 mUnused0;
        u32 mCategory;
        u32 mCommand;
        u32 mReadType;      // 0 the whole file in memory, 1 read from the file while playing
        u32 mDiskLocation;  // the Windows location
        u8 mGlobal;
        u8 mUnused1;
        s16 mID[3];
        u8 mPriority;
        u8 mPrioMode;
        u16 mUnused2;
        u32 mLimit;
        s16 mLink;
        s16 mVol;
        s16 mPan;
        u16 mUnused3;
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
        u32 mTime;  // fade time, milliseconds
        s32 mFreeArea[8];
        s16 mRandomVolumeMax;
        s16 mRandomVolumeMin;
        s16 mRandomPitchMax;
        s16 mRandomPitchMin;
        s32 mSourceIndex;      // into the stream sources, -1 = none
        s32 mSpeakerSetIndex;  // into speaker table A, -1 = none
        u32 mRunSource;        // run-time word of the file, never read
        u32 mRunSpeakerSet;    // run-time word of the file, never read
    };
    static_assert(sizeof(Record) == 160);

    /// What the file says of each source.
    struct SourceRecord {
        u32 mPath;      // offset of its path
        u32 mDataSize;  // bytes of the whole encoded source
        u32 mSampleNum;
        u32 mChannelNum;
        s32 mLoopStart;  // frames, -1 = none
        s32 mLoopEnd;
    };
    static_assert(sizeof(SourceRecord) == 24);

    class StreamSource;

    rSoundStreamRequest();
    ~rSoundStreamRequest() override;

    const char* getExtension() const override { return "stq"; }
    /// Reads an "stq" file, checks every count, offset, path and index in it, then fetches its sources and
    /// random table by path. A bad file fails with its name and the byte offset, fetching nothing.
    bool load(ZeStream& stream) override;
    /// Writes the "stq" file; a table without requests writes nothing. A stream source without a source
    /// gets an empty path.
    bool save(ZeStream& stream) override;
    /// Lets go of everything, stream sources included; the table is empty afterwards.
    void clear();

    /// The resource manager's load flags for a source: 1, or for read type 1 0x100 with 5 for disk location
    /// 2, 9 for location 3 and 1 otherwise.
    static u32 sourceLoadFlags(u32 readType, u32 diskLocation);

    /// The first record numbered `number`; numbers above 65,535 never match.
    const Record* findRequest(u32 number) const;
    u32 getRecordNum() const { return mRecordNum; }
    const Record& getRecord(u32 index) const { return mpRecord[index]; }
    /// The stream source of a record of this table, or null.
    StreamSource* getStreamSource(const Record& record) const;
    u32 getSourceNum() const { return mSourceNum; }
    StreamSource& getSource(u32 index) const;
    /// The table A index of a record's speaker set, or SoundSpeakerTables::kNone.
    u32 getSpeakerSet(const Record& record) const;
    const SoundSpeakerTables& getSpeakerTables() const { return mSpeakerTables; }
    rSoundRandom* getRandom() const { return mpRandom; }

protected:
    bool fail(const char* what, u32 offset);
    /// Makes `count` empty stream sources; false when memory runs out.
    bool makeSources(u32 count);

    u8* mpBlock = nullptr;  // the file as read, from the "Resource" heap; null when converted
    u32 mRecordNum = 0;
    Record* mpRecord = nullptr;  // in the block, or owned when converted
    ZeArray mSourceList;         // converted form: the distinct sources, plain pointers
    StreamSource* mpSource = nullptr;
    u32 mSourceNum = 0;
    rSoundRandom* mpRandom = nullptr;    // counted reference
    const char* mpRandomPath = nullptr;  // loaded form: in the block
    SoundSpeakerTables mSpeakerTables;
};

/// Serves the encoded bytes of one source to the Ogg Vorbis decoders of the stream voices, from memory or
/// straight from the file, and decodes float samples for them.
class rSoundStreamRequest::StreamSource : public ZeObject {
public:
    /// A decoder's data source: the stream source and the read position of one reader (null for the
    /// source's own).
    struct Reader {
        StreamSource* mpSource = nullptr;
        u32* mpPosition = nullptr;
    };

    StreamSource() = default;
    ~StreamSource() override;
    StreamSource(const StreamSource&) = delete;
    StreamSource& operator=(const StreamSource&) = delete;

    /// Holds `source` (one reference taken, the old one dropped) and the read type.
    void setSource(rSoundSource* source, u32 readType);
    /// The facts from a file's source record, or from the source itself for null.
    void setInfo(const SourceRecord* record);
    /// Once: takes the source's memory without copying; read type 0 copies the file into memory, read
    /// type 1 keeps the path to read from.
    void prepare();
    /// Prepares, and opens the file on the first open.
    void open();
    /// The last close closes the file.
    void close();
    /// Opens a decoder over the source for `reader` (its position starts at 0). The decoder's result.
    int openVorbis(Reader* reader, OggVorbis_File* file);
    /// Copies up to `count` bytes from `*position` (the own read position for null) and advances it.
    u32 read(u32* position, u32 count, void* destination);
    /// Decodes up to `frames` frames into one float array per channel; the frames decoded.
    u32 decode(OggVorbis_File* file, f32* const* outputs, u32 frames);

    rSoundSource* getSourceResource() const { return mpSourceResource; }
    const char* getPath() const { return mPath; }
    u32 getSampleNum() const { return mSampleNum; }
    u32 getChannelNum() const { return mChannelNum; }
    u32 getDataSize() const { return mDataSize; }
    s32 getLoopStart() const { return mLoopStart; }
    s32 getLoopEnd() const { return mLoopEnd; }
    const u8* getData() const { return mpData; }
    bool isOwnData() const { return mIsOwnData; }
    u32 getReadType() const { return mReadType; }
    u32 getOpenCount() const { return mOpenCount; }
    u32 getSeekCount() const { return mSeekCount; }

private:
    char mPath[ZeFile::kPathMax] = {};  // empty when the data is in memory
    u32 mSampleNum = 0;
    u32 mChannelNum = 0;
    u32 mDataSize = 0;
    s32 mLoopStart = -1;
    s32 mLoopEnd = -1;
    const u8* mpData = nullptr;
    u32* mpReadPosition = &mReadPosition;
    u32 mLastFilePosition = 0;
    u32 mReadPosition = 0;
    ZeFile mFile;
    ZeFileStream mFileStream{&mFile};
    u32 mOpenCount = 0;
    u32 mReadType = 0;
    bool mIsOwnData = false;
    bool mIsPrepared = false;
    rSoundSource* mpSourceResource = nullptr;  // counted reference
    int mBitstream = 0;                        // the decoder's current logical bitstream
    u32 mSeekCount = 0;                        // file seeks issued, for inspection
};

inline rSoundStreamRequest::StreamSource& rSoundStreamRequest::getSource(u32 index) const {
    return mpSource[index];
}

class rSoundStreamRequestXml : public rSoundStreamRequest {
    ZE_CLASS(rSoundStreamRequestXml, rSoundStreamRequest)
public:
    enum Target : u32 { Target360 = 0, TargetPS3 = 1, TargetWin = 2 };

    class ElementData : public ZeObject, public SoundRequestFields {
        ZE_CLASS(ElementData, ZeObject)
    public:
        ~ElementData() override;
        void registerProperties(ZePropertyList& list) override;
        /// The disk location of the current target; 0 for an unknown target.
        u32 getDiskLocation() const;
        /// Stores the disk location of the current target; nothing for an unknown target.
        void setDiskLocation(u32 location);

        u16 mReqNo = 0;
        u32 mCategory = 1;
        u32 mCommand = 1;
        u32 mReadType = 0;
        u32 mDiskLocationWIN = 1;
        u32 mDiskLocation360 = 0;
        u32 mDiskLocationPS3 = 2;
        s16 mVol = 127;
        u32 mTime = 0;                  // fade time, milliseconds
        cResource* mpSource = nullptr;  // counted reference to a sound source
        u32 mCurrentTarget = TargetWin;
    };

    rSoundStreamRequestXml();
    ~rSoundStreamRequestXml() override;

    const char* getExtension() const override { return "stq.xml"; }
    /// Reads the document "SoundStreamRequest" and converts it.
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    bool saveNative(ZeStream& stream) override { return rSoundStreamRequest::save(stream); }
    /// Empties the element list.
    void unload() override { mElementList.clear(); }
    void registerProperties(ZePropertyList& list) override;

    /// One record per element and one stream source per distinct source; always the Windows locations.
    void convert();

    cResource* mpRandomRequestTable = nullptr;  // counted reference to an rSoundRandom
    ZeArray mElementList;  // owns its elements from construction, so that a load gives none two owners
    s32 mElementCursor = -1;
    u32 mCurrentTarget = TargetWin;
};
