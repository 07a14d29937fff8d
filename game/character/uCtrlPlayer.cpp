/*
 * Runs one player slot: builds the character, its pilot and weapons from the slot's record, then
 * handles input, camera and light each think frame. The key command is updated before the base's
 * think, the view and light after it. At the end step an offline player is finished off, while an
 * online one goes through respawnStep, which waits, asks for new weapons, builds new characters
 * from them and returns the controller to running. A puppet think, used for players of other
 * machines, skips the input and the weapon requests and leaves the lamp to the character.
 */
#include "uCtrlPlayer.h"
#include "GameShared.h"
#include "NetPlayerLoadout.h"
#include "ZeMemory.h"
#include "cGameAreas.h"
#include "cGameMission.h"
#include "cItemMediate.h"
#include "cKeyCommand.h"
#include "cMaterial.h"
#include "cMissionStage.h"
#include "cNetGameMessage.h"
#include "cPilotedMech.h"
#include "cPlayer.h"
#include "cPlayerHuman.h"
#include "cThinkPlayerState.h"
#include "cThinkState.h"
#include "cWeaponState.h"
#include "sCamera.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sSceneBox.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "uCamera.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"
#include "uSpotLight.h"

#include <array>
#include <cmath>
#include <new>

ZE_CLASS_DEFINE_EX(uCtrlPlayer, uControl, Unit, uCtrlPlayer::kClassId, 0)

namespace {

// Null stands for both no network and offline mode, so callers use the result as their online
// test.
sVelderNetwork* getOnlineNetwork() {
    auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    return network && network->isOnlineMode() ? network : nullptr;
}

bool isLightMech(const uCharacter* character) {
    if (character->mGroup != uCharacter::GroupMech)
        return false;
    const u8 id = character->mId;
    return id == 6 || id == 22 || id == 86 || id == 102;
}

// The default command table of a player's key command: recogniser i watches command type i.
constexpr u32 kCommandTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr u32 kCommandTypeNum = sizeof(kCommandTypes) / sizeof(kCommandTypes[0]);

// Entry i points at kCommandTypes[i]. Both arrays are static constants, so the pointers stay valid
// for as long as a key command reads them.
constexpr std::array<const u32*, kCommandTypeNum + 1> makeDefaultCommands() {
    std::array<const u32*, kCommandTypeNum + 1> list{};  // null-terminated
    for (u32 i = 0; i < kCommandTypeNum; ++i)
        list[i] = &kCommandTypes[i];
    return list;
}
constexpr std::array<const u32*, kCommandTypeNum + 1> kDefaultCommands = makeDefaultCommands();

void playCtrlSystemSound(u32 no) {
    if (sVelderSound::spInstance)
        sVelderSound::spInstance->playSeByName(uCtrlPlayer::kSystemSound, s32(no), nullptr, nullptr, 0);
}

}  // namespace

uCtrlPlayer::uCtrlPlayer() {
    // The object is built inside a block from the unit heap, which is why the destructor calls
    // ~cKeyCommand itself and then frees the block. keyCommandStep tests the pointer, as the
    // allocation can fail.
    if (void* block = zeAlloc(ZeHeapSlot::Unit, sizeof(cKeyCommand), 32))
        mpKeyCommand = new (block) cKeyCommand(kDefaultCommands.data());
}

uCtrlPlayer::~uCtrlPlayer() {
    if (mpKeyCommand) {
        mpKeyCommand->~cKeyCommand();
        zeFree(mpKeyCommand);
    }
    if (mpHitId)
        zeFree(mpHitId);
}

void uCtrlPlayer::registerProperties(ZePropertyList& list) { (void)list; }

void uCtrlPlayer::init() {
    if (!isLive(mpLight))
        mpLight = nullptr;
}

// The light is a unit of its own and can end before this controller. Other methods test mpLight
// just for null, so a light that is no longer live must be dropped here first.
void uCtrlPlayer::move3() {
    if (!isLive(mpLight))
        mpLight = nullptr;
    uControl::move3();
}

// A fixed controller ignores the call and keeps its light. Otherwise the light ends together with
// the controller that made it.
void uCtrlPlayer::kill() {
    if (isFix())
        return;
    cUnit::kill();
    if (mpLight)
        mpLight->kill();
    mpLight = nullptr;
}

cThinkPlayerState* uCtrlPlayer::getPlayerThink() const { return cThinkPlayerState::of(mpThink); }

bool uCtrlPlayer::isPuppetThink() const { return cThinkState::isPuppet(mpThink); }

