/*
 * Runs two companion characters that carry an anchor weapon in slot 6. Each class loads and binds
 * its own file table, lets the human's start run, then sets its push-apart weights and anchor.
 * After that it answers the mode calls with its own actions and hands the other numbers to uHuman.
 * Within an action `mRno3` is the step: 0 means not started, and it has to move on once the motion
 * is under way. `kStatusBusy` is held while a one-time motion or a walk is going on and cleared at
 * its end. The second class also shields itself as an NPC and has its own drawn-out death.
 */
#include "uHm04.h"

#include "GameShared.h"
#include "cHmResources.h"
#include "cResMan.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"

// One resource set per class, shared by its instances: the constructor points `mpResMan` at it and
// the destructor releases through it.
cResMan uHm04::sResMan;
cResMan uHm41::sResMan;

namespace {

constexpr u32 kMotSeqEnd = 1u << 0;
constexpr u32 kMomentCompanion = (1u << 6) | (1u << 7) | (1u << 11);
constexpr f32 kHm04SlideFrames = 5.0f;
// Model 04 starts its rope hang at this frame of motion 792, while model 41 waits for a sequence
// mark of the same motion.
constexpr f32 kRetractEndFrame = 50.0f;

constexpr const char* kCompanionMotion = "motion\\hm\\hm04\\hm04";
constexpr const char* kHm04Bank = "HM\\HM_4100\\HM_4100";
constexpr const char* kFoot = "MT_FOOT\\MT_FOOT_HM41\\MT_FOOT_HM41";
constexpr const char* kHit = "collision\\hm\\hm00\\hm00";
// The effects uHm41 asks for itself: 0xFB is the 251 of `onShock`, the other two belong to
// `onDeath`. The count beside this list in `kFiles41` has to follow its length.
constexpr u32 kEffects41[] = {0x000000FB, 0x07000031, 0x07000032};

constexpr cHmFiles kFiles04 = {"model\\hm\\hm44\\hm44",
                               {uHuman::kMotion, kCompanionMotion},
                               {0, 3},
                               "collision\\hm\\hm04\\hm04",
                               kHit,
                               kHm04Bank,
                               kFoot,
                               0,
                               2,
                               nullptr,
                               0,
                               1,
                               nullptr,
                               0,
                               nullptr,
                               0,
                               false};
constexpr cHmFiles kFiles41 = {"model\\hm\\hm46\\hm46",
                               {uHuman::kMotion, kCompanionMotion},
                               {0, 3},
                               "collision\\hm\\hm41\\hm41",
                               kHit,
                               kHm04Bank,
                               kFoot,
                               0,
                               2,
                               kEffects41,
                               3,
                               1,
                               nullptr,
                               0,
                               nullptr,
                               0,
                               false};

/// Every push-apart node on, with its weight; an anchor in slot 6 unless one is carried.
void setUpCompanion(uHuman& human, bool isHm41) {
    for (u32 i = 0; i < human.mObjAdj.mNum; ++i) {
        cObjAdjTree::Node* node = human.mObjAdj.getNode(i);
        if (!node)
            continue;
        node->mEntry = true;
        // Model 41 scales the weight the node already has: a weight of 10 with user work 2 becomes
        // 10 * 3 + 2 + 1 = 33. A second run would scale it again, to 102, so this may run only
        // once per character. Model 04 gets a flat 80 whatever the node held.
        node->mWeight = isHm41 ? node->mWeight * 3.0f + f32(human.getUserWork(6)) + 1.0f : 80.0f;
    }
    if (human.getAnchorWeapon())
        return;
    uCharacter* anchor = uCharacter::create(uCharacter::GroupWeapon, 0, 0, 0);
    // The slot is written before the null test, so a failed creation leaves it null.
    human.mpWp[6] = anchor;
    if (!anchor)
        return;
    // The anchor takes its carrier's control status and side before it is equipped. Its controlled
    // bit is made to agree with that status: nonzero sets it, zero clears it.
    anchor->mControlStatus = human.mControlStatus;
    if (human.mControlStatus)
        anchor->mStatus |= uCharacter::StatusControlled;
    else
        anchor->mStatus &= ~uCharacter::StatusControlled;
    anchor->mAllyType = human.mAllyType;
    human.equipWeapon(anchor, 6);
}

/// Busy with `motion` on layer 0 from the first step until it has ended; true at its end.
bool playOnce(uHuman& human, s32 motion, f32 blend, f32 start, f32 speed, u32 flags, bool ended) {
    // The caller works out `ended` before the new motion starts, so on this first step it still
    // speaks of the motion that played before and is ignored.
    if (human.mRno3 == 0) {
        human.mStatus |= uHuman::kStatusBusy;
        human.startMotion(motion, blend, start, speed, flags);
        human.mRno3 = 1;
        return false;
    }
    if (human.mRno3 != 1 || !ended)
        return false;
    human.mStatus &= ~uHuman::kStatusBusy;
    // Step 2 makes the true result come only once, so a caller can start its follow-up motion on
    // true without restarting it on later steps.
    human.mRno3 = 2;
    return true;
}

}  // namespace

