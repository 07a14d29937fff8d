/*
 * Throws small pieces of debris and flies them without a physics body. A spawn call makes the unit
 * from a class record, stores its type and launches it from a matrix; the type's table row
 * supplies offset, speed, bounces, life and spin. From then on update adds gravity, tests for a
 * bounce and counts down to the kill, while move carries the position along the speed. The type
 * must be set before the resources are bound and initRoutine runs, since both choose by it.
 */
#include "uOm8201.h"

#include "GameMath.h"
#include "GameShared.h"
#include "OmShared.h"
#include "ZeProperty.h"
#include "cObjSetSpawner.h"
#include "rModel.h"
#include "sNetwork.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"

#include <cmath>

namespace {

constexpr f32 kResist = 0.981f;
constexpr f32 kOm8201Gravity = -0.95f;
constexpr uOm8201::TypeRow om8201Row(ZeVector3 offset, ZeVector3 speed, u8 bounces, s16 life, f32 spin,
                                     f32 restitution) {
    return {offset, speed, bounces, life, kResist, kOm8201Gravity, spin, restitution};
}
constexpr ZeVector3 kZero(0.0f, 0.0f, 0.0f);
constexpr ZeVector3 kSpeedCasing(-1.0f, 0.5f, -0.5f);
constexpr ZeVector3 kSpeedShell(0.0f, 0.3f, -10.0f);
constexpr ZeVector3 kSpeedCap(0.0f, -0.1f, -0.3f);
constexpr ZeVector3 kSpeedLeft(-10.0f, 0.0f, 0.0f);
constexpr ZeVector3 kSpeedRight(10.0f, 0.0f, 0.0f);
// The index is the debris type, so the row order must not change. Rows 5 and 14 are equal, as are
// 6 and 15; those types differ in their model slot and in the part hidden at set-up.
constexpr uOm8201::TypeRow kOm8201Types[uOm8201::kTypeNum] = {
    om8201Row(kZero, kSpeedCasing, 6, 200, 20.0f, 0.3f),                        // 0
    om8201Row(kZero, kSpeedCasing, 6, 200, 20.0f, 0.3f),                        // 1
    om8201Row(kZero, {-4.0f, 1.0f, -1.0f}, 12, 300, 20.0f, 0.4f),               // 2
    om8201Row(kZero, {4.0f, 1.0f, -1.0f}, 12, 300, 20.0f, 0.4f),                // 3
    om8201Row({0.97f, -14.2f, -28.27f}, kSpeedShell, 6, 200, 20.0f, 0.3f),      // 4
    om8201Row({-28.561f, 5.332f, -45.806f}, kSpeedShell, 6, 200, 20.0f, 0.3f),  // 5
    om8201Row({28.561f, 5.332f, -45.806f}, kSpeedShell, 6, 200, 20.0f, 0.3f),   // 6
    om8201Row({-2.556f, 0.831f, 12.789f}, kSpeedCasing, 6, 200, 20.0f, 0.3f),   // 7
    om8201Row({12.267f, -4.199f, -32.0f}, kSpeedCap, 6, 200, 20.0f, 0.3f),      // 8
    om8201Row({0.0f, -13.396f, -32.0f}, kSpeedCap, 6, 200, 20.0f, 0.3f),        // 9
    om8201Row({-12.255f, -4.199f, -32.0f}, kSpeedCap, 6, 200, 20.0f, 0.3f),     // 10
    om8201Row({-7.767f, 10.379f, -32.0f}, kSpeedCap, 6, 200, 20.0f, 0.3f),      // 11
    om8201Row({7.881f, 10.28f, -32.0f}, kSpeedCap, 6, 200, 20.0f, 0.3f),        // 12
    om8201Row(kZero, kSpeedCasing, 6, 200, 20.0f, 0.3f),                        // 13
    om8201Row({-28.561f, 5.332f, -45.806f}, kSpeedShell, 6, 200, 20.0f, 0.3f),  // 14
    om8201Row({28.561f, 5.332f, -45.806f}, kSpeedShell, 6, 200, 20.0f, 0.3f),   // 15
    om8201Row(kZero, kSpeedCasing, 6, 200, 20.0f, 0.3f),                        // 16
    om8201Row({0.0f, 30.0f, 20.0f}, kSpeedLeft, 6, 200, 20.0f, 0.3f),           // 17
    om8201Row({-20.0f, 60.0f, 50.0f}, kSpeedLeft, 6, 200, 20.0f, 0.3f),         // 18
    om8201Row({20.0f, 60.0f, 50.0f}, kSpeedRight, 6, 200, 20.0f, 0.3f),         // 19
    om8201Row({0.0f, 30.0f, -100.0f}, kSpeedLeft, 6, 200, 20.0f, 0.3f),         // 20
    om8201Row({-20.0f, 60.0f, -100.0f}, kSpeedLeft, 6, 200, 20.0f, 0.3f),       // 21
    om8201Row({20.0f, 60.0f, -100.0f}, kSpeedRight, 6, 200, 20.0f, 0.3f),       // 22
    om8201Row(kZero, {-10.0f, 10.0f, 0.0f}, 6, 200, 20.0f, 0.3f),               // 23
    om8201Row({0.0f, -10.0f, 0.0f}, {0.0f, 0.1f, 0.2f}, 6, 200, 6.0f, 0.3f),    // 24
};

// The order must match the slots returned by modelSlot. The last entry is requested only in online
// play, so an addition for offline use has to go before it and move both constants below.
constexpr const char* kModels[] = {"model\\om\\om8201\\om8201", "model\\om\\om8206\\om8206",
                                   "model\\om\\om8202\\om8202", "model\\sh\\sh17\\sh17",
                                   "model\\om\\om8224\\om8224"};
constexpr u32 kOfflineModelNum = 4;
constexpr u32 kOnlineModelSlot = 4;
constexpr u32 kOm8201GlowEffect = 0x050000FF;
constexpr u32 kOm8201Flag0Debris = 1u << 30;
constexpr f32 kOm8201SmallScale = 0.5f;
constexpr f32 kOm8201Degrees = 0.017453292f;

/// The other slot of a type's model.
u32 modelSlot(u8 type) {
    switch (type) {
    case 4:
    case 5:
    case 6:
    case 16:
        return 1;
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        return 2;
    case 14:
    case 15:
        return 3;
    case 24:
        // The fifth model is loaded only online, so in single play this type uses slot 0 instead.
        return sNetwork::isOnlinePlay() ? kOnlineModelSlot : 0;
    default:
        return 0;
    }
}

bool isSmall(u8 type) { return type == 0 || type == 7 || type == 13 || type == 16 || type == 23; }

/// q turned about its own axis by `angle` radians.
ZeQuaternion turnLocal(const ZeQuaternion& q, const ZeVector3& axis, f32 angle) {
    // A quaternion holds half the angle: a turn of 90 degrees gives sine and cosine of 45, both
    // about 0.707. The axis must have unit length. Multiplying on the right makes the turn local,
    // and normalizing keeps rounding errors from building up over many updates.
    const f32 s = std::sin(angle * 0.5f);
    return normalize(q * ZeQuaternion{axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)});
}

}  // namespace

