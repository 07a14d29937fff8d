#include "uOmBossDieIce.h"

namespace {

constexpr const char* kModel4024 = "model\\gh\\gh08\\om4024";

}  // namespace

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