uHm04::uHm04() {
    mpResMan = &sResMan;
    cHmResources::construct(*this, cHmResources::kRecordE04, cHmResources::kJoints2028,
                            cHmResources::EnergyFixed);
}

uHm04::~uHm04() { cHmResources::release(sResMan, *this); }
bool uHm04::requestResources() { return cHmResources::request(sResMan, kFiles04); }
bool uHm04::bindResources() { return cHmResources::bind(sResMan, *this, kFiles04, nullptr); }

void uHm04::initRoutine() {
    uHuman::initRoutine();
    ++mRno0;
    setUpCompanion(*this, false);
}

void uHm04::update() {
    // Set on every update and ahead of the human's, so the bits are there while its code runs even
    // if something has cleared them since.
    mMomentFlag |= kMomentCompanion;
    uHuman::update();
}

// The companion's own mode-2 actions 0 to 8; the rest are the human's.
void uHm04::modeHandler2() {
    // Taken before the switch, so it keeps its value after a case has moved `mRno3` on. Action 1
    // relies on that order: it starts its motion and goes straight on to step 1 in the same call.
    const bool first = mRno3 == 0;
    switch (mRno2) {
    case 0:
        if (first) {
            startMotion(797, kTableBlend, 0.0f, 1.0f, 0);
            mRno3 = 1;
        }
        break;
    case 1:
        // Slide onto the target point over the motion's first `kHm04SlideFrames` frames; when the motion
        // ends, loop motion 789.
        if (first) {
            mStatus |= kStatusBusy;
            startMotion(776, kBlend, 0.0f, mBaseMotSpd, kPlayOnce);
            // The start point is kept because each frame's position is worked out from it and not
            // from the position of the frame before.
            mSlideStartPos = getPos();
            mRno3 = 1;
        }
        if (mRno3 == 1) {
            const f32 frame = getMotion(0).mFrame;
            if (frame <= kHm04SlideFrames) {
                // At frame 0 the body is at the start, at 2.5 halfway and at 5 on the target. The
                // target is read anew each time, so moving it during the slide moves the end
                // point.
                setPos(mSlideStartPos + (mTargetPos - mSlideStartPos) * (frame / kHm04SlideFrames));
            } else {
                // A frame step can jump over frame 5, so the target is set outright instead of
                // relying on the fraction to reach exactly 1.
                setPos(mTargetPos);
                getMotion(0).mAttr = 1;
                mRno3 = 2;
            }
        }
        if (mRno3 == 2 && isLayerEnded(0)) {
            startMotion(789, kBlend, 0.0f, mBaseMotSpd, 0);
            mStatus &= ~kStatusBusy;
            mRno3 = 3;
        }
        break;
    case 2:
        if (first) {
            mStatus |= kStatusBusy;
            startMotion(776, kBlend, 0.0f, mBaseMotSpd, kPlayOnce);
            mRno3 = 1;
        } else if (mRno3 == 1 && isLayerEnded(0)) {
            startMotion(790, kBlend, 0.0f, mBaseMotSpd, 0);
            mStatus &= ~kStatusBusy;
            mRno3 = 2;
        }
        break;
    case 3:
        // Actions 1 and 2 play motion 776 forward; here it runs backward from frame 47.
        playOnce(*this, 776, kTableBlend, 47.0f, -1.0f, kPlayOnce, isLayerEnded(0));
        break;
    case 4:
        playOnce(*this, 4, kTableBlend, 0.0f, -1.0f, 0, isLayerEnded(0));
        break;
    case 5:
        if (first) {
            startMotion(getRunMotion(), kBlend, 0.0f, mBaseMotSpd, 0);
            mActionCategory = kCategoryRun;
            mRno3 = 1;
        }
        mStatus &= ~kStatusBusy;
        turnToward(mTargetPos, 32, 0);
        break;
    case 6:
    case 7:
        playOnce(*this, mRno2 == 6 ? 791 : 794, kTableBlend, 0.0f, 1.0f, 0, isLayerEnded(0));
        break;
    // Turn on the spot toward the target, by the side it lies on.
    case 8:
        if (first) {
            const bool positive = getSignedAngleTo(mTargetPos) > 0;
            runMotionAction(positive ? 15 : 14, kTableBlend, kPlayOnce, kCategoryTurn);
            // `mTimer0` is handed to `turnToward` below on this step already, so it has to be set
            // here. A puppet plays the motion but is not turned.
            mTimer0 = mTimer1 = 2048;
        } else {
            runMotionAction(0, kTableBlend, kPlayOnce, -1);
        }
        if (!isPuppet())
            turnToward(mTargetPos, 16, mTimer0);
        break;
    default:
        uHuman::modeHandler2();
        break;
    }
}

