/*
 * Runs a character's multi-frame actions as small state machines: `startAction` sets `mActKind`
 * and clears `mRno[0]`, and the `run...` handlers advance `mRno[0]` until `resetAction` clears
 * both. `think` is the frame's entry; it handles reactions first, then hit stop, then the action
 * under way, and reports whether the frame was spent. Taking weapons and mechs goes through
 * `mItemPost`: an entry is posted, its reply is read on later frames by `takeReply`, and only a
 * grant lets objects change hands. `onDamage` and `onDown` turn a hit record into an action
 * request plus invincibility, hit stop and hit-back. The rest searches for and ranks targets,
 * works out who made a kill and with which weapon, and sends weapon changes to other players.
 */
#include "cThink.h"
#include "GameShared.h"
#include "ZeClassInfo.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cNetGameMessage.h"
#include "cPlayer.h"
#include "cSystem.h"
#include "cThinkEnemy.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uFighter.h"
#include "uGh02.h"
#include "uNetMessage.h"
#include "uRg03.h"
#include "uRigant.h"
#include "uShellEffect00.h"
#include "uShellEffect02.h"
#include "uShellEffect04.h"
#include "uShellEffectA0.h"
#include "uShellEffectA3.h"
#include "uShellEffectAD.h"
#include "uShellModel.h"
#include "uShellModel03.h"
#include "uShellModel06.h"
#include "uShellModel08.h"
#include "uShellModel0A.h"
#include "uShellModel0B.h"
#include "uShellModel0D.h"
#include "uShellModel0E.h"
#include "uShellModel40.h"
#include "uShellModelB2.h"
#include "uWeapon.h"
#include "uWp4D.h"
#include "uWp4E.h"
#include "uWp4f.h"
#include "uWp50.h"
#include "uWp64.h"

#include <cmath>

#include <algorithm>
#include <atomic>

ZE_CLASS_DEFINE_EX(cThink, ZeObject, Unit, 0, ZeClassInfo::FlagAbstract)

namespace {

// Controllers bind thinks inside unit moves, which may run on job threads.
std::atomic<u32> gThinkCounter{0};

// These masks belong to different words: `kStatus...` to the character's `mStatus`, `kMoment...`
// to `mMomentFlag`, `kAttribute...` to the hit record's 64-bit `Attribute`, and
// `kDestructionLevel17` to its `AtckDestructionLevel`. `kStatusDownHit` and `kMomentDownHit` share
// the value 0x10 but are not interchangeable: the moment bit reports a down hit, the status bit
// remembers that `onDown` has dealt with it.
constexpr u32 kStatusDown = 1u << 1;
constexpr u32 kStatusDownHit = 1u << 4;
constexpr u32 kStatusNoDownAction = 1u << 5;
constexpr u32 kStatusNoKnockOff = 1u << 28;
constexpr u32 kMomentDownHit = 1u << 4;
constexpr u32 kMomentNoHitStop = 1u << 11;
constexpr u64 kAttributeKnockOff = 1ull << 21;
constexpr u64 kAttributeKnockOffTest = 1ull << 27;
constexpr u64 kAttributeAttackerHitStop = 1ull << 32;
constexpr u32 kDestructionLevel17 = 1u << 17;
// Lies above the replies 1 to 5 tested in this code, so a time-out can't be mistaken for one of
// them.
constexpr u32 kReplyTimedOut = 0x100;  // `takeReply`: pending past the time-out

uControl* localCtrlPlayer() {
    const cPlayer* local = cPlayer::getLocal();
    return local ? local->getCtrlPl() : nullptr;
}

// A character that is no fighter counts as permitted, so a caller that means fighters alone must
// also test the cast, as `onDown` and `shouldGoDown` do.
bool isFighterDownPermitted(const uCharacter* character) {
    const auto* fighter = zeCast<uFighter>(character);
    return !fighter || fighter->isDownPermitted();
}

/// The nearest candidate of target entry `kind` for `c`, its distance into `dist`: `sight` and `flag` are
/// the search's sight test and sight flag, `slot` the weapon search's slot. Null past the table.
uCharacter* findNearestOfKind(const uCharacter* c, u32 kind, f32& dist, bool sight, bool flag, u32 slot) {
    using C = uCharacter;
    // Only the weapon search uses `slot`. On the default branch `dist` is left as it was, so the
    // caller must test the returned pointer before it reads the distance.
    switch (kind) {
    case cThink::TargetPl:
        return C::findNearestChar(c, dist, sight, flag);
    case cThink::TargetNp:
        return C::findNearestChar2(c, dist, sight, flag);
    case cThink::TargetHm:
        return C::findNearestHuman(c, dist, sight, flag);
    case cThink::TargetGh:
        return C::findNearestGharl(c, dist, sight, flag);
    case cThink::TargetRg:
        return C::findNearestRideRigant(c, dist, sight, flag);
    case cThink::TargetRg2:
        return C::findNearestRigant(c, dist, sight, flag);
    case cThink::TargetWp:
        return C::findNearestWeapon(c, dist, sight, slot, flag, false);
    default:
        return nullptr;
    }
}

}  // namespace

// Relaxed order is enough because the counter only has to hand out distinct numbers and publishes
// no other data. The first think gets 0, and numbers repeat only after the 32-bit counter wraps.
cThink::cThink() { mUniqueID = gThinkCounter.fetch_add(1, std::memory_order_relaxed); }

// Every page and group opened here has to be closed, and the nesting follows from the order of the
// calls. "Think" encloses "Think Base" and "Control unit", and "Target" sits inside "Control
// unit"; "Puppet Info" stands beside "Think".
void cThink::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    using T = cThink;
    const auto unit = [&](const char* name, auto** field, u16 flags = 0) {
        list.add(P(name, P::TypeClassRef, u16(flags | P::FlagReference), this, field));
    };

    ZeObject::registerProperties(list);
    list.addPage(this, "Think");
    list.addPage(this, "Think Base");
    // The four step bytes show as a single word through the accessors, so a write goes through
    // `setRnoWord` and replaces all four steps at once.
    list.add(
        P("mRno", P::TypeU32, 0, this, zePropertyGetter<&T::getRnoWord>, zePropertySetter<&T::setRnoWord>));
    list.add(P("mTimer0", P::TypeS16, 0, this, &mTimer0));
    list.add(P("mFTimer0", P::TypeF32, 0, this, &mFTimer0));
    list.add(P("mStatus", P::TypeU32, 0, this, &mStatus));
    list.add(P("mGetWeaponPoint", P::TypeS32, 0, this, &mGetWeaponPoint));
    list.add(P("mItemPost", P::TypeClass, 0, this, &mItemPost));
    list.add(P("mTimeoutCnt", P::TypeF32, 0, this, &mTimeoutCnt));
    list.add(P("mUniqueID", P::TypeU32, P::FlagReadOnly, this, &mUniqueID));
    list.addPageEnd(this);
    list.addPage(this, "Control unit");
    unit("mpTarget", &mpTarget);
    unit("mpRide", &mpRide);
    unit("mpPilot", &mpPilot);
    unit("mpCopilot", &mpCopilot);
    unit("mpActionObject", &mpActionObject);
    list.add(P("mActObjFlag", P::TypeU16, P::FlagReadOnly, this, &mActObjFlag));
    list.addPage(this, "Target");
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
    // The three ends close "Target", "Control unit" and "Think", in that order; dropping one would
    // put "Puppet Info" inside another page.
    list.addPageEnd(this);
    list.addPageEnd(this);
    list.addPageEnd(this);
    list.addPage(this, "Puppet Info");
    list.add(P("mIsDmgReqFromPuppet", P::TypeBool, 0, this, &mIsDmgReqFromPuppet));
    list.addGroup(this, "Puppet Reply");
    list.add(P("mPuppetReply", P::TypeBool, P::FlagArray, this, &mPuppetReply[0], kPuppetReplyNum));
    list.addGroupEnd(this);
    list.addPageEnd(this);
}

// The implicit conversion compiles only where `cThink` is a complete type deriving from
// `cThinkState`, so the body can't move to a place that merely forward declares `cThink`.
cThinkState* cThinkState::of(cThink* think) { return think; }

const cThinkState* cThinkState::of(const cThink* think) { return think; }

// Makes a think from a class id. An unknown id gives null, and an object of some other class is
// deleted again before null is returned, so the caller gets either a real think or nothing. The
// caller owns the result and can hand it to `destroy`.
cThink* cThinkState::createById(u32 id) {
    const ZeClassInfo* record = ZeClassInfo::findById(id);
    if (!record)
        return nullptr;
    ZeObject* object = record->create();
    cThink* think = zeCast<cThink>(object);
    if (!think)
        delete object;
    return think;
}

