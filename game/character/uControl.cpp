/*
 * Runs a character, and for a mech also its pilot, through a think object that decides what it
 * does. Each frame `move` checks that the characters still exist, clears last frame's requests and
 * goes through the start, run or end step; `move3` follows with the late work. `bindThink` must
 * have made the think before the run step has anything to decide, and it links a soldier to the
 * mech it is aboard. Pointers to units are dropped once the units are gone, while the think
 * belongs to the controller, which destroys it.
 */
#include "uControl.h"
#include "GameShared.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cItemMediate.h"
#include "cItemPost.h"
#include "cMissionStage.h"
#include "cPilotedMech.h"
#include "cThinkState.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sVelderMain.h"
#include "uCamera.h"
#include "uCharacter.h"
#include "uCtrlPlayer.h"

#include <cmath>

ZE_CLASS_DEFINE_EX(uControl, cUnit, Unit, 0, ZeClassInfo::FlagAbstract)

namespace {

// Takes the pointer by reference, so the caller's own member becomes null and later code needs
// only a null check.
template <class T>
void dropGone(T*& unit) {
    if (unit && !isLive(unit))
        unit = nullptr;
}

void killAndClear(uCharacter*& character) {
    if (character)
        character->kill();
    character = nullptr;
}

bool isKeepPilot(const uCharacter* mech) {
    const cPilotedMech* seat = mech ? mech->getPilotedMech() : nullptr;
    return seat && seat->isKeepPilot();
}

}  // namespace

uControl::uControl() {
    // The message blocks are needed only online, so offline none are allocated.
    if (!sNetwork::isOnlinePlay())
        return;
    for (u8*& block : mpMessage)
        block = static_cast<u8*>(zeAlloc(ZeHeapSlot::Unit, kMessageSize, 32));
}

uControl::~uControl() {
    // The item manager has to forget this controller while it is still whole, before its thinks
    // and message blocks go.
    if (sItemManager* items = sItemManager::spInstance)
        items->forgetUnit(this);
    deleteThink(mpThink, mpChar);
    deleteThink(mpSubThink, mpSubChar);
    for (u8*& block : mpMessage) {
        zeFreeAndClear(block);
    }
}

uControl* uControl::create(u32 type) {
    // Only the low byte of the type counts: type 5 looks up class id 0x10050000, and so does
    // 0x105.
    const ZeClassInfo* record = ZeClassInfo::findById(((type & 0xFF) + 0x1000) << 16);
    if (!record)
        return nullptr;
    ZeObject* object = record->create();
    uControl* controller = zeCast<uControl>(object);
    // A record may create something that is not a controller; nobody else would own that object,
    // so it is deleted here.
    if (!controller)
        delete object;
    return controller;
}

void uControl::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Control");
    list.add(P("mCastNo", P::TypeU8, 0, this, &mCastNo));
    list.add(P("mTimer0", P::TypeS16, 0, this, &mTimer0));
    list.add(P("mThinkID", P::TypeU32, 0, this, &mThinkID));
    list.add(P("mIsBoss", P::TypeBool, 0, this, &mIsBoss));
    list.add(P("mReEquipRno", P::TypeU32, 0, this, &mReEquipRno));
    list.add(P("mTinyRandom", P::TypeClass, 0, this, &mTinyRandom));
    list.add(P("mRidedRgGITK", P::TypeU32, 0, this, &mRidedRgGITK));
    list.add(P("mIsRebornWaiting", P::TypeBool, 0, this, &mIsRebornWaiting));
    list.add(P("mLastSendFrame", P::TypeU32, 0, this, &mLastSendFrame));
    list.add(P("mLastActionTimeStamp", P::TypeU32, 0, this, &mLastActionTimeStamp));
    list.add(P("mLastSendPos", P::TypeVector3, 0, this, &mLastSendPos));
    list.add(P("mLastRideRG", P::TypeS8, 0, this, &mLastRideRG));
    list.add(P("mRideOffReason", P::TypeU32, 0, this, &mRideOffReason));
    list.add(P("mIsDieReceived", P::TypeBool, 0, this, &mIsDieReceived));
    list.add(P("mpChar", P::TypeClassRef, P::FlagReference, this, &mpChar));
    list.add(P("mpSubChar", P::TypeClassRef, P::FlagReference, this, &mpSubChar));
    list.add(P("mpCam", P::TypeClassRef, P::FlagReference, this, &mpCam));
    list.addGroupEnd(this);
    list.add(P("mpThink", P::TypeClassRef, P::FlagSection, this, &mpThink));
}

