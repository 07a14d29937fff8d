/*
 * Builds, loads, saves and publishes the tuning of a physics vehicle. The constructor makes all
 * ten wheels and sets up the first four as a car, so a load starts from those defaults. The
 * property list gives the chassis values as plain addresses and the wheels as class references
 * behind accessors. The vehicle owns its wheels from construction to destruction.
 */
#include "rHavokVehicleData.h"

#include "ZeProperty.h"
#include "ZeSerializer.h"

ZE_CLASS_DEFINE(rHavokVehicleData, cResource, Resource)
// The vehicle makes its wheels itself: the registry makes none.
ZE_CLASS_DEFINE_EX(rHavokVehicleData::TireData, ZeObject, Resource, 0, ZeClassInfo::FlagAbstract)

namespace {

// Shared by load and save, so that the name written is also the name asked for on reading.
constexpr const char* kDocument = "rHavokVehicleData";

}  // namespace

rHavokVehicleData::rHavokVehicleData() {
    // All ten slots are filled here, whatever mNumWheels says: the wheel setters ignore what they
    // are given, so a document cannot fill a slot later.
    for (TireData*& tire : mpTireWk)
        tire = new TireData;
    // Indexed by wheel, with the front pair first; the order must match the `i < 2` test below.
    static const ZeVector3 kHardpoint[4] = {
        {-100, 20, 200}, {100, 20, 200}, {-100, 20, -200}, {100, 20, -200}};
    for (u32 i = 0; i < 4; ++i) {
        TireData* tire = mpTireWk[i];
        // An empty slot is passed over; the delete in the destructor accepts null as well.
        if (!tire)
            continue;
        // Wheel 1 gets axle 0, steering, no handbrake and the point (100, 20, 200); wheel 2 gets
        // axle 1, no steering, the handbrake and (-100, 20, -200). Both flags are assigned in
        // either case because a new TireData starts with both true. Wheels 4 to 9 keep those
        // defaults.
        const bool isFront = i < 2;
        tire->axle = isFront ? 0 : 1;
        tire->doesWheelSteer = isFront;
        tire->isConnectedToHandbrake = !isFront;
        tire->hardpointCs = kHardpoint[i];
    }
}

rHavokVehicleData::~rHavokVehicleData() {
    // The wheel getters hand out these same pointers, so none of them may be used once the vehicle
    // is gone.
    for (TireData* tire : mpTireWk)
        delete tire;
}

bool rHavokVehicleData::load(ZeStream& stream) {
    // The document is read into this object, so the returned pointer serves only as the result:
    // null means failure.
    return ZeSerializer().loadXml(stream, kDocument, this) != nullptr;
}

bool rHavokVehicleData::save(ZeStream& stream) { return ZeSerializer().saveXml(stream, kDocument, this); }

// The wheel index is a template argument of the accessors, which a run-time loop variable cannot
// supply, so the sequence 0 to 9 is expanded instead. The comma fold adds the entries from left to
// right, wheel 0 first.
template <u32... N>
void rHavokVehicleData::registerTires(ZePropertyList& list, std::integer_sequence<u32, N...>) {
    // Needs one literal per slot: if kTireNum grew to 11 with this list unchanged, the code would
    // still compile and kName[10] would be null.
    static constexpr const char* kName[kTireNum] = {
        "mpTireWk[0]", "mpTireWk[1]", "mpTireWk[2]", "mpTireWk[3]", "mpTireWk[4]",
        "mpTireWk[5]", "mpTireWk[6]", "mpTireWk[7]", "mpTireWk[8]", "mpTireWk[9]"};
    using P = ZeProperty;
    (list.add(P(kName[N], P::TypeClassRef, 0, this, zePropertyGetter<&rHavokVehicleData::getTireWk<N>>,
                zePropertySetter<&rHavokVehicleData::setTireWk<N>>)),
     ...);
}

