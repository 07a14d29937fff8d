#include "cThinkEmHm.h"
#include "GameMath.h"
#include "ZeAngle.h"
#include "ZeClassInfo.h"
#include "ZeMatrix.h"
#include "ZeProperty.h"
#include "cThinkEmGhCommon.h"
#include "cThinkEmHmPrograms.h"
#include "sCollision.h"
#include "sVelderMain.h"
#include "uFighter.h"
#include "uHm05.h"
#include "uHm40.h"
#include "uWeapon.h"

#include <cmath>

HV_THINK_DEFINE(cThinkEmHm05, cThinkEnemy, 0x1a010500)
HV_THINK_DEFINE(cThinkEmHm08, cThinkEmHm05, 0x1a010800)
HV_THINK_DEFINE(cThinkEmHm09, cThinkEmHm05, 0x1a010900)
HV_THINK_DEFINE(cThinkEmHm40, cThinkEnemy, 0x1a014000)
HV_THINK_DEFINE(cThinkEmHm42, cThinkEmHm40, 0x1a014200)
HV_THINK_DEFINE(cThinkEmHm43, cThinkEmHm40, 0x1a014300)

namespace {

using C = uCharacter;

constexpr u32 kFlag0DownMark = 0x10000;
constexpr u32 kMomentStagger = 0x200;
constexpr u32 kMomentAmbushDone = 0x1000000;
constexpr u32 kMomentLookoutDone = 0x2000000;
constexpr f32 kAhead = 1000.0f;

using cThinkEmGhCommon::isAct;

bool isChargeAct(const uCharacter* c) { return isAct(c, 0, 120) || isAct(c, 2, 135) || isAct(c, 2, 136); }

/// (x, z) turned by the 12-bit angle about the vertical axis.
ZeVector3 turnY12(const ZeVector3& v, s32 angle) {
    const f32 s = zeSinAngle(angle), c = zeCosAngle(angle);
    return ZeVector3(v.x * c + v.z * s, v.y, v.z * c - v.x * s);
}

ZeVector3 ahead(const uCharacter* c, f32 distance) {
    return transformVector(ZeVector3(0.0f, 0.0f, distance), quatToMatrix(c->getQuat()));
}

void faceAngle(uCharacter* c, s32 angle, f32 distance) {
    c->turnTowardRaw(c->getPos() + turnY12(ahead(c, distance), angle), 4096, 0);
}

void faceTargetDir(uCharacter* c, s32 angle, f32 distance) {
    ZeVector3 d = c->mTargetPos - c->getPos();
    const f32 l = length(d);
    d = l > 0.0f ? d * (distance / l) : ZeVector3(0.0f, 0.0f, distance);
    c->turnTowardRaw(c->getPos() + turnY12(d, angle), 4096, 0);
}

void targetByAngle(uCharacter* c, s32 angle) {
    c->mTargetPos = c->getPos() + turnY12(ahead(c, kAhead), angle);
}

void clearTargets(cThink& think) {
    for (u32 i = 0; i < cThink::TargetNum; ++i) {
        think.mpTargetChar[i] = nullptr;
        think.mTargetDist[i] = 0.0f;
    }
    think.mpTarget = nullptr;
}

const uWeapon* firstWeapon(const uCharacter* c) { return zeCast<uWeapon>(c->mpWp[0]); }

bool isFirstWeaponType0(const uCharacter* c) {
    const uWeapon* weapon = firstWeapon(c);
    return weapon && weapon->mpParam && weapon->mpParam->Type == 0;
}

bool hasGroundBelow(const uCharacter* c) {
    const sCollision* collision = sCollision::spInstance;
    const ZeVector3& p = c->getPos();
    return collision && collision->checkSegment(ZeLineSegment(p + ZeVector3(0.0f, 10.0f, 0.0f),
                                                              p - ZeVector3(0.0f, 100.0f, 0.0f)),
                                                nullptr, nullptr, nullptr, 0, ~0u) != 0;
}

/// Commands 0 and 1: the shot's target point toward the target point, `spread` its distance factor and
/// `radius` its scatter; nearer than 200, a point 1000 ahead. On a target it is raised: by 150 when
/// `narrow`, else, for a radius under 100, by the target's kind.
void aimScattered(uCharacter* character, f32 spread, bool narrow, s32 radius) {
    const ZeVector3& pos = character->getPos();
    const ZeVector3 d = character->mTargetPos - pos;
    const f32 l = length(d);
    if (l < 200.0f) {
        const ZeVector3 unit = l > 0.0f ? d * (1.0f / l) : ZeVector3();
        character->mShootTargetPos = pos + unit * 1000.0f + ZeVector3(0.0f, 100.0f, 0.0f);
        return;
    }
    ZeVector3 direction(0.0f, 0.0f, 1.0f);
    getScatterPoint(character->mShootTargetPos, pos, character->mTargetPos, direction, spread, f32(radius));
    const auto* target = zeCast<uCharacter>(character->mpTarget);
    if (!target)
        return;
    if (narrow) {
        character->mShootTargetPos.y += 150.0f;
    } else if (radius < 100) {
        const u8 id = target->mId;
        if (target->mGroup == C::GroupHuman)
            character->mShootTargetPos.y += 100.0f;
        else if (target->mGroup == C::GroupMech)
            character->mShootTargetPos.y +=
                id == 0x06 || id == 0x16 || id == 0x56 || id == 0x66 ? 100.0f : 200.0f;
    }
}

}  // namespace

