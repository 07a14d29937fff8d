/*
 * Runs the player slots: it sets up what a player enters a stage with, makes the units that serve
 * the player and copies the pad once a frame. Data flows from the record `mInfo` to the
 * characters, which the controller makes from it, and `storeEquipment` carries the live state back
 * into the record. A slot has to be activated before `startAll` gives it controllers and
 * characters; `moveAll` then serves it each frame until `releaseAll` or `resetAll` kills its
 * units. The slots share the active count and one benchmark camera list. Units can die on their
 * own, so the stored pointers are read through getters that test for life, and `moveAll` drops
 * those whose unit is no longer enabled.
 */
#include "cPlayer.h"
#include "GameRule.h"
#include "GameShared.h"

#include "ZeProperty.h"
#include "cCharacterState.h"
#include "cGameAreaHits.h"
#include "cGameAreas.h"
#include "cGameMatch.h"
#include "cGameNetwork.h"
#include "cMissionStage.h"
#include "cPlayerControls.h"
#include "cPlayerScreens.h"
#include "rCameraList.h"
#include "sCamera.h"
#include "sPad.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "uModel.h"
#include "uMotionCamera.h"

#include <cstdlib>

ZE_CLASS_DEFINE_ALIGNED(cPlayer, ZeObject, System, 32)
ZE_CLASS_DEFINE(cPlayer::PlInfo, ZeObject, System)
ZE_CLASS_DEFINE(cPlayer::PlPad, ZeObject, System)

s32 cPlayer::sActiveNum = 0;
rCameraList* cPlayer::spBenchCameraList = nullptr;

namespace {

// The top byte of a class word gives the kind of body: 0x1000000 >> 24 is 1, on foot, and
// 0x2070000 >> 24 is 2, a mech. `applyStageLoadout` tests for a mech this way.
constexpr u32 kHuman = 0x1000000;
constexpr u32 kMechLight = 0x2070000;
constexpr u32 kMechHeavy = 0x2080000;

/// Forgets `field` when its unit `unit` is no longer enabled.
template <class T>
void forgetDisabled(const cUnit* unit, T*& field) {
    // A null unit leaves the field as it is. The field is taken by reference so that the slot's
    // own pointer is cleared.
    if (unit && !unit->isEnable())
        field = nullptr;
}

/// Kills `field` through its unit `unit` and forgets it.
template <class T>
void killAndForget(cUnit* unit, T*& field) {
    // The field is cleared even when there was no unit to kill.
    if (unit)
        unit->kill();
    field = nullptr;
}

/// The chapter mark of the running chapter: 0 without a game area or chapter.
u8 chapterMark() { return cMissionStage::getChapterMark(); }

/// The mech of rule mode 4 for the rule's stage.
u32 mechForStage(s32 stage) {
    // The number is not a class word yet: `applyOnlineRules` turns 130 into (130 + 512) << 16,
    // which is 0x2820000. The default, 83, is also the one mech that gets no weapons there.
    switch (stage) {
    case 3:
    case 8:
    case 10:
    case 12:
    case 18:
        return 130;
    case 16:
    case 20:
        return 80;
    case 4:
    case 5:
    case 7:
    case 9:
    case 11:
    case 13:
    case 17:
    case 21:
        return 132;
    default:
        return 83;
    }
}

}  // namespace

void cPlayer::PlInfo::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(ZeProperty("mPlayStatus", ZeProperty::TypeU16, 0, this, &mPlayStatus));
    list.add(ZeProperty("mPlNo", ZeProperty::TypeS8, 0, this, &mPlNo));
}

// Clears the eight slots before filling the named ones, so a list with slots 0, 1 and 6 leaves 2
// to 5 and 7 at 0, and an empty list disarms the body. The slot numbers are not checked and must
// be below `kEquipNum`.
void cPlayer::PlInfo::setWeapons(u32* slots, std::initializer_list<std::pair<u32, u32>> weapons) {
    for (u32 i = 0; i < kEquipNum; ++i)
        slots[i] = 0;
    for (const auto& [slot, weapon] : weapons)
        slots[slot] = weapon;
}

