#pragma once
// The special soldier 05: the enemy soldiers' motion list beside the shared one, its own action tables,
// turns that leave the body turned, its own aim layers, and network copies hidden in vehicles.
#include "uHuman.h"

class uHm05 : public uHuman {
    ZE_CLASS(uHm05, uHuman)
public:
    uHm05();
    ~uHm05() override;
    bool bindResources() override;
    static bool requestResources();
    /// One load of the class's set and of the shared set given back.
    static void releaseResources();
    void initRoutine() override;
    void modeHandler2() override;
    void modeHandler3() override;
    void modeHandler4() override;
    /// A network copy in a vehicle is not drawn.
    bool hideInVehicle() override;
    void updateUpperWeapon() override;
    /// Looking from the position at `mTargetPos`.
    using uHuman::getQuat;
    void getQuat(ZeQuaternion& out) const override;

    static cResMan sResMan;

private:
    /// Busy with `motion` on layer 0 from the first step; true, not busy, at its end.
    bool playAction(s32 motion, f32 blend, f32 speed, u32 flags);
    void turnInPlace(s32 motion);
    void runDyingReplay();
};
