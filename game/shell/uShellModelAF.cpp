/*
 * Launches, flies and ends an arcing shell shared by several concrete shells, which supply their
 * own sound set through `playShellSe` and `stopShellSe`. `setup` must succeed first: it picks the
 * kind's row, makes the hit nodes and fits the curve that `update` later reads. `update` then
 * steps `mRno2` from launch to flight to end, placing the shell by its horizontal run and looking
 * its height up on the curve. Impact effects come from the contact callbacks, which act during
 * flight alone, so the phase decides whether a contact is shown. `mEffectSet` selects scale,
 * effects and sound source throughout.
 */
#include "uShellModelAF.h"

#include "GameMath.h"
#include "GameShared.h"
#include "cHitParam.h"
#include "cResMan.h"
#include "sInfoManager.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

#include <cmath>

ZE_CLASS_DEFINE_EX(uShellModelAF, uShellModel, Unit, 0, ZeClassInfo::FlagAbstract)

namespace {

constexpr s32 kShAFFlightSe = 3;
constexpr s32 kImpactSe = 2;
// One static set per member, shared by all shells of that member, so every successful or partial
// request has to be balanced by one release.
cResMan sShAFSets[uShellModelAF::kMemberNum];

/// What an effect set shows.
struct ShAFEffectSetRow {
    f32 mScale;
    u32 mTrail;
    u32 mHit;
    // Shown when a blow shoots the shell down, whereas `mHit` is for contacts and for running out
    // of time.
    u32 mBurst;
};
const ShAFEffectSetRow kShAFEffectSets[2] = {{0.3f, 0x02000003, 0x04000175, 0x03000001},
                                             {1.0f, 0x02000002, 0x04000174, 0x03000000}};

// The kinds differ in attack points, flight time and hit radius; everything else in the row is
// common to them.
constexpr cShellParam shAFMakeRow(s32 point, f32 time, f32 radius) {
    cShellParam r{};
    r.mParam = cHitParamRecord::attack(point, 3000, 3500, 5, 5, 10.0f, 10, 0, 4);
    r.mMoveTimer = time;
    r.mHitRadius = radius;
    return r;
}

// Falls back to index 1 when the main object or its info manager is absent, so the scatter table
// can still be read.
u32 difficultyIndex() {
    sVelderMain* main = sVelderMain::getInstance();
    sInfoManager* info = main ? main->getInfoManager() : nullptr;
    return info ? info->mGame.getDifficultyIndex() : 1u;
}

}  // namespace

const cShellParam uShellModelAF::kParamTable[kKindNum] = {
    shAFMakeRow(2200, 300.0f, 20.0f), shAFMakeRow(200, 90.0f, 20.0f), shAFMakeRow(300, 300.0f, 40.0f)};
const s32 uShellModelAF::kScatterTable[4] = {4, 8, 12, 16};

// A member past the end gets the first set, so the reference is always to a real element.
cResMan& uShellModelAF::getMemberSet(Member member) { return sShAFSets[member < kMemberNum ? member : 0]; }

bool uShellModelAF::setup(const ZeVector3& start, const ZeVector3& target, f32 heightFactor, f32 speed,
                          u8 scatter, cUnit* owner, cUnit* group, u8 kind) {
    if (kind >= kKindNum)
        return false;
    const cShellParam& row = kParamTable[kind];
    ZeVector3 aim = target;
    // An aim almost straight above or below the start gives no usable heading, so it is pushed 10
    // along Z, which also keeps the run in `fitArc` from being zero.
    if (uShellModel::horizontalDistance(start, aim) < 1.0f)
        aim = aim + ZeVector3(0.0f, 1.0f, 10.0f);
    mStartPos = start;
    setPos(start);
    mShellType = kind;
    setAttackParam(&row.mParam);
    mpHitParent = owner;
    // The order matters: `update` reads the attack capsule as node 0 and the body capsule as node
    // 1. The body is 10 wider, so kind 0 attacks with radius 20 and can be struck at radius 30.
    if (!initAttackCapsule(start, start, row.mHitRadius, group) ||
        !addBodyCapsule(start, start, row.mHitRadius + 10.0f, group, true))
        return false;
    if (scatter) {
        sVelderMain* main = sVelderMain::getInstance();
        const u32 r = main ? main->rand() : 10u;
        // Higher table entries scatter less often: entry 4 lets 11 of the 16 values through (5 to
        // 15), entry 16 none. Without the main object the roll is 10 against entry 8, so the aim
        // does move.
        if (s32(r & 15u) > kScatterTable[difficultyIndex()]) {
            const f32 angle = f32((main ? main->rand() : 10u) % 360u) * kDegree;
            aim = aim + ZeVector3(std::sin(angle), 0.0f, std::cos(angle)) * kScatterReach;
        }
    }
    // Heading and curve are both taken after the scatter, so that they agree on the same final
    // aim.
    faceSteppedYaw(start, aim, speed);
    fitArc(start, aim, heightFactor);
    mTargetPos = aim;
    // The launch trail's direction before the first flying step.
    mDir = normalisedOrSelf(aim - start);
    mMoveTimer = row.mMoveTimer;
    mSoundLevel = row.mSoundLevel;
    mEffectSet = kind == 1 ? 0 : 1;
    const f32 scale = kShAFEffectSets[mEffectSet].mScale;
    setScale(scale, scale, scale, scale);
    mUCharFlag1 &= ~Flag1Alive;
    mJump.mRno = cJump::PhaseOff;
    mRno2 = PhaseLaunch;
    mRno3 = 0;
    return true;
}

