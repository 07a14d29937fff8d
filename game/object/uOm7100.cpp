#include "uOm7100.h"

#include "GameMath.h"
#include "GameShared.h"
#include "OmShared.h"
#include "cGameAreas.h"
#include "cGameMission.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "cSharedObjects.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "sVelderSound.h"
#include "uNetMessage.h"
#include "vdNet.h"

#include <cstdlib>

namespace {

constexpr uOmInitParam kOm7100InitParam = {30, 400, 3, 0x20000000, 3, 0};

constexpr u32 kEffectNeutral0 = 0x050000E9;
constexpr u32 kEffectNeutral1 = 0x050000EA;
constexpr u32 kEffectOwn0 = 0x050000EB;
constexpr u32 kEffectOwn1 = 0x050000EC;
constexpr u32 kEffectEnemy0 = 0x0500013B;
constexpr u32 kEffectEnemy1 = 0x0500013A;
constexpr u32 kEffectTeamCaptured[4] = {0x050000F4, 0x050000F2, 0x050000F0, 0x050000EE};
constexpr u32 kEffectTeamContested[4] = {0x050000F5, 0x050000F3, 0x050000F1, 0x050000EF};
constexpr u32 kEffectReward = 0x05000086;
constexpr u32 kOm7100Effects[] = {kEffectNeutral0,
                                  kEffectNeutral1,
                                  kEffectOwn0,
                                  kEffectOwn1,
                                  kEffectEnemy0,
                                  kEffectEnemy1,
                                  kEffectTeamCaptured[0],
                                  kEffectTeamCaptured[1],
                                  kEffectTeamCaptured[2],
                                  kEffectTeamCaptured[3],
                                  kEffectTeamContested[0],
                                  kEffectTeamContested[1],
                                  kEffectTeamContested[2],
                                  kEffectTeamContested[3],
                                  kEffectReward};
constexpr u32 kOptionNeutral = 0x1;
constexpr u32 kOptionContested = 0x2;
constexpr u32 kOptionCaptured = 0x100;

constexpr s32 kSoundCapture = 125;
constexpr s32 kSoundTowardNeutral = 11;
constexpr s32 kSoundOutward = 12;
constexpr s32 kSoundNeutralReached = 17;
constexpr f32 kRewardRange = 240.0f;
constexpr u32 kScoreRetaken = 1000;
constexpr u32 kScoreFirst = 600;
constexpr f32 kPostHeightMax = 100.0f;   // of `findNearestOm7100`, either way
constexpr u32 kChapterEventMask = 0x10;  // bit 4 of mission-event bank 5
constexpr u32 kChapterEventBank = 5;
constexpr u32 kGlobalCaptured = 0x80000000;
constexpr u32 kOm7100Flag1Collected = 0x8;

constexpr u32 kOm7100RotorJoint = 10;
constexpr u32 kRotorJointOnline = 6;
constexpr f32 kOm7100RotorStep = 0.012271847f;  // 8/4096 of a turn
constexpr f32 kRotorStepOnline = 0.024543693f;  // 16/4096

/// The files of one post class.
struct PostFiles {
    const char* mpName;
    const char* mpModel;
    const char* mpObjAdj;
    const char* mpHit;
    const char* mpSound;
    bool mHasCommonSound;
};
constexpr PostFiles kFiles7100 = {"om7100",
                                  "model\\om\\om7100\\om7100",
                                  "collision\\om\\om7100\\om7100",
                                  "collision\\om\\om7100\\om7100",
                                  "OM\\OM_7100\\OM_7100",
                                  true};
constexpr PostFiles kFiles7101 = {"om7101",
                                  "model\\om\\om7100\\om7100",
                                  "collision\\om\\om7100\\om7100",
                                  "collision\\om\\om7100\\om7100",
                                  "OM\\OM_7100\\OM_7100",
                                  false};
constexpr PostFiles kFiles7105 = {"om7105",
                                  "model\\om\\om7105\\om7105",
                                  "collision\\om\\om7105\\om7105",
                                  "collision\\om\\om7100\\om7100",
                                  "OM\\OM_7105\\OM_7105",
                                  false};
constexpr const char* kOm7100Motion = "motion\\om\\om7100\\om7100";
constexpr const char* kOm7100CommonSound = "RG_COMMON\\RG_COMMON";
constexpr const char* kOm7100MaterialSound = "MT\\MT_METAL\\MT_METAL";
constexpr u32 kOm7100MaterialTable = 3;

bool om7100RequestSet(cResMan& set, const PostFiles& files) {
    constexpr auto list = packEffectIds(kOm7100Effects);
    return set.create(1) && set.setArchive(files.mpName) && set.setModel(files.mpModel) &&
           set.setObjAdj(files.mpObjAdj) && set.setHit(files.mpHit) && set.setMotion(kOm7100Motion, 0) &&
           set.setSe(files.mpSound, 0) && set.setSe(kOm7100CommonSound, 3) &&
           set.setEffectList(list.data(), list.size()) && set.setOtherSe(0, kOm7100MaterialSound);
}

bool bindSet(cResMan& set, uOm7100& post, bool commonSound) {
    return set.applyModel(&post) && set.applyObjAdj(&post) && set.applyHit(&post) &&
           set.applyMotion(&post, 0) && set.applySound(&post, 0) &&
           (!commonSound || set.applySound(&post, 3)) && set.registerOtherSe(0, &post, kOm7100MaterialTable);
}

bool isOnlineMission() { return cMissionStage::getMissionMode() == 1; }
bool isGameFinished() {
    return sNetRuleMediator::spInstance && sNetRuleMediator::spInstance->isGameFinished();
}
bool isRuleWithoutTeams() { return isFreeForAllRule(sNetRuleMediator::currentGameRule()); }
bool om7100IsPlayerNo(s32 player) { return player >= 0 && player < s32(cPlayer::kSlotNum); }

// The effect colour row of a player: the team online, else 0 for player 0 and 1 for the other side.
u32 teamIndex(s32 player) {
    if (!om7100IsPlayerNo(player))
        return 0;
    if (isOnlineMission())
        return sNetRuleMediator::spInstance ? u32(sNetRuleMediator::spInstance->getTeamKind(u32(player))) & 3
                                            : 0;
    return player != 0 ? 1 : 0;
}

}  // namespace

