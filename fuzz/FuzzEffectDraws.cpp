// The draws for the native build, which has no renderer: the dispatch table keeps no draw and a 2D effect
// draws nothing.
#include "uEffect2D.h"
#include "uEffectVFR.h"

void vfrInstallDraws() {}

void uEffect2D::draw(cTrans*) {}
