#pragma once
// The main soldier: its own bank, cloth and boots, the arm device wired to the character's hooks, part 7
// fading with the surroundings, weapons dissolving with it, and melee hit nodes.
#include "uHuman.h"

class uHm00 : public uHuman {
    ZE_CLASS(uHm00, uHuman)
public:
    static constexpr f32 kTransparencyStep = 10.0f;  // frames per step of part 7
    static constexpr u32 kTransparencyPart = 7;

    uHm00();
    ~uHm00() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    /// The class's set and the shared ones; the staff roll calls it too.
    static bool requestResources();
    /// One load of the class's set, of the shared set and of the companion object's set.
    static void releaseResources();
    void initRoutine() override;
    void update() override;
    void preUpdate() override;
    void updateArmDevice() override { updateCalibrex(); }
    bool survivesFall(f32 oldLife, const cHitParam& record) override {
        return calibrexRescue(oldLife, record);
    }
    f32 getDieFadeValueCarbon() const override { return 3.0f; }
    void onShock() override;
    bool actDieDissolve() override;
    bool actDieDissolveBlown() override;
    void onAppearHook() override;
    void onPeriodicHook() override;
    s32 getMeleeNodeA() const override { return 10; }
    s32 getMeleeNodeB() const override { return 11; }
    s32 getBodyNode() const override { return 12; }

    f32 mPartsTransparencyTimer = 0.0f;  // frames
    u8 mPartsTransparencyBase = 0;

    static cResMan sResMan;

private:
    void updatePartsTransparency();
    /// The carried weapons dissolve with the soldier.
    void fadeWeapons();
    void setEnvironmentParts(bool on);
};
