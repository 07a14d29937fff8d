/*
 * Handles three props that have no physics body until they are destroyed. Binding stores one
 * layout from the class's resource set; mode 4 then hands over to a shared routine that makes the
 * body, pushes it along the last hit, counts down and fades the model out. A small table row for
 * each kind of fall holds what differs, so the handlers stay thin. The third class derives from
 * the second and reuses its start, fall and destructor, but brings its own resource set.
 */
#include "uOm8646.h"

#include "GameMath.h"
#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sHavok.h"
#include "sVelderSound.h"

#include <cstdio>

OM86_MEMBER_DEFINE(8646, uOm86XX)
OM86_MEMBER_DEFINE(8677, uOm86XX)
OM86_MEMBER_DEFINE(8678, uOm86XX)
cResMan uOm8646::sResMan;
cResMan uOm8677::sResMan;
cResMan uOm8678::sResMan;

namespace {

constexpr uOmInitParam k8646Param = {500, 0, 1, 0x17FFF, 22, 5};
constexpr uOmInitParam k8677Param = {500, 0, 3, 0x4006F74, 22, 5};
constexpr const char* kOm8646HardMetal = "MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL";
constexpr const char* kSisterLayout = "tool\\Havok\\LinkCollision\\om8677_10";
constexpr s32 kOm8646ContactStepsMin = 5;
constexpr f32 kOm8646ContactFramesLeft = 20.0f;
constexpr s32 kOm8646ContactSound = 14;
constexpr s32 kStrongSound = 12;
constexpr s32 kPlainSound = 13;

/// How one class of the three falls: its damaged part, its sound (-1: by the attack) and whether its
/// count-down ends below 0 rather than at it.
struct Fall {
    // The part shown in place of part 0 once the prop is damaged.
    u32 mDamagedPart;
    s32 mSound;
    bool mIsEndBelowZero;
};
constexpr Fall k8646Fall = {1, -1, false};
constexpr Fall k8677Fall = {10, kStrongSound, true};

// Part 0 is the intact look, and exactly one of the two parts is left showing. The qualified calls
// go straight to uModel's version, past any override.
void showDamaged(uOm86XX& prop, u32 part, bool damaged) {
    prop.uModel::setPartsDisp(0, !damaged);
    prop.uModel::setPartsDisp(part, damaged);
}

// Builds the paths from the class digits: "8677" gives "model\om\om8677\om8677" and
// "OM\OM_8677\OM_8677". The chain stops at the first failure. Of the two slots, 0 holds the layout
// and 1 the hard-metal bank, the numbers bindFallSet reads back.
bool om8646RequestSet(cResMan& set, const char* digits, const char* layout) {
    char model[64], collision[64], bank[64];
    std::snprintf(model, sizeof(model), "model\\om\\om%s\\om%s", digits, digits);
    std::snprintf(collision, sizeof(collision), "collision\\om\\om%s\\om%s", digits, digits);
    std::snprintf(bank, sizeof(bank), "OM\\OM_%s\\OM_%s", digits, digits);
    return set.create(2) && set.setModel(model) && set.setObjAdj(collision) && set.setHit(collision) &&
           set.setOther(0, &rHavokLinkCollisionLayout::sClassRecord, layout) && set.setSe(bank, 0) &&
           set.setOtherSe(1, kOm8646HardMetal);
}

// Needs the set to be requested already, which the callers ensure by putting requestHeldSet first
// in their `&&`. `layout` is written only once a layout is found, so a failure before that leaves
// the member as it was.
bool bindFallSet(uOm86XX& prop, cResMan& set, rHavokLinkCollisionLayout*& layout) {
    if (!prop.applyBodySet(set))
        return false;
    rHavokLinkCollisionLayout* found = OmShared::otherLayout(set, 0);
    if (!found)
        return false;
    layout = found;
    return set.registerOtherSe(1, &prop, OmShared::kHardMetalTable);
}

/// Mode 4 of the three: the body pushed along the last hit, the count-down with its fade and the end;
/// step 2 restores the intact object.
void runFall(uOm86XX& prop, const rHavokLinkCollisionLayout* layout, const Fall& fall) {
    switch (prop.mRno2) {
    case 0: {
        // Step 0 runs once: it shows the damaged look, puts the contacts to sleep, starts the
        // 150-frame timer and creates the body, then moves to step 1 even if no body could be
        // made.
        prop.requestQuake(0);
        showDamaged(prop, fall.mDamagedPart, true);
        prop.mStatus |= uCharacter::StatusDeathAction;
        prop.setContactsAsleep(true);
        prop.mFTimer0 = uOm8646::kFallFrames;
        sHavok* havok = sHavok::spInstance;
        prop.mpHavokBody = havok ? OmShared::createBody(*havok, prop, layout, prop.getPos(), prop.getAngle(),
                                                        OmShared::kBodyFlags)
                                 : nullptr;
        s32 sound = kPlainSound;
        // A body exists only if `havok` was not null, so the pointer can be used in this block
        // without a second test.
        if (prop.mpHavokBody) {
            havok->addContactListener(prop.mpHavokBody, &prop, 1, 0);
            // These defaults serve a fall without a valid hit: a push of 1 straight up at the
            // prop's position.
            ZeVector3 direction(0.0f, 1.0f, 0.0f);
            ZeVector3 at = prop.getPos();
            f32 factor = 1.0f;
            if (const cHit::DmgInfo* hit = prop.mHit.mpDmgInfo; hit && hit->Flag) {
                // Normalising leaves the strength to the factor alone: (3, 0, 4) becomes (0.6, 0,
                // 0.8), and a factor of 5 makes it (3, 0, 4) again. A vector shorter than `kTiny`
                // is kept as it is, because dividing by its length would blow up.
                direction = length(hit->DmgVec) >= kTiny ? normalize(hit->DmgVec) : hit->DmgVec;
                at = hit->DmgPos;
                factor = om86::pushStrength(hit->AtckDestructionLevel, 5.0f, 3.0f, 1.0f);
                if (hit->AtckDestructionLevel & (cHitAttr::DestructionStrong | cHitAttr::DestructionMedium))
                    sound = kStrongSound;
            }
            havok->applyForce(direction * factor, at, OmShared::kPushTime, prop.mpHavokBody);
        }
        // A sound of 0 or more in the row wins, so the sisters play 12 each time. uOm8646 has -1
        // and plays 12 after a strong or medium hit, else 13, also when no body was made.
        OmShared::playSetSound(prop, fall.mSound >= 0 ? fall.mSound : sound, prop.getPos(), 0);
        prop.mRno2 = 1;
        break;
    }
    case 1:
        prop.mFTimer0 -= om86::gameSpeed();
        // At a speed of 1 the timer reaches 0 on the 150th pass. uOm8646 ends there, while the
        // sisters take one more pass and end at -1.
        if (fall.mIsEndBelowZero ? prop.mFTimer0 < 0.0f : prop.mFTimer0 <= 0.0f) {
            prop.end();
            prop.setTrans(false);
        } else if (prop.mFTimer0 < om86::kFadeFrames) {
            prop.scaleTransparency(om86::kFadeFactor);
        }
        break;
    case 2:
        // Waits for the timer by the same end test as step 1, then undoes the earlier steps:
        // intact look, visible model, no death action, contacts awake and the normal update
        // routine.
        prop.mFTimer0 -= om86::gameSpeed();
        if (fall.mIsEndBelowZero ? prop.mFTimer0 < 0.0f : prop.mFTimer0 <= 0.0f) {
            showDamaged(prop, fall.mDamagedPart, false);
            prop.setTrans(true);
            prop.mUCharFlag0 &= ~uCharacter::Flag0LifeOut;
            prop.mStatus &= ~uCharacter::StatusDeathAction;
            prop.mRno0 = uCharacter::RoutineUpdate;
            prop.setContactsAsleep(false);
        }
        break;
    default:
        break;
    }
}

}  // namespace