void cThinkState::start(cThink& think, uCharacter* character) { think.onStart(character); }

// Passes on the result of `think`: true when a reaction, a freeze or a running action has used up
// the frame.
bool cThinkState::step(cThink& think, uCharacter* character) { return think.think(character); }

void cThinkState::lateStep(cThink& think, uCharacter* character) { think.lateUpdate(character); }

void cThinkState::end(cThink& think, uCharacter* character) { think.onEnd(character); }

void cThinkState::destroy(cThink* think) { delete think; }

// The hold is cleared after the request, so whatever `requestShot` does to `mShotHold`, it ends at
// 0. The character must not be null, as nothing here tests it.
void cThink::requestShotClear(uCharacter* character, u32 slot) {
    character->requestShot(slot);
    character->mShotHold = 0;
}

// Compares against the character's own `mRno1` and `mRno2`, not the think's `mRno` steps. The
// character must not be null.
bool cThink::inAction(const uCharacter* character, u8 mode, u8 action) {
    return character->mRno1 == mode && character->mRno2 == action;
}

u32 cThink::drawRandom() { return sVelderMain::drawRandom(); }

// Folds levels 0 to 3, 9 and 10 into down action 0 and passes other levels through as the action
// number: 2 gives 0, 7 gives 7. The cast to 16 bits wraps a negative level, so -1 comes out as
// 65535.
u16 cThink::plainDown(s32 level) {
    switch (level) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 9:
    case 10:
        return 0;
    default:
        return u16(level);
    }
}

// Unpacks the lowest byte first: 0x04030201 sets `mRno[0]` to 1 and `mRno[3]` to 4.
void cThink::setRnoWord(u32 word) {
    for (u32 i = 0; i < 4; ++i)
        mRno[i] = u8(word >> (8 * i));
}

// Weapon intervals count down every frame, even while a reaction or hit stop holds the character.
bool cThink::think(uCharacter* character) {
    // Cleared before anything can request an action, so that after the step the flag tells whether
    // this frame made a request. `requestAct`, `requestActForce`, `onDown` and `startLeaveRide`
    // set it again.
    mActReqFlag = 0;
    if (character) {
        // The test comes before the subtraction, so an interval may end slightly below zero and
        // then stays there: 0.5 with a step of 1 becomes -0.5 and is skipped from then on. Readers
        // should compare with `<= 0`, not with 0 exactly.
        for (uCharacter* held : character->mpWp) {
            if (auto* weapon = zeCast<uWeapon>(held); weapon && weapon->mShootInterval > 0.0f)
                weapon->mShootInterval -= frameStep();
        }
    }
    resetTargetSelect();
    if (!character)
        return false;
    // Stops once it is below zero, which is enough for `refreshTargets`: that searches whenever
    // the timer is at or under zero, and sets it again afterwards.
    if (mTargetSearchTimer >= 0.0f)
        mTargetSearchTimer -= frameStep();
    preThink(character);
    // A reaction breaks off the action under way, except a knock-off. That one is itself started
    // by a reaction, from `onDamage`, and still needs later frames in `runKnockOff` to put the
    // pilot out; resetting it here would end it before it had done anything.
    if (handleReactions(character)) {
        if (mActFlag && mActKind != ActKnockOff)
            resetAction();
        return true;
    }
    // Hit stop holds the think only without `Flag0HitStopNoFreeze`. `applyReaction` sets that flag
    // along with the timer for the character it hits, so such a hit stop does not stop the action
    // here. A frozen frame leaves `mRno` untouched and the action goes on from the same step
    // afterwards.
    if (!(character->mUCharFlag0 & uCharacter::Flag0HitStopNoFreeze) && character->mHitStopTimer > 0.0f)
        return true;
    if (runAction(character))
        return true;
    // Reached only on a frame without reaction, freeze or running action; until then the request
    // flag stays set on the character. The result is still false when a dismount starts, since its
    // first step runs in the next call.
    checkAutoDismount(character);
    return false;
}

u32 cThink::getFireHitScr() const {
    const uCtrlCamera* camera = cPlayer::getLocalCtrlCam();
    return camera ? camera->mFireHitScr : 0;
}

// A record whose `Flag` is 0 counts as no record, so callers need to test only the pointer they
// get back.
const cHit::DmgInfo* cThink::activeRecord(const uCharacter* character) {
    const cHit::DmgInfo* record = character->mHit.mpDmgInfo;
    return record && record->Flag ? record : nullptr;
}

// Copies the values out of the record, with the timers turned into floats, so that a caller can
// change them without touching the record; `onDown` does this to cancel the hit stop. Without a
// record the `Reaction` keeps its initial values.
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

// Called on the frame a hit lands (or lava burns): picks the damage action (12 throws a mech's pilot out,
// lava forces 7), requests it in mode 3, then applies the invincibility, hit stop and hit-back.
bool cThink::onDamage(uCharacter* character) {
    if (!character)
        return false;
    const cHit::DmgInfo* record = activeRecord(character);
    if (!record && !(character->mUCharFlag0 & uCharacter::Flag0Lava))
        return false;
    // The record is null here when lava alone brought the call, so `dropCoreEnergy` has to cope
    // with that.
    if (auto* creature = zeCast<uGharl>(character);
        creature && character->mGroup == uCharacter::GroupCreature)
        creature->dropCoreEnergy(record);
    u16 action = kNoAction;
    // `MomentNoReaction` suppresses only the ordinary choice of action. A knock-off or lava can
    // still set one further down, and the invincibility and hit stop are applied in either case.
    if (!(character->mMomentFlag & uCharacter::MomentNoReaction))
        action = selectDamageAction(character, record);
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    // Without a rule mediator the rule counts as allowing knock-offs.
    const bool knockOffRule = !rules || rules->mSessionRule.gameRule != kRuleLeaderMech;
    // Outside the leader-mech rule a knock-off attack throws a mech's pilot out (action 12) unless the mech
    // is model 7 or 49 or marked so; a knock-off test attack does when the mech's own test passes.
    if (knockOffRule && character->mGroup == uCharacter::GroupMech && record) {
        // The two attributes are alternatives: when a plain knock-off attack is refused by the
        // model or status test, the mech's own `checkKnockOff` is not tried as a second chance.
        if (record->Attribute & kAttributeKnockOff) {
            if (!(character->mStatus & kStatusNoKnockOff) && character->mId != 7 && character->mId != 49)
                action = 12;
        } else if (auto* rigant = zeCast<uRigant>(character); rigant &&
                                                              (record->Attribute & kAttributeKnockOffTest) &&
                                                              rigant->checkKnockOff(record) == 1) {
            action = 12;
            if (isAlive(record->mpAttacker) && zeCast<uGh02>(record->mpAttacker))
                rigant->onKnockOff(record->mpAttacker);
        }
    }
    const Reaction values = reactionOf(record);
    bool result = false;
    // Tested after the knock-off so that lava wins: an action 12 chosen above turns into 7, and
    // `startKnockOff` is not called.
    if (isDamageLocked(character))
        action = 7;
    if (action != kNoAction) {
        result = true;
        if (auto* creature = zeCast<uGharl>(character);
            creature && character->mGroup == uCharacter::GroupCreature)
            creature->onDamageRecord(record);
        // `startKnockOff` makes the (3, 12) request itself and returns true, so the requests below
        // serve the other actions. They would also serve a 12 for which it returned false.
        if (action != 12 || !startKnockOff(character)) {
            if (isForcedDamageAction(action))
                requestActForce(character, 3, u8(action));
            else
                requestAct(character, 3, u8(action));
        }
        character->clearReservedWeapon();
    }
    // Runs even when no action was chosen, and has to follow the knock-off start: it reads
    // `mActKind` to drop the hit stop and decide on the hit-back.
    applyReaction(character, record, values, false);
    return result;
}

