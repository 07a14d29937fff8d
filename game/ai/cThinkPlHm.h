#pragma once
// The player thinks of the on-foot humans: one leaf per human model.
#include "cThinkPlayer.h"

class cThinkPlHm : public cThinkPlayer {
    ZE_CLASS(cThinkPlHm, cThinkPlayer)
public:
    cThinkPlHm() = default;
    ~cThinkPlHm() override = default;

protected:
    /// The down choice of the models 60 to 73: every answer but none and 6 becomes 17.
    static u16 lateDownAction(u16 action) { return action == kNoAction || action == 6 ? action : u16(17); }
};

#define HV_THINK_PL_HM_LEAF_0(Name)                                                                          \
    class Name : public cThinkPlHm {                                                                         \
        ZE_CLASS(Name, cThinkPlHm)                                                                           \
    };
#define HV_THINK_PL_HM_LEAF_1(Name)                                                                          \
    class Name : public cThinkPlHm {                                                                         \
        ZE_CLASS(Name, cThinkPlHm)                                                                           \
    public:                                                                                                  \
        u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override {                  \
            return lateDownAction(cThinkPlHm::selectDownAction(character, record));                          \
        }                                                                                                    \
    };
#define HV_THINK_PL_HM_LEAVES(X)                                                                             \
    X(cThinkPlHm00, 0x18010000, 0)                                                                           \
    X(cThinkPlHm01, 0x18010100, 0)                                                                           \
    X(cThinkPlHm02, 0x18010200, 0)                                                                           \
    X(cThinkPlHm03, 0x18010300, 0)                                                                           \
    X(cThinkPlHm04, 0x18010400, 0)                                                                           \
    X(cThinkPlHm05, 0x18010500, 0)                                                                           \
    X(cThinkPlHm06, 0x18010600, 0)                                                                           \
    X(cThinkPlHm08, 0x18010800, 0)                                                                           \
    X(cThinkPlHm09, 0x18010900, 0)                                                                           \
    X(cThinkPlHm40, 0x18014000, 0)                                                                           \
    X(cThinkPlHm41, 0x18014100, 0)                                                                           \
    X(cThinkPlHm42, 0x18014200, 0)                                                                           \
    X(cThinkPlHm60, 0x18016000, 1)                                                                           \
    X(cThinkPlHm61, 0x18016100, 1)                                                                           \
    X(cThinkPlHm62, 0x18016200, 1)                                                                           \
    X(cThinkPlHm63, 0x18016300, 1)                                                                           \
    X(cThinkPlHm64, 0x18016400, 1)                                                                           \
    X(cThinkPlHm65, 0x18016500, 1)                                                                           \
    X(cThinkPlHm66, 0x18016600, 1)                                                                           \
    X(cThinkPlHm67, 0x18016700, 1)                                                                           \
    X(cThinkPlHm68, 0x18016800, 1)                                                                           \
    X(cThinkPlHm69, 0x18016900, 1)                                                                           \
    X(cThinkPlHm6A, 0x18016A00, 1)                                                                           \
    X(cThinkPlHm70, 0x18017000, 1)                                                                           \
    X(cThinkPlHm71, 0x18017100, 1)                                                                           \
    X(cThinkPlHm72, 0x18017200, 1)                                                                           \
    X(cThinkPlHm73, 0x18017300, 1)
#define HV_THINK_PL_HM_DECLARE(Name, Id, Late) HV_THINK_PL_HM_LEAF_##Late(Name)
HV_THINK_PL_HM_LEAVES(HV_THINK_PL_HM_DECLARE)
#undef HV_THINK_PL_HM_DECLARE
#undef HV_THINK_PL_HM_LEAF_0
#undef HV_THINK_PL_HM_LEAF_1