uOm8201::uOm8201() { mpResMan = &sResMan; }

uOm8201::~uOm8201() { releaseHeldSet(sResMan); }

bool uOm8201::spawn(u8 type, const ZeMatrix& matrix, bool virtualHit, f32 floorHeight) {
    // A type past the table would be read past it at the launch.
    if (type >= kTypeNum)
        return false;
    const cObjSetRecord record = OmShared::classRecord(kClassId);
    uCharacter* unit = nullptr;
    if (!spawnUnitFromSetRecord(record, &unit))
        return false;
    auto* piece = zeCast<uOm8201>(unit);
    // A unit was made even if it is not of this class, so the result is still true, but nothing is
    // launched.
    if (!piece)
        return true;
    // The type goes in before the launch, which reads its table row by it.
    piece->mDebrisType = type;
    piece->launch(matrix);
    piece->mUCharFlag0 |= kOm8201Flag0Debris;
    piece->mIsVirtualHit = virtualHit;
    piece->mFloorHeight = floorHeight;
    return true;
}

bool uOm8201::spawnAtYaw(u8 type, const ZeVector3& position, f32 yaw, bool virtualHit, f32 floorHeight) {
    // Only rows 0 and 2 change, so the piece stays upright. At a yaw of 90 degrees row 2 becomes
    // (1, 0, 0), and a type speed of -10 along z flies toward world -X.
    const f32 s = std::sin(yaw), c = std::cos(yaw);
    ZeMatrix matrix = ZeMatrix::identity();
    matrix.setRow(0, ZeVector3(c, 0.0f, -s), 0.0f);
    matrix.setRow(2, ZeVector3(s, 0.0f, c), 0.0f);
    matrix.setRow(3, position, 1.0f);
    return spawn(type, matrix, virtualHit, floorHeight);
}

