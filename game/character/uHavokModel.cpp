/*
 * Couples a model to the physics engine in both directions. The unit's own body exchanges position
 * and rotation with it, while rag dolls and vehicles pose its joints from several bodies or
 * wheels. World rotations become joint rotations by multiplying with a parent's inverse, and
 * setJointRotation then keeps each joint's own offset. Driving turns pad input into steering and
 * throttle kept by the caller between frames, and may pass the steering on to the axes of a
 * balance constraint. Most paths do nothing without the physics manager or the objects they need.
 */
#include "uHavokModel.h"

#include "ZeProperty.h"
#include "rHavokConstraintLayout.h"
#include "rHavokVehicleData.h"
#include "sHavok.h"
#include "sPad.h"
#include "sVelderMain.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(uHavokModel, uModel, Unit)

namespace {

constexpr u32 kShiftUpButton = 1u << 4;
constexpr u32 kShiftDownButton = 1u << 6;
constexpr u32 kBrakeButton = 1u << 13;
constexpr u32 kAccelButton = 1u << 14;
constexpr u32 kSteerMinusButton = 1u << 7;
constexpr u32 kSteerPlusButton = 1u << 5;
constexpr s8 kGearMax = 2;
constexpr f32 kSteerRate = 3.0f;  // per second of 29.97 frames
constexpr f32 kSteerCentring = 10.0f;
constexpr f32 kBalanceSteer = -0.4f;  // radians of the steered turn at full steer
constexpr f32 kParallelCos = 0.9f;
// Negative parent codes share the list with joint numbers: -1 measures the turn against the unit
// itself, and -2 and -3 both reuse the last computed turn. Code that indexes by parent must sort
// these out first.
constexpr s8 kParentUnit = -1;
constexpr s8 kParentSameAsLast = -2;
constexpr s8 kParentSameAsLastAlt = -3;
constexpr s8 kListEnd = -1;
constexpr u32 kReferenceNum = 8;

// Without a pad manager both button tests answer false, so driving sees no input rather than
// failing. Only pad 0 is read.
bool isPadTriggered(u32 button) {
    sPad* pad = sPad::spInstance;
    return pad && (pad->getPad(0).mButtons.Trg & button) != 0;
}

bool isPadHeld(u32 button) {
    sPad* pad = sPad::spInstance;
    return pad && (pad->getPad(0).mButtons.On & button) != 0;
}

f32 clampToUnit(f32 value) { return std::min(1.0f, std::max(-1.0f, value)); }

ZeMatrix matrixOf(const ZeQuaternion& rotation) { return quatToMatrix(rotation); }

// The half angle is what a quaternion needs. The axis must have unit length, or the quaternion
// does not and the matrix is no pure rotation.
ZeMatrix axisRotationMatrix(const ZeVector3& axis, f32 angle) {
    const f32 s = std::sin(angle * 0.5f);
    return quatToMatrix(ZeQuaternion(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)));
}

}  // namespace

uHavokModel::uHavokModel() { setAngle(ZeVector3()); }

cPhysicsModel* cPhysicsModel::of(cUnit* unit) { return zeCast<uHavokModel>(unit); }

// Goes down to uHavokModel and back up to its other base, uModel. The static cast checks nothing,
// so it holds only while every cPhysicsModel is part of a uHavokModel.
uModel* cPhysicsModel::asModelUnit() { return static_cast<uHavokModel*>(this); }

// The result is a snapshot of the current joints and has to be taken again when they change. A
// model without joints gives 0.
void cPhysicsModel::updateJointNoMax() {
    const uModel* model = asModelUnit();
    u16 largest = 0;
    for (u32 i = 0; i < model->getJointNum(); ++i)
        largest = std::max<u16>(largest, model->getJoints()[i].mNo);
    mJointNoMax = largest;
}

