#include "cThinkNpc.h"
#include "GameShared.h"
#include "ZeAngle.h"
#include "ZeClassInfo.h"
#include "ZeMatrix.h"
#include "ZeProperty.h"
#include "cGameMission.h"
#include "cMissionStage.h"
#include "cObjAdjTree.h"
#include "cPlayer.h"
#include "cThinkNpcPrograms.h"
#include "sCollision.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCtrlPlayer.h"
#include "uFighter.h"
#include "uGh10.h"
#include "uHuman.h"
#include "uRigant.h"
#include "uWeapon.h"

#include <algorithm>
#include <cmath>

HV_THINK_DEFINE_EX(cThinkNpc, cThink, 0, ZeClassInfo::FlagAbstract)
HV_THINK_DEFINE_EX(cThinkNpcHm, cThinkNpc, 0, ZeClassInfo::FlagAbstract)
HV_THINK_DEFINE_EX(cThinkNpcRg, cThinkNpc, 0, ZeClassInfo::FlagAbstract)
HV_THINK_DEFINE(cThinkNpcHm00, cThinkNpcHm, 0x19010000)
HV_THINK_DEFINE(cThinkNpcHm01, cThinkNpcHm, 0x19010100)
HV_THINK_DEFINE(cThinkNpcHm02, cThinkNpcHm, 0x19010200)
HV_THINK_DEFINE(cThinkNpcHm03, cThinkNpcHm, 0x19010300)
HV_THINK_DEFINE(cThinkNpcHm04, cThinkNpcHm, 0x19010400)
HV_THINK_DEFINE(cThinkNpcHm41, cThinkNpcHm04, 0x19014100)
HV_THINK_DEFINE(cThinkNpcRg00, cThinkNpcRg, 0x19020000)
HV_THINK_DEFINE(cThinkNpcRg04, cThinkNpcRg, 0x19020400)
HV_THINK_DEFINE(cThinkNpcRg08, cThinkNpcRg, 0x19020800)

namespace {

using C = uCharacter;

constexpr u16 kNoNpcAction = cThink::kNoAction;
constexpr f32 kShort = 1.1920929e-7f;
constexpr u32 kCharacterLine = 12;

// The point tables of the scripted allies: the rows the missions give, zeros elsewhere.
constexpr ZeVector3 kTableA[6] = {};
constexpr ZeVector3 kTableB[36] = {};
constexpr ZeVector3 kTableC[3] = {};
constexpr ZeVector3 kTableD[1] = {};
struct PlaceRow {
    ZeVector3 mPos;
    f32 mYaw = 0.0f;  // degrees
};
constexpr PlaceRow kTableE[11] = {};
constexpr ZeVector3 kTableF[69] = {};
constexpr ZeVector3 kTableG[1] = {};
constexpr ZeVector3 kTableH[1] = {};
constexpr ZeVector3 kTableRg04[5] = {{0.0f, 0.0f, 0.0f},
                                     {0.0f, 0.0f, 0.0f},
                                     {678.0f, 1721.0f, -53352.0f},
                                     {670.0f, 67.0f, -50647.0f},
                                     {3184.0f, 56.0f, -51500.0f}};
constexpr ZeVector3 kTableRg08[11] = {
    {0.0f, 0.0f, 0.0f},          {0.0f, 0.0f, 0.0f},          {254.0f, 1721.0f, -53100.0f},
    {1500.0f, 69.0f, -49606.0f}, {2510.0f, 63.0f, -49235.0f}, {2600.0f, 63.0f, -52000.0f},
    {100.0f, 90.0f, -48800.0f},  {3000.0f, 90.0f, -48800.0f}, {5500.0f, 90.0f, -48800.0f},
    {1800.0f, 56.0f, -50000.0f}, {4000.0f, 56.0f, -50000.0f}};

/// Row `index` of `table`; null beyond it.
template <class T, size_t N>
const T* tableRow(const T (&table)[N], s64 index) {
    return index >= 0 && u64(index) < N ? &table[index] : nullptr;
}

bool missionFlag(u32 bank, s32 flag) {
    const sVelderMain* main = sVelderMain::getInstance();
    return main && bank < sVelderMain::kMissionEventNum &&
           (main->mMissionEventFlag[bank] & (0x80000000u >> (u32(flag) & 31))) != 0;
}

void raiseMissionFlag(u32 bank, s32 flag) {
    if (sVelderMain* main = sVelderMain::getInstance())
        main->setMissionEventFlag(0x80000000u >> (u32(flag) & 31), bank);
}

bool inDamageAct(const uCharacter* c, u8 action) { return c->mRno1 == 3 && c->mRno2 == action; }

/// The fighter query of action 13: humans in mode 0 action 13 of the running routine.
bool isAct13(const uCharacter* c) {
    return zeCast<uHuman>(c) && c->mRno0 == C::RoutineUpdate && c->mRno1 == 0 && c->mRno2 == 13;
}

bool hasCancelLv4(const uCharacter* c) { return (c->getMotSeq(0) & cThink::kCancelLv4) != 0; }

void setPos(uCharacter* c, const ZeVector3* point) {
    if (point)
        c->setPos(*point);
}

void shoot(cThink& think, uCharacter* c) {
    cThink::requestShotClear(c, 6);
    think.mSubWork = 2;
}

void setSightMode(uCharacter* c, s32 on) {
    if (on)
        c->mUCharFlag0 |= C::Flag0SightMode;
    else
        c->mUCharFlag0 &= ~C::Flag0SightMode;
}

/// Commands 4 to 9 of the scripted mechs: shoot, sight mode, node type, a mode-2 action, mission flags of
/// banks 5 and 6.
u8 scriptedMechCommand(cThink& think, uCharacter* c, u32 code, s32 argument) {
    switch (code) {
    case 4:
        shoot(think, c);
        return 0;
    case 5:
        setSightMode(c, argument);
        return 0;
    case 6:
        c->mObjAdj.setNodeType(argument ? 1 : 0);
        return 0;
    case 7:
        c->requestAction(2, u8(argument));
        return 1;
    case 8:
        raiseMissionFlag(5, argument);
        return 0;
    default:
        raiseMissionFlag(6, argument);
        return 0;
    }
}

}  // namespace

