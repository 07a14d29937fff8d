#include "cTinyRandom.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(cTinyRandom, ZeObject, Default)

void cTinyRandom::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(ZeProperty("mSeed", ZeProperty::TypeU32, ZeProperty::FlagReadOnly, this, &mSeed));
    list.add(ZeProperty("mRand", ZeProperty::TypeU32, ZeProperty::FlagReadOnly, this, &mRand));
}

u32 cTinyRandom::next() {
    // Sums and product wrap in 32 bits; the shift clears the two top bits.
    const u32 x = 4 * mSeed;
    mSeed = mRand = ((x + 3) * (x + 2)) >> 2;
    return mRand;
}
