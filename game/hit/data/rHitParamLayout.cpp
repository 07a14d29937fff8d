/*
 * Registers the hit parameter table, its record and its XML twin, and publishes a record's fields
 * by name. Each type tag must match the member behind its address: a 16-bit field tagged as 32-bit
 * would reach into its neighbour.
 */
#include "rHitParamLayout.h"

ZE_CLASS_DEFINE(rHitParamLayout, cResource, Resource)
// Records live only in their table's array: the registry makes none.
ZE_CLASS_DEFINE_EX(rHitParamLayout::LayoutInfo, ZeObject, Resource, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(rHitParamLayoutXml, rHitParamLayout, Resource)

void rHitParamLayout::LayoutInfo::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    // Listed before Point although mPoint comes first in memory; the order of the list is set by
    // these calls, not by the struct.
    list.add(P("DefName", P::TypeString, 0, this, &mDefName));
    list.add(P("Point", P::TypeS32, 0, this, &mPoint));
    list.add(P("ShrinkPoint", P::TypeS16, 0, this, &mShrinkPoint));
    list.add(P("BlowPoint", P::TypeS16, 0, this, &mBlowPoint));
    list.add(P("HitStopTimer", P::TypeS16, 0, this, &mHitStopTimer));
    list.add(P("HitBackTimer", P::TypeS16, 0, this, &mHitBackTimer));
    list.add(P("HitBackSpeed", P::TypeF32, 0, this, &mHitBackSpeed));
    list.add(P("MutekiSpeed", P::TypeS16, 0, this, &mMutekiSpeed));
    list.add(P("CriticalRatio", P::TypeS16, 0, this, &mCriticalRatio));
    list.add(P("Attribute1", P::TypeU32, 0, this, &mAttribute1));
    list.add(P("Attribute2", P::TypeU32, 0, this, &mAttribute2));
    list.add(P("DestructionLevel", P::TypeU32, 0, this, &mDestructionLevel));
    list.add(P("DecPowerRatio", P::TypeF32, 0, this, &mDecPowerRatio));
}
