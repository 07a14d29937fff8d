#include "uOmMovePillar.h"

ZE_CLASS_DEFINE_EX(uOmMovePillar, uOm, Unit, 0, ZeClassInfo::FlagAbstract)
