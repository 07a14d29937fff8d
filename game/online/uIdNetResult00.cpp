/*
 * Turns a finished match into result-screen data and pays out the local player's class points. The
 * snapshot has to come first, because the ranking and the medals read the copied environment,
 * records, kill counters and rule instead of the live managers. The ranking also depends on the
 * category chosen beforehand and is rebuilt whole on each call. The point credit works on the
 * saved data as a small step machine, called repeatedly, and touches the snapshot only to refresh
 * the local player's rank.
 */
#include "uIdNetResult00.h"

#include "cPlayer.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sVelderSound.h"

#include <algorithm>

ZE_CLASS_DEFINE(uIdNetResult00, uSprLayout, Unit)

uIdNetResult00::uIdNetResult00(const bool* resultFlags) {
    for (u32 i = 0; resultFlags && i < u32(kMaxGameRule); ++i)
        mResultFlag[i] = resultFlags[i];
}

void uIdNetResult00::sortResultEntries(ResultEntry* entries, u32 count, u32 ascending) {
    if (!entries)
        return;
    for (u32 i = 1; i < count; ++i) {
        const ResultEntry moving = entries[i];
        u32 j = i;
        // The strict comparisons stop at an equal value, which keeps ties in their incoming order:
        // descending 5, 9, 5 becomes 9, 5, 5 with the first 5 still ahead.
        while (j > 0 && (ascending == 1 ? entries[j - 1].mValue > moving.mValue
                                        : entries[j - 1].mValue < moving.mValue)) {
            entries[j] = entries[j - 1];
            --j;
        }
        entries[j] = moving;
    }
}

void uIdNetResult00::takeSnapshot() {
    sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (!rules)
        return;
    mEnvironment = rules->mGameEnvironment;
    mGameRule = rules->mSessionRule.gameRule;
    for (u32 slot = 0; slot < kPlayerNum; ++slot) {
        mRecord[slot] = rules->getPersonalRule(slot);
        // `isListed` tests the joined mark and not validity, so valid players must get it here; a
        // record that is not valid keeps the mark it came with.
        if (mRecord[slot].isValid)
            mRecord[slot].isJoinedAtStart = 1;
    }
    sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return;
    for (u32 slot = 0; slot < kPlayerNum; ++slot) {
        for (u32 k = 0; k < kWeaponKillNum; ++k)
            mWeaponKill[slot][k] = info->mGame.getWeaponKill(slot, k);
    }
}

s32 uIdNetResult00::getRankValue(u32 slot) const {
    if (slot >= kPlayerNum)
        return 0;
    const cGameEnvironment& e = mEnvironment;
    switch (mRankType) {
    case 0:
        return e.resultPoint[slot];
    case 1:
        return e.killCountEnemy[slot];
    case 2:
        return e.dieCountPerson[slot];
    case 3:
        return e.dataPostBootCount[slot];
    case 4:
        return e.killCountinuousMax[slot];
    case 5:
        return e.killCountHeadShot[slot];
    case 6:
        return e.killCountVS[slot];
    case 7:
        return e.killCountBuddy[slot];
    default:
        return 0;
    }
}

void uIdNetResult00::buildRankList() {
    mRankNum = 0;
    if (mGameRule > kMaxGameRule)
        return;
    for (u32 slot = 0; slot < kPlayerNum; ++slot) {
        if (isListed(slot))
            mRankList[mRankNum++] = {0, s32(slot), getRankValue(slot)};
    }
    sortResultEntries(mRankList, mRankNum, 0);
    // The index serves as the rank, so the values 90, 70, 70, 40 get 0, 1, 1, 3. Row 0 keeps the
    // rank 0 it was built with.
    for (u32 i = 1; i < mRankNum; ++i)
        mRankList[i].mRank = mRankList[i].mValue == mRankList[i - 1].mValue ? mRankList[i - 1].mRank : s32(i);
}

void uIdNetResult00::decideMedals() {
    const cGameEnvironment& e = mEnvironment;
    for (u32 p = 0; p < kPlayerNum; ++p) {
        if (!isListed(p))
            continue;
        // The order fixes the medal indices: seven from match counters, then thirteen by weapon.
        // Dying zero times is not enough for index 5, because a player listed only through the
        // joined mark must not get it.
        bool won[kMedalNum] = {
            e.killCountEnemy[p] >= 10,   e.killCountinuousMax[p] >= 5,
            e.killCountVS[p] >= 3,       e.killCountHeadShot[p] >= 3,
            e.dataPostBootCount[p] >= 3, e.dieCountPerson[p] == 0 && mRecord[p].isValid == 1,
            e.resultPoint[p] >= 5000};
        for (u32 k = 0; k < kWeaponKillNum; ++k)
            won[7 + k] = mWeaponKill[p][k] >= 3;
        mMedalNum[p] = 0;
        for (u32 k = 0; k < kMedalNum; ++k) {
            mMedal[p][k] = won[k] ? 1 : 0;
            mMedalNum[p] += won[k] ? 1 : 0;
        }
    }
}

void uIdNetResult00::creditClassPoints() {
    sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return;
    cInfoGame& game = info->mGame;
    // The first call only decides: a saved rank of 199 or more goes straight to done, else
    // crediting begins with the next call.
    if (mGaugeUpRno == GaugeStart) {
        mGaugeUpRno = game.readSave<u32>(cInfoGame::kSkarrowRankOffset) > kMaxClassRank - 1 ? GaugeDone
                                                                                            : GaugeCrediting;
        return;
    }
    if (mGaugeUpRno != GaugeCrediting)
        return;
    const s32 cap = sNetRuleMediator::getRankPoints(s32(kMaxClassRank));
    const s32 own = cPlayer::getLocalNo();
    bool credited = false;
    {
        cSystemLock guard(*info);
        while (mPointsToCredit > 0) {
            u32 rank = game.readSave<u32>(cInfoGame::kSkarrowRankOffset);
            // The points are a running total that a rank-up does not reset, so each threshold is
            // compared with the whole sum.
            const s32 points = std::min(game.readSave<s32>(cInfoGame::kSkarrowRankPointOffset) + 1, cap);
            game.writeSave<s32>(cInfoGame::kSkarrowRankPointOffset, points);
            credited = true;
            if (points >= sNetRuleMediator::getRankPoints(s32(rank))) {
                if (rank > kMaxClassRank - 1) {
                    mPointsToCredit = 0;
                    break;
                }
                game.writeSave<u32>(cInfoGame::kSkarrowRankOffset, ++rank);
                if (own >= 0 && u32(own) < kPlayerNum)
                    mRecord[own].skarrowRank = s32(rank);
                mRankUpRno = 1;
            }
            --mPointsToCredit;
            if (!mIsCancelGaugeEvent)
                break;
        }
    }
    if (credited) {
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByName(kSystemBank, kCreditSound, nullptr, nullptr, 1);
    }
    if (mPointsToCredit <= 0)
        mGaugeUpRno = GaugeDone;
}