// The body goes first, while the resource is still held. The manager may already be gone at
// shutdown, hence the test.
uHavokModel::~uHavokModel() {
    if (sHavok* havok = sHavok::spInstance)
        havok->removeBody(&mpHavokBody);
    if (mpHavokResource)
        mpHavokResource->release();
}

// Each type tag must match its member's width, since the list gets a bare address: mJointNoMax is
// 16 bits, the others 32.
void uHavokModel::registerProperties(ZePropertyList& list) {
    uModel::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "HavokModel");
    list.add(P("JointOn0", P::TypeU32, 0, this, &mJointOn0));
    list.add(P("JointOn1", P::TypeU32, 0, this, &mJointOn1));
    list.add(P("mCharMaterial", P::TypeU32, 0, this, &mCharMaterial));
    list.add(P("mJointNoMax", P::TypeU16, 0, this, &mJointNoMax));
    list.addPageEnd(this);
}

bool uHavokModel::isShiftUpInput() const { return isPadTriggered(kShiftUpButton); }

bool uHavokModel::isShiftDownInput() const { return isPadTriggered(kShiftDownButton); }

bool uHavokModel::isBrakeInput() const { return isPadHeld(kBrakeButton); }

bool uHavokModel::isAccelInput() const { return isPadHeld(kAccelButton); }

bool uHavokModel::isSteerMinusInput() const { return isPadHeld(kSteerMinusButton); }

bool uHavokModel::isSteerPlusInput() const { return isPadHeld(kSteerPlusButton); }

// Without the physics manager mPos and mQuat keep their old values.
void uHavokModel::readBodyTransform() {
    if (sHavok* havok = sHavok::spInstance)
        havok->getBodyTransform(mPos, mQuat, mpHavokBody);
}

void uHavokModel::writeBodyTransform() {
    if (sHavok* havok = sHavok::spInstance)
        havok->setBodyPosition(mPos, mQuat, mpHavokBody);
}

// Row 3 of the given matrix is replaced by the joint's own translation, so callers may pass
// products that carry a translation and only the turn takes effect.
void uHavokModel::setJointRotation(Joint& joint, const ZeMatrix& matrix) {
    ZeMatrix local = matrix;
    local.setRow(3, joint.mTrans, 1.0f);
    joint.setMatrix(local);
}

// Poses the model from its physics bodies (rag dolls, physics objects): the unit takes the first body's
// place, and each joint turns with its body against its parent's.
void uHavokModel::applyBodiesToJoints(const rHavokConstraintLayout* layout, cPhysicsBody* const* bodies) {
    sHavok* havok = sHavok::spInstance;
    if (!havok || !layout || !bodies || !bodies[0])
        return;
    havok->getBodyTransform(mPos, mQuat, bodies[0]);
    // The unit already stands at the first body's position, so an offset left in the root joint
    // would be added on top of it.
    if (Joint* root = getJoint(0))
        root->mTrans = ZeVector3();
    mWorldMatrix = matrixOf(mQuat);
    mWorldMatrix.setRow(3, mPos, 1.0f);
    const ZeMatrix unitInverse = inverse(mWorldMatrix);

    // The inverse turn of each joint's body, for the later entries that name it as their parent.
    ZeMatrix table[kJointTableNum];
    // Identity stands in for a parent that no earlier entry has posed, so the layout has to list
    // parents before their children.
    for (ZeMatrix& entry : table)
        entry = ZeMatrix::identity();
    ZeMatrix last;
    bool hasLast = false;
    for (u32 i = 0; i < layout->getInfoNum(); ++i) {
        const rHavokConstraintLayout::LayoutInfo* entry = layout->getInfo(i);
        // One body can drive up to eight joints; a shorter list ends at -1. With references 3, 4,
        // -1 and parents -1, -2, joint 3 takes the body's turn against the unit and joint 4
        // repeats that same local turn.
        for (u32 k = 0; k < kReferenceNum && entry->mReferenceList[k] != kListEnd; ++k) {
            const s8 reference = entry->mReferenceList[k];
            const s8 parent = entry->mParentList[k];
            Joint* joint =
                reference >= 0 && u32(reference) < kJointTableNum ? getJoint(u32(reference)) : nullptr;
            // These range tests guard the table accesses below, and a parent joint has to exist in
            // the model as well. Codes under -3 are skipped.
            if (!joint || parent < kParentSameAsLastAlt ||
                (parent >= 0 && (u32(parent) >= kJointTableNum || !getJoint(u32(parent)))))
                continue;
            // The stored turn carries over from one layout entry to the next, and this comes
            // before the body test, so it works even where the entry has no body.
            if (parent == kParentSameAsLast || parent == kParentSameAsLastAlt) {
                if (hasLast)
                    setJointRotation(*joint, last);
                continue;
            }
            if (!bodies[i])
                continue;
            ZeQuaternion rotation = ZeQuaternion::identity();
            havok->getBodyRotation(rotation, bodies[i]);
            const ZeMatrix body = matrixOf(rotation);
            table[reference] = inverse(body);
            // With row vectors, local turn times parent turn gives world turn, so the local one is
            // body times inverse parent. A body at 50 degrees under a parent at 30 about the same
            // axis gives 20.
            last = body * (parent == kParentUnit ? unitInverse : table[parent]);
            hasLast = true;
            setJointRotation(*joint, last);
        }
    }
}

