#include "sAreaHit.h"

ZE_CLASS_DEFINE(sAreaHit, cSystem, System)

sAreaHit* sAreaHit::spInstance = nullptr;

sAreaHit::sAreaHit() { spInstance = this; }

sAreaHit::~sAreaHit() {
    if (spInstance == this)
        spInstance = nullptr;
}
