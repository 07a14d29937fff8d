#include "uRg06.h"

constinit ZeClassRecord<uRg06> uRg06::sClassRecord{"uRg06", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   0x02060000, 0};
