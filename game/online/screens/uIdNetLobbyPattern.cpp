/*
 * Defines a sprite layout that loads itself through `setup` on construction.
 */
#include "uIdNetLobbyPattern.h"

ZE_CLASS_DEFINE(uIdNetLobbyPattern, uSprLayout, Unit)

uIdNetLobbyPattern::uIdNetLobbyPattern() { setup(); }

bool uIdNetLobbyPattern::setup() { return setupLayout(kLayoutNumber); }