// uOm8646.

uOm8646::uOm8646() {
    mpResMan = &sResMan;
    mScrAdj.setup(5.0f, 5.0f, ZeVector3(0.0f, 15.0f, 0.0f), kScrAdjAttribute, 1);
    setNetFlag(1);
    mGITK = sClassRecord.getId();
    mUCharFlag1 &= ~Flag1Alive;
}

// Goes through the pointer set by the constructor, so the set given back is the one this object
// was built with.
uOm8646::~uOm8646() { releaseHeldSet(*mpResMan); }

bool uOm8646::requestResources() {
    return sResMan.create(2) && sResMan.setModel("model\\om\\om8646\\om8646") &&
           sResMan.setObjAdj("collision\\om\\om8646\\om8646") && sResMan.setSe("OM\\OM_8646\\OM_8646", 0) &&
           sResMan.setHit("collision\\om\\om8646\\om8646") &&
           sResMan.setOther(0, &rHavokLinkCollisionLayout::sClassRecord,
                            "tool\\Havok\\LinkCollision\\om8646") &&
           sResMan.setOtherSe(1, kOm8646HardMetal);
}

bool uOm8646::bindResources() {
    return requestHeldSet(sResMan, requestResources) && bindFallSet(*this, sResMan, mpLinkLayout);
}

