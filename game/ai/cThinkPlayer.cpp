#include "cThinkPlayer.h"

ZE_CLASS_DEFINE(cThinkPlayer, cThink, Unit)
