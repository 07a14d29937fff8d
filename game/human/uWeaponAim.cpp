// Where a weapon's shot starts and ends, what the player feels when it fires, and the mounted guns' pitch.
#include "GameMath.h"
#include "GameShared.h"
#include "ZeGeometry.h"
#include "ZeMatrix.h"
#include "cPilotedMech.h"
#include "cPlayer.h"
#include "sCollision.h"
#include "sVelderMain.h"
#include "uCtrlCamera.h"
#include "uFighter.h"
#include "uWeapon.h"
#include "uWp62.h"

#include <algorithm>

namespace {

constexpr u32 kEyeJoint = 10;
constexpr u32 kLanceBeamMotion = 3;
constexpr u32 kEyeStatus = 1u << 9;
constexpr u32 kEyeSegmentMask = 0x63000;
constexpr f32 kSideOffset = 200.0f;
constexpr f32 kMountLow = -250.0f;
constexpr f32 kMountHigh = 500.0f;
constexpr f32 kMountNear = 500.0f;
constexpr f32 kMountAhead = 100.0f;
constexpr f32 kMountTurn = 0.024543693f;  // 2 pi / 256 a frame step
constexpr f32 kShakeStrength = 10.0f;
constexpr u16 kWeaponShakeTime = 60;
constexpr f32 kRecoilKind = 4.0f;

uCtrlCamera* weaponLocalCamera() {
    uCtrlCamera* camera = cPlayer::getLocalCtrlCam();
    return camera && camera->isEnable() ? camera : nullptr;
}

bool isPlayerMech(u8 id) {
    return id == 0x01 || id == 0x30 || id == 0x34 || id == 0x51 || id == 0x80 || id == 0x84;
}

}  // namespace

void uWeapon::getAimPos(ZeVector3& out) {
    out = ZeVector3();
    uCharacter* holder = getHolderChar();
    if (!holder || !holder->isEnable()) {
        mAimPos = out;
        return;
    }
    if (holder->isPuppet()) {
        if (mId == 0x0F) {
            getMuzzlePos(out);
        } else {
            for (u32 slot = 0; slot < kWeaponSlotNum; ++slot) {
                if (holder->mpWp[slot] == this) {
                    out = holder->mShootFirePos[slot];
                    break;
                }
            }
        }
        mAimPos = out;
        return;
    }
    getMuzzlePos(out);
    const uCtrlCamera* camera = weaponLocalCamera();
    if (holder->mControlStatus == ControlPlayer && holder->mGroup == GroupHuman && mpParam && camera) {
        const bool viewFlags = camera->mIsTarskView || camera->mIsWideView;
        if ((mpParam->FirePoint != 0 && !viewFlags) || mId == 0x08 || mId == 0x0F) {
            if (mpParam->FirePoint == 2)
                aimFromEye(out);
            else
                aimFromSight(out, *camera);
        }
    }
    mAimPos = out;
}

void uWeapon::aimFromSight(ZeVector3& out, const uCtrlCamera& camera) {
    ZeVector3 position, target;
    camera.getCameraPosTarget(position, target);
    closestPointOnSegment(out, position, camera.mCenterPos, camera.mSightPos);
}

// The local player's eye; weapon 8 instead takes eye height above the feet, or halfway up to whatever lies
// between feet and eye, unless the eye status is set (its kind 7 leaves `out` as it is).
void uWeapon::aimFromEye(ZeVector3& out) const {
    const uCharacter* player = getLocalChar();
    const Joint* joint = player && player->getJointNum() ? player->getJoint(kEyeJoint) : nullptr;
    if (!joint)
        return;
    const ZeVector3 eye = joint->mWorldMat.translation();
    if (mId != 0x08) {
        out = eye;
        return;
    }
    if (mKind == 7)
        return;
    if (player->mStatus & kEyeStatus) {
        out = eye;
        return;
    }
    out = ZeVector3(player->getPos().x, eye.y, player->getPos().z);
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 hit;
    if (collision && collision->checkSegment(ZeLineSegment(player->getPos(), eye), &hit, nullptr, nullptr, 0,
                                             kEyeSegmentMask))
        out = (player->getPos() + hit) * 0.5f;
}

