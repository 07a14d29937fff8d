#include "uOmBossDieIce.h"

ZE_CLASS_DEFINE_EX(uOmBossDieIce, uOm40XX, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE_EX(uOm4024, uOmBossDieIce, Unit, uOm4024::kClassId, 0)
ZE_CLASS_DEFINE_EX(uOm4020, uOmBossDieIce, Unit, uOm4020::kClassId, 0)

namespace {

constexpr const char* kModel4024 = "model\\gh\\gh08\\om4024";
constexpr const char* kModel4020 = "model\\gh\\gh10\\om4020";

}  // namespace

cResMan uOm4024::sResMan;
cResMan uOm4020::sResMan;

void uOmBossDieIce::setDamage(const ZeVector3& point, const ZeVector3& direction) {
    mIsDamageSet = true;
    mDamagePos = point;
    mDamageVec = direction;
}

uOm4024::uOm4024() { mpResMan = &sResMan; }

uOm4024::~uOm4024() { releaseHeldSet(sResMan); }

bool uOm4024::requestResources() { return sResMan.create(0) && sResMan.setModel(kModel4024); }

void uOm4024::releaseResources() { sResMan.release(); }

bool uOm4024::bindResources() {
    return requestHeldSet(sResMan, [] { return sResMan.create(0) && sResMan.setModel(kModel4024); }) &&
           sResMan.applyModel(this);
}

uOm4020::uOm4020() { mpResMan = &sResMan; }

uOm4020::~uOm4020() { releaseHeldSet(sResMan); }

bool uOm4020::requestResources() { return sResMan.create(0) && sResMan.setModel(kModel4020); }

void uOm4020::releaseResources() { sResMan.release(); }

bool uOm4020::bindResources() {
    return requestHeldSet(sResMan, requestResources) && sResMan.applyModel(this);
}