// The constructor and `resetAll` both come through here. Viewport, user value and colour are left
// alone too, so `resetAll` clears those itself.
void cPlayer::PlInfo::setDefaults() {
    mStart = 1;
    mClassWord = kHuman;
    setWeapons(mEquip, {{0, 0x4010000}, {1, 0x4080004}, {6, 0x4000000}});
    mSubClassWord = 0;
    setWeapons(mSubEquip, {});
    mLife = mLifeMax = mEnergy = 1000.0f;
    mAddEnergy = 0.0f;
    mSubLife = mSubLifeMax = mSubEnergy = mSubAddEnergy = 0.0f;
    for (u32 i = 0; i < kEquipNum; ++i)
        mAmmoA[i] = mAmmoB[i] = mSubAmmoA[i] = mSubAmmoB[i] = 0;
}

// Keeps the player's body and the sub-body (the pilot of a mech) as they are now: class, life and energy, and
// each equipment slot's weapon with its bullets and magazine; an empty slot keeps 0.
void cPlayer::PlInfo::storeEquipment(const uCtrlPlayer* controller) {
    // Without a live controller the record keeps what it held before.
    if (!isLive(cPlayerControls::getUnit(controller)))
        return;
    // One body's view of the record: references and pointers to its fields, so that writing
    // through a `Side` writes the record and one loop serves both bodies.
    struct Side {
        const uCharacter* mpChar;
        u32& mClass;
        u32* mpEquip;
        // The order is life, maximum life, energy, added energy; the loop below writes by these
        // positions.
        f32* mpLife[4];
        u16* mpAmmoA;
        u16* mpAmmoB;
    };
    const Side sides[] = {
        {cPlayerControls::getChar(*controller),
         mClassWord,
         mEquip,
         {&mLife, &mLifeMax, &mEnergy, &mAddEnergy},
         mAmmoA,
         mAmmoB},
        {cPlayerControls::getSubChar(*controller),
         mSubClassWord,
         mSubEquip,
         {&mSubLife, &mSubLifeMax, &mSubEnergy, &mSubAddEnergy},
         mSubAmmoA,
         mSubAmmoB},
    };
    for (const Side& side : sides) {
        const cCharacterState* character = cCharacterState::of(side.mpChar);
        // A body that is not live is passed over whole, so its earlier values stay in the record.
        if (!isLive(cCharacterState::asModel(side.mpChar)))
            continue;
        side.mClass = character->getUnitCode();
        *side.mpLife[0] = character->mLife;
        *side.mpLife[1] = character->mLifeMax;
        *side.mpLife[2] = character->mEnergy;
        *side.mpLife[3] = character->mAddEnergy;
        for (u32 i = 0; i < kEquipNum; ++i) {
            const cCharacterState* held = cCharacterState::of(character->mpWp[i]);
            // `held` is read only where this is true; an empty slot or a weapon that is gone
            // stores three zeros instead.
            const bool live = isLive(cCharacterState::asModel(character->mpWp[i]));
            side.mpEquip[i] = live ? held->getUnitCode() : 0;
            side.mpAmmoA[i] = live ? u16(held->getBulletTotal()) : u16(0);
            side.mpAmmoB[i] = live ? u16(held->getMagazine()) : u16(0);
        }
    }
}

// Changes classes and weapons only. Life, energy and ammunition stay, so a caller that wants other
// values sets them afterwards, as the trial battle does.
void cPlayer::PlInfo::setMechDefault() {
    mClassWord = kMechLight;
    setWeapons(mEquip, {});
    mSubClassWord = kHuman;
    setWeapons(mSubEquip, {{0, 0x4010000}, {1, 0x4080000}, {6, 0x4000000}});
}

