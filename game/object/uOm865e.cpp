#include "uOm865e.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "cResMan.h"
#include "cThinkOm.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

OM86_MEMBER_DEFINE(865e, uOm86XX)
OM86_BRAIN_DEFINE(865e, cThinkOm86xx)
cResMan uOm865e::sResMan;

namespace {

constexpr uOmInitParam kInitParam = {3000, 0, 1, 0x20000, 5, 5};
constexpr const char* kModel = "model\\om\\om865e\\om865e";
constexpr const char* kCollision = "collision\\om\\om865e\\om865e";
constexpr const char* kRock = "MT\\MT_ROCK\\MT_ROCK";
constexpr u32 kRockTable = 5;
constexpr u32 kDamageEffect = 246;
constexpr u32 kBreakEffect = 247;
constexpr s32 kSound = 12;
constexpr f32 kDamageVolume = 0.8f;
constexpr f32 kEndFrames = 50.0f;
constexpr u32 kEventWord = 5;
constexpr u32 kEventBit = 0x80000000u;

void playSound(uOm865e& prop) {
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* bank = uOm865e::sResMan.getSound(0);
    if (sound && bank)
        sound->playSeAt(bank, kSound, &prop, prop.getPos(), &prop, 1);
}

void requestEffect(uOm865e& prop, u32 id) {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffect(id, nullptr, nullptr, &prop, 0, 0, 0, uOm::kEffectLine);
}

}  // namespace

uOm865e::uOm865e() {
    mpResMan = &sResMan;
    mScrAdj.setup(5.0f, 5.0f, ZeVector3(0.0f, 15.0f, 0.0f), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
    setInitParam(&kInitParam);
}

uOm865e::~uOm865e() { releaseHeldSet(sResMan); }

bool uOm865e::requestResources() {
    const u8 effects[8] = {u8(kDamageEffect), 0, 0, 0, u8(kBreakEffect), 0, 0, 0};
    return sResMan.create(1) && sResMan.setModel(kModel) && sResMan.setObjAdj(kCollision) &&
           sResMan.setHit(kCollision) && sResMan.setEffectList(effects, sizeof(effects)) &&
           sResMan.setSe("OM\\OM_865E\\OM_865E", 0) && sResMan.setOtherSe(0, kRock);
}

bool uOm865e::bindResources() {
    return requestHeldSet(sResMan, requestResources) && sResMan.applyModel(this) &&
           sResMan.applyObjAdj(this) && sResMan.applyHit(this) && sResMan.applySound(this, 0) &&
           sResMan.registerOtherSe(0, this, kRockTable);
}

void uOm865e::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    uModel::setPartsDisp(2, false);
    uModel::setPartsDisp(3, false);
}

void uOm865e::modeHandler3() {
    if (mRno2 == 0) {
        if (mLife < mLifeMax * 0.5f && !isPartsDisp(2)) {
            uModel::setPartsDisp(0, false);
            uModel::setPartsDisp(1, false);
            uModel::setPartsDisp(2, true);
            uModel::setPartsDisp(3, true);
            const ZeVector3 size(10.0f, 3.0f, 10.0f);
            startQuake(10.0f, &size, QuakePosition);
            requestEffect(*this, kDamageEffect);
            playSound(*this);
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->setSeVolume(sResMan.getSound(0), kSound, this, kDamageVolume, 0);
        }
        mStatus |= StatusDeathAction;
        mRno2 = 1;
    } else if (mRno2 == 1) {
        mStatus &= ~StatusDeathAction;
    }
}

void uOm865e::modeHandler4() {
    if (mRno2 == 0) {
        sVelderMain* main = sVelderMain::getInstance();
        if (getUserWork(1) != 0 && main)
            main->setMissionEventFlag(kEventBit, kEventWord);
        playSound(*this);
        for (u32 p = 0; p < 4; ++p)
            uModel::setPartsDisp(p, false);
        requestEffect(*this, kBreakEffect);
        const ZeVector3 size(10.0f, 3.0f, 10.0f);
        startQuake(100.0f, &size, QuakePosition);
        mStatus |= StatusDeathAction;
        mHit.mSleep = true;
        mObjAdj.mSleep = true;
        mScrAdj.mSleep = true;
        mFTimer0 = kEndFrames;
        mRno2 = 1;
    }
    if (mRno2 == 1) {
        mFTimer0 -= om86::gameSpeed();
        if (mFTimer0 <= 0.0f)
            end();
    }
}
