/*
 * Builds a drivable vehicle on a model, drives it from pad 0 and lets its data be edited, saved
 * and reloaded in place. bindResources loads the model, hull and data and calls buildVehicle,
 * which creates the chassis body first and then the vehicle on it. After that, update steps
 * through the modes in mRno1. They share mpVehicleData: the property page edits it, saving writes
 * it, reloading replaces it and rebuilding reads it. The vehicle and balance pointers each stand
 * for one held reference, so dropVehicle has to run before buildVehicle fills them again.
 */
#include "uHavokToolVehicle.h"

#include "ZeFile.h"
#include "ZeFileStream.h"
#include "ZeProperty.h"
#include "rHavokVehicleData.h"
#include "rHavokVertexLayout.h"
#include "sHavok.h"
#include "sPad.h"
#include "sResource.h"
#include "sVelderMain.h"

#include <cstdio>

ZE_CLASS_DEFINE(uHavokToolVehicle, uHavokUnit, Unit)

namespace {

constexpr const char* kVehicleModelName = "model\\rg\\rg06\\rg06";
constexpr const char* kHullName = "tool\\Havok\\Vertex\\rg06";
constexpr const char* kDataName = "tool\\havok\\Vehicle\\rg06";
// The %s takes the resource path. The name differs from kDataName, so a save leaves the data that
// bindResources asks for untouched; loadVehicleData finds the saved copy through mPath.
constexpr const char* kSaveFormat = "%s\\tool\\Havok\\Vehicle\\dummy.hvd.xml";
constexpr u32 kNeverDeactivate = 0x10000;
// Mask 0x8, tested against the newly pressed buttons, so holding the button down does not save
// again every frame.
constexpr u32 kSaveButton = 1u << 3;

}  // namespace

// Changes the height alone and keeps x and z as the base constructors left them. buildVehicle
// creates the chassis at getPos(), so this must be set before the resources are bound.
uHavokToolVehicle::uHavokToolVehicle() {
    ZeVector3 position = getPos();
    position.y = kStartHeight;
    setPos(position);
}

// The vehicle references go first; the chassis body follows later, in the uHavokModel destructor.
// Data and hull can be null here when bindResources stopped early.
uHavokToolVehicle::~uHavokToolVehicle() {
    dropVehicle();
    if (mpVehicleData)
        mpVehicleData->release();
    if (mpHull)
        mpHull->release();
}

// Gives back the three references and nulls the pointers, so a second call does nothing. The
// chassis body is not touched: the caller removes it. The null mpVehicle also makes
// afterJointUpdate leave the wheels alone until a new vehicle exists.
void uHavokToolVehicle::dropVehicle() {
    if (mpVehicle)
        mpVehicle->removeReference();
    if (mpBalance)
        mpBalance->removeReference();
    if (mpBalanceAxes)
        mpBalanceAxes->removeReference();
    mpVehicle = nullptr;
    mpBalance = nullptr;
    mpBalanceAxes = nullptr;
}

void uHavokToolVehicle::registerProperties(ZePropertyList& list) {
    uHavokUnit::registerProperties(list);
    // A list built before the data is bound simply lacks the vehicle page.
    if (mpVehicleData)
        registerVehicleInfo(list);
}

