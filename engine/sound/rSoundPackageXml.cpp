/*
 * Builds the tables of a package from two editable lists, one of programs and one of splits.
 * Loading fills the lists from the document and calls build, which gathers the distinct ADPCM
 * sources, allocates the blocks and runs its helpers in a fixed order: copy the samples, sort the
 * split definitions, write the split records, then link the programs to them. The tables are
 * copies, so a later change to a definition needs another build.
 */
#include "rSoundPackage.h"

#include "SoundFile.h"
#include "ZeProperty.h"
#include "rSoundSourceADPCM.h"
#include "sSoundN.h"

ZE_CLASS_DEFINE(rSoundPackageXml, rSoundPackage, Resource)
ZE_CLASS_DEFINE(rSoundPackageXml::ProgramData, ZeObject, Default)
ZE_CLASS_DEFINE(rSoundPackageXml::SplitData, ZeObject, Default)

namespace {

constexpr const char* kPackageDocument = "SoundPackage";

/// Splits order by program id × 65,536 + split id as a signed 32-bit value.
s32 splitKey(const rSoundPackageXml::SplitData* split) {
    // Program 2, split 5 gives 131,077. Programs 32,768 to 65,535 give negative values and come
    // before program 0. Split ids must stay below 65,536 to keep a program's splits together:
    // split 65,536 of program 1 has the same key as split 0 of program 2.
    return s32(split->mProgramID * 65536u + split->mSplitID);
}

/// Shell sort with the gaps n/2, n/4, ..., 1.
void sortSplits(rSoundPackageXml::SplitData** splits, u32 count) {
    // Ten splits are sorted with gaps 5, 2 and 1; a count of 0 or 1 gives gap 0 and no pass.
    // Splits with equal keys may change places, so their list order is not kept.
    for (u32 gap = count / 2; gap > 0; gap /= 2) {
        for (u32 i = gap; i < count; ++i) {
            rSoundPackageXml::SplitData* moving = splits[i];
            u32 j = i;
            for (; j >= gap && splitKey(splits[j - gap]) > splitKey(moving); j -= gap)
                splits[j] = splits[j - gap];
            splits[j] = moving;
        }
    }
}

// Null when the split has no source or one that is not ADPCM; build and fillSplits treat these
// cases alike.
rSoundSourceADPCM* adpcmSource(const rSoundPackageXml::SplitData* split) {
    auto* source = split ? zeCast<rSoundSource>(split->mpSource) : nullptr;
    return source ? source->asAdpcm() : nullptr;
}

}  // namespace

void rSoundPackageXml::ProgramData::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mProgramID", P::TypeU32, 0, this, &mProgramID));
    list.add(P("mVolume", P::TypeU32, 0, this, &mVolume));
    list.add(P("mPitch", P::TypeS32, 0, this, &mPitch));
    list.add(P("mComment", P::TypeString, 0, this, &mComment));
}

rSoundPackageXml::SplitData::~SplitData() { setSource(nullptr); }

void rSoundPackageXml::SplitData::setSource(cResource* source) { soundHold(mpSource, source); }

void rSoundPackageXml::SplitData::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mProgramID", P::TypeU32, 0, this, &mProgramID));
    list.add(P("mSplitID", P::TypeU32, 0, this, &mSplitID));
    list.add(P("mVolume", P::TypeU32, 0, this, &mVolume));
    list.add(P("mPitch", P::TypeS32, 0, this, &mPitch));
    list.add(P("mAttackTime", P::TypeU32, 0, this, &mAttackTime));
    list.add(P("mDecayTime", P::TypeU32, 0, this, &mDecayTime));
    list.add(P("mSustainTime", P::TypeS32, 0, this, &mSustainTime));
    list.add(P("mSustainLevel", P::TypeS32, 0, this, &mSustainLevel));
    list.add(P("mReleaseTime", P::TypeU32, 0, this, &mReleaseTime));
    list.add(P("mFlangingTimer", P::TypeU32, 0, this, &mFlangingTimer));
    list.addResource(this, "mpSource", &mpSource);
    list.add(P("mComment", P::TypeString, 0, this, &mComment));
}

