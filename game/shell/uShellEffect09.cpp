/*
 * Flies one homing missile and draws its curved trail. setup copies the type's table row into the
 * fields and prepares the hit, then moveShell works through four states kept in the second byte of
 * the rno: start, flight, hit and spent. flyStep steers and moves the missile and leaves the
 * flight state on a hit or, through nextPhase, when the last phase has run out; after that only
 * the trail is left to fade. pushTrailPoint records positions newest first, and draw turns them
 * into sprites. The target is a plain pointer, so move3 and fetchForce clear it once the unit is
 * no longer live.
 */
#include "uShellEffect09.h"

#include "EffectDirection.h"
#include "GameShared.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cShellResSets.h"
#include "rEffectAnimation.h"
#include "rTexture.h"
#include "sBattle.h"
#include "sNetwork.h"
#include "sPrim.h"
#include "sSoundN.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uModel.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(uShellEffect09, uShellEffect, Effect)

namespace {

constexpr u32 kFx09StartEffect = 0x0200000A;
constexpr u32 kFx09ImpactEffect = 0x0300001F;
constexpr u32 kWaterEffect = 0x04000112;
constexpr s32 kFx09WaterMaterial = 9;
// Both sounds are numbers within a single request, the one setSound returns from slot 0 of the
// set.
constexpr s32 kFx09LoopSound = 0;
constexpr s32 kFx09ImpactSound = 1;
constexpr s32 kFx09ShotKind = 4;

constexpr cShell09Param fx09Row(s32 point, s16 shrink, s16 blown, s16 stop, s16 back, s16 muteki,
                                u64 attribute, f32 timer, f32 speed, f32 maxSpeed, f32 turn, f32 cone,
                                f32 retarget, f32 delay, f32 ramp) {
    cShell09Param r = {};
    r.mParam = cHitParamRecord::attack(point, shrink, blown, stop, back, 8.0f, muteki, attribute, 32);
    r.mMoveTimer = timer;
    r.mHitRadius = 12.0f;
    r.mSpeed = speed;
    r.mMaxSpeed = maxSpeed;
    r.mTurnRate = turn;
    r.mConeAngle = cone;
    r.mRetargetInterval = retarget;
    r.mHomingDelay = delay;
    r.mRampTime = ramp;
    return r;
}

// Indexed by type. Type 0, for example, has a first phase of 100 frames, gathers speed from 80 to
// 180 over 60 frames and turns by up to 20 degrees a frame once the ramp is full.
constexpr cShell09Param kFx09Rows[uShellEffect09::kTypeNum] = {
    fx09Row(500, 600, 300, 2, 2, 0, 0x40000000001, 100, 80, 180, 20, 360, 1, 1, 60),
    fx09Row(400, 600, 300, 2, 2, 0, 0x1, 100, 80, 180, 20, 360, 1, 1, 60),
    fx09Row(200, 150, 200, 0, 0, 10, 0x1, 40, 80, 220, 20, 180, 1, 8, 40),
    fx09Row(2800, 4000, 4000, 0, 2, 0, 0x1, 30, 20, 180, 10, 360, 5, 5, 50),
};
// The frames and the retarget interval are added to the running values, while turn rate and cone
// replace them. Type 0 thus gets 30 more frames, its retarget interval goes from 1 to 4 and its
// cone from 360 to 180.
constexpr cSwarmPhaseParam kPhases[uShellEffect09::kTypeNum] = {
    {30, 20, 180, 3}, {30, 20, 180, 3}, {45, 1, 90, 5}, {10, 5, 90, 3}};
// A fade rate of 0.05 takes the trail from opaque to gone in about 20 fade calls.
constexpr cTrailStyleParam kFx09Styles[2] = {{0.05f, 16.0f, 9, 0.52f, 0.0625f},
                                             {0.05f, 16.0f, 9, 1.0f, 0.0625f}};
constexpr u32 kTrailColors[2] = {0x785799FD, 0x78FF5A00};

constexpr u32 kFx09Effects[] = {kFx09StartEffect, kFx09ImpactEffect, kWaterEffect};
const ShellResOther kFx09Others[2] = {{&rTexture::sClassRecord, uShellEffect09::kTrailTexture},
                                      {&rEffectAnimation::sClassRecord, uShellEffect09::kTrailAnim}};
cResMan sFx09Sets[1];
const ShellResDesc kFx09Descs[1] = {{nullptr, {"SH\\SH_0947\\SH_0947"}, kFx09Effects, 3, kFx09Others, 2}};
// Every type maps to set 0, which is why setSound can ask for set 0 without looking at the type.
const ShellResType kFx09Types[uShellEffect09::kTypeNum] = {{0}, {0}, {0}, {0}};
const cShellResSets sFx09ResSets(sFx09Sets, kFx09Descs, kFx09Types, true);

// Without the main system the value is a constant 10, so callers still get a usable number: the
// wobble time becomes 6 + (10 & 15) = 16 frames.
u32 fx09RandomValue() {
    sVelderMain* main = sVelderMain::getInstance();
    return main ? main->rand() : 10u;
}

// Null as long as the set has no item, so every caller tests the result before passing it to a
// sound system.
rSoundRequest* setSound() {
    cResMan* set = sFx09ResSets.getSet(0);
    return set && set->getItem() ? set->getSound(0) : nullptr;
}

}  // namespace