void cPlayer::PlInfo::applyStageLoadout() {
    const u32 stage = cMissionStage::getStageNo();
    // Trial battle has its own rules and returns before the switch. Stage 0x622 therefore differs
    // by mode: here the mech also gets full life and 9999 energy, while the switch gives it the
    // mech and weapons alone.
    if (cGameAreas::isTrialBattle()) {
        if (stage == 0x622) {
            setMechDefault();
            mLife = mLifeMax;
            mEnergy = 9999.0f;
            mAddEnergy = 0.0f;
        } else if (stage == 0x202 && (mClassWord >> 24) == 2) {
            // The player leaves the mech: on foot with the pilot's weapons.
            mClassWord = kHuman;
            // The pilot's weapons and ammunition must be copied before the sub slots are cleared
            // below, or the player would leave the mech unarmed.
            for (u32 i = 0; i < kEquipNum; ++i) {
                mEquip[i] = mSubEquip[i];
                mAmmoA[i] = mSubAmmoA[i];
                mAmmoB[i] = mSubAmmoB[i];
            }
            // The player goes on with the pilot's maximum life, not with what the pilot had left;
            // the energy fields keep the mech's values.
            mLife = mLifeMax = mSubLifeMax;
            mSubClassWord = 0;
            setWeapons(mSubEquip, {});
        }
        return;
    }
    switch (stage) {
    case 0x222:
    case 0x224:
        mClassWord = kMechHeavy;
        setWeapons(mEquip, {{0, 0x4410000}, {1, 0x4410000}});
        mSubClassWord = kHuman;
        setWeapons(mSubEquip, {{0, 0x4010000}, {1, 0x4080000}, {6, 0x4000000}});
        mLife = 6500.0f;
        mEnergy = 5000.0f;
        mAddEnergy = 0.0f;
        break;
    // Takes away the weapon in slot 1 and keeps the rest of the player's own equipment.
    case 0x223:
        mEquip[1] = 0;
        break;
    case 0x621:
    case 0x622:
        setMechDefault();
        break;
    default:
        break;
    }
}

bool cPlayer::PlInfo::resetForMode(u32 mode) {
    const cGameAreas* areas = cGameAreas::getInstance();
    bool changed = false;
    // Without an area manager, mode 2 counts as outside trial battle and the reset applies.
    if (mode == 2 && !(areas && areas->mGameMode == cGameAreas::GameModeTrialBattle)) {
        mClassWord = kHuman;
        setWeapons(mEquip, {{0, 0x4010000}, {1, 0x4080004}, {6, 0x4000000}});
        mSubClassWord = 0;
        setWeapons(mSubEquip, {});
        changed = true;
    } else if (mode == 4) {
        mClassWord = 0x2000000;
        setWeapons(mEquip, {{0, 0x4410000}, {1, 0x4410000}});
        mSubClassWord = kHuman;
        setWeapons(mSubEquip, {{0, 0x4010000}, {1, 0x4080004}, {6, 0x4000000}});
        changed = true;
    }
    // The controller asked is that of slot 0, whichever slot this record belongs to.
    const cPlayer* first = getSlot(0);
    uCtrlPlayer* controller = first ? first->getCtrlPl() : nullptr;
    if (!changed || !controller)
        return changed;
    // The record has to be complete by now, because the new characters are made from it. The old
    // pair is killed first so that the new one replaces it.
    cPlayerControls::killCharacters(*controller);
    cPlayerControls::makeCharacters(*controller);
    return changed;
}

void cPlayer::PlPad::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mOn", P::TypeU32, 0, this, &mOn));
    list.add(P("mTrg", P::TypeU32, 0, this, &mTrg));
    list.add(P("mRelease", P::TypeU32, 0, this, &mRelease));
    list.add(P("mChange", P::TypeU32, 0, this, &mChange));
    list.add(P("mRep", P::TypeU32, 0, this, &mRep));
}

// `reset` leaves the previous directions and magnitudes alone, so they are cleared here.
cPlayer::PlPad::PlPad() {
    reset();
    for (u32 i = 0; i < kStickNum; ++i) {
        mOldDir[i] = {};
        mOldMagnitude[i] = 0;
    }
}

// The pad number stays, so the next `update` reads the same pad again.
void cPlayer::PlPad::reset() {
    mOn = mTrg = mRelease = mChange = mRep = 0;
    for (u32 i = 0; i < kStickNum; ++i) {
        mStick[i][0] = mStick[i][1] = 0;
        mDir[i] = {};
        mMagnitude[i] = 0;
    }
}

