#include "cThinkEnemy.h"
#include "GameMath.h"
#include "GameShared.h"
#include "ZeAngle.h"
#include "ZeProperty.h"
#include "cCharParam.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "sBattle.h"
#include "sInfoManager.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uFighter.h"
#include "uHuman.h"
#include "uShellEffect.h"
#include "uShellModel.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE_EX(cThinkEnemy, cThink, Unit, 0, ZeClassInfo::FlagAbstract)

namespace {

using C = uCharacter;

constexpr u32 kSystemNoAct = 0x1;
constexpr u32 kEmptyMechOption = 0x1;
constexpr u8 kCreatureIgnoringEarlyHits = 0x18;
constexpr u8 kMechNoCaution = 0xE0;
constexpr f32 kLoseAhead = 1000.0f;

/// The stage number lies in bits 8 to 19 of the mission word.
bool isMissionStage(u32 stage) { return ((cMissionStage::mMissionStageNo >> 8) & 0xFFF) == stage; }

ZeVector3 flatUnit(const ZeVector3& v) {
    const ZeVector3 flat(v.x, 0.0f, v.z);
    const f32 l = length(flat);
    return l < kZeEpsilon ? flat : flat * (1.0f / l);
}

bool inBox(const ZeVector3& p, const ZeVector3& lo, const ZeVector3& hi) {
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool isPlayer(const cUnit* unit) {
    const auto* character = zeCast<uCharacter>(unit);
    return character && character->mControlStatus == C::ControlPlayer;
}

}  // namespace

cThinkEnemy::cThinkEnemy() {
    mThinkScript.setOwner(this);
    mThinkScriptInt.setOwner(this);
}

void cThinkEnemy::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    cThink::registerProperties(list);
    list.addPage(this, "Think Enemy");
    list.addPage(this, "Base");
    list.add(P("mPlNo", P::TypeU8, 0, this, &mMsgPlNo));
    list.add(P("mThinkMode", P::TypeU8, 0, this, &mThinkMode));
    list.add(P("mLostTimer", P::TypeS16, 0, this, &mLostTimer));
    list.addPageEnd(this);
    list.add(P("mThinkScript", P::TypeClass, 0, this, &mThinkScript));
    list.add(P("mThinkScriptInt", P::TypeClass, 0, this, &mThinkScriptInt));
    list.addPageEnd(this);
}

uCharacter* cThinkEnemy::localChar() {
    const cPlayer* local = cPlayer::getLocal();
    return local ? local->getChar() : nullptr;
}

// The enemy's frame: the base reactions and action, then the territory flag, the targets, the mode machine
// and, once the character is free (or `mIsForceAct` says so), the mode's action. A dying enemy marks the
// think ended.
bool cThinkEnemy::think(uCharacter* character) {
    if (cThink::think(character) || !character || (character->mUCharFlag0 & C::Flag0Culling))
        return true;
    if (character->mRno0 == C::RoutineDie) {
        mStatus |= kStatusEnded;
        return true;
    }
    if (character->isInTerritory())
        character->mUCharFlag0 &= ~kFlag0OutOfTerritory;
    else
        character->mUCharFlag0 |= kFlag0OutOfTerritory;
    refreshTargets(character);
    copyTargetInfo(character);
    if (character->mUCharFlag1 & C::Flag1SkipThink)
        return false;
    updateMode(character);
    if (((character->mStatus & kStatusBusy) && !mIsForceAct) || character->isHitStop())
        return false;
    const sVelderMain* main = sVelderMain::getInstance();
    if (!main || !(main->mSystemFlag & kSystemNoAct))
        actByMode(character);
    mIsForceAct = 0;
    return false;
}

void cThinkEnemy::copyTargetInfo(uCharacter* character) {
    if (!mpTarget || !character)
        return;
    character->mTargetPos = mpTarget->getPos();
    character->mpTarget = mpTarget;
    character->setTargetDir(mpTarget->getAngle());
}

void cThinkEnemy::setMode(u8 mode) {
    mThinkMode = mode;
    mThinkScript.mIsInterruptStop = false;
    if (mode == ModeSearch || mode == ModeBattle)
        mIsLostSight = 0;
}

void cThinkEnemy::restartScripts() {
    mThinkScript.restart();
    mThinkScriptInt.restart();
}

