#include "uWeapon.h"

ZE_CLASS_DEFINE(uWeapon, uCharacter, Unit)
ZE_CLASS_DEFINE(uWp00, uWeapon, Unit)
