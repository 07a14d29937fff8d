#include "sAreaHit.h"

#include "rAreaHitLayout.h"
#include "sVelderMain.h"

ZE_CLASS_DEFINE(sAreaHit, cSystem, System)

sAreaHit* sAreaHit::spInstance = nullptr;

sAreaHit::sAreaHit() { spInstance = this; }

sAreaHit::~sAreaHit() {
    setLayout(nullptr);
    if (spInstance == this)
        spInstance = nullptr;
}

void sAreaHit::setLayout(rAreaHitLayout* layout) {
    lock();
    rAreaHitLayout* old = mpLayout;
    mpLayout = layout;
    unlock();
    if (old)
        old->release();
}

void sAreaHit::reset() {
    setLayout(nullptr);
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearSystemFlag(kSystemAreaHitFlag);
}

void sAreaHit::setBox(const ZeVector3& min, const ZeVector3& max) {
    mBoxMin = min;
    mBoxMax = max;
}

bool sAreaHit::isInsideBox(const ZeVector3& position) const {
    return position.x >= mBoxMin.x && position.x <= mBoxMax.x && position.y >= mBoxMin.y &&
           position.y <= mBoxMax.y && position.z >= mBoxMin.z && position.z <= mBoxMax.z;
}