// Unless the slot starts afresh, the record's bullets are taken, within the weapon's own limits. The item
// manager holds each new weapon for this controller, but a mech's, reused ones and model `skipId`.
void uCtrlPlayer::makeWeapon(uCharacter* character, u32 slot, u32 code, u16 bulletMax, u16 bulletNum,
                             bool keepStats, bool reuseWeapons, bool isMech, u32 skipId) {
    // A code of 0 is an empty slot, and a class that cannot be made leaves the slot as it was.
    uCharacter* made = code ? uCharacter::createByClassId(code) : nullptr;
    if (!made)
        return;
    made->setControlStatus(character->mControlStatus);
    made->mAllyType = mAllyType;
    auto* weapon = cWeaponState::of(made);
    if (weapon && made->mId == 8)
        weapon->setupFamily();
    // keepStats means the new weapon keeps the counts it was made with; it is set when the slot
    // starts afresh.
    if (weapon && !keepStats) {
        // The record is cut to the weapon's limit: 120 and 110 bullets against a limit of 100
        // become 100 and 100. A negative limit gives a maximum of -1, and the count is then capped
        // by BulletReload, so 50 with a reload of 30 becomes 30.
        const s32 limit = weapon->mpParam ? weapon->mpParam->BulletMax : s32(bulletMax);
        const s32 max = limit < 0 ? -1 : std::min<s32>(bulletMax, limit);
        const s32 numCap = max < 0 ? (weapon->mpParam ? weapon->mpParam->BulletReload : s32(bulletNum)) : max;
        weapon->mBulletMax = s16(max);
        weapon->mBulletNum = s16(std::min<s32>(bulletNum, numCap));
    }
    character->equipWeapon(made, slot);
    const bool skipped = made->mGroup == uCharacter::GroupWeapon && made->mId == skipId;
    if (!reuseWeapons && !isMech && !skipped && sItemManager::spInstance)
        sItemManager::spInstance->holdItem(made, this);
}

// At the stage start and at each online respawn. A creature carries no weapons; a mech's pilot is made
// too, on the free-mech line.
bool uCtrlPlayer::createCharacters(bool reuseWeapons, uCharacter* weapon0, uCharacter* weapon1) {
    // Every path returns true, even with no slot or no character made. respawn() therefore clears
    // mpChar beforehand and tests it afterwards.
    const cPlayer* slot = cPlayer::getSlot(mPlNo);
    if (!slot)
        return true;
    const cPlayer::PlInfo& info = slot->mInfo;
    const bool online = getOnlineNetwork() != nullptr;
    uCharacter* character = uCharacter::createByClassId(info.mClassWord);
    if (!character)
        return true;
    mpChar = character;
    character->setControlStatus(uCharacter::ControlPlayer);
    character->mAllyType = mAllyType;
    if (online)
        character->setUserWork(0, info.mUserValue);

    // The record's life and energy, unless the slot starts afresh; stage 0x222 always takes them and an
    // offline trial battle on stage 0x622 never.
    bool copyStats = !info.mStart;
    const u32 stage = cMissionStage::getStageNo();
    const cGameAreas* area = cGameAreas::getInstance();
    if (!online && area && area->mGameMode == cGameAreas::GameModeTrialBattle && stage == 0x622)
        copyStats = false;
    else if (stage == 0x222)
        copyStats = true;
    if (copyStats) {
        character->mLife = info.mLife;
        character->mEnergy = info.mEnergy;
        character->mAddEnergy = info.mAddEnergy;
    }
    if (sUnit::spInstance)
        sUnit::spInstance->addUnit(LinePlayerChar, character);
    if (!reuseWeapons && character->mGroup == uCharacter::GroupMech && sItemManager::spInstance)
        sItemManager::spInstance->holdItem(character, this);

    // This follows the record alone, not the stage cases above: on stage 0x222 a slot that starts
    // afresh takes the record's life but its weapons keep their own bullets.
    const bool keepStats = info.mStart != 0;
    const bool isMech = character->mGroup == uCharacter::GroupMech;
    if (character->mGroup != uCharacter::GroupCreature) {
        for (u32 i = 0; i < cPlayer::kEquipNum; ++i) {
            // The two given weapons go into slots 0 and 1, and a null one leaves its slot empty.
            // The remaining slots are still made from the record.
            if (reuseWeapons && i < 2) {
                uCharacter* given = i == 0 ? weapon0 : weapon1;
                if (given)
                    character->equipWeapon(given, i);
                continue;
            }
            makeWeapon(character, i, info.mEquip[i], info.mAmmoA[i], info.mAmmoB[i], keepStats, reuseWeapons,
                       isMech, 0);
        }
    }
    if (!isMech)
        return true;
    // The leader-mech rule: ten times the mech's life, and 9999 energy for it and its pilot.
    const bool rule4 = online && sNetRuleMediator::currentGameRule() == kRuleLeaderMech;
    if (rule4) {
        // The fraction is dropped before multiplying, so 1500.5 becomes 15000 and not 15005.
        character->mLifeMax = 10.0f * std::trunc(character->mLifeMax);
        character->mLife = character->mLifeMax;
        character->mEnergyMax = 9999.0f;
        character->mEnergy = 9999.0f;
    }
    uCharacter* pilot = info.mSubClassWord ? uCharacter::createByClassId(info.mSubClassWord) : nullptr;
    if (!pilot)
        return true;
    mpSubChar = pilot;
    pilot->setControlStatus(uCharacter::ControlPlayer);
    pilot->mAllyType = mAllyType;
    if (!keepStats) {
        pilot->mLife = info.mSubLife;
        pilot->mEnergy = info.mSubEnergy;
        pilot->mAddEnergy = info.mSubAddEnergy;
    }
    // Set after the record's energy has been copied, which would otherwise overwrite it.
    if (rule4)
        pilot->mEnergy = 9999.0f;
    if (sUnit::spInstance)
        sUnit::spInstance->addUnit(LineFreeMech, pilot);
    // The pilot's weapons come from the record's second set. The mech argument is false, so
    // outside a reuse the item manager holds them, unlike the mech's own.
    for (u32 i = 0; i < cPlayer::kEquipNum; ++i)
        makeWeapon(pilot, i, info.mSubEquip[i], info.mSubAmmoA[i], info.mSubAmmoB[i], keepStats, reuseWeapons,
                   false, 64);
    return true;
}

