/*
 * Holds a stream request table as a list of editable elements and turns it into the flat records,
 * source slots and speaker tables used for playback. Loading reads the document, hands the target
 * to the elements and ends in convert(), which rebuilds the derived data from mElementList.
 * Elements refer to their source and speaker set by pointer, records by index into shared tables,
 * so the tables must be gathered before the records are filled.
 */
#include "rSoundStreamRequest.h"

#include "SoundFile.h"
#include "ZeProperty.h"
#include "rSoundRandom.h"
#include "rSoundSourceOggVorbis.h"
#include "rSoundSpeakerSetXml.h"
#include "sResource.h"
#include "sSoundN.h"

#include <cstring>

ZE_CLASS_DEFINE(rSoundStreamRequestXml, rSoundStreamRequest, Resource)
ZE_CLASS_DEFINE(rSoundStreamRequestXml::ElementData, ZeObject, Resource)

namespace {

constexpr const char* kStreamRequestDocument = "SoundStreamRequest";

}  // namespace

rSoundStreamRequestXml::ElementData::~ElementData() {
    soundHold(mpSource, nullptr);
    soundHold(mpSpeakerSet, nullptr);
}

// The answer depends on mCurrentTarget, so the target must be set on the element first. An unknown
// target gives 0.
u32 rSoundStreamRequestXml::ElementData::getDiskLocation() const {
    switch (mCurrentTarget) {
    case Target360:
        return mDiskLocation360;
    case TargetPS3:
        return mDiskLocationPS3;
    case TargetWin:
        return mDiskLocationWIN;
    default:
        return 0;
    }
}

// The array is indexed by the target value, so its order has to follow the numeric order of the
// targets. A target above TargetWin is ignored and nothing is written.
void rSoundStreamRequestXml::ElementData::setDiskLocation(u32 location) {
    u32* locations[] = {&mDiskLocation360, &mDiskLocationPS3, &mDiskLocationWIN};
    if (mCurrentTarget <= TargetWin)
        *locations[mCurrentTarget] = location;
}

void rSoundStreamRequestXml::ElementData::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mReqNo", P::TypeU16, 0, this, &mReqNo));
    list.add(P("mNote", P::TypeString, 0, this, &mNote));
    list.add(P("mCategory", P::TypeU32, 0, this, &mCategory));
    list.add(P("mCommand", P::TypeU32, 0, this, &mCommand));
    list.add(P("mReadType", P::TypeU32, 0, this, &mReadType));
    list.add(P("mDiskLocationWIN", P::TypeU32, 0, this, &mDiskLocationWIN));
    list.add(P("mDiskLocation360", P::TypeU32, 0, this, &mDiskLocation360));
    list.add(P("mDiskLocationPS3", P::TypeU32, 0, this, &mDiskLocationPS3));
    // A computed entry with no storage of its own: it reads and writes whichever of the three
    // fields above matches mCurrentTarget at that moment.
    list.add(P("DiskLocation", P::TypeU32, 0, this, zePropertyGetter<&ElementData::getDiskLocation>,
               zePropertySetter<&ElementData::setDiskLocation>));
    registerIdentity(list, this);
    list.add(P("mVol", P::TypeS16, 0, this, &mVol));
    registerMix(list, this);
    list.add(P("mTime", P::TypeU32, 0, this, &mTime));
    registerFree(list, this);
    list.addResource(this, "mpSource", &mpSource);
    registerTail(list, this);
}

rSoundStreamRequestXml::rSoundStreamRequestXml() {
    mAttr = kSoundAttrXml;
    // The list owns its elements and deletes them with itself.
    mElementList.setAutoDelete(true);
}

rSoundStreamRequestXml::~rSoundStreamRequestXml() { soundHold(mpRandomRequestTable, nullptr); }

void rSoundStreamRequestXml::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    list.addResource(this, "mpRandomRequestTable", &mpRandomRequestTable);
    list.add(ZeProperty("mElementList", ZeProperty::TypeClass, 0, this, &mElementList));
    list.add(ZeProperty("mCurrentTarget", ZeProperty::TypeU32, 0, this, &mCurrentTarget));
}

bool rSoundStreamRequestXml::load(ZeStream& stream) {
    // On failure convert() is not reached, so the records are not rebuilt.
    if (!soundLoadDocument(stream, kStreamRequestDocument, this))
        return false;
    for (u32 i = 0; i < mElementList.getLength(); ++i) {
        if (auto* element = zeCast<ElementData>(mElementList.get(i)))
            element->mCurrentTarget = mCurrentTarget;
    }
    convert();
    return true;
}