// ---- cThinkNpc

cThinkNpc::cThinkNpc() {
    mThinkScript.setOwner(this);
    mThinkScriptInt.setOwner(this);
}

void cThinkNpc::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    cThink::registerProperties(list);
    list.add(P("mThinkScript", P::TypeClass, 0, this, &mThinkScript));
    list.add(P("mThinkScriptInt", P::TypeClass, 0, this, &mThinkScriptInt));
}

// The ally's frame: the base reactions, a dying ally marks the think ended, the creature target is refreshed,
// and the program runs unless the character is busy or in hit stop.
bool cThinkNpc::think(uCharacter* character) {
    if (cThink::think(character) || !character || (character->mUCharFlag0 & C::Flag0Culling))
        return true;
    if (character->mRno0 == C::RoutineDie) {
        mStatus |= StatusBit29;
        return true;
    }
    refreshTargetOfKind(character, TargetGh, 0);
    if ((character->mUCharFlag1 & C::Flag1SkipThink) || (character->mStatus & 0x100))
        return true;
    if (!character->isHitStop())
        runProgram(character);
    return false;
}

void cThinkNpc::lateUpdate(uCharacter* character) {
    dropDeadLinks();
    cThink::lateUpdate(character);
}

// An unmanned mech, an invincible or dead ally only goes down; otherwise a hit reacts.
bool cThinkNpc::handleReactions(uCharacter* character) {
    if ((character->mGroup == C::GroupMech && !(character->mStatus & C::StatusAboard)) ||
        character->mMutekiTimer > 0.0f || character->mLife <= 0.0f)
        return shouldGoDown(character) && onDown(character);
    if (!(character->mUCharFlag0 & C::Flag0Damaged))
        return false;
    if (onDamage(character))
        return true;
    character->mUCharFlag0 &= ~C::Flag0Damaged;
    return false;
}

// In jump phases 0 and 2 to 4 (or hovering) an ally is blown away (3) unless the hit only staggers;
// otherwise a running down timer gives 5, a blow-out 3, a shrink-out 2 and a plain hit an action by its
// attributes. A shrink-out does not interrupt damage action 3, nor a plain hit actions 2 and 3.
u16 cThinkNpc::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return kNoNpcAction;
    const u32 f = u32(record->Attribute);
    const u8 jump = character->mJump.mRno;
    if (jump == 0 || jump == 2 || jump == 3 || jump == 4 || character->isHovering())
        return (f & cHitAttr::LowStaggerMask) ? kNoNpcAction : 3;
    if (character->mDownTimer > 0.0f)
        return 5;
    if (character->mUCharFlag0 & C::Flag0BlownOut)
        return 3;
    if (character->mUCharFlag0 & C::Flag0ShrinkOut)
        return inDamageAct(character, 3) ? kNoNpcAction : 2;
    if (!(character->mUCharFlag0 & C::Flag0Damaged) || inDamageAct(character, 2) || inDamageAct(character, 3))
        return kNoNpcAction;
    if (f & cHitAttr::LowBlowOff)
        return 3;
    if (f & cHitAttr::LowKnockBack)
        return 11;
    if (f & 0x1E0000)
        return 1;
    if (f & cHitAttr::LowAcid)
        return 14;
    return (f & cHitAttr::LowStaggerMask) ? 13 : 1;
}

