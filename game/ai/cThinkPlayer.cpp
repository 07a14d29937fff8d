#include "cThinkPlayer.h"
#include "GameShared.h"
#include "ZeClassInfo.h"
#include "ZeProperty.h"
#include "cKeyCommand.h"
#include "cPlayer.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "sVelderPad.h"
#include "uCamera.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uHuman.h"
#include "uIdCockpit00.h"
#include "uIdPda00.h"
#include "uNetMessage.h"
#include "uRg06.h"
#include "uRigant.h"
#include "uWeapon.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE_EX(cThinkPlayer, cThink, Unit, 0, ZeClassInfo::FlagAbstract)

f32 cThinkPlayer::mAnalogTurnRange = 25000.0f;

namespace {

constexpr u32 kFlag0Energy = 1u << 6;
constexpr u32 kFlag0Abyss = 1u << 15;
constexpr u32 kFlag0Lava = 1u << 13;
constexpr u32 kFlag0DamagePending = 1u << 3;
constexpr u32 kStatusSpecMask = 1u << 15;
constexpr u32 kStatusNoAirControl = 1u << 23;
constexpr u32 kPdaBlocked = sVelderMain::StatusNoPda;  // in the main object's second flag word
constexpr u32 kCamModeTurn = 2;
constexpr u32 kMsgEnergyEmpty = 84;
constexpr f32 kHitViewTime = 20.0f;
constexpr f32 kDamageMarkLength = -500.0f;  // from the character toward the attacker

/// The yaw of (x, z) from +Z toward +X.
f32 unitYawOf(f32 x, f32 z) {
    const f32 yaw = std::acos(std::clamp(z, -1.0f, 1.0f));
    return x < 0.0f ? -yaw : yaw;
}

bool isPcInput() {
    const auto* pad = zeCast<sVelderPad>(sPad::spInstance);
    return pad && pad->mIsNowPcInput;
}

/// A human's air actions: the two steps of the grenade throw in the air.
bool inAirAction(const uCharacter* human) {
    return cThink::inAction(human, 0, 74) || cThink::inAction(human, 0, 75);
}

/// The air speed of a mech by its id.
f32 mechAirSpeed(const uCharacter* mech) {
    const auto* rigant = zeCast<uRigant>(mech);
    const bool hoverJump = cThink::inAction(mech, 0, 9) && mech->mRno3 <= 1 && rigant && rigant->isHovering();
    switch (mech->mId) {
    case 0x00:
    case 0x08:
    case 0x50:
        return hoverJump ? 50.0f : 10.0f;
    case 0x04:
    case 0x31:
    case 0x32:
    case 0x54:
    case 0x81:
    case 0x82:
        return hoverJump ? 35.0f : 10.0f;
    case 0x01:
    case 0x30:
    case 0x34:
    case 0x51:
    case 0x80:
    case 0x84:
        return cThink::inAction(mech, 0, 6) || cThink::inAction(mech, 0, 7) ? 30.0f : 10.0f;
    case 0x06:
    case 0x16:
    case 0x56:
    case 0x66: {
        const auto* wheeled = zeCast<uRg06>(mech);
        return wheeled && wheeled->mMode != 0 ? 6.0f : 0.0f;
    }
    default:
        return 10.0f;
    }
}

}  // namespace

bool cThinkPlayer::isBusy(const uCharacter* character) { return (character->mStatus & kStatusBusy) != 0; }

uWeapon* cThinkPlayer::liveWeapon(const uCharacter* character, u32 slot) {
    auto* weapon = slot < uCharacter::kWeaponSlotNum ? zeCast<uWeapon>(character->mpWp[slot]) : nullptr;
    return isAlive(weapon) ? weapon : nullptr;
}

u32 cThinkPlayer::ctrlType() {
    const sInfoManager* info = sInfoManager::spInstance;
    return info ? info->mConfig.mTmpData.mCtrlType : 0;
}

bool cThinkPlayer::isMessageLayerUp() {
    const auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    return network && network->getShownVersusMessage();
}

