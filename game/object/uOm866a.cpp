/*
 * Turns a prop into a single falling body when it is destroyed. Binding fetches the collision
 * layout into mpLayout, modeHandler4 builds the body from it and registers the object as its
 * contact listener, and onPhysicsContact then answers landings with sound and an impact effect.
 * mFTimer0 links the two: the break loads it, and the contact handler reads it to decide whether a
 * landing still counts.
 */
#include "uOm866a.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sHavok.h"
#include "sVelderSound.h"

OM86_MEMBER_DEFINE(866a, uOm86XX)
cResMan uOm866a::sResMan;

namespace {

constexpr uOmInitParam kOm866aInitParam = {160, 0, 1, 0x17FFF, 22, 5};
constexpr u32 kOm866aBreakEffect = 331;
constexpr s32 kOm866aLandingSound = 13;
constexpr s32 kOm866aContactStepsMin = 5;
constexpr f32 kOm866aContactFramesLeft = 20.0f;

}  // namespace

uOm866a::uOm866a() {
    mpResMan = &sResMan;
    mScrAdj.setup(5.0f, 5.0f, ZeVector3(0.0f, 15.0f, 0.0f), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
    setInitParam(&kOm866aInitParam);
    setNetFlag(1);
}

uOm866a::~uOm866a() { releaseHeldSet(sResMan); }

bool uOm866a::requestResources() {
    // Two bytes are needed for this id: 331 is 0x14B, stored as 0x4B, 0x01, 0, 0.
    constexpr u8 kEffects[4] = {u8(kOm866aBreakEffect), u8(kOm866aBreakEffect >> 8), 0, 0};
    // Two extra slots are created, 0 for the collision layout and 1 for the material sound that
    // bindResources registers.
    return sResMan.create(2) && sResMan.setModel("model\\om\\om8647\\om866a") &&
           sResMan.setObjAdj("collision\\om\\om866a\\om866a") &&
           sResMan.setHit("collision\\om\\om866a\\om866a") &&
           sResMan.setEffectList(kEffects, sizeof(kEffects)) && sResMan.setSe("OM\\OM_866A\\OM_866A", 0) &&
           sResMan.setOther(0, &rHavokLinkCollisionLayout::sClassRecord,
                            "tool\\Havok\\LinkCollision\\om866a") &&
           sResMan.setOtherSe(1, "MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL");
}

bool uOm866a::bindResources() {
    return requestHeldSet(sResMan, requestResources) && OmShared::bindSingleSet(*this, sResMan, mpLayout) &&
           sResMan.registerOtherSe(1, this, OmShared::kHardMetalTable);
}

void uOm866a::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    mDrawPassReq &= u8(~uOm::kDrawPassBit3);
    setJumpRno4();
}

void uOm866a::onPhysicsContact(const void* record, u32 /*step*/) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    // A contact is dropped if fewer than 5 steps have passed since the last report, which keeps a
    // rattling body from repeating its sound, or if fewer than 20 frames are left on the timer.
    if (!contact || contact->mStepsSinceReport < kOm866aContactStepsMin ||
        mFTimer0 < kOm866aContactFramesLeft)
        return;
    OmShared::playSetSound(*this, kOm866aLandingSound, contact->mPosition, 1);
    OmShared::contactImpactEffect(*this, record, kOm866aContactStepsMin);
}

// Destroyed, the prop becomes one body that falls for `kFallFrames`, reporting its landings, then fades.
void uOm866a::modeHandler4() {
    if (mRno2 == 0) {
        requestOwnEffect(kOm866aBreakEffect);
        OmShared::playSetSound(*this, OmShared::kBreakSound, getPos(), 1);
        const ZeVector3 size(4.0f, 0.0f, 4.0f);
        startQuake(6.0f, &size, QuakePosition);
        mStatus |= StatusDeathAction;
        setContactsAsleep(true);
        // Without physics or a body the break still goes on: the timer is loaded and the fade
        // runs, only the fall and its contacts are missing.
        if (sHavok* havok = sHavok::spInstance) {
            mpHavokBody =
                OmShared::createBody(*havok, *this, mpLayout, getPos(), getAngle(), OmShared::kBodyFlags);
            if (mpHavokBody)
                havok->addContactListener(mpHavokBody, this, 0, 0);
        }
        mFTimer0 = kFallFrames;
        mRno2 = 1;
    }
    // The step just set is entered in the same call, so the body's pose is read from the first
    // frame on, each time before breakFade.
    if (mRno2 == 1) {
        readBodyTransform();
        OmShared::breakFade(*this);
    }
}
