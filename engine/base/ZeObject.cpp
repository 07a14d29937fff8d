/*
 * Defines and registers the root class record, constant-initialised so it is ready before dynamic
 * initialisers run, and the do-nothing defaults.
 */
#include "ZeObject.h"

constinit ZeObjectClassRecord ZeObject::sClassRecord;
static const ZeClassRegistration sObjectRegistration{ZeObject::sClassRecord};

ZeObject* ZeObjectClassRecord::create() const { return new ZeObject; }

uintptr_t ZeObject::hook(uintptr_t) { return 0; }

void ZeObject::registerProperties(ZePropertyList&) {}