void uOm8646::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    setInitParam(&k8646Param);
    // The model is drawn at 0.8 of its height; the other axes keep their size.
    setScale(1.0f, 0.8f, 1.0f, 1.0f);
    uModel::setPartsDisp(1, false);
}

void uOm8646::update() { OmShared::updateFromBody(*this); }

void uOm8646::onPhysicsContact(const void* record, u32 /*step*/) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    // Drops contacts reported again within 5 steps, and those with less than 20 left on the timer.
    // As the fall starts at 150, landings count from 150 down to 20 and the end of the fade stays
    // quiet.
    if (!contact || contact->mStepsSinceReport < kOm8646ContactStepsMin ||
        mFTimer0 < kOm8646ContactFramesLeft)
        return;
    OmShared::contactImpactEffect(*this, record, kOm8646ContactStepsMin);
    if (mContactSePlayed)
        return;
    OmShared::playSetSound(*this, kOm8646ContactSound, contact->mPosition, 0);
    // Nothing here sets this back, step 2 of the fall included, so a restored prop keeps its
    // landing effects but not this sound.
    mContactSePlayed = 1;
}

void uOm8646::modeHandler3() {
    reactionStep([&] {
        OmShared::guardedShake(*this, 5.0f);
        // The swap is made while part 0 still shows; later hits find it hidden and only shake the
        // prop.
        if (isPartsDisp(0))
            showDamaged(*this, k8646Fall.mDamagedPart, true);
    });
}

void uOm8646::modeHandler4() { runFall(*this, mpLinkLayout, k8646Fall); }

// uOm8677 and uOm8678.

uOm8677::uOm8677() : uOm8677(sResMan, sClassRecord.getId()) {}

// Taking the set and id as arguments lets uOm8678 reuse this constructor with its own statics,
// since `sResMan` in this class always names uOm8677's set.
uOm8677::uOm8677(cResMan& set, u32 id) {
    mpResMan = &set;
    mScrAdj.setup(5.0f, 5.0f, ZeVector3(), kScrAdjAttribute, 1);
    setNetFlag(1);
    mGITK = id;
}

// uOm8678 declares no destructor, so this one serves it too; `*mpResMan` is then uOm8678's set,
// where naming `sResMan` would release the wrong one.
uOm8677::~uOm8677() { releaseHeldSet(*mpResMan); }

bool uOm8677::requestResources() { return om8646RequestSet(sResMan, "8677", kSisterLayout); }

bool uOm8677::bindResources() {
    return requestHeldSet(sResMan, requestResources) && bindFallSet(*this, sResMan, mpLinkLayout);
}

void uOm8677::initRoutine() { startSister(true); }

void uOm8677::startSister(bool isScaled) {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    setInitParam(&k8677Param);
    if (isScaled)
        setScale(1.0f, 1.0f, 1.0f, 1.0f);
    // Sets both parts explicitly: part 0 on and part 10 off.
    showDamaged(*this, k8677Fall.mDamagedPart, false);
}

void uOm8677::update() { OmShared::updateFromBody(*this); }

void uOm8677::onPhysicsContact(const void* record, u32 /*step*/) {
    OmShared::contactImpactEffect(*this, record, kOm8646ContactStepsMin);
}

void uOm8677::modeHandler3() { OmShared::hitShake(*this); }

void uOm8677::modeHandler4() { runFall(*this, mpLinkLayout, k8677Fall); }

uOm8678::uOm8678() : uOm8677(sResMan, sClassRecord.getId()) {}

bool uOm8678::requestResources() { return om8646RequestSet(sResMan, "8678", kSisterLayout); }

// The body matches uOm8677's, but `sResMan` and `requestResources` are statics and here mean this
// class's own. Without the override the object would hold its sister's set and give back another.
bool uOm8678::bindResources() {
    return requestHeldSet(sResMan, requestResources) && bindFallSet(*this, sResMan, mpLinkLayout);
}

void uOm8678::initRoutine() { startSister(false); }