uOm7100::uOm7100() {
    mUCharFlag0 |= Flag0Radar;
    mScrAdj.setup(50.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
    mUCharFlag1 &= ~Flag1Alive;
    mGITK = sClassRecord.getId();
    mpResMan = &sResMan;
}

uOm7100::~uOm7100() {
    if (sInfoManager* info = sInfoManager::spInstance)
        info->mGame.removePost(this);
    releaseHeldSet(sResMan);
}

void uOm7100::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    constexpr u16 kGroupFlags = 6;
    list.addGroup(this, "Om7100", kGroupFlags);
    list.add(P("mNowOccupiesLevel", P::TypeS32, 0, this, &mNowOccupiesLevel));
    list.add(P("mDestOccupiesLevel", P::TypeS32, 0, this, &mDestOccupiesLevel));
    list.add(P("mNowOccupiesPlayer", P::TypeS32, 0, this, &mNowOccupiesPlayer));
    list.add(P("mFirstTouchPlayer", P::TypeS32, 0, this, &mFirstTouchPlayer));
    list.add(P("mRendaCnt", P::TypeS32, 0, this, &mRendaCnt));
    list.add(P("mExecFlag", P::TypeU32, 0, this, &mExecFlag));
    list.addGroupEnd(this);
    uOm71XX::registerProperties(list);
}

bool uOm7100::requestResources() { return om7100RequestSet(sResMan, kFiles7100); }

bool uOm7100::bindResources() {
    return requestHeldSet(sResMan, requestResources) && bindSet(sResMan, *this, true);
}

const cResMan* uOm7100::soundSet() const {
    switch (mType) {
    case 0x00:
        return &uOm7100::sResMan;
    case 0x01:
        return &uOm7101::sResMan;
    case 0x05:
        return &uOm7105::sResMan;
    default:
        return nullptr;
    }
}

