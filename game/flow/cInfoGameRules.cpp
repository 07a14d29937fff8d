// The rules of the game progress that read the areas, the online match and the characters.
#include "cInfoGame.h"

#include "FlowShared.h"
#include "GameShared.h"
#include "aVelderGame.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sStorage.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderStorage.h"
#include "uCtrlPlayer.h"
#include "uFighter.h"
#include "uWeapon.h"
#include "vdNet.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr u32 kEnemyLine = 12;
// Attackers whose destruction mask shares a bit with this go to the second attacker counter in
// countEnemies, the others to the first.
constexpr u32 kAttackKindMask = 0x17F77;
constexpr f32 kDataBoxRange = 10000.0f;
// Ceiling of the online match counters; the counters in the save data stop at kCountCap instead.
constexpr s32 kCounterCap = 999;
// System flag that stops the chain timer in updateChain, alongside the general counter freeze.
constexpr u32 kChainHold = 0x80000;

// Null without an area manager as well as without a running game area, so callers can use it as a
// plain "is a game area up" test.
const aVelderGame* gameArea() {
    const sAreaManager* areas = sAreaManager::getInstance();
    return areas ? areas->getGameArea() : nullptr;
}

/// The rule's target: the fox team under rules 3 and 7, a player given a mech under rule 4.
bool isRuleTarget(u32 slot) {
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (!rules)
        return false;
    // The slot is not range-checked here. The kill functions test it against kPlayerNum first, and
    // isNearFriendlyBox rules out a negative local number.
    const cPersonalRule& rule = rules->getPersonalRule(slot);
    switch (rules->mSessionRule.gameRule) {
    case kRuleFox:
    case kRuleFoxCreature:
        return rule.teamKind == rules->mSessionRule.foxTeam;
    case kRuleLeaderMech:
        return rule.isLeader != 0;
    default:
        return false;
    }
}

// Takes s64 so that the sum of two s32 is compared before it can wrap: 2147483647 + 1 arrives as
// 2147483648 and is cut to the cap. There is no lower bound.
s32 capped(s64 value, s64 cap) { return s32(std::min(value, cap)); }

}  // namespace

// The widening cast has to be on the stored value, before the addition; casting the finished sum
// would be too late to stop an overflow.
void cInfoGame::addCapped(u32 offset, s32 value) {
    writeSave<s32>(offset, capped(s64(readSave<s32>(offset)) + value, kCountCap));
}

void cInfoGame::addCappedTime(u32 offset, f32 value) {
    writeSave<f32>(offset, std::min(readSave<f32>(offset) + value, kTimeCap));
}

// Save data.

