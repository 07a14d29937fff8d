// The mech's body services: pad vibration and camera quakes, the engine channels, part smoke and bubbles,
// the ring joint, the ragdoll bodies, the body hit node, the shock effect and the effect ids it answers.
#include "GameMath.h"
#include "GameShared.h"
#include "RigantModel.h"
#include "ZeShapes.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uOmMovePillar.h"
#include "uRigant.h"

#include <cmath>

namespace {

constexpr f32 kRingSettle = 16.0f;
constexpr f32 kRingMax = 256.0f;
constexpr f32 kRingTurn = 4096.0f;
constexpr f32 kRigantAnglePerStep = 6.2831855f / 4096.0f;
constexpr f32 kShallowDepth = 20.0f;
constexpr f32 kDepthLevel = 0.06f;
constexpr u32 kDeepLevel = 12;
constexpr u32 kImpactPriority = 18;

/// One pad-vibration entry: kind, the two strengths and the frames.
struct RigantPadVib {
    u8 mKind;
    u16 mStrength1;
    u16 mStrength2;
    u16 mFrames;
};
constexpr u32 kVibClassNum = 7;
constexpr u32 kVibRowNum = 6;
constexpr RigantPadVib kLanding = {1, 40000, 30000, 8};
constexpr RigantPadVib kHighLanding = {1, 50000, 40000, 12};
constexpr RigantPadVib kAirLanding = {1, 55000, 40000, 9};
constexpr RigantPadVib kStompLanding = {1, 60000, 55000, 20};
constexpr RigantPadVib kRigantFall = {1, 55000, 45000, 10};
constexpr RigantPadVib kRigantPadVib[kVibRowNum][kVibClassNum] = {
    {kLanding, kLanding, kLanding, kLanding, kLanding, kLanding, kLanding},
    {kHighLanding, kHighLanding, kHighLanding, kHighLanding, kHighLanding, kHighLanding, kHighLanding},
    {kAirLanding, kAirLanding, kAirLanding, kAirLanding, kAirLanding, kAirLanding, kAirLanding},
    {kStompLanding, kStompLanding, kStompLanding, kStompLanding, kStompLanding, kStompLanding, kStompLanding},
    {kRigantFall, {1, 55000, 40000, 9}, kRigantFall, kRigantFall, kRigantFall, kRigantFall, kRigantFall},
    {{0, 45000, 30000, 5},
     {1, 30000, 20000, 5},
     {1, 50000, 40000, 4},
     {1, 45000, 30000, 6},
     {1, 45000, 20000, 5},
     {1, 35000, 30000, 4},
     {1, 35000, 30000, 4}},
};

// The body hit node's attack: a light push of whatever the moving mech runs into.
constexpr s32 kBodyDamage = 100;
constexpr s16 kBodyShrink = 300;
constexpr s16 kBodyBlown = 300;
constexpr s16 kBodyHitStop = 0;
constexpr s16 kBodyHitBack = 8;
constexpr f32 kBodyHitBackSpeed = 10.0f;
constexpr s16 kBodyMuteki = 10;
constexpr u64 kBodyAttribute = 0x20;
constexpr u32 kBodyDestruction = 0x40;

}  // namespace

const cHitParamRecord& uRigant::getBodyAttackRecord() {
    static const cHitParamRecord kRecord = [] {
        cHitParamRecord r;
        r.Point = kBodyDamage;
        r.ShrinkPoint = kBodyShrink;
        r.BlownPoint = kBodyBlown;
        r.HitStopTimer = kBodyHitStop;
        r.HitBackTimer = kBodyHitBack;
        r.HitBackSpeed = kBodyHitBackSpeed;
        r.MutekiTimer = kBodyMuteki;
        r.Attribute = kBodyAttribute;
        r.DestructionLevel = kBodyDestruction;
        return r;
    }();
    return kRecord;
}

void uRigant::requestPadVibration(u32 row) {
    if (mControlStatus != ControlPlayer || row >= kVibRowNum)
        return;
    const RigantPadVib& entry = kRigantPadVib[row][getVibrationClass()];
    requestPadVibIfPlayer(entry.mKind, entry.mStrength1, entry.mStrength2, entry.mFrames, 0);
}

void uRigant::requestDamageVib(u32 breaks) {
    (void)breaks;
    requestPadVibration(5);
}

void uRigant::requestCameraQuake(bool playerOnly) {
    const ZeVector3 up(0.0f, 1.0f, 0.0f);
    if (playerOnly)
        requestCamQuakeIfPlayer(up, 10, 80.0f, 0);
    else
        requestCamQuake(up, 15, 160.0f, 3);
}