// ---- cThinkEmHm05

void cThinkEmHm05::resetTargetSelect() {
    mTargetBit = TargetBitPl | TargetBitNp | TargetBitGh;
    mTargetPrio = TargetGh;
}

u16 cThinkEmHm05::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    const s16 category = classifyHit(character, record);
    if (category != 1)
        return u16(category);
    if ((character->mUCharFlag1 & C::Flag1SkipThink) && character->mRno2 == 6 && character->mRno3 == 1)
        character->mJump.mRno = 3;
    return mPoseType == 1 ? 148 : mPoseType == 2 ? 149 : 1;
}

// In the air every down is 3, a timed down 5, then a blow-out 3, a shrink-out 2 and a plain hit 1; none while
// the same damage still runs.
s16 cThinkEmHm05::classifyDown(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return -1;
    const u8 jump = character->mJump.mRno;
    const u32 f = character->mUCharFlag0;
    const bool inDamage = character->mRno1 == 3;
    if (jump == 2 || jump == 3 || jump == 4)
        return 3;
    if (character->mDownTimer > 0.0f)
        return 5;
    if (f & C::Flag0BlownOut)
        return 3;
    if (f & C::Flag0ShrinkOut)
        return inDamage && character->mRno2 == 3 ? -1 : 2;
    if (f & C::Flag0Damaged)
        return inDamage && (character->mRno2 == 3 || character->mRno2 == 2) ? -1 : 1;
    return -1;
}

// The plain downs become the soldier's own fall (150).
u16 cThinkEmHm05::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    const s16 category = classifyDown(character, record);
    switch (category) {
    case 0:
    case 1:
    case 9:
        return 150;
    case 10:
        return 0;
    default:
        return u16(category);
    }
}

u8 cThinkEmHm05::checkCondition(uCharacter* character, u32 code, s32 argument) {
    switch (code) {
    case 0:
        return mPoseType == u8(argument);
    case 1:
        return character && C::findWeaponInReach(character, f32(argument), false) != nullptr;
    default:
        return cThinkEnemy::checkCondition(character, code, argument);
    }
}

// The model-05 soldier's own script commands 0 to 11: its pose, turns, a target point by angle, pose-bound
// actions and the weapon reservation, the last two making the script wait.
u8 cThinkEmHm05::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code > 11 || !character)
        return cThinkEnemy::execCommand(character, code, argument);
    const auto poseAct = [&](u8 first) -> u8 {
        if (mPoseType > 2)
            return 0;
        return requestAct(character, 2, u8(first + mPoseType));
    };
    switch (code) {
    case 0:
        mPoseType = u8(argument);
        return 0;
    case 1:
        faceAngle(character, argument, 100.0f);
        return 0;
    case 2: {
        sVelderMain* main = sVelderMain::getInstance();
        faceAngle(character, s32((main ? main->rand() : 10) & kZeAngleMask), 100.0f);
        return 0;
    }
    case 3:
        targetByAngle(character, argument);
        return 0;
    case 4:
        faceTargetDir(character, argument, 100.0f);
        return 0;
    case 5:
        return poseAct(138);
    case 6:
        return poseAct(141);
    case 7:
        return poseAct(129);
    case 8: {
        ZeVector3 direction(0.0f, 0.0f, 1.0f);
        getScatterPoint(character->mShootTargetPos, character->getPos(), character->mTargetPos, direction,
                        0.15f, 0.0f);
        return 0;
    }
    case 9:
        character->turnToward(character->mTargetPos, argument, 0);
        return 0;
    case 10: {
        uCharacter* weapon = mpTargetChar[TargetWp];
        if (!weapon || !weapon->isEnable())
            return 0;
        if (zeCast<uHm05>(character))
            character->reserveWeapon(weapon);
        return 1;
    }
    default:
        clearTargets(*this);
        return 0;
    }
}

