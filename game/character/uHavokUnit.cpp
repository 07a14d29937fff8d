/*
 * Gives the physics tools a common frame step and property pages, and implements three tools that
 * show joint bodies, a shape body or a convex body on a model. The move method runs the routine
 * chosen by mRno0 and then always carries the model through motion, joints and world matrices,
 * with hooks around the joint step. The link-collision and vertex tools create their body in
 * bindResources and hold it through holdBody, which places it from the page's values and copies
 * its pose back to the unit. The constraint tool instead keeps an array of bodies and resets
 * itself once through mToolState.
 */
#include "uHavokUnit.h"
#include "GameShared.h"

#include "ZeProperty.h"
#include "rHavokConstraintLayout.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHavokVertexLayout.h"
#include "sHavok.h"

ZE_CLASS_DEFINE(uHavokUnit, uCharacter, Unit)
ZE_CLASS_DEFINE(uHavokToolConstraint, uHavokUnit, Unit)
ZE_CLASS_DEFINE(uHavokToolLinkCollision, uHavokUnit, Unit)
ZE_CLASS_DEFINE(uHavokToolVertex, uHavokUnit, Unit)

namespace {

constexpr const char* kToolModelName = "model\\hm\\hm00\\hm00";
constexpr const char* kMotionName = "motion\\hm\\hm00\\hm00_motion";
constexpr const char* kConstraintName = "tool\\Havok\\Constraint\\dummy";
constexpr const char* kLinkCollisionName = "tool\\Havok\\LinkCollision\\dummy";
constexpr const char* kVertexName = "tool\\Havok\\Vertex\\dummy";
constexpr u32 kMotionKeyframed = 1;
constexpr u32 kToolMotionDynamic = 0;
constexpr u32 kDriveHold = 1;

// The pointer is tested before its first character is read, so a null text counts as empty.
bool hasText(const ZeText& text) { return text.c_str() && text.c_str()[0]; }

}  // namespace

uHavokUnit::uHavokUnit() { setTransMode(kDrawPass); }

void uHavokUnit::registerProperties(ZePropertyList& list) {
    uCharacter::registerProperties(list);
    using P = ZeProperty;
    using U = uHavokUnit;
    // Shows the four routine bytes as one word, so writing it from the page switches the routine
    // of a running unit.
    list.add(P("mRno", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&U::getRnoWordValue>,
               zePropertySetter<&U::setRnoWord>));
    list.addPage(this, "HAVOK PARAM");
    list.add(P("mPos", P::TypeVector3, 0, this, &mPos));
    list.add(P("mSetSpeed", P::TypeVector3, 0, this, &mSetSpeed));
    list.add(P("mSetAngular", P::TypeVector3, 0, this, &mSetAngular));
    list.add(P("mHavokPos", P::TypeVector3, 0, this, &mHavokPos));
    list.add(P("mHavokAng", P::TypeVector3, 0, this, &mHavokAng));
    list.add(P("mHavokSpeed", P::TypeVector3, 0, this, &mHavokSpeed));
    list.addPageEnd(this);
    list.addPage(this, "HAVOK DEVELOP");
    list.add(P("Set All Joint Pos Zero", P::TypeEvent32, P::FlagNoWrite | P::FlagCommand, this,
               &U::jointPosZeroEvent, 0));
    list.addGroup(this, "Parts", P::FlagNoWrite);
    // An array entry: the count getter gives 256 and the accessors take the part number as index.
    list.add(P("PartsDisp", P::TypeBool, P::FlagAccessor | P::FlagArray, this,
               zePropertyGetter<&U::getPartsDispEntry>, zePropertySetter<&U::setPartsDispEntry>,
               zePropertyCountGetter<&U::getPartsDispNum>));
    list.addGroupEnd(this);
    // The last argument is handed to partsEvent as its `on` value: 1 here, 0 for the entry that
    // follows.
    list.add(P("Set Parts All On", P::TypeEvent32, P::FlagNoWrite | P::FlagCommand, this, &U::partsEvent, 1));
    list.add(
        P("Set Parts All Off", P::TypeEvent32, P::FlagNoWrite | P::FlagCommand, this, &U::partsEvent, 0));
    list.addPageEnd(this);
}

