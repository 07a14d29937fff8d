/*
 * Recognises input patterns of the local player, one small state machine per entry of a type list.
 * The owner calls the update once a frame; each recogniser picks its routine by type and control
 * option, advances its phase and leaves a result to be queried by list index. Stick gestures
 * remember a start direction and magnitude and measure later positions against it, timed by the
 * system timer, while the button patterns count their own timers in frame steps.
 */
#include "cKeyCommand.h"
#include "GameShared.h"

#include "VectorAngle.h"
#include "cCharacterState.h"
#include "cPlayer.h"
#include "sInfoManager.h"
#include "sVelderMain.h"

ZE_CLASS_DEFINE(cKeyCommand, ZeObject, Unit)
ZE_CLASS_DEFINE(cKeyCommand::CmdWork, ZeObject, Unit)

namespace {

// Stick magnitudes and swing lengths share one scale, on which full tilt is 32767; angles are
// radians and windows are frames.
constexpr s32 kSwingStart = 20000;
constexpr f32 kSwingCone = 0.43633232f;    // 25 degrees
constexpr f32 kSwingReverse = 2.7052605f;  // 155 degrees
constexpr f32 kSwingLength = 15000.0f;
constexpr f32 kSwingAbort = 10000.0f;
constexpr f32 kSwingWindow = 3.0f;
constexpr s32 kType5Start = 28000;
constexpr f32 kType5Cone = 2.8797934f;  // 165 degrees
constexpr s32 kShakeFull = 32767;
constexpr f32 kShakeSwing = 14000.0f;
constexpr s32 kShakePhase2Min = 12000;
constexpr f32 kShakeWindow1 = 5.0f;
constexpr f32 kShakeWindow2 = 7.0f;

// Indexed by type minus 2 for types 2 to 4; type 5 uses the first entry.
const ZeVector3 kReference[3] = {{0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};

// Without the main object the time stands at 0, so a started gesture does not time out.
f32 frameNo() {
    const sVelderMain* main = sVelderMain::getInstance();
    return main ? f32(main->mSystemTimer) : 0.0f;
}

u32 controlType() {
    const sInfoManager* info = sInfoManager::spInstance;
    return info ? info->mConfig.mTmpData.mCtrlType : 0;
}

}  // namespace

// The recognisers are owned here and keep the order of the list, so a result's index is the type's
// position in it.
cKeyCommand::cKeyCommand(const u32* const* types) : mpTypes(types) {
    for (u32 i = 0; types && types[i] && mCount < kCmdWorkMax; ++i)
        mpCmdWork[mCount++] = new CmdWork(s32(*types[i]));
}

cKeyCommand::~cKeyCommand() {
    for (CmdWork*& work : mpCmdWork) {
        delete work;
        work = nullptr;
    }
}

void cKeyCommand::update() {
    for (CmdWork* work : mpCmdWork) {
        if (work)
            work->update();
    }
}

bool cKeyCommand::getResult(u32 index) const {
    return index < kCmdWorkMax && mpCmdWork[index] && mpCmdWork[index]->getResult();
}

// Leaves `out` untouched when the index has no recogniser, so the caller should set it beforehand.
void cKeyCommand::getDirection(ZeVector3& out, u32 index) const {
    if (index < kCmdWorkMax && mpCmdWork[index])
        mpCmdWork[index]->getDirection(out);
}

u32 cKeyCommand::getMagnitude(u32 index) const {
    return index < kCmdWorkMax && mpCmdWork[index] ? mpCmdWork[index]->getMagnitude() : 0;
}

// The magnitude stays as it was; it is written again when the next phase is entered.
void cKeyCommand::CmdWork::reset() {
    mRno0 = 0;
    mDirection = {};
}

void cKeyCommand::CmdWork::storeStart(const ZeVector3& direction, u32 magnitude) {
    mDirection = direction;
    mMagnitude = magnitude;
}

void cKeyCommand::CmdWork::enterPhase(u8 phase, const ZeVector3& direction, s32 magnitude) {
    mRno0 = phase;
    mTimer0 = frameNo();
    storeStart(direction, u32(magnitude));
}

bool cKeyCommand::CmdWork::swingReversed(const ZeVector3& direction, s32 magnitude) {
    f32 angle = 0.0f;
    f32 size = 0.0f;
    if (!swingVector(direction, u32(magnitude), angle, size))
        return false;
    // From 20000 forward to 5000 backward the stick has moved 25000 at 180 degrees, which
    // completes the swing. A reversal seen at a length between 10000 and 15000 fails this test and
    // is cancelled by the next one.
    if (angle >= kSwingReverse && size > kSwingLength) {
        reset();
        return true;
    }
    if (angle > kSwingCone && size > kSwingAbort)
        reset();
    return false;
}

bool cKeyCommand::CmdWork::swingVector(const ZeVector3& direction, u32 magnitude, f32& angle,
                                       f32& size) const {
    // The path of the stick's tip, not its current direction, is what gets measured, so speed and
    // depth of the swing both count.
    const ZeVector3 vector = direction * f32(magnitude) - mDirection * f32(mMagnitude);
    // A stick that has not moved gives a zero vector, which has no angle. Movement exactly at
    // right angles to the start is also passed over.
    if (dot(vector, mDirection) == 0.0f)
        return false;
    angle = angleBetween(vector, mDirection);
    size = length(vector);
    return true;
}

// Once a frame per command; `mResult` tells whether the command's input was made this frame. The stick types
// 2-5 do nothing under control type 0, and type 5 answers only under control type 2.
void cKeyCommand::CmdWork::update() {
    const cPlayer* player = cPlayer::getLocal();
    const u32 type = controlType();
    const bool stickType = mType >= 2 && mType <= 5;
    if (stickType && type == 0)
        return;
    if (!player) {
        // Only the result is cleared; the phase and timers stay for when a player is there again.
        mResult = false;
        return;
    }
    if (mType == 0)
        mResult = pressType0(*player);
    else if (mType == 1)
        mResult = longPressType1(*player);
    else if (mType >= 2 && mType <= 4 && type == 2)
        mResult = swing(*player, kReference[mType - 2]);
    else if (mType >= 2 && mType <= 4 && type == 1) {
        // Cones of 45, 20 and 15 degrees and reversals of 150, 160 and 165 degrees for types 2, 3
        // and 4.
        static constexpr f32 kCone[3] = {0.7853982f, 0.34906587f, 0.26179939f};
        static constexpr f32 kReversal[3] = {2.6179938f, 2.7925270f, 2.8797934f};
        static constexpr s32 kFinal[3] = {20000, 19000, 19000};
        const u32 i = u32(mType - 2);
        mResult = shake(*player, kReference[i], kCone[i], kReversal[i], kFinal[i]);
    } else if (mType == 5)
        mResult = type == 2 && swingType5(*player);
    else if (mType == 6)
        mResult = repeatType6(*player);
    else if (mType >= 7 && mType <= 15)
        mResult = chargeType7(*player);
    else
        mResult = false;
}

bool cKeyCommand::CmdWork::pressType0(const cPlayer& player) {
    const cPlayer::PlPad& pad = player.mPad;
    if (pad.mTrg & cPlayer::PlPad::ButtonLeftStick) {
        mRno0 = 1;
        // With a frame step of 1 the result holds for two frames, the press and the one after; a
        // new press restarts the count.
        mTimer0 = 2.0f;
    }
    if (mRno0 != 1)
        return false;
    storeStart(pad.mDir[0], u32(pad.mMagnitude[0]));
    mTimer0 -= frameStep();
    if (mTimer0 <= 0.0f)
        mRno0 = 0;
    return true;
}

bool cKeyCommand::CmdWork::longPressType1(const cPlayer& player) {
    const cPlayer::PlPad& pad = player.mPad;
    if (mRno0 == 0) {
        if (pad.mTrg & cPlayer::PlPad::ButtonBack) {
            mRno0 = 1;
            mTimer0 = 22.0f;
        }
        return false;
    }
    if (mTimer0 > 0.0f)
        mTimer0 -= frameStep();
    // Taken before the release is handled, so once the 22 frames are over the result is true on
    // each held frame and also on the frame of letting go.
    const bool runOut = mTimer0 <= 0.0f;
    if (!(pad.mOn & cPlayer::PlPad::ButtonBack))
        mRno0 = 0;
    return runOut;
}

bool cKeyCommand::CmdWork::swing(const cPlayer& player, const ZeVector3& reference) {
    const cPlayer::PlPad& pad = player.mPad;
    const ZeVector3& direction = pad.mDir[1];
    const s32 magnitude = pad.mMagnitude[1];
    if (mRno0 == 0) {
        // The magnitude must cross the threshold this frame, so a stick already held out does not
        // start a swing.
        if (pad.mOldMagnitude[1] < kSwingStart && magnitude >= kSwingStart &&
            angleBetween(direction, reference) <= kSwingCone) {
            enterPhase(1, direction, magnitude);
        }
        return false;
    }
    if (frameNo() - mTimer0 > kSwingWindow) {
        reset();
        return false;
    }
    // While the stick still moves outward the start follows it, and the reversal is measured from
    // the farthest point. The timer is not restarted, so the three frames run from the first
    // crossing.
    if (angleBetween(direction, mDirection) <= kSwingCone && u32(magnitude) > mMagnitude) {
        storeStart(direction, u32(magnitude));
        return false;
    }
    return swingReversed(direction, magnitude);
}

bool cKeyCommand::CmdWork::swingType5(const cPlayer& player) {
    const cPlayer::PlPad& pad = player.mPad;
    const ZeVector3& direction = pad.mDir[1];
    const s32 magnitude = pad.mMagnitude[1];
    if (mRno0 == 0) {
        // The cone is so wide that only directions within 15 degrees of the opposite of the
        // reference are refused. Unlike the other swing, the start then stays where it was first
        // stored.
        if (pad.mOldMagnitude[1] < kType5Start && magnitude >= kType5Start &&
            angleBetween(direction, kReference[0]) <= kType5Cone) {
            enterPhase(1, direction, magnitude);
        }
        return false;
    }
    if (frameNo() - mTimer0 > kSwingWindow) {
        reset();
        return false;
    }
    return swingReversed(direction, magnitude);
}

// Three phases: the right stick thrown to full tilt within `cone` of `reference`; within `kShakeWindow1`
// frames a swing back past `reversal`; within `kShakeWindow2` a second throw along `reference` that ends the
// shake. A wrong turn on the way starts over.
bool cKeyCommand::CmdWork::shake(const cPlayer& player, const ZeVector3& reference, f32 cone, f32 reversal,
                                 s32 finalMagnitude) {
    const cPlayer::PlPad& pad = player.mPad;
    const ZeVector3& direction = pad.mDir[1];
    const s32 magnitude = pad.mMagnitude[1];
    if (mRno0 == 0) {
        if (pad.mOldMagnitude[1] <= kShakeFull - 1 && magnitude >= kShakeFull &&
            angleBetween(direction, reference) <= cone) {
            enterPhase(1, direction, magnitude);
        }
        return false;
    }
    const f32 elapsed = frameNo() - mTimer0;
    if (mRno0 == 1) {
        if (elapsed > kShakeWindow1) {
            reset();
            return false;
        }
        if (angleBetween(direction, mDirection) <= cone && u32(magnitude) > mMagnitude) {
            storeStart(direction, u32(magnitude));
            return false;
        }
        f32 angle = 0.0f;
        f32 size = 0.0f;
        if (!swingVector(direction, u32(magnitude), angle, size))
            return false;
        if (angle >= reversal && size > kShakeSwing) {
            // The turned position becomes the new start and the timer begins again for the second
            // throw.
            enterPhase(2, direction, magnitude);
        } else if (angle > cone && size > kSwingAbort) {
            reset();
        }
        return false;
    }
    if (elapsed > kShakeWindow2) {
        reset();
        return false;
    }
    // A stick not yet back on course only waits here; the window above is what ends the attempt.
    if (magnitude < kShakePhase2Min || angleBetween(direction, reference) > cone ||
        u32(magnitude) < mMagnitude)
        return false;
    // After a turn to 15000 backward, 15000 forward makes a path of 30000 and completes the shake.
    const f32 size = length(direction * f32(magnitude) - mDirection * f32(mMagnitude));
    if (size > kShakeSwing || magnitude > finalMagnitude) {
        reset();
        return true;
    }
    return false;
}

// Type 6, while the character is in the abyss status: five back presses, each within five frames of the one
// before.
bool cKeyCommand::CmdWork::repeatType6(const cPlayer& player) {
    const cCharacterState* character = cCharacterState::of(player.getChar());
    if (!character)
        return false;
    const cPlayer::PlPad& pad = player.mPad;
    if (mRno0 == 0) {
        // The status is needed only to begin; later presses of the series do not check it again.
        if (!(character->mStatus & cCharacterState::StatusAbyss))
            return false;
        mRno0 = 1;
        mTimer0 = 0.0f;
        // This timer counts the presses still needed, not frames; the other one holds the time
        // left for the next press.
        mTimer1 = 5.0f;
    }
    if (pad.mTrg & cPlayer::PlPad::ButtonBack) {
        mTimer0 = 5.0f;
        mTimer1 -= 1.0f;
        if (mTimer1 <= 0.0f) {
            mRno0 = 0;
            return true;
        }
        return false;
    }
    // Without a first press the time left is 0, so the phase falls back at once and the status is
    // checked again next frame.
    if (mTimer0 <= 0.0f)
        mRno0 = 0;
    else
        mTimer0 -= frameStep();
    return false;
}

// Types 7-15: the button combination held and let go after at least the weapon slot's charge time.
bool cKeyCommand::CmdWork::chargeType7(const cPlayer& player) {
    const cCharacterState* character = cCharacterState::of(player.getChar());
    if (!character) {
        mRno0 = 0;
        return false;
    }
    // Type 12 has index 5: both bits of 0x201 must be held, and slot 2 gives the charge time.
    static constexpr u32 kHold[9] = {0x4, 0x4, 0x4, 0x200, 0x200, 0x201, 0x100, 0x100, 0x101};
    static constexpr u32 kSlot[9] = {0, 1, 2, 0, 1, 2, 0, 1, 2};
    const u32 i = u32(mType - 7);
    const bool hold = (player.mPad.mOn & kHold[i]) == kHold[i];
    if (mRno0 == 0) {
        if (!hold)
            return false;
        mRno0 = 1;
        mTimer0 = 0.0f;
    }
    // The first held frame counts too. For a combination, letting go of either button ends the
    // charge, while other buttons do not matter.
    if (hold) {
        mTimer0 += frameStep();
        return false;
    }
    // Cleared whether or not the charge was long enough, so a short hold has to start from zero.
    mRno0 = 0;
    return mTimer0 >= character->getChargeTime(kSlot[i]);
}
