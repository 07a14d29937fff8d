#pragma once
// The attack block that the shells' parameter rows start with.
#include "cHitParam.h"

namespace ShellShared {

/// The attack values a shell row sets: points, hit stop and push-back, invulnerable frames, attribute bits
/// and destruction level; the critical ratio and the power decay stay zero.
constexpr cHitParamRecord attack(s32 point, s16 shrink, s16 blown, s16 stop, s16 back, f32 backSpeed,
                                 s16 muteki, u64 attribute, u32 destruction) {
    cHitParamRecord r{};
    r.Point = point;
    r.ShrinkPoint = shrink;
    r.BlownPoint = blown;
    r.HitStopTimer = stop;
    r.HitBackTimer = back;
    r.HitBackSpeed = backSpeed;
    r.MutekiTimer = muteki;
    r.Attribute = attribute;
    r.DestructionLevel = destruction;
    return r;
}

}  // namespace ShellShared