// Also lets the main script run again, the interrupt's hold released.
void cThinkEnemy::loseTarget(uCharacter* character) {
    mThinkMode = ModeSearch;
    mIsLostSight = 0;
    mThinkScript.mIsInterruptStop = false;
    mpTarget = nullptr;
    mLostTimer = 0;
    if (!character)
        return;
    character->mpTarget = nullptr;
    character->setTargetDir(ZeVector3());
    const f32 yaw = f32(character->getDirAngle()) * kZeAngleStep;
    character->mTargetPos =
        character->getPos() + ZeVector3(kLoseAhead * std::sin(yaw), 0.0f, kLoseAhead * std::cos(yaw));
}

void cThinkEnemy::takeTarget(uCharacter* character, uCharacter* target, u8 mode) {
    mpTarget = target;
    copyTargetInfo(character);
    setMode(mode);
}

bool cThinkEnemy::answerCall(uCharacter* character) {
    if (!character->getCallFlag())
        return false;
    character->setCallFlag(0);
    uCharacter* player = localChar();
    if (!player)
        return false;
    takeTarget(character, player, ModeBattle);
    return true;
}

void cThinkEnemy::checkCaution(uCharacter* character) {
    const s8 group = character->getTargetGroup();
    const sBattle* battle = sBattle::spInstance;
    if (!(group == 1 || (group == 2 && character->mId != kMechNoCaution)) || !battle ||
        !battle->mIsModeCaution)
        return;
    if (uCharacter* player = localChar())
        takeTarget(character, player, ModeAlert);
}

// The start mode waits for the character's update routine, then calls `onAlive` once.
void cThinkEnemy::updateMode(uCharacter* character) {
    switch (mThinkMode) {
    case ModeStart:
        if (character->mRno0 == C::RoutineUpdate) {
            onAlive(character);
            setMode(ModeStandby);
        }
        break;
    case ModeStandby:
        modeStandby(character);
        break;
    case ModeSearch:
        modeSearch(character);
        break;
    case ModeAlert:
        modeAlert(character);
        break;
    case ModeBattle:
        modeBattle(character);
        break;
    default:
        break;
    }
}

void cThinkEnemy::modeStandby(uCharacter* character) {
    if (answerCall(character))
        return;
    if (!(character->mStatus & kStatusBusy))
        loseTarget(character);
}

// A call answered (battle), the battle system's caution (alert), a valid best target (battle) or, with no
// best target, a recent attacker inside the territory (alert) ends the search.
void cThinkEnemy::modeSearch(uCharacter* character) {
    if (answerCall(character))
        return;
    checkCaution(character);
    if (uCharacter* nearest = selectBestTarget()) {
        if (isValidTarget(nearest))
            takeTarget(character, nearest, ModeBattle);
        return;
    }
    auto* attacker = zeCast<uCharacter>(character->mpHitInfoChar);
    if (character->mHitInfoRemain > 0.0f && isValidTarget(attacker) &&
        character->isPosInTerritory(attacker->getPos()))
        takeTarget(character, attacker, ModeAlert);
}

// An invalid target goes back to search at once; otherwise, once the character is free, alert turns into
// battle, or back to search when sight of the target was lost.
void cThinkEnemy::modeAlert(uCharacter* character) {
    if (!isValidTarget(mpTarget))
        loseTarget(character);
    else if (character->mStatus & kStatusBusy)
        return;
    else if (mIsLostSight)
        loseTarget(character);
    else
        setMode(ModeBattle);
}

