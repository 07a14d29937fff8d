#include "uOm7003.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cGameAreas.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cMissionStage.h"
#include "cResMan.h"
#include "cTrans.h"
#include "cTransTexture.h"
#include "rHavokLinkCollisionLayout.h"
#include "rTexture.h"
#include "sHavok.h"
#include "sInfoManager.h"
#include "sShaderNames.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr uOmInitParam kOm7003InitParam = {50, 0, 0, 0x00017FFF, 3, 1500};
constexpr u32 kLayoutSlot = 52;
constexpr u32 kOm7003MetalSlot = 54;
constexpr u32 kFlyEffect = 0x060000C0;
constexpr u32 kOm7003BurstEffect = 0x03000038;
constexpr u32 kLightGroupOff = 1u << 13;
constexpr u32 kLightGroupOn = 1u << 14;
constexpr u32 kOm7003NoJoint = 0xFF;
constexpr f32 kThrowScale = 0.15f;
constexpr f32 kThrowRise = 0.26f;
// F, J, K, P, Q, X and Y have no maps of their own.
constexpr u32 kNoMapLetters =
    (1u << 5) | (1u << 9) | (1u << 10) | (1u << 15) | (1u << 16) | (1u << 23) | (1u << 24);

}  // namespace

uOm7003::uOm7003() {
    mpResMan = &sResMan;
    mScrAdj.setup(30.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
    mUCharFlag1 &= ~OmShared::kStageCollision;
}

uOm7003::~uOm7003() { releaseHeldSet(sResMan); }

bool uOm7003::hasLetterMaps(u32 letter) { return letter < kLetterNum && !(kNoMapLetters & (1u << letter)); }

bool uOm7003::requestResources() {
    constexpr u8 kEffects[8] = {u8(kOm7003BurstEffect),
                                u8(kOm7003BurstEffect >> 8),
                                u8(kOm7003BurstEffect >> 16),
                                u8(kOm7003BurstEffect >> 24),
                                u8(kFlyEffect),
                                u8(kFlyEffect >> 8),
                                u8(kFlyEffect >> 16),
                                u8(kFlyEffect >> 24)};
    if (!sResMan.create(55) || !sResMan.setModel("model\\om\\om7003\\om7003") ||
        !sResMan.setHit("collision\\om\\om7003\\om7003") || !sResMan.setSe("OM\\om_7003\\om_7003", 0))
        return false;
    for (u32 i = 0; i < kLetterNum; ++i) {
        if (!hasLetterMaps(i))
            continue;
        char albedo[64];
        char normal[64];
        std::snprintf(albedo, sizeof(albedo), "model\\om\\om7003\\om7003_BM-%02u", i);
        std::snprintf(normal, sizeof(normal), "model\\om\\om7003\\om7003_NM-%02u", i);
        if (!sResMan.setOther(2 * i, &rTexture::sClassRecord, albedo) ||
            !sResMan.setOther(2 * i + 1, &rTexture::sClassRecord, normal))
            return false;
    }
    return sResMan.setOther(kLayoutSlot, &rHavokLinkCollisionLayout::sClassRecord,
                            "tool\\Havok\\LinkCollision\\om7003") &&
           sResMan.setOtherSe(kOm7003MetalSlot, "MT\\MT_METAL\\MT_METAL") &&
           sResMan.setEffectList(kEffects, sizeof(kEffects));
}

bool uOm7003::bindResources() {
    if (!requestHeldSet(sResMan, requestResources) || !sResMan.applyModel(this) || !sResMan.applyHit(this) ||
        !sResMan.applySound(this, 0))
        return false;
    for (u32 i = 0; i < kLetterNum; ++i) {
        if (!hasLetterMaps(i))
            continue;
        cResource* albedo = nullptr;
        cResource* normal = nullptr;
        if (!sResMan.getOtherTexture(2 * i, &albedo) || !albedo ||
            !sResMan.getOtherTexture(2 * i + 1, &normal) || !normal)
            return false;
        mpLetterAlbedo[i] = static_cast<rTexture*>(albedo);
        mpLetterNormal[i] = static_cast<rTexture*>(normal);
    }
    if (!sResMan.registerOtherSe(kOm7003MetalSlot, this, OmShared::kMetalTable))
        return false;
    rHavokLinkCollisionLayout* layout = OmShared::otherLayout(sResMan, kLayoutSlot);
    if (!layout)
        return false;
    mpLinkLayout = layout;
    return true;
}

void uOm7003::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    mLightGroup = (mLightGroup & ~kLightGroupOff) | kLightGroupOn;
    setInitParam(&kOm7003InitParam);
    mUCharFlag0 |= OmShared::kFlag0Bit30;
    mObjAdj.mSleep = true;
}