void cInfoGame::onMissionClear() {
    // The order matters: the result is added to the records, the checkpoint part is wiped and
    // refilled, and the clear flags are set last.
    const u32 stageWord = aVelderGame::mMissionStageNo;
    // The chapter sits in bits 20 to 23, so the word 0x00322200 gives chapter 3.
    const u32 chapter = (stageWord >> 20) & 0xF;
    // Chapters 12 to 15 have no mission record, so their clear wipes the checkpoint part and adds
    // no result.
    if (chapter >= kMissionNum) {
        std::memset(mSaveData, 0, kCheckpointSize);
        return;
    }
    const u32 difficulty = getDifficultyIndex();
    addMissionResult(chapter, difficulty);
    // Outside the campaign the checkpoint part is copied back from the storage's save block, so
    // such a run leaves the campaign's continue point as it was last stored.
    if (sAreaManager::getGameMode() != cGameAreas::GameModeCampaign) {
        if (auto* storage = zeCast<sVelderStorage>(sStorage::spInstance))
            std::memcpy(mSaveData, storage->getSaveBlock() + sVelderStorage::kGameOffset, kCheckpointSize);
        return;
    }
    // Computed before the memset and written back after it, so the total survives the wipe. The
    // timer loses its fraction: 59.9 adds 59.
    const s32 playTime =
        capped(s64(readSave<s32>(kTotalPlayTime)) + s64(mSingleWork.mMissionTimer), kCountCap);
    std::memset(mSaveData, 0, kCheckpointSize);
    writeSave<s32>(kTotalPlayTime, playTime);
    // Chapter 11 is the last one with a record and has no next chapter to continue in, so it
    // writes no checkpoint.
    if (chapter <= 10) {
        mSaveData[kCheckpointValid] = 1;
        mSaveData[kCheckpointDifficulty] = mSingleWork.mDifficulty;
        mSaveData[kCheckpointDetail] = mSingleWork.mDifficultyDetail;
        writeSave<u32>(kCheckpointStageNo, aVelderGame::getNextChapterWord());
        if (const sVelderMain* main = sVelderMain::getInstance()) {
            // Starts at 1: event word 0 is not saved, but the others keep their own index, so word
            // 1 lands 4 bytes after kGlobalEventFlag.
            for (u32 i = 1; i < sVelderMain::kEventWordNum; ++i)
                writeSave<u32>(kGlobalEventFlag + 4 * i, main->mGlobalEventFlag[i]);
        }
    }
    // A clear also counts for the easier difficulties: clearing at index 2 sets bit 0 for 0, 1 and
    // 2. Other bits of the flags stay.
    for (u32 d = 0; d <= difficulty; ++d)
        setClearFlag(chapter, d, u16(getClearFlag(chapter, d) | 1));
    // Tested after the loop so that the flags just set can count. On the default unlock byte 7
    // this gives 15.
    if (allMissionsCleared())
        mSaveData[kUnlockOffset] |= 0x8;
}

void cInfoGame::addMissionResult(u32 chapter, u32 difficulty) {
    if (chapter >= kMissionNum)
        return;
    // An index out of range is counted as difficulty 1, which keeps the offsets below inside the
    // chapter's own data.
    difficulty = difficulty < kDifficultyNum ? difficulty : 1;
    const SingleWork& work = mSingleWork;
    // Chapter 3 gives 512 + 32 * 3 = 608.
    const u32 record = kMissionRecordOffset + kMissionRecordSize * chapter;
    switch (sAreaManager::getGameMode()) {
    case cGameAreas::GameModeTrialBattle:
        // A trial battle adds to mode-wide totals; neither the chapter nor the difficulty plays a
        // part.
        addCappedTime(kTrialTime, work.mMissionTimer);
        addCapped(kTrialKills, work.mKillEmGh);
        addCapped(kTrialKills + 4, work.mKillEmHm);
        addCapped(kTrialKills + 8, work.mKillEmRg);
        break;
    case cGameAreas::GameModeScoreAttack: {
        // Score attack: the records of each mission and difficulty in the save data's score block.
        const u32 block = kScoreAttackOffset + kScoreAttackSize * (chapter * kDifficultyNum + difficulty);
        // The block holds the time at 0, three kill counts at 4, 8 and 12, the clear word at 16,
        // the chain total at 20 and the best chain at 24.
        addCappedTime(block, work.mMissionTimer);
        addCapped(block + 4, work.mKillEmGh);
        addCapped(block + 8, work.mKillEmHm);
        addCapped(block + 12, work.mKillEmRg);
        // Bit 0 is masked out, so a score attack run cannot mark the campaign mission as cleared:
        // a work flag of 5 adds 4 here.
        setClearFlag(chapter, difficulty,
                     u16(getClearFlag(chapter, difficulty) | (u16(work.mClearFlag) & ~1)));
        // The block's own word takes the flag with bit 0 included, and gets bit 0 in any case when
        // mMissionMark is not set.
        u16 clearWord = u16(readSave<u16>(block + 16) | u16(work.mClearFlag));
        if (!mMissionMark)
            clearWord |= 1;
        writeSave<u16>(block + 16, clearWord);
        // Chain results are records, not sums: the higher of the saved and the new value stays.
        // The best chain is held to 1000, the same limit addChainScore uses.
        writeSave<s32>(block + 20, std::max(readSave<s32>(block + 20), capped(mChain.mTotal, kCountCap)));
        writeSave<u16>(block + 24,
                       std::max(readSave<u16>(block + 24), u16(std::min<u32>(mChain.mBest, 1000))));
        break;
    }
    default:
        // Flags are ORed in, so a later run that earns fewer bits does not take earlier ones away.
        setClearFlag(chapter, difficulty, u16(getClearFlag(chapter, difficulty) | u16(work.mClearFlag)));
        addCappedTime(record + kRecordEnergy, work.mEnergy);
        addCappedTime(record + kRecordTimer, work.mMissionTimer);
        addCapped(record + kRecordKills, work.mKillEmGh);
        addCapped(record + kRecordKills + 4, work.mKillEmHm);
        addCapped(record + kRecordKills + 8, work.mKillEmRg);
        addCapped(kTotalDamage, work.mDamage);
        addCapped(kTotalRetries, work.mRetryNum);
        break;
    }
}