uShellEffect09::uShellEffect09()
    : uShellEffect09(ZeVector3(), ZeVector3(0, 0, 1), ZeVector3(0, 0, 1), nullptr, 0, nullptr, nullptr, 0) {}

uShellEffect09::uShellEffect09(const ZeVector3& start, const ZeVector3& target, const ZeVector3& dir,
                               cUnit* targetUnit, s32 targetJoint, cUnit* owner, cUnit* group, u8 type) {
    if (!setup(start, target, dir, targetUnit, targetJoint, owner, group, type))
        kill();
}

uShellEffect09::~uShellEffect09() {
    // The sound is stopped through a request of the shared set. mHold is a member and is destroyed
    // only after this body, so whatever it holds is still held here.
    stopLoopSound();
    releaseSpriteSheet(mpTrailTexture, mpTrailAnim);
}

bool uShellEffect09::requestResources(u8 type) { return sFx09ResSets.request(type); }
void uShellEffect09::releaseResources(u8 type) { sFx09ResSets.release(type); }
const cShell09Param& uShellEffect09::getRow(u8 type) { return kFx09Rows[type < kTypeNum ? type : 0]; }
const cSwarmPhaseParam& uShellEffect09::getPhase(u8 type) { return kPhases[type < kTypeNum ? type : 0]; }
const cTrailStyleParam& uShellEffect09::getStyle(u8 style) { return kFx09Styles[style < 2 ? style : 0]; }
u32 uShellEffect09::getTrailColor(u8 color) { return kTrailColors[color < 2 ? color : 0]; }
// The range test comes first, so a type past the table is never ready and no bind is tried for it.
bool uShellEffect09::isReady() { return mShellType < kTypeNum && mHold.bind(sFx09ResSets, mShellType, this); }

