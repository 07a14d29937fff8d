#pragma once
// A movie played over the whole screen: a movie unit rendering into the render target "movie\fullscreen"
// and an image plane showing that target, both on move line 0.
#include "ZeTypes.h"

class cUnit;
class uImagePlaneFilter;
class uMovie;

namespace fullscreenmovie {

constexpr u32 kLine = 0;
constexpr u16 kPlanePass = 6;
constexpr u32 kPlanePriority = 0xFFFF;
constexpr const char* kTarget = "movie\\fullscreen";

/// The movie `name` at the sound system's effect level with looping off, and its plane; false with neither
/// made when the movie, the target or a unit cannot be had.
bool open(const char* name, uMovie*& movie, uImagePlaneFilter*& plane);
/// Kills a unit still created or alive and forgets it.
void kill(cUnit*& unit);

}  // namespace fullscreenmovie
