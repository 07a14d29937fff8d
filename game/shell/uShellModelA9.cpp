/*
 * Launches a spinning shot along a straight line, changes its velocity slightly each frame, and
 * turns its first static collision, or its being shot down, into a blast. Both constructors end in
 * setupA9, which fills the flight fields once setupShot has succeeded. After that modeAction runs
 * fall until fall or onShotDown requests action 1, and burst then spawns a uShellEffectA3 and ends
 * the shot. Model, sounds and effects come from one static resource set, index 0, which the shots
 * share.
 */
#include "uShellModelA9.h"

#include "GameMath.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cHitParam.h"
#include "sHavok.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uShellEffectA3.h"

#include <cmath>

ZE_CLASS_DEFINE(uShellModelA9, uShellModel, Unit)

namespace {

constexpr f32 kShA9Radius = 75.0f;
constexpr f32 kShA9MoveTimer = 120.0f;
constexpr f32 kSpeed = 20.0f;
constexpr f32 kShA9Acceleration = -0.01f;
constexpr f32 kDrawScale = 4.0f;
constexpr f32 kBurstLift = 10.0f;
constexpr f32 kImpactProbe = 100.0f;
constexpr f32 kShA9SpinStep = 32.0f;  // 12-bit units a frame

constexpr cShellA3Param makeBurstRow() {
    cShellA3Param row{};
    row.mParam = cHitParamRecord::attack(300, 500, 3000, 0, 3, 15.0f, 25, 0, 16);
    row.mMoveTimer = 10.0f;
    row.mHitRadius = 500.0f;
    return row;
}

const u32 kShA9Effects[] = {uShellModelA9::kGroundEffect, uShellModelA9::kBurstEffect,
                            uShellModelA9::kShotDownEffect};
cResMan sShA9Set[1];
// The 3 is the number of entries in kShA9Effects, so the two have to change together.
const ShellResDesc kShA9Desc[1] = {
    {"model\\sh\\sha9\\sha9", {"SH\\SH_A904\\SH_A904"}, kShA9Effects, 3, nullptr, 0}};
const ShellResType kShA9Type[1] = {{0}};
const cShellResSets sShA9ResSets(sShA9Set, kShA9Desc, kShA9Type, false);

}  // namespace

const cShellA3Param uShellModelA9::kBurstRow = makeBurstRow();

uShellModelA9::uShellModelA9() {
    mpResMan = sShA9ResSets.getSet(0);
    setUnitCode(kModelId, 0);
    setupA9(nullptr, kShA9Radius, kShA9MoveTimer, kSpeed, kShA9Acceleration);
}

uShellModelA9::uShellModelA9(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                             const cHitParamRecord* record, s32 flag, f32 radius, f32 moveTimer, f32 speed,
                             f32 acceleration) {
    (void)flag;
    mpResMan = sShA9ResSets.getSet(0);
    setUnitCode(kModelId, 0);
    setPos(start);
    mStartPos = start;
    const ZeVector3 way = target - start;
    // A target closer than kZeEpsilon gives no usable direction, so the tiny vector is used as it
    // is rather than divided by its near-zero length; the shot then starts almost at rest.
    mSpd = (length(way) < kZeEpsilon ? way : normalize(way)) * speed;
    updateFlyDir();
    setAttackParam(record);
    mpHitParent = owner;
    setupA9(group, radius, moveTimer, speed, acceleration);
}

bool uShellModelA9::requestResources() { return sShA9ResSets.request(0); }

void uShellModelA9::releaseResources() { sShA9ResSets.release(0); }

void uShellModelA9::setupA9(cUnit* group, f32 radius, f32 moveTimer, f32 speed, f32 acceleration) {
    // When setupShot fails, the fields below keep their header defaults: zero speed and timers,
    // and mIsGroundCheck false, which also turns the ground ray off.
    if (!setupShot(group, radius))
        return;
    mMoveTimer = moveTimer;
    mSpeed = speed;
    mAcceleration = acceleration;
    mSoundLevel = 0;
    mGroundCheckTimer = kGroundCheckFrames;
    mIsGroundCheck = true;
}

void uShellModelA9::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.addGroup(this, "ShellModelA9 Parameter");
    list.add(P("mMoveTimer", P::TypeF32, 0, this, &mMoveTimer));
    list.add(P("mSpeed", P::TypeF32, 0, this, &mSpeed));
    list.add(P("mAcceleration", P::TypeF32, 0, this, &mAcceleration));
    list.addGroupEnd(this);
    uShellModel::registerProperties(list);
}

bool uShellModelA9::bindResources() {
    // Each shot takes its own hold through mHold, apart from the static request and release pair,
    // and does so before the set is read for its model.
    if (!mHold.bind(sShA9ResSets, 0, this))
        return false;
    cResMan* set = sShA9ResSets.getSet(0);
    return set && set->applyModel(this);
}

void uShellModelA9::initRoutine() {
    uShellModelShot::initRoutine();
    setScale(ZeVector3(kDrawScale, kDrawScale, kDrawScale));
}

void uShellModelA9::modeAction() {
    switch (mRno2) {
    case 0:
        fall();
        break;
    case 1:
        burst();
        break;
    default:
        break;
    }
}