s32 uOm7100::postBit() const {
    const u32 post = getUserWork(kWorkPostNo);
    return post < kPostNumMax ? s32(post) : -1;
}

// Posts of a non-zero chapter are left out at difficulty 3 outside an offline trial battle. Offline, user
// word 3 can start the post held by either side, and a post captured earlier in the mission (its data-box
// bit) starts full for player 0 without a second payout; user word 2 gives the flag's turning frames.
void uOm7100::initRoutine() {
    const sInfoManager* info = sInfoManager::spInstance;
    if (!(!sNetwork::isOnlinePlay() && cGameAreas::isTrialBattle()) && info &&
        info->mGame.mSingleWork.mDifficulty == 3 && cMissionStage::getChapterNo() != 0) {
        end();
        return;
    }
    uOm71XX::initRoutine();
    setJumpRno4();
    if (sInfoManager* manager = sInfoManager::spInstance)
        manager->mGame.addPost(this);
    setInitParam(&kOm7100InitParam);
    uModel::setMotion(0, 0, 0.0f, 0.0f, 0.0f, 0);
    mRno0 = RoutineUpdate;
    mIsSkipFirst = 0;
    if (!isOnlineMission()) {
        const u32 start = getUserWork(kWorkStartSide);
        if (start != 0) {
            if (cMissionStage::getChapterNo() == 0 && start == 2) {
                mNowOccupiesPlayer = mFirstTouchPlayer = 0;
                mDestOccupiesLevel = kLevelFull;
                mNowOccupiesLevel = mOldOccupiesLevel = kLevelFull - 1;
                mIsSkipFirst = 1;
            } else {
                mNowOccupiesPlayer = mFirstTouchPlayer = 1;
                mDestOccupiesLevel = 0;
                mNowOccupiesLevel = mOldOccupiesLevel = 1;
            }
        }
        const sVelderMain* main = sVelderMain::getInstance();
        const s32 bit = postBit();
        if (main && bit >= 0 && (main->mDataBoxFlag & (0x80000000u >> bit))) {
            mNowOccupiesPlayer = mFirstTouchPlayer = 0;
            mDestOccupiesLevel = kLevelFull;
            mNowOccupiesLevel = kLevelFull - 1;
            mIsSkipFirst = 1;
        }
        const s32 turn = s32(getUserWork(kWorkTurnFrames));
        mIsReverse = turn < 0 ? 1 : 0;
        mFTimer0 = f32(turn < 0 ? -turn : turn);
        if (const Joint* joint = getJoint(kOm7100RotorJoint))
            mRotor = joint->mQuat;
    }
    // The number of hit frames one level step takes.
    mRendaCnt = 2;
    if (isOnlineMission()) {
        mRendaCnt = sNetRuleMediator::currentGameRule() == kRuleTeamEggPost ? 1 : 4;
        if (const Joint* joint = getJoint(kRotorJointOnline))
            mRotor = joint->mQuat;
    } else if (cGameAreas::isTrialBattle()) {
        mRendaCnt = 1;
    }
    mLevelValue = f32(mNowOccupiesLevel);
}

void uOm7100::reloadHits() {
    if (isOnlineMission())
        mRendaCnt = sNetRuleMediator::currentGameRule() == kRuleTeamEggPost ? 1 : 4;
    else
        mRendaCnt = cGameAreas::isTrialBattle() ? 6 : 2;
}

// Each `mRendaCnt` hit frames make one level step. Outside online play it is taken here at once; in an
// online mission it is sent as object data (sub-code 1) for `receiveObjectData` on every machine, unless
// the step taken here found the post already full.
void uOm7100::modeHandler3() {
    if (--mRendaCnt <= 0) {
        reloadHits();
        const s32 local = cPlayer::getLocalNo();
        bool applied = false;
        u32 counted = 0;
        if (!sNetwork::isOnlinePlay()) {
            counted = hitStep(local);
            applied = true;
        }
        if (isOnlineMission() && (!applied || counted == 1)) {
            const u32 words[sItemManager::kObjectDataWordNum] = {u32(local), 0, 0, 0, 0};
            if (sItemManager* items = sItemManager::spInstance)
                items->requestObjectData(this, kSubCodeHit, words);
        }
    }
    mStatus &= ~OmShared::kStatusBusy;
    mLife = mLifeMax;
}

