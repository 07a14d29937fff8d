#include "uFighter.h"

ZE_CLASS_DEFINE(uFighter, uCharacter, Unit)
