#pragma once
// The indestructible metal prop that sounds: a hit that would empty its life is survived, and outside a
// cool-down of 630 frames it plays an effect and a sound, refills its life and tells the other machines.
// Its one hit node is a sphere about its origin of a radius its placement sets.
#include "uOmBases.h"

class cResMan;

class uOm866c : public uOm86XX {
    ZE_CLASS(uOm866c, uOm86XX)
public:
    static constexpr f32 kCoolDown = 630.0f;  // frames
    static constexpr u32 kDefaultRadius = 30;
    static constexpr u32 kRadiusWord = 1;

    uOm866c();
    ~uOm866c() override;

    bool bindResources() override;
    static bool requestResources();
    /// The record, the timers cleared, the cast draw bit off, the sphere node made in code (killed when
    /// the hit set cannot be made).
    void initRoutine() override;
    /// `uOm::update`, a pending sounding played, the cool-down and the sphere's radius from word 1.
    void update() override;
    /// Every lethal hit is survived; outside the cool-down it sounds the prop.
    bool survivesKill(u32 flags, u32 flags2) override;
    /// A fresh sounding refills the life and is marked to be sent.
    void notifyHitDirection(cHitTree::Node* node, cUnit* attacker) override;
    /// Hits give it no hit-stop or hit-back.
    bool acceptsHitBack() const override { return false; }
    /// Starts a sounding unless the cool-down runs; true when it did.
    bool trigger();

    u8 mTrigger = 0;      // sounded: the effect and sound are still to play
    u8 mSendTrigger = 0;  // a local sounding still to be sent

    static cResMan sResMan;
};