cNetCharacterControl* cNetCharacterControl::of(cUnit* unit) { return zeCast<uControl>(unit); }

const cNetCharacterControl* cNetCharacterControl::of(const cUnit* unit) { return zeCast<uControl>(unit); }

cNetCharacterControl* cNetCharacterControl::of(uControl* controller) { return controller; }

const cNetCharacterControl* cNetCharacterControl::of(const uControl* controller) { return controller; }

cUnit* cNetCharacterControl::getUnit(uControl* controller) { return controller; }

const cUnit* cNetCharacterControl::getUnit(const uControl* controller) { return controller; }

uControl* cNetCharacterControl::asControl(cUnit* unit) { return zeCast<uControl>(unit); }

s32 cNetCharacterControl::getPlayerNo() const {
    const auto* player = zeCast<uCtrlPlayer>(static_cast<const uControl*>(this));
    // Only a player's controller has a number. Others answer -1, which callers must test before
    // using it as an index.
    return player ? player->mPlNo : -1;
}

u32 uControl::getThinkPlNo() const { return mpThink ? cThinkState::of(mpThink)->mMsgPlNo : 0; }

u32 uControl::getThinkActObjects() const { return mpThink ? cThinkState::of(mpThink)->mActObjFlag : 0; }

void uControl::kill() {
    // A fixed controller survives, and its characters with it.
    if (isFix())
        return;
    cUnit::kill();
    killAndClear(mpChar);
    killAndClear(mpSubChar);
}

void uControl::deleteThink(cThink*& think, uCharacter* character) {
    if (!think)
        return;
    // The think is ended while it can still act on its character, and destroyed only afterwards.
    // The caller's pointer is cleared too, so a second call does nothing.
    cThinkState::end(*think, character);
    cThinkState::destroy(think);
    think = nullptr;
}

void uControl::clearSlotRequests(uCharacter* character) {
    if (!character)
        return;
    for (u32 slot = 0; slot < uCharacter::kWeaponSlotNum; ++slot) {
        // Each slot owns one bit in the request bytes: slot 3 clears 0x08 and leaves the rest. The
        // lock lists are refreshed in the same pass, so the think starts without lost targets.
        const u8 bit = u8(1u << slot);
        character->mShotReq &= u8(~bit);
        character->mChargeReq &= u8(~bit);
        character->mReloadReq &= u8(~bit);
        character->mUCharFlag0 &= ~(1u << 25);
        character->refreshMultiLockTargets(slot);
    }
}

// Each frame: the controller ends with its character (or a boarded mech without its pilot), then runs its
// step. Online the run step takes the remote messages before the think and sends this player's action and
// movement after it; a character whose death is handled ends the controller.
void uControl::move() {
    // Has to come first, because everything below reads through these pointers.
    dropGone(mpChar);
    dropGone(mpSubChar);
    if (mpChar && (mpChar->mIsDeleteUnitReq || mpChar->isDeleteHooked()))
        mIsCharDeleted = 1;
    if (mpSubChar && mpSubChar->mIsDeleteUnitReq)
        mIsSubCharDeleted = 1;
    if (!mpChar) {
        kill();
        return;
    }
    // A mech marked aboard with no second character has lost its pilot, so the controller ends
    // along with the mech.
    if (mpChar->mGroup == uCharacter::GroupMech && (mpChar->mStatus & uCharacter::StatusAboard) &&
        !mpSubChar) {
        kill();
        return;
    }
    mFlag1 = 0;
    mFlag2 = 0;
    switch (getStep()) {
    case StepStart:
        initStep();
        break;
    case StepRun:
        if (mpThink)
            cThinkState::of(mpThink)->mIsDmgReqFromPuppet = 0;
        // Requests last one frame: they are cleared before the messages and the think, either of
        // which may set them anew.
        clearSlotRequests(mpChar);
        clearSlotRequests(mpSubChar);
        if (!sNetwork::isOnlinePlay()) {
            thinkStep();
        } else {
            receiveStep();
            thinkStep();
            mIsSentThisFrame = 0;
            sendActionStep();
            sendMoveStep();
            // Tested again because the steps above may have let go of the character.
            if (mpChar)
                mpChar->mStatus &= ~uCharacter::StatusMechDied;
        }
        break;
    case StepEnd:
        endStep();
        break;
    default:
        break;
    }
    // Comes after the switch, so the end step runs on the next frame rather than in this one.
    if (getStep() != StepEnd && (!mpChar || (mpChar->mStatus & uCharacter::StatusDeathHandled)))
        setStep(StepEnd);
}

