#include "uRg42.h"

constinit ZeClassRecord<uRg42> uRg42::sClassRecord{"uRg42", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   0x02420000, 0};
