/*
 * Builds a physics vehicle from loaded vehicle data and a convex chassis body, then drives it and
 * poses the model's wheels from it. bindResources must succeed before initRoutine, which needs the
 * data's weight and the vertex layout for the chassis. The update methods test mpVehicle, so an
 * object whose vehicle could not be made simply stands idle.
 */
#include "uOm860d.h"

#include "Om86Family.h"
#include "OmShared.h"
#include "cPhysicsKit.h"
#include "rHavokVehicleData.h"
#include "rHavokVertexLayout.h"
#include "sHavok.h"
#include "uOm8603.h"

OM86_MEMBER_DEFINE(860d, uOm86XX)

namespace {

constexpr const char* kOm860dCollision = "collision\\om\\om860d\\om860d";
constexpr u32 kOm860dLoadNow = 1;
constexpr u32 kChassisFlags = HavokInfo::FlagNeverDeactivate;

}  // namespace

uOm860d::uOm860d() { mScrAdj.setup(1.0f, 1.0f, ZeVector3(), kScrAdjAttribute, 1); }

uOm860d::~uOm860d() {
    if (mpVehicleData)
        mpVehicleData->release();
    if (mpVertexLayout)
        mpVertexLayout->release();
    if (mpBalanceData)
        mpBalanceData->removeReference();
    if (mpBalanceConstraint)
        mpBalanceConstraint->removeReference();
    // The world is told to drop the vehicle while this reference still keeps it alive; the
    // reference goes last.
    if (mpVehicle) {
        sHavok* havok = sHavok::spInstance;
        if (havok && havok->getWorld())
            havok->getWorld()->removeVehicle(mpVehicle);
        mpVehicle->removeReference();
    }
}

bool uOm860d::bindResources() {
    if (!loadModel("model\\om\\om860d\\om860d") || !loadObjAdj(kOm860dCollision) ||
        !loadHit(kOm860dCollision))
        return false;
    mpVehicleData = static_cast<rHavokVehicleData*>(
        velderLoadOptional(&rHavokVehicleData::sClassRecord, "tool\\Havok\\Vehicle\\om860d", kOm860dLoadNow));
    return mpVehicleData && loadHavokVertex(&mpVertexLayout, "tool\\Havok\\Vertex\\om860d");
}

// The vehicle's chassis body and its plane-locked wheel set and balance from the vehicle data; the wheels
// wait one frame before they start.
void uOm860d::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setJumpRno4();
    setInitParam(&uOm8603::kInitParam);
    mWheelDelay = 1;
    sHavok* havok = sHavok::spInstance;
    if (!havok || !mpVehicleData)
        return;
    // The chassis comes first because the vehicle is built around it; the call below also fills in
    // the balance objects and axes that modeAction passes on.
    mpHavokBody = havok->createConvexBody(s32(mCharMaterial), mpVertexLayout, mpVehicleData->mWeight,
                                          getPos(), getAngle(), kChassisFlags, 0.1f, 0.05f, 0.8f, 0.4f);
    if (!mpHavokBody)
        return;
    havok->createPlaneLockedVehicle(mpVehicleData, &mpHavokBody, &mpVehicle, &mpBalanceConstraint,
                                    &mpBalanceData, &mBalanceAxis0, &mBalanceAxis1);
}

void uOm860d::update() { OmShared::updateBodyModes(*this); }

void uOm860d::modeAction() {
    if (mpVehicle)
        driveVehicle(mpVehicle, mpVehicleData, mSteer, mThrottle, mDriveLevel, mpBalanceConstraint,
                     mpBalanceData, mBalanceAxis0, mBalanceAxis1);
}

void uOm860d::afterJointUpdate() {
    if (!mpVehicle || !mpVehicleData)
        return;
    if (mWheelDelay > 0) {
        // The cast cuts off the fraction, so a delay of 1 ends after one call even in slow motion:
        // 1 - 0.5 = 0.5 becomes 0.
        mWheelDelay = s16(f32(mWheelDelay) - om86::gameSpeed());
        return;
    }
    applyVehicleWheels(mpVehicleData, mpVehicle);
}
