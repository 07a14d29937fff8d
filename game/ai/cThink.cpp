#include "cThink.h"
#include "ZeClassInfo.h"
#include "ZeProperty.h"
#include "cInfoGame.h"
#include "cPlayer.h"
#include "cThinkEnemy.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sVelderMain.h"
#include "uCtrlCamera.h"
#include "uFighter.h"
#include "uWeapon.h"

#include <algorithm>
#include <atomic>

ZE_CLASS_DEFINE_EX(cThink, ZeObject, Unit, 0, ZeClassInfo::FlagAbstract)

namespace {

// Controllers bind thinks inside unit moves, which may run on job threads.
std::atomic<u32> gThinkCounter{0};

constexpr u32 kStatusDown = 1u << 1;
constexpr u32 kStatusDead = 1u << 3;
constexpr u32 kStatusDownHit = 1u << 4;
constexpr u32 kStatusNoDownAction = 1u << 5;
constexpr u32 kStatusNoKnockOff = 1u << 28;
constexpr u32 kMomentDownHit = 1u << 4;
constexpr u32 kMomentNoDown = 1u << 6;
constexpr u32 kMomentNoReaction = 1u << 7;
constexpr u32 kMomentNoHitStop = 1u << 11;
constexpr u32 kFlag0AutoDismount = 1u << 19;
constexpr u64 kAttributeKnockOff = 1ull << 21;
constexpr u32 kRuleModeNoKnockOff = 4;

f32 frameStep() { return sVelderMain::getStepDelta(); }

bool isOnline() {
    const sNetwork* network = sNetwork::spInstance;
    return network && network->isSession();
}

bool isFighterDownPermitted(const uCharacter* character) {
    const auto* fighter = zeCast<uFighter>(character);
    return !fighter || fighter->isDownPermitted();
}

}  // namespace

cThink::cThink() : mUniqueID(gThinkCounter.fetch_add(1, std::memory_order_relaxed)) {}

void cThink::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    using T = cThink;
    constexpr u16 kSection = P::FlagNoWrite | P::FlagSection;
    const auto page = [&](const char* caption) { list.add(P(caption, P::TypePageBegin, kSection, this)); };
    const auto pageEnd = [&] { list.add(P("", P::TypePageEnd, P::FlagNoWrite, this)); };
    const auto unit = [&](const char* name, auto** field, u16 flags = 0) {
        list.add(P(name, P::TypeClassRef, u16(flags | P::FlagReference), this, field));
    };

    ZeObject::registerProperties(list);
    page("Think");
    page("Think Base");
    list.add(
        P("mRno", P::TypeU32, 0, this, zePropertyGetter<&T::getRnoWord>, zePropertySetter<&T::setRnoWord>));
    list.add(P("mTimer0", P::TypeS16, 0, this, &mTimer0));
    list.add(P("mFTimer0", P::TypeF32, 0, this, &mFTimer0));
    list.add(P("mStatus", P::TypeU32, 0, this, &mStatus));
    list.add(P("mGetWeaponPoint", P::TypeS32, 0, this, &mGetWeaponPoint));
    list.add(P("mItemPost", P::TypeClass, 0, this, &mItemPost));
    list.add(P("mTimeoutCnt", P::TypeF32, 0, this, &mTimeoutCnt));
    list.add(P("mUniqueID", P::TypeU32, P::FlagReadOnly, this, &mUniqueID));
    pageEnd();
    page("Control unit");
    unit("mpTarget", &mpTarget);
    unit("mpRide", &mpRide);
    unit("mpPilot", &mpPilot);
    unit("mpCopilot", &mpCopilot);
    unit("mpActionObject", &mpActionObject);
    list.add(P("mActObjFlag", P::TypeU16, P::FlagReadOnly, this, &mActObjFlag));
    page("Target");
    list.add(P("mTargetBit", P::TypeU8, 0, this, &mTargetBit));
    list.add(P("mTargetPrio", P::TypeS8, 0, this, &mTargetPrio));
    static constexpr const char* kTargetName[TargetNum][2] = {
        {"mpTargetChar[ TARGET_PL ]", "mTargetDist[ TARGET_PL ]"},
        {"mpTargetChar[ TARGET_NP ]", "mTargetDist[ TARGET_NP ]"},
        {"mpTargetChar[ TARGET_HM ]", "mTargetDist[ TARGET_HM ]"},
        {"mpTargetChar[ TARGET_GH ]", "mTargetDist[ TARGET_GH ]"},
        {"mpTargetChar[ TARGET_RG ]", "mTargetDist[ TARGET_RG ]"},
        {"mpTargetChar[ TARGET_RG2 ]", "mTargetDist[ TARGET_RG2 ]"},
        {"mpTargetChar[ TARGET_WP ]", "mTargetDist[ TARGET_WP ]"},
    };
    for (u32 i = 0; i < TargetNum; ++i) {
        unit(kTargetName[i][0], &mpTargetChar[i]);
        list.add(P(kTargetName[i][1], P::TypeF32, 0, this, &mTargetDist[i]));
    }
    pageEnd();
    pageEnd();
    pageEnd();
    page("Puppet Info");
    list.add(P("mIsDmgReqFromPuppet", P::TypeBool, 0, this, &mIsDmgReqFromPuppet));
    list.add(P("Puppet Reply", P::TypeGroup, kSection, this));
    list.add(P("mPuppetReply", P::TypeBool, P::FlagArray, this, &mPuppetReply[0], kPuppetReplyNum));
    list.add(P("", P::TypeGroupEnd, P::FlagNoWrite, this));
    pageEnd();
}