// Offline the answer is the player family whatever the number; online a number that is not this
// machine's gives a puppet.
u32 uCtrlPlayer::getThinkFamily(u8& controlStatus) const {
    controlStatus = uCharacter::ControlPlayer;
    const sVelderNetwork* network = getOnlineNetwork();
    return network && !network->isMyIndex(mPlNo) ? FamilyPuppet : FamilyPlayer;
}

// The base must bind the think before the player number can be written to it. The light starts
// switched off with each new think, so a respawn does not carry it over.
void uCtrlPlayer::bindThink() {
    uControl::bindThink();
    if (mpThink && (getPlayerThink() || (getOnlineNetwork() && isPuppetThink())))
        cThinkState::of(mpThink)->mMsgPlNo = u8(mPlNo);
    mIsLightOn = 0;
}

void uCtrlPlayer::initStep() {
    uControl::initStep();
    setStep(StepRun);
    // The light is made hidden and kept across later calls. A puppet needs none, because
    // updateLight returns for it after switching on the character's own lamp.
    if (!isPuppetThink() && !mpLight) {
        if (auto* light = new uSpotLight) {
            light->setAttr(uLight::ATTR_DIRECT);
            light->setTrans(false);
            if (sUnit::spInstance)
                sUnit::spInstance->addUnit(kLightLine, light);
            mpLight = light;
        }
    }
    sVelderNetwork* network = getOnlineNetwork();
    if (network && mpChar && !network->isMyIndex(mPlNo))
        mIsReady = 0;
    // What arrived for the player before its controller ran is of no character that exists.
    if (network)
        network->clearCharacterMessages(mPlNo);
    // The ring of hit ids exists just for this machine's online player. Elsewhere it stays null,
    // hasHitId answers false and addHitId does nothing.
    if (network && network->isMyIndex(mPlNo) && !mpHitId) {
        mpHitId = static_cast<u32*>(zeAlloc(ZeHeapSlot::Unit, kHitIdNum * sizeof(u32), 32));
        if (mpHitId) {
            for (u32 i = 0; i < kHitIdNum; ++i)
                mpHitId[i] = 0;
        }
    }
}

void uCtrlPlayer::postStep() {
    if (!mpChar)
        return;
    sSceneBox::Result result;
    const sSceneBox* boxes = sVelderMain::getInstance() ? sVelderMain::getInstance()->getSceneBox() : nullptr;
    // Without a main object or scene boxes the query counts as not found, so the character is
    // marked as in the environment.
    const bool found = boxes && boxes->query(result, sSceneBox::SettingGenerator, mpChar->getPos());
    mIsEnvironment = !found;
    mpChar->setEnvironment(!found);
}

// The recognisers are updated even while the think is disabled, but it gets the pointer only when
// enabled. The waiting states of the respawn call this too, so commands keep being followed while
// the player is dead.
void uCtrlPlayer::keyCommandStep() {
    if (isPuppetThink() || !mpKeyCommand)
        return;
    mpKeyCommand->update();
    if (cThinkPlayerState* think = getPlayerThink(); think && think->mIsEnable)
        think->mpKeyCommand = mpKeyCommand;
}

// Each frame: the benchmark carries the character with camera 0, hidden; the no-energy mode keeps it
// unhurt; then the key command, the think, the view switches, the light and the team colour.
void uCtrlPlayer::thinkStep() {
    sVelderMain* main = sVelderMain::getInstance();
    const u32 systemFlag = main ? main->mSystemFlag : 0;
    if ((systemFlag & sVelderMain::SystemBenchmark) && mpChar) {
        const uCamera* camera = sCamera::spInstance ? sCamera::spInstance->getCamera(0) : nullptr;
        // The benchmark leaves before the think, so neither input nor light is handled while it
        // runs.
        if (camera)
            mpChar->setPos(camera->mCameraPos);
        mpChar->setDrawEnable(false);
        return;
    }
    if ((systemFlag & sVelderMain::SystemNoEnergyUse) && mpChar) {
        // Topped up every frame to at least 2, so it cannot run out while the mode is on; a longer
        // protection already running is kept.
        mpChar->mMutekiTimer = std::max(mpChar->mMutekiTimer, 2.0f);
        mpChar->mUCharFlag0 &= ~uCharacter::Flag0Damaged;
    }
    // This goes before the base's think, so the think works with this frame's commands.
    keyCommandStep();
    uControl::thinkStep();
    viewInput();
    lightStep();
    if (sNetRuleMediator::currentGameRule() == kRuleTeamWarPotential && mpChar) {
        const cPlayer* slot = cPlayer::getSlot(mPlNo);
        if (cPlayerHuman* human = mpChar->getPlayerHuman(); human && slot)
            human->setTeamColour(slot->mInfo.mColour);
    }
}

