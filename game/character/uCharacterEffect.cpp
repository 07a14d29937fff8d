// Effects a character requests: at joints, on the ground under a joint with footprints, where its feet
// touch the ground, where it crosses the water surface and where a weapon is struck; and the energy
// pick-ups it drops.
#include "GameShared.h"
#include "uCharacter.h"

#include "GameMath.h"
#include "ZeGeometry.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cObjSetSpawner.h"
#include "cPlayer.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "sVibMgr.h"
#include "uCtrlCamera.h"
#include "uCtrlOm.h"
#include "uFighter.h"

namespace {

constexpr u32 kFootLeft = 0x70000000;
constexpr u32 kFootRight = 0x70000001;
constexpr u32 kEffectGroundHit = 0x70000002;
constexpr s32 kMaterialWater = 9;
constexpr s32 kMaterialLava = 19;
constexpr s32 kMaterialUnderWater = 33;
constexpr u32 kEventDown = 1u << 3;  // "EFC_DOWN"
constexpr u32 kEventQuery = 1;
constexpr u32 kEventTable = 1;
constexpr f32 kEffectRange = 2500.0f;
constexpr u8 kJumpNoFeet[] = {2, 4};
constexpr u8 kJumpNever = 5;
constexpr f32 kEffectProbeUp = 50.0f;
constexpr f32 kEffectProbeDown = -15.0f;
constexpr u32 kMagmaLarge = 0x4000168;
constexpr u32 kMagmaSmall = 0x4000164;
constexpr u8 kMagmaLargeMechs[] = {3, 19, 83};
constexpr f32 kMagmaRaise = 200.0f;
constexpr const char* kEffectMagmaBank = "MT\\MT_MAGMA\\MT_MAGMA";
constexpr s32 kEffectMagmaSound = 25;
constexpr const char* kEffectWaterBank = "EF\\EF_WATER\\EF_WATER";
constexpr f32 kProbeMoveMin = 10.0f;
constexpr f32 kStayPeriod = 6.0f;
constexpr f32 kSurfaceStep = 20.0f;
constexpr f32 kRippleAbove = 100.0f;
constexpr f32 kRippleBelow = 50.0f;
constexpr u8 kUnwetMech = 0xE0;
constexpr f32 kWadeHeight = 250.0f;
constexpr f32 kWadeHeightMech = 600.0f;
constexpr f32 kWadeTime = 40.0f;
constexpr f32 kWadeTimeMech = 60.0f;
constexpr s32 kWadeSound = 9;
constexpr s32 kWadeSoundMech = 19;
constexpr const char* kClashBank = "HM_COMMON\\HM_COMMON_00\\HM_COMMON_00";
constexpr u32 kEffectSparkHeavy = 0x3000048;
constexpr u32 kSparkLight = 0x3000042;
constexpr s32 kClashHeavy = 11;
constexpr s32 kClashLight = 10;
constexpr u8 kIgnoredShells[] = {11, 32, 33, 34, 35};
constexpr f32 kSpreadAmount = 250.0f;
constexpr f32 kDropSpeed = -20.0f;
constexpr u32 kEffectDropPieces = 16;
constexpr u32 kSystemPickupsAllowed = 0x1000000;  // pick-ups under rule 7; special pick-ups stay alive
constexpr f32 kSpreadRadius = 0.6f;

template <size_t N>
bool isListed(const u8 (&list)[N], u8 value) {
    for (u8 listed : list) {
        if (listed == value)
            return true;
    }
    return false;
}

/// Whether `position` lies within 2500 times the local camera controller's factor of its camera; true
/// without a local camera.
bool isNearLocalCamera(const ZeVector3& position) {
    const cPlayer* local = cPlayer::getLocal();
    const uCtrlCamera* control = local ? local->mpCtrlCam : nullptr;
    if (!control || !control->mpCam)
        return true;
    ZeVector3 eye;
    control->getCameraPos(eye);
    return length(position - eye) <= kEffectRange * control->mDistanceFactor;
}

/// Where the segment from `from` along `direction` leaves a round node: the segment runs from outside the
/// node back to `from`, and the first point of it within the node is the meeting point. False for a node
/// of another shape or a segment that misses it.
bool traceNode(const cHitTree::Node* node, const ZeVector3& from, const ZeVector3& direction,
               ZeVector3& out) {
    f32 radius = 0.0f;
    if (const auto* capsule = zeCast<ZeGeomCapsule>(node->mpGeometry))
        radius = capsule->mCapsule.r;
    else if (const auto* sphere = zeCast<ZeGeomSphere>(node->mpGeometry))
        radius = sphere->mSphere.r;
    else
        return false;
    // A zero direction cannot be normalised and gives no line to follow.
    if (length(direction) <= kZeEpsilon)
        return false;
    ZeVector3 end0, end1;
    node->getShapeEnds(&end0, &end1);
    // Signed distance to the surface: negative inside the node, zero on it, positive outside.
    const auto depth = [&](const ZeVector3& point) {
        ZeVector3 nearest;
        closestPointOnSegment(nearest, point, end0, end1);
        return length(point - nearest) - radius;
    };
    // No point of the node is farther from `from` than the way to one end, the axis and one
    // radius; the second radius puts the start clearly outside. With 5, 10 and a radius of 2 the
    // farthest point is at most 17 away and the segment starts at 19.
    const f32 reach = length(from - end0) + length(end1 - end0) + 2.0f * radius;
    const ZeVector3 outside = from + normalize(direction) * reach;
    // The segment's deepest point among evenly spaced samples, then the boundary between it and the
    // outer end.
    constexpr u32 kSamples = 64;
    f32 deepest = depth(outside);
    f32 at = 0.0f;
    for (u32 i = 1; i <= kSamples; ++i) {
        const f32 t = f32(i) / f32(kSamples);
        const f32 d = depth(outside + (from - outside) * t);
        if (d < deepest) {
            deepest = d;
            at = t;
        }
    }
    // The bisection needs one end outside and one inside. A deepest sample still above zero counts
    // as a miss.
    if (deepest > 0.0f || depth(outside) <= 0.0f)
        return false;
    // `low` stays outside and `high` inside or on the surface. Distance to a capsule or sphere
    // falls and then rises along a line, so only one crossing lies between them. 24 halvings
    // shrink the gap to about a sixteen-millionth, and taking `high` keeps the point within the
    // node.
    f32 low = 0.0f, high = at;
    for (u32 i = 0; i < 24; ++i) {
        const f32 mid = (low + high) * 0.5f;
        (depth(outside + (from - outside) * mid) > 0.0f ? low : high) = mid;
    }
    out = outside + (from - outside) * high;
    return true;
}

/// Effect `id` of `owner` where the segment from `from` along `direction` leaves `node`, facing
/// `direction`; the point goes to `out` when given. False when the segment misses the node.
bool spawnTracedEffect(uCharacter* owner, const cHitTree::Node* node, u32 id, const ZeVector3& from,
                       const ZeVector3& direction, ZeVector3* out) {
    ZeVector3 point;
    if (!traceNode(node, from, direction, point))
        return false;
    // Without the effect system nothing is shown, but the traced point is still handed out and the
    // call counts as a success.
    if (sVelderEffect* fx = effects())
        fx->requestEffect(id, &point, &direction, owner, u32(u8(node->mJnt0)), 0, 0, 0);
    if (out)
        *out = point;
    return true;
}

}  // namespace