// The lowest byte goes to mRno0: 0x00030201 sets mRno0 to 1, mRno1 to 2, mRno2 to 3 and mRno3 to
// 0.
void uHavokUnit::setRnoWord(u32 value) {
    mRno0 = u8(value);
    mRno1 = u8(value >> 8);
    mRno2 = u8(value >> 16);
    mRno3 = u8(value >> 24);
}

// The cast relies on the entry being registered with a uHavokUnit as its owner, as
// registerProperties does.
void uHavokUnit::jointPosZeroEvent(ZeObject* owner, u32) {
    static_cast<uHavokUnit*>(owner)->setAllJointPosZero();
}

void uHavokUnit::partsEvent(ZeObject* owner, u32 on) {
    static_cast<uHavokUnit*>(owner)->setPartsAllDisp(on != 0);
}

void uHavokUnit::setAllJointPosZero() {
    for (u32 i = 0; i < getJointNum(); ++i)
        getJoints()[i].mTrans = ZeVector3();
}

void uHavokUnit::setPartsAllDisp(bool on) {
    for (u32 part = 0; part < kPartsNum; ++part)
        setPartsDisp(part, on);
}

// Calls one routine per frame. When initRoutine sets mRno0 to RoutineUpdate, update first runs in
// the next move, because the switch has already been taken.
void uHavokUnit::move() {
    switch (mRno0) {
    case RoutineInit:
        initRoutine();
        break;
    case RoutineUpdate:
        update();
        break;
    case RoutineDie:
        onDie();
        break;
    default:
        break;
    }
    // These steps run for every routine, unknown values included. Their order matters: a change
    // made in afterJointUpdate overrides the solved joints and still reaches the world matrices of
    // this frame.
    uModel::updateMotion();
    beforeJointUpdate();
    solveJointConstraints();
    afterJointUpdate();
    updateWorldMatrix();
}

// The unit is killed even when there is no physics world to remove the body from.
void uHavokUnit::onDie() {
    if (sHavok* world = sHavok::spInstance)
        world->removeBody(&mpHavokBody);
    kill();
}

// Meant to be called every frame while the body is held, so new values of mHavokPos and mHavokAng
// take effect at the next update. Without a world or a body it leaves all values as they were.
void uHavokUnit::holdBody() {
    sHavok* world = sHavok::spInstance;
    if (!world || !mpHavokBody)
        return;
    // Read first, so mHavokSpeed is the velocity the body had before its motion type and pose are
    // set below.
    world->getLinearVelocity(mHavokSpeed, mpHavokBody);
    world->setMotionType(kMotionKeyframed, mpHavokBody);
    world->setBodyPositionOnly(mHavokPos, mpHavokBody);
    ZeMatrix rotation;
    // The page's angles are in degrees and are converted here, then applied in the unit's own
    // rotation order.
    rotation.setRotation(getOrder(), mHavokAng * kDegree);
    world->setBodyRotation(matrixToQuat(rotation), mpHavokBody);
    // The pose is taken from the body rather than from the page values, so the model is drawn
    // where the body is.
    world->getBodyPosition(mPos, mpHavokBody);
    world->getBodyRotation(mQuat, mpHavokBody);
}

// The constraint tool.

uHavokToolConstraint::uHavokToolConstraint() : mModelName(kToolModelName), mMotionName(kMotionName) {}

uHavokToolConstraint::~uHavokToolConstraint() {
    removeBodies();
    if (mpLayout)
        mpLayout->release();
}

void uHavokToolConstraint::removeBodies() {
    if (sHavok* world = sHavok::spInstance) {
        // The loop variable is a reference, so &body is the address of the array slot and not of a
        // copy.
        for (cPhysicsBody*& body : mpBody)
            world->removeBody(&body);
    }
}

bool uHavokToolConstraint::bindResources() {
    if (!loadModel(mModelName.c_str()))
        return false;
    // An empty motion name is allowed and skips the load, but a named list that fails to load
    // fails the bind. startMotion makes the same test, so it sets no motion when no list was
    // named.
    if (hasText(mMotionName) && !loadMotion(mMotionName.c_str(), 0))
        return false;
    return loadHavokConstraint(&mpLayout, kConstraintName);
}

