#pragma once
// The spinning letter plate: it turns on the spot and shows one letter, in the campaign the letter of the
// chapter's code word at its place in the row; only attacks of one attribute reach it, and once destroyed
// it is thrown off by the hit and records its place in the mission's progress word.
#include "uOmBases.h"

class cMaterial;
class cTrans;
class rHavokLinkCollisionLayout;
class rTexture;

class uOm7003 : public uOm86XX {
    ZE_CLASS(uOm7003, uOm86XX)
public:
    static constexpr u32 kLetterNum = 26;
    static constexpr f32 kSpinStep = 0.049087387f;  // radians a frame, one turn in 128
    static constexpr f32 kThrowFrames = 30.0f;
    static constexpr u64 kHitAttribute = 1ull << 42;  // the attacks that can hit it

    uOm7003();
    ~uOm7003() override;

    static bool requestResources();
    bool bindResources() override;
    void initRoutine() override;
    /// `uOm::update`, then a turn about Y not scaled by the game speed.
    void update() override;
    /// The letter's own albedo and normal maps over the model's, when it has them.
    void applyMaterial(cTrans* ctx, cMaterial* material) override;
    void modeHandler3() override;
    /// The throw: effects, sound and a body pushed by the hit; after 30 frames the progress bit and the end.
    void modeHandler4() override;
    /// Only an attack whose node carries attribute bit 42 reaches the base's hit handling.
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;

    /// The letter 0-25 it shows; -1 outside the game area or for a place past its chapter's word.
    s32 getLetter() const;
    /// Mode bits 0 or 1 of the mission-stage word in the game area.
    static bool isCampaign();
    /// Whether letter `letter` has its own maps.
    static bool hasLetterMaps(u32 letter);

    rHavokLinkCollisionLayout* mpLinkLayout = nullptr;  // borrowed from the class set
    rTexture* mpLetterAlbedo[kLetterNum] = {};          // borrowed from the class set
    rTexture* mpLetterNormal[kLetterNum] = {};

    static cResMan sResMan;
};
