// The on-foot human's hit effects and contact sounds, its footprints and the ids of its ground and water
// effects.
#include "uHuman.h"

#include "cGameAreas.h"
#include "cHitParam.h"
#include "cPlayer.h"
#include "cResMan.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

namespace {

constexpr u32 kHumanHitEffect = 0x1C;
constexpr u32 kHitEffectPose = 0x1D;
constexpr u32 kFootprintPlayer = 0x4000030;
constexpr u32 kFootprintOther = 0x4000031;
constexpr u32 kStepEffectDeep = 0x4000116;
constexpr u32 kStepEffectPlayer = 0x4000026;
constexpr u32 kStepEffectOther = 0x400002B;
constexpr u32 kDownEffectDeep = 0x4000119;
constexpr u32 kDownEffect = 0x4000029;
constexpr u32 kFlag0Contact = 1u << 5;

bool isDeep(const ZeVector3& position) {
    const cGameAreas* area = cGameAreas::getInstance();
    // Without a cGameAreas instance every position counts as not deep, so the effect ids fall back
    // to the ordinary ones.
    return area && area->isDeepUnderWater(position);
}

}  // namespace

// kStatusPose is set by actPoseEnterA and actPoseEnterB and cleared by actPoseLeave, so the pose's
// hit effect holds between those actions, not only while their motions play.
u32 uHuman::getHitEffect() const { return (mStatus & kStatusPose) ? kHitEffectPose : kHumanHitEffect; }

void uHuman::onHit(cHitTree::Node* node) { spawnAttackHitEffect(node, getHitEffect(), nullptr); }

void uHuman::onHitReaction(cHitTree::Node* node, cUnit* /*attacker*/) {
    spawnHitEffect(node, getHitEffect(), nullptr);
}

// Picks by priority: a heavy attribute bit beats the creature test, and both beat the record's own
// number. Flags 0x100 against a creature therefore give kContactSeHeavy.
s32 uHuman::getContactSeNo(u32 flags, bool creature, u32 flag0) {
    if (flags & (0x800 | 0x200 | 0x100))
        return kContactSeHeavy;
    if (creature)
        return kContactSeCreature;
    return getRecordSeNo(flags, flag0);
}

// Bit 0 wins over bit 4, so flags 0x11 give 0 and 0x10 gives 1. With neither, bit 5 of `flag0`
// gives 0 and its absence -1, which playCommonSeAt drops as no sound.
s32 uHuman::getRecordSeNo(u32 flags, u32 flag0) {
    if (flags & 1)
        return 0;
    if (flags & (1u << 4))
        return 1;
    return (flag0 & kFlag0Contact) ? 0 : -1;
}

void uHuman::playCommonSeAt(s32 number, const ZeVector3& position) {
    sVelderSound* sound = sVelderSound::spInstance;
    rSoundRequest* bank = mpResMan ? mpResMan->getSound(kSoundSlotCommon) : nullptr;
    if (number >= 0 && sound && bank)
        sound->playSeAt(bank, number, this, position, this, 0);
}

// The contact sound of the human's own attack at the point where it met the unit.
void uHuman::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    // The base class handles the contact first, so its part runs even when the attack has no
    // record and the sound is skipped.
    uFighter::onAttackContact(attack, damage, victim);
    const cAtckParam* record = attack && attack->mEntry ? attack->getAtckParam() : nullptr;
    if (!record)
        return;
    const auto* other = zeCast<uCharacter>(victim);
    const s32 number =
        getContactSeNo(u32(record->mParam.Attribute), other && other->mGroup == GroupCreature, mUCharFlag0);
    ZeVector3 point;
    cHitTree::Node::contactPoint(point, attack, damage, record->mPos);
    playCommonSeAt(number, point);
}

void uHuman::onHitFlag() {
    const cHit::DmgInfo* info = mHit.mpDmgInfo;
    // Goes to getRecordSeNo directly, so the heavy and creature choices of getContactSeNo do not
    // apply here.
    if (info && info->Flag)
        playCommonSeAt(getRecordSeNo(u32(info->Attribute), mUCharFlag0), info->DmgPos);
}

void uHuman::clearReservedWeapon() {
    uFighter::clearReservedWeapon();
    for (const s32 node : {getMeleeNodeA(), getMeleeNodeB()})
        setMeleeNode(node, false, kAttackParams[0]);
}

void uHuman::onEffectRequested(u32 kind, const ZeVector3& position, const ZeVector3& /*normal*/,
                               s32 material) {
    // `kind` is compared with the foot joints, so a request for another joint leaves neither mark
    // nor footprint.
    if (kind != getLeftFootJoint() && kind != getRightFootJoint())
        return;
    sVelderEffect* effect = sVelderEffect::getInstance();
    if (!effect)
        return;
    effect->requestMark(this, kind, kind == getRightFootJoint(), &position, u32(material));
    const u32 id = cPlayer::isLocalChar(this) ? kFootprintPlayer : kFootprintOther;
    effect->requestEffectKind4(id, material, &position, nullptr, this, 0, 0, 0, 0);
}

s32 uHuman::getEffectId(u32 /*kind*/) const {
    if (isDeep(getPos()))
        return s32(kStepEffectDeep);
    return s32(cPlayer::isLocalChar(this) ? kStepEffectPlayer : kStepEffectOther);
}

s32 uHuman::getDownEffectId(u32 /*param*/) const {
    return s32(isDeep(getPos()) ? kDownEffectDeep : kDownEffect);
}