u16 cThinkNpc::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    const u16 action = selectDamageAction(character, record);
    return record && (u32(record->Attribute) & cHitAttr::LowDissolve) ? 14 : action;
}

void cThinkNpc::restartScripts() {
    mThinkScript.restart();
    mThinkScriptInt.restart();
}

// Whether the local player stands in the way of the character's shot: nearer than `nearDist`, or within
// `angleLimit` (a flat 12-bit angle) of the line to the shot point; a player farther away than the shot
// point never does.
bool cThinkNpc::isPlayerInFireLine(const uCharacter* character, f32 nearDist, u32 angleLimit) {
    const cPlayer* local = cPlayer::getLocal();
    const uCtrlPlayer* controller = local ? local->getCtrlPl() : nullptr;
    const uCharacter* player = controller ? controller->mpChar : nullptr;
    if (!character || !isLive(controller) || !isLive(player) || player->mControlStatus != C::ControlPlayer)
        return false;
    const ZeVector3& pos = character->getPos();
    const f32 d = length(player->getPos() - pos);
    const f32 s = length(character->mShootTargetPos - pos);
    if (d > s)
        return false;
    if (d < nearDist)
        return true;
    const auto flat = [&](const ZeVector3& to) {
        ZeVector3 v(to.x - pos.x, 0.0f, to.z - pos.z);
        const f32 l = length(v);
        return l >= kShort ? v * (1.0f / l) : v;
    };
    const f32 c = std::clamp(dot(flat(player->getPos()), flat(character->mShootTargetPos)), -1.0f, 1.0f);
    const u32 angle = u32(s32(std::acos(c) * kZeAnglePerRadian)) & kZeAngleMask;
    return angleLimit >= angle;
}

template <class Base>
void cThinkNpcIdle<Base>::runProgram(uCharacter* character) {
    character->requestAction(0, 0);
}
template class cThinkNpcIdle<cThinkNpcHm>;
template class cThinkNpcIdle<cThinkNpcRg>;

// ---- cThinkNpcHm04

void cThinkNpcHm04::resetTargetSelect() {
    mTargetBit = TargetBitPl | TargetBitNp | TargetBitGh;
    mTargetPrio = TargetGh;
}

void cThinkNpcHm04::runProgram(uCharacter* character) {
    mThinkScript.exec(character, cThinkNpcPrograms::hm04());
}

// The ally's own conditions 0 to 14: distances to the target point and the player, the event set, the ground
// ahead, mission and data-box flags, a path node by a free word's filter, the player in the fire line, the
// angle to the target point, the stage's fixed areas (10 to 12), the player ahead in x (13) and the height
// (14).
u8 cThinkNpcHm04::checkCondition(uCharacter* character, u32 code, s32 argument) {
    if (code > 14 || !character)
        return cThink::checkCondition(character, code, argument);
    const ZeVector3& pos = character->getPos();
    const f32 a = f32(u32(argument));
    const cPlayer* local = cPlayer::getLocal();
    const uCharacter* player = local ? local->getChar() : nullptr;
    switch (code) {
    case 0:
        return length(character->mTargetPos - pos) < a;
    case 1:
        return player && length(player->getPos() - pos) < a;
    case 2:
        return character->mEventSetNo == u8(argument);
    case 3: {
        const sCollision* collision = sCollision::spInstance;
        const ZeVector3 ahead =
            pos + transformVector(ZeVector3(0.0f, 0.0f, 50.0f), quatToMatrix(character->getQuat()));
        return collision && collision->isSegmentHit(ZeLineSegment(ahead + ZeVector3(0.0f, 10.0f, 0.0f),
                                                                  ahead - ZeVector3(0.0f, 100.0f, 0.0f)),
                                                    nullptr, ~0u, 0x3FFFFF00);
    }
    case 4:
        return missionFlag(5, argument);
    case 5:
        return missionFlag(6, argument);
    case 6:
        return cThink::checkCondition(character, 0x60000001, mThinkScript.getFree(u32(argument)));
    case 7: {
        const sVelderMain* main = sVelderMain::getInstance();
        return main && (main->mDataBoxFlag & (0x80000000u >> (u32(argument) & 31))) != 0;
    }
    case 8:
        return isPlayerInFireLine(character, 200.0f, u32(argument));
    case 9:
        return s16(character->getAngleTo(character->mTargetPos)) <= s16(argument);
    case 10:
        return ((pos.x >= 17200.0f && pos.x <= 17450.0f) || (pos.x >= 16300.0f && pos.x <= 16530.0f)) &&
               pos.z >= -54480.0f && pos.z <= -53400.0f;
    case 11:
        return pos.z >= -55388.0f;
    case 12:
        return pos.x >= 16540.0f;
    case 13:
        return player && player->getPos().x > pos.x + 200.0f;
    default:
        return pos.y > f32(argument);
    }
}

