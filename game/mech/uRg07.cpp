#include "uRg07.h"

constinit ZeClassRecord<uRg07> uRg07::sClassRecord{"uRg07", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   0x02070000, 0};