void cThinkEmHm05::actSearch(uCharacter* character) { runMain(character, cThinkEmHmPrograms::stand()); }

void cThinkEmHm05::actBattle(uCharacter* character) { runMain(character, cThinkEmHmPrograms::stand()); }

// ---- cThinkEmHm40

cThinkEmHm40::cThinkEmHm40() {
    for (u32 i = 0; i < 3; ++i)
        mThinkScript.mFree[i] = 0.0f;
}

void cThinkEmHm40::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    cThinkEnemy::registerProperties(list);
    list.addPage(this, "Think Hm40");
    list.add(P("mNowPose", P::TypeU32, 0, this, &mNowPose));
    list.add(P("mWepRangeType", P::TypeU32, 0, this, &mWepRangeType));
    list.add(P("mTargetedTime", P::TypeS32, 0, this, &mTargetedTime));
    list.add(P("mIsBattle", P::TypeBool, 0, this, &mIsBattle));
    list.add(P("mWorkPos", P::TypeVector3, 0, this, &mWorkPos));
    list.addPageEnd(this);
}

u32 cThinkEmHm40::random() {
    sVelderMain* main = sVelderMain::getInstance();
    return main ? main->rand() : 10;
}

void cThinkEmHm40::playVoice(uCharacter* character, u32 kind) {
    if (auto* soldier = zeCast<uHm40>(character))
        soldier->playVoice(kind);
}

void cThinkEmHm40::setBattleStance(uCharacter* character) {
    if (auto* soldier = zeCast<uHm40>(character))
        soldier->mPose = 1;
}

void cThinkEmHm40::resetTargetSelect() {
    mTargetBit = TargetBitPl | TargetBitNp | TargetBitGh;
    mTargetPrio = TargetGh;
}

bool cThinkEmHm40::think(uCharacter* character) {
    const bool result = cThinkEnemy::think(character);
    if (character && isAct(character, 0, 10))
        restartScripts();
    return result;
}

bool cThinkEmHm40::isForcedDamageAction(u16 action) {
    if (action == 188 || action == 189 || cThinkEnemy::isForcedDamageAction(action))
        return true;
    return (action == 3 || action == 185) && mIsStaggerHit;
}

// Once alive, the weapon in hand sets the range type: weapons 0x02, 0x04, 0x42, 0x43 and 0x45 to 0x47 fight
// from type 2, 0x05 and 0x44 from type 0, others (and none) from 1.
void cThinkEmHm40::onAlive(uCharacter* character) {
    const uCharacter* weapon = character->mpWp[0];
    mWepRangeType = 1;
    if (!weapon)
        return;
    switch (weapon->mId) {
    case 0x02:
    case 0x04:
    case 0x42:
    case 0x43:
    case 0x45:
    case 0x46:
    case 0x47:
        mWepRangeType = 2;
        break;
    case 0x05:
    case 0x44:
        mWepRangeType = 0;
        break;
    default:
        break;
    }
}

void cThinkEmHm40::enterBattle(uCharacter* character) {
    if (mIsBattle)
        return;
    character->setTerritory(20000);
    if (mThinkMode == ModeBattle && oneIn(6))
        playVoice(character, 15);
    mIsBattle = true;
}

// Standby by the soldier's kind: kinds 0x10 and 0x50 target the local player once idle, an ambush (0x20)
// searches and targets it once sprung, the lie-in-wait and lookout kinds (0x30, 0x40) search once done.
// Entering battle sets the stance and the battle entry.
void cThinkEmHm40::modeStandby(uCharacter* character) {
    const auto targetPlayer = [&] {
        character->mKind = 0;
        if (uCharacter* player = localChar())
            takeTarget(character, player, ModeBattle);
        else
            loseTarget(character);
    };
    switch (character->mKind) {
    case 0x10:
    case 0x50:
        if (!(character->mStatus & kStatusBusy))
            targetPlayer();
        break;
    case 0x20:
        if (character->mMomentFlag & kMomentAmbushDone) {
            setMode(ModeSearch);
            targetPlayer();
        }
        break;
    case 0x30:
    case 0x40:
        if (character->mMomentFlag & kMomentLookoutDone)
            setMode(ModeSearch);
        break;
    default:
        cThinkEnemy::modeStandby(character);
        break;
    }
    if (mThinkMode == ModeBattle) {
        setBattleStance(character);
        enterBattle(character);
    }
}

