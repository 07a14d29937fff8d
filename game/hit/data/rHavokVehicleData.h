#pragma once
// The tuning of a physics vehicle: chassis, driver input, steering, engine, transmission, brakes,
// aerodynamics and ten wheel records. Lengths in centimetres, angles in degrees.
#include "ZeVector.h"
#include "cResource.h"

#include <utility>

class rHavokVehicleData : public cResource {
    ZE_CLASS(rHavokVehicleData, cResource)
public:
    static constexpr u32 kTireNum = 10;

    /// One wheel; the vehicle owns its ten.
    class TireData : public ZeObject {
        ZE_CLASS(TireData, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;

        f32 radius = 40.0f;
        f32 mass = 5.0f;
        f32 width = 20.0f;
        f32 friction = 1.2f;
        f32 viscosityFriction = 0.05f;
        f32 maxFriction = 2.4f;
        f32 forceFeedbackMultiplier = 0.1f;
        f32 maxContactBodyAcceleration = 19.6f;
        u8 axle = 1;
        u8 joint_no = 0;   // the model joint carrying the wheel
        u8 parent_no = 0;  // and its parent joint
        bool doesWheelSteer = true;
        f32 torqueRatio = 0.2f;
        f32 maxBreakingTorque = 1500.0f;
        f32 minPedalInputToBlock = 0.9f;
        bool isConnectedToHandbrake = true;
        f32 strength = 25.0f;
        f32 dampingCompression = 3.0f;
        f32 dampingRelaxation = 3.0f;
        ZeVector3 hardpointCs;
        ZeVector3 directionCs{0.0f, -1.0f, 0.0f};
        f32 length = 30.0f;
    };

    /// Wheels 0 and 1 steer on axle 0, wheels 2 and 3 sit on axle 1 with the handbrake: a car.
    rHavokVehicleData();
    ~rHavokVehicleData() override;

    const char* getExtension() const override { return "hvd.xml"; }
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    void registerProperties(ZePropertyList& list) override;

    bool mBalanceSystem = false;
    f32 mWeight = 0.0f;
    ZeVector3 mGravity{0.0f, -9.8f, 0.0f};
    f32 mTorqueRollFactor = 0.25f;
    f32 mTorquePitchFactor = 0.5f;
    f32 mTorqueYawFactor = 0.35f;
    f32 mExtraTorqueFactor = -0.5f;
    f32 mMaxVelocityForPositionalFriction = 10.0f;
    f32 mChassisUnitInertiaYaw = 1.0f;
    f32 mChassisUnitInertiaRoll = 0.4f;
    f32 mChassisUnitInertiaPitch = 1.0f;
    f32 mFrictionEqualizer = 0.5f;
    u32 mNumWheels = 4;
    f32 mSlopeChangePointX = 0.7f;
    f32 mInitialSlope = 0.5f;
    f32 mDeadZone = 0.0f;
    bool mAutoReverse = true;
    f32 mMaxSteeringAngle = 35.0f;
    f32 mMaxSpeedFullSteeringAngle = 31.208334f;
    f32 mMinRPM = 100.0f;
    f32 mOptRPM = 5500.0f;
    f32 mMaxRPM = 7500.0f;
    f32 mMaxTorque = 500.0f;
    f32 mTorqueFactorAtMinRPM = 0.8f;
    f32 mTorqueFactorAtMaxRPM = 0.8f;
    f32 mResistanceFactorAtMinRPM = 0.05f;
    f32 mResistanceFactorAtOptRPM = 0.1f;
    f32 mResistanceFactorAtMaxRPM = 0.3f;
    u32 mNumGears = 4;
    f32 mTopSpeed = 100.0f;
    f32 mDownshiftRPM = 3500.0f;
    f32 mUpshiftRPM = 6500.0f;
    f32 mClutchDelayTime = 0.0f;
    f32 mReverseGearRatio = 1.0f;
    f32 mGearsRatio[6] = {2.0f, 1.5f, 1.0f, 0.7f, 0.0f, 0.0f};
    f32 mWheelsMinTimeToBlock = 1000.0f;
    f32 mAirDensity = 1.3f;
    f32 mFrontalArea = 1.0f;
    f32 mDragCoefficient = 0.7f;
    f32 mLiftCoefficient = -0.3f;
    ZeVector3 mExtraGravityws{0.0f, -5.0f, 0.0f};
    f32 mNormalSpinDamping = 1.0f;
    f32 mCollisionSpinDamping = 0.0f;
    f32 mCollisionThreshold = 4.0f;
    f32 mPositionX = -0.4f;
    f32 mPositionY = 0.3f;
    bool mHandbrakeButtonPressed = false;
    bool mReverseButtonPressed = false;
    TireData* mpTireWk[kTireNum] = {};  // owned

private:
    // A document fills the wheels in place: they are never replaced, shared or dropped.
    template <u32 N>
    TireData* getTireWk() const {
        return mpTireWk[N];
    }
    template <u32 N>
    void setTireWk(TireData*) {}
    template <u32... N>
    void registerTires(ZePropertyList& list, std::integer_sequence<u32, N...>);
};
