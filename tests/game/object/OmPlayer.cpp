/*
 * Sets up a test character by linking a player slot to a new controller and that controller to the
 * character, then tears both down by emptying their unit lines.
 */
#include "OmPlayer.h"

#include "cPlayer.h"
#include "sUnit.h"
#include "uCtrlPlayer.h"

ZE_CLASS_DEFINE(OmPlayer, uFighter, Unit)

OmPlayer::OmPlayer() {
    mGroup = GroupHuman;
    mControlStatus = ControlPlayer;
    mUCharFlag0 |= Flag0NoCull;
    mScrAdj.setup(40.0f, 100.0f, ZeVector3(), 0x1000, 2);
}

OmPlayer* OmPlayer::place(s32 slot, const ZeVector3& position) {
    cPlayer* player = cPlayer::getSlot(slot);
    if (!player || !player->isActive())
        player = cPlayer::activate(slot);
    if (!player)
        return nullptr;
    auto* character = new OmPlayer;
    character->setPos(position);
    sUnit::spInstance->addUnit(kLine, character);
    auto* controller = new uCtrlPlayer;
    controller->mpChar = character;
    sUnit::spInstance->addUnit(cPlayer::kCtrlLine, controller);
    player->mpCtrlPl = controller;
    return character;
}

void OmPlayer::clearAll() {
    // Controllers go before characters, so none is left with `mpChar` pointing at a deleted
    // character.
    for (u32 line : {cPlayer::kCtrlLine, kLine}) {
        // The top is fetched afresh each pass because the body deletes it; everything on the line
        // goes, whether or not `place` put it there.
        while (cUnit* unit = sUnit::spInstance->getLine(line).getTop()) {
            // No player slot keeps a controller that goes.
            for (s32 slot = 0; slot < s32(cPlayer::kSlotNum); ++slot) {
                if (cPlayer* player = cPlayer::getSlot(slot); player && player->mpCtrlPl == unit)
                    player->mpCtrlPl = nullptr;
            }
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
    }
}