bool uShellEffect09::setup(const ZeVector3& start, const ZeVector3& target, const ZeVector3& dir,
                           cUnit* targetUnit, s32 targetJoint, cUnit* owner, cUnit* group, u8 type) {
    mStartPos = start;
    setTransMode(3);
    // Every slot gets the start position because forEachSprite reads a window of four points even
    // when only two are counted; the spare slots must hold a sensible place.
    std::fill(std::begin(mTrailPoints), std::end(mTrailPoints), start);
    mPointCount = 1;
    if (type >= kTypeNum) {
        // stopLoopSound and isReady test this field, so the bad type has to be stored although the
        // set-up fails.
        mShellType = type;
        return false;  // no row to read
    }
    const cShell09Param& r = kFx09Rows[type];
    if (!setupHit(start, &r, type, owner, group))
        return false;
    setPos(start);
    setDir(normalisedOrSelf(dir));
    // Without a live unit the missile homes on the fixed `target` point, since refreshTarget then
    // leaves mTargetPos alone.
    mpTarget = targetUnit && isLive(targetUnit) ? targetUnit : nullptr;
    mTargetJoint = targetJoint;
    mTargetPos = target;
    mIsHoming = true;
    mRetargetTimer = 0.0f;
    mTrailStyle = type == 3 ? 1 : 0;
    // nextPhase counts this down, and whether it is odd or even picks the row. Type 3 starts at 5
    // and gets phase, main, phase, main, phase after its first stretch; types 0 and 2 get one
    // phase row and type 1 none.
    mPhaseCount = type == 3 ? 5 : (type == 1 ? 0 : 1);
    // These are copied because nextPhase changes them for this missile. Speeds and ramp time stay
    // the same for the whole flight and are read from the row each step.
    mTurnRate = r.mTurnRate;
    mConeAngle = r.mConeAngle;
    mRetargetInterval = r.mRetargetInterval;
    mHomingDelay = r.mHomingDelay;
    mMoveTimer = r.mMoveTimer;
    mRampTimer = 0.0f;
    mFade = 1.0f;
    setMoveState(MoveStart);
    mTimer = u32(getStyle(mTrailStyle).mEffectTimer);
    // A span of 6 to 21 frames, drawn for each missile, so missiles launched together need not
    // weave in step.
    mWobbleTimer = f32(6 + (fx09RandomValue() & 15));
    mPointTimer = 0.0f;
    mTrailColor = type == 3 ? 1 : 0;
    loadSpriteSheet(kTrailTexture, kTrailAnim, mpTrailTexture, mpTrailAnim);
    return true;
}

void uShellEffect09::stopLoopSound() {
    if (sVelderSound* sound = sVelderSound::spInstance; sound && mShellType < kTypeNum) {
        if (rSoundRequest* request = setSound())
            sound->stopSe(request, kFx09LoopSound, this);
    }
}

void uShellEffect09::dropDeadTarget() {
    if (mpTarget && !isLive(mpTarget))
        mpTarget = nullptr;
}

void uShellEffect09::refreshTarget() {
    if (mpTarget)
        readTargetPos(mpTarget, mTargetJoint, mTargetPos);
}

// The trail fades while the missile is no longer flying; its loop sound stops at once.
bool uShellEffect09::fadeTrail() {
    stopLoopSound();
    mFade -= getDeltaTime() * getStyle(mTrailStyle).mFadeRate;
    if (mFade < 0.0f) {
        mFade = 0.0f;
        return false;
    }
    return true;
}

// Each frame: the launch flash and loop sound on the first, then the flight, then the trail's fade after a
// hit or the end of the phases; false once the trail has faded out. A trail point is kept each frame.
bool uShellEffect09::moveShell() {
    sSoundN* soundN = sSoundN::spInstance;
    switch (getMoveState()) {
    case MoveStart:
        if (sVelderEffect* effect = sVelderEffect::getInstance())
            effect->requestEffectKind2(kFx09StartEffect, &mPos, &mDir, nullptr, 0, 0, u8(getMoveLine() + 1),
                                       0, kEffectLine, -1);
        // The state moves on before the fall-through, so flyStep already runs on the launch frame
        // and its own change to hit or spent is not overwritten.
        setMoveState(MoveFlight);
        if (sVelderSound* sound = sVelderSound::spInstance) {
            if (rSoundRequest* request = setSound()) {
                sound->playSeAt(request, kFx09LoopSound, this, mPos, nullptr, 0);
                sound->setSeParam14(request, kFx09LoopSound, this, 10.0f, 0);
            }
        }
        [[fallthrough]];
    case MoveFlight:
        if (rSoundRequest* request = soundN ? setSound() : nullptr)
            soundN->setPosition(request, kFx09LoopSound, this, mPos);
        flyStep();
        if (rSoundRequest* request = soundN ? setSound() : nullptr)
            soundN->setPosition(request, kFx09LoopSound, this, mPos);
        break;
    case MoveHit:
        // After a hit the trail fades twice a frame.
        if (!fadeTrail() || !fadeTrail())
            return false;
        break;
    case MoveSpent:
        if (!fadeTrail())
            return false;
        break;
    }
    // The timer starts at 0, so the launch frame records a point at once and a missile still
    // flying then has two, the least that draw needs. With half steps it goes 1.0, 0.5, 0: one
    // frame moves the newest point along, the next records a new one.
    mPointTimer -= sVelderMain::getStepDelta();
    // A trail point is kept each frame step; in between, the newest one follows the missile.
    if (mPointTimer <= 0.0f) {
        pushTrailPoint();
        mPointTimer = 1.0f;
    } else {
        mTrailPoints[0] = mPos;
    }
    return true;
}