void uHavokModel::applyVehicleWheels(const rHavokVehicleData* data, cPhysicsVehicle* vehicle) {
    if (!data || !vehicle)
        return;
    // The loop is bounded by the data's wheel count, the size of its tire table and the wheels the
    // vehicle really has.
    const u32 wheels = std::min<u32>(data->mNumWheels, rHavokVehicleData::kTireNum);
    for (u32 i = 0; i < wheels && i < vehicle->getData().mWheels.size(); ++i) {
        const rHavokVehicleData::TireData* tire = data->mpTireWk[i];
        Joint* parent = tire ? getJoint(tire->parent_no) : nullptr;
        Joint* joint = tire ? getJoint(tire->joint_no) : nullptr;
        if (!parent || !joint)
            continue;
        ZeVector3 position;
        ZeQuaternion rotation = ZeQuaternion::identity();
        vehicle->getWheelTransform(i, position, rotation);
        ZeMatrix wheel = matrixOf(rotation);
        // Wheel positions come in physics units and are scaled to game units.
        wheel.setRow(3, position * sHavok::kToGame, 1.0f);
        setJointRotation(*joint, wheel * inverse(parent->mWorldMat));
    }
}

// Each driving frame: the shift inputs change gear, gear 0 holds the handbrake, the throttle builds up
// by 0.2 a frame and falls back without input, and the steering returns to centre unless held.
void uHavokModel::driveVehicle(cPhysicsVehicle* vehicle, const rHavokVehicleData* data, f32& steer,
                               f32& throttle, s8& gear, cPhysicsConstraint* balance,
                               cPhysicsGenericData* axisSet, u32 axisIndex, u32 steerIndex) {
    if (!vehicle || !data)
        return;
    // Up wins when both shifts are pressed. Below, gears 1 and 2 act alike; only gear 0 differs.
    if (isShiftUpInput())
        gear = s8(std::min<s32>(gear + 1, kGearMax));
    else if (isShiftDownInput())
        gear = s8(std::max<s32>(gear - 1, 0));

    cPhysicsDriverInput& input = vehicle->getInput();
    // In gear 0 the throttle is neither changed nor cleared: its old value is still passed on
    // below, and driving resumes from it.
    if (gear <= 0) {
        input.mHandbrakeButtonPressed = true;
    } else {
        input.mHandbrakeButtonPressed = false;
        // Accelerating wins over braking, and braking can take the throttle down to -1. Without
        // input it loses a fifth each call: 1.0, 0.8, 0.64. These steps do not scale with the
        // frame step, unlike the steering.
        if (isAccelInput())
            throttle += 0.2f;
        else if (isBrakeInput())
            throttle -= 0.1f;
        else
            throttle -= 0.2f * throttle;
        throttle = clampToUnit(throttle);
    }

    const f32 t = sVelderMain::getStepDelta() / sHavok::kFps;
    const f32 centring = -kSteerCentring * t * steer;
    f32 change = centring;
    // Centring is added only while the wheel is still turned the other way, which speeds up a
    // reversal. With t = 0.03 and steer -0.5, holding plus adds 0.15 + 0.09 and gives -0.26; from
    // 0.5 it adds just 0.09.
    if (isSteerMinusInput())
        change = (steer > 0.0f ? centring : 0.0f) - kSteerRate * t;
    else if (isSteerPlusInput())
        change = (steer < 0.0f ? centring : 0.0f) + kSteerRate * t;
    steer = clampToUnit(steer + change);

    input.mPositionX = steer;
    input.mPositionY = throttle;
    if (data->mBalanceSystem)
        writeBalanceAxes(balance, axisSet, axisIndex, steerIndex, steer);
}

