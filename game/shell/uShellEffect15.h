#pragma once
// The blade trail: follows one blade of its owner mech, taking the blade's appear, retract and blur
// requests and its length every frame.
#include "uShellEffect.h"

class uRg42;

class uShellEffect15 : public uShellEffect {
    ZE_CLASS(uShellEffect15, uShellEffect)
public:
    static constexpr u32 kTypeNum = 7;  // 0-1 the blade mech's trails, 2-6 model 42's
    static constexpr f32 kStartLength = 500.0f;

    uShellEffect15() = default;
    /// The trail of `type` on `owner`, alive while `link` stays in the owner's synchro bits; kills itself
    /// for a type past the table.
    uShellEffect15(cUnit* owner, u32 link, u8 type);

    /// Types 0-1 share one set, 2-6 another; true and nothing loaded for another type.
    static bool requestResources(u8 type);
    static void releaseResources(u8 type);
    /// The blade index of the owner's request flags that `type` follows; -1 for none.
    static s32 getBladeIndex(u8 type);

    /// The owner's requests of its blade taken and cleared; the trail ends with its link bits.
    void move() override;

    u32 mLink = 0;
    u8 mType = 0;
    f32 mLength = kStartLength;
    u32 mParamType = 0;
    bool mIsBladeShown = false;
    bool mIsBlurOn = false;

private:
    void followOwner();
    /// Model 42's requests of the blade of this type.
    void followLargeMech(uRg42& mech);
};
