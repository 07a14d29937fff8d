/*
 * Runs a carried egg that may belong to a team and that reports being taken and coming home. While
 * it lies free, `updateFreeHook` records its home, compares its position with earlier ones and
 * counts its lying time; while it is held, `updateHeldIdle` keeps the holder's position as a
 * reference. A pickup in the online mission mode goes out from `updateFree` as a carry note, and
 * `receiveItemState` passes such notes to `notifyCarry`, which counts and announces them. The team
 * in the user work word picks the texture, the effect and the home message.
 */
#include "uWp64.h"

#include "GameShared.h"
#include "cHitParam.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "cResMan.h"
#include "cSystem.h"
#include "cTrans.h"
#include "rTexture.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sNetwork.h"
#include "sShaderNames.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "uNetMessage.h"
#include "uShellEffect00.h"

ZE_CLASS_DEFINE_EX(uWp64, uWeapon, Unit, 0x04640000, 0)
cResMan uWp64::sResMan;

namespace {

constexpr u8 kWp64Effects[] = {0xB7, 0x01, 0x00, 0x05, 0xB8, 0x01, 0x00, 0x05, 0xC1, 0x01, 0x00, 0x05};
constexpr uWeapon::ClassResources kWp64Files = {"Wp64",
                                                "model\\wp\\Wp64\\Wp64",
                                                nullptr,
                                                "collision\\wp\\Wp64\\Wp64",
                                                "WP\\WP_6400\\WP_6400",
                                                nullptr,
                                                kWp64Effects,
                                                sizeof(kWp64Effects),
                                                false,
                                                3};
constexpr cWeaponParam kWp64Standard = {6,    0,      3,      2,       "GHE", 3,     0,  50, 20000.0f,
                                        0.0f, 500000, 500000, 0x17FFF, -1,    -1,    -1, 60, 8,
                                        0,    0,      50,     3,       65000, 30000, 12, 0,  0};

constexpr cHitParamRecord eggAttack(s32 point, u32 high) {
    return {point, 100, 1000, 4, 2, 2.0f, 1, 0, 0, u64(high) << 32 | 0x30, 0x100, 0.0f};
}

constexpr u32 kNoRecordFlag = sVelderMain::SystemPauseScreen;  // system flag: the game counters stand still
constexpr u32 kMissionModeOnline = 1;
constexpr u32 kMsgOwnCarry = 47;
constexpr u32 kMsgOtherCarry = 48;
// Indexed by `getTeam`, so the order matters: the ids of teams 1 and 2 aren't in rising order.
constexpr u32 kMsgHome[3] = {69, 71, 70};  // neither team, team 1, team 2
// Reach for both tests in `updateFreeHook`: having moved from the rest point, and being back at
// home.
constexpr f32 kMoveReach = 20.0f;
constexpr f32 kRefReach = 500.0f;
constexpr u8 kHitBulletType = 4;

bool isNoRecord() {
    const sVelderMain* main = sVelderMain::getInstance();
    // Without a main object this is false, so counting goes on.
    return main && (main->mSystemFlag & kNoRecordFlag);
}

bool isMessageOn() {
    // The cast gives null for another kind of network object, and messages then stay off.
    const auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    return network && network->mIsVersusMessageDisp;
}

}  // namespace

const cHitParamRecord uWp64::kAttack[6] = {
    eggAttack(750, 0x401), eggAttack(525, 0x1), eggAttack(300, 0x1),
    eggAttack(900, 0x401), eggAttack(675, 0x1), eggAttack(375, 0x1),
};

const cWeaponParam uWp64::kParam[cWeaponParam::RecordNum] = {
    kWp64Standard, kWp64Standard, kWp64Standard, kWp64Standard, kWp64Standard,
};

uWp64::uWp64() {
    mpResMan = &sResMan;
    setParamTable(kParam);
}

uWp64::~uWp64() {
    stopClassSounds();
    releaseResourcesOnce(&sResMan);
}

void uWp64::registerProperties(ZePropertyList& list) {
    registerClassPage(list, "Wp64", "Wp64 Param", sResMan);
}