void rHavokVehicleData::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("mBalanceSystem", P::TypeBool, 0, this, &mBalanceSystem));
    list.add(P("mWeight", P::TypeF32, 0, this, &mWeight));
    list.add(P("mGravity", P::TypeVector3, 0, this, &mGravity));
    list.add(P("mGravity", P::TypeVector3, 0, this, &mGravity));
    list.add(P("mTorqueRollFactor", P::TypeF32, 0, this, &mTorqueRollFactor));
    list.add(P("mTorquePitchFactor", P::TypeF32, 0, this, &mTorquePitchFactor));
    list.add(P("mTorqueYawFactor", P::TypeF32, 0, this, &mTorqueYawFactor));
    list.add(P("mExtraTorqueFactor", P::TypeF32, 0, this, &mExtraTorqueFactor));
    list.add(P("mMaxVelocityForPositionalFriction", P::TypeF32, 0, this, &mMaxVelocityForPositionalFriction));
    list.add(P("mChassisUnitInertiaYaw", P::TypeF32, 0, this, &mChassisUnitInertiaYaw));
    list.add(P("mChassisUnitInertiaRoll", P::TypeF32, 0, this, &mChassisUnitInertiaRoll));
    list.add(P("mChassisUnitInertiaPitch", P::TypeF32, 0, this, &mChassisUnitInertiaPitch));
    list.add(P("mFrictionEqualizer", P::TypeF32, 0, this, &mFrictionEqualizer));
    // Does not limit what is published: all ten wheel records are listed even when this is 4.
    list.add(P("mNumWheels", P::TypeU32, 0, this, &mNumWheels));
    list.add(P("mSlopeChangePointX", P::TypeF32, 0, this, &mSlopeChangePointX));
    list.add(P("mInitialSlope", P::TypeF32, 0, this, &mInitialSlope));
    list.add(P("mDeadZone", P::TypeF32, 0, this, &mDeadZone));
    list.add(P("mAutoReverse", P::TypeBool, 0, this, &mAutoReverse));
    list.add(P("mMaxSteeringAngle", P::TypeF32, 0, this, &mMaxSteeringAngle));
    list.add(P("mMaxSpeedFullSteeringAngle", P::TypeF32, 0, this, &mMaxSpeedFullSteeringAngle));
    list.add(P("mMinRPM", P::TypeF32, 0, this, &mMinRPM));
    list.add(P("mOptRPM", P::TypeF32, 0, this, &mOptRPM));
    list.add(P("mMaxRPM", P::TypeF32, 0, this, &mMaxRPM));
    list.add(P("mMaxTorque", P::TypeF32, 0, this, &mMaxTorque));
    list.add(P("mTorqueFactorAtMinRPM", P::TypeF32, 0, this, &mTorqueFactorAtMinRPM));
    list.add(P("mTorqueFactorAtMaxRPM", P::TypeF32, 0, this, &mTorqueFactorAtMaxRPM));
    list.add(P("mResistanceFactorAtMinRPM", P::TypeF32, 0, this, &mResistanceFactorAtMinRPM));
    list.add(P("mResistanceFactorAtOptRPM", P::TypeF32, 0, this, &mResistanceFactorAtOptRPM));
    list.add(P("mResistanceFactorAtMaxRPM", P::TypeF32, 0, this, &mResistanceFactorAtMaxRPM));
    list.add(P("mNumGears", P::TypeU32, 0, this, &mNumGears));
    list.add(P("mTopSpeed", P::TypeF32, 0, this, &mTopSpeed));
    list.add(P("mDownshiftRPM", P::TypeF32, 0, this, &mDownshiftRPM));
    list.add(P("mUpshiftRPM", P::TypeF32, 0, this, &mUpshiftRPM));
    list.add(P("mClutchDelayTime", P::TypeF32, 0, this, &mClutchDelayTime));
    list.add(P("mReverseGearRatio", P::TypeF32, 0, this, &mReverseGearRatio));
    // The spaces inside the brackets are part of the names, unlike in the wheel names; removing
    // them would rename the properties. All six ratios are published whatever mNumGears is: by
    // default it is 4, and slots 4 and 5 hold 0.
    static constexpr const char* kGearName[6] = {"mGearsRatio[ 0 ]", "mGearsRatio[ 1 ]", "mGearsRatio[ 2 ]",
                                                 "mGearsRatio[ 3 ]", "mGearsRatio[ 4 ]", "mGearsRatio[ 5 ]"};
    for (u32 i = 0; i < 6; ++i)
        list.add(P(kGearName[i], P::TypeF32, 0, this, &mGearsRatio[i]));
    list.add(P("mWheelsMinTimeToBlock", P::TypeF32, 0, this, &mWheelsMinTimeToBlock));
    list.add(P("mAirDensity", P::TypeF32, 0, this, &mAirDensity));
    list.add(P("mFrontalArea", P::TypeF32, 0, this, &mFrontalArea));
    list.add(P("mDragCoefficient", P::TypeF32, 0, this, &mDragCoefficient));
    list.add(P("mLiftCoefficient", P::TypeF32, 0, this, &mLiftCoefficient));
    list.add(P("mExtraGravityws", P::TypeVector3, 0, this, &mExtraGravityws));
    list.add(P("mNormalSpinDamping", P::TypeF32, 0, this, &mNormalSpinDamping));
    list.add(P("mCollisionSpinDamping", P::TypeF32, 0, this, &mCollisionSpinDamping));
    list.add(P("mCollisionThreshold", P::TypeF32, 0, this, &mCollisionThreshold));
    list.add(P("mPositionX", P::TypeF32, 0, this, &mPositionX));
    list.add(P("mPositionY", P::TypeF32, 0, this, &mPositionY));
    list.add(P("mHandbrakeButtonPressed", P::TypeBool, 0, this, &mHandbrakeButtonPressed));
    list.add(P("mReverseButtonPressed", P::TypeBool, 0, this, &mReverseButtonPressed));
    registerTires(list, std::make_integer_sequence<u32, kTireNum>());
    cResource::registerProperties(list);
}

