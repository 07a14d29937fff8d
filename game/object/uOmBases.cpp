/*
 * Defines the class records of the eight stage-object family parents. Each is abstract, names uOm
 * as its parent and uses the Unit heap slot.
 */
#include "uOmBases.h"

ZE_CLASS_DEFINE_EX(uOmEtc, uOm, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE_EX(uOm40XX, uOm, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE_EX(uOm70XX, uOm, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE_EX(uOm71XX, uOm, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE_EX(uOm81XX, uOm, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE_EX(uOm82XX, uOm, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE_EX(uOm83XX, uOm, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE_EX(uOm86XX, uOm, Unit, 0, ZeClassInfo::FlagAbstract)
