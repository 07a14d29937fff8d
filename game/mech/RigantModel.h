#pragma once
// The pattern every mech model class follows: its files, its resource chain, its binding, its property
// pages and its parameter record, over the class's own resource set.
#include "uRigant.h"

struct cCharParamData;

/// A model's files: the further-resource slots, the model, motion list (slot 0), push-apart and hit data,
/// the sound banks of slots 0-2 (null: none) and the packed effect-id list.
struct RigantModelFiles {
    u32 mOtherNum = 0;
    const char* mpModel = nullptr;
    const char* mpMotion = nullptr;
    const char* mpObjAdj = nullptr;
    const char* mpHit = nullptr;
    const char* mpSound[3] = {};
    const u8* mpEffects = nullptr;
    u32 mEffectSize = 0;
};

namespace rigant_model {

/// The chain into `set`: create, the data files, the banks with the common bank in slot 3, the effect
/// list, then the common set; the first failure ends it, releasing nothing.
bool requestResources(cResMan& set, const RigantModelFiles& files);
/// The chain, then the set's model, motion, push-apart, hit and sound slots bound to `mech`. The sets
/// whose part of the chain completed are held by `mech`; a stopped part that made its set gives it back.
bool bindResources(uRigant& mech, cResMan& set, const RigantModelFiles& files);
/// The page named after the model (flags 6) and its parameter page (flags 2); the caller adds the
/// published fields and then `endPages`.
void beginPages(uRigant& mech, ZePropertyList& list, const char* page, const char* paramPage);
/// The parameter page closed, the class's set as "mResMan", the model page closed.
void endPages(uRigant& mech, ZePropertyList& list, cResMan& set);
/// The record applied; in the addictive game offline, a copy with both energy-drain intervals doubled.
void applyParams(uRigant& mech, const cCharParamData& record);

}  // namespace rigant_model
