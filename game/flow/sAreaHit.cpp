#include "sAreaHit.h"

ZE_CLASS_DEFINE(sAreaHit, cSystem, System)

sAreaHit* sAreaHit::spInstance = nullptr;

sAreaHit::sAreaHit() { spInstance = this; }

sAreaHit::~sAreaHit() {
    if (spInstance == this)
        spInstance = nullptr;
}

void sAreaHit::setBox(const ZeVector3& min, const ZeVector3& max) {
    mBoxMin = min;
    mBoxMax = max;
}

bool sAreaHit::isInsideBox(const ZeVector3& position) const {
    return position.x >= mBoxMin.x && position.x <= mBoxMax.x && position.y >= mBoxMin.y &&
           position.y <= mBoxMax.y && position.z >= mBoxMin.z && position.z <= mBoxMax.z;
}
