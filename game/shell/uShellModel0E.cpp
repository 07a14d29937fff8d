/*
 * Takes a bomb through three actions kept in mRno2: 0 flight, 1 stuck and armed, 2 exploding at
 * once. A stage contact leads from 0 to 1, and a unit contact or received hit leads to 2. The
 * countdown in actArmed explodes by itself without passing through 2, and spawnExplosion tells the
 * two cases apart by mRno2. The bombs share one resource set, which each requests when it binds
 * and gives back in its destructor.
 */
#include "uShellModel0E.h"

#include "GameShared.h"
#include "ZeProperty.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cResMan.h"
#include "cShellResSets.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uVelderEffectEdit.h"

#include <new>

ZE_CLASS_DEFINE(uShellModel0E, uShellModel, Unit)

namespace {

constexpr u32 kSh0ETrail = 0x02000011;
constexpr u32 kBurst = 0x0600002C;
constexpr u32 kStickMark = 0x04000012;
constexpr u32 kStickGlow = 0x0600002A;
// Holds each effect this code requests; an effect added to the code belongs here too, so that it
// is loaded with the set. The size handed to setEffectList is in bytes: five ids make 20.
const u32 kSh0EEffects[] = {kSh0ETrail, uShellModel0E::kWarning, kBurst, kStickMark, kStickGlow};
cResMan sSh0EResMan;

template <class Row>
constexpr Row sh0EMakeRow(s16 stop, s16 muteki, u64 attribute, u32 destruction, f32 timer, f32 radius,
                          f32 speed, f32 acceleration) {
    Row r{};
    r.mParam = cHitParamRecord::attack(1500, 3000, 2000, stop, 5, 10.0f, muteki, attribute, destruction);
    r.mMoveTimer = timer;
    r.mHitRadius = radius;
    r.mSpeed = speed;
    r.mAcceleration = acceleration;
    return r;
}

}  // namespace

const cShellParam uShellModel0E::kFlight = sh0EMakeRow<cShellParam>(5, 10, 0, 64, 90.0f, 30.0f, 120.0f, 4.0f);
// Serves twice: as the attack of the bomb while it is stuck, and as its blast when the countdown
// runs out.
const cShellA3Param uShellModel0E::kArmed =
    sh0EMakeRow<cShellA3Param>(3, 5, 0x1000023, 0x10000040, 10.0f, 30.0f, 45.0f, 0.0f);
// The blast after a touch or a hit. Its radius is 80 against 30 for the armed row, and its
// attribute lacks the 0x1000000 bit.
const cShellA3Param uShellModel0E::kBlast =
    sh0EMakeRow<cShellA3Param>(3, 5, 0x23, 0x10000040, 8.0f, 80.0f, 40.0f, 0.0f);

uShellModel0E::uShellModel0E() : uShellModel0E(ZeVector3(), ZeVector3(), nullptr, nullptr) {}

uShellModel0E::uShellModel0E(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group) {
    mpResMan = &sSh0EResMan;
    setUnitCode(kModelId, 0);
    if (!setup(start, aim, owner, group))
        kill();
}

uShellModel0E::~uShellModel0E() {
    // The sound is stopped before the release because stopFlightSound looks its request up in the
    // shared set.
    stopFlightSound();
    releaseOnce(mIsResRequested, [] { releaseResources(); });
}

bool uShellModel0E::requestResources() {
    // The chain stops at the first step that fails and leaves the earlier ones filled;
    // releaseResources then clears them through the destructor. Slot 0 holds the bomb's own sounds
    // and slot 3 the common bank.
    return sSh0EResMan.create(0) && sSh0EResMan.setModel("model\\sh\\sh0e\\sh0e") &&
           sSh0EResMan.setSe("SH\\SH_0E33\\SH_0E33", 0) && sSh0EResMan.setSe(kShellCommonBank, 3) &&
           sSh0EResMan.setEffectList(reinterpret_cast<const u8*>(kSh0EEffects), u32(sizeof(kSh0EEffects)));
}

void uShellModel0E::releaseResources() { sSh0EResMan.release(); }

bool uShellModel0E::setup(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group) {
    if (!launchStraight(kFlight, start, aim, owner, group, mDir))
        return false;
    mIsWarningOn = 0;
    mMoveTimer = kFlight.mMoveTimer;
    mSpeed = kFlight.mSpeed;
    mAcceleration = kFlight.mAcceleration;
    mSoundLevel = kFlight.mSoundLevel;
    mChangeCtrlTimer = 15.0f;
    mExplosionVec = ZeVector3(0.0f, 1.0f, 0.0f);
    requestAction(ModeAction, 0);
    return true;
}