// A call answered, a target seen (battle) or out of sight (alert), or an attacker (alert, with a voice cue at
// 1 in 6) ends the search; leaving it enters battle once.
void cThinkEmHm40::modeSearch(uCharacter* character) {
    if (answerCall(character)) {
        setBattleStance(character);
        enterBattle(character);
        return;
    }
    checkCaution(character);
    if (uCharacter* nearest = selectBestTarget()) {
        if (isValidTarget(nearest))
            takeTarget(character, nearest, character->canSee(nearest, false, false) ? ModeBattle : ModeAlert);
    } else if (character->mHitInfoRemain > 0.0f) {
        auto* attacker = zeCast<uCharacter>(character->mpHitInfoChar);
        if (isValidTarget(attacker)) {
            takeTarget(character, attacker, ModeAlert);
            if (oneIn(6))
                playVoice(character, 9);
        }
    }
    if (mThinkMode != ModeSearch) {
        enterBattle(character);
        if (mThinkMode == ModeBattle)
            setBattleStance(character);
    }
}

void cThinkEmHm40::modeAlert(uCharacter* character) {
    uCharacter* nearest = selectBestTarget();
    if (nearest && isValidTarget(nearest)) {
        mpTarget = nearest;
        copyTargetInfo(character);
    }
}

// A lost target sends the soldier back to alert rather than search; while it is alert, an action (2, 153 to
// 164) returns it to battle.
void cThinkEmHm40::modeBattle(uCharacter* character) {
    cThinkEnemy::modeBattle(character);
    if (mThinkMode == ModeBattle) {
        enterBattle(character);
        return;
    }
    character->resetWeaponCharge();
    if (mThinkMode == ModeSearch) {
        mThinkMode = ModeAlert;
        mThinkScript.mIsInterruptStop = false;
        return;
    }
    const u32 action = character->mActNo >> 8;
    if (mThinkMode == ModeAlert && (character->mActNo & 0xFF) == 2 && action >= 153 && action <= 164)
        setMode(ModeBattle);
    setBattleStance(character);
}

// The damage action by the hit's category, turned by the pose, a stagger, a charge, the hit node and an
// electric hit, with a voice cue by chance; a hit while anchored drops the anchor. A hit in alert starts
// battle.
u16 cThinkEmHm40::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    mIsStaggerHit = (character->mMomentFlag & kMomentStagger) != 0;
    s16 r = classifyHit(character, record);
    if (r == 2 || r == 3)
        mNowPose = 0;
    bool reactions = true;
    if (record && (record->Attribute & cHitAttr::LowKnockBack)) {
        r = 11;
    } else if (r == -1) {
        reactions = false;
    }
    // A staggered soldier answers a real hit with the stagger's own action by its down side.
    if (reactions && (character->mMomentFlag & kMomentStagger)) {
        if (isAct(character, 3, 185) || !record || (record->DmgPoint == 0 && record->ShrinkPoint < 20) ||
            (record->Attribute & 0x1000000000ull))
            return kNoAction;
        r = character->mDownDir != 0 ? 189 : 188;
        if (oneIn(3))
            playVoice(character, 3);
        reactions = false;
    }
    // A light hit in pose 1 or 2 takes that pose's own action, unless the soldier is charging.
    if (reactions && r == 1) {
        if (!isChargeAct(character)) {
            if (mNowPose == 1)
                r = 183;
            else if (mNowPose == 2)
                r = 184;
        }
        if (oneIn(3)) {
            if (oneIn(2))
                playVoice(character, 3);
            else if (oneIn(3))
                playVoice(character, 18);
        }
    }
    // A heavy hit on nodes 6 and 7 or 8 and 9 has its own action; a charge has another.
    if (reactions && r == 2) {
        if (record->NodeNo == 6 || record->NodeNo == 7)
            r = 186;
        else if (record->NodeNo == 8 || record->NodeNo == 9)
            r = 187;
        if (isChargeAct(character))
            r = 185;
        if (oneIn(2)) {
            if (oneIn(4))
                playVoice(character, 3);
            else if (oneIn(2))
                playVoice(character, 18);
        }
    }
    // An electric hit turns the reaction into its shocked form.
    if (character->mUCharFlag0 & C::Flag0Electric) {
        if (r == 1 || r == 185 || r == 186 || r == 187) {
            r = isAct(character, 3, 8) ? -1 : 8;
        } else if (r == 2 && (isAct(character, 3, 8) || isAct(character, 3, 190))) {
            r = 3;
            mNowPose = 0;
        } else if (r == 183) {
            r = 190;
        } else if (r == 188) {
            r = 191;
        } else if (r == 189) {
            r = 192;
        }
    }
    if (isAct(character, 0, 66) || isAct(character, 0, 68) || isAct(character, 0, 69) ||
        isAct(character, 0, 70)) {
        if (auto* human = zeCast<uHuman>(character))
            human->releaseAnchor();
        r = 3;
    }
    if (mThinkMode == ModeAlert) {
        mThinkMode = ModeBattle;
        mIsLostSight = 0;
        mThinkScript.mIsInterruptStop = false;
    }
    return u16(r);
}

