#pragma once
// The player controller: turns a player's input into its character's actions.
#include "uControl.h"

class uWeapon;

class uCtrlPlayer : public uControl {
    ZE_CLASS(uCtrlPlayer, uControl)
public:
    static constexpr u32 kClassId = 0x10000000;

    static constexpr u32 kHitIdNum = 16384;

    uCtrlPlayer() = default;
    ~uCtrlPlayer() override;

    /// Creates the player's characters.
    virtual void createCharacters(bool reuseWeapons, uWeapon* weapon0, uWeapon* weapon1) {
        (void)reuseWeapons;
        (void)weapon0;
        (void)weapon1;
    }
    /// Starts the controller once its characters exist.
    void start() {}

    u32 getThinkFamily(u8& controlStatus) const override;
    /// The base start; a character that is not this machine's player's waits for its first message.
    void initStep() override;

    /// True when `id` is among the hits already counted for the local player; false without a ring.
    bool hasHitId(u32 id) const;
    /// Records `id` in the ring; nothing without one.
    void addHitId(u32 id);
    /// The player's machine left the session: a missing or puppet character is ended.
    void leaveSession();

    s32 mPlNo = -1;
    u8 mIsHiddenStart = 0;
    u8 mIsSessionLeft = 0;
    u16 mHitIdIndex = 0;
    u32* mpHitId = nullptr;  // kHitIdNum entries from the "Unit" heap, the local player's online only
};
