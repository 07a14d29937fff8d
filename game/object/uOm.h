#pragma once
// The stage object: the character family of group 6, and the spawners of energy pick-ups.
#include "ZeVector.h"
#include "uCharacter.h"

#include <atomic>

class uOm : public uCharacter {
    ZE_CLASS(uOm, uCharacter)
public:
    /// One spawner call. Until the pick-up object exists the spawners record their calls here.
    struct SpawnCall {
        ZeVector3 mPosition;
        ZeVector3 mVelocity;
        u32 mAmount = 0;
        u32 mCount = 0;  // pick-ups the amount is split into; 1 for a single one
        u16 mLifetime = 0;
        bool mIsSpecial = false;
    };
    static constexpr u32 kSpawnLogMax = 16;
    static constexpr u16 kPickupLifetime = 600;  // frames

    uOm() = default;
    ~uOm() override = default;

    /// One energy pick-up worth `amount`; true when it was made.
    static bool spawnPickup(const ZeVector3& position, u32 amount, const ZeVector3& velocity, u16 lifetime,
                            bool special);
    /// `amount` shared among `count` pick-ups living 600 frames; false for an amount of 0.
    static bool spawnPickups(const ZeVector3& position, u32 amount, const ZeVector3& velocity, u32 count);

    /// The calls recorded since the last `clearSpawnLog` (at most kSpawnLogMax are kept).
    static u32 getSpawnLogNum();
    static const SpawnCall& getSpawnCall(u32 index) { return sSpawnLog[index]; }
    static void clearSpawnLog() { sSpawnLogNum = 0; }

private:
    static void record(const SpawnCall& call);

    static SpawnCall sSpawnLog[kSpawnLogMax];
    static std::atomic<u32> sSpawnLogNum;  // spawners run on the job threads of parallel lines
};