// A hit on node 1 with attribute bit 37 falls with its own down (195) and marks it.
s16 cThinkEmHm40::classifyDown(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return -1;
    const u8 jump = character->mJump.mRno;
    if (jump >= 2 && jump <= 4)
        return 3;
    if (character->mDownTimer > 0.0f)
        return 5;
    if (record->NodeNo == 1 && (record->Attribute & 0x2000000000ull)) {
        character->mUCharFlag0 |= kFlag0DownMark;
        return 195;
    }
    if (character->mUCharFlag0 & C::Flag0BlownOut)
        return 3;
    if (character->mUCharFlag0 & C::Flag0ShrinkOut)
        return 2;
    return 1;
}

// The down action: blown or shrunk out falls hard (17); a plain down falls by the hit's damage and a charge;
// electric, stagger, action (2, 140) and destruction bits 0x44 override it. Each fall plays its voice cue.
u16 cThinkEmHm40::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    const s16 d = classifyDown(character, record);
    const auto weakDown = [&]() -> s16 {
        return isFirstWeaponType0(character) && random() % 5 < 2 ? 197 : 193;
    };
    s16 result = d;
    if (d == 1) {
        result = 196;
        if (!isChargeAct(character) && (!record || record->DmgPoint <= 100))
            result = weakDown();
    } else if (d == 2 || d == 3) {
        result = 17;
    }
    if (character->mUCharFlag0 & C::Flag0Electric)
        result = character->mJump.mRno == 1 ? weakDown() : 17;
    if (character->mMomentFlag & kMomentStagger)
        result = 198;
    if (isAct(character, 2, 140) || (record && (record->AtckDestructionLevel & 0x44))) {
        result = 17;
        character->mUCharFlag0 &= ~kFlag0DownMark;
    }
    switch (result) {
    case 17:
        playVoice(character, 4);
        break;
    case 193:
    case 197:
        if (oneIn(3))
            playVoice(character, 13);
        break;
    case 196:
        if (oneIn(3))
            playVoice(character, 12);
        break;
    default:
        break;
    }
    return u16(result);
}

