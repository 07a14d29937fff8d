/*
 * Moves one pillar of a group between places on a grid of seven columns and seven rows, driven by
 * request flags and answering through report flags. A move request starts the lift and the glide
 * to the formation's first place, where the pillar stands until a retreat request sends it to the
 * second place and then back to idle. Both glides only set the speed and snap to the target at the
 * end; the places come from one table indexed by formation and pillar number. The looping sounds
 * are shared by the group through a lock in the sound system, so each move has to give its claim
 * back.
 */
#include "uOmMovePillar.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "ZeProperty.h"
#include "cResMan.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

#include <algorithm>

namespace {

// The columns are 900 apart on either side of the middle one and 800 elsewhere, so x needs a
// table. The rows are even and z is computed: row 6 lies at 38052.5 - 6 * 800 = 33252.5.
constexpr f32 kColumnX[7] = {19500.0f, 18700.0f, 17900.0f, 17000.0f, 16100.0f, 15300.0f, 14500.0f};
constexpr f32 kRowZ0 = 38052.5f;
constexpr f32 kOmMovePillarRowStep = 800.0f;
constexpr u8 kOmMovePillarDrawBits23 = 0x4 | 0x8;
constexpr u8 kViewBits = 0xC0;  // bits 30 and 31 of the unit word
constexpr u32 kOmMovePillarHitOption = 2;

constexpr u32 kEffectIdle = 0x600007B;
constexpr u32 kEffectLift = 0x600007C;
constexpr u32 kEffectGlideA = 0x600007D;
constexpr u32 kEffectGlideB = 0x600007E;

// Cells (column, row) of the first and the second place; formation 1 is formation 0.
struct Cells {
    u8 mC0, mR0, mC1, mR1;
};
// For a pillar whose two places agree there is no second glide: the retreat request makes it
// arrive at once.
constexpr Cells same(u8 c, u8 r) { return {c, r, c, r}; }
// Row k is formation k + 1 (formations 0 and 1 share row 0), one pair of places per pillar.
constexpr Cells kFormation[6][uOmMovePillar::kPillarNum] = {
    {same(0, 0), same(6, 0), same(0, 2), same(2, 2), same(4, 2), same(6, 2), same(0, 4), same(2, 4),
     same(4, 4), same(6, 4), same(0, 6), same(2, 6), same(4, 6), same(6, 6)},
    {same(1, 1), same(3, 1), same(5, 1), same(1, 3), same(3, 3), same(5, 3), same(1, 4), same(3, 4),
     same(5, 4), same(1, 6), same(2, 6), same(3, 6), same(4, 6), same(5, 6)},
    {same(1, 2), same(3, 2), same(5, 2), same(0, 3), same(2, 3), same(4, 3), same(6, 3), same(0, 5),
     same(2, 5), same(4, 5), same(6, 5), same(1, 6), same(3, 6), same(5, 6)},
    {{1, 0, 2, 0},
     same(5, 0),
     same(1, 1),
     {5, 1, 4, 1},
     {1, 2, 2, 2},
     same(5, 2),
     same(1, 3),
     {5, 3, 4, 3},
     {1, 4, 2, 4},
     same(5, 4),
     same(1, 5),
     {5, 5, 4, 5},
     {1, 6, 2, 6},
     same(5, 6)},
    {{0, 0, 0, 1},
     same(1, 0),
     {2, 0, 2, 1},
     same(3, 0),
     same(0, 4),
     {1, 4, 1, 3},
     same(2, 4),
     {4, 0, 4, 1},
     same(5, 0),
     {6, 0, 6, 1},
     {3, 4, 3, 3},
     same(4, 4),
     {5, 4, 5, 3},
     same(6, 4)},
    {same(1, 0), same(5, 0), same(2, 1), same(4, 1), same(1, 2), same(5, 2), same(2, 3), same(4, 3),
     same(1, 4), same(5, 4), same(2, 5), same(4, 5), same(1, 6), same(5, 6)},
};

}  // namespace

uOmMovePillar::uOmMovePillar() {
    mpResMan = &sResMan;
    mScrAdj.setup(300.0f, 800.0f, ZeVector3(), kScrAdjAttribute, 1);
    setTransView(u8(getTransView() | kViewBits));
    mUCharFlag1 |= Flag1AreaOverForceOff;
}

uOmMovePillar::~uOmMovePillar() {
    // The loops are stopped here without asking the lock, and before the set is released, because
    // the bank that identifies them is read from the set.
    if (sVelderSound* sound = sVelderSound::spInstance) {
        if (rSoundRequest* bank = sResMan.getSound(0)) {
            sound->stopSeNo(bank, SoundLoopA);
            sound->stopSeNo(bank, SoundLoopB);
        }
    }
    releaseHeldSet(sResMan);
}