bool uOm8201::requestResources() {
    const u32 models = sNetwork::isOnlinePlay() ? kOfflineModelNum + 1 : kOfflineModelNum;
    if (!sResMan.create(models))
        return false;
    for (u32 i = 0; i < models; ++i) {
        if (!sResMan.setOther(i, &rModel::sClassRecord, kModels[i]))
            return false;
    }
    // The effect id is stored byte by byte, lowest first: FF, 00, 00, 05.
    const u8 list[4] = {u8(kOm8201GlowEffect), u8(kOm8201GlowEffect >> 8), u8(kOm8201GlowEffect >> 16),
                        u8(kOm8201GlowEffect >> 24)};
    return sResMan.setEffectList(list, sizeof(list));
}

void uOm8201::releaseResources() { sResMan.release(); }

void uOm8201::registerProperties(ZePropertyList& list) {
    uOm::registerProperties(list);
    using P = ZeProperty;
    beginMemberPages(list, "Om8201", "Om8201 Param");
    list.add(P("mType", P::TypeU8, 0, this, &mDebrisType));
    list.add(P("mBoundNum", P::TypeU8, 0, this, &mBoundNum));
    list.add(P("mIsVirtualHit", P::TypeBool, 0, this, &mIsVirtualHit));
    list.add(P("mLife", P::TypeF32, 0, this, &mDebrisLife));
    list.add(P("mResist", P::TypeF32, 0, this, &mResist));
    list.add(P("mGravity", P::TypeF32, 0, this, &mGravity));
    list.add(P("mFloorHeight", P::TypeF32, 0, this, &mFloorHeight));
    list.add(P("mRot", P::TypeVector3, 0, this, &mRot));
    endMemberPages(list, &sResMan);
}

bool uOm8201::bindResources() {
    // The type is tested first, so a bad one fails without requesting the set.
    if (mDebrisType >= kTypeNum || !requestHeldSet(sResMan, requestResources))
        return false;
    // The online slot is empty in single play: the binding fails.
    return sResMan.applyOtherModel(this, modelSlot(mDebrisType));
}

// Debris keeps its push-apart and ground adjusters asleep; the small types are scaled down, types 8 to 12
// glow, and types 14 and 15 hide their model part.
void uOm8201::initRoutine() {
    uOm::initRoutine();
    mUCharFlag1 &= ~Flag1Alive;
    mRno0 = RoutineUpdate;
    if (isSmall(mDebrisType))
        setScale(ZeVector3(kOm8201SmallScale, kOm8201SmallScale, kOm8201SmallScale));
    mObjAdj.mSleep = true;
    mScrAdj.mSleep = true;
    if (mDebrisType >= 8 && mDebrisType <= 12) {
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffectKind5(kOm8201GlowEffect, nullptr, nullptr, this, OmShared::kNoJoint, 0, 0,
                                        kEffectLine, 0);
    }
    if (mDebrisType == 14 || mDebrisType == 15)
        uModel::setPartsDisp(0, false);
}

u32 uOm8201::nextDraw() {
    sVelderMain* main = sVelderMain::getInstance();
    // With no main object each draw is 10. The launch factors are then 1 - 10/255, about 0.96, and
    // a spin base of 20 gives 4 degrees on both axes with no change of sign.
    return main ? main->rand() : 10;
}

void uOm8201::moveDebris(uCharacter& piece) {
    if (!OmShared::beginMove(piece))
        return;
    piece.stepState();
    // In demo mode the position is left alone, but the state step, draw flags and transform still
    // run. The transform comes last so that it takes in this frame's position.
    if (!piece.mDemoMode)
        piece.setPos(piece.getPos() + (piece.mSpd + piece.mAdjVec) * frameStep());
    piece.updateObjAdjMove();
    piece.updateDrawFlags();
    piece.updateTransform();
}

