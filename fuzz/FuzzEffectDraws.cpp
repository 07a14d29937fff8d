// The draws for the native build, which has no renderer: the dispatch table keeps no draw and a 2D effect
// draws nothing and takes no texture.
#include "uEffect2D.h"
#include "uEffectVFR.h"

void vfrInstallDraws() {}

void uEffect2D::draw(cTrans*) {}
void uEffect2D::takeTempTexture() {}
void uEffect2D::releaseTempTexture() {}
