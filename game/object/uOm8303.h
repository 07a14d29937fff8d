#pragma once
// The invisible hazard whose kind the stage data picks, and the invisible hit volume that absorbs shots.
#include "uOmBases.h"

class cResMan;

/// User word 1: 0 a solid sphere, 1 a jet that strikes every frame, 2 and 3 an effect only, 4 the attack
/// volumes of its collision file striking every 30 frames; other words nothing.
class uOm8303 : public uOm83XX {
    ZE_CLASS(uOm8303, uOm83XX)
public:
    enum Variant : u32 { VariantSphere = 0, VariantJet = 1, VariantVolumes = 4 };
    static constexpr u32 kVariantWord = 1;
    static constexpr u32 kJetEffect = 0x0600006E;
    static constexpr u32 kGlowEffect = 0x05000101;
    static constexpr u32 kHitEffect = 28;  // general
    static constexpr s32 kHitSound = 28;
    static constexpr const char* kHitBank = "HM_COMMON\\HM_COMMON_00\\HM_COMMON_00";
    static constexpr u32 kVolumeNodeNum = 7;
    static constexpr f32 kRearmFrames = 30.0f;

    uOm8303();
    ~uOm8303() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void modeAction() override;
    /// Ends the hazard at once.
    void modeHandler4() override;
    /// A soldier that can be hurt gets the hazard's hit effect and sound for the striking node.
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;
    /// General effect 28 and the common soldier sound where an attack node's record struck.
    void onHit(cHitTree::Node* node) override;
    /// Only hits on node 0 count.
    bool isCoreHit(u32 node) const override { return node == 0; }

    static bool requestResources();

    static cResMan sResMan;

private:
    bool initNodeSet();
};

/// Never drawn and never hurt for long: its life is refilled every frame and nothing else runs.
class uOm8606 : public uOm86XX {
    ZE_CLASS(uOm8606, uOm86XX)
public:
    static constexpr f32 kLife = 10000.0f;

    uOm8606();
    ~uOm8606() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override { mLife = kLife; }

    static bool requestResources();

    static cResMan sResMan;
};