// Each think frame of this machine's player: the view switches of pad 0 (offline only), then the
// soldier's scope offsets and the quick-turn swings of the camera; the character's zoom hook stays on
// while a swing or a long scope hold runs.
void uCtrlPlayer::viewInput() {
    if (isPuppetThink() || !isLive(mpChar))
        return;
    const cPlayer* slot = cPlayer::getLocal();
    uCtrlCamera* camera = slot ? slot->getCtrlCam() : nullptr;
    const u32 on = sPad::getOn(0);
    const u32 trg = sPad::getTrg(0);
    const auto* keys = zeCast<sVelderPad>(sPad::spInstance);
    // The pad button and the keyboard key count alike, but the switches below also need their hold
    // button on the pad.
    const bool press = (trg & PadViewPress) || (keys && keys->isKeyTriggered(kViewKey));
    const bool online = getOnlineNetwork() != nullptr;
    if (camera) {
        if (!online && (on & PadTarskHold) && press)
            camera->mIsTarskView = !camera->mIsTarskView;
        // A mech cannot keep this view, so it is cleared even in the frame in which it was
        // switched on.
        if (mpChar->mGroup == uCharacter::GroupMech)
            camera->mIsTarskView = false;
        if (!online && (on & PadWideHold) && press) {
            if (camera->mIsWideView)
                camera->setWideViewOff();
            else
                camera->setWideViewOn();
        }
        // Done every frame and not just at the switch, so a view turned on before going online
        // does not stay.
        if (online) {
            camera->mIsTarskView = false;
            if (camera->mIsWideView)
                camera->setWideViewOff();
        }
        if (camera->mIsWideView)
            camera->resetWideDistance();
    }
    cPlayerHuman* human = mpChar ? mpChar->getPlayerHuman() : nullptr;
    if (!human)
        return;
    bool zoomRequest = false;
    if (human->getScopeState() == 1 && slot) {
        if (camera) {
            const s32* analogue = slot->mAnalogue;
            // An axis that is off gets an offset of 0. Otherwise the stick value is scaled and cut
            // toward zero: 101 at a scale of 0.5 gives 50.
            for (u32 axis = 0; axis < 2; ++axis) {
                camera->mScopeOffset[axis] =
                    human->isScopeAxisOn(axis) ? s32(f32(analogue[axis]) * human->getScopeScale(axis)) : 0;
                camera->mScopeValue[axis] = human->getScopeValue(axis);
            }
        }
        // True from a count of 12000 on; it drops out as soon as the scope state is no longer 1.
        zoomRequest = slot->mPadHoldCount > 11999;
    }
    // With aim option 0 or the alternate pad, two triggers swing the camera a quarter turn and the third a
    // half turn over 8 frames; aim options 1 and 2 take the think's quick turn.
    bool swing = false;
    if (human->getAimState() == 1 && camera) {
        const cThinkPlayerState* think = getPlayerThink();
        const u32 option = sInfoManager::spInstance ? sInfoManager::spInstance->mAimOption : 0;
        // The slot needs no test of its own here, because a camera can only have come from a slot.
        if (think && (slot->mIsPadAlternate || option == 0)) {
            constexpr f32 kPi = 3.1415927f;
            // Left wins when several triggers come at once, then right; the third gives the half
            // turn just when neither of them is set.
            const bool left = think->isTrigger40000();
            const bool right = !left && think->isTrigger20000();
            const f32 yaw = left ? -kPi / 2.0f : right ? kPi / 2.0f : kPi;
            if (left || right || think->isTrigger10000()) {
                camera->startTurn(8.0f, yaw, false);
                swing = true;
            }
        } else if (think && (option == 1 || option == 2)) {
            f32 angle = 0.0f;
            u32 frames = 0;
            if (think->getQuickTurn(angle, frames)) {
                camera->startTurn(f32(frames), angle, false);
                swing = true;
            }
        }
    }
    // mIsZoom remembers what the character was last told, so setZoom is called on a change and not
    // every frame.
    if (swing || zoomRequest) {
        if (!mIsZoom) {
            human->setZoom(true);
            mIsZoom = 1;
        }
    } else if (mIsZoom) {
        human->setZoom(false);
        mIsZoom = 0;
    }
}

// Gives a slight flicker: the factor lies between 1.40 and 1.69, and a random 47 leaves 17 and
// gives 1.57. Without a main object it stays at 1.5. The colour used outside a mech is 0.85 times
// the mech's.
ZeVector3 uCtrlPlayer::getLightColour() const {
    sVelderMain* main = sVelderMain::getInstance();
    const u32 r = main ? main->rand() : 10;
    const f32 s = f32(r % 30) * 0.01f + 1.4f;
    if (mpChar && mpChar->mGroup == uCharacter::GroupMech)
        return ZeVector3(1.728f, 1.706f, 1.632f) * s;
    return ZeVector3(1.4688f, 1.4501f, 1.3872f) * s;
}

// Each think frame: the light key switches the light (never for a creature, a dead character or mech
// 0xE0); once off, the light fades out by `kLightFadeStep` a frame before it is hidden.
void uCtrlPlayer::lightStep() {
    if (!mpChar)
        return;
    const bool isPuppet = isPuppetThink();
    // This also applies to a puppet. The light is just marked off here, so it still fades out
    // below.
    if (mpChar->isDeadState() || (mpChar->mGroup == uCharacter::GroupMech && mpChar->mId == 0xE0)) {
        mIsLightOn = 0;
    } else if (!isPuppet && mpChar->mGroup != uCharacter::GroupCreature) {
        const cThinkPlayerState* think = getPlayerThink();
        if (think && think->isLightKey()) {
            mIsLightOn = !mIsLightOn;
            playCtrlSystemSound(mIsLightOn ? kLightSoundOn : kLightSoundOff);
            // A piloted mech is told of the switch as well, in addition to the spot light handled
            // further down.
            if (cPilotedMech* mech = mpChar->getPilotedMech()) {
                if (mIsLightOn)
                    mech->requestLightOn();
                else
                    mech->requestLightOff();
            }
        }
    }
    if (mIsLightOn) {
        mLightFade = 1.0f;
    } else {
        // The frame in which the fade reaches zero still updates the light, with a black colour;
        // the next one comes in here and hides it.
        if (!(mLightFade > 0.0f)) {
            if (mpLight)
                mpLight->setTrans(false);
            if (isPuppet || isLightMech(mpChar))
                mpChar->onLightOff();
            return;
        }
        // Scaled by the step, so the fade takes the same time at any frame rate.
        mLightFade = std::max(0.0f, mLightFade - kLightFadeStep * sVelderMain::getStepDelta());
    }
    updateLight();
}

