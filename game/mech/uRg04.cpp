#include "uRg04.h"

constinit ZeClassRecord<uRg04> uRg04::sClassRecord{"uRg04", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   0x02040000, 0};
