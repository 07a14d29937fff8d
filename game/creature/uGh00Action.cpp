// The two-clawed creature's damage reactions and deaths.
#include "GameShared.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uGh00.h"

#include <algorithm>

namespace {

// Tested by the four death methods below. When the bit is set they take the frozen effect ids and
// the frozen sound numbers instead of the plain ones.
constexpr u32 kStatusFrozenDeath = 1u << 6;
// Stands in for the hit node when there is no damage info. It matches none of the node ranges in
// flinch(), so the motion is then picked by hit angle alone.
constexpr u8 kFlinchNodeless = 6;
// Also serves as a marker: flinch() compares the running motion with it to decide whether the
// 15-frame ease is due.
constexpr u16 kFlinchCore = 108;
constexpr u16 kFlinchCoreBack = 121;

// A full circle is 4096 units. Adding 512 centres each quarter on its axis: -512 to 511 gives 0,
// 512 to 1535 gives 1, 1536 to 2559 gives 2. Negative angles wrap through the mask: -600 becomes
// -88, shifts to -1 and masks to 3.
u32 quadrantOf(s32 angle) { return u32((angle + 512) >> 10) & 3; }

// knockBack() moves the creature on each call by mSign * (share * mScale + mBase), where share
// falls from 1 to 0 over mTime. Row 0 therefore starts near -(12 + 10) = -22 and slows to -10.
struct KnockBack {
    u16 mMotion;
    u16 mFollow;
    f32 mTime;
    bool mIsSideways;
    f32 mSign;   // of the move
    f32 mScale;  // of the timer's share
    f32 mBase;
};

// By the quadrant of the hit angle.
constexpr KnockBack kKnockBacks[4] = {
    {122, 130, 30.0f, false, -1.0f, 12.0f, 10.0f},
    {111, 131, 21.0f, true, -1.0f, 27.0f, 28.0f},
    {125, 113, 20.0f, false, 1.0f, 27.0f, 30.0f},
    {110, 112, 21.0f, true, 1.0f, 27.0f, 28.0f},
};

}  // namespace

// Works on layer 0 at mBaseMotSpd. The attribute comes before the start frame here, so a caller
// that wants a start frame has to give the attribute as well.
void uGh00::playMotion(u16 motion, f32 blend, u32 attr, f32 from) {
    uModel::setMotion(0, motion, blend, from, mBaseMotSpd, attr);
}

// mRno2 picks the reaction and mRno3 is the step inside it. A reaction has to move mRno3 off 0 on
// its first call, or it would restart its motion and lose its speed on the next one.
void uGh00::modeHandler3() {
    if (mRno3 == 0)
        mSpd = ZeVector3();
    switch (mRno2) {
    case 2:
        // Damage info with a zero Flag is passed on as null, which flinch() treats as a hit on no
        // particular node.
        flinch(mHit.mpDmgInfo && mHit.mpDmgInfo->Flag ? mHit.mpDmgInfo : nullptr);
        break;
    case 3:
        knockBack();
        break;
    case 8:
        electricReaction();
        break;
    case 128:
    case 129:
    case 130:
    case 131:
        heavyReaction();
        break;
    default:
        uGharl::modeHandler3();
        break;
    }
}