void uShellModel0E::registerProperties(ZePropertyList& list) {
    list.addGroup(this, "ShellModel0E Parameter");
    addFlightProperties(list, &mMoveTimer, &mChangeCtrlTimer, &mDir, &mSpeed, &mAcceleration, &mExplosionVec);
    list.addGroupEnd(this);
    uShellModel::registerProperties(list);
}

bool uShellModel0E::bindResources() {
    // Held from the first step: the destructor releases what the request filled.
    mIsResRequested = true;
    return requestResources() && sSh0EResMan.applyModel(this) && sSh0EResMan.applySound(this, 0) &&
           sSh0EResMan.applySound(this, 3);
}

// Once at the start: the trail and the flight sound.
void uShellModel0E::initRoutine() {
    uShellModel::initRoutine();
    mRno0 = RoutineUpdate;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind2(kSh0ETrail, nullptr, nullptr, this, 0, kSynchroTrail, 0, 0, kEffectLine,
                                   0);
    // The set is asked for its item first, so getSound is not called on an empty one. Sound 0 is
    // joined to the bomb and runs until stopFlightSound names the same number.
    rSoundRequest* request = sSh0EResMan.getItem() ? sSh0EResMan.getSound(0) : nullptr;
    if (sVelderSound* sound = sVelderSound::spInstance; sound && request)
        sound->playSeJoint(request, 0, this, this, -1, nullptr, 0);
    mSynchroFlag |= kSynchroTrail;
}

void uShellModel0E::update() {
    const f32 dt = sVelderMain::getStepDelta();
    runTimedFlight(mMoveTimer, mChangeCtrlTimer, mRno2 == 0, 1, dt);
    if (mStatus & StatusDeathHandled)
        return;
    const ZeVector3 pos = getPos();
    // The capsules reach 200 to each side along mDir, 400 in all. They use mDir and not mSpd
    // because sticking sets mSpd to zero, while mDir keeps the last flight direction and so the
    // capsules keep their length.
    aimAttack(pos - mDir * 200.0f, pos + mDir * 200.0f, normalisedOrSelf(mSpd));
    placeBody(pos - mDir * 200.0f, pos + mDir * 200.0f);
}

void uShellModel0E::modeAction() {
    if (mRno2 == 0)
        actFlight();
    else if (mRno2 == 1)
        actArmed();
    else if (mRno2 == 2)
        actExplode();
}

void uShellModel0E::actFlight() {
    // The pull is scaled by the step delta: a step of 2 adds twice mRate.
    mSpd = mSpd + mRate * sVelderMain::getStepDelta();
    mDir = normalisedOrSelf(mSpd);
    setQuat(arcRotation(ZeVector3(0.0f, 0.0f, 1.0f), mDir));
    mSynchroFlag |= kSynchroTrail;
}

void uShellModel0E::rearm(const cShellA3Param& row) { rearmAttack(&row.mParam, row.mHitRadius); }

// Stuck and armed: the attack takes the armed row for ten seconds, the warning effect starts in the last
// three (synchro bit 8 instead of 4), then the bomb hides, explodes and ends the frame after.
void uShellModel0E::actArmed() {
    const sVelderMain* main = sVelderMain::getInstance();
    const f32 fps = main ? main->getFps() : 60.0f;
    if (mRno3 == 0) {
        mRno3 = 1;
        // At 60 frames a second the timer starts at 600 and the warning begins once it is down to
        // 180, seven seconds in.
        mFTimer0 = fps * 10.0f;
        rearm(kArmed);
        mIsWarningOn = 0;
        mSynchroFlag |= 4;
        return;
    }
    if (mRno3 == 1) {
        // The timer is tested before it is reduced. The step that brings it to zero or below still
        // shows the warning, and the explosion follows on the next one.
        if (mFTimer0 > 0.0f) {
            mFTimer0 -= sVelderMain::getStepDelta();
            if (mFTimer0 > fps * 3.0f) {
                mSynchroFlag |= 4;
                return;
            }
            // The effect is requested once, but bit 8 has to be raised on each later step, so the
            // flag guards only the request.
            if (!mIsWarningOn) {
                if (sVelderEffect* effect = sVelderEffect::getInstance())
                    effect->requestEffectKind6(kWarning, nullptr, nullptr, this, 0, 8, 0, kEffectLine, 0);
                mIsWarningOn = 1;
            }
            mSynchroFlag |= 8;
            return;
        }
        setTrans(false);
        // mRno2 is still 1 here, which makes spawnExplosion take the armed row. Setting mRno3 to 2
        // sends the next step past both branches to endShell.
        mRno3 = 2;
        explodeAt(getPos(), mDir, 0);
        return;
    }
    endShell();
}

