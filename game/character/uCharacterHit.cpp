// Hit reception and damage: the damage of a resolved hit, the active hit record, the hooks, the alert of
// the allies, the cockpit's hit direction and the damage vibration.
#include "GameShared.h"
#include "sBattle.h"
#include "uCharacter.h"

#include "cCharParam.h"
#include "cCharacterCockpit.h"
#include "cEffectShell.h"
#include "cGameAreas.h"
#include "cGameMission.h"
#include "cHitParam.h"
#include "cPlayer.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uCtrlPlayer.h"

#include <algorithm>
#include <cmath>

namespace {

// The attack record's first flag word.
constexpr u32 kFlagNoHook = 0x10;
// An unshielded soldier hit by an attack with this flag takes twice its remaining life as damage;
// see `applyLifeDamage`.
constexpr u32 kFlagLethal = 0x10000000;
// Its second flag word.
constexpr u32 kFlag2Net = 1u << 2;  // the hit is counted by the attacker's machine (the online shots')
// Closes the way in that a mech's special nodes otherwise give to an attack of a refused kind.
constexpr u32 kFlag2NoMechNode = 0x10;
// Makes `afterHit` leave out `onHitReaction`; the hit hooks have their own flag, `kFlagNoHook`.
constexpr u32 kFlag2NoReaction = 0x4000;
constexpr u32 kFlag2HitFlag = 0x80000;
// Flags of the first word that limit the cockpit's hit direction.
constexpr u32 kFlagDirOnlyPillar = 0x2000;
// The same bit as `kFlagNoHook`: an attack that mutes the hit hooks also leaves out the cockpit
// mark when a mech made it.
constexpr u32 kFlagDirNoMech = 0x10;
// Used twice by `getDamageTableIndex`: as the bit to test in the motion's sequence word and as the
// number of the parameter to read.
constexpr u32 kMotSeqDamageTable = 18;
constexpr s32 kCreatureTenth = 10;
constexpr s32 kDeadCreatureScore = 5;
// Up to this distance damage is whole. Beyond it the loss counts from zero distance, not from
// here, so a ratio of 0.2 drops the factor from 1 to about 0.8 at once.
constexpr f32 kFalloffStart = 1000.0f;
constexpr f32 kFalloffUnit = 0.001f;
constexpr f32 kAttackRemain = 90.0f;
// Counted once for the hit and once more for each break: a hit with two breaks adds 450 on top of
// its damage.
constexpr f32 kDamageRemainStep = 150.0f;
// 100 points of damage cost 1 point of energy.
constexpr f32 kEnergyLoss = 0.01f;
constexpr u8 kHitHardest = 3;
constexpr u32 kStatusCockpitKill = 0x2000;
// Negative, so the mark's vector runs against the hit's: a hit along (0, 0, 1) gives (0, 0, -500).
constexpr f32 kCockpitMarkLength = -500.0f;
constexpr u8 kPerceptionWeapon0 = 2;
constexpr u8 kModelPlainObject = 0x71;
// Negative as well: the pickups fly back against the hit's direction.
constexpr f32 kDrainSpeed = -10.0f;
constexpr f32 kDrainScatter = 4.0f;
constexpr u32 kDrainPieces = 4;
constexpr u16 kHitVibTime = 10;

// One strength of feedback: the level, start and end go to the pad, the scale to the camera quake.
struct DamageVib {
    u8 mLevel;
    u16 mStart;
    u16 mEnd;
    f32 mScale;
};
// Indexed by the number of breaks in one hit. Shrink and blow can each break once, so 0 to 2
// covers what the damage code counts; another source of breaks would need another row.
constexpr DamageVib kDamageVib[] = {
    {0, 20000, 10000, 2.0f}, {1, 30000, 20000, 3.0f}, {1, 40000, 30000, 4.0f}};

u32 lowWord(u64 attribute) { return u32(attribute); }
u32 highWord(u64 attribute) { return u32(attribute >> 32); }

// Without the info manager this gives 1, which keeps the energy loss of the hardest level switched
// off.
u8 hitDifficulty() {
    const sInfoManager* info = sInfoManager::spInstance;
    return info ? info->mGame.mSingleWork.mDifficulty : 1;
}

uCtrlPlayer* localCtrlPl() {
    const cPlayer* local = cPlayer::getLocal();
    return local ? local->mpCtrlPl : nullptr;
}

/// Where attack `record` met `victim`: its unit's hit position for the victim, else the victim's position.
ZeVector3 hitPosFor(const cAtckParam& record, const uCharacter* victim) {
    // Both bounds matter: the first skips unused entries, the second keeps the loop inside the
    // array whatever the count says. The first entry for the victim wins.
    for (u32 i = 0; i < record.mHitUnitIndex && i < cAtckParam::kHitUnitNum; ++i) {
        if (record.mHitUnit[i].mpTarget == victim)
            return record.mHitUnit[i].mHitPos;
    }
    return victim->getPos();
}

/// The index of the attack record's entry among the running mission's network objects; -1 for none.
s32 findNetEntry(const cHitParamRecord* record) {
    const cGameMission* mission = cGameMission::getRunning();
    return mission && record ? mission->findNetObject(record) : -1;
}

/// The attack record of entry `index` among the running mission's network objects; null for none.
const cHitParamRecord* getNetEntry(u32 index) {
    const cGameMission* mission = cGameMission::getRunning();
    // The range is tested before the cast to 16 bits. An entry of -1 arrives here as 0xFFFFFFFF
    // and gives null; cut down first, it would pass for entry 65535.
    return mission && index <= 0xFFFF ? static_cast<const cHitParamRecord*>(mission->getNetObject(u16(index)))
                                      : nullptr;
}

/// `value` times the falloff factor, to the nearest whole point: a factor of 1 - 0.2 × 3 keeps 40 of 100.
s32 applyFalloff(s32 value, f32 falloff) { return s32(std::lround(f32(value) * falloff)); }

/// The attack record a projectile was fired with: a model projectile's is its family's, an effect
/// projectile's its row's; a character striking itself has none.
const cHitParamRecord* projectileRecord(const cUnit* unit) {
    if (const auto* model = uCharacter::asClassGroup(unit, uCharacter::GroupShell))
        return model->mpAtkParamList;
    const cEffectShell* effect = cEffectShell::of(unit);
    return effect && effect->mpHitParam ? &effect->mpHitParam->mParam : nullptr;
}

// The ids for which `alertOnAttack` returns before it looks at anyone around.
bool isWeaponSilent(u8 id) { return id == 3 || id == 4 || id == 5 || id == 16; }

}  // namespace