// Called on the frame the character goes down: a fall into the abyss is action 11, lava action 10 or 7, else
// the subclass's choice; the down action is requested in mode 4 and the attacker recorded for the kill
// statistics unless it is a down hit (`kStatusDownHit`).
bool cThink::onDown(uCharacter* character) {
    if (!character)
        return false;
    const cHit::DmgInfo* record = activeRecord(character);
    // Set before anything else is decided. From now on `shouldGoDown` takes its second branch, so
    // running out of life can't send the character down again.
    character->mStatus |= kStatusDown;
    if (character->mGroup != uCharacter::GroupMech && !(character->mUCharFlag0 & uCharacter::Flag0Puppet) &&
        zeCast<uFighter>(character) && !isFighterDownPermitted(character))
        character->mStatus |= kStatusNoDownAction;
    // A down hit takes back the dead status and sets `kStatusDownHit`. That bit has three effects:
    // `shouldGoDown` ignores further down hits, the hit stop below becomes 0, and the attacker is
    // not identified, so the same kill isn't counted twice.
    if (character->mMomentFlag & kMomentDownHit) {
        character->mStatus &= ~uCharacter::StatusDead;
        character->mStatus |= kStatusDownHit;
    }
    u16 action;
    if (character->mUCharFlag0 & uCharacter::Flag0Abyss) {
        action = 11;
    } else {
        action = selectDownAction(character, record);
        // `kNoAction` from the subclass's choice falls back to the default, which may itself be
        // `kNoAction`; then nothing is requested but the reaction values are still applied.
        if (action == kNoAction)
            action = getDefaultDownAction();
        // Lava replaces every choice but 11. A human who isn't jumping gets 10; a jumping human,
        // and any other group, gets 7.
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
        // Set by hand because the requests below go straight to the character instead of through
        // `requestAct`. For the same reason `saveKeySeed` is called explicitly after them.
        mActReqFlag = 1;
        if (isForcedDownAction(action))
            character->requestActionForce(4, u8(action));
        else
            character->requestAction(4, u8(action));
        character->saveKeySeed();
        if (sNetwork::isOnlinePlay())
            character->releaseReservedWeapon();
        if (!(character->mStatus & kStatusDownHit))
            identifyAttacker(character, record);
        result = true;
    }
    applyReaction(character, record, values, true);
    return result;
}

// A mech throwing out its pilot gets no hit stop, a puppet's hit stop is left alone, and an attack with the
// attacker-hit-stop attribute freezes its owner too. Online play applies no hit-back on a plain hit.
void cThink::applyReaction(uCharacter* character, const cHit::DmgInfo* record, const Reaction& values,
                           bool down) {
    // Takes the longer of the two times, so a weak hit can't cut short an invincibility already
    // running: 30 left and 10 from the hit stays 30. It stands before the `acceptsHitBack` test
    // and so holds even for a character that refuses the rest.
    character->mMutekiTimer = std::max(character->mMutekiTimer, values.mMuteki);
    if (!character->acceptsHitBack())
        return;
    const bool puppet = (character->mUCharFlag0 & uCharacter::Flag0Puppet) != 0;
    if ((character->mMomentFlag & kMomentNoHitStop) || mActKind == ActKnockOff) {
        if (!puppet) {
            character->mHitStopTimer = 0.0f;
            character->mUCharFlag0 &= ~uCharacter::Flag0HitStopNoFreeze;
        }
    } else {
        if (!puppet) {
            character->mHitStopTimer = values.mHitStop;
            character->mUCharFlag0 |= uCharacter::Flag0HitStopNoFreeze;
        }
        // Outside the puppet test, so the attacker's owner freezes even when the one hit is a
        // puppet. The owner gets the same `values`, which means 0 after a down hit, where `onDown`
        // has cleared the hit stop.
        if (record && (record->Attribute & kAttributeAttackerHitStop)) {
            if (uFighter* owner = uFighter::getOwnerOf(record->mpAttacker))
                owner->setHitStop(values.mHitStop, !down);
        }
    }
    // Being blown out works in opposite ways: on a down it rules the hit-back out, on an offline
    // plain hit it is enough to bring it on.
    const bool blown = (character->mUCharFlag0 & uCharacter::Flag0BlownOut) != 0;
    const bool hitBack = down ? !blown && (!character->isHitBackPermitted() || mActKind == ActKnockOff)
                              : !sNetwork::isOnlinePlay() &&
                                    (!character->isHitBackPermitted() || blown || mActKind == ActKnockOff);
    if (hitBack) {
        // The set time keeps the full length while the timer starts from the same value, so
        // progress can be taken from the two. The push is level: a hit vector of (3, 5, 4) becomes
        // (3, 0, 4), and it isn't normalised again.
        character->mHitBackSetTime = values.mHitBackTime;
        character->mHitBackTimer = values.mHitBackTime;
        character->mHitBackSpeed = values.mHitBackSpeed;
        character->mHitBackVec = ZeVector3(values.mHitVec.x, 0.0f, values.mHitVec.z);
    }
}

// The plain choice is action 0 for an active record and none otherwise. Lava without a hit
// therefore gets no action here; `onDamage` supplies 7 for it.
u16 cThink::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    (void)character;
    return record && record->Flag ? 0 : kNoAction;
}

// A character not yet down goes down when its life runs out (unless its moment forbids a down); one already
// down only on a fresh down hit, or a fighter that may not go down falling into the abyss.
bool cThink::shouldGoDown(uCharacter* character) {
    if (!character)
        return false;
    if (!(character->mStatus & kStatusDown)) {
        if (character->mMomentFlag & uCharacter::MomentNoDown)
            return false;
        return (character->mUCharFlag0 & uCharacter::Flag0LifeOut) || character->mLife <= 0.0f;
    }
    // Fresh means that `kStatusDownHit` isn't set yet. The first down hit gives true, `onDown`
    // then sets the bit, and later ones give false. The abyss case below doesn't look at that bit.
    bool result = !(character->mStatus & kStatusDownHit) && (character->mMomentFlag & kMomentDownHit);
    if (zeCast<uFighter>(character) && !isFighterDownPermitted(character) &&
        (character->mUCharFlag0 & uCharacter::Flag0Abyss))
        result = true;
    return result;
}

// Despite its name this tests for lava only. A true result makes `onDamage` and `onDown` replace
// the chosen action with their lava action.
bool cThink::isDamageLocked(uCharacter* character) {
    return character && (character->mUCharFlag0 & uCharacter::Flag0Lava);
}

// Only for a character under player control, and only while the action object carries `ActObjUse`.
// The object becomes `mpTarget` before the request for (2, 24). `runAction` has no handler for
// `ActObject`, so the think doesn't hold the following frames for it.
bool cThink::tryActionObject(uCharacter* character) {
    if (!character || character->mControlStatus != uCharacter::ControlPlayer || !mpActionObject ||
        !(mActObjFlag & ActObjUse))
        return false;
    character->mpTarget = mpActionObject;
    startAction(ActObject);
    requestAct(character, 2, 24);
    return true;
}

