#pragma once
// The wall walker's variants: other models, records and constant answers over the whole wall walker.
#include "uGh0B.h"

/// The wall walker with the second part set of its model.
class uGh8B : public uGh0B {
    ZE_CLASS(uGh8B, uGh0B)
public:
    static const GharlModelFiles sFiles;
    static cResMan sResMan;

    uGh8B() { mpResMan = &sResMan; }
    ~uGh8B() override { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
};

/// The spitting wall walker, bursting into its own shell pieces.
class uGh17 : public uGh0B {
    ZE_CLASS(uGh17, uGh0B)
public:
    static const GharlModelFiles sFiles;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[1];
    static const DamageScale sDamageScale[1];

    uGh17();
    ~uGh17() override { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    bool usesAltBurstRecord() const override { return true; }
    u32 getBodyEffectId() const override { return 0x500011B; }
};

/// The spitting wall walker with the second part set.
class uGh97 : public uGh17 {
    ZE_CLASS(uGh97, uGh17)
public:
    static const GharlModelFiles sFiles;
    static cResMan sResMan;

    uGh97() { mpResMan = &sResMan; }
    ~uGh97() override { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
};

/// The exploding wall walker: it blasts instead of bursting.
class uGh1C : public uGh0B {
    ZE_CLASS(uGh1C, uGh0B)
public:
    static constexpr u32 kEntryNodeFlag = 0x100000;
    static const GharlModelFiles sFiles;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[1];
    static const DamageScale sDamageScale[1];

    uGh1C();
    ~uGh1C() override { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

    /// Called by the creatures that release these around them.
    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    /// The wall walker's pages, then "GH1C Shell Param" over the plain blast record every wall walker uses.
    void registerProperties(ZePropertyList& list) override;
    /// The wall walker's set-up; then its damage nodes take the entry flag.
    void initRoutine() override;
    bool isBlastType() const override { return true; }
    u32 getBodyEffectId() const override { return 0x500011A; }
};
