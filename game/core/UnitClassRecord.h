#pragma once
// The class records of the stage objects' and their brains' registration lists, from the "Unit" heap.
#include "ZeClassInfo.h"

/// A record under the registry parent `Parent` (which may differ from the class it is built on), from the
/// "Unit" heap, registered where it stands.
#define UNIT_RECORD(Class, Parent, Id, Flags, Alignment)                                                     \
    constinit ZeClassRecord<Class> Class::sClassRecord{                                                      \
        #Class, &Parent::sClassRecord, ZeHeapSlot::Unit, Id, Flags, Alignment};                              \
    static const ZeClassRegistration s##Class##Registration{Class::sClassRecord};

/// An abstract base: its id comes from its name and it creates nothing.
#define UNIT_BASE(Class, Parent) UNIT_RECORD(Class, Parent, 0, ZeClassInfo::FlagAbstract, 16)
