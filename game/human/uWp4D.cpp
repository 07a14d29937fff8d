#include "uWp4D.h"

#include "cResMan.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "uShellEffect12.h"
#include "uVelderEffectEdit.h"

ZE_CLASS_DEFINE_EX(uWp4D, uWeapon, Unit, 0x044D0000, 0)
cResMan uWp4D::sResMan;

namespace {

constexpr u8 kWp4DEffects[] = {0x08, 0x00, 0x00, 0x02, 0x0D, 0x00, 0x00, 0x02};
constexpr uWeapon::ClassResources kWp4DFiles = {nullptr,
                                                "model\\wp\\wp4d\\wp4d",
                                                "motion\\wp\\wp4d\\wp4d",
                                                "collision\\wp\\wp4d\\wp4d",
                                                "WP\\WP_4D00\\WP_4D00",
                                                nullptr,
                                                kWp4DEffects,
                                                sizeof(kWp4DEffects),
                                                false,
                                                0};
constexpr cWeaponParam kWp4DStandard = {
    2, 0, 22, 2, "Laser-Rifle", 1,     1,  7, 15000.0f, 0.0f, 5000, 5000, 0, -1, -1, -1, 90, 10,
    0, 0, 80, 3, 65000,         10000, 12, 0, 1};

constexpr u8 kWp4DBeamType = 1;

}  // namespace

const cWeaponParam uWp4D::kParam[cWeaponParam::RecordNum] = {
    kWp4DStandard,
    kWp4DStandard,
    withChanges(kWp4DStandard, [](cWeaponParam& r) { r.ShootInterval = 15; }),
    kWp4DStandard,
    withChanges(kWp4DStandard, [](cWeaponParam& r) { r.ShootInterval = 5; }),
};

uWp4D::uWp4D() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp4D::~uWp4D() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] { uShellEffect12::releaseResources(kWp4DBeamType); });
}

void uWp4D::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp4D", "Wp4D Param", sResMan);
}

bool uWp4D::requestResources() {
    return requestClassResources(sResMan, kWp4DFiles) && uShellEffect12::requestResources(kWp4DBeamType);
}

bool uWp4D::bindResources() { return requestResources() && applyClassResources(sResMan, kWp4DFiles); }

void uWp4D::initRoutine() {
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
}

void uWp4D::onNetCreate() { registerParamTable(&uShellEffect12::getRow(kWp4DBeamType).mParam); }

void uWp4D::onEquip() {
    uWeapon::onEquip();
    hideAllParts();
    const bool main = mHandType == 1;
    showParts(main ? 0x1F : 0x3E0);
    mMuzzleJntNo = main ? 8 : 11;
    mMoveDirJntNo = 0;
}

void uWp4D::fire() {
    uCharacter* holder = getHolderChar();
    if (!holder)
        return;
    const u32 barrel = mBarrelNo;
    const bool main = mHandType == 1;
    mMuzzleJntNo = s16((main ? 8 : 11) + barrel);
    ZeVector3 from, to;
    getAimPos(from);
    spreadShot(to, from, mTargetPos, main ? 1 : 2);
    // The barrel's second sound joint, from the weapon model's joint table.
    const Joint* second = getJoint(barrel + (main ? 1 : 5));
    setMotion(0, barrel + 1, 10.0f, 0.0f, mBaseMotSpd, 0);
    const ZeVector3 direction = normalize(to - from);
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind2(
            0x200000D, &from, &direction, this, 0, 0,
            sNetwork::isOnlinePlay() || holder->mControlStatus != ControlPlayer ? 1 : 0, 0, 18, -1);
    mBarrelNo = u8((barrel + 1) % 3);
    if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffect12))) {
        auto* beam = new (memory) uShellEffect12(from, to, holder, getParent(), getNetMode());
        beam->mNetUniqueId = takeShotIds(1);
        beam->mControlStatus = mControlStatus;
        sUnit::spInstance->addUnit(kShotLine, beam);
        playClassSeAt(0, from);
        if (second)
            playClassSeAt(1, second->mWorldMat.translation());
    }
    consumeChargeEnergy(holder);
}