cThinkPlayer::cThinkPlayer() {
    if (uCtrlCamera* camera = getLocalCamera())
        camera->setRotLimit(false, nullptr, 15);
}

cThinkPlayerState* cThinkPlayerState::of(cThink* think) { return zeCast<cThinkPlayer>(think); }

uCtrlCamera* cThinkState::getLocalCamera() {
    uCtrlCamera* camera = cPlayer::getLocalCtrlCam();
    return isAlive(camera) && isAlive(camera->mpCam) ? camera : nullptr;
}

void cThinkPlayer::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    cThink::registerProperties(list);
    list.add(P("mCamDir", P::TypeF32, P::FlagReadOnly, this, &mCamDir));
    list.add(P("mPadDir", P::TypeF32, P::FlagReadOnly, this, &mPadDir));
    list.add(P("mCharDir", P::TypeU8, P::FlagReadOnly, this, &mCharDir));
    list.add(P("mCharDirOld", P::TypeU8, P::FlagReadOnly, this, &mCharDirOld));
    list.add(P("mShootRange", P::TypeBool, P::FlagReadOnly, this, &mShootRange));
    list.add(P("mEnergyEmptyMsg", P::TypeBool, P::FlagReadOnly, this, &mEnergyEmptyMsg));
    list.add(P("mSpec", P::TypeU32, 0, this, &mSpec));
    list.add(P("mAnalogTurnRange", P::TypeF32, 0, this, &mAnalogTurnRange));
}

// Each frame of the local player: the empty-energy message once, the base reactions, the right stick to the
// camera, the PDA button, then the camera and stick turned into world yaws, air steering, the aim and the
// action object, and last the human's or the mech's action machine.
bool cThinkPlayer::think(uCharacter* character) {
    if (character) {
        if (character->mUCharFlag0 & kFlag0Energy) {
            if (!mEnergyEmptyMsg) {
                mEnergyEmptyMsg = true;
                if (isMessageLayerUp())
                    uNetMessage::postMessage(kMsgEnergyEmpty, s32(mMsgPlNo));
            }
        } else {
            mEnergyEmptyMsg = false;
        }
    }
    if (cThink::think(character))
        return true;
    if (!character)
        return false;
    cPlayer* local = cPlayer::getLocal();
    uCtrlCamera* camera = getLocalCamera();
    if (!local || !camera)
        return false;
    camera->mSightCtrl.mPadX = local->mPad.mStick[1][0];
    camera->mSightCtrl.mPadY = local->mPad.mStick[1][1];

    const sVelderMain* main = sVelderMain::getInstance();
    if (!local->isPdaOpen() && isPdaTrigger() && !(main && (main->mStatusFlag & kPdaBlocked)) &&
        local->mpPda) {
        local->mpPda->mStatus |= uIdPda00::StatusOpen;
        return true;
    }

    mCharDirOld = mCharDir;
    mShootRange = false;
    local->mAnchorStatus = 0;
    local->mActionRequest = 0;

    // The camera's flat facing is the frame the left stick is read in.
    const ZeVector3 view = camera->mpCam->mCameraPos - camera->mpCam->mTargetPos;
    f32 dx = view.x, dz = view.z;
    const f32 flat = std::sqrt(dx * dx + dz * dz);
    if (flat >= kZeEpsilon) {
        dx /= flat;
        dz /= flat;
    }
    mCamDir = unitYawOf(dx, dz);

    const ZeVector3 stick = turnY(local->mPad.mDir[0], mCamDir);
    mPadDir = unitYawOf(stick.x, stick.z);
    steerInAir(character, *local, stick);

    character->mTargetPos = camera->mSightPos;
    ZeVector3 shootTarget;
    character->mShootTargetPos = calcShootTarget(shootTarget, character);
    character->mElevationAngle = getAimPitch(character);

    findActionObject(character);
    publishActionObject(character);
    afterInput();

    switch (character->mGroup) {
    case uCharacter::GroupHuman:
        return runHumanAction(character);
    case uCharacter::GroupMech:
        return runRigantAction(character);
    default:
        return false;
    }
}