void uControl::move3() {
    dropGone(mpChar);
    dropGone(mpSubChar);
    dropGone(mpCam);
    if (mpChar) {
        // The shot request is sent once and then cleared, so that the next frame does not send it
        // again.
        if (mpChar->mShotReq2)
            sendState();
        mpChar->mShotReq2 = 0;
    }
    if (mpThink)
        cThinkState::lateStep(*mpThink, mpChar);
    postStep();
}

void uControl::initStep() {
    if (mpThink && mpChar)
        cThinkState::start(*mpThink, mpChar);
    postStep();
}

void uControl::postStep() {
    if (mpChar)
        mpChar->setEnvironment(true);
}

// Each run frame: a controller not yet ready keeps its character frozen and hidden. Otherwise the think
// steps (unless its wait runs), then the ride changes it asked for, and the drops, breaks, pickups, energy
// and mech events go out.
void uControl::thinkStep() {
    if (mpThink && mpChar && !mIsReady) {
        // The think does not run here, and the two flags are taken off again in the first frame in
        // which the controller is ready.
        mpChar->mUCharFlag1 |= uCharacter::Flag1Frozen | uCharacter::Flag1NoDraw;
    } else if (mpThink && mpChar) {
        mpChar->mUCharFlag1 &= ~(uCharacter::Flag1Frozen | uCharacter::Flag1NoDraw);
        mpChar->setTinyRandom(&mTinyRandom);
        const cThinkState* state = cThinkState::of(mpThink);
        // The think may hold a mech or pilot besides `mpChar`; they draw from the same random
        // numbers, so the order of draws is shared between them.
        if (state->mpRide)
            state->mpRide->setTinyRandom(&mTinyRandom);
        if (state->mpPilot)
            state->mpPilot->setTinyRandom(&mTinyRandom);
        // The wait holds back only the think's own step; ride changes and the sending below go on.
        if (!mpChar->tickWaitTimer())
            cThinkState::step(*mpThink, mpChar);
        // The think is looked up afresh for each test, because its step or a ride change may have
        // altered or removed it.
        if (mpThink && (cThinkState::of(mpThink)->mStatus & cThinkState::StatusRideOn))
            rideOn();
        if (mpThink && (cThinkState::of(mpThink)->mStatus & cThinkState::StatusGetOff))
            getOff();
        sendWeaponDrops();
        sendPartsBreak();
        sendItemGet();
        checkEnergyOut();
        sendMechEvent();
    }
    // Outside the branches above, so posted items are handled even while the controller is not
    // ready or has no character.
    if (cThinkState* state = cThinkState::of(mpThink))
        mItemMediate.processPost(*this, state->mItemPost, state->mUniqueID);
}

void uControl::endStep() {
    // Online, a player's controller is not torn down here, nor is one whose character is already
    // gone; it simply stays in the end step.
    if (sNetwork::isOnlinePlay() && (!mpChar || mpChar->mControlStatus == uCharacter::ControlPlayer))
        return;
    killAndClear(mpChar);
    killAndClear(mpSubChar);
    // The character was killed and cleared just above, so the think ends without one.
    deleteThink(mpThink, nullptr);
    if (mIsBoss && sInfoManager::spInstance)
        sInfoManager::spInstance->addBossDefeat();
    kill();
}

void uControl::setCast(u32 kind, u8 castNo) {
    mCastNo = castNo;
    // The cast number fills the low byte: cast 5 gives 0x11800005. For kind 16 it also goes into
    // the second byte of the routine number, whose other bytes stay.
    mThinkID = 0x11800000u | castNo;
    if ((kind & 0xFFFF) == 16)
        setRno((getRno() & ~0xFF00u) | (u32(castNo) << 8));
}

u32 uControl::getThinkFamily(u8& controlStatus) const {
    (void)controlStatus;
    // With no family, `bindThink` leaves the character's control status as it is and does not mark
    // it as controlled.
    return FamilyNone;
}