// Picks one of three sources: the game's merged pad when its index is this slot's, the raw pad of
// that number otherwise, or neutral values. The stick directions are worked out the same way for
// all three.
void cPlayer::PlPad::update() {
    const sVelderMain* main = sVelderMain::getInstance();
    const bool padsOff = main && (main->mSystemFlag & sVelderMain::SystemPadOff);
    const sVelderPad* game = sVelderPad::spVelderInstance;
    if (mPadNo >= 0 && !padsOff && game && mPadNo == game->getPadIndex()) {
        // The pad in use, with keyboard and mouse merged in: its action words, by the control type.
        const sVelderPad::Output& pad = game->getOutput(0);
        mOn = pad.mActionOn;
        mTrg = pad.mActionTrg;
        mRelease = pad.mActionRel;
        mChange = pad.mActionChg;
        mRep = pad.mActionRep;
        mStick[0][0] = pad.mLx;
        mStick[0][1] = pad.mLy;
        mStick[1][0] = pad.mRx;
        mStick[1][1] = pad.mRy;
    } else if (mPadNo >= 0 && u32(mPadNo) < sPad::kPadNum && !padsOff && sPad::spInstance) {
        // Here the words are the pad's own button bits, not the action words of the branch above.
        const sPad::Pad& pad = sPad::spInstance->getPad(u32(mPadNo));
        mOn = pad.mButtons.On;
        mTrg = pad.mButtons.Trg;
        mRelease = pad.mButtons.Rel;
        mChange = pad.mButtons.Chg;
        mRep = pad.mButtons.Rep;
        mStick[0][0] = pad.Lx;
        mStick[0][1] = pad.Ly;
        mStick[1][0] = pad.Rx;
        mStick[1][1] = pad.Ry;
    } else {
        // Neutral sticks still pass through the loop below, so the old direction keeps the last
        // frame's value while the current one falls to zero.
        mOn = mTrg = mRelease = mChange = mRep = 0;
        for (auto& stick : mStick)
            stick[0] = stick[1] = 0;
    }
    for (u32 i = 0; i < kStickNum; ++i) {
        // Last frame's values have to be saved before they are overwritten below.
        mOldDir[i] = mDir[i];
        mOldMagnitude[i] = mMagnitude[i];
        const s32 x = mStick[i][0];
        const s32 y = mStick[i][1];
        // Stick y becomes negative z. A stick at (3, 4) gives (3, 0, -4) with length 5, scaled to
        // (0.6, 0, -0.8).
        ZeVector3 direction(f32(x), 0.0f, -f32(y));
        const f32 size = length(direction);
        // A centred stick has length 0, and the test keeps it out of the division.
        if (size >= kZeEpsilon)
            direction *= 1.0f / size;
        mDir[i] = direction;
        // The magnitude is the larger of the two axes, not the length: 4 for a stick at (3, 4).
        mMagnitude[i] = std::abs(x) > std::abs(y) ? std::abs(x) : std::abs(y);
    }
}

// The count is shared by all slots, so building any slot sets it back to 0. Slots have to be built
// before the first `activate`.
cPlayer::cPlayer() { sActiveNum = 0; }

void cPlayer::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mpCtrlPl", P::TypeClassRef, 0, this, &mpCtrlPl));
    list.add(P("mpCtrlCam", P::TypeClassRef, 0, this, &mpCtrlCam));
    list.add(P("mInfo", P::TypeClass, 0, this, &mInfo));
    list.add(P("mPad", P::TypeClass, 0, this, &mPad));
    list.add(P("mAnchorStatus", P::TypeU8, 0, this, &mAnchorStatus));
    list.add(P("mpCockpit", P::TypeClassRef, 0, this, &mpCockpit));
    list.add(P("mpCockpit2", P::TypeClassRef, 0, this, &mpCockpit2));
    list.add(P("mpPda", P::TypeClassRef, 0, this, &mpPda));
    list.add(P("mpMessage", P::TypeClassRef, 0, this, &mpMessage));
}

cPlayer* cPlayer::getSlot(s32 index) {
    const cGameAreas* areas = cGameAreas::getInstance();
    // The sign is tested before the cast, so the -1 that other methods use for "no slot" gives
    // null here.
    return areas && index >= 0 && u32(index) < kSlotNum ? areas->mpPlayer[index] : nullptr;
}

