#include "uOm.h"

cUnit* uOm::spawnPickup(const ZeVector3&, f32, const ZeVector3&, f32, bool) { return nullptr; }