bool uOm7100::isSameSide(s32 a, s32 b) const {
    if (isOnlineMission() && sNetRuleMediator::spInstance && om7100IsPlayerNo(a) && om7100IsPlayerNo(b))
        return sNetRuleMediator::spInstance->isSameTeam(u32(a), u32(b), true);
    return a == b;
}

void uOm7100::versusMessage(u32 no, s32 player, s32 points) const {
    const auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    if (!isOnlineMission() || !network || !network->getShownVersusMessage())
        return;
    const s32 args[] = {player, s32(getUserWork(kWorkPostNo)) + 1, points};
    uNetMessage::postMessage(no, args, 3);
}

void uOm7100::reset() {
    mPrevOccupiesPlayer = mNowOccupiesPlayer;
    mFirstTouchPlayer = kNoPlayer;
    mNowOccupiesPlayer = kNoPlayer;
    mDestOccupiesLevel = kLevelNeutral;
}

// The level runs from 0 to `kLevelFull` with `kLevelNeutral` in the middle; the side of the first toucher
// pushes it up toward `kLevelFull` when it is the local player's side, else down toward 0.
// An unowned post is captured at its end and falls back to unowned at neutral; an owned post is lost
// when the other side pushes it back to neutral.
u32 uOm7100::hitStep(s32 player) {
    if (mFirstTouchPlayer == kNoPlayer)
        mFirstTouchPlayer = player;
    const s32 local = cPlayer::getLocalNo();
    const auto capture = [&](bool needMembers) {
        mNowOccupiesPlayer = player;
        if (isGameFinished() || (needMembers && vdNet::getMemberCount() < 2))
            return;
        rewardOnline(player);
        const s32 rule = sNetRuleMediator::currentGameRule();
        versusMessage(kMessageCaptured, player, isFoxRule(rule) ? 0 : kWarPotentialStep);
        if (sInfoManager* info = sInfoManager::spInstance; info && om7100IsPlayerNo(player))
            info->addDataPostBootCount(u32(player));
    };
    if (mNowOccupiesPlayer == kNoPlayer) {
        const bool leader = isSameSide(player, mFirstTouchPlayer);
        if (isSameSide(mFirstTouchPlayer, local)) {
            if (leader) {
                mDestOccupiesLevel += kLevelStep;
                if (mDestOccupiesLevel >= kLevelFull) {
                    mDestOccupiesLevel = kLevelFull;
                    capture(true);
                }
            } else {
                mDestOccupiesLevel -= kLevelStep;
                if (mDestOccupiesLevel <= kLevelNeutral)
                    reset();
            }
        } else if (leader) {
            mDestOccupiesLevel -= kLevelStep;
            if (mDestOccupiesLevel <= 0) {
                mDestOccupiesLevel = 0;
                capture(false);
            }
        } else {
            mDestOccupiesLevel += kLevelStep;
            if (mDestOccupiesLevel >= kLevelNeutral)
                reset();
        }
        return 1;
    }
    // The post has an owner: its side tops it up, the other side pushes it back.
    const bool ownerSide = isSameSide(player, mNowOccupiesPlayer);
    if (isSameSide(mNowOccupiesPlayer, local)) {
        if (ownerSide) {
            mDestOccupiesLevel += kLevelStep;
            if (mDestOccupiesLevel > kLevelFull - 1) {
                mDestOccupiesLevel = kLevelFull;
                return 0;
            }
        } else {
            mDestOccupiesLevel -= kLevelStep;
            if (mDestOccupiesLevel <= kLevelNeutral) {
                versusMessage(kMessageLost, mNowOccupiesPlayer, 0);
                reset();
            }
        }
    } else if (ownerSide) {
        mDestOccupiesLevel -= kLevelStep;
        if (mDestOccupiesLevel < 1) {
            mDestOccupiesLevel = 0;
            return 0;
        }
    } else {
        mDestOccupiesLevel += kLevelStep;
        if (mDestOccupiesLevel >= kLevelNeutral) {
            versusMessage(kMessageLost, mNowOccupiesPlayer, 0);
            reset();
        }
    }
    return 1;
}