// Starts taking the weapon in reach or the action object into `slot`: digging up a buried item, a pick-up
// from the ground or the side, a swap, or giving the held weapon to a mech. Except for the dig, the item
// manager is asked to hold the item; false when nothing can be taken or the post is full.
bool cThink::tryPickUp(uCharacter* character, u32 slot) {
    if (!character || slot >= uCharacter::kWeaponSlotNum)
        return false;
    using C = uCharacter;
    const bool isHuman = character->mGroup == C::GroupHuman;
    uCharacter* candidate = nullptr;
    // With `ActObjForced` the flags decide everything: slot 7 wins over slot 1 when both are set,
    // and `ActObjGive` leaves the candidate null so that the hand-over branch at the end is taken.
    // Without it only a character not controlled by a player looks for a weapon, within 120, and a
    // human puts model 8 into slot 1.
    if (mActObjFlag & ActObjForced) {
        if (mActObjFlag & ActObjTake) {
            if (mActObjFlag & ActObjSlot1)
                slot = 1;
            if (mActObjFlag & ActObjSlot7)
                slot = 7;
        }
        if (!(mActObjFlag & ActObjGive))
            candidate = zeCast<uCharacter>(mpActionObject);
    } else if (character->mControlStatus != C::ControlPlayer) {
        candidate = C::findWeaponInReach(character, 120.0f, false);
        if (candidate && isHuman && candidate->mId == 8)
            slot = 1;
    }
    // Kept in the think because the weapon changes hands on a later frame, when `runPickUp`,
    // `runSwapWeapon` or `runGiveWeapon` reads the slot again.
    mGetWeaponPoint = s32(slot);
    mApproachSide = 0;
    u8 action = 0;
    // A buried item is dug out first.
    if (candidate && candidate->mItemDigCnt != 0) {
        character->mpTarget = candidate;
        startAction(ActDig);
        action = 21;
    } else if (candidate) {
        const auto* held = zeCast<uWeapon>(character->mpWp[slot]);
        const bool same = character->isSameWeapon(slot, candidate);
        // Taking a second weapon of the same kind serves only to merge bullets, so it is refused
        // when the held one can't take more, or offline in the addictive mode.
        if (same) {
            const cGameAreas* area = cGameAreas::getInstance();
            if (!held || !held->canAddBullets() ||
                (!sNetwork::isOnlinePlay() && area && area->mGameMode == cGameAreas::GameModeAddictive))
                return false;
        }
        auto* weapon = zeCast<uWeapon>(candidate);
        if (weapon) {
            weapon->mLieTimer = uWeapon::kDisposableLieTime;
            weapon->mIsBlinking = false;
        }
        const u8 kind = (mActObjFlag & ActObjSwap)       ? ActSwapWeapon
                        : (mActObjFlag & ActObjTakeSide) ? ActPickUpSide
                                                         : ActPickUp;
        const bool slot7 = character->mpWp[7] != nullptr;
        // Only a plain pick-up keeps the action chosen here; for a side pick-up or a swap the
        // height test below sets it again. For the plain one, 3 is used when the held weapon has a
        // bullet maximum or the new one is large, unless the model 8, same-kind or spare-in-slot-7
        // case has already settled on 0.
        if (isHuman) {
            if (kind == ActPickUpSide)
                action = slot7 ? 7 : 8;
            else if (kind == ActSwapWeapon)
                action = 5;
            else if (candidate->mId == 8 || same || slot7)
                action = 0;
            else
                action = (held && held->mBulletMax != 0) || (weapon && weapon->isParamFlag2()) ? 3 : 0;
        }
        // Posted before `startAction`, so a full post returns false without leaving an action
        // under way that would wait for a reply to nothing.
        if (!mItemPost.addEntry(cItemPost::CodeHold, candidate, character))
            return false;
        startAction(kind);
        // Zero tells `runPickUp` to wait for the item manager's grant; a value left from
        // `startWeaponChange` would make it swap in the reserved weapon instead.
        mGetWeaponMode = 0;
        // Side pick-ups and swaps reach up or down by where the item's joint lies against the character's.
        if (kind != ActPickUp) {
            ZeVector3 item;
            ZeVector3 self;
            candidate->getJointWorldPos(item, weapon ? weapon->mMoveDirJntNo : 0);
            character->getJointWorldPos(self, 0);
            // An item at or above the character's joint 0 counts as side 0, a lower one as side 1.
            // The side is kept in `mApproachSide` because the closing motion, frames later, must
            // match the reach: a side pick-up ends with 9 from side 0 and 2 from side 1.
            if (item.y >= self.y) {
                mApproachSide = 0;
                action = kind == ActPickUpSide ? (slot7 ? 7 : 8) : 5;
            } else {
                mApproachSide = 1;
                action = kind == ActPickUpSide && !slot7 ? 3 : 0;
            }
        }
    } else {
        if (!(mActObjFlag & ActObjGive) || !mpActionObject)
            return false;
        if (!mItemPost.addEntry(cItemPost::CodeHold, mpActionObject, character))
            return false;
        startAction(ActGiveWeapon);
        // When both slot flags are set, slot 0 wins, as it is written last; with neither, the slot
        // passed by the caller stays.
        if (mActObjFlag & ActObjSlot1)
            mGetWeaponPoint = 1;
        if (mActObjFlag & ActObjSlot0)
            mGetWeaponPoint = 0;
        // The hand-over reaches up or down by the height of the mech's mount.
        ZeVector3 mount;
        ZeVector3 self;
        character->getJointWorldPos(self, 0);
        if (const auto* rigant = zeCast<uRigant>(mpActionObject)) {
            const s32 joint = rigant->getWeaponJoint(u32(mGetWeaponPoint));
            if (joint >= 0)
                rigant->getJointWorldPos(mount, u32(joint));
        } else {
            mount = self;
        }
        mApproachSide = mount.y >= self.y ? 0 : 1;
        action = mApproachSide == 0 ? 5 : 0;
        startTimeout();
    }
    requestAct(character, 2, action);
    character->mStatus &= ~(uCharacter::StatusKeepLayer2 | uCharacter::StatusKeepLayer3);
    return true;
}

// A human holding a large weapon swaps through the pick-up action (`mGetWeaponMode` 2 for the egg's other
// form); everyone else plays the change action (2, 10).
bool cThink::startWeaponChange(uCharacter* character, u32 slotA, u32 slotB) {
    // Slot B must hold a weapon, while slot A may be empty. Nothing here reserves a weapon:
    // `runPickUp` hands over `mpGetReservedWep`, so that has to be set by the time the character
    // is no longer busy.
    if (!character || slotA >= uCharacter::kWeaponSlotNum || slotB >= uCharacter::kWeaponSlotNum ||
        !character->mpWp[slotB])
        return false;
    const auto* weapon = zeCast<uWeapon>(character->mpWp[slotA]);
    if (character->mGroup == uCharacter::GroupHuman && weapon && weapon->isParamFlag2()) {
        startAction(ActPickUp);
        const auto* egg = zeCast<uWp64>(weapon);
        mGetWeaponMode = weapon->mId == 100 && egg && egg->mIsAltForm ? 2 : 1;
        mGetWeaponPoint = 0;
        requestAct(character, 2, 0);
        return true;
    }
    startAction(ActWeaponChange);
    requestAct(character, 2, 10);
    return true;
}

// True means that the action has used up the frame. A handler gives false when it ends through
// `resetAction`, and `think` then carries on in the same frame.
bool cThink::runAction(uCharacter* character) {
    if (!character || !mActFlag)
        return false;
    switch (mActKind) {
    case ActPickUp:
    case ActPickUpSide:
        return runPickUp(character);
    case ActRide:
        return runRide(character);
    case ActDismount:
        return runDismount(character);
    case ActLeaveRide:
        return runLeaveRide(character);
    case ActKnockOff:
        return runKnockOff(character);
    case ActGiveWeapon:
        return runGiveWeapon(character);
    case ActSwapWeapon:
        return runSwapWeapon(character);
    // Digging, using an object and the plain weapon change have no steps to run here, so the frame
    // isn't held for them and `mActFlag` stays set until something resets or replaces the action.
    default:
        return false;
    }
}

// First step of a hand-over or swap. It holds the frame both while the character is busy and on
// the frame it stops being so. The clock starts over at that point, so the time spent in the
// opening motion isn't taken off the wait for the reply.
bool cThink::waitNotBusy(uCharacter* character) {
    if (character->mStatus & kStatusBusy)
        return true;
    mRno[0] = 1;
    startTimeout();
    return true;
}

// Handles the replies that are neither a grant nor a time-out. Replies 3, 4 and 5 end the action
// and give false, with 3 also clearing the cancel mark; any other reply, such as 1 for pending,
// gives true and the caller waits on.
bool cThink::closeRequest(u32 reply) {
    if (reply == 3) {
        mItemPost.mIsNeedCancel = false;
        return resetAction();
    }
    if (reply == 4 || reply == 5)
        return resetAction();
    return true;
}

// First step of a dismount or knock-off. It returns true only on the frame that posts the drop,
// which lets `runDismount` show its message once. The pilot is put out on the next call, when
// `mRno[0]` is 1.
bool cThink::postPilotDrop(uCharacter* mech) {
    if (mech->mStatus & kStatusBusy)
        return false;
    mRno[0] = 1;
    mItemPost.addEntry(cItemPost::CodeDrop, mech, mpPilot);
    return true;
}

// The drop has to be posted before the reservation is cleared, since it takes the mech from
// `mpRideReservedRg`.
void cThink::endHandOver(uCharacter* character) {
    mItemPost.addEntry(cItemPost::CodeDrop, character->mpRideReservedRg, character);
    character->setRideReserved(nullptr);
    mpHandOverRide = nullptr;
    mpHandOverWeapon = nullptr;
}

// The item manager holds the mech; once granted, the weapon leaves the human's hand for the mech's mount, the
// other players are told, and the human's closing motion depends on the side it reached.
bool cThink::runGiveWeapon(uCharacter* character) {
    if (character->mGroup != uCharacter::GroupHuman)
        return resetAction();
    switch (mRno[0]) {
    case 0:
        return waitNotBusy(character);
    case 1: {
        const u32 reply = takeReply(character);
        if (reply == kReplyTimedOut)
            return resetAction();
        if (reply == 2) {
            mRno[0] = 2;
            auto* mech = zeCast<uCharacter>(mItemPost.getItem());
            character->setRideReserved(mech);
            mItemPost.addEntry(cItemPost::CodeTake, mech, character);
            mItemPost.mIsNeedCancel = false;
            // The pointer is read before `changeWeapon(nullptr, ...)` empties the slot; read
            // afterwards, there would be nothing left to mount. The weapon and the mech are then
            // kept in the `mpHandOver...` fields, because the next two steps run on later frames.
            uCharacter* weapon = character->mpWp[0];
            character->changeWeapon(nullptr, 0, false);
            sendWeaponState(character);
            mpHandOverRide = mech;
            mpHandOverWeapon = weapon;
            if (mech)
                mech->changeWeapon(weapon, u32(mGetWeaponPoint), false);
            return true;
        }
        return closeRequest(reply);
    }
    case 2:
        mRno[0] = 3;
        sendWeaponMount(character, mpHandOverRide, zeCast<uCharacter>(mpHandOverWeapon));
        if (mpHandOverWeapon)
            mItemPost.addEntry(cItemPost::CodeDrop, mpHandOverWeapon, character);
        return true;
    default:
        endHandOver(character);
        // 4 closes a reach from side 1, 11 one from side 0. `resetAction` doesn't touch
        // `mApproachSide`.
        requestAct(character, 2, mApproachSide == 1 ? 4 : 11);
        resetAction();
        return true;
    }
}

