#include "uRg03.h"

constinit ZeClassRecord<uRg03> uRg03::sClassRecord{"uRg03", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   0x02030000, 0};
