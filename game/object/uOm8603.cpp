/*
 * Sets up props that ride a single physics body and hands their per-frame work to one shared
 * update. uOm8603 and uOm8616 run the common routine set-up first and then create the body at
 * their position. uOm8600 uses the shared update alone.
 */
#include "uOm8603.h"

#include "Om86Family.h"
#include "OmShared.h"
#include "cResource.h"
#include "rHavokLinkCollisionLayout.h"
#include "sHavok.h"

OM86_MEMBER_DEFINE(8603, uOm86XX)
OM86_MEMBER_DEFINE(8616, uOm86XX)
OM86_MEMBER_DEFINE(8600, uOm86XX)

const uOmInitParam uOm8603::kInitParam = {0, 0, 0, 0, 11, 0};

namespace {

constexpr f32 kBallRadius = 10.0f;
constexpr f32 kBallMass = 10.0f;
constexpr s32 kBallMaterial = 2;
constexpr u32 kBallFilter = 256;
const ZeVector3 kShapeCentreOfMass(0.0f, -40.0f, 0.0f);

/// Routine 0 of a prop: the stage object's set-up with no vertical motion and the props' values.
void startProp(uOm& prop) {
    prop.mRno0 = uCharacter::RoutineUpdate;
    // The qualified name bypasses the override; a virtual call would come back through the prop's
    // own initRoutine and recurse without end.
    prop.uOm::initRoutine();
    prop.setJumpRno4();
    prop.setInitParam(&uOm8603::kInitParam);
}

}  // namespace

uOm8603::uOm8603() { mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1); }

bool uOm8603::bindResources() {
    return loadModel("model\\om\\om8603\\om8603") && loadObjAdj("collision\\om\\om8603\\om8603") &&
           loadHit("collision\\om\\om8603\\om8603");
}

void uOm8603::initRoutine() {
    startProp(*this);
    sHavok* havok = sHavok::spInstance;
    // Without the physics system the prop keeps its set-up but gets no body.
    if (!havok)
        return;
    const HavokInfo info(getPos(), ZeVector3(1.0f, 1.0f, 1.0f), kBallMass, kBallMaterial, 0, 0.1f, 0.05f,
                         0.5f, 0.4f, kBallFilter);
    mpHavokBody = havok->createSphereBodyFromInfo(kBallRadius, info);
}

void uOm8603::update() { OmShared::updateBodyModes(*this); }

uOm8616::uOm8616() { mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1); }

uOm8616::~uOm8616() {
    // Still null if binding never got as far as the layout.
    if (mpLayout)
        mpLayout->release();
}

bool uOm8616::bindResources() {
    return loadModel("model\\om\\om8616\\om8616") && loadObjAdj("collision\\om\\om8616\\om8616") &&
           loadHit("collision\\om\\om8616\\om8616") &&
           loadHavokLinkCollision(&mpLayout, "tool\\Havok\\LinkCollision\\om8616");
}

void uOm8616::initRoutine() {
    startProp(*this);
    sHavok* havok = sHavok::spInstance;
    if (!havok)
        return;
    mpHavokBody = OmShared::createBody(*havok, *this, mpLayout, getPos(), getAngle(), 0);
    // The centre of mass lies 40 below the origin, which tends to tip the body back upright. It
    // can be set only once the body exists.
    if (mpHavokBody)
        havok->setCenterOfMass(kShapeCentreOfMass, mpHavokBody);
}

void uOm8616::update() { OmShared::updateBodyModes(*this); }

void uOm8600::update() { OmShared::updateBodyModes(*this); }
