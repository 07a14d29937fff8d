/*
 * Defines the abstract class record of uOm86XX under parent uOm.
 */
#include "uOm86XX.h"

ZE_CLASS_DEFINE_EX(uOm86XX, uOm, Unit, 0, ZeClassInfo::FlagAbstract)