// Step 0 picks the motion, 1 waits for its end, 2 hands an arm's turn to the body, 3 eases the
// core's flinch out and 4 is finished. mWork[1] carries the turn from step 0 to step 2.
void uGh00::flinch(const cHit::DmgInfo* info) {
    if (mRno3 == 0) {
        const u32 node = info ? info->NodeNo : kFlinchNodeless;
        const s32 angle = getHitAngle();
        u16 motion = 0;
        f32 turn = 0.0f;
        if (node == 0 || node == 35) {
            // Angles from 1536 to 2559 count as the back, the same span that quadrantOf() maps to
            // 2. For example 2048 leaves 512, which is within 0 to 1023.
            const s32 back = angle - 1536;
            motion = back >= 0 && back <= 1023 ? kFlinchCoreBack : kFlinchCore;
        } else if (node >= 8 && node <= 11) {
            motion = 107;
            // On the 4096-unit circle 3299 is about 290 degrees, or 70 the other way, so it
            // mirrors the 796 (about 70 degrees) of the nodes 12 to 15.
            turn = 3299.0f;
        } else if (node >= 12 && node <= 15) {
            motion = 106;
            turn = 796.0f;
        } else {
            static constexpr u16 kFront[] = {118, 120}, kLeft[] = {99, 101, 97, 102}, kBack[] = {119, 121},
                                 kRight[] = {98, 100, 96, 103};
            // One draw serves whichever quarter was hit. It is reduced by 2 for front and back and
            // by 4 for the sides, to match the lengths of the tables.
            const u32 r = nextRandom();
            switch (quadrantOf(angle)) {
            case 0:
                motion = kFront[r % 2];
                break;
            case 1:
                motion = kLeft[r % 4];
                break;
            case 2:
                motion = kBack[r % 2];
                break;
            default:
                motion = kRight[r % 4];
                break;
            }
        }
        mWork[1] = turn;
        playMotion(motion, 20.0f);
        enterBusy(1);
        // After the motion: the core's flinch eases back to standing for 15 frames, an arm's flinch hands its
        // turn over to the body, the others are free at once.
    } else if (mRno3 == 1 && isMotionEnded()) {
        // Only motion 108 takes the ease. The core's back motion has a turn of 0 and so reaches
        // the last branch, which frees the creature at once.
        if (getMotion(0).mMotionNo == kFlinchCore) {
            playMotion(0, 15.0f, 0);
            mFTimer0 = 15.0f;
            mRno3 = 3;
        } else if (mWork[1] != 0.0f) {
            mRno3 = 2;
        } else {
            mStatus &= ~kStatusBusy;
            mRno3 = 4;
        }
    } else if (mRno3 == 2) {
        // The stored turn is applied in the same step that starts the blend to motion 0, so the
        // body's heading and the pose change over together.
        rotateBodyKeepJoint(1, s32(mWork[1]));
        playMotion(0, 10.0f, 0);
        mStatus &= ~kStatusBusy;
        mRno3 = 4;
    } else if (mRno3 == 3) {
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f || isMotionEnded()) {
            mStatus &= ~kStatusBusy;
            mRno3 = 4;
        }
    }
}

// The knock-back (mode 3 action 3): turned by the hit's quarter, pushed back or sideways, fast at first
// and slowing over the row's time, then the follow motion and down for 120 frames.
void uGh00::knockBack() {
    if (mRno3 == 0) {
        const u32 q = quadrantOf(getHitAngle());
        // The quarter is kept so that the later steps read the same row even if the hit angle
        // changes meanwhile.
        mWork[1] = f32(q);
        // Quarter 1 gives 3072, a quarter turn back, and quarter 0 gives 4096, a full circle that
        // adds nothing.
        turnTowardHit(s32((4 - q) * 1024));
        // mFTimer0 counts down while mFTimer1 keeps the total that the share is divided by.
        mFTimer0 = mFTimer1 = kKnockBacks[q].mTime;
        playMotion(kKnockBacks[q].mMotion, 20.0f, Motion::AttrNoRoot | Motion::AttrNoLoop);
        enterBusy(1);
        return;
    }
    if (mRno3 > 2)
        return;
    const KnockBack& kind = kKnockBacks[u32(mWork[1]) & 3];
    // A remainder below 1 snaps to 0. A step longer than the remainder can still make the timer
    // negative, hence the clamp on the next line.
    mFTimer0 = mFTimer0 >= 1.0f ? mFTimer0 - frameStep() : 0.0f;
    const f32 share = mFTimer1 > 0.0f ? std::max(mFTimer0, 0.0f) / mFTimer1 : 0.0f;
    // With row 1 at 10.5 of its 21 frames the share is 0.5, so the move is -(0.5 * 27 + 28) =
    // -41.5.
    const f32 d = kind.mSign * (share * kind.mScale + kind.mBase);
    if (kind.mIsSideways)
        moveSide(d);
    else
        moveForward(d);
    // The push above also runs during the follow motion, at the bare mBase once the timer has
    // reached 0.
    if (!isMotionEnded())
        return;
    if (mRno3 == 1) {
        playMotion(kind.mFollow, 0.0f);
        mRno3 = 2;
    } else {
        mStatus &= ~kStatusBusy;
        setDownTimer(120.0f);
        mUCharFlag1 |= Flag1Bit4;
        // Any value above 2 makes the method return early from now on.
        mRno3 = 6;
    }
}

