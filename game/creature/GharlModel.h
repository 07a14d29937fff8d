#pragma once
// The pattern every creature class follows: its files, its resource chain, its binding, its property
// pages and its once-only release, over the class's own resource set.
#include "uGharl.h"

/// A creature's files: the further-resource slots, the model, motion list (bank 0), push-apart and hit
/// data, the member's sound bank (slot 0; the common bank goes to slot 3), the packed effect-id list and
/// the request and release of every class it spawns.
struct GharlModelFiles {
    u32 mOtherNum = 0;
    const char* mpModel = nullptr;
    const char* mpMotion = nullptr;
    const char* mpCollision = nullptr;
    const char* mpSound = nullptr;
    const u8* mpEffects = nullptr;
    u32 mEffectSize = 0;
    bool (*const* mppSpawnRequest)() = nullptr;
    void (*const* mppSpawnRelease)() = nullptr;
    u32 mSpawnNum = 0;
};

namespace gharl_model {

/// The chain into `set`: create, the data files, the member's bank in slot 0 and the common bank in slot
/// 3, the effect list, the spawned classes, then the common set; the first failure ends it and gives back
/// what the chain took.
bool requestResources(cResMan& set, const GharlModelFiles& files);
/// The chain, marked as held by the creature, then the set's model, push-apart, hit, motion bank 0 and
/// sound slots 0 and 3 bound.
bool bindResources(uGharl& creature, cResMan& set, const GharlModelFiles& files);
/// Unless `mMomentFlag` bit 13 says the chain released already: `set`, the spawned classes' sets and the
/// common set when the creature's chain holds them, then the bit.
void releaseResourcesOnce(uGharl& creature, cResMan& set, const GharlModelFiles& files);
/// The page named with the creature's number (flags 6) and its parameter page (flags 2); the caller adds
/// the published fields and then `endPages`.
void beginPages(uGharl& creature, ZePropertyList& list, const char* page, const char* paramPage);
/// The parameter page closed, the class's set as "mResMan", the creature's page closed.
void endPages(uGharl& creature, ZePropertyList& list, cResMan& set);

}  // namespace gharl_model