// Follows the chain from what struck to who is behind it: effect projectile to owner, model
// projectile to parent, weapon to holder. The order matters, since each step feeds the next. The
// result can be null, so code that reads its members tests it first.
uCharacter* uCharacter::resolveAttacker(cUnit* unit) {
    if (auto* shell = cEffectShell::of(unit))
        unit = shell->mpOwner;
    if (auto* model = asClassGroup(unit, GroupShell))
        unit = model->mpHitParent;
    if (auto* weapon = asClassGroup(unit, GroupWeapon))
        unit = weapon->getParent();
    return zeCast<uCharacter>(unit);
}

// The same walk as `resolveAttacker`, stopped one step earlier: it gives the weapon itself, or
// null when the attack did not come through one.
const uCharacter* uCharacter::findAttackWeapon(const cUnit* unit) {
    if (const auto* shell = cEffectShell::of(unit))
        unit = shell->mpOwner;
    if (const auto* model = asClassGroup(unit, GroupShell))
        unit = model->mpHitParent;
    return asClassGroup(unit, GroupWeapon);
}

// For a projectile this is the projectile's own id, not its owner's, so two shots of one character
// can be told apart. 0 stands for an attacker that is neither projectile nor character.
u32 uCharacter::getAttackNetId(const cUnit* unit) {
    if (const auto* shell = cEffectShell::of(unit))
        return shell->mNetUniqueId;
    const auto* character = zeCast<uCharacter>(unit);
    return character ? character->mNetUniqueId : 0;
}

// A mech nobody is aboard takes no damage, whatever its timer says.
bool uCharacter::isInvincible() const {
    return (mGroup == GroupMech && !(mStatus & StatusAboard)) || mMutekiTimer > 0.0f;
}

// Entry point for one resolved hit. It picks the machine's role first: an invincible target at
// most runs the hooks, another machine's player gets its damage computed here but keeps its life,
// and all others are damaged in full.
void uCharacter::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    if (!damage)
        return;
    if (isInvincible() || mMutekiTimer > 0.0f) {
        if (reportInvincibleHit())
            afterHit(damage, attack, attacker);
        return;
    }
    const cDmgParam* record = damage->getDmgParam();
    const bool counted = record && (highWord(record->mParam.Attribute) & kFlag2Net);
    if (isPuppet() && cPlayer::findNoByChar(this) >= 0) {
        // Another machine's player: the local player's hits are computed here and sent.
        if (counted && cPlayer::isLocalChar(resolveAttacker(attacker))) {
            // Marks that this machine has worked out a hit for a character it does not control;
            // the `true` arguments keep the life, shrink and blow points of a soldier, mech or
            // creature untouched.
            mUCharFlag0 |= Flag0DamageSent;
            applyDamage(damage, attacker, calcDamage(damage, attack, attacker, true), true);
        }
    } else {
        // An online shot can reach the local player more than once. Its id is remembered on first
        // contact, and a repeat returns before damage, cockpit mark and hooks.
        if (counted && sNetwork::isOnlinePlay() && cPlayer::isLocalChar(this)) {
            if (uCtrlPlayer* controller = localCtrlPl()) {
                const u32 id = getAttackNetId(attacker);
                if (controller->hasHitId(id))
                    return;
                controller->addHitId(id);
            }
        }
        // The life is kept from before the damage, so `MomentKilled` is set just by the hit that
        // crosses from above zero to zero, not by later hits on the body.
        const f32 before = mLife;
        // `calcDamage` is an argument, so it runs first: the life is already reduced, and kill
        // effects are done, when `applyDamage` writes the hit record.
        applyDamage(damage, attacker, calcDamage(damage, attack, attacker, false), false);
        notifyHitDirection(damage, attacker);
        if (before > 0.0f && mLife <= 0.0f)
            mMomentFlag |= MomentKilled;
    }
    // Must come after the damage, because `afterHit` chooses its hook by the `MomentKilled` set
    // above.
    afterHit(damage, attack, attacker);
}