// The stick's drift while rising or falling: a human 7 (none during an air action) and turning toward the
// stick, a mech by its model, a creature 20 (30 in action 6).
void cThinkPlayer::steerInAir(uCharacter* character, const cPlayer& local, const ZeVector3& stick) {
    character->mAdjVec = ZeVector3();
    const u32 jump = character->mJump.mRno;
    const bool airborne = jump == cJump::PhaseRise || jump == cJump::PhaseFall || jump == cJump::PhaseRise2;
    if (local.mPad.mMagnitude[0] < kAirStickMin || (character->mUCharFlag0 & kFlag0Abyss) || !airborne ||
        (character->mStatus & kStatusNoAirControl))
        return;
    f32 speed = 0.0f;
    switch (character->mGroup) {
    case uCharacter::GroupHuman:
        speed = inAirAction(character) ? 0.0f : 7.0f;
        break;
    case uCharacter::GroupMech:
        speed = mechAirSpeed(character);
        break;
    case uCharacter::GroupCreature:
        speed = inAction(character, 0, 6) ? 30.0f : 20.0f;
        break;
    default:
        break;
    }
    character->mAdjVec = stick * speed;
    if (character->mGroup == uCharacter::GroupHuman) {
        ZeVector3 angles = character->getAngle();
        uCharacter::stepYawToward(angles.y, mPadDir, s32(32.0f * frameStep()));
        character->setAngle(angles);
    }
}

// The angle between the camera's line to the shoot target and its flat part, negative downward.
f32 cThinkPlayer::getAimPitch(uCharacter* character) {
    const uCtrlCamera* camera = getLocalCamera();
    if (!character || !camera)
        return 0.0f;
    ZeVector3 aim = character->mShootTargetPos - camera->mpCam->mCameraPos;
    ZeVector3 flat(aim.x, 0.0f, aim.z);
    if (length(aim) > kZeEpsilon)
        aim = normalize(aim);
    if (length(flat) > kZeEpsilon)
        flat = normalize(flat);
    const f32 pitch = std::min(std::acos(std::clamp(dot(aim, flat), -1.0f, 1.0f)), kMaxAimPitch);
    return aim.y < 0.0f ? -pitch : pitch;
}

// A hit the remote side reported against this player, applied once per hit id: the damage, the remote hit,
// the kill mark when the life runs out, the hit direction and reaction, and the cockpit's damage mark.
void cThinkPlayer::applyDamageRequest(uCharacter* character) {
    if (character->isInvincible() || character->mRemoteDamageBlock || !mIsDmgReqFromPuppet)
        return;
    const DamageRequest& request = mDamageReq;
    const cPlayer* local = cPlayer::getLocal();
    if (uCtrlPlayer* controller = local ? local->getCtrlPl() : nullptr) {
        if (controller->hasHitId(request.mWord1))
            return;
        controller->addHitId(request.mWord1);
    }
    const cPlayer* slot = cPlayer::getSlot(s8(request.mByte0));
    uCharacter* attacker = slot ? slot->getChar() : nullptr;
    cHitTree::Node* node = character->mHit.getNode(request.mHitNo);
    const f32 before = character->mLife;
    character->applyDamageById(attacker, request.mVector, request.mWord0, node);
    character->applyRemoteHit(attacker, request.mByte1, request.mHitNo);
    if (!node)
        return;
    if (!(character->mMomentFlag & uCharacter::MomentKilled) && character->mLife <= 0.0f && before > 0.0f)
        character->mMomentFlag |= uCharacter::MomentKilled;
    character->notifyHitDirection(node, attacker);
    character->onHitReaction(node, attacker);
    if (uIdCockpit00* cockpit = local ? local->mpCockpit : nullptr) {
        const ZeVector3 direction =
            length(request.mVector) > kZeEpsilon ? normalize(request.mVector) : request.mVector;
        cockpit->setDamageMark(direction * kDamageMarkLength, request.mByte1);
    }
}