// The light sits at the character's joint and shines from just below the camera toward the character; a
// puppet and the light mechs switch on their own lamp.
void uCtrlPlayer::updateLight() {
    if (isPuppetThink()) {
        mpChar->onLightOn();
        return;
    }
    if (mpLight) {
        ZeVector3 joint;
        mpChar->getJointWorldPos(joint, 0);
        const cPlayer* local = cPlayer::getLocal();
        const uCtrlCamera* camera = local ? local->getCtrlCam() : nullptr;
        // Without a camera the character's target position takes its place. Lowering the eye by
        // 100 tilts the beam slightly upward compared with the view.
        ZeVector3 eye = camera && camera->mpCam ? camera->mpCam->mCameraPos : mpChar->mTargetPos;
        eye.y -= 100.0f;
        const ZeVector3 dir = normalize(mpChar->getPos() - eye);
        mpLight->setTrans(true);
        // The position is the joint but the direction is that from the eye to the character, so
        // the beam leaves the body and still follows where the camera looks.
        mpLight->mPos = joint;
        mpLight->mDir = dir;
        mpLight->mTargetPos = eye;
        // The fade dims colour and alpha together; at full light the alpha is 0.25, at half fade
        // 0.125.
        const ZeVector3 colour = getLightColour() * mLightFade;
        mpLight->setColor(ZeVector4(colour.x, colour.y, colour.z, mLightFade * 0.25f));
        mpLight->mStart = 129.0f;
        mpLight->mEnd = 5000.0f;
        mpLight->mCone = 35.0f;
        mpLight->mSpread = 18.0f;
    }
    if (isLightMech(mpChar))
        mpChar->onLightOn();
}

// When the player's machine left the session: a mech it rode is left idle and empty, and a soldier drops
// its weapons emptied of bullets.
void uCtrlPlayer::checkCharacterState(bool flag) {
    mIsLightOn = 0;
    if (mIsSessionLeft && mpChar) {
        if (mpChar->mGroup == uCharacter::GroupMech) {
            releaseHeld(mpChar, mpChar);
            mpChar->requestAction(10, 0);
            mpChar->mStatus &= ~(uCharacter::StatusDeathHandled | uCharacter::StatusAbyss);
            ejectPilot();
            mRideOffReason = 5;
            // The group was a mech above, so a soldier here means that ejectPilot put the pilot in
            // its place. The pilot is killed while the mech stays behind.
            if (mpChar && mpChar->mGroup == uCharacter::GroupHuman)
                mpChar->kill();
        } else if (mpChar->mGroup == uCharacter::GroupHuman) {
            for (u32 i = 0; i < uCharacter::kWeaponSlotNum; ++i) {
                // Slot 6 is passed over and keeps its bullets.
                auto* weapon = i == 6 ? nullptr : cWeaponState::of(mpChar->mpWp[i]);
                if (!weapon)
                    continue;
                weapon->mBulletMax = 0;
                // A weapon whose parameter has status bit 2 set keeps its current bullets and
                // loses just the maximum. This has to happen before releaseWeapons, while the
                // slots still hold the weapons.
                if (!(weapon->mpParam && (weapon->mpParam->Status & (1u << 2))))
                    weapon->mBulletNum = 0;
            }
            releaseWeapons();
        }
    }
    uControl::checkCharacterState(flag);
}

// The offline end: a living mech and its pilot vanish from view, and the think hears of the player's end.
void uCtrlPlayer::endStepOffline() {
    mIsLightOn = 0;
    if (mpChar && mpChar->mGroup == uCharacter::GroupMech && isLive(mpChar) && !mpChar->isDeadState()) {
        mpChar->setDrawEnable(false);
        mpChar->mEndDisplay[0] = mpChar->mEndDisplay[1] = 1;
        // The pilot is reached only through a living mech; a soldier on foot is not hidden here.
        if (isLive(mpSubChar) && !mpSubChar->isDeadState()) {
            mpSubChar->setDrawEnable(false);
            mpSubChar->mEndDisplay[0] = mpSubChar->mEndDisplay[1] = 1;
        }
    }
    if (cThinkPlayerState* think = getPlayerThink())
        think->onPlayerEnd(mPlNo);
}

// Neither path calls the base's end step. Online, the controller stays in this step until the
// respawn sets it back to running.
void uCtrlPlayer::endStep() {
    if (!getOnlineNetwork()) {
        endStepOffline();
        return;
    }
    respawnStep();
}