// Walks to the target point; busy until within 8 of it.
void uHm04::actWalkTo() {
    // The first step only starts the walk; turning and the arrival test begin with the next. The
    // distance counts height too, and arrival drops busy without ending the motion.
    if (mRno3 == 0) {
        runMotionAction(getWalkMotion(), kBlend, 0, kCategoryWalk);
        return;
    }
    turnToward(mTargetPos, 32, 0);
    if (length(mTargetPos - getPos()) < 8.0f)
        mStatus &= ~kStatusBusy;
}

// Runs to the target point; busy until within 20 of it.
void uHm04::actRunTo() {
    if (mRno3 == 0) {
        runMotionAction(getRunMotion(), kBlend, 0, kCategoryRun);
        return;
    }
    turnToward(mTargetPos, 32, 0);
    if (length(mTargetPos - getPos()) < 20.0f)
        mStatus &= ~kStatusBusy;
}

// Reels the rope in and hangs once the motion reaches its end frame.
void uHm04::actRopeRetract() {
    if (mRno3 == 0) {
        runMotionAction(792, kBlend, kPlayOnce, -1);
        mJump.mRno = 4;
        if (uCharacter* anchor = getAnchorWeapon())
            anchor->requestAction(0, 10);
    }
    if (getMotion(0).mFrame >= kRetractEndFrame) {
        mUCharFlag0 |= kFlag0RopeHang;
        mStatus &= ~kStatusBusy;
    }
}

uHm41::uHm41() {
    mpResMan = &sResMan;
    cHmResources::construct(*this, cHmResources::kRecordE41, cHmResources::kJoints2028,
                            cHmResources::EnergyFixed);
}

uHm41::~uHm41() { cHmResources::release(sResMan, *this); }
bool uHm41::requestResources() { return cHmResources::request(sResMan, kFiles41); }
bool uHm41::bindResources() { return cHmResources::bind(sResMan, *this, kFiles41, nullptr); }

void uHm41::initRoutine() {
    uHuman::initRoutine();
    ++mRno0;
    setUpCompanion(*this, true);
}

void uHm41::update() {
    // The human's update comes first and the hook bit is then copied from the anchor, so the
    // anchor has the last word each update. Without an anchor the bit is cleared.
    uHuman::update();
    const uCharacter* anchor = getAnchorWeapon();
    if (anchor && (anchor->mStatus & kStatusAnchorHooked))
        mStatus |= kStatusAnchorHooked;
    else
        mStatus &= ~kStatusAnchorHooked;
}

// Rocks back and forth between two frames of the motion, without being busy.
void uHm41::runRocking() {
    constexpr f32 kLow = 18.0f;
    constexpr f32 kHigh = 28.0f;
    constexpr f32 kRockSpeed = 0.2f;
    mStatus &= ~kStatusBusy;
    if (mRno3 == 0) {
        startMotion(796, kTableBlend, 0.0f, 1.0f, kPlayOnce);
        mRno3 = 1;
        return;
    }
    // The first pass runs from frame 0 at speed 1 up to 28; after that the motion goes back to 18
    // and up again at 0.2, about 50 frames each way. The speed's sign is tested along with the
    // frame, since otherwise the turn at 28 would restart on every step and the opening frames
    // below 18 would count as a low turn.
    const Motion& motion = getMotion(0);
    if (motion.mFrame >= kHigh && motion.mSpeed >= 0.0f)
        startMotion(796, 0.0f, kHigh, -kRockSpeed, kPlayOnce);
    else if (motion.mFrame <= kLow && motion.mSpeed < 0.0f)
        startMotion(796, 0.0f, kLow, kRockSpeed, kPlayOnce);
}