void cInfoGame::updateMissionTimer() {
    const sVelderMain* main = sVelderMain::getInstance();
    if (flow::isFrozen())
        return;
    if (sNetwork::isOnlinePlay()) {
        // Under the egg-carry rule the mission timer is left alone.
        if (sNetRuleMediator::currentGameRule() == kRuleEggCarry)
            return;
        mSingleWork.mMissionTimer += flow::netStep();
        return;
    }
    // Offline a call adds exactly 1 in turbo or without a main system, and the main system's delta
    // time otherwise.
    mSingleWork.mMissionTimer += !main || main->mIsUseTurbo ? 1.0f : main->getDeltaTime();
}

// The saved equipment keeps at least 1000 energy, and each weapon of the first player whose bullets
// now exceed the saved count saves its bullets and maximum.
void cInfoGame::updateBestAmmo() {
    // Done before the player is looked up, so the energy floor is written even when there is no
    // controller to read weapons from.
    writeSave<f32>(kEquipMainEnergy, std::max(readSave<f32>(kEquipMainEnergy), 1000.0f));
    const cPlayer* first = cPlayer::getSlot(0);
    const uCtrlPlayer* controller = first ? first->getCtrlPl() : nullptr;
    if (!controller)
        return;
    // Pairs each character with its own save offsets: A takes the magazine maximum, B the bullet
    // count.
    const struct {
        const uCharacter* mpChar;
        u32 mAmmoA;
        u32 mAmmoB;
    } sides[] = {{controller->mpChar, kEquipMainAmmoA, kEquipMainAmmoB},
                 {controller->mpSubChar, kEquipSubAmmoA, kEquipSubAmmoB}};
    for (const auto& side : sides) {
        if (!isLive(side.mpChar))
            continue;
        for (u32 i = 0; i < kEquipNum; ++i) {
            const auto* weapon = zeCast<uWeapon>(side.mpChar->mpWp[i]);
            if (!isLive(weapon))
                continue;
            // The saved count can only rise here: with 30 saved, a weapon holding 45 replaces
            // count and maximum, and one holding 20 changes neither. The entries are u16, hence
            // the step of 2.
            if (weapon->mBulletNum > 0 && weapon->mBulletNum > readSave<u16>(side.mAmmoB + 2 * i)) {
                writeSave<u16>(side.mAmmoA + 2 * i, u16(weapon->mBulletMax));
                writeSave<u16>(side.mAmmoB + 2 * i, u16(weapon->mBulletNum));
            }
        }
    }
}

// Attacks and searches.