// Each frame: of the three engine sounds the one for the action category plays (idle below 2, walking below
// 9, running from 9); an empty mech's engine and zoom sounds stop.
void uRigant::updateEngineSe() {
    if (mControlStatus == ControlNone) {
        for (u32 channel = 0; channel < kEngineSeNum; ++channel) {
            if (mIsEngineSe[channel]) {
                setEngineSe(channel, false);
                mIsEngineSe[channel] = false;
            }
        }
        stopZoomSe();
        return;
    }
    const u8 c = mActionCategory;
    const bool wanted[kEngineSeNum] = {c < 2, c >= 2 && c < 9, c >= 9};
    for (u32 channel = 0; channel < kEngineSeNum; ++channel) {
        if (mIsEngineSe[channel] == wanted[channel])
            continue;
        setEngineSe(channel, wanted[channel]);
        mIsEngineSe[channel] = wanted[channel];
    }
}

ZeVector3 uRigant::stopBeamAtWall(const ZeVector3& start, const ZeVector3& end) {
    if (const sCollision* collision = sCollision::spInstance) {
        ZeVector3 hit;
        ZePlane plane;
        if (collision->checkSegment(ZeLineSegment(start, end), &hit, &plane, nullptr, kBeamList,
                                    kScrAdjAttribute))
            return hit + normalize(plane.normal()) * kBeamOffWall;
    }
    return end;
}

bool uRigant::isJointUnderWater(u32 joint) const {
    const cGameAreas* area = rigant_model::areas();
    ZeVector3 point;
    if (hasJoint(joint))
        getJointWorldPos(point, joint);
    return area && area->isUnderWater(point);
}

void uRigant::requestPartBurst(sVelderEffect* effect, u32 joint, u32 link, bool wet) {
    if (effect) {
        const u32 bits = wet ? 0 : link;
        effect->requestEffect(wet ? 0x00000136 : 0x00000005, nullptr, nullptr, this, joint, bits, 0,
                              kEffectLine);
        effect->requestEffect(wet ? 0x00000137 : 0x00000006, nullptr, nullptr, this, joint, bits, 0,
                              kEffectLine);
    }
    if (!wet)
        mSynchroFlag |= link;
}

void uRigant::endPartBreak(sVelderEffect* effect, u32 id, u32 joint, u8 priority) {
    if (effect)
        effect->requestEffect(id, nullptr, nullptr, this, joint, 0, 0, kEffectLine);
    ZeVector3 at;
    if (hasJoint(joint))
        getJointWorldPos(at, joint);
    requestPadVibAt(0, 50000, 40000, 15, at, priority, 500.0f);
}

// Each frame for a broken part at `joint`: under water it gives off bubbles every 10 to 29 frames, more the
// deeper it is (none within the shallow depth); out of water it smokes, and its fire and smoke start again
// on the frame it comes out.
void uRigant::updatePartSmokeEffect(u32 joint, u32 slot, u32 synchroBits) {
    if (slot >= kSmokeSlotNum)
        return;
    cGameAreas* area = rigant_model::areas();
    ZeVector3 point;
    const bool hasJointNo = hasJoint(joint);
    if (hasJointNo) {
        getJointWorldPos(point, joint);
        mPartInWater[slot] = area && area->isUnderWater(point) ? 1 : 0;
    }
    const f32 step = frameStep();
    if (mPartInWater[slot]) {
        u32 level = 0;
        ZeVector3 cross = point;
        if (area && area->isDeepUnderWater(point)) {
            level = kDeepLevel;
        } else if (area && area->getWaterCrossing(cross, point + ZeVector3(0.0f, kSmokeProbe, 0.0f), point)) {
            const f32 depth = cross.y - point.y;
            level = depth <= kShallowDepth ? 0 : u32(depth * kDepthLevel);
        }
        if (mPartBubbleTimer[slot] <= 0.0f) {
            sVelderEffect* effect = effects();
            if (effect && level > 0 && hasJointNo) {
                effect->requestEffect(0x00000136, &cross, nullptr, this, joint, 0, level, kEffectLine);
                effect->requestEffect(0x00000137, &cross, nullptr, this, joint, 0, level, kEffectLine);
            }
            const sVelderMain* main = sVelderMain::getInstance();
            const u32 r = main ? const_cast<sVelderMain*>(main)->rand() : 0;
            mPartBubbleTimer[slot] = f32(r % 20 + 10);
        } else {
            mPartBubbleTimer[slot] -= step;
        }
    } else {
        if (mPartInWaterOld[slot] && hasJointNo) {
            if (sVelderEffect* effect = effects()) {
                effect->requestEffect(0x00000005, nullptr, nullptr, this, joint, synchroBits, 0, kEffectLine);
                effect->requestEffect(0x00000006, nullptr, nullptr, this, joint, synchroBits, 0, kEffectLine);
            }
        }
        mSynchroFlag |= synchroBits;
    }
    mPartInWaterOld[slot] = mPartInWater[slot];
}