void uOm7003::update() {
    uOm::update();
    const f32 half = 0.5f * kSpinStep;
    setQuat(normalize(ZeQuaternion(0.0f, std::sin(half), 0.0f, std::cos(half)) * getQuat()));
}

bool uOm7003::isCampaign() {
    const cGameAreas* areas = cGameAreas::getInstance();
    return areas && areas->isGameArea() && cMissionStage::getMissionMode() < 2;
}

s32 uOm7003::getLetter() const {
    const cGameAreas* areas = cGameAreas::getInstance();
    if (!areas || !areas->isGameArea())
        return -1;
    const u32 word = getUserWork(1);
    if (isCampaign())
        return cMissionStage::getCodeLetter(cMissionStage::getChapterNo(), word);
    return word < kLetterNum ? s32(word) : -1;
}

void uOm7003::applyMaterial(cTrans* ctx, cMaterial* material) {
    uOm86XX::applyMaterial(ctx, material);
    const s32 letter = getLetter();
    if (letter < 0 || !ctx)
        return;
    if (const rTexture* map = mpLetterAlbedo[letter])
        ctx->setTexture(CvSamplerAlbedoMap, map->getTexture());
    if (const rTexture* map = mpLetterNormal[letter])
        ctx->setTexture(CvSamplerNormalMap, map->getTexture());
}

void uOm7003::modeHandler3() { OmShared::hitShake(*this); }

void uOm7003::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    const cAtckParam* record = attack ? attack->getAtckParam() : nullptr;
    if (attack && !(record && (record->mParam.Attribute & kHitAttribute)))
        return;
    uCharacter::receiveHit(damage, attack, attacker);
}

void uOm7003::modeHandler4() {
    // The first frame: the break effects and sound, and the plate's body thrown along the hit and upward.
    if (mRno2 == 0) {
        const ZeVector3 at = getPos();
        if (sVelderEffect* effects = sVelderEffect::getInstance()) {
            effects->requestEffectKind5(kFlyEffect, nullptr, nullptr, this, kOm7003NoJoint, 0, 0, kEffectLine,
                                        0);
            effects->requestEffectKind3(kOm7003BurstEffect, &at, nullptr, nullptr, kOm7003NoJoint, 0, 0,
                                        kEffectLine);
        }
        OmShared::playSetSound(*this, OmShared::kBreakSound, at, 0);
        if (sVelderSound* sound = sVelderSound::spInstance; sound && sResMan.getSound(0))
            sound->setSeParam14(sResMan.getSound(0), OmShared::kBreakSound, this, 0.0f, 0);
        if (sHavok* havok = sHavok::spInstance) {
            mpHavokBody =
                OmShared::createBody(*havok, *this, mpLinkLayout, at, getAngle(), OmShared::kBodyFlags);
            if (mpHavokBody) {
                havok->addContactListener(mpHavokBody, this, 1, 0);
                if (const cHit::DmgInfo* info = mHit.mpDmgInfo; info && info->Flag) {
                    const ZeVector3 push(info->DmgVec.x * kThrowScale, kThrowRise,
                                         info->DmgVec.z * kThrowScale);
                    havok->applyForce(push, info->DmgPos, OmShared::kPushTime, mpHavokBody);
                }
            }
        }
        mStatus |= StatusDeathAction;
        mFTimer0 = kThrowFrames;
        mRno2 = 1;
        return;
    }
    // The plate flies and fades; at the end a campaign mission records the plate's place in the row.
    if (mRno2 != 1)
        return;
    readBodyTransform();
    mFTimer0 -= om86::gameSpeed();
    if (mFTimer0 <= 0.0f) {
        if (cMissionStage::getMissionMode() < 2) {
            if (sInfoManager* info = sInfoManager::spInstance)
                info->setProgressBit(getUserWork(1));
        }
        end();
    } else if (mFTimer0 < om86::kFadeFrames) {
        scaleTransparency(om86::kFadeFactor);
    }
}
