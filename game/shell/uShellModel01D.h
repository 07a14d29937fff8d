#pragma once
// The disc: thrown straight, it sticks until it first bounces.
#include "uShellModel01.h"

class uShellModel01D : public uShellModel01 {
    ZE_CLASS(uShellModel01D, uShellModel01)
public:
    static constexpr u8 kModelId = 0x21;
    static constexpr u8 kDefaultType = 19;
    static constexpr f32 kNodeRadius = 20.0f;

    /// Set up as a throw of the default type at the origin.
    uShellModel01D();
    uShellModel01D(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type,
                   bool isCopy);
    ~uShellModel01D() override;

    static bool requestResources();
    static void releaseResources();

    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
};
