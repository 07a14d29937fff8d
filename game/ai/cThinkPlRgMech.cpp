/*
 * Turns the player's pad into actions, speed and heading for a mech. `operateMech` reads the lock,
 * the weapon hold, the motion's flag word and the stick once, then hands them down a chain of
 * steps in which an answer of true ends the frame. One routine serves the different models because
 * the steps test bits of `mSpec` and, where bits are not enough, the model id or the virtual
 * hooks. Since several steps share a button, their order decides which action a press gives. A
 * change of form also swaps the mech's camera view table and blends the local camera to it.
 */
#include "GameShared.h"
#include "cPlayer.h"
#include "cThinkPlRg.h"
#include "sInfoManager.h"
#include "uCtrlCamera.h"
#include "uModel.h"
#include "uRg03.h"
#include "uRg06.h"
#include "uRg07.h"
#include "uRigant.h"

#include <cmath>

namespace {

bool isDrill(u8 id) { return id == 0x03 || id == 0x13 || id == 0x53; }
bool isCar(u8 id) { return id == 0x06 || id == 0x16 || id == 0x56 || id == 0x66; }
// These models take their dash direction from joint 20's matrix; the others are turned by the
// body's yaw.
bool usesJointBasis(u8 id) {
    return id == 0x01 || id == 0x30 || id == 0x34 || id == 0x51 || id == 0x80 || id == 0x84;
}

}  // namespace

// Sets the speed and heading from the stick; the caller requests the action itself. The stick's x
// and z are negated first, so the vector agrees with the (0, 0, -1) used elsewhere as the heading
// without a stick.
void cThinkPlRg::dash(uCharacter* character, bool jointBasis) {
    const ZeVector3 stick = stickDir();
    const ZeVector3 direction = normalisedOrSelf(ZeVector3(-stick.x, stick.y, -stick.z));
    // The division is done on integers before the cast, so the speed moves in whole steps: 12000
    // gives 4, 22000 gives 7, and anything under 3000 gives 0.
    const f32 speed = f32(stickMagnitude() / 3000);
    const ZeVector3 v = direction * speed;
    ZeVector3 world;
    // A character that is no `uModel` falls back to the yaw even when the joint was asked for.
    if (auto* model = zeCast<uModel>(character); jointBasis && model) {
        ZeMatrix joint;
        model->getJointMatrix(joint, 20);
        world = transformVector(v, joint);
    } else {
        const f32 yaw = character->getAngle().y;
        const f32 s = std::sin(yaw);
        const f32 c = std::cos(yaw);
        // A turn about the y axis: at a yaw of 90 degrees s is 1 and c is 0, so (0, 0, 4) becomes
        // (4, 0, 0).
        world = ZeVector3(c * v.x + s * v.z, v.y, -s * v.x + c * v.z);
    }
    character->setSpd(world);
    character->mMoveVec = normalisedOrSelf(world);
}

// The order matters: a deep fall is handled with or without a pilot, then a mech without a pilot
// uses up the frame, so the eject button and all later input are only read for a piloted one.
bool cThinkPlRg::runCommonSteps(uRigant* mech) {
    if (mech->checkDeepFall(200.0f)) {
        requestAct(mech, 0, 10);
        return true;
    }
    if (!(mech->mStatus & uRigant::kStatusPiloted)) {
        // A running action is left to finish before the stand is requested.
        if (!busy(mech))
            requestAct(mech, 0, 0);
        return true;
    }
    return checkEjectButton(mech);
}

// With the stick pushed the dash goes along it; otherwise the mech dashes in place, which the wheeled mech
// cannot do in its vehicle form.
bool cThinkPlRg::tryDash(uRigant* mech, s32 magnitude) {
    if (!isSpec(0x800) || !isTrg(0x2) || mech->isDashBlocked())
        return false;
    const u8 id = mech->mId;
    // A stick at 15000 sends a normal model along the stick, while a heavy one, which needs 22000,
    // takes the dash in place below.
    const s32 threshold = mech->isHeavyDash() ? kRunStick : kWalkStick;
    if (magnitude >= threshold) {
        requestAct(mech, 0, 3);
        dash(mech, usesJointBasis(id));
        return true;
    }
    // Answering false leaves the press unused, so the later steps of `runActions` can still take
    // it.
    if (isCar(id) && formOf(mech) == 0)
        return false;
    requestAct(mech, 0, 3);
    mech->setSpd(ZeVector3(0.0f, 0.0f, 0.0f));
    mech->mMoveVec = ZeVector3(0.0f, 0.0f, -1.0f);
    return true;
}

