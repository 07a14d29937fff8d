/*
 * Three breakable props that, once destroyed, turn into a single rigid body and fade. The
 * constructors share `setupSingle`, and binding fills `mpLinkLayout`, from which the break body is
 * made. `modeHandler4` works in two steps kept in `mRno2`: step 0 swaps model parts, plays the
 * sound and effect, may make the body and sets `mFTimer0`; step 1 follows that body while the
 * timer runs. uOm862f tries to make its body at every break, the other two only for a hit record
 * whose `Flag` is set.
 */
#include "uOm862f.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cPlayer.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uCtrlPlayer.h"

// The digits are pasted into the class id, so `862f` gives 0x06862f00. `constinit` has the record
// ready before the registration object, which takes it, is built at start-up.
#define OM86_SINGLE_RECORD(Digits)                                                                           \
    constinit ZeClassRecord<uOm##Digits> uOm##Digits::sClassRecord{"uOm" #Digits, &uOm86xx::sClassRecord,    \
                                                                   ZeHeapSlot::Unit, 0x06##Digits##00, 0};   \
    static const ZeClassRegistration sOmSingleRegistration##Digits{uOm##Digits::sClassRecord};               \
    cResMan uOm##Digits::sResMan;

OM86_SINGLE_RECORD(862f)
OM86_SINGLE_RECORD(8632)
OM86_SINGLE_RECORD(8635)

namespace {

constexpr uOmInitParam k862fParam = {200, 0, 3, 0x04017FFF, 23, 5};
constexpr uOmInitParam k8632Param = {10, 0, 3, 0x00017FFF, 22, 5};
constexpr uOmInitParam k8635Param = {300, 0, 3, 0x04017FFF, 3, 5};
constexpr s32 kContactMinimum = 7;
constexpr f32 kFarX = -49000.0f;
constexpr f32 kSinkStep = 5.0f;
constexpr u32 kEndWord = 7;
constexpr u32 kEndBit = 0x80000000u;

// Keeps only the address of `param`, so it must outlive the prop; the callers pass constants of
// this file. `playBank` relies on the set pointer stored here.
void setupSingle(uOm86xx& prop, cResMan& set, s32 variant, const uOmInitParam& param, u32 id) {
    prop.mpResMan = &set;
    prop.mScrAdj.setup(30.0f, 50.0f, ZeVector3(), kScrAdjAttribute, 1);
    prop.mSwayScale = 0.0f;
    prop.mInitVariant = variant;
    prop.mpInitParam = &param;
    prop.mGITK = id;
}

// Stays silent when the sound system, the set or its bank 0 is missing, so callers need no checks
// of their own.
void playBank(uOm86xx& prop, s32 number, const ZeVector3& at) {
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* bank = prop.mpResMan ? prop.mpResMan->getSound(0) : nullptr;
    if (sound && bank)
        sound->playSeAt(bank, number, &prop, at, &prop, 0);
}

void requestAt(uOm86xx& prop, u32 id) {
    const ZeVector3 at = prop.getPos();
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffect(id, &at, nullptr, &prop, 0, 0, 0, 0);
}

/// The body made for the break at the object's pose, or null.
cPhysicsBody* makeBreakBody(uOm86xx& prop, const rHavokLinkCollisionLayout* layout, u32 flags) {
    // Null means either no Havok system or no body made, so a non-null result also proves that the
    // system exists.
    sHavok* havok = sHavok::spInstance;
    return havok ? OmShared::createBody(*havok, prop, layout, prop.getPos(), prop.getAngle(), flags)
                 : nullptr;
}

// The hit gives the direction and `strength` the size of the push. A vector shorter than `kTiny`
// is not normalized, which avoids dividing by almost zero and leaves a push of nearly nothing. The
// force acts at the hit point, so a blow off the centre also turns the body.
void pushFromHit(const cHit::DmgInfo& hit, f32 strength, cPhysicsBody* body) {
    ZeVector3 d = hit.DmgVec;
    if (length(d) >= kTiny)
        d = normalize(d);
    if (sHavok* havok = sHavok::spInstance)
        havok->applyForce(d * strength, hit.DmgPos, OmShared::kPushTime, body);
}

// Closes step 0: with `mRno2` at 1 the next call of `modeHandler4` goes to `followBreakBody`, and
// `frames` is the time left for the count-down there.
void sleepAfterBreak(uOm86xx& prop, f32 frames) {
    prop.mStatus |= uCharacter::StatusDeathAction;
    prop.setContactsAsleep(true);
    prop.mFTimer0 = frames;
    prop.mRno2 = 1;
}

/// Step 1 of every single-body break: the object on its body, the count-down and the fade.
void followBreakBody(uOm86xx& prop) {
    prop.readBodyTransform();
    OmShared::breakFade(prop);
}

}  // namespace

// uOm862f.

uOm862f::uOm862f() {
    setupSingle(*this, sResMan, InitShowFirst, k862fParam, sClassRecord.getId());
    setNetFlag(1);
    mUCharFlag1 &= ~Flag1Alive;
}