void uOm8201::spinLocal(uCharacter& piece, f32 xDegrees, f32 zDegrees) {
    // The second turn is about the Z axis as the first one left it, so swapping the two would give
    // another orientation.
    ZeQuaternion q = turnLocal(piece.getQuat(), ZeVector3(1.0f, 0.0f, 0.0f), xDegrees * kOm8201Degrees);
    piece.setQuat(turnLocal(q, ZeVector3(0.0f, 0.0f, 1.0f), zDegrees * kOm8201Degrees));
}

void uOm8201::move() { moveDebris(*this); }

void uOm8201::update() {
    mSpd.y += mGravity;
    // The speed already includes this update's gravity when the bounce is tested. The check for
    // bounces left stops the unsigned counter from wrapping from 0 to 255, which matters for type
    // 13, as it flies on after its last bounce. The other types die in the very update that uses
    // up the last one: with 6 bounces, on the sixth contact.
    if ((mIsVirtualHit ? bounceFloor() : bounceStage()) && mBoundNum > 0)
        --mBoundNum;
    mDebrisLife -= frameStep();
    if (mDebrisLife <= 0.0f || (mBoundNum == 0 && mDebrisType != kTypeLifeOnly)) {
        kill();
        return;
    }
    spinLocal(*this, mRot.x, mRot.z);
}

// Places the debris at its type's offset from `matrix` and throws it with its type's speed along the
// matrix's axes, each axis a random 75 to 100 %; the bounces, life, drag, gravity and spin follow the type.
void uOm8201::launch(const ZeMatrix& matrix) {
    // An unknown type falls back to row 0, so the table is never read past its end.
    const TypeRow& type = kOm8201Types[mDebrisType < kTypeNum ? mDebrisType : 0];
    const ZeVector3 x = matrix.row(0), y = matrix.row(1), z = matrix.row(2);
    setPos(x * type.mOffset.x + y * type.mOffset.y + z * type.mOffset.z + matrix.translation());
    mOldPos = getPos();
    f32 k[3];
    // The low six bits give 0 to 63, so a draw of 63 leaves 1 - 63/255, about 0.753. Each axis has
    // its own draw, which varies the direction as well as the speed.
    for (f32& factor : k)
        factor = 1.0f - f32(nextDraw() & 63) / 255.0f;
    mSpd = x * (type.mSpeed.x * k[0]) + y * (type.mSpeed.y * k[1]) + z * (type.mSpeed.z * k[2]);
    mBoundNum = type.mBoundNum;
    mDebrisLife = f32(type.mLife);
    mResist = type.mResist;
    mGravity = type.mGravity;
    drawSpin(type.mSpinBase);
}

void uOm8201::drawSpin(f32 spinBase) {
    mRot.y = 0.0f;
    // Three bits give 0 to 7, so a base of 20 turns the piece by 0 to 14 degrees per update, and a
    // base of 6 by at most 4.2. Two more draws choose the signs. A piece may get no spin at all.
    mRot.x = f32(nextDraw() & 7) * 0.1f * spinBase;
    mRot.z = f32(nextDraw() & 7) * 0.1f * spinBase;
    if (nextDraw() & 1)
        mRot.x = -mRot.x;
    if (nextDraw() & 1)
        mRot.z = -mRot.z;
}

bool uOm8201::bounceStage() {
    const TypeRow& type = kOm8201Types[mDebrisType < kTypeNum ? mDebrisType : 0];
    ZeVector3 position = getPos();
    // The test works on a copy of the position, which is stored only after a hit. Each bounce also
    // draws a new spin.
    if (!bounceOnCollision(position, mSpd, type.mRestitution))
        return false;
    setPos(position);
    drawSpin(type.mSpinBase);
    return true;
}

bool uOm8201::bounceFloor() {
    const TypeRow& type = kOm8201Types[mDebrisType < kTypeNum ? mDebrisType : 0];
    // Looks one step ahead, so the piece turns back before it passes the floor. With the floor at
    // 0, a height of 5 and a fall of -10, the next height would be -5; at a restitution of 0.3 the
    // speed becomes +3 and the piece moves to 8.
    if (!(mFloorHeight > getPos().y + mSpd.y))
        return false;
    // Sideways speed is reversed too, so the piece hops back the way it came: 4 along x becomes
    // -1.2.
    mSpd = mSpd * -type.mRestitution;
    setPos(getPos() + mSpd);
    drawSpin(type.mSpinBase);
    return true;
}
