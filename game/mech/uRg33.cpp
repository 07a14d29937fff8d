#include "uRg33.h"

constinit ZeClassRecord<uRg33> uRg33::sClassRecord{"uRg33", &uRg03::sClassRecord, ZeHeapSlot::Unit,
                                                   0x02330000, 0};
