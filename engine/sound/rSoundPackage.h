#pragma once
// Sound packages: the ADPCM samples of a group of sound effects, organised as programs of numbered
// splits. "spc" is the SPAC file; "spc.xml" lists the programs and splits and names each split's source.
#include "SampleDescriptor.h"
#include "ZeArray.h"
#include "ZeOffset.h"
#include "ZeText.h"
#include "cResource.h"

class rSoundSourceADPCM;

class rSoundPackage : public cResource {
    ZE_CLASS(rSoundPackage, cResource)
public:
    static constexpr u32 kMagic = 0x43415053;  // "SPAC"
    static constexpr u32 kVersion = 3;
    static constexpr u32 kNoSource = 0xFFFFFFFFu;
    static constexpr u32 kWriteBufferSize = 4096;

    /// One program: its splits are the split-count records from its first split on.
    struct Program {
        u32 mProgramID;
        u32 mSplitNum;
        u32 mVolume;
        s32 mPitch;
        u32 mFirstSplit;  // the file's value, never used: the first split lives in a side table
    };
    static_assert(sizeof(Program) == 20);

    /// One split: how to play one sample. Times in milliseconds, the sustain level in percent below full.
    struct Split {
        u32 mProgramID;
        u32 mSplitID;
        u32 mVolume;
        s32 mPitch;
        u32 mAttackTime;
        u32 mDecayTime;
        s32 mSustainTime;  // 0 hold, below 0 fade to silence, above 0 rise to full level
        s32 mSustainLevel;
        u32 mReleaseTime;
        u32 mFlangingTimer;
        u32 mSource;  // index into the file's sources or kNoSource; the descriptor lives in a side table
    };
    static_assert(sizeof(Split) == 44);

    struct Header {
        u32 mMagic;
        u32 mVersion;
        u32 mSourceNum;
        u32 mProgramNum;
        u32 mSplitNum;
        Off32<Program> mProgramTable;
        Off32<Split> mSplitTable;
        Off32<u8> mSampleData;
    };
    static_assert(sizeof(Header) == 32);

    rSoundPackage();
    ~rSoundPackage() override;

    const char* getExtension() const override { return "spc"; }
    /// Reads a SPAC file and checks every count, offset and source header in it; a bad file fails with its
    /// name and the byte offset and leaves the package empty.
    bool load(ZeStream& stream) override;
    /// Writes the SPAC file.
    bool save(ZeStream& stream) override;
    void unload() override;

    /// The first split with that split id among the splits of the programs with that id, in table order;
    /// null when none has it. `program`, when given, receives the program record it was found under.
    const Split* findSplit(u32 programID, u32 splitID, const Program** program = nullptr) const;
    /// The sample of a split of this package; null when it has none.
    const SampleDescriptor* getDescriptor(const Split* split) const;

    u32 getProgramNum() const { return mProgramNum; }
    u32 getSplitNum() const { return mSplitNum; }
    u32 getSourceNum() const { return mSourceNum; }
    const Program& getProgram(u32 index) const { return mpProgram[index]; }
    const Split& getSplit(u32 index) const { return mpSplit[index]; }
    /// The first split of program `index`; null when no split has its id.
    const Split* getFirstSplit(u32 index) const { return mppFirstSplit[index]; }
    const SampleDescriptor& getSource(u32 index) const { return mpSource[index]; }

protected:
    /// Writes the tables as a SPAC file.
    bool writeSpac(ZeStream& stream) const;
    /// Allocates the descriptors and the two side tables; false when memory runs out.
    bool allocateTables(u32 sourceNum, u32 programNum, u32 splitNum);
    /// Frees what the tables and blocks took.
    void freeTables();
    bool fail(const char* what, u32 offset);

    u8* mpImage = nullptr;  // the file as read, from the "Resource" heap; null when built from XML
    u32 mProgramNum = 0;
    u32 mSplitNum = 0;
    u32 mSourceNum = 0;
    const Program* mpProgram = nullptr;  // in the image, or owned when built from XML
    const Split* mpSplit = nullptr;
    u8* mpSampleData = nullptr;   // owned when built from XML
    u8* mpHeaderBlock = nullptr;  // owned when built from XML
    SampleDescriptor* mpSource = nullptr;
    const Split** mppFirstSplit = nullptr;                  // per program
    const SampleDescriptor** mppSplitDescriptor = nullptr;  // per split
};

class rSoundPackageXml : public rSoundPackage {
    ZE_CLASS(rSoundPackageXml, rSoundPackage)
public:
    class ProgramData : public ZeObject {
        ZE_CLASS(ProgramData, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;

        u32 mProgramID = 0;
        u32 mVolume = 127;
        s32 mPitch = 0;
        ZeText mComment;
    };

    class SplitData : public ZeObject {
        ZE_CLASS(SplitData, ZeObject)
    public:
        ~SplitData() override;
        void registerProperties(ZePropertyList& list) override;
        /// Takes a reference to `source` and drops the one held.
        void setSource(cResource* source);

        u32 mProgramID = 0;
        u32 mSplitID = 0;
        u32 mVolume = 127;
        s32 mPitch = 0;
        u32 mAttackTime = 0;
        u32 mDecayTime = 0;
        s32 mSustainTime = 0;
        s32 mSustainLevel = 0;
        u32 mReleaseTime = 0;
        u32 mFlangingTimer = 0;
        cResource* mpSource = nullptr;  // counted reference to the split's source
        ZeText mComment;
    };

    rSoundPackageXml();

    const char* getExtension() const override { return "spc.xml"; }
    /// Reads the document "SoundPackage" and builds the tables from it.
    bool load(ZeStream& stream) override;
    /// Writes the document.
    bool save(ZeStream& stream) override;
    /// Writes the SPAC file.
    bool saveNative(ZeStream& stream) override { return writeSpac(stream); }
    void registerProperties(ZePropertyList& list) override;

    /// Builds the tables from the two lists: one copy of each distinct source's bytes, the splits sorted by
    /// program and split id, the programs in list order.
    void build();

    // Both lists own their elements from construction, so that a load gives none two owners.
    ZeArray mProgramList;
    ZeArray mSplitList;

private:
    /// One copy of each source's header and data into the two blocks.
    void copySources(rSoundSourceADPCM* const* sources, u32 sourceNum);
    /// The sorted splits with the index of their source (`kNoSource` without one) and its descriptor.
    void fillSplits(Split* splits, SplitData* const* sorted, u32 splitNum, rSoundSourceADPCM* const* sources,
                    u32 sourceNum);
    /// The programs in list order with their first split and split count; a repeated id stays empty.
    void fillPrograms(Program* programs, u32 programNum, const Split* splits, u32 splitNum);
};
