#include "sAreaSet.h"

ZE_CLASS_DEFINE(sAreaSet, cSystem, System)

sAreaSet* sAreaSet::spInstance = nullptr;

sAreaSet::sAreaSet() { spInstance = this; }

sAreaSet::~sAreaSet() {
    if (spInstance == this)
        spInstance = nullptr;
}