// A creature that is already down gets motion 104, a standing one 129. That 129 is a motion number
// and has nothing to do with the action 129 in heavyReaction().
void uGh00::electricReaction() {
    if (mRno3 == 0) {
        if (mDownTimer > 0.0f)
            playMotion(104, 10.0f);
        else
            playMotion(129, 20.0f, 0);
        mTimer0 = 0;
        enterElectricBusy();
    } else {
        endBusyWithElectric();
    }
}

// Actions 128 and 130 share motion 108 through the last branch. Only 129 raises Flag1Bit4 at the
// end, as the knock-back does.
void uGh00::heavyReaction() {
    if (mRno3 == 0) {
        if (mRno2 == 129)
            playMotion(104, 10.0f);
        else if (mRno2 == 131)
            playMotion(109, 10.0f);
        else
            playMotion(108, 20.0f);
        enterBusy(1);
    } else if (mRno3 == 1 && isMotionEnded()) {
        if (mRno2 == 129)
            mUCharFlag1 |= Flag1Bit4;
        mStatus &= ~kStatusBusy;
        mRno3 = 2;
    }
}

void uGh00::onAction7A() {
    if (mRno3 == 0) {
        static constexpr u16 kMotions[] = {118, 119, 99, 98, 102, 103};
        playMotion(kMotions[nextRandom() % 6], 20.0f);
        mStatus |= kStatusBusy;
        // Gives 10 to 24 frames. The next step only counts them down and leaves the ending to
        // endLavaRoll().
        mFTimer0 = 10.0f + f32(nextRandom() % 15);
        mRno3 = 1;
        return;
    }
    if (mRno3 != 1)
        return;
    mFTimer0 -= frameStep();
    endLavaRoll();
}

// Death: 0 and 128 fall by a motion (the core's last hit has its own, not for a player's creature), the
// feelers limp; 129 ends at once with no energy left; 14 the dissolve, 15 the vanish.
void uGh00::modeHandler4() {
    switch (mRno2) {
    case 0:
    case 128:
        if (mRno3 == 0) {
            if (mRno2 == 128) {
                playMotion(116, 10.0f);
                // Remembered for later: dissolveEffects() and burstEffects() pick different ids
                // for a creature that died lying down.
                mIsDieDown = true;
            } else {
                const cHit::DmgInfo* info = mHit.mpDmgInfo;
                const bool isCoreLast = info && info->NodeNo == 0;
                playMotion(mControlStatus != ControlPlayer && isCoreLast ? 114 : 117, 20.0f);
            }
            mAntenna.makeLimp();
            enterBusy(1);
        } else if (isMotionEnded()) {
            setDieState();
        }
        break;
    case 129:
        setTrans(true);
        mEnergy = 0.0f;
        end();
        break;
    case 14:
        actDie(10.0f, 1300.0f, mControlStatus == ControlPlayer ? 15.0f : 450.0f, 2.0f);
        break;
    case 15:
        actVanish();
        break;
    default:
        uGharl::modeHandler4();
        break;
    }
}

void uGh00::onAction7B() {
    if (mRno3 == 0) {
        static constexpr u16 kMotions[] = {109, 114, 116, 117};
        // The mask works as a modulo only because the table has exactly four entries.
        playMotion(kMotions[nextRandom() & 3], 20.0f);
        mAntenna.makeLimp();
        enterBusy(1);
        return;
    }
    if (!isMotionEnded())
        return;
    const ZeVector3 at = getPos() + ZeVector3(0.0f, 210.0f, 0.0f);
    const ZeVector3 forward = getWorldMatrix(-1)->row(2);
    if (sVelderEffect* fx = effects())
        fx->requestEffect(281, &at, &forward, this, 0, 0, 0, 0);
    setDieState();
    mFootAdjust = false;
}