cThink* cThink::createById(u32 id) {
    const ZeClassInfo* record = ZeClassInfo::findById(id);
    if (!record)
        return nullptr;
    ZeObject* object = record->create();
    cThink* think = zeCast<cThink>(object);
    if (!think)
        delete object;
    return think;
}

void cThink::setRnoWord(u32 word) {
    for (u32 i = 0; i < 4; ++i)
        mRno[i] = u8(word >> (8 * i));
}

bool cThink::think(uCharacter* character) {
    mActReqFlag = 0;
    if (character) {
        for (uCharacter* held : character->mpWp) {
            if (auto* weapon = zeCast<uWeapon>(held); weapon && weapon->mShootInterval > 0.0f)
                weapon->mShootInterval -= frameStep();
        }
    }
    resetTargetSelect();
    if (!character)
        return false;
    if (mTargetSearchTimer >= 0.0f)
        mTargetSearchTimer -= frameStep();
    preThink(character);
    if (handleReactions(character)) {
        if (mActFlag && mActKind != ActKnockOff)
            resetAction();
        return true;
    }
    if (!(character->mUCharFlag0 & uCharacter::Flag0HitStopNoFreeze) && character->mHitStopTimer > 0.0f)
        return true;
    if (runAction(character))
        return true;
    checkAutoDismount(character);
    return false;
}

u32 cThink::getFireHitScr() const {
    const cPlayer* local = cPlayer::getLocal();
    const uCtrlCamera* camera = local ? local->getCtrlCam() : nullptr;
    return camera ? camera->mFireHitScr : 0;
}

const cHit::DmgInfo* cThink::activeRecord(const uCharacter* character) {
    const cHit::DmgInfo* record = character->mHit.mpDmgInfo;
    return record && record->Flag ? record : nullptr;
}

cThink::Reaction cThink::reactionOf(const cHit::DmgInfo* record) {
    Reaction values;
    if (record) {
        values.mMuteki = f32(record->MutekiTimer);
        values.mHitStop = f32(record->HitStopTimer);
        values.mHitBackTime = f32(record->HitBackTimer);
        values.mHitBackSpeed = record->HitBackSpeed;
        values.mHitVec = record->DmgVec;
    }
    return values;
}