// Does more than compute: on the way it takes the life, pays scores and, through `finishDamage`,
// handles kills and breaks. Calling it twice for one hit would apply the hit twice. A result of 0
// can mean a refused hit or one that dealt nothing.
s32 uCharacter::calcDamage(cHitTree::Node* node, cHitTree::Node* attack, cUnit* attacker, bool remote) {
    if (mGroup == GroupWeapon || !node || !attack)
        return 0;
    if (attack->mType != cHitTree::Node::TypeContact && attack->mType != cHitTree::Node::TypeRay)
        return 0;
    const cAtckParam* record = attack->getAtckParam();
    // A node outside this character's own hit tree gives a negative index and ends the hit here,
    // before the index is used unsigned.
    const s32 found = mHit.indexOf(node);
    if (!record || found < 0)
        return 0;
    const u32 index = u32(found);
    const cHitParam::Param& param = record->mParam;
    const u32 flags2 = highWord(param.Attribute);
    uCharacter* source = resolveAttacker(attacker);
    s32 damage = param.Point;
    if (ignoreHitNode(index, attacker))
        return 0;
    // A core hit goes through even if the attack's kind is refused for that node. A mech's special
    // node is the other exception, and is remembered in `mechNode` for the filter below.
    const bool core = isCoreHit(index);
    const bool accepted = canDamageKind(param.DestructionLevel, s32(index));
    bool mechNode = false;
    if (!accepted && !core) {
        if (mGroup != GroupMech || !isMechSpecialNode(index) || (flags2 & kFlag2NoMechNode))
            return 0;
        mechNode = true;
    }
    f32 falloff = 1.0f;
    s32 table = -1;
    if (mGroup != GroupObject) {
        // A creature under a player's control takes a tenth away from the core, but at least 1: 35
        // becomes 3, and 4 becomes 1. Its core takes the full points, without the core ratio other
        // characters use.
        if (mGroup == GroupCreature && mControlStatus == ControlPlayer) {
            if (!core)
                damage = std::max(damage / kCreatureTenth, 1);
        } else if (core) {
            damage = scaleByCoreDamageRatio(damage);
        }
        if (mechNode) {
            damage = filterMechDamage(damage, falloff);
            mMomentFlag |= MomentMechNode;
        }
        // The roll runs from 0 to 99, so a ratio of 25 doubles the damage on 0 to 24, a ratio of 0
        // does not double it and 100 does so on each hit. Objects are left out.
        if (sVelderMain* main = sVelderMain::getInstance();
            main && s32(main->rand() % 100) < param.CriticalRatio)
            damage *= 2;
        // Objects skip this and keep -1, which the scaling functions take as "no scaling".
        table = getDamageTableIndex(index);
    }
    damage = filterDamageByNode(damage, index, *record);
    if (source && source->mControlStatus == ControlEnemy) {
        if (const sInfoManager* info = sInfoManager::spInstance)
            damage = info->mGame.scaleDamage(damage);
    }
    // Distance weakens the hits of soldiers and mechs alone. With a ratio of 0.2, a hit at 3000
    // gets 1 - 0.2 × 3 = 0.4, and from 5000 on nothing is left. The factor is kept, since
    // `finishDamage` applies it to the shrink and blow points too.
    if (source && source->isHumanOrMech()) {
        const f32 distance = length(hitPosFor(*record, this) - record->mStart);
        if (distance > kFalloffStart) {
            falloff = std::max(1.0f - param.DecPowerRatio * distance * kFalloffUnit, 0.0f);
            damage = applyFalloff(damage, falloff);
        }
    }
    // Hitting a dead creature pays its small score once for as long as the moment flag stays set.
    if (mGroup == GroupCreature && (mStatus & StatusDead)) {
        if (!(mMomentFlag & MomentDyingScore))
            addScoreIfPlayer(source, kDeadCreatureScore);
        mMomentFlag |= MomentDyingScore;
    }
    if (mGroup == GroupObject) {
        if (source && source->mControlStatus == ControlPlayer)
            mIsPlayerHit = 1;
        // Objects are tested a second time, with -1 for the node, so an attack let in by its node
        // or by a core hit can still be refused for the object as a whole.
        if (!canDamageKind(param.DestructionLevel, -1))
            return 0;
        if (core)
            drainEnergy(damage, node);
        // The flag is read before this hit takes any life, so it was set earlier: the hit that
        // empties the object does not pay by this rule, a following one does. Setting the score to
        // 0 keeps it from being paid again.
        if (getHitScoreRule() == HitScoreAtLifeOut && (mUCharFlag0 & Flag0LifeOut)) {
            addScoreIfPlayer(source, getScoreA());
            setScoreA(0);
        }
        if (isDeadState() || !damagePartHook(index, damage, 0, 0))
            return 0;
    }
    // Only a hit that ends a life kills: a dead character hit again is not killed twice.
    bool killed = false;
    if (mGroup == GroupObject) {
        // The test for remaining life comes first, so an object already at zero is not killed
        // again. A false result of `addLife` is taken as the end of the life.
        if (mLife > 0.0f && !addLife(-f32(damage))) {
            mUCharFlag0 |= Flag0LifeOut;
            killed = true;
        }
        if (damage > 0 && getHitScoreRule() == HitScoreOnDamage) {
            addScoreIfPlayer(source, getScoreA());
            setScoreA(0);
        }
    } else {
        // `damage` goes in by reference and comes back as what was really dealt; `finishDamage`
        // and the hit record use that value.
        const LifeHit hit = applyLifeDamage(damage, index, *record, source, table, remote);
        // A refused hit skips `finishDamage` altogether, so it sets no damaged flag and wears down
        // neither shrink nor blow points.
        if (hit == LifeHit::Refused)
            return 0;
        killed = hit == LifeHit::Killed;
    }
    return finishDamage(damage, node, *record, source, core, table, falloff, killed, remote);
}

