#pragma once
// A tiny pseudo-random generator a character can own instead of drawing from the main object's.
#include "ZeObject.h"

class cTinyRandom : public ZeObject {
    ZE_CLASS(cTinyRandom, ZeObject)
public:
    cTinyRandom() = default;

    void registerProperties(ZePropertyList& list) override;

    /// The next value; every value lies below 2^30.
    u32 next();

    u32 mSeed = 0x0A6B99CD;
    u32 mRand = 0;  // the last value produced
};