// A remote hit is applied first. A damage reaction swings the camera to its hit view; out of life the fall
// view starts before the down.
bool cThinkPlayer::handleReactions(uCharacter* character) {
    if (!character)
        return false;
    applyDamageRequest(character);
    if (character->mLife > 0.0f) {
        if ((character->mUCharFlag0 & kFlag0DamagePending) && onDamage(character)) {
            uCtrlCamera* camera = getLocalCamera();
            if (camera && camera->mMode != uCtrlCamera::ModeTransition &&
                camera->mMode != uCtrlCamera::ModeFollow)
                camera->startTransition(kHitViewTime);
            resetZoom(character);
            return true;
        }
        return false;
    }
    startFallView(s32(mMsgPlNo));
    if (shouldGoDown(character) && onDown(character)) {
        resetZoom(character);
        return true;
    }
    return false;
}

void cThinkPlayer::publishActionObject(uCharacter* character) {
    if (!character)
        return;
    const u32 flags = mActObjFlag;
    character->mpActHint[0] = flags & (ActObjBoard | ActObjSlot1) ? mpActionObject : nullptr;
    character->mpActHint[1] = flags & (ActObjSlot0 | ActObjSlot7) ? mpActionObject : nullptr;
    character->mpActHint[2] = flags & ActObjUse ? mpActionObject : nullptr;
}

bool cThinkPlayer::startPlayerAction(uCharacter* character, u8 kind, u8 step, u8 mode, u8 action) {
    if (!character)
        return false;
    mActFlag = 1;
    mActKind = kind;
    mRno[0] = step;
    requestAct(character, mode, action);
    return true;
}

ZeVector3& cThinkPlayer::getSightPos(ZeVector3& out) {
    const uCtrlCamera* camera = getLocalCamera();
    out = camera ? camera->mSightPos : ZeVector3();
    return out;
}

// The aiming weapon: a human's thrown grenade, its side weapon while the anchor is out, else slot 0; others
// aim with the longer ranged of slots 0 and 1. Without a weapon the shot starts just ahead of the camera's
// centre.
ZeVector3& cThinkPlayer::calcShootTarget(ZeVector3& out, uCharacter* character) {
    uCtrlCamera* camera = getLocalCamera();
    if (!camera || !character) {
        out = ZeVector3();
        return out;
    }
    const uWeapon* weapon = nullptr;
    f32 range = kDefaultFireRange;
    if (character->mGroup == uCharacter::GroupHuman) {
        if (character->mMomentFlag & uHuman::kMomentThrow) {
            const uWeapon* grenade = liveWeapon(character, 1);
            if (!grenade || grenade->mId != 0x08 || grenade->mKind != 7)
                return getSightPos(out);
            weapon = grenade;
        } else {
            const bool side = (character->mStatus & uHuman::kStatusAnchorOut) &&
                              !(character->mUCharFlag0 & uHuman::kFlag0RopeHang);
            weapon = liveWeapon(character, side ? 6 : 0);
        }
        if (weapon)
            range = weapon->getRange();
    } else {
        weapon = liveWeapon(character, 0);
        const uWeapon* second = liveWeapon(character, 1);
        if (second && (!weapon || second->getRange() > weapon->getRange()))
            weapon = second;
        range = weapon ? weapon->getRange() : character->getFireRange();
    }
    ZeVector3 firePos;
    if (weapon) {
        weapon->getMuzzlePos(firePos);
    } else {
        ZeMatrix view = ZeMatrix::identity();
        camera->mpCam->getViewMatrix(&view);
        const ZeMatrix world = inverse(view);
        firePos = camera->mCenterPos + world.row(2) * (-1.5f * character->mScrAdj.mRadius);
    }
    camera->mFireRange = range;
    camera->mFirePos = firePos;
    out = camera->mFireTgt;
    return out;
}

