// The two-clawed creature's attacks: the claw swings and slams with their ground contacts, and the attack
// nodes of the arms' windows.
#include "sAreaManager.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uGh00.h"

#include <cmath>

namespace {

constexpr u32 kStatusBusy = uGharl::kStatusBusy;
constexpr u32 kSeqAction = 1u << 0;
constexpr u32 kSeqHoming = 1u << 1;
constexpr u32 kEfcDown2 = 0x40, kEfcFree3 = 0x80, kEfcFree4 = 0x1000, kEfcFree5 = 0x2000;
constexpr u32 kMomentStuck = 0x4C0;
constexpr u32 kFlag0NoAttack = 1u << 2;
constexpr u32 kShellLine = 17;
constexpr s32 kLavaBody = 19;
constexpr u32 kGroundType = 1;
constexpr u32 kGroundAttr = 0x18F400;
constexpr const char* kMagmaBank = "MT\\MT_MAGMA\\MT_MAGMA";
constexpr f32 kPi = 3.14159265f;
constexpr f32 kClawTurn = 125.0f * kPi / 180.0f;

struct Turn {
    s16 mStep;
    s16 mOffset;
};

// The turn of each attack action after its routine (a step of 0 does not turn).
constexpr Turn kTurns[32] = {{16, 3876}, {16, 220}, {24, 0}, {24, 0}, {8, 0},  {8, 0},  {32, 180}, {64, 180},
                             {40, 220},  {32, 0},   {0, 0},  {0, 0},  {12, 0}, {0, 0},  {8, 0},    {32, 0},
                             {24, 0},    {12, 0},   {12, 0}, {12, 0}, {0, 0},  {12, 0}, {12, 0},   {12, 0},
                             {0, 0},     {0, 0},    {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},    {0, 0}};

sVelderEffect* effects() { return sVelderEffect::getInstance(); }

void spawnBlast(uGh00& creature, const ZeVector3& from, const ZeVector3& to, u32 record, u8 kind) {
    auto* blast = new uShellEffectA3(from, to, &creature, &creature, &creature.mpBlast[record], kind, 0, 0,
                                     uShellEffectA3::kOwnRadius);
    if (!blast)
        return;
    blast->mControlStatus = creature.mControlStatus;
    if (sUnit* units = sUnit::spInstance; !units || !units->addUnit(kShellLine, blast))
        delete blast;
}

}  // namespace

void uGh00::modeHandler1() {
    const u32 action = mRno2;
    switch (action) {
    case 0:
        clawAttack(51, 20.0f, 0);
        break;
    case 1:
        clawAttack(50, 20.0f, 0);
        break;
    case 2:
        clawAttack(53, 20.0f, 1);
        break;
    case 3:
        clawAttack(52, 20.0f, 1);
        break;
    case 4:
        if (mRno3 == 0) {
            playMotion(49, 10.0f);
            mStatus |= kStatusBusy;
            mRno3 = 1;
        } else if (mRno3 == 1 && getMotion(0).mFrame >= 80.0f) {
            mStatus &= ~kStatusBusy;
            mRno3 = 2;
        }
        break;
    case 5:
        if (mRno3 == 0) {
            playMotion(49, 0.0f, Motion::AttrNoLoop, 81.0f);
            mSynchroFlag |= 1u;
            mStatus |= kStatusBusy;
            mRno3 = 1;
        } else {
            if (getMotion(0).mFrame <= 140.0f)
                mSynchroFlag |= 1u;
            if (isMotionEnded())
                mStatus &= ~kStatusBusy;
        }
        break;
    case 14:
        if (mRno3 == 0) {
            playMotion(73, 20.0f);
            mStatus |= kStatusBusy;
            mRno3 = 1;
        }
        if (cHitTree::Node* node = mHit.getNode(37))
            node->setAtckVec(getWorldMatrix(-1)->row(2));
        if (isMotionEnded())
            mStatus &= ~kStatusBusy;
        break;
    case 15:
        clawAttack(54, 0.0f, 0);
        break;
    case 16:
        clawAttack(55, 0.0f, 1);
        break;
    case 20:
        surface(true);
        break;
    case 24:
    case 25:
        if (mRno3 == 0) {
            playMotion(action == 24 ? 86 : 85, 10.0f);
            mStatus |= kStatusBusy;
            mRno3 = 1;
        } else if (isMotionEnded()) {
            mStatus &= ~kStatusBusy;
        }
        break;
    case 26:
        slamAttack(88, 20.0f, 0);
        break;
    case 27:
        slamAttack(87, 20.0f, 0);
        break;
    case 28:
        slamAttack(90, 0.0f, 1);
        break;
    case 29:
        slamAttack(89, 0.0f, 1);
        break;
    case 30:
        slamAttack(53, 20.0f, 2);
        break;
    case 31:
        slamAttack(52, 20.0f, 2);
        break;
    default:
        return;
    }
    if (mControlStatus == ControlPlayer) {
        const bool isAiming = (action >= 10 && action <= 12) || (action >= 17 && action <= 19) ||
                              (action >= 21 && action <= 23);
        if (!isAiming)
            turnTowardRaw(mTargetPos, mTurnSpeed, 0);
        return;
    }
    if (action < 32 && kTurns[action].mStep != 0 && (getMotSeq0(0) & kSeqHoming))
        turnTowardTargetScaled(kTurns[action].mStep, kTurns[action].mOffset);
}

