// The creature's hit effects and the energy its hits release.
#include "GameMath.h"
#include "cHitParam.h"
#include "sVelderEffect.h"
#include "uGharl.h"
#include "uOm.h"

#include <algorithm>

namespace {

constexpr u32 kSmokeEffect = 39;
constexpr u32 kSmokeMaterialEffect = 40;
constexpr u64 kMaterialBits = 0x70;
constexpr u32 kCoreHitEffectType = 1;
constexpr f32 kDropScatter = 4.0f;
constexpr f32 kEnergyAtSpeed = 10.0f;
constexpr u32 kGharlDropPieces = 4;
constexpr u32 kGharlUserWorkNoDrop = 11;

/// The contact a damage node with a shape records.
const cDmgParam* contactOf(const cHitTree::Node* node) {
    // A null node is accepted here, so callers can pass on the result of getNode untested and
    // check only the returned contact.
    if (!node || node->mType != cHitTree::Node::TypeDamage || node->mShape == cVelderTree::Node::ShapeNone)
        return nullptr;
    return node->getDmgParam();
}

ZeVector3 scattered(const ZeVector3& velocity) {
    ZeVector3 spread;
    randomDirection(spread, kDropScatter);
    return velocity + spread;
}

}  // namespace

bool uGharl::spawnHitEffect(s32 n, u32 type, ZeVector3* outPoint) {
    // The sign is tested before the cast, because u32(-1) would ask getNode for node 4294967295.
    const cHitTree::Node* node = n >= 0 ? mHit.getNode(u32(n)) : nullptr;
    const cDmgParam* contact = contactOf(node);
    if (!contact)
        return false;
    const ZeVector3 direction = -contact->mVec;
    // Stays -1 unless toJointLocal finds a joint. The check below then drops the effect and keeps
    // a negative value out of the u32 cast.
    s8 joint = -1;
    ZeVector3 local;
    cHit::toJointLocal(node, contact->mPos, joint, local);
    if (joint < 0)
        return false;
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestHitEffect(type, &local, &direction, this, u32(joint), getHitEffectStrength(),
                                  contact->mParam.Point, 0);
    if (outPoint)
        *outPoint = contact->mPos;
    return true;
}

bool uGharl::spawnHitSmoke(s32 n, ZeVector3* outPoint) {
    const cHitTree::Node* node = n >= 0 ? mHit.getNode(u32(n)) : nullptr;
    const cDmgParam* contact = contactOf(node);
    if (!contact)
        return false;
    const ZeVector3 direction = -contact->mVec;
    // A contact implies a non-null node, so reading mAttr is valid. Any one of bits 4 to 6 is
    // enough: 0x20 selects effect 40, 0x0F selects 39.
    const u32 id = (node->mAttr & kMaterialBits) ? kSmokeMaterialEffect : kSmokeEffect;
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffect(id, &contact->mPos, &direction, nullptr, 0, 0, 0, 0);
    if (outPoint)
        *outPoint = contact->mPos;
    return true;
}

// The caller must pass the same node twice, as pointer and as number, since the hard branch uses
// both.
void uGharl::spawnNodeHitEffects(cHitTree::Node* node, s32 n, bool isSoft) {
    if (isSoft) {
        spawnHitSmoke(n);
        spawnHitEffect(n, 2);
    } else {
        spawnAttackHitEffect(node, 42, nullptr);
        spawnHitEffect(n, 1);
    }
}

bool uGharl::dropCoreEnergy(const cHit::DmgInfo* record) {
    if (!record)
        return false;
    const cDmgParam* contact = contactOf(mHit.getNode(record->NodeNo));
    if (!contact || !isCoreHit(record->NodeNo) || mLifeMax <= 0.0f)
        return false;
    // The share of life lost at the core becomes the same share of full energy, capped by what is
    // left: 200 damage of 1000 life with mEnergyMax 500 gives 100, or 60 if mEnergy is 60.
    const f32 amount = std::min(f32(mCoreDamageAcc) / mLifeMax * mEnergyMax, mEnergy);
    if (amount <= 0.0f)
        return false;
    const ZeVector3 velocity = scattered(unitOrSame(contact->mVec) * -getCoreDropSpeed());
    // When the pickups cannot be spawned, energy and accumulated damage stay as they are, so a
    // later core hit can still release them. The user work flag skips the pickups but still takes
    // the energy.
    if (!getUserWork(kGharlUserWorkNoDrop) &&
        !uOm::spawnPickups(contact->mPos, u32(amount), velocity, kGharlDropPieces))
        return true;
    addEnergy(-amount);
    mCoreDamageAcc = 0;
    spawnHitEffect(record->NodeNo, kCoreHitEffectType);
    return true;
}

bool uGharl::dropEnergyAt(const cHit::DmgInfo* record, s16 amount) {
    const cDmgParam* contact = record ? contactOf(mHit.getNode(record->NodeNo)) : nullptr;
    if (!contact)
        return false;
    const ZeVector3 velocity = scattered(unitOrSame(contact->mVec) * -kEnergyAtSpeed);
    // The clamp keeps a negative amount from wrapping to a huge u32. Unlike dropCoreEnergy, the
    // energy changes whether or not the pickups spawn.
    if (!getUserWork(kGharlUserWorkNoDrop))
        uOm::spawnPickups(contact->mPos, u32(std::max<s32>(amount, 0)), velocity, kGharlDropPieces);
    addEnergy(-f32(amount));
    return true;
}