void uShellEffect09::endFlight() {
    if (cHitTree::Node* node = mHit.getNode(0))
        node->mEntry = false;
    setMoveState(MoveSpent);
}

// Adds the next phase's time when the current one runs out: odd phases take the type's phase row, even ones
// the main row again (type 3 with random extras and a veer). Type 1 flies a single phase.
bool uShellEffect09::nextPhase() {
    if (mPhaseCount == 0 || mShellType == 1)
        return false;
    if (mPhaseCount & 1) {
        const cSwarmPhaseParam& phase = getPhase(mShellType);
        // Added rather than assigned, so what the timer ran below zero comes off the new phase:
        // -0.5 plus 30 gives 29.5 frames.
        mMoveTimer += phase.mAddFrames;
        mRetargetInterval += phase.mAddRetargetInterval;
        mTurnRate = phase.mTurnRate;
        mConeAngle = phase.mConeAngle;
    } else {
        const cShell09Param& r = getRow(mShellType);
        mMoveTimer += r.mMoveTimer;
        mRetargetInterval += r.mRetargetInterval;
        mTurnRate = r.mTurnRate;
        mConeAngle = r.mConeAngle;
        if (mShellType == 3) {
            // On top of the row come 0 to 29 frames, 0 to 4 degrees of turn, 0 to 99 degrees of
            // cone and 0 to 3 frames of retarget interval.
            mMoveTimer += f32(fx09RandomValue() % 30);
            mTurnRate += f32(fx09RandomValue() % 5);
            mConeAngle += f32(fx09RandomValue() % 100);
            mRetargetInterval += f32(fx09RandomValue() & 3);
            veer(mDir);
        }
    }
    --mPhaseCount;
    return mMoveTimer > 0.0f;
}

// Turns the missile off `around` by up to 80 at the target's distance, in a random direction.
void uShellEffect09::veer(const ZeVector3& around) {
    const f32 x = 50.0f - f32(fx09RandomValue() % 100);
    const f32 y = 50.0f - f32(fx09RandomValue() % 100);
    const f32 z = 50.0f - f32(fx09RandomValue() % 100);
    const ZeVector3 off = normalisedOrSelf(ZeVector3(x, y, z));
    const f32 distance = length(mTargetPos - mPos);
    // `around` has to be of length 1 for the distance to count as meant. At 800 from the target
    // the offset of 80 bends the heading by at most about 6 degrees; the nearer the target, the
    // wider the veer.
    setDir(normalisedOrSelf(around * distance + off * 80.0f));
}

