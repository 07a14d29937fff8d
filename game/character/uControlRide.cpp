// The controller's boarding, leaving and ejection of a mech's pilot.
#include "GameShared.h"
#include "cCharacterCockpit.h"
#include "cPlayer.h"
#include "cThinkState.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uCharacter.h"
#include "uControl.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"

namespace {

// Boarding and `getOff` run this on both bodies, because a request still set at the switch would
// stay on the body that set it.
void clearShotRequests(uCharacter* character) {
    character->mShotReq = 0;
    character->mShotReq2 = 0;
    character->mChargeReq = 0;
    character->mReloadReq = 0;
}

void refreshCockpit() {
    if (cCharacterCockpit* cockpit = cCharacterCockpit::getLocal())
        cockpit->snapGauge();
}

// The unit leaves its present line before it joins the new one, so it is not on two lines at once.
// Without the unit manager or a unit nothing happens.
void moveToLine(cUnit* unit, u32 line) {
    sUnit* units = sUnit::spInstance;
    if (!units || !unit)
        return;
    units->removeUnit(unit);
    units->addUnit(line, unit);
}

/// The `mGlobalEvent1Flag` bit of boarding a mech with `id` for the first time; 0 for other mechs.
u32 getRideEventBit(u8 id) {
    // Ids in one group share a bit, so boarding 0x03, 0x13 or 0x53 gives 0x2000000. Id 7 has no
    // case here; `rideOn` sets its bit under a separate condition.
    switch (id) {
    case 0x00:
    case 0x50:
        return 0x4000000;
    case 0x01:
    case 0x51:
        return 0x10000000;
    case 0x03:
    case 0x13:
    case 0x53:
        return 0x2000000;
    case 0x04:
    case 0x31:
    case 0x54:
    case 0x81:
        return 0x20000000;
    case 0x06:
    case 0x16:
    case 0x56:
    case 0x66:
        return 0x8000000;
    case 0x08:
        return 0x800000;
    default:
        return 0;
    }
}

/// `mMomentFlag` bit 16: the mech's boarding counts for its event bit.
constexpr u32 kMomentRideEvent = 1u << 16;

}  // namespace

// The sign test keeps a controller without a player number from matching a local number that is
// negative too.
bool uControl::isLocalPlayerController() const {
    const s32 plNo = getPlayerNo();
    return plNo >= 0 && plNo == cPlayer::getLocalNo();
}

u32 uControl::getCharLine() const { return zeCast<uCtrlPlayer>(this) ? LinePlayerChar : LineChar; }

// Other controllers return at once, so their boarding leaves this machine's camera alone. Joint
// 255 means no joint: the camera then follows the model's own position.
void uControl::pointCamera(uCharacter* character, f32 pitch) {
    if (!isLocalPlayerController())
        return;
    const cPlayer* local = cPlayer::getLocal();
    uCtrlCamera* camera = local ? local->getCtrlCam() : nullptr;
    if (camera)
        camera->setupForChar(character, 255, pitch);
}

// `mpSubChar` doubles as the mark of a ride: the swap below needs it null, and `dismount` clears
// it so that a later boarding can swap again.
void uControl::rideOn() {
    // A human that boarded the think's ride becomes the pilot, the mech the character.
    cThinkState* think = cThinkState::of(mpThink);
    if (think && mpChar && !mpSubChar && mpChar->mGroup == uCharacter::GroupHuman && think->mpRide &&
        think->mpRide->mGroup == uCharacter::GroupMech) {
        mpSubChar = mpChar;
        mpChar = think->mpRide;
    }
    uCharacter* pilot = mpSubChar;
    uCharacter* mech = mpChar;
    if (!think || !mech || !pilot)
        return;
    think->mpPilot = pilot;
    think->mpRide = mech;
    mRidedRgGITK = mech->getUnitCode();

    // The status is copied, not moved. The pilot keeps its own, which is why `dismount` has no
    // status to give back.
    mech->mControlStatus = pilot->mControlStatus;
    if (mech->mControlStatus != 0)
        mech->mStatus |= uCharacter::StatusControlled;
    else
        mech->mStatus &= ~uCharacter::StatusControlled;
    if (mIsBoss)
        mech->mStatus |= uCharacter::StatusBoss;
    // The energy moves: a pilot with 60 leaves the mech at 60 and itself at 0, and the mech's
    // former value is lost. `getOff` moves it back the same way.
    mech->mEnergy = pilot->mEnergy;
    mech->mAddEnergy = pilot->mAddEnergy;
    pilot->mEnergy = 0.0f;
    pilot->mAddEnergy = 0.0f;
    clearShotRequests(mech);
    clearShotRequests(pilot);

    const bool isPlayer = zeCast<uCtrlPlayer>(this) != nullptr;
    if (isPlayer)
        refreshCockpit();
    if (isPlayer && !sNetwork::isOnlinePlay() && mech->mId == 7 && mech->getUserWork(11) == 0) {
        if (sVelderMain* main = sVelderMain::getInstance())
            main->setGlobalEvent1Flag(0x1000000);
    }

    mech->mUCharFlag0 &= ~uCharacter::Flag0DamageSent;
    bindThink();
    // `mpThink` is read again because `bindThink` may have changed it. The pilot has to be noted
    // on the think bound now, since leaving and ejection do nothing while `mpPilot` is null.
    if (cThinkState* bound = cThinkState::of(mpThink)) {
        bound->mpPilot = pilot;
        bound->mpRide = pilot;
    }
    mLastRideRG = mech->mItemStatus.mItemIndex;

    moveToLine(mech, getCharLine());
    moveToLine(pilot, LinePilot);
    pointCamera(mech, 0.0f);

    if (isPlayer && !sNetwork::isOnlinePlay() && (mech->mMomentFlag & kMomentRideEvent)) {
        const u32 bit = getRideEventBit(mech->mId);
        sVelderMain* main = sVelderMain::getInstance();
        if (bit && main)
            main->setGlobalEvent1Flag(bit);
    }
}