// Two grants in turn: the mounted weapon first (the human reserves it), then the mech itself (it gets the
// human's old weapon). A refusal or time-out of the second still hands the human the reserved weapon and
// lets go of its old one.
bool cThink::runSwapWeapon(uCharacter* character) {
    if (character->mGroup != uCharacter::GroupHuman)
        return resetAction();
    // The cast makes a negative slot a huge number, so -1 fails the range test just as a too large
    // slot does, and both fall back to slot 0.
    const u32 slot = u32(mGetWeaponPoint) < uCharacter::kWeaponSlotNum ? u32(mGetWeaponPoint) : 0;
    // Used when the mounted weapon is already reserved but the mech could not be had. Step 6 then
    // plays only the closing motion and skips `endHandOver`, as no mech was reserved.
    const auto giveBack = [&] {
        character->changeWeapon(character->mpGetReservedWep, 0, false);
        sendWeaponState(character);
        mItemPost.addEntry(cItemPost::CodeDrop, mpHandOverWeapon, character);
        mRno[0] = 6;
    };
    switch (mRno[0]) {
    case 0:
        return waitNotBusy(character);
    // The mounted weapon granted: the human reserves it and keeps the weapon it held for the mech.
    case 1: {
        const u32 reply = takeReply(character);
        // A time-out or refusal of the first request goes straight to the closing motion: nothing
        // has been reserved or exchanged yet, so there is nothing to give back.
        if (reply == kReplyTimedOut) {
            mRno[0] = 6;
        } else if (reply == 2) {
            auto* item = zeCast<uCharacter>(mItemPost.getItem());
            mItemPost.addEntry(cItemPost::CodeTake, item, character);
            mItemPost.mIsNeedCancel = false;
            character->reserveWeapon(item);
            // The human's old weapon is taken from `slot` before `mGetWeaponPoint` may change
            // below; from then on that field names only the mech's mount. The mech is found as the
            // parent of the mounted weapon, which is why it is read now, before the weapon changes
            // hands.
            mpHandOverWeapon = character->mpWp[slot];
            mpHandOverRide = item ? zeCast<uCharacter>(item->getParent()) : nullptr;
            if (const auto* weapon = zeCast<uWeapon>(item)) {
                if (weapon->mOwnerKind == uWeapon::OwnerNone)
                    mGetWeaponPoint = 1;
                else if (weapon->mOwnerKind == uWeapon::OwnerHuman)
                    mGetWeaponPoint = 0;
            }
            mRno[0] = 2;
        } else if (reply == 3) {
            mItemPost.mIsNeedCancel = false;
            mRno[0] = 6;
        }
        return true;
    }
    // The mech is asked for next; the entry is posted again each frame while the post is full.
    case 2:
        // The clock starts only after the entry was accepted, so frames spent on a full post don't
        // count against the wait for the reply.
        if (!mItemPost.addEntry(cItemPost::CodeHold, mpHandOverRide, character))
            return true;
        mRno[0] = 3;
        startTimeout();
        return true;
    // The mech granted: the human takes the mounted weapon and the mech its old one.
    case 3: {
        const u32 reply = takeReply(character);
        if (reply == kReplyTimedOut) {
            giveBack();
        } else if (reply == 2) {
            auto* mech = zeCast<uCharacter>(mItemPost.getItem());
            character->setRideReserved(mech);
            mItemPost.addEntry(cItemPost::CodeTake, mech, character);
            mItemPost.mIsNeedCancel = false;
            // The human takes the reserved weapon first, and only then does the mech get the old
            // one. Should the cast give no mech, the human still has its new weapon and the
            // mounting is skipped.
            character->changeWeapon(character->mpGetReservedWep, 0, false);
            sendWeaponState(character);
            mpHandOverRide = mech;
            if (mech)
                mech->changeWeapon(zeCast<uCharacter>(mpHandOverWeapon), u32(mGetWeaponPoint), false);
            mRno[0] = 4;
        } else if (reply == 3) {
            mItemPost.mIsNeedCancel = false;
            giveBack();
        }
        return true;
    }
    // The other players hear of the mount, then the old weapon is let go.
    case 4:
        // The message goes out a frame after the exchange, and `endHandOver` follows a frame later
        // still. The `mpHandOver...` fields must survive until then.
        mRno[0] = 5;
        sendWeaponMount(character, mpHandOverRide, zeCast<uCharacter>(mpHandOverWeapon));
        if (mpHandOverWeapon)
            mItemPost.addEntry(cItemPost::CodeDrop, mpHandOverWeapon, character);
        return true;
    case 5:
        endHandOver(character);
        mRno[0] = 6;
        return true;
    default:
        requestAct(character, 2, mApproachSide == 1 ? 2 : 9);
        resetAction();
        return true;
    }
}

// The item manager's reply is awaited for four seconds.
void cThink::startTimeout() {
    // Counted in frames and used up by `frameStep`: 60 frames per second gives 240, 30 gives 120.
    // Without the main system 60 is assumed. Clearing `mItemReply` keeps an older reply from being
    // read as the new one.
    const sVelderMain* main = sVelderMain::getInstance();
    mTimeoutCnt = (main ? main->getFps() : 60.0f) * 4.0f;
    mItemReply = 0;
}

// Time runs only while the reply is 1, pending. On a time-out the item is released through the
// post and `kReplyTimedOut` is returned, while `mItemReply` itself is set to 3, the value of a
// refusal. Callers can thus tell the two apart, which matters because only a real refusal clears
// `mIsNeedCancel`.
u32 cThink::takeReply(uCharacter* character) {
    mItemReply = u32(mItemPost.mReplyStatus);
    if (mItemReply == 1) {
        mTimeoutCnt -= frameStep();
        if (mTimeoutCnt <= 0.0f) {
            mItemReply = 3;
            mItemPost.addEntry(cItemPost::CodeRelease, mItemPost.getItem(), character);
            return kReplyTimedOut;
        }
    }
    return mItemReply;
}

// Waits while the character is busy, then for the item manager's grant: the weapon goes into the slot, a
// held weapon of the same kind gives its bullets to it, and a human lets go of the weapon it replaces (in
// slot 0 only beside a spare, or when it has no bullet maximum and the new one is not large). A change
// started by `startWeaponChange` (`mGetWeaponMode`) swaps in the reserved weapon without a grant.
bool cThink::runPickUp(uCharacter* character) {
    const u32 slot = u32(mGetWeaponPoint) < uCharacter::kWeaponSlotNum ? u32(mGetWeaponPoint) : 0;
    switch (mRno[0]) {
    case 0:
        if (character->mStatus & kStatusBusy)
            return true;
        mRno[0] = 1;
        startTimeout();
        return true;
    case 1: {
        // The old weapon's drop is posted before `changeWeapon` overwrites the slot it is read
        // from. The mode is cleared at the end so that the next pick-up waits for a grant again.
        if (mGetWeaponMode != 0) {
            requestAct(character, 2, 4);
            if (character->mpWp[slot])
                mItemPost.addEntry(cItemPost::CodeDrop, character->mpWp[slot], character);
            character->changeWeapon(character->mpGetReservedWep, slot, mGetWeaponMode == 2);
            sendWeaponState(character);
            resetAction();
            mGetWeaponMode = 0;
            return true;
        }
        const u32 reply = takeReply(character);
        if (reply == kReplyTimedOut) {
            mRno[0] = 2;
        } else if (reply == 2) {
            auto* item = zeCast<uCharacter>(mItemPost.getItem());
            mItemPost.addEntry(cItemPost::CodeTake, item, character);
            mItemPost.mIsNeedCancel = false;
            auto* held = zeCast<uWeapon>(character->mpWp[slot]);
            auto* weapon = zeCast<uWeapon>(item);
            // The bullets move rather than being copied: with 30 in the held weapon the new one
            // gains 30 and the held one ends at 0. The zeroed maximum also matters just below,
            // where it lets a weapon in slot 0 meet the drop test unless the new one is large.
            if (item && held && weapon && character->isSameWeapon(slot, item) && held->canAddBullets()) {
                weapon->addBullets(held->mBulletMax);
                held->mBulletMax = 0;
                held->mBulletNum = 0;
                postVersus(86, item->getUnitCode());
            }
            character->reserveWeapon(item);
            // All drops are read from the slots before `changeWeapon` fills one of them. For slot
            // 7 the weapon in hand is reserved in place of the item reserved above, as the new
            // weapon goes to the spare slot and not into the hand.
            if (character->mGroup == uCharacter::GroupHuman) {
                uCharacter* const* wp = character->mpWp;
                const auto* first = zeCast<uWeapon>(wp[0]);
                if (slot == 1 && wp[1])
                    mItemPost.addEntry(cItemPost::CodeDrop, wp[1], character);
                if (slot == 0 && wp[0] &&
                    (wp[7] || (first && first->mBulletMax == 0 && !(weapon && weapon->isParamFlag2()))))
                    mItemPost.addEntry(cItemPost::CodeDrop, wp[0], character);
                if (slot == 7) {
                    if (wp[7])
                        mItemPost.addEntry(cItemPost::CodeDrop, wp[7], character);
                    character->reserveWeapon(wp[0]);
                }
            }
            character->changeWeapon(item, slot, false);
            sendWeaponState(character);
            // A mech gives up its hold on the weapon as soon as it is mounted; a human's hold
            // stays.
            if (character->mGroup == uCharacter::GroupMech)
                mItemPost.addEntry(cItemPost::CodeDrop, item, character);
            mRno[0] = 2;
        } else if (reply == 3) {
            mItemPost.mIsNeedCancel = false;
            mRno[0] = 2;
        }
        return true;
    }
    default:
        if (mActKind == ActPickUpSide && mApproachSide == 0)
            requestAct(character, 2, 9);
        else
            requestAct(character, 2, 2);
        resetAction();
        return true;
    }
}