// One frame of flight: stop at a hit, run down the phase time, ramp the speed and turn limit up, home in on
// the target within the cone, then move and splash where the path crosses water.
void uShellEffect09::flyStep() {
    const f32 dt = getDeltaTime();
    const cShell09Param& r = getRow(mShellType);
    cHitTree::Node* node = mHit.getNode(0);
    const bool attacks =
        node && (node->mType == cHitTree::Node::TypeContact || node->mType == cHitTree::Node::TypeRay);
    // The hit was found along a segment stored by an earlier step, so it is dealt with before
    // anything moves. The missile goes to the recorded contact point, where its trail then ends.
    if (attacks && isNodeHit(node)) {
        if (const cAtckParam* record = node->getAtckParam()) {
            setPos(record->mPos);
            node->mEntry = false;
            setMoveState(MoveHit);
            return;
        }
    }
    // The test comes before the subtraction, so the step that brings the timer to zero still flies
    // and the following one asks nextPhase. A new phase carries straight on below, without a lost
    // frame.
    if (mMoveTimer > 0.0f) {
        mMoveTimer -= dt;
    } else if (!nextPhase()) {
        endFlight();
        return;
    }
    // `k` runs from 0 to 1 over the ramp time and scales both the speed and the turn limit.
    if (mRampTimer < r.mRampTime)
        mRampTimer += dt;
    else
        mRampTimer = r.mRampTime;
    // With type 0's ramp of 60 frames, k is 0.5 after 30 of them: the speed is 80 + 100 * 0.5 =
    // 130 and the turn limit 10 degrees. A ramp time of 0 gives full values at once and avoids the
    // division.
    const f32 k = r.mRampTime != 0.0f ? mRampTimer / r.mRampTime : 1.0f;
    if (mHomingDelay <= 0.0f) {
        // Set afresh each step, so a target that left the cone is picked up again as soon as it is
        // back inside.
        mIsHoming = true;
    } else {
        mHomingDelay -= dt;
        mIsHoming = false;
    }
    if (mIsHoming) {
        // The refreshing step takes nothing off the timer, so at one frame a step an interval of 5
        // reads the target every sixth step. In between, and after the target is dropped, the
        // missile steers at the last position read.
        if (mRetargetTimer <= 0.0f) {
            refreshTarget();
            mRetargetTimer += mRetargetInterval;
        } else {
            mRetargetTimer -= dt;
        }
        // The cone is mapped onto the cosine linearly: at 180 degrees or more the missile never loses the
        // target.
        const ZeVector3 w = normalisedOrSelf(mTargetPos - mPos);
        // The clamp keeps rounding from pushing the cosine outside the range of acos, which would
        // give NaN. For the cone test below, 90 degrees maps to a cosine of 0, the front half, and
        // 45 maps to 0.5, which is 60 degrees off the heading.
        const f32 c = std::clamp(dot(mDir, w), -1.0f, 1.0f);
        if (w.x == 0.0f && w.y == 0.0f && w.z == 0.0f) {
            mIsHoming = false;
        } else if (c < (90.0f - mConeAngle) * 0.011111111f) {
            mIsHoming = false;
        } else {
            const f32 a = std::fabs(std::acos(c));
            // Turn toward the target by at most the turn limit; type 3 weaves about its line once on it.
            const f32 m = k * mTurnRate * kDegree;
            if (a > m) {
                // With 40 degrees to go and a limit of 20, t is 0.5 and the new heading lies
                // halfway. The blend of two unit vectors is shorter than 1, hence the normalising.
                const f32 t = m / a;
                setDir(normalisedOrSelf(mDir * (1.0f - t) + w * t));
            } else if (mShellType != 3) {
                setDir(w);
            } else {
                // The heading is held on the target until the wobble timer runs out; veer then
                // throws it off once, and later steps bring it back.
                if (mWobbleTimer <= 0.0f) {
                    veer(w);
                    mWobbleTimer += f32(6 + (fx09RandomValue() & 15));
                } else {
                    setDir(w);
                }
                mWobbleTimer -= dt;
            }
        }
    }
    // Move on at the ramped speed, the attack segment along with the missile.
    const f32 speed = r.mSpeed + (r.mMaxSpeed - r.mSpeed) * k;
    const ZeVector3 old = mPos;
    const ZeVector3 next = old + mDir * (speed * dt);
    // The segment spans the whole step, so a missile moving 180 units a frame does not skip what
    // lies between two positions. The next flyStep looks at what it struck.
    if (attacks && node->getAtckParam()) {
        node->setPoint(0, old);
        node->setPoint(1, next);
        node->setAtckVec(mDir);
    }
    setPos(next);
    const cGameAreas* areas = cGameAreas::getInstance();
    ZeVector3 at;
    // The path of this step is tested rather than its end point, so a fast missile still splashes
    // where it broke the surface.
    if (areas && areas->hasWater() && areas->getWaterCrossing(at, old, next)) {
        if (sVelderEffect* effect = sVelderEffect::getInstance())
            effect->requestEffectKind4(kWaterEffect, kFx09WaterMaterial, &at, nullptr, nullptr, 0, 0, 0,
                                       kEffectLine);
        if (sVelderSound* sound = sVelderSound::spInstance) {
            sound->playSeByNameAt(kShellWaterBank, 21, this, at + ZeVector3(0, 10, 0), nullptr, 0);
            sound->playSeByNameAt(kShellWaterBank, 32, this, at - ZeVector3(0, 10, 0), nullptr, 0);
        }
    }
}

