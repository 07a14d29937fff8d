// The rolling creature's damage reactions (mode 3) and deaths (mode 4).
#include "GameShared.h"
#include "cMissionStage.h"
#include "sVelderMain.h"
#include "uGh09.h"

namespace {

constexpr u32 kGh09SeqFree2 = 1u << 4;
constexpr u8 kNoHitNode = 13;

}  // namespace

u32 uGh09::getHitBack(s32 angle) { return u32(((angle + 1024) >> 11) & 1); }

u32 uGh09::getHitHalf(s32 angle) { return u32(angle / 2048); }

void uGh09::twoLayerReaction(u16 front, u16 back, u16 firstHalf, u16 secondHalf, f32 weight0, f32 weight1) {
    const s32 angle = getHitAngle();
    playRollMotion(getHitBack(angle) ? back : front, 10.0f, 0.0f, kAttrAction);
    getMotion(0).mBlend = weight0;
    uModel::setMotion(1, getHitHalf(angle) ? secondHalf : firstHalf, 10.0f, 0.0f, mBaseMotSpd, kAttrAction);
    getMotion(1).mBlend = weight1;
}

void uGh09::waitMotionEnd() { endBusyWithMotion(); }

// A knock-down (motion 119, or the side's of the hit for the others) with the roll's dust at its marks; an
// early end frees the creature at the motion's free mark or frame 178.
void uGh09::knockDown(u16 motion, bool isEarlyEnd) {
    if (mRno3 == 0) {
        levelBody();
        if (motion != 119) {
            mDmgDir = s16(getHitHalf(getHitAngle()));
            motion = mDmgDir ? 134 : 133;
        }
        playRollMotion(motion, 10.0f, 0.0f, kAttrAction);
        updateRollGroundEffect();
        enterBusy(1);
        return;
    }
    if (mMotSeq[1] & kSeqFree5)
        updateRollGroundEffect();
    if (!isEarlyEnd) {
        waitMotionEnd();
    } else if ((mMotSeq[0] & kGh09SeqFree2) || getMotion(0).mFrame >= 178.0f) {
        mStatus &= ~kStatusBusy;
        mMomentFlag |= kMomentRollEnd;
    }
}

void uGh09::modeHandler3() {
    const u8 action = mRno2;
    switch (action) {
    case 0:
        // The light hit: a hit on node 0 has its own motion; the others blend front or back with the side.
        if (mRno3 == 0) {
            levelBody();
            const cHit::DmgInfo* info = mHit.mpDmgInfo;
            const u8 node = info && info->Flag ? info->NodeNo : kNoHitNode;
            if (node == 0)
                playRollMotion(101, 10.0f, 0.0f, kAttrAction);
            else
                twoLayerReaction(96, 97, 99, 98, 0.5f, 1.0f);
            enterBusy(1);
        } else {
            waitMotionEnd();
        }
        break;
    case 3:
        // The medium hit.
        if (mRno3 == 0) {
            levelBody();
            twoLayerReaction(105, 106, 108, 107, 0.5f, 1.0f);
            enterBusy(1);
        } else {
            waitMotionEnd();
        }
        break;
    case 8:
        // The electric hit, held until the shock is over.
        if (mRno3 == 0) {
            levelBody();
            playRollMotion(getHitHalf(getHitAngle()) ? 124 : 123, 10.0f, 0.0f, 0);
            enterElectricBusy();
        } else {
            endBusyWithElectric();
        }
        break;
    case 130:
    case 131:
        // The knock-downs; 131 gives the action back early, at the motion's free mark or frame 178.
        knockDown(133, action == 131);
        break;
    case 132:
        knockDown(119, false);
        break;
    case 133:
        if (mRno3 == 0) {
            levelBody();
            playRollMotion(135, 10.0f, 0.0f, kAttrAction);
            enterBusy(1);
        } else {
            waitMotionEnd();
        }
        break;
    case 134:
        // The shocked chain: knocked down (134), held while the shock lasts (135), then up (136).
        if (mRno3 == 0) {
            levelBody();
            mDmgDir = s16(getHitHalf(getHitAngle()));
            playRollMotion(mDmgDir ? 137 : 136, 10.0f, 0.0f, kAttrAction);
            updateRollGroundEffect();
            enterElectricBusy();
        } else if (isMotionEnded()) {
            requestAction(3, 135);
        }
        break;
    case 135:
        if (mRno3 == 0) {
            playRollMotion(mDmgDir != 0 ? 126 : 125, 10.0f, 0.0f, 0);
            enterBusy(1);
        } else if (!(mUCharFlag0 & Flag0Electric)) {
            requestAction(3, 136);
        }
        break;
    case 136:
    case 137:
        // The get-ups, to the side the creature fell.
        if (mRno3 == 0) {
            mStatus |= kStatusBusy;
            const u16 first = action == 136 ? 111 : 142;
            playRollMotion(u16(first + (mDmgDir != 0 ? 1 : 0)), 10.0f, 0.0f, kAttrAction);
            mRno3 = 1;
            mDmgDir = 0;
        } else {
            waitMotionEnd();
        }
        break;
    default:
        uGharl::modeHandler3();
        break;
    }
}

