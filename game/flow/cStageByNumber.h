#pragma once
// The stage classes of the stage groups, made by the mission from the stage number; none adds anything.
#include "cStageBase.h"

#define HV_STAGE_GROUP(Name)                                                                                 \
    class Name : public cStageBase {                                                                         \
        ZE_CLASS(Name, cStageBase)                                                                           \
    public:                                                                                                  \
        Name() = default;                                                                                    \
        ~Name() override = default;                                                                          \
    };
HV_STAGE_GROUP(cStage100)
HV_STAGE_GROUP(cStage110)
HV_STAGE_GROUP(cStage120)
HV_STAGE_GROUP(cStage130)
HV_STAGE_GROUP(cStage140)
HV_STAGE_GROUP(cStage150)
HV_STAGE_GROUP(cStage200)
HV_STAGE_GROUP(cStage210)
HV_STAGE_GROUP(cStage220)
HV_STAGE_GROUP(cStage400)
HV_STAGE_GROUP(cStage410)
HV_STAGE_GROUP(cStage500)
HV_STAGE_GROUP(cStage600)
HV_STAGE_GROUP(cStage610)
HV_STAGE_GROUP(cStage620)
HV_STAGE_GROUP(cStage8xx)  // every online stage of groups 8 and 9
#undef HV_STAGE_GROUP
