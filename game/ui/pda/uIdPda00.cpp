#include "uIdPda00.h"

ZE_CLASS_DEFINE(uIdPda00, cUnit, Unit)
