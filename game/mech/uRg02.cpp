/*
 * Gives the mech its fixed stat record and keeps its pilot posed. The constructor sets the id,
 * then applies the record through setupModelParams(). When the mech's action changes,
 * syncPilotMotion() supplies a mapping from motion numbers to pilot poses, and on each call with a
 * pilot it also resets that pilot's position and rotation.
 */
#include "uRg02.h"

#include "cCharParam.h"

constinit ZeClassRecord<uRg02> uRg02::sClassRecord{"uRg02", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg02::kClassId, 0};

namespace {

const cCharParamData kRg02Param = rigant_model::groundRecord({.mLifeMax = 4000,
                                                              .mWeight = 2000,
                                                              .mShrinkPointMax = 1500,
                                                              .mBlownPointMax = 1500,
                                                              .mSpirit = 20,
                                                              .mEnergyNmlDecTimerMax = 10,
                                                              .mEnergyColdDecTimerMax = 6,
                                                              .mAttackRange = {800, 2500, 5000},
                                                              .mViewRange = 6000,
                                                              .mDetectionRange = 5000});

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
        // Two motion ranges twelve apart share the four poses, so 97 and 109 both give 2092.
        // Motions outside 96 to 99 and 108 to 111 give 0.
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
    // Kept outside the action check, so the pilot returns to zero offset and rotation even when
    // the action stayed the same.
    pilot->setPos(ZeVector3());
    pilot->setQuat(ZeQuaternion::identity());
}