// Fits height = A g² + B g over the horizontal distance g from the start, through the target's height and
// its midpoint `h` above the start; the curve always opens downward.
void uShellModelAF::fitArc(const ZeVector3& start, const ZeVector3& target, f32 heightFactor) {
    const f32 l = uShellModel::horizontalDistance(start, target);
    ZeVector3 u(target.x - start.x, 0.0f, target.z - start.z);
    if (l >= kTiny)
        u = u * (1.0f / l);
    // A factor of 0 counts as 1. For a level run of 1000 that gives h = 500, B = 2 and A = -0.002,
    // so the height at 500 is -500 + 1000 = 500 and at 1000 it is back to 0.
    const f32 h = heightFactor != 0.0f ? l / 2.0f * heightFactor : l / 2.0f;
    mArcMtx = flatTurnOntoX(u);
    const f32 f = target.y - start.y;
    if (l == 0.0f) {
        mArcA = kParabolaDefaultA;
        mArcB = kParabolaDefaultB;
    } else {
        mArcB = (4.0f * h - f) / l;
        mArcA = (2.0f * f - 4.0f * h) / (l * l);
        // A comes out positive only when the target is more than 2h above the start; flipping it
        // then gives up the exact fit in favour of the downward curve.
        if (mArcA > 0.0f)
            mArcA = -mArcA;
    }
    mArcC = 0.0f;
}

f32 uShellModelAF::arcDistance(const ZeVector3& point) const {
    return distanceAlongX(mArcMtx, mStartPos, point);
}

// Returns a world height, since the start's height is added back; `mStartPos` and the fitted arc
// must therefore be set beforehand.
f32 uShellModelAF::getArcHeight(const ZeVector3& point) const {
    const f32 g = arcDistance(point);
    return mArcA * g * g + mArcB * g + mArcC + mStartPos.y;
}

void uShellModelAF::playOn(cResMan& set, s32 no, const ZeVector3& pos, s32 joint, uCoord* unit) {
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* request = set.getSound(0);
    if (!sound || !request)
        return;
    if (unit)
        sound->playSeJoint(request, no, unit, unit, joint, unit, 1);
    else
        sound->playSeAt(request, no, this, pos, this, 1);
}

// The key has to match the one used in `playOn`: the unit if one was given there, otherwise this
// shell.
void uShellModelAF::stopOn(cResMan& set, s32 no, cUnit* unit) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = set.getSound(0); sound && request)
        sound->stopSe(request, no, unit ? static_cast<const void*>(unit) : this);
}

// One flag covers the hold and doesn't record the member, so `releaseMember` must be called with
// the same member as here.
bool uShellModelAF::bindMember(Member member, bool (*request)()) {
    return bindHeldSet(mIsResRequested, request, getMemberSet(member));
}

void uShellModelAF::releaseMember(Member member) {
    releaseOnce(mIsResRequested, [&] { getMemberSet(member).release(); });
}

void uShellModelAF::initRoutine() {
    uShellModel::initRoutine();
    mRno0 = RoutineUpdate;
    mRno2 = PhaseLaunch;
}

void uShellModelAF::requestTrail() {
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind2(kShAFEffectSets[mEffectSet].mTrail, nullptr, &mDir, this, 0, 1, 0, 0,
                                   getMoveLine() + 1, 0);
}

void uShellModelAF::playSmallImpact(const ZeVector3& at) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = getMemberSet(MemberB6).getSound(0); sound && request)
        sound->playSeAt(request, kImpactSe, this, at, this, 1);
}