// Below half life the spirit (a percentage) takes its share off a local hit. A player's hit on an NPC, a
// hit on the dead and a blocked hit deal nothing; a shield takes a soldier's damage until it breaks. A life
// ended where `survivesFall` says so blows the body out instead. A hit the part hook refuses ends here.
uCharacter::LifeHit uCharacter::applyLifeDamage(s32& damage, u32 index, const cAtckParam& record,
                                                const uCharacter* source, s32 table, bool remote) {
    const u32 flags = lowWord(record.mParam.Attribute);
    const u32 flags2 = highWord(record.mParam.Attribute);
    const bool byPlayer = source && source->mControlStatus == ControlPlayer;
    // A spirit of 25 turns 80 points into 60. At exactly half life the full damage still applies,
    // and fractions are cut off.
    if (!remote && mLife < 0.5f * mLifeMax)
        damage = s32(f32(damage) * (1.0f - f32(getSpirit()) / 100.0f));
    if (table >= 0)
        damage = scaleDamage(table, damage);
    if (mControlStatus == ControlNpc && byPlayer)
        damage = 0;
    // Comes before the checks for death, blocking and guarding, so the core counts damage that
    // these later reduce to 0.
    if (mGroup == GroupCreature)
        addCoreDamage(damage);
    if (isDeadState())
        damage = 0;
    if (mGroup == GroupHuman) {
        // The shield is the weapon in slot 0. The hit that breaks it is still fully absorbed:
        // nothing left over reaches the soldier. While the shield status is set, the lethal flags
        // below have no effect either.
        if (mStatus & StatusShield) {
            if (uCharacter* shield = mpWp[0]; shield && !shield->addLife(-f32(damage))) {
                dropWeaponSlot(0);
                mStatus &= ~StatusShield;
            }
            damage = 0;
        } else if (flags & (kFlagLethal | cHitAttr::LowKill)) {
            // Twice the life leaves a margin for the part limits below: a soldier at 35 is dealt
            // 70, and even half of that ends the life.
            damage = s32(mLife * 2.0f);
        }
    }
    if (isBlocking()) {
        onBlocked();
        afterBlocked();
        damage = 0;
    }
    // Unlike a block, a guard leaves the damage as it is here and just runs its hooks.
    if (isGuarding()) {
        onGuarded();
        afterGuarded();
    }
    // A remote hit leaves the parts alone, but for creatures.
    if (!remote || mGroup == GroupCreature) {
        const bool kept = passPartHook(index, damage, flags, flags2);
        // Paid before the refusal is acted on, so a part broken by this hit scores even when the
        // hook lets nothing through to the body.
        awardPartsBreakScore(source);
        if (!kept)
            return LifeHit::Refused;
    }
    // The order of the tests is the rule: a remote hit returns before `addLife` runs, and a
    // character already at zero cannot be killed a second time.
    if (remote || mLife <= 0.0f || addLife(-f32(damage)))
        return LifeHit::Hurt;
    // An attack flagged `LowKill` skips this way out and kills.
    if (!(flags & cHitAttr::LowKill) && survivesFall(mOldLife, record)) {
        mUCharFlag0 |= Flag0BlownOut;
        return LifeHit::Hurt;
    }
    mUCharFlag0 |= Flag0LifeOut;
    return LifeHit::Killed;
}

// Runs the damage through three stages: the part's limit, the hook that may refuse it, then the
// share that reaches the body. `damage` is rewritten in place and is 0 on refusal. Both local hits
// and `applyScriptDamage` pass through here.
bool uCharacter::passPartHook(u32 node, s32& damage, u32 flags, u32 flags2) {
    damage = limitPartDamage(node, damage);
    if (!damagePartHook(node, damage, flags, flags2)) {
        damage = 0;
        return false;
    }
    damage = getBodyDamage(node, damage);
    return true;
}