uOm862f::~uOm862f() { releaseHeldSet(sResMan); }

// Passes 2 because there is a material sound beside the layout, and `bindResources` registers it
// from slot 1. uOm8632 names no such sound, passes 1 and registers nothing. The last argument must
// match the length of `kEffects`.
bool uOm862f::requestResources() {
    static const u32 kEffects[] = {207};
    return OmShared::requestSingleSet(sResMan, 2, "862f", "OM\\OM_862F\\OM_862F",
                                      "tool\\Havok\\LinkCollision\\om862f", "MT\\MT_KANAAMI\\MT_KANAAMI",
                                      kEffects, 1);
}

bool uOm862f::bindResources() {
    return requestHeldSet(sResMan, requestResources) &&
           OmShared::bindSingleSet(*this, sResMan, mpLinkLayout) && sResMan.registerOtherSe(1, this, 23);
}

void uOm862f::onPhysicsContact(const void* record, u32 /*step*/) {
    OmShared::contactImpactEffect(*this, record, 5);
}

// The first frame swaps in the broken look as one body thrown up (and along the hit in the plane) with a
// raised centre of mass; it then follows its body.
void uOm862f::modeHandler4() {
    if (mRno2 == 1) {
        followBreakBody(*this);
        return;
    }
    if (mRno2 != 0)
        return;
    setContactsAsleep(true);
    playBank(*this, 12, getPos());
    requestAt(*this, 207);
    uModel::setPartsDisp(0, false);
    uModel::setPartsDisp(1, true);
    mpHavokBody = makeBreakBody(*this, mpLinkLayout, 0);
    sHavok* havok = sHavok::spInstance;
    if (havok && mpHavokBody)
        havok->addContactListener(mpHavokBody, this, 1, 0);
    // Used as it stands when there is no hit record: straight up.
    ZeVector3 velocity(0.0f, 3.0f, 0.0f);
    if (const cHit::DmgInfo* hit = mHit.mpDmgInfo) {
        ZeVector3 d = hit->DmgVec;
        const f32 size = length(d);
        // The length includes y although only x and z are used, so steep hits throw the prop less
        // far sideways. A vector of (3, 4, 0) has length 5 and gives (1.8, 3, 0); one pointing
        // straight down gives (0, 3, 0).
        if (size >= kTiny) {
            d.x /= size;
            d.z /= size;
        }
        velocity = ZeVector3(3.0f * d.x, 3.0f, 3.0f * d.z);
    }
    if (havok) {
        havok->setLinearVelocity(velocity, mpHavokBody);
        havok->setCenterOfMass(ZeVector3(0.0f, 300.0f, 0.0f), mpHavokBody);
    }
    // Leaves the same state as `sleepAfterBreak`, with 60 frames; contacts were already put to
    // sleep at the top.
    mStatus |= StatusDeathAction;
    mRno2 = 1;
    mFTimer0 = 60.0f;
}

// uOm8632.

uOm8632::uOm8632() {
    setupSingle(*this, sResMan, InitWide, k8632Param, sClassRecord.getId());
    // Part 0 being shown also serves as the mark that the half-life swap in `modeHandler3` has not
    // happened yet.
    uModel::setPartsDisp(0, true);
    uModel::setPartsDisp(1, false);
}

uOm8632::~uOm8632() { releaseHeldSet(sResMan); }

bool uOm8632::requestResources() {
    static const u32 kEffects[] = {295};
    return OmShared::requestSingleSet(sResMan, 1, "8632", "OM\\OM_8632\\OM_8632",
                                      "tool\\Havok\\LinkCollision\\om8632", nullptr, kEffects, 1);
}

bool uOm8632::bindResources() {
    return requestHeldSet(sResMan, requestResources) && OmShared::bindSingleSet(*this, sResMan, mpLinkLayout);
}

void uOm8632::onPhysicsContact(const void* record, u32 /*step*/) {
    // Contacts with a hit count below 7 are dropped, so 6 is silent and 7 sounds. The bank sound
    // plays at the contact point, not at the prop.
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    if (!contact || contact->mHitCount < u32(kContactMinimum))
        return;
    playBank(*this, 14, contact->mPosition);
    OmShared::contactSurfaceSound(record);
}

void uOm8632::modeHandler3() {
    reactionStep([&] {
        OmShared::guardedShake(*this, 2.0f);
        // Of a full life of 100, 49 swaps the parts and 50 does not. Hiding part 0 makes the test
        // fail from then on, so later hits only shake the prop.
        if (isPartsDisp(0) && mLife < mLifeMax * 0.5f) {
            playBank(*this, 12, getPos());
            uModel::setPartsDisp(0, false);
            uModel::setPartsDisp(1, true);
        }
    });
}