// Each frame: the trail and flight sound at the launch, then the flight along the curve until the flight
// time runs out or a node is hit; the frame after that ends the shell.
void uShellModelAF::update() {
    switch (mRno2) {
    case PhaseLaunch:
        mSynchroFlag |= 1;
        if (mEffectSet == 1) {
            playShellSe(kShAFFlightSe, getPos(), -1, this);
            requestTrail();
        } else {
            requestTrail();
            sVelderSound* sound = sVelderSound::spInstance;
            if (rSoundRequest* request = getMemberSet(MemberB6).getSound(0); sound && request)
                sound->playSeJoint(request, kShAFFlightSe, this, this, -1, this, 1);
        }
        mRno2 = PhaseFly;
        // Falls through so that the shell already moves in its launch frame.
        [[fallthrough]];
    case PhaseFly: {
        bool isEnding = false;
        // Out of time: the shell bursts where it is.
        if (mMoveTimer <= 0.0f) {
            // Called while the phase is still `PhaseFly`, because the callback ignores any other
            // phase and no impact would be shown.
            onHitCharacter(getPos(), mDir, nullptr, u8(-1));
            isEnding = true;
        }
        cHitTree::Node* attack = mHit.getNode(0);
        // Nothing is played for this case here; the contact callbacks show the impact.
        if (isNodeHit(attack) && isAttackNode(attack) && attack->mpAtckParam)
            isEnding = true;
        // A blow on the body node shoots the shell down in the air.
        cHitTree::Node* body = mHit.getNode(1);
        if (isNodeHit(body)) {
            const ZeVector3 at = body->mpAtckParam ? body->mpAtckParam->mPos : ZeVector3();
            const ZeVector3 dir = body->mpAtckParam ? body->mpAtckParam->mVec : ZeVector3();
            if (sVelderEffect* effect = sVelderEffect::getInstance())
                effect->requestEffectKind3(kShAFEffectSets[mEffectSet].mBurst, &at, &dir, nullptr, 0, 0, 0,
                                           getMoveLine() + 1);
            if (mEffectSet == 1) {
                playShellSe(kImpactSe, at, -1, nullptr);
                // Once more at the blow, for no unit.
                sVelderSound* sound = sVelderSound::spInstance;
                if (rSoundRequest* request = mpResMan ? mpResMan->getSound(0) : nullptr; sound && request)
                    sound->playSeAt(request, kImpactSe, this, at, nullptr, 1);
            } else {
                playSmallImpact(at);
            }
            isEnding = true;
        }
        // Leaves before the move, so the shell stays at its last position, hidden and silent,
        // until the next frame's `PhaseEnd` switches off the nodes and ends it.
        if (isEnding) {
            setTrans(false);
            stopShellSe(kShAFFlightSe, this);
            mRno2 = PhaseEnd;
            return;
        }
        // The horizontal speed is steady; the height comes from the curve.
        const ZeVector3 from = getPos();
        ZeVector3 to = from + mSpd * getDeltaTime();
        // Replaces whatever height the speed step gave, so the vertical part of `mSpd` has no
        // effect on the path.
        to.y = getArcHeight(to);
        mDir = normalisedOrSelf(mSpd);
        if (attack) {
            // The capsule spans the whole step from old to new position, so a fast shell can't
            // skip over a thin target between two frames.
            attack->setPoint(0, from);
            attack->setPoint(1, to);
            if (isAttackNode(attack) && attack->mpAtckParam)
                attack->mpAtckParam->mVec = mDir;
        }
        if (body) {
            body->setPoint(0, from);
            body->setPoint(1, to);
        }
        setPos(to);
        setQuat(arcRotation(uShellModel::kForward, mDir));
        // Counted down after the move: at a frame time of 1, kind 1 makes 90 steps and bursts on
        // the following update.
        mMoveTimer -= getDeltaTime();
        mSynchroFlag |= 1;
        break;
    }
    case PhaseEnd:
        switchOffHits();
        endShell();
        break;
    default:
        break;
    }
}

void uShellModelAF::hitEffect(const ZeVector3& at, const ZeVector3& dir, s32 variation) {
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4(kShAFEffectSets[mEffectSet].mHit, variation, &at, &dir, nullptr, 0, 0, 0,
                                   getMoveLine() + 1);
    if (mEffectSet == 1)
        playShellSe(kImpactSe, at, -1, nullptr);
    else
        playSmallImpact(at);
}

void uShellModelAF::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                   u8 material) {
    (void)unit;
    (void)material;
    // Contacts reported once the shell is ending are dropped, which prevents a second impact
    // effect.
    if (mRno2 != PhaseFly)
        return;
    // The direction is flattened so the effect stays level, and characters always use variation 3.
    hitEffect(pos, normalisedOrSelf(ZeVector3(reversed.x, 0.0f, reversed.z)), 3);
}

void uShellModelAF::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)attr;
    if (mRno2 != PhaseFly)
        return;
    // For the stage the surface material selects the effect variation, and the normal is passed on
    // unflattened.
    hitEffect(pos, normal, material);
}