bool rSoundStreamRequestXml::save(ZeStream& stream) {
    return soundSaveDocument(stream, kStreamRequestDocument, this);
}

void rSoundStreamRequestXml::convert() {
    // Streams playing from this table are stopped before clear() takes its records away.
    if (sSoundN* sound = sSoundN::spInstance)
        sound->stopStreamsOfRequest(this);
    clear();
    // The records are built for TargetWin whatever target was stored, so getDiskLocation() yields
    // mDiskLocationWIN below.
    mCurrentTarget = TargetWin;
    const u32 count = mElementList.getLength();
    if (count == 0)
        return;
    auto element = [this](u32 i) { return zeCast<ElementData>(mElementList.get(i)); };
    mpRecord = static_cast<Record*>(zeAlloc(ZeHeapSlot::Resource, count * u32(sizeof(Record)), 16));
    // Scratch list with one slot per element, enough even if no two share a speaker set. Each way
    // out from here on has to free it.
    auto** sets =
        static_cast<const rSoundSpeakerSetXml**>(zeAlloc(ZeHeapSlot::Temp, count * u32(sizeof(void*)), 16));
    if (!mpRecord || !sets) {
        zeFree(sets);
        clear();
        return;
    }
    std::memset(mpRecord, 0, count * sizeof(Record));
    mRecordNum = count;

    // The distinct sources and speaker sets in element order.
    u32 setNum = 0;
    for (u32 i = 0; i < count; ++i) {
        ElementData* from = element(i);
        // indexOf returning the length means "not found". Elements using A, B, A give the list A,
        // B, and their records later get the indices 0, 1, 0.
        if (from && from->mpSource && mSourceList.indexOf(from->mpSource) == mSourceList.getLength())
            mSourceList.add(from->mpSource);
        if (from)
            from->gatherSpeakerSet(sets, setNum);
    }
    // With no tables to point at, the count drops to 0 so that the lookup for each record searches
    // an empty list.
    if (!mSpeakerTables.convert(sets, setNum))
        setNum = 0;
    if (!makeSources(mSourceList.getLength())) {
        zeFree(sets);
        clear();
        return;
    }
    // Each source fetched as music by its path, with the flags of the first element that uses it.
    for (u32 s = 0; s < mSourceNum; ++s) {
        // The search is sure to find an element, because each listed source came from one; that is
        // why the result is used without a null check.
        ElementData* first = nullptr;
        for (u32 i = 0; i < count && !first; ++i) {
            if (element(i) && element(i)->mpSource == mSourceList.get(s))
                first = element(i);
        }
        first->mCurrentTarget = mCurrentTarget;
        const auto* resource = static_cast<const cResource*>(mSourceList.get(s));
        sResource* manager = sResource::spInstance;
        auto* source = manager ? zeCast<rSoundSource>(manager->getResource(
                                     &rSoundSourceMusic::sClassRecord, resource->getPath(),
                                     sourceLoadFlags(first->mReadType, first->getDiskLocation())))
                               : nullptr;
        // A source that cannot be fetched leaves its slot unset, but the slot stays in place so
        // the indices of the others do not shift.
        if (!source)
            continue;
        mpSource[s].setSource(source, first->mReadType);
        mpSource[s].setInfo(nullptr);
        source->release();
    }

    for (u32 i = 0; i < count; ++i) {
        ElementData* from = element(i);
        Record& record = mpRecord[i];
        // Zero is a valid index, so the cleared record must be set to -1 before a null element is
        // skipped.
        record.mSourceIndex = -1;
        record.mSpeakerSetIndex = -1;
        if (!from)
            continue;
        from->mCurrentTarget = mCurrentTarget;
        record.mReqNo = from->mReqNo;
        record.mCategory = from->mCategory;
        record.mCommand = from->mCommand;
        record.mReadType = from->mReadType;
        record.mDiskLocation = from->getDiskLocation();
        record.mVol = from->mVol;
        record.mTime = from->mTime;
        from->copyTo(record);
        if (from->mpSource)
            record.mSourceIndex = s32(mSourceList.indexOf(from->mpSource));
        record.mSpeakerSetIndex = from->findSpeakerSet(sets, setNum);
    }
    zeFree(sets);
    // A second reference, apart from the one held through mpRandomRequestTable. A table of another
    // type gives null here.
    mpRandom = zeCast<rSoundRandom>(mpRandomRequestTable);
    if (mpRandom)
        mpRandom->addRef();
}
