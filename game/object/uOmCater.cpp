#include "uOmCater.h"

#include "ZeProperty.h"
#include "cObjSetControl.h"
#include "cObjSetRecord.h"
#include "uRg03.h"

ZE_CLASS_DEFINE_EX(uOmCater, uOmEtc, Unit, uOmCater::kClassId, 0)
ZE_CLASS_DEFINE(uOmCater13, uOmCater, Unit)

cResMan uOmCater::sResMan;
cResMan uOmCater13::sResMan;

namespace {

constexpr const char* kModel = "model\\rg\\rg03\\om0014";
constexpr const char* kModel13 = "model\\rg\\rg13\\om0024";
constexpr const char* kMotion = "motion\\om\\om0014\\om0014";

bool requestSet(cResMan& set, const char* model) {
    return set.create(0) && set.setModel(model) && set.setMotion(kMotion, 0);
}

}  // namespace

uOmCater::uOmCater() { mpResMan = &sResMan; }

uOmCater::~uOmCater() { releaseHeldSet(sResMan); }

bool uOmCater::requestResources() { return requestSet(sResMan, kModel); }

void uOmCater::releaseResources() { sResMan.release(); }

uOmCater* uOmCater::spawnFor(uCharacter* mech, u8 side, u32 joint) {
    if (!mech)
        return nullptr;
    cObjSetRecord record;
    record.mEnabled = 1;
    record.mGroup = u8(kClassId >> 24);
    record.mId = u8(kClassId >> 16);
    record.mType = u8(kClassId >> 8);
    record.mKind = u8(kClassId);
    record.mParam[0] = side;
    uCharacter* unit = nullptr;
    auto* tread = spawnUnitFromSetRecord(record, &unit) ? zeCast<uOmCater>(unit) : nullptr;
    if (!tread)
        return nullptr;
    tread->mSide = side;
    tread->setParent(mech, s32(joint));
    tread->mDemoMode = mech->mDemoMode;
    if (mech->mDemoMode)
        tread->setTrans(false);
    return tread;
}

void uOmCater::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    uOmEtc::registerProperties(list);
    list.add(P("uOmCater", P::TypePageBegin, P::FlagNoWrite | P::FlagSection, this));
    list.add(P("mSide", P::TypeU8, 0, this, &mSide));
    list.add(P("mRotation", P::TypeF32, 0, this, &mRotation));
    list.add(P("mResMan", P::TypeClass, 0, this, mpResMan));
    list.add(P("", P::TypePageEnd, P::FlagNoWrite, this));
}

bool uOmCater::bindSet(cResMan& set, const char* model) {
    return requestHeldSet(set, [&] { return requestSet(set, model); }) && set.applyModel(this) &&
           set.applyMotion(this, 0);
}

bool uOmCater::bindResources() { return bindSet(sResMan, kModel); }

void uOmCater::update() {
    uOmEtc::update();
    const cUnit* parent = getParent();
    const u32 state = parent ? parent->getState() : StateNone;
    const auto* mech = state == StateCreated || state == StateAlive ? zeCast<uRg03>(parent) : nullptr;
    if (!mech || mSide > 1)
        return;
    const f32 speed = mech->mCaterRotSpd[mSide];
    mRotation += (mech->mCaterRotDir[mSide] ? -speed : speed) * getFrameStep();
}

uOmCater13::uOmCater13() { mpResMan = &sResMan; }

uOmCater13::~uOmCater13() { releaseHeldSet(sResMan); }

bool uOmCater13::requestResources() { return requestSet(sResMan, kModel13); }

void uOmCater13::releaseResources() { sResMan.release(); }

bool uOmCater13::bindResources() { return bindSet(sResMan, kModel13); }
