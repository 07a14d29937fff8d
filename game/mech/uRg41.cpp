#include "uRg41.h"

constinit ZeClassRecord<uRg41> uRg41::sClassRecord{"uRg41", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   0x02410000, 0};