// Battle keeps its target while it can be seen (checked every 5 to 9 frames by the think's number); out of
// sight for longer than the character's limit, or at once when out of sight beyond the territory, it falls
// back to alert. In a fight between two enemies the character turns to a player who hit it inside the
// territory, and a creature fighting a soldier or mech also to a player that is its best target.
void cThinkEnemy::modeBattle(uCharacter* character) {
    if (!character)
        return;
    uCharacter* target = mpTarget;
    if (!isValidTarget(target)) {
        loseTarget(character);
        return;
    }
    if (!skipThisFrame(5, mUniqueID, 5))
        mIsLostSight = !character->canSee(target, false, false);
    const s16 limit = character->getLostTimeLimit();
    if (mIsLostSight) {
        if (!character->isPosInTerritory(target->getPos()))
            mLostTimer = limit;
        mLostTimer = s16(mLostTimer + 1);
        if (mLostTimer > limit)
            setMode(ModeAlert);
        return;
    }
    mLostTimer = 0;
    if (character->mControlStatus != C::ControlEnemy || target->mControlStatus != C::ControlEnemy)
        return;
    const s8 a = character->getTargetGroup();
    const s8 b = target->getTargetGroup();
    const bool lookForPlayer = a == 3 && (b == 1 || b == 2);
    const bool checkAttacker = ((a == 1 || a == 2) && b == 3) || (a == 3 && b >= 1 && b <= 3);
    uCharacter* player = nullptr;
    if (lookForPlayer && !skipThisFrame(30, mUniqueID, 30)) {
        uCharacter* nearest = selectBestTarget();
        if (nearest && nearest->mControlStatus == C::ControlPlayer && isValidTarget(nearest))
            player = nearest;
    }
    uCharacter* attacker = nullptr;
    if (checkAttacker && character->mHitInfoRemain > 0.0f) {
        auto* hit = zeCast<uCharacter>(character->mpHitInfoChar);
        if (hit && hit->mControlStatus == C::ControlPlayer && isValidTarget(hit) &&
            character->isPosInTerritory(hit->getPos()))
            attacker = hit;
    }
    if (uCharacter* next = attacker ? attacker : player)
        takeTarget(character, next, ModeBattle);
}

// The hit's attacker is traced through its shell, weapon or effect to the one who fired; soldiers and mechs
// take on creatures and players, creatures take on soldiers and mechs (model 0x18 not in its start or
// standby), and group 6 only players. The first hit alerts, a second one in alert starts battle.
void cThinkEnemy::takeAttacker(uCharacter* character) {
    if (mThinkMode == ModeBattle)
        return;
    const cHit::DmgInfo* record = character->mHit.mpDmgInfo;
    if (!record || !record->Flag || !isLive(record->mpAttacker))
        return;
    cUnit* unit = record->mpAttacker;
    if (auto* shell = zeCast<uCharacter>(unit); shell && shell->mGroup == C::GroupShell)
        unit = shell->mpHitParent;
    if (auto* weapon = zeCast<uCharacter>(unit); weapon && weapon->mGroup == C::GroupWeapon)
        unit = weapon->getParent();
    if (auto* effect = zeCast<uShellEffect>(unit))
        unit = effect->mpOwner;
    auto* attacker = zeCast<uCharacter>(unit);
    if (!attacker || (!attacker->isTrans() && attacker->mControlStatus != C::ControlPlayer))
        return;
    const s8 group = attacker->getTargetGroup();
    const bool player = attacker->mControlStatus == C::ControlPlayer;
    bool take = false;
    switch (character->getTargetGroup()) {
    case 1:
    case 2:
        take = group == 3 || player;
        break;
    case 3:
        take = (group == 1 || group == 2) && !(character->mId == kCreatureIgnoringEarlyHits &&
                                               (mThinkMode == ModeStart || mThinkMode == ModeStandby));
        break;
    case 6:
        take = player;
        break;
    default:
        break;
    }
    if (take)
        takeTarget(character, attacker, mThinkMode == ModeAlert ? ModeBattle : ModeAlert);
}

// An unmanned mech, an invincible or dead enemy only goes down. Otherwise a damage reaction, or else a
// reaction A or B of the character, is started; either restarts both scripts and copies the target to the
// character (a reaction A or B first takes the nearest player as target).
bool cThinkEnemy::handleReactions(uCharacter* character) {
    if (mThinkMode == ModeScripted)
        return false;
    const bool mayReact = (character->mGroup != C::GroupMech || (character->mStatus & kStatusAboard)) &&
                          character->mMutekiTimer <= 0.0f && character->mLife > 0.0f;
    if (!mayReact)
        return (shouldGoDown(character) || character->testActiveHit()) && onDown(character);
    const auto settle = [&] {
        if (!mActReqFlag)
            std::fill(std::begin(mRno), std::end(mRno), u8(0));
        restartScripts();
    };
    if (character->mUCharFlag0 & C::Flag0Damaged) {
        takeAttacker(character);
        if (onDamage(character)) {
            settle();
            copyTargetInfo(character);
            return true;
        }
        character->mUCharFlag0 &= ~C::Flag0Damaged;
    }
    const bool reactionA = character->hasReactionA();
    if (!reactionA && !character->hasReactionB())
        return false;
    takeAttacker(character);
    if (reactionA) {
        startReactionA(character);
        character->releaseReservedWeapon();
        character->clearReactionA();
    } else {
        startReactionB(character);
        character->clearReservedWeapon();
        character->clearReactionB();
    }
    settle();
    if (mpTargetChar[TargetPl])
        mpTarget = mpTargetChar[TargetPl];
    copyTargetInfo(character);
    return true;
}