void uOmMovePillar::registerProperties(ZePropertyList& list) {
    uOm::registerProperties(list);
    using P = ZeProperty;
    beginMemberPages(list, "uOmMovePillar State", "uOmMovePillar Param");
    list.add(P("mId", P::TypeU8, 0, this, &mPillarNo));
    list.add(P("mIsMoveReq", P::TypeBool, 0, this, &mIsMoveReq));
    list.add(P("mIsRetreatReq", P::TypeBool, 0, this, &mIsRetreatReq));
    list.add(P("mIsArrived", P::TypeBool, 0, this, &mIsArrived));
    list.add(P("mIsRetreated", P::TypeBool, 0, this, &mIsRetreated));
    list.add(P("mFormationNo", P::TypeU8, 0, this, &mFormationNo));
    endMemberPages(list, &sResMan);
}

bool uOmMovePillar::requestResources() {
    // These are the ids that `attachEffect` is called with in the routines below; an effect added
    // there belongs in this list too.
    constexpr u32 kEffects[] = {kEffectIdle, kEffectLift, kEffectGlideA, kEffectGlideB};
    constexpr auto list = packEffectIds(kEffects);
    // The chain stops at the first step that fails, and the failure is the result.
    return sResMan.create(0) && sResMan.setModel("model\\om\\om8311\\om8311") &&
           sResMan.setObjAdj("collision\\om\\om8311\\om8311") &&
           sResMan.setHit("collision\\om\\om8311\\om8311") && sResMan.setSe("OM\\OM_8311\\OM_8311", 0) &&
           sResMan.setEffectList(list.data(), list.size());
}

void uOmMovePillar::releaseResources() { sResMan.release(); }

bool uOmMovePillar::bindResources() { return holdAndApply(sResMan, requestResources); }

// Neither index is checked here: callers make sure of the pillar with `hasRow` and of the
// formation with the reset after the lift. For example, formation 4 reads row 3, where pillar 0
// has cells (1, 0) and (2, 0), so it goes from x 18700 to x 17900 at z 38052.5.
ZeVector3 uOmMovePillar::formationPos(u32 formation, u32 pillar, u32 second) {
    const Cells& cells = kFormation[formation == 0 ? 0 : formation - 1][pillar];
    const u8 c = second ? cells.mC1 : cells.mC0;
    const u8 r = second ? cells.mR1 : cells.mR0;
    return {kColumnX[c], kHeight, kRowZ0 - kOmMovePillarRowStep * f32(r)};
}

void uOmMovePillar::initRoutine() {
    uOm::initRoutine();
    // The number is limited before it is narrowed: 256 would otherwise wrap to 0 and take pillar
    // 0's places, whereas 255 stays outside the tables.
    mPillarNo = u8(std::min(getUserWork(0), 0xFFu));
    mRno1 = ModeIdle;
    setJumpRno4();
    mObjAdj.mSleep = false;
    mScrAdj.mSleep = true;
    mRno0 = RoutineUpdate;
    if (hasRow())
        setPos(formationPos(0, mPillarNo, 1));
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->resetSeLock();
    mDrawPassReq &= u8(~kOmMovePillarDrawBits23);
}

void uOmMovePillar::update() {
    if (mDemoMode)
        return;
    // The push-apart set asleep at initialisation wakes with the first update outside demo mode.
    mScrAdj.mSleep = false;
    // A move request is taken in any state and restarts from the lift. It also wipes a retreat
    // request made before this update, so the retreat has to be asked for after the move has been
    // taken up.
    if (mIsMoveReq) {
        mRno1 = ModeMove;
        mRno2 = mRno3 = 0;
        mIsMoveReq = mIsRetreatReq = mIsArrived = mIsRetreated = false;
    }
    // The update after an arrival returns to idle with the steps at 0, so the idle entry runs
    // again. `mIsArrived` stays set until the next move request, and the mode test keeps this from
    // repeating while idle.
    if (mIsArrived && mRno1 != ModeIdle)
        mRno1 = mRno2 = mRno3 = 0;
    // A number past the tables has no places to go to: it stays idle.
    if (mRno1 == ModeMove && hasRow())
        moveRoutine();
    else
        idleRoutine();
}

void uOmMovePillar::onHit(cHitTree::Node* node) {
    spawnAttackHitEffect(node, kOmMovePillarHitOption, nullptr);
}

// The entry step runs once, so the effect is attached once per return to idle. Its option 1 equals
// the synchro flag set on each idle update; the lift pairs 2 with 2 and the glides 4 with 4 in the
// same way.
void uOmMovePillar::idleRoutine() {
    if (mRno2 == 0) {
        mRno2 = 1;
        mSpd = ZeVector3();
        attachEffect(kEffectIdle, 1);
    }
    setSynchroFlag(1);
}

