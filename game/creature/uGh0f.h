#pragma once
// The shell-opening creature of model 0F: it rises out of the ground, fires bursts of rolling shots and
// opens its shell to show its core; its snow-covered form 8F and the forms 1D and 9D of the second effect
// family.
#include "GharlModel.h"
#include "cHitParam.h"

class uGh0f : public uGharl {
    ZE_CLASS(uGh0f, uGharl)
public:
    static constexpr u32 kAttackNum = 5;
    static constexpr u32 kShellLine = 17;
    static constexpr u32 kCoreNode = 5;
    static constexpr u32 kMouthJoint = 6;
    static constexpr u32 kAimedShotNum = 5;
    static constexpr u32 kGroundShotNum = 16;
    static constexpr f32 kAimedFan[kAimedShotNum] = {-48.0f, -24.0f, 0.0f, 24.0f, 48.0f};  // degrees
    static const ZeVector3 sGroundDirs[kGroundShotNum];

    static const GharlModelFiles sFiles;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[kAttackNum];

    /// The record, the attack table, one motion layer and the screen adjuster.
    uGh0f();
    /// The class's sets given back once.
    ~uGh0f() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    /// The creature's pages, then "Gh0f" with "Gh0f Param" and the set.
    void registerProperties(ZePropertyList& list) override;

    /// Effect family B for creature numbers 0x1D and 0x9D, else A.
    bool isFamilyB() const { return ((getClassInfo()->getId() >> 16) & 0x7F) == 0x1D; }
    /// The family's effect: `a` for family A, `b` for B.
    u32 familyId(u32 a, u32 b) const { return isFamilyB() ? b : a; }
    // The shell meshes: bits 0-2, or their snow copies 10-12.
    void showPart0(bool on) { showShellPart(0, on); }
    void showPart1(bool on) { showShellPart(1, on); }
    void showPart2(bool on) { showShellPart(2, on); }

    /// Nothing in demo mode; else the closed shell, the body effect and the creature hidden.
    void initRoutine() override;
    /// The mode with the shot requests' bursts before it.
    void update() override;
    /// Mode 0: only actions 0, 1 and 3.
    void modeAction() override;
    void modeHandler1() override;
    void modeHandler3() override;
    void modeHandler4() override;
    void act0() override;
    void onHit(cHitTree::Node* node) override;
    bool isCoreHit(u32 node) const override { return node == kCoreNode && mIsCharge; }
    f32 getDieFadeValueCarbon() const override { return 1.1f; }
    bool acceptsHitBack() const override { return false; }
    /// Joint 0 + (0, 100, 0).
    void getDropPos(ZeVector3& out) const override;
    void onDieStart() override;
    void onDieBody(const ZeVector3* position) override;

    /// The aimed burst of five shots of kind 1, or the ground burst of sixteen of kind 0.
    void fireBurst(bool isAimed);
    void actEmerge();
    void actChargeStart();
    void actChargeOpen();
    void actCloseShell();
    void actGroundSlam();
    void actHitReact();
    void actShock();
    void actDying();

    bool mIsSnow = false;
    bool mIsCharge = false;    // the shell is open: hit node 5 is the core
    bool mIsCoreKill = false;  // the killing hit landed on the core
    bool mIsGroundBurst = false;
    bool mIsDieWithElectric = false;
    f32 mAttackEfcTimer = 0.0f;

protected:
    void registerVariantPage(ZePropertyList& list, const char* page, const char* paramPage, cResMan& set);

private:
    void showShellPart(u32 part, bool on);
    void motion(u32 number, f32 inter, f32 start, u32 attr);
    void spawnElectric();
};

class uGh8f : public uGh0f {
    ZE_CLASS(uGh8f, uGh0f)
public:
    static const GharlModelFiles sFiles8f;
    static cResMan sResMan8f;

    uGh8f();
    ~uGh8f() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan8f, sFiles8f); }
    static void releaseResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
};

class uGh1d : public uGh0f {
    ZE_CLASS(uGh1d, uGh0f)
public:
    static const GharlModelFiles sFiles1d;
    static cResMan sResMan1d;

    uGh1d();
    ~uGh1d() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan1d, sFiles1d); }
    static void releaseResources();
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan1d, sFiles1d); }
    void registerProperties(ZePropertyList& list) override;
};

class uGh9d : public uGh0f {
    ZE_CLASS(uGh9d, uGh0f)
public:
    static const GharlModelFiles sFiles9d;
    static cResMan sResMan9d;

    uGh9d();
    ~uGh9d() override;

    static bool requestResources() { return gharl_model::requestResources(sResMan9d, sFiles9d); }
    static void releaseResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
};