// Each frame of a player's mech: the camera's turn limit, the sickle's lock-on search, the common steps, the
// special and the vulcan, then the air or ground input, the actions (when the lock or the motion allows) and
// last the movement; the first step that takes the frame ends it. Most steps are gated by bits of the model's
// `mSpec`.
void cThinkPlRg::operateMech(uCharacter* character) {
    auto* mech = zeCast<uRigant>(character);
    if (!mech)
        return;
    const bool locked = isLocked(mech);
    const bool hold = mech->isWeaponHold();
    // Two bits of this word loosen the lock: `kCancelLv2` opens the button actions and
    // `kCancelLv1` the movement.
    const u32 motion = mech->getMotion(0).mSequence[0];
    const s32 magnitude = stickMagnitude();
    if (isSpec(0x20000000)) {
        uCtrlCamera* camera = getLocalCamera();
        // The limit is set only while none is active, so it stays centred on the body's rotation
        // at that moment instead of following it each frame.
        if (camera && !camera->getRotLimit()) {
            const ZeQuaternion body = mech->getQuat();
            camera->setRotLimit(true, &body, 180);
        }
    }
    if (isSpec(0x80000000) && isOn(0x400))
        if (auto* sickle = zeCast<uRg07>(mech); sickle && mech->mId == 0x07)
            sickle->requestSearchLockOn();
    // The camera limit and the lock-on search come before this, so they also run on frames the
    // common steps use up.
    if (runCommonSteps(mech))
        return;
    // Neither the special nor the vulcan ends the frame: the mech can still act and move after
    // starting one.
    if (isSpec(0x40000) && isOn(0x1000) && mech->isSpecialReady()) {
        mech->startSpecial();
        mSubWork = 1;
    }
    if (isSpec(0x4000000) && isOn(0x1000) && mech->isVulcanReady()) {
        mech->startVulcan();
        mSubWork = 1;
    }
    const u32 jump = mech->mJump.mRno;
    // Both branches fall through to the actions and the movement when they leave the frame unused.
    if (jump == 2 || jump == 3) {
        if (runAirInput(mech, hold, magnitude))
            return;
    } else if (runGroundInput(mech, hold, magnitude)) {
        return;
    }
    if ((allowActions(mech) || (motion & kCancelLv2) || !locked) && runActions(mech, magnitude))
        return;
    runMovement(mech, locked, motion, magnitude);
}

// The input for jump states 2 and 3. The shots are forced here, while on the ground they respect
// the lock; firing never takes the frame.
bool cThinkPlRg::runAirInput(uRigant* mech, bool hold, s32 magnitude) {
    if (isSpec(0x80) && !hold)
        fireMechWeapons(mech, true, false);
    if (isSpec(0x100)) {
        if (mech->isAct3()) {
            // Only the hover button takes the frame: without it the air actions below stay open.
            if (isTrg(0x2)) {
                requestAct(mech, 0, 9);
                if (magnitude > 11999)
                    steerByStick(mech, 0);
                else
                    mech->mMoveVec = ZeVector3(0.0f, 0.0f, -1.0f);
                return true;
            }
        } else if (mech->isAct9Start()) {
            if (isTrg(0x2)) {
                mech->onHoverEnd();
                requestAct(mech, 0, 10);
                return true;
            }
            if (magnitude > 11999)
                steerByStick(mech, 0);
        }
    }
    if (isSpec(0x10000000) && (mech->isAct3() || mech->isAct9Start()) && isTrg(0x4)) {
        requestAct(mech, 1, 3);
        return true;
    }
    if (isSpec(0x400) && mech->isAct3() && isTrg(0x10) && magnitude > 11999) {
        steerByStick(mech, 0);
        requestAct(mech, 0, 12);
        return true;
    }
    if (isSpec(0x10000) && mech->isAct6() && isTrg(0x10)) {
        requestAct(mech, 0, 24);
        return true;
    }
    // Shares button 0x2 with the hover above, which returns first in this state, so action 7 is
    // only reached by models without bit 0x100.
    if (isSpec(0x2000) && mech->isAct3() && isTrg(0x2)) {
        requestAct(mech, 0, 7);
        return true;
    }
    return false;
}

