#pragma once
// The player thinks of the creatures: one leaf per player creature model.
#include "cThinkPlayer.h"

class cThinkPlGh : public cThinkPlayer {
    ZE_CLASS(cThinkPlGh, cThinkPlayer)
public:
    cThinkPlGh() = default;
    ~cThinkPlGh() override = default;
};

#define HV_THINK_PL_GH_LEAF(Name, Group)                                                                     \
    class Name : public Group {                                                                              \
        ZE_CLASS(Name, Group)                                                                                \
    };
#define HV_THINK_PL_GH_LEAVES(X)                                                                             \
    X(cThinkPlGhA0, cThinkPlGh, 0x1803A000)                                                                  \
    X(cThinkPlGhA1, cThinkPlGh, 0x1803A100)                                                                  \
    X(cThinkPlGhA2, cThinkPlGh, 0x1803A200)                                                                  \
    X(cThinkPlGhA3, cThinkPlGh, 0x1803A300)                                                                  \
    X(cThinkPlGhA4, cThinkPlGh, 0x1803A400)
#define HV_THINK_PL_GH_DECLARE(Name, Group, Id) HV_THINK_PL_GH_LEAF(Name, Group)
HV_THINK_PL_GH_LEAVES(HV_THINK_PL_GH_DECLARE)
#undef HV_THINK_PL_GH_DECLARE
#undef HV_THINK_PL_GH_LEAF
