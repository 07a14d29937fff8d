/*
 * Publishes the fields of sound segment records and manages the resources bound to them. A record
 * holds a counted reference in each filled slot of mpBound, so copying, assigning and destroying
 * it must keep the counts balanced; assignBound does this for both kinds of copy, and the
 * destructor gives the references back. The bound pointers are not published, only the numbers and
 * ids beside them. The XML class adds cleanup after a failed load and a check before the binary
 * form is written.
 */
#include "rSoundSeg.h"

ZE_CLASS_DEFINE(rSoundSeg, cResource, Resource)
// Records live only in their table's array: the registry makes none.
ZE_CLASS_DEFINE_EX(rSoundSeg::LayoutInfo, ZeObject, Resource, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(rSoundSegXml, rSoundSeg, Resource)

void rSoundSeg::assignInfo(LayoutInfo& to, const LayoutInfo& from) {
    to.assignData(from);
    to.assignBound(from);
}

// The base copies the data and assignBound the references. A member-by-member copy of the pointers
// would let two records release a single reference. The slots must start out null, because
// assignBound treats what they hold as a reference to give up.
rSoundSeg::LayoutInfo::LayoutInfo(const LayoutInfo& other) : cLayoutRecord(other) { assignBound(other); }

rSoundSeg::LayoutInfo& rSoundSeg::LayoutInfo::operator=(const LayoutInfo& other) {
    assignData(other);
    assignBound(other);
    return *this;
}

rSoundSeg::LayoutInfo::~LayoutInfo() {
    for (cResource* bound : mpBound) {
        if (bound)
            bound->release();
    }
}

// Afterwards each slot holds its own reference to the other record's resource, or null where the
// other has none. For a record copied onto itself, a resource held only here goes from 1 to 2 and
// back to 1; releasing first would have taken it to 0.
void rSoundSeg::LayoutInfo::assignBound(const LayoutInfo& other) {
    for (u32 i = 0; i < kBindNum; ++i) {
        // The new reference is taken before the old one goes, so a record copied onto itself keeps it.
        cResource* taken = other.mpBound[i];
        if (taken)
            taken->addRef();
        cResource::replaceRef(mpBound[i], taken);
    }
}

void rSoundSeg::LayoutInfo::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("SHAPE", P::TypeU32, 0, this, &mShape));
    list.add(P("p->mSetPosC", P::TypeVector3, 0, this, &mSetPosC));
    list.add(P("p->mSetPos0", P::TypeVector3, 0, this, &mSetPos[0]));
    list.add(P("p->mSetPos1", P::TypeVector3, 0, this, &mSetPos[1]));
    list.add(P("p->mSetPos2", P::TypeVector3, 0, this, &mSetPos[2]));
    list.add(P("p->mSetPos3", P::TypeVector3, 0, this, &mSetPos[3]));
    list.add(P("p->mPosY", P::TypeF32, 0, this, &mPosY));
    list.add(P("p->mHeight", P::TypeF32, 0, this, &mHeight));
    list.add(P("p->mRadius", P::TypeF32, 0, this, &mRadius));
    list.add(P("CHECK", P::TypeU32, 0, this, &mCheck));
    list.add(P("CHECK TARGET ANGLE", P::TypeF32, 0, this, &mTargetAngle));
    list.add(P("CHECK RANGE  ANGLE", P::TypeF32, 0, this, &mRangeAngle));
    list.add(P("CHECK CONDITIONAL NO", P::TypeU32, 0, this, &mConditionalNo));
    list.add(P("SUCCESS", P::TypeU32, 0, this, &mSuccess));
    // The signed fields hold the generator's -1 marks; the files keep every number as an unsigned word.
    list.add(P("SUCCESS SE REQUEST SND FILE NO", P::TypeU32, 0, this, &mSeRequestSndFileNo));
    // A signed -1 has the same bits as the unsigned 0xFFFFFFFF, so it is stored as 4294967295 and
    // becomes -1 again when read.
    list.add(P("SUCCESS SE REQUEST NO", P::TypeU32, 0, this, &mSeRequestNo));
    list.add(P("SUCCESS STREAM FILE NO", P::TypeU32, 0, this, &mStreamFileNo));
    list.add(P("SUCCESS SEQ REQUEST SND FILE NO", P::TypeU32, 0, this, &mSeqRequestSndFileNo));
    list.add(P("SUCCESS SEQ REQUEST SEQ FILE NO", P::TypeU32, 0, this, &mSeqRequestSeqFileNo));
    list.add(P("SUCCESS SEQ REQUEST LINE NO", P::TypeU32, 0, this, &mSeqRequestLineNo));
    list.add(P("SUCCESS VOLUME CURV FILE NO", P::TypeU32, 0, this, &mVolumeCurvFileNo));
    list.add(P("SUCCESS REVERB CURV FILE NO", P::TypeU32, 0, this, &mReverbCurvFileNo));
    list.add(P("SUCCESS LFE CURV FILE NO", P::TypeU32, 0, this, &mLfeCurvFileNo));
    list.add(P("SUCCESS ADSR FILE NO", P::TypeU32, 0, this, &mAdsrFileNo));
    list.add(P("SUCCESS ADSR INDEX NO", P::TypeU32, 0, this, &mAdsrIndexNo));
    list.add(P("SUCCESS EQLZ FILE NO", P::TypeU32, 0, this, &mEqlzFileNo));
    list.add(P("SUCCESS EQLZ INDEX NO", P::TypeU32, 0, this, &mEqlzIndexNo));
    list.add(P("SUCCESS REVERB FILE NO", P::TypeU32, 0, this, &mReverbFileNo));
    list.add(P("SUCCESS REVERB INDEX NO", P::TypeU32, 0, this, &mReverbIndexNo));
    // Each FILE NO above has a FILE ID here. These are 64 bits wide, and a TypeU32 entry would
    // cover only half of the value.
    list.add(P("SUCCESS SE REQUEST SND FILE ID", P::TypeU64, 0, this, &mSeRequestSndFileId));
    list.add(P("SUCCESS STREAM FILE ID", P::TypeU64, 0, this, &mStreamFileId));
    list.add(P("SUCCESS SEQ REQUEST SND FILE ID", P::TypeU64, 0, this, &mSeqRequestSndFileId));
    list.add(P("SUCCESS SEQ REQUEST SEQ FILE ID", P::TypeU64, 0, this, &mSeqRequestSeqFileId));
    list.add(P("SUCCESS VOLUME CURV FILE ID", P::TypeU64, 0, this, &mVolumeCurvFileId));
    list.add(P("SUCCESS REVERB CURV FILE ID", P::TypeU64, 0, this, &mReverbCurvFileId));
    list.add(P("SUCCESS LFE CURV FILE ID", P::TypeU64, 0, this, &mLfeCurvFileId));
    list.add(P("SUCCESS ADSR FILE ID", P::TypeU64, 0, this, &mAdsrFileId));
    list.add(P("SUCCESS EQLZ FILE ID", P::TypeU64, 0, this, &mEqlzFileId));
    list.add(P("SUCCESS REVERB FILE ID", P::TypeU64, 0, this, &mReverbFileId));
    // The OLD entries exist only for the curve, ADSR, EQLZ and reverb files, not for the sound
    // effect, stream or sequence ones. Their three indexes follow as a group instead of sitting
    // beside their files.
    list.add(P("SUCCESS VOLUME CURV FILE OLD", P::TypeU32, 0, this, &mVolumeCurvFileOld));
    list.add(P("SUCCESS REVERB CURV FILE OLD", P::TypeU32, 0, this, &mReverbCurvFileOld));
    list.add(P("SUCCESS LFE CURV FILE OLD", P::TypeU32, 0, this, &mLfeCurvFileOld));
    list.add(P("SUCCESS ADSR FILE OLD", P::TypeU32, 0, this, &mAdsrFileOld));
    list.add(P("SUCCESS EQLZ FILE OLD", P::TypeU32, 0, this, &mEqlzFileOld));
    list.add(P("SUCCESS REVERB FILE OLD", P::TypeU32, 0, this, &mReverbFileOld));
    list.add(P("SUCCESS ADSR INDEX OLD", P::TypeU32, 0, this, &mAdsrIndexOld));
    list.add(P("SUCCESS EQLZ INDEX OLD", P::TypeU32, 0, this, &mEqlzIndexOld));
    list.add(P("SUCCESS REVERB INDEX OLD", P::TypeU32, 0, this, &mReverbIndexOld));
    list.add(P("SUCCESS GENERATOR NO", P::TypeU32, 0, this, &mGeneratorNo));
    list.add(P("SUCCESS SHUTOUT VOLUME", P::TypeU32, 0, this, &mShutoutVolume));
    list.add(P("SUCCESS TEMP0", P::TypeU32, 0, this, &mTemp[0]));
    list.add(P("SUCCESS TEMP1", P::TypeU32, 0, this, &mTemp[1]));
    list.add(P("SUCCESS TEMP2", P::TypeU32, 0, this, &mTemp[2]));
    list.add(P("SUCCESS TEMP3", P::TypeU32, 0, this, &mTemp[3]));
}

bool rSoundSegXml::load(ZeStream& stream) {
    if (loadDocument(stream))
        return true;
    // A read that fails part way may already have put records in place, so they are dropped before
    // the failure is reported.
    unload();
    return false;
}

bool rSoundSegXml::saveNative(ZeStream& stream) {
    // The list is tested first, so without one the base is not called and nothing reaches the
    // stream. Naming the base avoids a virtual call back into this function.
    return hasInfoList() && cLayoutResourceXml::saveNative(stream);
}