void cThinkPlayer::resetZoom(uCharacter* character) {
    uWeapon* weapon = character && cPlayer::getLocal() ? liveWeapon(character, 0) : nullptr;
    if (!weapon)
        return;
    weapon->resetZoom();
    weapon->applyZoom(cPlayer::getLocal()->getCtrlCam());
}

void cThinkPlayer::zoomIn(uCharacter* character) {
    uWeapon* weapon = character && cPlayer::getLocal() ? liveWeapon(character, 0) : nullptr;
    if (weapon && weapon->zoomIn())
        weapon->applyZoom(cPlayer::getLocal()->getCtrlCam());
}

void cThinkPlayer::zoomOut(uCharacter* character) {
    uWeapon* weapon = character && cPlayer::getLocal() ? liveWeapon(character, 0) : nullptr;
    if (weapon && weapon->zoomOut())
        weapon->applyZoom(cPlayer::getLocal()->getCtrlCam());
}

// While the controlled character has a status of `kStatusSpecMask` most action bits are off, whatever `mSpec`
// says.
bool cThinkPlayer::isSpec(u32 bit) const {
    static constexpr u32 kMasked[] = {0x1,     0x2,     0x4,      0x8,       0x10,     0x40,   0x200,
                                      0x800,   0x1000,  0x2000,   0x4000,    0x8000,   0xC000, 0x20000,
                                      0x40000, 0x80000, 0x200000, 0x1000000, 0x2000000};
    const cPlayer* local = cPlayer::getLocal();
    const uCharacter* controlled = local ? local->getChar() : nullptr;
    if (controlled && (controlled->mStatus & kStatusSpecMask) &&
        std::find(std::begin(kMasked), std::end(kMasked), bit) != std::end(kMasked))
        return false;
    return (mSpec & bit) != 0;
}

bool cThinkPlayer::isTrg(u32 bits) const {
    const cPlayer* local = cPlayer::getLocal();
    return local && (local->mPad.mTrg & bits) != 0;
}

bool cThinkPlayer::isOn(u32 bits) const {
    const cPlayer* local = cPlayer::getLocal();
    return local && (local->mPad.mOn & bits) != 0;
}

bool cThinkPlayer::isGesture(u32 index) const {
    return cPlayer::getLocal() && mpKeyCommand && mpKeyCommand->getResult(index);
}

bool cThinkPlayer::readGestureDir() {
    if (!isGesture(0))
        return false;
    ZeVector3 start;
    mpKeyCommand->getDirection(start, 0);
    const ZeVector3 turned = turnY(start, mCamDir);
    mPadDir = unitYawOf(turned.x, turned.z);
    return true;
}

bool cThinkPlayer::isReloadTrigger(u32 side) const {
    switch (side) {
    case 0:
        return isTrg(0x400);
    case 1:
        return isTrg(0x800);
    default:
        return false;
    }
}

bool cThinkPlayer::isTrigger8000000() const { return isTrg(0x8000000) && !isOn(0x80); }

// Control type 0 uses the button, types 1 and 2 the gesture, and a PC keyboard the button too where
// `pcButton` allows; never during the camera's turn.
bool cThinkPlayer::isStepTrigger(u32 button, u32 gesture, bool pcButton) const {
    const uCtrlCamera* camera = getLocalCamera();
    if (!cPlayer::getLocal() || (camera && camera->mMode == kCamModeTurn))
        return false;
    if (pcButton && isPcInput() && isTrg(button))
        return true;
    switch (ctrlType()) {
    case 0:
        return isTrg(button);
    case 1:
    case 2:
        return isGesture(gesture);
    default:
        return false;
    }
}

bool cThinkPlayer::isTrigger40000() const { return isStepTrigger(0x40000, 2, false); }

bool cThinkPlayer::isTrigger20000() const { return isStepTrigger(0x20000, 3, true); }

bool cThinkPlayer::isTrigger10000() const { return isStepTrigger(0x10000, 4, true); }