// The soldier's own script conditions 0 to 19: the free words, kind, poses and range type, the target's angle
// and kind, the held weapon, the targeted count, the motion's end, the ground, the route heading and the wall
// contact; others go to the enemy base.
u8 cThinkEmHm40::checkCondition(uCharacter* character, u32 code, s32 argument) {
    if (code > 19 || !character)
        return cThinkEnemy::checkCondition(character, code, argument);
    const uWeapon* weapon = firstWeapon(character);
    switch (code) {
    case 0:
        return mThinkScript.getFree(0) == argument;
    case 1:
        return mThinkScript.getFree(1) == argument;
    case 2:
        return character->mKind == u8(argument);
    case 3:
        return mNowPose == u32(argument);
    case 4:
        return mWepRangeType == u32(argument);
    case 5:
        return s32(character->getAngleTo(character->mTargetPos)) <= argument;
    case 6: {
        const uCharacter* held = character->mpWp[0];
        if (!held)
            return 1;
        const u8 id = held->mId;
        return id == 1 || id == 2 || id == 3 || id == 5 || id == 6;
    }
    case 7:
        return C::findWeaponInReach(character, f32(argument), false) != nullptr;
    case 8:
        return argument < mTargetedTime;
    case 9:
        return (character->getMotion(0).mState & uModel::Motion::StateEndNear) != 0;
    case 10:
        return hasGroundBelow(character);
    case 11:
        return !skipThisFrame(u32(argument), mUniqueID, 3);
    case 12: {
        const auto* soldier = zeCast<uHm40>(character);
        return soldier && soldier->mPose == u32(argument);
    }
    case 13: {
        uCharacter* nearest = selectBestTarget();
        if (!nearest || !isValidTarget(nearest))
            return 0;
        mpTarget = nearest;
        copyTargetInfo(character);
        return 1;
    }
    // Whether the route's heading lies within the argument (12-bit angle) of the way to the target point.
    case 14: {
        const auto* fighter = zeCast<uFighter>(character);
        const s32 route = fighter ? fighter->getRouteDir() : -1;
        if (route < 0)
            return 0;
        const ZeVector3 d = character->mTargetPos - character->getPos();
        const s32 toTarget = s32(std::atan2(d.x, d.z) * kZeAnglePerRadian);
        s32 gap = (toTarget - route) & s32(kZeAngleMask);
        if (gap > 2048)
            gap = 4096 - gap;
        return gap < argument;
    }
    case 15:
        return weapon && weapon->getParamByte23() == 2;
    case 16: {
        const auto* target = zeCast<uCharacter>(mpTarget);
        if (!target)
            return 0;
        const u8 id = target->mId;
        if (target->mGroup == C::GroupCreature)
            return id == 0x00 || id == 0x02 || id == 0x15 || id == 0x16 || id == 0x80 || id == 0x95 ||
                   id == 0x96;
        if (target->mGroup == C::GroupMech)
            return id <= 0x01 || (id >= 0x03 && id <= 0x05) || id == 0x07 || id == 0x08 || id == 0x20 ||
                   (id >= 0x30 && id <= 0x34) || id == 0x37;
        return 0;
    }
    case 17:
    case 18:
        if (code == 18 && !(character->mModelFlag & C::ModelContactCheck))
            return 0;
        return (character->mScrAdj.mHitFlag & u32(argument)) != 0 || character->mObjAdj.mAdjNum != 0;
    default:
        return isAct(character, 0, 10);
    }
}

// The soldier's own script commands 0 to 24: scattered aims, the free words, kind and pose, turns, pose
// changes, the weapon reservation, the targeted count, voice cues, the route heading and the work point; the
// pose changes and the weapon reservation make the script wait. Others go to the enemy base.
u8 cThinkEmHm40::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code > 24 || !character)
        return cThinkEnemy::execCommand(character, code, argument);
    auto* soldier = zeCast<uHm40>(character);
    switch (code) {
    case 0:
        aimScattered(character, 0.15f, false, argument);
        return 0;
    case 1:
        aimScattered(character, 0.05f, true, argument);
        return 0;
    case 2:
        mThinkScript.mFree[0] = f32(argument);
        return 0;
    case 3:
        mThinkScript.mFree[1] = f32(argument);
        return 0;
    case 4:
        character->mKind = u8(argument);
        return 0;
    case 5:
        mNowPose = u32(argument);
        return 0;
    case 6:
        faceAngle(character, argument, kAhead);
        return 0;
    case 7:
        faceAngle(character, s32(random() & kZeAngleMask), kAhead);
        return 0;
    case 8:
        targetByAngle(character, argument);
        return 0;
    case 9:
        faceTargetDir(character, argument, kAhead);
        return 0;
    // Argument 1 or 2 picks that pose, else pose 0; a soldier already in it takes the pose's staying action.
    case 10: {
        const u32 pose = argument == 1 || argument == 2 ? u32(argument) : 0;
        static constexpr u8 kTo[3] = {167, 146, 178};
        static constexpr u8 kStay[3] = {167, 168, 169};
        const u8 action = mNowPose == pose ? kStay[pose] : kTo[pose];
        mNowPose = pose;
        return requestAct(character, 2, action);
    }
    case 11:
        if (argument < 0 || argument > 2)
            return 0;
        mNowPose = u32(argument);
        return requestActForce(character, 2, u8(170 + argument));
    case 12:
        if (argument < 0 || argument > 2)
            return 0;
        mNowPose = u32(argument);
        return requestAct(character, 2, u8(150 + argument));
    case 13:
        character->turnToward(character->mTargetPos, argument, 0);
        return 0;
    case 14: {
        uCharacter* weapon = mpTargetChar[TargetWp];
        if (!weapon || !weapon->isEnable())
            return 0;
        if (soldier)
            soldier->reserveWeapon(weapon);
        return 1;
    }
    case 15:
        clearTargets(*this);
        return 0;
    case 16:
        ++mTargetedTime;
        return 0;
    case 17:
        mTargetedTime = 0;
        return 0;
    case 18:
        playVoice(character, u32(argument));
        return 0;
    // Argument 0 aims the shot just below the character.
    case 19:
        if (argument == 0) {
            character->mShootTargetPos =
                character->getPos() +
                transformVector(ZeVector3(0.0f, -20.0f, -5.0f), quatToMatrix(character->getQuat()));
            character->mShootTargetDir = character->mShootTargetPos;
        }
        return 0;
    case 20:
        if (soldier)
            soldier->mPose = u32(argument);
        return 0;
    // Faces along the route's heading.
    case 21: {
        const auto* fighter = zeCast<uFighter>(character);
        const s32 route = fighter ? fighter->getRouteDir() : -1;
        if (route >= 0)
            character->setQuat(ZeQuaternion(0.0f, std::sin(f32(route) * kZeAngleStep * 0.5f), 0.0f,
                                            std::cos(f32(route) * kZeAngleStep * 0.5f)));
        return 0;
    }
    case 22:
        character->mTargetPos = mWorkPos;
        return 0;
    case 23:
        mWorkPos = character->getPos() + turnY12(ahead(character, kAhead), argument);
        return 0;
    default:
        if (soldier)
            soldier->mIsFallCheck = argument != 0;
        return 0;
    }
}