// The entries hold addresses inside the current data and tyre objects, so editing a value changes
// mpVehicleData directly. A list is therefore tied to that object: after loadVehicleData replaces
// it, the page has to be registered again to show the new one.
void uHavokToolVehicle::registerVehicleInfo(ZePropertyList& list) {
    using P = ZeProperty;
    rHavokVehicleData* d = mpVehicleData;
    const auto f32Entry = [&](const char* name, f32* field) { list.add(P(name, P::TypeF32, 0, d, field)); };

    list.addPage(this, "Vehicle Info");
    list.addGroup(d, "Vehicle Data");
    list.add(P("Balance", P::TypeBool, 0, d, &d->mBalanceSystem));
    f32Entry("Weight", &d->mWeight);
    list.add(P("Gravity", P::TypeVector3, 0, d, &d->mGravity));
    list.add(P("NumWheels", P::TypeU32, 0, d, &d->mNumWheels));
    f32Entry("TorqueRollFactor", &d->mTorqueRollFactor);
    f32Entry("TorquePitchFactor", &d->mTorquePitchFactor);
    f32Entry("TorqueYawFactor", &d->mTorqueYawFactor);
    f32Entry("ExtraTorqueFactor", &d->mExtraTorqueFactor);
    f32Entry("InertiaRoll", &d->mChassisUnitInertiaRoll);
    f32Entry("MaxVelocityForPositionalFriction", &d->mMaxVelocityForPositionalFriction);
    f32Entry("InertiaPitch", &d->mChassisUnitInertiaPitch);
    f32Entry("FrictionEqualizer", &d->mFrictionEqualizer);
    f32Entry("InertiaYaw", &d->mChassisUnitInertiaYaw);
    list.addGroupEnd(d);
    list.addGroup(d, "Driver Input");
    f32Entry("SlopeChangePointX", &d->mSlopeChangePointX);
    f32Entry("DeadZone", &d->mDeadZone);
    f32Entry("InitialSlope", &d->mInitialSlope);
    list.add(P("AutoReverse", P::TypeBool, 0, d, &d->mAutoReverse));
    list.addGroupEnd(d);
    list.addGroup(d, "Steering");
    f32Entry("MaxSteeringAngle", &d->mMaxSteeringAngle);
    f32Entry("MaxSpeedFullSteeringAngle", &d->mMaxSpeedFullSteeringAngle);
    list.addGroupEnd(d);
    list.addGroup(d, "Engine");
    f32Entry("MinRPM", &d->mMinRPM);
    f32Entry("ResiFacAtMinRPM", &d->mResistanceFactorAtMinRPM);
    f32Entry("OptRPM", &d->mOptRPM);
    f32Entry("ResiFacAtOptRPM", &d->mResistanceFactorAtOptRPM);
    f32Entry("MaxRPM", &d->mMaxRPM);
    f32Entry("ResiFacAtMaxRPM", &d->mResistanceFactorAtMaxRPM);
    f32Entry("MaxTorque", &d->mMaxTorque);
    f32Entry("TorqFactAtMinRPM", &d->mTorqueFactorAtMinRPM);
    f32Entry("TorqFactAtMaxRPM", &d->mTorqueFactorAtMaxRPM);
    list.addGroupEnd(d);
    list.addGroup(d, "Transmission");
    list.add(P("NumGears", P::TypeU32, 0, d, &d->mNumGears));
    f32Entry("GearsRatio 0", &d->mGearsRatio[0]);
    f32Entry("TopSpeed", &d->mTopSpeed);
    f32Entry("GearsRatio 1", &d->mGearsRatio[1]);
    f32Entry("DownshiftRPM", &d->mDownshiftRPM);
    f32Entry("GearsRatio 2", &d->mGearsRatio[2]);
    f32Entry("UpshiftRPM", &d->mUpshiftRPM);
    f32Entry("GearsRatio 3", &d->mGearsRatio[3]);
    f32Entry("ClutchDelayTime", &d->mClutchDelayTime);
    f32Entry("GearsRatio 4", &d->mGearsRatio[4]);
    f32Entry("ReverseGearRatio", &d->mReverseGearRatio);
    f32Entry("GearsRatio 5", &d->mGearsRatio[5]);
    list.addGroupEnd(d);
    list.addGroup(d, "Brake");
    f32Entry("WheelsMinTimeToBlock", &d->mWheelsMinTimeToBlock);
    list.addGroupEnd(d);
    list.addGroup(d, "Aerodynamics");
    list.add(P("ExtraGravityws", P::TypeVector3, 0, d, &d->mExtraGravityws));
    f32Entry("AirDensity", &d->mAirDensity);
    f32Entry("FrontalArea", &d->mFrontalArea);
    f32Entry("DragCoefficient", &d->mDragCoefficient);
    f32Entry("LiftCoefficient", &d->mLiftCoefficient);
    list.addGroupEnd(d);
    list.addGroup(d, "Damper");
    f32Entry("NormalSpinDamping", &d->mNormalSpinDamping);
    f32Entry("CollisionSpinDamping", &d->mCollisionSpinDamping);
    f32Entry("CollisionThreshold", &d->mCollisionThreshold);
    list.addGroupEnd(d);
    list.addGroup(d, "Accelerate");
    f32Entry("PositionX", &d->mPositionX);
    f32Entry("PositionY", &d->mPositionY);
    list.add(P("HandbrakeButtonPressed", P::TypeBool, 0, d, &d->mHandbrakeButtonPressed));
    list.add(P("RreverseButtonPressed", P::TypeBool, 0, d, &d->mReverseButtonPressed));
    list.addGroupEnd(d);
    // The array is sized by kTireNum, so raising that count without adding names here would leave
    // null group names.
    static constexpr const char* kTireGroup[rHavokVehicleData::kTireNum] = {
        "Tire 0", "Tire 1", "Tire 2", "Tire 3", "Tire 4", "Tire 5", "Tire 6", "Tire 7", "Tire 8", "Tire 9"};
    for (u32 i = 0; i < rHavokVehicleData::kTireNum; ++i) {
        // An empty slot is skipped but the others keep their numbers: with slots 0 and 2 filled,
        // the page shows "Tire 0" and "Tire 2". The tyre record, not the vehicle data, is the
        // owner of these entries.
        rHavokVehicleData::TireData* t = d->mpTireWk[i];
        if (!t)
            continue;
        list.addGroup(t, kTireGroup[i]);
        list.add(P("radius", P::TypeF32, 0, t, &t->radius));
        list.add(P("mass", P::TypeF32, 0, t, &t->mass));
        list.add(P("width", P::TypeF32, 0, t, &t->width));
        list.add(P("friction", P::TypeF32, 0, t, &t->friction));
        list.add(P("maxFriction", P::TypeF32, 0, t, &t->maxFriction));
        list.add(P("viscosityFriction", P::TypeF32, 0, t, &t->viscosityFriction));
        list.add(P("forceFeedbackMultiplier", P::TypeF32, 0, t, &t->forceFeedbackMultiplier));
        list.add(P("maxContactBodyAcceleration", P::TypeF32, 0, t, &t->maxContactBodyAcceleration));
        list.add(P("axle", P::TypeU8, 0, t, &t->axle));
        list.add(P("joint", P::TypeU8, 0, t, &t->joint_no));
        list.add(P("parent", P::TypeU8, 0, t, &t->parent_no));
        list.add(P("doesWheelSteer", P::TypeBool, 0, t, &t->doesWheelSteer));
        list.add(P("torqueRatio", P::TypeF32, 0, t, &t->torqueRatio));
        list.add(P("maxBreakingTorque", P::TypeF32, 0, t, &t->maxBreakingTorque));
        list.add(P("minPedalInputToBlock", P::TypeF32, 0, t, &t->minPedalInputToBlock));
        list.add(P("isConnectedToHandbrake", P::TypeBool, 0, t, &t->isConnectedToHandbrake));
        list.add(P("strength", P::TypeF32, 0, t, &t->strength));
        list.add(P("dampingCompression", P::TypeF32, 0, t, &t->dampingCompression));
        list.add(P("dampingRelaxation", P::TypeF32, 0, t, &t->dampingRelaxation));
        list.add(P("length", P::TypeF32, 0, t, &t->length));
        list.add(P("hardpointCs", P::TypeVector3, 0, t, &t->hardpointCs));
        list.add(P("directionCs", P::TypeVector3, 0, t, &t->directionCs));
        list.addGroupEnd(t);
    }
    list.addPageEnd(this);
}