void uOm7100::rewardLocal(uCharacter* character) {
    if (!character)
        return;
    character->gainEnergy(f32(getUserWork(kWorkEnergy)));
    character->mUCharFlag1 |= kOm7100Flag1Collected;
    OmShared::requestAttached(kEffectReward, character, 0);
}

void uOm7100::rewardOnline(s32 player) {
    sInfoManager* info = sInfoManager::spInstance;
    if (!info || !om7100IsPlayerNo(player))
        return;
    cSystemLock guard(*info);
    cInfoGame::NetWork& net = info->mGame.mNetWork;
    const s32 person = net.warPotentialPerson[player] > 0 ? net.warPotentialPerson[player] : 0;
    info->setWarPotentialPerson(u32(player), person + kWarPotentialStep);
    net.warPotentialPersonDelta[player] = kWarPotentialStep;
    const u32 team = teamIndex(player);
    const bool fox =
        sNetRuleMediator::spInstance && sNetRuleMediator::spInstance->isFoxTeamPlayer(u32(player));
    s32 value = net.warPotentialTeam[team];
    if (!fox && value < 0)
        value = 0;
    info->setTeamWarPotential(team, value + kWarPotentialStep);
    info->setWarPotentialTeamDelta(team, kWarPotentialStep);
}

// Each frame: the shown level moves toward the destination at the game's step, with a tone at each level
// step (one set toward neutral, another outward); a capture just completed pays the local player and sets
// its mission bits; then the state effects, the flag's motion frame and the synchro bits.
void uOm7100::update() {
    uOm71XX::update();
    const cResMan* set = soundSet();
    sVelderSound* sound = sVelderSound::spInstance;
    const bool moved = mNowOccupiesLevel != mDestOccupiesLevel;
    if (moved) {
        const s32 p = std::abs(mNowOccupiesLevel - kLevelNeutral);
        const s32 q = std::abs(mDestOccupiesLevel - kLevelNeutral);
        if (p % kLevelStep == 0 && set && sound) {
            const s32 no =
                p > q ? (p == kLevelNeutral ? kSoundNeutralReached : p / kLevelStep + kSoundTowardNeutral)
                      : p / kLevelStep + kSoundOutward;
            sound->playSeAt(set->getSound(0), no, this, getPos(), nullptr, 0);
        }
        const f32 step = sVelderMain::getStepDelta();
        const f32 dest = f32(mDestOccupiesLevel);
        mLevelValue =
            mLevelValue < dest ? std::min(mLevelValue + step, dest) : std::max(mLevelValue - step, dest);
        mNowOccupiesLevel = s32(mLevelValue);
    }
    // `level` is the distance from neutral: 0 neutral, `kLevelNeutral` fully captured.
    const s32 level = std::abs(mNowOccupiesLevel - kLevelNeutral);
    const s32 previous = std::abs(mOldOccupiesLevel - kLevelNeutral);
    if (level == kLevelNeutral && previous != kLevelNeutral) {
        const s32 local = cPlayer::getLocalNo();
        const cPlayer* player = cPlayer::getLocal();
        uCharacter* character = player ? player->getChar() : nullptr;
        sVelderMain* main = sVelderMain::getInstance();
        if (player && character) {
            if (sNetwork::isOnlinePlay()) {
                if (isSameSide(mNowOccupiesPlayer, local) &&
                    length(character->getPos() - getPos()) < kRewardRange) {
                    rewardLocal(character);
                    if (set && sound)
                        sound->playSe(set->getSound(3), kSoundCapture, this, nullptr, 0);
                }
            } else if (local == mNowOccupiesPlayer &&
                       !(cMissionStage::getChapterNo() == 0 && getUserWork(kWorkStartSide) == 2)) {
                if (main && !(main->mGlobalEventFlag[1] & kGlobalCaptured))
                    main->setGlobalEvent1Flag(kGlobalCaptured);
                if (cMissionStage::getChapterNo() == 1 && getUserWork(kWorkPostNo) == 0) {
                    if (cGameMission* mission = cGameMission::getRunning())
                        mission->setChapterEventBit(0, 1, false);
                }
                if (cMissionStage::getChapterNo() == 0 && main)
                    main->setMissionEventFlag(kChapterEventMask, kChapterEventBank);
                // A post that started captured pays nothing the first time it completes.
                if (mIsSkipFirst) {
                    mIsSkipFirst = 0;
                } else {
                    rewardLocal(character);
                    const bool special = main && main->mSpCharMode &&
                                         (main->isSpChar0(character) || main->isSpChar1(character) ||
                                          main->isSpChar2(character));
                    if (special && !character->isDeadState() && character->mLife > 0.0f)
                        character->addLife(character->mLifeMax * 0.5f);
                    if (set && sound)
                        sound->playSe(set->getSound(3), kSoundCapture, this, nullptr, 0);
                    uCharacter::addScore(mPrevOccupiesPlayer != kNoPlayer ? kScoreRetaken : kScoreFirst);
                }
            }
        }
        // The data-box bit remembers the capture for the rest of the mission.
        const s32 bit = postBit();
        if (main && bit >= 0 && (isOnlineMission() || mNowOccupiesPlayer == 0))
            main->setDataBoxFlag(0x80000000u >> bit);
    }
    requestStateEffects(level, previous);
    if (moved)
        uModel::setMotion(0, 0, 0.0f, f32(level), 0.0f, 0);
    if (level == 0) {
        mSynchroFlag |= kOptionNeutral;
        mRule6State = 0;
    } else if (level == kLevelNeutral) {
        mSynchroFlag |= kOptionCaptured;
        mRule6State = 1;
    } else {
        mSynchroFlag |= kOptionContested;
        mRule6State = mDestOccupiesLevel < kLevelNeutral ? 1 : 0;
    }
    if (sNetRuleMediator::currentGameRule() != kRuleTeamEggPost)
        mRule6State = 0;
    mOldOccupiesLevel = mNowOccupiesLevel;
}