uCharacter::SpawnCall uCharacter::sSpawnLog[kSpawnLogMax];
std::atomic<u32> uCharacter::sSpawnLogNum{0};

bool uCharacter::spawnAttackHitEffect(cHitTree::Node* node, u32 id, ZeVector3* out) {
    if (!node || node->mType != cHitTree::Node::TypeDamage)
        return false;
    const cDmgParam* record = node->getDmgParam();
    if (!record || !record->mpAtckNode)
        return false;
    // The hit's vector is negated, so the search runs back towards where the blow came from and
    // the effect faces that way.
    return spawnTracedEffect(this, node, id, record->mPos, -record->mVec, out);
}

bool uCharacter::spawnHitEffect(cHitTree::Node* node, u32 id, ZeVector3* out) {
    // Takes the point and vector from the hit member's current damage record rather than from the
    // node, so the caller must pass the node that this record is about.
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    if (!node || !info)
        return false;
    return spawnTracedEffect(this, node, id, info->DmgPos, -info->DmgVec, out);
}

ZeVector3 uCharacter::requestJointEffect(ZeVector3* out, u32 id, u32 joint, u32 synchroFlag, u32 lifeFrame,
                                         const ZeVector3& direction, const ZeVector3* offset) {
    // A joint number that is out of range or has no joint falls back to the character's own world
    // matrix, so the effect still appears. `direction` and `offset` are given in the space of the
    // chosen frame.
    const Joint* record = joint < kJointNumberNum ? getJoint(joint) : nullptr;
    const ZeMatrix& frame = record ? record->mWorldMat : *getWorldMatrix(-1);
    ZeVector3 turned = transformVector(direction, frame);
    // A direction of nearly zero length is passed on as it is, since normalising it would divide
    // by almost nothing.
    if (length(turned) > kZeEpsilon)
        turned = normalize(turned);
    const ZeVector3 position = offset ? transformPoint(*offset, frame) : frame.translation();
    if (sVelderEffect* fx = effects())
        fx->requestEffect(id, &position, &turned, this, joint, synchroFlag, lifeFrame, 0);
    if (out)
        *out = position;
    return position;
}

