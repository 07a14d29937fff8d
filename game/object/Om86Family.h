#pragma once
// The breakable props' class records: a member "uOmNNNN" with id 0x06NNNN00 from one line; and the frame's
// small rules the members share.
#include "ZeClassInfo.h"
#include "ZeMatrix.h"
#include "cHitParam.h"
#include "sVelderMain.h"
#include "uModel.h"
#include "uShellEffectA3.h"

/// In a member's source file: its record under the registry parent `Parent` (which may differ from the
/// class it is built on), concrete, from the "Unit" heap.
#define OM86_MEMBER_DEFINE(Digits, Parent)                                                                   \
    constinit ZeClassRecord<uOm##Digits> uOm##Digits::sClassRecord{"uOm" #Digits, &Parent::sClassRecord,     \
                                                                   ZeHeapSlot::Unit, 0x06##Digits##00, 0};   \
    static const ZeClassRegistration ZE_CONCAT(sOmMemberRegistration, __COUNTER__){uOm##Digits::sClassRecord};

namespace om86 {

/// Frames of a break's fade: below this many remaining frames the object fades.
constexpr f32 kFadeFrames = 20.0f;
constexpr f32 kFadeFactor = 0.9f;

/// The frame step every timer of the family counts down by.
inline f32 gameSpeed() { return sVelderMain::getStepDelta(); }
/// The mission-event bit of event number `n`.
constexpr u32 missionEventBit(u32 n) { return 0x80000000u >> (n & 31); }
/// The push of a break by the attack's destruction-level word: `strong` for a strong attack, else
/// `middle` for a medium one, else `weak`.
constexpr f32 pushStrength(u32 level, f32 strong, f32 middle, f32 weak) {
    return (level & cHitAttr::DestructionStrong)   ? strong
           : (level & cHitAttr::DestructionMedium) ? middle
                                                   : weak;
}
/// The strength of a break by the attack's destruction-level word, as `pushStrength` picks it: 2, 1 or 0.
constexpr u8 breakStrength(u32 level) {
    return (level & cHitAttr::DestructionStrong) ? 2 : (level & cHitAttr::DestructionMedium) ? 1 : 0;
}
/// The row of a break's blast: its attack, frames, radius and speed.
constexpr cShellA3Param blastRow(const cHitParamRecord& attack, f32 frames, f32 radius, f32 speed = 0.0f) {
    cShellA3Param row{};
    row.mParam = attack;
    row.mMoveTimer = frames;
    row.mHitRadius = radius;
    row.mSpeed = speed;
    return row;
}
/// A piece's joint world matrix from its body's position (game units) and rotation.
inline ZeMatrix pieceWorld(const ZeVector3& position, const ZeQuaternion& rotation) {
    ZeMatrix world = quatToMatrix(rotation);
    world.setRow(3, position, 1.0f);
    return world;
}
/// The joint's local rotation and translation from its world matrix, in the frame whose inverse world
/// matrix is `toFrame`.
inline void setPieceLocal(uModel::Joint& joint, const ZeMatrix& toFrame) {
    joint.setMatrix(joint.mWorldMat * toFrame);
}
/// As `setPieceLocal`, in the frame of the joint's parent joint, or in the object's (`toObject`, the inverse
/// of its world matrix) for a joint hanging under the model itself.
inline void setPieceLocalUnderParent(const uModel& model, uModel::Joint& joint, const ZeMatrix& toObject) {
    if (joint.mParent < model.getJointNum())
        setPieceLocal(joint, inverse(model.getJoints()[joint.mParent].mWorldMat));
    else
        setPieceLocal(joint, toObject);
}

}  // namespace om86