bool cThink::onDamage(uCharacter* character) {
    if (!character)
        return false;
    const cHit::DmgInfo* record = activeRecord(character);
    if (!record && !(character->mUCharFlag0 & uCharacter::Flag0Lava))
        return false;
    u16 action = kNoAction;
    if (!(character->mMomentFlag & kMomentNoReaction))
        action = selectDamageAction(character, record);
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const bool knockOffRule = !rules || u32(rules->mGameRule) != kRuleModeNoKnockOff;
    if (knockOffRule && character->mGroup == uCharacter::GroupMech && record &&
        (record->Attribute & kAttributeKnockOff)) {
        if (!(character->mStatus & kStatusNoKnockOff) && character->mId != 7 && character->mId != 49)
            action = 12;
    }
    const Reaction values = reactionOf(record);
    bool result = false;
    if (isDamageLocked(character))
        action = 7;
    if (action != kNoAction) {
        result = true;
        if (action != 12 || !startKnockOff(character)) {
            if (isForcedDamageAction(action))
                requestActForce(character, 3, u8(action));
            else
                requestAct(character, 3, u8(action));
        }
        character->clearReservedWeapon();
    }
    applyReaction(character, record, values, false);
    return result;
}

bool cThink::onDown(uCharacter* character) {
    if (!character)
        return false;
    const cHit::DmgInfo* record = activeRecord(character);
    character->mStatus |= kStatusDown;
    if (character->mGroup != uCharacter::GroupMech && !(character->mUCharFlag0 & uCharacter::Flag0Puppet) &&
        zeCast<uFighter>(character) && !isFighterDownPermitted(character))
        character->mStatus |= kStatusNoDownAction;
    if (character->mMomentFlag & kMomentDownHit) {
        character->mStatus &= ~kStatusDead;
        character->mStatus |= kStatusDownHit;
    }
    u16 action;
    if (character->mUCharFlag0 & uCharacter::Flag0Abyss) {
        action = 11;
    } else {
        action = selectDownAction(character, record);
        if (action == kNoAction)
            action = getDefaultDownAction();
        if (action != 11 && isDamageLocked(character)) {
            const bool jumping = character->mJump.mRno == 1;
            action = character->mGroup == uCharacter::GroupHuman && !jumping ? 10 : 7;
        }
    }
    Reaction values = reactionOf(record);
    if (character->mStatus & kStatusDownHit)
        values.mHitStop = 0.0f;
    bool result = false;
    if (action != kNoAction) {
        mActReqFlag = 1;
        if (isForcedDownAction(action))
            character->requestActionForce(4, u8(action));
        else
            character->requestAction(4, u8(action));
        character->saveKeySeed();
        if (isOnline())
            character->releaseReservedWeapon();
        result = true;
    }
    applyReaction(character, record, values, true);
    return result;
}

void cThink::applyReaction(uCharacter* character, const cHit::DmgInfo* record, const Reaction& values,
                           bool down) {
    (void)record;
    character->mMutekiTimer = std::max(character->mMutekiTimer, values.mMuteki);
    const bool puppet = (character->mUCharFlag0 & uCharacter::Flag0Puppet) != 0;
    if ((character->mMomentFlag & kMomentNoHitStop) || mActKind == ActKnockOff) {
        if (!puppet) {
            character->mHitStopTimer = 0.0f;
            character->mUCharFlag0 &= ~uCharacter::Flag0HitStopNoFreeze;
        }
    } else if (!puppet) {
        character->mHitStopTimer = values.mHitStop;
        character->mUCharFlag0 |= uCharacter::Flag0HitStopNoFreeze;
    }
    const bool blown = (character->mUCharFlag0 & uCharacter::Flag0BlownOut) != 0;
    const bool hitBack =
        down ? !blown && (!character->isHitBackPermitted() || mActKind == ActKnockOff)
             : !isOnline() && (!character->isHitBackPermitted() || blown || mActKind == ActKnockOff);
    if (hitBack) {
        character->mHitBackSetTime = values.mHitBackTime;
        character->mHitBackTimer = values.mHitBackTime;
        character->mHitBackSpeed = values.mHitBackSpeed;
        character->mHitBackVec = ZeVector3(values.mHitVec.x, 0.0f, values.mHitVec.z);
    }
}