// The quick turn of control types 1 (right stick past `mAnalogTurnRange` with the turn button) and 2 (the
// turn gesture): the angle grows with the stick's heading off straight ahead, up to half a turn, and the
// frames grow with it from 3.
bool cThinkPlayer::getQuickTurn(f32& angle, u32& frames) const {
    const cPlayer* local = cPlayer::getLocal();
    const uCtrlCamera* camera = getLocalCamera();
    if (!local || (camera && camera->mMode == kCamModeTurn))
        return false;
    f32 x = 0.0f, y = 0.0f;
    switch (ctrlType()) {
    case 1: {
        const sInfoManager* info = sInfoManager::spInstance;
        const u32 reverse = info ? info->mConfig.mTmpData.mIsCamReverse : 0;
        x = f32(local->mPad.mStick[1][0]) * (reverse & 2 ? -1.0f : 1.0f);
        y = f32(local->mPad.mStick[1][1]) * (reverse & 1 ? -1.0f : 1.0f);
        if (!(std::sqrt(x * x + y * y) > mAnalogTurnRange) || !isTrg(0x80000))
            return false;
        break;
    }
    case 2: {
        if (!isGesture(5))
            return false;
        ZeVector3 start;
        mpKeyCommand->getDirection(start, 5);
        x = start.x;
        y = start.z;
        break;
    }
    default:
        return false;
    }
    const f32 size = std::sqrt(x * x + y * y);
    const f32 d = size > 0.0f ? y / size : 0.0f;
    angle = (1.0f - std::clamp((d + 1.0f) * 0.5f, 0.0f, 1.0f)) * kPi;
    if (x > 0.0f)
        angle = -angle;
    frames = u32(std::fabs(angle) * 1.5915494f + 3.0f);
    return true;
}

bool cThinkPlayer::isFoxTeam(u32 plNo) const {
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    return rules && rules->isFoxTeamPlayer(plNo);
}

// Player `plNo`'s camera turns to the abyss or lava view when the character falls into one, once.
void cThinkPlayer::startFallView(s32 plNo) {
    const cPlayer* slot = cPlayer::getSlot(plNo);
    if (!slot)
        return;
    const uCharacter* character = slot->getChar();
    uCtrlCamera* camera = slot->getCtrlCam();
    if (!isAlive(slot->getCtrlPl()) || !isAlive(character) || !isAlive(camera) || camera->mIsAbyss ||
        camera->mIsLava)
        return;
    if (character->mUCharFlag0 & kFlag0Abyss)
        camera->enterAbyssView();
    else if (character->mUCharFlag0 & kFlag0Lava)
        camera->enterLavaView();
}

// Action kinds 22 to 31 on a mech, once it is free: when the action the kind expects runs, its follow-up and
// shots are requested; the kind ends either way.
bool cThinkPlayer::runRigantAction(uCharacter* character) {
    struct Follow {
        u8 mExpectMode, mExpectAction, mMode, mAction;
        u8 mShots[2];
    };
    static constexpr u8 kNone = 0xFF;
    static constexpr Follow kFollows[] = {
        {0, 5, 0, 6, {kNone, kNone}}, {1, 0, 1, 1, {kNone, kNone}}, {1, 0, 1, 7, {kNone, kNone}},
        {1, 2, 1, 9, {5, kNone}},     {1, 4, 1, 11, {3, kNone}},    {1, 1, 1, 8, {0, kNone}},
        {1, 3, 1, 10, {4, kNone}},    {1, 5, 1, 12, {2, kNone}},    {1, 6, 1, 13, {3, 2}},
        {1, 3, 1, 4, {0, kNone}},
    };
    if (!mActFlag || mActKind < 22 || mActKind > 31 || mRno[0] != 0 || (character->mStatus & (1u << 8)))
        return false;
    const Follow& follow = kFollows[mActKind - 22];
    if (inAction(character, follow.mExpectMode, follow.mExpectAction)) {
        requestAct(character, follow.mMode, follow.mAction);
        for (const u8 slot : follow.mShots) {
            if (slot != kNone)
                character->requestShot(slot);
        }
    }
    resetAction();
    return true;
}