void uGh09::onAction7A() {
    if (mRno3 == 0) {
        static constexpr u16 kMotions[] = {100, 101, 102, 103};
        playRollMotion(kMotions[nextRandomOr10() & 3], 20.0f, 0.0f, 0);
        mStatus |= kStatusBusy;
        mFTimer0 = f32(10 + nextRandomOr10() % 15) * frameStep();
        mRno3 = 1;
    } else if (mRno3 == 1) {
        if (mFTimer0 != 0.0f)
            mFTimer0 -= frameStep();
        if (mFTimer0 < 0.0f || isMotionEnded()) {
            mStatus &= ~kStatusBusy;
            mUCharFlag0 &= ~kFlag0InLava;
            mRno3 = 2;
        }
    }
}

f32 uGh09::getDieWait() const {
    const f32 wait = mControlStatus == ControlPlayer ? 15.0f : 450.0f;
    if (isHeavyForm())
        return wait;
    const u32 chapter = cMissionStage::getChapterNo();
    return chapter != 0 ? wait : 15.0f;
}

void uGh09::modeHandler4() {
    uModel::setLightMapScale(ZeVector3(0.0f, 0.0f, 0.0f));
    const u8 action = mRno2;
    switch (action) {
    case 0:
        // A death by the side the hit came from.
        if (mRno3 == 0) {
            mStatus |= kStatusBusy;
            mDmgDir = s16(getHitAngle());
            playRollMotion(getHitHalf(mDmgDir) ? 140 : 141, 10.0f, 0.0f, kAttrAction);
            mRno3 = 1;
        } else if (isMotionEnded()) {
            setDieState();
        }
        break;
    case 3:
        // A death blended front or back with the side the hit came from.
        if (mRno3 == 0) {
            twoLayerReaction(113, 114, 116, 115, 1.0f, 0.5f);
            enterBusy(1);
        } else if (isMotionEnded()) {
            setDieState();
        }
        break;
    case 14:
        if (isHeavyForm())
            actDie(90.0f, 1200.0f, getDieWait(), 2.0f);
        else
            actDie(30.0f, 750.0f, getDieWait(), 2.0f);
        break;
    case 15:
        actVanish();
        break;
    case 128:
    case 129:
    case 130: {
        // The deaths in motions: on the ground (128, 129) with the roll's ground effect, in the air (130).
        static constexpr u16 kMotions[] = {136, 121, 135};
        const bool isGround = action != 130;
        if (mRno3 == 0) {
            playRollMotion(kMotions[action - 128], 10.0f, 0.0f, kAttrAction);
            if (isGround)
                updateRollGroundEffect();
            enterBusy(1);
        } else {
            if (isGround && (mMotSeq[1] & kSeqFree5))
                updateRollGroundEffect();
            if (isMotionEnded())
                setDieState();
        }
        break;
    }
    case 131:
    case 132:
    case 133: {
        // The corpses placed dead: a held pose of the death's frame that dissolves at once.
        static constexpr u16 kPoses[] = {52, 50, 136};
        static constexpr f32 kFrames[] = {26.0f, 28.0f, 30.0f};
        if (mRno3 == 0) {
            uModel::setMotion(0, kPoses[action - 131], 0.0f, kFrames[action - 131], 0.0f, kAttrHold);
            startDieFade(0.0f, 750.0f);
            onDieStart();
            enterBusy(1);
        } else if (mRno3 == 1 && updateDieFade()) {
            mRno3 = 2;
        }
        break;
    }
    default:
        uGharl::modeHandler4();
        break;
    }
}

void uGh09::onAction7B() {
    if (mRno3 == 0) {
        playRollMotion((nextRandomOr10() & 1) ? 118 : 117, 20.0f, 0.0f, kAttrAction);
        enterBusy(1);
    } else if (isMotionEnded()) {
        setDieState();
        mFootAdjust = false;
    }
}