void cInfoGame::countEnemies() {
    // This adds to the counters and does not clear them, so two calls without a reset in between
    // count the same fighters twice.
    const sUnit* units = sUnit::spInstance;
    if (!units)
        return;
    for (cUnit* unit = units->getLine(kEnemyLine).getTop(); unit; unit = unit->getNext()) {
        const auto* fighter = zeCast<uFighter>(unit);
        // Counted are live fighters of groups 1 to 3 with control status 3, unless their mRno1 is
        // 4.
        if (!isLive(fighter) || fighter->mGroup < 1 || fighter->mGroup > 3 || fighter->mControlStatus != 3 ||
            fighter->mRno1 == 4)
            continue;
        ++mSingleWork.mEnemyCnt;
        if (fighter->mRno1 == 1)
            ++mSingleWork.mAttackerCnt[(fighter->getDestructionMask() & kAttackKindMask) ? 1 : 0];
    }
}

// Data boxes.

u8 cInfoGame::getNearDataBoxKind(const ZeVector3& position) const {
    // 255 is the answer for "no box", and the fixed one online or without a local player.
    if (sNetwork::isOnlinePlay() || !cPlayer::getLocal())
        return 255;
    s32 best = -1;
    for (const uCharacter* box : mSingleWork.mpDataBox) {
        if (!isLive(box) || !box->mIsDataBoxActive || box->mIsDataBoxOpened ||
            length(box->getPos() - position) > kDataBoxRange)
            continue;
        // The highest kind in range wins, not the nearest box: kinds 0 and 2 both within 10000
        // give 2. Starting from -1 lets kind 0 count as a find.
        best = std::max(best, s32(u8(box->getUserWork(1))));
    }
    return best < 0 ? 255 : u8(best);
}

// A kind with bit 7 set is refused, so the 255 of getNearDataBoxKind can be passed straight in and
// finds nothing.
bool cInfoGame::findDataBox(ZeVector3& position, u32 kind) const {
    if (!cPlayer::getLocal() || (kind & 0x80))
        return false;
    for (const uCharacter* box : mSingleWork.mpDataBox) {
        // Opened and inactive boxes match too, unlike in getNearDataBoxKind. The first match in
        // array order wins.
        if (isLive(box) && box->getUserWork(1) == kind) {
            position = box->getPos();
            return true;
        }
    }
    return false;
}

// Whether `position` lies near an active data box of the local player's side: online a post its team
// holds (the fox creature's target always counts), offline one not yet opened.
bool cInfoGame::isNearFriendlyBox(const ZeVector3& position) const {
    const s32 local = cPlayer::getLocalNo();
    if (local < 0)
        return false;
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const bool online = sNetwork::isOnlinePlay();
    // Decided before any box is looked at, so the position does not matter for this target.
    if (online && rules && rules->mSessionRule.gameRule == kRuleFoxCreature && isRuleTarget(u32(local)))
        return true;
    // Without rules the player counts as team 0.
    const s32 team = rules ? rules->getPersonalRule(u32(local)).teamKind : 0;
    const sItemManager* items = sItemManager::spInstance;
    for (u32 i = 0; i < kDataBoxNum; ++i) {
        const uCharacter* box = mSingleWork.mpDataBox[i];
        if (!isLive(box) || !box->mIsDataBoxActive || length(box->getPos() - position) > kDataBoxRange)
            continue;
        // Online the box's array index doubles as its data post number, and without an item
        // manager no post counts as held.
        if (online ? items && items->getDataPostTeam(i) == team : !box->mIsDataBoxOpened)
            return true;
    }
    return false;
}

void cInfoGame::markDataBoxEvent() {
    // Fires once: it waits for a running game area and at least one data box, then
    // mIsDataBoxEventDone blocks further calls.
    if (mIsDataBoxEventDone || !gameArea() || mDataBoxCount <= 0)
        return;
    mIsDataBoxEventDone = 1;
    if (sVelderMain* main = sVelderMain::getInstance())
        main->setMissionEventFlag(kMissionEventDataBox, kMissionEventDataBoxWord);
}

// Score attack.