const cThinkEmHm40::Programs& cThinkEmHm40::getPrograms() const {
    static const Programs programs{cThinkEmHmPrograms::patrolA(), cThinkEmHmPrograms::patrolB(),
                                   cThinkEmHmPrograms::mobileBattle()};
    return programs;
}

const cThinkEmHm40::Programs& cThinkEmHm42::getPrograms() const {
    static const Programs programs{cThinkEmHmPrograms::patrolA42(), cThinkEmHmPrograms::patrolB42(),
                                   cThinkEmHmPrograms::mobileBattle42()};
    return programs;
}

// Kinds 0x10 and 0x50 only hold their standby motion; the ambush, the lie-in-wait and the lookout run their
// programs.
void cThinkEmHm40::actStandby(uCharacter* character) {
    switch (character->mKind) {
    case 0x10:
        requestAct(character, 0, 4);
        break;
    case 0x20:
        runMain(character, cThinkEmHmPrograms::ambush());
        break;
    case 0x30:
        runMain(character, cThinkEmHmPrograms::lieInWait());
        break;
    case 0x40:
        runMain(character, cThinkEmHmPrograms::lookout());
        break;
    case 0x50:
        requestAct(character, 0, 13);
        break;
    default:
        break;
    }
}

void cThinkEmHm40::actSearch(uCharacter* character) {
    const Programs& programs = getPrograms();
    const bool b = character->mKind == 3 || character->mKind == 4;
    runMain(character, b ? programs.mPatrolB : programs.mPatrolA);
}

void cThinkEmHm40::actAlert(uCharacter* character) {
    const bool b = character->mKind == 3 || character->mKind == 4;
    runMainWithInterrupt(character, b ? cThinkEmHmPrograms::alertB() : cThinkEmHmPrograms::alertA(),
                         cThinkEmHmPrograms::alertInterrupt());
}

// Kinds 3 and 4 run their stationary battles; the others run the mobile battle of their model.
void cThinkEmHm40::actBattle(uCharacter* character) {
    switch (character->mKind) {
    case 3:
        runMainWithInterrupt(character, cThinkEmHmPrograms::battle3(),
                             cThinkEmHmPrograms::stationaryInterrupt());
        break;
    case 4:
        runMainWithInterrupt(character, cThinkEmHmPrograms::battle4(),
                             cThinkEmHmPrograms::stationaryInterrupt());
        break;
    default:
        runMainWithInterrupt(character, getPrograms().mMobileBattle, cThinkEmHmPrograms::mobileInterrupt());
        break;
    }
}