// Handles one state per call, as a newly set state is acted on at the next one. The usual way is
// start, death wait, retry, retry wait, re-equip, create, run. A creature goes from the death wait
// straight to create and a puppet there from the start. Giving up has no case, so nothing more
// happens after it.
void uCtrlPlayer::respawnStep() {
    sVelderNetwork* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    sVelderMain* main = sVelderMain::getInstance();
    const f32 delta = sVelderMain::getStepDelta();
    switch (getRespawnStep()) {
    case RespawnStart:
        startRespawn(network, main);
        break;
    case RespawnDeathWait:
        keyCommandStep();
        viewInput();
        mDeathTimer -= delta;
        if (mDeathTimer <= 0.0f) {
            // A creature carries no weapons, so it has nothing to ask for.
            if (mpChar && mpChar->mGroup == uCharacter::GroupCreature) {
                clearReEquipped();
                setRespawnStep(RespawnCreate);
            } else {
                mRetryTimer = 1.0f;
                setRespawnStep(RespawnRetry);
            }
        }
        break;
    case RespawnRetry:
        // Sends reEquip back to its first step. Weapons already obtained stay in mpReEquipWeapon,
        // so a retry asks just for what is lacking.
        mReEquipRno = 0;
        setRespawnStep(RespawnRetryWait);
        break;
    case RespawnRetryWait:
        keyCommandStep();
        viewInput();
        mRetryTimer -= delta;
        if (mRetryTimer <= 0.0f)
            setRespawnStep(RespawnReEquip);
        break;
    case RespawnReEquip:
        switch (reEquip()) {
        case ReEquipDone: {
            const uCharacter* first = mpReEquipWeapon[0];
            const uCharacter* second = mpReEquipWeapon[1];
            // The pair is expected to be complete, with model 8 in the second place and another
            // model in the first. Anything else is reported as error 1, but the respawn goes on.
            if (network && (!first || !second || first->mId == 8 || second->mId != 8))
                network->setAppError(1);
            setRespawnStep(RespawnCreate);
            break;
        }
        case ReEquipRefused:
            // The state stays as it is, so the same request is made again at the next call.
            if (network)
                network->setAppError(2);
            break;
        case ReEquipFailed:
            // Counts the retries left, and the signed cast lets it be seen below zero. Starting
            // from n, the first n failures lead to another try and the one after them gives up.
            mReEquipTimeStamp = u32(s32(mReEquipTimeStamp) - 1);
            if (s32(mReEquipTimeStamp) < 0) {
                setRespawnStep(RespawnGiveUp);
                if (network)
                    network->setAppError(3);
            } else {
                mRetryTimer = kRetryWait;
                setRespawnStep(RespawnRetry);
            }
            break;
        default:
            break;
        }
        break;
    case RespawnCreate:
        respawn(main);
        break;
    case RespawnRun: {
        // Leaves the end step, so the normal think takes over again with the new character.
        setStep(StepRun);
        const cPlayer* slot = cPlayer::getSlot(mPlNo);
        if (uCtrlCamera* camera = slot ? slot->getCtrlCam() : nullptr) {
            camera->mCamInit = false;  // placed again at its next frame
            camera->setupForChar(mpChar, 255, 0.0f);
        }
        if (sVelderSound::spInstance)
            sVelderSound::spInstance->requestRespawnSe();
        break;
    }
    default:
        break;
    }
}

// Once, when the online player's character dies: the bounty of the KFP rule moves, a mech dies, this
// machine's player sends its death with the bullets left in weapon slots 0 and 1, and the respawn cycle
// begins. A puppet goes straight to its new character, or gives up once its machine left the session.
void uCtrlPlayer::startRespawn(sVelderNetwork* network, sVelderMain* main) {
    // These flags are set before the test for a character, so they hold even when there is none.
    mIsRebornWaiting = true;
    mIsDieReceived = false;
    mIsDeathRecorded = false;
    const bool isPuppet = mpChar && mpChar->isPuppet();
    if (!mpChar)
        return;
    if (isPuppet)
        mpChar->mStatus |= uCharacter::StatusDeathHandled;
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    // Once the rules report the game as finished, a death no longer moves the bounty.
    if (sNetRuleMediator::currentGameRule() == kRuleKfp && !(rules && rules->mGameEnvironment.isGameFinished))
        transferBounty();
    // Fetched before checkCharacterState, which can put another character in mpChar.
    cPilotedMech* mech = mpChar->getPilotedMech();
    if (mpChar->mGroup == uCharacter::GroupHuman && sVelderSound::spInstance)
        sVelderSound::spInstance->stopFlaggedSeOfUnit(mpChar);
    if (mech) {
        if (mpSubChar)
            mpSubChar->setDrawEnable(false);
        mech->onDeath();
    }
    if (!isPuppet && network) {
        u8 message[cNetGameMessage::kSize] = {};
        // Packed and sent before checkCharacterState, which can empty and drop the weapons whose
        // bullets are reported here.
        sVelderNetwork::packState(message, mpChar);
        for (u32 slot = 0; slot < 2; ++slot) {
            const auto* weapon = cWeaponState::of(mpChar->mpWp[slot]);
            // Written low byte first, slot 0 at 100 and 101 and slot 1 at 102 and 103: 300 bullets
            // in slot 0 give 44 and 1. An empty slot sends 0.
            const u16 bullets = weapon ? u16(weapon->mBulletNum) : 0;
            message[100 + 2 * slot] = u8(bullets);
            message[101 + 2 * slot] = u8(bullets >> 8);
        }
        network->sendAction(kDeathMessage, 0, this, getThinkPlNo(), mpChar, true, message);
    }
    checkCharacterState(false);
    if (mpChar)
        mpChar->mEndDisplay[0] = mpChar->mEndDisplay[1] = 1;
    if (isPuppet) {
        // A puppet neither waits nor asks for weapons. With the list cleared, its new character
        // starts with slots 0 and 1 empty.
        if (!mIsSessionLeft) {
            clearReEquipped();
            setRespawnStep(RespawnCreate);
        } else {
            deleteThink(mpThink, mpChar);
            if (mpChar)
                mpChar->setDrawEnable(false);
            setRespawnStep(RespawnGiveUp);
        }
        return;
    }
    setRespawnStep(RespawnDeathWait);
    // The retry count is refilled for each death, since reEquip also derives its waiting time from
    // it.
    mReEquipTimeStamp = kRetryNum;
    const s32 rule = sNetRuleMediator::currentGameRule();
    mDeathTimer = isFreeForAllRule(rule) ? kDeathWaitShort : kDeathWaitLong;
    if (network)
        network->resetVersusMessages();
    clearReEquipped();
    if (!mIsSessionLeft) {
        if (cPlayerHuman* human = mpChar ? mpChar->getPlayerHuman() : nullptr)
            human->onDeath();
        if (main)
            main->setStatusFlag(kDeadStatus);
    }
}

