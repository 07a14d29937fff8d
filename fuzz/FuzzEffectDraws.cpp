// The per-type draws for the native build, which has no renderer: the dispatch table keeps no draw.
#include "uEffectVFR.h"

void vfrInstallDraws() {}
