/*
 * Runs the soldier that has its own sound bank, cloth and footsteps, on top of the common uHuman
 * behaviour. Construction, loading and release pass through cHmResources with one file table and
 * one static set shared by the objects of the class. While it lives, update fades one part and
 * shows or hides a range of others from the environment bits; once it dies, the dissolve actions
 * take over those same values and fade the held weapons too. The hooks request effects and set
 * bits in mSynchroFlag.
 */
#include "uHm00.h"

#include "HumanFiles.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cHmResources.h"
#include "cResMan.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"

cResMan uHm00::sResMan;

namespace {

constexpr u32 kHm00SynchroAppear = 1u << 0;
constexpr u32 kStatusDying = (1u << 2) | (1u << 3) | (1u << 4);
constexpr u32 kEnvironmentFade = 1u << 2;
// Both ends are included, so the range is seven parts.
constexpr u32 kFirstEnvironmentPart = 45;
constexpr u32 kLastEnvironmentPart = 51;

// Filled by position in the order of cHmFiles. The single other slot is taken by the footstep bank
// at index 0, and one collision path serves both the adjustment and the hit data.
constexpr cHmFiles kHm00Files = {cHumanFiles::kHm00Model,
                                 {cHumanFiles::kHm00Motion, nullptr},
                                 {0, 0},
                                 cHumanFiles::kHm00Collision,
                                 cHumanFiles::kHm00Collision,
                                 cHumanFiles::kHm00Bank,
                                 cHumanFiles::kHm00FootBank,
                                 0,
                                 0,
                                 cHumanFiles::kHm00Effects,
                                 sizeof(cHumanFiles::kHm00Effects) / sizeof(u32),
                                 1,
                                 nullptr,
                                 0,
                                 nullptr,
                                 0,
                                 true};

void requestKind5(uHuman* owner, u32 id, u32 argument) {
    // Without an effect manager the request is dropped, so the hooks need no test of their own.
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind5(id, nullptr, nullptr, owner, 0, argument, 0, 0, uHuman::kEffectGroup);
}

}  // namespace

uHm00::uHm00() {
    mpResMan = &sResMan;
    cHmResources::construct(*this, cHmResources::kRecordA, cHmResources::kJoints2928,
                            cHmResources::EnergyFixed);
    const cGameAreas* area = cGameAreas::getInstance();
    // Chosen once at construction; without a game area the speed is the normal 1.0.
    mBaseMotSpd = area && area->mGameMode == cGameAreas::GameModeAddictive ? 1.5f : 1.0f;
}

uHm00::~uHm00() { cHmResources::release(sResMan, *this); }

void uHm00::registerProperties(ZePropertyList& list) {
    uHuman::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "uHm00 State", P::FlagNoWrite);
    list.add(P("mPartsTransparencyTimer", P::TypeF32, 0, this, &mPartsTransparencyTimer));
    list.add(P("mPartsTransparencyBase", P::TypeU8, 0, this, &mPartsTransparencyBase));
    list.addPageEnd(this);
}

bool uHm00::requestResources() { return cHmResources::request(sResMan, kHm00Files); }

// The counterpart of requestResources. What an object took in bindResources goes back through its
// destructor instead, so the two pairs must not be mixed.
void uHm00::releaseResources() {
    sResMan.release();
    releaseSharedResources();
}

bool uHm00::bindResources() { return cHmResources::bind(sResMan, *this, kHm00Files, nullptr); }

void uHm00::initRoutine() {
    uHuman::initRoutine();
    ++mRno0;
    setPartsDisp(0, true);
    cHmResources::setFootAdjust(*this, 8.6f);
}

void uHm00::update() {
    uHuman::update();
    // Runs after the base update, so it works on the status and environment bits as that leaves
    // them.
    updatePartsTransparency();
}

void uHm00::setEnvironmentParts(bool on) {
    for (u32 part = kFirstEnvironmentPart; part <= kLastEnvironmentPart; ++part)
        setPartsDisp(part, on);
}

// Each frame: part `kTransparencyPart` steps one level toward opaque or clear every `kTransparencyStep`
// frames, following the environment's fade bit; the environment parts show while it is above 0.
void uHm00::updatePartsTransparency() {
    // This also skips the write at the end, so the level that fadeWeapons sets is not stepped down
    // again during death.
    if (mStatus & kStatusDying)
        return;
    mPartsTransparencyTimer += sVelderMain::getStepDelta();
    // The test is strict and the excess is dropped: with a delta of 1 the level moves on every
    // 11th update, and a full fade of 255 levels takes 2805.
    if (mPartsTransparencyTimer > kTransparencyStep) {
        mPartsTransparencyTimer = 0.0f;
        if (mEnvironment & kEnvironmentFade) {
            // The level is a u8, so without the limits it would wrap from 255 to 0, and from 0 to
            // 255 in the other branch.
            if (mPartsTransparencyBase != 255)
                ++mPartsTransparencyBase;
        } else if (mPartsTransparencyBase != 0) {
            --mPartsTransparencyBase;
        }
        setEnvironmentParts(mPartsTransparencyBase != 0);
    }
    mMaterialTransparency[kTransparencyPart] = mPartsTransparencyBase;
}

void uHm00::preUpdate() {
    uHuman::preUpdate();
    // Requested again on each frame, except during a hit stop.
    if (!isHitStop())
        requestKind5(this, 0x05000004, 0);
}

void uHm00::onShock() {
    uHuman::onShock();
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffect(249, nullptr, nullptr, this, 0, 0x80000000, 0, kEffectGroup);
    // Set even when there is no effect manager.
    mSynchroFlag |= kSynchroShock;
}

// Fades every held weapon out with the human; the first frame also stops the human and shows its
// environment parts.
void uHm00::fadeWeapons() {
    if (mRno3 == 0) {
        setEnvironmentParts(true);
        mPartsTransparencyTimer = 0.0f;
        mPartsTransparencyBase = 255;
        for (uCharacter* weapon : mpWp) {
            if (weapon)
                weapon->startDieFade(5.0f, 0.0f);
        }
        mSpd = ZeVector3();
        return;
    }
    for (uCharacter* weapon : mpWp) {
        if (weapon)
            weapon->updateDieFade();
    }
}

// The dissolve, with the held weapons fading alongside; the ice look's value doubles each frame until it
// passes 0.3.
bool uHm00::actDieDissolve() {
    // Comes before the base action, so that fadeWeapons tests mRno3 before that action can change
    // it.
    fadeWeapons();
    const bool done = uHuman::actDieDissolve();
    // From 0.01 it takes five doublings to reach 0.32, where it stops. A value of 0 stays 0, and
    // the last doubling ends at 0.6 at most.
    if (mIceTransparency <= 0.3f)
        mIceTransparency *= 2.0f;
    for (uCharacter* weapon : mpWp) {
        if (weapon && weapon->mIceTransparency <= 0.3f)
            weapon->mIceTransparency *= 2.0f;
    }
    return done;
}

bool uHm00::actDieDissolveBlown() {
    // The same order as in actDieDissolve, but the ice values are left alone.
    fadeWeapons();
    return uHuman::actDieDissolveBlown();
}

void uHm00::onAppearHook() {
    const sVelderMain* main = sVelderMain::getInstance();
    // A missing main object counts as the normal mode, so the effect and the flag still follow.
    if (main && main->mSpCharMode != 0)
        return;
    requestKind5(this, 0x05000001, 1);
    mSynchroFlag |= kHm00SynchroAppear;
}

void uHm00::onPeriodicHook() { requestKind5(this, 0x05000002, 0); }