// In jump phases 0 and 2 to 4 (or hovering) only a blow-out or shrink-out without a low-stagger attribute
// reacts (3); otherwise a running down timer gives 5, a blow-out 3, a shrink-out 2 and a plain hit 1 (8 for
// an electric hit on a mech). None interrupts damage action 3, and a plain hit not action 2 either.
s16 cThinkEnemy::classifyHit(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return -1;
    const u8 jump = character->mJump.mRno;
    const u32 f = character->mUCharFlag0;
    const u32 h = u32(record->Attribute);
    const bool inDamage = character->mRno1 == 3;
    const bool damage3 = inDamage && character->mRno2 == 3;
    if (jump == 0 || jump == 2 || jump == 3 || jump == 4 || character->isHovering()) {
        if (h & cHitAttr::LowStaggerMask)
            return -1;
        if (f & (C::Flag0BlownOut | C::Flag0ShrinkOut))
            return damage3 ? -1 : 3;
        return -1;
    }
    if (character->mDownTimer > 0.0f)
        return 5;
    if (f & C::Flag0BlownOut)
        return damage3 ? -1 : 3;
    if (f & C::Flag0ShrinkOut)
        return damage3 ? -1 : 2;
    if (f & C::Flag0Damaged) {
        if (inDamage && (character->mRno2 == 3 || character->mRno2 == 2))
            return -1;
        return (h & cHitAttr::LowElectric) && character->mGroup == C::GroupMech ? 8 : 1;
    }
    return -1;
}

s16 cThinkEnemy::classifyDown(uCharacter* character, const cHit::DmgInfo* record) {
    (void)character;
    return record && record->Flag ? 0 : -1;
}

u16 cThinkEnemy::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    const s16 category = classifyHit(character, record);
    return category >= 0 && category <= 3 ? 1 : u16(category);
}

u16 cThinkEnemy::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    return plainDown(classifyDown(character, record));
}

// A human aboard a mech is no target, an empty mech only with `kEmptyMechOption`; on stage 0x224 while the
// area is being made anything live goes.
bool cThinkEnemy::isValidTarget(const uCharacter* target) const {
    if (!isLive(target))
        return false;
    const cGameAreas* area = cGameAreas::getInstance();
    if (isMissionStage(0x224) && area && area->isCreatingArea())
        return true;
    switch (target->mGroup) {
    case C::GroupHuman:
        return !(target->mStatus & kStatusAboard);
    case C::GroupMech:
        return (mTargetBitEx & kEmptyMechOption) || (target->mStatus & kStatusAboard);
    default:
        return true;
    }
}

// A pending (0, 18) request takes the frame before the mode's action.
void cThinkEnemy::actByMode(uCharacter* character) {
    updateWatchCount();
    if (character->testFlag1Bit4()) {
        character->mUCharFlag1 &= ~C::Flag1Bit4;
        requestAct(character, 0, 18);
        return;
    }
    switch (mThinkMode) {
    case ModeStandby:
        actStandby(character);
        break;
    case ModeSearch:
        actSearch(character);
        break;
    case ModeAlert:
        actAlert(character);
        break;
    case ModeBattle:
        actBattle(character);
        break;
    case ModeScripted:
        actScripted(character);
        break;
    default:
        break;
    }
}

void cThinkEnemy::lateUpdate(uCharacter* character) {
    dropDeadLinks();
    if (character && (mThinkMode == ModeAlert || mThinkMode == ModeBattle)) {
        const s8 group = character->getTargetGroup();
        if (sBattle* battle = sBattle::spInstance; battle && (group == 1 || group == 2))
            battle->updateCautionMode();
    }
    cThink::lateUpdate(character);
}

// The watched regions: a height band and two boxes of that stage.
void cThinkEnemy::updateWatchCount() {
    const uCharacter* player = localChar();
    if (!isMissionStage(0x502) || !isLive(player))
        return;
    const ZeVector3& p = player->getPos();
    const bool watched =
        (p.y > -12250.0f && p.y < -10050.0f) ||
        inBox(p, ZeVector3(-87941.0f, -13240.0f, -76654.0f), ZeVector3(-86819.0f, -12700.0f, -75658.0f)) ||
        inBox(p, ZeVector3(-85918.0f, -13240.0f, -76829.0f), ZeVector3(-84991.0f, -12700.0f, -76023.0f));
    mWatchCount = watched ? mWatchCount + 1 : 0;
}