// The ally's own commands 0 to 19, points taken from the stage's tables by the argument: places, targets,
// shots, the sight mode, the removal of the ally, mission flags and event messages. Code 10 does nothing;
// codes 9 and 11 request actions and make the script wait.
u8 cThinkNpcHm04::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code > 19 || code == 10 || !character)
        return code == 10 ? 0 : cThink::execCommand(character, code, argument);
    switch (code) {
    case 0:
        setPos(character, tableRow(kTableA, argument));
        return 0;
    case 1:
        if (const ZeVector3* point = tableRow(kTableB, argument))
            character->mTargetPos = *point;
        return 0;
    case 2:
        if (const ZeVector3* point = tableRow(kTableC, argument))
            character->mShootTargetPos = *point;
        return 0;
    case 3: {
        ZeVector3 point = character->mTargetPos;
        if (mpTarget) {
            character->mpTarget = mpTarget;
            character->setTargetDir(mpTarget->getAngle());
            point = mpTarget->getPos();
        }
        point.y += f32(argument);
        character->mShootTargetPos = point;
        return 0;
    }
    case 4: {
        const f32 yaw = f32((character->getDirAngle() + argument) & s32(kZeAngleMask)) * kZeAngleStep;
        character->mTargetPos =
            character->getPos() + ZeVector3(1000.0f * std::sin(yaw), 0.0f, 1000.0f * std::cos(yaw));
        return 0;
    }
    case 5:
        shoot(*this, character);
        return 0;
    case 6:
        setSightMode(character, argument);
        return 0;
    case 7:
        character->mObjAdj.setNodeType(argument ? 1 : 0);
        return 0;
    case 8:
        if (const ZeVector3* point = tableRow(kTableD, argument)) {
            character->setSubTargetPos(*point);
            character->mShootTargetPos = *point;
        }
        return 0;
    // Action (0, 10), the speed scaled by the frame step again and the weapon's sound stopped.
    case 9:
        character->requestAction(0, 10);
        character->mUCharFlag0 &= ~C::Flag0Unscaled;
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopSeByName("WP\\WP_0000\\WP_0000", 14, character);
        return 1;
    case 11:
        character->requestAction(2, u8(argument));
        return 1;
    case 12:
        return cThink::execCommand(character, 0x60000019, mThinkScript.getFree(u32(argument)));
    case 13:
        character->setInitPos(character->getPos());
        return 0;
    case 14:
        character->setTrans(false);
        character->end();
        return 0;
    case 15:
        raiseMissionFlag(5, argument);
        return 0;
    case 16:
        raiseMissionFlag(6, argument);
        return 0;
    case 17:
        character->mObjAdj.mSleep = argument != 0;
        return 0;
    case 18:
        if (cGameMission* mission = cGameMission::getRunning())
            mission->requestEventMessage(0, u16(argument), 2, 0);
        return 0;
    default:
        character->setYawDegrees(f32(argument));
        return 0;
    }
}

// ---- cThinkNpcHm41