// One move request: the pillar lifts for `kLiftFrames`, glides to its first place in `mFormationNo` and
// reports it in `mIsRetreated`; on a retreat request it glides to its second place and reports
// `mIsArrived`. Its collision node turns to type 0 after the lift and to type 1 at the second place. The
// first pillar to take the sound lock starts the looping sounds that every moving pillar shares.
void uOmMovePillar::moveRoutine() {
    switch (mRno2) {
    // The lift: effect, sounds and the shared sound claim given back, then the wait.
    case ActionLift:
        if (mRno3 == 0) {
            mRno3 = 1;
            mFTimer0 = kLiftFrames;
            attachEffect(kEffectLift, 2);
            setSynchroFlag(2);
            // A move restarted before its arrival may still hold the claim from the earlier run,
            // so it is given back before this run asks for the lock again.
            releaseClaim();
            playSound(SoundLift);
            playSound(SoundLiftB);
        } else if (mRno3 == 1) {
            // The count begins on the update after the effect and sounds, and the glide is set up
            // one update after it runs out.
            mFTimer0 -= om86::gameSpeed();
            if (mFTimer0 <= 0.0f)
                mRno3 = 2;
            setSynchroFlag(2);
        } else {
            // Lifted: glide to the first place, or stand at once when already on it.
            mObjAdj.setNodeType(0);
            // The formation is checked once per move, before its first table lookup. Later actions
            // look their target up again from `mFormationNo`, so it has to stay in range until the
            // arrival.
            if (mFormationNo >= kFormationNum)
                mFormationNo = 0;
            const ZeVector3 target = formationPos(mFormationNo, mPillarNo, 0);
            // The exact comparison works because a finished glide places the pillar on the very
            // value the table yields, leaving no rounding remainder.
            if (getPos() != target) {
                mRno2 = ActionToFirst;
                attachEffect(kEffectGlideA, 4);
                attachEffect(kEffectGlideB, 4);
                setSynchroFlag(4);
            } else {
                mIsRetreated = true;
                mRno2 = ActionStand;
                mSpd = ZeVector3();
                setSynchroFlag(2);
            }
            sVelderSound* sound = sVelderSound::spInstance;
            // A pillar that is already in place asks for the lock too, and its claim is likewise
            // given back on arrival.
            if (sound && sound->lockSe()) {
                playSound(SoundLoopA);
                playSound(SoundLoopB);
            }
        }
        break;
    case ActionToFirst:
        if (glide(formationPos(mFormationNo, mPillarNo, 0))) {
            mIsRetreated = true;
            mRno2 = ActionStand;
        }
        setSynchroFlag(4);
        break;
    // At the first place, waiting for the retreat request.
    case ActionStand:
        // A retreat request made during the lift or the first glide is not lost: the flag stays
        // set and is acted on here.
        if (!mIsRetreatReq)
            break;
        if (const ZeVector3 target = formationPos(mFormationNo, mPillarNo, 1); getPos() != target) {
            mRno2 = ActionToSecond;
            attachEffect(kEffectGlideA, 4);
            attachEffect(kEffectGlideB, 4);
            setSynchroFlag(4);
        } else {
            mObjAdj.setNodeType(1);
            mIsArrived = true;
            releaseClaim();
            if (sVelderSound* sound = sVelderSound::spInstance; sound && sResMan.getSound(0))
                sound->playSeAt(sResMan.getSound(0), SoundArrive, this, getPos(), this, 0);
            mSpd = ZeVector3();
            setSynchroFlag(2);
        }
        break;
    // The glide to the second place.
    default:
        if (glide(formationPos(mFormationNo, mPillarNo, 1))) {
            mObjAdj.setNodeType(1);
            mIsArrived = true;
            releaseClaim();
            if (sVelderSound* sound = sVelderSound::spInstance; sound && sResMan.getSound(0))
                sound->playSeAt(sResMan.getSound(0), SoundArrive, this, getPos(), this, 0);
        }
        setSynchroFlag(4);
        break;
    }
}

// Sets the speed towards `target` and returns true only in the call that snaps onto it. Within one
// step's reach the speed is the remaining way itself, so a full frame step doesn't overshoot, and
// a distance of 0 never reaches the division.
bool uOmMovePillar::glide(const ZeVector3& target) {
    const ZeVector3 to = target - getPos();
    const f32 distance = length(to);
    // The move scales the speed by the frame step.
    mSpd = distance > kGlideSpeed ? to * (kGlideSpeed / distance) : to;
    if (distance >= kSnapDistance)
        return false;
    // The leftover distance is closed by hand and the speed cleared, otherwise the move would
    // carry the pillar past the place it has just been set on.
    setPos(target);
    mSpd = ZeVector3();
    return true;
}

// The lock is released before the bank is tested, so the claim is given back even when there is no
// bank. The shared loops stop only if `unlockSe` returns true.
void uOmMovePillar::releaseClaim() {
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* bank = sResMan.getSound(0);
    if (sound && sound->unlockSe() && bank) {
        sound->stopSeNo(bank, SoundLoopA);
        sound->stopSeNo(bank, SoundLoopB);
    }
}

void uOmMovePillar::attachEffect(u32 id, u32 option) {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind6(id, nullptr, nullptr, this, 0, option, 0, kEffectLine, 0);
}

void uOmMovePillar::playSound(s32 no) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (sound && sResMan.getSound(0))
        sound->playSe(sResMan.getSound(0), no, this, this, 0);
}