void uHavokModel::writeBalanceAxes(cPhysicsConstraint* balance, cPhysicsGenericData* axisSet, u32 axisIndex,
                                   u32 steerIndex, f32 steer) {
    cPhysicsBody* body = balance ? balance->getBodyB() : nullptr;
    if (!body || !axisSet)
        return;
    const ZeVector3 up =
        normalize(transformVector(ZeVector3(0.0f, 1.0f, 0.0f), matrixOf(body->getRotation())));
    // The cross products need a reference axis away from the up axis: a body tipped onto its side is woken
    // so that the lock rights it, and the other horizontal axis serves.
    ZeVector3 reference(1.0f, 0.0f, 0.0f);
    // A cosine of 0.9 is about 26 degrees. Closer than that the cross product gets short and its
    // direction unreliable.
    if (std::fabs(dot(up, reference)) > kParallelCos) {
        if (body->getWorld())
            body->activate();
        reference = ZeVector3(0.0f, 0.0f, 1.0f);
    }
    // For an upright body, up is y and the reference x, so forward comes out as z and side as x.
    const ZeVector3 forward = normalize(cross(reference, up));
    const ZeVector3 side = normalize(cross(up, forward));

    // Row 0 is the locked axis of the plane lock: the side axis, which is the plane's normal when upright.
    ZeMatrix frame = axisSet->getParameter(axisIndex);
    frame.setRow(0, side, 0.0f);
    frame.setRow(1, up, 0.0f);
    frame.setRow(2, forward, 0.0f);
    axisSet->setParameter(axisIndex, frame);

    // The steered frame: the upright frame turned about z; its rows 1 and 2 are the steering pair.
    const ZeMatrix turn = axisRotationMatrix(ZeVector3(0.0f, 0.0f, 1.0f), steer * kBalanceSteer);
    ZeMatrix steered = axisSet->getParameter(steerIndex);
    steered.setRow(0, normalize(transformVector(side, turn)), 0.0f);
    steered.setRow(1, normalize(transformVector(up, turn)), 0.0f);
    steered.setRow(2, normalize(transformVector(forward, turn)), 0.0f);
    axisSet->setParameter(steerIndex, steered);
}

// The record must point to a sHavok::ContactRecord, as the cast cannot check it. Linear and
// angular speed of body A are summed, so a fast spin alone can pass the threshold. A null record
// or a sum at or below it gives -1, and unlisted contact kinds share the default effect.
s32 uHavokModel::getImpactEffectId(const void* record) {
    const auto* contact = static_cast<const sHavok::ContactRecord*>(record);
    if (!contact || length(contact->mLinearVelocityA) + length(contact->mAngularVelocityA) <= kImpactSpeedMin)
        return -1;
    switch (contact->mContactKind) {
    case 1:
        return 0x40000B8;
    case 2:
        return 0x40000B7;
    default:
        return 0x40000B9;
    }
}
