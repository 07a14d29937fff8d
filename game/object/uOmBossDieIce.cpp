#include "uOmBossDieIce.h"

namespace {

constexpr const char* kModel4024 = "model\\gh\\gh08\\om4024";
constexpr const char* kModel4020 = "model\\gh\\gh10\\om4020";
constexpr const char* kModel4022 = "model\\gh\\gh0A\\om4022";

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

uOm4020::uOm4020() { mpResMan = &sResMan; }

uOm4020::~uOm4020() { releaseHeldSet(sResMan); }

bool uOm4020::requestResources() { return sResMan.create(0) && sResMan.setModel(kModel4020); }

void uOm4020::releaseResources() { sResMan.release(); }

bool uOm4020::bindResources() {
    return requestHeldSet(sResMan, requestResources) && sResMan.applyModel(this);
}

uOm4022::uOm4022() { mpResMan = &sResMan; }

uOm4022::~uOm4022() { releaseHeldSet(sResMan); }

bool uOm4022::requestResources() { return sResMan.create(0) && sResMan.setModel(kModel4022); }

void uOm4022::releaseResources() { sResMan.release(); }

bool uOm4022::bindResources() {
    return requestHeldSet(sResMan, requestResources) && sResMan.applyModel(this);
}
