// The humans' one registration list: the 28 model classes in the family's order, then the abstract base
// they share, so that the children of each parent are listed in this order.
#include "uHm00.h"
#include "uHm01.h"
#include "uHm04.h"
#include "uHm05.h"
#include "uHm40.h"
#include "uHm60.h"

// A concrete record "uHmNN" under `Parent` from the "Unit" heap with id 0x01NN0000.
#define HM_CLASS(Digits, Parent) ZE_CLASS_DEFINE_EX(uHm##Digits, Parent, Unit, 0x01##Digits##0000, 0)

HM_CLASS(00, uHuman)
HM_CLASS(01, uHuman)
HM_CLASS(02, uHuman)
HM_CLASS(03, uHuman)
HM_CLASS(04, uHuman)
HM_CLASS(05, uHuman)
HM_CLASS(06, uHuman)
HM_CLASS(08, uHuman)
HM_CLASS(09, uHuman)
HM_CLASS(40, uHuman)
HM_CLASS(42, uHm40)
HM_CLASS(43, uHm40)
HM_CLASS(41, uHuman)
HM_CLASS(60, uHuman)
HM_CLASS(61, uHuman)
HM_CLASS(62, uHuman)
HM_CLASS(63, uHuman)
HM_CLASS(64, uHuman)
HM_CLASS(65, uHuman)
HM_CLASS(66, uHuman)
HM_CLASS(67, uHuman)
HM_CLASS(68, uHuman)
HM_CLASS(69, uHuman)
HM_CLASS(6A, uHuman)
HM_CLASS(70, uHuman)
HM_CLASS(71, uHuman)
HM_CLASS(72, uHuman)
HM_CLASS(73, uHuman)
#undef HM_CLASS
ZE_CLASS_DEFINE_EX(uHuman, uFighter, Unit, 0, ZeClassInfo::FlagAbstract)