// Boarding: on the grant of the mech the human plays (2, 13) and lets go of a large weapon, then both play
// (2, 14), then both switch into ride mode 5 and the mech takes the pilot's control status.
bool cThink::runRide(uCharacter* character) {
    switch (mRno[0]) {
    case 0: {
        const u32 reply = takeReply(character);
        if (reply == kReplyTimedOut)
            return resetAction();
        if (reply == 2) {
            // The step moves on before the mech is read. A puppet takes the mech it already has
            // reserved, while any other character takes the granted item.
            mRno[0] = 1;
            requestAct(character, 2, 13);
            uCharacter* mech = (character->mUCharFlag0 & uCharacter::Flag0Puppet)
                                   ? character->mpRideReservedRg
                                   : zeCast<uCharacter>(mItemPost.getItem());
            mpRide = mech;
            mItemPost.addEntry(cItemPost::CodeTake, mech, character);
            mItemPost.mIsNeedCancel = false;
            // The mark is cleared at the grant and not at the end of the motion, so the mech isn't
            // shown as boardable while someone is climbing in.
            if (mech)
                mech->mStatus &= ~uCharacter::StatusBoardable;
            const auto* first = zeCast<uWeapon>(character->mpWp[0]);
            if (first && first->isEnable() && first->isParamFlag2()) {
                mItemPost.addEntry(cItemPost::CodeDrop, character->mpWp[0], character);
                character->changeWeapon(nullptr, 0, false);
                sendWeaponState(character);
            }
            return true;
        }
        return closeRequest(reply);
    }
    case 1:
        if (character->mStatus & kStatusBusy)
            return true;
        mRno[0] = 2;
        requestAct(character, 2, 14);
        requestAct(mpRide, 2, 14);
        return true;
    default:
        // During the climb the character is turned with the mech on each frame, so it follows
        // should the mech still be turning.
        if (character->mStatus & kStatusBusy) {
            if (mpRide)
                character->setQuat(mpRide->getQuat());
            return true;
        }
        mRno[0] = 3;
        mpPilot = character;
        requestAct(character, 5, 0);
        if (uCharacter* mech = mpRide) {
            requestAct(mech, 5, 1);
            mech->setControlStatus(character->mControlStatus);
            if (auto* rigant = zeCast<uRigant>(mech))
                rigant->attachPilot(character);
            postVersus(81, mech->getUnitCode());
        }
        // `resetAction` leaves `mStatus` and `mpPilot` alone, so the ride stays on record after
        // the boarding action has ended; the later dismount finds its pilot there.
        resetAction();
        mStatus = StatusRideOn;
        return true;
    }
}

// The mech plays its exit (2, 15) and the pilot its own: 15 from the wheeled mechs unless their other exit
// is set, else 16; the drill mechs put the pilot down beside them.
bool cThink::runDismount(uCharacter* mech) {
    if (mech->mGroup != uCharacter::GroupMech)
        return resetAction();
    // The item manager gets the drop one frame before the pilot is put out, and message 82 is tied
    // to that single frame.
    if (mRno[0] == 0) {
        if (postPilotDrop(mech))
            postVersus(82, mech->getUnitCode());
        return true;
    }
    requestAct(mech, 2, 15);
    if (uCharacter* pilot = mpPilot) {
        const u8 id = mech->mId;
        const auto* rigant = zeCast<uRigant>(mech);
        const bool plainExit =
            (id == 6 || id == 22 || id == 86 || id == 102) && !(rigant && rigant->mIsAltExit);
        requestAct(pilot, 2, plainExit ? 15 : 16);
        placePilot(mech, pilot, id == 3 || id == 19 || id == 83);
    }
    resetAction();
    mStatus = StatusGetOff;
    return true;
}

// The mech's drop is posted; the next frame the pilot is put out at the seat and the ride stops. A mech whose
// death was handled already ends the action instead.
bool cThink::runLeaveRide(uCharacter* mech) {
    if (mech->mGroup != uCharacter::GroupMech)
        return resetAction();
    if (mRno[0] == 0) {
        mRno[0] = 1;
        // Ending the action here also sets `mRno[0]` back to 0, so the second step doesn't run and
        // the pilot isn't put out by it.
        if (mech->mStatus & uCharacter::StatusDeathHandled)
            resetAction();
        else
            mItemPost.addEntry(cItemPost::CodeDrop, mech, mpPilot);
        return true;
    }
    mStatus = StatusGetOff;
    if (uCharacter* pilot = mpPilot) {
        requestAct(pilot, 2, 16);
        placePilot(mech, pilot, false);
    }
    if (auto* rigant = zeCast<uRigant>(mech))
        rigant->onRideStop(0);
    return true;
}

// The thrown-out pilot is put at the mech's seat, plays damage action 12 and loses half its life.
bool cThink::runKnockOff(uCharacter* mech) {
    if (mech->mGroup != uCharacter::GroupMech)
        return resetAction();
    if (mRno[0] == 0) {
        postPilotDrop(mech);
        return true;
    }
    mStatus = StatusGetOff;
    // The mech goes on in ride mode with (5, 3), replacing the (3, 12) that `startKnockOff`
    // requested. For a pilot with 80 life the call below passes -40, half of what is left and not
    // of the maximum.
    requestAct(mech, 5, 3);
    if (uCharacter* pilot = mpPilot) {
        requestAct(pilot, 3, 12);
        placePilot(mech, pilot, false);
        pilot->addLife(-0.5f * pilot->mLife);
    }
    resetAction();
    return true;
}

// Beside the mech the pilot stands 100 below its own joint 0, turned a quarter turn from the mech.
void cThink::placePilot(uCharacter* mech, uCharacter* pilot, bool beside) {
    // The pilot is shown and detached from its parent before a position is set, as the coordinates
    // written below are world positions. The initial position is set to the same point.
    pilot->mIsHidden = false;
    pilot->setParent(nullptr, -1);
    const ZeQuaternion& turn = mech->getQuat();
    ZeVector3 position;
    if (beside) {
        // A quaternion holds half the angle, so minus a quarter of pi turns by 90 degrees. For a
        // mech with y 0 and w 1 the result is y -0.7071 and w 0.7071. Leaving x and z at 0 keeps
        // the pilot upright however the mech leans.
        constexpr f32 kTurn = -0.7853982f;
        pilot->getJointWorldPos(position, 0);
        position.y -= 100.0f;
        const f32 c = std::cos(kTurn), s = std::sin(kTurn);
        pilot->setQuat(ZeQuaternion(0.0f, turn.y * c + turn.w * s, 0.0f, turn.w * c - turn.y * s));
    } else {
        const auto* rigant = zeCast<uRigant>(mech);
        // A unit that isn't a `uRigant`, or whose cockpit joint doesn't exist, puts the pilot at
        // the mech's own position instead.
        const s32 seat = rigant ? s32(rigant->getCockpitJoint()) : -1;
        if (seat >= 0 && mech->getJoint(u32(seat)))
            mech->getJointWorldPos(position, u32(seat));
        else
            position = mech->getPos();
        pilot->setQuat(ZeQuaternion(0.0f, turn.y, 0.0f, turn.w));
    }
    pilot->setPos(position);
    pilot->setInitPos(position);
}