void uCharacter::requestGroundEffect(u32 kind, s32 id, u32 joint, f32 range) {
    const Joint* record = joint < kJointNumberNum ? getJoint(joint) : nullptr;
    if (id == -1 || !record)
        return;
    const ZeVector3 jointPos = record->mWorldMat.translation();
    ZeVector3 ground = jointPos;
    s32 attribute = -1;
    // The search range grows with the character's height scale: a range of 100 at scale 2 looks
    // 200 above and below the joint. If no ground is found there, no effect, mark or hook follows.
    if (!findGroundBelow(ground, attribute, range * getScale().y))
        return;
    const cGameAreas* areas = cGameAreas::getInstance();
    const s32 material = areas && areas->isDeepUnderWater(jointPos) ? kMaterialUnderWater : attribute;
    if (sVelderEffect* fx = effects()) {
        fx->requestEffectKind4(u32(id), material, &ground, nullptr, this, 0, 0, 0, 0);
        if (kind == kFootLeft || kind == kFootRight)
            fx->requestMark(this, joint, kind == kFootRight, &ground, u32(material));
    }
    // The hook runs once ground is found, whether or not an effect system exists, so subclasses
    // can rely on it for their own reactions.
    onGroundEffect(kind, id, ground);
}

void uCharacter::downEffect() {
    // The event is read from the sequence triggers, so the effect is asked for when the motion's
    // bit fires and not on each frame of the motion.
    if ((mStatus & StatusMechDied) || !(getMotPrevSeqTri(kEventQuery) & kEventDown))
        return;
    const rMotionList::Motion* motion = findMotion(getMotion(0).mMotionNo);
    // Index 3 is the parameter that goes with bit 3, the one kEventDown tests. Without a motion
    // the parameter is 0.
    const u32 param = motion ? motion->mpHeader->mSequence[kEventTable].mParam[3] : 0;
    requestGroundEffect(kEffectGroundHit, getDownEffectId(param), getDownEffectJoint(param),
                        getDownEffectRange());
}

s32 uCharacter::contactEffectAt(u32 kind, const ZeVector3& position, ZeVector3& at) const {
    const s32 id = getEffectId(kind);
    // With -1 there is no effect for this kind and `at` is never written, so callers must check
    // the id before they use the position.
    if (id == -1)
        return id;
    at = position;
    ZeVector3 offset;
    if (getEffectOffset(kind, offset))
        at = at + offset;
    return id;
}

void uCharacter::requestContactEffect(u32 kind, const ZeVector3& position, const ZeVector3& normal,
                                      s32 attribute) {
    ZeVector3 at;
    const s32 id = contactEffectAt(kind, position, at);
    if (id == -1)
        return;
    const cGameAreas* areas = cGameAreas::getInstance();
    // The water test uses the character's position, not the contact point; under water the
    // underwater material replaces the floor's.
    const s32 material = areas && areas->isUnderWater(getPos()) ? kMaterialUnderWater : attribute;
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind4(u32(id), material, &at, &normal, this, 0, 0, 0, 0);
    onEffectRequested(kind, at, normal, material);
}