s32 cPlayer::getLocalNo() {
    // With two or more members the number is this machine's own index, and -1 if that slot is not
    // active. Otherwise the lowest active slot counts as local.
    if (cGameNetwork::getMemberCount() >= 2) {
        const cGameNetwork* network = cGameNetwork::getInstance();
        const s32 own = network ? network->getMyIndex() : -1;
        const cPlayer* slot = getSlot(own);
        return slot && slot->isActive() ? own : -1;
    }
    for (s32 i = 0; i < s32(kSlotNum); ++i) {
        const cPlayer* slot = getSlot(i);
        if (slot && slot->isActive())
            return i;
    }
    return -1;
}

cPlayer* cPlayer::getLocal() {
    if (cGameNetwork::isOnlinePlay()) {
        cPlayer* slot = getSlot(cGameNetwork::getInstance()->getMyIndex());
        return slot && slot->isActive() ? slot : nullptr;
    }
    for (s32 i = 0; i < s32(kSlotNum); ++i) {
        cPlayer* slot = getSlot(i);
        if (slot && slot->isActive())
            return slot;
    }
    return nullptr;
}

// Null stands for a dead or missing controller as well as for a character that is not live, so
// callers need one test.
uCharacter* cPlayer::getChar() const {
    const uCtrlPlayer* controller = getCtrlPl();
    uCharacter* character = controller ? cPlayerControls::getChar(*controller) : nullptr;
    return isLive(cCharacterState::asModel(character)) ? character : nullptr;
}

uCtrlPlayer* cPlayer::getCtrlPl() const {
    // `mpCtrlPl` can still point to a unit that is no longer live until `moveAll` clears it, which
    // is why other code should ask here and not read the member.
    return isLive(cPlayerControls::getUnit(mpCtrlPl)) ? mpCtrlPl : nullptr;
}

uCtrlCamera* cPlayer::getCtrlCam() const {
    return isLive(cPlayerControls::getUnit(mpCtrlCam)) ? mpCtrlCam : nullptr;
}

bool cPlayer::getCameraPos(ZeVector3& out) const {
    const uCtrlCamera* camera = getCtrlCam();
    if (!camera)
        return false;
    cPlayerControls::getEye(*camera, out);
    return true;
}

bool cPlayer::isLocalChar(const cUnit* unit) {
    const cPlayer* local = getLocal();
    // `unit` is tested first so that a null argument is never taken for a missing character.
    return unit && local && cCharacterState::asModel(local->getChar()) == unit;
}

s32 cPlayer::findNoByChar(const cUnit* unit) {
    // Turning away a unit that is not live also keeps it from matching a slot without a character.
    if (!isLive(unit))
        return -1;
    for (s32 i = 0; i < s32(kSlotNum); ++i) {
        const cPlayer* slot = getSlot(i);
        if (slot && slot->isActive() && cCharacterState::asModel(slot->getChar()) == unit)
            return i;
    }
    return -1;
}

cPlayer* cPlayer::activate(s32 index) {
    cPlayer* slot = getSlot(index);
    // Refusing an active slot keeps the count right: a second call with the same index adds
    // nothing.
    if (!slot || slot->isActive())
        return nullptr;
    slot->mInfo.mPlayStatus |= StatusActive;
    ++sActiveNum;
    slot->mInfo.mPlNo = s8(index);
    return slot;
}

bool cPlayer::isPdaOpen() const { return mpPda && cPlayerScreens::getInstance().isOpen(*mpPda); }

void cPlayer::setCockpitLockMark(u32 group, u32 index, const ZeVector3& position) const {
    if (mpCockpit)
        cPlayerScreens::getInstance().setLockMark(*mpCockpit, group, index, position);
}

