#include "uOm8320.h"

#include "GameMath.h"
#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cResMan.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

OM86_MEMBER_DEFINE(8320, uOm83XX)
cResMan uOm8320::sResMan;

namespace {

constexpr uOmInitParam kOm8320InitParam = {160, 0, 1, 0x17FFF, 6, 5};
constexpr const char* kOm8320Model = "model\\om\\om8320\\om8320";
constexpr const char* kOm8320Glass = "MT\\MT_GLASS\\MT_GLASS";
constexpr u32 kOm8320GlowEffect = 0x05000188;
constexpr f32 kOm8320HeightMin = -20.0f;
constexpr f32 kOm8320HeightMax = 250.0f;

}  // namespace

uOm8320::uOm8320() {
    mpResMan = &sResMan;
    mGITK = sClassRecord.getId();
    setInitParam(&kOm8320InitParam);
    setBlendNum(0);
}

uOm8320::~uOm8320() { releaseHeldSet(sResMan); }

void uOm8320::init() {
    // The walk over this unit's line has read its next link already.
    if (sUnit* units = sUnit::spInstance; units && getMoveLine() != kLine) {
        units->removeUnit(this);
        units->addUnit(kLine, this);
    }
    uOm83XX::init();
}

bool uOm8320::requestResources() {
    constexpr u32 kEffects[3] = {kOm8320GlowEffect, 0x05000189, 0x0500018A};
    constexpr auto list = packEffectIds(kEffects);
    return sResMan.create(1) && sResMan.setModel(kOm8320Model) &&
           sResMan.setEffectList(list.data(), list.size()) && sResMan.setSe("OM\\OM_8320\\OM_8320", 0) &&
           sResMan.setOtherSe(0, kOm8320Glass);
}

uCharacter* uCharacter::findNearestOm8320(const uCharacter* c, f32 range) {
    return findFirstObject(c, kObjectLine, &uOm8320::sClassRecord, range, kOm8320HeightMin, kOm8320HeightMax,
                           nullptr);
}

bool uOm8320::bindResources() {
    return requestHeldSet(sResMan, requestResources) && sResMan.applyModel(this) &&
           sResMan.applySound(this, 0) && sResMan.registerOtherSe(0, this, OmShared::kGlassTable);
}

void uOm8320::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind5(kOm8320GlowEffect, nullptr, nullptr, this, 0, 0, 0, kEffectLine, -1);
}

void uOm8320::modeAction() {
    sVelderSound* sound = sVelderSound::spInstance;
    if (!sound || !(length(sound->getListenerPosition(0) - getPos()) < kChimeRange))
        return;
    mFTimer0 -= om86::gameSpeed();
    if (mFTimer0 > 0.0f)
        return;
    mFTimer0 += kChimeFrames;
    OmShared::playSetSound(*this, kChimeSound, getPos(), 1);
}