u16 cThinkNpcHm41::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return kNoNpcAction;
    if (isLive(record->mpAttacker) &&
        (zeCast<uHuman>(record->mpAttacker) || zeCast<uWeapon>(record->mpAttacker)))
        return kNoNpcAction;
    const u64 attribute = record->Attribute;
    const u32 f = u32(attribute);
    const u32 flag0 = character->mUCharFlag0;
    if ((flag0 & C::Flag0LifeOut) && (f & cHitAttr::LowKill))
        return 12;
    const u8 jump = character->mJump.mRno;
    const bool mode3 = character->mRno1 == 3;
    u16 r = kNoNpcAction;
    if ((jump == 1 || jump >= 5) && !character->isHovering()) {
        if (character->mDownTimer > 0.0f)
            return 5;
        if ((character->mMomentFlag & C::MomentPartBroken) && (flag0 & C::Flag0LifeOut) &&
            (attribute & (1ull << 37))) {
            character->mUCharFlag0 |= 0x10000;
            return 6;
        }
        if (flag0 & C::Flag0BlownOut) {
            r = (character->mStatus & uHuman::kStatusCrouch) && mLowCeilingFlag ? 4 : 3;
        } else if (flag0 & C::Flag0ShrinkOut) {
            if (!inDamageAct(character, 3))
                r = 2;
        } else if ((flag0 & C::Flag0Damaged) && !inDamageAct(character, 2) && !inDamageAct(character, 3)) {
            if (f & cHitAttr::LowBlowOff)
                r = 3;
            else if (f & cHitAttr::LowKnockBack)
                r = !mode3 || (zeCast<uFighter>(character) && !isAct13(character)) ? 11 : kNoNpcAction;
            else if (f & 0xE0000)
                r = 1;
            else if (f & cHitAttr::LowElectric)
                r = 8;
            else if (f & cHitAttr::LowAcid)
                r = 14;
            else if (f & cHitAttr::LowStaggerMask)
                r = 13;
            else
                r = 1;
        }
        if (character->mStatus & C::StatusShield)
            return r == 3 ? 10 : 9;
    } else {
        if (f & cHitAttr::LowStaggerMask)
            return kNoNpcAction;
        if (mode3)
            r = 3;
        else if (f & (cHitAttr::LowBlowOff | cHitAttr::LowKnockBack | 0x20000))
            r = 3;
        else if (f & 0x40000)
            r = 1;
        else if (f & (0x80000 | cHitAttr::LowElectric | cHitAttr::LowAcid))
            r = 3;
        else
            r = (flag0 & (C::Flag0LifeOut | C::Flag0BlownOut)) ? 3 : 1;
        if (!hasCancelLv4(character))
            r = 3;
        if (jump == 4)
            return 3;
    }
    if (r == 1) {
        if (hasCancelLv4(character)) {
            character->mUCharFlag0 |= 1u << 25;
            r = kNoNpcAction;
        }
        if (zeCast<uFighter>(character) && isAct13(character))
            r = kNoNpcAction;
    }
    return r;
}

// Codes 128 to 134 are this model's own: places and points from its tables, and the stage adjust's node;
// the rest are the model-04 ally's.
u8 cThinkNpcHm41::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code < 128 || code > 134 || !character)
        return cThinkNpcHm04::execCommand(character, code, argument);
    switch (code) {
    case 128:
        if (const PlaceRow* place = tableRow(kTableE, argument)) {
            character->setPos(place->mPos);
            character->setAngleY(place->mYaw * kDegree);
        }
        return 0;
    case 129:
        if (const ZeVector3* point = tableRow(kTableF, argument))
            character->mTargetPos = *point;
        return 0;
    case 130:
        if (const ZeVector3* point = tableRow(kTableG, argument))
            character->mShootTargetPos = *point;
        return 0;
    case 131:
        if (const ZeVector3* point = tableRow(kTableH, argument)) {
            character->setSubTargetPos(*point);
            character->mShootTargetPos = *point;
        }
        return 0;
    case 132:
        character->mObjAdj.mSleep = argument != 0;
        return 0;
    case 133:
        character->mObjAdj.setNodeType(argument);
        return 0;
    default:
        if (cObjAdjTree::Node* node = character->mObjAdj.getNode(0))
            node->mZ1 = 35.0f;
        return 0;
    }
}

// Stage 0x81 has its own program. Elsewhere kind 1 takes the last live `uGh10` creature as its creature
// target and kinds other than 0 and 1 only stand; while the event set is 0 it is read from user word 6, and
// sets above 6 stand.
void cThinkNpcHm41::runProgram(uCharacter* character) {
    if (((cMissionStage::mMissionStageNo >> 8) & 0xFFF) == 0x81) {
        mThinkScript.exec(character, cThinkNpcPrograms::hm41Stage());
        return;
    }
    const u8 kind = character->mKind;
    if (kind == 1) {
        uCharacter* last = nullptr;
        for (cUnit* unit = sUnit::spInstance ? sUnit::spInstance->getLine(kCharacterLine).getTop() : nullptr;
             unit; unit = unit->getNext()) {
            if (auto* creature = zeCast<uGh10>(unit); creature && isLive(unit))
                last = creature;
        }
        mpTargetChar[TargetGh] = last;
    } else if (kind != 0) {
        character->requestAction(0, 0);
        return;
    }
    const u8 set = character->mEventSetNo;
    if (set == 0) {
        character->mEventSetNo = u8(character->getUserWork(6));
        return;
    }
    if (set > 6) {
        character->requestAction(0, 0);
        return;
    }
    mThinkScript.exec(character, cThinkNpcPrograms::hm41(kind, set));
}