u32 cInfoGame::addChainScore(u32 points) {
    // The result has two meanings: outside score attack it is the scaled points, in score attack
    // the chain count after this hit.
    if (points == 0)
        return 0;
    const u32 value = std::min<u32>(scaleScore(points), u32(kCountCap));
    if (sAreaManager::getGameMode() != cGameAreas::GameModeScoreAttack)
        return value;
    Chain& chain = mChain;
    u32 score = value;
    // The first hit scores its plain value; later ones are multiplied by the square of the count
    // before the hit, and by 1.5. With a value of 100 three hits score 100, 150 and 600. The
    // product is formed in f64 because it can exceed a u32 before it is capped.
    if (chain.mCount != 0) {
        f64 scaled = f64(value) * chain.mCount * chain.mCount;
        if (chain.mIsChain)
            scaled *= 1.5;
        score = u32(std::min(scaled, f64(kCountCap)));
        ++chain.mHitCount;
        ++chain.mCount;
    } else {
        chain.mIsChain = 1;
        chain.mCount = 1;
        chain.mHitCount = 1;
    }
    chain.mLastScore = score;
    // Summed as u64 so that the cap is applied to the true total.
    chain.mTotal = u32(std::min<u64>(u64(chain.mTotal) + score, u64(kCountCap)));
    // Capping after each increment keeps the u16 counts far from wrapping. It also comes before
    // mBest is taken, so the best chain cannot pass 1000 either.
    chain.mCount = std::min<u16>(chain.mCount, 1000);
    chain.mHitCount = std::min<u16>(chain.mHitCount, 1000);
    chain.mBest = std::max(chain.mBest, chain.mCount);
    // Each scoring hit restarts the full time window.
    chain.mTimer = kChainTime;
    return chain.mCount;
}

void cInfoGame::updateChain() {
    const sVelderMain* main = sVelderMain::getInstance();
    if (main && (main->mSystemFlag & (flow::kFreezeCounters | kChainHold)))
        return;
    // The chain breaks on the first call that finds the timer already used up, not on the one that
    // uses it up. Total, best and last score remain; mHitCount starts over with the next chain.
    if (mChain.mTimer <= 0.0f)
        mChain.mCount = 0;
    else
        mChain.mTimer -= sVelderMain::getStepDelta();
}

// Online accounting.

