#pragma once
// What the online screens and the session rules share: the rule mediator and the session's rule, the
// signed-in user, the host test, the game's storage and network objects, the screens' textures and units,
// and the values the lobby's pieces agree on.
#include "GameShared.h"
#include "rTexture.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "sVelderStorage.h"

#include <algorithm>
#include <cstdint>

namespace online {

/// The frames the lobby waits for the member list.
constexpr f32 kMemberListWait = 90.0f;
/// The lobby's busy flag, and with it the flag of an open menu.
constexpr u32 kBusyFlag = 0x1000000;
constexpr u32 kBusyFlags = kBusyFlag | 0x40;

inline sNetRuleMediator* rules() { return sNetRuleMediator::spInstance; }
/// The session's rule; a default rule without the mediator.
inline cSessionRule sessionRule() { return rules() ? rules()->mSessionRule : cSessionRule(); }
/// The signed-in user, 0-3; 0 without storage or for an index out of range.
inline u32 userIndex() {
    const sStorage* storage = sStorage::spInstance;
    const s32 user = storage ? storage->getUserIndex() : 0;
    return user >= 0 && user <= 3 ? u32(user) : 0;
}
/// The signed-in user's index; -1 without storage or a user.
inline s32 userIndexOrNone() { return sStorage::spInstance ? sStorage::spInstance->getUserIndex() : -1; }
/// The storage's sign-in state; 0 without storage.
inline u32 signInState() { return sStorage::spInstance ? sStorage::spInstance->getSignInState() : 0; }
/// True for the host, and without the network layer.
inline bool isHost() { return !sNetwork::spInstance || sNetwork::spInstance->isHost(); }
/// This machine's index in the session; 0 without the network layer.
inline s32 myIndex() { return sNetwork::spInstance ? sNetwork::spInstance->getMyIndex() : 0; }
inline sVelderStorage* storage() { return zeCast<sVelderStorage>(sStorage::spInstance); }
inline sVelderNetwork* velderNetwork() { return zeCast<sVelderNetwork>(sNetwork::spInstance); }
/// `value` capped at 255.
inline u8 clampByte(u32 value) { return u8(std::min<u32>(value, 255)); }
/// `value` truncated toward zero, within the 32-bit range (0 for a value that is no number).
inline s32 truncateToS32(f32 value) {
    if (!(value > -2147483648.0f))
        return value < 0.0f ? INT32_MIN : 0;
    return value < 2147483648.0f ? s32(value) : INT32_MAX;
}

/// The texture file `name`, loaded; null when it is missing or not a texture.
inline rTexture* loadTextureFile(const char* name) {
    cResource* loaded = velderLoadOptional(&rTexture::sClassRecord, name, sResource::RequestLoad);
    rTexture* texture = zeCast<rTexture>(loaded);
    if (loaded && !texture)
        loaded->release();
    return texture;
}
/// Gives back the texture's reference, where it holds one, and clears the pointer.
inline void releaseTexture(rTexture*& texture) { cResource::replaceRef(texture); }
/// Forgets `unit` once it is neither created nor alive.
template <class T>
void forgetGone(T*& unit) {
    if (unit && !isLive(unit))
        unit = nullptr;
}
/// Kills `unit` while it is created or alive, and forgets it.
template <class T>
void killOwned(T*& unit) {
    if (isLive(unit))
        unit->kill();
    unit = nullptr;
}
/// `unit` added to move line `line`; deleted, and null returned, when it cannot be added.
template <class T>
T* addToLine(u32 line, T* unit) {
    sUnit* units = sUnit::spInstance;
    if (!unit)
        return nullptr;
    if (!units || !units->addUnit(line, unit)) {
        delete unit;
        return nullptr;
    }
    return unit;
}

}  // namespace online