// Takes the player's own bounty off the value entry of the player named in the slot's record, not
// below zero: 500 less 200 leaves 300, and 100 less 200 leaves 0. The own bounty is read before it
// is cleared, so a second call takes nothing more. A named number outside the slots skips the
// first part.
void uCtrlPlayer::transferBounty() {
    sInfoManager* info = sInfoManager::spInstance;
    const cPlayer* slot = cPlayer::getSlot(mPlNo);
    if (!info || !slot || mPlNo < 0)
        return;
    const u32 own = sInfoManager::kBountyEntry + u32(mPlNo);
    const s32 named = slot->mInfo.mPlNo;
    if (named >= 0 && named < s32(cPlayer::kSlotNum)) {
        const u32 entry = sInfoManager::kBountyValueEntry + u32(named);
        const s32 value = info->getBounty(entry);
        info->setBounty(entry, value < 1 ? 0 : std::max(value - info->getBounty(own), 0));
    }
    info->setBounty(own, 0);
}

// The respawn cycle's create step: the old characters go, new ones take the re-equipped weapons and the
// mission places them. This machine's player gets 150 frames unharmed; a puppet stays hidden until its
// first state arrives.
void uCtrlPlayer::respawn(sVelderMain* main) {
    // Set first, so the cycle moves on to its run state even when no character can be made and
    // this returns early.
    setRespawnStep(RespawnRun);
    cPlayer* slot = cPlayer::getSlot(mPlNo);
    if (slot)
        slot->mInfo.mPlayStatus |= cPlayer::StatusControllers;
    // The position must be read before the old character is killed and its pointer dropped.
    const ZeVector3 oldPos = mpChar ? mpChar->getPos() : ZeVector3();
    if (mpChar)
        mpChar->kill();
    if (mpSubChar)
        mpSubChar->kill();
    mpChar = mpSubChar = nullptr;
    // The loadout is set before createCharacters, which builds from the slot's record.
    setNetPlayerLoadout(mPlNo);
    createCharacters(true, mpReEquipWeapon[0], mpReEquipWeapon[1]);
    bindThink();
    if (!mpChar)
        return;
    const bool isPuppet = mpChar->isPuppet();
    if (!isPuppet) {
        mpChar->mMutekiTimer = std::max(mpChar->mMutekiTimer, 150.0f);
        // Starts at the place of death; a running mission then places the player, and without one
        // the character stays there.
        mpChar->setPos(oldPos);
        if (cGameMission* mission = cGameMission::getRunning())
            mission->placeNetPlayer(0, true);
        const cGameAreas* area = cGameAreas::getInstance();
        if (cMaterial* second =
                area && area->mGameMode == cGameAreas::GameModeTrialBattle ? mpChar->getMaterial(1) : nullptr)
            second->setTransparency(1.0f);
        if (main)
            main->clearStatusFlag(kDeadStatus);
        mpChar->setPlayerDeadFlags(true);
        if (cPlayerHuman* human = mpChar->getPlayerHuman())
            human->onRespawn();
    } else {
        // A puppet is not placed here and gets no protection time.
        mpChar->mMomentFlag |= 1u << 20;
        mpChar->setTrans(false);
        mpChar->mEndDisplay[0] = mpChar->mEndDisplay[1] = 1;
    }
    if (sInfoManager::spInstance && mPlNo >= 0)
        sInfoManager::spInstance->setKillContinuous(u32(mPlNo), 0);
    if (auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance))
        network->setPlayerValue(mPlNo, 0);
}