void cInfoGame::recordKill(u32 victim, u32 killer, u32 team, u32 weaponKind, u32 killKind, u32 item,
                           u32 hitKind, u32 hitPart) {
    // Ignored after the match is finished and for inactive victims. Otherwise the death is booked
    // first, then the killer's side, then the point transfer and the rule's own counters.
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (victim >= kPlayerNum || (rules && rules->mGameEnvironment.isGameFinished) ||
        !cPlayer::isSlotActive(victim))
        return;
    const s32 rule = sNetRuleMediator::currentGameRule();
    const s32 local = cPlayer::getLocalNo();
    const bool ranked = vdNet::getMatchType() == 1;
    const bool basicRule = rule == kRuleTeamWarPotential || rule == kRulePersonalWarPotential;
    NetWork& net = mNetWork;
    net.dieCountPerson[victim] = std::min(net.dieCountPerson[victim] + 1, kCounterCap);
    // `team` is the victim's team, both here and in the team-kill test below.
    if (team < kTeamNum)
        net.dieCountTeam[team] = std::min(net.dieCountTeam[team] + 1, kCounterCap);
    // Dying ends the victim's running streak; its highest streak in killContinuousMax stays.
    net.killContinuous[victim] = 0;
    if (s32(victim) == local && ranked) {
        addCapped(kRankedDeaths, 1);
        if (basicRule)
            addCapped(kRankedRuleDeaths, 1);
    }
    if (killer < kPlayerNum && killer != victim) {
        // A team kill needs rules, a team play rule and matching teams. Otherwise the kill counts
        // as one of an enemy.
        const bool teamKill = rules && isTeamPlayRule(rule) && team < kTeamNum &&
                              rules->getPersonalRule(killer).teamKind == s32(team);
        const bool localRanked = s32(killer) == local && ranked;
        if (teamKill) {
            net.killCountBuddy[killer] = std::min(net.killCountBuddy[killer] + 1, kCounterCap);
            // Killing a teammate also ends the killer's own streak.
            net.killContinuous[killer] = 0;
            if (localRanked)
                addCapped(kRankedTeamKills, 1);
        } else {
            net.killCountEnemy[killer] = std::min(net.killCountEnemy[killer] + 1, kCounterCap);
            if (localRanked) {
                addCapped(kRankedKills, 1);
                if (basicRule)
                    addCapped(kRankedRuleKills, 1);
                // A kill of a higher-ranked player is counted on top of the ordinary ranked kill.
                if (rules &&
                    rules->getPersonalRule(victim).skarrowRank > rules->getPersonalRule(killer).skarrowRank)
                    addCapped(kRankedHigherKills, 1);
            }
            const cPlayer* slot = cPlayer::getSlot(s32(killer));
            // The streak grows while the killer still has its controllers. A kill that lands after
            // it lost them counts as a kill but not for the streak.
            if (slot && (slot->mInfo.mPlayStatus & cPlayer::StatusControllers))
                ++net.killContinuous[killer];
            net.killContinuousMax[killer] =
                std::max(net.killContinuousMax[killer], net.killContinuous[killer]);
            if (s32(killer) == local)
                setBestStreak(std::max(readSave<s32>(kBestStreak), net.killContinuous[killer]));
            if (hitKind == 4 && hitPart == 6) {
                net.killCountHeadShot[killer] = std::min(net.killCountHeadShot[killer] + 1, kCounterCap);
                if (localRanked)
                    countRankedKill();
            }
            // A negative index means the weapon kind has no counter. Kills made as the rule's
            // target are left out.
            const s32 counter = weaponKillIndex(weaponKind);
            if (counter >= 0 && !isRuleTarget(killer))
                setWeaponKill(killer, u32(counter), mWeaponKill[killer][counter] + 1u);
        }
    }
    // `item` arrives there as the weapon class and `killKind` as the weapon kind. The call stands
    // outside the killer block because a death without a killer costs points too.
    transferWarPotential(victim, killer, item, killKind);
    // Counted under the team of the target that died, not under the killer's.
    if ((isFoxRule(rule)) && team < kTeamNum && isRuleTarget(victim))
        net.killCountFox[team] = std::min(net.killCountFox[team] + 1, kCounterCap);
    if (rule == kRuleKfp && killer < kPlayerNum && killer != victim) {
        // The carried count has to be read before it is zeroed. A victim carrying 3 gives the
        // killer and its team 4, takes 3 from the victim's team, and leaves 3 in
        // keepStolenKfpPersonal.
        const s32 carried = net.kfpCountPersonal[victim];
        net.kfpCountPersonal[killer] += carried + 1;
        const s32 killerTeam = rules ? rules->getPersonalRule(killer).teamKind : -1;
        if (killerTeam >= 0 && killerTeam < s32(kTeamNum))
            net.kfpCountTeam[killerTeam] += carried + 1;
        if (team < kTeamNum)
            net.kfpCountTeam[team] -= carried;
        net.keepStolenKfpPersonal[victim] = carried;
        net.kfpCountPersonal[victim] = 0;
    }
}