// The second companion's mode-2 actions (its script's idles, poses and rocking); the rest are the human's.
void uHm41::modeHandler2() {
    const bool first = mRno3 == 0;
    switch (mRno2) {
    case 1:
        // True comes for one step only, so motion 769 is started once and then left to run.
        if (playOnce(*this, 776, kBlend, 0.0f, mBaseMotSpd, kPlayOnce, isLayerEnded(0)))
            startMotion(769, kBlend, 0.0f, mBaseMotSpd, 0);
        break;
    case 3:
        playOnce(*this, 776, kTableBlend, 48.0f, -1.0f, kPlayOnce, isLayerEnded(0));
        break;
    case 4:
        playOnce(*this, 4, kTableBlend, 0.0f, -1.0f, 0, isLayerEnded(0));
        break;
    case 5:
    case 6:
        if (first) {
            startMotion(mRno2 == 5 ? getWalkMotion() : getRunMotion(), kBlend, 0.0f, mBaseMotSpd, 0);
            mActionCategory = mRno2 == 5 ? kCategoryWalk : kCategoryRun;
            mRno3 = 1;
        }
        mStatus &= ~kStatusBusy;
        turnToward(mTargetPos, 32, 0);
        break;
    case 16:
        if (first) {
            // The idle picked by user work 6, one of two at random where it has two.
            sVelderMain* main = sVelderMain::getInstance();
            const bool second = main && (main->rand() & 1);
            // User work 7 gives 7 % 3 = 1, so motion 786 or 787. Without the main system `second`
            // is false and the first of a pair is taken.
            const u32 idle = getUserWork(6) % 3;
            const s32 motion = idle == 1 ? (second ? 787 : 786) : idle == 2 ? 788 : (second ? 785 : 784);
            startMotion(motion, kTableBlend, 0.0f, 1.0f, 0);
            mRno3 = 1;
        }
        break;
    case 17:
        if (first) {
            startMotion(793, kTableBlend, 0.0f, 1.0f, 0);
            mRno3 = 1;
        }
        break;
    case 18:
    case 19:
    case 20: {
        constexpr s32 kMotions[] = {794, 795, 796};
        playOnce(*this, kMotions[mRno2 - 18], kTableBlend, 0.0f, 1.0f, mRno2 == 19 ? kPlayOnce : 0,
                 isLayerEnded(0));
        break;
    }
    case 21:
        runRocking();
        break;
    case 22:
        // The rocking motion played on to its end from the frame it has reached.
        if (first) {
            const bool playing = getMotion(0).mMotionNo == 796;
            // Coming from the rocking at frame 23, for example, the motion goes on from 23 at full
            // speed; after another motion it starts at 0.
            const f32 from = playing ? getMotion(0).mFrame : 0.0f;
            mStatus |= kStatusBusy;
            startMotion(796, kTableBlend, from, 1.0f, kPlayOnce);
            mRno3 = 1;
        } else if (isLayerEnded(0)) {
            mStatus &= ~kStatusBusy;
        }
        break;
    default:
        uHuman::modeHandler2();
        break;
    }
}

void uHm41::actRopeRetract() {
    if (mRno3 == 0) {
        runMotionAction(792, kBlend, kPlayOnce, -1);
        mJump.mRno = 4;
        if (uCharacter* anchor = getAnchorWeapon())
            anchor->requestAction(0, 10);
    }
    if (getMotSeq(0) & kMotSeqEnd) {
        mUCharFlag0 |= kFlag0RopeHang;
        mStatus &= ~kStatusBusy;
    }
}

bool uHm41::isProtected() const {
    const sVelderMain* main = sVelderMain::getInstance();
    const bool raised = main && (main->mMissionEventFlag[kProtectionFlagBank] & kProtectionFlag);
    // With no main system the flag counts as not raised, so an NPC stays protected. A character
    // under other control is not protected, whatever the flag says.
    return mControlStatus == ControlNpc && !raised;
}

bool uHm41::damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) {
    // While protected, the answer is true and the human's part handling is not run at all;
    // `getBodyDamage` gives 0 under the same test, so both change together when the flag is
    // raised.
    return isProtected() || uHuman::damagePartHook(node, damage, flags, flags2);
}

s32 uHm41::getBodyDamage(u32 node, s32 damage) const {
    return isProtected() ? 0 : uHuman::getBodyDamage(node, damage);
}

void uHm41::onDeath() {
    sVelderEffect* effects = sVelderEffect::getInstance();
    if (!effects)
        return;
    effects->requestEffectKind7(0x07000031, this, 0, kEffectGroup);
    effects->requestEffectKind7(0x07000032, this, 0, kEffectGroup);
}

void uHm41::onShock() {
    uHuman::onShock();
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffect(251, nullptr, nullptr, this, 0, 0x80000000, 0, 0);
    mSynchroFlag |= kSynchroShock;
}

// The second companion's death: it fades out with its death effects, waits `kDeathWait` frames, then
// asks for death action 18. Never reports done.
bool uHm41::actDieDissolve() {
    // The timer is topped up on each step until the dead status is set, so it does not run out
    // during the fade.
    if (!(mStatus & StatusDead))
        mMutekiTimer = 2.0f;
    switch (mRno3) {
    case 0:
        startDieFade(5.0f, 0.0f);
        mStatus |= kStatusBusy;
        onDeath();
        mRno3 = 1;
        break;
    case 1:
        if (updateDieFade()) {
            mFTimer0 = kDeathWait;
            mRno3 = 2;
        }
        break;
    default:
        mFTimer0 -= frameStep();
        // `mRno3` stays at 2, so the request is repeated each step until another action takes
        // over.
        if (mFTimer0 <= 0.0f)
            requestAction(ModeDeath, 18);
        break;
    }
    return false;
}
