#include "uOmKamaBreakParts.h"

ZE_CLASS_DEFINE_EX(uOmKamaBreakParts, uOm40XX, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE_EX(uOm4007, uOmKamaBreakParts, Unit, uOm4007::kClassId, 0)
ZE_CLASS_DEFINE_EX(uOm4008, uOmKamaBreakParts, Unit, uOm4008::kClassId, 0)
ZE_CLASS_DEFINE_EX(uOm401E, uOmKamaBreakParts, Unit, uOm401E::kClassId, 0)
ZE_CLASS_DEFINE_EX(uOm401F, uOmKamaBreakParts, Unit, uOm401F::kClassId, 0)

cResMan uOm4007::sResMan;
cResMan uOm4008::sResMan;
cResMan uOm401E::sResMan;
cResMan uOm401F::sResMan;