bool uWp64::requestResources() {
    // The slot numbers 0 to 2 are the ones `bindResources` reads back into `mpTeamTex`, so both
    // must change together.
    return requestClassResources(sResMan, kWp64Files) &&
           sResMan.setOther(0, &rTexture::sClassRecord, "model\\wp\\wp64\\wp64_BM-00_A") &&
           sResMan.setOther(1, &rTexture::sClassRecord, "model\\wp\\wp64\\wp64_BM-00_B") &&
           sResMan.setOther(2, &rTexture::sClassRecord, "model\\wp\\wp64\\wp64_BM-00_C");
}

bool uWp64::bindResources() {
    if (!requestResources() || !applyClassResources(sResMan, kWp64Files))
        return false;
    for (u32 i = 0; i < 3; ++i)
        mpTeamTex[i] = zeCast<rTexture>(sResMan.getOther(i));
    return true;
}

void uWp64::initRoutine() {
    uWeapon::initRoutine();
    ++mRno0;
    mTakeReq = 0;
    mKeepTime = 0.0f;
    // All three points start at the spawn position; `updateFreeHook` later replaces the home with
    // the resting place.
    mRestPos = mRefPos = mHomePos = getPos();
}

void uWp64::onNetCreate() { registerParamTable(&uShellEffect00::getRow(kHitBulletType).mParam); }

// Folds every value but 1 and 2 into 0, which means no team. This keeps the result a valid index
// for `kMsgHome`.
u32 uWp64::getTeam() const {
    const u32 team = getUserWork(0);
    return team == 1 || team == 2 ? team : 0;
}

u32 uWp64::getTeamEffect() const {
    const u32 team = getTeam();
    return team == 1 ? 0x50001B7 : team == 2 ? 0x50001B8 : 0x50001C1;
}

// Asks for the effect once and then just refreshes the synchro flag on later calls. `onDrop` and
// `onEquip` zero the counter, so each change between lying and held asks for a new effect with its
// own bit: 0x4 when free, 0x2 when held.
void uWp64::requestTeamEffect(u32 synchro) {
    if (mTeamFxCnt == 0) {
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffectKind6(getTeamEffect(), nullptr, nullptr, this, 0, synchro, 0, 18, -1);
        // Counted even if there was no effect manager, so a missed request isn't repeated until
        // the counter is reset.
        ++mTeamFxCnt;
    }
    setSynchroFlag(synchro);
}

void uWp64::applyMaterial(cTrans* ctx, cMaterial* material) {
    uWeapon::applyMaterial(ctx, material);
    // Has to follow the base call, so that the team's texture is the one left in the albedo slot.
    if (const rTexture* texture = getTeamTexture())
        ctx->setTexture(CvSamplerAlbedoMap, texture->getTexture());
}

void uWp64::updateFree() {
    uWeapon::updateFree();
    if (cMissionStage::getMissionMode() != kMissionModeOnline || !mTakeReq)
        return;
    // The side that isn't a puppet releaser sends the note and resets the item's routine; the
    // hiding below happens on both sides.
    if (!mIsPuppetLastReleaser) {
        const s32 local = cPlayer::getLocalNo();
        // The slot goes in the block's value word, which the receiving weapon reads.
        const u32 words[sItemManager::kObjectDataWordNum] = {0, 0, 0, 0, u32(local)};
        if (sItemManager* items = sItemManager::spInstance)
            items->requestObjectData(this, kItemCarry, words);
        mRno2 = ActionReset;
        mRno3 = 0;
        mResetRno = 0;
    }
    setTrans(false);
    mIsHidden = 1;
    mTakeReq = 0;
}

void uWp64::onDrop() {
    uWeapon::onDrop();
    hideAllParts();
    // Part 0 is shown while the egg lies free, part 1 while it is held.
    setPartsDisp(0, true);
    mTeamFxCnt = 0;
    mHomeCheck = HomeResting;
    // `mRefPos` is left alone here: it still has the last holder position, which the free update
    // compares with this point.
    mRestPos = getPos();
}