void cPlayer::createControllers(s32 plNo) {
    sUnit* units = sUnit::spInstance;
    if (uCtrlPlayer* controller = cPlayerControls::createPlayer(plNo)) {
        mpCtrlPl = controller;
        mInfo.mPlayStatus |= StatusControllers;
        if (units)
            units->addUnit(kCtrlLine, cPlayerControls::getUnit(controller));
    }
    const cGameNetwork* network = cGameNetwork::getInstance();
    mPad.mPadNo = -1;
    // Slots of other machines keep their controller but get no pad, camera or screens. Without a
    // network object, slot 0 is the local one.
    if (network ? !network->isMyIndex(plNo) : plNo != 0)
        return;
    // This machine's player reads the pad in use.
    const sVelderPad* pad = sVelderPad::spVelderInstance;
    mPad.mPadNo = pad ? pad->getPadIndex() : 0;
    if (uCtrlCamera* camera = cPlayerControls::createCamera(plNo)) {
        mpCtrlCam = camera;
        if (units)
            units->addUnit(kCameraLine, cPlayerControls::getUnit(camera));
    }
    cPlayerScreens& screens = cPlayerScreens::getInstance();
    // The screens must exist before the loop below asks for their units.
    screens.create(*this);
    if (!units)
        return;
    for (cUnit* screen : screens.getUnits(*this))
        units->addUnit(kScreenLine, screen);
}

// Under the creature rule the fox team's players become the creature of their role; under the leader rule a
// leader rides the stage's leader mech with 9999 life, its own class and weapons kept as the pilot's.
void cPlayer::applyOnlineRules(s32 index) {
    cGameMatch::Session session;
    if (!cGameMatch::getSession(session) || !cGameNetwork::isOnlinePlay())
        return;
    const cGameMatch::Player rule = cGameMatch::getPlayer(u32(index));
    if (session.mGameRule == kRuleFoxCreature && rule.mTeamKind == session.mFoxTeam) {
        static constexpr u32 kSpecialClass[] = {0x3A00000, 0x3A10000, 0x3A20000, 0x3A30000};
        // Role 2 gives 0x3A20000; a role outside 0 to 3 gives 0x3A40000.
        mInfo.mClassWord = rule.mRoleNo >= 0 && rule.mRoleNo < 4 ? kSpecialClass[rule.mRoleNo] : 0x3A40000;
    } else if (session.mGameRule == kRuleLeaderMech && rule.mIsLeader) {
        const u32 mech = mechForStage(session.mPlayStage);
        // The player's own class moves to the pilot before the mech's class overwrites it. The
        // weapons below are moved in the same order.
        mInfo.mSubClassWord = mInfo.mClassWord;
        mInfo.mClassWord = (mech + 512) << 16;
        mInfo.mLife = 9999.0f;
        mInfo.mLifeMax = 9999.0f;
        for (u32 i = 0; i < kEquipNum; ++i) {
            mInfo.mSubEquip[i] = mInfo.mEquip[i];
            mInfo.mEquip[i] = 0;
        }
        // Mech 83 keeps its weapon slots empty, as the loop above left them.
        if (mech != 83) {
            mInfo.mEquip[0] = 0x4420000;
            mInfo.mEquip[1] = 0x44D0000;
        }
    }
}

// The player's characters at the stage start: the stage's loadout while the chapter mark is 0, the online
// rules, then a frozen character starts hidden and the camera faces the character.
void cPlayer::start(s32 index) {
    // The order matters: stage loadout first, online rules over it, and then the characters, since
    // they are made from the finished record.
    if (chapterMark() == 0)
        mInfo.applyStageLoadout();
    uCtrlPlayer* controller = getCtrlPl();
    // Leaving here keeps `mStart` at 1 and starts no benchmark camera.
    if (!controller)
        return;
    applyOnlineRules(index);
    cPlayerControls::makeCharacters(*controller);
    uCharacter* character = cPlayerControls::getChar(*controller);
    if (cCharacterState* state = cCharacterState::of(character);
        state && (state->mUCharFlag1 & cCharacterState::Flag1Frozen)) {
        state->asModel()->setTrans(false);
        state->mIsHiddenStart = 1;
        cPlayerControls::setHiddenStart(*controller);
    }
    if (uCtrlCamera* camera = getCtrlCam(); camera && character)
        cPlayerControls::pointAt(*camera, character);
    // Cleared only after the characters are made, because the flag tells them to keep the life,
    // energy and bullets they are made with.
    mInfo.mStart = 0;
    startBenchCamera();
}

