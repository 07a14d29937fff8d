#pragma once
// The player thinks of the mechs: one leaf per mech model, each starting with its restriction word.
#include "cThinkPlayer.h"

class cThinkPlRg : public cThinkPlayer {
    ZE_CLASS(cThinkPlRg, cThinkPlayer)
public:
    cThinkPlRg() = default;
    ~cThinkPlRg() override = default;
};

#define HV_THINK_PL_RG_LEAF(Name, Group, Spec)                                                               \
    class Name : public Group {                                                                              \
        ZE_CLASS(Name, Group)                                                                                \
    public:                                                                                                  \
        Name() { mSpec = Spec; }                                                                             \
    };
#define HV_THINK_PL_RG_LEAVES(X)                                                                             \
    X(cThinkPlRg00, cThinkPlRg, 0x18020000, 0x1118C9FC)                                                      \
    X(cThinkPlRg50, cThinkPlRg00, 0x18025000, 0x1118C9FC)                                                    \
    X(cThinkPlRg01, cThinkPlRg, 0x18020100, 0x0015F8FC)                                                      \
    X(cThinkPlRg51, cThinkPlRg01, 0x18025100, 0x0015F8FC)                                                    \
    X(cThinkPlRg02, cThinkPlRg, 0x18020200, 0x00000044)                                                      \
    X(cThinkPlRg03, cThinkPlRg, 0x18020300, 0x0032CBE4)                                                      \
    X(cThinkPlRg13, cThinkPlRg03, 0x18021300, 0x0032CBE4)                                                    \
    X(cThinkPlRg53, cThinkPlRg03, 0x18025300, 0x0032CBE4)                                                    \
    X(cThinkPlRg04, cThinkPlRg, 0x18020400, 0x0010CFFC)                                                      \
    X(cThinkPlRg54, cThinkPlRg04, 0x18025400, 0x0010CFFC)                                                    \
    X(cThinkPlRg05, cThinkPlRg, 0x18020500, 0x0000C8FC)                                                      \
    X(cThinkPlRg55, cThinkPlRg05, 0x18025500, 0x0000C8FC)                                                    \
    X(cThinkPlRg20, cThinkPlRg05, 0x18022000, 0x0220C844)                                                    \
    X(cThinkPlRg06, cThinkPlRg, 0x18020600, 0x0012C8F4)                                                      \
    X(cThinkPlRg16, cThinkPlRg06, 0x18021600, 0x0010C8F4)                                                    \
    X(cThinkPlRg56, cThinkPlRg06, 0x18025600, 0x0012C8F4)                                                    \
    X(cThinkPlRg66, cThinkPlRg06, 0x18026600, 0x0010C8F4)                                                    \
    X(cThinkPlRg07, cThinkPlRg, 0x18020700, 0x86D040F8)                                                      \
    X(cThinkPlRg08, cThinkPlRg, 0x18020800, 0x1118C9FC)                                                      \
    X(cThinkPlRg30, cThinkPlRg, 0x18023000, 0x0015F8FC)                                                      \
    X(cThinkPlRg80, cThinkPlRg30, 0x18028000, 0x0015F8FC)                                                    \
    X(cThinkPlRg31, cThinkPlRg, 0x18023100, 0x0010CFFC)                                                      \
    X(cThinkPlRg81, cThinkPlRg31, 0x18028100, 0x0010CFFC)                                                    \
    X(cThinkPlRg32, cThinkPlRg, 0x18023200, 0x0010CFFC)                                                      \
    X(cThinkPlRg82, cThinkPlRg32, 0x18028200, 0x0010CFFC)                                                    \
    X(cThinkPlRg33, cThinkPlRg, 0x18023300, 0x0010CBFD)                                                      \
    X(cThinkPlRg34, cThinkPlRg, 0x18023400, 0x0015F8FC)                                                      \
    X(cThinkPlRg84, cThinkPlRg34, 0x18028400, 0x0015F8FC)                                                    \
    X(cThinkPlRg40, cThinkPlRg, 0x18024000, 0x0010CDFC)                                                      \
    X(cThinkPlRg41, cThinkPlRg, 0x18024100, 0x083048FC)                                                      \
    X(cThinkPlRg42, cThinkPlRg, 0x18024200, 0x0018C9FD)                                                      \
    X(cThinkPlRgE0, cThinkPlRg, 0x1802E000, 0x00000044)                                                      \
    X(cThinkPlRgE1, cThinkPlRg, 0x1802E100, 0x20000044)                                                      \
    X(cThinkPlRgE2, cThinkPlRg, 0x1802E200, 0x20000044)                                                      \
    X(cThinkPlRgFB, cThinkPlRg, 0x1802FB00, 0x0000C87C)
#define HV_THINK_PL_RG_DECLARE(Name, Group, Id, Spec) HV_THINK_PL_RG_LEAF(Name, Group, Spec)
HV_THINK_PL_RG_LEAVES(HV_THINK_PL_RG_DECLARE)
#undef HV_THINK_PL_RG_DECLARE
#undef HV_THINK_PL_RG_LEAF