void uShellModelA9::playSound(s32 no, bool attached) {
    sVelderSound* sound = sVelderSound::spInstance;
    const cResMan* set = sShA9ResSets.getSet(0);
    // A missing sound system, set or loaded item leaves the request null, and the call then stays
    // silent without disturbing the flight or the burst.
    rSoundRequest* request = sound && set && set->getItem() ? set->getSound(0) : nullptr;
    if (!request)
        return;
    // An attached sound is tied to the shot itself, while the other kind is given the present
    // position.
    if (attached)
        sound->playSeJoint(request, no, this, this, -1, nullptr, 0);
    else
        sound->playSeAt(request, no, this, getPos(), nullptr, 0);
}

// Each frame of the fall: every 30 frames a ray looks 1500 down and the ground sound plays once it finds
// ground; the first static surface ahead stops the shot there with the ground effect (on a floor) or the
// burst effect and calls for the burst. The model's spin turns joint 0.
void uShellModelA9::fall() {
    const f32 dt = getDeltaTime();
    if (mIsGroundCheck) {
        // The timer starts at 30, so 30 calls count it down to 0 and the next one casts the ray. A
        // miss refills it; a find clears mIsGroundCheck, so the ground sound is not started again.
        if (mGroundCheckTimer > 0) {
            --mGroundCheckTimer;
        } else {
            sHavok* havok = sHavok::spInstance;
            const ZeVector3 from = getPos();
            if (havok && havok->isRayBlocked(from, from - ZeVector3(0.0f, kGroundCheckDepth, 0.0f))) {
                mIsGroundCheck = false;
                playSound(kGroundSound, true);
            } else {
                mGroundCheckTimer = kGroundCheckFrames;
            }
        }
    }
    // The same amount goes to x, y and z, so the direction can change along with the speed: at
    // -0.01 and a dt of 1, (0, -20, 0) becomes (-0.01, -20.01, -0.01). The flight direction is
    // therefore refreshed right after.
    const f32 gain = mAcceleration * dt;
    mSpd = mSpd + ZeVector3(gain, gain, gain);
    updateFlyDir();
    ZeVector3 point;
    ZePlane plane;
    if (const u32 flags = lookAhead(point, plane)) {
        // burst reads its place from getPos, so the shot is moved to the impact point here, and
        // its velocity is cleared so that it stays there until the burst runs.
        requestAction(ModeAction, 1);
        setPos(point);
        mSpd = ZeVector3();
        const s32 ground = testGround(point, kImpactProbe, -kImpactProbe);
        const ZeVector3 normal = plane.normal();
        // Either of the two low flag bits selects the ground effect: 0x1 or 0x6 does, 0x4 alone
        // gives the burst effect. burst shows kBurstEffect itself whichever is chosen here.
        if (sVelderEffect* effect = sVelderEffect::getInstance())
            effect->requestEffectKind4((flags & 0x3) ? kGroundEffect : kBurstEffect, ground, &point, &normal,
                                       nullptr, 0, 0, 0, kEffectLine);
    }
    if (Joint* joint = getJointNum() ? getJoint(0) : nullptr) {
        // The step is cut to whole units of 4096 to a turn: a dt of 1 gives 32 units, or 2.8125
        // degrees, and a full turn in 128 frames. It is halved because a quaternion holds the sine
        // and cosine of half the angle.
        const f32 half = f32(s32(dt * kShA9SpinStep)) * (2.0f * kZePi / 4096.0f) * 0.5f;
        joint->mQuat = joint->mQuat * ZeQuaternion(0.0f, 0.0f, std::sin(half), std::cos(half));
    }
}

// The burst where the shot landed: its flash, sound and a blast a little above it; the shot ends.
void uShellModelA9::burst() {
    // Moves the routine on from the one that runs the actions, so the burst is not repeated.
    ++mRno0;
    const ZeVector3 pos = getPos();
    const ZeVector3 up(0.0f, 1.0f, 0.0f);
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(kBurstEffect, &pos, &up, nullptr, 0, 0, 0, getMoveLine() + 1);
    // Played at a position and not on the shot, because the shot ends at the bottom of this
    // method.
    playSound(kBurstSound, false);
    const ZeVector3 at = pos + ZeVector3(0.0f, kBurstLift, 0.0f);
    // If no memory is available the blast is skipped, but the shot still ends.
    if (void* memory = uVelderEffectEdit::allocUnit(sizeof(uShellEffectA3))) {
        auto* blast = new (memory)
            uShellEffectA3(at, at, mpHitParent, this, &kBurstRow, 9, 0, 0, uShellEffectA3::kOwnRadius);
        blast->mControlStatus = mControlStatus;
        if (sUnit* units = sUnit::spInstance)
            units->addUnit(kMoveLine, blast);
    }
    endShell();
}

void uShellModelA9::onShotDown() {
    // Being shot down shares the burst of a landing, so the blast appears here too, at the place
    // where the shot was hit.
    requestAction(ModeAction, 1);
    const ZeVector3 pos = getPos();
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(kShotDownEffect, &pos, nullptr, nullptr, 0, 0, 0, kEffectLine);
}
