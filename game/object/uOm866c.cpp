#include "uOm866c.h"

#include "Om86Family.h"
#include "OmShared.h"
#include "cHitTree.h"
#include "cResMan.h"
#include "sVelderEffect.h"

OM86_MEMBER_DEFINE(866c, uOm86XX)
cResMan uOm866c::sResMan;

namespace {

constexpr uOmInitParam kOm866cInitParam = {50, 0, 3, 0x17FFF, 3, 5};
constexpr u32 kSoundEffect = 0x0300004A;
constexpr s32 kOm866cSound = 12;
constexpr u64 kSphereAttr = 0x20;
constexpr s8 kOm866cOwnMatrix = -1;  // a node joint that follows the object's own world matrix

}  // namespace

uOm866c::uOm866c() {
    mUCharFlag1 &= ~OmShared::kStageCollision;
    mpResMan = &sResMan;
    setNetFlag(1);
}

uOm866c::~uOm866c() { releaseHeldSet(sResMan); }

bool uOm866c::requestResources() {
    constexpr u8 kEffects[4] = {u8(kSoundEffect), u8(kSoundEffect >> 8), u8(kSoundEffect >> 16),
                                u8(kSoundEffect >> 24)};
    return sResMan.create(1) && sResMan.setModel("model\\om\\om8647\\om866c") &&
           sResMan.setEffectList(kEffects, sizeof(kEffects)) && sResMan.setSe("OM\\OM_866c\\OM_866c", 0) &&
           sResMan.setOtherSe(0, "MT\\MT_METAL\\MT_METAL");
}

bool uOm866c::bindResources() {
    return requestHeldSet(sResMan, requestResources) && sResMan.applyModel(this) &&
           sResMan.applySound(this, 0) && sResMan.registerOtherSe(0, this, OmShared::kMetalTable);
}

// The prop's one hit node is a damage sphere about its own origin, of the radius in its user word.
void uOm866c::initRoutine() {
    uOm::initRoutine();
    mFTimer0 = 0.0f;
    mFTimer1 = 0.0f;
    setInitParam(&kOm866cInitParam);
    mDrawPassReq &= u8(~uOm::kDrawPassBit3);
    if (!mHit.init(this, 1, true)) {
        kill();
        return;
    }
    if (cHitTree::Node* node = mHit.addNode(cHitTree::Node::TypeDamage, 0)) {
        node->mAttr |= kSphereAttr;
        node->setPoint(0, ZeVector3());
        node->setPoint(1, ZeVector3());
        node->mRadius = f32(getUserWork(kRadiusWord));
        node->mRadiusTimeNow = 0;
        node->mJnt0 = kOm866cOwnMatrix;
        node->mJnt1 = kOm866cOwnMatrix;
        node->mEntry = true;
    }
    setJumpRno4();
}

// A pending sound request plays the effect and the sound; the cool-down runs, and the sphere keeps the
// radius of its user word (the default when the word is 0).
void uOm866c::update() {
    uOm::update();
    if (mTrigger) {
        const ZeVector3 at = getPos();
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffectKind3(kSoundEffect, &at, nullptr, nullptr, 0, 0, 0, kEffectLine);
        OmShared::playSetSound(*this, kOm866cSound, at, 1);
        mTrigger = 0;
    }
    if (mFTimer0 > 0.0f)
        mFTimer0 -= om86::gameSpeed();
    if (cHitTree::Node* node = mHit.getNode(0)) {
        if (getUserWork(kRadiusWord) == 0)
            setUserWork(kRadiusWord, kDefaultRadius);
        node->mRadius = f32(getUserWork(kRadiusWord));
        node->mRadiusTimeNow = 0;
    }
}

bool uOm866c::trigger() {
    if (mFTimer0 > 0.0f)
        return false;
    mTrigger = 1;
    mFTimer0 = kCoolDown;
    return true;
}

bool uOm866c::survivesKill(u32 /*flags*/, u32 /*flags2*/) {
    trigger();
    return true;
}

void uOm866c::notifyHitDirection(cHitTree::Node* node, cUnit* attacker) {
    uOm86XX::notifyHitDirection(node, attacker);
    if (mTrigger) {
        mSendTrigger = 1;
        mLife = mLifeMax;
    }
}
