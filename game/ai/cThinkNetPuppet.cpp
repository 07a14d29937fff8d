#include "cThinkNetPuppet.h"

ZE_CLASS_DEFINE(cThinkNetPuppet, cThink, Unit)

void cThinkNetPuppet::pushPosition(const ZeVector3& position, const ZeQuaternion& turn) {
    mTargetPos = position;
    mTargetQuat = turn;
    ++mPushNum;
}