// At a death in an online match, by the kill kind (0 on foot, 1 in a mech, 2 a give-up): the victim loses
// its rank's base points times the kind's multiplier (a tenth more on foot; nothing for a give-up), and a
// killer of the other side gains the base points, capped. A leader killed in its mech moves 10000.
void cInfoGame::transferWarPotential(u32 victim, u32 killer, u32 weaponClass, u32 weaponKind) {
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (victim >= kPlayerNum || weaponKind > 3 || (rules && rules->mGameEnvironment.isGameFinished) ||
        !cPlayer::isSlotActive(victim))
        return;
    const s32 rule = sNetRuleMediator::currentGameRule();
    // The rank matters in ranked matches alone; elsewhere level 0 gives both sides the same base.
    const s32 level = rules && vdNet::getMatchType() == 1 ? rules->getPersonalRule(victim).skarrowRank : 0;
    f32 factor = 1.0f;
    if (weaponKind == 1)
        factor = sInfoManager::getPointMultiplier1(weaponClass);
    else if (weaponKind == 2)
        factor = sInfoManager::getPointMultiplier2(weaponClass);
    else if (weaponKind == 3)
        factor = sInfoManager::getPointMultiplier3(weaponClass);
    const f32 base = f32(sInfoManager::calcBasePoint(level)) * factor;
    const bool hasKiller = killer < kPlayerNum && killer != victim;
    // With a base of 1000, a death on foot costs the victim 1100 and brings the killer 1000.
    f32 loss = weaponKind == 0 ? base * 1.1f : base;
    f32 gain = base;
    // A killer that is itself the fox creature's target moves half: the same death then costs 550
    // and brings 500.
    if (rule == kRuleFoxCreature && hasKiller && isRuleTarget(killer)) {
        loss *= 0.5f;
        gain *= 0.5f;
    }
    // Set last, so the fixed amount replaces whatever rank and weapon class gave.
    if (weaponKind == 1 && rule == kRuleLeaderMech && isRuleTarget(victim))
        loss = gain = 10000.0f;
    NetWork& net = mNetWork;
    const s32 victimTeam = rules ? rules->getPersonalRule(victim).teamKind : -1;
    // A kill of kind 2 skips the victim's loss, yet the killer below still gains. The loss has no
    // floor, so a total can go below zero.
    if (weaponKind != 2) {
        net.warPotentialPerson[victim] -= s32(loss);
        // The deltas hold the latest change and are overwritten, not summed.
        net.warPotentialPersonDelta[victim] = -s32(loss);
        if (victimTeam >= 0 && victimTeam < s32(kTeamNum)) {
            net.warPotentialTeam[victimTeam] -= s32(loss);
            net.warPotentialTeamDelta[victimTeam] = -s32(loss);
        }
    }
    if (!hasKiller)
        return;
    const s32 killerTeam = rules ? rules->getPersonalRule(killer).teamKind : -1;
    // Without rules or outside team play everyone is an enemy; in team play a teammate's death
    // brings nothing.
    const bool enemy = !rules || !isTeamPlayRule(rule) || killerTeam != victimTeam;
    if (enemy) {
        const s32 before = net.warPotentialPerson[killer];
        net.warPotentialPerson[killer] = std::min(before + s32(gain), kWarPotentialCap);
        // Taken as the difference after capping: a killer 300 below the cap who earns 1000 records
        // a delta of 300.
        net.warPotentialPersonDelta[killer] = net.warPotentialPerson[killer] - before;
        if (killerTeam >= 0 && killerTeam < s32(kTeamNum)) {
            const s32 teamBefore = net.warPotentialTeam[killerTeam];
            net.warPotentialTeam[killerTeam] = std::min(teamBefore + s32(gain), kWarPotentialCap);
            net.warPotentialTeamDelta[killerTeam] = net.warPotentialTeam[killerTeam] - teamBefore;
        }
    }
    if (weaponKind == 1 || weaponKind == 2)
        net.killCountVS[killer] = std::min(net.killCountVS[killer] + 1, kCounterCap);
}

// Like the egg counters below, this ignores an index out of range and stands still while the game
// is frozen.
void cInfoGame::countDataPostBoot(u32 index) {
    if (index < kPlayerNum && !flow::isFrozen())
        mNetWork.dataPostBootCount[index] = std::min(mNetWork.dataPostBootCount[index] + 1, kCounterCap);
}

void cInfoGame::countEggCarryPerson(u32 index) {
    if (index < kPlayerNum && !flow::isFrozen())
        mNetWork.GHEggCarryNumPerson[index] = std::min(mNetWork.GHEggCarryNumPerson[index] + 1, kCounterCap);
}

