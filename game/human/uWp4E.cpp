#include "uWp4E.h"

#include "cGameAreas.h"
#include "cResMan.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "uShellModelBA.h"

ZE_CLASS_DEFINE_EX(uWp4E, uWeapon, Unit, 0x044E0000, 0)
cResMan uWp4E::sResMan;

namespace {

constexpr u8 kWp4EEffects[] = {0x6A, 0x00, 0x00, 0x02, 0x37, 0x01, 0x00, 0x05, 0x38, 0x01, 0x00, 0x05,
                               0x76, 0x00, 0x00, 0x02, 0xA7, 0x01, 0x00, 0x05, 0xA8, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp4EFiles = {nullptr,
                                                "model\\wp\\wp4e\\wp4e",
                                                nullptr,
                                                "collision\\wp\\wp4e\\wp4e",
                                                "WP\\WP_4E00\\WP_4E00",
                                                nullptr,
                                                kWp4EEffects,
                                                sizeof(kWp4EEffects),
                                                false,
                                                0};
constexpr cWeaponParam kWp4EStandard = {3,    0,    22,   2, "Missile", 0,     1,  40, 15000.0f,
                                        0.0f, 5000, 5000, 0, 24,        4,     24, 75, 10,
                                        0,    0,    120,  3, 65000,     40000, 10, 1,  1};

constexpr s16 kTubeJoints[2][4] = {{6, 8, 7, 9}, {4, 2, 5, 3}};  // other hand, main hand
constexpr u32 kLaunchJoint = 20;

bool isLaunchJointModel(u8 id) {
    return id == 0x01 || id == 0x30 || id == 0x34 || id == 0x51 || id == 0x80 || id == 0x84;
}

}  // namespace

const cWeaponParam uWp4E::kParam[cWeaponParam::RecordNum] = {
    kWp4EStandard,
    withChanges(kWp4EStandard, [](cWeaponParam& r) { r.Range = 20000.0f; }),
    withChanges(kWp4EStandard,
                [](cWeaponParam& r) {
                    r.ShootInterval = 105;
                    r.BulletReload = 1;
                    r.ReloadTime = 105;
                }),
    kWp4EStandard,
    withChanges(kWp4EStandard, [](cWeaponParam& r) { r.ShootInterval = 27; }),
};

uWp4E::uWp4E() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp4E::~uWp4E() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] { uShellModelBA::releaseResources(); });
}

void uWp4E::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp4E", "Wp4E Param", sResMan);
}

bool uWp4E::requestResources() {
    return requestClassResources(sResMan, kWp4EFiles) && uShellModelBA::requestResources();
}

bool uWp4E::bindResources() { return requestResources() && applyClassResources(sResMan, kWp4EFiles); }

// Online the launcher fires selector 1.
void uWp4E::onNetCreate() { registerParamTable(&uShellModel40::getHitRow(uShellModelBA::getTypeOf(1))); }

void uWp4E::initRoutine() {
    ++mRno0;
    mUCharFlag1 &= ~Flag1Alive;
}

void uWp4E::onEquip() {
    uWeapon::onEquip();
    hideAllParts();
    const bool main = mHandType == 1;
    showParts(main ? 0x1 : 0x2);
    mMuzzleJntNo = main ? 2 : 3;
    mMoveDirJntNo = 0;
}

s32 uWp4E::getShotSeNo() const {
    const uCharacter* holder = getHolderChar();
    if (!holder || holder->mControlStatus != ControlPlayer || holder->isPuppet())
        return 16;
    return mHandType == 1 ? 0 : 1;
}

// Fires one missile from the next of the four tubes on the holder's side, with the flash along the launch
// joint (for the models that have one) or the pod's own facing.
void uWp4E::fire() {
    uCharacter* holder = getHolderChar();
    if (!holder)
        return;
    const bool main = mHandType == 1;
    mMuzzleJntNo = kTubeJoints[main ? 1 : 0][mTubeNo & 3];
    ZeVector3 from, to;
    getAimPos(from);
    spreadShot(to, from, mTargetPos, main ? 1 : 2);
    const Joint* launchJoint = isLaunchJointModel(holder->mId) ? getJoint(kLaunchJoint) : nullptr;
    const ZeVector3 direction =
        normalize(launchJoint ? launchJoint->mWorldMat.row(2) : getOwnWorldMatrix().row(2));
    const Joint* muzzle = getJoint(u32(mMuzzleJntNo));
    const ZeVector3 flash = muzzle ? muzzle->mWorldMat.translation() : getPos();
    const cGameAreas* area = cGameAreas::getInstance();
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind2(area && area->isDeepUnderWater(from) ? 0x2000076 : 0x200006A, &flash,
                                    &direction, this, 0, 0, 0, 0, 18, -1);
    mTubeNo = u8((mTubeNo + 1) & 3);
    if (auto* missile = new uShellModelBA(from, to, holder, getParent(), getNetMode())) {
        missile->mNetUniqueId = takeShotIds(1);
        missile->setControlStatus(mControlStatus);
        sUnit::spInstance->addUnit(kShotLine, missile);
        playClassSeAt(getShotSeNo(), from);
    }
}

void uWp4E::playReloadEffect() {
    const cGameAreas* area = cGameAreas::getInstance();
    const bool wet = area && area->isUnderWater(getPos());
    const bool main = mHandType == 1;
    const u32 id = wet ? (main ? 0x50001A7 : 0x50001A8) : (main ? 0x5000137 : 0x5000138);
    const ZeVector3 position = getPos();
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind5(id, &position, nullptr, this, 0, 0, 0, 18, -1);
}