void uCharacter::requestContactEffectNoWater(u32 kind, const ZeVector3& position, const ZeVector3& normal) {
    ZeVector3 at;
    const s32 id = contactEffectAt(kind, position, at);
    if (id == -1)
        return;
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind4(u32(id), 0, &at, &normal, this, 0, 0, 0, 0);
    onEffectRequestedNoArea(kind, at, normal, 0);
}

// Each frame, for the feet that touched ground this frame near this machine's camera: a new touch makes
// the floor's dust and footstep (lava gives a mech its magma burst, a creature its own reaction), and a
// foot that stays down keeps making its contact effect, never the water one.
void uCharacter::updateFootContacts() {
    const u32 num = mContactNum < kContactNum ? mContactNum : kContactNum;
    // The list is emptied ahead of the tests below, so contacts skipped in this frame are not
    // taken for new ones later.
    mContactNum = 0;
    if (num == 0 || (mGroup == GroupMech && !(mStatus & StatusAboard)) || mJump.mRno == kJumpNever)
        return;
    // Flag1WaterNoLimit lifts both the camera distance and the jump phases listed in kJumpNoFeet;
    // the phase kJumpNever is refused above regardless.
    if (!(mUCharFlag1 & Flag1WaterNoLimit) &&
        (!isNearLocalCamera(getPos()) || isListed(kJumpNoFeet, mJump.mRno)))
        return;
    for (u32 i = 0; i < num; ++i) {
        const s32 kind = mContactKind[i];
        Joint* joint = kind >= 0 && u32(kind) < kJointNumberNum ? getJoint(u32(kind)) : nullptr;
        if (!joint)
            continue;
        joint->mAttr &= u8(~Joint::AttrLanded);
        if (!acceptContactKind(u32(kind)))
            continue;
        // The joint holds the state adjustFoot has just set, the contact flag the state before it.
        // Grounded now without the recorded flag is a fresh step; a recorded flag leads to the
        // contact effect without water.
        const bool touching = (joint->mAttr & Joint::AttrGrounded) != 0;
        const bool continuing = (mContactFlag[i] & Contact::kTouch) != 0;
        ZeVector3 point, normal;
        s32 body = -1;
        if (touching && !continuing) {
            s32 attribute = mScrAdj.mFloorMaterial;
            if (isOnLava()) {
                if (mGroup == GroupMech) {
                    const ZeVector3 at = getPos() + ZeVector3(0.0f, kMagmaRaise, 0.0f);
                    if (sVelderEffect* fx = effects())
                        fx->requestEffectKind4(isListed(kMagmaLargeMechs, mId) ? kMagmaLarge : kMagmaSmall,
                                               kMaterialLava, &at, nullptr, this, 0, 0, 0, 0);
                    if (sVelderSound* sound = sVelderSound::spInstance)
                        sound->playSeByNameAt(kEffectMagmaBank, kEffectMagmaSound, this, getPos(), this, 0);
                } else if (mGroup == GroupCreature) {
                    onFootLava(u32(kind));
                }
            } else if (!isOnAdjustPlane() &&
                       probeJointGround(u32(kind), point, normal, body, kEffectProbeUp, kEffectProbeDown)) {
                joint->mAttr |= Joint::AttrLanded;
                attribute = body;
                requestContactEffect(u32(kind), point, normal, attribute);
            }
            const sVibMgr* vib = sVibMgr::spInstance;
            sVelderSound* sound = sVelderSound::spInstance;
            // The footstep is silent while pad vibration is stopped; without a vibration manager
            // it plays.
            if (sound && !(vib && vib->mIsStopVibPad))
                sound->playFootstepSe(this, u32(kind), attribute);
            onFootContact(u32(kind));
        } else if (continuing && !isOnAdjustPlane() &&
                   probeJointGround(u32(kind), point, normal, body, kEffectProbeUp, kEffectProbeDown)) {
            requestContactEffectNoWater(u32(kind), point, normal);
        }
    }
}