// Destroyed, the prop swaps to its broken look; with a hit record that look is one body pushed from the
// hit, which it follows from then on.
void uOm8632::modeHandler4() {
    if (mRno2 == 1) {
        followBreakBody(*this);
        return;
    }
    if (mRno2 != 0)
        return;
    // Repeats the swap because a prop destroyed in one blow from above half life may not have gone
    // through it in `modeHandler3`.
    uModel::setPartsDisp(0, false);
    uModel::setPartsDisp(1, true);
    playBank(*this, 13, getPos());
    requestAt(*this, 295);
    const cHit::DmgInfo* hit = mHit.mpDmgInfo;
    // Without a flagged hit the prop makes no body here: it shows the broken part and the
    // count-down still starts.
    if (hit && hit->Flag) {
        const f32 strength = om86::pushStrength(hit->AtckDestructionLevel, 30.23f, 30.12f, 40.05f);
        mpHavokBody = makeBreakBody(*this, mpLinkLayout, HavokInfo::FlagSmallRadius);
        if (mpHavokBody) {
            // The instance needs no check, as `makeBreakBody` returns null without it.
            sHavok::spInstance->addContactListener(mpHavokBody, this, 2, 0);
            pushFromHit(*hit, strength, mpHavokBody);
        }
    }
    sleepAfterBreak(*this, 180.0f);
}

// uOm8635.

uOm8635::uOm8635() {
    setupSingle(*this, sResMan, InitHalfLife, k8635Param, sClassRecord.getId());
    mDrawOffBits = 1;
    uModel::setPartsDisp(1, false);
    uModel::setPartsDisp(2, false);
}

uOm8635::~uOm8635() { releaseHeldSet(sResMan); }

bool uOm8635::requestResources() {
    static const u32 kEffects[] = {285, 287, 286, 288};
    return OmShared::requestSingleSet(sResMan, 2, "8635", "OM\\OM_8635\\OM_8635",
                                      "tool\\Havok\\LinkCollision\\om8635_00", "MT\\MT_METAL\\MT_METAL",
                                      kEffects, 4);
}

bool uOm8635::bindResources() {
    return requestHeldSet(sResMan, requestResources) &&
           OmShared::bindSingleSet(*this, sResMan, mpLinkLayout) && sResMan.registerOtherSe(1, this, 3);
}

// Only with user word 1 set: the prop sinks for `mFTimer1` frames while the local player's x is below
// `kFarX`, and ends on its mission bit.
void uOm8635::update() {
    uOm86xx::update();
    // With user word 1 at zero neither the sinking nor the end on the mission bit applies.
    if (!getUserWork(1))
        return;
    // Also accepts null, which counts as state 0.
    const auto isLiving = [](const cUnit* unit) {
        const u32 state = unit ? unit->getState() : 0;
        return state == StateCreated || state == StateAlive;
    };
    const cPlayer* local = cPlayer::getLocal();
    const uCtrlPlayer* control = local ? local->mpCtrlPl : nullptr;
    // The controller and its character are separate units, so both are checked, and the controller
    // before its pointer is read.
    const uCharacter* player = control && isLiving(control) ? control->mpChar : nullptr;
    if (player && isLiving(player) && player->getPos().x < kFarX) {
        const f32 step = om86::gameSpeed();
        // Runs only while the player is beyond the limit, so the sinking pauses and later goes on
        // with the time left. Timer and step both scale with game speed: at speed 1 a timer of 60
        // gives 59 moves of 5, or 295 units, since the call that reaches 0 does not move the prop.
        mFTimer1 -= step;
        if (mFTimer1 > 0.0f)
            setPos(getPos() - ZeVector3(0.0f, kSinkStep * step, 0.0f));
    }
    // Outside the distance test, so the bit ends the prop wherever the player is.
    if (OmShared::missionBit(kEndWord, kEndBit))
        end();
}

// Destroyed, the prop swaps to its broken look, with an effect by its size (user word 0); with a hit
// record that look is one body pushed gently from the hit.
void uOm8635::modeHandler4() {
    if (mRno2 == 1) {
        followBreakBody(*this);
        return;
    }
    if (mRno2 != 0)
        return;
    requestAt(*this, getUserWork(0) == 3 ? 286 : 288);
    playBank(*this, 12, getPos());
    uModel::setPartsDisp(0, false);
    // Part 1 is hidden whether or not it was showing, so part 2 is left as the broken look.
    uModel::setPartsDisp(1, false);
    uModel::setPartsDisp(2, true);
    const cHit::DmgInfo* hit = mHit.mpDmgInfo;
    if (hit && hit->Flag) {
        mpHavokBody = makeBreakBody(*this, mpLinkLayout, HavokInfo::FlagSmallRadius);
        // The strength is fixed, unlike uOm8632, where it depends on the hit's destruction level.
        // No contact listener is added for this body.
        if (mpHavokBody)
            pushFromHit(*hit, 0.05f, mpHavokBody);
    }
    sleepAfterBreak(*this, 60.0f);
}

#undef OM86_SINGLE_RECORD
