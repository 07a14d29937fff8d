#pragma once
// What the push-apart and the stage adjust ask of a character: its push-apart, stage-adjust and hit
// members, the material of its bodies, the share of a push it takes and the move of a carrier's top face.
// The character (uCharacter) derives from it.
#include "cHit.h"
#include "cObjAdj.h"
#include "cScrAdj.h"

class cHitCharacter {
public:
    // Defined with the character, without a virtual call.
    /// `unit` as a character when it is one; null otherwise.
    static cHitCharacter* of(cUnit* unit);
    static const cHitCharacter* of(const cUnit* unit);
    /// The shape user data of the character's bodies (`uHavokModel::mCharMaterial`).
    u32 getCharMaterial() const;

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

protected:
    ~cHitCharacter() = default;
};
