/*
 * Implements a weapon whose shot is a ball unit of its own rather than a bullet made by the base
 * class. fire builds the ball from the aim line, hands it to the unit manager and then adjusts its
 * look, so the ball lives on apart from the weapon. One ball type number, kBallType, selects the
 * resources, the attack record registered for online play and the shell itself, which keeps the
 * three in step.
 */
#include "uWp0E.h"
#include "uShellModelB2.h"

#include "cResMan.h"
#include "sUnit.h"
#include "uOm8201.h"
#include "uShellModel.h"

ZE_CLASS_DEFINE_EX(uWp0E, uWeapon, Unit, 0x040E0000, 0)
cResMan uWp0E::sResMan;

namespace {

constexpr u8 kWp0EEffects[] = {0x7F, 0x00, 0x00, 0x02, 0x80, 0x00, 0x00, 0x02, 0x99, 0x01,
                               0x00, 0x05, 0x04, 0x00, 0x00, 0x0B, 0x4F, 0x00, 0x00, 0x03,
                               0x7B, 0x01, 0x00, 0x04, 0x7C, 0x01, 0x00, 0x04};
constexpr uWeapon::ClassResources kWp0EFiles = {"Wp0E",
                                                "model\\wp\\Wp0E\\Wp0E",
                                                "motion\\wp\\Wp0E\\Wp0e",
                                                "collision\\wp\\Wp0E\\Wp0e",
                                                "WP\\WP_0E00\\WP_0E00",
                                                nullptr,
                                                kWp0EEffects,
                                                sizeof(kWp0EEffects),
                                                true,
                                                0};
constexpr cWeaponParam kWp0EStandard = {
    4, 0, 5,  2, "Hand Cannon", 0,     1,  60, 20000.0f, 0.0f, 100000, 100000, 0, 6, 1, 15, 75, 10,
    0, 0, 80, 3, 60000,         35000, 13, 1,  3};

}  // namespace

const cWeaponParam uWp0E::kParam[cWeaponParam::RecordNum] = {
    kWp0EStandard,
    withChanges(kWp0EStandard,
                [](cWeaponParam& r) {
                    // Record 1 keeps the standard BulletMax, while records 2 to 4 change nothing
                    // but that field.
                    r.Range = 10000.0f;
                    r.TargetShake = 5;
                    r.AccuracyArea = 40;
                }),
    withChanges(kWp0EStandard, [](cWeaponParam& r) { r.BulletMax = 20; }),
    withChanges(kWp0EStandard, [](cWeaponParam& r) { r.BulletMax = 20; }),
    withChanges(kWp0EStandard, [](cWeaponParam& r) { r.BulletMax = 20; }),
};

uWp0E::uWp0E() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp0E::~uWp0E() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan, [] {
        uOm8201::releaseResources();
        uShellModelB2::releaseResources(kBallType);
    });
}

void uWp0E::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp0E", "Wp0E Param", sResMan);
}

bool uWp0E::requestResources() {
    // The ball's resources are requested only after the class files are ready, and both must
    // succeed before bindResources applies anything.
    return requestClassResources(sResMan, kWp0EFiles) && uShellModelB2::requestResources(kBallType);
}

bool uWp0E::bindResources() { return requestResources() && applyClassResources(sResMan, kWp0EFiles); }

void uWp0E::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    // The shot sound is placed at this joint; a negative number would make fire skip the sound.
    mMuzzleJntNo = 0;
}

void uWp0E::onNetCreate() { registerParamTable(&uShellModelB2::kParamTable[kBallType].mShot.mParam); }

// One ball shell at half size toward the aim, with the shot sound; the reload starts over.
void uWp0E::fire() {
    uCharacter* holder = getHolderChar();
    // Without a holder nothing changes, not even the reload step reset at the end.
    if (!holder)
        return;
    ZeVector3 from, to;
    aimAtTarget(from, to);
    if (auto* ball = new uShellModelB2(from, to, holder, getParent(), kBallType)) {
        // The ball takes over the weapon's control status before it joins the shot line, so it is
        // never listed there with another one.
        ball->setControlStatus(mControlStatus);
        sUnit::spInstance->addUnit(kShotLine, ball);
        // A model without joints still fires, only silently. The sound number is 0 for a local
        // player's shot and 1 for anyone else's.
        if (const Joint* joint = mMuzzleJntNo >= 0 && getJointNum() ? getJoint(u32(mMuzzleJntNo)) : nullptr)
            playClassSeAt(isLocalPlayer(holder) ? 0 : 1, joint->mWorldMat.translation());
        ball->setPartsDisp(1, false);
        ball->setScale(0.5f, 0.5f, 0.5f, 0.5f);
    }
    // Reached even when no ball was made, so the reload restarts after every call that had a
    // holder.
    mReloadRno = 0;
}

void uWp0E::fireMuzzle() { requestMuzzleEffect(isMuzzleInOnlineWater() ? 0x2000080 : 0x200007F, false); }