// While the egg lies free: its home is where it first came to rest; once it has been carried off and is
// set down within reach of home again, the team's home message goes out. Online its lying time counts up.
void uWp64::updateFreeHook() {
    if (mHomeStep == 0) {
        mHomeStep = 1;
    } else if (mHomeStep == 1) {
        // Taken on the second free update, not the first. The step then stays at 2, so later
        // updates don't move the home.
        mHomePos = getPos();
        mHomeStep = 2;
    }
    if (mIsCarried) {
        // In this state neither test below applies; checking starts again when `onDrop` sets it
        // back to resting.
        mHomeCheck = HomeCarried;
        mIsCarried = 0;
    }
    const ZeVector3 position = getPos();
    if (mHomeCheck == HomeResting) {
        // Two ways to count as moved: the egg is over 20 units from its rest point, or that point
        // is over 500 units from the last reference. The home test waits for the next call.
        if (length(position - mRestPos) > kMoveReach || length(mRestPos - mRefPos) > kRefReach)
            mHomeCheck = HomeMoved;
    } else if (mHomeCheck == HomeMoved) {
        // Say the egg has rolled 25 units and now lies 15 from home: the last call marked it as
        // moved, and this one posts the message.
        if (length(position - mHomePos) < kMoveReach && isMessageOn())
            uNetMessage::postMessage(kMsgHome[getTeam()], 0);
        // The new place becomes rest and reference at once, so the same move isn't reported again.
        mRestPos = mRefPos = position;
        mHomeCheck = HomeResting;
    }
    requestTeamEffect(0x4);
    if (sNetwork::isOnlinePlay() && !isNoRecord())
        mKeepTime += frameStep();
}

void uWp64::onEquip() {
    uWeapon::onEquip();
    hideAllParts();
    setPartsDisp(1, true);
    mTeamFxCnt = 0;
    // Lying time starts over with each pickup.
    mKeepTime = 0.0f;
}

void uWp64::updateHeldIdle() {
    uWeapon::updateHeldIdle();
    requestTeamEffect(0x2);
    if (const uCharacter* holder = getHolderChar())
        mRefPos = holder->getPos();
}

// The egg's online messages: a carry note, then the usual state; carrying it sets its lying time back to
// zero, lying free counts it up.
void uWp64::receiveItemState(u32 kind, f32 x, f32 y, f32 z, s32 status, u32 packed) {
    if (kind == kItemCarry) {
        // For a carry note `packed` is the player slot itself, not packed state, so it must not
        // reach the base class.
        notifyCarry(packed);
        return;
    }
    if (kind != 4)
        return;
    uWeapon::receiveItemState(kind, x, y, z, status, packed);
    // Status 1 or bit 16 of `packed` sets the time back, so a `packed` of 0x10000 does so whatever
    // the status. Otherwise a status of 0 adds one frame step per message received.
    if (status == 1 || ((packed >> 16) & 1))
        mKeepTime = 0.0f;
    else if (status == 0 && sNetwork::isOnlinePlay() && !isNoRecord())
        mKeepTime += frameStep();
}

void uWp64::notifyCarry(u32 player) {
    // The slot comes from a peer: one out of range touches nothing.
    if (player >= cInfoGame::kPlayerNum)
        return;
    const cPlayer* record = cPlayer::getSlot(s32(player));
    if (!record || !record->isActive())
        return;
    const u32 team = getTeam();
    if (team != 0 && !isNoRecord()) {
        if (sInfoManager* info = sInfoManager::spInstance) {
            // Held over both counts, so that the team's and the player's totals change together
            // under one lock.
            cSystemLock guard(*info);
            // Teams are numbered from 1 but counted from 0: team 1 goes to entry 0. An egg without
            // a team has no entry and was sorted out above.
            info->mGame.countEggCarryTeam(team - 1);
            info->mGame.countEggCarryPerson(player);
        }
    }
    if (cMissionStage::getMissionMode() == kMissionModeOnline && isMessageOn())
        uNetMessage::postMessage(s32(player) == cPlayer::getLocalNo() ? kMsgOwnCarry : kMsgOtherCarry,
                                 s32(player));
    // Set even when nothing was counted or posted; `updateFreeHook` picks it up and suspends its
    // home check.
    mIsCarried = 1;
}