// Each frame in online play with water near this machine's camera (anywhere when the character lifts the
// limit): splashes where the probe lines between two joints cross the surface (an entry splash when new or
// moved, a stay splash every `kStayPeriod` frames), a fall or rise splash with ripples when the body
// crosses it, and the wading spray and sound.
void uCharacter::updateWaterEffects() {
    const cGameAreas* areas = cGameAreas::getInstance();
    if (!sNetwork::isOnlinePlay() || !areas || !areas->hasWater())
        return;
    if (mGroup == GroupMech && (!(mStatus & StatusAboard) || mId == kUnwetMech))
        return;
    if ((mGroup == GroupHuman && (mStatus & StatusAboard)) ||
        (mGroup != GroupHuman && mGroup != GroupMech && mGroup != GroupCreature))
        return;
    if (!(mUCharFlag1 & Flag1WaterNoLimit) && !isNearLocalCamera(getPos()))
        return;
    sVelderEffect* fx = effects();
    const f32 step = frameStep();
    // Member function tables indexed by the probe's kind, which is why a kind of 3 or more is
    // turned into 0 before the call.
    static u32 (uCharacter::*const kEnter[])() const = {
        &uCharacter::getSplashEnterId0, &uCharacter::getSplashEnterId1, &uCharacter::getSplashEnterId2};
    static u32 (uCharacter::*const kStay[])()
        const = {&uCharacter::getSplashStayId0, &uCharacter::getSplashStayId1, &uCharacter::getSplashStayId2};
    for (u32 i = 0; i < mWaterProbeNum && i < kWaterProbeNum; ++i) {
        const WaterProbe& probe = mWaterProbe[i];
        const Joint* a = probe.mJointA < kJointNumberNum ? getJoint(probe.mJointA) : nullptr;
        const Joint* b = probe.mJointB < kJointNumberNum ? getJoint(probe.mJointB) : nullptr;
        if (!a || !b)
            continue;
        const ZeVector3 from = transformPoint(probe.mOffsetA, a->mWorldMat);
        const ZeVector3 to = transformPoint(probe.mOffsetB, b->mWorldMat);
        ZeVector3 cross;
        if (!areas->getWaterCrossing(cross, from, to)) {
            // Leaving the surface forgets the crossing, so the next time this line meets the water
            // it counts as a new entry.
            mIsWaterProbeIn[i] = 0;
            mWaterProbeTimer[i] = 0.0f;
            continue;
        }
        const u32 kind = probe.mKind < 3 ? probe.mKind : 0;
        // The crossing is compared with that of the previous frame, so a limb sweeping through the
        // water by 10 or more per frame keeps making entry splashes, and a slower one makes stay
        // splashes.
        if (!mIsWaterProbeIn[i] || length(cross - mWaterProbeCross[i]) >= kProbeMoveMin) {
            if (fx)
                fx->requestEffectKind4((this->*kEnter[kind])(), kMaterialWater, &cross, nullptr, this, 0, 0,
                                       0, 0);
        } else {
            mWaterProbeTimer[i] += step;
            // The test is strict: with a step of 1 the timer reaches 6 without a splash and makes
            // one at 7, then starts again from 0.
            if (mWaterProbeTimer[i] > kStayPeriod) {
                if (fx)
                    fx->requestEffectKind4((this->*kStay[kind])(), kMaterialWater, &cross, nullptr, this, 0,
                                           0, 0, 0);
                mWaterProbeTimer[i] = 0.0f;
            }
        }
        // Stored even without an effect system, so that entry and stay are told apart the same way
        // with or without one.
        mWaterProbeCross[i] = cross;
        mIsWaterProbeIn[i] = 1;
    }

    // Crossing the surface by at least `kSurfaceStep` a frame.
    const f32 rise = getPos().y - mOldPos.y;
    ZeVector3 cross;
    // The limit scales with the frame step: at a step of 0.5 a move of 10 up or down is enough, so
    // the speed needed does not depend on the frame rate.
    if ((rise <= -kSurfaceStep * step || rise >= kSurfaceStep * step) &&
        areas->getWaterCrossing(cross, mOldPos, getPos())) {
        const bool falling = rise < 0.0f;
        if (fx)
            fx->requestEffectKind4(falling ? getSplashFallId() : getSplashRiseId(), kMaterialWater, &cross,
                                   nullptr, this, 0, 0, 0, 0);
        const ZeVector3 above = cross + ZeVector3(0.0f, kRippleAbove, 0.0f);
        const ZeVector3 below = cross - ZeVector3(0.0f, kRippleBelow, 0.0f);
        // The two points are given in the order of travel: a falling body passes from 100 above
        // the crossing to 50 below it, a rising one the other way.
        areas->addWaterRipple(falling ? above : below, falling ? below : above, mGroup);
    }

    // Wading: while the wading height is under water, a spray and a sound every `kWadeTime` frames;
    // creatures do not wade.
    if (mGroup == GroupCreature)
        return;
    const bool mech = mGroup == GroupMech;
    // Out of the water the timer is kept rather than cleared, so a character that wades in again
    // goes on with the earlier count.
    if (!areas->isUnderWater(getPos() + ZeVector3(0.0f, mech ? kWadeHeightMech : kWadeHeight, 0.0f)))
        return;
    mWadeTimer += step;
    if (mWadeTimer < (mech ? kWadeTimeMech : kWadeTime))
        return;
    const ZeVector3 position = getPos();
    if (fx)
        fx->requestEffect(getWadeEffectId(), &position, nullptr, this, 0, 0, 0, 0);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kEffectWaterBank, mech ? kWadeSoundMech : kWadeSound, this, position, this, 0);
    mWadeTimer = 0.0f;
}