// The think is made from the word (family, group, id, type) of the character; a mech with a soldier in
// the second place gets it as its pilot, both marked aboard. Online both draw from the controller's random
// numbers, whose seed the messages carry.
void uControl::bindThink() {
    if (mpThink) {
        // The puppet mark belonged to the old think; it is set again below only if the new family
        // is a puppet's.
        if (mpChar)
            mpChar->mUCharFlag0 &= ~uCharacter::Flag0Puppet;
        cThinkState::destroy(mpThink);
        mpThink = nullptr;
    }
    if (!mpChar)
        return;
    // A copy is handed to `getThinkFamily`, which may change it; the character takes it over only
    // when a family was found.
    u8 status = mpChar->mControlStatus;
    const u32 family = getThinkFamily(status);
    if (family != FamilyNone) {
        mpChar->mControlStatus = status;
        mpChar->mStatus |= uCharacter::StatusControlled;
    }
    if (sNetwork::isOnlinePlay()) {
        mpChar->setTinyRandom(&mTinyRandom);
        if (mpSubChar)
            mpSubChar->setTinyRandom(&mTinyRandom);
    }
    // One byte each, from the top: family 1, group 2, id 3 and type 4 give 0x01020304. A word of 0
    // makes no think.
    mThinkID = (family << 24) | (u32(mpChar->mGroup) << 16) | (u32(mpChar->mId) << 8) | mpChar->mType;
    if (mThinkID != 0)
        mpThink = cThinkState::createById(mThinkID);
    if (mpThink) {
        // A controller without a player number stores 255, which is -1 cut to a byte.
        cThinkState::of(mpThink)->mMsgPlNo = u8(getPlayerNo());
        if (family == FamilyPuppet)
            mpChar->mUCharFlag0 |= uCharacter::Flag0Puppet;
    }
    if (mIsBoss)
        mpChar->mStatus |= uCharacter::StatusBoss;
    if (mpSubChar && mpChar->mGroup == uCharacter::GroupMech && mpSubChar->mGroup == uCharacter::GroupHuman) {
        if (cPilotedMech* mech = mpChar->getPilotedMech())
            mech->attachPilot(mpSubChar);
        mpChar->mStatus |= uCharacter::StatusAboard;
        mpSubChar->mStatus |= uCharacter::StatusAboard;
        if (mpThink)
            cThinkState::of(mpThink)->mpPilot = mpSubChar;
        if (mIsBoss)
            mpChar->mStatus |= uCharacter::StatusBoss;
    }
}

bool uControl::isEnergyDeathStage() const {
    // Running out of energy is deadly only offline and only for a player. A missing character
    // passes this test, so the stage alone decides then.
    if (sNetwork::isOnlinePlay() || (mpChar && mpChar->mControlStatus != uCharacter::ControlPlayer))
        return false;
    const u32 stage = cMissionStage::getStageNo();
    if (stage == 0x222 || stage == 0x224) {
        const cGameAreas* area = cGameAreas::getInstance();
        return !(area && area->mGameMode == cGameAreas::GameModeTrialBattle);
    }
    if (stage == 0x223) {
        const sVelderMain* main = sVelderMain::getInstance();
        // The chapter is read from bits 20 to 23 of the mission stage number; this stage counts
        // only in chapter 0 once the event flag is set.
        const u32 chapter = (cMissionStage::mMissionStageNo >> 20) & 0xF;
        return chapter == 0 && main && (main->mMissionEventFlag[5] & 0x800000u);
    }
    return false;
}

void uControl::checkEnergyOut() {
    if (!mpChar || mpChar->isPuppet())
        return;
    if (!(mpChar->mUCharFlag0 & uCharacter::Flag0EnergyEmpty))
        return;
    if (mpChar->mGroup == uCharacter::GroupHuman) {
        if (mpChar->mRno1 != uCharacter::ModeDie && isEnergyDeathStage())
            mpChar->mLife = 0.0f;
    } else if (mpChar->mGroup == uCharacter::GroupMech) {
        // A mech in this action is left alone, as is one that is dying or keeps its pilot. The
        // dismount flag itself makes sure that the block runs once and does not reset the charges
        // every frame.
        const bool idle = mpChar->mRno1 == 2 && mpChar->mRno2 == 15;
        if (mpChar->mRno1 != uCharacter::ModeDie && !idle && !isKeepPilot(mpChar) &&
            !(mpChar->mUCharFlag0 & uCharacter::Flag0AutoDismount)) {
            mpChar->mUCharFlag0 |= uCharacter::Flag0AutoDismount;
            mpChar->resetWeaponCharge();
            mRideOffReason = 1;
        }
    }
}