u32 cThinkEnemy::runMain(uCharacter* character, const cThinkProgram& program) {
    return mThinkScript.exec(character, program);
}

u32 cThinkEnemy::runMainWithInterrupt(uCharacter* character, const cThinkProgram& program,
                                      const cThinkProgram& interrupt) {
    const u32 answer = mThinkScript.execWithInterrupt(character, program, mThinkScriptInt, interrupt);
    // A waiting main program polled the interrupt once: the think reports what the interrupt did.
    const bool isWaiting = answer == cThinkScript::OpWaitFrames || answer == cThinkScript::OpWaitTime;
    return isWaiting ? mThinkScriptInt.mLastExecOp : answer;
}

// A shot within the range (high half of `argument`) whose path passes within the radius (low half) of the
// character; the character then turns aside, toward the shot's side for a kind-4 shot.
bool cThinkEnemy::isIncomingShot(uCharacter* character, s32 argument, s32 kind, ShotRule rule) {
    const sBattle* battle = sBattle::spInstance;
    if (!battle)
        return false;
    const sBattle::Shot* shot = battle->findNearestShot(kind, character->getPos(), false, character, true);
    if (!shot || (rule == ShotInFront && (shot->mKind == 2 || shot->mKind == 3)))
        return false;
    const f32 radius = f32(u32(argument) & 0xFFFF);
    const f32 range = f32(u32(argument) >> 16);
    const ZeVector3& pos = character->getPos();
    const f32 d = length(shot->mPosition - pos);
    if (!(d < range))
        return false;
    const f32 dl = length(shot->mDirection);
    const ZeVector3 dir = dl > 0.0f ? shot->mDirection * (1.0f / dl) : ZeVector3();
    if (!(length(shot->mPosition + dir * d - pos) < radius))
        return false;
    const f32 yaw = f32(character->getDirAngle()) * kZeAngleStep;
    const ZeVector3 facing(std::sin(yaw), 0.0f, std::cos(yaw));
    if (rule == ShotNotAlong && dot(dir, facing) > 0.0f)
        return false;
    if (rule == ShotInFront && !(dot(shot->mPosition - pos, facing) > 0.0f))
        return false;
    turnAside(character, shot->mPosition, dir, shot->mKind == 4);
    return true;
}

// The move vector square to the shot's path, on the side away from the shot, snapped to a 12-bit angle.
void cThinkEnemy::turnAside(uCharacter* character, const ZeVector3& pos, const ZeVector3& dir,
                            bool reversed) {
    s32 side = character->getSignedAngleTo(pos);
    if (reversed)
        side = -side;
    const f32 yaw = f32(character->getDirAngle()) * kZeAngleStep;
    const ZeVector3 facing(std::sin(yaw), 0.0f, std::cos(yaw));
    const ZeVector3 normal = flatUnit(ZeVector3(-dir.z, 0.0f, dir.x));
    f32 alpha = angleBetween(facing, normal);
    if (side >= 0)
        alpha += kZePi;
    const u32 theta = u32(s32(alpha * kZeAnglePerRadian)) & kZeAngleMask;
    const f32 radians = f32(theta) * kZeAngleStep;
    character->mMoveVec = ZeVector3(-std::sin(radians), 0.0f, -std::cos(radians));
}

bool cThinkEnemy::isProjectileThreat(uCharacter* character, f32 range) {
    const sUnit* units = sUnit::spInstance;
    const ZeVector3& pos = character->getPos();
    for (cUnit* unit = units ? units->getLine(uShellModel::kMoveLine).getTop() : nullptr; unit;
         unit = unit->getNext()) {
        if (!unit->isEnable())
            continue;
        if (const auto* model = zeCast<uShellModel>(unit)) {
            if (model->mControlStatus == C::ControlPlayer && length(model->getPos() - pos) < range) {
                turnAside(character, model->getPos(), model->getPos() - model->mOldPos, false);
                return true;
            }
        } else if (const auto* effect = zeCast<uShellEffect>(unit)) {
            const cHitTree::Node* node = effect->mHit.mSleep ? nullptr : effect->mHit.getNode(0);
            if (node && length(effect->getPos() - pos) < range) {
                ZeVector3 from, to;
                node->getShapeEnds(&from, &to);
                turnAside(character, effect->getPos(), to - from, false);
                return true;
            }
        }
    }
    return false;
}