void uOm7100::requestStateEffects(s32 level, s32 previous) {
    // Each state's effects start when the state is entered and live while its synchro bit is set.
    const bool entered = level != previous;
    const s32 local = cPlayer::getLocalNo();
    if (level == 0 && entered) {
        OmShared::requestAttached(kEffectNeutral0, this, kOptionNeutral);
        OmShared::requestAttached(kEffectNeutral1, this, kOptionNeutral);
    } else if (level == kLevelNeutral && entered) {
        if (!isOnlineMission()) {
            const bool enemy = mNowOccupiesPlayer == 1;
            OmShared::requestAttached(enemy ? kEffectEnemy0 : kEffectOwn0, this, kOptionCaptured);
            OmShared::requestAttached(enemy ? kEffectEnemy1 : kEffectOwn1, this, kOptionCaptured);
        } else if (isRuleWithoutTeams()) {
            OmShared::requestAttached(mNowOccupiesPlayer == local ? kEffectOwn0 : kEffectEnemy1, this,
                                      kOptionCaptured);
        } else {
            OmShared::requestAttached(kEffectTeamCaptured[teamIndex(mNowOccupiesPlayer)], this,
                                      kOptionCaptured);
        }
    } else if ((level == 1 && previous == 0) || (level == kLevelNeutral - 1 && previous == kLevelNeutral)) {
        const s32 who = level == 1 ? mFirstTouchPlayer : mNowOccupiesPlayer;
        if (!isOnlineMission())
            OmShared::requestAttached(mNowOccupiesPlayer == 1 ? kEffectEnemy0 : kEffectNeutral1, this,
                                      kOptionContested);
        else if (isRuleWithoutTeams())
            OmShared::requestAttached(who == local ? kEffectNeutral1 : kEffectEnemy0, this, kOptionContested);
        else
            OmShared::requestAttached(kEffectTeamContested[teamIndex(who)], this, kOptionContested);
    }
}