rSoundPackageXml::rSoundPackageXml() {
    // Replaces the native attribute set by the base constructor, which has already run.
    mAttr = kSoundAttrXml;
    mProgramList.setAutoDelete(true);
    mSplitList.setAutoDelete(true);
}

void rSoundPackageXml::registerProperties(ZePropertyList& list) {
    rSoundPackage::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mProgramList", P::TypeClass, 0, this, &mProgramList));
    list.add(P("mSplitList", P::TypeClass, 0, this, &mSplitList));
}

bool rSoundPackageXml::load(ZeStream& stream) {
    if (!soundLoadDocument(stream, kPackageDocument, this))
        return false;
    build();
    return true;
}

bool rSoundPackageXml::save(ZeStream& stream) { return soundSaveDocument(stream, kPackageDocument, this); }

void rSoundPackageXml::build() {
    // Voices of this package are stopped before freeTables releases its sample data and
    // descriptors.
    if (sSoundN* sound = sSoundN::spInstance)
        sound->stopVoicesOfPackage(this);
    freeTables();
    const u32 listNum = mSplitList.getLength();
    const u32 programNum = mProgramList.getLength();

    // The distinct sources, in list order, with the bytes they take.
    rSoundSourceADPCM** sources =
        listNum ? static_cast<rSoundSourceADPCM**>(zeAlloc(ZeHeapSlot::Temp, listNum * sizeof(void*), 16))
                : nullptr;
    SplitData** sorted =
        listNum ? static_cast<SplitData**>(zeAlloc(ZeHeapSlot::Temp, listNum * sizeof(void*), 16)) : nullptr;
    if (listNum && (!sources || !sorted)) {
        zeFree(sources);
        zeFree(sorted);
        return;
    }
    // The splits in list order; empty entries and other objects are left out.
    u32 splitNum = 0;
    for (u32 i = 0; i < listNum; ++i) {
        if (auto* split = zeCast<SplitData>(mSplitList.get(i)))
            sorted[splitNum++] = split;
    }
    u32 sourceNum = 0;
    u32 headerTotal = 0;
    u32 dataTotal = 0;
    for (u32 i = 0; i < splitNum; ++i) {
        rSoundSourceADPCM* source = adpcmSource(sorted[i]);
        u32 s = 0;
        while (s < sourceNum && sources[s] != source)
            ++s;
        // Sources are compared by pointer, so a sample used by several splits is copied once.
        if (!source || s < sourceNum)
            continue;
        sources[sourceNum++] = source;
        // What is not data counts as header. The copy step divides the bytes the same way, so its
        // cursors end at these totals.
        headerTotal += source->getWholeSize() - source->getDataSize();
        dataTotal += source->getDataSize();
    }
    // When either block would be empty the package is built without samples: with no sources
    // listed, fillSplits gives every split kNoSource.
    if (headerTotal == 0 || dataTotal == 0)
        sourceNum = 0;

    auto* programs = static_cast<Program*>(
        programNum ? zeAlloc(ZeHeapSlot::Resource, programNum * u32(sizeof(Program)), 16) : nullptr);
    auto* splits = static_cast<Split*>(
        splitNum ? zeAlloc(ZeHeapSlot::Resource, splitNum * u32(sizeof(Split)), 16) : nullptr);
    // Stored in the members before the test, so that freeTables can release whichever allocation
    // succeeded. The image pointer is null here, which makes freeTables treat both tables as
    // owned.
    mpProgram = programs;
    mpSplit = splits;
    if (sourceNum) {
        mpHeaderBlock = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, headerTotal, 16));
        mpSampleData = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, dataTotal, 16));
    }
    if ((programNum && !programs) || (splitNum && !splits) ||
        (sourceNum && (!mpHeaderBlock || !mpSampleData)) ||
        !allocateTables(sourceNum, programNum, splitNum)) {
        freeTables();
        zeFree(sources);
        zeFree(sorted);
        return;
    }

    // The order matters: fillPrograms reads the finished split records and relies on the sort to
    // have one program's splits side by side. Sorting does not disturb the source indices, which
    // come from list order.
    copySources(sources, sourceNum);
    sortSplits(sorted, splitNum);
    fillSplits(splits, sorted, splitNum, sources, sourceNum);
    mSplitNum = splitNum;

    fillPrograms(programs, programNum, splits, splitNum);
    mProgramNum = programNum;
    zeFree(sources);
    zeFree(sorted);
}

