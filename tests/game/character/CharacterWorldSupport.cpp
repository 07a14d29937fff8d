/*
 * Defines the class records of the test unit classes, whose bodies and placing fixture live in the
 * header.
 */
#include "CharacterWorldSupport.h"

ZE_CLASS_DEFINE(TestHuman, uHuman, Unit)
ZE_CLASS_DEFINE(TestMech, uRigant, Unit)
ZE_CLASS_DEFINE(TestCreature, uGharl, Unit)
ZE_CLASS_DEFINE(TestWeapon, uWeapon, Unit)
ZE_CLASS_DEFINE(TestAnchor, uWp00, Unit)
ZE_CLASS_DEFINE(TestOm7100, uOm7100, Unit)
ZE_CLASS_DEFINE(TestOm8320, uOm8320, Unit)
ZE_CLASS_DEFINE(TestShellModel, uShellModel, Unit)
