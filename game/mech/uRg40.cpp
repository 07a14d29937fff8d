#include "uRg40.h"

constinit ZeClassRecord<uRg40> uRg40::sClassRecord{"uRg40", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   0x02400000, 0};
