/*
 * Defines one mech model on top of the shared mech base. The constructor sets its id, applies its
 * parameter block and hooks up its weapon joints; bindResources then loads model, motion and
 * collision by path after the common set, and init runs the base start before entering the update
 * routine. The tables are constant and shared by all instances.
 */
#include "uRgFB.h"
#include "GameShared.h"

#include "cCharParam.h"

constinit ZeClassRecord<uRgFB> uRgFB::sClassRecord{"uRgFB", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   uRgFB::kClassId, 0};

namespace {

constexpr u8 kRgFBWeaponJoints[] = {38,   0,    39,   0,    0xFF, 0xFF, 0xFF, 0xFF,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr CameraViewParam kRgFBViews[] = {
    {250.0f, 250.0f, 1000.0f, 200.0f, 460.0f},
    {740.0f, 740.0f, 1000.0f, 200.0f, 360.0f},
    {250.0f, 0.0f, 1000.0f, 200.0f, 460.0f},
    {740.0f, 0.0f, 1000.0f, 200.0f, 360.0f},
};

const cCharParamData kRgFBParam = [] {
    cCharParamData record{};
    record.mLifeMax = 10000;
    record.mEnergyMax = 9999;
    record.mWeight = 4000;
    record.mAnchorReaction = 3;
    record.mDestructionLevel = 0x08013E74;
    record.mShrinkPointMax = record.mBlownPointMax = 4000;
    record.mShrinkPointRecover = record.mBlownPointRecover = 3;
    record.mSpirit = 20;
    record.mEnergyNmlDec = record.mEnergyColdDec = 10;
    record.mEnergyNmlDecTimerMax = record.mEnergyColdDecTimerMax = 30;
    record.mDieEnergyValue = 500;
    record.mPatrolArea = 3000;
    record.mDefeatScore = record.mSecondScore = 400;
    return record;
}();

}  // namespace

uRgFB::uRgFB() {
    mId = 0xFB;
    mScrAdj.setup(150.0f, 100.0f, ZeVector3(), getCollisionMask(), 1);
    setupModelParams();
    mpWepJointTable = kRgFBWeaponJoints;
}

bool uRgFB::bindResources() {
    // The chain stops at the first failing load and returns false, so the common set must succeed
    // before the model's own files are tried.
    return uRigant::bindResources() && loadModel("model\\rg\\rgfb\\rgfb") &&
           loadMotion("motion\\rg\\rgfb\\rgfb", 0) && loadObjAdj("collision\\rg\\rgfb\\rgfb");
}

void uRgFB::setupModelParams() { applyCharParam(&kRgFBParam); }

void uRgFB::init() {
    uRigant::init();
    // The base init returns early for a unit that is not live, so the test is repeated before the
    // routine advances.
    if (!isLive(this))
        return;
    mRno0 = RoutineUpdate;
    if (mControlStatus == ControlNone) {
        // Mode 5 action 0 is the wait for a rider.
        uCharacter::requestAction(5, 0);
        mStatus |= kStatusBoardable;
    }
    startMotion(0, 5.0f, 0.0f, mBaseMotSpd, 0);
}

const CameraViewParam* uRgFB::getCameraViewTable(u32& count) const {
    count = u32(sizeof(kRgFBViews) / sizeof(kRgFBViews[0]));
    return kRgFBViews;
}
