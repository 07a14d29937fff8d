#include "sAreaSet.h"

#include "rAreaSetLayout.h"

ZE_CLASS_DEFINE(sAreaSet, cSystem, System)

sAreaSet* sAreaSet::spInstance = nullptr;

sAreaSet::sAreaSet() { spInstance = this; }

sAreaSet::~sAreaSet() {
    setLayout(nullptr);
    if (spInstance == this)
        spInstance = nullptr;
}

void sAreaSet::cleanup() { setLayout(nullptr); }

void sAreaSet::setLayout(rAreaSetLayout* layout) {
    lock();
    rAreaSetLayout* old = mpLayout;
    mpLayout = layout;
    unlock();
    if (old)
        old->release();
}
