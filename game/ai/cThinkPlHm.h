#pragma once
// The player thinks of the on-foot humans: one leaf per human model.
#include "cThinkPlayer.h"

class cThinkPlHm : public cThinkPlayer {
    ZE_CLASS(cThinkPlHm, cThinkPlayer)
public:
    cThinkPlHm() = default;
    ~cThinkPlHm() override = default;

    /// The id of the egg weapon.
    static constexpr u8 kEggWeapon = 0x64;
    /// The emote actions: 17 to 20 of mode 2.
    static bool inEmote(const uCharacter* character);
    /// The jump phase is a rise or a fall.
    static bool isAirborne(u32 jump);

    /// The player's frame: the anchor's hooked bit, the swing or rappel, the input handlers, the lock-on.
    bool think(uCharacter* character) override;
    /// A use object, then a weapon item, then a mech to board or its mounts, within reach.
    void findActionObject(uCharacter* character) override;

    /// The damage action of a fighter's active record by its attack bits, the jump state and the reaction
    /// context; 0xFFFF for none.
    u16 selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) override;
    /// The damage action, the collapse of a character without life and energy, and the fall of bit 31.
    u16 selectDownAction(uCharacter* character, const cHit::DmgInfo* record) override;
    /// The low-ceiling flag: a segment from 100 to 200 above the character, unless it rappels.
    bool preThink(uCharacter* character) override;

protected:
    /// The input of a live weapon in slot 0; `large` for the weapons of parameter flag 2.
    bool runInput(uCharacter* character, bool large);
    /// Throw, use, pick-up or board, and the weapon change; true when one started.
    bool runActionButtons(uCharacter* character);
    /// The grab of a wall within 500 while falling near a ledge.
    bool runAnchorRescue(uCharacter* character);
    /// The shots of slots 6 and 0 of an ordinary weapon; true when a think action started.
    bool runShots(uCharacter* character);
    /// The shots of a large weapon in the air and on the ground.
    void runLargeShots(uCharacter* character);
    void runCrouch(uCharacter* character);
    bool runJumpDodge(uCharacter* character);
    bool runMove(uCharacter* character);
    void runSwing(uCharacter* character);
    bool runRappel(uCharacter* character);
    /// The mounts and the cockpit of `mech` by its approach points.
    void findMechObject(uCharacter* character, uCharacter* mech);
    /// Whether the weapon item may go to `character`: false when a slot of its kind is full.
    bool findWeaponObject(uCharacter* character, uCharacter* item);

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