// The ground inputs that end or steer a running action: the shots, the hover, the drill's and 0x33's attack,
// the rise and the drop, and the sickle's gesture chains; true when one took the frame.
bool cThinkPlRg::runGroundInput(uRigant* mech, bool hold, s32 magnitude) {
    const u8 id = mech->mId;
    if (isSpec(0x40) && !hold)
        fireMechWeapons(mech, false, isLocked(mech));
    if (isSpec(0x80000) && mech->isAct27()) {
        if (isTrg(0x10)) {
            mech->requestHoverEnd();
            return true;
        }
        if (magnitude > 11999)
            steerByStick(mech, 0);
    }
    // The press ends the attack of the drill or 0x33. Without it a busy drill still uses up the
    // frame, which keeps other actions and movement from cutting in; 0x33 goes on to the later
    // steps.
    if (isSpec(0x200000) && mech->isExState10()) {
        if (isTrg(0x4)) {
            if (isDrill(id) || id == 0x33) {
                mech->requestAttackEnd();
                return true;
            }
        } else if (isDrill(id) && busy(mech)) {
            return true;
        }
    }
    // Zero below the walk threshold, so letting go of the stick clears the heading during the rise
    // and the drop, which write it every frame.
    const ZeVector3 along = magnitude >= kWalkStick ? stickDir() : ZeVector3(0.0f, 0.0f, 0.0f);
    if (isSpec(0x400000) && mech->isAct3Alt()) {
        if (isTrg(0x10)) {
            mech->requestRiseEnd();
            return true;
        }
        mech->mMoveVec = along;
    }
    if (isSpec(0x800000) && mech->isAct10()) {
        if (isTrg(0x2)) {
            mech->requestDropEnd();
            return true;
        }
        mech->mMoveVec = along;
    }
    // The sickle mech's combo: a gesture or a released button picks the next swing.
    if (isSpec(0x2000000) && id == 0x07) {
        // Gestures are tested from the highest index down, so the higher one wins when several
        // hold. With no gesture, releasing either of the two held buttons gives the same swing as
        // gesture 0.
        if (mech->isExState16()) {
            if (isGestureB(2))
                return startAction30(mech), true;
            if (isGestureB(1))
                return startAction26(mech), true;
            if (isGestureB(0))
                return startAction24(mech), true;
            if (!isOn(0x200) || !isOn(0x1))
                return startAction24(mech), true;
        } else if (mech->isExState17()) {
            if (isGestureC(2))
                return startAction30(mech), true;
            if (isGestureC(1))
                return startAction29(mech), true;
            if (isGestureC(0))
                return startAction28(mech), true;
            if (!isOn(0x100) || !isOn(0x1))
                return startAction28(mech), true;
        }
    }
    return false;
}

