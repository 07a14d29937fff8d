#pragma once
// The heavy bomb: a thrown body that bounces off what it meets and explodes on its fuse or a hit.
#include "uShellModel01.h"

class uShellModel18 : public uShellModel01 {
    ZE_CLASS(uShellModel18, uShellModel01)
public:
    static constexpr u8 kModelId = 0x24;
    static constexpr u8 kDefaultType = 22;
    static constexpr f32 kNodeRadius = 9.0f;

    /// Set up as a throw of the default type at the origin.
    uShellModel18();
    uShellModel18(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type,
                  bool isCopy);
    ~uShellModel18() override;

    static bool requestResources();
    static void releaseResources();

    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    void spawnExplosionEffects(u8 kind) override;
};