void uGh00::clawAttack(u16 motion, f32 blend, u32 type) {
    if (mRno3 == 0) {
        playMotion(motion, blend);
        mStatus |= kStatusBusy;
        startTurnCurve();
        mIsTateStick = false;
        mRno3 = 1;
        return;
    }
    if (mRno3 > 2)
        return;
    Motion& body = getMotion(0);
    if (mRno3 == 1) {
        ZeVector3 contact;
        const bool isContact = groundImpact(type, &contact);
        if ((motion == 50 || motion == 51) && body.mFrame > 83.0f)
            turnBodyStep(isArmored() ? 0.0f : motion == 50 ? -kClawTurn : kClawTurn);
        if (motion == 52 || motion == 53) {
            body.mSpeed = body.mFrame > 40.0f && body.mFrame < 80.0f ? 5.0f : 1.0f;
            const ZeVector3 forward = getWorldMatrix(-1)->row(2);
            if (mIsTateStick && isContact) {
                if (sVelderEffect* fx = effects())
                    fx->requestEffectKind4(motion == 52 ? getStickEffectIdA() : getStickEffectIdB(), 0,
                                           &contact, &forward, nullptr, 0, 0, 0, 0);
            }
            if (mIsTateStick && (getMotSeq0(0) & kSeqAction)) {
                playMotion(motion == 52 ? 76 : 75, 10.0f);
                const bool isA = motion == 52;
                const u32 joint = isA ? 41 : 37;
                if (getJoint(joint))
                    requestJointEffect(nullptr, isA ? getUnstickEffectIdA() : getUnstickEffectIdB(), joint, 0,
                                       0, ZeVector3(0.0f, 0.0f, 1.0f), nullptr);
                mRno3 = 2;
            }
        }
    } else {
        mMomentFlag |= kMomentStuck;
        if (getMotSeq0(0) & kSeqAction)
            mIsTateStick = false;
    }
    if (isMotionEnded()) {
        mStatus &= ~kStatusBusy;
        mRno3 = 3;
    }
}

void uGh00::slamAttack(u16 motion, f32 blend, u32 type) {
    if (mRno3 == 0) {
        playMotion(motion, blend);
        mStatus |= kStatusBusy;
        mRno3 = 1;
        return;
    }
    if (mRno3 != 1)
        return;
    groundImpact(type);
    Motion& body = getMotion(0);
    if (motion == 52 || motion == 53)
        body.mSpeed = body.mFrame > 40.0f && body.mFrame < 80.0f ? 5.0f : 1.0f;
    if (isMotionEnded()) {
        mStatus &= ~kStatusBusy;
        mRno3 = 2;
    }
}

