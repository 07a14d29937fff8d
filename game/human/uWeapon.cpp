#include "uWeapon.h"

ZE_CLASS_DEFINE(uWeapon, uCharacter, Unit)