void cPlayer::startBenchCamera() {
    // `startAll` comes here for each slot it starts, so the list held from an earlier call is
    // given back before another is loaded.
    releaseBenchCameraList();
    const sVelderMain* main = sVelderMain::getInstance();
    sUnit* units = sUnit::spInstance;
    if (!main || !(main->mSystemFlag & sVelderMain::SystemBenchmark) || !units)
        return;
    // The list stays null when nothing is loaded or the resource is of another type, and then no
    // camera is made.
    spBenchCameraList = zeCast<rCameraList>(
        velderLoadOptional(&rCameraList::sClassRecord, kBenchCameraList, sResource::RequestLoad));
    if (!spBenchCameraList)
        return;
    auto* camera = new uMotionCamera;
    if (!camera)
        return;
    camera->setCameraList(spBenchCameraList);
    if (sCamera::spInstance && mInfo.mViewportNo < sCamera::kViewportNum)
        sCamera::spInstance->setCamera(mInfo.mViewportNo, camera);
    units->addUnit(kBenchCameraLine, camera);
}

void cPlayer::releaseBenchCameraList() {
    if (spBenchCameraList && sResource::spInstance)
        sResource::spInstance->release(spBenchCameraList);
    // The pointer is cleared even without a resource system, so a second call does nothing.
    spBenchCameraList = nullptr;
}

void cPlayer::startAll() {
    for (s32 i = 0; i < s32(kSlotNum); ++i) {
        cPlayer* slot = getSlot(i);
        if (!slot || !slot->isActive())
            continue;
        // `start` needs the live controller made here; without one it stops before making
        // characters.
        slot->createControllers(i);
        slot->start(i);
    }
}

void cPlayer::forgetGoneUnits() {
    forgetDisabled(cPlayerControls::getUnit(mpCtrlPl), mpCtrlPl);
    forgetDisabled(cPlayerControls::getUnit(mpCtrlCam), mpCtrlCam);
    // The units are fetched once, before any screen pointer is cleared.
    const auto screens = cPlayerScreens::getInstance().getUnits(*this);
    forgetDisabled(screens[cPlayerScreens::ScreenCockpit], mpCockpit);
    forgetDisabled(screens[cPlayerScreens::ScreenCockpit2], mpCockpit2);
    forgetDisabled(screens[cPlayerScreens::ScreenPda], mpPda);
    forgetDisabled(screens[cPlayerScreens::ScreenMessage], mpMessage);
}

void cPlayer::forgetScreen(const cUnit* screen) {
    // Inactive slots are searched as well, since they may still hold a screen.
    for (s32 i = 0; i < s32(kSlotNum); ++i) {
        cPlayer* slot = getSlot(i);
        if (!slot)
            continue;
        const auto screens = cPlayerScreens::getInstance().getUnits(*slot);
        if (screens[cPlayerScreens::ScreenCockpit] == screen)
            slot->mpCockpit = nullptr;
        if (screens[cPlayerScreens::ScreenCockpit2] == screen)
            slot->mpCockpit2 = nullptr;
        if (screens[cPlayerScreens::ScreenPda] == screen)
            slot->mpPda = nullptr;
        if (screens[cPlayerScreens::ScreenMessage] == screen)
            slot->mpMessage = nullptr;
    }
}

void cPlayer::moveAll() {
    for (s32 i = 0; i < s32(kSlotNum); ++i) {
        cPlayer* slot = getSlot(i);
        if (!slot)
            continue;
        // Done before the active test, so inactive slots drop their gone units too, and before the
        // rest of the step reads the pointers.
        slot->forgetGoneUnits();
        if (!slot->isActive())
            continue;
        slot->mPad.update();
        // An open PDA blanks the button words but leaves the sticks and their directions as
        // `update` set them.
        if (slot->isPdaOpen())
            slot->mPad.mOn = slot->mPad.mTrg = slot->mPad.mRelease = slot->mPad.mChange = slot->mPad.mRep = 0;
        const uCtrlPlayer* controller = slot->getCtrlPl();
        const cCharacterState* character = cCharacterState::of(slot->getChar());
        // A slot whose controller lives but which has no character keeps the bit; a lost
        // controller or a handled death clears it.
        if (!controller || (character && (character->mStatus & cCharacterState::StatusDeathHandled)))
            slot->mInfo.mPlayStatus &= u16(~StatusControllers);
    }
}