void uControl::checkCharacterState(bool flag) {
    (void)flag;
    if (cPilotedMech* seat = mpChar ? mpChar->getPilotedMech() : nullptr;
        seat && seat->isDestroyedWithPilot()) {
        // Kept aside because `ejectPilot` may put another character into `mpChar`, while the mech
        // is still needed for the comparison below.
        uCharacter* mech = mpChar;
        // Cleared at once, so that the pilot is ejected only a single time for this destruction.
        seat->clearDestroyedWithPilot();
        releaseHeld(mech, mpSubChar);
        // With the death-handled mark left on, `move` would send the controller to its end step;
        // clearing it lets the controller go on with the pilot.
        mech->mStatus &=
            ~(uCharacter::StatusDeathHandled | uCharacter::StatusAbyss | uCharacter::StatusMechDied);
        mech->requestAction(10, 0);
        uCharacter* pilot = mpThink ? cThinkState::of(mpThink)->mpPilot : mpSubChar;
        constexpr u32 kInherited = uCharacter::Flag0Abyss | uCharacter::Flag0Lava;
        if (isLive(pilot))
            pilot->mUCharFlag0 = (pilot->mUCharFlag0 & ~kInherited) | (mech->mUCharFlag0 & kInherited);
        ejectPilot();
        mRideOffReason = 4;
        // Only when control really passed from the mech to another character does that one die
        // with it.
        if (mpChar && mpChar != mech) {
            mpChar->mLife = 0.0f;
            mpChar->setDieState();
        }
    }
    if (!mpChar || mpChar->mGroup != uCharacter::GroupHuman)
        return;
    const bool isDeathHandled = (mpChar->mStatus & uCharacter::StatusDeathHandled) != 0;
    // An enemy drops its weapons offline with `mUCharFlag0` bits 16 and 23.
    constexpr u32 kEnemyDrop = (1u << 16) | (1u << 23);
    const bool isEnemyDrop = mpChar->mControlStatus == uCharacter::ControlEnemy &&
                             (mpChar->mUCharFlag0 & kEnemyDrop) == kEnemyDrop;
    // A dead soldier gives up its weapons online in every case, but offline only as an enemy with
    // both drop bits. Online, a puppet does so even while alive.
    if (isDeathHandled && (sNetwork::isOnlinePlay() || isEnemyDrop))
        releaseWeapons();
    else if (!isDeathHandled && sNetwork::isOnlinePlay() && mpChar->isPuppet())
        releaseWeapons();
}

void uControl::releaseHeld(cUnit* item, uCharacter* holder) {
    if (sItemManager* items = sItemManager::spInstance)
        items->requestRelease(item, this, holder);
}

void uControl::releaseWeapons() {
    if (!mpChar)
        return;
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const s32 plNo = getPlayerNo();
    // The player number is tested before the cast: -1 as an unsigned number would be a huge index.
    const bool isFox = sNetwork::isOnlinePlay() && rules && plNo >= 0 && rules->isFoxTeamPlayer(u32(plNo));
    for (u32 slot = 0; slot < uCharacter::kWeaponSlotNum; ++slot) {
        uCharacter* held = mpChar->mpWp[slot];
        // Slot 6 is passed over and keeps what it holds.
        if (slot == 6 || !held)
            continue;
        if (held->getClassGroup() == uCharacter::GroupWeapon) {
            held->setFoxMark(isFox);
            if (isFox)
                held->setTrans(false);
        }
        // The release is requested while the slot still names the item; `dropWeaponSlot` then
        // empties the slot and marks the weapon's state as released.
        releaseHeld(held, mpChar);
        mpChar->dropWeaponSlot(slot);
    }
}

void uControl::getCameraPos(ZeVector3& out) const { out = mpCam ? mpCam->mCameraPos : ZeVector3(); }

void uControl::getTargetPos(ZeVector3& out) const { out = mpCam ? mpCam->mTargetPos : ZeVector3(); }

s32 uControl::getCameraAngleY() const {
    if (!mpCam)
        return 0;
    const ZeVector3 d = mpCam->mTargetPos - mpCam->mCameraPos;
    // The factor is 4096 steps divided by a full turn in radians. Looking along +X gives 1024, and
    // along -X about -1024, which the mask turns into 3072.
    return s32(std::atan2(d.x, d.z) * 651.8986f) & 0xFFF;
}