// Model and hull are required, and a failure of either ends the bind before any body is made. The
// result stays true when buildVehicle creates no chassis.
bool uHavokToolVehicle::bindResources() {
    if (!loadModel(kVehicleModelName) || !loadHavokVertex(&mpHull, kHullName))
        return false;
    mpVehicleData = static_cast<rHavokVehicleData*>(
        velderLoadOptional(&rHavokVehicleData::sClassRecord, kDataName, sResource::RequestLoad));
    // The data file is optional. A default object takes its place, so the page and the save have
    // something to work on.
    if (!mpVehicleData)
        mpVehicleData = new rHavokVehicleData;
    buildVehicle();
    return true;
}

// Overwrites the body and vehicle pointers without releasing what they held, so the old body must
// be removed and dropVehicle called first, as ModeReload does. The mass is read from mWeight here,
// so an edited weight reaches the chassis at the next rebuild.
void uHavokToolVehicle::buildVehicle() {
    sHavok* world = sHavok::spInstance;
    if (!world || !mpVehicleData)
        return;
    mpHavokBody = world->createConvexBody(kToolBodyData, mpHull, mpVehicleData->mWeight, getPos(), getAngle(),
                                          kNeverDeactivate, 0.1f, 0.05f, 0.8f, 0.4f);
    if (!mpHavokBody)
        return;
    // The balance pointers and both indices are filled in this branch alone. Without the balance
    // system the pointers stay null, as dropVehicle or the member defaults left them.
    if (mpVehicleData->mBalanceSystem)
        world->createPlaneLockedVehicle(mpVehicleData, &mpHavokBody, &mpVehicle, &mpBalance, &mpBalanceAxes,
                                        &mBalanceAxisIndex, &mBalanceSteerIndex);
    else
        world->createVehicle(mpVehicleData, &mpHavokBody, &mpVehicle);
}