// Works over two steps: the first hides the bomb and explodes it, the second ends it. mRno2 is 2
// throughout, so the blast takes the kBlast row.
void uShellModel0E::actExplode() {
    if (mRno3 == 0) {
        mRno3 = 1;
        rearm(kBlast);
        setTrans(false);
        explodeAt(getPos(), mDir, 0);
        return;
    }
    endShell();
}

void uShellModel0E::explodeAt(const ZeVector3& pos, const ZeVector3& dir, u32 value) {
    (void)dir;
    (void)value;
    spawnExplosion(pos);
    // A stuck bomb has already been silenced by onHitGeometry; this call matters for one set off
    // in flight.
    stopFlightSound();
    playSound(1, pos);
}

// The explosion at `pos`: the burst, a camera quake and pad shake, and a blast of the armed row, or of
// the blast row after a hit.
void uShellModel0E::spawnExplosion(const ZeVector3& pos) {
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind6(kBurst, &pos, nullptr, nullptr, 0, 0, 0, kEffectLine, 0);
    requestCamQuakeAt(ZeVector3(0.0f, 320.0f, 0.0f), 40, 1.0f, pos, 0, 500.0f);
    requestPadVibAt(1, 60000, 40000, 8, pos, 0, 8000.0f);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kShellCommonBank, 11, this, pos, nullptr, 0);
    const ZeVector3 centre = pos + ZeVector3(0.0f, 10.0f, 0.0f);
    const cShellA3Param& row = mRno2 == 2 ? kBlast : kArmed;
    addBlast(centre, centre, &row, kBlastType, 0);
    switchOffHits();
}

// The number picks a sound within the request of slot 0. Number 1 is used both for sticking and
// for the explosion, and it is played at a point instead of being joined to the bomb.
void uShellModel0E::playSound(s32 no, const ZeVector3& pos) {
    rSoundRequest* request = sSh0EResMan.getItem() ? sSh0EResMan.getSound(0) : nullptr;
    if (sVelderSound* sound = sVelderSound::spInstance; sound && request)
        sound->playSeAt(request, no, this, pos, nullptr, 0);
}

void uShellModel0E::stopFlightSound() {
    rSoundRequest* request = sSh0EResMan.getItem() ? sSh0EResMan.getSound(0) : nullptr;
    if (sVelderSound* sound = sVelderSound::spInstance; sound && request)
        sound->stopSe(request, 0, this);
}

void uShellModel0E::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    (void)attack;
    (void)damage;
    // The attack and the body lie along the same stretch, so an armed bomb can meet itself;
    // without the test on victim it would set itself off. An explosion already under way is not
    // requested again.
    if (mRno2 == 2 || (mRno2 == 1 && victim == this))
        return;
    requestAction(ModeAction, 2);
    mSpd = ZeVector3();
}

void uShellModel0E::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    (void)damage;
    (void)attack;
    // Besides the tests of onAttackContact, a hit is ignored while mMutekiTimer is above zero.
    if (mMutekiTimer > 0 || mRno2 == 2 || (mRno2 == 1 && attacker == this))
        return;
    requestAction(ModeAction, 2);
    mSpd = ZeVector3();
}

// In flight the first wall or floor it touches holds the bomb: the stick mark and glow, the sticking
// sound, and the armed action.
void uShellModel0E::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)attr;
    (void)material;
    // Only the first contact counts: once armed or exploding, the bomb is neither moved nor marked
    // again.
    if (mRno2 != 0)
        return;
    requestAction(ModeAction, 1);
    mSpd = ZeVector3();
    // The bomb is put on the contact point itself, so it rests on the surface and explodes from
    // there.
    setPos(pos);
    mExplosionVec = normal;
    if (sVelderEffect* effect = sVelderEffect::getInstance()) {
        effect->requestEffectKind4(kStickMark, 0, &pos, &normal, nullptr, 0, 4, 0, kEffectLine);
        effect->requestEffectKind6(kStickGlow, nullptr, nullptr, this, 0, 4, 0, kEffectLine, 0);
    }
    stopFlightSound();
    playSound(1, pos);
    // Bit 4 is raised at once for the two effects just requested with it; actArmed keeps raising
    // it until the warning takes over.
    mSynchroFlag |= 4;
}
