#include "GharlModel.h"

#include "ZeProperty.h"

namespace gharl_model {

bool requestResources(cResMan& set, const GharlModelFiles& files) {
    if (!set.create(files.mOtherNum))
        return false;
    if (files.mpModel && !set.setModel(files.mpModel))
        return false;
    if (files.mpMotion && !set.setMotion(files.mpMotion, 0))
        return false;
    if (files.mpCollision && !(set.setObjAdj(files.mpCollision) && set.setHit(files.mpCollision)))
        return false;
    if (files.mpSound && !set.setSe(files.mpSound, 0))
        return false;
    if (!set.setSe(uGharl::kCommonBank, uGharl::kCommonSoundSlot))
        return false;
    if (files.mpEffects && !set.setEffectList(files.mpEffects, files.mEffectSize))
        return false;
    for (u32 n = 0; n < files.mSpawnNum; ++n) {
        if (!files.mppSpawnRequest[n]())
            return false;
    }
    return uGharl::requestCommonResources();
}

bool bindResources(uGharl& creature, cResMan& set, const GharlModelFiles& files) {
    if (!requestResources(set, files))
        return false;
    if (files.mpModel && !set.applyModel(&creature))
        return false;
    if (files.mpCollision && !(set.applyObjAdj(&creature) && set.applyHit(&creature)))
        return false;
    if (files.mpMotion && !set.applyMotion(&creature, 0))
        return false;
    if (files.mpSound && !set.applySound(&creature, 0))
        return false;
    return set.applySound(&creature, uGharl::kCommonSoundSlot);
}

void releaseResourcesOnce(uGharl& creature, cResMan& set, const GharlModelFiles& files) {
    if (creature.mMomentFlag & uGharl::kMomentReleased)
        return;
    set.release();
    for (u32 n = 0; n < files.mSpawnNum; ++n)
        files.mppSpawnRelease[n]();
    uGharl::releaseCommonResources();
    creature.mMomentFlag |= uGharl::kMomentReleased;
}

void beginPages(uGharl& creature, ZePropertyList& list, const char* page, const char* paramPage) {
    using P = ZeProperty;
    list.add(P(page, P::TypePageBegin, P::FlagNoWrite | P::FlagSection, &creature));
    list.add(P(paramPage, P::TypePageBegin, P::FlagNoWrite, &creature));
}

void endPages(uGharl& creature, ZePropertyList& list, cResMan& set) {
    using P = ZeProperty;
    list.add(P("", P::TypePageEnd, P::FlagNoWrite, &creature));
    list.add(P("mResMan", P::TypeClass, 0, &creature, &set));
    list.add(P("", P::TypePageEnd, P::FlagNoWrite, &creature));
}

}  // namespace gharl_model
