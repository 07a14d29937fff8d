/*
 * Placeholder sprite animation object: loading reports failure and drawing does nothing.
 */
#include "cSprAnm.h"

bool cSprAnm::load(const char*, const char*) { return false; }

void cSprAnm::draw(cTrans*, u32, u32, const f32 (&)[4], const f32 (&)[4], u32) {}