// ---- the mech allies

u16 cThinkNpcRgScripted::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return kNoNpcAction;
    const cUnit* attacker = record->mpAttacker;
    if (isLive(attacker) &&
        (zeCast<uHuman>(attacker) || zeCast<uWeapon>(attacker) || zeCast<uRigant>(attacker)))
        return kNoNpcAction;
    return cThinkNpc::selectDamageAction(character, record);
}

// The mech allies' conditions 0 to 3: the target point's distance, mission flags of words 3 and 5, and the
// player in the fire line (within 400 or the argument's angle).
u8 cThinkNpcRgScripted::checkCondition(uCharacter* character, u32 code, s32 argument) {
    if (code > 3 || !character)
        return cThink::checkCondition(character, code, argument);
    switch (code) {
    case 0:
        return length(character->mTargetPos - character->getPos()) < f32(u32(argument));
    case 1:
        return missionFlag(3, argument);
    case 2:
        return missionFlag(5, argument);
    default:
        return isPlayerInFireLine(character, 400.0f, u32(argument));
    }
}

// Commands 0 to 2 read the table at the argument: the place there, the shot point one row on and the target
// point two rows on.
u8 cThinkNpcRg04::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code > 9 || !character)
        return cThink::execCommand(character, code, argument);
    const s64 a = argument;
    switch (code) {
    case 0:
        setPos(character, tableRow(kTableRg04, a));
        return 0;
    case 1:
        if (const ZeVector3* point = tableRow(kTableRg04, a + 2))
            character->mTargetPos = *point;
        return 0;
    case 2:
        if (const ZeVector3* point = tableRow(kTableRg04, a + 1))
            character->mShootTargetPos = *point;
        return 0;
    case 3:
        character->mShootTargetPos = character->mTargetPos + ZeVector3(0.0f, f32(argument), 0.0f);
        return 0;
    default:
        return scriptedMechCommand(*this, character, code, argument);
    }
}

void cThinkNpcRg04::runProgram(uCharacter* character) {
    mThinkScript.exec(character, cThinkNpcPrograms::rg04());
}

// Commands 0 to 2 read the table at the argument: the shot point there, the place one row on and the target
// point two rows on.
u8 cThinkNpcRg08::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code > 11 || !character)
        return cThink::execCommand(character, code, argument);
    const s64 a = argument;
    switch (code) {
    case 0:
        setPos(character, tableRow(kTableRg08, a + 1));
        return 0;
    case 1:
        if (const ZeVector3* point = tableRow(kTableRg08, a + 2))
            character->mTargetPos = *point;
        return 0;
    case 2:
        if (const ZeVector3* point = tableRow(kTableRg08, a))
            character->mShootTargetPos = *point;
        return 0;
    case 3:
        character->mShootTargetPos = character->mTargetPos + ZeVector3(0.0f, 100.0f, 0.0f);
        return 0;
    case 10:
        if (auto* mech = zeCast<uRigant>(character); mech && mech->isAct27())
            mech->requestHoverEnd();
        return 0;
    case 11:
        if (const ZeVector3* point = tableRow(kTableRg08, s64(mThinkScript.getFree(1)) + 2))
            steerToPoint(character, *point);
        return 0;
    default:
        return scriptedMechCommand(*this, character, code, argument);
    }
}

void cThinkNpcRg08::runProgram(uCharacter* character) {
    mThinkScript.exec(character, cThinkNpcPrograms::rg08());
}

void cThinkNpcRg08::steerToPoint(uCharacter* character, const ZeVector3& point) {
    const ZeVector3 d = point - character->getPos();
    const f32 yaw = character->getAngle().y + 3.1415927f;
    // The inverse of a turn about the vertical axis is the turn back.
    const ZeVector3 v = turnY(d, -yaw);
    const f32 l = length(v);
    character->mMoveVec = l < kShort ? ZeVector3(v.x, 0.0f, v.z) : ZeVector3(v.x / l, 0.0f, v.z / l);
}
