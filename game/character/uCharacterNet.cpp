// The small services that tie a character to the rest of the game: network ids, its random generator,
// scores, the player-dead flags, the cockpit notices and the game info under its lock.
#include "uCharacter.h"

#include "cCharParam.h"
#include "cCharacterCockpit.h"
#include "cPlayer.h"
#include "cTinyRandom.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sVelderMain.h"

namespace {

constexpr f32 kMashCountMax = 20.0f;
constexpr s32 kCockpitFlashDamage = 50;
constexpr f32 kCockpitShakeTime = 20.0f;
constexpr u8 kCockpitDeadFlash = 11;
constexpr u32 kSpareChargeSlot = 7;
constexpr u8 kSpareChargeBit = 0x2;
constexpr u32 kNetFixedRandom = 10;  // what the main generator gives in benchmark mode

}  // namespace

// Returns 0 when the owner is no player's character or there is no mediator; mNetUniqueId then
// keeps its earlier value.
u32 uCharacter::allocNetUniqueId(const cUnit* owner, u32 count) {
    const s32 player = cPlayer::findNoByChar(owner);
    sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (player < 0 || !rules)
        return 0;
    mNetUniqueId = rules->allocNetUniqueId(u32(player), count);
    return mNetUniqueId;
}

void uCharacter::saveKeySeed() { mKeySeed = mpTinyRandom ? mpTinyRandom->mSeed : 0; }

// The character's own generator comes first, so its sequence depends on its seed alone. The main
// generator is the fallback, and a fixed 10 the last resort.
u32 uCharacter::getRandom() {
    if (mpTinyRandom)
        return mpTinyRandom->next();
    sVelderMain* main = sVelderMain::getInstance();
    return main ? main->rand() : kNetFixedRandom;
}

u32 uCharacter::addScore(u32 points) {
    sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return 0;
    // The lock lasts until the function returns, so the score change and its result belong
    // together.
    cSystemLock guard(*info);
    return info->mGame.addChainScore(points);
}

u32 uCharacter::addScoreIfPlayer(const uCharacter* character, u32 points) {
    return character && character->mControlStatus == ControlPlayer ? addScore(points) : 0;
}

// Pays for each broken part once. The reported mark is what prevents a second payment, and
// setPartsLife clears it.
void uCharacter::awardPartsBreakScore(const uCharacter* attacker) {
    if (!mpCharParam)
        return;
    cCharParam& block = *mpCharParam;
    for (u32 part = 0; part < kPartsNum; ++part) {
        if (block.mPartsBreakScore[part] == 0 || !block.mIsPartsBreak[part] ||
            block.mIsPartsBreakReported[part])
            continue;
        addScoreIfPlayer(attacker, block.mPartsBreakScore[part]);
        // Marked even when the attacker is null or no player, so a later call with a player earns
        // nothing for this part.
        block.mIsPartsBreakReported[part] = 1;
    }
}

u16 uCharacter::getScoreA() const { return mpCharParam ? mpCharParam->mDefeatScore : 0; }

u16 uCharacter::getScoreB() const { return mpCharParam ? mpCharParam->mSecondScore : 0; }

void uCharacter::setScoreA(u16 score) {
    if (mpCharParam)
        mpCharParam->mDefeatScore = score;
}

void uCharacter::setScoreB(u16 score) {
    if (mpCharParam)
        mpCharParam->mSecondScore = score;
}

// Affects only player characters. Passing true lowers the dead status; passing false raises it and
// starts the cockpit flash.
void uCharacter::setPlayerDeadFlags(bool clear) {
    sVelderMain* main = sVelderMain::getInstance();
    if (mControlStatus != ControlPlayer || !main)
        return;
    if (clear) {
        main->clearStatusFlag(sVelderMain::StatusPlayerDead);
        return;
    }
    // While this status is set, neither the dead status nor the flash is started.
    if (main->mStatusFlag & sVelderMain::StatusPlayerDeadLast)
        return;
    main->setStatusFlag(sVelderMain::StatusPlayerDead);
    if (cCharacterCockpit* cockpit = cCharacterCockpit::getLocal())
        cockpit->startFlash(kCockpitDeadFlash);
}

void uCharacter::notifyCockpitChar() {
    cCharacterCockpit* cockpit = cCharacterCockpit::getLocal();
    if (cockpit && isCockpitChar() && !isDeadState())
        cockpit->showBoss(this);
}

void uCharacter::cockpitDamageFlash(s32 damage) {
    cCharacterCockpit* cockpit = cCharacterCockpit::getLocal();
    // The limit itself doesn't count: 50 damage leaves the display still and 51 shakes it.
    if (cockpit && isCockpitChar() && !isDeadState() && damage > kCockpitFlashDamage)
        cockpit->shakeBoss(kCockpitShakeTime);
}

void uCharacter::addDamageTotal(s32 amount) {
    if (sInfoManager* info = sInfoManager::spInstance) {
        cSystemLock guard(*info);
        info->mGame.mSingleWork.mDamage += amount;
    }
}

void uCharacter::resetDamageCounter() {
    if (sInfoManager* info = sInfoManager::spInstance) {
        cSystemLock guard(*info);
        info->mGame.mDamageCounter = 0;
    }
}

u32 uCharacter::addGameScore(u32 points) { return addScore(points); }

bool uCharacter::isNearFriendlyBoxLocked(const ZeVector3& position) const {
    sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return false;
    // Held through the return expression, so the box search runs entirely under the lock.
    cSystemLock guard(*info);
    return info->mGame.isNearFriendlyBox(position);
}

bool uCharacter::hasSpareChargeFlag() const {
    // Tests a single bit, so a level value of 2 or 3 passes while 1 or 4 doesn't.
    return mGroup == GroupHuman && (mWepChargeLevel[kSpareChargeSlot] & kSpareChargeBit);
}

// Mode 3 accepts action 3 alone, and mode 0 accepts the list below. Thus mode 0 with action 9
// fails, as does any action in another mode.
bool uCharacter::isListedAction(u8 mode, u8 action) {
    if (mode == 3)
        return action == 3;
    if (mode != 0)
        return false;
    switch (action) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 12:
    case 24:
    case 37:
    case 40:
    case 243:
    case 244:
    case 245:
        return true;
    default:
        return false;
    }
}

// Returns true once the time is used up. The timer then rests at 0, so later calls with a step of
// zero or more keep returning true until it is set again.
bool uCharacter::tickMashTimer(f32 step) {
    mMashTimer -= step;
    if (mMashTimer > 0.0f)
        return false;
    mMashTimer = 0.0f;
    return true;
}

// Reaching the limit isn't enough; it has to be passed. From 18, adding 2 gives 20 and false,
// while adding 3 gives true with the count held at 20. From there any positive amount returns
// true.
bool uCharacter::addMashCount(f32 amount) {
    mMashCount += amount;
    if (mMashCount <= kMashCountMax)
        return false;
    mMashCount = kMashCountMax;
    return true;
}