// Returns whether at least one arm is still unbroken. The answer is the same without an effect
// manager, so onDieStart() plays the arm sound either way.
bool uGh00::dissolveEffects() {
    const bool isFrozen = (mStatus & kStatusFrozenDeath) != 0;
    sVelderEffect* fx = effects();
    // The order is reversed: entry 0 stands for part 1 and entry 1 for part 0. The ids chosen in
    // the loop rely on this.
    const bool arms[2] = {!isPartsBreak(1), !isPartsBreak(0)};
    if (!fx)
        return arms[0] || arms[1];
    if (isFrozen)
        fx->requestEffectKind9(mIsDieDown ? 0x0900000B : 0x0900000A, this, 0x20000000, 0);
    else
        fx->requestEffectKind7(mIsDieDown ? getDieEffectIdB() : getDieEffectIdA(), this, 0, 0);
    for (u32 i = 0; i < 2; ++i) {
        if (!arms[i])
            continue;
        if (isFrozen)
            fx->requestEffectKind9(i == 0 ? 0x0900000C : 0x0900000D, this, 0x20000000, 0);
        else
            fx->requestEffectKind7(i == 0 ? getDieArmEffectIdB() : getDieArmEffectIdA(), this, 0, 0);
    }
    return arms[0] || arms[1];
}

// Only whether the position is null matters here, as it selects the variant; its coordinates are
// not passed to the effects.
bool uGh00::burstEffects(const ZeVector3* position) {
    const bool isFrozen = (mStatus & kStatusFrozenDeath) != 0;
    // Gives 0 to 3 for the body. A position and a creature lying down make 3, so the id is base +
    // 3, or 0x0A000015 when frozen. The arms follow at base + 4 and 5 for part 1 and base + 6 and
    // 7 for part 0.
    const u32 i = (position ? 2u : 0u) + (mIsDieDown ? 1u : 0u);
    const u32 second = position ? 1u : 0u;
    const u32 base = getBurstEffectId(0);
    sVelderEffect* fx = effects();
    const auto burst = [&](u32 frozenId, u32 id) {
        if (!fx)
            return;
        if (isFrozen)
            fx->requestEffectKind10(frozenId, this, nullptr, 0);
        else
            fx->requestEffectKind8(id, this, nullptr, 0);
    };
    burst(0x0A000012 + i, base + i);
    const bool arm0 = !isPartsBreak(0), arm1 = !isPartsBreak(1);
    if (arm0)
        burst(0x0A000018 + second, base + 6 + second);
    if (arm1)
        burst(0x0A000016 + second, base + 4 + second);
    return arm0 || arm1;
}

void uGh00::playCommonAt(s32 no) { playFixedCommonSe(no, getPos()); }

// Each frozen sound number lies 7 above its plain one. The second sound is played only while an
// arm is left to dissolve.
void uGh00::onDieStart() {
    const bool isFrozen = (mStatus & kStatusFrozenDeath) != 0;
    const bool hasArm = dissolveEffects();
    playCommonAt(isFrozen ? 33 : 26);
    if (hasArm)
        playCommonAt(isFrozen ? 31 : 24);
    if ((mKind == 5 || mKind == 6) && mIsBgmSet) {
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopBgm(2, 0, 30, 1);
        // Cleared even when there is no sound manager, so a later call does not ask again for the
        // music to stop.
        mIsBgmSet = false;
    }
}

// The burst decides only about the arm sound; the death arms are spawned whether or not an arm was
// still whole.
void uGh00::onDieBody(const ZeVector3* position) {
    const bool isFrozen = (mStatus & kStatusFrozenDeath) != 0;
    playCommonAt(isFrozen ? 34 : 27);
    if (burstEffects(position))
        playCommonAt(isFrozen ? 32 : 25);
    spawnDeathArms(getDeathArmsKind());
}