// A kill the character survives (`survivesKill`) leaves 1 life. A killed soldier or creature that no
// player controls drops its pickups; any killed character no player controls scores for its killer.
s32 uCharacter::finishDamage(s32 damage, cHitTree::Node* node, const cAtckParam& record,
                             const uCharacter* source, bool core, s32 table, f32 falloff, bool killed,
                             bool remote) {
    const cHitParam::Param& param = record.mParam;
    const u32 flags = lowWord(param.Attribute);
    const u32 flags2 = highWord(param.Attribute);
    // Set even when the damage came down to 0, for instance behind a shield: it says a hit was
    // accepted, not that life was lost.
    mUCharFlag0 |= Flag0Damaged;
    // Undoes the kill before any of its effects: the life-out flag set earlier is cleared again,
    // so no pickups, score or fear follow.
    if (killed && survivesKill(flags, flags2)) {
        mUCharFlag0 &= ~Flag0LifeOut;
        mLife = 1.0f;
        killed = false;
    }
    if (killed) {
        onKilled();
        const cDmgParam* hit = node->getDmgParam();
        // The victim's own damage record gives the direction; the attack's vector stands in
        // without one.
        const ZeVector3 direction = hit ? hit->mVec : record.mVec;
        if (mControlStatus != ControlPlayer && mGroup == GroupHuman)
            dropPickups(direction, getDieEnergyValue());
        else if (mControlStatus != ControlPlayer && mGroup == GroupCreature)
            dropPickups(direction, mEnergy);
        setPlayerDeadFlags(false);
        if (isCockpitChar() && cGameAreas::isTrialBattle()) {
            if (sVelderMain* main = sVelderMain::getInstance())
                main->setStatusFlag(kStatusCockpitKill);
        }
        if (mControlStatus != ControlPlayer)
            addScoreIfPlayer(source, (mUCharFlag1 & Flag1ScoreB) && mpCharParam ? getScoreB() : getScoreA());
    }
    if (cPlayer::isLocalChar(this) && damage > 0) {
        addDamageTotal(damage);
        resetDamageCounter();
    }
    onDamageEffect(flags, flags2);
    // Shrink and blow points wear down like the damage; running out of either is a break, and every break
    // adds to `mDamageRemain` and to the pad's vibration.
    u32 breaks = 0;
    if (mpCharParam) {
        const u32 index = u32(mHit.indexOf(node));
        s16 shrink = s16(param.ShrinkPoint);
        if (core)
            shrink = scaleByCoreShrinkRatio(shrink);
        shrink = filterShrink(shrink, index, record);
        if (table >= 0)
            shrink = scaleShrink(table, shrink);
        // Uses the same factor as the damage: 50 points at a factor of 0.4 become 20.
        shrink = s16(applyFalloff(shrink, falloff));
        // For a remote hit `damageShrink` is not even called, so the points stay as they are and
        // no break is counted; the blow points below follow the same rule.
        if (!remote && !damageShrink(s16(-shrink), node)) {
            onShrinkBreak();
            ++breaks;
        }
        s16 blown = s16(param.BlownPoint);
        if (core)
            blown = scaleByCoreBlownRatio(blown);
        blown = filterBlown(blown, index, record);
        if (table >= 0)
            blown = scaleBlown(table, blown);
        blown = s16(applyFalloff(blown, falloff));
        if (!remote && !damageBlown(s16(-blown), node)) {
            onBlownBreak();
            ++breaks;
        }
        // 40 damage with one break adds 40 + 150 × 2 = 340; without a break it adds 190.
        mDamageRemain += f32(damage) + kDamageRemainStep * f32(breaks + 1);
    } else if (!remote) {
        mDamageRemain += f32(damage) + kDamageRemainStep;
    }
    // This machine's mech, or its soldier on the hardest level, loses energy with the damage.
    if (cPlayer::isLocalChar(this) && !isDeadState() &&
        (mGroup == GroupMech || hitDifficulty() == kHitHardest)) {
        const sVelderMain* main = sVelderMain::getInstance();
        // Outside online play the character `isSpChar2` names is spared; online there is no
        // exception.
        if (sNetwork::isOnlinePlay() || !main || !main->isSpChar2(this))
            addEnergy(-f32(damage) * kEnergyLoss);
    }
    if (!remote) {
        requestDamageVib(breaks);
        cockpitDamageFlash(damage);
    }
    return damage;
}

