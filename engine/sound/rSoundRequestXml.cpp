/*
 * Builds request records from an edited document. The property lists tie document names to
 * members, loading fills the element list, and convert() turns that list into the base class's
 * table, which then serves lookup and native saving as a loaded one does. References held by the
 * document and those held by the converted table are counted apart: clear() drops the second kind,
 * the destructors here the first.
 */
#include "rSoundRequest.h"

#include "SoundFile.h"
#include "ZeProperty.h"
#include "rSoundPackage.h"
#include "rSoundRandom.h"
#include "rSoundSpeakerSetXml.h"
#include "sSoundN.h"

#include <cstring>

ZE_CLASS_DEFINE(rSoundRequestXml, rSoundRequest, Resource)
ZE_CLASS_DEFINE(rSoundRequestXml::ElementData, ZeObject, Resource)

namespace {

constexpr const char* kRequestDocument = "SoundRequest";

}  // namespace

rSoundRequestXml::ElementData::~ElementData() {
    soundHold(mpPackage, nullptr);
    soundHold(mpSpeakerSet, nullptr);
}

void rSoundRequestXml::ElementData::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mReqNo", P::TypeU16, 0, this, &mReqNo));
    list.add(P("mNote", P::TypeString, 0, this, &mNote));
    list.add(P("mCategory", P::TypeU32, 0, this, &mCategory));
    list.add(P("mCommand", P::TypeU32, 0, this, &mCommand));
    registerIdentity(list, this);
    list.add(P("mProgramNo", P::TypeS16, 0, this, &mProgramNo));
    list.add(P("mSplitNo", P::TypeS16, 0, this, &mSplitNo));
    list.add(P("mVol", P::TypeU8, 0, this, &mVol));
    registerMix(list, this);
    registerFree(list, this);
    list.addResource(this, "mpPackage", &mpPackage);
    registerTail(list, this);
}

rSoundRequestXml::rSoundRequestXml() {
    mAttr = kSoundAttrXml;
    mElementList.setAutoDelete(true);
}

rSoundRequestXml::~rSoundRequestXml() { soundHold(mpRandomRequestTable, nullptr); }

void rSoundRequestXml::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    list.addResource(this, "mpRandomRequestTable", &mpRandomRequestTable);
    list.add(ZeProperty("mElementList", ZeProperty::TypeClass, 0, this, &mElementList));
}

bool rSoundRequestXml::load(ZeStream& stream) {
    if (!soundLoadDocument(stream, kRequestDocument, this))
        return false;
    convert();
    return true;
}

bool rSoundRequestXml::save(ZeStream& stream) { return soundSaveDocument(stream, kRequestDocument, this); }

void rSoundRequestXml::convert() {
    // Voices of this table are stopped before clear() frees the records and releases the packages.
    if (sSoundN* sound = sSoundN::spInstance)
        sound->stopVoicesOfRequest(this);
    clear();
    const u32 count = mElementList.getLength();
    if (count == 0)
        return;
    auto element = [this](u32 i) { return zeCast<ElementData>(mElementList.get(i)); };
    mpRecord = static_cast<Record*>(zeAlloc(ZeHeapSlot::Resource, count * u32(sizeof(Record)), 16));
    mppPackage = static_cast<rSoundPackage**>(zeAlloc(ZeHeapSlot::Resource, count * u32(sizeof(void*)), 16));
    auto** sets =
        static_cast<const rSoundSpeakerSetXml**>(zeAlloc(ZeHeapSlot::Temp, count * u32(sizeof(void*)), 16));
    // mRecordNum is still 0 here, so clear() frees the arrays without reading the entries of
    // mppPackage, which are not set yet.
    if (!mpRecord || !mppPackage || !sets) {
        zeFree(sets);
        clear();
        return;
    }
    std::memset(mpRecord, 0, count * sizeof(Record));
    std::memset(mppPackage, 0, count * sizeof(void*));
    mRecordNum = count;

    // The distinct packages and speaker sets in element order.
    u32 setNum = 0;
    for (u32 i = 0; i < count; ++i) {
        const ElementData* from = element(i);
        auto* package = from ? zeCast<rSoundPackage>(from->mpPackage) : nullptr;
        // indexOf() answers the list's length for a package it does not hold. Elements with
        // packages P, Q, P give the list P, Q and the record indices 0, 1, 0.
        if (package && mPackageList.indexOf(package) == mPackageList.getLength()) {
            package->addRef();
            mPackageList.add(package);
        }
        if (from)
            from->gatherSpeakerSet(sets, setNum);
    }
    // Without converted tables there is no set to point at; a count of 0 leaves findSpeakerSet()
    // nothing to match.
    if (!mSpeakerTables.convert(sets, setNum))
        setNum = 0;
    mPackagePathNum = mPackageList.getLength();

    for (u32 i = 0; i < count; ++i) {
        const ElementData* from = element(i);
        Record& record = mpRecord[i];
        // Set before the skip below, because the zeroed value 0 would name the first package and
        // the first speaker set.
        record.mPackageIndex = -1;
        record.mSpeakerSetIndex = -1;
        if (!from)
            continue;
        record.mReqNo = from->mReqNo;
        record.mCategory = from->mCategory;
        record.mCommand = from->mCommand;
        record.mProgramNo = from->mProgramNo;
        record.mSplitNo = from->mSplitNo;
        record.mVol = from->mVol;
        from->copyTo(record);
        if (auto* package = zeCast<rSoundPackage>(from->mpPackage)) {
            // The record takes a reference of its own, on top of the one the list holds; clear()
            // gives both back.
            record.mPackageIndex = s32(mPackageList.indexOf(package));
            package->addRef();
            mppPackage[i] = package;
        }
        record.mSpeakerSetIndex = from->findSpeakerSet(sets, setNum);
    }
    zeFree(sets);
    // zeCast gives null for a resource of another class. The table takes its own reference, so
    // clear() can release mpRandom while mpRandomRequestTable stays for the next conversion.
    mpRandom = zeCast<rSoundRandom>(mpRandomRequestTable);
    if (mpRandom)
        mpRandom->addRef();
}
