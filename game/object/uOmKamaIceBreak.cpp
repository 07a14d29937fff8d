#include "uOmKamaIceBreak.h"

ZE_CLASS_DEFINE_EX(uOmKamaIceBreak, uOm40XX, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE_EX(uOm4016, uOmKamaIceBreak, Unit, uOm4016::kClassId, 0)
ZE_CLASS_DEFINE_EX(uOm4021, uOmKamaIceBreak, Unit, uOm4021::kClassId, 0)

cResMan uOm4016::sResMan;
cResMan uOm4021::sResMan;