// Copies each source's header and sample data into the package's two blocks, one after another, and
// points its descriptor at the copies. A source that reads short or has no data keeps an empty
// descriptor, though its room in the blocks is still taken.
void rSoundPackageXml::copySources(rSoundSourceADPCM* const* sources, u32 sourceNum) {
    u8* header = mpHeaderBlock;
    u8* data = mpSampleData;
    for (u32 s = 0; s < sourceNum; ++s) {
        rSoundSourceADPCM* source = sources[s];
        const u32 headerBytes = source->getWholeSize() - source->getDataSize();
        const u32 dataBytes = source->getDataSize();
        source->open();
        source->setReadPosition(0);
        // The second read goes on where the first stopped, and is skipped when the header came
        // short.
        const bool isRead = source->read(nullptr, headerBytes, header) == headerBytes &&
                            source->read(nullptr, dataBytes, data) == dataBytes;
        source->close();
        if (isRead && dataBytes != 0)
            mpSource[s].set(header, headerBytes, data, dataBytes);
        header += headerBytes;
        data += dataBytes;
    }
}

// One split per sorted definition, naming its sample by its place in `sources`; a split whose sample is
// not among them names `kNoSource` and has no descriptor.
void rSoundPackageXml::fillSplits(Split* splits, SplitData* const* sorted, u32 splitNum,
                                  rSoundSourceADPCM* const* sources, u32 sourceNum) {
    for (u32 i = 0; i < splitNum; ++i) {
        const SplitData& from = *sorted[i];
        rSoundSourceADPCM* source = adpcmSource(&from);
        // A null source matches nothing in the array, so s ends at sourceNum, as it does for a
        // source that was left out.
        u32 s = 0;
        while (s < sourceNum && sources[s] != source)
            ++s;
        splits[i] = {from.mProgramID,
                     from.mSplitID,
                     from.mVolume,
                     from.mPitch,
                     from.mAttackTime,
                     from.mDecayTime,
                     from.mSustainTime,
                     from.mSustainLevel,
                     from.mReleaseTime,
                     from.mFlangingTimer,
                     s < sourceNum ? s : kNoSource};
        // Can point at an empty descriptor when copySources could not read the sample; null is for
        // a split whose source is not listed.
        mppSplitDescriptor[i] = s < sourceNum ? &mpSource[s] : nullptr;
    }
}

// One program per list entry, with the count of splits of its program id and the first of them. An entry
// of another class, or whose id another entry also has, stays empty.
void rSoundPackageXml::fillPrograms(Program* programs, u32 programNum, const Split* splits, u32 splitNum) {
    for (u32 p = 0; p < programNum; ++p) {
        const auto* from = zeCast<ProgramData>(mProgramList.get(p));
        programs[p] = {};
        mppFirstSplit[p] = nullptr;
        if (!from)
            continue;
        bool isRepeated = false;
        // Looks at the whole list and not just at earlier entries, so both holders of an id are
        // dropped: ids 5, 7, 5 give records with ids 0, 7, 0.
        for (u32 q = 0; q < programNum; ++q) {
            const auto* other = zeCast<ProgramData>(mProgramList.get(q));
            isRepeated |= q != p && other && other->mProgramID == from->mProgramID;
        }
        if (isRepeated)
            continue;
        programs[p] = {from->mProgramID, 0, from->mVolume, from->mPitch, 0};
        // The count is found here and not taken from the document. For sorted splits of programs
        // 5, 5 and 7, program 5 gets first index 0 and count 2, program 7 first index 2 and count
        // 1. A program without splits keeps a null first split and count 0.
        for (u32 i = 0; i < splitNum; ++i) {
            if (splits[i].mProgramID != from->mProgramID)
                continue;
            if (!mppFirstSplit[p])
                mppFirstSplit[p] = &splits[i];
            ++programs[p].mSplitNum;
        }
    }
}