// Raises the unit by kInitRaise, so the constructor's height of 200 becomes 300 if nothing moved
// it in between. Setting mRno0 makes the following move call update instead of this routine.
void uHavokToolVehicle::initRoutine() {
    ZeVector3 position = getPos();
    position.y += kInitRaise;
    setPos(position);
    mRno0 = RoutineUpdate;
}

// Each frame of the tool: drive with the pad; the save button writes the data and the next two frames
// rebuild the vehicle from the file read back.
void uHavokToolVehicle::update() {
    mRequest = 0;
    mRequest2 = 0;
    switch (mRno1) {
    case ModeDrive: {
        // Reading the pose before driving makes the unit follow what the simulation did to the
        // body since the last frame.
        readBodyTransform();
        driveVehicle(mpVehicle, mpVehicleData, mSteer, mThrottle, mGear, mpBalance, mpBalanceAxes,
                     mBalanceAxisIndex, mBalanceSteerIndex);
        if (mpVehicle)
            driveVehicle(mpVehicle, mpVehicleData, mSteer, mThrottle, mGear, mpBalance, mpBalanceAxes,
                         mBalanceAxisIndex, mBalanceSteerIndex);
        writeBodyTransform();
        sPad* pad = sPad::spInstance;
        if (pad && (pad->getPad(0).mButtons.Trg & kSaveButton)) {
            saveVehicleData();
            // The mode advances whatever saveVehicleData returned. If nothing can be read back,
            // the rebuild uses the data still held, edits included.
            mRno1 = ModeReload;
        }
        break;
    }
    // A press in update 10 leads to removal and loading in 11, building in 12 and driving again in
    // 13. No vehicle exists between the removal and the build.
    case ModeReload:
        if (sHavok* world = sHavok::spInstance)
            world->removeBody(&mpHavokBody);
        dropVehicle();
        loadVehicleData();
        mRno1 = ModeRebuild;
        break;
    case ModeRebuild:
        buildVehicle();
        mRno1 = ModeDrive;
        break;
    default:
        break;
    }
}

// Replaces uHavokUnit::onDie without calling it, so the body goes but kill() is not called here.
// The vehicle and balance references are kept until the destructor.
void uHavokToolVehicle::onDie() {
    if (sHavok* world = sHavok::spInstance)
        world->removeBody(&mpHavokBody);
}

// Runs after the joints are solved and before the world matrices are built, so the wheel rotations
// replace the solved ones and show in the same frame. The test covers the frames between reload
// and rebuild.
void uHavokToolVehicle::afterJointUpdate() {
    if (mpVehicleData && mpVehicle)
        applyVehicleWheels(mpVehicleData, mpVehicle);
}

bool uHavokToolVehicle::saveVehicleData() {
    const sResource* resources = sResource::spInstance;
    if (!resources || !mpVehicleData)
        return false;
    char path[512];
    // With a resource path of "R" this gives "R\tool\Havok\Vehicle\dummy.hvd.xml". A result longer
    // than 511 characters is cut to fit.
    std::snprintf(path, sizeof(path), kSaveFormat, resources->getResourcePath());
    // Kept before the file is opened, so mPath names the target even when the write fails.
    mPath.assign(path);
    ZeFile file;
    if (!file.tryOpen(path, ZeFile::ModeWrite))
        return false;
    // Declared after the file it works on, so it is destroyed first, while the file still exists.
    ZeFileStream stream(&file);
    return stream.isWritable() && mpVehicleData->save(stream);
}

// Depends on saveVehicleData having set mPath; with no text there it returns before touching a
// file.
bool uHavokToolVehicle::loadVehicleData() {
    // The edit just saved is read back; a file that cannot be read leaves the held data as it is.
    if (!mPath.c_str() || !mPath.c_str()[0])
        return false;
    ZeFile file;
    if (!file.tryOpen(mPath.c_str(), ZeFile::ModeRead))
        return false;
    ZeFileStream stream(&file);
    // Reading into a separate object keeps a half-read file from spoiling the held data: on
    // failure this object is released and mpVehicleData is never touched.
    auto* loaded = new rHavokVehicleData;
    if (!loaded)
        return false;
    if (!stream.isReadable() || !loaded->load(stream)) {
        loaded->release();
        return false;
    }
    cResource::replaceRef(mpVehicleData, loaded);
    return true;
}
