#pragma once
// What the hit rules, the push-apart and the stage adjust ask of a character: its push-apart, stage-adjust
// and hit members, the unit its hits count for, the attack ids that hurt it lately, the material of its
// bodies, its target group, the reactions to a hit, the share of a push it takes and the move of a carrier's
// top face. The character (uCharacter) derives from it.
#include "cHit.h"
#include "cObjAdj.h"
#include "cScrAdj.h"

class cHitCharacter {
public:
    // Defined with the character and the fighter, without a virtual call.
    /// `unit` as a character when it is one; null otherwise.
    static cHitCharacter* of(cUnit* unit);
    static const cHitCharacter* of(const cUnit* unit);
    /// The shape user data of the character's bodies (`uHavokModel::mCharMaterial`).
    u32 getCharMaterial() const;
    /// The enabled fighter `unit` counts for: itself, an effect projectile's shooter, a model projectile's
    /// hit parent or a weapon's holder; null for none (`uFighter::getOwnerOf`).
    static cUnit* getFighterOf(cUnit* unit);

    /// Whether attack id `id` is among the ids that hurt the character lately; false without the
    /// damage-information record.
    bool isHitIdListed(u32 id) const;
    /// Remembers attack id `id` in the ring of the last 16; nothing without the record.
    void addHitId(u32 id);

    /// The group the hit rules compare.
    virtual s8 getTargetGroup() const = 0;
    /// The hit-flag word; bit 26: the character does not stop laser-type attacks.
    virtual u32 getHitFlagWord() const { return 0; }
    /// Whether node `index` of `mHit` is one of the character's priority nodes.
    virtual bool isPriorityNode(u32 /*index*/) const { return false; }
    /// Whether the character always prefers its priority nodes.
    virtual bool prefersPriorityNodes() const { return false; }
    /// The attacker's reaction to its attack node reaching `victim`.
    virtual void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) = 0;
    /// The victim's reaction to a resolved hit of attack node `attack` by `attacker` on its hit node
    /// `damage`.
    virtual void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) = 0;

    /// The share `value` of a push between own node `own` and `other`'s node `otherNode` that the
    /// character takes.
    virtual f32 filterDamage(cVelderTree::Node* /*own*/, cVelderTree::Node* /*otherNode*/, cUnit* /*other*/,
                             f32 value) {
        return value;
    }
    /// How far the contact point `position` on carrier node `node` (top face `plane`) moved since the last
    /// frame, for `rider`'s object query `query`.
    virtual ZeVector3 getCarryMove(const cVelderTree::Node* /*node*/, const cVelderTree::Node* /*query*/,
                                   cUnit* /*rider*/, const ZeVector4& /*plane*/,
                                   const ZeVector3& /*position*/) const {
        return {};
    }

    cObjAdj mObjAdj;
    cScrAdj mScrAdj;
    cHit mHit;
    cUnit* mpHitParent = nullptr;  // the unit this one's hits count for; not owned

protected:
    ~cHitCharacter() = default;
};
