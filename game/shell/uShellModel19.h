#pragma once
// The plasma field bomb: a thrown body that bounces, glows and leaves a field around its blast.
#include "uShellModel01.h"

class uShellModel19 : public uShellModel01 {
    ZE_CLASS(uShellModel19, uShellModel01)
public:
    static constexpr u8 kModelId = 0x25;
    static constexpr u8 kDefaultType = 23;
    static constexpr f32 kNodeRadius = 20.0f;
    static constexpr u32 kGlow = 0x060000F0;
    static constexpr u32 kSecondGlow = 0x060000F1;
    static constexpr u32 kField = 0x060000EC;  // kind 1: the next id

    /// Set up as a throw of the default type at the origin.
    uShellModel19();
    uShellModel19(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type,
                  bool isCopy);
    ~uShellModel19() override;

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
