#pragma once
// The young of the swelling creature, model 14, and its variant 24: they latch onto the character they
// touch.
#include "uGh05.h"

class uGh14 : public uGh05 {
    ZE_CLASS(uGh14, uGh05)
public:
    static cResMan sResMan14;

    uGh14() = default;

    static bool requestResources();
    static void releaseResources();
    /// The character's handling, then the host, its joint and the creature's place in that joint's frame
    /// recorded for the latch, and the contact flag.
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;
};

class uGh24 : public uGh14 {
    ZE_CLASS(uGh24, uGh14)
public:
    static cResMan sResMan24;

    uGh24() = default;

    static bool requestResources();
    static void releaseResources();
};