// Shifts the trail one point back: the trail grows while flying and shrinks after a hit.
void uShellEffect09::pushTrailPoint() {
    // The shift reads from a copy, because moving the points forward in place would spread the
    // newest one into every slot.
    ZeVector3 kept[kTrailNum];
    std::copy(std::begin(mTrailPoints), std::end(mTrailPoints), kept);
    // In the spent state neither branch applies and the count stays. As flyStep no longer moves
    // the missile, the repeated newest point draws the trail up into the final position.
    if (getMoveState() == MoveFlight && mPointCount < kTrailNum)
        ++mPointCount;
    else if (getMoveState() == MoveHit && mPointCount > 0)
        --mPointCount;
    mTrailPoints[0] = mPos;
    for (u32 i = 1; i < mPointCount; ++i)
        mTrailPoints[i] = kept[i - 1];
}

// A dead target is dropped; outside net play the flying missile goes into the battle's shot list each frame.
void uShellEffect09::move3() {
    uShellEffect::move3();
    dropDeadTarget();
    const sNetwork* network = sNetwork::spInstance;
    // A missing network system counts as offline.
    if (getMoveState() == MoveFlight && !(network && network->mIsInNetPlay)) {
        if (sBattle* battle = sBattle::spInstance) {
            sBattle::Shot shot;
            shot.mpOwner = mpOwner;
            shot.mKind = kFx09ShotKind;
            shot.mLife = 1.0f;
            shot.mPosition = mPos;
            shot.mDirection = mDir;
            battle->addShot(shot, false);
        }
    }
}

void uShellEffect09::fetchForce() {
    uShellEffect::fetchForce();
    dropDeadTarget();
}

void uShellEffect09::playImpactSound(const ZeVector3& pos) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = sound ? setSound() : nullptr)
        sound->playSeAt(request, kFx09ImpactSound, this, pos, nullptr, 0);
}

void uShellEffect09::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                    u8 material) {
    (void)unit;
    (void)material;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(kFx09ImpactEffect, &pos, &reversed, nullptr, 0, 0, 0, kEffectLine);
    const cGameAreas* areas = cGameAreas::getInstance();
    if (areas && areas->hasWater() && areas->isUnderWater(pos)) {
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByNameAt(kShellWaterBank, 28, this, pos + ZeVector3(0, 1, 0), nullptr, 0);
    }
    playImpactSound(pos);
}

void uShellEffect09::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)attr;
    onHitCharacter(pos, normal, nullptr, material);
    playImpactSound(pos);
}

// The trail as sprites midway along each stretch of the curve through the trail points.
void uShellEffect09::draw(cTrans* context) {
    if (mPointCount < 2)
        return;
    const cTrailStyleParam& style = getStyle(mTrailStyle);
    sPrim::Batch::TexelRect rect;
    sPrim::Batch* batch = beginSpriteBatch(context, mpTrailTexture, mpTrailAnim, style.mAnimEntry, rect);
    if (!batch)
        return;
    const u32 color = batchColor(getTrailColor(mTrailColor), mFade);
    const u32 key = effectPackKey(0, 4, 1, 0, 0, 0);
    // Each pair of neighbouring points gives ten short pieces with one sprite each, so a full
    // trail of 20 points makes 19 * 10 = 190 sprites.
    forEachSprite([&](const ZeVector3& from, const ZeVector3& to) {
        batch->addSprite((from + to) * 0.5f, 0, rect, color, 256, style.mSpriteSize, 1.0f, key, 0, 0, -1);
    });
}