// Called for each hit of the frame: the hit record keeps the strongest. Every local hit, weaker or not,
// adds to the attacker's `mAttackRemain`.
void uCharacter::applyDamage(cHitTree::Node* node, cUnit* attacker, s32 damage, bool remote) {
    cHit::DmgInfo* info = mHit.mpDmgInfo;
    const cDmgParam* record =
        node && node->mType == cHitTree::Node::TypeDamage ? node->getDmgParam() : nullptr;
    if (!info || !record)
        return;
    uCharacter* source = resolveAttacker(attacker);
    // Added before the comparison below, so weaker hits count as well: 40 damage adds 130.
    if (!remote && source)
        source->mAttackRemain += f32(damage) + kAttackRemain;
    // Of two equal hits the first stays. While no hit is recorded even one of 0 damage is taken,
    // so the record also shows blocked hits.
    if (info->Flag && info->DmgPoint >= damage)
        return;
    const cHitParam::Param& param = record->mParam;
    info->Flag = true;
    info->DmgPos = record->mPos;
    info->DmgVec = record->mVec;
    info->DmgPoint = damage;
    // These are the attack's raw points. The core, part, table and distance scaling of
    // `finishDamage` is not in them, whereas `DmgPoint` holds the final damage.
    info->ShrinkPoint = param.ShrinkPoint;
    info->BlownPoint = param.BlownPoint;
    info->HitStopTimer = param.HitStopTimer;
    info->HitBackTimer = param.HitBackTimer;
    info->HitBackSpeed = param.HitBackSpeed;
    info->MutekiTimer = param.MutekiTimer;
    info->CriticalRatio = param.CriticalRatio;
    info->Attribute = param.Attribute;
    info->AtckDestructionLevel = param.DestructionLevel;
    const s32 index = mHit.indexOf(node);
    // An unknown node is stored as 0, so 0 does not prove that the first node was hit.
    info->NodeNo = u8(index < 0 ? 0 : index);
    const cAtckParam* attack = record->mpAtckNode ? record->mpAtckNode->getAtckParam() : nullptr;
    mDmgStartPos = attack ? attack->mStart : record->mPos;
    mpDmgAttacker = attacker;
    info->mpAttacker = attacker;
    // Written just when a remote hit wins the comparison above, so the player number, attack id
    // and record entry belong to the same hit as the points.
    if (remote) {
        mDmgPlayerNo = s8(cPlayer::findNoByChar(source));
        mNetDmgUniqueId = getAttackNetId(attacker);
        mDamageEntry = findNetEntry(projectileRecord(attacker));
    }
}

// For a hit another machine reported: the hit record takes the points of the named network record (all
// zero without one) at `position`.
void uCharacter::applyDamageById(cUnit* attacker, const ZeVector3& position, u32 index,
                                 cHitTree::Node* node) {
    cHit::DmgInfo* info = mHit.mpDmgInfo;
    if (!info)
        return;
    // Unlike `applyDamage` this does not compare strengths: the reported hit replaces whatever the
    // record holds.
    info->Flag = true;
    info->DmgPos = position;
    const cHitParamRecord* entry = getNetEntry(index);
    if (entry) {
        const cDmgParam* own = node ? node->getDmgParam() : nullptr;
        info->DmgVec = own ? own->mVec : getPos();
        info->DmgPoint = entry->Point;
        info->ShrinkPoint = entry->ShrinkPoint;
        info->BlownPoint = entry->BlownPoint;
        info->Attribute = entry->Attribute;
        info->AtckDestructionLevel = entry->DestructionLevel;
    } else {
        info->DmgVec = getPos();
        info->DmgPoint = 0;
        info->ShrinkPoint = 0;
        info->BlownPoint = 0;
        info->Attribute = 0;
        info->AtckDestructionLevel = 0;
    }
    const s32 found = node ? mHit.indexOf(node) : -1;
    info->NodeNo = u8(found < 0 ? 0 : found);
    mpDmgAttacker = attacker;
    info->mpAttacker = attacker;
}

void uCharacter::applyRemoteHit(cUnit* attacker, s32 /*power*/, u32 node) {
    cHit::DmgInfo* info = mHit.mpDmgInfo;
    // The record must have been filled before this call; without a flagged hit or a valid node
    // nothing happens. The reported power is ignored in favour of the recorded points.
    if (!info || !info->Flag || !mHit.getNode(node))
        return;
    // A negative value would raise the life further on, where the damage is subtracted.
    info->DmgPoint = std::max(info->DmgPoint, 0);
    info->mpAttacker = attacker;
    mpDmgAttacker = attacker;
    applyScriptDamage(info->DmgPoint, node);
}

// The hit record's damage as it stands, without the scaling, spirit or guards of a local hit; a remote
// hit ends here.
s32 uCharacter::applyScriptDamage(s32 damage, u32 node) {
    cHit::DmgInfo* info = mHit.mpDmgInfo;
    if (!info || !info->Flag)
        return 0;
    const u32 flags = lowWord(info->Attribute);
    const u32 flags2 = highWord(info->Attribute);
    if (!passPartHook(node, damage, flags, flags2))
        return 0;
    mUCharFlag0 |= Flag0Damaged;
    if (!addLife(-f32(damage))) {
        mUCharFlag0 |= Flag0LifeOut;
        if (mGroup == GroupHuman || mGroup == GroupCreature)
            setPlayerDeadFlags(false);
    }
    onDamageEffect(flags, flags2);
    u32 breaks = 0;
    // `damageShrink` stands first, so the points wear down even without character parameters; just
    // the break and its count need them. The blow points work the same way.
    if (!damageShrink(s16(-info->ShrinkPoint), mHit.getNode(node)) && mpCharParam) {
        onShrinkBreak();
        ++breaks;
    }
    if (!damageBlown(s16(-info->BlownPoint), mHit.getNode(node)) && mpCharParam) {
        onBlownBreak();
        ++breaks;
    }
    requestDamageVib(breaks);
    return damage;
}

