/*
 * Drives a one-shot rock and, derived from it, a stage section that collapses on a mission event.
 * Both get model, contacts, motion and sounds through the same two helpers, but from separate
 * static sets, so a set must be loaded before it is applied. The rock's modeHandler3 plays motion
 * 0 and hands over to modeHandler4, which leaves it standing. The section instead steps
 * collapseStep from its update, and mCollapse carries the result to updateCollision, which swaps
 * the stage collision once. Both sequences keep their step in mRno2 and their time in mFTimer0.
 */
#include "uOm8301.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cResMan.h"
#include "rCollision.h"
#include "rHkCollision.h"
#include "rHkMaterial.h"
#include "sCollision.h"
#include "sVelderEffect.h"
#include "sVelderHavok.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

namespace {

constexpr uOmInitParam kOm8301RockParam = {1000, 0, 3, 0x17FFF, 5, 5};
// Differs from the rock's record only in the fourth field, which has the extra bit 0x04000000.
constexpr uOmInitParam kSectionParam = {1000, 0, 3, 0x4017FFF, 5, 5};
constexpr const char* kOm8301RockSound = "MT\\MT_ROCK\\MT_ROCK";
constexpr u8 kOm8301DrawBit2 = 0x4;
constexpr u16 kOm8301LightGroup = 0x8000;
constexpr f32 kCollapsedFrame = 101.0f;
constexpr u32 kCollapseSound = 12;

// The section's other slots.
constexpr u32 kOm8301StageList = 0;
constexpr u32 kBallList = 1;
constexpr u32 kHkCollision = 2;
constexpr u32 kHkMaterial = 3;
constexpr u32 kSectionRockSound = 5;

constexpr u32 kEffectFirst = 0x040000EB;
constexpr u32 kEffectSecond = 0x040000EC;
constexpr u32 kEffectThird = 0x040000EA;
constexpr u32 kEffectLast = 0x040000ED;

bool collapseRaised() { return OmShared::missionBit(uOm8312::kEventWord, uOm8312::kEventBit); }

// Uses the world origin, which is also where initRoutine puts the section.
void effectAtOrigin(u32 id) {
    const ZeVector3 origin;
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind4(id, 0, &origin, nullptr, nullptr, 0, 0, 0, kEffectLine);
}

// Pairs a camera quake, centred the given height above the origin, with a pad vibration that goes
// from start to end over the given frames. Both get the same priority.
void om8301Shake(uOm8312& section, f32 height, u16 kind, u8 priority, u16 start, u16 end, u16 frames) {
    section.requestCamQuakeIfPlayer(ZeVector3(0.0f, height, 0.0f), kind, 1.0f, priority);
    section.requestPadVib(0, start, end, frames, priority);
}

// The chain stops at the first failure and returns false, and create comes first because the other
// calls fill the set it makes. One collision path serves both the push and the hit volumes. Slots
// up to otherNum - 1 are left for the caller to fill.
bool om8301RequestSet(cResMan& set, u32 otherNum, const char* model, const char* collision,
                      const char* motion, const char* bank) {
    return set.create(otherNum) && set.setModel(model) && set.setObjAdj(collision) && set.setHit(collision) &&
           set.setMotion(motion, 0) && set.setSe(bank, 0);
}

// rockSlot is where the set keeps the rock sound: 0 for the rock, 5 for the section. Both register
// it under the same table index.
bool applySet(cResMan& set, uOm& object, u32 rockSlot) {
    return set.applyModel(&object) && set.applyObjAdj(&object) && set.applyHit(&object) &&
           set.applyMotion(&object, 0) && set.applySound(&object, 0) &&
           set.registerOtherSe(rockSlot, &object, uOm8301::kRockTable);
}

}  // namespace

uOm8301::uOm8301() {
    mpResMan = &sResMan;
    mScrAdj.setup(50.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
}

uOm8301::~uOm8301() { releaseHeldSet(sResMan); }

bool uOm8301::requestResources() {
    return om8301RequestSet(sResMan, 1, "model\\om\\om8301\\om8301", "collision\\om\\om8301\\om8301",
                            "motion\\om\\om8301\\om8301", "OM\\om_8301\\om_8301") &&
           sResMan.setOtherSe(0, kOm8301RockSound);
}

void uOm8301::releaseResources() { sResMan.release(); }

bool uOm8301::bindResources() {
    return requestHeldSet(sResMan, requestResources) && applySet(sResMan, *this, 0);
}

void uOm8301::initRock() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    setInitParam(&kOm8301RockParam);
}