// Before the joints update each frame: a model's ring joint spins about its X axis, faster while the mech
// acts and settling to a slow turn at rest; an empty mech's ring stands still.
void uRigant::rotateRing() {
    const s16 ring = getRingJoint();
    if (ring < 0 || !hasJoint(u32(ring)))
        return;
    if (mControlStatus == ControlNone) {
        mRingCnt = mRingInc = 0.0f;
        return;
    }
    const f32 step = frameStep();
    if (mActionCategory != 0) {
        mRingInc = std::min(mRingInc + step, kRingMax);
    } else if (mRingInc > kRingSettle) {
        mRingInc = std::max(mRingInc - step, kRingSettle);
    } else if (mRingInc < kRingSettle) {
        mRingInc = std::min(mRingInc + step, kRingSettle);
    }
    mRingCnt += mRingInc;
    if (mRingCnt >= kRingTurn)
        mRingCnt -= kRingTurn;
    if (mRingInc > 0.0f) {
        if (Joint* joint = getJoint(u32(ring)))
            rotateQuatX(joint->mQuat, mRingCnt * kRigantAnglePerStep);
    }
}

void uRigant::beforeJointUpdate() {
    uFighter::beforeJointUpdate();
    rotateRing();
}

void uRigant::afterJointUpdate() {
    uFighter::afterJointUpdate();
    if (mpRagdollBody[0] && mpRagdollLayout)
        applyBodiesToJoints(mpRagdollLayout, mpRagdollBody);
}

void uRigant::removeBodies() {
    if (sHavok* havok = sHavok::spInstance) {
        for (cPhysicsBody*& body : mpRagdollBody)
            havok->removeBody(&body);
    }
    for (cPhysicsBody*& body : mpRagdollBody)
        body = nullptr;
    setQuat(ZeQuaternion::identity());
}

// Each frame: the body's contact node strikes what it runs into while a piloted mech is in any action but
// the idle, with a new hit id every body-hit interval.
void uRigant::updateBodyHit() {
    const s32 index = getBodyHitNode();
    if (index < 0)
        return;
    if (mActionCategory != 0 && (mStatus & kStatusPiloted)) {
        if (!mIsBodyHit) {
            mIsBodyHit = true;
            mBodyHitTimer = 0.0f;
        }
    } else {
        mIsBodyHit = false;
    }
    cHitTree::Node* node = mHit.getNode(u32(index));
    if (!node || node->mType != cHitTree::Node::TypeContact)
        return;
    node->mEntry = mIsBodyHit;
    if (!mIsBodyHit)
        return;
    node->setAtckParam(&getBodyAttackRecord());
    mBodyHitTimer -= frameStep();
    if (mBodyHitTimer <= 0.0f) {
        mBodyHitTimer += getBodyHitInterval();
        node->mUniqueID = cHitUniqueID::newId();
        hasBodyHitTerrainCheck();
    }
}

// A piloted mech's body attack that lands: a stage contact goes to the model's hook, and striking a pillar
// or another mech gives the impact effect and sound.
void uRigant::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    uFighter::onAttackContact(attack, damage, victim);
    if (getBodyHitNode() == -1 || !(mStatus & kStatusPiloted) || !attack)
        return;
    if (attack->mType != cHitTree::Node::TypeContact && attack->mType != cHitTree::Node::TypeRay)
        return;
    const cAtckParam* record = attack->getAtckParam();
    if (!record || !(record->mParam.Attribute & cHitAttr::LowBodyAttack))
        return;
    if (record->mScrHitFlag)
        onAttackContactHook(attack);
    if (victim && (zeCast<uOmMovePillar>(victim) || zeCast<uRigant>(victim))) {
        requestImpactEffect(record->mPos, -record->mVec);
        playImpactSe(record->mPos);
    }
}

void uRigant::onShock() {
    if (!hasJoint(0))
        return;
    if (sVelderEffect* effect = effects())
        effect->requestEffect(getShockEffectId(), nullptr, nullptr, this, 0, kSynchroShock, 0, kEffectLine);
    mSynchroFlag |= kSynchroShock;
}