bool uGh00::groundImpact(u32 type, ZeVector3* outPoint) {
    const u32 w = getMotSeq0(1), fired = getMotSeq2(1);
    const f32 m = isArmored() ? 2.0f : 1.0f;
    sVelderEffect* fx = effects();
    if (w & (kEfcFree4 | kEfcFree5)) {
        const u32 joint = (w & kEfcFree4) ? 41 : 37;
        if (const Joint* record = getJoint(joint)) {
            const s32 body = testGround(record->mWorldMat.translation(), -100.0f * m, 100.0f * m);
            if (fx)
                fx->requestEffectKind4(getDragEffectId(), body, nullptr, nullptr, this, joint, 0, 0, 0);
        }
    }
    if (!(w & (kEfcDown2 | kEfcFree3)))
        return false;
    const bool isDown2 = (w & kEfcDown2) != 0;
    const Joint* claw = getJoint(isDown2 ? 41 : 37);
    if (!claw)
        return false;
    const ZeVector3 at = claw->mWorldMat.translation();
    const ZeVector3 up = normalize(getWorldMatrix(-1)->row(1));
    const ZeVector3 onPlane = at - up * dot(at - getPos(), up);
    const ZeVector3 top = at + ZeVector3(0.0f, 200.0f * m, 0.0f);
    const ZeVector3 bottom = onPlane - ZeVector3(0.0f, 200.0f * m, 0.0f);
    const sAreaManager* areas = sAreaManager::getInstance();
    ZeVector3 crossing;
    if (areas && areas->getWaterCrossing(crossing, top, bottom) && fx)
        fx->requestEffectKind4(type == 0 ? 0x04000183 : 0x04000113, 9, &crossing, nullptr, nullptr, 0, 0, 0,
                               0);
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 point;
    ZePlane plane;
    if (!collision || !collision->checkSegment(ZeLineSegment(top, bottom), &point, &plane, nullptr,
                                               kGroundType, kGroundAttr))
        return false;
    const ZeVector3 normal(plane.nx, plane.ny, plane.nz);
    if (outPoint)
        *outPoint = point;
    s32 body = -1;
    if (sHavok* physics = sHavok::spInstance) {
        ZeVector3 ray;
        body = physics->castRay(&ray, top, bottom);
    }
    const bool isUnder = areas && areas->isUnderWater(point);
    const bool isDeep = areas && areas->isDeepUnderWater(point);
    const auto impact = [&](u32 lavaId, s32 magmaSe, u32 groundId) {
        if (body == kLavaBody) {
            if (fx)
                fx->requestEffectKind4(lavaId, kLavaBody, &point, nullptr, nullptr, 0, 0, 0, 0);
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->playSeByNameAt(kMagmaBank, magmaSe, this, point, nullptr, 0);
        } else if (!isUnder) {
            if (fx)
                fx->requestEffectKind4(groundId, body, &point, &normal, nullptr, 0, 0, 0, 0);
        } else if (isDeep && fx) {
            fx->requestEffectKind4(type == 0 ? 0x04000184 : 0x0400011D, 33, &point, nullptr, nullptr, 0, 0, 0,
                                   0);
        }
    };
    if (type == 0) {
        impact(0x04000185, 20, getClawImpactEffectId());
        const ZeVector3 raised = point + ZeVector3(0.0f, 50.0f, 0.0f);
        spawnBlast(*this, raised, raised + normal, 0, 0);
        return true;
    }
    if (type == 2 && !(fired & (kEfcDown2 | kEfcFree3)))
        return true;
    spawnBlast(*this, point, point + normal, type == 1 ? 1 : 4, 1);
    requestShake(point, 18, 30.0f, 30000, 10000);
    if (type == 1 && mCheckTateStick && (body == 0 || body == 1))
        mIsTateStick = true;
    const bool isSlamDown2 = type == 1 ? isDown2 : (fired & kEfcDown2) != 0;
    if (!mIsTateStick || type == 2)
        impact(0x04000186, 25, isSlamDown2 ? getSlamEffectIdB() : getSlamEffectId());
    else if (fx)
        fx->requestEffectKind4(isDown2 ? getStickEffectIdA() : getStickEffectIdB(), body, &point, &normal,
                               nullptr, 0, 0, 0, 0);
    return true;
}

void uGh00::updateSeqHit() {
    if ((mUCharFlag0 & kFlag0NoAttack) || mRno1 == 3) {
        updatePartDisp(0, 11, false, false, 0);
        return;
    }
    updatePartsDisp(8);
    updatePartsDisp(9);
}

void uGh00::updatePartDisp(u32 part, u32 record, bool isOn, bool isNew, u32 id) {
    if (record > 11)
        return;
    const bool isLeft = part == 8;
    const auto hit = [&](std::initializer_list<u32> nodes) {
        for (u32 node : nodes)
            setHitNodeState(node, record, isOn, isNew, id);
    };
    const auto push = [&](std::initializer_list<u32> nodes) {
        for (u32 node : nodes)
            setObjAdjNodeActive(node, !isOn);
    };
    const auto arm = [&](bool left) {
        if (left) {
            hit({21, 22, 23, 28, 27});
            if (!isPartsBreak(0))
                push({4, 8});
        } else {
            hit({18, 19, 20, 26, 25});
            if (!isPartsBreak(1))
                push({3, 7});
        }
    };
    switch (record) {
    case 0:
    case 2:
    case 4:
    case 5:
    case 8:
    case 10:
        arm(isLeft);
        break;
    case 1:
    case 9:
        arm(isLeft);
        hit({isLeft ? 39u : 38u});
        break;
    case 3:
        if (isLeft) {
            hit({24});
            push({6});
        }
        break;
    case 6:
        if (isLeft)
            hit({21, 22, 23, 18, 19, 20, 36});
        break;
    case 7:
        if (isLeft) {
            hit({37});
            push({6});
        }
        break;
    default:
        hit({21, 22, 23, 28, 27, 39, 18, 19, 20, 26, 25, 38, 24, 37});
        if (!isPartsBreak(0))
            push({4, 8});
        if (!isPartsBreak(1))
            push({3, 7});
        push({6});
        break;
    }
}