void uOm8301::initRoutine() { initRock(); }

void uOm8301::updateModesOnly() { OmShared::updateModesOnly(*this); }

void uOm8301::modeHandler3() {
    switch (mRno2) {
    case 0:
        mStatus |= StatusDeathAction;
        // Taking the larger value keeps a longer invincibility that is already running: 200 stays
        // 200, while 30 becomes 120.
        mMutekiTimer = std::max(mMutekiTimer, kReactMuteki);
        mHit.mSleep = true;
        uModel::setMotion(0, 0, 0.0f, 0.0f, mBaseMotSpd, uModel::Motion::AttrNoLoop);
        mFTimer0 = 0.0f;
        mRno2 = 1;
        break;
    case 1:
        mFTimer0 += om86::gameSpeed();
        if (mFTimer0 > kReactFrames)
            mRno2 = 2;
        // The end of the motion is tested from step 1 on, so a motion shorter than 80 frames
        // finishes the reaction at once. Passing 80 only stops the timer.
        [[fallthrough]];
    case 2:
        if (OmShared::motionEnded(*this)) {
            // mRno2 has to return to 0 here, since modeHandler4 does its work only at step 0.
            mRno1 = ModeDie;
            mRno2 = 0;
            mRno3 = 0;
        }
        break;
    default:
        break;
    }
}

void uOm8301::modeHandler4() {
    if (mRno2 == 0) {
        mStatus |= StatusDeathAction;
        mRno2 = 1;
    }
}

uOm8312::uOm8312() {
    // The rock's constructor has already run and pointed mpResMan at the rock's set, so the
    // section's own set replaces it here.
    mpResMan = &sResMan;
    mGITK = sClassRecord.getId();
}

// The guard bit the release sets skips the rock's part.
uOm8312::~uOm8312() { releaseHeldSet(sResMan); }

bool uOm8312::requestResources() {
    constexpr u32 kEffects[4] = {0x040000EA, 0x040000EB, 0x040000ED, 0x040000EC};
    constexpr auto list = packEffectIds(kEffects);
    // Six slots are needed because the highest index used is 5, the rock sound.
    return om8301RequestSet(sResMan, 6, "scr\\stage2\\s205\\om8312", "collision\\om\\om8312\\om8312",
                            "motion\\om\\om8312\\om8312", "OM\\OM_8312\\OM_8312") &&
           sResMan.setOther(kOm8301StageList, &rCollision::sClassRecord, "scr\\stage2\\s205\\ataris205a") &&
           sResMan.setOther(kBallList, &rCollision::sClassRecord, "scr\\stage2\\s205\\tamas205a") &&
           sResMan.setOther(kHkCollision, &rHkCollision::sClassRecord, "havokdata\\havs205a") &&
           sResMan.setOther(kHkMaterial, &rHkMaterial::sClassRecord, "havokdata\\havs205a") &&
           sResMan.setOtherSe(kSectionRockSound, kOm8301RockSound) &&
           sResMan.setEffectList(list.data(), list.size());
}

void uOm8312::releaseResources() { sResMan.release(); }

bool uOm8312::bindResources() {
    return requestHeldSet(sResMan, requestResources) && applySet(sResMan, *this, kSectionRockSound);
}

void uOm8312::initRoutine() {
    initRock();
    mDrawPassReq &= u8(~(kOm8301DrawBit2 | uOm::kDrawPassBit3));
    setJumpRno4();
    mLightGroup = kOm8301LightGroup;
    setPos(ZeVector3());
    uModel::setMotion(0, 0, 0.0f, 0.0f, 0.0f, uModel::Motion::AttrNoLoop);
    mUCharFlag0 |= Flag0NoCull;
    // Replaces the rock's record, which initRock has set, so it must come after that call.
    setInitParam(&kSectionParam);
    mCollapse = CollapseStanding;
    if (collapseRaised()) {
        setContactsAsleep(true);
        // Starts at frame 101 so the fall is not replayed. The requested state set next still
        // makes updateCollision swap in the rubble, and sends collapseStep straight to its last
        // step.
        uModel::setMotion(0, 0, 0.0f, kCollapsedFrame, kCollapsedFrame, uModel::Motion::AttrNoLoop);
        mCollapse = CollapseRequested;
    }
    setLife(kSectionLife);
}