// Does nothing offline or while versus messages are switched off, so callers needn't test for
// either.
void cThink::postVersus(u32 no, u32 unitCode) const {
    const auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    if (network && network->getShownVersusMessage())
        uNetMessage::postMessage(no, s32(mMsgPlNo), s32(unitCode));
}

// Online only: tells the others what slots 0, 1 and 7 hold; an empty or dead slot is sent as kind 6, index
// 255.
void cThink::sendWeaponState(uCharacter* character, u32 kind) {
    auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    if (!network || !character)
        return;
    // The payload is three pairs of kind and index, for slots 0, 1 and 7 in that order. With slot
    // 1 empty, payload bytes 2 and 3 are 6 and 255. The slots are read as they are now, so the
    // call belongs after `changeWeapon`.
    u8 message[cNetGameMessage::kSize] = {};
    const u32 slots[] = {0, 1, 7};
    for (u32 i = 0; i < 3; ++i) {
        const uCharacter* weapon = character->mpWp[slots[i]];
        const bool live = weapon && weapon->isEnable();
        message[cNetGameMessage::OffPayload + 2 * i] = live ? u8(weapon->mItemStatus.mItemKind) : 6;
        message[cNetGameMessage::OffPayload + 2 * i + 1] = live ? u8(weapon->mItemStatus.mItemIndex) : 255;
    }
    network->sendAction(kind, 0, localCtrlPlayer(), mMsgPlNo, character, true, message);
}

// Online only; sent to the others as action 32.
void cThink::sendWeaponMount(uCharacter* character, uCharacter* mech, uCharacter* weapon) {
    auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    // All three units are needed, since the five payload bytes name the mech, the weapon and the
    // mount slot; with one missing nothing is sent.
    if (!network || !character || !mech || !weapon)
        return;
    u8 message[cNetGameMessage::kSize] = {};
    u8* out = message + cNetGameMessage::OffPayload;
    out[0] = u8(mech->mItemStatus.mItemKind);
    out[1] = u8(mech->mItemStatus.mItemIndex);
    out[2] = u8(weapon->mItemStatus.mItemKind);
    out[3] = u8(weapon->mItemStatus.mItemIndex);
    out[4] = u8(mGetWeaponPoint);
    network->sendAction(32, 0, localCtrlPlayer(), mMsgPlNo, character, false, message);
}

// Returns false on purpose of its callers: `return resetAction()` ends an action and at the same
// time tells `think` that the frame isn't spent. It leaves `mStatus`, `mItemPost`,
// `mGetWeaponMode` and the ride links as they are.
bool cThink::resetAction() {
    std::fill(std::begin(mRno), std::end(mRno), u8(0));
    mActFlag = 0;
    mActKind = ActNone;
    return false;
}

// Replaces whatever action was under way without winding it up. Only the first step byte is
// cleared, the one the handlers in this code switch on.
void cThink::startAction(u8 kind) {
    mActFlag = 1;
    mActKind = kind;
    mRno[0] = 0;
}

// A null character gives false and leaves `mActReqFlag` alone, which lets the callers pass
// `mpRide` or `mpPilot` without a test. Requests made through here set the flag that `think`
// cleared at the start of the frame.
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

// Once every `kTargetSearchPeriod`: the nearest target of each kind the character's group looks for. Players
// and NPCs are looked for by everyone; humans look for mechs to board without the sight test.
void cThink::refreshTargets(uCharacter* character) {
    if (!character || mTargetSearchTimer > 0.0f)
        return;
    sInfoManager* info = sInfoManager::spInstance;
    // The search flag is the reverse of the info manager's grant, and without a manager it is set.
    // A refusal doesn't put the search off: it still runs, and the timer is set again as usual.
    const bool granted = info && info->mGame.requestThinkSearch();
    const bool flag = !granted;
    using C = uCharacter;
    const u8 group = character->mGroup;
    const auto refresh = [&](u32 kind, bool sight) {
        mpTargetChar[kind] = findNearestOfKind(character, kind, mTargetDist[kind], sight, flag, 255);
    };
    refresh(TargetPl, true);
    refresh(TargetNp, true);
    // Kinds that the group doesn't look for keep their old `mpTargetChar` entry and distance.
    if (group == C::GroupCreature) {
        refresh(TargetHm, true);
        refresh(TargetRg2, true);
    }
    if (group == C::GroupHuman || group == C::GroupMech) {
        refresh(TargetGh, true);
        refresh(TargetWp, true);
    }
    if (group == C::GroupHuman)
        refresh(TargetRg, false);
    mTargetSearchTimer = kTargetSearchPeriod;
}

// Searches for one kind at once, with the sight test and without the search flag, and leaves the
// periodic timer alone. Only the low byte of `kind` counts, so 0x102 means kind 2; a number past
// the table does nothing.
void cThink::refreshTargetOfKind(uCharacter* character, u32 kind, u32 weaponSearch) {
    if (!character)
        return;
    const u32 index = kind & 0xFF;
    if (index < TargetNum)
        mpTargetChar[index] =
            findNearestOfKind(character, index, mTargetDist[index], true, false, weaponSearch);
}

// The links are taken by reference so that they are cleared in place. The distances beside
// `mpTargetChar` are left, which does no harm in `selectBestTarget` because it skips a null entry
// before reading its distance.
void cThink::dropDeadLinks() {
    const auto drop = [](uCharacter*& link) {
        if (link && !isLive(link))
            link = nullptr;
    };
    drop(mpTarget);
    drop(mpRide);
    for (uCharacter*& slot : mpTargetChar)
        drop(slot);
}

// The nearest target of the kinds `mTargetBit` allows, the `mTargetPrio` kind counting 0.7 of its distance.
// A creature of target group 6 is never chosen, and one of group 2 counts as the `TargetRg2` kind.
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
            // A group 2 creature changes its kind and bit only for the permission and priority
            // tests; its distance is still read from the `TargetGh` entry, where the search stored
            // it.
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
        // Smaller is better: a preferred kind at 100 scores 70 and beats another kind at 80, but
        // not one at 60. On equal scores the kind listed first in `kOrder` stays. The weighting
        // changes only the comparison, not the stored distance.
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

// The attacker is traced from the shell to its firer and from a mounted part to its body.
void cThink::identifyAttacker(uCharacter* character, const cHit::DmgInfo* record) {
    if (!character)
        return;
    sInfoManager* info = sInfoManager::spInstance;
    // Without a record there is no one to name, so player 255 and code -1 stand for unknown. A
    // kill is still counted for an enemy of target group 3 whose `MomentNoDown` was set in the old
    // moment flags and is gone from the current ones. The lock covers the shared counter, as
    // thinks may run on job threads.
    if (!record) {
        if (character->mControlStatus == uCharacter::ControlEnemy && character->getTargetGroup() == 3 &&
            (character->mMomentOldFlag & uCharacter::MomentNoDown) &&
            !(character->mMomentFlag & uCharacter::MomentNoDown) && info) {
            cSystemLock guard(*info);
            ++info->mGame.mSingleWork.mKillEmGh;
        }
        mAttackerPlNo = 255;
        mAttackerCode = -1;
        return;
    }
    cUnit* attacker = record->mpAttacker;
    if (!attacker)
        return;
    // Zero means not found yet. It lets a player's kill fall back to the weapon in slot 0 further
    // down when no shell or hit node gave an id.
    mAttackerWeaponId = 0;
    // The weapon is read from the shell, or online from the attack that reached the hit node.
    if (const auto* effect = zeCast<uShellEffect>(attacker)) {
        classifyShellEffect(effect);
        attacker = effect->mpOwner;
    } else if (const auto* model = zeCast<uShellModel>(attacker)) {
        classifyShellModel(model);
        attacker = model->mpHitParent;
    } else if (sNetwork::isOnlinePlay() && attacker != character && zeCast<uCharacter>(attacker)) {
        classifyHitUnit(character, record);
    }
    // The life test comes before the parent is read, since the firer may be gone by the time its
    // shell hits. Only one level is followed: a weapon on a body leads to the body, not beyond it.
    if (isAlive(attacker)) {
        if (const auto* coord = zeCast<uCoord>(attacker); coord && coord->getParent())
            attacker = coord->getParent();
    }
    const auto* source = zeCast<uCharacter>(attacker);
    if (!isAlive(attacker) || !source) {
        mAttackerPlNo = 255;
        mAttackerCode = -1;
        return;
    }
    // A player's kill counts toward the kind of enemy it downed.
    if (source->mControlStatus == uCharacter::ControlPlayer) {
        // A player not found in the table gives a negative number, stored as 255. The kill is
        // counted even so, because the counters depend on the control status alone.
        const s32 slot = cPlayer::findNoByChar(source);
        mAttackerPlNo = slot < 0 ? 255 : u8(slot);
        if (character->mControlStatus == uCharacter::ControlEnemy && info) {
            cSystemLock guard(*info);
            auto& work = info->mGame.mSingleWork;
            switch (character->getTargetGroup()) {
            case 1:
                ++work.mKillEmHm;
                break;
            case 2:
                ++work.mKillEmRg;
                break;
            case 3:
                ++work.mKillEmGh;
                break;
            default:
                break;
            }
        }
        if (mAttackerWeaponId == 0 && source->mpWp[0])
            mAttackerWeaponId = source->mpWp[0]->mId;
    } else {
        mAttackerPlNo = 255;
    }
    mAttackerCode = s32(source->getUnitCode());
}