// The boss bit is cleared under the same condition that set it in `rideOn`; for other controllers
// the mech's bit stays as it was.
void uControl::leaveMech(uCharacter* mech) {
    mech->mStatus &= ~uCharacter::StatusControlled;
    if (mIsBoss)
        mech->mStatus &= ~uCharacter::StatusBoss;
    mech->mControlStatus = 0;
}

// The shared part of leaving and ejection. Callers must have checked `mpPilot` and kept the mech
// in a local, since `mpChar` is overwritten here. Binding the new think and changing lines stay
// with them.
uCharacter* uControl::dismount(cThinkState& think, uCharacter* mech) {
    uCharacter* pilot = think.mpPilot;
    mpChar = pilot;
    mpSubChar = nullptr;
    think.mpPilot = nullptr;
    think.mpRide = nullptr;
    leaveMech(mech);
    return pilot;
}

// The pilot steps out with the mech's energy, the controller takes the pilot again with a new think, and
// the mech is left on the free-mech line.
void uControl::getOff() {
    uCharacter* mech = mpChar;
    cThinkState* think = cThinkState::of(mpThink);
    if (!think || !mech || mech->mGroup != uCharacter::GroupMech || !think->mpPilot)
        return;
    uCharacter* pilot = dismount(*think, mech);
    pilot->mEnergy = mech->mEnergy;
    pilot->mAddEnergy = mech->mAddEnergy;
    mech->mEnergy = 0.0f;
    mech->mAddEnergy = 0.0f;
    mech->setTinyRandom(nullptr);
    clearShotRequests(mech);
    clearShotRequests(pilot);
    if (zeCast<uCtrlPlayer>(this))
        refreshCockpit();

    mech->mUCharFlag0 &= ~(uCharacter::Flag0DamageSent | uCharacter::Flag0Puppet);
    bindThink();
    moveToLine(pilot, getCharLine());
    moveToLine(mech, LineFreeMech);
    pointCamera(pilot, 0.0f);
}

// Unlike `getOff`, this places the pilot at the mech itself and moves no energy back, so the mech
// keeps what it took at boarding.
void uControl::ejectPilot() {
    uCharacter* mech = mpChar;
    cThinkState* think = cThinkState::of(mpThink);
    if (!think || !mech || mech->mGroup == uCharacter::GroupHuman || !think->mpPilot)
        return;
    uCharacter* pilot = dismount(*think, mech);

    // The parent goes first, so that the position set next is not taken relative to it.
    pilot->setParent(nullptr, -1);
    pilot->setPos(mech->getPos());
    const ZeQuaternion& turn = mech->getQuat();
    // Dropping the x and z parts removes the mech's lean and leaves the turn about the vertical
    // axis.
    pilot->setQuat(ZeQuaternion(0.0f, turn.y, 0.0f, turn.w));
    mech->mUCharFlag0 &= ~(uCharacter::Flag0DamageSent | uCharacter::Flag0Puppet);
    bindThink();
    moveToLine(pilot, getCharLine());
    moveToLine(mech, LineFreeMech);
    // A pitch of half a turn reverses the view direction in `initView`, so the camera stands in
    // front of the pilot and looks back at it. For a pilot in the abyss the camera is left as it
    // is.
    if (!(pilot->mUCharFlag0 & uCharacter::Flag0Abyss))
        pointCamera(pilot, 3.1415927f);
}
