#include "cThinkPlRg.h"
#include "ZeClassInfo.h"

ZE_CLASS_DEFINE_EX(cThinkPlRg, cThinkPlayer, Unit, 0, ZeClassInfo::FlagAbstract)

#define HV_THINK_PL_RG_DEFINE(Name, Group, Id, Spec)                                                         \
    constinit ZeClassRecord<Name> Name::sClassRecord{#Name, &Group::sClassRecord, ZeHeapSlot::Unit, Id, 0,   \
                                                     32};                                                    \
    static const ZeClassRegistration ZE_CONCAT(s##Name##Registration, __LINE__){Name::sClassRecord};
HV_THINK_PL_RG_LEAVES(HV_THINK_PL_RG_DEFINE)
#undef HV_THINK_PL_RG_DEFINE