void rHavokVehicleData::TireData::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("radius", P::TypeF32, 0, this, &radius));
    list.add(P("mass", P::TypeF32, 0, this, &mass));
    list.add(P("width", P::TypeF32, 0, this, &width));
    list.add(P("friction", P::TypeF32, 0, this, &friction));
    list.add(P("viscosityFriction", P::TypeF32, 0, this, &viscosityFriction));
    list.add(P("maxFriction", P::TypeF32, 0, this, &maxFriction));
    list.add(P("forceFeedbackMultiplier", P::TypeF32, 0, this, &forceFeedbackMultiplier));
    list.add(P("maxContactBodyAcceleration", P::TypeF32, 0, this, &maxContactBodyAcceleration));
    list.add(P("axle", P::TypeU8, 0, this, &axle));
    list.add(P("doesWheelSteer", P::TypeBool, 0, this, &doesWheelSteer));
    list.add(P("torqueRatio", P::TypeF32, 0, this, &torqueRatio));
    list.add(P("maxBreakingTorque", P::TypeF32, 0, this, &maxBreakingTorque));
    list.add(P("minPedalInputToBlock", P::TypeF32, 0, this, &minPedalInputToBlock));
    list.add(P("isConnectedToHandbrake", P::TypeBool, 0, this, &isConnectedToHandbrake));
    list.add(P("strength", P::TypeF32, 0, this, &strength));
    list.add(P("dampingCompression", P::TypeF32, 0, this, &dampingCompression));
    list.add(P("dampingRelaxation", P::TypeF32, 0, this, &dampingRelaxation));
    list.add(P("hardpointCs", P::TypeVector3, 0, this, &hardpointCs));
    list.add(P("directionCs", P::TypeVector3, 0, this, &directionCs));
    list.add(P("length", P::TypeF32, 0, this, &length));
    // The joint numbers come last here though they sit beside axle in memory; list order follows
    // these calls.
    list.add(P("joint_no", P::TypeU8, 0, this, &joint_no));
    list.add(P("parent_no", P::TypeU8, 0, this, &parent_no));
}