// Works through mReEquipRno, one step per call. Step 0 picks the first weapon lacking, 1 and 3
// send the request for the first and second weapon, 2 and 4 wait for its reply, and 5 is done.
// While it runs it returns ReEquipWaiting; done, refused and failed return early and skip the post
// handling at the end.
u32 uCtrlPlayer::reEquip() {
    sItemManager* items = sItemManager::spInstance;
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const bool isFox = rules && mPlNo >= 0 && rules->isFoxTeamPlayer(u32(mPlNo));
    const f32 delta = sVelderMain::getStepDelta();
    u32 result = ReEquipWaiting;
    switch (mReEquipRno) {
    case 0:
        if (isPuppetThink())
            return ReEquipDone;
        // With the first weapon held and the second lacking this goes to 3; with both held it goes
        // to 5 and the next call reports done.
        mReEquipRno = !mpReEquipWeapon[0] ? 1 : !mpReEquipWeapon[1] ? 3 : 5;
        break;
    case 1:
    case 3: {
        // The session's weapon (the fox team's own), then a grenade (the fox team's of kind 1).
        const bool first = mReEquipRno == 1;
        const s32 id = first ? (isFox ? kFoxWeaponId : (rules ? rules->getStartWeaponSet() : 0)) : kGrenadeId;
        const u8 kindFlag = !first && isFox ? 1 : 0;
        // A refusal leaves the step unchanged, so calling again repeats this request.
        if (!items ||
            !items->requestHoldAnyOfId(sItemManager::TableWeapon, u8(id), kindFlag, this, mpChar, isFox))
            return ReEquipRefused;
        if (first && mpThink)
            mItemMediate.mUniqueID = cThinkState::of(mpThink)->mUniqueID;
        // The first weapon's wait grows with the failures so far: after two it is kReEquipWait
        // plus twice kReEquipRetryWait. The second weapon gets the plain wait.
        mReEquipTimer =
            first ? f32(kRetryNum - mReEquipTimeStamp) * kReEquipRetryWait + kReEquipWait : kReEquipWait;
        ++mReEquipRno;
        break;
    }
    case 2:
    case 4: {
        mReEquipTimer -= delta;
        cItemPost* post = mpThink ? &cThinkState::of(mpThink)->mItemPost : nullptr;
        const s32 reply = post ? post->mReplyStatus : 0;
        // Reply 2 brings the item and is taken just while time is left; once the timer has run out
        // it ends as a failure, like reply 3.
        if (mReEquipTimer > 0.0f && reply == 2) {
            const bool first = mReEquipRno == 2;
            auto* weapon = zeCast<uCharacter>(post->getItem());
            cWeaponState* state = cWeaponState::of(weapon);
            // An item that is no weapon fails the try, before anything is stored or sent.
            if (!state)
                return ReEquipFailed;
            state->selectParam();
            mpReEquipWeapon[first ? 0 : 1] = weapon;
            post->addEntry(cItemPost::CodeTake, weapon, mpChar);
            u8 message[cNetGameMessage::kSize] = {};
            const uCharacter* held = mpReEquipWeapon[0];
            // Bytes 44 and 45 name the first weapon and 46 and 47 the second. After the first
            // reply the second pair is filled with 6 and 255, the same values as in the closing
            // pair at 48 and 49.
            if (first) {
                message[44] = u8(post->mItemKind);
                message[45] = u8(post->mItemIndex);
                message[46] = 6;
                message[47] = 255;
            } else {
                // held cannot be null here: the step for the second weapon is reached only once
                // the first has been stored.
                message[44] = u8(held->mItemStatus.mItemKind);
                message[45] = u8(held->mItemStatus.mItemIndex);
                message[46] = u8(post->mItemKind);
                message[47] = u8(post->mItemIndex);
            }
            message[48] = 6;
            message[49] = 255;
            if (auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance))
                network->sendAction(kReEquipMessage, 1, this, getThinkPlNo(), mpChar, true, message);
            mReEquipRno = first ? 3 : 5;
        } else if (reply == 3 || mReEquipTimer <= 0.0f) {
            return ReEquipFailed;
        }
        break;
    }
    default:
        return ReEquipDone;
    }
    // Run in the sending steps as well as the waiting ones, so a request made in this call is
    // handled in the same frame.
    if (cThinkState* think = cThinkState::of(mpThink))
        mItemMediate.processPost(*this, think->mItemPost, think->mUniqueID);
    return result;
}

// Waiting, refused and failed all come out as false; a caller that must tell them apart needs
// reEquip itself.
bool uCtrlPlayer::reEquipStep() { return reEquip() == ReEquipDone; }

bool uCtrlPlayer::hasHitId(u32 id) const {
    if (!mpHitId)
        return false;
    // Searches from the newest entry back, as mHitIdIndex is the place of the next write. Adding
    // kHitIdNum first keeps the index from going below zero: at index 0 one step back is the last
    // entry. The ring starts filled with 0, so id 0 matches until those entries are overwritten.
    for (u32 back = 1; back <= kHitIdNum; ++back) {
        if (mpHitId[(mHitIdIndex + kHitIdNum - back) % kHitIdNum] == id)
            return true;
    }
    return false;
}

// Overwrites the oldest entry once the ring is full, so an id is forgotten after kHitIdNum further
// ones. The same id may be stored twice.
void uCtrlPlayer::addHitId(u32 id) {
    if (!mpHitId)
        return;
    mpHitId[mHitIdIndex] = id;
    mHitIdIndex = u16((mHitIdIndex + 1) % kHitIdNum);
}

// Applies to puppets, or to a slot without a character, in online play; this machine's own player
// is left alone. The flag is set before the end step begins, since startRespawn reads it to give
// up instead of making a new character.
void uCtrlPlayer::stopForLeftPlayer() {
    if (!getOnlineNetwork() || (mpChar && !mpChar->isPuppet()))
        return;
    mIsSessionLeft = 1;
    if (mpChar)
        mpChar->requestAction(0, 0);
    setStep(StepEnd);
}
