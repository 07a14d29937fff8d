#pragma once
// The heavy grenade: a rigid body that bounces off units.
#include "uShellModel01.h"

class uShellModel01H : public uShellModel01 {
    ZE_CLASS(uShellModel01H, uShellModel01)
public:
    static constexpr u8 kModelId = 0x20;
    static constexpr u8 kDefaultType = 12;
    static constexpr f32 kNodeRadius = 9.0f;

    /// Set up as a throw of the default type at the origin.
    uShellModel01H();
    uShellModel01H(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type,
                   bool isCopy);
    ~uShellModel01H() override;

    static bool requestResources();
    static void releaseResources();

    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
};
