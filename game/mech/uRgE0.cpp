#include "uRgE0.h"

constinit ZeClassRecord<uRgE0> uRgE0::sClassRecord{"uRgE0", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   0x02E00000, 0};
