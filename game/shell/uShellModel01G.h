#pragma once
// The standard grenade.
#include "uShellModel01.h"

class uShellModel01G : public uShellModel01 {
    ZE_CLASS(uShellModel01G, uShellModel01)
public:
    static constexpr u8 kModelId = 0x23;
    static constexpr u8 kDefaultType = 0;
    static constexpr f32 kNodeRadius = 20.0f;

    /// Set up as a throw of the default type at the origin.
    uShellModel01G();
    uShellModel01G(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type,
                   bool isCopy);
    ~uShellModel01G() override;

    static bool requestResources();
    static void releaseResources();

    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
};