// With `all` false the four screens survive, which is how `resetAll` calls it; `releaseAll` kills
// them too.
void cPlayer::killUnits(bool all) {
    killAndForget(cPlayerControls::getUnit(mpCtrlPl), mpCtrlPl);
    killAndForget(cPlayerControls::getUnit(mpCtrlCam), mpCtrlCam);
    if (!all)
        return;
    const auto screens = cPlayerScreens::getInstance().getUnits(*this);
    killAndForget(screens[cPlayerScreens::ScreenCockpit], mpCockpit);
    killAndForget(screens[cPlayerScreens::ScreenCockpit2], mpCockpit2);
    killAndForget(screens[cPlayerScreens::ScreenPda], mpPda);
    killAndForget(screens[cPlayerScreens::ScreenMessage], mpMessage);
}

void cPlayer::resetAll() {
    for (s32 i = 0; i < s32(kSlotNum); ++i) {
        if (cPlayer* slot = getSlot(i)) {
            PlInfo& info = slot->mInfo;
            info.mPlayStatus = 0;
            info.mPlNo = -1;
            info.mViewportNo = 0;
            info.mUserValue = 0;
            info.mColour = 0;
            info.setDefaults();
            slot->killUnits(false);
        }
    }
    // The active bits were cleared above without counting down, so the count is set to match them.
    sActiveNum = 0;
}

void cPlayer::releaseAll() {
    for (s32 i = 0; i < s32(kSlotNum); ++i) {
        if (cPlayer* slot = getSlot(i)) {
            // Only the controllers bit goes. The slot stays active and keeps its record, so
            // `startAll` can start it again.
            slot->mInfo.mPlayStatus &= u16(~StatusControllers);
            slot->killUnits(true);
        }
    }
    releaseBenchCameraList();
}

bool cPlayer::setStartPos(const ZeVector3& position, const ZeVector3& rotation, s32 plNo) {
    sVelderMain* main = sVelderMain::getInstance();
    if (main && (main->mSystemFlag & sVelderMain::SystemStartPosSkip)) {
        // The skip works once: the flag is cleared as it is used, and the next call places the
        // character.
        main->clearSystemFlag(sVelderMain::SystemStartPosSkip);
        return false;
    }
    // Copies, because the restart point may replace both values.
    ZeVector3 pos = position;
    ZeVector3 rot = rotation;
    // A continue starts at the checkpoint's restart point; before the mission's first checkpoint of this
    // run there is none and the given start stands.
    const cGameAreaHits* hits = cGameAreaHits::getInstance();
    if (chapterMark() == 1 && hits && hits->mHasRestart)
        hits->getContinuePoint(pos, rot);
    for (s32 i = 0; i < s32(kSlotNum); ++i) {
        // The match is on the stored player number, not on the slot's index. A matching slot
        // without a live character is passed over and the search goes on.
        const cPlayer* slot = getSlot(i);
        cCharacterState* character =
            slot && slot->mInfo.mPlNo == plNo ? cCharacterState::of(slot->getChar()) : nullptr;
        if (!character)
            continue;
        character->asModel()->setPos(pos);
        character->asModel()->setAngle(rot);
        if (character->mpPhysics)
            character->mpPhysics->mReset = 1;
        return true;
    }
    return false;
}

bool cPlayer::applyLoadoutAndCamera(u32 type) {
    // This may kill the first slot's characters and make new ones, so it has to come before the
    // camera is pointed at one of them.
    mInfo.resetForMode(type);
    const cPlayer* first = getSlot(0);
    uCtrlCamera* camera = getCtrlCam();
    // This slot's camera is turned to the first slot's character, even when the mode changed
    // nothing in the record.
    if (first && first->getCtrlPl() && camera)
        cPlayerControls::pointAt(*camera, first->getChar());
    return true;
}
