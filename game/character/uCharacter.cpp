#include "uCharacter.h"

ZE_CLASS_DEFINE(uCharacter, uHavokModel, Unit)
