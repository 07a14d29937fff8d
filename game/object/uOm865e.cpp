/*
 * Takes a rock prop from its whole look to a damaged one and then to nothing, by switching four
 * mesh parts: 0 and 1 are the whole look, 2 and 3 the damaged one. The model, collision, effects
 * and sounds come from the class set sResMan, which must be bound before initRoutine hides the
 * damaged parts. Both mode handlers use mRno2 as their step and share the helpers for sound and
 * effects, which do nothing when their manager is absent.
 */
#include "uOm865e.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cResMan.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

OM86_MEMBER_DEFINE(865e, uOm86XX)
cResMan uOm865e::sResMan;

namespace {

constexpr uOmInitParam kOm865eInitParam = {3000, 0, 1, 0x20000, 5, 5};
constexpr const char* kOm865eModel = "model\\om\\om865e\\om865e";
constexpr const char* kOm865eCollision = "collision\\om\\om865e\\om865e";
constexpr const char* kRock = "MT\\MT_ROCK\\MT_ROCK";
constexpr u32 kOm865eDamageEffect = 246;
constexpr u32 kOm865eBreakEffect = 247;
constexpr s32 kOm865eSound = 12;
constexpr f32 kDamageVolume = 0.8f;
constexpr f32 kEndFrames = 50.0f;
constexpr u32 kOm865eEventWord = 5;
constexpr u32 kOm865eEventBit = 0x80000000u;

void om865ePlaySound(uOm865e& prop) {
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* bank = uOm865e::sResMan.getSound(0);
    if (sound && bank)
        sound->playSeAt(bank, kOm865eSound, &prop, prop.getPos(), &prop, 1);
}

void om865eRequestEffect(uOm865e& prop, u32 id) {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffect(id, nullptr, nullptr, &prop, 0, 0, 0, uOm::kEffectLine);
}

}  // namespace

uOm865e::uOm865e() {
    mpResMan = &sResMan;
    mScrAdj.setup(5.0f, 5.0f, ZeVector3(0.0f, 15.0f, 0.0f), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
    setInitParam(&kOm865eInitParam);
}

uOm865e::~uOm865e() { releaseHeldSet(sResMan); }

bool uOm865e::requestResources() {
    // The list holds four bytes per effect id, lowest byte first; 246 and 247 both fit in one
    // byte, so the other three stay 0. An id above 255 would need its second byte filled as well.
    const u8 effects[8] = {u8(kOm865eDamageEffect), 0, 0, 0, u8(kOm865eBreakEffect), 0, 0, 0};
    return sResMan.create(1) && sResMan.setModel(kOm865eModel) && sResMan.setObjAdj(kOm865eCollision) &&
           sResMan.setHit(kOm865eCollision) && sResMan.setEffectList(effects, sizeof(effects)) &&
           sResMan.setSe("OM\\OM_865E\\OM_865E", 0) && sResMan.setOtherSe(0, kRock);
}

bool uOm865e::bindResources() {
    return holdAndApply(sResMan, requestResources) && sResMan.registerOtherSe(0, this, OmShared::kRockTable);
}

void uOm865e::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    uModel::setPartsDisp(2, false);
    uModel::setPartsDisp(3, false);
}

// Below half its life the rock swaps once to its damaged look, with a shake, an effect and the sound at
// `kDamageVolume`.
void uOm865e::modeHandler3() {
    if (mRno2 == 0) {
        // Part 2 doubles as the record that the swap has happened, so no separate flag is kept.
        // The comparison is strict: with a full life of 3000, 1500 keeps the whole look and 1499
        // swaps it.
        if (mLife < mLifeMax * 0.5f && !isPartsDisp(2)) {
            uModel::setPartsDisp(0, false);
            uModel::setPartsDisp(1, false);
            uModel::setPartsDisp(2, true);
            uModel::setPartsDisp(3, true);
            const ZeVector3 size(10.0f, 3.0f, 10.0f);
            startQuake(10.0f, &size, QuakePosition);
            om865eRequestEffect(*this, kOm865eDamageEffect);
            om865ePlaySound(*this);
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->setSeVolume(sResMan.getSound(0), kOm865eSound, this, kDamageVolume, 0);
        }
        mStatus |= StatusDeathAction;
        mRno2 = 1;
    } else if (mRno2 == 1) {
        // The status bit is raised on the first call and dropped on the next one.
        mStatus &= ~StatusDeathAction;
    }
}

void uOm865e::modeHandler4() {
    if (mRno2 == 0) {
        sVelderMain* main = sVelderMain::getInstance();
        // The mission event is raised only for a placement whose user word 1 is not zero.
        if (getUserWork(1) != 0 && main)
            main->setMissionEventFlag(kOm865eEventBit, kOm865eEventWord);
        om865ePlaySound(*this);
        // All four parts are cleared because the rock may be destroyed from either look.
        for (u32 p = 0; p < 4; ++p)
            uModel::setPartsDisp(p, false);
        om865eRequestEffect(*this, kOm865eBreakEffect);
        const ZeVector3 size(10.0f, 3.0f, 10.0f);
        startQuake(100.0f, &size, QuakePosition);
        mStatus |= StatusDeathAction;
        setContactsAsleep(true);
        mScrAdj.mSleep = true;
        mFTimer0 = kEndFrames;
        mRno2 = 1;
    }
    // This is not an else branch, so the countdown already starts in the call that breaks the
    // rock; at game speed 1 the 50th call ends it, at 0.5 the 100th.
    if (mRno2 == 1) {
        mFTimer0 -= om86::gameSpeed();
        if (mFTimer0 <= 0.0f)
            end();
    }
}