// The button actions a mech starts, in priority order, each behind its `mSpec` bit: the anchor shot, the
// dash, action 22, the side step, the hover, the attacks of the drill and of 0x41, the rise, the drop, action
// (1, 0), the gestures, the sickle's swings and the transformation; true when one took the frame.
bool cThinkPlRg::runActions(uRigant* mech, s32 magnitude) {
    const u8 id = mech->mId;
    const u32 jump = mech->mJump.mRno;
    // The first form keeps the drill from the side step and the hover and opens its attacks (1, 0)
    // and (1, 1).
    const bool firstForm = isDrill(id) && formOf(mech) == 0;
    if (isSpec(0x1) && isTrg(0x4)) {
        requestAct(mech, 0, 35);
        if (cPlayer* local = cPlayer::getLocal())
            local->mAnchorStatus = getFireHitScr() ? 3 : 2;
        return true;
    }
    if (tryDash(mech, magnitude))
        return true;
    // Takes every press of 0x10 that gets here, so the later uses of that button are for models
    // without this bit.
    if (isSpec(0x1000) && isTrg(0x10)) {
        startAction22(mech);
        if (magnitude < kWalkStick)
            mech->setSpd(ZeVector3(0.0f, 0.0f, 0.0f));
        else
            dash(mech, false);
        return true;
    }
    // The drill has this bit and the transformation's on one button: in its second form a stick at
    // 12000 or more sidesteps, while a stick at rest lets the press through to the form change.
    if (isSpec(0x200) && isTrg(0x10) && magnitude > 11999 && !mech->isSideStepBlocked() && !firstForm &&
        jump == 1) {
        steerByStick(mech, 0);
        requestAct(mech, 0, 11);
        return true;
    }
    if (isSpec(0x80000) && isTrg(0x10) && magnitude > 11999 && !firstForm) {
        steerByStick(mech, 0);
        requestAct(mech, 0, 27);
        return true;
    }
    // Button 0x4 gives the first-form drill (1, 0) and 0x41 (1, 2). Button 0x100 is only looked at
    // when 0x4 was not pressed.
    if (isSpec(0x200000) && jump == 1) {
        if (isTrg(0x4)) {
            if (firstForm || id == 0x41) {
                mech->mMoveVec = ZeVector3(0.0f, 0.0f, -1.0f);
                requestAct(mech, 1, firstForm ? 0 : 2);
                return true;
            }
        } else if (isTrg(0x100) && firstForm) {
            requestAct(mech, 1, 1);
            return true;
        }
    }
    if (isSpec(0x8000000) && isTrg(0x10) && id == 0x41) {
        requestAct(mech, 1, 5);
        return true;
    }
    if (isSpec(0x400000) && isTrg(0x10)) {
        requestAct(mech, 0, 3);
        return true;
    }
    if (isSpec(0x800000) && isTrg(0x2)) {
        requestAct(mech, 0, 10);
        return true;
    }
    if (isSpec(0x40000000) && isTrg(0x1000)) {
        requestAct(mech, 1, 0);
        return true;
    }
    if (isSpec(0x1000000)) {
        // On other models gesture 1 is passed over and gesture 0 is tested next.
        if (isGestureA(1) && (id == 0x00 || id == 0x08 || id == 0x50)) {
            mech->startGestureAttack();
            mSubWork = 1;
            return true;
        }
        if (isGestureA(0)) {
            requestAct(mech, 1, 2);
            return true;
        }
    }
    // Opens the combo that `runGroundInput` continues. The held button pairs come before the
    // gestures, so a gesture made while holding a pair does not start its own swing.
    if (isSpec(0x2000000) && id == 0x07 && !mech->isExState15()) {
        if (isOn(0x200) && isOn(0x1))
            return requestAct(mech, 1, 14), true;
        if (isOn(0x100) && isOn(0x1))
            return requestAct(mech, 1, 15), true;
        if (isGestureB(1))
            return startAction26(mech), true;
        if (isGestureC(1))
            return startAction29(mech), true;
        if (isGestureB(0))
            return startAction24(mech), true;
        if (isGestureC(0))
            return startAction28(mech), true;
    }
    // The transformation: the drill swaps form, and the wheeled mech (0x06, 0x56) in its robot form turns
    // back into the vehicle; both change the camera's views.
    if (isSpec(0x20000) && isTrg(0x10) && jump == 1) {
        if (isDrill(id)) {
            // Read before the request, because the action, the sight height and the view table
            // must all follow the form being left: form 1 gives action 98 and table B, form 0
            // gives 97 and table A.
            const bool second = formOf(mech) == 1;
            requestAct(mech, 0, second ? 98 : 97);
            if (uCtrlCamera* camera = getLocalCamera(); camera && second)
                camera->mSightPos.y = mech->getPos().y + 500.0f;
            changeMechView(mech, second ? sViewTableB : sViewTableA, true);
            return true;
        }
        if (auto* car = zeCast<uRg06>(mech);
            car && (id == 0x06 || id == 0x56) && car->mMode == 1 && !car->mIsCantChange) {
            requestAct(mech, 0, 96);
            changeMechView(mech, sViewTableD, false);
            if (uCtrlCamera* camera = getLocalCamera())
                camera->mMode = 7;
            return true;
        }
    }
    return false;
}