u16 cThink::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    (void)character;
    return record && record->Flag ? 0 : kNoAction;
}

bool cThink::shouldGoDown(uCharacter* character) {
    if (!character)
        return false;
    if (!(character->mStatus & kStatusDown)) {
        if (character->mMomentFlag & kMomentNoDown)
            return false;
        return (character->mUCharFlag0 & uCharacter::Flag0LifeOut) || character->mLife <= 0.0f;
    }
    bool result = !(character->mStatus & kStatusDownHit) && (character->mMomentFlag & kMomentDownHit);
    if (zeCast<uFighter>(character) && !isFighterDownPermitted(character) &&
        (character->mUCharFlag0 & uCharacter::Flag0Abyss))
        result = true;
    return result;
}

bool cThink::isDamageLocked(uCharacter* character) {
    return character && (character->mUCharFlag0 & uCharacter::Flag0Lava);
}

u8 cThink::checkCondition(uCharacter* character, u32 code, s32 argument) {
    (void)character;
    (void)code;
    (void)argument;
    return 0;
}

u8 cThink::execCommand(uCharacter* character, u32 code, s32 argument) {
    (void)character;
    (void)code;
    (void)argument;
    return 0;
}

bool cThink::tryActionObject(uCharacter* character) {
    if (!character || character->mControlStatus != uCharacter::ControlPlayer || !mpActionObject ||
        !(mActObjFlag & (1u << 15)))
        return false;
    character->mpTarget = mpActionObject;
    startAction(ActObject);
    requestAct(character, 2, 24);
    return true;
}

bool cThink::tryPickUp(uCharacter* character, u32 slot) {
    (void)character;
    (void)slot;
    return false;
}

bool cThink::startWeaponChange(uCharacter* character, u32 slotA, u32 slotB) {
    if (!character || slotA >= uCharacter::kWeaponSlotNum || slotB >= uCharacter::kWeaponSlotNum ||
        !character->mpWp[slotB])
        return false;
    const auto* weapon = zeCast<uWeapon>(character->mpWp[slotA]);
    if (character->mGroup == uCharacter::GroupHuman && weapon && weapon->isParamFlag2()) {
        startAction(ActPickUp);
        mGetWeaponMode = 1;
        mGetWeaponPoint = 0;
        requestAct(character, 2, 0);
        return true;
    }
    startAction(ActWeaponChange);
    requestAct(character, 2, 10);
    return true;
}

bool cThink::runAction(uCharacter* character) {
    (void)character;
    return false;
}

bool cThink::resetAction() {
    std::fill(std::begin(mRno), std::end(mRno), u8(0));
    mActFlag = 0;
    mActKind = ActNone;
    return false;
}

void cThink::startAction(u8 kind) {
    mActFlag = 1;
    mActKind = kind;
    mRno[0] = 0;
}

bool cThink::requestAct(uCharacter* character, u8 mode, u8 action) {
    if (!character)
        return false;
    mActReqFlag = 1;
    character->requestAction(mode, action);
    character->saveKeySeed();
    return true;
}

bool cThink::requestActForce(uCharacter* character, u8 mode, u8 action) {
    if (!character)
        return false;
    mActReqFlag = 1;
    character->requestActionForce(mode, action);
    character->saveKeySeed();
    return true;
}