void uWeapon::spreadShot(ZeVector3& out, const ZeVector3& from, const ZeVector3& to, u32 side) {
    uCharacter* holder = getHolderChar();
    const auto random = [holder] { return holder ? holder->getRandom() : 0u; };
    ZeMatrix frame;
    makeLookAtMatrix(frame, from, to, false);
    const u32 dir = mpParam ? mpParam->AccuracyDir : 0;
    if (dir >= 1 && dir <= 4) {
        // A record whose angle is below 2 has no spread step rather than a division by zero.
        const u32 range = mpParam->AccuracyAngle / 2u;
        const u32 r = range ? random() % range : 0;
        const f32 angle = f32(r) * kPi * kDegree;
        const f32 turn = (dir == 1 || dir == 3) ? angle : -angle;
        ZeMatrix rotation;
        rotation.setRotationXYZ(dir <= 2 ? ZeVector3(0.0f, turn, 0.0f) : ZeVector3(turn, 0.0f, 0.0f));
        frame = rotation * frame;
    }
    const f32 offset = side == 1 ? -kSideOffset : side == 2 ? kSideOffset : 0.0f;
    out = from + frame.row(0) * offset + frame.row(2) * getRange();
    const u32 area = mpParam ? mpParam->AccuracyArea : 0;
    if (area && zeCast<uFighter>(holder) && holder->mControlStatus != ControlPlayer) {
        const auto scatter = [&] { return f32(s32(random() % (2u * area)) - s32(area)); };
        out.x += scatter();
        out.y += scatter();
        out.z += scatter();
    }
}

// The local player's shot feedback: the record's pad shake (with a camera quake for weapon kinds 3 and 5)
// and, for a human, a random recoil kick of the camera.
void uWeapon::playShotFeedback() {
    uCharacter* holder = getHolderChar();
    if (!holder || holder->mControlStatus != ControlPlayer || !cPlayer::isLocalChar(holder) || !mpParam)
        return;
    if (mpParam->VibTime != 0 && isShotVibrating()) {
        holder->requestPadVibIfChar(holder, mpParam->VibLevel, mpParam->VibStart, mpParam->VibEnd,
                                    mpParam->VibTime, 0);
        const u8 kind = u8(mpParam->Wep_Id);
        if (kind == 3 || kind == 5)
            holder->requestCamQuake(ZeVector3(0.0f, 1.0f, 0.0f), kWeaponShakeTime, kShakeStrength, 0);
    }
    if (holder->mGroup != GroupHuman)
        return;
    sVelderMain* main = sVelderMain::getInstance();
    uCtrlCamera* camera = weaponLocalCamera();
    if (!main || !camera)
        return;
    const f32 x = main->randomUnit() - 0.5f;
    const f32 y = main->randomUnit() * (mpParam->VibLevel ? 3.0f : 1.0f);
    camera->setRecoilKick(kRecoilKind, ZeVector3(x, y, 0.0f));
}

bool uWeapon::isShotVibrating() const {
    if (mId != 0x62)
        return true;
    const auto* lance = zeCast<uWp62>(this);
    return lance && lance->mIsBeam != 0 && getMotion(0).getMotionNo() == kLanceBeamMotion;
}

// A mech's mounted weapon pitches toward its holder's target within its height limits; a player's own
// mech is left out, and the spare slot's only reports that it is not turning.
void uWeapon::turnMountedWeapon(uCharacter* holder) {
    if (!holder || holder->mGroup != GroupMech || mId == 0x4F || mId == 0x5F)
        return;
    if (holder->mControlStatus == ControlPlayer && isPlayerMech(holder->mId))
        return;
    const ZeVector3 from = getWorldPos();
    const ZeVector3 target = holder->mControlStatus != ControlNone
                                 ? holder->mTargetPos
                                 : from + ZeVector3(0.0f, 0.0f, kMountAhead);
    const f32 height = std::clamp(target.y - from.y, kMountLow, kMountHigh);
    const f32 dx = target.x - from.x;
    const f32 dz = target.z - from.z;
    const f32 flat = std::max(std::sqrt(dx * dx + dz * dz), kMountNear);
    if (holder->mpWp[kSpareSlot] == this) {
        notifyAimTurning(false);
        return;
    }
    ZeQuaternion quat = getQuat();
    const bool reached =
        turnQuatPitchToward(quat, ZeVector3(), ZeVector3(0.0f, height, flat), kMountTurn * frameStep(), 0.0f);
    setQuat(quat);
    notifyAimTurning(!reached);
}

// Tells a piloted mech of model 0xE0 when its large mounted weapon starts or stops turning to aim.
void uWeapon::notifyAimTurning(bool turning) {
    if (!isParamFlag2() || mOwnerKind != OwnerMech)
        return;
    uCharacter* holder = getHolderChar();
    cPilotedMech* mech = holder && holder->mId == 0xE0 ? holder->getPilotedMech() : nullptr;
    if (!mech)
        return;
    if (turning != mIsAimTurning)
        mech->setMountAimTurning(turning);
    mIsAimTurning = turning;
}
