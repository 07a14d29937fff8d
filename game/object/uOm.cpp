#include "uOm.h"

ZE_CLASS_DEFINE_EX(uOm, uCharacter, Unit, 0, ZeClassInfo::FlagAbstract)

uOm::SpawnCall uOm::sSpawnLog[kSpawnLogMax];
std::atomic<u32> uOm::sSpawnLogNum{0};

bool uOm::spawnPickup(const ZeVector3& position, u32 amount, const ZeVector3& velocity, u16 lifetime,
                      bool special) {
    SpawnCall call;
    call.mPosition = position;
    call.mVelocity = velocity;
    call.mAmount = amount;
    call.mCount = 1;
    call.mLifetime = lifetime;
    call.mIsSpecial = special;
    record(call);
    return true;
}

bool uOm::spawnPickups(const ZeVector3& position, u32 amount, const ZeVector3& velocity, u32 count) {
    if (amount == 0 || count == 0)
        return false;
    SpawnCall call;
    call.mPosition = position;
    call.mVelocity = velocity;
    call.mAmount = amount;
    call.mCount = count;
    call.mLifetime = kPickupLifetime;
    record(call);
    return true;
}

u32 uOm::getSpawnLogNum() {
    const u32 num = sSpawnLogNum.load();
    return num < kSpawnLogMax ? num : kSpawnLogMax;
}

void uOm::record(const SpawnCall& call) {
    const u32 index = sSpawnLogNum.fetch_add(1);
    if (index < kSpawnLogMax)
        sSpawnLog[index] = call;
}