// The enemy's conditions: the mode; with a player target, the character's damage mode and actions and the
// target's status, aim and moment; the stage's height limits, the game's per-frame attack quota, the
// territory, the mission event words, incoming shots, free words 3 and 4, and the watch count.
u8 cThinkEnemy::checkCondition(uCharacter* character, u32 code, s32 argument) {
    if (code < CodeBase || code > CondWatched)
        return cThink::checkCondition(character, code, argument);
    if (!character)
        return 0;
    const auto* target = zeCast<uCharacter>(character->mpTarget);
    const bool targetIsPlayer = isPlayer(target);
    const auto inAct = [&](u8 mode, u8 action) {
        return character->mRno0 == C::RoutineUpdate && character->mRno1 == mode && character->mRno2 == action;
    };
    const sVelderMain* main = sVelderMain::getInstance();
    const auto eventBit = [&](u32 word) {
        return main && (main->mMissionEventFlag[word] & (1u << (31 - (u32(argument) & 31)))) != 0;
    };
    switch (code) {
    case CondIsMode:
        return mThinkMode == u8(argument);
    case CondInDamage:
        return targetIsPlayer && zeCast<uFighter>(character) && character->mRno0 == C::RoutineUpdate &&
               character->mRno1 == 3;
    case CondInAction18:
        return targetIsPlayer && inAct(0, 18);
    case CondFighter2:
        return targetIsPlayer && zeCast<uHuman>(character) && inAct(2, 22);
    case CondFighter1:
        return targetIsPlayer && zeCast<uHuman>(character) && (inAct(1, 1) || inAct(1, 2));
    case CondTargetStatus400:
        return targetIsPlayer && (target->mStatus & 0x400);
    case CondTargetAims: {
        if (!targetIsPlayer)
            return 0;
        const ZeVector3 aim = flatUnit(target->mShootTargetPos - target->getPos());
        const ZeVector3 toMe = flatUnit(character->getPos() - target->getPos());
        const f32 c = std::clamp(dot(aim, toMe), -1.0f, 1.0f);
        const u32 angle = u32(s32(std::acos(c) * kZeAnglePerRadian)) & kZeAngleMask;
        return s32(angle) <= argument;
    }
    case CondStageHeight:
        if (isMissionStage(0x123))
            return character->getPos().y < -10000.0f;
        if (isMissionStage(0x211))
            return character->getPos().y < 1000.0f;
        return 1;
    case CondAttackQuota: {
        sInfoManager* info = sInfoManager::spInstance;
        if (!info)
            return 0;
        const u32 level = character->mpCharParam ? character->mpCharParam->mDestructionLevel : 0;
        cSystemLock guard(*info);
        return info->mGame.requestAttack((level & 0x17F77) ? 1 : 0);
    }
    case CondOutOfTerritory:
        return (character->mUCharFlag0 & kFlag0OutOfTerritory) != 0;
    case CondInInnerTerritory: {
        if (!character->mpCharParam)
            return 0;
        const s32 territory = character->getTerritory();
        return territory < 0 || length(character->getPos() - character->mInitPos) < f32(territory) * 0.5f;
    }
    case CondEventFlag3:
        return eventBit(3);
    case CondEventFlag5:
        return eventBit(5);
    case CondEventFlag6:
        return eventBit(6);
    case CondIncomingShot:
        return isIncomingShot(character, argument);
    case CondFree34Zero:
        return mThinkScript.getFree(3) == 0 && mThinkScript.getFree(4) == 0;
    case CondTargetMoment200:
        return targetIsPlayer && (target->mMomentFlag & 0x200);
    case CondWatched:
        return mWatchCount > kWatchLimit;
    default:
        return 0;
    }
}

// The mode command yields, restarting both scripts when the mode is new; the difficulty goes into the free
// word the argument names.
u8 cThinkEnemy::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code != CmdSetMode && code != CmdFreeDifficulty)
        return cThink::execCommand(character, code, argument);
    if (!character)
        return 0;
    if (code == CmdSetMode) {
        if (u8(argument) != mThinkMode) {
            setMode(u8(argument));
            restartScripts();
        }
        return 1;
    }
    const sInfoManager* info = sInfoManager::spInstance;
    if (u32(argument) < cThinkScript::kFreeNum && info)
        mThinkScript.mFree[argument] = f32(info->mGame.mSingleWork.mDifficulty);
    return 0;
}