void uCharacter::afterHit(cHitTree::Node* node, cHitTree::Node* attack, cUnit* attacker) {
    // Characters that are dissolving, dead or without a visible body get neither hook nor
    // reaction.
    if (!node || (mStatus & (StatusDissolving | StatusDead | StatusBodyHidden)))
        return;
    const bool isAttack =
        attack && (attack->mType == cHitTree::Node::TypeContact || attack->mType == cHitTree::Node::TypeRay);
    const cAtckParam* record = isAttack ? attack->getAtckParam() : nullptr;
    // Hook and reaction are muted by separate flags, so an attack may run either, both or none. A
    // hit without an attack record runs both.
    if (!record || !(lowWord(record->mParam.Attribute) & kFlagNoHook)) {
        if (mMomentFlag & MomentKilled)
            onHitAlt(node);
        else
            onHit(node);
    }
    if (!record || !(highWord(record->mParam.Attribute) & kFlag2NoReaction))
        onHitReaction(node, attacker);
}

void uCharacter::onAttackFlag(u32 flag) {
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    // Works from the recorded hit, the strongest that `applyDamage` kept, so the flags of a weaker
    // hit in the same frame do not count here.
    if (!flag || !info || !info->Flag || (lowWord(info->Attribute) & kFlagNoHook) ||
        !(highWord(info->Attribute) & kFlag2HitFlag))
        return;
    if (mMomentFlag & MomentKilled)
        onHitFlagAlt();
    else
        onHitFlag();
}

bool uCharacter::canDamageKind(u32 kind, s32 node) const {
    // One shared bit is enough: kind 6 against mask 4 passes, kind 2 does not. A character without
    // parameters accepts all kinds.
    return canDamageNodeKind(node) || !mpCharParam || (kind & getDestructionMask()) != 0;
}

// Gives the damage scale row the current motion names for this node, or -1 when the motion has
// none or the node is not covered.
s32 uCharacter::getDamageTableIndex(u32 node) const {
    if (!(getMotion(0).mSequence[0] & (1u << kMotSeqDamageTable)))
        return -1;
    const u32 value = getMotSeqParam(kMotSeqDamageTable);
    return isTableNode(value, node) ? s32(value) : -1;
}

s32 uCharacter::scaleDamage(s32 index, s32 value) const {
    // A missing table or an index outside it leaves the value unchanged rather than reading past
    // the end.
    if (!mpDamageScale || index < 0 || u32(index) >= mDamageScaleNum)
        return value;
    // Fractions are cut off, so 15 at 0.5 gives 7, and a negative factor gives 0 instead of
    // healing.
    return s32(std::max(f32(value) * mpDamageScale[index].mDamage, 0.0f));
}

s16 uCharacter::scaleShrink(s32 index, s16 value) const {
    if (!mpDamageScale || index < 0 || u32(index) >= mDamageScaleNum)
        return value;
    return s16(f32(value) * mpDamageScale[index].mShrink);
}

s16 uCharacter::scaleBlown(s32 index, s16 value) const {
    if (!mpDamageScale || index < 0 || u32(index) >= mDamageScaleNum)
        return value;
    return s16(f32(value) * mpDamageScale[index].mBlown);
}

void uCharacter::onKilled() { spreadFear(); }

// Alerts those around, then for a player's soldier, mech or creature the cockpit's hit mark points along
// the hit's direction. Flagged attacks leave it out: one unless a mech made it, one when a mech did.
void uCharacter::notifyHitDirection(cHitTree::Node* node, cUnit* attacker) {
    // The two halves exclude each other: the alert returns at once for a player's character, and
    // the mark below is for no one else.
    alertOnAttack(attacker);
    // The range test relies on soldier, mech and creature being neighbours in the group order.
    if (mControlStatus != ControlPlayer || mGroup < GroupHuman || mGroup > GroupCreature || !node ||
        node->mType != cHitTree::Node::TypeDamage)
        return;
    const cDmgParam* record = node->getDmgParam();
    cCharacterCockpit* cockpit = cCharacterCockpit::getLocal();
    if (!record || !cockpit)
        return;
    const u32 flags = lowWord(record->mParam.Attribute);
    const cUnit* source = resolveAttacker(attacker);
    const bool mech = isOfClassGroup(source, GroupMech);
    const uCharacter* weapon = findAttackWeapon(attacker);
    const auto* sourceCharacter = zeCast<uCharacter>(source);
    const bool asMech = mech || (sourceCharacter && sourceCharacter->showsHitDirectionAsMech());
    if ((flags & kFlagDirOnlyPillar) && ((weapon && weapon->isHitDirectionHidden()) || !asMech))
        return;
    if ((flags & kFlagDirNoMech) && mech)
        return;
    // A vector of almost no length has no direction and cannot be normalized, so it is tested
    // first.
    const ZeVector3 vector = length(record->mVec) > kZeEpsilon ? normalize(record->mVec) : ZeVector3();
    cockpit->setDamageMark(vector * kCockpitMarkLength, s32(record->mParam.DestructionLevel));
}

