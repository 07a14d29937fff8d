#pragma once
// Helpers every game folder shares: a unit's life, effect ids, the game's move lines and the small constants
// of its maths.
#include "ZeVector.h"
#include "cUnit.h"

#include <array>
#include <cstddef>

/// The move lines of the players' characters and of the stage objects.
constexpr u32 kPlayerLine = 7;
constexpr u32 kObjectLine = 10;
/// The move line of the game's shells.
constexpr u32 kShellLine = 17;
/// The move line of the game's effect units.
constexpr u32 kEffectLine = 18;
/// The move line of the game's characters.
constexpr u32 kCharLine = 12;
/// The stage adjuster's attribute for the probes of characters, props and shells.
constexpr u32 kScrAdjAttribute = 0x18F400;

/// 2^-23: lengths and divisors below this count as zero.
constexpr f32 kTiny = 1.1920929e-7f;
constexpr f32 kPi = 3.14159265f;
/// One degree in radians.
constexpr f32 kDegree = 0.017453292f;
inline const ZeVector3 kUp(0.0f, 1.0f, 0.0f);

/// The sound bank of the lava's steps, splashes and burns.
constexpr const char* kMagmaBank = "MT\\MT_MAGMA\\MT_MAGMA";

/// True for a unit that exists and is alive.
inline bool isAlive(const cUnit* unit) { return unit && unit->getState() == cUnit::StateAlive; }

/// True for a unit that exists and has not been asked to die: created or alive.
inline bool isLive(const cUnit* unit) {
    return unit && (unit->getState() == cUnit::StateCreated || unit->getState() == cUnit::StateAlive);
}

/// `v` scaled to length 1, or `v` itself when it is shorter than kTiny.
inline ZeVector3 normalisedOrSelf(const ZeVector3& v) {
    const f32 l = length(v);
    return l >= kTiny ? v * (1.0f / l) : v;
}

/// An effect's id from its list kind and its index in the list.
constexpr u32 effectId(u32 kind, u32 index) { return kind << 24 | index; }

/// Effect ids as the packed list a resource set takes: four bytes each, lowest first.
template <size_t N>
constexpr std::array<u8, N * 4> packEffectIds(const std::array<u32, N>& ids) {
    std::array<u8, N * 4> bytes{};
    for (size_t i = 0; i < N; ++i) {
        for (size_t b = 0; b < 4; ++b)
            bytes[i * 4 + b] = u8(ids[i] >> (8 * b));
    }
    return bytes;
}

/// The same of a plain id array.
template <size_t N>
constexpr std::array<u8, N * 4> packEffectIds(const u32 (&ids)[N]) {
    return packEffectIds(std::to_array(ids));
}

/// The first `count` of `ids`, no more than `bytes` holds, packed into `bytes` as above; the bytes past them
/// zero.
template <size_t M>
constexpr void packEffectIds(u8 (&bytes)[M], const u32* ids, u32 count) {
    for (u8& byte : bytes)
        byte = 0;
    for (u32 i = 0; i < count && i < M / 4; ++i) {
        for (u32 b = 0; b < 4; ++b)
            bytes[i * 4 + b] = u8(ids[i] >> (8 * b));
    }
}