// Offline the flag turns only for player 0's capture and only for the frames of user word 2; online it
// spins for as long as a team holds the post.
void uOm7100::afterJointUpdate() {
    uOm71XX::afterJointUpdate();
    if (std::abs(mNowOccupiesLevel - kLevelNeutral) < kLevelNeutral) {
        mExecFlag = 0;
        return;
    }
    if (!isOnlineMission()) {
        if (mFirstTouchPlayer != 0) {
            mExecFlag = 1;
            return;
        }
        if (mFTimer0 > 0.0f) {
            mFTimer0 -= 1.0f;
            rotateQuatZ(mRotor, mIsReverse ? -kOm7100RotorStep : kOm7100RotorStep);
        }
        // The motion puts the joint back every frame; the flag keeps the angle it turned to.
        if (Joint* joint = getJoint(kOm7100RotorJoint))
            joint->mQuat = mRotor;
        mExecFlag = 1;
        return;
    }
    if (!isRuleWithoutTeams()) {
        rotateQuatY(mRotor, kRotorStepOnline);
        if (Joint* joint = getJoint(kRotorJointOnline))
            joint->mQuat = mRotor;
    }
    mExecFlag = 1;
}

void uOm7100::receiveObjectData(u32 subCode, const u32* words) {
    if (!isOnlineMission() || subCode != kSubCodeHit || !words)
        return;
    // A player number past the 16 slots would index past the war-potential tables.
    if (words[0] >= cPlayer::kSlotNum)
        return;
    mLevelValue = f32(mNowOccupiesLevel);
    hitStep(s32(words[0]));
}

bool uOm7100::isUsable() const {
    if (sNetwork::isOnlinePlay() && isGameFinished())
        return false;
    if (mNowOccupiesPlayer == kNoPlayer)
        return true;
    if (isSameSide(mNowOccupiesPlayer, cPlayer::getLocalNo()))
        return mExecFlag == 0;
    return true;
}

uCharacter* uCharacter::findNearestOm7100(const uCharacter* c, f32 range) {
    return findFirstObject(
        c, kItemLine, &uOm7100::sClassRecord, range, -kPostHeightMax, kPostHeightMax,
        [](const uCharacter* post) { return static_cast<const uOm7100*>(post)->isUsable(); });
}

uOm7101* cSharedObjects::asDataPost(cUnit* unit) { return zeCast<uOm7101>(unit); }

cUnit* cSharedObjects::getUnit(uOm7101* post) { return post; }

const cUnit* cSharedObjects::getUnit(const uOm7101* post) { return post; }

s32 cSharedObjects::getNowOccupiesPlayer(const uOm7101& post) { return post.mNowOccupiesPlayer; }

uOm7101::uOm7101() {
    mpResMan = &sResMan;
    setNetFlag(1);
    mUCharFlag1 &= ~Flag1Alive;
    mGITK = sClassRecord.getId();
}

uOm7101::~uOm7101() { releaseHeldSet(sResMan); }

bool uOm7101::requestResources() { return om7100RequestSet(sResMan, kFiles7101); }

bool uOm7101::bindResources() {
    return requestHeldSet(sResMan, requestResources) && bindSet(sResMan, *this, false);
}

uOm7105::uOm7105() {
    mpResMan = &sResMan;
    mGITK = sClassRecord.getId();
}

uOm7105::~uOm7105() { releaseHeldSet(sResMan); }

bool uOm7105::requestResources() { return om7100RequestSet(sResMan, kFiles7105); }

bool uOm7105::bindResources() {
    return requestHeldSet(sResMan, requestResources) && bindSet(sResMan, *this, false);
}
