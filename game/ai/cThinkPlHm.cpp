#include "cThinkPlHm.h"
#include "ZeClassInfo.h"

ZE_CLASS_DEFINE_EX(cThinkPlHm, cThinkPlayer, Unit, 0, ZeClassInfo::FlagAbstract)

#define HV_THINK_PL_HM_DEFINE(Name, Id, Late)                                                                \
    constinit ZeClassRecord<Name> Name::sClassRecord{                                                        \
        #Name, &cThinkPlHm::sClassRecord, ZeHeapSlot::Unit, Id, 0, 32};                                      \
    static const ZeClassRegistration ZE_CONCAT(s##Name##Registration, __LINE__){Name::sClassRecord};
HV_THINK_PL_HM_LEAVES(HV_THINK_PL_HM_DEFINE)
#undef HV_THINK_PL_HM_DEFINE
