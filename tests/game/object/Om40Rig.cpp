/*
 * Registers the test source class and defines its shared resource set.
 */
#include "Om40Rig.h"

ZE_CLASS_DEFINE(Om40Source, uCharacter, Unit)
cResMan Om40Source::sSet;