// The impact where the mech's body strikes another: the land effect on a stage without water; on a stage
// with water only an impact under water shows, with the water's effect.
void uRigant::requestImpactEffect(const ZeVector3& position, const ZeVector3& direction) {
    cGameAreas* area = rigant_model::areas();
    sVelderEffect* effect = effects();
    if (!effect)
        return;
    if (area && area->hasWater()) {
        if (area->isUnderWater(position))
            effect->requestEffectKind3(0x03000043, &position, &direction, nullptr, 0, 0, 0, kImpactPriority);
        return;
    }
    effect->requestEffectKind3(0x03000005, &position, &direction, nullptr, 0, 0, 0, kImpactPriority);
}

void uRigant::playImpactSe(const ZeVector3& position) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (sound && mpResMan && mpResMan->getItem())
        sound->playSeAt(mpResMan->getSound(kCommonSoundSlot), 89, this, position, this, 0);
}

void uRigant::playZoomToggleSe() {
    sVelderSound* sound = sVelderSound::spInstance;
    if (sound && mpResMan && mpResMan->getItem())
        sound->playSeAt(mpResMan->getSound(kCommonSoundSlot), 24, this, getPos(), this, 0);
}

void uRigant::playLandEffect() {
    if (sVelderEffect* effect = effects()) {
        const ZeVector3 position = getPos();
        effect->requestEffectKind4(0x04000005, mScrAdj.mFloorMaterial, &position, nullptr, nullptr, 0, 0, 0,
                                   kEffectLine);
    }
}

// The hover dash's start: a lava splash on lava, else the jets' dust at the two thrust joints (its water
// look deep under water), kept with the hover dash's synchro bit.
void uRigant::startHoverDashEffect() {
    sVelderEffect* effect = effects();
    if (mUCharFlag0 & kFlag0Lava) {
        mLavaEffectTimer = 0.0f;
        if (effect)
            effect->requestEffectKind4(0x4000164, 19, &mLavaPos, nullptr, nullptr, 0, 0, 0, kEffectLine);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByNameAt("MT\\MT_MAGMA\\MT_MAGMA", 25, this, mLavaPos, this, 0);
        return;
    }
    const cGameAreas* area = rigant_model::areas();
    const u32 id = area && area->isDeepUnderWater(getPos()) ? 0x4000121 : 0x4000006;
    if (effect) {
        for (u32 joint : {4u, 8u})
            effect->requestEffectKind4(id, mScrAdj.mFloorMaterial, nullptr, nullptr, this, joint,
                                       kSynchroHoverDash, 0, kEffectLine);
    }
    mSynchroFlag |= kSynchroHoverDash;
}

// Each frame of the hover dash: its jets kept, or over lava a splash and its sound every 10 frames.
void uRigant::updateHoverDashEffect() {
    if (!(mUCharFlag0 & kFlag0Lava)) {
        mSynchroFlag |= kSynchroHoverDash;
        return;
    }
    mLavaEffectTimer += frameStep();
    if (mLavaEffectTimer < 10.0f)
        return;
    mLavaEffectTimer = 0.0f;
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind4(0x4000164, 19, &mLavaPos, nullptr, nullptr, 0, 0, 0, kEffectLine);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt("MT\\MT_MAGMA\\MT_MAGMA", 25, this, mLavaPos, this, 0);
}

void uRigant::endHoverDashEffect() {
    if (sVelderEffect* effect = effects()) {
        for (u32 joint : {4u, 8u})
            effect->requestEffectKind4(0x4000007, mScrAdj.mFloorMaterial, nullptr, nullptr, this, joint, 0, 0,
                                       kEffectLine);
    }
}

s32 uRigant::getFootEffectId(u32 foot) const {
    (void)foot;
    const cGameAreas* area = rigant_model::areas();
    return area && area->isDeepUnderWater(getPos()) ? 0x0400001C : 0x04000000;
}

s32 uRigant::getFootEffectId2() const {
    const cGameAreas* area = rigant_model::areas();
    return area && area->isUnderWater(getPos()) ? 0 : 0x04000001;
}

bool uRigant::isUnderAnchor() const {
    const uCharacter* anchor = mpWp[3];
    if (!anchor)
        return false;
    ZeVector3 d = getPos() - anchor->getPos();
    const f32 size = length(d);
    if (size >= 1.1920929e-7f)
        d = d * (1.0f / size);
    return std::acos(std::clamp(-d.y, -1.0f, 1.0f)) < 0.19634955f;
}

bool uRigant::isLocalPlayerDead() const {
    constexpr u32 kShown = AttrTrans | AttrDrawEnable;
    const bool shown = getState() == StateAlive && (getAttr() & kShown) == kShown;
    return isDeadState() && mControlStatus == ControlPlayer && !shown;
}
