// The mech's damage filters (the player factor of online play, the bonus on broken durability parts and
// the enemy models' rows) and the sparks and sounds of its hits.
#include "GameShared.h"
#include "RigantModel.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cMissionStage.h"
#include "sNetwork.h"
#include "uRigant.h"

namespace {

constexpr f32 kBrokenBonus = 1.5f;
constexpr f32 kExtraDamage = 3.0f;
constexpr u64 kAttrShieldPierce = 1ull << 14;  // model 0x42's nearly harmless attacks
constexpr u32 kStageLowFactor = 0x141;
constexpr u32 kStageTriple = 0x502;
constexpr u64 kAttrNoHitEffect = 1ull << 53;
constexpr u32 kLevelSilent = 1u << 13;
constexpr u32 kMomentCoreHit = 1u << 19;
constexpr u32 kSparkSmall = 2;
constexpr u32 kRigantSparkHeavy = 1;
constexpr u32 kSparkNormal = 7;
constexpr u32 kSparkCore = 28;
constexpr u32 kSparkWater = 304;
constexpr u32 kSparkHeavyWater = 305;

/// The player's mech factor online, by model.
f32 onlineFactor(u8 id) {
    if (rigant_model::isAnyOf(id, {0x00, 0x03, 0x08, 0x13, 0x32, 0x41, 0x50, 0x53, 0x82}))
        return 1.3f;
    if (rigant_model::isAnyOf(id,
                              {0x01, 0x04, 0x05, 0x20, 0x31, 0x34, 0x37, 0x40, 0x51, 0x54, 0x55, 0x81, 0x84}))
        return 1.4f;
    if (rigant_model::isAnyOf(id, {0x06, 0x16, 0x56, 0x66}))
        return 1.2f;
    if (rigant_model::isAnyOf(id, {0x30, 0x80}))
        return 1.6f;
    if (id == 0x33)
        return 1.5f;
    if (rigant_model::isAnyOf(id, {0xE0, 0xE2}))
        return 0.75f;
    return 1.0f;
}

/// The enemy factor the models share in all three filters; 1 for a model with a row of its own or none.
f32 enemyFactor(u8 id) {
    if (rigant_model::isAnyOf(id, {0x01, 0x05, 0x20, 0x51, 0x55}))
        return 1.15f;
    if (rigant_model::isAnyOf(id, {0x04, 0x34, 0x54, 0x84}))
        return 0.93f;
    if (rigant_model::isAnyOf(id, {0x06, 0x16, 0x56, 0x66}))
        return 1.2f;
    if (id == 0x08)
        return 0.87f;
    if (rigant_model::isAnyOf(id, {0x30, 0x80}))
        return 0.2f;
    if (rigant_model::isAnyOf(id, {0x31, 0x37, 0x81}))
        return 0.5f;
    if (rigant_model::isAnyOf(id, {0x32, 0x82}))
        return 0.85f;
    if (rigant_model::isAnyOf(id, {0xE0, 0xE2}))
        return 1.5f;
    return 1.0f;
}

bool isDrillLine(u8 id) { return rigant_model::isAnyOf(id, {0x03, 0x13, 0x53}); }

/// The factor of every filter: online the player's model table, else 1.
f32 playerFactor(const uRigant& mech) {
    return mech.mControlStatus == uCharacter::ControlPlayer && sNetwork::isOnlinePlay()
               ? onlineFactor(mech.mId)
               : 1.0f;
}

/// The damage as 16 bits, raised on broken durability parts.
s16 pointDamage(const uRigant& mech, s16 damage) {
    return mech.mIsDurabilityPartsBreak ? s16(s32(f32(damage) * kBrokenBonus)) : damage;
}

/// The shrink and blow filters' enemy factor; `shrink` adds the drill line's low stage factor.
f32 pointFactor(const uRigant& mech, const cHitParam& record, bool shrink) {
    f32 m = playerFactor(mech);
    if (mech.mControlStatus != uCharacter::ControlEnemy)
        return m;
    const u8 id = mech.mId;
    if (rigant_model::isAnyOf(id, {0x00, 0x50}))
        return m * 0.8f;
    if (isDrillLine(id)) {
        m *= 0.78f;
        if (mech.isCaterpillarForm())
            m *= 0.7f;
        return shrink && cMissionStage::getStageNo() == kStageLowFactor ? m * 0.5f : m;
    }
    if (id == 0x33)
        return mech.isCaterpillarForm() ? m * 0.5f * 0.5f : m * 0.5f;
    if (rigant_model::isAnyOf(id, {0x40, 0x41}))
        return m * 0.4f;
    if (id == 0x42)
        return (record.mParam.Attribute & kAttrShieldPierce) ? 0.0f : m;
    return m * enemyFactor(id);
}

}  // namespace

s32 uRigant::filterLifeDamage(s32 damage, u32 /*node*/, const cHitParam& record) const {
    const f32 d = f32(mIsDurabilityPartsBreak ? s32(f32(damage) * kBrokenBonus) : damage);
    f32 m = playerFactor(*this);
    if (mControlStatus == ControlPlayer && !sNetwork::isOnlinePlay() && mId == 0x07 &&
        (mUCharFlag0 & kFlag0EnergyEmpty))
        m = kExtraDamage;
    if (mControlStatus != ControlEnemy)
        return s32(d * m);
    if (rigant_model::isAnyOf(mId, {0x00, 0x40, 0x50}))
        return s32(d * m * 0.8f);
    if (isDrillLine(mId)) {
        m *= 0.78f;
        if (isCaterpillarForm())
            m *= 0.7f;
        if (cMissionStage::getStageNo() == kStageLowFactor)
            m *= 0.35f;
        return cMissionStage::getStageNo() == kStageTriple ? s32(d * m * 3.0f) : s32(d * m);
    }
    if (mId == 0x33) {
        m *= 0.7f;
        return isCaterpillarForm() ? s32(d * m * 0.5f) : s32(d * m);
    }
    if (mId == 0x41)
        return s32(d * m * 0.68f);
    if (mId == 0x42) {
        m *= 0.8f;
        return (record.mParam.Attribute & kAttrShieldPierce) ? s32(d * m * 0.01f) : s32(d * m);
    }
    return s32(d * m * enemyFactor(mId));
}