void uCharacter::onAttackContact(cHitTree::Node* attack, cHitTree::Node* /*damage*/, cUnit* victim) {
    auto* weapon = asClassGroup(victim, GroupWeapon);
    if (!weapon || weapon->mGroup != GroupWeapon || !attack)
        return;
    if (attack->mType != cHitTree::Node::TypeContact && attack->mType != cHitTree::Node::TypeRay)
        return;
    const cAtckParam* record = attack->getAtckParam();
    // Bit 32 of the 64-bit attribute must be set for an attack to count as a clash with a weapon;
    // it lies in the upper half, hence the shift before the test.
    if (!record || !((record->mParam.Attribute >> 32) & 1))
        return;
    if (getClassGroup() == GroupShell && isListed(kIgnoredShells, mId))
        return;
    // A weapon without a holder gives no reaction, since the vibration and the sound both need the
    // character that holds it.
    uFighter* holder = uFighter::getOwnerOf(weapon);
    if (!holder)
        return;
    const bool heavy = weapon->isLargeWeapon();
    // Only a holder played on this machine has a pad to shake; the spark and the sound are made
    // for any holder.
    if (cPlayer::isLocalChar(holder))
        holder->requestPadVib(1, heavy ? 60000 : 50000, heavy ? 50000 : 40000,
                              u16(record->mParam.HitStopTimer), 0);
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind3(heavy ? kEffectSparkHeavy : kSparkLight, &record->mPos, nullptr, weapon, 0, 0,
                               0, 0);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kClashBank, heavy ? kClashHeavy : kClashLight, holder, holder->getPos(), holder,
                              0);
}

void uCharacter::dropPickups(const ZeVector3& direction, f32 amount) {
    if (amount <= 0.0f || getUserWork(kUserWorkNoDrop))
        return;
    ZeVector3 position;
    getDropPos(position);
    // Small amounts fall as a single pick-up and amounts from 250 up break into 16 pieces. The
    // speed factor is negative, so pick-ups fly against `direction`. The single one always gets a
    // unit direction or none, while the pieces' speed also grows with the direction's length.
    if (amount < kSpreadAmount) {
        const ZeVector3 unit = length(direction) > kZeEpsilon ? normalize(direction) : ZeVector3();
        spawnPickup(position, u32(amount), unit * kDropSpeed, kPickupLifetime, false);
        return;
    }
    spawnPickups(position, u32(amount), direction * kDropSpeed, kEffectDropPieces);
}

