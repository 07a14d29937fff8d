#include "sVelderHavok.h"

ZE_CLASS_DEFINE(sVelderHavok, sHavok, System)

sVelderHavok::~sVelderHavok() {
    for (cPhysicsBody*& body : mpExtraBody)
        removeBody(&body);
}