s16 uRigant::filterShrinkDamage(s16 damage, u32 /*node*/, const cHitParam& record) const {
    return s16(s32(f32(pointDamage(*this, damage)) * pointFactor(*this, record, true)));
}

s16 uRigant::filterBlownDamage(s16 damage, u32 /*node*/, const cHitParam& record) const {
    return s16(s32(f32(pointDamage(*this, damage)) * pointFactor(*this, record, false)));
}

// The spark and sound of a hit on `node`: small sparks on an empty mech, a silent hit or one it shrugs off
// (the armour's sound); heavy sparks when the hit knocks it out or strikes armour; the core's own sparks
// (and its moment flag); the water's sparks under water.
uRigant::HitLook uRigant::chooseHitLook(u32 node, u32 level, const ZeVector3& position) {
    HitLook look;
    if ((!(mStatus & kStatusPiloted) && (mStatus & kStatusBoardable)) || (level & kLevelSilent)) {
        look.mEffect = kSparkSmall;
        return look;
    }
    bool armour = false, large = false, medium = false, small = false, weak = false;
    if (!canDamageKind(level, s32(node))) {
        look.mEffect = kSparkSmall;
        armour = true;
    }
    if (mUCharFlag0 & Flag0BlownOut) {
        look.mEffect = kRigantSparkHeavy;
        large = true;
        armour = false;
    } else if (mUCharFlag0 & Flag0ShrinkOut) {
        look.mEffect = kRigantSparkHeavy;
        medium = true;
        armour = false;
    } else if (!armour) {
        look.mEffect = kSparkNormal;
        small = true;
    }
    if (isArmourNodeKind(node)) {
        look.mEffect = kRigantSparkHeavy;
        medium = weak = true;
        armour = false;
    }
    if (isCoreHit(node)) {
        mMomentFlag |= kMomentCoreHit;
        look.mEffect = kSparkCore;
        large = medium = false;
        small = !weak;
    }
    look.mSound = armour   ? HitSoundArmour
                  : weak   ? HitSoundWeak
                  : large  ? HitSoundLarge
                  : medium ? HitSoundMedium
                  : small  ? HitSoundSmall
                           : HitSoundNone;
    const cGameAreas* areas = cGameAreas::getInstance();
    if (areas && areas->isUnderWater(position))
        look.mEffect = look.mEffect == kRigantSparkHeavy ? kSparkHeavyWater : kSparkWater;
    return look;
}

// The sound and spark of a hit at `position`: on the struck node when the mech `received` it, on its own
// attack node when it struck.
void uRigant::presentHit(u32 node, u64 attribute, u32 level, const ZeVector3& position, bool received) {
    if (attribute & kAttrNoHitEffect)
        return;
    const HitLook look = chooseHitLook(node, level, position);
    switch (look.mSound) {
    case HitSoundArmour:
        playHitSeArmour(0);
        break;
    case HitSoundWeak:
        playHitSeWeak(0);
        break;
    case HitSoundLarge:
        playHitSeLarge(0);
        break;
    case HitSoundMedium:
        playHitSeMedium(0);
        break;
    case HitSoundSmall:
        playHitSeSmall(0);
        break;
    default:
        break;
    }
    cHitTree::Node* target = mHit.getNode(node);
    if (received)
        spawnHitEffect(target, look.mEffect, nullptr);
    else
        spawnAttackHitEffect(target, look.mEffect, nullptr);
}

void uRigant::onAttackHitEffect(cHitTree::Node* node) {
    if (!node || node->mType != cHitTree::Node::TypeDamage)
        return;
    const cDmgParam* record = node->getDmgParam();
    const s32 index = mHit.indexOf(node);
    if (!record || index < 0)
        return;
    presentHit(u32(index), record->mParam.Attribute, record->mParam.DestructionLevel, record->mPos, false);
}

void uRigant::onReceivedHitEffect(u32 nodeIndex) {
    if (const cHit::DmgInfo* info = mHit.mpDmgInfo)
        presentHit(nodeIndex, info->Attribute, info->AtckDestructionLevel, info->DmgPos, true);
}

bool uRigant::takePartBreakReq(u32 part) {
    if (!mIsPartsBreakReq[part])
        return false;
    mIsPartsBreakReq[part] = false;
    return true;
}

void uRigant::restorePart(u32 part) {
    setPartsBreak(part, false);
    mIsPartsBreakReq[part] = mIsPartsBreakEnd[part] = false;
    setPartsLife(part, getPartsLifeMax(part));
}

u32 uRigant::countBrokenParts(u32 first, u32 last) const {
    u32 broken = 0;
    for (u32 part = first; part <= last; ++part)
        broken += mIsPartsBreakEnd[part] ? 1u : 0u;
    return broken;
}

u32 uRigant::countBrokenParts(std::initializer_list<u32> parts) const {
    u32 broken = 0;
    for (u32 part : parts)
        broken += mIsPartsBreakEnd[part] ? 1u : 0u;
    return broken;
}

void uRigant::switchOffHitNode(u32 node) {
    if (cHitTree::Node* hitNode = mHit.getNode(node))
        hitNode->mEntry = false;
}