// Follows the hit node to its damage parameter, then to the attacking node and its unit. If a link
// is missing it returns without writing, so the weapon id stays at the 0 set by
// `identifyAttacker`.
void cThink::classifyHitUnit(const uCharacter* character, const cHit::DmgInfo* record) {
    const cHitTree::Node* node = character->mHit.getNode(record->NodeNo);
    const cDmgParam* param = node && node->mEntry ? node->getDmgParam() : nullptr;
    if (!param || param->mNum < 1 || !param->mpAtckNode)
        return;
    const cUnit* unit = param->mpAtckNode->mpUnit;
    // Shells go on to the two classifiers. `uRg03` is tested ahead of `uRigant` so that its
    // destruction level 17 can give 79 instead of the mechs' common 100. A unit of no listed class
    // gives 48.
    if (const auto* effect = zeCast<uShellEffect>(unit))
        classifyShellEffect(effect);
    else if (const auto* model = zeCast<uShellModel>(unit))
        classifyShellModel(model);
    else if (zeCast<uRg03>(unit))
        mAttackerWeaponId = (record->AtckDestructionLevel & kDestructionLevel17) ? 79 : 100;
    else if (zeCast<uRigant>(unit))
        mAttackerWeaponId = 100;
    else if (zeCast<uWp4D>(unit))
        mAttackerWeaponId = 77;
    else if (zeCast<uWp4E>(unit))
        mAttackerWeaponId = 78;
    else if (zeCast<uWp4f>(unit))
        mAttackerWeaponId = 79;
    else if (zeCast<uWp50>(unit))
        mAttackerWeaponId = 80;
    else
        mAttackerWeaponId = 48;
}

// Classes not listed count as weapon 65.
u32 cThink::classifyShellEffect(const uShellEffect* shell) {
    // A null shell returns 0 and leaves `mAttackerWeaponId` unchanged; otherwise the id is both
    // stored and returned.
    if (!shell)
        return 0;
    const u8 type = shell->mShellType;
    u32 id = 65;
    if (zeCast<uShellEffect00>(shell)) {
        switch (type) {
        case 1:
            id = 1;
            break;
        case 4:
            id = 2;
            break;
        case 6:
        case 8:
            id = 5;
            break;
        case 25:
            id = 12;
            break;
        case 26:
            id = 13;
            break;
        case 27:
            id = 15;
            break;
        case 28:
            id = 96;
            break;
        case 29:
            id = 98;
            break;
        case 30:
            id = 99;
            break;
        default:
            break;
        }
    } else if (zeCast<uShellEffect02>(shell)) {
        id = type == 27 ? 100 : 65;
    } else if (zeCast<uShellEffect04>(shell)) {
        // Types 1 and 4 give 3, type 7 gives 6 and the others 100.
        id = type == 1 || type == 4 ? 3 : type == 7 ? 6 : 100;
    } else if (zeCast<uShellEffectA0>(shell) || zeCast<uShellEffectAD>(shell)) {
        id = 100;
    } else if (zeCast<uShellEffectA3>(shell)) {
        // The order matters: the last test takes what is left from 8 up, so type 9 gives 100 while
        // 14 has already given 5. Types below 7 match nothing and keep 65.
        if (type == 7 || type == 15)
            id = 8;
        else if (type == 14)
            id = 5;
        else if (type == 16)
            id = 65;
        else if (type == 17)
            id = 4;
        else if (type == 18)
            id = 14;
        else if (type >= 8)
            id = 100;
    }
    mAttackerWeaponId = id;
    return id;
}

// Classes not listed count as weapon 100.
u32 cThink::classifyShellModel(const uShellModel* shell) {
    if (!shell)
        return 0;
    // The class default is 100, but a `uShellModel40` of an unlisted type ends at 65, the same id
    // that unlisted shell effects get.
    u32 id = 100;
    if (const auto* model = zeCast<uShellModel40>(shell)) {
        const u8 type = model->mShellType;
        id = type == 1 ? 4 : type == 5 ? 67 : type == 8 ? 78 : type == 11 ? 97 : 65;
    } else if (const auto* b2 = zeCast<uShellModelB2>(shell)) {
        id = b2->mShellType == 6 ? 14 : 78;
    } else if (zeCast<uShellModel03>(shell) || zeCast<uShellModel06>(shell)) {
        id = 69;
    } else if (zeCast<uShellModel08>(shell) || zeCast<uShellModel0B>(shell)) {
        id = 8;
    } else if (zeCast<uShellModel0A>(shell) || zeCast<uShellModel0D>(shell) || zeCast<uShellModel0E>(shell)) {
        id = 97;
    }
    mAttackerWeaponId = id;
    return id;
}

// Does nothing on a think that isn't a `cThinkEnemy`, so it can be called without knowing the kind
// of think.
void cThink::setEnemyMode(u8 mode) {
    if (auto* enemy = zeCast<cThinkEnemy>(this))
        enemy->setMode(mode);
}

// The mech's request is forced while the pilot's is an ordinary one that is skipped when there is
// no pilot. The pilot stays aboard until `runDismount` finds the mech no longer busy.
bool cThink::startDismount(uCharacter* mech) {
    if (!mech)
        return false;
    startAction(ActDismount);
    requestActForce(mech, 5, 2);
    requestAct(mpPilot, 5, 2);
    return true;
}

// A buried mech is dug out first; otherwise the item manager is asked to hold the mech.
bool cThink::tryBoard(uCharacter* character) {
    if (!character)
        return false;
    // A player can board only the action object marked `ActObjBoard`; other characters without
    // that mark take a mech found within 300.
    uCharacter* mech = nullptr;
    if (mActObjFlag & ActObjBoard)
        mech = zeCast<uCharacter>(mpActionObject);
    else if (character->mControlStatus != uCharacter::ControlPlayer)
        mech = uCharacter::findRigantInReach(character, 300.0f);
    if (!mech)
        return false;
    if (mech->mItemDigCnt != 0) {
        character->mpTarget = mech;
        startAction(ActDig);
        requestAct(character, 2, 21);
        return true;
    }
    // The entry goes first, so a full post returns false before `startRide` has reserved the mech
    // or used up the action object.
    if (!mItemPost.addEntry(cItemPost::CodeHold, mech, character))
        return false;
    startRide(character, mech);
    startTimeout();
    return true;
}

// The character reserves the mech and lets go of any charge; the action object is used up.
bool cThink::startRide(uCharacter* character, uCharacter* mech) {
    mpRide = mech;
    startAction(ActRide);
    if (character) {
        requestAct(character, 2, 0);
        character->setRideReserved(mech);
        character->resetWeaponCharge();
    }
    // Clearing the object and its flags together keeps the same prompt from starting a second
    // action on the mech.
    mpActionObject = nullptr;
    mActObjFlag = 0;
    return true;
}

bool cThink::startLeaveRide(uCharacter* mech) {
    if (!mech)
        return false;
    startAction(ActLeaveRide);
    // Set by hand, as no action is requested through `requestAct` here.
    mActReqFlag = 1;
    if (auto* rigant = zeCast<uRigant>(mech))
        rigant->onRideStop(1);
    mech->mUCharFlag1 |= 1u << 8;
    return true;
}

// Must return true for `onDamage` to skip its own request. Setting `mActKind` at once matters as
// well: `applyReaction` reads it in the same call, and `think` uses it to spare this action from
// the reset after a reaction.
bool cThink::startKnockOff(uCharacter* mech) {
    startAction(ActKnockOff);
    requestAct(mech, 3, 12);
    return true;
}

bool cThink::checkAutoDismount(uCharacter* character) {
    if (!character || character->mGroup != uCharacter::GroupMech || character->isDeadState() ||
        !(character->mUCharFlag0 & uCharacter::Flag0AutoDismount))
        return false;
    // Cleared before the start so that one request gives one dismount. A dead mech returns above
    // this line and keeps the flag.
    character->mUCharFlag0 &= ~uCharacter::Flag0AutoDismount;
    startDismount(character);
    return true;
}