void uOm8312::update() {
    // Only clears bits: on stage 0x205 just bit 0x4, elsewhere the pass 3 bit as well. A bit
    // cleared in initRoutine is not restored here.
    mDrawPassReq &=
        u8(~(OmShared::stageNumber() == kStage ? kOm8301DrawBit2 : kOm8301DrawBit2 | uOm::kDrawPassBit3));
    updateModesOnly();
    // Set again after the mode handlers on every update, even while the section still stands.
    mStatus |= StatusDeathAction;
    collapseStep();
}

// Once the mission event is raised: the first dust and shake with the collapse sound, then the collapse
// motion with three more dust bursts at frames 49, 55 and 102 (the last two with heavy shakes); step 6
// waits for nothing more. A section that started collapsed goes straight to step 6.
void uOm8312::collapseStep() {
    const f32 step = om86::gameSpeed();
    switch (mRno2) {
    case 0:
        // Tested before the event, because a section set up as collapsed also finds the event
        // raised and would otherwise play the effects.
        if (mCollapse != CollapseStanding) {
            mRno2 = 6;
            return;
        }
        if (!collapseRaised())
            return;
        mCollapse = CollapseRequested;
        mRno2 = 1;
        // The collapse begins in the same update that first sees the event.
        [[fallthrough]];
    case 1: {
        setContactsAsleep(true);
        effectAtOrigin(kEffectFirst);
        om8301Shake(*this, 20.0f, 50, 7, 10000, 3000, 50);
        ZeVector3 root;
        getJointWorldPos(root, 0);
        if (sVelderSound* sound = sVelderSound::spInstance; sound && sResMan.getSound(0))
            sound->playSeAt(sResMan.getSound(0), kCollapseSound, this, root, this, 1);
        mMutekiTimer = std::max(mMutekiTimer, kReactMuteki);
        uModel::setMotion(0, 0, 0.0f, 1.0f, mBaseMotSpd, uModel::Motion::AttrNoLoop);
        // The timer is cleared only here, so 49, 55 and 102 all count from the start of the
        // collapse and not from the previous burst. At a game speed of 1 it reads 1 on the next
        // update and the second burst comes when it reaches 50, the third at 56 and the last at
        // 103. A larger step still gives at most one burst per update.
        mFTimer0 = 0.0f;
        mRno2 = 2;
        break;
    }
    case 2:
        mFTimer0 += step;
        if (mFTimer0 > 49.0f) {
            effectAtOrigin(kEffectSecond);
            mRno2 = 3;
        }
        break;
    case 3:
        mFTimer0 += step;
        if (mFTimer0 > 55.0f) {
            effectAtOrigin(kEffectThird);
            om8301Shake(*this, 50.0f, 40, 0, 30000, 10000, 40);
            mRno2 = 4;
        }
        break;
    case 4:
        mFTimer0 += step;
        if (mFTimer0 > 102.0f) {
            effectAtOrigin(kEffectLast);
            om8301Shake(*this, 50.0f, 40, 0, 30000, 10000, 40);
            mRno2 = 5;
        }
        break;
    case 5:
        if (OmShared::motionEnded(*this))
            mRno2 = 6;
        break;
    default:
        break;
    }
}

void uOm8312::updateCollision() {
    // Both ways of collapsing set the requested state. The swapped state set at the end makes
    // later calls return here, so the lists are not cleared and added again.
    if (mCollapse != CollapseRequested)
        return;
    if (sCollision* collision = sCollision::spInstance) {
        // The old lists must go before the new ones are added, or the standing section's collision
        // would remain beside the rubble's.
        collision->clearLists();
        if (auto* list = zeCast<rCollision>(sResMan.getOther(kOm8301StageList)))
            collision->addList(list, 1, false);
        if (auto* list = zeCast<rCollision>(sResMan.getOther(kBallList)))
            collision->addList(list, 2, false);
    }
    auto* havok = zeCast<sVelderHavok>(sHavok::spInstance);
    auto* hkCollision = zeCast<rHkCollision>(sResMan.getOther(kHkCollision));
    auto* hkMaterial = zeCast<rHkMaterial>(sResMan.getOther(kHkMaterial));
    // The physics world is changed only when both resources are present, as collision and material
    // are handed over together.
    if (havok && hkCollision && hkMaterial)
        havok->setStageCollision(hkCollision, hkMaterial);
    mCollapse = CollapseSwapped;
}
