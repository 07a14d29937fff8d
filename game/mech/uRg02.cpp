#include "uRg02.h"

#include "cCharParam.h"

constinit ZeClassRecord<uRg02> uRg02::sClassRecord{"uRg02", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg02::kClassId, 0};

namespace {

const cCharParamData kRg02Param = [] {
    cCharParamData record{};
    record.mLifeMax = 4000;
    record.mEnergyMax = 9999;
    record.mWeight = 2000;
    record.mAnchorReaction = 2;
    record.mDestructionLevel = 0x08013E74;
    record.mShrinkPointMax = record.mBlownPointMax = 1500;
    record.mShrinkPointRecover = record.mBlownPointRecover = 5;
    record.mSpirit = 20;
    record.mEnergyNmlDec = record.mEnergyColdDec = 1;
    record.mEnergyNmlDecTimerMax = 10;
    record.mEnergyColdDecTimerMax = 6;
    record.mAttackRange[0] = 800;
    record.mAttackRange[1] = 2500;
    record.mAttackRange[2] = 5000;
    record.mViewRange = 6000;
    record.mViewAngle = 1024;
    record.mDetectionRange = 5000;
    record.mLostTimeLimit = 300;
    record.mDieEnergyValue = 500;
    record.mFearLimit = 400;
    record.mTerritory = 50000;
    record.mHearingRange = 5000;
    record.mPatrolArea = 3000;
    record.mCoreRatio[0] = record.mCoreRatio[1] = record.mCoreRatio[2] = 50;
    return record;
}();

}  // namespace

uRg02::uRg02() {
    mId = 0x02;
    setupModelParams();
}

void uRg02::setupModelParams() { rigant_model::applyParams(*this, kRg02Param); }

void uRg02::syncPilotMotion(uCharacter* pilot) {
    if (!pilot)
        return;
    if (mActNo != mActOldNo) {
        const auto poseOf = [](u16 motion) -> u16 {
            switch (motion) {
            case 96:
            case 108:
                return 2091;
            case 97:
            case 109:
                return 2092;
            case 98:
            case 110:
                return 2093;
            case 99:
            case 111:
                return 2094;
            default:
                return 0;
            }
        };
        rigant_model::syncPilotPoses(*this, *pilot, kPilotSeat, poseOf, nullptr);
    }
    pilot->setPos(ZeVector3());
    pilot->setQuat(ZeQuaternion::identity());
}
