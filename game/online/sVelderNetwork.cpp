#include "sVelderNetwork.h"

ZE_CLASS_DEFINE(sVelderNetwork, sNetwork, System)