// When a character no player controls is hit, the live characters of its side that perceive its place
// get `kAlertTime` more frames of alert and the attacker. Silent weapons alert no one, and only hits
// between foes alert: creatures against soldiers or mechs, and a player's attacks.
void uCharacter::alertOnAttack(cUnit* attacker) {
    if (mControlStatus == ControlPlayer)
        return;
    // Walks the chain of `resolveAttacker` by hand, because the weapon met on the way decides
    // whether there is an alert and how it is perceived.
    cUnit* unit = attacker;
    if (const auto* shell = cEffectShell::of(unit))
        unit = shell->mpOwner;
    if (const auto* model = zeCast<uCharacter>(unit); model && model->mGroup == GroupShell)
        unit = model->mpHitParent;
    u8 mode = 0;
    if (const auto* weapon = asClassGroup(unit, GroupWeapon)) {
        if (isWeaponSilent(weapon->mId))
            return;
        mode = weapon->mId == 0 ? kPerceptionWeapon0 : 0;
        unit = weapon->getParent();
    }
    const auto* source = zeCast<uCharacter>(unit);
    const sUnit* units = sUnit::spInstance;
    if (!source || !units)
        return;
    const s8 victim = getTargetGroup();
    const s8 from = source->getTargetGroup();
    const bool byPlayer = source->mControlStatus == ControlPlayer;
    bool alerts = false;
    if (victim == GroupHuman || victim == GroupMech)
        alerts = from == GroupCreature || byPlayer;
    else if (victim == GroupCreature)
        alerts = from == GroupHuman || from == GroupMech;
    else if (victim == GroupObject)
        alerts = byPlayer && !(mId == kModelPlainObject && (mType == 0 || mType == 1 || mType == 5));
    if (!alerts)
        return;
    const ZeVector3 position = getPos();
    for (cUnit* line = units->getLine(sBattle::kCharacterLine).getTop(); line; line = line->getNext()) {
        // Null means this unit is to be passed over.
        uCharacter* other = otherLiveEnemy(line, false);
        if (!other)
            continue;
        const s8 group = other->getTargetGroup();
        bool matches = false;
        if (victim == GroupObject)
            matches = group == GroupCreature || group == GroupHuman || group == GroupMech;
        else if (victim == GroupHuman || victim == GroupMech)
            matches = group == GroupHuman || group == GroupMech;
        else
            matches = group == GroupCreature;
        if (!matches || !other->detectsPos(position, mode != 0, other->getEyeParam()))
            continue;
        // Adds up: two hits perceived in a row give twice the time. The unit stored with it is the
        // attacker as passed in, which may be a projectile rather than its owner.
        other->mHitInfoRemain += kAlertTime;
        other->mpHitInfoChar = attacker;
    }
}

void uCharacter::drainEnergy(s32 damage, const cHitTree::Node* node) {
    // The test of `mLifeMax` also protects the division below.
    if (mLifeMax <= 0.0f || damage <= 0 || mEnergy <= 0.0f)
        return;
    // The energy lost is the damage's share of full life: 50 of 200 life with 40 energy at most
    // costs 10. It is at least 1, but no more than is left.
    f32 amount = std::max(f32(damage) / mLifeMax * mEnergyMax, 1.0f);
    amount = std::min(amount, mEnergy);
    addEnergy(-amount);
    // Checked after the energy is taken, so such an object still loses it and merely drops
    // nothing.
    if (getUserWork(kUserWorkNoDrop))
        return;
    const cDmgParam* hit = node ? node->getDmgParam() : nullptr;
    ZeVector3 position;
    if (hit)
        position = hit->mPos;
    else
        getDropPos(position);
    const ZeVector3 direction = hit && length(hit->mVec) > kZeEpsilon ? normalize(hit->mVec) : ZeVector3();
    // The scatter: a random direction of length 4.
    const f32 yaw = f32(getRandom() % 4096) * (2.0f * kZePi / 4096.0f);
    // The pitch runs from -90 degrees to just under 90 and the yaw once around, both in 4096
    // steps; together they make a unit vector.
    const f32 pitch = (f32(getRandom() % 4096) / 4096.0f - 0.5f) * kZePi;
    const ZeVector3 scatter(std::cos(pitch) * std::sin(yaw), std::sin(pitch),
                            std::cos(pitch) * std::cos(yaw));
    // The pickups get whole points: of 10.7 energy lost, 10 are dropped.
    spawnPickups(position, u32(amount), direction * kDrainSpeed + scatter * kDrainScatter, kDrainPieces);
}

void uCharacter::requestDamageVib(u32 breaks) {
    // A count beyond the table gives no feedback at all instead of reading past its end.
    if (!cPlayer::isLocalChar(this) || breaks >= std::size(kDamageVib))
        return;
    // One break, for example, takes the second row: pad level 1 from 30000 to 20000 and a quake of
    // scale 3.
    const DamageVib& vib = kDamageVib[breaks];
    requestPadVib(vib.mLevel, vib.mStart, vib.mEnd, kHitVibTime, 0);
    requestCamQuake(ZeVector3(0.0f, 1.0f, 0.0f), kHitVibTime, vib.mScale, 0);
}

bool uCharacter::testActiveHit() const {
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    // All bits of `kDrawn` must be set, not just one of them.
    if (mGroup != GroupCreature || getState() != StateAlive || (getAttr() & kDrawn) != kDrawn || isPuppet() ||
        isHidden() || (mStatus & (StatusDissolving | StatusDead | StatusBodyHidden)))
        return false;
    // The record keeps just the strongest hit, so a core hit is missed here when a stronger one
    // landed elsewhere in the same frame.
    return info && info->Flag && isCoreHit(info->NodeNo);
}