void cThink::refreshTargets(uCharacter* character) {
    if (!character || mTargetSearchTimer > 0.0f)
        return;
    sInfoManager* info = sInfoManager::spInstance;
    const bool granted = info && info->mGame.requestThinkSearch();
    const bool flag = !granted;
    using C = uCharacter;
    const u8 group = character->mGroup;
    mpTargetChar[TargetPl] = C::findNearestChar(character, mTargetDist[TargetPl], true, flag);
    mpTargetChar[TargetNp] = C::findNearestChar2(character, mTargetDist[TargetNp], true, flag);
    if (group == C::GroupCreature) {
        mpTargetChar[TargetHm] = C::findNearestHuman(character, mTargetDist[TargetHm], true, flag);
        mpTargetChar[TargetRg2] = C::findNearestRigant(character, mTargetDist[TargetRg2], true, flag);
    }
    if (group == C::GroupHuman || group == C::GroupMech) {
        mpTargetChar[TargetGh] = C::findNearestGharl(character, mTargetDist[TargetGh], true, flag);
        mpTargetChar[TargetWp] =
            C::findNearestWeapon(character, mTargetDist[TargetWp], true, 255, flag, false);
    }
    if (group == C::GroupHuman)
        mpTargetChar[TargetRg] = C::findNearestRideRigant(character, mTargetDist[TargetRg], false, flag);
    mTargetSearchTimer = kTargetSearchPeriod;
}

void cThink::refreshTargetOfKind(uCharacter* character, u32 kind, u32 weaponSearch) {
    if (!character)
        return;
    using C = uCharacter;
    const u32 index = kind & 0xFF;
    f32& dist = mTargetDist[index < TargetNum ? index : 0];
    switch (index) {
    case TargetPl:
        mpTargetChar[index] = C::findNearestChar(character, dist, true, false);
        break;
    case TargetNp:
        mpTargetChar[index] = C::findNearestChar2(character, dist, true, false);
        break;
    case TargetHm:
        mpTargetChar[index] = C::findNearestHuman(character, dist, true, false);
        break;
    case TargetGh:
        mpTargetChar[index] = C::findNearestGharl(character, dist, true, false);
        break;
    case TargetRg:
        mpTargetChar[index] = C::findNearestRideRigant(character, dist, true, false);
        break;
    case TargetRg2:
        mpTargetChar[index] = C::findNearestRigant(character, dist, true, false);
        break;
    case TargetWp:
        mpTargetChar[index] = C::findNearestWeapon(character, dist, true, weaponSearch, false, false);
        break;
    default:
        break;
    }
}

uCharacter* cThink::selectBestTarget() const {
    static constexpr struct {
        u8 mKind;
        u8 mBit;
    } kOrder[] = {{TargetPl, TargetBitPl},
                  {TargetNp, TargetBitNp},
                  {TargetHm, TargetBitHm},
                  {TargetGh, TargetBitGh},
                  {TargetRg2, TargetBitRg2}};
    uCharacter* best = nullptr;
    f32 bestScore = 0.0f;
    for (const auto& entry : kOrder) {
        uCharacter* candidate = mpTargetChar[entry.mKind];
        if (!candidate)
            continue;
        u8 kind = entry.mKind;
        u8 bit = entry.mBit;
        if (kind == TargetGh && candidate->mGroup == uCharacter::GroupCreature) {
            const s8 group = candidate->getTargetGroup();
            if (group == 6)
                continue;
            if (group == 2) {
                kind = TargetRg2;
                bit = TargetBitRg2;
            }
        }
        if (!(mTargetBit & bit))
            continue;
        f32 score = mTargetDist[entry.mKind];
        if (mTargetPrio == s8(kind))
            score *= 0.7f;
        if (!best || score < bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

void cThink::setEnemyMode(u8 mode) {
    if (auto* enemy = zeCast<cThinkEnemy>(this))
        enemy->setMode(mode);
}

bool cThink::startDismount(uCharacter* mech) {
    if (!mech)
        return false;
    startAction(ActDismount);
    requestActForce(mech, 5, 2);
    requestAct(mpPilot, 5, 2);
    return true;
}

bool cThink::startKnockOff(uCharacter* mech) {
    startAction(ActKnockOff);
    requestAct(mech, 3, 12);
    return true;
}

bool cThink::checkAutoDismount(uCharacter* character) {
    if (!character || character->mGroup != uCharacter::GroupMech || character->isDeadState() ||
        !(character->mUCharFlag0 & kFlag0AutoDismount))
        return false;
    character->mUCharFlag0 &= ~kFlag0AutoDismount;
    startDismount(character);
    return true;
}
