/*
 * Creates and owns the three volume trees and sizes each group's node lists from the number of job
 * threads.
 */
#include "sVelderCollision.h"

#include "cNodeFactories.h"
#include "sMain.h"

ZE_CLASS_DEFINE(sVelderCollision, sCollision, System)

sVelderCollision::sVelderCollision()
    : mpObjAdjTree(cNodeFactories::createObjAdjTree()), mpAttackTree(cNodeFactories::createHitTree()),
      mpDamageTree(cNodeFactories::createHitTree()) {
    mDefaultType = 1;
    const u32 k = nodeListScale(sMain::spInstance ? sMain::spInstance->getJobThreadNumFrame() : 1);
    setNodeListSize(1, 256 * k, 512 * k, 0);
    setNodeListSize(2, 512 * k, 512 * k, 0);
    setNodeListSize(4, 256 * k, 512 * k, 0);
    setNodeListSize(8, 512 * k, 256 * k, 0);
}

sVelderCollision::~sVelderCollision() {
    cNodeFactories::destroy(mpObjAdjTree);
    cNodeFactories::destroy(mpAttackTree);
    cNodeFactories::destroy(mpDamageTree);
}

// The test comes first because the unsigned subtraction would wrap above 6. With 4 threads the
// scale is 2, so group 1 gets sizes 512 and 1024.
u32 sVelderCollision::nodeListScale(u32 jobThreads) { return jobThreads > 5 ? 1 : 6 - jobThreads; }