void cInfoGame::countEggCarryTeam(u32 index) {
    if (index < kTeamNum && !flow::isFrozen())
        mNetWork.GHEggCarryNumTeam[index] = std::min(mNetWork.GHEggCarryNumTeam[index] + 1, kCounterCap);
}

void cInfoGame::updateEggKeepTime(u32 player) {
    // Counts down by the network step and stops at 0, so a large step cannot leave a negative
    // time.
    if (player < kPlayerNum && !flow::isFrozen())
        mNetWork.GHEggKeepTime[player] = std::max(mNetWork.GHEggKeepTime[player] - flow::netStep(), 0.0f);
}

void cInfoGame::updateEggTimer2(u32 player) {
    if (player < kPlayerNum && !flow::isFrozen())
        mEggTimer2[player] = std::max(mEggTimer2[player] - flow::netStep(), 0.0f);
}

void cInfoGame::countRankedKill() {
    sInfoManager* info = sInfoManager::spInstance;
    // The lock guards the progress object inside the info manager. Another cInfoGame instance is
    // not that object, so it is updated without the lock.
    if (info && &info->mGame == this) {
        cSystemLock guard(*info);
        addCapped(kRankedHeadShots, 1);
    } else {
        addCapped(kRankedHeadShots, 1);
    }
}

// Other.

bool cInfoGame::checkStageCondition() const {
    if (sNetwork::isOnlinePlay() && sNetRuleMediator::currentGameRule() == kRuleLeaderMech)
        return false;
    // Without a game area the condition counts as met.
    if (!gameArea())
        return true;
    switch (aVelderGame::getStageNo()) {
    case 0x222:
    case 0x224:
        return cGameAreas::isTrialBattle();
    case 0x223: {
        const cPlayer* local = cPlayer::getLocal();
        const uCharacter* character = local ? local->getChar() : nullptr;
        // On this stage the condition fails for a local character of group 2 with id 0 or 0x50; a
        // missing character passes.
        return !(character && character->mGroup == 2 && (character->mId == 0 || character->mId == 0x50));
    }
    default:
        return true;
    }
}

u32 cInfoGame::getSubAreaOnStage622() const {
    if (!gameArea() || aVelderGame::getStageNo() != 0x622)
        return 0;
    // Bit 0 marks the stage itself, so the result differs from 0 even for sub-area 0. A low byte
    // of 3 gives 0x301.
    return 1 | (aVelderGame::mMissionStageNo & 0xFF) << 8;
}

u8 cInfoGame::getNearObjectiveOrder(const ZeVector3& pos) const {
    if (sNetwork::isOnlinePlay())
        return kNoObjective;
    u8 highest = kNoObjective;
    for (const ObjectiveMarker& marker : mObjectiveMarker) {
        const uCharacter* unit = marker.mpUnit;
        if (!unit || !unit->isEnable() || !marker.mIsShown || marker.mIsFinished)
            continue;
        const ZeVector3 d = unit->getPos() - pos;
        // Compares the squared distance with 10000 squared, which avoids a root. Written as a
        // negated "less than", it also skips a position that is not a number.
        if (!(d.x * d.x + d.y * d.y + d.z * d.z < 1.0e8f))
            continue;
        const u8 order = u8(unit->getUserWork(1));
        // kNoObjective is tested by itself because it is a marker, not an order. After the first
        // find the higher order wins, whatever the distances.
        if (highest == kNoObjective || order > highest)
            highest = order;
    }
    return highest;
}

bool cInfoGame::getObjectiveMarkerPos(ZeVector3& out, u8 order) const {
    if ((order & 0x80) || !cPlayer::getLocal())
        return false;
    for (const ObjectiveMarker& marker : mObjectiveMarker) {
        const uCharacter* unit = marker.mpUnit;
        // Hidden and finished markers match here as well, unlike in getNearObjectiveOrder; the
        // first match in array order is taken.
        if (unit && unit->isEnable() && u8(unit->getUserWork(1)) == order) {
            out = unit->getPos();
            return true;
        }
    }
    return false;
}
