#pragma once
// The young of the swelling creature, model 14, and its variant 24: shrunk to a fifth, without swelling,
// fading or splitting, with their own glow and blast; they cling to the mechs they touch, and the variant
// pulses a neon glow.
#include "uGh05.h"

class uGh14 : public uGh05 {
    ZE_CLASS(uGh14, uGh05)
public:
    static constexpr f32 kBodyScale = 0.2f;
    static cResMan sResMan14;
    static const cCharParamData sParam14;
    /// The blast rows of model 14 and of model 24.
    static const cShellA3Param sBlast14[2];

    /// The small adjuster and the record; the creature starts falling.
    uGh14();
    /// The class's set released once.
    ~uGh14() override;

    /// Name tag, model, motion, push-apart and hit, sound slots 0 and 3, the effect list, then the common
    /// set, whose answer is not asked.
    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;
    /// The swelling creature's pages, then "Gh14" with an empty "Gh14 Param" and the set.
    void registerProperties(ZePropertyList& list) override;

    /// The swelling creature's start, then the fifth scale on the body and its nodes; killed without a set.
    void initRoutine() override;
    void beforeJointUpdate() override {}
    void updateSizeFromLife() override {}
    void spawnChildren() override {}
    /// The blast 10 above the creature with its effects and sound.
    void explode() override;
    void startBodyEffect() override;
    /// The creature's handling, then for a mech the cling at the contact's place in the mech's joint.
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;
    void onDieStart() override;
    void onDieBody(const ZeVector3* position) override;

protected:
    bool bindSet(cResMan& set, bool isTaken);
};

class uGh24 : public uGh14 {
    ZE_CLASS(uGh24, uGh14)
public:
    static constexpr f32 kNeonStep = 0.025f;
    static constexpr f32 kNeonKeep = 7.0f;
    static cResMan sResMan24;

    uGh24();
    ~uGh24() override;

    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;
    /// The young's pages, then "uGh24" with "uGh24 Param" and its set.
    void registerProperties(ZePropertyList& list) override;
    void onShock() override {}
    /// The neon's rise to the peak of its type, hold and fall, a new type each round, as the grey of
    /// entries 1-3.
    void updateBodyLight() override;

    u8 mNeonRno = 0;  // 0 rising, 1 holding, 2 falling
    u8 mNeonType = 0;
    f32 mNeonRatio = 0.0f;
    f32 mNeonKeepTimer = 0.0f;  // frames
};