// In each of these tables the last two rows repeat the first two with the second value at zero;
// keep the row order, as the views are picked by position.
const CameraViewParam cThinkPlRg::sViewTableA[kViewNum] = {
    {600.0f, 600.0f, 1000.0f, 200.0f, 500.0f},
    {1200.0f, 1200.0f, 1000.0f, 200.0f, 500.0f},
    {600.0f, 0.0f, 1000.0f, 200.0f, 500.0f},
    {1200.0f, 0.0f, 1000.0f, 200.0f, 500.0f},
};
const CameraViewParam cThinkPlRg::sViewTableB[kViewNum] = {
    {280.0f, 280.0f, 1000.0f, 200.0f, 300.0f},
    {800.0f, 800.0f, 1000.0f, 200.0f, 320.0f},
    {280.0f, 0.0f, 1000.0f, 200.0f, 300.0f},
    {800.0f, 0.0f, 1000.0f, 200.0f, 320.0f},
};
const CameraViewParam cThinkPlRg::sViewTableC[kViewNum] = {
    {260.0f, 260.0f, 300.0f, 70.0f, 310.0f},
    {640.0f, 640.0f, 300.0f, 80.0f, 310.0f},
    {260.0f, 0.0f, 300.0f, 70.0f, 310.0f},
    {640.0f, 0.0f, 300.0f, 80.0f, 310.0f},
};
// The near and far rows are equal, so this form looks the same in either view.
const CameraViewParam cThinkPlRg::sViewTableD[kViewNum] = {
    {360.0f, 360.0f, 300.0f, 100.0f, 175.0f},
    {360.0f, 360.0f, 300.0f, 100.0f, 175.0f},
    {360.0f, 0.0f, 300.0f, 100.0f, 175.0f},
    {360.0f, 0.0f, 300.0f, 100.0f, 175.0f},
};

void cThinkPlRg::changeMechView(uRigant* mech, const CameraViewParam* table, bool byCamType) {
    // The mech gets the table even without a local camera; only the blend is skipped.
    mech->setCameraViewTable(table);
    uCtrlCamera* camera = getLocalCamera();
    if (!camera)
        return;
    const sInfoManager* info = sInfoManager::spInstance;
    // Without the information manager the type counts as 0, which picks the far view.
    const u32 type = info ? info->mConfig.mTmpData.mCamType : 0;
    if (!byCamType)
        camera->changeView(mech, true, kViewFrames, true);
    else if (type <= 2)
        camera->changeView(mech, type == 0, kViewFrames, true);
}

// `blockMove` wins over everything, and `allowMove` or the cancel bit only lifts the lock. A model
// with neither walk bit, such as one with `mSpec` 0x00000044, is always held.
bool cThinkPlRg::isMoveHeld(uRigant* mech, bool locked, u32 motion) {
    return blockMove(mech) || (!allowMove(mech) && locked && !(motion & kCancelLv1)) || !isSpec(0xC000);
}

// The stand waits for a running action, but a mech that cannot stand still gets its idle move
// without that check.
void cThinkPlRg::standOrIdle(uRigant* mech) {
    if (canStandStill(mech)) {
        if (!busy(mech))
            requestAct(mech, 0, 0);
        return;
    }
    setIdleMoveVec(mech);
    startIdleMove(mech);
}

// The stick walks the mech, or runs it where the model may (`mSpec` 0x8000); a mech that cannot stand still
// keeps its idle move.
bool cThinkPlRg::moveByStick(uRigant* mech, s32 magnitude) {
    if (magnitude >= kWalkStick) {
        steerByStick(mech, 0);
        if (magnitude < kRunStick) {
            if (mech->mActNo == actNo(0, 1) && busy(mech))
                return false;
            return requestAct(mech, 0, 1), true;
        }
        if (isSpec(0x8000)) {
            if (mech->mActNo == actNo(0, 2) && busy(mech))
                return false;
            return requestAct(mech, 0, 2), true;
        }
        if (mech->mActNo == actNo(0, 1))
            return false;
        return requestAct(mech, 0, 1), true;
    }
    if (!canStandStill(mech)) {
        setIdleMoveVec(mech);
        startIdleMove(mech);
        return true;
    }
    if (mech->mActNo == actNo(0, 0))
        return false;
    // Forced and without a `busy` check, so releasing the stick replaces the walk or run at once,
    // unlike in `standOrIdle`.
    return requestActForce(mech, 0, 0), true;
}

// Nothing follows this step in the frame, so the answer of `moveByStick` is dropped.
void cThinkPlRg::runMovement(uRigant* mech, bool locked, u32 motion, s32 magnitude) {
    if (isMoveHeld(mech, locked, motion))
        standOrIdle(mech);
    else
        moveByStick(mech, magnitude);
}