bool uCharacter::spawnPickup(const ZeVector3& position, u32 amount, const ZeVector3& velocity, u16 lifetime,
                             bool special) {
    SpawnCall call;
    call.mPosition = position;
    call.mVelocity = velocity;
    call.mAmount = amount;
    call.mCount = 1;
    call.mLifetime = lifetime;
    call.mIsSpecial = special;
    // Logged before the attempt, so the log also holds requests that spawnPickupOne refuses.
    recordSpawn(call);
    return spawnPickupOne(position, amount, velocity, lifetime, special);
}

bool uCharacter::spawnPickups(const ZeVector3& position, u32 amount, const ZeVector3& velocity, u32 count) {
    // A count of 0 would divide by zero.
    if (amount == 0 || count == 0)
        return false;
    SpawnCall call;
    call.mPosition = position;
    call.mVelocity = velocity;
    call.mAmount = amount;
    call.mCount = count;
    call.mLifetime = kPickupLifetime;
    recordSpawn(call);
    const ZeVector3 unit = normalize(velocity);
    const f32 speed = length(velocity);
    // The remainder of the division goes to the last piece: 250 in 16 pieces makes 15 of 15 and
    // one of 15 + 10 = 25. If the amount is smaller than the count, each piece is worth 1.
    const u32 share = amount / count;
    const u32 each = share ? share : 1;
    const u32 rest = share ? amount - share * count : 0;
    // Stops one short of `count`; the last piece follows after the loop, with the remainder and
    // the unchanged velocity. The others are turned at random but keep the same speed.
    for (u32 i = 0; i + 1 < count; ++i) {
        ZeVector3 spread;
        randomDirection(spread, kSpreadRadius);
        spawnPickupOne(position, each, normalize(unit + spread) * speed, kPickupLifetime, false);
    }
    spawnPickupOne(position, each + rest, velocity, kPickupLifetime, false);
    return true;
}

// One energy pickup of `amount` thrown from `position` as a unit of the object set; none in the
// fox-creature rule online unless pickups are allowed.
bool uCharacter::spawnPickupOne(const ZeVector3& position, u32 amount, const ZeVector3& velocity,
                                u16 lifetime, bool special) {
    const sVelderMain* main = sVelderMain::getInstance();
    const bool online = sNetwork::isOnlinePlay();
    // The rule refuses pick-ups only in online play and only while the mediator exists; the system
    // flag lifts the refusal.
    if (online && sNetRuleMediator::spInstance &&
        sNetRuleMediator::spInstance->mSessionRule.gameRule == kRuleFoxCreature &&
        !(main && (main->mSystemFlag & kSystemPickupsAllowed)))
        return false;
    if (amount == 0)
        return false;
    cObjSetRecord record;
    record.mEnabled = 1;
    record.mHasController = 1;
    record.mControllerType = u8(uCtrlOm::kClassId >> 16);
    // The class id is taken apart by bytes, the highest being the group, then the id, then the
    // type: 0x01020300 would give 1, 2 and 3.
    record.mGroup = u8(kPickupClassId >> 24);
    record.mId = u8(kPickupClassId >> 16);
    record.mType = u8(kPickupClassId >> 8);
    record.mKind = 0;
    record.mPosition[0] = position.x;
    record.mPosition[1] = position.y;
    record.mPosition[2] = position.z;
    record.mParam[0] = amount;
    uCharacter* unit = nullptr;
    if (!spawnFromSetRecord(record, &unit))
        return false;
    // The spawn can succeed without handing back a unit. The call then still returns true, but
    // velocity, lifetime and the special mark are not applied.
    if (unit)
        unit->launchPickup(velocity, lifetime, special);
    return true;
}

u32 uCharacter::getSpawnLogNum() {
    // The counter goes on past the end of the log, so it is capped here to the number of entries
    // that can be read.
    const u32 num = sSpawnLogNum.load();
    return num < kSpawnLogMax ? num : kSpawnLogMax;
}

void uCharacter::recordSpawn(const SpawnCall& call) {
    // The atomic increment gives each caller its own index, even from several threads. The first
    // kSpawnLogMax calls are kept; later ones are only counted and overwrite nothing.
    const u32 index = sSpawnLogNum.fetch_add(1);
    if (index < kSpawnLogMax)
        sSpawnLog[index] = call;
}
