#include "uIdNetLobbyPattern.h"

ZE_CLASS_DEFINE(uIdNetLobbyPattern, uSprLayout, Unit)

uIdNetLobbyPattern::uIdNetLobbyPattern() { setup(); }

bool uIdNetLobbyPattern::setup() {
    loadLayout(kLayoutNumber);
    return uSprLayout::setup();
}
