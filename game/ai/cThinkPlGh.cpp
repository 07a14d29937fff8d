#include "cThinkPlGh.h"
#include "ZeClassInfo.h"

ZE_CLASS_DEFINE_EX(cThinkPlGh, cThinkPlayer, Unit, 0, ZeClassInfo::FlagAbstract)

#define HV_THINK_PL_GH_DEFINE(Name, Group, Id)                                                               \
    constinit ZeClassRecord<Name> Name::sClassRecord{#Name, &Group::sClassRecord, ZeHeapSlot::Unit, Id, 0,   \
                                                     32};                                                    \
    static const ZeClassRegistration ZE_CONCAT(s##Name##Registration, __LINE__){Name::sClassRecord};
HV_THINK_PL_GH_LEAVES(HV_THINK_PL_GH_DEFINE)
#undef HV_THINK_PL_GH_DEFINE
