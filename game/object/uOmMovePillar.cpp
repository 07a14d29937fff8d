#include "uOmMovePillar.h"

ZE_CLASS_DEFINE_EX(uOmMovePillar, uOm, Unit, uOmMovePillar::kClassId, ZeClassInfo::FlagAbstract)