void uHavokToolConstraint::startMotion(u32 number) {
    if (hasText(mMotionName))
        uModel::setMotion(0, number, 0.0f, 0.0f, 1.0f, 1);
}

void uHavokToolConstraint::initRoutine() {
    startMotion(0);
    mRno0 = RoutineUpdate;
}

void uHavokToolConstraint::update() {
    sHavok* world = sHavok::spInstance;
    // State 0 is a one-time reset: the motion now on layer 0 starts again from its beginning, the
    // bodies are removed and the unit returns to the origin with zero angles. Putting mToolState
    // back to 0 repeats it.
    if (mToolState == 0) {
        if (world)
            world->setMotionType(kToolMotionDynamic, mpBody[0]);
        startMotion(getMotion(0).getMotionNo());
        removeBodies();
        setPos(ZeVector3());
        setAngle(ZeVector3());
        mToolState = 1;
    }
    if (world)
        world->getLinearVelocity(mHavokSpeed, mpBody[0]);
}

void uHavokToolConstraint::afterJointUpdate() {
    // Runs every frame because the motion step writes the joints anew; the rotations are discarded
    // here, while the translations stay.
    for (u32 i = 0; i < getJointNum(); ++i)
        getJoints()[i].mQuat = ZeQuaternion::identity();
}

// The link-collision tool.

uHavokToolLinkCollision::uHavokToolLinkCollision() : mModelName(kToolModelName) {}

uHavokToolLinkCollision::~uHavokToolLinkCollision() {
    if (mpLayout)
        mpLayout->release();
}

// The test stops at the first failure, so no body is created without its model and layout. A
// layout already loaded is released by the destructor even when the bind fails.
bool uHavokToolLinkCollision::bindResources() {
    sHavok* world = sHavok::spInstance;
    if (!world || !loadModel(mModelName.c_str()) || !loadHavokLinkCollision(&mpLayout, kLinkCollisionName))
        return false;
    // -1 takes the layout's own values.
    mpHavokBody = world->createShapeBody(kToolBodyData, mpLayout, -1.0f, getPos(), getAngle(), 0, -1.0f,
                                         -1.0f, -1.0f, -1.0f);
    return mpHavokBody != nullptr;
}

// The drive mode starts as 1, so the first update already moves the body from getPos(), where it
// was created, to mHavokPos. With another mode this update touches neither the body nor the unit's
// pose.
void uHavokToolLinkCollision::update() {
    if (mDriveMode == kDriveHold)
        holdBody();
    mDriveModeOld = mDriveMode;
}

// Removes the body without the kill() of uHavokUnit::onDie, which is not called from here.
void uHavokToolLinkCollision::onDie() {
    if (sHavok* world = sHavok::spInstance)
        world->removeBody(&mpHavokBody);
}

// The vertex tool.

uHavokToolVertex::uHavokToolVertex() : mModelName(kToolModelName) { setTransView(kViewMask); }

uHavokToolVertex::~uHavokToolVertex() {
    if (mpLayout)
        mpLayout->release();
}

bool uHavokToolVertex::bindResources() {
    sHavok* world = sHavok::spInstance;
    if (!world || !loadModel(mModelName.c_str()) || !loadHavokVertex(&mpLayout, kVertexName))
        return false;
    // Unlike the link-collision tool, which passes -1 to use its layout's values, this body gets
    // its mass from kMass and its other settings from the call.
    mpHavokBody = world->createConvexBody(kToolBodyData, mpLayout, kMass, getPos(), getAngle(), 0, 0.1f,
                                          0.05f, 0.5f, 0.4f);
    return mpHavokBody != nullptr;
}

// Holds the body by the same rule as the link-collision tool, and notes the mode of this frame in
// mDriveModeOld.
void uHavokToolVertex::update() {
    if (mDriveMode == kDriveHold)
        holdBody();
    mDriveModeOld = mDriveMode;
}

void uHavokToolVertex::onDie() {
    if (sHavok* world = sHavok::spInstance)
        world->removeBody(&mpHavokBody);
}
