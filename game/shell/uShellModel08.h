#pragma once
// The plasma grenade: a thrown body that glows, warns in its last 60 frames and leaves a lingering field.
#include "uShellModel01.h"

class uShellModel08 : public uShellModel01 {
    ZE_CLASS(uShellModel08, uShellModel01)
public:
    static constexpr u8 kModelId = 0x22;
    static constexpr u8 kDefaultType = 3;
    static constexpr f32 kNodeRadius = 20.0f;
    static constexpr u32 kGlow = 0x06000063;
    static constexpr u32 kWarningGlow = 0x06000064;
    static constexpr u32 kField = 0x06000067;  // kind 1: the next id

    /// Set up as a throw of the default type at the origin.
    uShellModel08();
    uShellModel08(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type,
                  bool isCopy);
    ~uShellModel08() override;

    static bool requestResources();
    static void releaseResources();

    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void explode() override;
    void explodeStrong() override;
    void spawnExplosionEffects(u8 kind) override;
    void spawnBlast(u8 kind) override;
};
